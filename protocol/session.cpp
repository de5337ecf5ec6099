#include "session.h"

#include "messages.h"

#include <QTcpSocket>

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

void TSession::activate()
{
    if (m_host.isEmpty())
        m_host = m_endpoint.address;
    if (!m_socket) {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::connected, this, &TSession::onConnected);
        connect(m_socket, &QTcpSocket::readyRead, this, &TSession::readAvailable);
        connect(m_socket, &QTcpSocket::errorOccurred, this, &TSession::onError);
        connect(m_socket, &QTcpSocket::disconnected, this, &TSession::onDisconnected);
    }
    m_socket->abort();
    m_socket->connectToHost(m_host, m_endpoint.port);
}

void TSession::reconnect()
{
    if (isConnected())
        return;
    m_retrying = true;
    if (!m_socket) {
        activate();
        return;
    }
    if (m_host.isEmpty())
        m_host = m_endpoint.address;
    m_socket->abort();
    m_socket->connectToHost(m_host, m_endpoint.port);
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
    m_ring.reset();
    m_queue.clear();
    Q_EMIT connectionLost();
}

void TSession::deactivate()
{
    if (m_socket)
        m_socket->abort();
}

void TSession::onConnected()
{
    // Packets are small and paced by the timer; waiting to coalesce them only adds latency.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_hasSession = true;
    m_retrying = false;
    m_ring.reset();
    m_queue.clear();
    m_acknowledged.clear();
    m_sendToggle = false;
    Q_EMIT connected();
}

void TSession::onError()
{
    // The server closing the connection is not an error the member is told about.
    if (!m_socket || m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    if (m_hasSession) {
        // A connection that breaks is a loss, not a failed attempt; Qt may or may not follow
        // with disconnected(), so the loss is taken here once.
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            onDisconnected();
        return;
    }
    if (m_retrying) {
        Q_EMIT connectFailed();
        return;
    }
    if (!m_hadError) {
        m_hadError = true;
        m_host = m_endpoint.hostName;
        // Switching inside the error notification would re-enter the socket; do it on the next turn.
        QMetaObject::invokeMethod(this, [this] {
            if (m_socket) {
                m_socket->abort();
                m_socket->connectToHost(m_host, m_endpoint.port);
            }
        }, Qt::QueuedConnection);
        return;
    }
    Q_EMIT problem(connectionErrorText());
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
    const QByteArray packet = m_queue.takeFirst();
    const qint16 type = PacketHeader::readFrom(packet.constData()).MessageType;
    m_bytesSent = qint32(quint32(m_bytesSent) + quint32(packet.size()));
    Q_EMIT packetSent(type, m_bytesSent);
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState || m_socket->write(packet) != packet.size())
        Q_EMIT problem(sendFailedText());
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
