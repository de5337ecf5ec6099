#pragma once
// A board as the games keep it: columns x rows of cell texts plus the selected cell. The rules
// work on the texts themselves (a piece letter, a stone symbol, or a raw tile code 0..5), and the
// window draws the same grid, so nothing has to be translated between the two.

#include <QByteArray>
#include <QList>

namespace zorvan {

struct GridCell
{
    int column = 0;
    int row = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

class CellGrid
{
public:
    CellGrid() = default;
    CellGrid(int columns, int rows);

    int columnCount() const { return m_columns; }
    int rowCount() const { return m_rows; }
    bool contains(int column, int row) const
    {
        return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
    }

    // Outside the grid a cell reads as empty and writes are dropped, so rules may look past the edge.
    QByteArray cell(int column, int row) const;
    void setCell(int column, int row, const QByteArray& text);
    void clearCell(int column, int row) { setCell(column, row, QByteArray()); }
    bool isEmpty(int column, int row) const;
    // First byte of the cell, 0 when empty or outside. Only for games whose texts never start
    // with the byte 0 (trax tile 0 does; use isEmpty there).
    char firstChar(int column, int row) const;
    // Unchecked access for hot loops; the cell must be inside.
    const QByteArray& at(int column, int row) const { return m_cells[row * m_columns + column]; }

    void clear();
    // Keeps the cells that still fit; new cells are empty.
    void resize(int columns, int rows);
    void setColumnCount(int columns) { resize(columns, m_rows); }
    void setRowCount(int rows) { resize(m_columns, rows); }
    // Insert an empty column (row) before `at`; the grid grows by one.
    void insertColumn(int at);
    void insertRow(int at);
    // Remove a column (row); the grid shrinks by one.
    void removeColumn(int at);
    void removeRow(int at);

    // The selected cell; it may lie outside the grid, which shows no selection.
    int selectedColumn() const { return m_selColumn; }
    int selectedRow() const { return m_selRow; }
    void setSelected(int column, int row);
    bool isSelected(int column, int row) const { return column == m_selColumn && row == m_selRow; }

    // Same size and cell texts; the selection is not compared.
    bool sameCells(const CellGrid& other) const;
    // Same cells and the same selection.
    bool operator==(const CellGrid& other) const;
    bool operator!=(const CellGrid& other) const { return !(*this == other); }

private:
    int m_columns = 0;
    int m_rows = 0;
    QList<QByteArray> m_cells; // row-major
    int m_selColumn = -1;
    int m_selRow = -1;
};

} // namespace zorvan
