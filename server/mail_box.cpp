/*
 * Stores public mail and private letters in two SQL tables and keeps the public lines in memory as
 * one stream. For every line boundary it also keeps the running byte size and checksum. open
 * creates the tables and rebuilds the stream from every stored public message in id order;
 * addPublic inserts a row and then extends the stream. answer matches a client's cache size and
 * checksum against those boundaries and returns only the later lines, split into payloads under
 * kMaxPayload. Private letters are stored as serialized lines with a delivered flag.
 */
#include "mail_box.h"
#include "storage_engine.h"

#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "protocol/wire.h"
#include "sql_time.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace zorvan::server {

namespace {

// Header widths: a nick field of 10 bytes, then kFace bytes the parser skips, then 19 bytes of
// time.
constexpr int kField = 10;
constexpr int kFace = 5;
constexpr int kTime = 19;
// No stored line is longer than 255 bytes.
constexpr int kMaxLine = 255;

QByteArray cleanLine(QByteArray line)
{
    // CR and LF become blanks so that one line cannot split into two in the client's CR LF cache.
    line.replace('\r', ' ').replace('\n', ' ');
    return line.left(kMaxLine);
}

QByteArray nickOfField(const QByteArray& field)
{
    // The nick is the text before the first \x01, trimmed of whitespace: "Ana\x01      " gives
    // "Ana".
    const qsizetype one = field.indexOf('\x01');
    return (one >= 0 ? field.left(one) : field).trimmed();
}

QByteArray linesPayload(const QList<QByteArray>& lines)
{
    PayloadWriter w;
    for (const QByteArray& line : lines)
        w.WriteStr(line);
    return w.take();
}

QList<QByteArray> payloadLines(const QByteArray& payload)
{
    QList<QByteArray> lines;
    PayloadReader r(payload);
    QByteArray line;
    // Reading stops at the end or at the first string that cannot be read, and the lines read so
    // far are kept.
    while (!r.atEnd() && r.ReadStr(line))
        lines.append(line);
    return lines;
}

} // namespace

QByteArray MailBox::field10(const QByteArray& nick)
{
    // "Ana" becomes "Ana\x01" plus 6 blanks. A nick of 10 bytes or more is just its first 10
    // bytes, with no \x01.
    return (nick + '\x01' + QByteArray(9, ' ')).left(kField);
}

bool MailBox::open(const QString& connection, QString* error)
{
    m_connection = connection;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    const char* schema[] = {
        "CREATE TABLE IF NOT EXISTS public_mail ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, made REAL NOT NULL, member INTEGER NOT NULL,"
        " folder TEXT NOT NULL, nick BLOB NOT NULL, subject BLOB NOT NULL, sent BLOB NOT NULL,"
        " lines BLOB NOT NULL)",
        "CREATE TABLE IF NOT EXISTS private_mail ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, made REAL NOT NULL, sender INTEGER NOT NULL,"
        " recipient INTEGER NOT NULL, lines BLOB NOT NULL, delivered INTEGER NOT NULL DEFAULT 0)",
        "CREATE INDEX IF NOT EXISTS private_mail_waiting ON private_mail (recipient, delivered)",
    };
    for (const char* statement : schema) {
        // The first statement that fails stops open and reports the driver's error text.
        if (!q.exec(Storage::table(m_connection, statement))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    // The stream is reset before it is rebuilt, so opening again does not double it; size and
    // checksum restart at their single 0 entry.
    m_lines.clear();
    m_size = {0};
    m_sum = {0};
    if (!q.exec(QStringLiteral("SELECT lines FROM public_mail ORDER BY id"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next())
        appendToStream(payloadLines(q.value(0).toByteArray()));
    return true;
}

void MailBox::appendToStream(const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines) {
        m_lines.append(line);
        // The client's cache file holds every line scrambled (same length) with CR LF.
        m_size.append(m_size.last() + line.size() + 2);
        // The checksum is carried through AddTextBytes as a signed running value and stored
        // unsigned.
        qint32 sum = qint32(m_sum.last());
        AddTextBytes(line, sum);
        m_sum.append(quint32(sum));
    }
}

std::optional<MailBox::Letter> MailBox::parse(const QByteArray& payload)
{
    QList<QByteArray> lines = payloadLines(payload);
    if (lines.isEmpty())
        return std::nullopt;
    QByteArray header = cleanLine(lines.first());
    // A header must begin with '%' followed by the folder letter.
    if (header.size() < 2 || header.at(0) != '%')
        return std::nullopt;
    Letter letter;
    letter.folder = header.at(1);
    if (letter.folder != 'P' && letter.folder != 'S' && letter.folder != 'F' && letter.folder != 'I')
        return std::nullopt;
    int at = 2;
    if (letter.folder == 'I') {
        // An 'I' header holds a recipient field and a sender field after "%I", so it needs at
        // least 22 bytes.
        if (header.size() < at + 2 * kField)
            return std::nullopt;
        letter.recipient = nickOfField(header.mid(at, kField));
        if (letter.recipient.isEmpty())
            return std::nullopt;
        // The recipient reads the letter as any mail line: without the recipient field.
        header = "%I" + header.mid(at + kField);
    }
    // The other folders need at least a full sender field: 12 bytes.
    if (header.size() < at + kField)
        return std::nullopt;
    // The sender is bytes 2 to 11, the time is bytes 17 to 35, and the subject is the rest. A
    // short header yields a short or empty time and subject.
    letter.sender = header.mid(at, kField);
    letter.time = header.mid(at + kField + kFace, kTime);
    letter.subject = header.mid(at + kField + kFace + kTime);
    letter.lines.append(header);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = cleanLine(lines.at(i));
        if (line.startsWith('%'))
            line = (' ' + line).left(kMaxLine);
        letter.lines.append(line);
    }
    // A letter with no body gets one blank line, so every stored message has a header and at least
    // one body line.
    if (letter.lines.size() == 1)
        letter.lines.append(" ");
    return letter;
}

bool MailBox::addPublic(const Letter& letter, qint32 member)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO public_mail (made, member, folder, nick, subject, sent, lines) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Only the rows are stored here; the in-memory stream is extended after the insert succeeds,
    // keeping it in step with the table.
    q.addBindValue(toJulianDay(QDateTime::currentDateTimeUtc()));
    q.addBindValue(member);
    q.addBindValue(QString(QLatin1Char(letter.folder)));
    // The nick column holds the bare nick, not the 10-byte field.
    q.addBindValue(nickOfField(letter.sender));
    q.addBindValue(letter.subject);
    q.addBindValue(letter.time);
    q.addBindValue(linesPayload(letter.lines));
    if (!q.exec())
        return false;
    appendToStream(letter.lines);
    return true;
}

qint64 MailBox::addPrivate(const Letter& letter, qint32 sender, qint32 recipient)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO private_mail (made, sender, recipient, lines) "
                             "VALUES (?, ?, ?, ?) RETURNING id"));
    q.addBindValue(toJulianDay(QDateTime::currentDateTimeUtc()));
    q.addBindValue(sender);
    q.addBindValue(recipient);
    q.addBindValue(linesPayload(letter.lines));
    // Any id below 0 becomes 0, the value that callers treat as "not stored".
    return qMax<qint64>(0, Storage::insertReturningId(q));
}

QList<MailBox::PrivateLetter> MailBox::undelivered(qint32 recipient) const
{
    QList<PrivateLetter> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT id, lines FROM private_mail WHERE recipient = ? AND delivered = 0 "
                             "ORDER BY id"));
    q.addBindValue(recipient);
    // A failed query gives an empty list, the same as having no letters.
    if (!q.exec())
        return out;
    while (q.next())
        out.append({q.value(0).toLongLong(), payloadLines(q.value(1).toByteArray())});
    return out;
}

void MailBox::markDelivered(const QList<qint64>& ids)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("UPDATE private_mail SET delivered = 1 WHERE id = ?"));
    // Each id is bound and run through the same prepared statement.
    for (const qint64 id : ids) {
        q.addBindValue(id);
        q.exec();
    }
}

QList<QByteArray> MailBox::answer(qint32 sizeWord, qint32 checksum) const
{
    // The top byte is the client's format version; the cache size is the rest.
    const qint64 held = quint32(sizeWord) & 0xFFFFFF;
    // With m_size 0, 4, 9, a held value of 9 is found at index 2. The client then gets lines from
    // index 2 on, but only if m_sum[2] also equals the checksum. A size between boundaries or a
    // wrong checksum leaves from at 0.
    const auto found = std::lower_bound(m_size.begin(), m_size.end(), held);
    qsizetype from = 0;
    if (found != m_size.end() && *found == held) {
        const qsizetype k = found - m_size.begin();
        if (m_sum.at(k) == quint32(checksum))
            from = k;
    }
    // From 0 the count is 0, which makes a stale cache start again.
    QList<QByteArray> out;
    PayloadWriter w;
    // Each payload starts with the byte count before its first line, so the client knows where
    // those lines go. An empty stream gives one payload holding only 0.
    w.WriteInt32(qint32(m_size.at(from)));
    for (qsizetype i = from; i < m_lines.size(); ++i) {
        const QByteArray& line = m_lines.at(i);
        // The check counts one byte more than the line for its string prefix. When the line would
        // not fit, a new payload starts with that line's own offset.
        if (w.cursor() + 1 + line.size() > kMaxPayload) {
            out.append(w.take());
            w = PayloadWriter();
            w.WriteInt32(qint32(m_size.at(i)));
        }
        w.WriteStr(line);
    }
    out.append(w.take());
    return out;
}

QList<QByteArray> MailBox::privatePayloads(const QList<PrivateLetter>& letters)
{
    QList<QByteArray> out;
    PayloadWriter w;
    w.WriteInt32(0);
    for (const PrivateLetter& letter : letters) {
        const QByteArray lines = linesPayload(letter.lines);
        if (w.cursor() > 4 && w.cursor() + lines.size() > kMaxPayload) {
            out.append(w.take());
            w = PayloadWriter();
            w.WriteInt32(0);
        }
        w.WriteBytes(lines.left(kMaxPayload - 4));
    }
    if (w.cursor() > 4)
        out.append(w.take());
    return out;
}

QList<MailBox::PublicMessage> MailBox::newest(char folder, int count) const
{
    QList<PublicMessage> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // A folder of 0 applies no folder filter; count is bound as the LIMIT.
    if (folder) {
        q.prepare(QStringLiteral("SELECT id, folder, nick, subject, sent, made, lines FROM public_mail "
                                 "WHERE folder = ? ORDER BY id DESC LIMIT ?"));
        q.addBindValue(QString(QLatin1Char(folder)));
    } else {
        q.prepare(QStringLiteral("SELECT id, folder, nick, subject, sent, made, lines FROM public_mail "
                                 "ORDER BY id DESC LIMIT ?"));
    }
    q.addBindValue(count);
    if (!q.exec())
        return out;
    while (q.next()) {
        PublicMessage m;
        m.id = q.value(0).toLongLong();
        const QString f = q.value(1).toString();
        // An empty folder column reads as 'F'.
        m.folder = f.isEmpty() ? 'F' : char(f.at(0).toLatin1());
        m.nick = q.value(2).toByteArray();
        m.subject = q.value(3).toByteArray();
        m.time = q.value(4).toByteArray();
        m.stored = fromJulianDay(q.value(5).toDouble());
        const QList<QByteArray> lines = payloadLines(q.value(6).toByteArray());
        // The body is every stored line after the header.
        m.body = lines.mid(1);
        out.append(m);
    }
    return out;
}

} // namespace zorvan::server
