/*
 * Assembles the server: it owns the TCP listener, the shared ServerContext and the subsystem
 * handlers, and routes each packet to them. The constructor wires the list payload builder, the
 * route table and the security log. openDatabase() opens the member store first, then every other
 * store on the same connection name. After that it upgrades the schema, optionally seeds sample
 * content and finally starts the table worker. New sockets pass the connection guard before being
 * routed. Closed connections are removed from each handler and deleted later.
 */
#include "local_server.h"

#include "database_schema.h"

#include <QTcpSocket>
#include <algorithm>

namespace zorvan::server {

LocalServer::LocalServer(ServerOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_members(m_options.passwordIterations)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalServer::onNewConnection);
    m_context.setListPayload([this](qint16 type) {
        // Msg::Klienti builds the member list; any other type builds the match list.
        return type == Msg::Klienti ? m_memberHandler.memberListPayload() : m_matches.matchListPayload();
    });
    buildRoutes();
    QString error;
    if (!m_context.security().open(m_options.securityLog, &error))
        qWarning("security log %s: %s", qPrintable(m_options.securityLog), qPrintable(error));
}

LocalServer::~LocalServer()
{
    close();
}

bool LocalServer::openDatabase(const QString& path, QString* error)
{
    m_databaseAddress = path;
    // The member store must open first, because the other stores reuse its connection name.
    if (!m_members.open(path, error))
        return false;
    const QString connection = m_members.connectionName();
    if (!m_mail.box().open(connection, error) || !m_results.open(connection, error) ||
        !m_land.solo().open(connection, error) || !m_land.news().open(connection, error) ||
        !m_land.rounds().open(connection, error) || !m_land.polls().open(connection, error))
        return false;
    if (!m_land.puzzles().open(connection, m_options.seedSamples, error))
        return false;
    if (!m_land.quiz().open(connection, error))
        return false;
    // The schema upgrade runs after every store has created its own tables.
    if (!DatabaseSchema::upgrade(connection, error))
        return false;
    if (m_options.seedSamples && !(seedLand(error) && m_land.quiz().seedSamples(error)))
        return false;
    // The table worker starts last, with the same path, once the schema is complete.
    m_tables.startWorker(path);
    return true;
}

quint16 LocalServer::listen(const QHostAddress& address, quint16 port)
{
    // Listening again closes the previous listener first, so only one port is bound.
    if (m_server.isListening())
        m_server.close();
    return m_server.listen(address, port) ? m_server.serverPort() : 0;
}

void LocalServer::close()
{
    m_server.close();
    // Pending writes are committed before the worker stops and the connections go.
    m_context.commitWrites();
    m_tables.stopWorker();
    const QList<ServerConnection*> all = m_context.connections();
    m_context.connections().clear();
    m_context.clearOnline();
    for (ServerConnection* c : all) {
        // Cutting the connection's signals to this object first keeps onClosed from running for
        // connections deleted here.
        disconnect(c, nullptr, this, nullptr);
        delete c;
    }
}

int LocalServer::awaitingAcks() const
{
    const QList<ServerConnection*>& all = m_context.connections();
    return int(std::count_if(all.begin(), all.end(), [](const ServerConnection* c) { return c->awaitsAck(); }));
}

void LocalServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto* c = new ServerConnection(socket, this);
        c->setMaxBacklog(m_options.maxBacklog);
        c->setCoalescing(m_options.coalesceWrites);
        // The count includes the connection being admitted.
        if (!m_context.guard().admit(c, int(m_context.connections().size()) + 1)) {
            m_context.security().note("refused-connection", c->peerAddress(), {});
            // A refused connection is deleted before any of its signals are connected, so it never
            // reaches dispatch or onClosed.
            delete c;
            continue;
        }
        connect(c, &ServerConnection::packetReceived, this, &LocalServer::dispatch);
        connect(c, &ServerConnection::closed, this, &LocalServer::onClosed);
        m_context.connections().append(c);
    }
}

void LocalServer::onClosed(ServerConnection* c)
{
    if (c->dropReason())
        m_context.security().note("dropped", c->peerAddress(), c->nick(), QString::fromLatin1(c->dropReason()));
    m_memberHandler.logOut(c, true);
    m_context.guard().forget(c);
    m_mail.forget(c);
    m_tables.forget(c);
    m_context.connections().removeOne(c);
    // deleteLater is used because the closed signal came from this connection itself.
    c->deleteLater();
}

} // namespace zorvan::server
