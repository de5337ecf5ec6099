#pragma once
// A member's connection for server tests: plain QTcpSocket, real bytes, every received packet
// kept in order, and an Ack for every packet that asks for one.

#include "protocol/member_record.h"
#include "protocol/wire.h"

#include <QList>
#include <QObject>
#include <QTcpSocket>

namespace zorvan::test {

class MemberClient : public QObject
{
    Q_OBJECT
public:
    explicit MemberClient(QObject* parent = nullptr);

    bool connectTo(quint16 port, int timeoutMs = 5000);
    // From another loopback address (127.0.0.2, ...), as a second machine would come.
    bool connectFrom(const QHostAddress& from, quint16 port, int timeoutMs = 5000);
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void disconnectNow() { m_socket.abort(); }

    // MemberField defaults to the member's own number, as the client sends it.
    void send(qint16 type, const QByteArray& payload = {});
    void sendWithMember(qint16 type, qint32 member, const QByteArray& payload = {}, qint16 sequence = 1);
    void sendRaw(const QByteArray& bytes);

    const QList<Packet>& received() const { return m_received; }
    QList<Packet> ofType(qint16 type) const;
    int countOf(qint16 type) const { return int(ofType(type).size()); }
    void clear() { m_received.clear(); }
    bool waitFor(qint16 type, int count = 1, int timeoutMs = 5000);
    bool waitForDisconnect(int timeoutMs = 5000);

    // Registers (or logs in) and waits for the answer; true when accepted.
    bool registerAs(const QByteArray& login, const QByteArray& password, const QByteArray& nick,
                    qint16 picture = 7);
    bool loginAs(const QByteArray& login, const QByteArray& password);
    static MemberRecord registration(const QByteArray& login, const QByteArray& password,
                                     const QByteArray& nick, qint16 picture);
    static QByteArray loginPayload(const QByteArray& login, const QByteArray& password);

    // Strings of a line payload (Chat, ICQ): the text; empty when the payload does not parse.
    static QByteArray lineText(const Packet& p);
    static QList<QByteArray> strings(const Packet& p);
    QList<QByteArray> lines(qint16 type) const;

    qint32 member = -1;
    QByteArray nick;
    MemberRecord record;
    // Off: packets that ask for an Ack get none, as from a client that vanished before reading them.
    bool answerAcks = true;

Q_SIGNALS:
    void packetArrived(const zorvan::Packet& packet);

private:
    void onReadyRead();

    QTcpSocket m_socket;
    QByteArray m_pending;
    QList<Packet> m_received;
    qint16 m_sequence = 1;
};

} // namespace zorvan::test
