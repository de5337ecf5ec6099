#pragma once
// The receive ring: bytes are stored as they arrive and whole packets are cut out in order.
// A write position of -1 means "wrapped, nothing written at 0 yet", which tells a full ring
// (read 0, write -1) apart from an empty one.

#include "wire.h"

#include <QByteArrayView>
#include <vector>

namespace zorvan {

class RingBuffer
{
public:
    static constexpr int kSize = 65530;

    struct StoreResult
    {
        int stored = 0;
        int dropped = 0; // > 0: the ring overflowed and these bytes were lost
    };

    enum class Cut { Packet, Incomplete, BadLength };

    RingBuffer();
    void reset();

    StoreResult store(QByteArrayView bytes);
    int available() const;
    // Bytes that store() can take right now without losing any.
    int freeSpace() const;
    // Copies the next whole packet out (header first) and advances past it. BadLength: the packet
    // at the read position announces a payload outside 0..65000; nothing is consumed.
    Cut takePacket(QByteArray& packet);
    // The same, straight into a packet. Reusing one Packet across calls costs no allocation
    // unless a receiver kept a copy of the previous payload (then it detaches).
    Cut takePacket(Packet& packet);
    // Forgets every unread byte.
    void discardUnread();

    int writePos() const { return m_writePos; }
    int readPos() const { return m_readPos; }

private:
    Cut peekLength(int& size) const;
    void advance(int size);
    void copyOut(int from, int count, char* to) const;

    std::vector<char> m_ring;
    int m_writePos = 0;
    int m_readPos = 0;
};

} // namespace zorvan
