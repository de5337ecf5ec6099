/*
 * Decides whether a picture crossword's marks fit its clues, and maps cells to pixels and back.
 * CrosswordSolved turns each row, then each column, into a byte string of cell states for
 * LineMatchesClue. CrosswordGeometry::of sizes the clue bands and the cell for a widget, and
 * cellRect and cellAt work from that result.
 */
#include "crossword.h"

#include <algorithm>

namespace zorvan {

int ClueCount(const ClueEntry& clue)
{
    int n = 0;
    while (n < int(clue.size()) && clue[n] != 0)
        ++n;
    return n;
}

bool LineMatchesClue(const QByteArray& states, const ClueEntry& clue)
{
    qsizetype at = 0;
    for (const qint16 expected : clue) {
        while (at < states.size() && states.at(at) != char(CellFilled))
            ++at;
        int run = 0;
        while (at < states.size() && states.at(at) == char(CellFilled)) {
            ++run;
            ++at;
        }
        if (run != expected)
            return false;
        // A 0 in the clue passes only when no filled cell is left, so with {2, 1, 0} one more
        // filled run makes the third run 1 and the line fails.
        if (run == 0)
            return true;
    }
    return true;
}

bool CrosswordSolved(const NabojTasks& tasks, int index)
{
    if (!tasks.isComplete(index))
        return false;
    const Crossword& k = tasks.crosswords().at(index);
    for (int r = 0; r < k.rows; ++r) {
        QByteArray line;
        for (int c = 0; c < k.columns; ++c)
            line.append(char(tasks.cell(index, c, r)));
        if (!LineMatchesClue(line, tasks.rowClue(index, r)))
            return false;
    }
    for (int c = 0; c < k.columns; ++c) {
        QByteArray line;
        for (int r = 0; r < k.rows; ++r)
            line.append(char(tasks.cell(index, c, r)));
        if (!LineMatchesClue(line, tasks.columnClue(index, c)))
            return false;
    }
    return true;
}

CellState NextCellState(CellState state, bool leftButton)
{
    // Adding 2 modulo 3 is one step back round the three states and adding 1 one step on, so the
    // two buttons walk the same cycle in opposite directions.
    return CellState((int(state) + (leftButton ? 2 : 1)) % 3);
}

QRect CrosswordGeometry::cellRect(int column, int row) const
{
    const int x0 = (column + leftBand) * cell + leftMargin + 1;
    const int y0 = (row + topBand) * cell + topMargin + 1;
    return QRect(x0, y0, cell - 1, cell - 1);
}

bool CrosswordGeometry::cellAt(int x, int y, int& column, int& row) const
{
    if (!valid())
        return false;
    column = (x - leftMargin) / cell - leftBand;
    row = (y - topMargin) / cell - topBand;
    // Division truncates towards zero, so with no left band a point just left of the margin would
    // give column 0; the x and y checks reject it.
    return x >= leftMargin && y >= topMargin && column >= 0 && row >= 0 && column < columns && row < rows;
}

CrosswordGeometry CrosswordGeometry::of(const NabojTasks& tasks, int index, int width, int height)
{
    CrosswordGeometry g;
    if (!tasks.isComplete(index))
        return g;
    const Crossword& k = tasks.crosswords().at(index);
    g.columns = k.columns;
    g.rows = k.rows;
    for (int c = 0; c < k.columns; ++c)
        g.topBand = std::max(g.topBand, ClueCount(tasks.columnClue(index, c)));
    for (int r = 0; r < k.rows; ++r)
        g.leftBand = std::max(g.leftBand, ClueCount(tasks.rowClue(index, r)));
    const int byHeight = (height - 2) / (g.rows + g.topBand);
    const int byWidth = (width - 2) / (g.columns + g.leftBand);
    // With a 10 x 10 grid, bands of 3 and a 520 x 400 widget: 398 / 13 = 30 and 518 / 13 = 39, so
    // the cell is 30 and leftMargin centres the spare width, (520 - 390 - 2) / 2 = 64.
    g.cell = std::min(byHeight, byWidth);
    if (g.cell <= 0) {
        g.cell = 0;
        return g;
    }
    if (byWidth < byHeight)
        g.topMargin = (height - (g.rows + g.topBand) * g.cell - 2) / 2;
    else
        g.leftMargin = (width - (g.columns + g.leftBand) * g.cell - 2) / 2;
    return g;
}

} // namespace zorvan
