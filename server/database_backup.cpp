// Backups go through SQLite's online backup: it copies page by page inside one read transaction,
// so the copy is the database as of one moment even while the server keeps writing.

#include "database_backup.h"

#include "database_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

#include <cstdio>

namespace zorvan::server::DatabaseBackup {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

struct Handle
{
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
    QString message() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
};

bool openHandle(Handle& h, const QString& path, int flags, QString* error)
{
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h.db, flags, nullptr) != SQLITE_OK) {
        setError(error, QStringLiteral("cannot open %1: %2").arg(path, h.message()));
        return false;
    }
    // The server may hold a write for a moment; wait for it rather than fail.
    sqlite3_busy_timeout(h.db, 10000);
    return true;
}

bool exec(Handle& h, const char* sql, QString* error)
{
    char* message = nullptr;
    if (sqlite3_exec(h.db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    setError(error, QString::fromUtf8(message ? message : "error"));
    sqlite3_free(message);
    return false;
}

// One text or number from the first row of a query; empty when there is none.
QString single(Handle& h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    QString value;
    if (sqlite3_prepare_v2(h.db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return value;
}

bool copyAll(Handle& from, Handle& to, QString* error)
{
    sqlite3_backup* b = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!b) {
        setError(error, to.message());
        return false;
    }
    int rc = SQLITE_OK;
    // All pages in one step: one read transaction, one moment of the source.
    for (int tries = 0; tries < 100; ++tries) {
        rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(100);
    }
    const int finished = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE || finished != SQLITE_OK) {
        setError(error, QString::fromUtf8(sqlite3_errstr(rc != SQLITE_DONE ? rc : finished)));
        return false;
    }
    return true;
}

// What makes a file this server's database: sound pages, the members table, a known layout.
bool checkDatabase(Handle& h, const QString& path, QString* error)
{
    if (single(h, "PRAGMA quick_check") != QStringLiteral("ok")) {
        setError(error, QStringLiteral("%1 is not a sound database").arg(path));
        return false;
    }
    if (single(h, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='members'") !=
        QStringLiteral("1")) {
        setError(error, QStringLiteral("%1 holds no members: not a database of this server").arg(path));
        return false;
    }
    if (single(h, "PRAGMA user_version").toInt() > DatabaseSchema::kVersion) {
        setError(error, QStringLiteral("%1 was written by a newer server").arg(path));
        return false;
    }
    return true;
}

bool replaceFile(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    setError(error, QStringLiteral("cannot rename %1 to %2").arg(from, to));
    QFile::remove(from);
    return false;
}

} // namespace

bool backup(const QString& database, const QString& target, QString* error)
{
    if (!QFileInfo(database).isFile()) {
        setError(error, QStringLiteral("no database at %1").arg(database));
        return false;
    }
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(database).absoluteFilePath()) {
        setError(error, QStringLiteral("the backup cannot replace the database itself"));
        return false;
    }
    Handle source;
    if (!openHandle(source, database, SQLITE_OPEN_READWRITE, error))
        return false;
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    {
        // Password hashes inside: the copy is its owner's alone, as the database is.
        QFile made(part);
        if (!made.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            setError(error, QStringLiteral("cannot write %1").arg(part));
            return false;
        }
    }
    {
        Handle copy;
        if (!openHandle(copy, part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error))
            return false;
        // The copy stands alone: one file, no log beside it.
        if (!copyAll(source, copy, error) || !exec(copy, "PRAGMA journal_mode=DELETE", error) ||
            !checkDatabase(copy, target, error)) {
            sqlite3_close_v2(copy.db);
            copy.db = nullptr;
            QFile::remove(part);
            return false;
        }
    }
    return replaceFile(part, target, error);
}

bool restore(const QString& source, const QString& database, QString* error)
{
    const std::unique_ptr<QLockFile> lock = lockFor(database, error);
    if (!lock)
        return false;
    Handle from;
    if (!openHandle(from, source, SQLITE_OPEN_READONLY, error) || !checkDatabase(from, source, error))
        return false;
    if (QFileInfo(database).isFile()) {
        if (!backup(database, database + QStringLiteral(".before-restore"), error))
            return false;
    }
    Handle to;
    if (!openHandle(to, database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error))
        return false;
    return copyAll(from, to, error);
}

std::unique_ptr<QLockFile> lockFor(const QString& database, QString* error)
{
    if (database == QStringLiteral(":memory:"))
        return std::make_unique<QLockFile>(QString());
    auto lock = std::make_unique<QLockFile>(QFileInfo(database).absoluteFilePath() + QStringLiteral(".lock"));
    // A lock left by a server that died is taken over; a live one never goes stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    qint64 pid = 0;
    QString host;
    QString app;
    if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &app))
        setError(error, QStringLiteral("the database %1 is in use by a running server (process %2)").arg(database).arg(pid));
    else
        setError(error, QStringLiteral("cannot lock the database %1").arg(database));
    return nullptr;
}

} // namespace zorvan::server::DatabaseBackup
