#include "list_broadcasts.h"

namespace zorvan::server {

ListBroadcasts::ListBroadcasts(std::function<void(qint16)> send, QObject* parent)
    : QObject(parent), m_send(std::move(send))
{
}

void ListBroadcasts::mark(qint16 type)
{
    if (!m_dirty.contains(type))
        m_dirty.append(type);
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, &ListBroadcasts::flush, Qt::QueuedConnection);
}

void ListBroadcasts::flush()
{
    m_queued = false;
    const QList<qint16> dirty = std::exchange(m_dirty, {});
    for (const qint16 type : dirty)
        m_send(type);
}

} // namespace zorvan::server
