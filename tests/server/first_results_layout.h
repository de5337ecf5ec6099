#pragma once
// The results tables as the first database layout made them, for tests that upgrade a file of an
// older layout.

#include "server/storage_engine.h"

#include <QSqlQuery>
#include <QString>

namespace zorvan::test {

// On the connection's engine (q runs on that connection).
inline bool createFirstResultsLayout(QSqlQuery& q, const QString& connection)
{
    return q.exec(server::Storage::table(connection,
                                         "CREATE TABLE match_results (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                         "started REAL NOT NULL, ended REAL NOT NULL,"
                                         " kind INTEGER NOT NULL, variant INTEGER NOT NULL, number INTEGER "
                                         "NOT NULL, first INTEGER NOT NULL,"
                                         " second INTEGER NOT NULL, first_nick BLOB NOT NULL, second_nick "
                                         "BLOB NOT NULL, winner INTEGER NOT NULL,"
                                         " outcome INTEGER NOT NULL, moves INTEGER NOT NULL)")) &&
           q.exec(server::Storage::table(connection,
                                         "CREATE TABLE contest_results (id INTEGER PRIMARY KEY "
                                         "AUTOINCREMENT, made REAL NOT NULL, kind INTEGER NOT NULL,"
                                         " variant INTEGER NOT NULL, member INTEGER NOT NULL, nick BLOB NOT "
                                         "NULL, value INTEGER NOT NULL)"));
}

} // namespace zorvan::test
