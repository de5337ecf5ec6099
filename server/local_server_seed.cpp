// The sample content a new database starts with: news, letters, two sample members with a few
// matches and solo results, prepared round tasks and the sample moderator.

#include "local_server.h"

#include "common/date_formats.h"
#include "common/kinds.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zorvan::server {

namespace {

// Sample texts are stored and sent in CP1250, like everything the clients write.
QByteArray slovak(const QString& text)
{
    return toCp1250(text);
}

} // namespace

// --- sample content ------------------------------------------------------------------------------

namespace {

QByteArray mailHeader(char folder, const QByteArray& nick, int face, const QDateTime& when, const QString& subject)
{
    // Fields are packed without separators: '%', the folder letter, the nick through field10, the
    // face right-justified to five characters (3 becomes "    3"), the date in kDateTimeFormat and
    // the subject in CP1250.
    return QByteArray("%") + folder + MailBox::field10(nick) + QByteArray::number(face).rightJustified(5, ' ') +
           when.toString(QLatin1String(kDateTimeFormat)).toLatin1() + slovak(subject);
}

QByteArray letterPayload(const QByteArray& header, const QStringList& body)
{
    // The header is the first string and each body line follows as its own string, the payload
    // form that MailBox::parse reads back below.
    PayloadWriter w;
    w.WriteStr(header);
    for (const QString& line : body)
        w.WriteStr(slovak(line));
    return w.take();
}

QByteArray randomPassword()
{
    QByteArray out;
    for (int i = 0; i < 10; ++i)
        out.append(char('A' + QRandomGenerator::system()->bounded(26)));
    return out;
}

} // namespace

// Returns true at once if the land was already seeded; otherwise it fills everything in one
// transaction and writes the seeded marker last. On failure it puts the SQL error in error when
// that is not null.
bool LocalServer::seedLand(QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_members.connectionName(), false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS land_meta (key TEXT PRIMARY KEY, value TEXT)"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // Poll samples are seeded on every call, before the seeded check, so any skipping is up to
    // seedSamples itself.
    if (!m_land.polls().seedSamples(error))
        return false;
    // If the marker row exists, everything below is skipped.
    if (q.exec(QStringLiteral("SELECT value FROM land_meta WHERE key = 'seeded'")) && q.next())
        return true;
    db.transaction();
    const QDateTime now = QDateTime::currentDateTime();

    m_land.news().add(QStringLiteral("Vitaj v Zorvane!"),
               QStringLiteral("Zorvan je krajina pre všetkých, ktorí radi potrápia hlavu. Zaregistruj sa, "
                              "pozdrav ostatných v Čete a prisadni si k Piškvorkám alebo Šachu."),
               now.addDays(-2));
    m_land.news().add(QStringLiteral("Zorboj o letný tábor sa začal"),
               QStringLiteral("Každá výhra v Matboji a každý dobrý výsledok v Bilariáde ti pridá body do "
                              "Zorboja. Najlepší z každej vekovej skupiny pocestujú v lete do tábora."),
               now.addDays(-1));
    m_land.news().add(QStringLiteral("Nové noviny ZeVeeN"),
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
        // Birth dates are days since 1899-12-30. Age 12 gives a birthday 12 years and 40 days
        // before today, so the member has already turned 12.
        r.setBirthDate(qint32(QDate(1899, 12, 30).daysTo(now.date().addYears(-samples[i].age).addDays(-40))));
        qint32 id = -1;
        if (m_members.registerMember(r, id) == MemberStore::Outcome::Ok) {
            m_members.setTeam(id, slovak(samples[i].team));
            ids[i] = id;
        } else {
            // If registration fails, for example because the member already exists, the id is
            // looked up by nick; it stays -1 if none is found.
            ids[i] = m_members.memberByNick(slovak(samples[i].nick)).value_or(-1);
        }
    }

    const QByteArray zorvan = MemberStore::serverNick();
    // A letter that MailBox::parse rejects is skipped without any error.
    if (auto letter = MailBox::parse(letterPayload(
            mailHeader('F', zorvan, 0, now.addDays(-2), QStringLiteral("Vitajte vo Fóre Zorvanu")),
            {QStringLiteral("Ahojte, Zorvanci!"),
             QStringLiteral("Toto je Fórum: čo tu napíšeš, prečíta si každý. Pýtaj sa, raď, pochváľ sa "
                            "víťazstvom alebo navrhni novú hru."),
             QStringLiteral("Najnovšie príspevky vychádzajú aj v ZeVeeN novinách."),
             QStringLiteral("Správca Zorvanu")})))
        m_mail.box().addPublic(*letter, 0);
    if (auto letter = MailBox::parse(letterPayload(
            mailHeader('P', slovak(samples[0].nick), samples[0].picture, now.addDays(-1),
                       QStringLiteral("Hexamína v Matboji")),
            {QStringLiteral("Prosím, pridajte do Matboja viac hlavolamov. Hexamína sú super!")})))
        m_mail.box().addPublic(*letter, ids[0]);
    if (auto letter = MailBox::parse(letterPayload(
            mailHeader('F', slovak(samples[1].nick), samples[1].picture, now.addSecs(-5 * 3600),
                       QStringLiteral("Kto si dá piškvorky?")),
            {QStringLiteral("Hľadám súpera na piškvorky, Klasik. Som tu každý deň po škole."),
             QStringLiteral("Bystrík")})))
        m_mail.box().addPublic(*letter, ids[1]);

    // Matches and solo results need both sample members, so they are left out if either id is -1.
    if (ids[0] >= 0 && ids[1] >= 0) {
        const QByteArray a = slovak(samples[0].nick);
        const QByteArray b = slovak(samples[1].nick);
        struct Game
        {
            int kind, variant, hoursAgo, moves;
            bool firstWins;
            ResultsStore::End end;
        };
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
            // A draw stores -1 as its winner.
            r.winner = g.end == ResultsStore::End::Win ? (g.firstWins ? ids[0] : ids[1]) : -1;
            r.number = number++;
            r.moves = g.moves;
            r.ended = now.addSecs(-qint64(g.hoursAgo) * 3600);
            // Each move is given 20 seconds: 23 moves start 460 seconds before the end.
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
        m_land.solo().seedSamples(ids[0], a, ids[1], b, now);
    }

    m_land.rounds().seed();
    // The teacher's rights are granted only when seedModerator returns a non-empty password.
    m_moderatorPassword = ModeratedRounds::seedModerator(m_members);
    // The same sample teacher writes and moderates quiz questions, so the land can show it all.
    if (!m_moderatorPassword.isEmpty())
        m_members.grantRights(QByteArrayLiteral("UCITELKA"), QuizShow::kAuthorRight | QuizShow::kVerifierRight);

    // The marker is written just before the commit, so it takes effect together with the rest of
    // the sample content.
    q.exec(QStringLiteral("INSERT INTO land_meta (key, value) VALUES ('seeded', '1')"));
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace zorvan::server
