/*
 * Implements the gomoku rules on either the flat 32 x 32 board or the 4 x 4 x 4 cube. Planes are
 * addressed by the column byte of a wire move. CanMove checks that the addressed plane is
 * playable, that the cell lies on it and that the cell is empty. ApplyMove then highlights the
 * cell, writes the stone and asks LineThrough, which counts equal stones both ways along each
 * direction. The BoardRules overrides wrap these calls for the window, and DumpBoard renders the
 * stones as complaint text.
 */
#include "games/gomoku/gomoku_rules.h"

#include "common/column_byte.h"

#include <iterator>

namespace zorvan {

namespace {

struct Direction
{
    // The step in column, row and plane taken by one move along a line.
    int dx, dy, dp;
};

// The four lines on a plane, then the nine that leave it: together the 13 lines through a cube cell.
constexpr Direction kDirections[] = {
    {-1, -1, 0}, {-1, +1, 0},  {-1, 0, 0},   {0, -1, 0},  {-1, -1, -1}, {-1, +1, -1}, {-1, 0, -1},
    {0, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, {-1, 0, +1}, {0, -1, +1},  {0, 0, -1},
};
// Only the first four directions lie on one plane, so the flat board tests just those; the cube
// tests all 13.
constexpr int kFlatDirections = 4;

} // namespace

// Any other variant number plays as Klasik. Plane 0 is always sized, and planes 1..4 are sized
// only for the cube.
GomokuRules::GomokuRules(int variant) : m_variant(variant == Blesk || variant == Cube3D ? variant : Klasik)
{
    m_planes[0].resize(kBoardSize, kBoardSize);
    if (isCube())
        for (int p = 1; p < kPlaneCount; ++p)
            m_planes[p].resize(kCubeSize, kCubeSize);
}

const CellGrid* GomokuRules::playablePlane(quint8 columnByte) const
{
    const int p = PlaneOfColumnByte(columnByte);
    // In the cube only planes 1..4 take stones, while on the flat board only plane 0 does; any
    // other plane answers null.
    if (isCube() ? (p < 1 || p >= kPlaneCount) : p != 0)
        return nullptr;
    return &m_planes[p];
}

bool GomokuRules::CanMove(quint8 columnByte, quint8 row) const
{
    const CellGrid* grid = playablePlane(columnByte);
    const int x = ColumnOfColumnByte(columnByte);
    // A null grid stops the test before contains() or isEmpty() is called on it.
    return grid && grid->contains(x, row) && grid->isEmpty(x, row);
}

GomokuRules::MoveResult GomokuRules::ApplyMove(quint8 columnByte, quint8 row, int side)
{
    // The refusal happens before anything is written, so an occupied cell keeps its stone and the
    // last-move highlight stays put.
    if (!CanMove(columnByte, row))
        return MoveResult::Refused;
    const int p = PlaneOfColumnByte(columnByte);
    const int x = ColumnOfColumnByte(columnByte);
    m_moveMade = true;
    MarkCell(columnByte, row);
    // Any nonzero side is written as 'x' and zero as 'o', so side 2 also plays 'x'.
    m_planes[p].setCell(x, row, QByteArray(1, SideSymbol(side ? 1 : 0)));
    return LineThrough(columnByte, row) ? MoveResult::LineComplete : MoveResult::Placed;
}

int GomokuRules::MarkCell(quint8 columnByte, quint8 row)
{
    if (!playablePlane(columnByte))
        return kNoWinner;
    if (isCube())
        for (int q = 1; q < kPlaneCount; ++q)
            m_planes[q].setSelected(5, 5); // outside a 4 x 4 plane
    m_planes[PlaneOfColumnByte(columnByte)].setSelected(ColumnOfColumnByte(columnByte), row);
    // Showing a cell never decides a winner here; only ApplyMove reports a completed line.
    return kNoWinner;
}

const CellGrid* GomokuRules::planeAt(int index) const
{
    if (isCube())
        return index >= 1 && index <= kCubeSize ? &m_planes[index] : nullptr;
    return index == 0 ? &m_planes[0] : nullptr;
}

bool GomokuRules::CanMove(BoardMove& move, int, QString*)
{
    // Neither side nor refusal is used, and the move is left unchanged.
    return CanMove(move.columnByte, move.row);
}

BoardMoveResult GomokuRules::ApplyMove(const BoardMove& move, int side)
{
    BoardMoveResult result;
    const MoveResult placed = ApplyMove(move.columnByte, move.row, side);
    // A refused move returns the result just as it was constructed.
    if (placed == MoveResult::Refused)
        return result;
    result.applied = true;
    result.columnByte = move.columnByte;
    result.row = move.row;
    if (placed == MoveResult::LineComplete)
        result.winner = side;
    return result;
}

char GomokuRules::stoneAt(int plane, int x, int y) const
{
    // In the cube the hidden big board counts as outside, so a line never runs onto it.
    if (isCube() ? (plane < 1 || plane >= kPlaneCount) : plane != 0)
        return 0;
    // Returns the first character of the cell's text, which is the stone symbol written by
    // ApplyMove.
    return m_planes[plane].firstChar(x, y);
}

int GomokuRules::countFrom(int plane, int x, int y, int dx, int dy, int dp, char symbol) const
{
    // The starting cell itself is not counted; only the equal stones that follow it along the step
    // are.
    int count = 0;
    for (;;) {
        x += dx;
        y += dy;
        plane += dp;
        // Counting ends at the first cell that does not hold the symbol.
        if (stoneAt(plane, x, y) != symbol)
            return count;
        ++count;
    }
}

bool GomokuRules::LineThrough(quint8 columnByte, quint8 row) const
{
    const int p = PlaneOfColumnByte(columnByte);
    const int x = ColumnOfColumnByte(columnByte);
    const char symbol = stoneAt(p, x, row);
    // An empty cell, or a plane that takes no stones, lies in no line.
    if (symbol == 0)
        return false;
    const int directions = isCube() ? int(std::size(kDirections)) : kFlatDirections;
    // The placed stone itself counts too, so needed is one less than the line length; for example
    // 2 stones left and 2 right give 4 >= 4, which is five in a row.
    const int needed = lineLength() - 1;
    for (int i = 0; i < directions; ++i) {
        const Direction& d = kDirections[i];
        if (countFrom(p, x, row, d.dx, d.dy, d.dp, symbol) +
                countFrom(p, x, row, -d.dx, -d.dy, -d.dp, symbol) >=
            needed)
            return true;
    }
    return false;
}

QList<QByteArray> GomokuRules::DumpBoard() const
{
    QList<QByteArray> lines;
    if (isCube()) {
        // Each cube line is one y holding the planes 1..4 side by side: 4 planes x (4 cells + '|')
        // = 20 characters.
        for (int y = 0; y < kCubeSize; ++y) {
            QByteArray line;
            for (int p = 1; p < kPlaneCount; ++p) {
                for (int x = 0; x < kCubeSize; ++x) {
                    const char c = m_planes[p].firstChar(x, y);
                    line.append(c ? c : '-');
                }
                line.append('|');
            }
            lines.append(line);
        }
        return lines;
    }
    const CellGrid& board = m_planes[0];
    int lastStoneLine = -1;
    for (int y = 0; y < board.rowCount(); ++y) {
        QByteArray line;
        bool stone = false;
        for (int x = 0; x < board.columnCount(); ++x) {
            const char c = board.firstChar(x, y);
            stone = stone || c;
            line.append(c ? c : '-');
        }
        // Rows before the first stone are skipped, while empty rows between stones are kept.
        if (!stone && lines.isEmpty())
            continue;
        lines.append(line);
        if (stone)
            lastStoneLine = int(lines.size()) - 1;
    }
    // The resize drops the empty rows after the last stone; an empty board gives lastStoneLine -1
    // and so an empty list.
    lines.resize(lastStoneLine + 1);
    return lines;
}

} // namespace zorvan
