#include "server_context.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QMetaObject>
#include <QSqlDatabase>

namespace zorvan::server {

ServerContext::ServerContext(const ServerOptions& options, MemberStore& members, ResultsStore& results, QObject* parent)
    : QObject(parent), m_options(options), m_members(members), m_results(results),
      m_lists([this](qint16 type) { sendList(type); }, Msg::Klienti)
{
}

ServerConnection* ServerContext::findByNick(QByteArrayView nick) const
{
    if (nick.isEmpty())
        return nullptr;
    for (ServerConnection* c : m_online)
        if (c->nick() == nick)
            return c;
    const QByteArray key = MemberStore::nameKey(nick);
    for (ServerConnection* c : m_online)
        if (MemberStore::nameKey(c->nick()) == key)
            return c;
    return nullptr;
}

QByteArray ServerContext::nickOf(qint32 member) const
{
    const ServerConnection* c = online(member);
    return c ? c->nick() : QByteArray();
}

qint16 ServerContext::pictureOf(qint32 member) const
{
    const ServerConnection* c = online(member);
    return c ? c->picture() : qint16(-1);
}

void ServerContext::broadcast(qint16 type, const QByteArray& payload)
{
    for (ServerConnection* c : std::as_const(m_online))
        c->send(type, c->member(), payload);
}

void ServerContext::sendMessageBox(ServerConnection* c, const QString& text)
{
    c->send(Msg::Message, c->member(), PayloadWriter().WriteStr(toCp1250(text)).take());
}

void ServerContext::listChanged(qint16 type)
{
    if (m_options.coalesceWrites)
        m_lists.mark(type);
    else if (m_listPayload)
        broadcast(type, m_listPayload(type));
}

void ServerContext::sendList(qint16 type)
{
    if (!m_listPayload)
        return;
    const QByteArray payload = m_listPayload(type);
    for (ServerConnection* c : std::as_const(m_online))
        c->sendLatest(type, c->member(), payload);
}

void ServerContext::batchWrites()
{
    if (m_batchOpen)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_members.connectionName(), false);
    if (!db.transaction())
        return;
    m_batchOpen = true;
    // Committed when this turn of the event loop is over.
    QMetaObject::invokeMethod(this, [this] { commitWrites(); }, Qt::QueuedConnection);
}

void ServerContext::commitWrites()
{
    if (!m_batchOpen)
        return;
    m_batchOpen = false;
    QSqlDatabase db = QSqlDatabase::database(m_members.connectionName(), false);
    if (!db.commit())
        db.rollback();
}

} // namespace zorvan::server
