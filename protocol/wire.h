#pragma once
// Packet framing shared by the client, the starter and the local server.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace zorvan {

inline constexpr int kHeaderSize = 14;
inline constexpr int kMaxPayload = 65000;
inline constexpr int kMaxPacket = kMaxPayload + kHeaderSize;

// One byte shared with the server: it masks the check byte and scrambles stored texts.
inline constexpr quint8 kWireMask = 0x17;

struct PacketHeader
{
    qint16 MessageType = 0;
    quint8 KeyByte = 0;
    quint8 CheckByte = 0;
    qint32 MemberField = 0;
    qint32 PayloadLength = 0;
    qint16 Sequence = 0;

    // The check byte sums the first byte of type, member, length and sequence with the key byte;
    // a session without a key (the client's) sends 0.
    quint8 computeCheckByte() const;
    void writeTo(char* out) const;
    static PacketHeader readFrom(const char* in);
};

struct Packet
{
    PacketHeader header;
    QByteArray payload;

    qint16 type() const { return header.MessageType; }
    qint32 member() const { return header.MemberField; }
    qint16 sequence() const { return header.Sequence; }

    // Header and payload as sent on the wire; CheckByte is recomputed from the header fields.
    QByteArray toBytes() const;
    // Parses one whole packet; false when the bytes are shorter than the header or its length.
    static bool fromBytes(QByteArrayView bytes, Packet& out);
};

Packet makePacket(qint16 type, qint32 member, qint16 sequence, const QByteArray& payload = {},
                  quint8 keyByte = 0);

} // namespace zorvan
