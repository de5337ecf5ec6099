#pragma once
// The one connection to the game server: socket events, the receive ring, cutting whole packets,
// the acknowledgement rule and the paced send queue. Timers belong to the window that owns the
// session; it calls tick() every 100 ms.

#include "ring_buffer.h"
#include "send_queue.h"
#include "wire.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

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

    // A new endpoint is used from the next connection on; the connection that stands stays.
    void setEndpoint(const ServerEndpoint& endpoint);
    const ServerEndpoint& endpoint() const { return m_endpoint; }
    QString currentHost() const { return m_host; }
    // The hosts an attempt tries, in order: the address, then the host name after an error. A
    // reconnect starts with the host that worked last.
    QStringList roads(bool reconnecting) const;

    // Starts connecting: the address first, the host name after an error. When every road fails
    // the member is told (problem()) and connectFailed() follows.
    void activate();
    void deactivate();
    // After a loss: tries the same roads, the one that worked last first. A failure is reported
    // as connectFailed() only; the caller tries again later.
    void reconnect();
    bool connecting() const { return m_attemptRunning; }
    bool isConnected() const;

    // A road that neither connects nor fails within this time counts as failed.
    static constexpr int kRoadTimeoutMs = 8000;
    // Sent data that the server has not acknowledged for this long means the link is dead.
    static constexpr int kStallWindowMs = 30000;
    // TCP keep-alive on an idle link: first probe after this many seconds, then every
    // kKeepAliveIntervalS, given up after kKeepAliveProbes unanswered ones.
    static constexpr int kKeepAliveIdleS = 10;
    static constexpr int kKeepAliveIntervalS = 5;
    static constexpr int kKeepAliveProbes = 3;
    void setStallWindow(int ms) { m_stallWindowMs = ms; }
    int stallWindow() const { return m_stallWindowMs; }
    // Bytes written on this connection that the server's side has not acknowledged yet.
    qint64 unacknowledgedBytes() const;

    // "Sessions" has one element once connected; everything queued before that is dropped.
    bool hasSession() const { return m_hasSession; }
    int sessionCount() const { return m_hasSession ? 1 : 0; }
    quint8 keyByte() const { return m_keyByte; }
    void setKeyByte(quint8 key) { m_keyByte = key; }

    void QueuePacket(qint16 type, qint32 member, int session, qint16 sequence, const QByteArray& payload = {});
    // Like QueuePacket, for a packet whose sender must know whether it arrived: the answer is
    // packetDelivered(ticket) once the server's side acknowledged every byte of it, or
    // packetLost(ticket) when the connection went before that. 0: there is no connection and
    // nothing was queued (no packetDropped()).
    quint64 QueueTracked(qint16 type, qint32 member, qint16 sequence, const QByteArray& payload);
    // Queues an Ack with the received sequence when it is 0 or less; returns whether it did.
    bool acknowledge(const Packet& received, qint32 member);
    const QList<qint16>& acknowledged() const { return m_acknowledged; }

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
    void packetDelivered(quint64 ticket);
    void packetLost(quint64 ticket);

private:
    void onConnected();
    void onError();
    void onDisconnected();
    void dropBrokenStream();
    void startAttempt(bool reconnecting);
    void tryRoad();
    void roadFailed();
    void ensureSocket();
    void tuneSocket();
    // Hands tracked packets the server has acknowledged over, and gives the link up when its
    // acknowledgements stopped moving.
    void watchProgress();
    void loseTracked();

    ServerEndpoint m_endpoint;
    QString m_host;
    QString m_lastGood;
    QStringList m_roads;
    int m_road = 0;
    quint64 m_roadGeneration = 0;
    quint64 m_failedGeneration = 0;
    QPointer<QTcpSocket> m_socket;
    QTimer m_roadTimer;
    QTimer m_watch;
    bool m_hasSession = false;
    bool m_attemptRunning = false;
    bool m_retrying = false;
    int m_stallWindowMs = kStallWindowMs;
    // Bytes handed to the socket on this connection, and how many of them were acknowledged when
    // that number last moved.
    qint64 m_written = 0;
    qint64 m_lastAcked = 0;
    QElapsedTimer m_stalledFor;
    struct InFlight
    {
        quint64 ticket;
        qint64 end; // m_written once the packet was handed over
    };
    QList<InFlight> m_inFlight;
    quint64 m_nextTicket = 0;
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
