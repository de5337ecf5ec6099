#include "server_connection.h"

#include "protocol/messages.h"

#include <QTcpSocket>

namespace zorvan::server {

ServerConnection::ServerConnection(QTcpSocket* socket, QObject* parent) : QObject(parent), m_socket(socket)
{
    socket->setParent(this);
    // Small packets that players wait for: do not hold them back to coalesce.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, &ServerConnection::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &ServerConnection::onDisconnected);
    // Bytes may already wait when the connection is handed over.
    QMetaObject::invokeMethod(this, &ServerConnection::onReadyRead, Qt::QueuedConnection);
}

ServerConnection::~ServerConnection()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void ServerConnection::setMember(qint32 member, const MemberRecord& record)
{
    m_member = member;
    m_record = record;
}

void ServerConnection::clearMember()
{
    m_member = -1;
    m_record = MemberRecord();
}

void ServerConnection::write(const Packet& packet)
{
    if (m_closing || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_socket->write(packet.toBytes());
    if (m_socket->bytesToWrite() > m_maxBacklog)
        drop();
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
    if (sequence > 0 || sequence != m_awaitedAck)
        return false;
    m_awaitedAck = 1;
    return true;
}

void ServerConnection::drop()
{
    if (m_closing)
        return;
    m_closing = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_socket)
                m_socket->abort();
            onDisconnected();
        },
        Qt::QueuedConnection);
}

void ServerConnection::onReadyRead()
{
    if (!m_socket)
        return;
    QByteArray raw;
    while (!m_closing) {
        const int room = m_ring.freeSpace();
        if (room > 0 && m_socket->bytesAvailable() > 0) {
            const QByteArray chunk = m_socket->read(room);
            m_ring.store(chunk);
        }
        const RingBuffer::Cut cut = m_ring.takePacket(raw);
        if (cut == RingBuffer::Cut::BadLength) {
            // The stream cannot be framed again after a length like that.
            drop();
            return;
        }
        if (cut == RingBuffer::Cut::Incomplete) {
            if (m_socket->bytesAvailable() > 0 && m_ring.freeSpace() > 0)
                continue;
            return;
        }
        Packet packet;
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
