#pragma once
// The database's layout version (the same numbers on both engines) and the numbered steps that bring an older
// file up to it. Each store still creates its own tables when they are missing (the layout of
// version 1); the steps here change what exists. A file newer than this program is refused, so an
// older program never writes into a layout it does not know.

#include <QString>

namespace zorvan::server::DatabaseSchema {

inline constexpr int kVersion = 4;

// Journal and sync settings for the server's connection: a write-ahead log, synced at
// checkpoints only, so a commit is a write to the log and the game thread does not wait on the
// disk. Does nothing for an in-memory database.
bool tune(const QString& connection, QString* error = nullptr);

// Runs the steps from the file's version up to kVersion, each in its own transaction.
bool upgrade(const QString& connection, QString* error = nullptr);

int version(const QString& connection);

} // namespace zorvan::server::DatabaseSchema
