#include "storage_engine.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

namespace zorvan::server {

namespace {

bool storageFail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool isPostgresScheme(const QString& text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// A schema name goes into SQL as it stands: only plain lower-case names.
bool plainIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

// libpq options that a URL may carry; anything else is refused rather than passed on unread.
bool knownOption(const QString& key)
{
    static const QStringList known = {
        QStringLiteral("sslmode"),
        QStringLiteral("sslrootcert"),
        QStringLiteral("sslcert"),
        QStringLiteral("sslkey"),
        QStringLiteral("connect_timeout"),
        QStringLiteral("application_name"),
        QStringLiteral("target_session_attrs"),
        QStringLiteral("requiressl"),
    };
    return known.contains(key);
}

} // namespace

std::optional<StorageAddress> StorageAddress::parse(const QString& text, QString* error)
{
    StorageAddress a;
    if (!isPostgresScheme(text)) {
        a.path = text.startsWith(QLatin1String("sqlite://"), Qt::CaseInsensitive) ? text.mid(9) : text;
        if (a.path.isEmpty()) {
            storageFail(error, QStringLiteral("no database file named"));
            return std::nullopt;
        }
        return a;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.path().size() < 2) {
        storageFail(error, QStringLiteral(
                               "not a PostgreSQL address: %1 (postgresql://user:password@host:port/database)")
                               .arg(Storage::shown(text)));
        return std::nullopt;
    }
    a.engine = Engine::PostgreSQL;
    a.host = url.host();
    a.port = url.port(-1);
    a.user = url.userName(QUrl::FullyDecoded);
    a.password = url.password(QUrl::FullyDecoded);
    a.database = url.path(QUrl::FullyDecoded).mid(1);
    QStringList options;
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("schema")) {
            if (!plainIdentifier(value)) {
                storageFail(error,
                            QStringLiteral("the schema must be a plain lower-case name: %1").arg(value));
                return std::nullopt;
            }
            a.schema = value;
        } else if (key == QLatin1String("host")) {
            a.host = value; // a socket folder, as libpq takes it
        } else if (key == QLatin1String("password_file")) {
            QFile file(value);
            if (!file.open(QIODevice::ReadOnly)) {
                storageFail(error, QStringLiteral("cannot read the database password file %1").arg(value));
                return std::nullopt;
            }
            a.password = QString::fromUtf8(file.readLine()).trimmed();
        } else if (knownOption(key)) {
            if (value.contains(QLatin1Char(';'))) {
                storageFail(error, QStringLiteral("bad database option %1").arg(key));
                return std::nullopt;
            }
            options << key + QLatin1Char('=') + value;
        } else {
            storageFail(error, QStringLiteral("unknown database option %1").arg(key));
            return std::nullopt;
        }
    }
    a.options = options.join(QLatin1Char(';'));
    return a;
}

namespace Storage {

QString shown(const QString& address)
{
    if (!isPostgresScheme(address))
        return address;
    QUrl url(address);
    if (!url.isValid()) {
        // Unparsable: everything up to the last '@', where credentials would end, stays hidden.
        const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
        return at < 0 ? address.section(QLatin1Char(':'), 0, 1)
                      : QStringLiteral("postgresql://***") + address.mid(at);
    }
    if (!url.password().isEmpty())
        url.setPassword(QStringLiteral("***"));
    return url.toString();
}

bool open(const QString& connection, const QString& address, QString* error)
{
    const std::optional<StorageAddress> a = StorageAddress::parse(address, error);
    if (!a)
        return false;
    if (QSqlDatabase::contains(connection)) {
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
    if (!a->isPostgres()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(a->path);
        return db.open() || storageFail(error, db.lastError().text());
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return storageFail(error,
                           QStringLiteral("Qt's PostgreSQL driver (QPSQL) is not installed; on Debian: "
                                          "apt install libqt6sql6-psql"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    if (!a->host.isEmpty())
        db.setHostName(a->host);
    if (a->port > 0)
        db.setPort(a->port);
    db.setUserName(a->user);
    if (!a->password.isEmpty())
        db.setPassword(a->password);
    db.setDatabaseName(a->database);
    db.setConnectOptions(a->options);
    if (!db.open()) {
        const QString text = db.lastError().text();
        QSqlDatabase::removeDatabase(connection);
        return storageFail(error, QStringLiteral("%1: %2").arg(shown(address), text));
    }
    QSqlQuery q(db);
    // The notices of IF NOT EXISTS are not worth a line each.
    q.exec(QStringLiteral("SET client_min_messages TO warning"));
    // A commit returns before the server has synced its log, as on SQLite: the game thread does
    // not wait for a disk, and a crash of the database's machine may lose the last moment's
    // writes, never its consistency.
    q.exec(QStringLiteral("SET synchronous_commit TO off"));
    if (!a->schema.isEmpty()) {
        if (!q.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(a->schema)) ||
            !q.exec(QStringLiteral("SET search_path TO %1").arg(a->schema)))
            return storageFail(error, q.lastError().text());
    }
    return true;
}

bool isPostgres(const QString& connection)
{
    return QSqlDatabase::database(connection, false).driverName() == QLatin1String("QPSQL");
}

QString table(const QString& connection, const char* sql)
{
    QString text = QString::fromLatin1(sql);
    if (!isPostgres(connection))
        return text;
    // SQLite's INTEGER holds 64 bits; PostgreSQL's does not.
    static const QRegularExpression autoId(QStringLiteral("\\bINTEGER PRIMARY KEY AUTOINCREMENT\\b"));
    static const QRegularExpression integer(QStringLiteral("\\bINTEGER\\b"));
    static const QRegularExpression real(QStringLiteral("\\bREAL\\b"));
    static const QRegularExpression blob(QStringLiteral("\\bBLOB\\b"));
    static const QRegularExpression withoutRowid(QStringLiteral("\\s*\\bWITHOUT ROWID\\b"));
    text.replace(autoId, QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    text.replace(integer, QStringLiteral("BIGINT"));
    text.replace(real, QStringLiteral("DOUBLE PRECISION"));
    text.replace(blob, QStringLiteral("BYTEA"));
    text.replace(withoutRowid, QString());
    return text;
}

void forwardOnly(QSqlQuery& q, const QString& connection)
{
    q.setForwardOnly(!isPostgres(connection));
}

qint64 insertReturningId(QSqlQuery& q)
{
    if (!q.exec() || !q.next())
        return -1;
    bool ok = false;
    const qint64 id = q.value(0).toLongLong(&ok);
    q.finish();
    return ok ? id : -1;
}

int layoutVersion(const QString& connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery q(db);
    if (!isPostgres(connection))
        return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : -1;
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS layout_version (version INTEGER NOT NULL)")) ||
        !q.exec(QStringLiteral("SELECT version FROM layout_version")))
        return -1;
    return q.next() ? q.value(0).toInt() : 0;
}

bool setLayoutVersion(const QString& connection, int version, QString* error)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!isPostgres(connection)) {
        return q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)) ||
               storageFail(error, q.lastError().text());
    }
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS layout_version (version INTEGER NOT NULL)")) ||
        !q.exec(QStringLiteral("DELETE FROM layout_version")) ||
        !q.exec(QStringLiteral("INSERT INTO layout_version (version) VALUES (%1)").arg(version)))
        return storageFail(error, q.lastError().text());
    return true;
}

} // namespace Storage

} // namespace zorvan::server
