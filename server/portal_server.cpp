/*
 * Serves the portal's HTTP/1.x requests on raw TCP sockets, parsing each request head itself and
 * answering either from PortalPages or, for admin paths, through AdminSite. Each socket maps in
 * m_connections to a shared Connection holding its read buffer, idle timer and any admin request
 * under way. m_perAddress counts open sockets per peer key and stays in step with m_connections
 * only because close() updates both. onReadyRead cuts heads out of the stream, and
 * answer/answerAdmin return a Next telling it whether to close, keep reading, or wait for a body
 * or a late admin reply. A finished socket is either aborted at once or handed to linger so its
 * written answer still reaches the client.
 */
#include "portal_server.h"

#include "admin_site.h"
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

// Per-socket state, held through a shared_ptr so a handler that took a copy keeps it alive after
// close() has erased it from the map.
struct PortalServer::Connection
{
    // The peer key from ServerConnection::addressKeyOf; close() uses it to decrement m_perAddress.
    QByteArray address;
    // Bytes read but not yet used as a head or as admin body; onReadyRead keeps it to one head's
    // room plus the four terminator bytes.
    QByteArray buffer;
    QTimer* idle = nullptr; // a child of the socket: it goes with it
    // A teacher's page being read (its body still coming) or answered.
    bool waiting = false;
    // Admin body bytes still owed; when it reaches 0 the request goes to dispatchAdmin.
    qint64 bodyLeft = 0;
    // The admin request built from the head and body; dispatchAdmin moves it out with
    // std::exchange, leaving it empty.
    AdminSite::Request admin;
};

namespace {

// Reason phrase for the status line; a code with no case here gets "Error", so a status newly
// passed to reply() needs its own case.
QByteArray statusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 409: return "Conflict";
    case 422: return "Unprocessable Content";
    case 500: return "Internal Server Error";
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
    // Starts at 1 to skip the request line; name must already be lowercase, since it is compared
    // with the lowered header name. "Content-Length: 12" with name "content-length" gives "12";
    // later duplicates are ignored.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    // A null array, which callers test with isNull() to tell an absent header from one present but
    // empty.
    return {};
}

// What the client still sends after the last answer is read and thrown away for a moment, so that
// closing does not reset the connection before the client has read that answer.
constexpr qint64 kLingerBytes = 1024 * 1024;
// Upper bound on how long a lingering socket lives once its answer is queued.
constexpr int kLingerMs = 2000;

// Half-closes the socket once its output is flushed, then reads and discards input until the peer
// disconnects, more than kLingerBytes arrive or kLingerMs pass; each path deletes the socket,
// which by then is no longer in m_connections.
void linger(QTcpSocket* socket)
{
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Parented to the socket, so the timer dies with it; if the peer has not gone by then, the
    // socket is aborted.
    QTimer::singleShot(kLingerMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    // On Unix only the write side is shut, so the FIN follows the flushed answer while reading
    // stays possible for the drain.
    auto finish = [socket] {
#ifdef Q_OS_UNIX
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
#else
        socket->disconnectFromHost();
#endif
        // One counter shared by every drain call for this socket.
        auto discarded = std::make_shared<qint64>(0);
        // Reads at most 64 KiB per call; once more than 1 MiB has been discarded in total the peer
        // is aborted.
        auto drain = [socket, discarded] {
            *discarded += socket->read(64 * 1024).size();
            if (*discarded > kLingerBytes)
                socket->abort();
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, drain);
        // Input that arrived before readyRead was connected would otherwise sit unread until more
        // came.
        drain();
    };
    // Nothing left to flush: half-close now rather than wait for a bytesWritten that will not
    // come.
    if (socket->bytesToWrite() == 0) {
        finish();
        return;
    }
    // bytesWritten can fire again after the buffer empties; the flag keeps finish from running,
    // and connecting another drain, more than once.
    auto done = std::make_shared<bool>(false);
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, finish, done] {
        if (!*done && socket->bytesToWrite() == 0) {
            *done = true;
            finish();
        }
    });
}

} // namespace

// The listener is created idle; nothing is accepted until listen() is called.
PortalServer::PortalServer(LocalServer& server, QObject* parent)
    : QObject(parent), m_server(server), m_pages(std::make_unique<PortalPages>(server)),
      m_admin(std::make_unique<AdminSite>(server)), m_listener(std::make_unique<QTcpServer>())
{
    connect(m_listener.get(), &QTcpServer::newConnection, this, &PortalServer::onNewConnection);
}

// Keys are copied and the map cleared first; disconnect(this) stops the abort's disconnected
// signal from reaching close() on an object being destroyed, and the sockets are deleted directly
// because nothing else owns them.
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

// Closing first lets a second call rebind; the port returned is the bound one, so asking for port
// 0 yields the port chosen.
quint16 PortalServer::listen(const QHostAddress& address, quint16 port)
{
    if (m_listener->isListening())
        m_listener->close();
    return m_listener->listen(address, port) ? m_listener->serverPort() : 0;
}

void PortalServer::setAdminOpenToNetwork(bool open)
{
    m_admin->setOpenToNetwork(open);
}

quint16 PortalServer::port() const
{
    return m_listener->serverPort();
}

// Takes every pending connection in one call. A limit of 0 means no limit: with maxWebPerAddress 4
// and four sockets open from one address, a fifth is refused and logged as
// "too-many-from-address"; a full server logs the other reason even if both limits are hit.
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
        // Registered before the timer and handlers are connected, so a close() they trigger finds
        // the entry.
        auto c = std::make_shared<Connection>();
        c->address = address;
        ++m_perAddress[address];
        m_connections.insert(socket, c);
        // A request must be complete within the idle time from its first byte (or from the
        // last answer): a trickle of bytes does not keep it open.
        c->idle = new QTimer(socket);
        c->idle->setSingleShot(true);
        // With webIdleMs 0 the timer is never started, so a connection has no idle limit.
        if (limits.webIdleMs > 0) {
            c->idle->setInterval(limits.webIdleMs);
            connect(c->idle, &QTimer::timeout, this, [this, socket] { close(socket, "idle"); });
            c->idle->start();
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { close(socket, nullptr); });
        // Bytes may already be buffered before readyRead was connected; handling them now keeps
        // them from waiting for further input.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

// A second call for the same socket finds no entry and does nothing. A non-null why marks a forced
// drop, logged and aborted; null is a normal end that lets the answer flush. The per-address entry
// is erased at zero so the map holds only live addresses.
void PortalServer::close(QTcpSocket* socket, const char* why)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    const std::shared_ptr<Connection> c = it.value();
    m_connections.erase(it);
    // Stops the timer and cuts it from this, so it cannot call close() again on a socket left
    // lingering.
    c->idle->stop();
    c->idle->disconnect(this);
    if (auto a = m_perAddress.find(c->address); a != m_perAddress.end() && --a.value() <= 0)
        m_perAddress.erase(a);
    if (why)
        m_server.securityLog().note("web-dropped", socket->peerAddress(), {}, QString::fromLatin1(why));
    // Later readyRead or disconnected signals must no longer reach onReadyRead or close().
    socket->disconnect(this);
    // A forced drop or a peer already gone leaves nothing worth flushing.
    if (why || socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // What was answered still goes out; nothing more is read.
    linger(socket);
}

// Loops while the socket is still registered, because answering may close it. In waiting mode the
// bytes are admin body; otherwise they are gathered until a blank line ends a head.
void PortalServer::onReadyRead(QTcpSocket* socket)
{
    const auto it = m_connections.constFind(socket);
    if (it == m_connections.cend())
        return;
    const std::shared_ptr<Connection> c = it.value();
    const ServerLimits& limits = m_server.limits();
    // Never less than 256 bytes whatever the limit says; the same figure sets the read buffer size
    // in onNewConnection.
    const int room = qMax(256, limits.maxWebHeaderBytes);
    while (m_connections.contains(socket)) {
        if (c->waiting) {
            // A teacher's form or upload: read up to its announced length, nothing beyond.
            if (c->bodyLeft > 0) {
                // Bytes already buffered after the head are body first; left(bodyLeft) takes no
                // more than is owed.
                const QByteArray from = c->buffer.left(c->bodyLeft);
                c->buffer.remove(0, from.size());
                c->admin.body += from;
                c->bodyLeft -= from.size();
                if (c->bodyLeft > 0 && socket->bytesAvailable() > 0) {
                    // Reads at most the bytes still owed and at most 64 KiB per pass; the continue
                    // below loops for more while data remains.
                    const QByteArray more = socket->read(qMin<qint64>(c->bodyLeft, 64 * 1024));
                    c->admin.body += more;
                    c->bodyLeft -= more.size();
                }
                // The connection stays in waiting mode after dispatch, so nothing after the body
                // is read until the reply closes it.
                if (c->bodyLeft == 0)
                    dispatchAdmin(socket);
                else if (socket->bytesAvailable() > 0)
                    continue;
            }
            // Waiting with nothing owed means an answer is pending: input is left unread.
            return;
        }
        // Never more than one head's room in memory.
        if (socket->bytesAvailable() > 0 && c->buffer.size() < room + 4)
            c->buffer += socket->read(room + 4 - c->buffer.size());
        const qsizetype end = c->buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            // With room 256, a buffer of 260 bytes and no blank line gets 431; a shorter one waits
            // for more input.
            if (c->buffer.size() > room) {
                m_server.securityLog().note("web-refused", socket->peerAddress(), {}, QStringLiteral("header-too-large"));
                reply(socket, 431, {}, {}, false, false);
                close(socket, nullptr);
            }
            return;
        }
        const QByteArray head = c->buffer.left(end);
        // Drops the head and its four terminator bytes; a pipelined next request stays buffered
        // for the next pass.
        c->buffer.remove(0, end + 4);
        const Next next = answer(socket, head);
        if (next == Next::Close) {
            close(socket, nullptr);
            return;
        }
        // After Wait the loop runs again so buffered bytes feed the admin body.
        if (next == Next::Wait)
            continue;
        // Only after a kept-alive answer is the idle time restarted.
        if (limits.webIdleMs > 0)
            c->idle->start(); // the next request has the whole idle time again
    }
}

// The request line must split into exactly three parts with an HTTP/1.x version, such as "GET
// /mapa.htm HTTP/1.1", or the answer is 400 and the connection closes. Lines keep their '\r';
// trimming removes it.
PortalServer::Next PortalServer::answer(QTcpSocket* socket, const QByteArray& head)
{
    const ServerLimits& limits = m_server.limits();
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    if (request.size() != 3 || !request.at(2).startsWith("HTTP/1.")) {
        reply(socket, 400, {}, {}, false, false);
        return Next::Close;
    }
    const QByteArray& method = request.at(0);
    const QByteArray& target = request.at(1);
    // Admin paths are sorted out before the method check, since they accept POST.
    if (AdminSite::isAdminPath(target))
        return answerAdmin(socket, lines, method, target);
    const bool isHead = method == "HEAD";
    if (method != "GET" && !isHead) {
        return refuse(socket, 405, QStringLiteral("method"));
    }
    if (limits.maxWebUrlBytes > 0 && target.size() > limits.maxWebUrlBytes) {
        return refuse(socket, 414, QStringLiteral("url-too-long"));
    }
    // A GET has no body: one announced is refused before a byte of it is read.
    const QByteArray length = header(lines, "content-length");
    // Any Transfer-Encoding, or a Content-Length other than "0", is refused; "Content-Length: 0"
    // passes.
    if (!header(lines, "transfer-encoding").isNull() || (!length.isNull() && length != "0")) {
        return refuse(socket, 413, QStringLiteral("request-body"));
    }
    // The rate limit comes after the cheaper checks; a 429 here is not written to the security
    // log.
    if (!m_server.allowPage(socket->peerAddress())) {
        reply(socket, 429, {}, {}, false, false);
        return Next::Close;
    }
    // Keep-alive only for HTTP/1.1 without "Connection: close"; an HTTP/1.0 request always closes.
    const bool keep = request.at(2) == "HTTP/1.1" && header(lines, "connection").toLower() != "close";
    // Only the decoded path reaches PortalPages; any query string is dropped.
    const QUrl url = QUrl::fromEncoded(target);
    const PortalPages::Page page = m_pages->page(url.path());
    reply(socket, page.status, page.mimeType, page.body, isHead, keep);
    return keep ? Next::Keep : Next::Close;
}

PortalServer::Next PortalServer::refuse(QTcpSocket* socket, int status, const QString& reason)
{
    reply(socket, status, {}, {}, false, false);
    m_server.securityLog().note("web-refused", socket->peerAddress(), {}, reason);
    return Next::Close;
}

// Checks in order: method, URL length, body framing (411), size (413 with a text body), the peer
// for any body (403), the rate limit. A POST with "Content-Length: abc" fails toLongLong and gets
// 411, as does a GET announcing 5 bytes.
PortalServer::Next PortalServer::answerAdmin(QTcpSocket* socket, const QList<QByteArray>& lines,
                                             const QByteArray& method, const QByteArray& target)
{
    const ServerLimits& limits = m_server.limits();
    if (method != "GET" && method != "HEAD" && method != "POST") {
        return refuse(socket, 405, QStringLiteral("method"));
    }
    if (limits.maxWebUrlBytes > 0 && target.size() > limits.maxWebUrlBytes) {
        return refuse(socket, 414, QStringLiteral("url-too-long"));
    }
    const QByteArray lengthText = header(lines, "content-length");
    bool lengthOk = true;
    // No Content-Length header means an empty body.
    const qint64 length = lengthText.isNull() ? 0 : lengthText.toLongLong(&lengthOk);
    if (!header(lines, "transfer-encoding").isNull() || !lengthOk || length < 0 ||
        (method != "POST" && length != 0)) {
        return refuse(socket, 411, QStringLiteral("request-body"));
    }
    if (length > AdminSite::kMaxBody) {
        reply(socket, 413, "text/plain; charset=utf-8",
              QStringLiteral("Súbor alebo formulár je priveľký.").toUtf8(), false, false);
        m_server.securityLog().note("web-refused", socket->peerAddress(), {}, QStringLiteral("request-body"));
        return Next::Close;
    }
    // A body from a peer the pages do not serve is never read.
    if (length > 0 && !m_admin->admits(socket->peerAddress())) {
        reply(socket, 403, {}, {}, false, false);
        m_server.securityLog().note("admin-refused", socket->peerAddress(), {}, QStringLiteral("not-this-machine"));
        return Next::Close;
    }
    if (!m_server.allowPage(socket->peerAddress())) {
        reply(socket, 429, {}, {}, false, false);
        return Next::Close;
    }
    // The entry exists: onReadyRead only hands heads of registered sockets to answer.
    const std::shared_ptr<Connection> c = m_connections.value(socket);
    c->waiting = true;
    c->bodyLeft = length;
    // Reset so nothing from an earlier request on this connection carries over.
    c->admin = {};
    c->admin.method = method;
    c->admin.target = target;
    c->admin.peer = socket->peerAddress();
    // Every header is kept in order with its name lowercased, duplicates included; lines without a
    // colon are dropped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            c->admin.headers.append(qMakePair(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()));
    }
    // A bodyless request is dispatched at once; Wait is returned either way so onReadyRead parses
    // no further heads.
    if (length == 0)
        dispatchAdmin(socket);
    return Next::Wait;
}

// Called from onReadyRead when the body is complete or from answerAdmin when there is none; does
// nothing for a socket already closed.
void PortalServer::dispatchAdmin(QTcpSocket* socket)
{
    const std::shared_ptr<Connection> c = m_connections.value(socket);
    if (!c)
        return;
    // The answer may wait for a hash or a table: the idle limit is for the client, not for us.
    c->idle->stop();
    // Bytes past the body are discarded.
    c->buffer.clear();
    const bool isHead = c->admin.method == "HEAD";
    const AdminSite::Request request = std::exchange(c->admin, {});
    // The callback may run later; the socket may have been closed meanwhile, hence the check. Each
    // admin answer closes its connection.
    m_admin->handle(request, socket, [this, socket, isHead](const AdminSite::Reply& r) {
        if (!m_connections.contains(socket))
            return;
        // These fixed headers follow any that AdminSite supplied.
        QList<QPair<QByteArray, QByteArray>> headers = r.headers;
        headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-store")));
        headers.append(qMakePair(QByteArray("X-Content-Type-Options"), QByteArray("nosniff")));
        headers.append(qMakePair(QByteArray("X-Frame-Options"), QByteArray("DENY")));
        headers.append(qMakePair(QByteArray("Referrer-Policy"), QByteArray("no-referrer")));
        headers.append(qMakePair(QByteArray("Content-Security-Policy"),
                                 QByteArray("default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                                            "frame-ancestors 'none'")));
        reply(socket, r.status, r.mimeType, r.body, isHead, false, headers);
        close(socket, nullptr);
    });
}

// Content-Length carries the body size even for HEAD, which sends the head alone; the Connection
// header is always explicit, and extra headers sit between Content-Type and Content-Length.
void PortalServer::reply(QTcpSocket* socket, int status, const QByteArray& mime, const QByteArray& body, bool head,
                         bool keep, const QList<QPair<QByteArray, QByteArray>>& extra)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
    if (!mime.isEmpty())
        out += "Content-Type: " + mime + "\r\n";
    for (const auto& [name, value] : extra)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += keep ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!head)
        out += body;
    socket->write(out);
}

} // namespace zorvan::server
