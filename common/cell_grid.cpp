/*
 * Keeps a board as one row-major list of byte-array cells, so cell (c, r) sits at r * columns + c.
 * Every reading and writing method checks bounds first, except the unchecked at(). Resizing and
 * inserting or removing a column rebuild the whole list, because a column is spread over all rows.
 * Rows are contiguous, so they are inserted or removed in place. Inserted and removed lines shift
 * the selected cell so that it keeps pointing at the same content.
 */
#include "common/cell_grid.h"

namespace zorvan {

CellGrid::CellGrid(int columns, int rows)
{
    resize(columns, rows);
}

QByteArray CellGrid::cell(int column, int row) const
{
    return contains(column, row) ? at(column, row) : QByteArray();
}

void CellGrid::setCell(int column, int row, const QByteArray& text)
{
    if (contains(column, row))
        m_cells[row * m_columns + column] = text;
}

bool CellGrid::isEmpty(int column, int row) const
{
    return !contains(column, row) || at(column, row).isEmpty();
}

char CellGrid::firstChar(int column, int row) const
{
    if (!contains(column, row))
        return 0;
    const QByteArray& text = at(column, row);
    return text.isEmpty() ? 0 : text.at(0);
}

void CellGrid::clear()
{
    for (QByteArray& text : m_cells)
        text.clear();
}

void CellGrid::resize(int columns, int rows)
{
    // Negative sizes clamp to zero. An unchanged size returns early, leaving the cells untouched.
    columns = qMax(0, columns);
    rows = qMax(0, rows);
    if (columns == m_columns && rows == m_rows)
        return;
    QList<QByteArray> cells(qsizetype(columns) * rows);
    // Copies only the overlap of old and new sizes. For example, going from 3x3 to 2 columns and 4
    // rows keeps columns 0..1 of rows 0..2 and leaves row 3 empty.
    for (int r = 0; r < qMin(rows, m_rows); ++r)
        for (int c = 0; c < qMin(columns, m_columns); ++c)
            cells[r * columns + c] = at(c, r);
    m_cells = std::move(cells);
    m_columns = columns;
    m_rows = rows;
}

void CellGrid::insertColumn(int at)
{
    // The index is clamped to 0..columns, so an out-of-range index inserts at the nearer edge
    // instead of being ignored.
    at = qBound(0, at, m_columns);
    const int columns = m_columns + 1;
    QList<QByteArray> cells(qsizetype(columns) * m_rows);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            cells[r * columns + (c < at ? c : c + 1)] = this->at(c, r);
    m_cells = std::move(cells);
    m_columns = columns;
    // A selection at or right of the new column moves one to the right. A selection of -1 stays
    // where it is.
    if (m_selColumn >= at)
        ++m_selColumn;
}

void CellGrid::insertRow(int at)
{
    at = qBound(0, at, m_rows);
    // One row is m_columns contiguous cells, so an empty row is inserted directly into the list.
    m_cells.insert(qsizetype(at) * m_columns, m_columns, QByteArray());
    ++m_rows;
    if (m_selRow >= at)
        ++m_selRow;
}

void CellGrid::removeColumn(int at)
{
    if (at < 0 || at >= m_columns)
        return;
    const int columns = m_columns - 1;
    QList<QByteArray> cells(qsizetype(columns) * m_rows);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (c != at)
                cells[r * columns + (c < at ? c : c - 1)] = this->at(c, r);
    m_cells = std::move(cells);
    m_columns = columns;
    // Only a selection right of the removed column shifts left; a selection in that column keeps
    // its index.
    if (m_selColumn > at)
        --m_selColumn;
}

void CellGrid::removeRow(int at)
{
    if (at < 0 || at >= m_rows)
        return;
    m_cells.remove(qsizetype(at) * m_columns, m_columns);
    --m_rows;
    if (m_selRow > at)
        --m_selRow;
}

void CellGrid::setSelected(int column, int row)
{
    m_selColumn = column;
    m_selRow = row;
}

bool CellGrid::sameCells(const CellGrid& other) const
{
    return m_columns == other.m_columns && m_rows == other.m_rows && m_cells == other.m_cells;
}

bool CellGrid::operator==(const CellGrid& other) const
{
    return sameCells(other) && m_selColumn == other.m_selColumn && m_selRow == other.m_selRow;
}

} // namespace zorvan
