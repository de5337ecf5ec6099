/*
 * Drives one test connection to the server. The constructor connects readyRead to onReadyRead,
 * which cuts the byte stream into whole packets, sends an Ack for each packet whose sequence is
 * zero or less while answerAcks is on, appends the packet to m_received and emits packetArrived.
 * The wait helpers poll m_received through waitUntil. registerAs and loginAs search only the
 * packets that arrived after their own request, then copy member, record and nick from the
 * accepted answer. Later send calls put that member number in each packet's member field.
 */
#include "member_client.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "tests/support/test_peer.h"

namespace zorvan::test {

MemberClient::MemberClient(QObject* parent) : QObject(parent)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &MemberClient::onReadyRead);
}

bool MemberClient::connectTo(quint16 port, int timeoutMs)
{
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    // connectToHost only starts the connection, so the result comes from polling the socket state:
    // true once it reaches ConnectedState within timeoutMs.
    return waitUntil([this] { return isConnected(); }, timeoutMs);
}

bool MemberClient::connectFrom(const QHostAddress& from, quint16 port, int timeoutMs)
{
    // Binding to a local address first makes the server see that address as the peer. A failed
    // bind returns false without any connection attempt.
    if (!m_socket.bind(from))
        return false;
    return connectTo(port, timeoutMs);
}

void MemberClient::send(qint16 type, const QByteArray& payload)
{
    // Uses the public member field, which is -1 until registerAs or loginAs succeeds.
    sendWithMember(type, member, payload);
}

void MemberClient::sendWithMember(qint16 type, qint32 memberField, const QByteArray& payload, qint16 sequence)
{
    // The default sequence of 1 means "take the next one": m_sequence counts up and wraps from
    // 32767 back to 1 (32766 -> 32767 -> 1), so it stays positive and within qint16. Any other
    // value, such as an incoming packet's own sequence when acknowledging it, is sent unchanged.
    if (sequence == 1) {
        m_sequence = m_sequence >= 32767 ? 1 : qint16(m_sequence + 1);
        sequence = m_sequence;
    }
    m_socket.write(makePacket(type, memberField, sequence, payload).toBytes());
}

void MemberClient::sendRaw(const QByteArray& bytes)
{
    m_socket.write(bytes);
}

void MemberClient::onReadyRead()
{
    m_pending.append(m_socket.readAll());
    // Each pass takes at most one packet. The bytes of a partial packet stay in m_pending until
    // the next readyRead.
    while (m_pending.size() >= kHeaderSize) {
        const PacketHeader h = PacketHeader::readFrom(m_pending.constData());
        // A length outside 0..kMaxPayload means the stream can no longer be framed. Everything
        // buffered is dropped instead of waiting for bytes that could never form a valid packet.
        if (h.PayloadLength < 0 || h.PayloadLength > kMaxPayload) {
            m_pending.clear();
            return;
        }
        // For example, a header announcing 20 payload bytes needs kHeaderSize + 20 buffered bytes
        // before the packet is parsed.
        const int size = kHeaderSize + h.PayloadLength;
        if (m_pending.size() < size)
            return;
        Packet p;
        Packet::fromBytes(QByteArrayView(m_pending).first(size), p);
        m_pending.remove(0, size);
        // As the client does: whatever asks for an acknowledgement gets one.
        if (p.sequence() <= 0 && answerAcks)
            sendWithMember(Msg::Ack, member, {}, p.sequence());
        // Packets are kept in arrival order and removed only by clear(), so ofType, countOf and
        // the login waits can index into the whole history.
        m_received.append(p);
        Q_EMIT packetArrived(p);
    }
}

// Builds a fresh list on every call. countOf goes through it, so each poll of waitFor rescans the
// whole history.
QList<Packet> MemberClient::ofType(qint16 type) const
{
    QList<Packet> out;
    for (const Packet& p : m_received)
        if (p.type() == type)
            out.append(p);
    return out;
}

// count is a total since the last clear(), not a number of new arrivals, so packets received
// before the call count too.
bool MemberClient::waitFor(qint16 type, int count, int timeoutMs)
{
    return waitUntil([&] { return countOf(type) >= count; }, timeoutMs);
}

bool MemberClient::waitForDisconnect(int timeoutMs)
{
    return waitUntil([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
}

MemberRecord MemberClient::registration(const QByteArray& login, const QByteArray& password,
                                        const QByteArray& nick, qint16 picture)
{
    // Login and password go through upperCp1250 exactly as loginPayload sends them, so a later
    // loginAs with the same arguments sends the same text. The nick is kept as given.
    MemberRecord r = MemberRecord::newRegistration();
    r.setText(MemberRecord::LoginName, upperCp1250(login));
    r.setText(MemberRecord::Password, upperCp1250(password));
    r.setText(MemberRecord::FullName, "Test Member");
    r.setText(MemberRecord::Nick, nick);
    r.setPicture(picture);
    return r;
}

QByteArray MemberClient::loginPayload(const QByteArray& login, const QByteArray& password)
{
    // Three fixed-width fields of 10, 10 and 30 bytes, the last holding a fixed text.
    PayloadWriter w;
    w.WriteFixedStr(upperCp1250(login), 10)
        .WriteFixedStr(upperCp1250(password), 10)
        .WriteFixedStr("1.1.0.0", 30);
    return w.take();
}

bool MemberClient::registerAs(const QByteArray& login, const QByteArray& password, const QByteArray& nick,
                              qint16 picture)
{
    // Only packets from index before onward are searched, so an answer left from an earlier
    // request is not taken for this one.
    const int before = int(m_received.size());
    sendWithMember(Msg::Regist, member, registration(login, password, nick, picture).bytes());
    // Msg::Message also ends the wait, so that reply does not hold the test until timeout. The
    // call still returns false, because only RegistOK counts as accepted.
    const QList<qint16> answers = {Msg::RegistOK, Msg::RegistFailName, Msg::RegistFailNick, Msg::Message};
    Packet answer;
    const bool got = waitUntil([&] {
        for (int i = before; i < m_received.size(); ++i) {
            if (answers.contains(m_received[i].type())) {
                answer = m_received[i];
                return true;
            }
        }
        return false;
    });
    if (!got || answer.type() != Msg::RegistOK)
        return false;
    // The member number comes from the answer's header and the record from its payload.
    member = answer.member();
    record = MemberRecord::fromBytes(answer.payload);
    this->nick = record.text(MemberRecord::Nick);
    return true;
}

bool MemberClient::loginAs(const QByteArray& login, const QByteArray& password)
{
    const int before = int(m_received.size());
    // Sent with member -1, because the number is known only from the answer.
    sendWithMember(Msg::Prihlas, -1, loginPayload(login, password));
    Packet answer;
    const bool got = waitUntil([&] {
        for (int i = before; i < m_received.size(); ++i) {
            if (m_received[i].type() == Msg::PrihlasOk || m_received[i].type() == Msg::PrihlasFail) {
                answer = m_received[i];
                return true;
            }
        }
        return false;
    });
    if (!got || answer.type() != Msg::PrihlasOk)
        return false;
    member = answer.member();
    record = MemberRecord::fromBytes(answer.payload);
    nick = record.text(MemberRecord::Nick);
    return true;
}

QByteArray MemberClient::lineText(const Packet& p)
{
    PayloadReader r(p.payload);
    QByteArray line;
    // A payload that does not parse as one string gives an empty array.
    return r.ReadStr(line) ? line : QByteArray();
}

QList<QByteArray> MemberClient::strings(const Packet& p)
{
    QList<QByteArray> out;
    PayloadReader r(p.payload);
    QByteArray s;
    // Stops at the payload's end or at the first string that fails to parse. Strings read before
    // the failure are kept.
    while (!r.atEnd() && r.ReadStr(s))
        out.append(s);
    return out;
}

QList<QByteArray> MemberClient::lines(qint16 type) const
{
    QList<QByteArray> out;
    for (const Packet& p : ofType(type))
        out.append(lineText(p));
    return out;
}

} // namespace zorvan::test
