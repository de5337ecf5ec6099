#pragma once
// A server peer for tests: listens on 127.0.0.1 at a free port, records every packet the
// connected clients send, byte for byte, and sends packets or raw bytes back.

#include "protocol/wire.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace zorvan::test {

class TestPeer : public QObject
{
    Q_OBJECT
public:
    struct Received
    {
        int client = 0;       // index of the connection it came on
        QByteArray raw;       // the bytes exactly as they arrived
        Packet packet;
    };

    explicit TestPeer(QObject* parent = nullptr);
    quint16 port() const { return m_port; }

    int clientCount() const { return int(m_clients.size()); }
    bool waitForClients(int count, int timeoutMs = 5000);
    // Waits until at least count packets have arrived in total (or of the given type).
    bool waitForPackets(int count, int timeoutMs = 5000);
    bool waitForType(qint16 type, int timeoutMs = 5000, int client = -1);

    const QList<Received>& received() const { return m_received; }
    QList<Packet> packetsOfType(qint16 type, int client = -1) const;
    void clearReceived() { m_received.clear(); }

    void sendPacket(const Packet& packet, int client = 0);
    void send(qint16 type, qint32 member, qint16 sequence, const QByteArray& payload = {}, int client = 0);
    void sendRaw(const QByteArray& bytes, int client = 0);
    void disconnectClient(int client = 0);
    // The peer stays connected but reads nothing more from this client, as a frozen server
    // would: once the system's buffers are full, the client's data stops moving.
    void stopReading(int client = 0);
    // Closes every connection the moment it is made (a server that is full, or restarting),
    // recording when each came; false takes them again.
    void setRefuseAtOnce(bool refuse) { m_refuseAtOnce = refuse; }
    const QList<qint64>& connectTimes() const { return m_connectTimes; }
    // Stops taking new connections (the open ones stay), and takes them again on the same port.
    void stopListening() { m_server.close(); }
    bool listenAgain();
    // Asks the client for an acknowledgement and runs tick() until it is back. The answer travels
    // behind everything the client wrote before, so afterwards every earlier packet is here; the
    // acknowledgement itself is not kept in received().
    bool roundTrip(const std::function<void()>& tick, int client = 0, int timeoutMs = 5000);
    // Called for every packet as it arrives (after recording), e.g. to answer automatically.
    std::function<void(const Received&)> onPacket;

Q_SIGNALS:
    void packetArrived();

private:
    void onNewConnection();
    void onReadyRead(int index);

    QTcpServer m_server;
    QElapsedTimer m_clock;
    QList<QTcpSocket*> m_clients;
    QList<QByteArray> m_pending;
    QList<Received> m_received;
    qint16 m_probe = -1000;
    bool m_refuseAtOnce = false;
    QList<qint64> m_connectTimes; // ms since the peer was made
    quint16 m_port = 0;
};

// Spins the event loop until pred() holds or the time is up.
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);

} // namespace zorvan::test
