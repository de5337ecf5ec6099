#pragma once
// Members: logins and registrations (their passwords hashed on a worker, guessing backed off),
// the list of who is on line, and what a login and a logout bring to the other subsystems.

#include "login_gate.h"
#include "server_context.h"

#include "protocol/messages.h"
#include "protocol/wire.h"

namespace zorvan::server {

class ChatHandler;
class LandHandler;
class MailHandler;
class MatchHandler;

class MemberHandler
{
public:
    MemberHandler(ServerContext& context, ChatHandler& chat, MatchHandler& matches, MailHandler& mail,
                  LandHandler& land);

    // Logins and registrations being hashed or waiting out a backoff.
    int hashesInFlight() const { return m_gate.inFlight(); }
    // The teacher's pages check moderators' passwords through the same gate: one backoff for
    // guessing on either port.
    LoginGate& gate() { return m_gate; }

    void handleLogin(ServerConnection* c, const Packet& p);
    void handleRegist(ServerConnection* c, const Packet& p);
    // lostConnection: the connection went away without a logout; its matches wait for a return.
    void logOut(ServerConnection* c, bool lostConnection = false);
    QByteArray memberListPayload() const;

private:
    void finishLogin(ServerConnection* c, qint32 id);
    void finishRegist(ServerConnection* c, const MemberRecord& sent, qint32 self, const PasswordHash& hash);
    void answerRegist(ServerConnection* c, MemberStore::Outcome outcome, qint32 id, bool update);
    void logIn(ServerConnection* c, qint32 id, const MemberRecord& record, qint16 answer);
    // A ban ends the member's session at once; a mute needs nothing here (the chat asks).
    void sanctioned(qint32 id, MemberStore::Sanction kind, qint64 until);
    void broadcastMembers() { m_context.listChanged(Msg::Klienti); }

    ServerContext& m_context;
    ChatHandler& m_chat;
    MatchHandler& m_matches;
    MailHandler& m_mail;
    LandHandler& m_land;
    LoginGate m_gate;
};

} // namespace zorvan::server
