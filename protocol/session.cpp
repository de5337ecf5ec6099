#include "session.h"

#include "messages.h"

#include <QTcpSocket>

#ifdef __linux__
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#endif

namespace zorvan {

TSession::TSession(QObject* parent) : QObject(parent) {}

QTcpSocket* TSession::socket() const { return m_socket.data(); }

TSession::~TSession()
{
    // Going away is no loss to report: whoever listens may be half gone already.
    m_hasSession = false;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QString TSession::overflowText() { return QStringLiteral("Zapchatá rúra, ignorované pakety !!!"); }
QString TSession::sendFailedText() { return QStringLiteral("Neúspešný prenos na server Zorvanu"); }
QString TSession::connectionErrorText() { return QStringLiteral("Chyba spojenia s Zorvanským serverom"); }
QString TSession::badStreamText()
{
    return QStringLiteral("Zo servera prišli poškodené údaje, neprečítané údaje boli zahodené.");
}

void TSession::setEndpoint(const ServerEndpoint& endpoint)
{
    m_endpoint = endpoint;
    // The host that worked is tried first only while it is still one of the roads.
    if (!roads(false).contains(m_lastGood))
        m_lastGood.clear();
}

QStringList TSession::roads(bool reconnecting) const
{
    QStringList out;
    if (reconnecting && !m_lastGood.isEmpty())
        out.append(m_lastGood);
    for (const QString& host : {m_endpoint.address, m_endpoint.hostName})
        if (!host.isEmpty() && !out.contains(host))
            out.append(host);
    return out;
}

void TSession::ensureSocket()
{
    if (m_socket)
        return;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &TSession::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &TSession::readAvailable);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TSession::onError);
    connect(m_socket, &QTcpSocket::disconnected, this, &TSession::onDisconnected);
    m_roadTimer.setSingleShot(true);
    connect(&m_roadTimer, &QTimer::timeout, this, [this] {
        if (m_attemptRunning && !m_hasSession)
            roadFailed();
    });
    m_watch.setInterval(500);
    connect(&m_watch, &QTimer::timeout, this, &TSession::watchProgress);
}

void TSession::activate()
{
    m_retrying = false;
    startAttempt(false);
}

void TSession::reconnect()
{
    if (isConnected())
        return;
    m_retrying = true;
    startAttempt(true);
}

void TSession::startAttempt(bool reconnecting)
{
    ensureSocket();
    m_roads = roads(reconnecting);
    m_road = 0;
    m_attemptRunning = true;
    tryRoad();
}

void TSession::tryRoad()
{
    if (m_road >= m_roads.size()) {
        m_attemptRunning = false;
        m_socket->abort();
        if (!m_retrying)
            Q_EMIT problem(connectionErrorText());
        Q_EMIT connectFailed();
        return;
    }
    m_host = m_roads.at(m_road);
    ++m_roadGeneration;
    m_socket->abort();
    m_roadTimer.start(kRoadTimeoutMs);
    m_socket->connectToHost(m_host, m_endpoint.port);
}

void TSession::roadFailed()
{
    // One road can fail twice over (an error, then the timer): it counts once.
    if (m_failedGeneration == m_roadGeneration)
        return;
    m_failedGeneration = m_roadGeneration;
    m_roadTimer.stop();
    ++m_road;
    // Switching inside the socket's error notification would re-enter it; do it on the next turn,
    // unless another attempt has started meanwhile.
    const quint64 generation = m_roadGeneration;
    QMetaObject::invokeMethod(this, [this, generation] {
        if (generation == m_roadGeneration && m_attemptRunning && !m_hasSession)
            tryRoad();
    }, Qt::QueuedConnection);
}

bool TSession::isConnected() const
{
    return m_hasSession && m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void TSession::onDisconnected()
{
    if (!m_hasSession)
        return;
    // What was received but not yet dispatched belonged to the broken stream; what waits to be
    // sent would reach a server that no longer knows this member.
    m_hasSession = false;
    m_watch.stop();
    loseTracked();
    m_ring.reset();
    m_queue.clear();
    Q_EMIT connectionLost();
}

void TSession::deactivate()
{
    m_attemptRunning = false;
    m_roadTimer.stop();
    if (m_socket)
        m_socket->abort();
}

void TSession::onConnected()
{
    m_roadTimer.stop();
    m_attemptRunning = false;
    m_lastGood = m_host;
    tuneSocket();
    m_hasSession = true;
    m_retrying = false;
    m_ring.reset();
    m_queue.clear();
    m_acknowledged.clear();
    m_sendToggle = false;
    m_written = 0;
    m_lastAcked = 0;
    m_inFlight.clear();
    m_stalledFor.invalidate();
    m_watch.start();
    Q_EMIT connected();
}

void TSession::tuneSocket()
{
    // Packets are small and paced by the timer; waiting to coalesce them only adds latency.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // A link whose other end vanished (a frozen server, a dropped route) says nothing by itself:
    // probe it when idle, and let the system give up on data it cannot deliver.
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#ifdef __linux__
    const qintptr fd = m_socket->socketDescriptor();
    if (fd >= 0) {
        const int idle = kKeepAliveIdleS, interval = kKeepAliveIntervalS, probes = kKeepAliveProbes;
        const unsigned userTimeout = kStallWindowMs;
        ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
        ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
        ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
        ::setsockopt(int(fd), IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeout, sizeof userTimeout);
    }
#endif
}

qint64 TSession::unacknowledgedBytes() const
{
    if (!m_socket || !m_hasSession)
        return 0;
    qint64 pending = m_socket->bytesToWrite();
#ifdef __linux__
    // Bytes the system holds: not yet sent, or sent and not yet acknowledged by the other side.
    int queued = 0;
    const qintptr fd = m_socket->socketDescriptor();
    if (fd >= 0 && ::ioctl(int(fd), SIOCOUTQ, &queued) == 0 && queued > 0)
        pending += queued;
#endif
    return pending;
}

void TSession::watchProgress()
{
    if (!m_hasSession || !m_socket)
        return;
    const qint64 pending = unacknowledgedBytes();
    const qint64 acked = m_written - pending;
    while (!m_inFlight.isEmpty() && m_inFlight.first().end <= acked)
        Q_EMIT packetDelivered(m_inFlight.takeFirst().ticket);
    if (pending == 0 || acked != m_lastAcked) {
        m_lastAcked = acked;
        m_stalledFor.invalidate();
        return;
    }
    if (!m_stalledFor.isValid()) {
        m_stalledFor.start();
        return;
    }
    if (m_stalledFor.elapsed() < m_stallWindowMs)
        return;
    // Nothing of what waits has moved for the whole window: the server is gone or frozen.
    m_socket->abort();
    onDisconnected();
}

void TSession::loseTracked()
{
    QList<quint64> lost;
    for (const InFlight& f : std::as_const(m_inFlight))
        lost.append(f.ticket);
    lost.append(m_queue.tickets());
    m_inFlight.clear();
    for (quint64 ticket : lost)
        Q_EMIT packetLost(ticket);
}

void TSession::onError()
{
    if (!m_socket)
        return;
    if (m_hasSession) {
        // A connection that breaks is a loss, not a failed attempt; Qt may or may not follow
        // with disconnected(), so the loss is taken here once.
        if (m_socket->error() != QAbstractSocket::RemoteHostClosedError &&
            m_socket->state() != QAbstractSocket::ConnectedState)
            onDisconnected();
        return;
    }
    if (m_attemptRunning)
        roadFailed();
}

void TSession::QueuePacket(qint16 type, qint32 member, int session, qint16 sequence, const QByteArray& payload)
{
    if (session < 0 || session >= sessionCount()) {
        Q_EMIT packetDropped(type);
        return;
    }
    const Packet packet = makePacket(type, member, sequence, payload, m_keyByte);
    m_queue.push(packet.toBytes(), type == Msg::Ack);
}

quint64 TSession::QueueTracked(qint16 type, qint32 member, qint16 sequence, const QByteArray& payload)
{
    if (!isConnected())
        return 0;
    const quint64 ticket = ++m_nextTicket;
    m_queue.push(makePacket(type, member, sequence, payload, m_keyByte).toBytes(), type == Msg::Ack, ticket);
    return ticket;
}

bool TSession::acknowledge(const Packet& received, qint32 member)
{
    if (received.sequence() > 0)
        return false;
    QueuePacket(Msg::Ack, member, 0, received.sequence());
    m_acknowledged.append(received.sequence());
    return true;
}

void TSession::readAvailable()
{
    if (!m_socket || !m_hasSession)
        return;
    // Bytes the ring has no room for stay in the socket until a later tick: dropping part of a
    // TCP stream would break the framing of every packet after it.
    qint64 room = qMin<qint64>(m_ring.freeSpace(), RingBuffer::kSize);
    while (room > 0 && m_socket->bytesAvailable() > 0) {
        char chunk[RingBuffer::kSize];
        const qint64 n = m_socket->read(chunk, qMin<qint64>(room, m_socket->bytesAvailable()));
        if (n <= 0)
            break;
        const RingBuffer::StoreResult r = m_ring.store(QByteArrayView(chunk, n));
        m_bytesReceived = qint32(quint32(m_bytesReceived) + quint32(n));
        Q_EMIT bytesReceivedChanged(m_bytesReceived);
        if (r.dropped > 0)
            Q_EMIT problem(overflowText());
        room = m_ring.freeSpace();
    }
}

void TSession::dropBrokenStream()
{
    m_ring.discardUnread();
    if (m_socket)
        m_socket->readAll();
    Q_EMIT problem(badStreamText());
}

int TSession::dispatchPending()
{
    int count = 0;
    Packet packet; // local, so a dispatch nested in a modal loop works on its own copy
    while (m_hasSession && m_socket) {
        const RingBuffer::Cut cut = m_ring.takePacket(packet);
        if (cut == RingBuffer::Cut::BadLength) {
            dropBrokenStream();
            break;
        }
        if (cut == RingBuffer::Cut::Incomplete) {
            if (m_ring.freeSpace() == 0) { // full and still no whole packet: nothing can move
                Q_EMIT problem(overflowText());
                m_ring.discardUnread();
            }
            break;
        }
        ++count;
        Q_EMIT packetReceived(packet);
    }
    return count;
}

bool TSession::sendStep()
{
    m_sendToggle = !m_sendToggle;
    if (m_sendToggle || m_queue.isEmpty())
        return false;
    quint64 ticket = 0;
    const QByteArray packet = m_queue.takeFirst(&ticket);
    const qint16 type = PacketHeader::readFrom(packet.constData()).MessageType;
    m_bytesSent = qint32(quint32(m_bytesSent) + quint32(packet.size()));
    Q_EMIT packetSent(type, m_bytesSent);
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState || m_socket->write(packet) != packet.size()) {
        Q_EMIT problem(sendFailedText());
        if (ticket)
            Q_EMIT packetLost(ticket);
    } else {
        m_written += packet.size();
        if (ticket)
            m_inFlight.append({ticket, m_written});
    }
    m_sendToggle = true;
    return true;
}

void TSession::tick()
{
    if (!m_hasSession)
        return;
    // A handler may open a dialog whose loop runs further ticks inside this one; those ticks
    // already sent for the time that passed, so this one must not send again on its return.
    const quint64 generation = ++m_tickGeneration;
    readAvailable();
    dispatchPending();
    if (generation != m_tickGeneration)
        return;
    readAvailable(); // room freed by dispatching may let waiting bytes in
    sendStep();
}

} // namespace zorvan
