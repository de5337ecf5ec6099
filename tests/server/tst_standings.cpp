// The results tables read from standings kept up to date as results are stored must be exactly
// the tables read from every stored row; a database from before the standings were kept gets
// them counted once when it is opened.

#include "first_results_layout.h"
#include "server/database_schema.h"
#include "server/local_server.h"
#include "server/member_store.h"
#include "server/results_store.h"
#include "server/sql_time.h"
#include "test_database.h"

#include "protocol/cp1250.h"
#include "protocol/member_record.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zorvan;
using namespace zorvan::server;

namespace {

const QDate kToday(2026, 12, 14);

struct Fixture
{
    QList<ResultsStore::MatchResult> matches;
    QList<ResultsStore::ContestResult> contests;
};

// Matches of every game and end, solo results of every contest and variant (finished, given up,
// equal bests), over this season and the last, of members and of one no longer on the list.
Fixture varied(const QList<qint32>& ids, quint32 seed, int count)
{
    QRandomGenerator random(seed);
    Fixture f;
    // From August to a few days before "today": the last season and this one.
    const QDateTime start(QDate(2026, 8, 1), QTime(12, 0));
    const qint64 step = 190000 / count;
    auto nickOf = [](qint32 id) { return QByteArray("Hrac") + QByteArray::number(id); };
    for (int i = 0; i < count; ++i) {
        // Mostly in order of time, now and then a result stored late.
        const qint64 minutes = qint64(i) * step - (random.bounded(10) == 0 ? random.bounded(20000) : 0);
        const QDateTime when = start.addSecs(qMax<qint64>(0, minutes) * 60);
        ResultsStore::MatchResult m;
        m.kind = int(random.bounded(8));
        m.variant = 1 + int(random.bounded(3));
        m.first = ids.at(int(random.bounded(ids.size())));
        do
            m.second = ids.at(int(random.bounded(ids.size())));
        while (m.second == m.first);
        m.firstNick = nickOf(m.first) + (random.bounded(4) == 0 ? "x" : "");
        m.secondNick = nickOf(m.second);
        const int end = int(random.bounded(6));
        m.end = end == 0 ? ResultsStore::End::Draw : end == 1 ? ResultsStore::End::Complaint : ResultsStore::End::Win;
        m.winner = m.end == ResultsStore::End::Win ? (random.bounded(2) ? m.first : m.second) : -1;
        m.number = 1 + i;
        m.moves = int(random.bounded(80));
        m.started = when.addSecs(-600);
        m.ended = when;
        f.matches.append(m);

        ResultsStore::ContestResult c;
        c.kind = 20 + int(random.bounded(4));
        c.variant = 1 + int(random.bounded(c.kind == 20 ? 5 : 3));
        c.member = ids.at(int(random.bounded(ids.size())));
        c.nick = nickOf(c.member) + (random.bounded(5) == 0 ? "y" : "");
        switch (c.kind) {
        case 21: // tries, 50 for a game given up
            c.value = random.bounded(6) == 0 ? 50 : 1 + int(random.bounded(25));
            break;
        case 23: // puzzle points
            c.value = 1 + int(random.bounded(16));
            break;
        default: // milliseconds, a few of them 0 (given up) and many equal
            c.value = random.bounded(8) == 0 ? 0 : 15000 + 1000 * int(random.bounded(30));
            break;
        }
        c.made = when.addSecs(30);
        f.contests.append(c);
    }
    return f;
}

struct Table
{
    bool season; // ZorBoj rather than Tabul
    int kind;
    int group;
};

QList<Table> everyTable()
{
    QList<Table> out;
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 20, 21, 22, ResultsStore::kAllMatches, ResultsStore::kAllContests,
                         ResultsStore::kRecords};
    for (int group = 0; group <= ResultsStore::kEveryone; ++group) {
        for (const int kind : kinds)
            out.append({false, kind, group});
        out.append({true, 0, group});
    }
    return out;
}

QString differences(const ResultsStore& store, const QDate& today)
{
    QStringList out;
    for (const Table& t : everyTable()) {
        const QByteArray kept = t.season ? store.zorboj(t.group, today)
                                         : store.tabul(t.kind, t.group, today, ResultsStore::Reading::Standings);
        const QByteArray read = t.season ? store.zorboj(t.group, today, ResultsStore::Reading::Rows)
                                         : store.tabul(t.kind, t.group, today, ResultsStore::Reading::Rows);
        if (kept != read)
            out << QStringLiteral("%1 kind %2 group %3").arg(t.season ? "ZorBoj" : "Tabul").arg(t.kind).arg(t.group);
    }
    return out.join(QStringLiteral("; "));
}

// Members of every age group and of a few teams.
QList<qint32> registerMembers(MemberStore& members)
{
    QList<qint32> ids;
    const int ages[] = {5, 8, 9, 12, 14, 17, 25, 40};
    const char* const teams[] = {"Sovy", "Sovy", "Veveričky", "", "Sovy", "Jazvece", "Veveričky", ""};
    for (int i = 0; i < 8; ++i) {
        MemberRecord r = MemberRecord::newRegistration();
        r.setText(MemberRecord::LoginName, "HRAC" + QByteArray::number(i));
        r.setText(MemberRecord::Password, "HESLO");
        r.setText(MemberRecord::Nick, "Clen" + QByteArray::number(i));
        r.setText(MemberRecord::Town, toCp1250(QStringLiteral("Mesto %1").arg(i % 3)));
        r.setBirthDate(qint32(QDate(1899, 12, 30).daysTo(kToday.addYears(-ages[i]).addDays(-10))));
        qint32 id = -1;
        if (members.registerMember(r, id) != MemberStore::Outcome::Ok)
            return {};
        members.setTeam(id, toCp1250(QString::fromUtf8(teams[i])));
        ids.append(id);
    }
    ids.append(900); // played, then left the land
    return ids;
}

} // namespace

class TestStandings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Stored one by one, rebuilt from the rows, and with more results after the rebuild: every
    // table of every group is the same as when every row is read.
    void keptStandingsEqualTheRows_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("count");
        QTest::newRow("a few") << 7u << 12;
        QTest::newRow("many") << 31u << 400;
        QTest::newRow("other draw") << 1234u << 250;
    }
    void keptStandingsEqualTheRows()
    {
        QFETCH(quint32, seed);
        QFETCH(int, count);
        MemberStore members(1);
        QString error;
        QVERIFY2(members.open(test::testDatabase(m_dir->filePath(QStringLiteral("land.db"))), &error),
                 qPrintable(error));
        ResultsStore store;
        QVERIFY2(store.open(members.connectionName(), &error), qPrintable(error));
        const QList<qint32> ids = registerMembers(members);
        QCOMPARE(ids.size(), 9);

        const Fixture f = varied(ids, seed, count);
        const QDate september(2026, 9, 1);
        qsizetype i = 0;
        // The season before, read on its last day.
        for (; i < f.matches.size() && f.matches.at(i).ended.date() < september && f.contests.at(i).made.date() < september;
             ++i) {
            QVERIFY(store.addMatch(f.matches.at(i)));
            QVERIFY(store.addContest(f.contests.at(i)));
        }
        QVERIFY(i > 0);
        QCOMPARE(differences(store, september.addDays(-1)), QString());
        for (; i < f.matches.size() / 2; ++i) {
            QVERIFY(store.addMatch(f.matches.at(i)));
            QVERIFY(store.addContest(f.contests.at(i)));
        }
        QCOMPARE(differences(store, kToday), QString());

        QSqlDatabase db = QSqlDatabase::database(members.connectionName(), false);
        QVERIFY(db.transaction());
        QVERIFY2(store.rebuildStandings(&error), qPrintable(error));
        QVERIFY(db.commit());
        QCOMPARE(differences(store, kToday), QString());

        for (; i < f.matches.size(); ++i) {
            QVERIFY(store.addMatch(f.matches.at(i)));
            QVERIFY(store.addContest(f.contests.at(i)));
        }
        QCOMPARE(differences(store, kToday), QString());
        // The tables are not empty: the comparison compared something.
        const QByteArray all = store.tabul(ResultsStore::kAllMatches, ResultsStore::kEveryone, kToday);
        QVERIFY(all.contains("Clen3"));
        QVERIFY(store.zorboj(ResultsStore::kEveryone, kToday).contains("Hrac900"));
    }

    // A database of the layout before the standings were kept (version 2), with results in it:
    // opened, it gets its standings counted from them, and they go on from there.
    void upgradeCountsStandingsOfTodaysDatabase()
    {
        const QString path = test::testDatabase(m_dir->filePath(QStringLiteral("v2.db")));
        QList<qint32> ids;
        Fixture f;
        {
            MemberStore members(1);
            QVERIFY(members.open(path));
            ids = registerMembers(members);
            f = varied(ids, 99u, 120);
            QSqlDatabase db = QSqlDatabase::database(members.connectionName(), false);
            QSqlQuery q(db);
            QVERIFY(test::createFirstResultsLayout(q, members.connectionName()));
            QVERIFY(q.exec(QStringLiteral("CREATE INDEX match_results_ended ON match_results (ended)")));
            QVERIFY(db.transaction());
            for (qsizetype i = 0; i < f.matches.size() - 10; ++i) {
                const ResultsStore::MatchResult& m = f.matches.at(i);
                q.prepare(QStringLiteral("INSERT INTO match_results (started, ended, kind, variant, number, first, second,"
                                         " first_nick, second_nick, winner, outcome, moves) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                for (const QVariant& v : {QVariant(toJulianDay(m.started)), QVariant(toJulianDay(m.ended)), QVariant(m.kind),
                                          QVariant(m.variant), QVariant(m.number), QVariant(m.first), QVariant(m.second),
                                          QVariant(m.firstNick), QVariant(m.secondNick), QVariant(m.winner),
                                          QVariant(int(m.end)), QVariant(m.moves)})
                    q.addBindValue(v);
                QVERIFY(q.exec());
                const ResultsStore::ContestResult& c = f.contests.at(i);
                q.prepare(QStringLiteral("INSERT INTO contest_results (made, kind, variant, member, nick, value)"
                                         " VALUES (?, ?, ?, ?, ?, ?)"));
                for (const QVariant& v : {QVariant(toJulianDay(c.made)), QVariant(c.kind), QVariant(c.variant),
                                          QVariant(c.member), QVariant(c.nick), QVariant(c.value)})
                    q.addBindValue(v);
                QVERIFY(q.exec());
            }
            QVERIFY(Storage::setLayoutVersion(members.connectionName(), 2));
            QVERIFY(db.commit());
        }

        ServerOptions options;
        options.passwordIterations = 1;
        auto server = std::make_unique<LocalServer>(options);
        QString error;
        QVERIFY2(server->openDatabase(path, &error), qPrintable(error));
        const QString connection = server->members().connectionName();
        QCOMPARE(DatabaseSchema::version(connection), DatabaseSchema::kVersion);
        QSqlQuery q(QSqlDatabase::database(connection, false));
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM match_standings")) && q.next());
        QVERIFY(q.value(0).toInt() > 0);
        q = QSqlQuery();
        ResultsStore& store = server->results();
        QCOMPARE(differences(store, kToday), QString());
        for (qsizetype i = f.matches.size() - 10; i < f.matches.size(); ++i) {
            QVERIFY(store.addMatch(f.matches.at(i)));
            QVERIFY(store.addContest(f.contests.at(i)));
        }
        QCOMPARE(differences(store, kToday), QString());

        // Opened again: counted once, not twice.
        server.reset();
        server = std::make_unique<LocalServer>(options);
        QVERIFY2(server->openDatabase(path, &error), qPrintable(error));
        QCOMPARE(differences(server->results(), kToday), QString());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestStandings)
#include "tst_standings.moc"
