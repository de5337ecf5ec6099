/*
 * Runs quiz rounds that a moderator poses to logged-in players. Task definitions and earned
 * credits are kept in two SQLite tables on the connection named to open, and chat commands drive
 * each round. command sends /ulohy, /uloha and /riesenie to list, pose and evaluate. pose replaces
 * the single current Round and sends the task, answer collects replies from that round's members,
 * and evaluate scores them, stores credits and sends the chart, the key and praise. open must run
 * before any other database call, and seed and seedModerator fill an empty database with sample
 * tasks and a moderator account.
 */
#include "moderated_rounds.h"
#include "storage_engine.h"

#include "member_store.h"
#include "server_connection.h"
#include "sql_time.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zorvan::server {

namespace {

// Byte that separates the three fields of a console line in consoleMessage: target nick, text and
// jingle name.
constexpr char kField = 5;

QByteArray slovak(const QString& text)
{
    return toCp1250(text);
}

QList<int> numbers(const QString& text)
{
    // Reads a comma list of integers, skipping empty and unparsable parts, e.g. "2, x,,4" gives
    // [2, 4].
    QList<int> out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok)
            out.append(n);
    }
    return out;
}

// Positions per option (from 0) of an order given as option numbers from 1.
QList<int> positionsOf(const QString& order, int options)
{
    // Options missing from the order keep position 0, and numbers outside 1..options are ignored.
    // E.g. "2,4,1,3" with 4 options gives [3, 1, 4, 2]: option 2 comes first, option 4 second, and
    // so on.
    QList<int> positions(options, 0);
    const QList<int> sequence = numbers(order);
    for (int k = 0; k < sequence.size(); ++k)
        if (sequence.at(k) >= 1 && sequence.at(k) <= options)
            positions[sequence.at(k) - 1] = k + 1;
    return positions;
}

quint32 bitsOf(const QString& indices)
{
    // One bit per listed index from 0; indices outside 0..31 are dropped. E.g. "0,2,4" gives
    // 0b10101 = 21.
    quint32 bits = 0;
    for (int i : numbers(indices))
        if (i >= 0 && i < 32)
            bits |= 1u << i;
    return bits;
}

// SQLite takes a null string for NULL, which the columns refuse.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

bool isText(int kind)
{
    // Kinds 3 and 5–7 take a typed answer, 0–2 are choice or order tasks, and any other kind takes
    // no answer.
    return kind == 3 || (kind >= 5 && kind <= 7);
}

QString kindName(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("jedna možnosť");
    case 1:
        return QStringLiteral("viac možností");
    case 2:
        return QStringLiteral("poradie");
    default:
        return isText(kind) ? QStringLiteral("napíš odpoveď") : QStringLiteral("bez odpovede");
    }
}

} // namespace

bool ModeratedRounds::open(const QString& connection, QString* error)
{
    // Every later query uses this connection name; the tables are created with Storage::table, and
    // creating them again on a later start does nothing.
    m_connection = connection;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    const bool ok =
        q.exec(Storage::table(m_connection,
                              "CREATE TABLE IF NOT EXISTS moder_tasks (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                              " title TEXT NOT NULL, kind INTEGER NOT NULL, body TEXT NOT NULL,"
                              " options TEXT NOT NULL, minutes INTEGER NOT NULL, help TEXT NOT NULL,"
                              " answer TEXT NOT NULL, points INTEGER NOT NULL)")) &&
        q.exec(Storage::table(
            m_connection, "CREATE TABLE IF NOT EXISTS moder_credits (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " member INTEGER NOT NULL, title TEXT NOT NULL, points INTEGER NOT NULL,"
                          " made REAL NOT NULL)"));
    if (!ok && error)
        *error = q.lastError().text();
    return ok;
}

bool ModeratedRounds::addTask(const Task& t)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(
        QStringLiteral("INSERT INTO moder_tasks (title, kind, body, options, minutes, help, answer, points)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // Lines and options are stored as one newline-joined text each, and tasks() splits them the
    // same way. The id field is not bound, so SQLite assigns it.
    q.addBindValue(text(t.title));
    q.addBindValue(t.kind);
    q.addBindValue(text(t.lines.join(QLatin1Char('\n'))));
    q.addBindValue(text(t.options.join(QLatin1Char('\n'))));
    q.addBindValue(t.minutes);
    q.addBindValue(text(t.help));
    q.addBindValue(text(t.answer));
    q.addBindValue(t.points);
    return q.exec();
}

bool ModeratedRounds::seed()
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Samples are added only while the table is empty, so tasks a moderator has added are never
    // mixed with a second set of samples.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM moder_tasks")) || !q.next())
        return false;
    const bool filled = q.value(0).toInt() > 0;
    q.finish();
    if (filled)
        return true;
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    // Each entry is id (unused on insert), title, kind, lines, options, minutes, help, answer key,
    // points. Choice keys are option indices from 0, order keys are option numbers from 1, and
    // text keys are '|'-separated accepted spellings.
    const Task samples[] = {
        {0,
         u("Hlavné mesto"),
         0,
         {u("Ktoré mesto je hlavným mestom Slovenska?")},
         {u("Košice"), u("Bratislava"), u("Žilina"), u("Nitra")},
         1,
         QStringLiteral("caroskola/"),
         u("1"),
         1},
        {0,
         u("Cicavce"),
         1,
         {u("Ktoré z týchto zvierat sú cicavce?"), u("Vyznač všetky správne.")},
         {u("Delfín"), u("Žralok"), u("Netopier"), u("Tučniak"), u("Jež")},
         2,
         QString(),
         u("0,2,4"),
         3},
        {0,
         u("Planéty"),
         2,
         {u("Zoraď planéty podľa vzdialenosti od Slnka."), u("Začni tou najbližšou.")},
         {u("Zem"), u("Merkúr"), u("Mars"), u("Venuša")},
         2,
         QString(),
         u("2,4,1,3"),
         3},
        {0,
         u("Hádanka"),
         3,
         {u("Má zuby, a predsa nehryzie."), u("Čo je to?")},
         {},
         1,
         QString(),
         u("hrebeň|hreben|hrebienok"),
         2},
        {0,
         u("Malá násobilka"),
         0,
         {u("Koľko je 7 · 8 ?")},
         {u("54"), u("56"), u("63"), u("48")},
         1,
         QString(),
         u("1"),
         1},
        {0,
         u("Od mravca po veľrybu"),
         2,
         {u("Zoraď zvieratá od najmenšieho po najväčšie.")},
         {u("Slon"), u("Myš"), u("Veľryba"), u("Mravec"), u("Kôň"), u("Mačka"), u("Pes")},
         3,
         QStringLiteral("caroskola/"),
         u("4,2,6,7,5,1,3"),
         5},
    };
    bool ok = true;
    for (const Task& t : samples)
        ok = addTask(t) && ok;
    return ok;
}

QByteArray ModeratedRounds::seedModerator(MemberStore& members)
{
    const QByteArray login = QByteArrayLiteral("UCITELKA");
    const QByteArray nick = slovak(QStringLiteral("Učiteľka"));
    // Returns empty once a member with this nick exists, so the account is created only on the
    // first start.
    if (members.memberByNick(nick))
        return QByteArray();
    // No built-in password: a fresh one, handed to whoever runs the server.
    static const char letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QByteArray password;
    // Ten upper-case letters and digits, the length and case the store keeps passwords in; sizeof
    // - 1 leaves out the string's terminating zero.
    for (int i = 0; i < 10; ++i)
        password.append(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    MemberRecord r = MemberRecord::newRegistration();
    r.setText(MemberRecord::LoginName, login);
    r.setText(MemberRecord::Password, password);
    r.setText(MemberRecord::Nick, nick);
    r.setText(MemberRecord::Town, slovak(QStringLiteral("Martin")));
    r.setPicture(7);
    // The birth date is stored as days counted from 1899-12-30.
    r.setBirthDate(qint32(QDate(1899, 12, 30).daysTo(QDate::currentDate().addYears(-34))));
    qint32 id = -1;
    // Rights bit 2 makes the new member a moderator. An empty result means no new password to
    // report, whether the account already existed or a step failed.
    if (members.registerMember(r, id) != MemberStore::Outcome::Ok || !members.grantRights(login, 2))
        return QByteArray();
    return password;
}

QList<ModeratedRounds::Task> ModeratedRounds::tasks() const
{
    QList<Task> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Ordering by id gives the numbering that list shows and pose expects, starting at 1.
    if (!q.exec(QStringLiteral("SELECT id, title, kind, body, options, minutes, help, answer, points"
                               " FROM moder_tasks ORDER BY id")))
        return out;
    while (q.next()) {
        Task t;
        t.id = q.value(0).toLongLong();
        t.title = q.value(1).toString();
        t.kind = q.value(2).toInt();
        t.lines = q.value(3).toString().split(QLatin1Char('\n'));
        const QString options = q.value(4).toString();
        // An empty options text would split into one empty option, so it becomes an empty list. An
        // empty body still gives one empty line.
        t.options = options.isEmpty() ? QStringList() : options.split(QLatin1Char('\n'));
        t.minutes = q.value(5).toInt();
        t.help = q.value(6).toString();
        t.answer = q.value(7).toString();
        t.points = q.value(8).toInt();
        out.append(t);
    }
    return out;
}

qint32 ModeratedRounds::creditOf(qint32 member) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // COALESCE makes a member without credits sum to 0; a failed query gives 0 as well.
    q.prepare(QStringLiteral("SELECT COALESCE(SUM(points), 0) FROM moder_credits WHERE member = ?"));
    q.addBindValue(member);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

QByteArray ModeratedRounds::taskPayload(const Task& t)
{
    PayloadWriter w;
    // Leading byte 0 marks a task; every Moderator payload below begins with its own byte (1
    // praise, 2 jingle, 3 chart, 5 key).
    w.WriteByte(0).WriteStr(slovak(t.title)).WriteByte(quint8(t.kind));
    // Counts go out as one byte, so lines and options past 255 are not sent.
    const int n = qMin(int(t.lines.size()), 255);
    w.WriteByte(quint8(n));
    for (int i = 0; i < n; ++i)
        w.WriteStr(slovak(t.lines.at(i)));
    if (t.kind >= 0 && t.kind <= 2) {
        const int m = qMin(int(t.options.size()), 255);
        w.WriteByte(quint8(m));
        for (int i = 0; i < m; ++i)
            w.WriteStr(slovak(t.options.at(i)));
    }
    w.WriteByte(quint8(qBound(0, t.minutes, 255))).WriteStr(slovak(t.help));
    return w.take();
}

QByteArray ModeratedRounds::rightAnswerPayload(const Task& t)
{
    PayloadWriter w;
    w.WriteByte(5);
    switch (t.kind) {
    case 0:
        w.WriteByte(quint8(numbers(t.answer).value(0)));
        break;
    case 1:
        w.WriteInt32(qint32(bitsOf(t.answer)));
        break;
    case 2: {
        // Sends an (option number, position) pair for every option, e.g. positions [3, 1, 4, 2]
        // become (1,3) (2,1) (3,4) (4,2).
        const QList<int> positions = positionsOf(t.answer, int(t.options.size()));
        for (int i = 0; i < positions.size(); ++i)
            w.WriteByte(quint8(i + 1)).WriteByte(quint8(positions.at(i)));
        break;
    }
    default:
        // Text tasks show only the first accepted spelling, e.g. "hrebeň" from
        // "hrebeň|hreben|hrebienok".
        w.WriteStr(slovak(t.answer.section(QLatin1Char('|'), 0, 0)));
        break;
    }
    return w.take();
}

int ModeratedRounds::jinglePicture(const QString& name)
{
    if (name == QStringLiteral("Zvonček"))
        return 0;
    if (name == QStringLiteral("Vrana"))
        return 1;
    if (name == QStringLiteral("Stupeň víťazov"))
        return 6;
    return -1;
}

QList<ServerConnection*> ModeratedRounds::othersThan(ServerConnection* c) const
{
    QList<ServerConnection*> out;
    // Without an everyone callback nobody is returned; connections without a member number (not
    // logged in) are skipped.
    if (m_land.everyone)
        for (ServerConnection* o : m_land.everyone())
            if (o != c && o->member() >= 0)
                out.append(o);
    return out;
}

void ModeratedRounds::tell(ServerConnection* moderator, const QString& text) const
{
    // The line reads "Zorvan->nick: text" and goes over the ICQ message to the moderator alone,
    // stamped with the current time.
    const QByteArray line = MemberStore::serverNick() + "->" + moderator->nick() + ": " + slovak(text);
    PayloadWriter w;
    w.WriteStr(line).WriteDateTime(QDateTime::currentDateTime()).WriteInt16(0);
    moderator->send(Msg::ICQ, moderator->member(), w.take());
}

bool ModeratedRounds::command(ServerConnection* moderator, const QByteArray& text,
                              const QList<ServerConnection*>& recipients)
{
    // false tells the caller the text is no command here, so it can handle it as an ordinary line;
    // true means it was consumed, even when only a usage hint was sent.
    if (!moderator || !moderator->isModerator())
        return false;
    const QList<QByteArray> words = text.simplified().split(' ');
    const QByteArray verb = words.value(0);
    if (verb == "/ulohy") {
        list(moderator);
        return true;
    }
    // Words arrive in Windows-1250, so both the plain and the accented spelling are encoded before
    // they are compared.
    if (verb == slovak(QStringLiteral("/uloha")) || verb == slovak(QStringLiteral("/úloha"))) {
        bool ok = false;
        const int number = words.value(1).toInt(&ok);
        if (!ok) {
            tell(moderator, QStringLiteral("Úloha sa zadáva takto: /uloha číslo (zoznam dá /ulohy)"));
            return true;
        }
        // With no explicit recipients the task goes to every other logged-in member.
        pose(moderator, number, recipients.isEmpty() ? othersThan(moderator) : recipients);
        return true;
    }
    if (verb == slovak(QStringLiteral("/riesenie")) || verb == slovak(QStringLiteral("/riešenie"))) {
        evaluate(moderator);
        return true;
    }
    return false;
}

void ModeratedRounds::list(ServerConnection* moderator)
{
    const QList<Task> all = tasks();
    if (all.isEmpty()) {
        tell(moderator, QStringLiteral("Nemáš pripravené žiadne úlohy."));
        return;
    }
    for (int i = 0; i < all.size(); ++i)
        tell(moderator, QStringLiteral("%1. %2 (%3, %4 min)")
                            .arg(i + 1)
                            .arg(all.at(i).title, kindName(all.at(i).kind))
                            .arg(all.at(i).minutes));
}

void ModeratedRounds::pose(ServerConnection* moderator, int number,
                           const QList<ServerConnection*>& recipients)
{
    const QList<Task> all = tasks();
    if (number < 1 || number > all.size()) {
        tell(moderator, QStringLiteral("Úloha %1 neexistuje; úloh je %2.").arg(number).arg(all.size()));
        return;
    }
    // Posing always starts a fresh round: members and answers of any round still running are
    // discarded without evaluation.
    m_round = Round{};
    m_round.running = true;
    m_round.task = all.at(number - 1);
    m_round.moderator = moderator->member();
    const QByteArray payload = taskPayload(m_round.task);
    for (ServerConnection* to : recipients) {
        // Skips empty and not-logged-in connections, the moderator and members already added, so
        // each member gets the task once.
        if (!to || to->member() < 0 || to == moderator || m_round.members.contains(to->member()))
            continue;
        m_round.members.append(to->member());
        to->send(Msg::Moderator, to->member(), payload);
    }
    tell(moderator, QStringLiteral("Úloha \"%1\" odoslaná: %2 (členov: %3).")
                        .arg(m_round.task.title)
                        .arg(number)
                        .arg(m_round.members.size()));
}

void ModeratedRounds::answer(ServerConnection* from, const Packet& p)
{
    // Only members of a running round may answer; the moderator and late joiners are ignored.
    if (!m_round.running || !m_round.members.contains(from->member()))
        return;
    PayloadReader r(p.payload);
    QByteArray title;
    quint8 kind = 0;
    Answer a;
    if (!r.ReadStr(title) || !r.ReadByte(kind) || !r.ReadInt32(a.seconds))
        return;
    const Task& t = m_round.task;
    if (title != slovak(t.title) || kind != t.kind)
        return; // an answer to a task that is no longer running
    if (kind == 0 || kind == 1) {
        if (!r.ReadInt32(a.value))
            return;
    } else if (kind == 2) {
        a.positions = QList<int>(t.options.size(), 0);
        // Order answers are (option, position) pairs until the payload ends; pairs for options
        // outside 1..options are dropped and unsent options stay 0.
        while (!r.atEnd()) {
            quint8 option = 0, position = 0;
            if (!r.ReadByte(option) || !r.ReadByte(position))
                return;
            if (option >= 1 && option <= t.options.size())
                a.positions[option - 1] = position;
        }
    } else if (isText(kind)) {
        if (!r.ReadStr(a.text))
            return;
    } else {
        return;
    }
    // A second answer from the same member replaces the first, so answers.size() counts members
    // who answered.
    m_round.answers.insert(from->member(), a);
    if (ServerConnection* moderator = m_land.online ? m_land.online(m_round.moderator) : nullptr)
        tell(moderator, QStringLiteral("%1 odpovedal(a), zostávalo %2 s (%3 z %4).")
                            .arg(fromCp1250(from->nick()))
                            .arg(a.seconds)
                            .arg(m_round.answers.size())
                            .arg(m_round.members.size()));
}

bool ModeratedRounds::isRight(const Answer& a) const
{
    const Task& t = m_round.task;
    switch (t.kind) {
    case 0:
        // A key without a number compares against -1.
        return a.value == numbers(t.answer).value(0, -1);
    case 1:
        return quint32(a.value) == bitsOf(t.answer);
    case 2:
        // Every position must match, so an order that leaves out an option the key places is
        // wrong.
        return a.positions == positionsOf(t.answer, int(t.options.size()));
    default: {
        const QString given = fromCp1250(a.text).simplified();
        // Any accepted spelling matches, ignoring letter case and extra blanks, e.g. " Hrebeň "
        // matches "hrebeň".
        for (const QString& accepted : t.answer.split(QLatin1Char('|')))
            if (given.compare(accepted.simplified(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    }
}

QByteArray ModeratedRounds::evaluationPayload() const
{
    const Task& t = m_round.task;
    QList<QPair<qint32, QString>> bars;
    // Choice tasks get one bar per option counting who picked it; multiple-choice answers count
    // toward every set bit below 32.
    if (t.kind == 0 || t.kind == 1) {
        for (int i = 0; i < t.options.size(); ++i) {
            qint32 count = 0;
            for (const Answer& a : m_round.answers)
                if ((t.kind == 0 && a.value == i) || (t.kind == 1 && i < 32 && (quint32(a.value) >> i) & 1u))
                    ++count;
            bars.append({count, t.options.at(i)});
        }
    } else {
        qint32 right = 0;
        for (const Answer& a : m_round.answers)
            right += isRight(a) ? 1 : 0;
        bars.append({right, QStringLiteral("Správne")});
        // Other kinds get three bars: right, wrong, and members who did not answer.
        bars.append({qint32(m_round.answers.size()) - right, QStringLiteral("Nesprávne")});
        bars.append(
            {qint32(m_round.members.size() - m_round.answers.size()), QStringLiteral("Bez odpovede")});
    }
    PayloadWriter w;
    w.WriteByte(3).WriteInt32(qint32(bars.size()));
    for (const auto& b : bars)
        w.WriteInt32(b.first).WriteStr(slovak(b.second));
    return w.take();
}

void ModeratedRounds::evaluate(ServerConnection* moderator)
{
    if (!m_round.running) {
        tell(moderator, QStringLiteral("Žiadna úloha nebeží; zadaj ju cez /uloha číslo."));
        return;
    }
    // Cleared first so answers arriving after evaluation are dropped by answer().
    m_round.running = false;
    const Task& t = m_round.task;
    const QByteArray chart = evaluationPayload();
    const QByteArray right = rightAnswerPayload(t);
    QStringList winners;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    for (qint32 member : m_round.members) {
        ServerConnection* to = m_land.online ? m_land.online(member) : nullptr;
        const auto it = m_round.answers.constFind(member);
        const bool good = it != m_round.answers.constEnd() && isRight(*it);
        if (good) {
            QSqlQuery q(db);
            // Credits are written even for members who have gone offline; only the messages below
            // need a connection.
            q.prepare(QStringLiteral(
                "INSERT INTO moder_credits (member, title, points, made) VALUES (?, ?, ?, ?)"));
            q.addBindValue(member);
            q.addBindValue(t.title);
            q.addBindValue(t.points);
            q.addBindValue(toJulianDay(QDateTime::currentDateTime()));
            q.exec();
        }
        if (!to)
            continue;
        if (good)
            winners.append(fromCp1250(to->nick()));
        to->send(Msg::Moderator, member, chart);
        to->send(Msg::Moderator, member, right);
        if (good) {
            PayloadWriter w;
            // Points are clamped to one byte for the praise message; the credit row keeps the full
            // value.
            w.WriteByte(1)
                .WriteByte(quint8(qBound(0, t.points, 255)))
                .WriteStr(slovak(QStringLiteral("Výborne!")));
            to->send(Msg::Moderator, member, w.take());
        }
    }
    tell(moderator,
         QStringLiteral("Úloha \"%1\": odpovedalo %2 z %3, správne %4%5")
             .arg(t.title)
             .arg(m_round.answers.size())
             .arg(m_round.members.size())
             .arg(winners.size())
             .arg(winners.isEmpty() ? QString() : QStringLiteral(": ") + winners.join(QStringLiteral(", "))));
}

void ModeratedRounds::consoleMessage(ServerConnection* from, const Packet& p)
{
    if (!from->isModerator())
        return;
    PayloadReader r(p.payload);
    QByteArray line;
    if (!r.ReadStr(line))
        return;
    // Exactly three fields are required; an empty nick sends the jingle to everyone else, and an
    // unknown nick sends nothing.
    const QList<QByteArray> parts = line.split(kField);
    if (parts.size() != 3)
        return;
    // Only the three known jingle names map to a picture; anything else is dropped.
    const int picture = jinglePicture(fromCp1250(parts.at(2)));
    if (picture < 0)
        return;
    PayloadWriter w;
    // The text field is passed on as received, without re-encoding.
    w.WriteByte(2).WriteByte(quint8(picture)).WriteStr(parts.at(1));
    const QByteArray payload = w.take();
    QList<ServerConnection*> to;
    if (parts.at(0).isEmpty())
        to = othersThan(from);
    else if (ServerConnection* one = m_land.byNick ? m_land.byNick(parts.at(0)) : nullptr)
        to.append(one);
    for (ServerConnection* c : to)
        c->send(Msg::Moderator, c->member(), payload);
}

} // namespace zorvan::server
