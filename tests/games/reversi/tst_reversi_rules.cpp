// Reversi rules on boards laid out as text: flanking at the edges and corners, flipping in several
// directions, the end of the match with empty cells left, and the tie rule.

#include "games/reversi/reversi_rules.h"
#include "tests/support/test_files.h"

#include <QTest>

using zorvan::CellGrid;
using zorvan::ReversiRules;
using zorvan::test::boardOf;

namespace {

// Builds one text row per board row, reading stoneAt with the column first, and writes an empty
// cell as '.', so the result has the same form as the rows given to boardOf and can be compared
// with an expected board directly.
QList<QByteArray> rowsOf(const ReversiRules& rules)
{
    QList<QByteArray> rows;
    for (int r = 0; r < rules.board().rowCount(); ++r) {
        QByteArray row;
        for (int c = 0; c < rules.board().columnCount(); ++c) {
            const char s = rules.stoneAt(c, r);
            row.append(s ? s : '.');
        }
        rows.append(row);
    }
    return rows;
}

using Rows = QList<QByteArray>;

} // namespace

// Tests ReversiRules alone, with no window: boards are built from text rows with boardOf, and
// moves and flanking checks are run on them directly.
class TestReversiRules : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a variant number, the board side, the cell size in pixels and the expected 2
    // x 2 centre; the unknown variant 9 must give the 8 x 8 board and 39-pixel cells of Klasik.
    void startPositions_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("cellSize");
        QTest::addColumn<Rows>("middle"); // the 2 x 2 cells around the centre
        QTest::newRow("Klasik") << 1 << 8 << 39 << Rows{"ox", "xo"};
        QTest::newRow("Blesk") << 2 << 8 << 39 << Rows{"ox", "xo"};
        QTest::newRow("6x6") << 3 << 6 << 52 << Rows{"ox", "xo"};
        QTest::newRow("10x10") << 4 << 10 << 31 << Rows{"ox", "xo"};
        QTest::newRow("unknown plays Klasik") << 9 << 8 << 39 << Rows{"ox", "xo"};
    }

    void startPositions()
    {
        QFETCH(int, variant);
        QFETCH(int, size);
        QFETCH(int, cellSize);
        QFETCH(Rows, middle);
        const ReversiRules rules(variant);
        QCOMPARE(rules.board().columnCount(), size);
        QCOMPARE(rules.board().rowCount(), size);
        QCOMPARE(ReversiRules::CellSize(variant), cellSize);
        // For an 8 x 8 board h is 4, so the centre block is columns and rows 3 and 4; middle[r][c]
        // is read at (h - 1 + c, h - 1 + r), so "ox" means 'o' at (3, 3) and 'x' at (4, 3).
        const int h = size / 2;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                QCOMPARE(rules.stoneAt(h - 1 + c, h - 1 + r), middle[r][c]);
        // The four start stones count two for each side, so the score text must read 2:2 before
        // any move.
        QCOMPARE(rules.StavText(), QByteArray("2:2"));
        QVERIFY(!rules.moveMade());
        // On 6 x 6, h is 3, so the centre is cells 2 and 3; these fixed coordinates check the same
        // centre without the h arithmetic.
        if (variant == 3) {
            QCOMPARE(rules.stoneAt(2, 2), 'o');
            QCOMPARE(rules.stoneAt(3, 3), 'o');
            QCOMPARE(rules.stoneAt(2, 3), 'x');
            QCOMPARE(rules.stoneAt(3, 2), 'x');
        }
    }

    // Each row names an empty start cell, a step (dc, dr) and the mover; flanks tells whether,
    // going from that cell in that direction, the cells hold the other side's stones and then one
    // of the mover's own.
    void flanking_data()
    {
        QTest::addColumn<Rows>("board");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("dc");
        QTest::addColumn<int>("dr");
        QTest::addColumn<char>("mover");
        QTest::addColumn<bool>("flanks");
        const Rows edge{"......", "......", "......", "......", "......", ".oooox"};
        // From (0, 5) going right, x passes four 'o' and reaches its own 'x' at (5, 5); going left
        // leaves the board at once, and for 'o' the first neighbour is its own stone.
        QTest::newRow("along the bottom edge") << edge << 0 << 5 << 1 << 0 << 'x' << true;
        QTest::newRow("runs off the board") << edge << 0 << 5 << -1 << 0 << 'x' << false;
        QTest::newRow("other side's view") << edge << 0 << 5 << 1 << 0 << 'o' << false;
        const Rows corner{".o....", "..o...", "...o..", "....o.", ".....x", "......"};
        // Here (1, 1) is empty, so the diagonal run stops before reaching any stone.
        QTest::newRow("diagonal into the corner") << corner << 0 << 0 << 1 << 1 << 'x' << false;
        const Rows corner2{"......", ".o....", "..o...", "...o..", "....o.", ".....x"};
        // Here the diagonal holds 'o' at (1, 1) to (4, 4) and ends in 'x' at (5, 5), which flanks;
        // the opposite direction leaves the board at once.
        QTest::newRow("corner to corner") << corner2 << 0 << 0 << 1 << 1 << 'x' << true;
        QTest::newRow("corner to corner, wrong way") << corner2 << 0 << 0 << -1 << -1 << 'x' << false;
        const Rows gap{"......", "xo.ox.", "......", "......", "......", "......"};
        // From (2, 1) going right, 'o' at (3, 1) is followed by 'x' at (4, 1); for 'o' going left,
        // the first neighbour (1, 1) is its own stone.
        QTest::newRow("empty cell breaks the line") << gap << 2 << 1 << 1 << 0 << 'x' << true;
        QTest::newRow("own stone beside, nothing between") << gap << 2 << 1 << -1 << 0 << 'o' << false;
        QTest::newRow("only own stones beside")
            << Rows{"xx....", "......", "......", "......", "......", "......"} << 2 << 0 << -1 << 0 << 'x'
            << false;
        // From (2, 5) going right there are three 'o' and then the edge, with no 'x' to close the
        // run.
        QTest::newRow("ends in the other's stones at the edge")
            << Rows{"......", "......", "......", "......", "......", "...ooo"} << 2 << 5 << 1 << 0 << 'x'
            << false;
        // From (5, 4) going up, three 'x' end in 'o' at (5, 0).
        QTest::newRow("upwards in the last column")
            << Rows{".....o", ".....x", ".....x", ".....x", "......", "......"} << 5 << 4 << 0 << -1 << 'o'
            << true;
    }

    void flanking()
    {
        QFETCH(Rows, board);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, dc);
        QFETCH(int, dr);
        QFETCH(char, mover);
        QFETCH(bool, flanks);
        const ReversiRules rules(boardOf(board));
        QCOMPARE(rules.FlanksInDirection(column, row, dc, dr, mover), flanks);
    }

    // The result column holds MoveResult as an int; "after" is the expected board, which stays the
    // start board for every refused move.
    void moves_data()
    {
        QTest::addColumn<Rows>("board");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<char>("mover");
        QTest::addColumn<int>("result");
        QTest::addColumn<Rows>("after");
        const int refused = int(ReversiRules::MoveResult::Refused);
        const int placed = int(ReversiRules::MoveResult::Placed);
        const int over = int(ReversiRules::MoveResult::Over);
        const Rows start{"......", "......", "..ox..", "..xo..", "......", "......"};
        // An 'o' at (3, 1) flanks down past 'x' at (3, 2) to 'o' at (3, 3), so only (3, 2) flips.
        QTest::newRow("opening move") << start << 3 << 1 << 'o' << placed
                                      << Rows{"......", "...o..", "..oo..", "..xo..", "......", "......"};
        // For 'o' at (1, 2) the right neighbour is its own stone and the down-right diagonal 'x'
        // at (2, 3) is followed by an empty cell, so nothing flips.
        QTest::newRow("next to own stone only") << start << 1 << 2 << 'o' << refused << start;
        QTest::newRow("occupied") << start << 2 << 2 << 'x' << refused << start;
        QTest::newRow("off the board") << start << 6 << 2 << 'x' << refused << start;
        QTest::newRow("no flank at all") << start << 0 << 0 << 'x' << refused << start;
        // Three lines flip at once; the stone behind the first own stone in a line stays.
        const Rows star{"x.x.x.", ".ooo..", "xo.oox", ".ooo..", "x.o.x.", "o.x..."};
        QTest::newRow("several directions")
            << star << 2 << 2 << 'x' << placed
            << Rows{"x.x.x.", ".xxx..", "xxxxxx", ".xxx..", "x.x.x.", "o.x..."};
        // Going left from (3, 1), 'x' at (2, 1) flips and the 'x' at (0, 1) beyond the 'o' at (1,
        // 1) stays; going right, 'x' at (4, 1) flips against 'o' at (5, 1).
        QTest::newRow("stops at the first own stone")
            << Rows{"......", "xox.xo", "......", "......", "......", "...ox."} << 3 << 1 << 'o' << placed
            << Rows{"......", "xooooo", "......", "......", "......", "...ox."};
        // 'x' at (4, 5) flips (3, 5); the lone 'o' left at (5, 0) has no move, so the result is
        // Over with empty cells still on the board.
        QTest::newRow("next side blocked with cells left")
            << Rows{".....o", "......", "......", "......", "xxxx..", "xxxo.."} << 4 << 5 << 'x' << over
            << Rows{".....o", "......", "......", "......", "xxxx..", "xxxxx."};
        // 'x' at (2, 5) flips (1, 5), the only 'o', so 'o' has no stone left and the match ends.
        QTest::newRow("last stone of a side flipped")
            << Rows{"......", "......", "......", "......", "......", "xo...."} << 2 << 5 << 'x' << over
            << Rows{"......", "......", "......", "......", "......", "xxx..."};
        QTest::newRow("board full") << Rows{"xxxxxx", "xxxxxx", "xxxxxx", "ooooox", "oooooo", "ooooo."} << 5
                                    << 5 << 'x' << over
                                    << Rows{"xxxxxx", "xxxxxx", "xxxxxx", "oooxox", "ooooxx", "ooooox"};
    }

    // Besides the result and the board, a move that is not refused must mark its cell as selected
    // and set moveMade; a refused one must leave moveMade false.
    void moves()
    {
        QFETCH(Rows, board);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(char, mover);
        QFETCH(int, result);
        QFETCH(Rows, after);
        ReversiRules rules(boardOf(board));
        QCOMPARE(int(rules.ApplyMove(column, row, mover)), result);
        QCOMPARE(rowsOf(rules), after);
        if (result != int(ReversiRules::MoveResult::Refused)) {
            QVERIFY(rules.board().isSelected(column, row));
            QVERIFY(rules.moveMade());
        } else {
            QVERIFY(!rules.moveMade());
        }
    }

    void nextSideBlocked()
    {
        // "o" cannot answer anywhere: only "x" stones border the empty cells from its side.
        const ReversiRules blocked(boardOf({"xxxx..", "xxxx..", "xxxo..", "......", "......", "......"}));
        QVERIFY(!blocked.NextSideBlocked('o')); // x to move next can flank the o
        QVERIFY(blocked.NextSideBlocked('x'));
        const ReversiRules start(3);
        QVERIFY(!start.NextSideBlocked('x'));
        QVERIFY(!start.NextSideBlocked('o'));
    }

    // WinnerSide takes the x count and then the o count: side 1 when x has more, side 0 otherwise,
    // which includes every tie and an x count of zero.
    void winnerAndTie_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("o");
        QTest::addColumn<int>("winner");
        QTest::newRow("more x") << 40 << 24 << 1;
        QTest::newRow("more o") << 20 << 44 << 0;
        QTest::newRow("32:32 goes to the second side") << 32 << 32 << 0;
        QTest::newRow("18:18 on 6x6") << 18 << 18 << 0;
        QTest::newRow("x wiped out") << 0 << 5 << 0;
    }

    void winnerAndTie()
    {
        QFETCH(int, x);
        QFETCH(int, o);
        QFETCH(int, winner);
        QCOMPARE(ReversiRules::WinnerSide({x, o}), winner);
    }

    // Before the move x has 16 stones and o has 19; 'x' at (5, 5) flips (5, 4) against 'x' at (5,
    // 3), giving 18 and 18 with no empty cell left.
    void tieOnAFullBoard()
    {
        // The last empty cell: x fills it and flips one, 18:18, and the match is over.
        ReversiRules rules(boardOf({"xxxxxx", "xxxxxx", "oooooo", "ooooox", "ooooxo", "oooxx."}));
        QCOMPARE(rules.ApplyMove(5, 5, 'x'), ReversiRules::MoveResult::Over);
        QCOMPARE(rules.StavText(), QByteArray("18:18"));
        QCOMPARE(ReversiRules::WinnerSide(rules.score()), 0);
    }

    // BoardMove holds column, row and piece; CanMove with the move (5, 5) sets its piece to 0, and
    // a column of 32 or more names a second plane, which reversi does not have.
    void throughTheBoardRulesInterface()
    {
        // What the window sees: a side number for the mover, the winner once it is over.
        ReversiRules rules(boardOf({"xxxxxx", "xxxxxx", "oooooo", "ooooox", "ooooxo", "oooxx."}));
        zorvan::BoardRules& board = rules;
        zorvan::BoardMove refused{0, 0, 7};
        QVERIFY(!board.CanMove(refused, 1));
        zorvan::BoardMove move{5, 5, 7};
        QVERIFY(board.CanMove(move, 1));
        QCOMPARE(move.piece, quint8(0));
        QVERIFY(!board.ApplyMove({32 + 5, 5, 0}, 1).applied); // a second plane does not exist
        const zorvan::BoardMoveResult result = board.ApplyMove(move, 1);
        QVERIFY(result.applied);
        QCOMPARE(result.winner, 0); // 18:18 goes to the second side
        QCOMPARE(board.planeAt(0), &rules.board());
        QVERIFY(!board.planeAt(1));
        // Once the board is full the same cell is refused for side 0.
        QVERIFY(!board.ApplyMove(move, 0).applied);
    }

    // DumpBoard writes an empty cell as '-'; on 10 x 10 the start stones lie in rows 4 and 5,
    // columns 4 and 5.
    void dump()
    {
        ReversiRules big(4);
        QCOMPARE(big.DumpBoard().size(), 10);
        QCOMPARE(big.DumpBoard().at(4), QByteArray("----ox----"));
        QCOMPARE(big.DumpBoard().at(5), QByteArray("----xo----"));
        const ReversiRules small(3);
        QCOMPARE(small.DumpBoard(),
                 (QList<QByteArray>{"------", "------", "--ox--", "--xo--", "------", "------"}));
    }
};

QTEST_GUILESS_MAIN(TestReversiRules)
#include "tst_reversi_rules.moc"
