#pragma once
// Draws that a game's rules declare by themselves, as against draws the players agree on. Chess
// ends in a draw on a stalemate, and the client that made the stalemating move reports it without
// any offer. The server follows each chess match's position move by move as it relays them, the
// way the receiving client does, so such a report is believed only when the position really is
// a stalemate. No other game kind here ends in a draw by its own rules.

#include "game_boards.h"
#include "common/chess_rules.h"

#include <QByteArrayView>
#include <map>

namespace zorvan::server {

class RulesDraws
{
public:
    explicit RulesDraws(const GameBoards& boards) : m_boards(boards) {}

    // A match has started; positions of matches that have ended since are let go.
    void started(const GameBoards::Match& match);
    // A relayed move: column byte, row and piece byte as they follow the mover's nick.
    void moved(const GameBoards::Match& match, qint32 mover, QByteArrayView move);
    // Whether the match's position is a draw by its rules (the side to move is stalemated).
    bool isRulesDraw(qint16 number);

    static bool keepsPosition(int kind);

private:
    struct Position
    {
        ChessRules chess;
        int sideToMove = 1; // the member who moves first plays the lowercase pieces, side 1
    };

    const GameBoards& m_boards;
    std::map<qint16, Position> m_positions;
};

} // namespace zorvan::server
