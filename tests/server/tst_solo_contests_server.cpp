// The local server and the solo contests: a typing test's turns are kept with its result, a
// payload whose turns do not read keeps only the result, and the records table names the best
// total and the fastest word of each variant, Mind's fewest attempts and Zezurudo's best time,
// by member group; the sample land starts with the samples' typing turns.

#include "contests/results_table.h"
#include "member_client.h"
#include "payloads.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "server/local_server.h"
#include "server/solo_contests.h"
#include "test_database.h"

#include <QtTest>
#include <memory>

using namespace zorvan;
using namespace zorvan::server;
using zorvan::test::MemberClient;
using zorvan::test::datel;

namespace {

// Five word and time pairs that make one well-formed variant-1 test; parseTurns reads "1,250" as
// 1250 ms, so the comma is the decimal separator and the last turn comes to 3000 ms.
const QList<std::pair<QByteArray, QByteArray>> kTurns = {
    {"PES", "1,250"}, {"VODA", "1,500"}, {"BLESK", "2,000"}, {"OPILEC", "2,250"}, {"KRKAVEC", "3,000"}};

// Returns the first row whose first cell is the caption, or an empty list, so a missing row gives
// empty strings from value(n) rather than failing the test here.
QStringList rowOf(const QList<ResultsRow>& rows, const QString& caption)
{
    for (const ResultsRow& r : rows)
        if (r.value(0) == caption)
            return r;
    return {};
}

} // namespace

class TstSoloContestsServer : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalServer> m_server;
    quint16 m_port = 0;

    // seedSamples decides whether the land starts with the sample results that samplesHaveTurns
    // reads; each test gets its own in-memory database.
    void start(bool samples = false)
    {
        ServerOptions options;
        options.passwordIterations = 1000;
        options.seedSamples = samples;
        m_server = std::make_unique<LocalServer>(options);
        QVERIFY(m_server->openDatabase(test::testDatabase(QStringLiteral(":memory:"))));
        // Port 0 lets the system choose a free port; listen returns the port it got, and 0 is
        // treated as failure.
        m_port = m_server->listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_port != 0);
    }
    // Clearing first means the reply read below answers this request and not an older table; the
    // request is byte 0xfd followed by the group byte, and the default group 6 is the one the
    // records are expected in.
    ResultsTable records(MemberClient& c, quint8 group = 6)
    {
        c.clear();
        c.send(Msg::Tabul, QByteArray("\xfd", 1) + char(group));
        // Without a reply the caller gets a default table, so callers check valid.
        if (!c.waitFor(Msg::Tabul))
            return {};
        return ResultsTable::readTabul(c.ofType(Msg::Tabul).first().payload);
    }

private slots:
    // The server is dropped after each test, so no results carry over from one test to the next.
    void cleanup() { m_server.reset(); }
    void parseTurns_data();
    void parseTurns();
    void recordsPerVariant();
    void samplesHaveTurns();
};

// Only a variant-1 payload of exactly five readable turns with nothing after them is read; a
// four-turn payload, a trailing byte, a point as separator, an empty word or variant 6 each give
// zero turns.
void TstSoloContestsServer::parseTurns_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("turns");
    QTest::newRow("five turns") << datel(10000, 1, kTurns) << 5;
    QTest::newRow("given up") << datel(0, 1, {}) << 0;
    QTest::newRow("four turns") << datel(7000, 1, kTurns.mid(0, 4)) << 0;
    QTest::newRow("bytes behind") << datel(10000, 1, kTurns) + "x" << 0;
    QTest::newRow("a time with a point") << datel(10000, 1, kTurns.mid(0, 4) + QList{std::pair<QByteArray, QByteArray>{"KRKAVEC", "3.000"}}) << 0;
    QTest::newRow("an empty word") << datel(10000, 1, kTurns.mid(0, 4) + QList{std::pair<QByteArray, QByteArray>{"", "3,000"}}) << 0;
    QTest::newRow("variant 6") << datel(10000, 6, kTurns) << 0;
}

void TstSoloContestsServer::parseTurns()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, turns);
    QList<SoloContests::Turn> read;
    // On failure parseTurns must also leave the list empty, since the size is then compared with
    // 0.
    QCOMPARE(SoloContests::parseTurns(payload, read), turns == 5);
    QCOMPARE(int(read.size()), turns);
    if (turns) {
        QCOMPARE(read.first().item, QByteArray("PES"));
        QCOMPARE(read.first().ms, 1250);
        QCOMPARE(read.last().ms, 3000);
    }
}

// In variant 1 Anka's 10000 ms total beats Boris's 11400, but his VODA at 900 ms beats her 1500,
// so the total row names Anka and the VODA row names Boris.
void TstSoloContestsServer::recordsPerVariant()
{
    start();
    MemberClient anka, boris;
    QVERIFY(anka.connectTo(m_port));
    QVERIFY(anka.registerAs("anka", "heslo", "Anka"));
    QVERIFY(boris.connectTo(m_port));
    QVERIFY(boris.registerAs("boris", "heslo", "Boris"));
    anka.send(Msg::Datel, datel(10000, 1, kTurns));
    auto faster = kTurns;
    faster[1].second = "0,900"; // VODA
    faster[4].second = "5,000"; // KRKAVEC
    boris.send(Msg::Datel, datel(11400, 1, faster));
    // The client writes the titles in its own code page.
    boris.send(Msg::Datel, datel(15000, 5, {{"O kobyle", "3,000"}, {toCp1250(QStringLiteral("O vôli")), "3,000"},
                                           {"O blesku", "3,000"}, {"O skrutke", "3,000"},
                                           {toCp1250(QStringLiteral("O strechách")), "3,000"}}));
    // Anka's variant-2 total of 9000 ms is the Stabil row, and PES, typed only in variant 1, gets
    // no Stabil word row.
    anka.send(Msg::Datel, datel(9000, 2, {{"BIT", "1,000"}, {"BYTE", "1,500"}, {"IMAGE", "2,000"}, {"SEARCH", "2,000"},
                                          {"SESSION", "2,500"}}));
    // The first byte, 7, is what the Mind-Špeci row shows as the fewest attempts.
    anka.send(Msg::Mind, QByteArray("\x07\x03", 2));
    // 65432 is shown as "65,432", so the Zezurudo time is read as milliseconds.
    boris.send(Msg::Papkacik, PayloadWriter().WriteInt32(65432).WriteByte(2).take());
    QVERIFY(records(boris).valid); // everything above has been taken in

    const ResultsTable t = records(anka);
    QVERIFY(t.valid);
    QCOMPARE(rowOf(t.rows, QStringLiteral("Ďatľotest-Blesk: celkový čas")),
             (QStringList{"Ďatľotest-Blesk: celkový čas", "Anka", QDate::currentDate().toString("dd.MM.yyyy"),
                          "10,000", "s"}));
    QCOMPARE(rowOf(t.rows, QStringLiteral("Ďatľotest-Blesk: slovo VODA")).value(1), QStringLiteral("Boris"));
    QCOMPARE(rowOf(t.rows, QStringLiteral("Ďatľotest-Blesk: slovo VODA")).value(3), QStringLiteral("0,900"));
    QCOMPARE(rowOf(t.rows, QStringLiteral("Ďatľotest-Frázy: veta O kobyle")).value(1), QStringLiteral("Boris"));
    QCOMPARE(rowOf(t.rows, QStringLiteral("Ďatľotest-Stabil: celkový čas")).value(3), QStringLiteral("9,000"));
    QVERIFY(rowOf(t.rows, QStringLiteral("Ďatľotest-Stabil: slovo PES")).isEmpty());
    QCOMPARE(rowOf(t.rows, QStringLiteral("Mind-Špeci: najmenej pokusov")).value(3), QStringLiteral("7"));
    QCOMPARE(rowOf(t.rows, QStringLiteral("Zezurudo-Blesk: najlepší čas")).value(3), QStringLiteral("65,432"));
    // Results across variants keep their rows too.
    QCOMPARE(rowOf(t.rows, QStringLiteral("Ďatľotest: najlepší čas")).value(1), QStringLiteral("Anka"));

    // A group neither member is in has no solo records.
    const ResultsTable young = records(anka, 1);
    // The table for group 1 is still valid but has no solo rows.
    QVERIFY(young.valid);
    QVERIFY(rowOf(young.rows, QStringLiteral("Ďatľotest-Blesk: celkový čas")).isEmpty());
}

void TstSoloContestsServer::samplesHaveTurns()
{
    // With samples seeded, a newly registered member already sees the samples' turns: UFO at 3,120
    // s and a Blesk total of 24,560 s.
    start(true);
    MemberClient anka;
    QVERIFY(anka.connectTo(m_port));
    QVERIFY(anka.registerAs("anka", "heslo", "Anka"));
    const ResultsTable t = records(anka);
    QCOMPARE(rowOf(t.rows, QStringLiteral("Ďatľotest-Blesk: slovo UFO")).value(3), QStringLiteral("3,120"));
    QCOMPARE(rowOf(t.rows, QStringLiteral("Ďatľotest-Blesk: celkový čas")).value(3), QStringLiteral("24,560"));
}

QTEST_GUILESS_MAIN(TstSoloContestsServer)
#include "tst_solo_contests_server.moc"
