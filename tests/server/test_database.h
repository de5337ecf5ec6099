#pragma once
// The database a server test runs on. ctest runs each storage test twice: as it is, on SQLite, and
// as NAME_pg with ZORVAN_TEST_ENGINE=postgresql, where every database the test asks for becomes a
// schema of its own in the PostgreSQL database that ZORVAN_TEST_POSTGRES names (scripts/with-postgres
// starts one), so parallel runs never meet. The schemas are dropped when the test program ends.

#include "server/storage_engine.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <QtGlobal>

namespace zorvan::test {

inline bool onPostgres()
{
    return qgetenv("ZORVAN_TEST_ENGINE") == "postgresql";
}

namespace detail {

inline QStringList& testSchemas()
{
    static QStringList schemas;
    return schemas;
}

inline QString postgresBase()
{
    const QString base = qEnvironmentVariable("ZORVAN_TEST_POSTGRES");
    if (base.isEmpty())
        qFatal("ZORVAN_TEST_ENGINE=postgresql, but ZORVAN_TEST_POSTGRES names no database: run the tests "
               "through "
               "scripts/with-postgres (scripts/test does), or configure with -DZORVAN_TEST_POSTGRES=OFF to "
               "leave "
               "the PostgreSQL runs out");
    return base;
}

inline void dropTestSchemas()
{
    if (testSchemas().isEmpty())
        return;
    const QString connection = QStringLiteral("zorvan-test-cleanup");
    if (server::Storage::open(connection, postgresBase())) {
        QSqlQuery q(QSqlDatabase::database(connection, false));
        for (const QString& schema : std::as_const(testSchemas()))
            q.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    }
    QSqlDatabase::removeDatabase(connection);
    testSchemas().clear();
}

} // namespace detail

// On SQLite the path (or ":memory:") as it is; on PostgreSQL the address of a schema of this test
// program's own, the same one for the same path (a test reopening its database) and a new one for
// every ":memory:".
inline QString testDatabase(const QString& sqlite)
{
    if (!onPostgres())
        return sqlite;
    static QHash<QString, QString> byPath;
    QString schema = sqlite == QLatin1String(":memory:") ? QString() : byPath.value(sqlite);
    if (schema.isEmpty()) {
        if (detail::testSchemas().isEmpty())
            qAddPostRoutine(detail::dropTestSchemas);
        schema = QStringLiteral("t%1_%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(detail::testSchemas().size() + 1);
        detail::testSchemas().append(schema);
        if (sqlite != QLatin1String(":memory:"))
            byPath.insert(sqlite, schema);
    }
    QUrl url(detail::postgresBase());
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("schema"));
    query.addQueryItem(QStringLiteral("schema"), schema);
    url.setQuery(query);
    return url.toString();
}

// A connection of the test's own to a database testDatabase() named, for looking inside it.
inline bool openTestDatabase(const QString& connection, const QString& address)
{
    return server::Storage::open(connection, address);
}

} // namespace zorvan::test
