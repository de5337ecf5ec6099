#include "connection_guard.h"

#include "server_connection.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace zorvan::server {

namespace {

QByteArray addressKey(const QHostAddress& a)
{
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString().toLatin1() : a.toString().toLatin1();
}

} // namespace

int ConnectionGuard::descriptorBudget()
{
    // Descriptors for the database, its journal, the listeners and the web site.
    constexpr int kReserve = 24;
    constexpr int kCeiling = 20000;
#ifdef Q_OS_UNIX
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
        return int(qBound<rlim_t>(8, rl.rlim_cur > kReserve ? rl.rlim_cur - kReserve : 8, kCeiling));
#endif
    return kCeiling;
}

ConnectionGuard::ConnectionGuard(const ServerLimits& limits, QObject* parent) : QObject(parent), m_limits(limits)
{
    // The web site's connections have their own share of the descriptors.
    m_maxConnections = limits.maxConnections > 0 ? limits.maxConnections
                                                 : qMax(8, descriptorBudget() - qMax(0, limits.maxWebConnections));
    m_maxPending = limits.maxPending > 0 ? limits.maxPending : qMax(4, m_maxConnections / 2);
    if (limits.loginDeadlineMs > 0) {
        m_sweep.setInterval(qBound(50, limits.loginDeadlineMs / 10, 1000));
        connect(&m_sweep, &QTimer::timeout, this, &ConnectionGuard::sweep);
        m_sweep.start();
    }
}

ServerConnection* ConnectionGuard::oldestPending() const
{
    ServerConnection* oldest = nullptr;
    quint64 order = 0;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (it.key()->isClosing())
            continue;
        if (!oldest || it.value() < order) {
            oldest = it.key();
            order = it.value();
        }
    }
    return oldest;
}

bool ConnectionGuard::admit(ServerConnection* c, int total)
{
    const QByteArray address = addressKey(c->peerAddress());
    if (m_limits.maxPendingPerAddress > 0 && m_pendingByAddress.value(address) >= m_limits.maxPendingPerAddress)
        return false;
    // Full: an idle newcomer may take the place of the oldest idle one, never a member's.
    if (total > m_maxConnections || int(m_pending.size()) >= m_maxPending) {
        ServerConnection* oldest = oldestPending();
        if (!oldest)
            return false;
        oldest->drop("made-room");
        forget(oldest);
    }
    loggedOut(c);
    return true;
}

void ConnectionGuard::loggedIn(ServerConnection* c)
{
    forget(c);
}

void ConnectionGuard::loggedOut(ServerConnection* c)
{
    if (m_pending.contains(c))
        return;
    m_pending.insert(c, ++m_arrivals);
    ++m_pendingByAddress[addressKey(c->peerAddress())];
}

void ConnectionGuard::forget(ServerConnection* c)
{
    if (!m_pending.remove(c))
        return;
    const QByteArray address = addressKey(c->peerAddress());
    auto it = m_pendingByAddress.find(address);
    if (it != m_pendingByAddress.end() && --it.value() <= 0)
        m_pendingByAddress.erase(it);
}

void ConnectionGuard::sweep()
{
    QList<ServerConnection*> late;
    // A connection whose login is being hashed (or waits out its backoff) sent it in time: the
    // wait is the server's. It is closed after its answer if that answer does not log it in.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        if (it.key()->idleLoginMs() >= m_limits.loginDeadlineMs && !it.key()->isHeld())
            late.append(it.key());
    for (ServerConnection* c : late) {
        c->drop("login-deadline");
        forget(c);
    }
}

} // namespace zorvan::server
