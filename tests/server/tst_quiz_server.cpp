// The quiz on the local server, on real bytes: what a game request draws, who may write questions
// and categories, and that progress reports reach only the moderator who gave the game.

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "server/local_server.h"
#include "test_database.h"
#include "tests/server/member_client.h"

#include <QtTest>
#include <memory>

using namespace zorvan;
using namespace zorvan::server;
using zorvan::test::MemberClient;

namespace {

QByteArray strings(const QList<QByteArray>& list)
{
    PayloadWriter w;
    for (const QByteArray& s : list)
        w.WriteStr(toCp1250(QString::fromUtf8(s)));
    return w.take();
}

QList<QByteArray> payloadStrings(const QByteArray& payload, int from)
{
    QList<QByteArray> out;
    PayloadReader r(payload, from);
    QByteArray s;
    while (!r.atEnd() && r.ReadStr(s))
        out << s;
    return out;
}

} // namespace

class TestQuizServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void treeAndNewCategories();
    void gameByLevelAndCategory();
    void rightAnswersMoveAround_data();
    void rightAnswersMoveAround();
    void questionsNeedTheRights();
    void reportsGoOnlyToTheirModerator();

private:
    // Registers; rights are granted and the member logs in again to carry them.
    MemberClient* member(const QByteArray& nick, quint8 rights = 0);

    std::unique_ptr<LocalServer> m_server;
    quint16 m_port = 0;
    QList<MemberClient*> m_clients;
};

void TestQuizServer::init()
{
    ServerOptions options;
    options.passwordIterations = 1000;
    options.limits.quizWrites = {}; // categories and questions, good and bad, are sent in a row here
    m_server = std::make_unique<LocalServer>(options);
    QVERIFY(m_server->openDatabase(test::testDatabase(QStringLiteral(":memory:"))));
    QString error;
    QVERIFY2(m_server->quiz().seedSamples(&error), qPrintable(error));
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    QVERIFY(m_port);
}

void TestQuizServer::cleanup()
{
    qDeleteAll(m_clients);
    m_clients.clear();
    m_server.reset();
}

MemberClient* TestQuizServer::member(const QByteArray& nick, quint8 rights)
{
    auto* c = new MemberClient;
    m_clients << c;
    [&] {
        QVERIFY(c->connectTo(m_port));
        QVERIFY(c->registerAs("L" + nick, "heslo" + nick, nick));
        if (rights) {
            QVERIFY(m_server->members().grantRights("L" + nick, rights));
            QVERIFY(c->loginAs("L" + nick, "heslo" + nick));
        }
        c->clear();
    }();
    return c;
}

void TestQuizServer::treeAndNewCategories()
{
    MemberClient* pupil = member("Jano");
    MemberClient* author = member("Eva", 1);
    pupil->send(Msg::MilionIni);
    QVERIFY(pupil->waitFor(Msg::MilionIni));
    const QList<QByteArray> tree = payloadStrings(pupil->ofType(Msg::MilionIni).at(0).payload, 0);
    QCOMPARE(tree.size(), 19);
    QCOMPARE(tree.at(0), QByteArray("1 Zemepis"));
    QVERIFY(tree.contains(toCp1250(QStringLiteral("2.3 Ľudské telo"))));

    // Without the author's right nothing is added (and nothing answered).
    pupil->send(Msg::MilionIni, strings({"1.4 Afrika"}));
    // Refused: no parent, a taken id, a name taken in another letter case, a dotted name.
    for (const QByteArray& bad : {QByteArray("9.1 Sirota"), QByteArray("1.1 Iné"), QByteArray("7 zemepis"),
                                  QByteArray("8 A.B"), QByteArray("8 ")})
        author->send(Msg::MilionIni, strings({bad}));
    author->send(Msg::MilionIni, strings({"1.4 Afrika"}));
    author->send(Msg::MilionIni, strings({"1.4.1 Egypt"}));
    QVERIFY(author->waitFor(Msg::MilionIni, 2));
    const QList<QByteArray> grown = payloadStrings(author->ofType(Msg::MilionIni).at(1).payload, 0);
    QCOMPARE(grown.size(), 21);
    QVERIFY(grown.contains("1.4 Afrika"));
    QCOMPARE(grown.last(), QByteArray("1.4.1 Egypt"));
    QCOMPARE(author->countOf(Msg::MilionIni), 2);
    QCOMPARE(pupil->countOf(Msg::MilionIni), 1);
}

void TestQuizServer::gameByLevelAndCategory()
{
    MemberClient* pupil = member("Jano");
    // Matematika only, verified questions, experts.
    PayloadWriter w;
    w.WriteByte(32 + 128).WriteStr("5").WriteStr("5.1").WriteStr("5.2");
    pupil->send(Msg::Milionar, w.take());
    QVERIFY(pupil->waitFor(Msg::Milionar));
    const QByteArray game = pupil->ofType(Msg::Milionar).at(0).payload;
    QCOMPARE(quint8(game.at(0)), quint8(255));
    const QList<QByteArray> records = payloadStrings(game, 1);
    QCOMPARE(records.size(), 15);
    QSet<QByteArray> distinct(records.begin(), records.end());
    QCOMPARE(distinct.size(), 15);
    for (const QByteArray& r : records) {
        QCOMPARE(r.count('\x05'), 5);
        QVERIFY(fromCp1250(r).startsWith(QStringLiteral("Koľko")) || fromCp1250(r).startsWith(QStringLiteral("Ktor"))
                || fromCp1250(r).startsWith(QStringLiteral("Aký")));
    }
    // Experts meet the hardest ones earlier: 2 to the tenth is among the first ten.
    int hardest = -1;
    for (int i = 0; i < records.size(); ++i)
        if (records.at(i).startsWith("Ko") && records.at(i).contains("2 na desiatu"))
            hardest = i;
    QVERIFY(hardest >= 0 && hardest < 12);

    // One subcategory alone has too few: one empty record.
    pupil->clear();
    PayloadWriter few;
    few.WriteByte(32).WriteStr("5.2");
    pupil->send(Msg::Milionar, few.take());
    QVERIFY(pupil->waitFor(Msg::Milionar));
    QCOMPARE(pupil->ofType(Msg::Milionar).at(0).payload, QByteArray("\xff\x00", 2));
    // Only own questions: there are none.
    pupil->clear();
    pupil->send(Msg::Milionar, QByteArray(1, char(12)));
    QVERIFY(pupil->waitFor(Msg::Milionar));
    QCOMPARE(pupil->ofType(Msg::Milionar).at(0).payload.size(), 2);
}

// A game of one subject must not keep its right answers under one letter, and the answers keep
// their texts: only their order changes.
void TestQuizServer::rightAnswersMoveAround_data()
{
    QTest::addColumn<QList<QByteArray>>("categories");
    QTest::newRow("Zemepis") << QList<QByteArray>{"1", "1.1", "1.2", "1.3"};
    QTest::newRow("Príroda") << QList<QByteArray>{"2", "2.1", "2.2", "2.3"};
    QTest::newRow("Dejiny") << QList<QByteArray>{"3", "3.1", "3.2", "3.3"};
    QTest::newRow("Jazyk") << QList<QByteArray>{"4", "4.1", "4.2", "4.3"};
    QTest::newRow("Matematika") << QList<QByteArray>{"5", "5.1", "5.2"};
}

void TestQuizServer::rightAnswersMoveAround()
{
    QFETCH(QList<QByteArray>, categories);
    MemberClient* pupil = member("Jano");
    QSet<int> letters;
    for (int game = 0; game < 2; ++game) {
        pupil->clear();
        PayloadWriter w;
        w.WriteByte(32);
        for (const QByteArray& c : categories)
            w.WriteStr(c);
        pupil->send(Msg::Milionar, w.take());
        QVERIFY(pupil->waitFor(Msg::Milionar));
        const QList<QByteArray> records = payloadStrings(pupil->ofType(Msg::Milionar).at(0).payload, 1);
        QCOMPARE(records.size(), 15);
        for (const QByteArray& r : records) {
            const QList<QByteArray> fields = r.split('\x05');
            QCOMPARE(fields.size(), 6);
            const int correct = fields.at(5).toInt();
            QVERIFY(correct >= 1 && correct <= 4);
            letters.insert(correct);
            const QString text = fromCp1250(fields.at(0));
            const QString right = fromCp1250(fields.at(correct));
            // Spot checks that the right text moved with its number.
            if (text == QStringLiteral("Koľko je 7 + 8?"))
                QCOMPARE(right, QStringLiteral("15"));
            if (text == QStringLiteral("Ktoré mesto je hlavným mestom Slovenska?"))
                QCOMPARE(right, QStringLiteral("Bratislava"));
            if (text == QStringLiteral("Koľko nôh má pavúk?"))
                QCOMPARE(right, QStringLiteral("8"));
        }
    }
    // Thirty right answers under a single letter would come once in 4^29 games.
    QVERIFY2(letters.size() >= 2, qPrintable(QString::number(*letters.begin())));
}

void TestQuizServer::questionsNeedTheRights()
{
    MemberClient* pupil = member("Jano");
    MemberClient* author = member("Eva", 1);
    MemberClient* verifier = member("Ivo", 1 | 4);
    auto line = [](const QByteArray& nick, const char* flags, const char* path = "2.1") {
        PayloadWriter w;
        w.WriteStr(toCp1250(QString::fromUtf8(QByteArray(path) + "\x05" "123" + nick + "\x05" + flags
                                              + "Kto mňaučí?\x05Pes\x05Mačka\x05Krava\x05Koza\x05" "2")));
        return w.take();
    };
    const int before = m_server->quiz().bank().questionCount();
    pupil->send(Msg::MilionUlohy, line("Jano", "00"));          // no author's right
    author->send(Msg::MilionUlohy, line("Jano", "00"));         // someone else's nick
    author->send(Msg::MilionUlohy, line("Eva", "01"));          // verified without the right
    author->send(Msg::MilionUlohy, line("Eva", "00", "2.9"));   // no such category
    author->send(Msg::MilionUlohy, line("Eva", "10"));          // private: stored
    verifier->send(Msg::MilionUlohy, line("Ivo", "01"));        // verified: stored
    // Each connection is served in its own order: wait until Ivo's and Jano's have been read.
    verifier->send(Msg::MilionIni);
    pupil->send(Msg::MilionIni);
    QVERIFY(verifier->waitFor(Msg::MilionIni));
    QVERIFY(pupil->waitFor(Msg::MilionIni));
    // The list shows Eva her own private one and Ivo's as others' verified.
    PayloadWriter ask;
    ask.WriteByte(4 + 8 + 16 + 32 + 2).WriteStr("2.1");
    author->send(Msg::Milionar, ask.take());
    QVERIFY(author->waitFor(Msg::MilionUlohy));
    QCOMPARE(m_server->quiz().bank().questionCount(), before + 2);
    const QList<QByteArray> list = payloadStrings(author->ofType(Msg::MilionUlohy).at(0).payload, 1);
    QCOMPARE(quint8(author->ofType(Msg::MilionUlohy).at(0).payload.at(0)), quint8(1));
    QCOMPARE(list.size(), 6 + 2); // Zvieratá's six and the two new ones
    QVERIFY(list.contains(toCp1250(QStringLiteral("123Eva\x05" "10Kto mňaučí?\x05Pes\x05Mačka\x05Krava\x05Koza\x05" "2"))));
    QVERIFY(list.contains(toCp1250(QStringLiteral("123Ivo\x05" "01Kto mňaučí?\x05Pes\x05Mačka\x05Krava\x05Koza\x05" "2"))));
    // A pupil may not ask for the list, and never sees Eva's private question.
    pupil->send(Msg::Milionar, QByteArray(1, char(60 + 2)));
    const QList<QuizBank::Question> seen = m_server->quiz().bank().questions(pupil->member, 60, {"2.1"});
    QCOMPARE(seen.size(), 6 + 1);
}

void TestQuizServer::reportsGoOnlyToTheirModerator()
{
    MemberClient* mod = member("Mod", 1);
    MemberClient* jano = member("Jano");
    MemberClient* eva = member("Eva");
    PayloadWriter w;
    w.WriteByte(60 + 1).WriteByte(3).WriteStr("");
    mod->send(Msg::Milionar, w.take());
    QVERIFY(jano->waitFor(Msg::Milionar));
    QVERIFY(eva->waitFor(Msg::Milionar));
    const QByteArray game = jano->ofType(Msg::Milionar).at(0).payload;
    QCOMPARE(game, eva->ofType(Msg::Milionar).at(0).payload);
    PayloadReader r(game);
    quint8 panel = 0;
    QByteArray moderator;
    QVERIFY(r.ReadByte(panel) && r.ReadStr(moderator));
    QCOMPARE(int(panel), 3);
    QCOMPARE(moderator, QByteArray("Mod"));
    QCOMPARE(mod->countOf(Msg::Milionar), 0);

    auto report = [](quint8 number, const QByteArray& player) {
        PayloadWriter p;
        p.WriteByte(number).WriteStr("Mod").WriteStr(player).WriteByte(0).WriteStr("x");
        return p.take();
    };
    jano->send(Msg::MilionRun, report(3, "Eva"));  // speaking for someone else
    jano->send(Msg::MilionRun, report(4, "Jano")); // a panel that gave him nothing
    jano->send(Msg::MilionRun, report(3, "Jano"));
    QVERIFY(mod->waitFor(Msg::MilionRun));
    QTest::qWait(200);
    QCOMPARE(mod->countOf(Msg::MilionRun), 1);
    QCOMPARE(mod->ofType(Msg::MilionRun).at(0).payload, report(3, "Jano"));

    // "Znova" for one player reaches that player only.
    jano->clear();
    eva->clear();
    PayloadWriter again;
    again.WriteByte(60 + 1).WriteByte(3).WriteStr("Eva");
    mod->send(Msg::Milionar, again.take());
    QVERIFY(eva->waitFor(Msg::Milionar));
    QTest::qWait(200);
    QCOMPARE(jano->countOf(Msg::Milionar), 0);
}

QTEST_GUILESS_MAIN(TestQuizServer)
#include "tst_quiz_server.moc"
