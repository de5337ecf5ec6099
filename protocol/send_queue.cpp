/*
 * Keeps outgoing packets in a deque, each with an optional ticket, and counts outgoing sequence
 * numbers.
 */
#include "send_queue.h"

namespace zorvan {

void SendQueue::push(QByteArray packet, bool isAck, quint64 ticket)
{
    // Acks go to the front, so the latest ack pushed is sent before earlier ones.
    if (isAck)
        m_items.push_front({std::move(packet), ticket});
    else
        m_items.push_back({std::move(packet), ticket});
}

QByteArray SendQueue::takeFirst(quint64* ticket)
{
    Item item = std::move(m_items.front());
    m_items.pop_front();
    if (ticket)
        *ticket = item.ticket;
    return std::move(item.packet);
}

QList<quint64> SendQueue::tickets() const
{
    QList<quint64> out;
    for (const Item& item : m_items)
        if (item.ticket)
            out.append(item.ticket);
    return out;
}

qint16 SequenceCounter::NextSequence()
{
    // Computed in int so that 32767 + 1 wraps to 1 instead of overflowing qint16.
    int next = int(m_value) + 1;
    if (next > 32767 || next <= 0)
        next = 1;
    m_value = qint16(next);
    return m_value;
}

} // namespace zorvan
