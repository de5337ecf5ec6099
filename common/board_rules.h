#pragma once
// The rules of one board game, as the window every game shares (TPiskvor) holds them. Moves are
// addressed the way they travel on the wire: a column byte (plane in bits 5-7, column in bits 0-4),
// a row and a piece byte whose meaning is the game's own (a trax tile, a chess from-square and
// promotion, a polyomino and its turn). Nothing here shows anything: a refusal comes back as the
// text the window shows, an end as the side that won.

#include "common/cell_grid.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zorvan {

struct BoardMove
{
    quint8 columnByte = 0;
    quint8 row = 0;
    quint8 piece = 0;
    friend bool operator==(const BoardMove&, const BoardMove&) = default;
};

struct BoardMoveResult
{
    static constexpr int kNoWinner = -1;

    bool applied = false;
    // The member sees this for a refused move; empty when the refusal is silent.
    QString refusal;
    // The cell to highlight as the last move (where the piece stands once the field has moved).
    quint8 columnByte = 0;
    quint8 row = 0;
    // Cells the move changed besides its own, to be shown one per tick before the turn passes
    // (trax's forced tiles). They already stand on the board.
    QList<GridCell> pending;
    // The side the move made win (1 = first side, 0 = second), kNoWinner while undecided.
    int winner = kNoWinner;
    // The board changed its number of columns or rows.
    bool resized = false;
};

class BoardRules
{
public:
    static constexpr int kNoWinner = BoardMoveResult::kNoWinner;
    static constexpr int kMaxPlanes = 5;

    virtual ~BoardRules() = default;

    // Plane 0 is the main board, 1..4 further boards (the gomoku cube); null for a plane the
    // variant does not use.
    virtual const CellGrid* planeAt(int index) const = 0;
    // Whether the member playing `side` may move there now. A game may fill move.piece (the
    // chosen tile, the from-square); a game moved by two clicks (chess) takes the first click as
    // a selection and answers false. refusal, when given, receives the text to show.
    virtual bool CanMove(BoardMove& move, int side, QString* refusal = nullptr) = 0;
    // Puts a move of `side` on the board: the member's own right after CanMove accepted it, or
    // the opponent's as received. A move that does not fit changes nothing and is not applied.
    virtual BoardMoveResult ApplyMove(const BoardMove& move, int side) = 0;
    // Highlights the cell as the last move (or shows the next pending cell). Answers the side a
    // path or line completed by showing it, kNoWinner when none.
    virtual int MarkCell(quint8 columnByte, quint8 row) = 0;
    // The board as complaint text lines.
    virtual QList<QByteArray> DumpBoard() const = 0;
};

} // namespace zorvan
