#pragma once
// Copies of the server's database for the operator: a consistent copy taken while the server
// runs, and putting a copy back while it is stopped. The running server holds a lock beside the
// database, so a restore can tell a stopped server from a running one.

#include <QLockFile>
#include <QString>
#include <memory>

namespace zorvan::server::DatabaseBackup {

// Takes one consistent snapshot of `database` into `target` (written beside it first and renamed
// into place, so a half-written copy never has the target's name). Other connections may write
// meanwhile. The copy is a plain single-file database.
bool backup(const QString& database, const QString& target, QString* error = nullptr);

// Checks `source` is a sound database of this server (no newer than this program knows) and
// copies it over `database`. The replaced file is kept as `<database>.before-restore` so nothing is
// lost. Refuses while a server holds the database's lock.
bool restore(const QString& source, const QString& database, QString* error = nullptr);

// The lock a running server holds for its database file; null when another process holds it
// (`error` then says so). An in-memory database needs no lock.
std::unique_ptr<QLockFile> lockFor(const QString& database, QString* error = nullptr);

} // namespace zorvan::server::DatabaseBackup
