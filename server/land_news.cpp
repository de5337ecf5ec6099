/*
 * Keeps the land's news items in an SQL table reached through a named database connection. open()
 * records the connection name and creates the table, so it must run before add() or newest().
 * Timestamps are stored as Julian-day REAL numbers and converted back on reading.
 */
#include "land_news.h"
#include "storage_engine.h"

#include "sql_time.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zorvan::server {

bool LandNews::open(const QString& connection, QString* error)
{
    m_connection = connection;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // The statement is passed through Storage::table with the connection name before it runs.
    if (!q.exec(Storage::table(m_connection,
                               "CREATE TABLE IF NOT EXISTS news (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                               " made REAL NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL)"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

bool LandNews::add(const QString& title, const QString& body, const QDateTime& made)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO news (made, title, body) VALUES (?, ?, ?)"));
    q.addBindValue(toJulianDay(made));
    q.addBindValue(title);
    q.addBindValue(body);
    // Returns false if the insert fails; the failure is not reported any further.
    return q.exec();
}

QList<LandNews::Item> LandNews::newest(int count) const
{
    QList<Item> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Ties on time fall back to the higher id, so the later-inserted item of two with the same
    // stamp comes first.
    q.prepare(QStringLiteral("SELECT made, title, body FROM news ORDER BY made DESC, id DESC LIMIT ?"));
    q.addBindValue(count);
    // A failed query gives an empty list, the same as an empty table.
    if (!q.exec())
        return out;
    while (q.next())
        out.append({fromJulianDay(q.value(0).toDouble()), q.value(1).toString(), q.value(2).toString()});
    return out;
}

} // namespace zorvan::server
