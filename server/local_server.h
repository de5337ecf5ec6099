#pragma once
// A small headless game server for development and demonstration: members, presence, chat,
// groups and private talks, important messages and the two-player board games, on the client's
// own protocol. Each connection's member is known from its login; MemberField is never taken as
// identity. This class opens the database, listens, and routes each message to the handler of
// its subsystem.

#include "chat_handler.h"
#include "land_handler.h"
#include "mail_handler.h"
#include "match_handler.h"
#include "member_handler.h"
#include "route_table.h"
#include "server_context.h"
#include "table_handler.h"

#include "protocol/messages.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

namespace zorvan::server {

class LocalServer : public QObject
{
    Q_OBJECT
public:
    explicit LocalServer(ServerOptions options = {}, QObject* parent = nullptr);
    ~LocalServer() override;

    // Opens the member database (":memory:" for a throw-away one).
    bool openDatabase(const QString& path, QString* error = nullptr);
    // What openDatabase() was given: a file or a postgresql:// address, for more connections to it.
    const QString& databaseAddress() const { return m_databaseAddress; }
    // Starts listening; returns the bound port (port 0 picks a free one), or 0 on failure.
    quint16 listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }
    void close();

    MemberStore& members() { return m_members; }
    int connectionCount() const { return int(m_context.connections().size()); }
    int onlineCount() const { return int(m_context.onlineMap().size()); }
    // Connections whose client still owes the Ack the server asked for.
    int awaitingAcks() const;
    // Logins and registrations being hashed or waiting out a backoff.
    int hashesInFlight() const { return m_memberHandler.hashesInFlight(); }
    const ConnectionGuard& guard() const { return m_context.guard(); }
    const GameBoards& boards() const { return m_matches.boards(); }
    const MatchHolds& holds() const { return m_matches.holds(); }
    const ChatChannels& channels() const { return m_chat.channels(); }
    MailBox& mail() { return m_mail.box(); }
    ResultsStore& results() { return m_results; }
    LandNews& news() { return m_land.news(); }
    const GrandPrixContest& grandPrix() const { return m_land.grandPrix(); }
    ModeratedRounds& rounds() { return m_land.rounds(); }
    // The password made for the sample moderator when this run seeded the database; else empty.
    QByteArray seededModeratorPassword() const { return m_moderatorPassword; }
    PuzzleTasks& puzzles() { return m_land.puzzles(); }
    PollBox& polls() { return m_land.polls(); }
    QuizShow& quiz() { return m_land.quiz(); }
    SecurityLog& securityLog() { return m_context.security(); }
    // The teacher's pages: who is on line, the shared login gate, the turn's write transaction.
    ServerContext& context() { return m_context; }
    LoginGate& loginGate() { return m_memberHandler.gate(); }
    const ServerLimits& limits() const { return m_options.limits; }
    // One web page for this address, if its rate allows.
    bool allowPage(const QHostAddress& from)
    {
        return m_context.rates().take(-1, ServerConnection::addressKeyOf(from), RateLimits::Pages) ==
               RateLimits::Verdict::Allowed;
    }
    // Opens a Grand Prix that starts at this time and lasts this many minutes; members join it
    // through the Grand Prix window.
    void announceGrandPrix(const QDateTime& start, int minutes) { m_land.announceGrandPrix(start, minutes); }

private:
    void onNewConnection();
    void onClosed(ServerConnection* c);
    void dispatch(ServerConnection* c, const Packet& p);
    void buildRoutes();
    bool rateAllows(ServerConnection* c, RateLimits::Kind kind);
    bool seedLand(QString* error);

    ServerOptions m_options;
    QString m_databaseAddress;
    QTcpServer m_server;
    MemberStore m_members;
    ResultsStore m_results;
    ServerContext m_context{m_options, m_members, m_results};
    TableHandler m_tables{m_context};
    LandHandler m_land{m_context};
    MailHandler m_mail{m_context};
    ChatHandler m_chat{m_context, m_land};
    MatchHandler m_matches{m_context, m_tables, m_land};
    MemberHandler m_memberHandler{m_context, m_chat, m_matches, m_mail, m_land};
    RouteTable m_routes;
    QByteArray m_moderatorPassword;
};

} // namespace zorvan::server
