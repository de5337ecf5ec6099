#include "rate_limits.h"

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace zorvan::server {

void yieldToGameThread()
{
#ifdef Q_OS_LINUX
    // On Linux each thread has its own nice value.
    thread_local const bool done = setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10) == 0;
    Q_UNUSED(done);
#endif
}

namespace {
// Address buckets kept before full ones are swept out.
constexpr int kAddressRoom = 20000;
} // namespace

RateLimits::RateLimits(const ServerLimits& limits)
    : m_limits{limits.chat,      limits.groups, limits.complaints, limits.mail,
               limits.results,   limits.hangman, limits.boardTakes, limits.relays,
               limits.votes,     limits.quizWrites, limits.reads,   limits.pages},
      m_addressMultiple(qMax(1, limits.addressMultiple))
{
    m_clock.start();
}

const char* RateLimits::name(Kind kind)
{
    static const char* const names[KindCount] = {"chat",  "groups",  "complaints", "mail",
                                                 "results", "hangman", "board-takes", "relays",
                                                 "votes", "quiz-writes", "reads", "pages"};
    return kind >= 0 && kind < KindCount ? names[kind] : "?";
}

void RateLimits::refill(Bucket& b, const RateLimit& l, qint64 now) const
{
    if (b.at < 0)
        b.tokens = l.burst;
    else
        b.tokens = qMin<double>(l.burst, b.tokens + double(now - b.at) / l.refillMs);
    b.at = now;
}

RateLimits::Verdict RateLimits::take(qint32 member, const QByteArray& address, Kind kind)
{
    const RateLimit& l = m_limits[kind];
    if (!l.enabled())
        return Verdict::Allowed;
    const qint64 now = m_clock.elapsed();
    Bucket* own = nullptr;
    if (member >= 0) {
        own = &m_members[(quint64(quint32(member)) << 8) | quint64(kind)];
        refill(*own, l, now);
    }
    Bucket* shared = nullptr;
    // An address carries a whole school: it may do what several members may.
    const RateLimit wide{l.burst * m_addressMultiple, qMax(1, l.refillMs / m_addressMultiple)};
    if (!address.isEmpty()) {
        if (m_addresses.size() >= kAddressRoom)
            prune(now);
        shared = &m_addresses[address + char('a' + kind)];
        refill(*shared, member >= 0 ? wide : l, now);
    }
    const bool room = (!own || own->tokens >= 1.0) && (!shared || shared->tokens >= 1.0);
    if (room) {
        for (Bucket* b : {own, shared}) {
            if (b) {
                b->tokens -= 1.0;
                b->told = false;
            }
        }
        return Verdict::Allowed;
    }
    // One notice per burst: until a request passes again, further drops are silent.
    Bucket* full = own && own->tokens < 1.0 ? own : shared;
    if (full->told)
        return Verdict::Dropped;
    full->told = true;
    return Verdict::DroppedTell;
}

void RateLimits::forgetMember(qint32 member)
{
    for (int k = 0; k < KindCount; ++k) {
        const auto it = m_members.constFind((quint64(quint32(member)) << 8) | quint64(k));
        // A bucket that is not full still remembers a burst: keep it, or a new login would reset it.
        if (it != m_members.cend() && it->tokens >= m_limits[k].burst)
            m_members.erase(it);
    }
}

void RateLimits::prune(qint64 now)
{
    m_addresses.removeIf([this, now](const auto& it) {
        const Kind kind = Kind(it.key().back() - 'a');
        const RateLimit& l = m_limits[qBound(0, int(kind), KindCount - 1)];
        return l.refillMs <= 0 || it.value().tokens + double(now - it.value().at) / qMax(1, l.refillMs) >= l.burst;
    });
    if (m_addresses.size() >= kAddressRoom)
        m_addresses.clear(); // a flood of fresh addresses: forgetting beats growing without end
}

} // namespace zorvan::server
