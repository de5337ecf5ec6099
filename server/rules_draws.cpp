#include "rules_draws.h"

namespace zorvan::server {

bool RulesDraws::keepsPosition(int kind)
{
    return kind == 2; // chess; the other kinds never end in a draw by their rules
}

void RulesDraws::started(const GameBoards::Match& match)
{
    const auto& live = m_boards.matches();
    for (auto it = m_positions.begin(); it != m_positions.end();) {
        if (live.find(it->first) == live.end() || it->first == match.number)
            it = m_positions.erase(it);
        else
            ++it;
    }
    if (keepsPosition(match.kind))
        m_positions.emplace(match.number, Position{});
}

void RulesDraws::moved(const GameBoards::Match& match, qint32 mover, QByteArrayView move)
{
    const auto it = m_positions.find(match.number);
    if (it == m_positions.end() || move.size() < 3 || !match.hasPlayer(mover))
        return;
    Position& p = it->second;
    const int side = mover == match.first ? 1 : 0;
    // Out of turn the receiving client drops the move; in turn, a move its rules refuse leaves
    // the board as it was, but the turn passes all the same.
    if (side != p.sideToMove)
        return;
    p.chess.ApplyWireMove(quint8(move[0]), quint8(move[1]), quint8(move[2]), 1 - side);
    p.sideToMove = 1 - side;
}

bool RulesDraws::isRulesDraw(qint16 number)
{
    const auto it = m_positions.find(number);
    return it != m_positions.end() && it->second.chess.Status(it->second.sideToMove) == ChessStatus::Stalemate;
}

} // namespace zorvan::server
