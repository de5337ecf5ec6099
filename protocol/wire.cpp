/*
 * Frames packets as a 14-byte little-endian header followed by the payload, and parses them back.
 * The header holds the type at bytes 0–1, the key byte at 2, the check byte at 3, the member at
 * 4–7, the payload length at 8–11 and the sequence at 12–13. toBytes and makePacket recompute the
 * check byte, while fromBytes keeps the check byte it received.
 */
#include "wire.h"

#include <QtEndian>
#include <cstring>

namespace zorvan {

quint8 PacketHeader::computeCheckByte() const
{
    if (KeyByte == 0)
        return 0;
    char raw[kHeaderSize];
    writeTo(raw);
    // Bytes 0, 4, 8 and 12 are the low bytes of type, member, length and sequence. Byte 3, the
    // previous check byte, is left out, so a stale value does not matter. Example: low bytes 1, 3,
    // 32, 0 and 5 sum to 41, which is kept to eight bits and then xored with the mask.
    const int sum = quint8(raw[0]) + quint8(raw[2]) + quint8(raw[4]) + quint8(raw[8]) + quint8(raw[12]);
    return quint8(sum & 0xFF) ^ kWireMask;
}

void PacketHeader::writeTo(char* out) const
{
    qToLittleEndian<qint16>(MessageType, out);
    out[2] = char(KeyByte);
    out[3] = char(CheckByte);
    qToLittleEndian<qint32>(MemberField, out + 4);
    qToLittleEndian<qint32>(PayloadLength, out + 8);
    qToLittleEndian<qint16>(Sequence, out + 12);
}

PacketHeader PacketHeader::readFrom(const char* in)
{
    PacketHeader h;
    h.MessageType = qFromLittleEndian<qint16>(in);
    h.KeyByte = quint8(in[2]);
    h.CheckByte = quint8(in[3]);
    h.MemberField = qFromLittleEndian<qint32>(in + 4);
    h.PayloadLength = qFromLittleEndian<qint32>(in + 8);
    h.Sequence = qFromLittleEndian<qint16>(in + 12);
    return h;
}

QByteArray Packet::toBytes() const
{
    PacketHeader h = header;
    // The length sent always comes from the payload itself, not from the caller's header.
    h.PayloadLength = qint32(payload.size());
    h.CheckByte = h.computeCheckByte();
    QByteArray out(kHeaderSize + payload.size(), Qt::Uninitialized);
    h.writeTo(out.data());
    if (!payload.isEmpty())
        std::memcpy(out.data() + kHeaderSize, payload.constData(), size_t(payload.size()));
    return out;
}

bool Packet::fromBytes(QByteArrayView bytes, Packet& out)
{
    if (bytes.size() < kHeaderSize)
        return false;
    out.header = PacketHeader::readFrom(bytes.data());
    const qint32 len = out.header.PayloadLength;
    // A negative length, one above kMaxPayload, or one running past the given bytes fails. Bytes
    // after the payload are ignored, so a caller with several packets in one buffer advances by
    // kHeaderSize plus the length.
    if (len < 0 || len > kMaxPayload || bytes.size() < kHeaderSize + len)
        return false;
    out.payload = QByteArray(bytes.data() + kHeaderSize, len);
    return true;
}

Packet makePacket(qint16 type, qint32 member, qint16 sequence, const QByteArray& payload, quint8 keyByte)
{
    Packet p;
    p.header.MessageType = type;
    p.header.KeyByte = keyByte;
    p.header.MemberField = member;
    p.header.PayloadLength = qint32(payload.size());
    p.header.Sequence = sequence;
    // Computed after every other field is set, because the check byte depends on them.
    p.header.CheckByte = p.header.computeCheckByte();
    p.payload = payload;
    return p;
}

} // namespace zorvan
