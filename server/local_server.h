#pragma once
// A small headless game server for development and demonstration: members, presence, chat,
// groups and private talks, important messages and the two-player board games, on the client's
// own protocol. Each connection's member is known from its login; MemberField is never taken as
// identity.

#include "chat_channels.h"
#include "connection_guard.h"
#include "database_worker.h"
#include "game_boards.h"
#include "grand_prix_contest.h"
#include "hangman_relay.h"
#include "land_news.h"
#include "list_broadcasts.h"
#include "login_gate.h"
#include "mail_box.h"
#include "member_store.h"
#include "moderated_rounds.h"
#include "puzzle_tasks.h"
#include "poll_box.h"
#include "protocol/messages.h"
#include "quiz_show.h"
#include "rate_limits.h"
#include "results_store.h"
#include "route_table.h"
#include "security_log.h"
#include "rules_draws.h"
#include "server_connection.h"
#include "server_limits.h"
#include "solo_contests.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTimer>
#include <functional>

namespace zorvan::server {

struct ServerOptions
{
    int passwordIterations = PasswordHash::kDefaultIterations;
    int historySize = 50; // lines kept for HistPrihlas
    qint64 maxBacklog = ServerConnection::kDefaultMaxBacklog;
    std::function<bool()> coin; // which side moves first; fair by default
    // A new database gets a welcome letter, news, two sample members and a few of their results.
    bool seedSamples = false;
    // What one client may ask of the server (connections, login attempts, rates).
    ServerLimits limits;
    // Gather each member's packets of one event-loop turn into one write; off: one write per packet.
    bool coalesceWrites = true;
    // Where the security log goes: a file path, "-" for standard error, empty for nowhere.
    QString securityLog;
};

class LocalServer : public QObject
{
    Q_OBJECT
public:
    explicit LocalServer(ServerOptions options = {}, QObject* parent = nullptr);
    ~LocalServer() override;

    // Opens the member database (":memory:" for a throw-away one).
    bool openDatabase(const QString& path, QString* error = nullptr);
    // Starts listening; returns the bound port (port 0 picks a free one), or 0 on failure.
    quint16 listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }
    void close();

    MemberStore& members() { return m_members; }
    int connectionCount() const { return int(m_connections.size()); }
    int onlineCount() const { return int(m_online.size()); }
    // Connections whose client still owes the Ack the server asked for.
    int awaitingAcks() const;
    // Logins and registrations being hashed or waiting out a backoff.
    int hashesInFlight() const { return m_gate.inFlight(); }
    const ConnectionGuard& guard() const { return m_guard; }
    const GameBoards& boards() const { return m_boards; }
    const ChatChannels& channels() const { return m_channels; }
    MailBox& mail() { return m_mail; }
    ResultsStore& results() { return m_results; }
    LandNews& news() { return m_news; }
    const GrandPrixContest& grandPrix() const { return m_grandPrix; }
    ModeratedRounds& rounds() { return m_rounds; }
    // The password made for the sample moderator when this run seeded the database; else empty.
    QByteArray seededModeratorPassword() const { return m_moderatorPassword; }
    PuzzleTasks& puzzles() { return m_puzzles; }
    PollBox& polls() { return m_polls; }
    QuizShow& quiz() { return m_quiz; }
    SecurityLog& securityLog() { return m_security; }
    const ServerLimits& limits() const { return m_options.limits; }
    // One web page for this address, if its rate allows.
    bool allowPage(const QHostAddress& from)
    {
        return m_rates.take(-1, ServerConnection::addressKeyOf(from), RateLimits::Pages) ==
               RateLimits::Verdict::Allowed;
    }
    // Opens a Grand Prix that starts at this time and lasts this many minutes; members join it
    // through the Grand Prix window.
    void announceGrandPrix(const QDateTime& start, int minutes);

private:
    void onNewConnection();
    void onClosed(ServerConnection* c);
    void dispatch(ServerConnection* c, const Packet& p);

    void handleLogin(ServerConnection* c, const Packet& p);
    void handleRegist(ServerConnection* c, const Packet& p);
    void logIn(ServerConnection* c, qint32 id, const MemberRecord& record, qint16 answer);
    void logOut(ServerConnection* c);
    void handleChat(ServerConnection* c, const Packet& p);
    void handleIcq(ServerConnection* c, const Packet& p);
    void handleChannel(ServerConnection* c, const Packet& p);
    void handleMessage(ServerConnection* c, const Packet& p);
    void handleIni(ServerConnection* c, const Packet& p, int kind);
    void handleMove(ServerConnection* c, const Packet& p);
    void handleEnd(ServerConnection* c, const Packet& p);
    void handleDraw(ServerConnection* c, const Packet& p);
    void handleComplaint(ServerConnection* c, const Packet& p);
    void handleContribution(ServerConnection* c, const Packet& p);
    void handleMailRequest(ServerConnection* c, const Packet& p);
    void deliverMail(ServerConnection* c);
    void handleTable(ServerConnection* c, const Packet& p);
    void handleSeason(ServerConnection* c, const Packet& p);
    void handleGrandPrix(ServerConnection* c);
    void handleContest(ServerConnection* c, const Packet& p);
    void recordMatchEnd(const GameBoards::Match& m, qint32 winner, ResultsStore::End end);
    void sendGrandPrixStandings();
    void grandPrixTick();
    void sendMessageBox(ServerConnection* c, const QString& text);
    bool seedLand(QString* error);

    void endMatchFor(const GameBoards::Match& m, qint32 loser, bool draw);
    void sendBoardList(ServerConnection* c, int kind);
    QByteArray matchListPayload() const;
    QByteArray memberListPayload() const;
    QByteArray historyPayload() const;
    void broadcastMembers();
    void broadcastMatches();
    void broadcast(qint16 type, const QByteArray& payload);
    void presence(ServerConnection* c, const char* event);
    ServerConnection* online(qint32 member) const;
    ServerConnection* findByNick(QByteArrayView nick) const;
    QByteArray nickOf(qint32 member) const;
    qint16 pictureOf(qint32 member) const;

    ServerOptions m_options;
    QTcpServer m_server;
    MemberStore m_members;
    ChatChannels m_channels;
    GameBoards m_boards;
    RulesDraws m_rulesDraws{m_boards};
    QList<ServerConnection*> m_connections;
    QHash<qint32, ServerConnection*> m_online;
    QList<QByteArray> m_history;
    MailBox m_mail;
    ResultsStore m_results;
    PuzzleTasks m_puzzles{m_results};
    SoloContests m_solo;
    LandNews m_news;
    GrandPrixContest m_grandPrix;
    ModeratedRounds m_rounds;
    QByteArray m_moderatorPassword;
    HangmanRelay m_hangman;
    PollBox m_polls;
    QTimer m_grandPrixTimer;
    // Members who asked for their mail in this login: they hear of new public letters.
    QSet<qint32> m_mailReaders;
    // Private letters sent and not acknowledged yet, by connection and by the sequence asked.
    QHash<ServerConnection*, QHash<qint16, QList<qint64>>> m_mailInFlight;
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

    // Tables are built on the database worker and kept until a result changes them; members who
    // ask for a table already being built wait for that one.
    void requestTable(ServerConnection* c, qint16 type, int kind, int group);
    void tableBuilt(quint64 job, const QByteArray& payload);
    void resultsChanged() { ++m_resultsGeneration; }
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
    quint64 m_resultsGeneration = 1;
    quint64 m_nextJob = 1;
    QHash<quint64, CachedTable> m_tableCache;
    QHash<quint64, quint64> m_jobByKey;
    QHash<quint64, TableJob> m_tableJobs;

    // Results of one event-loop turn go to the disk in one transaction, committed when the turn
    // is over (or before any other write, which may use a transaction of its own).
    void batchWrites();
    void commitWrites();
    bool m_batchOpen = false;
    QuizShow m_quiz;

    // Hostile-load guards (local_server_guard.cpp).
    void finishLogin(ServerConnection* c, qint32 id);
    void finishRegist(ServerConnection* c, const MemberRecord& sent, qint32 self, const PasswordHash& hash);
    void answerRegist(ServerConnection* c, MemberStore::Outcome outcome, qint32 id, bool update);
    void buildRoutes();
    bool rateAllows(ServerConnection* c, RateLimits::Kind kind);
    void sendList(qint16 type);
    LoginGate m_gate{m_options.limits};
    ConnectionGuard m_guard{m_options.limits};
    RateLimits m_rates{m_options.limits};
    RouteTable m_routes;
    SecurityLog m_security;
    ListBroadcasts m_lists{[this](qint16 type) { sendList(type); }, Msg::Klienti};
};

} // namespace zorvan::server
