#pragma once
// Trax on a moving field. A placed tile is a cell holding one byte whose value is the tile number
// 0..5 (the raw codes, not digits). The grid starts 9 x 9 with the outer columns and rows kept
// empty as room to grow; once the tiles span 8 columns (rows) the grid is cut to 8 that way and
// the field stops moving in it.

#include "common/board_rules.h"
#include "common/cell_grid.h"

#include <QByteArray>
#include <QList>

namespace zorvan {

class TraxRules : public BoardRules
{
public:
    static constexpr int kTileCount = 6;
    static constexpr int kStartSize = 9;
    static constexpr int kFieldSize = 8;
    static constexpr int kWhite = 0; // the first side's colour
    static constexpr int kBlack = 1; // the second side's colour

    // Edge colour of a tile; edges in the order right, top, left, bottom.
    static int EdgeColour(int tile, int edge);
    // Column and row step of an edge direction.
    static int StepColumn(int edge);
    static int StepRow(int edge);

    TraxRules();
    // A position laid out beforehand (tests, saved boards); tiles on it count as shown.
    explicit TraxRules(const CellGrid& board);

    const CellGrid& board() const { return m_board; }
    bool hasTile(int column, int row) const { return !m_board.isEmpty(column, row); }
    // Tile on the cell, -1 when empty or outside.
    int tileAt(int column, int row) const;
    bool moveMade() const { return m_moveMade; }
    bool gameOver() const { return m_winner != kNoWinner; }
    // Side that won (1 = first side, white; 0 = second side, black), kNoWinner while undecided.
    int winner() const { return m_winner; }

    // An empty or outside neighbour fits anything; a tile fits when its `edge` has `colour`.
    bool EdgeFits(int column, int row, int edge, int colour) const;
    // Whether `tile` may be laid on (column, row): inside the grid, empty, every neighbour's facing
    // edge of the same colour, and (after the first tile) touching at least one tile.
    bool CanMove(int column, int row, int tile) const;

    // Moves the field so a tile laid in column 0 (v = 7) or in the last column of a 9-wide grid
    // (v = 1) has room. Answers whether the tiles moved one column (right for v = 7, left for v = 1).
    bool MakeRoomColumn(int v);
    bool MakeRoomRow(int v);

    struct MoveResult
    {
        bool applied = false;
        GridCell placed;      // where the tile stands after the field moved
        int shiftColumns = 0; // +1 right, -1 left
        int shiftRows = 0;
        QList<GridCell> forced; // tiles laid by force, in the order they are to be shown
        int winner = kNoWinner; // decided by the laid tile itself
    };
    // Lays a tile at (column, row) of the grid as it was before any shift (the wire form): moves
    // the field, places and marks the tile, checks its paths, then lays the forced tiles. A move
    // CanMove refuses changes nothing.
    MoveResult ApplyMove(int column, int row, int tile);

    // Forced tiles waiting to be shown, in order; they already stand on the board.
    const QList<GridCell>& pendingCells() const { return m_pending; }
    // Whether the tile on the cell is shown: laid and not waiting in pendingCells().
    bool isShown(int column, int row) const;
    // Shows the next waiting tile: selects it and checks its paths. Answers the winner decided
    // by it, kNoWinner when none (also once a winner was already decided).
    int MarkNextPending(GridCell* marked = nullptr);

    // Whether the tile on (column, row) lies on a closed loop of `colour`, or on a line of it
    // that leaves the field on two opposite edges.
    bool TracePath(int column, int row, int colour) const;
    // The side whose path the tile on (column, row) completes; white wins when both are complete.
    int CheckPaths(int column, int row) const;

    // The board as complaint text: one line per grid row, the tile digit or a blank.
    QList<QByteArray> DumpBoard() const override;

    // The field is plane 0; the piece byte is the tile.
    const CellGrid* planeAt(int index) const override { return index == 0 ? &m_board : nullptr; }
    bool CanMove(BoardMove& move, int side, QString* refusal = nullptr) override;
    // Forced tiles come back as pending cells, the placed cell where the tile stands after the
    // field moved.
    BoardMoveResult ApplyMove(const BoardMove& move, int side) override;
    // The next pending tile is shown (answering the winner it decides); any other cell is only
    // highlighted.
    int MarkCell(quint8 columnByte, quint8 row) override;

private:
    int fittingTile(int column, int row) const;
    void FillForced(int column, int row);
    int mark(int column, int row);

    CellGrid m_board;
    bool m_moveMade = false;
    int m_winner = kNoWinner;
    QList<GridCell> m_pending;
};

} // namespace zorvan
