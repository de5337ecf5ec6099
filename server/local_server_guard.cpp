// The local server's side of the hostile-load guards: logins and registrations answered after
// their hashing on a worker, per-member rates, and the coalesced list broadcasts.

#include "local_server.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QDateTime>

namespace zorvan::server {

void LocalServer::finishLogin(ServerConnection* c, qint32 id)
{
    c->release();
    if (c->isClosing())
        return;
    const std::optional<MemberRecord> record = id >= 0 ? m_members.record(id) : std::nullopt;
    if (!record) {
        c->send(Msg::PrihlasFail, -1);
        return;
    }
    logIn(c, id, *record, Msg::PrihlasOk);
}

void LocalServer::finishRegist(ServerConnection* c, const MemberRecord& sent, qint32 self, const PasswordHash& hash)
{
    c->release();
    // Closed, or logged out by a login elsewhere, while the password was hashed.
    if (c->isClosing() || c->member() != self)
        return;
    qint32 id = self;
    const MemberStore::Outcome outcome =
        self >= 0 ? m_members.storeUpdate(self, sent, hash) : m_members.storeNew(sent, hash, id);
    answerRegist(c, outcome, id, self >= 0);
}

void LocalServer::sendList(qint16 type)
{
    const QByteArray payload = type == Msg::Klienti ? memberListPayload() : matchListPayload();
    for (ServerConnection* c : std::as_const(m_online))
        c->sendLatest(type, c->member(), payload);
}

} // namespace zorvan::server
