/*
 * Stores each MatchRecord as one tab-separated text line that ends in a short checksum, and keeps
 * these lines in a file in the member's nick folder. For a valid record, encode and decode are
 * exact inverses. Nicks and move bytes travel as hex, so tabs, commas and newlines never appear
 * inside a field. MatchRecordFile::append writes one line at the end of the file.
 * MatchRecordFile::read decodes every line, drops any line whose checksum or fields fail, and
 * returns the rest newest first.
 */
#include "match_record.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace zorvan {

namespace {

const QByteArray kTag = QByteArrayLiteral("Z1");
constexpr char kSep = '\t';

QByteArray checksum(QByteArrayView body)
{
    // The first 16 hex digits of the SHA-1 of the body. This is enough to notice a torn or edited
    // line.
    return QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex().left(16);
}

QByteArray int16Bytes(qint16 v)
{
    // Little-endian, low byte first, which is the order MatchState::parseStart reads back.
    QByteArray out(2, '\0');
    out[0] = char(quint16(v) & 0xFF);
    out[1] = char(quint16(v) >> 8);
    return out;
}

} // namespace

QByteArray MatchRecord::startText() const
{
    // Rebuilds the start text: two picture bytes, then 'x' when the member moved first or 'o'
    // otherwise, then the opponent's nick.
    return int16Bytes(opponentPicture) + (ownFirst ? 'x' : 'o') + opponentNick;
}

std::optional<qint32> MatchRecord::clockOf(const Move& move)
{
    // A move is three bytes and the clock's digits; a pentamino draw is two bytes without one.
    if (move.text.size() <= 3)
        return std::nullopt;
    const QByteArray digits = move.text.mid(3);
    bool ok = false;
    // The digit check rejects what toInt alone would accept, such as a sign or surrounding spaces.
    // toInt itself fails on values past the int range. Example: bytes 4, 3, 12 followed by "297"
    // give 297.
    const qint32 clock = digits.toInt(&ok);
    if (!ok || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return clock;
}

QString MatchRecord::resultText(Result result)
{
    switch (result) {
    case Result::Won:
        return QStringLiteral("výhra");
    case Result::Lost:
        return QStringLiteral("prehra");
    case Result::Draw:
        return QStringLiteral("remíza");
    case Result::Complaint:
        return QStringLiteral("sťažnosť");
    case Result::Interrupted:
        break;
    }
    return QStringLiteral("prerušený");
}

QByteArray MatchRecord::encode() const
{
    QByteArrayList fields;
    // The twelve fields come in a fixed order that decode reads by index. The end time is written
    // in UTC, so a change of time zone leaves the line the same.
    fields << kTag << QByteArray::number(kind) << QByteArray::number(variant) << QByteArray::number(number)
           << QByteArray(ownFirst ? "1" : "0") << ended.toUTC().toString(Qt::ISODate).toLatin1()
           << QByteArray(1, char(result)) << ownNick.toHex() << QByteArray::number(ownPicture)
           << opponentNick.toHex() << QByteArray::number(opponentPicture);
    QByteArrayList moveFields;
    for (const Move& m : moves)
        moveFields << QByteArray::number(m.side) + ':' + m.text.toHex();
    fields << moveFields.join(',');
    const QByteArray body = fields.join(kSep);
    // The checksum follows the last tab, and that is how decode finds it.
    return body + kSep + checksum(body);
}

std::optional<MatchRecord> MatchRecord::decode(QByteArrayView line)
{
    // The last tab separates the body from its checksum, so a line without any tab cannot be a
    // record.
    const qsizetype cut = line.lastIndexOf(kSep);
    if (cut < 0)
        return std::nullopt;
    const QByteArrayView body = line.first(cut);
    if (checksum(body) != line.sliced(cut + 1))
        return std::nullopt;
    const QByteArrayList f = body.toByteArray().split(kSep);
    // The tag plus eleven data fields. An empty move list still leaves an empty twelfth field.
    if (f.size() != 12 || f[0] != kTag)
        return std::nullopt;
    MatchRecord r;
    bool ok[6] = {};
    r.kind = f[1].toInt(&ok[0]);
    const int variant = f[2].toInt(&ok[1]);
    r.number = f[3].toInt(&ok[2]);
    r.ownPicture = qint16(f[8].toShort(&ok[3]));
    r.opponentPicture = qint16(f[10].toShort(&ok[4]));
    ok[5] = f[4] == "1" || f[4] == "0";
    // Every numeric field must parse, kind must be 0..7, variant must be 1..5, and the result must
    // be exactly one character.
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || r.kind < 0 || r.kind > 7 ||
        variant < 1 || variant > 5 || f[6].size() != 1)
        return std::nullopt;
    r.variant = quint8(variant);
    r.ownFirst = f[4] == "1";
    r.ended = QDateTime::fromString(QString::fromLatin1(f[5]), Qt::ISODate);
    if (!r.ended.isValid())
        return std::nullopt;
    // The time is stored in UTC but held in local time for display and sorting.
    r.ended = r.ended.toLocalTime();
    const char code = f[6][0];
    if (!QByteArrayView("WLDCI").contains(code))
        return std::nullopt;
    r.result = Result(code);
    r.ownNick = QByteArray::fromHex(f[7]);
    r.opponentNick = QByteArray::fromHex(f[9]);
    // After hex decoding, each nick must be 1 to 10 bytes.
    if (r.ownNick.isEmpty() || r.opponentNick.isEmpty() || r.ownNick.size() > 10 || r.opponentNick.size() > 10)
        return std::nullopt;
    if (!f[11].isEmpty()) {
        const QByteArrayList moves = f[11].split(',');
        if (moves.size() > kMaxMoves)
            return std::nullopt;
        for (const QByteArray& m : moves) {
            // Each move is "<side>:<hex>" with side 0 or 1. The decoded text must be 2 to 250
            // bytes; two bytes is the shortest, a move without a clock.
            if (m.size() < 3 || m[1] != ':' || (m[0] != '0' && m[0] != '1'))
                return std::nullopt;
            Move move{quint8(m[0] - '0'), QByteArray::fromHex(m.mid(2))};
            if (move.text.size() < 2 || move.text.size() > 250)
                return std::nullopt;
            r.moves.append(move);
        }
    }
    return r;
}

bool MatchRecordFile::append(const QString& folder, const MatchRecord& record)
{
    // mkpath creates the folder when it is missing and also succeeds when it already exists.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    QFile file(QDir(folder).filePath(fileName()));
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // A line a crash cut short stays on its own line, where its checksum fails.
    QByteArray line;
    // Reads the file's last byte. If an earlier write stopped before its newline, a newline is
    // written first so the new record begins on its own line.
    if (file.size() > 0 && file.seek(file.size() - 1)) {
        const QByteArray last = file.read(1);
        if (last != "\n")
            line += '\n';
    }
    line += record.encode() + '\n';
    // Writes at the end of the file, whatever position the check above left.
    if (!file.seek(file.size()))
        return false;
    if (file.write(line) != line.size() || !file.flush())
        return false;
    return true;
}

QList<MatchRecord> MatchRecordFile::read(const QString& folder)
{
    QList<MatchRecord> out;
    if (folder.isEmpty())
        return out;
    QFile file(QDir(folder).filePath(fileName()));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    while (!file.atEnd()) {
        // The limit caps memory per line. A line that reaches the limit without its newline is
        // longer than any valid record.
        const QByteArray line = file.readLine(kMaxLine);
        if (!line.endsWith('\n')) {
            // Longer than any record: skip the rest of it.
            if (line.size() >= kMaxLine - 1)
                while (!file.atEnd() && !file.readLine(kMaxLine).endsWith('\n')) {
                }
            // A line cut at the limit is skipped. Only the file's final line may lack its newline
            // and still be decoded, and if it is torn it fails its checksum.
            if (!file.atEnd())
                continue;
        }
        if (std::optional<MatchRecord> r = MatchRecord::decode(QByteArrayView(line).trimmed()))
            out.append(*r);
        // Removing the oldest line read keeps the latest kMaxRecords lines in file order.
        if (out.size() > kMaxRecords)
            out.removeFirst();
    }
    // Later lines first among matches that ended in the same second.
    std::reverse(out.begin(), out.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const MatchRecord& a, const MatchRecord& b) { return a.ended > b.ended; });
    return out;
}

} // namespace zorvan
