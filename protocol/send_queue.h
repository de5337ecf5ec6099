#pragma once
// Packets waiting to be sent; an acknowledgement jumps to the head so it is never stuck behind bulk data.

#include <QByteArray>
#include <QList>
#include <deque>

namespace zorvan {

class SendQueue
{
public:
    // ticket: non-zero for a packet whose fate its sender wants to hear about (see TSession).
    void push(QByteArray packet, bool isAck, quint64 ticket = 0);
    bool isEmpty() const { return m_items.empty(); }
    int size() const { return int(m_items.size()); }
    QByteArray takeFirst(quint64* ticket = nullptr);
    const QByteArray& first() const { return m_items.front().packet; }
    // The tickets of the packets still waiting, in queue order.
    QList<quint64> tickets() const;
    void clear() { m_items.clear(); }

private:
    struct Item
    {
        QByteArray packet;
        quint64 ticket = 0;
    };
    std::deque<Item> m_items;
};

// The process' outgoing sequence counter: 1..32767, never 0 or negative; the first call gives 2.
class SequenceCounter
{
public:
    qint16 NextSequence();
    void reset(qint16 value = 1) { m_value = value; }
    qint16 current() const { return m_value; }

private:
    qint16 m_value = 1;
};

} // namespace zorvan
