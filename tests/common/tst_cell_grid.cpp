/*
 * Checks CellGrid, a grid of byte-array cells with one selected cell. Reads outside the grid are
 * empty and writes there are ignored, and a cell holding a single zero byte still counts as
 * occupied. Inserting, removing and resizing are covered, along with the selection shifting when
 * columns or rows are inserted or removed. == also compares the selection while sameCells compares
 * cells only. The column-byte helpers are covered too. Grids are written as strings, one character
 * per cell, with '.' for empty.
 */
#include "common/cell_grid.h"
#include "common/column_byte.h"

#include <QTest>

using zorvan::CellGrid;

namespace {

// Rows of single-character cells, '.' for empty, e.g. {"ab.", "..c"}.
CellGrid gridOf(const QList<QByteArray>& rows)
{
    // The width is taken from the first row, and an empty list gives a 0 × 0 grid.
    CellGrid grid(rows.isEmpty() ? 0 : int(rows.first().size()), int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] != '.')
                grid.setCell(c, r, QByteArray(1, rows[r][c]));
    return grid;
}

QList<QByteArray> rowsOf(const CellGrid& grid)
{
    QList<QByteArray> rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QByteArray row;
        for (int c = 0; c < grid.columnCount(); ++c)
            row.append(grid.isEmpty(c, r) ? '.' : grid.at(c, r).at(0));
        rows.append(row);
    }
    return rows;
}

} // namespace

class TestCellGrid : public QObject
{
    Q_OBJECT

private slots:
    void outsideReadsEmptyAndIgnoresWrites()
    {
        CellGrid grid(3, 2);
        // Column 3, column −1 and row 2 all lie just outside a 3 × 2 grid.
        grid.setCell(3, 0, "x");
        grid.setCell(-1, 1, "x");
        grid.setCell(0, 2, "x");
        QCOMPARE(rowsOf(grid), (QList<QByteArray>{"...", "..."}));
        QVERIFY(grid.isEmpty(5, 5));
        QCOMPARE(grid.cell(-1, 0), QByteArray());
        QCOMPARE(grid.firstChar(0, 9), '\0');
    }

    void rawCodeZeroIsAnOccupiedCell()
    {
        CellGrid grid(2, 1);
        grid.setCell(1, 0, QByteArray(1, '\0'));
        // Emptiness depends on the cell having bytes, not on their value.
        QVERIFY(!grid.isEmpty(1, 0));
        QVERIFY(grid.isEmpty(0, 0));
        QCOMPARE(grid.cell(1, 0).size(), 1);
    }

    void reshape_data()
    {
        QTest::addColumn<QList<QByteArray>>("before");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<QByteArray>>("after");
        const QList<QByteArray> start{"abc", "def"};
        QTest::newRow("insert column 0") << start << "insertColumn 0" << QList<QByteArray>{".abc", ".def"};
        // Inserting at the column count appends a column.
        QTest::newRow("insert column at end")
            << start << "insertColumn 3" << QList<QByteArray>{"abc.", "def."};
        QTest::newRow("remove column 0") << start << "removeColumn 0" << QList<QByteArray>{"bc", "ef"};
        QTest::newRow("remove last column") << start << "removeColumn 2" << QList<QByteArray>{"ab", "de"};
        QTest::newRow("insert row 0") << start << "insertRow 0" << QList<QByteArray>{"...", "abc", "def"};
        QTest::newRow("remove row 0") << start << "removeRow 0" << QList<QByteArray>{"def"};
        // Shrinking keeps the top-left cells and drops the rest.
        QTest::newRow("shrink keeps the corner") << start << "resize 2 1" << QList<QByteArray>{"ab"};
        QTest::newRow("grow adds empty cells")
            << start << "resize 4 3" << QList<QByteArray>{"abc.", "def.", "...."};
        QTest::newRow("remove outside is ignored") << start << "removeColumn 7" << start;
    }

    void reshape()
    {
        QFETCH(QList<QByteArray>, before);
        QFETCH(QString, operation);
        QFETCH(QList<QByteArray>, after);
        CellGrid grid = gridOf(before);
        const QStringList parts = operation.split(' ');
        // A missing operand reads as an empty string, which toInt turns into 0.
        const int a = parts.value(1).toInt(), b = parts.value(2).toInt();
        if (parts[0] == "insertColumn")
            grid.insertColumn(a);
        else if (parts[0] == "removeColumn")
            grid.removeColumn(a);
        else if (parts[0] == "insertRow")
            grid.insertRow(a);
        else if (parts[0] == "removeRow")
            grid.removeRow(a);
        else
            grid.resize(a, b);
        QCOMPARE(rowsOf(grid), after);
    }

    void selectionFollowsInsertedColumnsAndRows()
    {
        CellGrid grid = gridOf({"abc", "def"});
        grid.setSelected(1, 1);
        grid.insertColumn(0);
        grid.insertRow(0);
        // Inserting column 0 and row 0 moves the selection from (1,1) to (2,2), so it stays on the
        // cell "e".
        QCOMPARE(grid.selectedColumn(), 2);
        QCOMPARE(grid.selectedRow(), 2);
        QCOMPARE(grid.cell(2, 2), QByteArray("e"));
        grid.removeColumn(0);
        QCOMPARE(grid.selectedColumn(), 1);
    }

    void copiesAreIndependentAndCompare()
    {
        CellGrid a = gridOf({"ab", "cd"});
        CellGrid b = a;
        QVERIFY(a == b);
        b.setCell(0, 0, "z");
        QCOMPARE(a.cell(0, 0), QByteArray("a"));
        QVERIFY(a != b);
        // == and sameCells both see the changed cell.
        QVERIFY(!a.sameCells(b));

        CellGrid c = a;
        c.setSelected(1, 1);
        QVERIFY(a.sameCells(c));
        // == also compares the selection, which sameCells ignores.
        QVERIFY(a != c);
        // Grids with the same leading cells but different sizes are not the same.
        QVERIFY(!gridOf({"ab"}).sameCells(gridOf({"ab", ".."})));
    }

    void columnByteSplitsPlaneAndColumn()
    {
        // 98 = 3 × 32 + 2, so the plane sits above the low five bits that hold the column; 31 is
        // plane 0, column 31.
        QCOMPARE(zorvan::MakeColumnByte(3, 2), quint8(98));
        QCOMPARE(zorvan::PlaneOfColumnByte(98), 3);
        QCOMPARE(zorvan::ColumnOfColumnByte(98), 2);
        QCOMPARE(zorvan::PlaneOfColumnByte(31), 0);
        QCOMPARE(zorvan::ColumnOfColumnByte(31), 31);
    }
};

QTEST_GUILESS_MAIN(TestCellGrid)
#include "tst_cell_grid.moc"
