#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/session.h"
#include "tests/support/test_peer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTcpServer>
#include <QtTest>

#ifdef __linux__
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

using namespace zorvan;
using zorvan::test::TestPeer;
using zorvan::test::waitUntil;

class TestSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void queueBeforeConnectionIsDropped();
    void packetsLeaveOnePerTickAfterAnIdleTick();
    void ackJumpsAheadOfWaitingPackets();
    void splitPacketDispatchedOnlyWhenWhole();
    void burstLargerThanTheRingLosesNothing();
    void oversizedLengthDropsUnreadBytesAndTellsTheMember_data();
    void oversizedLengthDropsUnreadBytesAndTellsTheMember();
    void garbageNeverCrashes();
    void firstErrorSwitchesHostLaterErrorsAreShown();
    void reconnectTriesEveryRoadThatWorkedFirst();
    void trackedPacketIsDeliveredOrLost();
    void keepAliveWithShortTimings();
    void silentPeerIsALoss_data();
    void silentPeerIsALoss();

private:
    bool connectSession();
    void tickUntilSent(int count);

    TestPeer* m_peer = nullptr;
    TSession* m_session = nullptr;
    QList<Packet> m_dispatched;
    QStringList m_problems;
};

void TestSession::init()
{
    m_peer = new TestPeer(this);
    m_session = new TSession(this);
    m_dispatched.clear();
    m_problems.clear();
    connect(m_session, &TSession::packetReceived, this, [this](const Packet& p) { m_dispatched.append(p); });
    connect(m_session, &TSession::problem, this, [this](const QString& t) { m_problems.append(t); });
    ServerEndpoint e;
    e.address = QStringLiteral("127.0.0.1");
    e.hostName = QStringLiteral("127.0.0.1");
    e.port = m_peer->port();
    m_session->setEndpoint(e);
}

void TestSession::cleanup()
{
    delete m_session;
    delete m_peer;
}

bool TestSession::connectSession()
{
    QSignalSpy connected(m_session, &TSession::connected);
    m_session->activate();
    return waitUntil([&] { return connected.count() == 1; }) && m_peer->waitForClients(1);
}

void TestSession::tickUntilSent(int count)
{
    for (int i = 0; i < 4 * count + 4 && m_session->sendQueue().size() > 0; ++i)
        m_session->tick();
}

void TestSession::queueBeforeConnectionIsDropped()
{
    m_session->QueuePacket(Msg::Chat, -1, 0, 2, "x");
    QCOMPARE(m_session->sendQueue().size(), 0);
    QVERIFY(connectSession());
    m_session->QueuePacket(Msg::Chat, -1, 1, 2, "x"); // no session 1
    m_session->QueuePacket(Msg::Chat, -1, -1, 2, "x");
    QCOMPARE(m_session->sendQueue().size(), 0);
}

void TestSession::packetsLeaveOnePerTickAfterAnIdleTick()
{
    QVERIFY(connectSession());
    for (qint16 s = 2; s <= 4; ++s)
        m_session->QueuePacket(Msg::Chat, 5, 0, s, "a");
    QList<bool> sentPerTick;
    for (int i = 0; i < 5; ++i)
        sentPerTick.append(m_session->sendStep());
    // The toggle starts at 0: the first tick waits, then three consecutive ticks send.
    QCOMPARE(sentPerTick, (QList<bool>{false, true, true, true, false}));
    QVERIFY(m_peer->waitForPackets(3));
    QCOMPARE(m_peer->received()[0].packet.sequence(), qint16(2));
    QCOMPARE(m_peer->received()[2].packet.sequence(), qint16(4));
    QCOMPARE(m_session->BytesSent(), 3 * 15);
    // Idle spell: the next packet waits up to two ticks.
    m_session->QueuePacket(Msg::Chat, 5, 0, 5, "b");
    QVERIFY(!m_session->sendStep());
    QVERIFY(m_session->sendStep());
}

void TestSession::ackJumpsAheadOfWaitingPackets()
{
    QVERIFY(connectSession());
    connect(m_session, &TSession::packetReceived, this, [this](const Packet& p) { m_session->acknowledge(p, 42); });
    m_session->QueuePacket(Msg::Chat, 42, 0, 2, "first");
    m_session->QueuePacket(Msg::Chat, 42, 0, 3, "second");
    m_peer->send(Msg::Klienti, 0, -3);
    m_peer->send(Msg::Klienti, 0, 9); // positive: no Ack
    QVERIFY(waitUntil([&] {
        m_session->readAvailable();
        m_session->dispatchPending();
        return m_dispatched.size() == 2;
    }));
    tickUntilSent(3);
    QVERIFY(m_peer->waitForPackets(3));
    const Packet ack = m_peer->received()[0].packet;
    QCOMPARE(ack.type(), qint16(Msg::Ack));
    QCOMPARE(ack.sequence(), qint16(-3));
    QCOMPARE(ack.member(), 42);
    QCOMPARE(ack.payload.size(), 0);
    QCOMPARE(m_peer->received()[1].packet.payload, QByteArray("first"));
    QCOMPARE(m_session->acknowledged(), QList<qint16>{-3});
}

void TestSession::splitPacketDispatchedOnlyWhenWhole()
{
    QVERIFY(connectSession());
    const QByteArray raw = makePacket(Msg::Chat, 1, 7, QByteArray(100, 'q')).toBytes();
    m_peer->sendRaw(raw.left(14));
    QVERIFY(waitUntil([&] { m_session->readAvailable(); return m_session->ring().available() == 14; }));
    m_session->dispatchPending();
    QVERIFY(m_dispatched.isEmpty());
    m_peer->sendRaw(raw.mid(14));
    QVERIFY(waitUntil([&] { m_session->tick(); return m_dispatched.size() == 1; }));
    QCOMPARE(m_dispatched[0].payload, QByteArray(100, 'q'));
    QCOMPARE(m_session->BytesReceived(), raw.size());
}

void TestSession::burstLargerThanTheRingLosesNothing()
{
    QVERIFY(connectSession());
    QByteArray burst;
    for (int i = 0; i < 6; ++i)
        burst += makePacket(Msg::Posta, i, 1, QByteArray(65000, char('a' + i))).toBytes();
    for (int i = 0; i < 50; ++i)
        burst += makePacket(Msg::Chat, 100 + i, 1, QByteArray(i, 'c')).toBytes();
    m_peer->sendRaw(burst);
    QVERIFY(waitUntil([&] { m_session->tick(); return m_dispatched.size() == 56; }, 10000));
    QVERIFY(m_problems.isEmpty());
    for (int i = 0; i < 6; ++i)
        QCOMPARE(m_dispatched[i].payload, QByteArray(65000, char('a' + i)));
    for (int i = 0; i < 50; ++i)
        QCOMPARE(m_dispatched[6 + i].member(), 100 + i);
}

void TestSession::oversizedLengthDropsUnreadBytesAndTellsTheMember_data()
{
    QTest::addColumn<qint32>("length");
    QTest::newRow("65001") << 65001;
    QTest::newRow("negative") << -1;
}

void TestSession::oversizedLengthDropsUnreadBytesAndTellsTheMember()
{
    QFETCH(qint32, length);
    QVERIFY(connectSession());
    PacketHeader h;
    h.MessageType = Msg::Chat;
    h.PayloadLength = length;
    QByteArray bad(14, '\0');
    h.writeTo(bad.data());
    m_peer->sendRaw(makePacket(Msg::Chat, 1, 1, "ok").toBytes() + bad + QByteArray(500, 'x'));
    QVERIFY(waitUntil([&] { m_session->tick(); return !m_problems.isEmpty(); }));
    QCOMPARE(m_problems, QStringList{TSession::badStreamText()});
    QCOMPARE(m_dispatched.size(), 1); // the whole packet before the bad one still counts
    // The session goes on: a later packet arrives normally.
    m_peer->send(Msg::Chat, 2, 1, "later");
    QVERIFY(waitUntil([&] { m_session->tick(); return m_dispatched.size() == 2; }));
    QCOMPARE(m_dispatched[1].payload, QByteArray("later"));
}

void TestSession::garbageNeverCrashes()
{
    QVERIFY(connectSession());
    QByteArray garbage;
    quint32 x = 12345;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        garbage.append(char(x >> 24));
    }
    m_peer->sendRaw(garbage);
    // The stream is recognised as broken and the member told so.
    QVERIFY(waitUntil([&] {
        m_session->tick();
        return m_problems.contains(TSession::badStreamText());
    }));
    for (const Packet& p : m_dispatched)
        QVERIFY(p.payload.size() <= kMaxPayload);
    // Once the broken bytes are gone the connection works again: a whole packet sent after
    // them arrives.
    int quiet = 0;
    qint32 seen = -1;
    QVERIFY(waitUntil([&] {
        m_session->tick();
        const qint32 now = m_session->BytesReceived();
        quiet = now == seen ? quiet + 1 : 0;
        seen = now;
        return quiet >= 20;
    }));
    m_dispatched.clear();
    PayloadWriter w;
    w.WriteStr("po chybe");
    m_peer->send(Msg::Chat, 0, 9, w.bytes());
    QVERIFY(waitUntil([&] {
        m_session->tick();
        return !m_dispatched.isEmpty();
    }));
    QCOMPARE(m_dispatched.last().type(), qint16(Msg::Chat));
    QCOMPARE(m_dispatched.last().payload, w.bytes());
}

void TestSession::firstErrorSwitchesHostLaterErrorsAreShown()
{
    // Nothing listens on 127.0.0.2 at the peer's port: the first error switches to the host name.
    ServerEndpoint e;
    e.address = QStringLiteral("127.0.0.2");
    e.hostName = QStringLiteral("127.0.0.1");
    e.port = m_peer->port();
    m_session->setEndpoint(e);
    QVERIFY(connectSession());
    QVERIFY(m_problems.isEmpty());
    QCOMPARE(m_session->currentHost(), QStringLiteral("127.0.0.1"));

    // A second failure is shown to the member.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    e.port = port;
    m_session->setEndpoint(e);
    m_session->activate();
    QVERIFY(waitUntil([&] { return !m_problems.isEmpty(); }));
    QCOMPARE(m_problems.first(), TSession::connectionErrorText());
}

// After a loss the hosts are tried in the same order as at the start, the one that worked first;
// a road that refuses moves on to the next without telling the member.
void TestSession::reconnectTriesEveryRoadThatWorkedFirst()
{
    ServerEndpoint e;
    e.address = QStringLiteral("127.0.0.2"); // the peer listens on 127.0.0.1 only
    e.hostName = QStringLiteral("127.0.0.1");
    e.port = m_peer->port();
    m_session->setEndpoint(e);
    QVERIFY(connectSession());
    QCOMPARE(m_session->roads(true), (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}));
    // The same endpoint set again (the settings dialog saved) keeps every road.
    m_session->setEndpoint(e);
    QCOMPARE(m_session->roads(true), (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}));

    QSignalSpy lost(m_session, &TSession::connectionLost);
    QSignalSpy failed(m_session, &TSession::connectFailed);
    QSignalSpy connected(m_session, &TSession::connected);
    m_peer->disconnectClient(0);
    QVERIFY(waitUntil([&] { return lost.count() == 1; }));
    // Nothing listens for a moment: both roads fail, quietly.
    m_peer->stopListening();
    m_session->reconnect();
    QVERIFY(waitUntil([&] { return failed.count() == 1; }));
    QVERIFY(m_problems.isEmpty());
    QVERIFY(m_peer->listenAgain());
    m_session->reconnect();
    QVERIFY(waitUntil([&] { return connected.count() == 1; }));
    QCOMPARE(m_session->currentHost(), QStringLiteral("127.0.0.1"));
    // A new address makes the old host one road among others, tried after the new ones.
    e.address = QStringLiteral("127.0.0.3");
    e.hostName = QStringLiteral("127.0.0.4");
    m_session->setEndpoint(e);
    QCOMPARE(m_session->roads(true), (QStringList{QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")}));
}

// The session tells its sender whether a tracked packet reached the other side: delivered once
// every byte was acknowledged there, lost when the connection went first.
void TestSession::trackedPacketIsDeliveredOrLost()
{
    QVERIFY(connectSession());
    QSignalSpy delivered(m_session, &TSession::packetDelivered);
    QSignalSpy lost(m_session, &TSession::packetLost);
    const quint64 first = m_session->QueueTracked(Msg::SetOdkaz, 7, 2, "list");
    QVERIFY(first != 0);
    tickUntilSent(1);
    QVERIFY(m_peer->waitForType(Msg::SetOdkaz));
    QVERIFY(waitUntil([&] { return delivered.count() == 1; }));
    QCOMPARE(delivered.first().first().toULongLong(), first);

    const quint64 second = m_session->QueueTracked(Msg::SetOdkaz, 7, 3, "druhy");
    m_peer->disconnectClient(0);
    QVERIFY(waitUntil([&] { return lost.count() == 1; }));
    QCOMPARE(lost.first().first().toULongLong(), second);
    QSignalSpy dropped(m_session, &TSession::packetDropped);
    QCOMPARE(m_session->QueueTracked(Msg::SetOdkaz, 7, 4, "treti"), quint64(0));
    QVERIFY(dropped.isEmpty()); // the sender says it itself
    QCOMPARE(delivered.count(), 1);
}

void TestSession::keepAliveWithShortTimings()
{
#ifdef __linux__
    QVERIFY(connectSession());
    const int fd = int(m_session->socket()->socketDescriptor());
    auto option = [fd](int level, int name) {
        int value = -1;
        socklen_t size = sizeof value;
        return getsockopt(fd, level, name, &value, &size) == 0 ? value : -1;
    };
    QCOMPARE(option(SOL_SOCKET, SO_KEEPALIVE), 1);
    QCOMPARE(option(IPPROTO_TCP, TCP_KEEPIDLE), TSession::kKeepAliveIdleS);
    QCOMPARE(option(IPPROTO_TCP, TCP_KEEPINTVL), TSession::kKeepAliveIntervalS);
    QCOMPARE(option(IPPROTO_TCP, TCP_KEEPCNT), TSession::kKeepAliveProbes);
    QCOMPARE(option(IPPROTO_TCP, TCP_USER_TIMEOUT), TSession::kStallWindowMs);
    // An idle link gives up within the stall window's time.
    QVERIFY(TSession::kKeepAliveIdleS + TSession::kKeepAliveIntervalS * TSession::kKeepAliveProbes <=
            TSession::kStallWindowMs / 1000);
#else
    QSKIP("socket options checked on Linux");
#endif
}

// A server that stops reading (frozen, or the link half open): once what the client sends stops
// being taken, the connection counts as lost within a minute.
void TestSession::silentPeerIsALoss_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("short window") << 1500;
    QTest::newRow("as shipped") << int(TSession::kStallWindowMs);
}

void TestSession::silentPeerIsALoss()
{
    QFETCH(int, window);
    m_session->setStallWindow(window);
    QVERIFY(connectSession());
    QSignalSpy lost(m_session, &TSession::connectionLost);
    m_peer->stopReading(0);
    // The member goes on sending until the link's buffers are full and nothing moves.
    const QByteArray bulk(60000, 'x');
    QVERIFY(waitUntil([&] {
        if (m_session->sendQueue().isEmpty())
            m_session->QueuePacket(Msg::Chat, 7, 0, 2, bulk);
        m_session->tick();
        m_session->tick();
        return m_session->socket()->bytesToWrite() > 0 || !lost.isEmpty();
    }, 30000));
    QElapsedTimer since;
    since.start();
    QVERIFY(waitUntil([&] { return !lost.isEmpty(); }, 60000));
    QVERIFY(since.elapsed() < 60000);
    QVERIFY(!m_session->hasSession());
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
