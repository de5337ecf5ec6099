#pragma once
// Where the land keeps its data and the few places where the two engines speak differently.
// SQLite (a file, or ":memory:") is the default; "postgresql://user:password@host:port/database"
// puts the land into a PostgreSQL database through Qt's QPSQL driver. The stores write one SQL for
// both: table layouts are written as for SQLite and translated here, new rows give their id back
// with RETURNING, times are julian days bound from the program, upserts use ON CONFLICT.

#include <QString>
#include <optional>

class QSqlQuery;

namespace zorvan::server {

struct StorageAddress
{
    enum class Engine
    {
        SQLite,
        PostgreSQL
    };
    Engine engine = Engine::SQLite;
    QString path; // SQLite: the file, or ":memory:"
    // PostgreSQL
    QString host;
    int port = -1;
    QString user;
    QString password; // from the address, else from password_file; empty: libpq's PGPASSWORD or ~/.pgpass
    QString database;
    QString schema;  // ?schema=NAME: the land's tables in a schema of their own, made when missing
    QString options; // the other query items, as libpq connection options (sslmode=require, ...)

    bool isPostgres() const { return engine == Engine::PostgreSQL; }

    // A plain path or sqlite://PATH stays SQLite; postgresql:// (or postgres://) is PostgreSQL.
    // ?password_file=F reads the password from the first line of F.
    static std::optional<StorageAddress> parse(const QString& text, QString* error = nullptr);
};

namespace Storage {

// The address as it may be printed or logged: any password replaced by "***".
QString shown(const QString& address);

// Opens a connection under this name to the address (a connection of that name is replaced).
bool open(const QString& connection, const QString& address, QString* error = nullptr);
bool isPostgres(const QString& connection);

// A CREATE TABLE written for SQLite, as the connection's engine takes it.
QString table(const QString& connection, const char* sql);

// Reads rows one by one where the engine lets other queries run meanwhile: SQLite does; QPSQL's
// row-by-row mode would lose them, so there the rows come at once.
void forwardOnly(QSqlQuery& q, const QString& connection);

// Runs a prepared INSERT … RETURNING id and gives the new row's id (-1 on failure). The statement
// is finished afterwards, so a transaction around it can commit.
qint64 insertReturningId(QSqlQuery& q);

// The layout version: PRAGMA user_version on SQLite, the table layout_version on PostgreSQL.
// -1 when it cannot be read.
int layoutVersion(const QString& connection);
bool setLayoutVersion(const QString& connection, int version, QString* error = nullptr);

} // namespace Storage

} // namespace zorvan::server
