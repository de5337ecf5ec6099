/*
 * Checks GomokuRules through its public calls: a text move script is turned into ApplyMove calls,
 * and the returned MoveResult list or board state is compared with the expected outcome. Data rows
 * cover line detection on the 32-wide flat boards (variants 1 and 2, five to win) and the 4 x 4
 * cube (variant 3, planes 1 to 4, four to win). They also cover moves refused off the board or
 * onto a taken cell, the last-move highlight, and DumpBoard's text layout. Each test builds a
 * fresh GomokuRules, so no stones carry over between rows.
 */
#include "common/column_byte.h"
#include "games/gomoku/gomoku_rules.h"

#include <QTest>

using zorvan::GomokuRules;
using zorvan::MakeColumnByte;
using Result = GomokuRules::MoveResult;

namespace {

// Moves as "x 0 27 0; o 0 3 4": symbol, plane, x, y.
QList<Result> play(GomokuRules& rules, const QString& moves)
{
    QList<Result> results;
    // SkipEmptyParts turns an empty script into an empty result list, which the empty-board dump
    // row relies on.
    for (const QString& move : moves.split(';', Qt::SkipEmptyParts)) {
        const QStringList f = move.simplified().split(' ');
        // Any symbol other than "x" plays side 0.
        const int side = f[0] == "x" ? 1 : 0;
        // The plane and x are packed into one column byte, and y is passed as the row.
        results.append(
            rules.ApplyMove(MakeColumnByte(f[1].toInt(), f[2].toInt()), quint8(f[3].toInt()), side));
    }
    return results;
}

// A line of `count` stones of one symbol from (x, y) in steps (dx, dy, dp).
QString line(const char* symbol, int plane, int x, int y, int dx, int dy, int dp, int count)
{
    QStringList moves;
    // Stone i sits at plane + i*dp, x + i*dx, y + i*dy. For example, line("x", 0, 27, 0, 1, 0, 0,
    // 5) runs from x 0 27 0 to x 0 31 0, ending on the flat board's last column.
    for (int i = 0; i < count; ++i)
        moves
            << QStringLiteral("%1 %2 %3 %4").arg(symbol).arg(plane + i * dp).arg(x + i * dx).arg(y + i * dy);
    return moves.join(';');
}

} // namespace

class TestGomokuRules : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<bool>("lastWins");

        QTest::newRow("five on the top edge") << 1 << line("x", 0, 27, 0, 1, 0, 0, 5) << true;
        QTest::newRow("five down the right edge") << 1 << line("o", 0, 31, 27, 0, 1, 0, 5) << true;
        QTest::newRow("five into the corner diagonally") << 2 << line("x", 0, 27, 27, 1, 1, 0, 5) << true;
        QTest::newRow("anti-diagonal") << 1 << line("o", 0, 10, 14, 1, -1, 0, 5) << true;
        QTest::newRow("four only") << 1 << line("x", 0, 0, 0, 1, 0, 0, 4) << false;
        // Three at the end of row 5 and two at the start of row 6 are no line: no wrapping.
        QTest::newRow("no wrap over the edge")
            << 1 << line("x", 0, 29, 5, 1, 0, 0, 3) + ";" + line("x", 0, 0, 6, 1, 0, 0, 2) << false;
        // Stones at 10, 11, 13 and 14 make no five until 12 lands between them, so the count must
        // run both ways from the last stone.
        QTest::newRow("gap between two pairs filled")
            << 1 << "x 0 10 3; x 0 11 3; x 0 13 3; x 0 14 3; x 0 12 3" << true;
        // Columns 3 to 5, then 7 and 8, then 6 joins them into six in a row, which must still
        // count as complete.
        QTest::newRow("overline of six wins")
            << 1 << line("x", 0, 3, 8, 1, 0, 0, 3) + "; x 0 7 8; x 0 8 8; x 0 6 8" << true;
        QTest::newRow("other symbol breaks the line")
            << 1 << "x 0 1 1; x 0 2 1; o 0 3 1; x 0 4 1; x 0 5 1; x 0 6 1" << false;

        QTest::newRow("3D row in a plane") << 3 << line("x", 2, 0, 1, 1, 0, 0, 4) << true;
        QTest::newRow("3D space diagonal") << 3 << line("x", 1, 0, 0, 1, 1, 1, 4) << true;
        // Planes 1 and 4 are taken first and the middle last, so the space diagonal is checked in
        // both directions.
        QTest::newRow("3D space diagonal filled in the middle")
            << 3 << "o 1 0 0; o 4 3 3; o 2 1 1; o 3 2 2" << true;
        QTest::newRow("3D anti space diagonal") << 3 << line("o", 1, 3, 0, -1, 1, 1, 4) << true;
        QTest::newRow("3D vertical through four planes") << 3 << line("x", 1, 2, 1, 0, 0, 1, 4) << true;
        QTest::newRow("3D vertical from the top plane") << 3 << line("x", 4, 2, 1, 0, 0, -1, 4) << true;
        QTest::newRow("3D column across planes") << 3 << line("o", 1, 1, 0, 0, 1, 1, 4) << true;
        QTest::newRow("3D three in a plane never win") << 3 << line("x", 3, 0, 0, 1, 0, 0, 3) << false;
        QTest::newRow("3D three vertical never win") << 3 << line("x", 2, 3, 3, 0, 0, 1, 3) << false;
        QTest::newRow("3D three on the space diagonal") << 3 << line("x", 1, 0, 0, 1, 1, 1, 3) << false;
    }

    void lines()
    {
        QFETCH(int, variant);
        QFETCH(QString, moves);
        QFETCH(bool, lastWins);
        GomokuRules rules(variant);
        const QList<Result> results = play(rules, moves);
        // Every earlier move must be a plain Placed, so a line found too early fails here.
        for (int i = 0; i + 1 < results.size(); ++i)
            QCOMPARE(results[i], Result::Placed);
        // results.last() needs at least one move, which every lines_data row supplies.
        QCOMPARE(results.last(), lastWins ? Result::LineComplete : Result::Placed);
    }

    void occupiedCellIsNeverOverwritten()
    {
        // The default variant accepts plane 0, and the check below shows side 1 as "x".
        GomokuRules rules;
        QCOMPARE(rules.ApplyMove(MakeColumnByte(0, 7), 7, 1), Result::Placed);
        QVERIFY(!rules.CanMove(MakeColumnByte(0, 7), 7));
        QCOMPARE(rules.ApplyMove(MakeColumnByte(0, 7), 7, 0), Result::Refused);
        // The refused side-0 move left the first stone in place.
        QCOMPARE(rules.plane(0).cell(7, 7), QByteArray("x"));
    }

    void movesOffTheBoardAreRefused_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("columnByte");
        QTest::addColumn<int>("row");
        QTest::newRow("row 32") << 1 << 5 << 32;
        // Plane 1 is refused on the flat board and plane 0 in the cube, so neither variant accepts
        // the other's planes.
        QTest::newRow("cube plane on the flat board") << 1 << int(MakeColumnByte(1, 0)) << 0;
        QTest::newRow("hidden big board in 3D") << 3 << int(MakeColumnByte(0, 0)) << 0;
        QTest::newRow("cube column 4") << 3 << int(MakeColumnByte(2, 4)) << 0;
        QTest::newRow("cube row 4") << 3 << int(MakeColumnByte(2, 0)) << 4;
        QTest::newRow("plane 5") << 3 << int(MakeColumnByte(5, 0)) << 0;
    }

    void movesOffTheBoardAreRefused()
    {
        QFETCH(int, variant);
        QFETCH(int, columnByte);
        QFETCH(int, row);
        GomokuRules rules(variant);
        QVERIFY(!rules.CanMove(quint8(columnByte), quint8(row)));
        QCOMPARE(rules.ApplyMove(quint8(columnByte), quint8(row), 1), Result::Refused);
        // A refused move must not be recorded as a move made.
        QVERIFY(!rules.moveMade());
    }

    void lastMoveIsTheOnlyHighlight()
    {
        GomokuRules rules(GomokuRules::Cube3D);
        rules.ApplyMove(MakeColumnByte(1, 2), 3, 1);
        rules.ApplyMove(MakeColumnByte(3, 0), 1, 0);
        // Only the last move's cell, on plane 3, stays selected; plane 1 held the first move and
        // has lost its highlight.
        QCOMPARE(rules.plane(3).selectedColumn(), 0);
        QCOMPARE(rules.plane(3).selectedRow(), 1);
        QCOMPARE(rules.plane(1).selectedColumn(), 5); // parked outside the 4 x 4 plane
        QCOMPARE(rules.plane(3).cell(0, 1), QByteArray("o"));
    }

    void dump_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QList<QByteArray>>("lines");
        // A flat dump row is 32 '-' cells, with each stone's symbol at its x.
        const QByteArray empty(32, '-');
        QByteArray row10 = empty, row11 = empty, row12 = empty;
        row10[0] = 'x';
        row11[31] = 'o';
        row12[15] = 'x';
        QTest::newRow("stones in rows 10-12")
            << 1 << "x 0 0 10; o 0 31 11; x 0 15 12" << QList<QByteArray>{row10, row11, row12};
        QTest::newRow("empty row between stays")
            << 2 << "x 0 0 10; x 0 15 12" << QList<QByteArray>{row10, empty, row12};
        // With no stones the dump is an empty list, while the row above shows an empty row between
        // stones is kept.
        QTest::newRow("empty board") << 1 << "" << QList<QByteArray>{};
        // Each cube line is one row y, holding planes 1 to 4 from left to right, four cells and a
        // '|' each. For example, "x 2 1 2" puts x second in the second segment of the third line.
        QTest::newRow("cube") << 3 << "x 1 0 0; o 4 3 3; x 2 1 2"
                              << QList<QByteArray>{"x---|----|----|----|", "----|----|----|----|",
                                                   "----|-x--|----|----|", "----|----|----|---o|"};
    }

    void dump()
    {
        QFETCH(int, variant);
        QFETCH(QString, moves);
        QFETCH(QList<QByteArray>, lines);
        GomokuRules rules(variant);
        play(rules, moves);
        QCOMPARE(rules.DumpBoard(), lines);
    }
};

// The rules are tested without widgets, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestGomokuRules)
#include "tst_gomoku_rules.moc"
