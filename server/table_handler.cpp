#include "table_handler.h"

#include "protocol/messages.h"

#include <QDateTime>

namespace zorvan::server {

namespace {

bool isTableKind(int kind)
{
    return (kind >= 0 && kind < kGameKinds) || ResultsStore::isContest(kind) || kind == ResultsStore::kAllMatches ||
           kind == ResultsStore::kAllContests || kind == ResultsStore::kRecords;
}

quint64 tableKey(qint16 type, int kind, int group)
{
    return (quint64(quint16(type)) << 32) | (quint64(quint8(kind)) << 8) | quint64(quint8(group));
}

// A table kept longer than this is built again even without a new result (a new day, a changed
// team or nick).
constexpr qint64 kTableKeepMs = 60000;

} // namespace

TableHandler::TableHandler(ServerContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    connect(&m_dbWorker, &DatabaseWorker::built, this, &TableHandler::tableBuilt);
}

void TableHandler::handleTable(ServerConnection* c, const Packet& p)
{
    if (p.payload.size() < 2)
        return;
    const int kind = quint8(p.payload.at(0));
    const int group = quint8(p.payload.at(1));
    if (group > ResultsStore::kEveryone || !isTableKind(kind))
        return;
    TableAsk& ask = m_tableAsks[c];
    ask.kind = kind;
    ask.group = group;
    ask.tableAt = QDateTime::currentMSecsSinceEpoch();
    requestTable(c, Msg::Tabul, kind, group);
}

void TableHandler::handleSeason(ServerConnection* c, const Packet& p)
{
    if (p.payload.isEmpty())
        return;
    const int group = quint8(p.payload.at(0));
    if (group > ResultsStore::kEveryone)
        return;
    TableAsk& ask = m_tableAsks[c];
    ask.seasonGroup = group;
    ask.seasonAt = QDateTime::currentMSecsSinceEpoch();
    requestTable(c, Msg::ZorBoj, 0, group);
}

void TableHandler::matchRecorded(const GameBoards::Match& m)
{
    const qint64 lastMove = qMax(m.startedMs, m.lastMoveMs);
    for (const qint32 side : {m.first, m.second}) {
        ServerConnection* c = m_context.online(side);
        const auto ask = c ? m_tableAsks.constFind(c) : m_tableAsks.constEnd();
        if (ask == m_tableAsks.constEnd())
            continue;
        if (ask->kind >= 0 && ask->tableAt >= lastMove)
            requestTable(c, Msg::Tabul, ask->kind, ask->group);
        if (ask->seasonGroup >= 0 && ask->seasonAt >= lastMove)
            requestTable(c, Msg::ZorBoj, 0, ask->seasonGroup);
    }
}

void TableHandler::requestTable(ServerConnection* c, qint16 type, int kind, int group)
{
    const quint64 key = tableKey(type, kind, group);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const quint64 generation = m_context.resultsGeneration();
    if (const auto cached = m_tableCache.constFind(key);
        cached != m_tableCache.cend() && cached->generation == generation && now - cached->madeMs < kTableKeepMs) {
        if (!cached->payload.isEmpty())
            c->send(type, c->member(), cached->payload);
        return;
    }
    if (!m_dbWorker.isRunning()) {
        // An in-memory database has no second connection: built here, as small as it is.
        ResultsStore& results = m_context.results();
        const QByteArray payload = type == Msg::ZorBoj ? results.zorboj(group) : results.tabul(kind, group);
        m_tableCache.insert(key, {payload, generation, now});
        if (!payload.isEmpty())
            c->send(type, c->member(), payload);
        return;
    }
    quint64 job = m_jobByKey.value(key);
    if (!job || m_tableJobs.value(job).generation != generation) {
        // The worker reads what is committed: this turn's results go first.
        m_context.commitWrites();
        job = m_nextJob++;
        m_jobByKey.insert(key, job);
        m_tableJobs.insert(job, TableJob{key, generation, {}});
        m_dbWorker.build(job, type, kind, group);
    }
    m_tableJobs[job].waiters.append({QPointer<ServerConnection>(c), c->member()});
}

void TableHandler::tableBuilt(quint64 job, const QByteArray& payload)
{
    const TableJob done = m_tableJobs.take(job);
    if (!done.key)
        return;
    if (m_jobByKey.value(done.key) == job)
        m_jobByKey.remove(done.key);
    if (done.generation == m_context.resultsGeneration())
        m_tableCache.insert(done.key, {payload, done.generation, QDateTime::currentMSecsSinceEpoch()});
    if (payload.isEmpty())
        return;
    const qint16 type = qint16(done.key >> 32);
    for (const auto& [c, member] : done.waiters)
        if (c && !c->isClosing() && c->member() == member)
            c->send(type, member, payload);
}

} // namespace zorvan::server
