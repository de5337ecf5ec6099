/*
 * Serves the moderators' web pages of the local server: a parsed Request comes in and a Reply goes
 * out through the Done callback, often after handle has returned. handle first checks the peer
 * address. authenticate then resolves HTTP Basic credentials on the server's login gate,
 * remembering a successful header for ten minutes, and route dispatches by method and path to page
 * builders, each of which wraps its content with page(). Every POST form carries an HMAC token
 * bound to the moderator, their password hash and the form's name, keyed by a random secret
 * created with the site. A class import runs in two steps: a preview stored under a random id in
 * m_imports, then a confirm that hashes every password before storing the class together. Result
 * tables are built on a separate database worker and cached for a minute, with callers queued
 * meanwhile in m_tableWaiters.
 */
#include "admin_site.h"

#include "local_server.h"
#include "results_store.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QUrl>
#include <QUrlQuery>

namespace zorvan::server {

namespace {

// A moderator who signed in is not hashed again on every page for this long.
constexpr qint64 kSignInKeepMs = 10 * 60 * 1000;
// When the sign-in cache reaches this size it is emptied entirely.
constexpr int kMaxSignedIn = 64;
// A previewed import can be confirmed for an hour, and at most eight previews are held at once.
constexpr qint64 kImportKeepMs = 60 * 60 * 1000;
constexpr int kMaxImports = 8;
// Result tables are rebuilt after a minute, or sooner when the results generation changes.
constexpr qint64 kTablesKeepMs = 60 * 1000;
// The log page shows at most this many lines, taken from at most this many bytes at the end of the
// file.
constexpr int kLogLines = 200;
constexpr qint64 kLogTailBytes = 64 * 1024;

// Stylesheet that page() inserts verbatim into the head of each page.
const char* const kCss = R"(
body{font-family:"DejaVu Sans",Verdana,sans-serif;margin:0;background:#f4f6f8;color:#1d2733}
header{background:#23527c;color:#fff;padding:.6em 1.2em}
header h1{font-size:1.3em;margin:0 0 .3em}
nav a{color:#fff;margin-right:1.2em;text-decoration:none;font-weight:bold}
nav a:hover{text-decoration:underline}
.who{float:right;font-size:.9em}
main{padding:1em 1.2em;max-width:72em}
h2{font-size:1.2em;color:#23527c}
table{border-collapse:collapse;background:#fff;margin:.5em 0 1.5em}
th,td{border:1px solid #c9d3dd;padding:.25em .6em;text-align:left;vertical-align:top}
th{background:#e3ebf3}
tr.bad td{background:#fdecea}
.ok{background:#e6f4ea;border:1px solid #9ccfa9;padding:.5em 1em}
.err{background:#fdecea;border:1px solid #e0a39c;padding:.5em 1em}
.err ul{margin:.2em 0}
form{background:#fff;border:1px solid #c9d3dd;padding:.8em 1em;margin:.6em 0;display:inline-block}
label{display:block;margin:.3em 0}
input[type=submit],button{background:#23527c;color:#fff;border:0;padding:.4em 1em;cursor:pointer}
pre,code{background:#fff;border:1px solid #c9d3dd;padding:.4em;overflow:auto}
.on{color:#18794e;font-weight:bold}
)";

QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

// Stored member texts are Windows-1250 bytes, so they are decoded before escaping.
QString escCp(const QByteArray& cp1250)
{
    return fromCp1250(cp1250).toHtmlEscaped();
}

QString when(qint64 secs)
{
    // Seconds since the epoch, shown in local time as "d.M.yyyy H:mm"; 0 or less shows a dash.
    return secs > 0 ? QDateTime::fromSecsSinceEpoch(secs).toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm"))
                    : QStringLiteral("–");
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // Different lengths return early. For equal lengths every byte is compared without stopping at
    // the first difference, so the time taken does not show where a token differs.
    if (a.size() != b.size())
        return false;
    char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= char(a[i] ^ b[i]);
    return diff == 0;
}

// The fields of an application/x-www-form-urlencoded body ('+' is a blank).
QUrlQuery formFields(const QByteArray& body)
{
    QByteArray b = body;
    // '+' becomes a blank before percent-decoding, so an encoded "%2B" still ends up as a plus.
    b.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(b));
}

QString field(const QUrlQuery& q, const char* name)
{
    // FullyDecoded percent-decodes the value; a missing field gives an empty string.
    return q.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

// The parts of a multipart/form-data body by their field name; files by their content alone.
QHash<QByteArray, QByteArray> multipartFields(const QByteArray& contentType, const QByteArray& body)
{
    QHash<QByteArray, QByteArray> out;
    // Only the boundary parameter of the content type is used; without one there are no fields.
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return out;
    QByteArray boundary = contentType.mid(at + 9);
    if (const qsizetype semi = boundary.indexOf(';'); semi >= 0)
        boundary.truncate(semi);
    boundary = boundary.trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2)
        boundary = boundary.mid(1, boundary.size() - 2);
    // An empty boundary, or one longer than 200 bytes, gives no fields.
    if (boundary.isEmpty() || boundary.size() > 200)
        return out;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // "--" right after a delimiter marks the closing delimiter.
        if (body.mid(pos, 2) == "--")
            break;
        if (body.mid(pos, 2) == "\r\n")
            pos += 2;
        // A part's headers end at its first blank line.
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            break;
        const QByteArray head = body.mid(pos, headEnd - pos);
        // The content ends at the CR LF before the next delimiter, so that CR LF is not part of
        // the content. A part with no delimiter after it ends the parse.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd + 4);
        if (next < 0)
            break;
        QByteArray name;
        for (const QByteArray& line : head.split('\n')) {
            // Only the Content-Disposition line is read, and only its name="..." value; a filename
            // or content type is ignored.
            if (!line.trimmed().toLower().startsWith("content-disposition:"))
                continue;
            const qsizetype n = line.indexOf("name=\"");
            if (n >= 0) {
                const qsizetype close = line.indexOf('"', n + 6);
                if (close > n)
                    name = line.mid(n + 6, close - n - 6);
            }
        }
        // The first part with a given name wins, and parts without a name are skipped.
        if (!name.isEmpty() && !out.contains(name))
            out.insert(name, body.mid(headEnd + 4, next - headEnd - 4));
        // Moves past the CR LF to the start of the next delimiter.
        pos = next + 2;
    }
    return out;
}

// A Tabul or ZorBoj payload back into captions and rows.
bool decodeTable(const QByteArray& payload, bool typed, QStringList& captions, QList<QStringList>& rows)
{
    // Read in order: the column count, the row count, a third byte that is not used, one width
    // byte per column for typed payloads, then the captions and each row's cells as strings. Any
    // short read fails the whole decode, possibly leaving captions and rows partly filled.
    PayloadReader r(payload);
    quint8 columns = 0, count = 0, zero = 0;
    if (!r.ReadByte(columns) || !r.ReadByte(count) || !r.ReadByte(zero))
        return false;
    if (typed) {
        QByteArray widths;
        if (!r.ReadBytes(columns, widths))
            return false;
    }
    for (int i = 0; i < columns; ++i) {
        QByteArray s;
        if (!r.ReadStr(s))
            return false;
        captions << fromCp1250(s);
    }
    for (int row = 0; row < count; ++row) {
        QStringList cells;
        for (int i = 0; i < columns; ++i) {
            QByteArray s;
            if (!r.ReadStr(s))
                return false;
            cells << fromCp1250(s);
        }
        rows << cells;
    }
    return true;
}

struct ResultTable
{
    // type picks the payload builder, Tabul or ZorBoj; kind picks the game or contest table.
    qint16 type;
    int kind;
    QString name;
};

// Order matters: withTables and tableBuilt use positions in this list as slots and call it again
// to find a slot's table, so each call must give the same list.
QList<ResultTable> resultTables()
{
    QList<ResultTable> tables;
    for (int kind = 0; kind < kGameKinds; ++kind)
        tables.append({Msg::Tabul, kind, QStringLiteral("Matboj: ") + ResultsStore::gameName(kind)});
    tables.append({Msg::Tabul, ResultsStore::kAllMatches, QStringLiteral("Matboj: všetky hry")});
    for (int kind = ContestKind::Datlotest; kind <= ContestKind::Zezurudo; ++kind)
        tables.append({Msg::Tabul, kind, ResultsStore::contestName(kind)});
    tables.append({Msg::Tabul, ResultsStore::kAllContests, QStringLiteral("Súťaže spolu")});
    tables.append({Msg::Tabul, ResultsStore::kRecords, QStringLiteral("Rekordy")});
    tables.append({Msg::ZorBoj, 0, QStringLiteral("Zorboj: sezóna")});
    return tables;
}

QString htmlTable(const QStringList& captions, const QList<QStringList>& rows)
{
    QString html = QStringLiteral("<table><tr>");
    for (const QString& c : captions)
        html += QStringLiteral("<th>") + esc(c) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (const QString& c : row)
            html += QStringLiteral("<td>") + esc(c) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

} // namespace

QByteArray AdminSite::Request::header(const QByteArray& name) const
{
    // Names are compared byte for byte, case included, and the first match is returned; a missing
    // header gives an empty array.
    for (const auto& [n, v] : headers)
        if (n == name)
            return v;
    return {};
}

AdminSite::AdminSite(LocalServer& server, QObject* parent) : QObject(parent), m_server(server)
{
    // 32 random bytes from the system generator, made anew with each site. They key the form
    // tokens and the sign-in cache, so both stop matching once the site is recreated.
    m_secret.resize(32);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(m_secret.data()),
                                         reinterpret_cast<quint32*>(m_secret.data() + m_secret.size()));
    // m_clock measures the lifetimes of the caches and previews in milliseconds.
    m_clock.start();
    // Finished table jobs come back through tableBuilt.
    connect(&m_worker, &DatabaseWorker::built, this, &AdminSite::tableBuilt);
}

AdminSite::~AdminSite()
{
    // The table worker is stopped before the site is destroyed.
    m_worker.stop();
}

bool AdminSite::isAdminPath(QByteArrayView target)
{
    // Matches exactly "/admin", or "/admin" followed by '/' or a query; "/administrator" does not
    // match.
    return target == "/admin" || target.startsWith("/admin/") || target.startsWith("/admin?");
}

bool AdminSite::admits(const QHostAddress& peer) const
{
    // When the site is open to the network, any address is admitted.
    if (m_openToNetwork)
        return true;
    bool mapped = false;
    const QHostAddress v4(peer.toIPv4Address(&mapped));
    return peer.isLoopback() || (mapped && v4.isLoopback());
}

AdminSite::Reply AdminSite::unauthorized()
{
    Reply r;
    r.status = 401;
    r.mimeType = "text/html; charset=utf-8";
    // This header makes the browser ask for a name and password and send them as HTTP Basic
    // credentials.
    r.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"Zorvan - stranky pre ucitelov\", charset=\"UTF-8\"")));
    r.body = QStringLiteral("<!DOCTYPE html><html lang=\"sk\"><head><meta charset=\"utf-8\"><title>Prihlásenie</title>"
                            "</head><body><h1>Stránky pre učiteľov</h1><p>Prihlás sa prihlasovacím menom a heslom "
                            "moderátora Zorvanu.</p></body></html>")
                 .toUtf8();
    return r;
}

void AdminSite::handle(const Request& request, QObject* owner, Done done)
{
    // owner may be destroyed while the password check runs; the wrapper then drops the reply, so
    // done is not called for an owner that is gone.
    const QPointer<QObject> alive(owner);
    Done reply = [alive, done](const Reply& r) {
        if (alive)
            done(r);
    };
    // Refused before any credentials are looked at, and logged with the reason.
    if (!admits(request.peer)) {
        m_server.securityLog().note("admin-refused", request.peer, {}, QStringLiteral("not-this-machine"));
        Reply r;
        r.status = 403;
        r.mimeType = "text/plain; charset=utf-8";
        r.body = QStringLiteral("Stránky pre učiteľov sú prístupné len z počítača, na ktorom beží server.").toUtf8();
        reply(r);
        return;
    }
    // The request is captured by value because the callback may run after handle has returned.
    authenticate(request, owner, [this, request, owner, reply](std::optional<Session> session) {
        if (!session) {
            reply(unauthorized());
            return;
        }
        route(request, *session, owner, reply);
    });
}

// Called on every request, cached sign-ins included, so lost moderator rights or a running ban
// take effect on the next page.
std::optional<AdminSite::Session> AdminSite::sessionFor(qint32 id) const
{
    MemberStore& members = m_server.members();
    const std::optional<MemberRecord> record = members.record(id);
    if (!record || !record->canModerate() ||
        members.status(id).bannedUntil > QDateTime::currentSecsSinceEpoch())
        return std::nullopt;
    const std::optional<MemberStore::Credentials> c = members.credentials(record->text(MemberRecord::LoginName));
    // The record's login must still lead to this same id in the credentials; otherwise there is no
    // session.
    if (!c || c->id != id)
        return std::nullopt;
    Session s;
    s.id = id;
    s.nick = record->text(MemberRecord::Nick);
    // The password's salt and hash together, so a password change makes every earlier form token
    // stop matching.
    s.formKey = c->hash.salt + c->hash.hash;
    return s;
}

void AdminSite::authenticate(const Request& request, QObject* owner,
                             std::function<void(std::optional<Session>)> next)
{
    const QByteArray authorization = request.header("authorization");
    // The scheme is matched ignoring case; anything but Basic gets no session.
    if (!authorization.toLower().startsWith("basic ")) {
        next(std::nullopt);
        return;
    }
    // The cache is keyed by an HMAC of the whole header, so the map never holds the raw
    // credentials. The same header within ten minutes skips the slow password check.
    const QByteArray cacheKey =
        QMessageAuthenticationCode::hash(authorization, m_secret, QCryptographicHash::Sha256);
    const qint64 now = m_clock.elapsed();
    if (const auto it = m_signedIn.constFind(cacheKey); it != m_signedIn.cend()) {
        // An expired entry is erased, and the credentials are checked again from scratch.
        if (it->untilMs > now) {
            next(sessionFor(it->id));
            return;
        }
        m_signedIn.erase(it);
    }
    // Strict base64 decoding; an error gives an empty pair, which then fails the colon test.
    const auto decoded = QByteArray::fromBase64Encoding(authorization.mid(6).trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray pair = decoded ? *decoded : QByteArray();
    const qsizetype colon = pair.indexOf(':');
    // No colon, or an empty login before it, gives no session. Only the first colon splits, so a
    // password may contain more colons.
    if (colon <= 0) {
        next(std::nullopt);
        return;
    }
    // The browser sends UTF-8; the members' names and passwords are kept as the client sends them.
    const QByteArray login = toCp1250(QString::fromUtf8(pair.left(colon)));
    // Normalized the same way resetPassword and importConfirm normalize a password before hashing
    // it.
    const QByteArray password = MemberStore::normalizedPassword(toCp1250(QString::fromUtf8(pair.mid(colon + 1))));
    MemberStore& members = m_server.members();
    const std::optional<MemberStore::Credentials> known = members.credentials(login);
    const QPointer<AdminSite> self(this);
    // For an unknown login no hash is passed and id stays -1, so no session can follow whatever
    // the gate reports.
    m_server.loginGate().verify(
        owner, MemberStore::nameKey(login), request.peer, known ? &known->hash : nullptr, password,
        members.iterations(),
        [self, next, cacheKey, id = known ? known->id : -1, peer = request.peer,
         nick = known ? members.record(known->id).value_or(MemberRecord()).text(MemberRecord::Nick) : QByteArray()](
            bool ok) {
            // The site may have been destroyed while the check was running.
            if (!self)
                return;
            std::optional<Session> session = ok && id >= 0 ? self->sessionFor(id) : std::nullopt;
            // A correct password from someone who is not a current moderator, or who is banned, is
            // logged as not-a-moderator.
            if (ok && id >= 0 && !session)
                self->m_server.securityLog().note("admin-refused", peer, nick, QStringLiteral("not-a-moderator"));
            if (session) {
                // A full cache is emptied entirely instead of trimmed; the moderators in it are
                // simply checked again.
                if (self->m_signedIn.size() >= kMaxSignedIn)
                    self->m_signedIn.clear();
                self->m_signedIn.insert(cacheKey, {id, self->m_clock.elapsed() + kSignInKeepMs});
            }
            next(session);
        });
}

QByteArray AdminSite::formToken(const Session& session, const QString& form) const
{
    // Example: member 12 on the import form signs "form:12:", then salt and hash, then ":import".
    // Base64url without padding keeps the token to characters that need no escaping in a form
    // field.
    const QByteArray message = "form:" + QByteArray::number(session.id) + ':' + session.formKey + ':' + form.toUtf8();
    return QMessageAuthenticationCode::hash(message, m_secret, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool AdminSite::tokenValid(const Session& session, const QString& form, const QByteArray& sent) const
{
    // An empty token fails before any comparison.
    return !sent.isEmpty() && sameBytes(formToken(session, form), sent);
}

QString AdminSite::form(const Session& session, const QString& action, const QString& name, const QString& fields,
                        const QString& button, bool upload) const
{
    // action and button are escaped, but fields is inserted as HTML unchanged, so callers escape
    // any values in it; the hidden token is made for the form's name.
    return QStringLiteral("<form method=\"post\" action=\"%1\"%2>\n<input type=\"hidden\" name=\"token\" value=\"%3\">\n")
               .arg(esc(action),
                    upload ? QStringLiteral(" enctype=\"multipart/form-data\"") : QString(),
                    QString::fromLatin1(formToken(session, name))) +
           fields + QStringLiteral("\n<input type=\"submit\" value=\"%1\">\n</form>\n").arg(esc(button));
}

AdminSite::Reply AdminSite::forbidden(const Session& session) const
{
    // A POST whose token is bad or missing gets this page with status 403.
    return page(session, QStringLiteral("Formulár neplatí"),
                QStringLiteral("<p class=\"err\">Formulár je neplatný alebo zastaraný. Otvor stránku znova a skús to "
                               "ešte raz.</p>"),
                403);
}

void AdminSite::log(const Request& request, const Session& session, const QString& detail)
{
    m_server.securityLog().note("admin", request.peer, session.nick, detail);
}

AdminSite::Reply AdminSite::page(const Session& session, const QString& title, const QString& content,
                                 int status) const
{
    Reply r;
    r.status = status;
    r.mimeType = "text/html; charset=utf-8";
    // The title is escaped and the nick decoded and escaped, but content goes in unescaped, so
    // each builder escapes what it puts there.
    const QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"sk\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>%1 – Zorvan pre učiteľov</title><style>%2</style></head>\n<body><header>"
                       "<span class=\"who\">Prihlásený moderátor: %3</span><h1>Zorvan – stránky pre učiteľov</h1>"
                       "<nav><a href=\"/admin/\">Členovia</a><a href=\"/admin/import\">Import triedy</a>"
                       "<a href=\"/admin/vysledky\">Výsledky</a><a href=\"/admin/zaznam\">Bezpečnostný záznam</a>"
                       "<a href=\"/admin/schvalovanie\">Na schválenie</a></nav></header>\n<main><h2>%1</h2>\n%4</main>"
                       "</body></html>\n")
            .arg(esc(title), QString::fromUtf8(kCss), escCp(session.nick), content);
    r.body = html.toUtf8();
    return r;
}

void AdminSite::route(const Request& request, const Session& session, QObject* owner, const Done& done)
{
    const QUrl url = QUrl::fromEncoded(request.target);
    const QString path = url.path();
    const QUrlQuery query(url);
    const bool post = request.method == "POST";
    const QByteArray contentType = request.header("content-type").toLower();
    QUrlQuery fields;
    // Only urlencoded bodies are parsed here; the import upload is parsed as multipart separately.
    if (post && contentType.startsWith("application/x-www-form-urlencoded"))
        fields = formFields(request.body);

    auto memberId = [](const QString& text) {
        bool ok = false;
        const qint32 id = text.toInt(&ok);
        // -1 when the text is not a number.
        return ok ? id : -1;
    };

    // Every method other than POST is answered as a page view, whatever it is.
    if (!post) {
        if (path == QLatin1String("/admin") || path == QLatin1String("/admin/") ||
            path == QLatin1String("/admin/clenovia")) {
            done(membersPage(session));
        } else if (path == QLatin1String("/admin/clen")) {
            done(memberPage(session, memberId(field(query, "id"))));
        } else if (path == QLatin1String("/admin/import")) {
            done(importForm(session));
        } else if (path == QLatin1String("/admin/schvalovanie")) {
            done(reviewPage(session));
        } else if (path == QLatin1String("/admin/zaznam")) {
            // Answers later, from a pool thread's result.
            securityLogPage(session, owner, done);
        } else if (path == QLatin1String("/admin/vysledky") || path == QLatin1String("/admin/vysledky.csv")) {
            const bool csv = path.endsWith(QLatin1String(".csv"));
            // A copy of the session, since the lambda may run after route has returned.
            const Session s = session;
            withTables(owner, [this, csv, s, done](const QList<Table>& tables) {
                if (csv) {
                    Reply r;
                    r.mimeType = "text/csv; charset=utf-8";
                    r.headers.append(qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"vysledky.csv\"")));
                    r.body = AdminCsv::bom();
                    for (const Table& t : tables) {
                        // Each table starts with its own header row: "Tabuľka", "Poradie" and the
                        // captions. Each data row gets the table name and its rank from 1, and a
                        // blank line separates the tables.
                        r.body += AdminCsv::line(QStringList{QStringLiteral("Tabuľka"), QStringLiteral("Poradie")} +
                                                 t.captions);
                        for (qsizetype i = 0; i < t.rows.size(); ++i)
                            r.body += AdminCsv::line(QStringList{t.name, QString::number(i + 1)} + t.rows.at(i));
                        r.body += "\r\n";
                    }
                    done(r);
                    return;
                }
                QString html = QStringLiteral("<p>Celá škola (všetky vekové skupiny), táto sezóna. "
                                              "<a href=\"/admin/vysledky.csv\">Stiahnuť ako CSV</a> "
                                              "(otvorí sa v tabuľkovom procesore).</p>\n");
                for (const Table& t : tables) {
                    html += QStringLiteral("<h3>") + esc(t.name) + QStringLiteral("</h3>\n");
                    html += t.rows.isEmpty() ? QStringLiteral("<p>Zatiaľ bez výsledkov.</p>\n")
                                             : htmlTable(t.captions, t.rows);
                }
                done(page(s, QStringLiteral("Výsledky"), html));
            });
        } else {
            done(page(session, QStringLiteral("Stránka neexistuje"),
                      QStringLiteral("<p>Takú stránku tu nemáme.</p>"), 404));
        }
        return;
    }

    if (path == QLatin1String("/admin/import")) {
        const QHash<QByteArray, QByteArray> parts = multipartFields(request.header("content-type"), request.body);
        // Each form name has its own token, so a token from one form does not pass on another.
        if (!tokenValid(session, QStringLiteral("import"), parts.value("token"))) {
            done(forbidden(session));
            return;
        }
        // "subor" holds the uploaded file's bytes. A missing part gives an empty file, which
        // readClassList reports as having no pupils.
        done(importPreview(session, parts.value("subor")));
        return;
    }
    if (path == QLatin1String("/admin/import/potvrdit")) {
        // Tokens are base64url, so the Latin-1 conversion returns their exact bytes.
        if (!tokenValid(session, QStringLiteral("import-confirm"), field(fields, "token").toLatin1())) {
            done(forbidden(session));
            return;
        }
        importConfirm(session, field(fields, "id").toLatin1(), request, done);
        return;
    }
    if (path == QLatin1String("/admin/heslo")) {
        if (!tokenValid(session, QStringLiteral("password"), field(fields, "token").toLatin1())) {
            done(forbidden(session));
            return;
        }
        resetPassword(session, memberId(field(fields, "id")), field(fields, "heslo"), request, done);
        return;
    }
    if (path == QLatin1String("/admin/sankcia")) {
        if (!tokenValid(session, QStringLiteral("sanction"), field(fields, "token").toLatin1())) {
            done(forbidden(session));
            return;
        }
        done(sanction(session, request, memberId(field(fields, "id")), field(fields, "druh"), field(fields, "dlzka")));
        return;
    }
    // Any other POST path gets a 404.
    done(page(session, QStringLiteral("Stránka neexistuje"), QStringLiteral("<p>Takú stránku tu nemáme.</p>"), 404));
}

AdminSite::Reply AdminSite::membersPage(const Session& session, const QString& notice) const
{
    MemberStore& members = m_server.members();
    const QList<MemberStore::Listed> list = members.allMembers();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QString html = notice;
    int online = 0;
    QString rows;
    for (const MemberStore::Listed& m : list) {
        // A member is online when the server context has a live connection for their id.
        const bool on = m_server.context().online(m.id) != nullptr;
        online += on ? 1 : 0;
        const MemberStore::Status st = members.status(m.id);
        QStringList state;
        if (m.record.canModerate())
            state << QStringLiteral("moderátor");
        // A mute or ban is listed only while it is still running.
        if (st.mutedUntil > now)
            state << QStringLiteral("umlčaný do ") + when(st.mutedUntil);
        if (st.bannedUntil > now)
            state << QStringLiteral("zablokovaný do ") + when(st.bannedUntil);
        const qint8 year = m.record.schoolYear();
        rows += QStringLiteral("<tr><td><a href=\"/admin/clen?id=%1\">%2</a></td><td>%3</td><td>%4</td><td>%5</td>"
                               "<td>%6</td><td>%7</td><td>%8</td></tr>\n")
                    .arg(m.id)
                    .arg(escCp(m.record.text(MemberRecord::Nick)), escCp(m.record.text(MemberRecord::LoginName)),
                         escCp(m.record.text(MemberRecord::FullName)), esc(AdminCsv::yearText(year)),
                         when(st.lastLogin),
                         on ? QStringLiteral("<span class=\"on\">áno</span>") : QStringLiteral("nie"),
                         esc(state.join(QStringLiteral(", "))));
    }
    // The counts follow any notice and come before the table.
    html += QStringLiteral("<p>Členov: %1, na linke teraz: %2.</p>\n").arg(list.size()).arg(online);
    html += QStringLiteral("<table><tr><th>Nick</th><th>Prihlasovacie meno</th><th>Meno</th><th>Ročník</th>"
                           "<th>Posledné prihlásenie</th><th>Na linke</th><th>Stav</th></tr>\n") +
            rows + QStringLiteral("</table>\n");
    return page(session, QStringLiteral("Členovia"), html);
}

AdminSite::Reply AdminSite::memberPage(const Session& session, qint32 id, const QString& notice, int status) const
{
    MemberStore& members = m_server.members();
    const std::optional<MemberRecord> record = members.record(id);
    // An id without a record gives a 404 page.
    if (!record)
        return page(session, QStringLiteral("Člen neexistuje"), QStringLiteral("<p>Taký člen v Zorvane nie je.</p>"),
                    404);
    const MemberStore::Status st = members.status(id);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The same hidden id goes into both forms, each with its own token.
    const QString idField = QStringLiteral("<input type=\"hidden\" name=\"id\" value=\"%1\">").arg(id);
    QString html = notice;
    html += QStringLiteral("<table><tr><th>Nick</th><td>%1</td></tr><tr><th>Prihlasovacie meno</th><td>%2</td></tr>"
                           "<tr><th>Meno</th><td>%3</td></tr><tr><th>Ročník</th><td>%4</td></tr>"
                           "<tr><th>Posledné prihlásenie</th><td>%5</td></tr><tr><th>Na linke</th><td>%6</td></tr>"
                           "<tr><th>Chat</th><td>%7</td></tr><tr><th>Prístup</th><td>%8</td></tr></table>\n")
                .arg(escCp(record->text(MemberRecord::Nick)), escCp(record->text(MemberRecord::LoginName)),
                     escCp(record->text(MemberRecord::FullName)), esc(AdminCsv::yearText(record->schoolYear())),
                     when(st.lastLogin),
                     m_server.context().online(id) ? QStringLiteral("áno") : QStringLiteral("nie"),
                     st.mutedUntil > now ? QStringLiteral("umlčaný do ") + when(st.mutedUntil)
                                         : QStringLiteral("môže písať"),
                     st.bannedUntil > now ? QStringLiteral("zablokovaný do ") + when(st.bannedUntil)
                                          : QStringLiteral("povolený"));
    html += QStringLiteral("<h3>Nové heslo</h3>\n");
    // The browser limits the password to 4..10 characters; resetPassword checks it again on the
    // server.
    html += form(session, QStringLiteral("/admin/heslo"), QStringLiteral("password"),
                 idField + QStringLiteral("<label>Nové heslo (4 až 10 znakov, na veľkosti písmen nezáleží): "
                                          "<input type=\"text\" name=\"heslo\" minlength=\"4\" maxlength=\"10\" "
                                          "autocomplete=\"off\" required></label>"),
                 QStringLiteral("Zmeniť heslo"));
    html += QStringLiteral("<h3>Umlčať alebo zablokovať</h3>\n");
    // Lengths are in minutes, from 15 up to 43200 (30 days); sanction itself accepts 1 minute to
    // 366 days.
    html += form(session, QStringLiteral("/admin/sankcia"), QStringLiteral("sanction"),
                 idField + QStringLiteral("<label>Čo: <select name=\"druh\"><option value=\"umlcat\">umlčať v chate"
                                          "</option><option value=\"zablokovat\">zablokovať prístup</option>"
                                          "<option value=\"zrusit\">zrušiť umlčanie aj blokovanie</option></select>"
                                          "</label><label>Na ako dlho: <select name=\"dlzka\">"
                                          "<option value=\"15\">15 minút</option><option value=\"60\">1 hodinu</option>"
                                          "<option value=\"1440\">1 deň</option><option value=\"10080\">1 týždeň"
                                          "</option><option value=\"43200\">30 dní</option></select></label>"),
                 QStringLiteral("Potvrdiť"));
    return page(session, QStringLiteral("Člen ") + fromCp1250(record->text(MemberRecord::Nick)), html, status);
}

AdminSite::Reply AdminSite::importForm(const Session& session, const QString& notice, int status) const
{
    QString html = notice;
    html += QStringLiteral(
        "<p>Súbor CSV (UTF-8 alebo Windows-1250, bunky oddelené bodkočiarkou alebo čiarkou), jeden žiak na riadok: "
        "<b>login; heslo; meno; nick; ročník</b>. Prvý riadok môže byť hlavička, ktorá začína slovom „login“. "
        "Ročník je číslo 0 až 29 ako v registrácii (1 až 9: ročník ZŠ) alebo jeho text, môže ostať prázdny. "
        "Najprv uvidíš náhľad s chybami po riadkoch; nikto sa nezapíše, kým import nepotvrdíš, a ak má "
        "čo i len jeden riadok chybu, nezapíše sa nikto.</p>\n<pre>login;heslo;meno;nick;ročník\n"
        "JANKO1;slnko12;Ján Malý;Janko;5\nZUZKA7;mesiac7;Zuzana Veľká;Zuzka;5.ročník ZŠ</pre>\n");
    // upload set to true makes the form send multipart data, which the import POST expects.
    html += form(session, QStringLiteral("/admin/import"), QStringLiteral("import"),
                 QStringLiteral("<label>Súbor so žiakmi: <input type=\"file\" name=\"subor\" accept=\".csv,text/csv\" "
                                "required></label>"),
                 QStringLiteral("Zobraziť náhľad"), true);
    return page(session, QStringLiteral("Import triedy"), html, status);
}

AdminSite::Reply AdminSite::importPreview(const Session& session, const QByteArray& file)
{
    AdminCsv::ClassList list = AdminCsv::readClassList(file);
    // A file that cannot be used as a whole goes back to the upload form with status 422.
    if (!list.fileError.isEmpty())
        return importForm(session, QStringLiteral("<p class=\"err\">") + esc(list.fileError) + QStringLiteral("</p>\n"),
                          422);
    // Against the members already in the land.
    MemberStore& members = m_server.members();
    for (AdminCsv::Pupil& p : list.pupils) {
        // Rows that already have errors are not checked against the store.
        if (!p.errors.isEmpty())
            continue;
        MemberRecord r = MemberRecord::newRegistration();
        r.setText(MemberRecord::LoginName, toCp1250(p.login));
        r.setText(MemberRecord::Password, toCp1250(p.password));
        r.setText(MemberRecord::Nick, toCp1250(p.nick));
        // Login, password and nick are checked as a new registration would be, against the members
        // already stored.
        switch (members.checkForm(r, -1)) {
        case MemberStore::Outcome::Ok:
            break;
        case MemberStore::Outcome::NameTaken:
            p.errors << QStringLiteral("Prihlasovacie meno %1 už v Zorvane má iný člen.").arg(p.login);
            break;
        case MemberStore::Outcome::NickTaken:
            p.errors << QStringLiteral("Nick %1 už v Zorvane používa iný člen.").arg(p.nick);
            break;
        case MemberStore::Outcome::BadPassword:
            p.errors << QStringLiteral("Heslo musí mať aspoň 4 znaky");
            break;
        case MemberStore::Outcome::Failed:
            p.errors << QStringLiteral("Databázu sa nepodarilo prečítať.");
            break;
        }
    }
    // Computed after the store checks, so their errors count too.
    const bool ok = list.ok();
    int bad = 0;
    QString rows;
    for (const AdminCsv::Pupil& p : list.pupils) {
        bad += p.errors.isEmpty() ? 0 : 1;
        QString errors;
        for (const QString& e : p.errors)
            errors += QStringLiteral("<li>") + esc(e) + QStringLiteral("</li>");
        rows += QStringLiteral("<tr%1><td>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td><td>%7</td></tr>\n")
                    .arg(p.errors.isEmpty() ? QString() : QStringLiteral(" class=\"bad\""))
                    .arg(p.line)
                    .arg(esc(p.login), esc(p.name), esc(p.nick), esc(AdminCsv::yearText(p.year)),
                         errors.isEmpty() ? QStringLiteral("v poriadku") : QStringLiteral("<ul>") + errors +
                                                                               QStringLiteral("</ul>"));
    }
    QString html;
    if (ok) {
        // Previews older than an hour are dropped first.
        for (auto it = m_imports.begin(); it != m_imports.end();) {
            if (m_clock.elapsed() - it->madeMs > kImportKeepMs)
                it = m_imports.erase(it);
            else
                ++it;
        }
        // Then the oldest previews are dropped until there is room for one more.
        while (m_imports.size() >= kMaxImports) {
            auto oldest = m_imports.begin();
            for (auto it = m_imports.begin(); it != m_imports.end(); ++it)
                if (it->madeMs < oldest->madeMs)
                    oldest = it;
            m_imports.erase(oldest);
        }
        // 16 random bytes written as 32 hex characters name the preview.
        QByteArray id(16, '\0');
        QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(id.data()),
                                             reinterpret_cast<quint32*>(id.data() + id.size()));
        id = id.toHex();
        // The preview remembers who made it; importConfirm accepts it only from that moderator.
        m_imports.insert(id, {session.id, list.pupils, m_clock.elapsed()});
        html += QStringLiteral("<p class=\"ok\">Všetkých %1 riadkov je v poriadku. Skontroluj ich a import potvrď.</p>\n")
                    .arg(list.pupils.size());
        html += form(session, QStringLiteral("/admin/import/potvrdit"), QStringLiteral("import-confirm"),
                     QStringLiteral("<input type=\"hidden\" name=\"id\" value=\"%1\">").arg(QString::fromLatin1(id)),
                     QStringLiteral("Potvrdiť import %1 žiakov").arg(list.pupils.size()));
    } else {
        html += QStringLiteral("<div class=\"err\">Súbor sa nedá importovať: chybných riadkov je %1 z %2. Nezapísal sa "
                               "nikto. Oprav chyby v súbore a nahraj ho znova.</div>\n")
                    .arg(bad)
                    .arg(list.pupils.size());
    }
    html += QStringLiteral("<table><tr><th>Riadok</th><th>Login</th><th>Meno</th><th>Nick</th><th>Ročník</th>"
                           "<th>Kontrola</th></tr>\n") +
            rows + QStringLiteral("</table>\n");
    // When rows have errors, the page offers the upload form again.
    if (!ok)
        html += form(session, QStringLiteral("/admin/import"), QStringLiteral("import"),
                     QStringLiteral("<label>Opravený súbor: <input type=\"file\" name=\"subor\" accept=\".csv,text/csv\" "
                                    "required></label>"),
                     QStringLiteral("Zobraziť náhľad"), true);
    return page(session, QStringLiteral("Import triedy: náhľad"), html, ok ? 200 : 422);
}

void AdminSite::importConfirm(const Session& session, const QByteArray& id, const Request& request, const Done& done)
{
    const auto it = m_imports.constFind(id);
    // An unknown, expired, already used or other moderator's preview gives status 409.
    if (it == m_imports.cend() || it->moderator != session.id) {
        done(importForm(session,
                        QStringLiteral("<p class=\"err\">Tento náhľad už neplatí (bol použitý alebo je starší ako "
                                       "hodina). Nahraj súbor znova.</p>\n"),
                        409));
        return;
    }
    const QList<AdminCsv::Pupil> pupils = it->pupils;
    // Removed before any hashing starts, so a second confirm of the same id finds nothing.
    m_imports.remove(id);
    struct Work
    {
        QList<std::pair<MemberRecord, PasswordHash>> members;
        int missing = 0;
        bool failed = false;
    };
    // Shared by every hash callback; missing counts down to the last of them.
    auto work = std::make_shared<Work>();
    MemberStore& members = m_server.members();
    for (const AdminCsv::Pupil& p : pupils) {
        MemberRecord r = MemberRecord::newRegistration();
        r.setText(MemberRecord::LoginName, toCp1250(p.login));
        r.setText(MemberRecord::Password, toCp1250(p.password));
        r.setText(MemberRecord::FullName, toCp1250(p.name));
        r.setText(MemberRecord::Nick, toCp1250(p.nick));
        // A year of -1, meaning not given, is stored as -1.
        r.setSchoolYear(qint8(p.year));
        r.setPicture(0);
        work->members.append({r, {}});
    }
    work->missing = int(work->members.size());
    const QPointer<AdminSite> self(this);
    const Session s = session;
    const QHostAddress peer = request.peer;
    for (qsizetype i = 0; i < work->members.size(); ++i) {
        // Hashed on the gate's workers like a registration; stored when the last one is done.
        // Owned by the site, not the connection: a class is stored whole even when the browser
        // has gone meanwhile.
        m_server.loginGate().hash(
            this, request.peer, MemberStore::normalizedPassword(toCp1250(pupils.at(i).password)), members.iterations(),
            [self, work, i, s, done, pupils, peer](const PasswordHash& hash) {
                if (!self)
                    return;
                work->members[i].second = hash;
                // One invalid hash fails the whole class.
                work->failed = work->failed || !hash.isValid();
                // Only the callback that finishes last goes on to store the class.
                if (--work->missing > 0)
                    return;
                int failedRow = -1;
                MemberStore::Outcome outcome = MemberStore::Outcome::Failed;
                if (!work->failed) {
                    // Pending writes are committed before storeAll runs.
                    self->m_server.context().commitWrites();
                    // failedRow, when set, indexes the same order as pupils, because work->members
                    // was built from them in turn.
                    outcome = self->m_server.members().storeAll(work->members, &failedRow);
                }
                if (outcome != MemberStore::Outcome::Ok) {
                    QString why = QStringLiteral("Import sa nepodaril, nezapísal sa nikto.");
                    // A login or nick taken by someone since the preview is named in the message.
                    if (failedRow >= 0 && outcome == MemberStore::Outcome::NameTaken)
                        why += QStringLiteral(" Prihlasovacie meno %1 medzitým obsadil iný člen.")
                                   .arg(pupils.at(failedRow).login);
                    else if (failedRow >= 0 && outcome == MemberStore::Outcome::NickTaken)
                        why += QStringLiteral(" Nick %1 medzitým obsadil iný člen.").arg(pupils.at(failedRow).nick);
                    done(self->importForm(s, QStringLiteral("<p class=\"err\">") + esc(why) + QStringLiteral("</p>\n"),
                                          409));
                    return;
                }
                // The log detail reads, for example, "import_25_members".
                self->m_server.securityLog().note("admin", peer, s.nick,
                                                  QStringLiteral("import_%1_members").arg(pupils.size()));
                done(self->membersPage(
                    s, QStringLiteral("<p class=\"ok\">Import je hotový: do Zorvanu pribudlo %1 žiakov. Môžu sa "
                                      "prihlásiť svojím loginom a heslom.</p>\n")
                           .arg(pupils.size())));
            });
    }
}

void AdminSite::resetPassword(const Session& session, qint32 id, const QString& password, const Request& request, const Done& done)
{
    MemberStore& members = m_server.members();
    // An unknown id shows memberPage, which answers with a 404.
    if (!members.record(id)) {
        done(memberPage(session, id));
        return;
    }
    const QByteArray cp = toCp1250(password.trimmed());
    QString error;
    // Trimmed first. The round trip rejects characters that Windows-1250 lacks, and the size
    // checks that follow count one byte per character.
    if (fromCp1250(cp) != password.trimmed())
        error = QStringLiteral("Heslo obsahuje znaky, ktoré Zorvan nepozná.");
    else if (cp.size() < 4)
        error = QStringLiteral("Heslo musí mať aspoň 4 znaky");
    else if (cp.size() > MemberRecord::capacity(MemberRecord::Password))
        error = QStringLiteral("Heslo môže mať najviac %1 znakov.").arg(MemberRecord::capacity(MemberRecord::Password));
    if (!error.isEmpty()) {
        done(memberPage(session, id, QStringLiteral("<p class=\"err\">") + esc(error) + QStringLiteral("</p>\n"), 422));
        return;
    }
    const QPointer<AdminSite> self(this);
    const Session s = session;
    const QHostAddress peer = request.peer;
    // Hashed on the login gate after the same normalization a sign-in uses.
    m_server.loginGate().hash(this, request.peer, MemberStore::normalizedPassword(cp), members.iterations(),
                              [self, s, id, done, peer](const PasswordHash& hash) {
                                  if (!self)
                                      return;
                                  // Pending writes are committed before the new password is
                                  // stored.
                                  self->m_server.context().commitWrites();
                                  const bool ok = self->m_server.members().setPassword(id, hash);
                                  // Whoever signed in with the old password signs in again.
                                  self->m_signedIn.clear();
                                  if (ok)
                                      self->m_server.securityLog().note("admin", peer, s.nick,
                                                                        QStringLiteral("password_reset_%1").arg(id));
                                  // The session is looked up again because the moderator may have
                                  // changed their own password, and with it the form key; if that
                                  // fails, the old session is used.
                                  const std::optional<Session> now = self->sessionFor(s.id);
                                  done(self->memberPage(
                                      now ? *now : s, id,
                                      ok ? QStringLiteral("<p class=\"ok\">Heslo je zmenené. Povedz ho žiakovi; "
                                                          "na veľkosti písmen nezáleží.</p>\n")
                                         : QStringLiteral("<p class=\"err\">Heslo sa nepodarilo uložiť.</p>\n"),
                                      ok ? 200 : 500));
                              });
}

AdminSite::Reply AdminSite::sanction(const Session& session, const Request& request, qint32 id, const QString& kind,
                                     const QString& length)
{
    MemberStore& members = m_server.members();
    if (!members.record(id))
        return memberPage(session, id);
    bool okLength = false;
    const int minutes = length.toInt(&okLength);
    const bool lift = kind == QLatin1String("zrusit");
    const bool ban = kind == QLatin1String("zablokovat");
    // Unless lifting, kind must be umlcat or zablokovat and the length 1 to 527040 minutes (366
    // days); lifting ignores the length.
    if (!lift && ((!ban && kind != QLatin1String("umlcat")) || !okLength || minutes < 1 || minutes > 366 * 24 * 60))
        return memberPage(session, id, QStringLiteral("<p class=\"err\">Vyber, čo a na ako dlho.</p>\n"), 422);
    // A moderator cannot ban themselves, though muting oneself is allowed.
    if (ban && id == session.id)
        return memberPage(session, id, QStringLiteral("<p class=\"err\">Sám seba zablokovať nemôžeš.</p>\n"), 422);
    // Lifting sets the end to 0; otherwise the end is now plus the given minutes.
    const qint64 until = lift ? 0 : QDateTime::currentSecsSinceEpoch() + qint64(minutes) * 60;
    m_server.context().commitWrites();
    bool ok = true;
    // A mute sets only the mute, a ban only the ban, and lifting clears both. Each setSanction
    // call runs even when the other one failed.
    if (lift || !ban)
        ok = members.setSanction(id, MemberStore::Sanction::Mute, until) && ok;
    if (lift || ban)
        ok = members.setSanction(id, MemberStore::Sanction::Ban, until) && ok;
    if (!ok)
        return memberPage(session, id, QStringLiteral("<p class=\"err\">Nepodarilo sa to uložiť.</p>\n"), 500);
    // The log detail reads, for example, "ban_7_for_60_min" or "lifted_7".
    log(request, session,
        lift ? QStringLiteral("lifted_%1").arg(id)
             : QStringLiteral("%1_%2_for_%3_min").arg(ban ? QStringLiteral("ban") : QStringLiteral("mute")).arg(id).arg(minutes));
    const QString notice = lift  ? QStringLiteral("Umlčanie aj blokovanie sú zrušené.")
                           : ban ? QStringLiteral("Člen je zablokovaný do %1; ak bol prihlásený, jeho spojenie sa "
                                                  "ukončilo.")
                                       .arg(when(until))
                                 : QStringLiteral("Člen je umlčaný do %1.").arg(when(until));
    return memberPage(session, id, QStringLiteral("<p class=\"ok\">") + esc(notice) + QStringLiteral("</p>\n"));
}

AdminSite::Reply AdminSite::reviewPage(const Session& session) const
{
    QString html = QStringLiteral("<h3>Otázky do kvízu, ktoré ešte nikto neoveril</h3>\n");
    const QList<QuizBank::Question> questions = m_server.quiz().bank().questions(-1, QuizBank::OthersNew, {});
    if (questions.isEmpty()) {
        html += QStringLiteral("<p>Žiadna otázka nečaká na overenie.</p>\n");
    } else {
        html += QStringLiteral("<p>Overuje ich člen s právom overovať otázky v editore otázok v Zorvane "
                               "(Varizarer).</p>\n<table><tr><th>Kategória</th><th>Autor</th><th>Otázka</th>"
                               "<th>Odpovede</th><th>Správna</th></tr>\n");
        for (const QuizBank::Question& q : questions) {
            QStringList answers;
            for (const QString& a : q.answers)
                answers << esc(a);
            // Category bytes are shown as Latin-1, the author's nick as Windows-1250, and the
            // correct answer as its stored number.
            html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n")
                        .arg(esc(QString::fromLatin1(q.category)), escCp(q.authorNick), esc(q.text),
                             answers.join(QStringLiteral("<br>")), QString::number(q.correct));
        }
        html += QStringLiteral("</table>\n");
    }
    html += QStringLiteral("<h3>Ankety</h3>\n<p>Ankety členovia nenavrhujú, zakladá ich server; na schválenie "
                           "nečaká žiadna. Bežiace ankety:</p>\n<table><tr><th>Anketa</th><th>Hlasovalo</th>"
                           "<th>Možnosti</th></tr>\n");
    for (const PollBox::Poll& p : m_server.polls().polls()) {
        QStringList options;
        for (const PollBox::Option& o : p.options)
            options << esc(o.name) + QStringLiteral(" (%1 b.)").arg(o.points);
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(esc(p.title), QString::number(p.voters), options.join(QStringLiteral(", ")));
    }
    html += QStringLiteral("</table>\n");
    return page(session, QStringLiteral("Na schválenie"), html);
}

void AdminSite::securityLogPage(const Session& session, QObject* owner, const Done& done)
{
    const QString target = m_server.context().options().securityLog;
    // Empty or "-" means the log goes to standard error, so there is no file to show.
    if (target.isEmpty() || target == QLatin1String("-")) {
        done(page(session, QStringLiteral("Bezpečnostný záznam"),
                  QStringLiteral("<p>Server píše bezpečnostný záznam na štandardný chybový výstup, nie do súboru "
                                 "(nastavenie security-log).</p>")));
        return;
    }
    // Read on a pool thread: the game thread does not wait for the disk.
    const QPointer<AdminSite> self(this);
    const QPointer<QObject> alive(owner);
    const Session s = session;
    QThreadPool::globalInstance()->start([self, alive, s, done, target] {
        QFile f(target);
        QByteArray tail;
        if (f.open(QIODevice::ReadOnly)) {
            const qint64 size = f.size();
            // Only the last 64 KiB of the file is read.
            if (size > kLogTailBytes)
                f.seek(size - kLogTailBytes);
            tail = f.read(kLogTailBytes);
            // After a seek the first line is most likely cut, so it is dropped.
            if (size > kLogTailBytes)
                tail.remove(0, tail.indexOf('\n') + 1);
        }
        // Back on the game thread; the application outlives the site, which is checked there.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // Queued to the application object's thread, where the QPointers self and alive are
        // tested.
        QMetaObject::invokeMethod(
            app,
            [self, alive, s, done, tail] {
                if (!self || !alive)
                    return;
                QList<QByteArray> lines = tail.split('\n');
                // Empty lines, including the one after the final line break, are dropped.
                lines.removeAll(QByteArray());
                QString rows;
                int shown = 0;
                // Walks from the end, so the newest line comes first, and stops after kLogLines
                // lines.
                for (qsizetype i = lines.size() - 1; i >= 0 && shown < kLogLines; --i, ++shown) {
                    // The first four space-separated words are the time, event, address and nick;
                    // the rest of the line, spaces kept, is the detail.
                    const QList<QByteArray> f = lines.at(i).split(' ');
                    rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n")
                                .arg(esc(QString::fromUtf8(f.value(0))), esc(QString::fromUtf8(f.value(1))),
                                     esc(QString::fromUtf8(f.value(2))), esc(QString::fromUtf8(f.value(3))),
                                     esc(QString::fromUtf8(lines.at(i).split(' ').mid(4).join(' '))));
                }
                const QString html =
                    rows.isEmpty()
                        ? QStringLiteral("<p>Záznam je zatiaľ prázdny.</p>")
                        : QStringLiteral("<p>Posledných %1 udalostí, najnovšie hore (čas UTC).</p>\n<table><tr><th>Čas"
                                         "</th><th>Udalosť</th><th>Adresa</th><th>Nick</th><th>Podrobnosti</th></tr>\n")
                                  .arg(shown) +
                              rows + QStringLiteral("</table>\n");
                done(self->page(s, QStringLiteral("Bezpečnostný záznam"), html));
            },
            Qt::QueuedConnection);
    });
}

void AdminSite::withTables(QObject* owner, std::function<void(const QList<Table>&)> next)
{
    const quint64 generation = m_server.context().resultsGeneration();
    // Served from the cache when a build has finished, the results generation is unchanged, the
    // tables are under a minute old and no build is running.
    if (m_tablesMadeMs >= 0 && m_tablesGeneration == generation && m_clock.elapsed() - m_tablesMadeMs < kTablesKeepMs &&
        m_tablesMissing == 0) {
        next(m_tables);
        return;
    }
    // The waiter is queued before any build starts, so finishTables serves it along with the
    // others.
    m_tableWaiters.append({QPointer<QObject>(owner), std::move(next)});
    if (m_tablesMissing > 0)
        return; // a build is under way; its tables serve this request too
    // A worker of its own while the tables are read, stopped again when they are: the game port's
    // worker keeps the checkpoints.
    if (!m_worker.isRunning())
        m_worker.start(m_server.databaseAddress());
    const QList<ResultTable> tables = resultTables();
    // Tables and job slots are reset; each slot is filled later by its position.
    m_tables.clear();
    m_jobSlot.clear();
    m_tablesGeneration = generation;
    for (const ResultTable& table : tables)
        m_tables.append({table.name, {}, {}});
    m_tablesMissing = int(tables.size());
    // If the worker did not start, every table is built on this thread and served at once.
    if (!m_worker.isRunning()) {
        // An in-memory database has no second connection: built here, as small as it is.
        ResultsStore& results = m_server.results();
        for (qsizetype i = 0; i < tables.size(); ++i) {
            const ResultTable& table = tables.at(i);
            const QByteArray payload = table.type == Msg::ZorBoj ? results.zorboj(ResultsStore::kEveryone)
                                                                : results.tabul(table.kind, ResultsStore::kEveryone);
            // A failed decode leaves that table partly or wholly empty, and it is still shown.
            decodeTable(payload, table.type == Msg::Tabul, m_tables[i].captions, m_tables[i].rows);
        }
        m_tablesMissing = 0;
        finishTables();
        return;
    }
    // The worker reads what is committed: this turn's results go first.
    m_server.context().commitWrites();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        // Job ids only grow, and m_jobSlot maps each job to its table's position.
        const quint64 job = m_nextJob++;
        m_jobSlot.insert(job, int(i));
        m_worker.build(job, tables.at(i).type, tables.at(i).kind, ResultsStore::kEveryone);
    }
}

void AdminSite::tableBuilt(quint64 job, const QByteArray& payload)
{
    const auto it = m_jobSlot.constFind(job);
    // Jobs not in the map are ignored.
    if (it == m_jobSlot.cend())
        return;
    const int slot = it.value();
    m_jobSlot.erase(it);
    // The table's type is found again by position, which relies on resultTables giving the same
    // order.
    const ResultTable table = resultTables().at(slot);
    decodeTable(payload, table.type == Msg::Tabul, m_tables[slot].captions, m_tables[slot].rows);
    // The last table to arrive completes the build.
    if (--m_tablesMissing == 0)
        finishTables();
}

void AdminSite::finishTables()
{
    // The worker is stopped once every table is in.
    m_worker.stop();
    // Starts the one-minute life of the cached tables.
    m_tablesMadeMs = m_clock.elapsed();
    // The waiter list is emptied before the callbacks run, so each waiter is served only once.
    const auto waiters = std::exchange(m_tableWaiters, {});
    for (const auto& [owner, next] : waiters)
        if (owner)
            next(m_tables);
}

} // namespace zorvan::server
