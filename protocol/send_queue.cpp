#include "send_queue.h"

namespace zorvan {

void SendQueue::push(QByteArray packet, bool isAck)
{
    if (isAck)
        m_items.push_front(std::move(packet));
    else
        m_items.push_back(std::move(packet));
}

QByteArray SendQueue::takeFirst()
{
    QByteArray p = std::move(m_items.front());
    m_items.pop_front();
    return p;
}

qint16 SequenceCounter::NextSequence()
{
    int next = int(m_value) + 1;
    if (next > 32767 || next <= 0)
        next = 1;
    m_value = qint16(next);
    return m_value;
}

} // namespace zorvan
