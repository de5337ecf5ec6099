#include "portal_server.h"

#include "portal_pages.h"

#ifdef ZORVAN_HAVE_HTTPSERVER
#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#endif

namespace zorvan::server {

#ifdef ZORVAN_HAVE_HTTPSERVER

namespace {

class Site : public QAbstractHttpServer
{
public:
    explicit Site(LocalServer& server) : m_pages(server) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        QHttpServerResponder responder = makeResponder(request, socket);
        const auto method = request.method();
        if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head) {
            responder.write(QHttpServerResponder::StatusCode::MethodNotAllowed);
            return true;
        }
        const PortalPages::Page page = m_pages.page(request.url().path());
        responder.write(method == QHttpServerRequest::Method::Head ? QByteArray() : page.body, page.mimeType,
                        QHttpServerResponder::StatusCode(page.status));
        return true;
    }

    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    PortalPages m_pages;
};

} // namespace

struct PortalServer::Impl
{
    explicit Impl(LocalServer& server) : site(server) {}
    Site site;
    quint16 port = 0;
};

PortalServer::PortalServer(LocalServer& server, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>(server))
{
}

bool PortalServer::isAvailable()
{
    return true;
}

quint16 PortalServer::listen(const QHostAddress& address, quint16 port)
{
    d->port = d->site.listen(address, port);
    return d->port;
}

#else

struct PortalServer::Impl
{
    quint16 port = 0;
};

PortalServer::PortalServer(LocalServer&, QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {}

bool PortalServer::isAvailable()
{
    return false;
}

quint16 PortalServer::listen(const QHostAddress&, quint16)
{
    return 0;
}

#endif

PortalServer::~PortalServer() = default;

quint16 PortalServer::port() const
{
    return d->port;
}

} // namespace zorvan::server
