#pragma once
// One client's connection: frames the incoming stream through the shared receive ring, refuses a
// stream that announces an impossible payload length, and gathers what it sends in one event-loop
// turn into a single write. Lists that are whole snapshots (members, matches) wait in one slot
// each, a newer one replacing an unsent one, and go out only while the client keeps reading.
// Whatever ends the connection is deferred to the event loop, so a handler never sees a
// connection vanish in the middle of a broadcast.

#include "protocol/member_record.h"
#include "protocol/ring_buffer.h"
#include "protocol/send_queue.h"
#include "protocol/wire.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <map>

class QTcpSocket;

namespace zorvan::server {

class ServerConnection : public QObject
{
    Q_OBJECT
public:
    // A client that does not read what it is sent is dropped once this much waits in its buffer.
    static constexpr qint64 kDefaultMaxBacklog = 8 * 1024 * 1024;

    // A snapshot list is held back while this much already waits to be sent.
    static constexpr qint64 kListRoom = 256 * 1024;

    explicit ServerConnection(QTcpSocket* socket, QObject* parent = nullptr);
    ~ServerConnection() override;

    // Sends with a fresh positive sequence number.
    void send(qint16 type, qint32 member, const QByteArray& payload = {});
    // Sends with a sequence number of 0 or less, which asks the client for an Ack.
    // Returns the sequence number the Ack will carry.
    qint16 sendAskingAck(qint16 type, qint32 member, const QByteArray& payload = {});
    void sendAck(qint16 sequence, qint32 member);
    // A list that replaces the previous one of its type: at most one waits per type, and it is
    // held back while the client has not read what it was sent before.
    void sendLatest(qint16 type, qint32 member, const QByteArray& payload);
    // Closes the connection on the next turn of the event loop.
    // Closes the connection from the server's side; why is kept for the security log.
    void drop(const char* why = "dropped");
    const char* dropReason() const { return m_dropReason; }
    bool isClosing() const { return m_closing; }

    void setMaxBacklog(qint64 bytes) { m_maxBacklog = bytes; }
    // Off: every packet is written at once, as its own write.
    void setCoalescing(bool on) { m_coalesce = on; }

    // While held, received packets wait (a client that sends over 1 MB meanwhile is dropped):
    // a login being checked on a worker thread keeps the packets after it in order.
    void hold() { m_held = true; }
    void release();
    bool isHeld() const { return m_held; }

    QHostAddress peerAddress() const { return m_peer; }
    // The peer's address as limits count it (an IPv4 peer on a dual-stack socket as plain IPv4).
    const QByteArray& addressKey() const { return m_addressKey; }
    static QByteArray addressKeyOf(const QHostAddress& address);
    // Milliseconds since the connection was accepted or its member logged out.
    qint64 idleLoginMs() const { return m_sinceLogin.elapsed(); }

    // The member this connection speaks for; -1 while nobody has logged in on it.
    qint32 member() const { return m_member; }
    const MemberRecord& record() const { return m_record; }
    QByteArray nick() const { return m_record.text(MemberRecord::Nick); }
    qint16 picture() const { return m_record.picture(); }
    bool isModerator() const { return m_member >= 0 && m_record.canModerate(); }
    void setMember(qint32 member, const MemberRecord& record);
    void clearMember();

    // The Ack the client owes for the last packet that asked for one; true once it came.
    bool ackReceived(qint16 sequence);
    bool awaitsAck() const { return m_awaitedAck != 1; }

Q_SIGNALS:
    void packetReceived(zorvan::server::ServerConnection* connection, const zorvan::Packet& packet);
    void closed(zorvan::server::ServerConnection* connection);

private:
    void onReadyRead();
    void onDisconnected();
    void write(const Packet& packet);
    void flush();
    void scheduleFlush();

    QPointer<QTcpSocket> m_socket;
    RingBuffer m_ring;
    SequenceCounter m_sequence;
    qint16 m_askSequence = 0;
    qint16 m_awaitedAck = 1; // 1: nothing awaited (an awaited Ack is always 0 or less)
    qint64 m_maxBacklog = kDefaultMaxBacklog;
    QHostAddress m_peer;
    QByteArray m_addressKey;
    QElapsedTimer m_sinceLogin;
    QByteArray m_outbox;
    struct Latest
    {
        qint32 member = -1;
        QByteArray payload;
    };
    std::map<qint16, Latest> m_latest;
    bool m_coalesce = true;
    bool m_flushQueued = false;
    bool m_held = false;
    bool m_closing = false;
    const char* m_dropReason = nullptr;
    bool m_closedSignalled = false;
    qint32 m_member = -1;
    MemberRecord m_record;
};

} // namespace zorvan::server
