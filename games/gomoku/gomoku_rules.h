#pragma once
// Gomoku on one 32 x 32 board ("Klasik", "Blesk") or on the 4 x 4 x 4 cube ("3D"), addressed the
// way moves travel on the wire: a column byte (plane in bits 5-7) and a row.

#include "common/board_rules.h"
#include "common/cell_grid.h"

#include <QByteArray>
#include <QList>

namespace zorvan {

class GomokuRules : public BoardRules
{
public:
    enum Variant
    {
        Klasik = 1,
        Blesk = 2,
        Cube3D = 3
    };
    enum class MoveResult
    {
        Refused,
        Placed,
        LineComplete
    };

    static constexpr int kBoardSize = 32;
    static constexpr int kCubeSize = 4;
    static constexpr int kPlaneCount = 5; // plane 0 is the big board, 1..4 the cube's planes

    // Unknown variant numbers play as "Klasik".
    explicit GomokuRules(int variant = Klasik);

    int variant() const { return m_variant; }
    bool isCube() const { return m_variant == Cube3D; }
    // Stones in a line needed to win: 5 on the flat board, 4 in the cube (more also win).
    int lineLength() const { return isCube() ? 4 : 5; }

    // Side 1 (first, moves first) plays 'x', side 0 plays 'o'.
    static char SideSymbol(int side) { return side ? 'x' : 'o'; }

    // Planes 1..4 exist only in the cube; plane 0 exists always (hidden and empty in the cube).
    const CellGrid& plane(int index) const { return m_planes[qBound(0, index, kPlaneCount - 1)]; }
    // The plane a column byte addresses, or nullptr when that plane takes no stones in this variant.
    const CellGrid* playablePlane(quint8 columnByte) const;

    // Whether a stone may go on that cell: a playable plane, inside it, and the cell empty.
    bool CanMove(quint8 columnByte, quint8 row) const;

    // Puts the side's stone down, makes it the highlighted last move (in the cube the other planes
    // lose their highlight) and tests the lines through it. A cell CanMove refuses is never
    // written: a received stone on an occupied cell would otherwise replace the opponent's stone.
    MoveResult ApplyMove(quint8 columnByte, quint8 row, int side);

    // Makes the cell the highlighted last move; in the cube the other planes lose their highlight.
    int MarkCell(quint8 columnByte, quint8 row) override;

    // Whether the stone on that cell lies in a line of lineLength() or more of its symbol.
    bool LineThrough(quint8 columnByte, quint8 row) const;

    // True once any stone has been placed.
    bool moveMade() const { return m_moveMade; }

    // The board as complaint text lines. Flat board: rows from the first to the last row holding
    // a stone, 32 characters each ("x", "o", "-" for empty). Cube: four lines, one per y, of the
    // planes 1..4 side by side, each plane's x = 0..3 followed by "|".
    QList<QByteArray> DumpBoard() const override;

    // The window's view: the big board, or the cube's planes 1..4.
    const CellGrid* planeAt(int index) const override;
    bool CanMove(BoardMove& move, int side, QString* refusal = nullptr) override;
    // Five (four in the cube) in a line win for the side that laid the stone.
    BoardMoveResult ApplyMove(const BoardMove& move, int side) override;

private:
    int countFrom(int plane, int x, int y, int dx, int dy, int dp, char symbol) const;
    char stoneAt(int plane, int x, int y) const;

    int m_variant = Klasik;
    bool m_moveMade = false;
    CellGrid m_planes[kPlaneCount];
};

} // namespace zorvan
