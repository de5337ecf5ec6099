/*
 * Keeps the land's polls in three SQL tables on a named connection: polls, their numbered options,
 * and votes ranked 1 to 5 per member. open creates the tables and must run first, since every
 * query goes through m_connection. addPoll and seedSamples fill the tables, and poll() works out
 * the standings in SQL, where a vote at rank r gives 6 - r points. vote checks choices against the
 * running polls, indexed in id order, and ranking reads a member's choices back. listPayload turns
 * all of this into the panel's list, and handle answers Hlasuj packets, always replying with that
 * list.
 */
#include "poll_box.h"
#include "storage_engine.h"

#include "server_connection.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/wire.h"

#include <QSet>
#include <algorithm>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zorvan::server {

namespace {

// Byte that splits the fields of one list line; field() replaces it inside texts.
constexpr char kSeparator = 5;

// Runs sql on q; on failure copies the driver's error text into *error when one is given.
bool pollExec(QSqlQuery& q, const QString& sql, QString* error)
{
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// Field separators and line breaks inside a text would break the line apart on the client.
QByteArray field(const QString& text)
{
    // The check runs on the converted cp1250 bytes, the ones the client receives; each separator,
    // CR or LF becomes a space, so the length stays the same.
    QByteArray out = toCp1250(text);
    for (char& ch : out)
        if (ch == kSeparator || ch == '\r' || ch == '\n')
            ch = ' ';
    return out;
}

} // namespace

QString PollBox::pollAddress(qint64 id)
{
    // For id 7 this gives "ankety/7/"; the portal prefixes "/" when it makes links.
    return QStringLiteral("ankety/%1/").arg(id);
}

QString PollBox::optionAddress(qint64 id, int number)
{
    // For poll 7, option 2 this gives "ankety/7/2", the form the portal's poll pattern reads back.
    return QStringLiteral("ankety/%1/%2").arg(id).arg(number);
}

bool PollBox::open(const QString& connection, QString* error)
{
    m_connection = connection;
    // With false the connection is only looked up, not opened, so it must already be open under
    // that name.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // The && chain stops at the first failing statement, leaving its error text. The poll_votes
    // key (poll, member, rank) holds one option per rank for each member.
    return pollExec(q,
                    Storage::table(m_connection,
                                   "CREATE TABLE IF NOT EXISTS polls (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                   " title TEXT NOT NULL, about TEXT NOT NULL DEFAULT '', running INTEGER "
                                   "NOT NULL DEFAULT 1)"),
                    error) &&
           pollExec(
               q,
               Storage::table(
                   m_connection,
                   "CREATE TABLE IF NOT EXISTS poll_options (poll INTEGER NOT NULL, number INTEGER NOT NULL,"
                   " name TEXT NOT NULL, about TEXT NOT NULL DEFAULT '', PRIMARY KEY (poll, number))"),
               error) &&
           pollExec(
               q,
               Storage::table(
                   m_connection,
                   "CREATE TABLE IF NOT EXISTS poll_votes (poll INTEGER NOT NULL, member INTEGER NOT NULL,"
                   " rank INTEGER NOT NULL, option INTEGER NOT NULL, PRIMARY KEY (poll, member, rank))"),
               error);
}

qint64 PollBox::addPoll(const QString& title, const QString& about, const QList<std::pair<QString, QString>>& options)
{
    // A null string binds as SQL NULL, which the NOT NULL columns refuse; no text is an empty one.
    const auto text = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO polls (title, about) VALUES (?, ?) RETURNING id"));
    q.addBindValue(text(title));
    q.addBindValue(text(about));
    // An id of 0 or less counts as failure, and 0 is returned.
    const qint64 id = Storage::insertReturningId(q);
    if (id <= 0)
        return 0;
    // Options are numbered from 1 in list order: the third pair becomes option 3.
    int number = 0;
    for (const auto& [name, optionAbout] : options) {
        QSqlQuery o(db);
        o.prepare(QStringLiteral("INSERT INTO poll_options (poll, number, name, about) VALUES (?, ?, ?, ?)"));
        o.addBindValue(id);
        o.addBindValue(++number);
        o.addBindValue(text(name));
        o.addBindValue(text(optionAbout));
        // The first option that fails to insert makes the whole call return 0.
        if (!o.exec())
            return 0;
    }
    return id;
}

bool PollBox::seedSamples(QString* error)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!pollExec(q,
                  QStringLiteral("CREATE TABLE IF NOT EXISTS land_meta (key TEXT PRIMARY KEY, value TEXT)"),
                  error))
        return false;
    // The 'polls seeded' marker makes seeding run once per database. A failed SELECT also falls
    // through to seeding.
    if (q.exec(QStringLiteral("SELECT value FROM land_meta WHERE key = 'polls seeded'")) && q.next())
        return true;
    const qint64 camp = addPoll(
        QStringLiteral("Kam na letný tábor?"),
        QStringLiteral("Najlepší zo Zorboja pocestujú v lete do tábora. Pomôž vybrať, kam to bude tento rok."),
        {{QStringLiteral("Vysoké Tatry"), QStringLiteral("Chata pod štítmi, túry k plesám a večery pri ohni.")},
         {QStringLiteral("Slovenský raj"), QStringLiteral("Rebríky v roklinách, vodopády a Dobšinská ľadová jaskyňa.")},
         {QStringLiteral("Zemplínska šírava"),
          QStringLiteral("Kúpanie, loďky a súťaže na brehu: tábor pre tých, ktorí majú radi vodu.")}});
    const qint64 game = addPoll(
        QStringLiteral("Najlepšia hra v Matboji"),
        QStringLiteral("Ktoré hry v Matboji ťa bavia najviac? Zoraď svojich päť favoritov."),
        {{QStringLiteral("Piškvorky"), QStringLiteral("Päť v rade na veľkej ploche.")},
         {QStringLiteral("Trax"), QStringLiteral("Dlaždice s čiarami, ktoré tvoria slučky a dlhé cesty.")},
         {QStringLiteral("Šach"), QStringLiteral("Kráľovská hra s premenou pešiaka.")},
         {QStringLiteral("Pentamino"), QStringLiteral("Kto položí posledný dielik, vyhráva.")},
         {QStringLiteral("Reversi"), QStringLiteral("Obkľúč súperove kamene a otoč ich na svoju farbu.")},
         {QStringLiteral("Klobásky"), QStringLiteral("Spájaj body klobáskami tak, aby ťa súper nezablokoval.")},
         {QStringLiteral("Hexamína"), QStringLiteral("Šesťuholníkové dieliky na spoločnej ploche.")},
         {QStringLiteral("Formule"), QStringLiteral("Preteky na štvorčekovom papieri. Už čoskoro v Matboji!")}});
    // Either id being 0 stops before the sample votes and the marker, so the next call tries
    // seeding again.
    if (!camp || !game) {
        if (error)
            *error = QStringLiteral("the sample polls could not be stored");
        return false;
    }
    // A few earlier votes, so the charts show something from the start; they come from numbers
    // no member ever gets, so nobody finds a ranking of their own there.
    vote(-1, 0, {2, 1, 3});
    vote(-2, 0, {1, 2, 3});
    vote(-1, 1, {3, 1, 5, 7, 2});
    // The marker is upserted, and the result of this write is not checked.
    q.exec(QStringLiteral("INSERT INTO land_meta (key, value) VALUES ('polls seeded', '1')"
                          " ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    return true;
}

QList<PollBox::Poll> PollBox::polls() const
{
    QList<Poll> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Only running polls, in id order; this order gives the index that vote() and the panel use.
    if (!q.exec(QStringLiteral("SELECT id FROM polls WHERE running = 1 ORDER BY id")))
        return out;
    // All ids are read out first, and only then does poll() run its own queries.
    QList<qint64> ids;
    while (q.next())
        ids.append(q.value(0).toLongLong());
    for (const qint64 id : ids)
        if (std::optional<Poll> p = poll(id))
            out.append(*p);
    return out;
}

std::optional<PollBox::Poll> PollBox::poll(qint64 id) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT title, about FROM polls WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    Poll p;
    p.id = id;
    p.title = q.value(0).toString();
    p.about = q.value(1).toString();
    p.address = pollAddress(id);
    QSqlQuery o(db);
    // Each vote at rank r adds 6 - r, so rank 1 adds 5 and rank 5 adds 1. The LEFT JOIN keeps
    // options without votes, whose NULL rank counts 0. The second sum counts rank-1 votes.
    o.prepare(QStringLiteral(
        "SELECT o.number, o.name, o.about,"
        " COALESCE(SUM(CASE WHEN v.rank IS NULL THEN 0 ELSE 6 - v.rank END), 0),"
        " COALESCE(SUM(CASE WHEN v.rank = 1 THEN 1 ELSE 0 END), 0)"
        " FROM poll_options o LEFT JOIN poll_votes v ON v.poll = o.poll AND v.option = o.number"
        " WHERE o.poll = ? GROUP BY o.poll, o.number, o.name, o.about ORDER BY o.number"));
    o.addBindValue(id);
    if (!o.exec())
        return std::nullopt;
    while (o.next()) {
        Option option;
        option.number = o.value(0).toInt();
        option.name = o.value(1).toString();
        option.about = o.value(2).toString();
        option.address = optionAddress(id, option.number);
        option.points = o.value(3).toInt();
        option.firstChoices = o.value(4).toInt();
        p.options.append(option);
    }
    QSqlQuery n(db);
    // Counts distinct member numbers, the negative sample voters among them.
    n.prepare(QStringLiteral("SELECT COUNT(DISTINCT member) FROM poll_votes WHERE poll = ?"));
    n.addBindValue(id);
    if (n.exec() && n.next())
        p.voters = n.value(0).toInt();
    return p;
}

QList<int> PollBox::ranking(qint64 poll, qint32 member) const
{
    // Starts as five zeros. Rows with a rank outside 1..5 are ignored, and unused ranks stay 0: a
    // 3-option vote {2,1,3} reads back as {2,1,3,0,0}.
    QList<int> out(kChoices, 0);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT rank, option FROM poll_votes WHERE poll = ? AND member = ?"));
    q.addBindValue(poll);
    q.addBindValue(member);
    if (!q.exec())
        return out;
    while (q.next()) {
        const int rank = q.value(0).toInt();
        if (rank >= 1 && rank <= kChoices)
            out[rank - 1] = q.value(1).toInt();
    }
    return out;
}

QByteArray PollBox::listPayload(qint32 member) const
{
    // A leading 0 byte, then for each running poll a "%" header line and one line per option.
    PayloadWriter w;
    w.WriteByte(0);
    for (const Poll& p : polls()) {
        // The header line holds the title, the address and the member's five choices, zeros where
        // there is no vote.
        QByteArray line = '%' + field(p.title) + kSeparator + field(p.address);
        for (const int choice : ranking(p.id, member))
            line += kSeparator + QByteArray::number(choice);
        w.WriteStr(line);
        for (const Option& o : p.options)
            w.WriteStr(field(o.name) + kSeparator + field(o.address) + kSeparator +
                       QByteArray::number(std::min(o.points, 32767)));
    }
    return w.take();
}

PollBox::VoteOutcome PollBox::vote(qint32 member, int pollIndex, const QList<qint32>& choices)
{
    // pollIndex counts among the running polls in id order, the same list the panel received. When
    // a poll stops running, the indices of later polls shift.
    const QList<Poll> running = polls();
    if (pollIndex < 0 || pollIndex >= running.size())
        return VoteOutcome::Refused;
    const Poll& p = running.at(pollIndex);
    // Exactly min(5, option count) choices are needed: 3 for a 3-option poll, 5 for an 8-option
    // one. A poll without options refuses every vote.
    const int needed = int(std::min<qsizetype>(kChoices, p.options.size()));
    if (needed == 0 || choices.size() != needed)
        return VoteOutcome::Refused;
    QSet<qint32> seen;
    // Each choice must be an option number from 1 to the option count, and each may appear only
    // once.
    for (const qint32 c : choices)
        if (c < 1 || c > p.options.size() || seen.contains(c))
            return VoteOutcome::Refused;
        else
            seen.insert(c);
    // Any nonzero rank already stored means the member has voted in this poll.
    const QList<int> earlier = ranking(p.id, member);
    if (std::any_of(earlier.begin(), earlier.end(), [](int c) { return c != 0; }))
        return VoteOutcome::AlreadyVoted;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // A failed rank rolls back the ranks inserted before it. choices[i] is stored as rank i+1.
    db.transaction();
    for (int rank = 1; rank <= choices.size(); ++rank) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO poll_votes (poll, member, rank, option) VALUES (?, ?, ?, ?)"));
        q.addBindValue(p.id);
        q.addBindValue(member);
        q.addBindValue(rank);
        q.addBindValue(choices.at(rank - 1));
        if (!q.exec()) {
            db.rollback();
            return VoteOutcome::Refused;
        }
    }
    db.commit();
    return VoteOutcome::Stored;
}

void PollBox::handle(ServerConnection* c, const Packet& p)
{
    // First byte: 0 asks for the list, 1 is a vote; any other value is dropped without a reply.
    PayloadReader r(p.payload);
    quint8 kind = 0;
    if (!r.ReadByte(kind))
        return;
    if (kind == 1) {
        quint8 index = 0;
        // The poll index is one byte, so only indices 0 to 255 can be sent.
        if (!r.ReadByte(index))
            return;
        QList<qint32> choices;
        qint32 choice = 0;
        // Up to six ints are read, because the loop runs while the size is at most kChoices. A
        // surplus sixth choice therefore makes the count wrong and vote refuses it, instead of the
        // extra being cut off.
        while (choices.size() <= kChoices && r.ReadInt32(choice))
            choices.append(choice);
        const VoteOutcome outcome = vote(c->member(), index, choices);
        if (outcome != VoteOutcome::Stored) {
            const QString text = outcome == VoteOutcome::AlreadyVoted
                                     ? QStringLiteral("V tejto ankete si už hlasoval.")
                                     : QStringLiteral("Tvoj hlas sa nepodarilo prijať.");
            // A stored vote gets no message; the other two outcomes each get their own text.
            c->send(Msg::Message, c->member(), PayloadWriter().WriteStr(toCp1250(text)).take());
        }
    } else if (kind != 0) {
        return;
    }
    // The list goes back after a vote too: the panel's chart then shows the new standings.
    c->send(Msg::Hlasuj, c->member(), listPayload(c->member()));
}

} // namespace zorvan::server
