/*
 * Reads a client's bytes into the ring, cuts them into packets and emits each one. Packets go out
 * either at once or gathered in an outbox that one flusher per thread writes once per event-loop
 * turn. Snapshot lists wait by type and become packets only in flush, while the socket's backlog
 * is small; bytesWritten gives them another try once the client reads. A drop only marks the
 * connection closing and queues the abort, and closed is emitted once, whichever of the drop or
 * the socket's disconnect comes first.
 */
#include "server_connection.h"

#include "protocol/messages.h"

#include <QTcpSocket>

namespace zorvan::server {

QByteArray ServerConnection::addressKeyOf(const QHostAddress& a)
{
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString().toLatin1() : a.toString().toLatin1();
}

namespace {
// What a client may send while its login is being checked; a flood beyond it drops the connection.
constexpr qint64 kMaxWhileHeld = 1024 * 1024;

// One flush per event-loop turn for every connection of the thread: each posted event costs a
// wake-up of the loop, so the connections do not post one each.
class OutboxFlusher : public QObject
{
public:
    static OutboxFlusher& forThisThread()
    {
        // Each thread gets its own flusher, created in that thread, so its queued run executes
        // there.
        static thread_local OutboxFlusher flusher;
        return flusher;
    }
    void add(ServerConnection* c, void (ServerConnection::*flush)())
    {
        m_flush = flush;
        m_dirty.append(c);
        if (m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection);
    }

private:
    void run()
    {
        m_queued = false;
        // The list is taken out first, so connections added while it runs go to a new list and a
        // new queued run; QPointer skips connections destroyed meanwhile.
        const QList<QPointer<ServerConnection>> dirty = std::exchange(m_dirty, {});
        for (const QPointer<ServerConnection>& c : dirty)
            if (c)
                (c.data()->*m_flush)();
    }
    QList<QPointer<ServerConnection>> m_dirty;
    void (ServerConnection::*m_flush)() = nullptr;
    bool m_queued = false;
};
} // namespace

ServerConnection::ServerConnection(QTcpSocket* socket, QObject* parent)
    : QObject(parent), m_socket(socket), m_peer(socket->peerAddress()), m_addressKey(addressKeyOf(m_peer))
{
    socket->setParent(this);
    // Small packets that players wait for: the kernel must not hold them back; gathering what
    // one turn produces is done here, per write.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_sinceLogin.start();
    connect(socket, &QTcpSocket::readyRead, this, &ServerConnection::onReadyRead);
    // When the client has drained some bytes, lists held back by flush get another try.
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        if (!m_latest.empty())
            scheduleFlush();
    });
    connect(socket, &QTcpSocket::disconnected, this, &ServerConnection::onDisconnected);
    // Bytes may already wait when the connection is handed over.
    QMetaObject::invokeMethod(this, &ServerConnection::onReadyRead, Qt::QueuedConnection);
}

ServerConnection::~ServerConnection()
{
    if (m_socket) {
        // Disconnected first, so abort does not call back into a connection being destroyed.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void ServerConnection::setMember(qint32 member, const MemberRecord& record)
{
    m_member = member;
    m_record = record;
    m_sinceLogin.restart();
}

void ServerConnection::clearMember()
{
    m_member = -1;
    m_record = MemberRecord();
    m_sinceLogin.restart();
}

void ServerConnection::write(const Packet& packet)
{
    if (m_closing || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (!m_coalesce) {
        m_socket->write(packet.toBytes());
        if (m_socket->bytesToWrite() > m_maxBacklog)
            drop("backlog");
        return;
    }
    m_outbox.append(packet.toBytes());
    // The outbox counts as backlog together with the socket's buffer; over the limit the packet
    // stays in the outbox and the drop is queued.
    if (m_socket->bytesToWrite() + m_outbox.size() > m_maxBacklog)
        drop("backlog");
    else
        scheduleFlush();
}

void ServerConnection::sendLatest(qint16 type, qint32 member, const QByteArray& payload)
{
    if (!m_coalesce) {
        send(type, member, payload);
        return;
    }
    if (m_closing)
        return;
    // The sequence number is taken only when flush builds the packet, so numbers follow the order
    // the bytes leave in.
    m_latest[type] = Latest{member, payload};
    scheduleFlush();
}

void ServerConnection::scheduleFlush()
{
    if (m_flushQueued || m_closing)
        return;
    m_flushQueued = true;
    OutboxFlusher::forThisThread().add(this, &ServerConnection::flush);
}

void ServerConnection::flush()
{
    m_flushQueued = false;
    if (m_closing || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // A list waits while the client is behind: the next one will replace it.
    const qint64 room = qMin(kListRoom, m_maxBacklog / 2);
    for (auto it = m_latest.begin(); it != m_latest.end();) {
        if (m_socket->bytesToWrite() + m_outbox.size() >= room)
            break;
        m_outbox.append(makePacket(it->first, it->second.member, m_sequence.NextSequence(), it->second.payload)
                            .toBytes());
        it = m_latest.erase(it);
    }
    if (m_outbox.isEmpty())
        return;
    m_socket->write(m_outbox);
    m_outbox.resize(0);
    m_socket->flush();
}

void ServerConnection::release()
{
    if (!m_held)
        return;
    // Bytes that arrived while held may bring no further readyRead, so reading is restarted by a
    // queued call.
    m_held = false;
    QMetaObject::invokeMethod(this, &ServerConnection::onReadyRead, Qt::QueuedConnection);
}

void ServerConnection::send(qint16 type, qint32 member, const QByteArray& payload)
{
    write(makePacket(type, member, m_sequence.NextSequence(), payload));
}

qint16 ServerConnection::sendAskingAck(qint16 type, qint32 member, const QByteArray& payload)
{
    // 0, -1, ..., -32767, then 0 again: never positive, so the client always answers.
    m_askSequence = m_askSequence <= -32767 ? 0 : qint16(m_askSequence - 1);
    m_awaitedAck = m_askSequence;
    write(makePacket(type, member, m_askSequence, payload));
    return m_askSequence;
}

void ServerConnection::sendAck(qint16 sequence, qint32 member)
{
    write(makePacket(Msg::Ack, member, sequence));
}

bool ServerConnection::ackReceived(qint16 sequence)
{
    // Only the latest asked sequence is accepted, and only once: it then resets to 1, so a
    // repeated Ack returns false.
    if (sequence > 0 || sequence != m_awaitedAck)
        return false;
    m_awaitedAck = 1;
    return true;
}

void ServerConnection::drop(const char* why)
{
    if (m_closing)
        return;
    // Set at once, so reads, writes and flushes stop before the queued abort runs; a second drop
    // keeps the first reason.
    m_closing = true;
    m_dropReason = why;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_socket)
                m_socket->abort();
            // Called directly as well as by the disconnected signal; m_closedSignalled lets only
            // the first of them emit closed.
            onDisconnected();
        },
        Qt::QueuedConnection);
}

void ServerConnection::onReadyRead()
{
    if (!m_socket)
        return;
    // While held nothing is read, so the waiting bytes stay in the socket's buffer and this counts
    // them.
    if (m_held && m_socket->bytesAvailable() > kMaxWhileHeld) {
        drop("flood-while-held");
        return;
    }
    QByteArray raw;
    while (!m_closing && !m_held) {
        const int room = m_ring.freeSpace();
        if (room > 0 && m_socket->bytesAvailable() > 0) {
            const QByteArray chunk = m_socket->read(room);
            m_ring.store(chunk);
        }
        const RingBuffer::Cut cut = m_ring.takePacket(raw);
        if (cut == RingBuffer::Cut::BadLength) {
            // The stream cannot be framed again after a length like that.
            drop("bad-length");
            return;
        }
        if (cut == RingBuffer::Cut::Incomplete) {
            // More bytes and room in the ring: read again; otherwise wait for the next readyRead.
            if (m_socket->bytesAvailable() > 0 && m_ring.freeSpace() > 0)
                continue;
            return;
        }
        Packet packet;
        // A packet that does not parse is skipped. The loop checks m_closing and m_held again
        // after each emit, as a handler may drop or hold the connection.
        if (Packet::fromBytes(raw, packet))
            Q_EMIT packetReceived(this, packet);
    }
}

void ServerConnection::onDisconnected()
{
    if (m_closedSignalled)
        return;
    m_closedSignalled = true;
    m_closing = true;
    Q_EMIT closed(this);
}

} // namespace zorvan::server
