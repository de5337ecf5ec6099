// The local server's limits on real bytes over loopback: rates applied in the routing per member
// and per address, backoff by (name, address) pair, registration probes, plausible results, the
// security log, the database layout upgrade, and the web site refusing abuse.

#include "first_results_layout.h"
#include "http_get.h"
#include "payloads.h"
#include "server/database_schema.h"
#include "server/portal_server.h"
#include "server_fixture.h"
#include "test_database.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "tests/support/test_peer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zorvan;
using namespace zorvan::server;
using zorvan::test::MemberClient;
using zorvan::test::waitUntil;
using zorvan::test::sk;
using zorvan::test::str;
using zorvan::test::datel;

namespace {

// Builds the two-field result payload used by these tests: a 32-bit time in milliseconds, then one
// variant byte. It is sent as a Papkacik result, and also as a Datel result where the give-up rows
// need no turn list.
QByteArray zezurudo(qint32 ms, quint8 variant)
{
    return PayloadWriter().WriteInt32(ms).WriteByte(variant).take();
}

// Five word/time pairs with decimal-comma seconds: 1.25 + 1.5 + 2 + 2.25 + 3 = 10 s. That total is
// why the "typing, real" row sends datel(10000, …) and is stored. The 5000 row is refused because
// its turns no longer add up to its time.
const QList<std::pair<QByteArray, QByteArray>> kTurns = {
    {"PES", "1,250"}, {"VODA", "1,500"}, {"BLESK", "2,000"}, {"OPILEC", "2,250"}, {"KRKAVEC", "3,000"}};

const QHostAddress kSecond(QStringLiteral("127.0.0.2"));
const QHostAddress kThird(QStringLiteral("127.0.0.3"));
const QHostAddress kFourth(QStringLiteral("127.0.0.4"));

// Picks which rate bucket one row of excessIsDroppedWithOneNotice exercises. Each value maps to
// one message kind in the send loop and one count check after it.
enum class Limited
{
    Results,
    Hangman,
    Reads,
    BoardTakes,
};

} // namespace

class TestServerLimits : public zorvan::test::ServerFixture
{
    Q_OBJECT

private:
    // The security log lives in the per-test temporary directory, so each test reads only its own
    // entries.
    QString logPath() const { return m_dir->filePath(QStringLiteral("security.log")); }
    // Returns an empty array when the file cannot be opened, so a missing log makes the contains()
    // checks fail rather than abort the test.
    QByteArray logText() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Hides the fixture's start so every server in this class writes the security log at logPath()
    // before the fixture starts it.
    void start(ServerOptions options)
    {
        options.securityLog = logPath();
        ServerFixture::start(options);
    }

    // Counts stored contest results through the server's own named connection; passing false does
    // not open a closed connection. It returns -1 when the query cannot run, which no expected
    // count matches, so a broken query shows up as a failed comparison.
    int storedResults()
    {
        QSqlQuery q(QSqlDatabase::database(m_server->members().connectionName(), false));
        // This turn's results are committed when the turn is over.
        QCoreApplication::processEvents();
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM contest_results")) || !q.next())
            return -1;
        return q.value(0).toInt();
    }

private Q_SLOTS:
    // Each test, and each data row, gets a freshly started fixture server and is torn down after.
    void init() { initServer(); }
    void cleanup() { cleanupServer(); }

    // Every message that writes or reaches others counts against its bucket in the routing:
    // past the burst it is dropped, and the member hears it once for the whole burst.
    void excessIsDroppedWithOneNotice_data()
    {
        // Each row pairs a limited kind with the Slovak notice its refused excess must start with.
        QTest::addColumn<Limited>("limited");
        QTest::addColumn<QByteArray>("notice");
        QTest::newRow("results") << Limited::Results << sk("Výsledkov posielaš priveľa naraz.");
        QTest::newRow("hangman") << Limited::Hangman << sk("Šibeníc zadávaš priveľa naraz.");
        QTest::newRow("tables") << Limited::Reads << sk("Tabuľky a poštu si pýtaš priveľa naraz.");
        QTest::newRow("board takes") << Limited::BoardTakes << sk("K stolom si sadáš priveľa naraz.");
    }

    // Eight requests against a bucket of three: the first three go through and the other five are
    // dropped. The member still gets only one notice for the whole burst.
    void excessIsDroppedWithOneNotice()
    {
        QFETCH(Limited, limited);
        QFETCH(QByteArray, notice);
        ServerOptions o = quiet();
        // Three per hour; nothing refills during a test that lasts seconds, so the fourth request
        // onward is over the limit.
        const RateLimit three{3, 3600000};
        o.limits.results = o.limits.hangman = o.limits.reads = o.limits.boardTakes = three;
        start(o);
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        for (int i = 0; i < 8; ++i) {
            switch (limited) {
            case Limited::Results:
                jano->send(Msg::Papkacik, zezurudo(7000 + 7 * i, 3));
                break;
            case Limited::Hangman:
                jano->send(Msg::SibenicaIni, PayloadWriter().WriteStr("Jano:Zviera").WriteStr("PES").WriteByte(5).take());
                break;
            case Limited::Reads:
                jano->send(Msg::Tabul, QByteArray("\x16\x06", 2));
                break;
            case Limited::BoardTakes:
                // Cycles boards 1, 2, 3, so the requests are not all for one seat.
                jano->sendWithMember(Msg::PiskvorIni, 1 + i % 3, QByteArray(1, '\x01'));
                break;
            }
        }
        // After the first notice, the wait leaves time for any further notice to arrive, so the
        // count of one is meaningful.
        QVERIFY(jano->waitFor(Msg::Message));
        QTest::qWait(300);
        QCOMPARE(jano->countOf(Msg::Message), 1);
        QVERIFY(MemberClient::lineText(jano->ofType(Msg::Message).first()).startsWith(notice));
        switch (limited) {
        case Limited::Results:
            // Only the three results inside the burst reached the database.
            QCOMPARE(storedResults(), 3);
            break;
        case Limited::Hangman:
            QCOMPARE(fero->countOf(Msg::SibenicaIni), 3);
            break;
        case Limited::Reads:
            QCOMPARE(jano->countOf(Msg::Tabul), 3);
            break;
        // Board takes have no count check here; the single notice above is the whole check.
        case Limited::BoardTakes:
            break;
        }
        // Others are not held back by one member's burst.
        fero->send(Msg::Papkacik, zezurudo(7000, 3));
        fero->send(Msg::Tabul, QByteArray("\x16\x06", 2));
        QVERIFY(fero->waitFor(Msg::Tabul));
        QCOMPARE(fero->countOf(Msg::Message), 0);
        // The log entry names the kind, the address and the nick, separated by blanks.
        QVERIFY(logText().contains(" limit 127.0.0.1 Jano "));
    }

    // Members behind one address share that address's bucket; another address has its own.
    void addressesHaveTheirOwnBuckets()
    {
        ServerOptions o = quiet();
        // Two per member per hour; with the multiple of 2 the shared address allows 2 × 2 = 4.
        o.limits.hangman = {2, 3600000};
        o.limits.addressMultiple = 2; // an address may do what two members may
        start(o);
        MemberClient* a = member("Anka");
        MemberClient* b = member("Boris");
        MemberClient* c = member("Cyril");
        MemberClient* far = member("Dana", kSecond);
        // Each call sets one hangman round under the sender's nick, which the other members
        // receive.
        auto set = [&](MemberClient* who) {
            who->send(Msg::SibenicaIni,
                      PayloadWriter().WriteStr(who->nick + ":Zviera").WriteStr("PES").WriteByte(5).take());
        };
        set(a);
        set(a);
        set(b);
        set(b);
        QVERIFY(waitUntil([&] { return far->countOf(Msg::SibenicaIni) == 4; }));
        // The address has spent its four: Cyril, with his own bucket full, is held by it.
        set(c);
        // Cyril has spent nothing of his own two, yet he is refused because the address bucket is
        // empty.
        QVERIFY(c->waitFor(Msg::Message));
        QVERIFY(MemberClient::lineText(c->ofType(Msg::Message).first()).startsWith(sk("Šibeníc zadávaš priveľa")));
        // Dana, from another address, sets hers.
        set(far);
        // Anka sees Boris's two plus Dana's one: 3. Dana still sees 4, so Cyril's round was
        // dropped and her own is not sent back to her.
        QVERIFY(waitUntil([&] { return a->countOf(Msg::SibenicaIni) == 3; }));
        QCOMPARE(far->countOf(Msg::SibenicaIni), 4);
    }

    // Guessing one name from one address backs off that pair; the owner from a clean address
    // gets in at once; an address that has failed waits the name's time too.
    void backoffHoldsThePairNotTheOwner()
    {
        // The per-name threshold is 3, and the address threshold of 100 is never reached, so only
        // the name-and-address pair can back off.
        ServerOptions o = quiet();
        o.limits.failuresBeforeBackoff = 3;
        o.limits.addressFailuresBeforeBackoff = 100;
        o.limits.backoffStartMs = 60000;
        o.limits.maxBackoffMs = 60000;
        start(o);
        QVERIFY(connectClient(kSecond)->registerAs("jano", "heslo", "Jano"));
        QVERIFY(connectClient(kSecond)->registerAs("fero", "heslo", "Fero"));
        MemberClient* guesser = connectClient();
        for (int i = 0; i < 3; ++i) {
            guesser->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload("jano", "zle" + QByteArray::number(i)));
            QVERIFY(guesser->waitFor(Msg::PrihlasFail, i + 1));
        }
        guesser->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload("jano", "zle"));
        // The fourth guess gets no answer within 700 ms, because the 60 s backoff holds it.
        QVERIFY(!guesser->waitFor(Msg::PrihlasFail, 4, 700));

        // The owner logs in from kSecond well under 2 s, although the same name is held for 60 s
        // from 127.0.0.1.
        QElapsedTimer clock;
        clock.start();
        MemberClient* owner = connectClient(kSecond);
        QVERIFY(owner->loginAs("jano", "heslo"));
        QVERIFY(clock.elapsed() < 2000);

        // Another address that has failed once (on another name) waits for the guessed name.
        MemberClient* helper = connectClient(kThird);
        helper->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload("fero", "zle"));
        QVERIFY(helper->waitFor(Msg::PrihlasFail));
        helper->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload("jano", "zle"));
        QVERIFY(!helper->waitFor(Msg::PrihlasFail, 2, 700));
        // The name was sent as "jano" but is logged upper-case.
        QVERIFY(logText().contains(" failed-logins 127.0.0.1 JANO "));
    }

    // A success clears its address: a school's earlier typos no longer count.
    void successClearsTheAddress()
    {
        // Only the address threshold of 3 matters here; the per-name one of 100 is never reached.
        ServerOptions o = quiet();
        o.limits.failuresBeforeBackoff = 100;
        o.limits.addressFailuresBeforeBackoff = 3;
        o.limits.backoffStartMs = 60000;
        o.limits.maxBackoffMs = 60000;
        start(o);
        QVERIFY(connectClient(kSecond)->registerAs("fero", "heslo", "Fero"));
        MemberClient* school = connectClient(kFourth);
        int fails = 0;
        // Each typo raises the expected failure count and waits up to 1500 ms for that many
        // answers on the school connection.
        auto typo = [&](const char* name) {
            school->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload(name, "zle"));
            return school->waitFor(Msg::PrihlasFail, ++fails, 1500);
        };
        QVERIFY(typo("x0"));
        QVERIFY(typo("x1"));
        // A second connection from the same address succeeds. Without the clearing, x0, x1 and x2
        // would already make three failures and x3 would be held.
        MemberClient* pupil = connectClient(kFourth);
        QVERIFY(pupil->loginAs("fero", "heslo"));
        QVERIFY(typo("x2"));
        QVERIFY(typo("x3"));
        QVERIFY(typo("x4")); // the third since the success: answered, then the address waits
        // x2, x3 and x4 are the three failures since the success, so x5 is held past 700 ms.
        school->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload("x5", "zle"));
        QVERIFY(!school->waitFor(Msg::PrihlasFail, fails + 1, 700));
    }

    // "Name taken" answers like a failed login: hashed, and backed off per address.
    void nameTakenIsThrottledLikeAFailedLogin()
    {
        // Two name-taken answers are allowed before the backoff starts.
        ServerOptions o = quiet();
        o.limits.failuresBeforeBackoff = 2;
        o.limits.addressFailuresBeforeBackoff = 100;
        o.limits.backoffStartMs = 60000;
        o.limits.maxBackoffMs = 60000;
        start(o);
        QVERIFY(connectClient(kSecond)->registerAs("jano", "heslo", "Jano"));
        MemberClient* prober = connectClient();
        for (int i = 0; i < 2; ++i) {
            // Only the login repeats an existing one; each nick differs, so "name taken" is the
            // one reason for refusal.
            prober->sendWithMember(Msg::Regist, -1,
                                   MemberClient::registration("jano", "heslo", "Iny" + QByteArray::number(i), 1).bytes());
            QVERIFY(prober->waitFor(Msg::RegistFailName, i + 1));
        }
        prober->sendWithMember(Msg::Regist, -1, MemberClient::registration("jano", "heslo", "Iny9", 1).bytes());
        // The third probe of the taken name gets no answer within 700 ms.
        QVERIFY(!prober->waitFor(Msg::RegistFailName, 3, 700));
        // A free name from the same address is not held by it.
        MemberClient* other = connectClient();
        // Registers a free name from the same default address; the address threshold of 100 is far
        // off, so the backoff on the taken name does not block it.
        QVERIFY(other->registerAs("novy", "heslo", "Novy"));
    }

    // Each row is a message type, its payload, and whether the server should store it as a result.
    void implausibleResultsAreRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("stored");
        QTest::newRow("typing, real") << int(Msg::Datel) << datel(10000, 1, kTurns) << true;
        QTest::newRow("typing, given up") << int(Msg::Datel) << zezurudo(0, 1) << true;
        QTest::newRow("typing, give-up with a time") << int(Msg::Datel) << zezurudo(24500, 1) << false;
        QTest::newRow("typing, 1 ms")
            << int(Msg::Datel)
            << datel(1, 1, {{"PES", "0,001"}, {"VODA", "0,000"}, {"BLESK", "0,000"}, {"OPILEC", "0,000"}, {"KRKAVEC", "0,000"}})
            << false;
        // The same words and times as kTurns, with the first two words swapped.
        QTest::newRow("typing, word not in its row")
            << int(Msg::Datel)
            << datel(10000, 1, {{"VODA", "1,250"}, {"PES", "1,500"}, {"BLESK", "2,000"}, {"OPILEC", "2,250"}, {"KRKAVEC", "3,000"}})
            << false;
        QTest::newRow("typing, made-up word")
            << int(Msg::Datel)
            << datel(10000, 1, {{"PES", "1,250"}, {"VODA", "1,500"}, {"XXXXX", "2,000"}, {"OPILEC", "2,250"}, {"KRKAVEC", "3,000"}})
            << false;
        QTest::newRow("typing, turns that do not add up") << int(Msg::Datel) << datel(5000, 1, kTurns) << false;
        QTest::newRow("typing, no turns") << int(Msg::Datel) << datel(10000, 1, {}) << false;
        // Variant 5 takes sentences: five turns of 5 s add up to the 25000 ms sent.
        QTest::newRow("typing, sentences")
            << int(Msg::Datel)
            << datel(25000, 5, {{"O kobyle", "5,000"}, {sk("O vôli"), "5,000"}, {"O blesku", "5,000"}, {"O skrutke", "5,000"},
                                {sk("O strechách"), "5,000"}})
            << true;
        // Repeats one sentence in place of "O vôli", with the total unchanged.
        QTest::newRow("typing, one sentence twice")
            << int(Msg::Datel)
            << datel(25000, 5, {{"O kobyle", "5,000"}, {"O kobyle", "5,000"}, {"O blesku", "5,000"}, {"O skrutke", "5,000"},
                                {sk("O strechách"), "5,000"}})
            << false;
        QTest::newRow("Zezurudo, caught") << int(Msg::Papkacik) << zezurudo(0, 1) << true;
        QTest::newRow("Zezurudo, 1 ms") << int(Msg::Papkacik) << zezurudo(1, 1) << false;
        // Per the row names, 8 × 400 = 3200 ms is whole steps and 3200 + 10000 is whole steps with
        // two apples. 3203 is not a whole step, and 80 is too few steps.
        QTest::newRow("Zezurudo, whole steps") << int(Msg::Papkacik) << zezurudo(8 * 400, 1) << true;
        QTest::newRow("Zezurudo, whole steps and two apples") << int(Msg::Papkacik) << zezurudo(8 * 400 + 10000, 1) << true;
        QTest::newRow("Zezurudo, not a whole step") << int(Msg::Papkacik) << zezurudo(8 * 400 + 3, 1) << false;
        QTest::newRow("Zezurudo, apples where there are none") << int(Msg::Papkacik) << zezurudo(2 * 1001 + 5001, 2) << false;
        QTest::newRow("Zezurudo, too few steps") << int(Msg::Papkacik) << zezurudo(8 * 10, 1) << false;
    }

    void implausibleResultsAreRefused()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, payload);
        QFETCH(bool, stored);
        start(quiet());
        MemberClient* jano = member("Jano");
        // The data column is an int, so it is narrowed back to the 16-bit message type here.
        jano->send(qint16(type), payload);
        // Its answer proves the result before it has been handled, so counting rows after it is
        // not racy.
        jano->send(Msg::Tabul, QByteArray("\x16\x06", 2)); // answered after the result is handled
        QVERIFY(jano->waitFor(Msg::Tabul));
        QCOMPARE(storedResults(), stored ? 1 : 0);
        // Retries, because the log entry is only required to appear eventually.
        QTRY_COMPARE(logText().contains(" refused-result 127.0.0.1 Jano "), !stored);
    }

    // Tables come from the worker's own connection and follow new results.
    void tablesFollowNewResults()
    {
        // Jano's table holds only his own result until Fero posts one.
        start(quiet());
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        jano->send(Msg::Papkacik, zezurudo(7000, 3));
        jano->send(Msg::Tabul, QByteArray("\x16\x06", 2));
        QVERIFY(jano->waitFor(Msg::Tabul));
        QVERIFY(jano->ofType(Msg::Tabul).last().payload.contains("Jano"));
        QVERIFY(!jano->ofType(Msg::Tabul).last().payload.contains("Fero"));
        // A different time from Jano's 7000 ms.
        fero->send(Msg::Papkacik, zezurudo(7007, 3));
        fero->send(Msg::Tabul, QByteArray("\x16\x06", 2)); // answered once the result is in
        QVERIFY(fero->waitFor(Msg::Tabul));
        jano->send(Msg::Tabul, QByteArray("\x16\x06", 2));
        // The second table answer for Jano must already include Fero's newer result.
        QVERIFY(jano->waitFor(Msg::Tabul, 2));
        QVERIFY(jano->ofType(Msg::Tabul).last().payload.contains("Fero"));
    }

    // A database made before the layout had a version is brought up to date, its rows kept; a
    // newer one is refused.
    void schemaUpgradesTodaysDatabase()
    {
        // testDatabase gives the path or name for whichever engine the tests run on.
        const QString path = test::testDatabase(m_dir->filePath(QStringLiteral("old.db")));
        {
            QVERIFY(test::openTestDatabase(QStringLiteral("old"), path));
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("old"), false);
            QSqlQuery q(db);
            QVERIFY(test::createFirstResultsLayout(q, QStringLiteral("old")));
            // Nicks are bytes: bound, as the server stores them, on either engine.
            q.prepare(QStringLiteral(
                "INSERT INTO match_results (started, ended, kind, variant, number, first, second,"
                " first_nick, second_nick, winner, outcome, moves) VALUES"
                " (2461000.5, 2461000.6, 0, 1, 7, 1, 2, ?, ?, 1, 0, 30)"));
            // Bound as bytes rather than text, matching how the server stores nicks.
            q.addBindValue(QByteArray("Anka"));
            q.addBindValue(QByteArray("Boris"));
            QVERIFY(q.exec());
            q.prepare(QStringLiteral("INSERT INTO contest_results (made, kind, variant, member, nick, value)"
                                     " VALUES (2461000.5, 22, 1, 1, ?, 65432)"));
            q.addBindValue(QByteArray("Anka"));
            QVERIFY(q.exec());
            QCOMPARE(Storage::layoutVersion(QStringLiteral("old")), 0);
            // The query and connection are released before the scope ends, so removeDatabase below
            // finds the connection unused.
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));

        // Opening through the server is what upgrades the old file.
        auto server = std::make_unique<LocalServer>(quiet());
        QString error;
        QVERIFY2(server->openDatabase(path, &error), qPrintable(error));
        const QString connection = server->members().connectionName();
        // The schema now reports the current version.
        QCOMPARE(DatabaseSchema::version(connection), DatabaseSchema::kVersion);
        QSqlQuery q(QSqlDatabase::database(connection, false));
        if (test::onPostgres()) {
            QVERIFY(
                q.exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"
                                      " AND indexname = 'match_results_ended'")));
        } else {
            // On SQLite the upgraded database runs in write-ahead-log mode.
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
            QVERIFY(q.exec(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'match_results_ended'")));
        }
        QVERIFY(q.next());
        // The pre-existing match row survives the upgrade.
        const auto recent = server->results().recentMatches(10);
        QCOMPARE(recent.size(), 1);
        QCOMPARE(recent.first().firstNick, QByteArray("Anka"));
        // The pre-existing contest value survives the upgrade too.
        QVERIFY(q.exec(QStringLiteral("SELECT value FROM contest_results")) && q.next());
        QCOMPARE(q.value(0).toInt(), 65432);
        // Opened again: nothing to do, nothing lost.
        q = QSqlQuery();
        server.reset();
        server = std::make_unique<LocalServer>(quiet());
        QVERIFY(server->openDatabase(path, &error));
        QCOMPARE(server->results().recentMatches(10).size(), 1);
        // Marks the file as one version ahead, so the next open sees a newer layout.
        QVERIFY(Storage::setLayoutVersion(server->members().connectionName(), DatabaseSchema::kVersion + 1));
        server.reset();

        server = std::make_unique<LocalServer>(quiet());
        // A newer layout is refused, and the error text says so.
        QVERIFY(!server->openDatabase(path, &error));
        QVERIFY(error.contains(QStringLiteral("newer")));
    }

    // The web site refuses at once what it will not serve, before reading a body.
    void webRefusesAbuse_data()
    {
        // Each raw request is paired with the status line the site must answer with before
        // closing.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        // A POST is refused by method (405), whatever its length.
        QTest::newRow("a body") << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 300000000\r\n\r\nabc") << QByteArray("405");
        // A GET declaring a body is refused as too large (413) before any of the 300 MB is read.
        QTest::newRow("a GET with a body") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 300000000\r\n\r\nabc")
                                           << QByteArray("413");
        QTest::newRow("chunked") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n")
                                 << QByteArray("413");
        QTest::newRow("long URL") << QByteArray("GET /" + QByteArray(3000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n") << QByteArray("414");
        // The header never ends and runs past what the site accepts, giving 431.
        QTest::newRow("huge header") << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'a')) << QByteArray("431");
        QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << QByteArray("400");
    }

    void webRefusesAbuse()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        start(quiet());
        // listen with port 0 picks a free port and returns it; 0 there means listening failed.
        PortalServer web(*m_server);
        const quint16 port = web.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port);
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(s.waitForConnected(5000));
        s.write(request);
        QByteArray answer;
        // Reads until the site closes, collecting whatever arrived meanwhile.
        QVERIFY(waitUntil([&] {
            answer += s.readAll();
            return s.state() == QAbstractSocket::UnconnectedState;
        }));
        // Bytes that arrived together with the close are read here.
        answer += s.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 " + status), answer.left(60).constData());
        // The refused connection is no longer counted.
        QCOMPARE(web.connectionCount(), 0);
        // The site still serves pages.
        QVERIFY(zorvan::test::httpGet(port, "/zeveen/").startsWith("HTTP/1.1 200"));
    }

    // Idle connections close; one address holds a few at most; a page flood gets 429.
    void webBoundsConnections()
    {
        // Idle limit of 400 ms, two connections per address, and three pages per hour.
        ServerOptions o = quiet();
        o.limits.webIdleMs = 400;
        o.limits.maxWebPerAddress = 2;
        o.limits.pages = {3, 3600000};
        start(o);
        PortalServer web(*m_server);
        const quint16 port = web.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port);
        QTcpSocket idle1, idle2, third;
        // Both connections send a request that is never finished, so they stay open but idle.
        for (QTcpSocket* s : {&idle1, &idle2}) {
            s->connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(s->waitForConnected(5000));
            s->write("GET / HT"); // never finished
        }
        QVERIFY(waitUntil([&] { return web.connectionCount() == 2; }));
        // A third connection from the same address is closed at once.
        third.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(waitUntil([&] { return third.state() == QAbstractSocket::UnconnectedState; }));
        // Both idle ones are closed within the idle time, however they trickle.
        idle1.write("T");
        QVERIFY(waitUntil([&] { return idle1.state() == QAbstractSocket::UnconnectedState &&
                                       idle2.state() == QAbstractSocket::UnconnectedState; }, 3000));
        QCOMPARE(web.connectionCount(), 0);
        // Three pages, then "too many".
        for (int i = 0; i < 3; ++i)
            QVERIFY(zorvan::test::httpGet(port, "/").startsWith("HTTP/1.1 200"));
        // The fourth page in the hour is refused with 429.
        QVERIFY(zorvan::test::httpGet(port, "/").startsWith("HTTP/1.1 429"));
        // Web log entries put "-" where a member's nick would stand, then give the reason.
        QVERIFY(logText().contains(" web-refused 127.0.0.1 - too-many-from-address"));
        QVERIFY(logText().contains(" web-dropped 127.0.0.1 - idle"));
    }
};

QTEST_GUILESS_MAIN(TestServerLimits)
#include "tst_server_limits.moc"
