// Hangman and polls on the local server, on real bytes: what is relayed to whom, what is refused,
// and what is stored.

#include "member_client.h"
#include "payloads.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "server/local_server.h"
#include "test_database.h"
#include "tests/support/test_peer.h"

#include <QTest>
#include <memory>

using namespace zorvan;
using namespace zorvan::server;
using zorvan::test::MemberClient;
using zorvan::test::str;

namespace {

// Builds a hangman set-up payload: the puzzle text, the answer and one allowed byte. The tests
// show what the server checks. The text must begin with the sender's own nick ("Eva:…" from Jano
// is refused). The answer must not be empty. Of the allowed values tried, 5 and 13 pass and 7 and
// 9 are refused.
QByteArray puzzle(const QByteArray& text, const QByteArray& answer, quint8 allowed)
{
    return PayloadWriter().WriteStr(text).WriteStr(answer).WriteByte(allowed).take();
}

// Builds a vote: a leading 1, the poll's index byte, then each ranked choice as an int32. The same
// message type carries a lone 0 byte, which requests the poll list, and a lone 2, which gets no
// answer.
QByteArray vote(quint8 index, const QList<qint32>& choices)
{
    PayloadWriter w;
    w.WriteByte(1).WriteByte(index);
    for (const qint32 c : choices)
        w.WriteInt32(c);
    return w.take();
}

} // namespace

class TstHangmanPollsServer : public QObject
{
    Q_OBJECT
private:
    // Recreated by init() for every test function, so no test sees another's members, puzzles or
    // votes.
    std::unique_ptr<LocalServer> m_server;
    quint16 m_port = 0;
    // Holds every client created, including those whose registration failed, so that cleanup() can
    // delete them all.
    QList<MemberClient*> m_clients;

    // Parents the client to the test object and records it before connecting, so a failed connect
    // or registration still leaves it to be deleted. The login is "l" plus the lowercased nick and
    // the password is "heslo" plus the nick, so every nick gets its own account. Returns nullptr
    // on failure, which callers check with QVERIFY.
    MemberClient* member(const QByteArray& nick)
    {
        auto* c = new MemberClient(this);
        m_clients.append(c);
        if (!c->connectTo(m_port) || !c->registerAs("l" + nick.toLower(), "heslo" + nick, nick))
            return nullptr;
        return c;
    }
    // Everything sent so far has been handled: the server answers this list request last.
    bool settled(MemberClient* c)
    {
        // Counting the answers already received makes the wait target exactly one more than
        // before. Earlier list answers in the same test then cannot satisfy it.
        const int before = c->countOf(Msg::Hlasuj);
        // A single zero byte is the poll-list request. pollsAndVotes reads the answer to this same
        // request as the poll list.
        c->send(Msg::Hlasuj, QByteArray(1, '\0'));
        return c->waitFor(Msg::Hlasuj, before + 1);
    }

private Q_SLOTS:
    // Every test function gets a new server on an in-memory database. Listening on port 0 lets the
    // system choose a free port, which the clients read from m_port.
    void init()
    {
        ServerOptions options;
        options.passwordIterations = 1000;
        // Malformed puzzles, votes and poll lists are sent in a row here.
        options.limits.hangman = {};
        options.limits.votes = {};
        options.limits.reads = {};
        m_server = std::make_unique<LocalServer>(options);
        QVERIFY(m_server->openDatabase(test::testDatabase(QStringLiteral(":memory:"))));
        // listen() returns the chosen port, or 0 when it fails, which the QVERIFY below catches.
        m_port = m_server->listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_port);
    }
    void cleanup()
    {
        // Clients are deleted before the server is reset, so their sockets close while the server
        // still exists.
        qDeleteAll(m_clients);
        m_clients.clear();
        m_server.reset();
    }

    void hangmanRelay()
    {
        MemberClient* jano = member("Jano");
        MemberClient* eva = member("Eva");
        MemberClient* fero = member("Fero");
        QVERIFY(jano && eva && fero);
        // Refused: another member's name, no answer, an allowance the game does not have.
        jano->send(Msg::SibenicaIni, puzzle("Eva:Zviera", "PES", 9));
        jano->send(Msg::SibenicaIni, puzzle("Jano:Zviera", "", 9));
        jano->send(Msg::SibenicaIni, puzzle("Jano:Zviera", "PES", 7));
        // A raw eight-byte payload that puzzle() did not build. Like the three before it, it must
        // reach nobody.
        jano->send(Msg::SibenicaIni, QByteArray("\x0bJano:Zv", 8));
        // Jano's round trip proves his four set-ups were handled. Eva's own round trip then makes
        // sure any relay to her would already have arrived before her zero count is checked.
        QVERIFY(settled(jano));
        QVERIFY(settled(eva));
        QCOMPARE(eva->countOf(Msg::SibenicaIni), 0);

        // This is the first accepted puzzle. It goes to every other member online (Eva and Fero)
        // byte for byte as sent, and never back to the setter.
        jano->send(Msg::SibenicaIni, puzzle("Jano:Zviera", "PES", 5));
        QVERIFY(eva->waitFor(Msg::SibenicaIni));
        QVERIFY(fero->waitFor(Msg::SibenicaIni));
        QCOMPARE(eva->ofType(Msg::SibenicaIni).constFirst().payload, puzzle("Jano:Zviera", "PES", 5));
        QVERIFY(settled(jano));
        QCOMPARE(jano->countOf(Msg::SibenicaIni), 0);

        // A latecomer never got the puzzle: its reports go nowhere.
        MemberClient* zuzka = member("Zuzka");
        QVERIFY(zuzka);
        // A report starts with the setter's nick. When relayed, that nick is replaced by the
        // reporter's, so Eva's "JanoE" reaches Jano as "EvaE". Zuzka's "JanoX" must not arrive,
        // because she joined after the puzzle went out.
        zuzka->send(Msg::Sibenica, str("JanoX"));
        eva->send(Msg::Sibenica, str("JanoE"));
        QVERIFY(jano->waitFor(Msg::Sibenica));
        QVERIFY(settled(zuzka));
        QVERIFY(settled(jano));
        QCOMPARE(MemberClient::strings(jano->ofType(Msg::Sibenica).constFirst()), QList<QByteArray>{"EvaE"});
        QCOMPARE(jano->countOf(Msg::Sibenica), 1);

        // Eva closes solved: later reports of hers go nowhere.
        eva->send(Msg::Sibenica, str(QByteArray("Jano\1", 5)));
        eva->send(Msg::Sibenica, str("JanoQ"));
        QVERIFY(settled(eva));
        QVERIFY(settled(jano));
        QCOMPARE(jano->countOf(Msg::Sibenica), 2);
        QCOMPARE(MemberClient::strings(jano->ofType(Msg::Sibenica).last()), QList<QByteArray>{QByteArray("Eva\1", 4)});

        // The setter withdraws from Fero only; a name that plays nothing is ignored.
        jano->send(Msg::Sibenica, str(QByteArray("\0Zuzka", 6)));
        jano->send(Msg::Sibenica, str(QByteArray("\0Fero", 5)));
        QVERIFY(fero->waitFor(Msg::SibenicaIni, 2));
        QCOMPARE(MemberClient::strings(fero->ofType(Msg::SibenicaIni).last()), QList<QByteArray>{QByteArray("\0Jano", 5)});
        QVERIFY(settled(zuzka));
        QCOMPARE(zuzka->countOf(Msg::SibenicaIni), 0);

        // A new puzzle from Eva, then Eva leaves: her guessers hear it.
        eva->send(Msg::SibenicaIni, puzzle("Eva:Farba", "MODRA", 13));
        QVERIFY(fero->waitFor(Msg::SibenicaIni, 3));
        QVERIFY(zuzka->waitFor(Msg::SibenicaIni));
        // When the setter leaves, her guessers get a zero byte followed by her nick, which is the
        // same withdrawal form as above.
        eva->disconnectNow();
        QVERIFY(zuzka->waitFor(Msg::SibenicaIni, 2));
        QCOMPARE(MemberClient::strings(zuzka->ofType(Msg::SibenicaIni).last()), QList<QByteArray>{QByteArray("\0Eva", 4)});
    }

    void pollsAndVotes()
    {
        // Seeding a second time still succeeds but adds nothing: there are two polls either way.
        QVERIFY(m_server->polls().seedSamples());
        QVERIFY(m_server->polls().seedSamples()); // once per database
        QCOMPARE(m_server->polls().polls().size(), 2);
        MemberClient* jano = member("Jano");
        QVERIFY(jano);
        QVERIFY(settled(jano));
        const QList<QByteArray> lines = MemberClient::strings(jano->ofType(Msg::Hlasuj).last());
        QCOMPARE(jano->ofType(Msg::Hlasuj).last().payload.at(0), '\0');
        // The answer starts with a zero byte, which the string reader takes as an empty first
        // string. The poll lines therefore start at index 1.
        QCOMPARE(lines.size(), 14); // byte 0 reads as an empty first string
        QCOMPARE(lines.at(1), toCp1250(QString::fromUtf8("%Kam na letný tábor?\5ankety/1/\0050\0050\0050\0050\0050")));
        QCOMPARE(lines.at(2), toCp1250(QString::fromUtf8("Vysoké Tatry\5ankety/1/1\0059")));

        const QByteArray refused = toCp1250(QString::fromUtf8("Tvoj hlas sa nepodarilo prijať."));
        // Seven malformed votes: too few choices, a repeated choice, out-of-range choices, a poll
        // index that is not there, too many choices, and a vote with no index. Exactly six refusal
        // messages come back, and nothing is stored for poll 1.
        const QList<QByteArray> bad = {vote(0, {1, 2}), vote(0, {1, 2, 2}), vote(0, {1, 2, 4}), vote(0, {0, 1, 2}),
                                       vote(2, {1, 2, 3}), vote(1, {1, 2, 3, 4, 5, 6}), QByteArray("\x01", 1)};
        for (const QByteArray& payload : bad)
            jano->send(Msg::Hlasuj, payload);
        jano->send(Msg::Hlasuj, QByteArray("\x02", 1)); // not a request: no answer
        QVERIFY(settled(jano));
        QCOMPARE(jano->countOf(Msg::Message), 6);
        for (const Packet& m : jano->ofType(Msg::Message))
            QCOMPARE(MemberClient::lineText(m), refused);
        // Vote index 0 maps to poll id 1 and index 1 to poll id 2, as the accepted vote below
        // shows. An untouched ranking reads as five zeros.
        QCOMPARE(m_server->polls().ranking(1, jano->member), (QList<int>{0, 0, 0, 0, 0}));

        jano->send(Msg::Hlasuj, vote(1, {8, 7, 6, 5, 4}));
        QVERIFY(settled(jano));
        QCOMPARE(m_server->polls().ranking(2, jano->member), (QList<int>{8, 7, 6, 5, 4}));
        // After this single ballot, the option at list position 7 holds 5 points.
        QCOMPARE(m_server->polls().poll(2)->options.at(7).points, 5);
        // A second vote on the same poll is refused with its own message. The stored ranking stays
        // 8, 7, 6, 5, 4.
        jano->send(Msg::Hlasuj, vote(1, {1, 2, 3, 4, 5}));
        QVERIFY(settled(jano));
        QCOMPARE(MemberClient::lineText(jano->ofType(Msg::Message).last()),
                 toCp1250(QString::fromUtf8("V tejto ankete si už hlasoval.")));
        QCOMPARE(m_server->polls().ranking(2, jano->member), (QList<int>{8, 7, 6, 5, 4}));
        // The member's own ranking comes back in the list.
        const QList<QByteArray> after = MemberClient::strings(jano->ofType(Msg::Hlasuj).last());
        // The voter's own ranking is appended to that poll's line in the list answer.
        QVERIFY(after.at(5).endsWith("\0058\0057\0056\0055\0054"));
    }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TstHangmanPollsServer)
#include "tst_hangman_polls_server.moc"
