/*
 * Serves as the far end of a client connection in tests. Each accepted connection gets one index
 * shared by parallel lists of socket, unread bytes and connect time. Arriving bytes collect in
 * that connection's buffer, and whole packets are cut from its front into the received list, then
 * passed to onPacket and announced with packetArrived. The wait functions spin the event loop
 * through waitUntil until the received list or the client count meets their condition.
 */
#include "test_peer.h"

#include "protocol/messages.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace zorvan::test {

bool waitUntil(const std::function<bool()>& pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return pred();
        // Each pass handles events for at most 20 ms, and the short sleep keeps the loop from
        // spinning hard while nothing happens.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

TestPeer::TestPeer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestPeer::onNewConnection);
    // Port 0 lets the system choose a free port; it is kept so listenAgain can reuse it.
    m_server.listen(QHostAddress::LocalHost, 0);
    m_port = m_server.serverPort();
    m_clock.start();
}

void TestPeer::onNewConnection()
{
    while (QTcpSocket* s = m_server.nextPendingConnection()) {
        // Refused connections still take an index, so indices follow order of arrival and match
        // connectTimes.
        const int index = int(m_clients.size());
        m_clients.append(s);
        m_pending.append(QByteArray());
        m_connectTimes.append(m_clock.elapsed());
        if (m_refuseAtOnce) {
            s->close();
            continue;
        }
        connect(s, &QTcpSocket::readyRead, this, [this, index] { onReadyRead(index); });
    }
}

void TestPeer::onReadyRead(int index)
{
    QByteArray& buf = m_pending[index];
    buf.append(m_clients[index]->readAll());
    while (buf.size() >= kHeaderSize) {
        const PacketHeader h = PacketHeader::readFrom(buf.constData());
        // With an impossible length no packet boundary can be found, so the whole buffer is
        // dropped and the bytes that come next are read as if starting fresh.
        if (h.PayloadLength < 0 || h.PayloadLength > kMaxPayload) {
            buf.clear();
            return;
        }
        const int size = kHeaderSize + h.PayloadLength;
        // A packet not yet complete stays in the buffer until more bytes arrive.
        if (buf.size() < size)
            return;
        Received r;
        r.client = index;
        r.raw = buf.left(size);
        Packet::fromBytes(r.raw, r.packet);
        buf.remove(0, size);
        m_received.append(r);
        // The callback gets the stored copy, so it sees the same entry a test later finds in
        // received().
        if (onPacket)
            onPacket(m_received.last());
        Q_EMIT packetArrived();
    }
}

bool TestPeer::waitForClients(int count, int timeoutMs)
{
    return waitUntil([&] { return clientCount() >= count; }, timeoutMs);
}

bool TestPeer::waitForPackets(int count, int timeoutMs)
{
    return waitUntil([&] { return m_received.size() >= count; }, timeoutMs);
}

bool TestPeer::waitForType(qint16 type, int timeoutMs, int client)
{
    return waitUntil([&] { return !packetsOfType(type, client).isEmpty(); }, timeoutMs);
}

QList<Packet> TestPeer::packetsOfType(qint16 type, int client) const
{
    QList<Packet> out;
    for (const Received& r : m_received)
        if (r.packet.type() == type && (client < 0 || r.client == client))
            out.append(r.packet);
    return out;
}

void TestPeer::sendPacket(const Packet& packet, int client)
{
    sendRaw(packet.toBytes(), client);
}

void TestPeer::send(qint16 type, qint32 member, qint16 sequence, const QByteArray& payload, int client)
{
    sendPacket(makePacket(type, member, sequence, payload), client);
}

void TestPeer::sendRaw(const QByteArray& bytes, int client)
{
    // An index with no connection is ignored and nothing is sent.
    if (client < 0 || client >= m_clients.size())
        return;
    m_clients[client]->write(bytes);
    m_clients[client]->flush();
}

void TestPeer::disconnectClient(int client)
{
    if (client >= 0 && client < m_clients.size())
        m_clients[client]->disconnectFromHost();
}

void TestPeer::stopReading(int client)
{
    if (client < 0 || client >= m_clients.size())
        return;
    QTcpSocket* s = m_clients[client];
    // Removes this peer's connections to the socket, so onReadyRead no longer runs for it.
    s->disconnect(this);
    // A full read buffer makes Qt stop taking bytes from the system; a small system buffer fills
    // soon after.
    s->setReadBufferSize(1);
    s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
}

bool TestPeer::listenAgain()
{
    if (m_server.isListening())
        return true;
    // Fails if another listener has taken the port in the meantime.
    return m_server.listen(QHostAddress::LocalHost, m_port);
}

bool TestPeer::roundTrip(const std::function<void()>& tick, int client, int timeoutMs)
{
    // A non-positive sequence asks for an acknowledgement carrying the same sequence.
    const qint16 probe = m_probe--;
    send(Msg::Ack, 0, probe, {}, client);
    auto isAnswer = [&](const Received& r) {
        return r.client == client && r.packet.type() == Msg::Ack && r.packet.sequence() == probe;
    };
    const bool back = waitUntil(
        [&] {
            // tick runs before every check, so the caller can drive the client between event
            // passes.
            tick();
            return std::any_of(m_received.cbegin(), m_received.cend(), isAnswer);
        },
        timeoutMs);
    // On success the answer is dropped so received() holds only what the client sent of its own
    // accord.
    m_received.removeIf(isAnswer);
    return back;
}

} // namespace zorvan::test
