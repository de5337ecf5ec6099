// The local server under hostile input, on real bytes over loopback: password hashing that does
// not stall the land, login backoff, connection bounds, coalesced lists, match caps, rates, and
// the identity rules.

#include "payloads.h"
#include "server_fixture.h"
#include "test_database.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "tests/support/test_peer.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zorvan;
using namespace zorvan::server;
using zorvan::test::MemberClient;
using zorvan::test::waitUntil;
using zorvan::test::sk;
using zorvan::test::str;

namespace {

const QHostAddress kOther(QStringLiteral("127.0.0.2"));

} // namespace

class TestServerGuards : public zorvan::test::ServerFixture
{
    Q_OBJECT

private:
    static QByteArray loginBytes(const QByteArray& login, const QByteArray& password, qint16 sequence)
    {
        return makePacket(Msg::Prihlas, -1, sequence, MemberClient::loginPayload(login, password)).toBytes();
    }

private Q_SLOTS:
    void init() { initServer(); }
    void cleanup() { cleanupServer(); }

    // Logins are hashed on workers: while several costly ones are in flight, members on line
    // still talk.
    void hashingLeavesTheLandTalking()
    {
        ServerOptions o = quiet();
        o.passwordIterations = 2000000;
        o.limits.hashThreads = 1;
        start(o);
        MemberClient* jano = connectClient();
        // Registered cheaply, straight into the store, so only the guesses below cost.
        MemberRecord r = MemberClient::registration("jano", "heslo", "Jano", 3);
        qint32 id = -1;
        QCOMPARE(m_server->members().storeNew(r, PasswordHash::make("HESLO", 1000), id), MemberStore::Outcome::Ok);
        QVERIFY(jano->loginAs("jano", "heslo"));
        QList<MemberClient*> guessers;
        for (int i = 0; i < 4; ++i) {
            guessers.append(connectClient());
            // Unknown names: hashed against the dummy at the server's full cost.
            guessers.last()->sendWithMember(Msg::Prihlas, -1,
                                            MemberClient::loginPayload("nikto" + QByteArray::number(i), "zle"));
        }
        QVERIFY2(waitUntil([&] { return m_server->hashesInFlight() >= 4; }),
                 QByteArray::number(m_server->hashesInFlight()));
        jano->send(Msg::Chat, str("Jano: stále tu"));
        QVERIFY(waitUntil([&] { return jano->lines(Msg::Chat).contains("Jano: stále tu"); }));
        QVERIFY(m_server->hashesInFlight() > 0);
    }

    // One login per connection at a time, answered in order; what follows a login in the same
    // write is handled after its answer, as the member it logged in.
    void loginsOnOneConnectionInTurn()
    {
        start(quiet());
        QVERIFY(connectClient()->registerAs("jano", "heslo", "Jano"));
        MemberClient* c = connectClient();
        QByteArray burst = loginBytes("jano", "zle", 2) + loginBytes("jano", "heslo", 3);
        c->sendRaw(burst);
        QVERIFY(c->waitFor(Msg::PrihlasOk));
        QCOMPARE(c->received().first().type(), qint16(Msg::PrihlasFail));
        c->member = c->ofType(Msg::PrihlasOk).first().member();
        c->sendRaw(loginBytes("jano", "zle", 4) +
                   makePacket(Msg::Chat, c->member, 5, str("Jano: po prihlásení")).toBytes());
        // The second login failed, so the line after it speaks for nobody.
        QVERIFY(c->waitFor(Msg::PrihlasFail, 2));
        c->sendRaw(loginBytes("jano", "heslo", 6) +
                   makePacket(Msg::Chat, c->member, 7, str("Jano: znova tu")).toBytes());
        QVERIFY(waitUntil([&] { return c->lines(Msg::Chat).contains("Jano: znova tu"); }));
        QVERIFY(!c->lines(Msg::Chat).contains("Jano: po prihlásení"));
    }

    // An unknown name costs a hash too, so timing does not tell which names exist.
    void unknownNameIsHashedLikeAKnownOne()
    {
        ServerOptions o = quiet();
        o.passwordIterations = 2000000;
        o.limits.hashThreads = 1;
        start(o);
        MemberClient* c = connectClient();
        c->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload("nikto", "heslo"));
        QVERIFY(waitUntil([&] { return m_server->hashesInFlight() == 1; }));
        QVERIFY(c->waitFor(Msg::PrihlasFail, 1, 30000));
    }

    // Past a few failures a name from that address, and an address, wait before each further
    // attempt; the owner and other members elsewhere are not held up.
    void failedLoginsBackOff_data()
    {
        QTest::addColumn<bool>("sameName");
        QTest::newRow("one name from anywhere") << true;
        QTest::newRow("many names from one address") << false;
    }

    void failedLoginsBackOff()
    {
        QFETCH(bool, sameName);
        ServerOptions o = quiet();
        o.limits.failuresBeforeBackoff = 3;
        o.limits.addressFailuresBeforeBackoff = 3;
        o.limits.backoffStartMs = 60000;
        o.limits.maxBackoffMs = 60000;
        start(o);
        QVERIFY(connectClient()->registerAs("jano", "heslo", "Jano"));
        QVERIFY(connectClient()->registerAs("fero", "heslo", "Fero"));
        MemberClient* guesser = connectClient();
        for (int i = 0; i < 3; ++i) {
            guesser->sendWithMember(Msg::Prihlas, -1,
                                    MemberClient::loginPayload(sameName ? "jano" : "x" + QByteArray::number(i), "zle"));
            QVERIFY(guesser->waitFor(Msg::PrihlasFail, i + 1));
        }
        // The fourth attempt waits out the backoff.
        guesser->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload(sameName ? "jano" : "y", "zle"));
        QVERIFY(!guesser->waitFor(Msg::PrihlasFail, 4, 700));
        // The right password for the guessed name from an address that has not failed gets in
        // at once.
        MemberClient* owner = connectClient(kOther);
        owner->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload("jano", "heslo"));
        QVERIFY(owner->waitFor(Msg::PrihlasOk, 1, 700));
        // Another member from another address logs in at once either way.
        MemberClient* fero = connectClient(kOther);
        QVERIFY(fero->loginAs("fero", "heslo"));
    }

    void idleConnectionsAreBounded()
    {
        ServerOptions o = quiet();
        o.limits.loginDeadlineMs = 1500;
        o.limits.maxPendingPerAddress = 3;
        o.limits.maxConnections = 8;
        o.limits.maxPending = 5;
        start(o);
        MemberClient* jano = member("Jano");
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        auto open = [&](const QHostAddress& from) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->bind(from);
            idle.back()->connectToHost(QHostAddress::LocalHost, m_port);
            return idle.back().get();
        };
        auto closed = [](QTcpSocket* s) { return s->state() == QAbstractSocket::UnconnectedState; };
        // Idle sockets from one address: the fourth is closed at once.
        for (int i = 0; i < 4; ++i)
            open(kOther);
        QVERIFY(waitUntil([&] { return closed(idle[3].get()); }, 1000));
        QVERIFY(waitUntil([&] { return m_server->guard().pendingCount() == 3; }, 1000));
        // Idle sockets from more addresses fill the pending share; each newcomer pushes out the oldest.
        for (int i = 3; i <= 6; ++i)
            open(QHostAddress(QStringLiteral("127.0.0.%1").arg(i)));
        QVERIFY(waitUntil([&] { return closed(idle[0].get()) && closed(idle[1].get()); }, 1000));
        QCOMPARE(m_server->guard().pendingCount(), 5);
        // A real member still gets in and stays past the deadline; the idle ones do not.
        MemberClient* fero = member("Fero", QHostAddress(QStringLiteral("127.0.0.9")));
        QVERIFY(fero->member >= 0);
        QVERIFY(waitUntil([&] { return std::all_of(idle.begin(), idle.end(), [&](const auto& s) { return closed(s.get()); }); },
                          5000));
        QVERIFY(jano->isConnected());
        QVERIFY(fero->isConnected());
        QCOMPARE(m_server->onlineCount(), 2);
        QCOMPARE(m_server->guard().pendingCount(), 0);
    }

    // The login deadline measures the client, not the server: a login sent in time is answered
    // however long it waits for its hash or its backoff; only a failed one is closed then.
    void loginInFlightOutlastsTheDeadline()
    {
        ServerOptions o = quiet();
        o.limits.loginDeadlineMs = 400;
        o.limits.failuresBeforeBackoff = 1;
        o.limits.backoffStartMs = 1200;
        o.limits.maxBackoffMs = 1200;
        start(o);
        QVERIFY(connectClient()->registerAs("jano", "heslo", "Jano"));
        MemberClient* typo = connectClient(kOther);
        typo->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload("jano", "zle"));
        QVERIFY(typo->waitFor(Msg::PrihlasFail));
        // Held by the backoff past the deadline, then let in.
        typo->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload("jano", "heslo"));
        QVERIFY(typo->waitFor(Msg::PrihlasOk, 1, 5000));
        QVERIFY(typo->isConnected());

        MemberClient* guesser = connectClient(QHostAddress(QStringLiteral("127.0.0.3")));
        guesser->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload("jano", "zle"));
        QVERIFY(guesser->waitFor(Msg::PrihlasFail));
        guesser->sendWithMember(Msg::Prihlas, -1, MemberClient::loginPayload("jano", "zle2"));
        QVERIFY(guesser->waitFor(Msg::PrihlasFail, 2, 5000));
        QVERIFY(waitUntil([&] { return !guesser->isConnected(); }, 2000));
    }

    // However many board changes one turn makes, a bystander gets one list, and the last one
    // shows the boards as they are.
    void boardListsCoalesce()
    {
        start(quiet());
        MemberClient* jano = member("Jano");
        MemberClient* bystander = member("Fero");
        QTest::qWait(200);
        bystander->clear();
        QByteArray storm;
        for (int i = 0; i < 200; ++i) {
            storm += makePacket(Msg::PiskvorIni, 1, qint16(10 + 2 * i), QByteArray(1, '\x01')).toBytes();
            storm += makePacket(Msg::KoniecMatboj, jano->member, qint16(11 + 2 * i),
                                PayloadWriter().WriteInt32(0).WriteByte(0).WriteByte(0).take())
                         .toBytes();
        }
        storm += makePacket(Msg::SachIni, 2, 999, QByteArray(1, '\x01')).toBytes();
        jano->sendRaw(storm);
        QVERIFY(waitUntil([&] {
            const QList<Packet> lists = bystander->ofType(Msg::Suboje);
            return !lists.isEmpty() && lists.last().payload.contains("Jano") &&
                   quint8(lists.last().payload.at(1)) == 2; // waiting at chess
        }));
        QVERIFY2(bystander->countOf(Msg::Suboje) < 50, QByteArray::number(bystander->countOf(Msg::Suboje)));
    }

    // A member who does not read is not dropped for lists it no longer needs: only the newest
    // waits. Two members start over a thousand matches, which makes every list tens of KB.
    void slowReaderKeepsOnlyTheNewestList()
    {
        ServerOptions o = quiet();
        o.maxBacklog = 256 * 1024;
        start(o);
        // Nicks of ten letters: 1500 running matches make a list of 37 500 bytes.
        MemberClient* jano = member("Jankoslav1");
        MemberClient* fero = member("Ferdinand1");
        QTcpSocket deaf;
        deaf.setReadBufferSize(1);
        deaf.connectToHost(QHostAddress::LocalHost, m_port);
        QVERIFY(deaf.waitForConnected(5000));
        deaf.write(makePacket(Msg::Regist, -1, 2, MemberClient::registration("deaf", "heslo", "Hluchy", 1).bytes())
                       .toBytes());
        QVERIFY(waitUntil([&] { return m_server->onlineCount() == 3; }));
        for (int i = 0; i < 1500; ++i) {
            jano->sendWithMember(Msg::PiskvorIni, 1, QByteArray(1, '\x01'));
            QVERIFY(waitUntil([&] { return m_server->boards().seat(0, 1).member == jano->member; }));
            fero->sendWithMember(Msg::PiskvorIni, 1, QByteArray(1, '\x01'));
            QVERIFY(waitUntil([&] { return int(m_server->boards().matches().size()) == i + 1; }));
        }
        QTest::qWait(500);
        QCOMPARE(m_server->onlineCount(), 3);
        QCOMPARE(deaf.state(), QAbstractSocket::ConnectedState);
        // A member who reads has the newest list.
        QVERIFY(waitUntil([&] {
            const QList<Packet> lists = jano->ofType(Msg::Suboje);
            return !lists.isEmpty() && lists.last().payload.size() == 1500 * 25;
        }));
    }

    void matchesPerMemberAreCapped()
    {
        ServerOptions o = quiet();
        o.limits.maxMatchesPerMember = 2;
        start(o);
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        for (const qint16 ini : {qint16(Msg::PiskvorIni), qint16(Msg::TraxIni)}) {
            jano->sendWithMember(ini, 1, QByteArray(1, '\x01'));
            fero->sendWithMember(ini, 1, QByteArray(1, '\x01'));
            QVERIFY(fero->waitFor(ini));
        }
        QCOMPARE(int(m_server->boards().matches().size()), 2);
        jano->sendWithMember(Msg::SachIni, 1, QByteArray(1, '\x01'));
        QVERIFY(jano->waitFor(Msg::SachSel));
        QVERIFY(jano->waitFor(Msg::Message));
        QVERIFY(MemberClient::lineText(jano->ofType(Msg::Message).last()).startsWith(sk("Naraz sa dá hrať najviac 2")));
        QVERIFY(m_server->boards().seat(2, 1).isFree());
    }

    // Over a rate, the request is refused and the member told once, in Slovak.
    void ratesAreLimited_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("chat lines") << 0;
        QTest::newRow("new groups") << 1;
        QTest::newRow("letters") << 2;
    }

    void ratesAreLimited()
    {
        QFETCH(int, kind);
        ServerOptions o = quiet();
        o.limits.chat = {3, 3600000};
        o.limits.groups = {3, 3600000};
        o.limits.mail = {3, 3600000};
        start(o);
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        for (int i = 0; i < 6; ++i) {
            const QByteArray n = QByteArray::number(i);
            if (kind == 0)
                jano->send(Msg::Chat, str("Jano: riadok " + n));
            else if (kind == 1)
                jano->send(Msg::ICQChannel, str("\x01Skupina" + n));
            else
                jano->send(Msg::SetOdkaz, PayloadWriter().WriteStr("%FJano      Predmet " + n).WriteStr("text").take());
        }
        if (kind == 0) {
            QVERIFY(waitUntil([&] { return !jano->lines(Msg::ICQ).isEmpty(); }));
            QCOMPARE(jano->lines(Msg::ICQ).size(), 1);
            QVERIFY(jano->lines(Msg::ICQ).first().startsWith(sk("Zorvan->Jano: Píšeš priveľa správ naraz.")));
            QTest::qWait(200);
            int seen = 0;
            for (const QByteArray& l : fero->lines(Msg::Chat))
                seen += l.startsWith("Jano: riadok") ? 1 : 0;
            QCOMPARE(seen, 3);
        } else {
            QVERIFY(jano->waitFor(Msg::Message));
            QTest::qWait(200);
            QCOMPARE(jano->countOf(Msg::Message), 1);
            if (kind == 1) {
                QCOMPARE(jano->countOf(Msg::ICQChannel), 3);
                QCOMPARE(m_server->channels().count(), 3);
                // Joining a group that exists is not a new group.
                fero->send(Msg::ICQChannel, str("\x01Skupina0"));
                QVERIFY(fero->waitFor(Msg::ICQChannel));
            } else {
                QVERIFY(MemberClient::lineText(jano->ofType(Msg::Message).first()).startsWith(sk("Pošty posielaš priveľa")));
            }
        }
    }

    void complaintsAreLimited()
    {
        ServerOptions o = quiet();
        o.limits.complaints = {1, 3600000};
        start(o);
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        QList<qint16> numbers;
        for (const qint16 ini : {qint16(Msg::PiskvorIni), qint16(Msg::TraxIni)}) {
            jano->sendWithMember(ini, 1, QByteArray(1, '\x01'));
            fero->sendWithMember(ini, 1, QByteArray(1, '\x01'));
            QVERIFY(fero->waitFor(ini));
        }
        for (const auto& [number, m] : m_server->boards().matches())
            numbers.append(number);
        for (const qint16 n : numbers)
            fero->send(Msg::MatbojStazuj, PayloadWriter().WriteInt32(n).WriteStr(QByteArray(200, 'x')).take());
        QVERIFY(fero->waitFor(Msg::Message));
        QCOMPARE(fero->countOf(Msg::MatbojStazuj), 1);
        QCOMPARE(int(m_server->boards().matches().size()), 1);
    }

    void nicksThatPoseAsTheLand_data()
    {
        QTest::addColumn<QByteArray>("nick");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the name") << QByteArray("ZORVAN") << false;
        QTest::newRow("trailing blanks") << QByteArray("Zorvan   ") << false;
        QTest::newRow("leading blank") << QByteArray(" Zorvan") << false;
        QTest::newRow("trailing punctuation") << QByteArray("Zorvan.") << false;
        QTest::newRow("punctuation and blanks") << QByteArray("zorvan ! ") << false;
        QTest::newRow("blanks only") << QByteArray("   ") << false;
        QTest::newRow("no-break blank only") << QByteArray("\xA0") << false;
        QTest::newRow("a longer nick") << QByteArray("Zorvanko") << true;
        QTest::newRow("an ordinary nick with a dot") << QByteArray("Jano.") << true;
    }

    void nicksThatPoseAsTheLand()
    {
        QFETCH(QByteArray, nick);
        QFETCH(bool, accepted);
        QCOMPARE(MemberStore::isValidNick(nick), accepted);
        start(quiet());
        MemberClient* c = connectClient();
        QCOMPARE(c->registerAs("nick", "heslo", nick), accepted);
        QCOMPARE(c->countOf(Msg::RegistFailNick), accepted ? 0 : 1);
    }

    void chatFilterRefusesOnlyImitations_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("passes");
        QTest::newRow("the word in a sentence") << sk("Jano: Prihlásenie mi dnes trvalo dlho") << true;
        QTest::newRow("talking about logging out") << sk("Jano: po Odhlásenie: klikni vpravo") << true;
        QTest::newRow("own login notice") << sk("Jano: Prihlásenie") << false;
        QTest::newRow("own logout notice, blank after") << sk("Jano: Odhlásenie ") << false;
        QTest::newRow("another member's notice") << sk("Jano: Fero: Prihlásenie") << false;
    }

    void chatFilterRefusesOnlyImitations()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, passes);
        start(quiet());
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        jano->send(Msg::Chat, str(line));
        jano->send(Msg::Chat, str("Jano: koniec"));
        QVERIFY(waitUntil([&] { return fero->lines(Msg::Chat).contains("Jano: koniec"); }));
        QCOMPARE(fero->lines(Msg::Chat).contains(line), passes);
    }

    // A draw ends a match only after the opponent offered one; otherwise the match goes on.
    void drawNeedsAnOffer()
    {
        start(quiet());
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        jano->sendWithMember(Msg::SachIni, 1, QByteArray(1, '\x01'));
        fero->sendWithMember(Msg::SachIni, 1, QByteArray(1, '\x01'));
        QVERIFY(fero->waitFor(Msg::SachIni));
        const qint16 number = m_server->boards().matches().begin()->first;
        const QByteArray draw = PayloadWriter().WriteInt32(number).WriteByte(2).WriteByte(1).take();
        // Fero's offer does not let Fero claim the draw himself.
        fero->send(Msg::Remiza, PayloadWriter().WriteInt32(number).take());
        QVERIFY(jano->waitFor(Msg::Remiza));
        fero->send(Msg::KoniecMatboj, draw);
        jano->send(Msg::Chat, str("Jano: ahoj"));
        QVERIFY(waitUntil([&] { return fero->lines(Msg::Chat).contains("Jano: ahoj"); }));
        QCOMPARE(jano->countOf(Msg::KoniecMatboj), 0);
        QCOMPARE(int(m_server->boards().matches().size()), 1);
        // Jano accepts Fero's offer.
        jano->send(Msg::KoniecMatboj, draw);
        QVERIFY(fero->waitFor(Msg::KoniecMatboj));
        QCOMPARE(fero->ofType(Msg::KoniecMatboj).last().payload, draw);
        QVERIFY(m_server->boards().matches().empty());
    }

    // A chess draw without an offer stands only when the relayed moves end in a stalemate: the
    // client that makes the stalemating move reports it without offering anything. Each move is
    // its sender ('w' the side that moves first, 'b' the other) and its squares.
    void chessDrawWithoutAnOffer_data()
    {
        QTest::addColumn<QByteArrayList>("moves");
        QTest::addColumn<bool>("accepted");
        const QByteArrayList stalemate{"we2e3", "ba7a5", "wd1h5", "ba8a6", "wh5a5", "bh7h5", "wh2h4",
                                       "ba6h6", "wa5c7", "bf7f6", "wc7d7", "be8f7", "wd7b7", "bd8d3",
                                       "wb7b8", "bd3h7", "wb8c8", "bf7g6", "wc8e6"};
        QTest::newRow("stalemate") << stalemate << true;
        QTest::newRow("one move short") << stalemate.mid(0, stalemate.size() - 1) << false;
        QByteArrayList outOfTurn = stalemate;
        outOfTurn.removeAt(outOfTurn.size() - 2); // the first side's last two moves follow each other
        QTest::newRow("last move out of turn") << outOfTurn << false;
        QByteArrayList refused = stalemate;
        refused[0] = "we2e5"; // refused by the rules: the queen's road to h5 stays closed
        QTest::newRow("a refused move on the way") << refused << false;
        QTest::newRow("opening position") << QByteArrayList{"we2e4", "be7e5"} << false;
    }

    void chessDrawWithoutAnOffer()
    {
        QFETCH(QByteArrayList, moves);
        QFETCH(bool, accepted);
        start(quiet());
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        jano->sendWithMember(Msg::SachIni, 1, QByteArray(1, '\x01'));
        fero->sendWithMember(Msg::SachIni, 1, QByteArray(1, '\x01'));
        QVERIFY(fero->waitFor(Msg::SachIni));
        const GameBoards::Match match = m_server->boards().matches().begin()->second;
        MemberClient* white = match.first == jano->member ? jano : fero;
        MemberClient* black = white == jano ? fero : jano;
        for (const QByteArray& m : std::as_const(moves)) {
            MemberClient* mover = m[0] == 'w' ? white : black;
            MemberClient* other = mover == white ? black : white;
            const int from = (8 - (m[2] - '0')) * 8 + (m[1] - 'a');
            QByteArray text = mover->nick;
            text.append(char(m[3] - 'a')).append(char(8 - (m[4] - '0'))).append(char(from)).append("900");
            const int before = other->countOf(Msg::Matboj);
            mover->sendWithMember(Msg::Matboj, match.number, str(text));
            QVERIFY(other->waitFor(Msg::Matboj, before + 1));
        }
        const QByteArray draw = PayloadWriter().WriteInt32(match.number).WriteByte(2).WriteByte(1).take();
        white->send(Msg::KoniecMatboj, draw);
        if (accepted) {
            QVERIFY(black->waitFor(Msg::KoniecMatboj));
            QCOMPARE(black->ofType(Msg::KoniecMatboj).last().payload, draw);
            QVERIFY(m_server->boards().matches().empty());
            return;
        }
        black->send(Msg::Chat, str(black->nick + ": ahoj"));
        QVERIFY(waitUntil([&] { return white->lines(Msg::Chat).contains(black->nick + ": ahoj"); }));
        QCOMPARE(black->countOf(Msg::KoniecMatboj), 0);
        QCOMPARE(int(m_server->boards().matches().size()), 1);
    }

    void databaseIsTheOwnersAlone()
    {
        if (test::onPostgres())
            QSKIP("the mode of a database file: SQLite's alone");
        start(quiet());
        const QFileInfo db(m_dir->filePath(QStringLiteral("members.db")));
        QVERIFY(db.exists());
        QCOMPARE(db.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                     QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }
};

QTEST_GUILESS_MAIN(TestServerGuards)
#include "tst_server_guards.moc"
