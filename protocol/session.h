#pragma once
// The one connection to the game server: socket events, the receive ring, cutting whole packets,
// the acknowledgement rule and the paced send queue. Timers belong to the window that owns the
// session; it calls tick() every 100 ms.

#include "ring_buffer.h"
#include "send_queue.h"
#include "wire.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QTcpSocket;

namespace zorvan {

struct ServerEndpoint
{
    QString address = QStringLiteral("127.0.0.1"); // tried first
    QString hostName = QStringLiteral("localhost"); // used after the first connection error
    quint16 port = 1978;
};

class TSession : public QObject
{
    Q_OBJECT
public:
    explicit TSession(QObject* parent = nullptr);
    ~TSession() override;

    // A new endpoint is tried from its address on, at the next connection.
    void setEndpoint(const ServerEndpoint& endpoint)
    {
        m_endpoint = endpoint;
        m_host.clear();
        m_hadError = false;
    }
    const ServerEndpoint& endpoint() const { return m_endpoint; }
    QString currentHost() const { return m_host; }

    // Starts connecting to the address; after the first error of the session's life the host name is tried.
    void activate();
    void deactivate();
    // Tries the host that worked last once more after the connection was lost. A failure is
    // reported as connectFailed(), not as a problem for the member: the caller tries again later.
    void reconnect();
    bool reconnecting() const { return m_retrying; }
    bool isConnected() const;

    // "Sessions" has one element once connected; everything queued before that is dropped.
    bool hasSession() const { return m_hasSession; }
    int sessionCount() const { return m_hasSession ? 1 : 0; }
    quint8 keyByte() const { return m_keyByte; }
    void setKeyByte(quint8 key) { m_keyByte = key; }

    void QueuePacket(qint16 type, qint32 member, int session, qint16 sequence, const QByteArray& payload = {});
    // Queues an Ack with the received sequence when it is 0 or less; returns whether it did.
    bool acknowledge(const Packet& received, qint32 member);
    const QList<qint16>& acknowledged() const { return m_acknowledged; }
    void clearAcknowledged() { m_acknowledged.clear(); }

    // Timer1: reads what the ring has room for, dispatches every whole packet, then sends at most one.
    // Re-entrant: a dispatch may run a modal loop in which further ticks run; the outer tick then
    // sends nothing more, so the pace stays one packet per tick.
    void tick();
    // Ticks started so far (nested ones included).
    quint64 tickCount() const { return m_tickGeneration; }
    int dispatchPending();
    bool sendStep();
    void readAvailable();

    qint32 BytesReceived() const { return m_bytesReceived; }
    qint32 BytesSent() const { return m_bytesSent; }
    const SendQueue& sendQueue() const { return m_queue; }
    const RingBuffer& ring() const { return m_ring; }
    QTcpSocket* socket() const;

    static QString overflowText();
    static QString sendFailedText();
    static QString connectionErrorText();
    static QString badStreamText();

Q_SIGNALS:
    void connected();
    // The server closed the connection or it broke; the session is gone until connected() again.
    void connectionLost();
    // A reconnect() attempt did not reach the server.
    void connectFailed();
    // A packet was queued while there was no connection and has been dropped.
    void packetDropped(qint16 type);
    // One whole packet, a private copy for the dispatcher.
    void packetReceived(const zorvan::Packet& packet);
    void bytesReceivedChanged(qint32 total);
    void packetSent(qint16 type, qint32 totalBytesSent);
    // A Slovak message for the member (overflow, send failure, connection error, broken stream).
    void problem(const QString& text);

private:
    void onConnected();
    void onError();
    void onDisconnected();
    void dropBrokenStream();

    ServerEndpoint m_endpoint;
    QString m_host;
    QPointer<QTcpSocket> m_socket;
    bool m_hasSession = false;
    bool m_hadError = false;
    bool m_retrying = false;
    bool m_sendToggle = false;
    quint64 m_tickGeneration = 0;
    quint8 m_keyByte = 0;
    RingBuffer m_ring;
    SendQueue m_queue;
    QList<qint16> m_acknowledged;
    qint32 m_bytesReceived = 0;
    qint32 m_bytesSent = 0;
};

} // namespace zorvan
