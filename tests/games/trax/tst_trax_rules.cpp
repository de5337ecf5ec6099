/*
 * Exercises TraxRules, the Trax placement and win logic, on small fields written as text. fieldOf
 * turns rows of digits into a CellGrid, and rowsOf reads a board back the same way, so most cases
 * build a field, apply moves and compare rows or single cells. A move that forces further tiles
 * lays them hidden in pendingCells. Each MarkNextPending or MarkCell call then shows the next one
 * and may return the winner, so those calls run in a fixed order. One case drives the same rules
 * through the BoardRules interface.
 */
#include "games/trax/trax_rules.h"

#include "common/column_byte.h"

#include <QTest>

using zorvan::BoardMove;
using zorvan::BoardMoveResult;
using zorvan::BoardRules;
using zorvan::CellGrid;
using zorvan::GridCell;
using zorvan::MakeColumnByte;
using zorvan::TraxRules;

// Makes GridCell known to QMetaType, so QtTest can hold it in QVariant-based data.
Q_DECLARE_METATYPE(zorvan::GridCell)

namespace {

constexpr int kWhiteWins = 1; // the first side plays white
// Winner codes as returned by ApplyMove, MarkNextPending and winner(); kNoWinner means neither
// side.
constexpr int kBlackWins = 0;

// Rows of tiles, a digit 0..5 per tile and '.' for an empty square.
CellGrid fieldOf(const QList<QByteArray>& rows)
{
    // Width comes from the first row and height from the row count, so at least one row is needed
    // and the rows are expected to share the first row's length. Each digit is stored as the
    // one-byte kind 0..5, not as its character.
    CellGrid grid(int(rows.first().size()), int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] != '.')
                grid.setCell(c, r, QByteArray(1, char(rows[r][c] - '0')));
    return grid;
}

// Inverse of fieldOf: '0' plus the kind for a tile and '.' for an empty square, so boards compare
// as text.
QList<QByteArray> rowsOf(const TraxRules& rules)
{
    QList<QByteArray> rows;
    for (int r = 0; r < rules.board().rowCount(); ++r) {
        QByteArray row;
        for (int c = 0; c < rules.board().columnCount(); ++c)
            row.append(rules.hasTile(c, r) ? char('0' + rules.tileAt(c, r)) : '.');
        rows.append(row);
    }
    return rows;
}

QList<QByteArray> emptyRows(int columns, int rows)
{
    return QList<QByteArray>(rows, QByteArray(columns, '.'));
}

} // namespace

class TestTraxRules : public QObject
{
    Q_OBJECT

private slots:
    void everyTileHasTwoEdgesOfEachColour()
    {
        // Counts how many of each kind's four edges EdgeColour reports as white; every kind must
        // have exactly two.
        for (int tile = 0; tile < TraxRules::kTileCount; ++tile) {
            int white = 0;
            for (int edge = 0; edge < 4; ++edge)
                white += TraxRules::EdgeColour(tile, edge) == TraxRules::kWhite;
            QCOMPARE(white, 2);
        }
    }

    void canMove_data()
    {
        QTest::addColumn<QList<QByteArray>>("field");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("allowed");
        // One kind-0 tile sits at (4, 4), the centre of a 9 by 9 field.
        const QList<QByteArray> one{".........", ".........", ".........", ".........", "....0....",
                                    ".........", ".........", ".........", "........."};
        // An empty field accepts any square. The later rows show the other rules: a tile must
        // touch a neighbour with matching edge colours, land on an empty square, stay within
        // columns 0..8 and be a kind from 0 to 5.
        QTest::newRow("first tile anywhere") << emptyRows(9, 9) << 3 << 6 << 5 << true;
        QTest::newRow("second tile alone") << one << 1 << 1 << 0 << false;
        QTest::newRow("matching right neighbour") << one << 5 << 4 << 4 << true;     // white meets white
        QTest::newRow("mismatching right neighbour") << one << 5 << 4 << 0 << false; // black meets white
        QTest::newRow("matching below") << one << 4 << 5 << 1 << true;
        QTest::newRow("mismatching below") << one << 4 << 5 << 3 << false;
        QTest::newRow("occupied") << one << 4 << 4 << 0 << false;
        QTest::newRow("outside") << one << 9 << 4 << 0 << false;
        QTest::newRow("no such tile") << one << 5 << 4 << 6 << false;
    }

    void canMove()
    {
        QFETCH(QList<QByteArray>, field);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, tile);
        QFETCH(bool, allowed);
        const TraxRules rules(fieldOf(field));
        QCOMPARE(rules.CanMove(column, row, tile), allowed);
    }

    // Placing at column 0 moves the whole field one column right. shiftColumns is 1, the tile and
    // placed both land at (1, 4), the width stays 9 and the selection follows to column 1.
    void firstTileInColumnZeroShiftsTheField()
    {
        TraxRules rules;
        const TraxRules::MoveResult result = rules.ApplyMove(0, 4, 2);
        QVERIFY(result.applied);
        QCOMPARE(result.shiftColumns, 1);
        QCOMPARE(result.placed, (GridCell{1, 4}));
        QCOMPARE(rules.tileAt(1, 4), 2);
        QCOMPARE(rules.board().columnCount(), 9);
        QCOMPARE(rules.board().selectedColumn(), 1);
    }

    void makeRoom_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<int>("v");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QByteArray>("after");
        // Each row is the middle row of a 9-row field. Traced results: .44444... gains a free left
        // column as ..44444..; .4444444. with 7 returns false yet ends eight wide as .4444444;
        // with 1 it returns true as 4444444.; and an eight-wide row is left alone.
        QTest::newRow("room on the left") << QByteArray(".44444...") << 7 << true << QByteArray("..44444..");
        QTest::newRow("room on the right") << QByteArray("...44444.") << 1 << true << QByteArray("..44444..");
        QTest::newRow("left side full") << QByteArray(".4444444.") << 7 << false << QByteArray(".4444444");
        QTest::newRow("right side full") << QByteArray(".4444444.") << 1 << true << QByteArray("4444444.");
        QTest::newRow("already eight wide") << QByteArray("4444444.") << 7 << false << QByteArray("4444444.");
    }

    void makeRoom()
    {
        QFETCH(QByteArray, row);
        QFETCH(int, v);
        QFETCH(bool, moved);
        QFETCH(QByteArray, after);
        QList<QByteArray> field = emptyRows(int(row.size()), 9);
        field[4] = row;
        TraxRules columns(fieldOf(field));
        QCOMPARE(columns.MakeRoomColumn(v), moved);
        QCOMPARE(rowsOf(columns).value(4), after);

        // The same along the rows, on the transposed field.
        QList<QByteArray> transposed = emptyRows(9, int(row.size()));
        for (int r = 0; r < row.size(); ++r)
            transposed[r][4] = row[r] == '.' ? '.' : '5';
        TraxRules rows(fieldOf(transposed));
        QCOMPARE(rows.MakeRoomRow(v), moved);
        QByteArray column;
        for (const QByteArray& line : rowsOf(rows))
            column.append(line[4] == '.' ? '.' : '4');
        QCOMPARE(column, after);
    }

    void forcedTilesAreLaidInOrderAndCloseAWhiteLoop()
    {
        // A curve in the middle and a black straight two squares right and one down.
        TraxRules rules(fieldOf({".........", ".........", ".........", ".........", "....0....", "......5..",
                                 ".........", ".........", "........."}));
        // Tile 2 at (5, 5) forces kind 1 at (4, 5) and kind 3 at (5, 4), in that order. Both are
        // laid but hidden; only the placed tile is shown at once.
        const TraxRules::MoveResult result = rules.ApplyMove(5, 5, 2);
        QVERIFY(result.applied);
        QCOMPARE(result.winner, TraxRules::kNoWinner); // nothing closed before the forced tiles
        QCOMPARE(result.forced, (QList<GridCell>{{4, 5}, {5, 4}}));
        QCOMPARE(rules.pendingCells(), result.forced);
        QCOMPARE(rules.tileAt(4, 5), 1);
        QCOMPARE(rules.tileAt(5, 4), 3);
        QVERIFY(!rules.isShown(4, 5));
        QVERIFY(rules.isShown(5, 5));

        GridCell marked;
        // Showing (4, 5) closes the white loop, so this call returns the winner and moves the
        // selection to column 4. The second call only reveals (5, 4).
        QCOMPARE(rules.MarkNextPending(&marked), kWhiteWins);
        QCOMPARE(marked, (GridCell{4, 5}));
        QCOMPARE(rules.board().selectedColumn(), 4);
        QVERIFY(rules.isShown(4, 5));
        QVERIFY(rules.TracePath(5, 4, TraxRules::kWhite));
        // The match is decided once; the last waiting tile is still shown but decides nothing.
        QCOMPARE(rules.MarkNextPending(&marked), TraxRules::kNoWinner);
        QCOMPARE(marked, (GridCell{5, 4}));
        QCOMPARE(rules.winner(), kWhiteWins);
        QVERIFY(rules.pendingCells().isEmpty());
        // Once the match is decided, no further move is applied.
        QVERIFY(!rules.ApplyMove(6, 4, 0).applied);
    }

    // The same move through the interface the window holds: the forced tiles come back as pending
    // cells, each shown by MarkCell; the winner comes with the tile that closes the loop.
    void boardRulesInterface()
    {
        TraxRules trax(fieldOf({".........", ".........", ".........", ".........", "....0....", "......5..",
                                ".........", ".........", "........."}));
        BoardRules& rules = trax;
        // The board is the only plane: plane 0 returns it and plane 1 returns null.
        QCOMPARE(rules.planeAt(0), &trax.board());
        QVERIFY(!rules.planeAt(1));
        // A column byte built by MakeColumnByte(1, 5) is refused, while plain 5 is accepted.
        BoardMove refused{MakeColumnByte(1, 5), 5, 2};
        QVERIFY(!rules.CanMove(refused, 1));
        BoardMove tooBig{5, 5, 6};
        QVERIFY(!rules.CanMove(tooBig, 1));
        QVERIFY(!rules.ApplyMove(tooBig, 1).applied);
        BoardMove move{5, 5, 2};
        QVERIFY(rules.CanMove(move, 1));
        const BoardMoveResult result = rules.ApplyMove(move, 1);
        QVERIFY(result.applied);
        // The result echoes column byte 5 and row 5. It lists the forced cells as pending and
        // reports no resize, because nothing shifted.
        QCOMPARE(result.columnByte, quint8(5));
        QCOMPARE(result.row, quint8(5));
        QCOMPARE(result.pending, (QList<GridCell>{{4, 5}, {5, 4}}));
        QCOMPARE(result.winner, BoardRules::kNoWinner);
        QVERIFY(!result.resized);
        QCOMPARE(rules.MarkCell(4, 5), kWhiteWins);
        QCOMPARE(rules.MarkCell(5, 4), BoardRules::kNoWinner);
        QVERIFY(trax.pendingCells().isEmpty());
        // DumpBoard gives the same lines through the interface as on TraxRules itself.
        QCOMPARE(rules.DumpBoard(), trax.DumpBoard());
    }

    void waitingTilesAreShownBeforeTheNextMove()
    {
        TraxRules rules(fieldOf({".........", ".........", ".........", ".........", "....0....", ".........",
                                 ".........", ".........", "........."}));
        QVERIFY(rules.ApplyMove(4, 5, 1).applied);
        QVERIFY(rules.ApplyMove(5, 5, 2).applied); // forces (5, 4) and closes the loop
        QCOMPARE(rules.pendingCells().size(), 1);
        // Before laying the new tile, ApplyMove shows the tile still waiting. That decides the
        // match, so the tile at (3, 4) is refused.
        QVERIFY(!rules.ApplyMove(3, 4, 4).applied); // the waiting tile ends the match first
        QCOMPARE(rules.winner(), kWhiteWins);
        QVERIFY(rules.isShown(5, 4));
    }

    void lineAcrossTheGrownField()
    {
        // Black straights laid eastwards: the field moves left until it is eight wide.
        TraxRules rules;
        // Each next tile goes right of the last placed one, clamped to the last column.
        int column = 4;
        int lastWinner = TraxRules::kNoWinner;
        QList<int> shifts;
        for (int i = 0; i < 8; ++i) {
            const TraxRules::MoveResult result = rules.ApplyMove(column, 4, 5);
            QVERIFY(result.applied);
            QVERIFY(result.forced.isEmpty());
            shifts << result.shiftColumns;
            lastWinner = result.winner;
            column = qMin(result.placed.column + 1, rules.board().columnCount() - 1);
            if (i < 7)
                QCOMPARE(result.winner, TraxRules::kNoWinner);
        }
        // The first four tiles fit at columns 4..7. The fifth goes at column 8, the rightmost, so
        // the field shifts one left and placed reports column 7. The later tiles do the same until
        // the field is eight wide and the row full, which wins for black.
        QCOMPARE(shifts, (QList<int>{0, 0, 0, 0, -1, -1, -1, -1}));
        QCOMPARE(rules.board().columnCount(), 8);
        QCOMPARE(rowsOf(rules).value(4), QByteArray("55555555"));
        QCOMPARE(lastWinner, kBlackWins);
    }

    void noLineWhileTheGridHasMargins()
    {
        const TraxRules rules(fieldOf({".........", ".........", ".........", ".........", ".5555555.",
                                       ".........", ".........", ".........", "........."}));
        // The seven black straights leave empty columns 0 and 8, so neither TracePath nor
        // CheckPaths sees a line.
        QVERIFY(!rules.TracePath(7, 4, TraxRules::kBlack));
        QCOMPARE(rules.CheckPaths(7, 4), TraxRules::kNoWinner);
    }

    void lineMustJoinOppositeEdges()
    {
        // Black leaves the 8-wide field on the left and at the top: no win.
        const TraxRules rules(fieldOf({"4.......", "4.......", "4.......", "4.......", "35555555", "........",
                                       "........", "........"}));
        // Both ends of the one black path are traced: from (7, 4) on the right and from (0, 0) at
        // the top.
        QVERIFY(!rules.TracePath(7, 4, TraxRules::kBlack));
        QVERIFY(!rules.TracePath(0, 0, TraxRules::kBlack));
    }

    void doubleCompletionIsAWhiteWin()
    {
        // White runs top to bottom in column 3, black left to right in row 4; (3, 4) completes both.
        TraxRules rules(fieldOf({"...5....", "...5....", "...5....", "...5....", "555.5555", "...5....",
                                 "...5....", "...5...."}));
        const TraxRules::MoveResult result = rules.ApplyMove(3, 4, 5);
        QVERIFY(result.applied);
        // The black line through (3, 4) is complete, yet the result reports white, with no forced
        // tiles.
        QVERIFY(rules.TracePath(3, 4, TraxRules::kBlack));
        QCOMPARE(result.winner, kWhiteWins);
        QVERIFY(result.forced.isEmpty());
    }

    void dump()
    {
        const TraxRules rules(fieldOf({".........", "..04.....", ".........", ".........", ".........",
                                       ".........", ".........", ".........", "........."}));
        // DumpBoard gives one full-width line per row, with a digit per tile and a space per empty
        // square.
        const QList<QByteArray> lines = rules.DumpBoard();
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[1], QByteArray("  04     "));
        QCOMPARE(lines[0], QByteArray(9, ' '));
    }
};

QTEST_GUILESS_MAIN(TestTraxRules)
#include "tst_trax_rules.moc"
