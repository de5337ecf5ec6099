#pragma once
// Token buckets for what costs others time or the server disk, per member and per address: one
// pupil, or one machine with many logins, cannot flood the land. Over a limit the request is
// dropped; the member is told once per burst, not at every dropped request.

#include "server_limits.h"

#include <QByteArray>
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
        Results,
        Hangman,
        BoardTakes,
        Relays,
        Votes,
        QuizWrites,
        Reads,
        Pages,
        KindCount
    };

    enum class Verdict
    {
        Allowed,
        Dropped,     // over the limit, the member was told already in this burst
        DroppedTell, // over the limit, first time in this burst: tell the member
    };

    explicit RateLimits(const ServerLimits& limits);

    // Counts one request of this kind by the member (member < 0: by the address alone). Allowed
    // only when both the member's and the address's bucket have room; a refused request uses
    // neither.
    Verdict take(qint32 member, const QByteArray& address, Kind kind);
    // The member (or address) is gone: its buckets can be forgotten once full again.
    void forgetMember(qint32 member);

    static const char* name(Kind kind);

private:
    struct Bucket
    {
        double tokens = 0;
        qint64 at = -1;
        bool told = false;
    };
    void refill(Bucket& b, const RateLimit& l, qint64 now) const;
    void prune(qint64 now);

    RateLimit m_limits[KindCount];
    int m_addressMultiple = 1;
    QElapsedTimer m_clock;
    QHash<quint64, Bucket> m_members;
    QHash<QByteArray, Bucket> m_addresses;
};

} // namespace zorvan::server
