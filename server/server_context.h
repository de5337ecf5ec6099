#pragma once
// What every subsystem of the local server shares: the connections and who is on line under
// which nick, sending to one or to everyone, the rate buckets, the security log, and the one
// write transaction of an event-loop turn. The subsystems' handlers hold a reference to it and
// to nothing of each other's but what they call.

#include "connection_guard.h"
#include "list_broadcasts.h"
#include "member_store.h"
#include "password_hash.h"
#include "rate_limits.h"
#include "results_store.h"
#include "security_log.h"
#include "server_connection.h"
#include "server_limits.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

namespace zorvan::server {

struct ServerOptions
{
    int passwordIterations = PasswordHash::kDefaultIterations;
    int historySize = 50; // lines kept for HistPrihlas
    qint64 maxBacklog = ServerConnection::kDefaultMaxBacklog;
    std::function<bool()> coin; // which side moves first; fair by default
    // A new database gets a welcome letter, news, two sample members and a few of their results.
    bool seedSamples = false;
    // What one client may ask of the server (connections, login attempts, rates).
    ServerLimits limits;
    // Gather each member's packets of one event-loop turn into one write; off: one write per packet.
    bool coalesceWrites = true;
    // Where the security log goes: a file path, "-" for standard error, empty for nowhere.
    QString securityLog;
    // How long a match waits for a player whose connection was lost; 0: it ends at once.
    int matchGraceSeconds = 60;
};

class ServerContext : public QObject
{
    Q_OBJECT
public:
    ServerContext(const ServerOptions& options, MemberStore& members, ResultsStore& results, QObject* parent = nullptr);

    const ServerOptions& options() const { return m_options; }
    const ServerLimits& limits() const { return m_options.limits; }
    MemberStore& members() { return m_members; }
    ResultsStore& results() { return m_results; }
    RateLimits& rates() { return m_rates; }
    SecurityLog& security() { return m_security; }
    ConnectionGuard& guard() { return m_guard; }
    const ConnectionGuard& guard() const { return m_guard; }

    QList<ServerConnection*>& connections() { return m_connections; }
    const QList<ServerConnection*>& connections() const { return m_connections; }
    const QHash<qint32, ServerConnection*>& onlineMap() const { return m_online; }
    QList<ServerConnection*> onlineList() const { return m_online.values(); }
    void setOnline(qint32 member, ServerConnection* c) { m_online.insert(member, c); }
    void setOffline(qint32 member) { m_online.remove(member); }
    void clearOnline() { m_online.clear(); }

    ServerConnection* online(qint32 member) const { return m_online.value(member, nullptr); }
    ServerConnection* findByNick(QByteArrayView nick) const;
    QByteArray nickOf(qint32 member) const;
    qint16 pictureOf(qint32 member) const;

    void broadcast(qint16 type, const QByteArray& payload);
    void sendMessageBox(ServerConnection* c, const QString& text);

    // Whole lists (Klienti, Suboje) everyone on line sees: built by whoever owns them, sent at most
    // once per turn when writes are coalesced.
    void setListPayload(std::function<QByteArray(qint16)> payload) { m_listPayload = std::move(payload); }
    void listChanged(qint16 type);

    // Writes of one event-loop turn share one transaction, committed when the turn is over (or
    // before any other write, which may use a transaction of its own).
    void batchWrites();
    void commitWrites();
    bool batchOpen() const { return m_batchOpen; }

    // A stored result or a changed nick makes every built table stale.
    void resultsChanged() { ++m_resultsGeneration; }
    quint64 resultsGeneration() const { return m_resultsGeneration; }

private:
    void sendList(qint16 type);

    const ServerOptions& m_options;
    MemberStore& m_members;
    ResultsStore& m_results;
    RateLimits m_rates{m_options.limits};
    SecurityLog m_security;
    ConnectionGuard m_guard{m_options.limits};
    QList<ServerConnection*> m_connections;
    QHash<qint32, ServerConnection*> m_online;
    std::function<QByteArray(qint16)> m_listPayload;
    ListBroadcasts m_lists;
    bool m_batchOpen = false;
    quint64 m_resultsGeneration = 1;
};

} // namespace zorvan::server
