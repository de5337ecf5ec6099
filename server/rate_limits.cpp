#include "rate_limits.h"

namespace zorvan::server {

namespace {
constexpr qint64 kNoticeEveryMs = 10000;
} // namespace

RateLimits::RateLimits(const ServerLimits& limits)
    : m_limits{limits.chat, limits.groups, limits.complaints, limits.mail}
{
    m_clock.start();
}

RateLimits::Bucket& RateLimits::bucket(qint32 member, Kind kind)
{
    const quint64 key = (quint64(quint32(member)) << 8) | quint64(kind);
    Bucket& b = m_buckets[key];
    const RateLimit& l = limit(kind);
    const qint64 now = m_clock.elapsed();
    if (b.at < 0) {
        b.tokens = l.burst;
    } else {
        b.tokens = qMin<double>(l.burst, b.tokens + double(now - b.at) / l.refillMs);
    }
    b.at = now;
    return b;
}

bool RateLimits::available(qint32 member, Kind kind)
{
    return !limit(kind).enabled() || bucket(member, kind).tokens >= 1.0;
}

bool RateLimits::take(qint32 member, Kind kind)
{
    if (!limit(kind).enabled())
        return true;
    Bucket& b = bucket(member, kind);
    if (b.tokens < 1.0)
        return false;
    b.tokens -= 1.0;
    return true;
}

bool RateLimits::shouldTell(qint32 member, Kind kind)
{
    Bucket& b = bucket(member, kind);
    const qint64 now = m_clock.elapsed();
    if (b.toldAt >= 0 && now - b.toldAt < kNoticeEveryMs)
        return false;
    b.toldAt = now;
    return true;
}

} // namespace zorvan::server
