#pragma once
// The results tables (Tabul) and season tables (ZorBoj): read on the database worker and kept
// until a result changes them; members who ask for a table already being read wait for that one.

#include "database_worker.h"
#include "game_boards.h"
#include "server_context.h"

#include "protocol/wire.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

namespace zorvan::server {

class TableHandler : public QObject
{
    Q_OBJECT
public:
    explicit TableHandler(ServerContext& context, QObject* parent = nullptr);

    void startWorker(const QString& path) { m_dbWorker.start(path); }
    void stopWorker() { m_dbWorker.stop(); }

    void handleTable(ServerConnection* c, const Packet& p);
    void handleSeason(ServerConnection* c, const Packet& p);
    // A player whose client refreshed its tables at the end of the match (the winner sees the
    // end before the loser reports it) gets them again with the result in.
    void matchRecorded(const GameBoards::Match& m);
    void forget(ServerConnection* c) { m_tableAsks.remove(c); }

private:
    void requestTable(ServerConnection* c, qint16 type, int kind, int group);
    void tableBuilt(quint64 job, const QByteArray& payload);

    ServerContext& m_context;
    // The tables each connection asked for last, and when: a refresh that raced a match's report
    // is answered again once the result is in.
    struct TableAsk
    {
        int kind = -1;
        int group = 0;
        qint64 tableAt = 0;
        int seasonGroup = -1;
        qint64 seasonAt = 0;
    };
    QHash<ServerConnection*, TableAsk> m_tableAsks;
    struct CachedTable
    {
        QByteArray payload;
        quint64 generation = 0;
        qint64 madeMs = 0;
    };
    struct TableJob
    {
        quint64 key = 0;
        quint64 generation = 0;
        QList<QPair<QPointer<ServerConnection>, qint32>> waiters;
    };
    DatabaseWorker m_dbWorker;
    quint64 m_nextJob = 1;
    QHash<quint64, CachedTable> m_tableCache;
    QHash<quint64, quint64> m_jobByKey;
    QHash<quint64, TableJob> m_tableJobs;
};

} // namespace zorvan::server
