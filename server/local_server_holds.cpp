// A lost connection holds its matches for the grace period instead of ending them.

#include "local_server.h"

namespace zorvan::server {

bool LocalServer::holdMatch(const GameBoards::Match& m, qint32 member)
{
    // No notices means this match is not held, and the caller ends it as usual.
    const std::optional<QList<MatchHolds::Packet>> notices = m_holds.hold(m, member);
    if (!notices)
        return false;
    ServerConnection* opponent = online(m.opponentOf(member));
    if (opponent)
        for (const MatchHolds::Packet& p : *notices)
            opponent->send(p.type, p.type == Msg::Matboj ? p.member : opponent->member(), p.payload);
    return true;
}

void LocalServer::resumeMatches(ServerConnection* c)
{
    const qint32 id = c->member();
    const QList<GameBoards::Match> matches = m_boards.matchesOf(id);
    for (const GameBoards::Match& m : matches) {
        // Only matches in which this member is marked away are resumed.
        if (!m_holds.isAway(m.number, id))
            continue;
        const MatchHolds::Resume resume = m_holds.resume(m, id);
        for (const MatchHolds::Packet& p : resume.toMember)
            c->send(p.type, p.type == Msg::ICQ ? id : p.member, p.payload);
        if (ServerConnection* opponent = online(m.opponentOf(id)))
            for (const MatchHolds::Packet& p : resume.toOpponent)
                opponent->send(p.type, p.type == Msg::ICQ ? opponent->member() : p.member, p.payload);
    }
}

void LocalServer::matchExpired(qint16 number, qint32 loser)
{
    const GameBoards::Match* m = m_boards.match(number);
    // An expiry for a match that has already ended, or for a member not playing in it, does
    // nothing.
    if (!m || !m->hasPlayer(loser))
        return;
    // The player did not come back: the match ends as when a member leaves.
    const std::optional<GameBoards::Match> ended = m_boards.endMatch(number);
    m_holds.ended(number);
    endMatchFor(*ended, loser, false);
    // The opponent of the player who stayed away is recorded as the winner.
    recordMatchEnd(*ended, ended->opponentOf(loser), ResultsStore::End::Win);
    broadcastMatches();
}

} // namespace zorvan::server
