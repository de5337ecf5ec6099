/*
 * Holds received bytes in a fixed ring of kSize bytes and cuts length-framed packets out of it.
 * store() appends at the write position and wraps to the start, keeping a one-byte gap before the
 * read position so a full ring never looks empty. takePacket() reads the header's length, copies
 * the header and payload out (across the wrap when needed) and advances the read position. Every
 * position test treats a write position of -1 as 0.
 */
#include "ring_buffer.h"

#include <QtEndian>
#include <cstring>

namespace zorvan {

RingBuffer::RingBuffer() : m_ring(kSize, 0) {}

void RingBuffer::reset()
{
    std::fill(m_ring.begin(), m_ring.end(), 0);
    m_writePos = 0;
    m_readPos = 0;
}

RingBuffer::StoreResult RingBuffer::store(QByteArrayView bytes)
{
    StoreResult result;
    const char* src = bytes.data();
    int n = int(bytes.size());
    int w = m_writePos < 0 ? 0 : m_writePos;
    // Too long for the tail: when unread bytes lie after the write position, the whole chunk is
    // dropped; otherwise the tail is filled and the rest continues at 0.
    if (w + n > kSize) {
        if (m_readPos > m_writePos) {
            result.dropped = n;
            return result;
        }
        const int first = kSize - m_writePos;
        std::memcpy(m_ring.data() + m_writePos, src, size_t(first));
        result.stored += first;
        src += first;
        n -= first;
        m_writePos = -1;
    }
    if (n == 0)
        return result;
    w = m_writePos < 0 ? 0 : m_writePos;
    // The write may not reach the read position, since equal positions read as empty. Read 100,
    // write 0, 100 bytes: 0 + 100 >= 100, so they are dropped; 99 bytes fit.
    if (m_writePos < m_readPos && w + n >= m_readPos) {
        result.dropped = n;
        return result;
    }
    std::memcpy(m_ring.data() + w, src, size_t(n));
    result.stored += n;
    m_writePos = w + n;
    if (m_writePos == kSize) // filled up to the end: the next byte goes to 0
        m_writePos = -1;
    return result;
}

int RingBuffer::available() const
{
    const int w = m_writePos < 0 ? 0 : m_writePos;
    if (m_readPos == m_writePos)
        return 0;
    if (m_readPos < m_writePos)
        return m_writePos - m_readPos;
    return kSize - m_readPos + w;
}

int RingBuffer::freeSpace() const
{
    // One byte stays reserved once read is past 0, matching store's gap: read 100 and write 100
    // give kSize - 1.
    return qMax(0, kSize - available() - (m_readPos > 0 ? 1 : 0));
}

void RingBuffer::copyOut(int from, int count, char* to) const
{
    const int first = qMin(count, kSize - from);
    std::memcpy(to, m_ring.data() + from, size_t(first));
    if (count > first)
        std::memcpy(to + first, m_ring.data(), size_t(count - first));
}

RingBuffer::Cut RingBuffer::peekLength(int& size) const
{
    const int a = available();
    if (a < kHeaderSize)
        return Cut::Incomplete;
    char length[4];
    // The payload length sits at header offset 8, little-endian, and may be split across the end
    // of the ring.
    copyOut((m_readPos + 8) % kSize, 4, length);
    const qint32 len = qFromLittleEndian<qint32>(length);
    if (len < 0 || len > kMaxPayload)
        return Cut::BadLength;
    size = len + kHeaderSize;
    return size > a ? Cut::Incomplete : Cut::Packet;
}

void RingBuffer::advance(int size)
{
    m_readPos += size;
    if (m_readPos >= kSize) {
        m_readPos -= kSize;
        // Read caught up with a write that wrapped to 0: the ring is empty, not full.
        if (m_writePos == -1 && m_readPos == 0)
            m_writePos = 0;
    }
}

RingBuffer::Cut RingBuffer::takePacket(QByteArray& packet)
{
    int size = 0;
    const Cut cut = peekLength(size);
    if (cut != Cut::Packet)
        return cut;
    packet.resize(size);
    copyOut(m_readPos, size, packet.data());
    advance(size);
    return Cut::Packet;
}

RingBuffer::Cut RingBuffer::takePacket(Packet& packet)
{
    const int a = available();
    if (a < kHeaderSize)
        return Cut::Incomplete;
    // Most headers lie in one piece: read them in place instead of copying them out first.
    char split[kHeaderSize];
    const char* raw = m_ring.data() + m_readPos;
    if (m_readPos + kHeaderSize > kSize) {
        copyOut(m_readPos, kHeaderSize, split);
        raw = split;
    }
    const PacketHeader header = PacketHeader::readFrom(raw);
    if (header.PayloadLength < 0 || header.PayloadLength > kMaxPayload)
        return Cut::BadLength;
    const int size = header.PayloadLength + kHeaderSize;
    if (size > a)
        return Cut::Incomplete;
    packet.header = header;
    packet.payload.resize(header.PayloadLength);
    if (header.PayloadLength > 0)
        copyOut((m_readPos + kHeaderSize) % kSize, header.PayloadLength, packet.payload.data());
    advance(size);
    return Cut::Packet;
}

void RingBuffer::discardUnread()
{
    // Read jumps to the write position (a wrapped -1 counts as 0), so both are equal and the ring
    // reads as empty; the old bytes stay but are never cut.
    m_readPos = m_writePos < 0 ? 0 : m_writePos;
    m_writePos = m_readPos;
}

} // namespace zorvan
