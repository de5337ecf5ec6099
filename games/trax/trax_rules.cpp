/*
 * Keeps the Trax field and decides each move. A tile may be laid when each neighbour's facing edge
 * matches it and it touches an earlier tile. The field shifts or is cut at its edges, and squares
 * with exactly one fitting tile are filled at once. Forced tiles stand on the board but wait in
 * m_pending until MarkNextPending shows them. Each marked tile is traced in both colours for a
 * loop or an edge-to-edge line, and the first winner found stays in m_winner.
 */
#include "games/trax/trax_rules.h"

#include "common/column_byte.h"

#include <cstdlib>

namespace zorvan {

namespace {

// Edge colours (0 white, 1 black) in the order right, top, left, bottom.
constexpr int kEdges[TraxRules::kTileCount][4] = {
    {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0},
};
// Column and row step for each edge in kEdges' order; the top edge is row -1.
constexpr int kStep[4][2] = {{+1, 0}, {0, -1}, {-1, 0}, {0, +1}};

int opposite(int edge)
{
    // The edge facing across the border: 0 with 2 and 1 with 3. For example, a right edge (0)
    // meets the neighbour's left edge (2).
    return (edge + 2) % 4;
}

} // namespace

int TraxRules::EdgeColour(int tile, int edge)
{
    // The edge is masked to 0..3, so 5 reads as 1.
    return kEdges[tile][edge & 3];
}

int TraxRules::StepColumn(int edge)
{
    return kStep[edge & 3][0];
}

int TraxRules::StepRow(int edge)
{
    return kStep[edge & 3][1];
}

TraxRules::TraxRules() : m_board(kStartSize, kStartSize) {}

TraxRules::TraxRules(const CellGrid& board) : m_board(board)
{
    // Any tile on the given board counts as an earlier move, so later tiles must touch one.
    for (int r = 0; r < m_board.rowCount(); ++r)
        for (int c = 0; c < m_board.columnCount(); ++c)
            m_moveMade = m_moveMade || hasTile(c, r);
}

int TraxRules::tileAt(int column, int row) const
{
    if (m_board.isEmpty(column, row))
        return -1;
    // The tile is the cell's first byte; a value of 6 or more reads as empty.
    const int tile = uchar(m_board.at(column, row).at(0));
    return tile < kTileCount ? tile : -1;
}

bool TraxRules::EdgeFits(int column, int row, int edge, int colour) const
{
    const int tile = tileAt(column, row);
    return tile < 0 || EdgeColour(tile, edge) == colour;
}

bool TraxRules::CanMove(int column, int row, int tile) const
{
    if (tile < 0 || tile >= kTileCount || !m_board.contains(column, row) || hasTile(column, row))
        return false;
    bool touching = false;
    for (int edge = 0; edge < 4; ++edge) {
        const int c = column + kStep[edge][0];
        const int r = row + kStep[edge][1];
        // For example, tile 0's right edge is 0, so the tile to its right needs 0 on its left
        // edge.
        if (!EdgeFits(c, r, opposite(edge), kEdges[tile][edge]))
            return false;
        touching = touching || hasTile(c, r);
    }
    // Only the first tile may stand alone.
    return touching || !m_moveMade;
}

bool TraxRules::MakeRoomColumn(int v)
{
    if (m_board.columnCount() != kStartSize || (v != 1 && v != kFieldSize - 1))
        return false;
    // Whether the tiles already reach column v, on the far side from the laid tile.
    bool occupied = false;
    for (int r = 0; r < m_board.rowCount(); ++r)
        occupied = occupied || hasTile(v, r);
    if (occupied) {
        // The tiles now span eight columns: drop the spare margin and stop growing this way.
        if (v == 1)
            m_board.removeColumn(0);
        m_board.setColumnCount(kFieldSize);
        // At v = 1 the cut drops column 0, so the tiles move left and the answer is true. At v = 7
        // only the empty column 8 goes and nothing moves.
        return v == 1;
    }
    // Keep both margins free by moving the tiles away from the edge just used.
    if (v == kFieldSize - 1) {
        // For example, for a tile laid in column 0, empty column 8 is dropped and a new column 0
        // inserted, so every tile moves one right and ApplyMove lays the new tile in column 1.
        m_board.removeColumn(kStartSize - 1);
        m_board.insertColumn(0);
    } else {
        m_board.removeColumn(0);
        m_board.insertColumn(kStartSize - 1);
    }
    return true;
}

bool TraxRules::MakeRoomRow(int v)
{
    if (m_board.rowCount() != kStartSize || (v != 1 && v != kFieldSize - 1))
        return false;
    bool occupied = false;
    for (int c = 0; c < m_board.columnCount(); ++c)
        occupied = occupied || hasTile(c, v);
    if (occupied) {
        if (v == 1)
            m_board.removeRow(0);
        m_board.setRowCount(kFieldSize);
        return v == 1;
    }
    if (v == kFieldSize - 1) {
        m_board.removeRow(kStartSize - 1);
        m_board.insertRow(0);
    } else {
        m_board.removeRow(0);
        m_board.insertRow(kStartSize - 1);
    }
    return true;
}

int TraxRules::mark(int column, int row)
{
    m_board.setSelected(column, row);
    if (gameOver())
        return kNoWinner;
    m_winner = CheckPaths(column, row);
    return m_winner;
}

TraxRules::MoveResult TraxRules::ApplyMove(int column, int row, int tile)
{
    MoveResult result;
    // Tiles still waiting from the last move are shown first, so none is left unmarked.
    while (!m_pending.isEmpty())
        MarkNextPending();
    if (gameOver() || !CanMove(column, row, tile))
        return result;

    m_moveMade = true;
    const int width = m_board.columnCount();
    const int height = m_board.rowCount();
    // Column 0 always asks for room; the last column does so only while the grid is 9 wide,
    // because an 8-wide field no longer moves.
    if (column == 0 && MakeRoomColumn(kFieldSize - 1))
        result.shiftColumns = +1;
    else if (column == width - 1 && width == kStartSize && MakeRoomColumn(1))
        result.shiftColumns = -1;
    if (row == 0 && MakeRoomRow(kFieldSize - 1))
        result.shiftRows = +1;
    else if (row == height - 1 && height == kStartSize && MakeRoomRow(1))
        result.shiftRows = -1;
    // The caller's coordinates refer to the grid before the shift, so they follow it.
    column += result.shiftColumns;
    row += result.shiftRows;

    m_board.setCell(column, row, QByteArray(1, char(tile)));
    result.applied = true;
    result.placed = {column, row};
    // Marked before the forced tiles are laid, so this winner comes from the laid tile alone.
    result.winner = mark(column, row);

    FillForced(column - 1, row);
    FillForced(column, row - 1);
    FillForced(column + 1, row);
    FillForced(column, row + 1);
    // m_pending was emptied above, so this holds only this move's forced tiles.
    result.forced = m_pending;
    return result;
}

int TraxRules::fittingTile(int column, int row) const
{
    int found = -1;
    for (int tile = 0; tile < kTileCount; ++tile) {
        if (!CanMove(column, row, tile))
            continue;
        // A second fitting tile means the square is not forced.
        if (found >= 0)
            return -1;
        found = tile;
    }
    return found;
}

void TraxRules::FillForced(int column, int row)
{
    if (gameOver() || !m_board.contains(column, row))
        return;
    const int tile = fittingTile(column, row);
    if (tile < 0)
        return;
    // The tile stands at once so the squares tested after it see it.
    m_board.setCell(column, row, QByteArray(1, char(tile)));
    // Each call either returns or fills an empty square, so the recursion ends once the squares
    // around run out.
    m_pending.append({column, row});
    FillForced(column - 1, row);
    FillForced(column, row - 1);
    FillForced(column + 1, row);
    FillForced(column, row + 1);
}

bool TraxRules::isShown(int column, int row) const
{
    // A forced tile stands on the board but stays hidden until it leaves m_pending.
    return hasTile(column, row) && !m_pending.contains(GridCell{column, row});
}

int TraxRules::MarkNextPending(GridCell* marked)
{
    if (m_pending.isEmpty())
        return kNoWinner;
    const GridCell cell = m_pending.takeFirst();
    if (marked)
        *marked = cell;
    return mark(cell.column, cell.row);
}

bool TraxRules::TracePath(int c0, int r0, int colour) const
{
    const int start = tileAt(c0, r0);
    if (start < 0)
        return false;
    // Every tile is entered at most once along one path; the bound only guards a broken board.
    const int limit = m_board.columnCount() * m_board.rowCount() + 1;

    // Walks from the start across `edge`, entering each tile through the opposite edge and leaving
    // through its other edge of `colour`. It stops on an empty or outside cell, back at the start,
    // or on a tile with no such exit.
    auto walk = [&](int edge, int& c, int& r) {
        c = c0;
        r = r0;
        for (int steps = 0; steps <= limit; ++steps) {
            c += kStep[edge][0];
            r += kStep[edge][1];
            const int tile = tileAt(c, r);
            if (tile < 0 || (c == c0 && r == r0))
                return;
            const int entry = opposite(edge);
            for (edge = 0; edge < 4; ++edge)
                if (edge != entry && kEdges[tile][edge] == colour)
                    break;
            if (edge == 4)
                return;
        }
    };

    // Each tile has two edges of each colour, so the first and the last give the path's two
    // directions.
    int first = 0;
    while (kEdges[start][first] != colour)
        ++first;
    int c1, r1;
    walk(first, c1, r1);
    // Ending inside the grid means either back at the start, which is a loop, or an open end.
    if (m_board.contains(c1, r1))
        return c1 == c0 && r1 == r0;

    int last = 3;
    while (kEdges[start][last] != colour)
        --last;
    int c2, r2;
    walk(last, c2, r2);
    if (m_board.contains(c2, r2))
        return false;
    // Both ends lie outside. On 8 columns, ends in columns -1 and 8 differ by 9, the width plus
    // one, which means opposite edges.
    return std::abs(c1 - c2) == m_board.columnCount() + 1 || std::abs(r1 - r2) == m_board.rowCount() + 1;
}

int TraxRules::CheckPaths(int column, int row) const
{
    // White is tried first, so it wins when a tile completes both colours; the answer is the side,
    // 1 for white and 0 for black.
    if (TracePath(column, row, kWhite))
        return 1;
    if (TracePath(column, row, kBlack))
        return 0;
    return kNoWinner;
}

QList<QByteArray> TraxRules::DumpBoard() const
{
    QList<QByteArray> lines;
    for (int r = 0; r < m_board.rowCount(); ++r) {
        QByteArray line;
        for (int c = 0; c < m_board.columnCount(); ++c) {
            const int tile = tileAt(c, r);
            // Tiles are written as digits here, unlike the raw bytes stored in the cells.
            line.append(tile < 0 ? ' ' : char('0' + tile));
        }
        lines.append(line);
    }
    return lines;
}

bool TraxRules::CanMove(BoardMove& move, int, QString*)
{
    // Only plane 0 exists and the piece must be a tile number; the side plays no part.
    if (PlaneOfColumnByte(move.columnByte) != 0 || move.piece >= kTileCount)
        return false;
    return CanMove(ColumnOfColumnByte(move.columnByte), move.row, move.piece);
}

BoardMoveResult TraxRules::ApplyMove(const BoardMove& move, int)
{
    BoardMoveResult out;
    if (gameOver() || PlaneOfColumnByte(move.columnByte) != 0 || move.piece >= kTileCount)
        return out;
    // The size before the move shows whether the grid was cut; a shift keeps the size.
    const int columns = m_board.columnCount();
    const int rows = m_board.rowCount();
    const MoveResult result = ApplyMove(ColumnOfColumnByte(move.columnByte), move.row, move.piece);
    if (!result.applied)
        return out;
    out.applied = true;
    out.columnByte = quint8(result.placed.column);
    out.row = quint8(result.placed.row);
    out.pending = result.forced;
    out.winner = result.winner;
    out.resized = columns != m_board.columnCount() || rows != m_board.rowCount();
    return out;
}

int TraxRules::MarkCell(quint8 columnByte, quint8 row)
{
    const GridCell cell{ColumnOfColumnByte(columnByte), row};
    // Only the front of the queue is shown this way; any other cell is only selected, with no path
    // check.
    if (!m_pending.isEmpty() && m_pending.first() == cell)
        return MarkNextPending();
    m_board.setSelected(cell.column, cell.row);
    return kNoWinner;
}

} // namespace zorvan
