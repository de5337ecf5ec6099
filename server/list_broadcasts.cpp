/*
 * Coalesces whole-list broadcasts so that many changes within one event-loop turn lead to one send
 * per list type. Most types are collected in m_dirty and sent by a single queued flush at the end
 * of the turn. The one throttled type is governed by a token bucket instead. It gains one token
 * per kMinGapMs, up to kBurst, and a single-shot timer sends it when a token is available.
 */
#include "list_broadcasts.h"

namespace zorvan::server {

ListBroadcasts::ListBroadcasts(std::function<void(qint16)> send, qint16 throttledType, QObject* parent)
    : QObject(parent), m_send(std::move(send)), m_throttled(throttledType)
{
    m_timer.setSingleShot(true);
    m_clock.start();
    connect(&m_timer, &QTimer::timeout, this, &ListBroadcasts::sendThrottled);
}

void ListBroadcasts::mark(qint16 type)
{
    if (type == m_throttled) {
        m_throttledDirty = true;
        // While the timer is pending, further marks only set the dirty flag; the one pending send
        // covers them.
        if (m_timer.isActive())
            return;
        const qint64 now = m_clock.elapsed();
        // Refills the bucket for the time elapsed. With 0 tokens and 50 ms passed, tokens become
        // 0.5, so the timer waits (1 − 0.5) × 100 + 1 = 51 ms; with a token or more it fires at
        // once.
        m_tokens = qMin<double>(kBurst, m_tokens + double(now - m_tokensAt) / kMinGapMs);
        m_tokensAt = now;
        m_timer.start(m_tokens >= 1.0 ? 0 : int((1.0 - m_tokens) * kMinGapMs) + 1);
        return;
    }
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
    // Taking the list out before sending means types marked during m_send go into a fresh batch
    // with its own flush.
    const QList<qint16> dirty = std::exchange(m_dirty, {});
    for (const qint16 type : dirty)
        m_send(type);
}

void ListBroadcasts::sendThrottled()
{
    if (!m_throttledDirty)
        return;
    m_throttledDirty = false;
    const qint64 now = m_clock.elapsed();
    // Refills the bucket again and then spends one token for this send.
    m_tokens = qMin<double>(kBurst, m_tokens + double(now - m_tokensAt) / kMinGapMs) - 1.0;
    m_tokensAt = now;
    m_send(m_throttled);
}

} // namespace zorvan::server
