#pragma once
// The land's web site over HTTP, next to the game port, for the clients' portal window. Built on
// Qt's HTTP server module when the build has it; without it isAvailable() is false and listen()
// never succeeds, and the game server runs on without its web site.

#include <QHostAddress>
#include <QObject>
#include <memory>

namespace zorvan::server {

class LocalServer;

class PortalServer : public QObject
{
    Q_OBJECT
public:
    explicit PortalServer(LocalServer& server, QObject* parent = nullptr);
    ~PortalServer() override;

    static bool isAvailable();
    // The bound port (port 0 picks a free one), or 0 when it cannot listen.
    quint16 listen(const QHostAddress& address, quint16 port);
    quint16 port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zorvan::server
