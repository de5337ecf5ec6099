#pragma once
// One attempt at a chess miniature: the member plays both sides on the task's position, the shared
// chess rules refuse what is illegal, and every move is written down ("1.e7e8D mat"). Nothing here
// shows anything; a refusal comes back as its text.

#include "common/miniature.h"
#include "common/chess_rules.h"

#include <QByteArray>
#include <QString>

namespace zorvan {

class MiniatureGame
{
public:
    static constexpr int kFrozen = -2;

    struct Click
    {
        bool moved = false;
        bool selected = false; // the click picked a piece of the side to move
        QString refusal;       // the rules' text for a refused move
    };

    MiniatureGame() = default;
    explicit MiniatureGame(const Miniature& task) { setUp(task); }

    // A fresh attempt from the task's position ("Znova").
    void setUp(const Miniature& task);

    // A click on (column, row): selects a piece, or plays the selected one there. A promotion
    // asks choose (0 knight, 1 bishop, 2 rook, 3 queen); without it the pawn becomes a queen.
    Click click(int column, int row, const ChessRules::PromotionChooser& choose = {});

    const CellGrid& board() const { return m_rules.board(); }
    const ChessRules& rules() const { return m_rules; }
    // The square to frame: -1 none, otherwise row * 8 + column.
    int highlighted() const { return m_frozen ? -1 : m_rules.selected(); }
    // -1 nothing selected, kFrozen the game on the board is over, else the selected square.
    int selected() const { return m_frozen ? kFrozen : m_rules.selected(); }
    bool frozen() const { return m_frozen; }
    int sideToMove() const { return m_sideToMove; }
    int moveCounter() const { return m_moveCounter; }
    const QByteArray& notation() const { return m_notation; }
    const Miniature& task() const { return m_task; }
    // The side that made the last move; -1 before the first.
    int lastMover() const;

    // The task's number of moves played by the side it names, ending in its goal (mate, or a
    // draw when the goal is a draw).
    bool solved() const;
    // SachMin (46): "3:1.Dh5xf7 mat" for the miniature's number.
    QByteArray solutionPayload(int number) const;
    static QString refusedText();

private:
    Miniature m_task;
    ChessRules m_rules{CellGrid(8, 8)};
    QByteArray m_notation;
    int m_sideToMove = 1;
    int m_moveCounter = 0;
    bool m_frozen = false;
    bool m_mate = false;
    bool m_draw = false;
};

} // namespace zorvan
