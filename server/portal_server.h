#pragma once
// The land's web site over HTTP, next to the game port, for the clients' portal window. A small
// HTTP/1.1 server of its own on a plain TCP listener, so that it can refuse abuse before it costs
// anything: only GET and HEAD, no request body (refused as soon as its headers say there is one),
// the request line and headers capped, a request that is not complete within the idle time
// closed, a few connections per address and a fixed share of the descriptors in all, pages per
// address rate-limited. It never upgrades a connection to anything else. The teacher's pages under
// /admin/ (AdminSite) are the one exception to "no body": their forms and uploads are read up to a
// fixed size, and their answers may come later (a password being hashed).

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace zorvan::server {

class AdminSite;
class LocalServer;
class PortalPages;

class PortalServer : public QObject
{
    Q_OBJECT
public:
    explicit PortalServer(LocalServer& server, QObject* parent = nullptr);
    ~PortalServer() override;

    // The bound port (port 0 picks a free one), or 0 when it cannot listen.
    quint16 listen(const QHostAddress& address, quint16 port);
    quint16 port() const;
    int connectionCount() const { return int(m_connections.size()); }
    // Off (the default): the teacher's pages answer only peers on this machine.
    void setAdminOpenToNetwork(bool open);

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void close(QTcpSocket* socket, const char* why);
    enum class Next
    {
        Close,
        Keep,
        Wait // a body is being read or an answer is being made: read nothing else meanwhile
    };
    // Answers one complete request head.
    Next answer(QTcpSocket* socket, const QByteArray& head);
    Next answerAdmin(QTcpSocket* socket, const QList<QByteArray>& lines, const QByteArray& method,
                     const QByteArray& target);
    void dispatchAdmin(QTcpSocket* socket);
    // An empty answer with this status, noted in the security log; the connection closes.
    Next refuse(QTcpSocket* socket, int status, const QString& reason);
    void reply(QTcpSocket* socket, int status, const QByteArray& mime, const QByteArray& body, bool head, bool keep,
               const QList<QPair<QByteArray, QByteArray>>& extra = {});

    LocalServer& m_server;
    std::unique_ptr<PortalPages> m_pages;
    std::unique_ptr<AdminSite> m_admin;
    std::unique_ptr<QTcpServer> m_listener;
    QHash<QTcpSocket*, std::shared_ptr<Connection>> m_connections;
    QHash<QByteArray, int> m_perAddress;
};

} // namespace zorvan::server
