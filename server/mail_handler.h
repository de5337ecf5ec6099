#pragma once
// Letters: public ones filed for everyone who reads mail, private ones delivered one packet each
// and counted as delivered once their client has acknowledged them.

#include "mail_box.h"
#include "server_context.h"

#include "protocol/wire.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace zorvan::server {

class MailHandler
{
public:
    explicit MailHandler(ServerContext& context) : m_context(context) {}

    MailBox& box() { return m_mail; }

    void handleContribution(ServerConnection* c, const Packet& p);
    void handleMailRequest(ServerConnection* c, const Packet& p);
    // Private letters not yet delivered to this member, each asking for an Ack.
    void deliverMail(ServerConnection* c);
    // An Ack came back: the letters sent under that sequence are delivered.
    void acknowledged(ServerConnection* c, qint16 sequence);
    void loggedOut(ServerConnection* c, qint32 member);
    void forget(ServerConnection* c) { m_mailInFlight.remove(c); }

private:
    ServerContext& m_context;
    MailBox m_mail;
    // Members who asked for their mail in this login: they hear of new public letters.
    QSet<qint32> m_mailReaders;
    // Private letters sent and not acknowledged yet, by connection and by the sequence asked.
    QHash<ServerConnection*, QHash<qint16, QList<qint64>>> m_mailInFlight;
};

} // namespace zorvan::server
