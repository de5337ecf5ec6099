#pragma once
// Picture crosswords: whether the marks fit the clues, where the cells lie in a picture of a given
// size, and how a click changes a cell.

#include "common/naboj_tasks.h"

#include <QByteArray>
#include <QRect>

namespace zorvan {

// The number of leading non-zero numbers of a clue entry.
int ClueCount(const ClueEntry& clue);

// Whether one row or column (its cell states in order) fits its clue: the runs of filled cells,
// in order, have the clue's lengths and the clue ends with 0 after the last run.
bool LineMatchesClue(const QByteArray& states, const ClueEntry& clue);

// The whole crossword: every row, then every column. False for an incomplete crossword.
bool CrosswordSolved(const NabojTasks& tasks, int index);

// Left button: empty -> filled -> crossed -> empty; any other: empty -> crossed -> filled -> empty.
CellState NextCellState(CellState state, bool leftButton);

struct CrosswordGeometry
{
    int columns = 0;
    int rows = 0;
    int topBand = 0;  // rows of column clues above the grid
    int leftBand = 0; // columns of row clues left of the grid
    int cell = 0;     // side of a cell in pixels; 0 when nothing can be drawn
    int topMargin = 0;
    int leftMargin = 0;

    bool valid() const { return cell > 0 && columns > 0 && rows > 0; }
    // The cell of column c and row r (clue cells too, with negative c or r).
    QRect cellRect(int column, int row) const;
    // The grid cell under a point; false outside the grid.
    bool cellAt(int x, int y, int& column, int& row) const;

    static CrosswordGeometry of(const NabojTasks& tasks, int index, int width, int height);
};

} // namespace zorvan
