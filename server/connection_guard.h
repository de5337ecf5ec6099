#pragma once
// Keeps idle sockets from crowding members out. A connection that has not logged in is pending:
// it is closed after the login deadline, an address may hold only a few pending ones, and when
// the pending ones fill their share the oldest makes room for the newcomer. Logged-in members
// count only toward the total, which stays below the process's descriptor limit.

#include "server_limits.h"

#include <QHash>
#include <QObject>
#include <QTimer>

namespace zorvan::server {

class ServerConnection;

class ConnectionGuard : public QObject
{
    Q_OBJECT
public:
    explicit ConnectionGuard(const ServerLimits& limits, QObject* parent = nullptr);

    // A new connection, already counted in total; false: refuse it (the caller closes it).
    bool admit(ServerConnection* c, int total);
    void loggedIn(ServerConnection* c);
    void loggedOut(ServerConnection* c);
    void forget(ServerConnection* c);

    int maxConnections() const { return m_maxConnections; }
    int maxPending() const { return m_maxPending; }
    int pendingCount() const { return int(m_pending.size()); }
    // The total the descriptor limit allows, leaving room for the database and the listeners.
    static int descriptorBudget();

private:
    void sweep();
    ServerConnection* oldestPending() const;

    ServerLimits m_limits;
    int m_maxConnections = 0;
    int m_maxPending = 0;
    QHash<ServerConnection*, quint64> m_pending; // connection -> order of arrival
    QHash<QByteArray, int> m_pendingByAddress;
    quint64 m_arrivals = 0;
    QTimer m_sweep;
};

} // namespace zorvan::server
