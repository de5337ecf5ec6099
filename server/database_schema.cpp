#include "database_schema.h"

#include "results_store.h"
#include "storage_engine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zorvan::server::DatabaseSchema {

namespace {

struct Step
{
    int version; // the version this step brings the file to
    const char* const* statements;
    int count;
    // Work no statement can say, after the statements and in the same transaction.
    bool (*run)(const QString& connection, QString* error) = nullptr;
};

// 2: the tables and pages read the newest rows and the season's rows through indices.
const char* const kStep2[] = {
    "CREATE INDEX IF NOT EXISTS match_results_ended ON match_results (ended)",
    "CREATE INDEX IF NOT EXISTS match_results_kind_ended ON match_results (kind, ended)",
    "CREATE INDEX IF NOT EXISTS contest_results_made ON contest_results (made)",
    "CREATE INDEX IF NOT EXISTS contest_results_kind_made ON contest_results (kind, made)",
    "CREATE INDEX IF NOT EXISTS contest_results_best ON contest_results (kind, variant, value)",
    "CREATE INDEX IF NOT EXISTS contest_results_member ON contest_results (member, made)",
    "CREATE INDEX IF NOT EXISTS typing_turns_best ON typing_turns (variant, ms)",
};

// 3: the standings are kept up to date as results are stored; they are counted once from every
// result stored so far.
bool countStandings(const QString& connection, QString* error)
{
    ResultsStore results;
    return results.open(connection, error) && results.rebuildStandings(error);
}

// 4: the teacher's pages keep each member's last login and sanctions (seconds since the epoch).
const char* const kStep4[] = {
    "CREATE TABLE IF NOT EXISTS member_status (member INTEGER PRIMARY KEY, last_login BIGINT NOT NULL DEFAULT 0,"
    " muted_until BIGINT NOT NULL DEFAULT 0, banned_until BIGINT NOT NULL DEFAULT 0)",
};

const Step kSteps[] = {
    {2, kStep2, int(std::size(kStep2))},
    {3, nullptr, 0, countStandings},
    {4, kStep4, int(std::size(kStep4))},
};

bool schemaFail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

int version(const QString& connection)
{
    return Storage::layoutVersion(connection);
}

bool tune(const QString& connection, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    // A PostgreSQL server keeps its own log and syncs.
    if (Storage::isPostgres(connection) || db.databaseName() == QLatin1String(":memory:") ||
        db.databaseName().isEmpty())
        return true;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next())
        return schemaFail(error, q.lastError().text());
    if (q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return schemaFail(error, QStringLiteral("the database cannot keep a write-ahead log"));
    // Checkpoints (the only syncs left) run on the maintenance thread, not after a commit.
    if (!q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) || !q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")))
        return schemaFail(error, q.lastError().text());
    // A reader on another thread may hold the file briefly; wait a little rather than fail.
    q.exec(QStringLiteral("PRAGMA busy_timeout=2000"));
    return true;
}

bool upgrade(const QString& connection, QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    const int from = version(connection);
    if (from < 0)
        return schemaFail(error, db.lastError().text());
    if (from > kVersion)
        return schemaFail(
            error, QStringLiteral("the database was written by a newer server (layout %1, this one knows %2)")
                       .arg(from)
                       .arg(kVersion));
    for (const Step& step : kSteps) {
        if (step.version <= from)
            continue;
        if (!db.transaction())
            return schemaFail(error, db.lastError().text());
        QSqlQuery q(db);
        for (int i = 0; i < step.count; ++i) {
            if (!q.exec(QString::fromLatin1(step.statements[i]))) {
                const QString text = q.lastError().text();
                db.rollback();
                return schemaFail(error, text);
            }
        }
        if (step.run) {
            QString text;
            if (!step.run(connection, &text)) {
                db.rollback();
                return schemaFail(error, text.isEmpty() ? db.lastError().text() : text);
            }
        }
        if (QString text; !Storage::setLayoutVersion(connection, step.version, &text)) {
            db.rollback();
            return schemaFail(error, text);
        }
        if (!db.commit())
            return schemaFail(error, db.lastError().text());
    }
    return true;
}

} // namespace zorvan::server::DatabaseSchema
