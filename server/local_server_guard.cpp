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

bool LocalServer::rateAllows(ServerConnection* c, const Packet& p)
{
    const qint32 id = c->member();
    RateLimits::Kind kind;
    QString refusal;
    switch (p.type()) {
    case Msg::Chat:
    case Msg::ICQ:
        // The moderator console writes to many members at once.
        if (c->isModerator())
            return true;
        kind = RateLimits::Chat;
        break;
    case Msg::ICQChannel: {
        PayloadReader r(p.payload);
        QByteArray request;
        if (!r.ReadStr(request) || request.isEmpty() ||
            (request.at(0) != ChatChannels::Public && request.at(0) != ChatChannels::Secret) ||
            m_channels.hasGroup(request.mid(1)))
            return true; // only a new group counts
        kind = RateLimits::Groups;
        refusal = QStringLiteral("Nových skupín zakladáš priveľa naraz. Skús to znova o chvíľu.");
        break;
    }
    case Msg::MatbojStazuj:
        kind = RateLimits::Complaints;
        refusal = QStringLiteral("Sťažností posielaš priveľa naraz. Ďalšiu pošli o niekoľko minút.");
        break;
    case Msg::SetOdkaz:
        kind = RateLimits::Mail;
        refusal = QStringLiteral("Pošty posielaš priveľa naraz. Ďalšiu správu pošli o chvíľu.");
        break;
    default:
        return true;
    }
    if (m_rates.take(id, kind))
        return true;
    if (m_rates.shouldTell(id, kind)) {
        if (kind == RateLimits::Chat) {
            // Told where the member is typing, as the server's private line.
            const QByteArray notice =
                MemberStore::serverNick() + "->" + c->nick() + ": " +
                toCp1250(QStringLiteral("Píšeš priveľa správ naraz. Chvíľu počkaj a potom pokračuj."));
            c->send(Msg::ICQ, id,
                    PayloadWriter().WriteStr(notice).WriteDateTime(QDateTime::currentDateTime()).WriteInt16(0).take());
        } else {
            sendMessageBox(c, refusal);
        }
    }
    return false;
}

void LocalServer::sendList(qint16 type)
{
    const QByteArray payload = type == Msg::Klienti ? memberListPayload() : matchListPayload();
    for (ServerConnection* c : std::as_const(m_online))
        c->sendLatest(type, c->member(), payload);
}

} // namespace zorvan::server
