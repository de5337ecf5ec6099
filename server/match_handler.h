#pragma once
// The two-player board games: boards taken and left, matches started, moves relayed, draws
// offered, ends and complaints reported, and each finished match stored.

#include "game_boards.h"
#include "match_holds.h"
#include "results_store.h"
#include "rules_draws.h"
#include "server_context.h"

#include "protocol/messages.h"
#include "protocol/wire.h"

namespace zorvan::server {

class LandHandler;
class TableHandler;

class MatchHandler
{
public:
    MatchHandler(ServerContext& context, TableHandler& tables, LandHandler& land);

    GameBoards& boards() { return m_boards; }
    const GameBoards& boards() const { return m_boards; }

    void handleIni(ServerConnection* c, const Packet& p, int kind);
    void handleMove(ServerConnection* c, const Packet& p);
    void handleEnd(ServerConnection* c, const Packet& p);
    void handleDraw(ServerConnection* c, const Packet& p);
    void handleComplaint(ServerConnection* c, const Packet& p);

    // A member leaves the land: the matches they play are lost, the boards they wait at freed.
    // lostConnection: the connection was lost rather than logged out, so the matches wait for the
    // member's return. True when the match list changed.
    bool memberLeft(qint32 id, bool lostConnection = false);
    // A member logged in again: matches held for them go on (start and moves replayed).
    void resumeMatches(ServerConnection* c);
    const MatchHolds& holds() const { return m_holds; }
    QByteArray matchListPayload() const;
    void broadcastMatches() { m_context.listChanged(Msg::Suboje); }

private:
    void endMatchFor(const GameBoards::Match& m, qint32 loser, bool draw);
    // Sends the packet to the member, or keeps it for the member's return to a held match.
    void sendOrKeep(const GameBoards::Match& m, qint32 member, const MatchHolds::Packet& p);
    void recordMatchEnd(const GameBoards::Match& m, qint32 winner, ResultsStore::End end);
    void sendBoardList(ServerConnection* c, int kind);
    // Holds a match for a player whose connection was lost; false: it cannot wait and ends.
    bool holdMatch(const GameBoards::Match& m, qint32 member);
    void matchExpired(qint16 number, qint32 loser);

    ServerContext& m_context;
    TableHandler& m_tables;
    LandHandler& m_land;
    GameBoards m_boards;
    RulesDraws m_rulesDraws{m_boards};
    MatchHolds m_holds{m_boards};
};

} // namespace zorvan::server
