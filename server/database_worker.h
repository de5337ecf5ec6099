#pragma once
// The database work the game thread must not wait for, on a thread of its own with its own
// connection to the same file: building the results tables (which read the whole season) and the
// checkpoints that copy the write-ahead log into the file (the only syncs to the disk). The game
// thread asks and goes on; the table comes back as a signal on the game thread.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

namespace zorvan::server {

class DatabaseWorker : public QObject
{
    Q_OBJECT
public:
    explicit DatabaseWorker(QObject* parent = nullptr);
    ~DatabaseWorker() override;

    // Opens its own connection to the database at this address (a file, or a PostgreSQL address)
    // on the worker thread. An in-memory database cannot be shared: start() returns false and the
    // caller builds its tables itself.
    bool start(const QString& path);
    bool isRunning() const { return m_thread.isRunning(); }
    void stop();

    // Builds a Tabul (type 31) or ZorBoj (type 18) payload; built() brings it back.
    void build(quint64 job, qint16 type, int kind, int group);

Q_SIGNALS:
    void built(quint64 job, const QByteArray& payload);

private:
    class Reader;
    QThread m_thread;
    Reader* m_reader = nullptr;
};

} // namespace zorvan::server
