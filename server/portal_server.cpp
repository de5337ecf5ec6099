#include "portal_server.h"

#include "local_server.h"
#include "portal_pages.h"
#include "server_connection.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace zorvan::server {

struct PortalServer::Connection
{
    QByteArray address;
    QByteArray buffer;
    QTimer* idle = nullptr; // a child of the socket: it goes with it
};

namespace {

QByteArray statusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
    }
}

// The header value of name in a request head (first match), trimmed; null when absent.
QByteArray header(const QList<QByteArray>& lines, const QByteArray& name)
{
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// What the client still sends after the last answer is read and thrown away for a moment, so that
// closing does not reset the connection before the client has read that answer.
constexpr qint64 kLingerBytes = 1024 * 1024;
constexpr int kLingerMs = 2000;

void linger(QTcpSocket* socket)
{
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kLingerMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    auto finish = [socket] {
#ifdef Q_OS_UNIX
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
#else
        socket->disconnectFromHost();
#endif
        auto discarded = std::make_shared<qint64>(0);
        auto drain = [socket, discarded] {
            *discarded += socket->read(64 * 1024).size();
            if (*discarded > kLingerBytes)
                socket->abort();
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, drain);
        drain();
    };
    if (socket->bytesToWrite() == 0) {
        finish();
        return;
    }
    auto done = std::make_shared<bool>(false);
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, finish, done] {
        if (!*done && socket->bytesToWrite() == 0) {
            *done = true;
            finish();
        }
    });
}

} // namespace

PortalServer::PortalServer(LocalServer& server, QObject* parent)
    : QObject(parent), m_server(server), m_pages(std::make_unique<PortalPages>(server)),
      m_listener(std::make_unique<QTcpServer>())
{
    connect(m_listener.get(), &QTcpServer::newConnection, this, &PortalServer::onNewConnection);
}

PortalServer::~PortalServer()
{
    const auto sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket* s : sockets) {
        s->disconnect(this);
        s->abort();
        delete s;
    }
}

quint16 PortalServer::listen(const QHostAddress& address, quint16 port)
{
    if (m_listener->isListening())
        m_listener->close();
    return m_listener->listen(address, port) ? m_listener->serverPort() : 0;
}

quint16 PortalServer::port() const
{
    return m_listener->serverPort();
}

void PortalServer::onNewConnection()
{
    const ServerLimits& limits = m_server.limits();
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        const QByteArray address = ServerConnection::addressKeyOf(socket->peerAddress());
        const bool full = limits.maxWebConnections > 0 && int(m_connections.size()) >= limits.maxWebConnections;
        if (full || (limits.maxWebPerAddress > 0 && m_perAddress.value(address) >= limits.maxWebPerAddress)) {
            m_server.securityLog().note("web-refused", socket->peerAddress(), {},
                                        full ? QStringLiteral("all-web-connections-busy")
                                             : QStringLiteral("too-many-from-address"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Qt reads no further than this ahead of us: a body nobody asked for stays in the
        // sender's kernel, not in our memory.
        socket->setReadBufferSize(qMax(256, limits.maxWebHeaderBytes) + 4);
        auto c = std::make_shared<Connection>();
        c->address = address;
        ++m_perAddress[address];
        m_connections.insert(socket, c);
        // A request must be complete within the idle time from its first byte (or from the
        // last answer): a trickle of bytes does not keep it open.
        c->idle = new QTimer(socket);
        c->idle->setSingleShot(true);
        if (limits.webIdleMs > 0) {
            c->idle->setInterval(limits.webIdleMs);
            connect(c->idle, &QTimer::timeout, this, [this, socket] { close(socket, "idle"); });
            c->idle->start();
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { close(socket, nullptr); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void PortalServer::close(QTcpSocket* socket, const char* why)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    const std::shared_ptr<Connection> c = it.value();
    m_connections.erase(it);
    c->idle->stop();
    c->idle->disconnect(this);
    if (auto a = m_perAddress.find(c->address); a != m_perAddress.end() && --a.value() <= 0)
        m_perAddress.erase(a);
    if (why)
        m_server.securityLog().note("web-dropped", socket->peerAddress(), {}, QString::fromLatin1(why));
    socket->disconnect(this);
    if (why || socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // What was answered still goes out; nothing more is read.
    linger(socket);
}

void PortalServer::onReadyRead(QTcpSocket* socket)
{
    const auto it = m_connections.constFind(socket);
    if (it == m_connections.cend())
        return;
    const std::shared_ptr<Connection> c = it.value();
    const ServerLimits& limits = m_server.limits();
    const int room = qMax(256, limits.maxWebHeaderBytes);
    while (m_connections.contains(socket)) {
        // Never more than one head's room in memory.
        if (socket->bytesAvailable() > 0 && c->buffer.size() < room + 4)
            c->buffer += socket->read(room + 4 - c->buffer.size());
        const qsizetype end = c->buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (c->buffer.size() > room) {
                m_server.securityLog().note("web-refused", socket->peerAddress(), {}, QStringLiteral("header-too-large"));
                reply(socket, 431, {}, {}, false, false);
                close(socket, nullptr);
            }
            return;
        }
        const QByteArray head = c->buffer.left(end);
        c->buffer.remove(0, end + 4);
        if (!answer(socket, head)) {
            close(socket, nullptr);
            return;
        }
        if (limits.webIdleMs > 0)
            c->idle->start(); // the next request has the whole idle time again
    }
}

bool PortalServer::answer(QTcpSocket* socket, const QByteArray& head)
{
    const ServerLimits& limits = m_server.limits();
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    if (request.size() != 3 || !request.at(2).startsWith("HTTP/1.")) {
        reply(socket, 400, {}, {}, false, false);
        return false;
    }
    const QByteArray& method = request.at(0);
    const QByteArray& target = request.at(1);
    const bool isHead = method == "HEAD";
    if (method != "GET" && !isHead) {
        reply(socket, 405, {}, {}, false, false);
        m_server.securityLog().note("web-refused", socket->peerAddress(), {}, QStringLiteral("method"));
        return false;
    }
    if (limits.maxWebUrlBytes > 0 && target.size() > limits.maxWebUrlBytes) {
        reply(socket, 414, {}, {}, false, false);
        m_server.securityLog().note("web-refused", socket->peerAddress(), {}, QStringLiteral("url-too-long"));
        return false;
    }
    // A GET has no body: one announced is refused before a byte of it is read.
    const QByteArray length = header(lines, "content-length");
    if (!header(lines, "transfer-encoding").isNull() || (!length.isNull() && length != "0")) {
        reply(socket, 413, {}, {}, false, false);
        m_server.securityLog().note("web-refused", socket->peerAddress(), {}, QStringLiteral("request-body"));
        return false;
    }
    if (!m_server.allowPage(socket->peerAddress())) {
        reply(socket, 429, {}, {}, false, false);
        return false;
    }
    const bool keep = request.at(2) == "HTTP/1.1" && header(lines, "connection").toLower() != "close";
    const QUrl url = QUrl::fromEncoded(target);
    const PortalPages::Page page = m_pages->page(url.path());
    reply(socket, page.status, page.mimeType, page.body, isHead, keep);
    return keep;
}

void PortalServer::reply(QTcpSocket* socket, int status, const QByteArray& mime, const QByteArray& body, bool head,
                         bool keep)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
    if (!mime.isEmpty())
        out += "Content-Type: " + mime + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += keep ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!head)
        out += body;
    socket->write(out);
}

} // namespace zorvan::server
