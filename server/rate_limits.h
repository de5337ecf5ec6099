#pragma once
// Token buckets per member for what costs others time or the server disk: chat lines, new groups,
// complaints and letters. A member over a limit is told once in a while, not at every refused line.

#include "server_limits.h"

#include <QElapsedTimer>
#include <QHash>

namespace zorvan::server {

class RateLimits
{
public:
    enum Kind
    {
        Chat,
        Groups,
        Complaints,
        Mail,
        KindCount
    };

    explicit RateLimits(const ServerLimits& limits);

    // True when the member may do one more of this kind now (and counts it).
    bool take(qint32 member, Kind kind);
    // True when a take would succeed, without counting.
    bool available(qint32 member, Kind kind);
    // True at most once per notice period: whether to tell the member it was refused.
    bool shouldTell(qint32 member, Kind kind);

private:
    struct Bucket
    {
        double tokens = 0;
        qint64 at = -1;
        qint64 toldAt = -1;
    };
    Bucket& bucket(qint32 member, Kind kind);
    const RateLimit& limit(Kind kind) const { return m_limits[kind]; }

    RateLimit m_limits[KindCount];
    QElapsedTimer m_clock;
    QHash<quint64, Bucket> m_buckets;
};

} // namespace zorvan::server
