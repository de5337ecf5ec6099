/*
 * Runs the results-table builds on a low-priority thread with a second connection to the same
 * database, so the game thread only posts a request and later receives built(). start() creates a
 * Reader, moves it to that thread and queues its open(), so the connection and stores are made on
 * the thread that uses them. build() queues work to the Reader, which posts the payload back to
 * this object's thread to emit built(). stop() quits and waits for the thread, whose finished
 * signal deletes the Reader there; for an SQLite file the Reader also runs a passive checkpoint
 * every second.
 */
#include "database_worker.h"
#include "storage_engine.h"

#include "results_store.h"
#include "server_limits.h"
#include "solo_contests.h"

#include "protocol/messages.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

namespace zorvan::server {

namespace {
constexpr int kCheckpointMs = 1000;
QAtomicInt g_workers;
} // namespace

// Lives on the worker thread: owns the second connection and the stores that read through it.
class DatabaseWorker::Reader : public QObject
{
    Q_OBJECT
public:
    explicit Reader(const QString& path) : m_path(path)
    {
        // QSqlDatabase names must be unique in the process, so each Reader takes the next number
        // from the shared counter: zorvan-worker-0, zorvan-worker-1, and so on.
        m_connection = QStringLiteral("zorvan-worker-%1").arg(g_workers.fetchAndAddRelaxed(1));
    }

    ~Reader() override
    {
        // The stores go first, so no query still uses the connection when it is closed and
        // removed, and the records lambda never outlives m_solo.
        m_results.reset();
        m_solo.reset();
        if (QSqlDatabase::contains(m_connection)) {
            QSqlDatabase::database(m_connection, false).close();
            QSqlDatabase::removeDatabase(m_connection);
        }
    }

    void open()
    {
        yieldToGameThread();
        // When the open fails no stores are made, and build() then returns an empty payload.
        if (!Storage::open(m_connection, m_path))
            return;
        const bool sqlite = !Storage::isPostgres(m_connection);
        // The game thread writes to the same file; a read that meets its lock waits up to two
        // seconds instead of failing.
        if (sqlite)
            QSqlQuery(QSqlDatabase::database(m_connection, false))
                .exec(QStringLiteral("PRAGMA busy_timeout=2000"));
        m_solo = std::make_unique<SoloContests>();
        m_results = std::make_unique<ResultsStore>();
        m_solo->open(m_connection);
        m_results->open(m_connection);
        m_results->setExtraRecords([this](const auto& holder) { return m_solo->records(holder); });
        // A PostgreSQL server runs its own checkpoints.
        if (!sqlite)
            return;
        // The timer is a child of the Reader, so it fires on the worker thread and dies with it.
        // The server connection's automatic checkpoints are off (wal_autocheckpoint=0 in tune), so
        // these are what copy the log into the file.
        auto* timer = new QTimer(this);
        timer->setInterval(kCheckpointMs);
        connect(timer, &QTimer::timeout, this, [this] {
            // Passive: copies what no reader still needs and never blocks the writer.
            QSqlQuery(QSqlDatabase::database(m_connection, false)).exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        });
        timer->start();
    }

    QByteArray build(qint16 type, int kind, int group)
    {
        if (!m_results)
            return {};
        return type == Msg::ZorBoj ? m_results->zorboj(group) : m_results->tabul(kind, group);
    }

private:
    QString m_path;
    QString m_connection;
    std::unique_ptr<SoloContests> m_solo;
    std::unique_ptr<ResultsStore> m_results;
};

DatabaseWorker::DatabaseWorker(QObject* parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("zorvan-db"));
}

DatabaseWorker::~DatabaseWorker()
{
    stop();
}

bool DatabaseWorker::start(const QString& path)
{
    // Stopping first lets a second start() replace the running Reader instead of starting the same
    // QThread twice.
    stop();
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        return false;
    m_reader = new Reader(path);
    m_reader->moveToThread(&m_thread);
    // The Reader is deleted on its own thread as that thread ends, so its destructor closes the
    // connection where it was opened.
    connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
    // Queued, so open() runs on the worker thread; start() returns true before the connection
    // exists and cannot report a later failure.
    QMetaObject::invokeMethod(m_reader, [r = m_reader] { r->open(); }, Qt::QueuedConnection);
    return true;
}

void DatabaseWorker::stop()
{
    if (!m_thread.isRunning())
        return;
    m_thread.quit();
    m_thread.wait();
    // The Reader is gone after the wait, so later build() calls are ignored.
    m_reader = nullptr;
}

// Without a Reader nothing is queued and built() never comes for this job.
void DatabaseWorker::build(quint64 job, qint16 type, int kind, int group)
{
    if (!m_reader)
        return;
    QMetaObject::invokeMethod(
        m_reader,
        [this, r = m_reader, job, type, kind, group] {
            // Runs on the worker thread; the payload is copied into the second queued call, which
            // emits on this object's thread.
            const QByteArray payload = r->build(type, kind, group);
            // Back on the game thread; this object lives there.
            QMetaObject::invokeMethod(this, [this, job, payload] { emit built(job, payload); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace zorvan::server

#include "database_worker.moc"
