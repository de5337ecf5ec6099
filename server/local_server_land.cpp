// The land's lasting parts on the local server: mail, results tables, the Grand Prix and the
// sample content a new database starts with.

#include "local_server.h"
#include "result_checks.h"

#include "common/date_formats.h"
#include "common/kinds.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QDateTime>
#include <QMetaObject>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zorvan::server {

namespace {

// Converts text to cp1250, the encoding the clients read.
QByteArray slovak(const QString& text)
{
    return toCp1250(text);
}

} // namespace

void LocalServer::sendMessageBox(ServerConnection* c, const QString& text)
{
    // The box text is sent as a single string in a Message packet addressed to the connection's
    // member.
    c->send(Msg::Message, c->member(), PayloadWriter().WriteStr(slovak(text)).take());
}

// --- mail ----------------------------------------------------------------------------------------

void LocalServer::handleContribution(ServerConnection* c, const Packet& p)
{
    // The sender field is compared in MailBox's fixed ten-character form, so a letter signed with
    // another nick is dropped without an answer.
    const std::optional<MailBox::Letter> letter = MailBox::parse(p.payload);
    // A letter speaks for its sender only.
    if (!letter || letter->sender != MailBox::field10(c->nick()))
        return;
    // Folder 'I' is a private letter to one recipient; any other folder is stored as public mail.
    if (letter->folder == 'I') {
        const std::optional<qint32> to = m_members.memberByNick(letter->recipient);
        if (!to) {
            sendMessageBox(c, QStringLiteral("Správa nebola doručená: v Zorvane nie je nikto s nickom %1.")
                                  .arg(fromCp1250(letter->recipient)));
            return;
        }
        // A stored id of 0 is taken to mean the letter was not saved.
        if (m_mail.addPrivate(*letter, c->member(), *to) == 0) {
            sendMessageBox(c, QStringLiteral("Správu sa teraz nepodarilo uložiť. Skús to, prosím, neskôr."));
            return;
        }
        // An online recipient gets the letter now; one who is offline gets it from undelivered()
        // at a later deliverMail.
        if (ServerConnection* r = online(*to))
            deliverMail(r);
        return;
    }
    if (!m_mail.addPublic(*letter, c->member())) {
        sendMessageBox(c, QStringLiteral("Správu sa teraz nepodarilo uložiť. Skús to, prosím, neskôr."));
        return;
    }
    // Whoever reads mail in this login is told; their client asks for what it lacks.
    for (const qint32 reader : std::as_const(m_mailReaders))
        if (ServerConnection* r = online(reader))
            r->send(Msg::NovaPosta, reader);
}

// Both 32-bit words are needed; a short payload is ignored and does not make the member a reader.
void LocalServer::handleMailRequest(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    qint32 sizeWord = 0;
    qint32 checksum = 0;
    if (!r.ReadInt32(sizeWord) || !r.ReadInt32(checksum))
        return;
    // A set, so repeated requests add the member once; from then on it is told about new public
    // letters.
    m_mailReaders.insert(c->member());
    for (const QByteArray& payload : m_mail.answer(sizeWord, checksum))
        c->send(Msg::Posta, c->member(), payload);
}

void LocalServer::deliverMail(ServerConnection* c)
{
    // Connections that are not logged in have no mailbox.
    if (c->member() < 0)
        return;
    // Collects the ids of every letter already sent on this connection and still waiting for its
    // Ack, whatever its sequence number.
    QSet<qint64> flying;
    // operator[] creates an empty entry; it is removed again below if nothing is in flight, so the
    // map holds only connections with pending letters.
    auto& sent = m_mailInFlight[c];
    for (const QList<qint64>& ids : std::as_const(sent))
        for (const qint64 id : ids)
            flying.insert(id);
    // One packet per letter, each asking for an Ack: a letter is delivered once its Ack is back,
    // and sent again at the next login otherwise.
    for (const MailBox::PrivateLetter& letter : m_mail.undelivered(c->member())) {
        if (flying.contains(letter.id))
            continue;
        // One letter may yield several payloads; each sequence number maps back to the letter's
        // id.
        for (const QByteArray& payload : MailBox::privatePayloads({letter})) {
            const qint16 sequence = c->sendAskingAck(Msg::PostaSukr, c->member(), payload);
            sent[sequence].append(letter.id);
        }
    }
    // Keeps m_mailInFlight from holding empty entries for connections with nothing in flight.
    if (sent.isEmpty())
        m_mailInFlight.remove(c);
}

// --- results -------------------------------------------------------------------------------------

void LocalServer::recordMatchEnd(const GameBoards::Match& m, qint32 winner, ResultsStore::End end)
{
    ResultsStore::MatchResult r;
    r.kind = m.kind;
    r.variant = m.variant;
    r.first = m.first;
    r.second = m.second;
    const std::optional<MemberRecord> first = m_members.record(m.first);
    const std::optional<MemberRecord> second = m_members.record(m.second);
    // Nicks come from the member records when they exist; otherwise nickOf supplies them.
    r.firstNick = first ? first->text(MemberRecord::Nick) : nickOf(m.first);
    r.secondNick = second ? second->text(MemberRecord::Nick) : nickOf(m.second);
    r.winner = winner;
    r.end = end;
    r.number = m.number;
    r.moves = m.moves;
    r.started = QDateTime::fromMSecsSinceEpoch(m.startedMs);
    r.ended = QDateTime::currentDateTime();
    // The match row joins the turn's batched transaction.
    batchWrites();
    m_results.addMatch(r);
    resultsChanged();

    // A player whose client refreshed its tables at the end of the match (the winner sees the
    // end before the loser reports it) gets them again with the result in.
    const qint64 lastMove = qMax(m.startedMs, m.lastMoveMs);
    for (const qint32 side : {m.first, m.second}) {
        ServerConnection* c = online(side);
        // Only connections that have asked for a table before are considered.
        const auto ask = c ? m_tableAsks.constFind(c) : m_tableAsks.constEnd();
        if (ask == m_tableAsks.constEnd())
            continue;
        // A table asked for at or after the last move is sent again. With the last move at 1000 ms
        // and the ask at 1005 ms it is rebuilt; an ask at 990 ms is left alone.
        if (ask->kind >= 0 && ask->tableAt >= lastMove)
            requestTable(c, Msg::Tabul, ask->kind, ask->group);
        // The season table follows the same rule, always as ZorBoj kind 0.
        if (ask->seasonGroup >= 0 && ask->seasonAt >= lastMove)
            requestTable(c, Msg::ZorBoj, 0, ask->seasonGroup);
    }

    const QDateTime now = QDateTime::currentDateTime();
    bool changed = false;
    for (const qint32 side : {m.first, m.second})
        changed = m_grandPrix.recordMatch(side, ResultsStore::matchPoints(r, side), now) || changed;
    if (changed)
        sendGrandPrixStandings();
}

namespace {

bool isTableKind(int kind)
{
    // Accepts game kinds 0 to kGameKinds − 1, any contest kind, and the three combined-table
    // kinds.
    return (kind >= 0 && kind < kGameKinds) || ResultsStore::isContest(kind) || kind == ResultsStore::kAllMatches ||
           kind == ResultsStore::kAllContests || kind == ResultsStore::kRecords;
}

quint64 tableKey(qint16 type, int kind, int group)
{
    // The packet type goes in bits 32–47, the kind's low byte in bits 8–15 and the group's low
    // byte in bits 0–7. Type 5, kind 2 and group 3 give 0x500000203.
    return (quint64(quint16(type)) << 32) | (quint64(quint8(kind)) << 8) | quint64(quint8(group));
}

// A table kept longer than this is built again even without a new result (a new day, a changed
// team or nick).
constexpr qint64 kTableKeepMs = 60000;

} // namespace

void LocalServer::handleTable(ServerConnection* c, const Packet& p)
{
    // The first byte is the kind and the second the group; anything shorter is ignored.
    if (p.payload.size() < 2)
        return;
    const int kind = quint8(p.payload.at(0));
    const int group = quint8(p.payload.at(1));
    if (group > ResultsStore::kEveryone || !isTableKind(kind))
        return;
    // The last table ask per connection is remembered, so recordMatchEnd can resend it after a
    // match.
    TableAsk& ask = m_tableAsks[c];
    ask.kind = kind;
    ask.group = group;
    ask.tableAt = QDateTime::currentMSecsSinceEpoch();
    requestTable(c, Msg::Tabul, kind, group);
}

void LocalServer::handleSeason(ServerConnection* c, const Packet& p)
{
    // A season request needs only a group byte; groups above kEveryone are refused.
    if (p.payload.isEmpty())
        return;
    const int group = quint8(p.payload.at(0));
    if (group > ResultsStore::kEveryone)
        return;
    TableAsk& ask = m_tableAsks[c];
    ask.seasonGroup = group;
    ask.seasonAt = QDateTime::currentMSecsSinceEpoch();
    requestTable(c, Msg::ZorBoj, 0, group);
}

void LocalServer::requestTable(ServerConnection* c, qint16 type, int kind, int group)
{
    const quint64 key = tableKey(type, kind, group);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A cached table is reused only if no result has arrived since it was built and it is younger
    // than kTableKeepMs.
    if (const auto cached = m_tableCache.constFind(key);
        cached != m_tableCache.cend() && cached->generation == m_resultsGeneration && now - cached->madeMs < kTableKeepMs) {
        // Empty tables are cached too, but nothing is sent for them.
        if (!cached->payload.isEmpty())
            c->send(type, c->member(), cached->payload);
        return;
    }
    if (!m_dbWorker.isRunning()) {
        // An in-memory database has no second connection: built here, as small as it is.
        const QByteArray payload = type == Msg::ZorBoj ? m_results.zorboj(group) : m_results.tabul(kind, group);
        m_tableCache.insert(key, {payload, m_resultsGeneration, now});
        if (!payload.isEmpty())
            c->send(type, c->member(), payload);
        return;
    }
    // A job number of 0 counts as no job for this key.
    quint64 job = m_jobByKey.value(key);
    // A job already running for the same key and the same results generation is joined instead of
    // starting a new one.
    if (!job || m_tableJobs.value(job).generation != m_resultsGeneration) {
        // The worker reads what is committed: this turn's results go first.
        commitWrites();
        job = m_nextJob++;
        m_jobByKey.insert(key, job);
        m_tableJobs.insert(job, TableJob{key, m_resultsGeneration, {}});
        m_dbWorker.build(job, type, kind, group);
    }
    // The waiter's member number is kept, so the table is not sent after a logout or a login as
    // someone else.
    m_tableJobs[job].waiters.append({QPointer<ServerConnection>(c), c->member()});
}

void LocalServer::tableBuilt(quint64 job, const QByteArray& payload)
{
    const TableJob done = m_tableJobs.take(job);
    // A zero key ends here without caching or sending.
    if (!done.key)
        return;
    // The key is unmapped only if it still points to this job, because a newer job may have
    // replaced it.
    if (m_jobByKey.value(done.key) == job)
        m_jobByKey.remove(done.key);
    // A table built before a newer result is still sent to its waiters but not cached.
    if (done.generation == m_resultsGeneration)
        m_tableCache.insert(done.key, {payload, done.generation, QDateTime::currentMSecsSinceEpoch()});
    if (payload.isEmpty())
        return;
    // The packet type is recovered from bits 32–47 of the key.
    const qint16 type = qint16(done.key >> 32);
    for (const auto& [c, member] : done.waiters)
        if (c && !c->isClosing() && c->member() == member)
            c->send(type, member, payload);
}

void LocalServer::batchWrites()
{
    // At most one transaction is open per turn; later calls in the same turn join it.
    if (m_batchOpen)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_members.connectionName(), false);
    // If no transaction can be started, writes go through one by one without a batch.
    if (!db.transaction())
        return;
    m_batchOpen = true;
    // Committed when this turn of the event loop is over.
    QMetaObject::invokeMethod(this, [this] { commitWrites(); }, Qt::QueuedConnection);
}

void LocalServer::commitWrites()
{
    // Also called directly before worker builds and on close; the flag makes a second call
    // harmless.
    if (!m_batchOpen)
        return;
    m_batchOpen = false;
    QSqlDatabase db = QSqlDatabase::database(m_members.connectionName(), false);
    // A failed commit is rolled back, and the turn's writes are lost.
    if (!db.commit())
        db.rollback();
}

void LocalServer::handleContest(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    ResultsStore::ContestResult result;
    result.member = c->member();
    result.nick = c->nick();
    quint8 variant = 0;
    if (p.type() == Msg::Mind) {
        quint8 tries = 0;
        // Mind accepts a try count of 1 to 25 or exactly 50, with variant 1 to 3.
        if (!r.ReadByte(tries) || !r.ReadByte(variant) || variant < 1 || variant > 3 ||
            !((tries >= 1 && tries <= 25) || tries == 50))
            return;
        result.kind = ContestKind::Mind;
        result.value = tries;
    } else {
        qint32 ms = 0;
        // The typing test has five variants, Zezurudo three.
        const int variants = p.type() == Msg::Datel ? 5 : 3;
        // Negative times are refused, and so are variants outside 1..variants.
        if (!r.ReadInt32(ms) || !r.ReadByte(variant) || ms < 0 || variant < 1 || variant > variants)
            return;
        result.kind = p.type() == Msg::Datel ? ContestKind::Datlotest : ContestKind::Zezurudo;
        result.value = ms;
    }
    result.variant = variant;
    // A non-empty string names why a result is implausible; Mind results are not checked.
    const QString implausible = p.type() == Msg::Datel      ? ResultChecks::typing(p.payload)
                                : p.type() == Msg::Papkacik ? ResultChecks::zezurudo(result.value, variant)
                                                            : QString();
    // Refused results are logged for security and neither stored nor answered.
    if (!implausible.isEmpty()) {
        m_security.note("refused-result", c->peerAddress(), c->nick(), implausible);
        return;
    }
    // The transaction is opened before the insert so it joins the turn's batch.
    batchWrites();
    m_results.addContest(result);
    if (p.type() == Msg::Datel)
        m_solo.addTyping(result.member, result.nick, p.payload);
    resultsChanged();
}

// --- Grand Prix ----------------------------------------------------------------------------------

void LocalServer::announceGrandPrix(const QDateTime& start, int minutes)
{
    m_grandPrix.announce(start, minutes);
    // The timer keeps grandPrixTick running once a second so the end is noticed.
    m_grandPrixTimer.start();
    const QString when = start.toString(QLatin1String(kDateMinuteFormat));
    m_news.add(QStringLiteral("Grand Prix"),
               QStringLiteral("Grand Prix sa začína %1 a trvá %2 minút. Prihlás sa v menu Grand Prix a "
                              "vyhrávaj zápasy: za výhru sú 3 body, za remízu 1 bod.")
                   .arg(when)
                   .arg(minutes));
    const QByteArray line = MemberStore::serverNick() + ": " +
                            slovak(QStringLiteral("Grand Prix sa začína %1. Prihlás sa v menu Grand Prix!").arg(when));
    PayloadWriter w;
    // The chat line carries the current time and a zero 16-bit field after the text.
    w.WriteStr(line).WriteDateTime(QDateTime::currentDateTime()).WriteInt16(0);
    broadcast(Msg::Chat, w.take());
}

void LocalServer::sendGrandPrixStandings()
{
    const QByteArray payload = m_grandPrix.standingsPayload(QDateTime::currentDateTime());
    for (const qint32 member : m_grandPrix.members())
        if (ServerConnection* c = online(member))
            c->send(Msg::GrandPrixI, member, payload);
}

void LocalServer::handleGrandPrix(ServerConnection* c)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Ticking first finishes a contest whose time is up before join is tried.
    grandPrixTick();
    if (m_grandPrix.join(c->member(), c->nick(), now)) {
        // Everyone in it sees the new player.
        sendGrandPrixStandings();
        return;
    }
    QString text = QStringLiteral("Teraz neprebieha žiadna Grand Prix. Kedy bude ďalšia, sa dočítaš v "
                                  "ZeVeeN novinách.");
    // The first player in the standings is named winner; with no players the plain text stays.
    if (m_grandPrix.isFinished() && !m_grandPrix.standings().isEmpty())
        text = QStringLiteral("Grand Prix sa už skončila, zvíťazil %1. Kedy bude ďalšia, sa dočítaš v "
                              "ZeVeeN novinách.")
                   .arg(fromCp1250(m_grandPrix.standings().first().nick));
    c->send(Msg::GrandPrixI, c->member(), GrandPrixContest::closingPayload(slovak(text)));
}

void LocalServer::grandPrixTick()
{
    // Only a true return from finishIfOver stops the timer and announces the result.
    if (!m_grandPrix.finishIfOver(QDateTime::currentDateTime()))
        return;
    m_grandPrixTimer.stop();
    // Final standings reach the online participants before the chat line reaches everyone.
    sendGrandPrixStandings();
    const QList<GrandPrixContest::Player> standings = m_grandPrix.standings();
    QString text = QStringLiteral("Grand Prix sa skončila.");
    if (!standings.isEmpty())
        text += QStringLiteral(" Zvíťazil %1 s %2 bodmi.")
                    .arg(fromCp1250(standings.first().nick))
                    .arg(standings.first().points);
    PayloadWriter w;
    w.WriteStr(MemberStore::serverNick() + ": " + slovak(text)).WriteDateTime(QDateTime::currentDateTime()).WriteInt16(0);
    broadcast(Msg::Chat, w.take());
}

// --- sample content ------------------------------------------------------------------------------

namespace {

QByteArray mailHeader(char folder, const QByteArray& nick, int face, const QDateTime& when, const QString& subject)
{
    // The header is '%', the folder letter, the ten-character nick field, the face number
    // right-justified to five characters (3 becomes "    3"), the date text and the subject in
    // cp1250.
    return QByteArray("%") + folder + MailBox::field10(nick) + QByteArray::number(face).rightJustified(5, ' ') +
           when.toString(QLatin1String(kDateTimeFormat)).toLatin1() + slovak(subject);
}

QByteArray letterPayload(const QByteArray& header, const QStringList& body)
{
    // The header comes first, then each body line as its own string.
    PayloadWriter w;
    w.WriteStr(header);
    for (const QString& line : body)
        w.WriteStr(slovak(line));
    return w.take();
}

QByteArray randomPassword()
{
    // Ten capital letters A–Z drawn from the system random generator.
    QByteArray out;
    for (int i = 0; i < 10; ++i)
        out.append(char('A' + QRandomGenerator::system()->bounded(26)));
    return out;
}

} // namespace

bool LocalServer::seedLand(QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_members.connectionName(), false);
    QSqlQuery q(db);
    // land_meta holds the marker that this database has already been seeded.
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS land_meta (key TEXT PRIMARY KEY, value TEXT)"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // Poll samples are offered on every run, before the marker is checked.
    if (!m_polls.seedSamples(error))
        return false;
    // Once the 'seeded' row exists, the rest is skipped, so the samples go into a database only
    // once.
    if (q.exec(QStringLiteral("SELECT value FROM land_meta WHERE key = 'seeded'")) && q.next())
        return true;
    db.transaction();
    const QDateTime now = QDateTime::currentDateTime();

    // Dated two days, one day and one hour back, so the news has a fixed order.
    m_news.add(QStringLiteral("Vitaj v Zorvane!"),
               QStringLiteral("Zorvan je krajina pre všetkých, ktorí radi potrápia hlavu. Zaregistruj sa, "
                              "pozdrav ostatných v Čete a prisadni si k Piškvorkám alebo Šachu."),
               now.addDays(-2));
    m_news.add(QStringLiteral("Zorboj o letný tábor sa začal"),
               QStringLiteral("Každá výhra v Matboji a každý dobrý výsledok v Bilariáde ti pridá body do "
                              "Zorboja. Najlepší z každej vekovej skupiny pocestujú v lete do tábora."),
               now.addDays(-1));
    m_news.add(QStringLiteral("Nové noviny ZeVeeN"),
               QStringLiteral("ZeVeeN noviny prinášajú najnovšie príspevky z Fóra a výsledky zápasov. "
                              "Napíš do Fóra aj ty, tvoj článok sa objaví v najbližšom vydaní."),
               now.addSecs(-3600));

    // Two members of the land whose games fill the tables before anyone else has played.
    struct Sample
    {
        const char* login;
        QString nick;
        QString town;
        QString team;
        int age;
        qint16 picture;
    };
    // Each entry gives the login, nick, town, team, age in years and picture number.
    const Sample samples[] = {
        {"SOVICKA", QStringLiteral("Sovička"), QStringLiteral("Banská Bystrica"), QStringLiteral("Sovy"), 12, 3},
        {"BYSTRIK", QStringLiteral("Bystrík"), QStringLiteral("Žilina"), QStringLiteral("Veveričky"), 9, 5},
    };
    qint32 ids[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        MemberRecord r = MemberRecord::newRegistration();
        r.setText(MemberRecord::LoginName, samples[i].login);
        r.setText(MemberRecord::Password, randomPassword());
        r.setText(MemberRecord::Nick, slovak(samples[i].nick));
        r.setText(MemberRecord::Town, slovak(samples[i].town));
        r.setPicture(samples[i].picture);
        // The birth date is stored as days since 1899-12-30. Age 12 gives a date 12 years and 40
        // days before today, so the member has already turned 12.
        r.setBirthDate(qint32(QDate(1899, 12, 30).daysTo(now.date().addYears(-samples[i].age).addDays(-40))));
        qint32 id = -1;
        // If registration does not succeed, the id is looked up by nick, and stays −1 when none is
        // found.
        if (m_members.registerMember(r, id) == MemberStore::Outcome::Ok) {
            m_members.setTeam(id, slovak(samples[i].team));
            ids[i] = id;
        } else {
            ids[i] = m_members.memberByNick(slovak(samples[i].nick)).value_or(-1);
        }
    }

    const QByteArray zorvan = MemberStore::serverNick();
    if (auto letter = MailBox::parse(letterPayload(
            mailHeader('F', zorvan, 0, now.addDays(-2), QStringLiteral("Vitajte vo Fóre Zorvanu")),
            {QStringLiteral("Ahojte, Zorvanci!"),
             QStringLiteral("Toto je Fórum: čo tu napíšeš, prečíta si každý. Pýtaj sa, raď, pochváľ sa "
                            "víťazstvom alebo navrhni novú hru."),
             QStringLiteral("Najnovšie príspevky vychádzajú aj v ZeVeeN novinách."),
             QStringLiteral("Správca Zorvanu")})))
        m_mail.addPublic(*letter, 0);
    if (auto letter = MailBox::parse(letterPayload(
            mailHeader('P', slovak(samples[0].nick), samples[0].picture, now.addDays(-1),
                       QStringLiteral("Hexamína v Matboji")),
            {QStringLiteral("Prosím, pridajte do Matboja viac hlavolamov. Hexamína sú super!")})))
        m_mail.addPublic(*letter, ids[0]);
    if (auto letter = MailBox::parse(letterPayload(
            mailHeader('F', slovak(samples[1].nick), samples[1].picture, now.addSecs(-5 * 3600),
                       QStringLiteral("Kto si dá piškvorky?")),
            {QStringLiteral("Hľadám súpera na piškvorky, Klasik. Som tu každý deň po škole."),
             QStringLiteral("Bystrík")})))
        m_mail.addPublic(*letter, ids[1]);

    // Matches and contest results are seeded only when both sample members have ids.
    if (ids[0] >= 0 && ids[1] >= 0) {
        const QByteArray a = slovak(samples[0].nick);
        const QByteArray b = slovak(samples[1].nick);
        struct Game
        {
            int kind, variant, hoursAgo, moves;
            bool firstWins;
            ResultsStore::End end;
        };
        // Each entry gives the kind, variant, hours ago, move count, whether the first player
        // wins, and the end.
        const Game games[] = {
            {0, 1, 30, 23, true, ResultsStore::End::Win},  {0, 1, 29, 31, false, ResultsStore::End::Win},
            {0, 2, 20, 17, true, ResultsStore::End::Win},  {2, 1, 10, 48, false, ResultsStore::End::Draw},
            {5, 1, 6, 60, false, ResultsStore::End::Win},
        };
        int number = 1;
        for (const Game& g : games) {
            ResultsStore::MatchResult r;
            r.kind = g.kind;
            r.variant = g.variant;
            r.first = ids[0];
            r.second = ids[1];
            r.firstNick = a;
            r.secondNick = b;
            r.end = g.end;
            // A draw has no winner, recorded as −1.
            r.winner = g.end == ResultsStore::End::Win ? (g.firstWins ? ids[0] : ids[1]) : -1;
            r.number = number++;
            r.moves = g.moves;
            r.ended = now.addSecs(-qint64(g.hoursAgo) * 3600);
            // The start is 20 seconds per move before the end: 23 moves start 460 seconds earlier.
            r.started = r.ended.addSecs(-qint64(g.moves) * 20);
            m_results.addMatch(r);
        }
        const struct
        {
            int who, kind, variant;
            qint32 value;
            int hoursAgo;
        } solo[] = {{0, ContestKind::Datlotest, 1, 24560, 28}, {1, ContestKind::Datlotest, 1, 31200, 27},
                    {0, ContestKind::Mind, 1, 7, 12},          {1, ContestKind::Mind, 1, 5, 11},
                    {1, ContestKind::Zezurudo, 1, 84300, 4}};
        for (const auto& s : solo) {
            ResultsStore::ContestResult r;
            r.kind = s.kind;
            r.variant = s.variant;
            r.member = ids[s.who];
            r.nick = s.who == 0 ? a : b;
            r.value = s.value;
            r.made = now.addSecs(-qint64(s.hoursAgo) * 3600);
            m_results.addContest(r);
        }
        m_solo.seedSamples(ids[0], a, ids[1], b, now);
    }

    m_rounds.seed();
    // An empty password means no moderator was made by this run, so no quiz rights are granted
    // below.
    m_moderatorPassword = ModeratedRounds::seedModerator(m_members);
    // The same sample teacher writes and moderates quiz questions, so the land can show it all.
    if (!m_moderatorPassword.isEmpty())
        m_members.grantRights(QByteArrayLiteral("UCITELKA"), QuizShow::kAuthorRight | QuizShow::kVerifierRight);

    // The marker is written inside the same transaction as the samples, so both commit together.
    q.exec(QStringLiteral("INSERT INTO land_meta (key, value) VALUES ('seeded', '1')"));
    // A failed commit reports the database error and returns false.
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace zorvan::server
