// Klobásky rules: the three-click selection and its undo, links that would cross a sausage, the
// move byte both ways, and the search for a sausage still to be made.

#include "games/klobasky/klobasky_rules.h"

#include <QTest>

using zorvan::CellGrid;
using zorvan::KlobaskyRules;

namespace {

using Sausage = QList<QPoint>; // first, middle, third dot
using Sausages = QList<Sausage>;
using Points = QList<QPoint>;

// A board with the sausages laid in order (numbers 0, 1, 2 for the first, and so on).
KlobaskyRules boardWith(const Sausages& sausages)
{
    // Sausages go in one after another, so the k-th one (counting from zero) gets cell numbers 3k,
    // 3k+1 and 3k+2, as applyMove checks for the first two.
    KlobaskyRules rules;
    for (const Sausage& s : sausages) {
        // The byte is built from the first, middle and third dot codes and applied at the third
        // dot, the same way a finished three-click selection reports its move.
        const quint8 byte = KlobaskyRules::MoveByte(KlobaskyRules::DotCode(s[0].x(), s[0].y()),
                                                    KlobaskyRules::DotCode(s[1].x(), s[1].y()),
                                                    KlobaskyRules::DotCode(s[2].x(), s[2].y()));
        // A refused sausage stops the whole run, so a data row that lays an impossible board fails
        // loudly instead of quietly testing an emptier board.
        if (!rules.ApplyMove(s[2].x(), s[2].y(), byte))
            qFatal("sausage does not fit");
    }
    return rules;
}

// Every dot taken except the free ones; the taken dots form sausages in row-major order, so
// neighbours on one row mostly share a sausage.
KlobaskyRules allTakenBut(const Points& free)
{
    // Writes numbers straight into an empty grid instead of going through ApplyMove, so these
    // sausages need not obey the link rules.
    CellGrid grid(KlobaskyRules::kColumns, KlobaskyRules::kRows);
    int n = 0;
    for (int r = 0; r < KlobaskyRules::kRows; ++r)
        for (int c = 0; c < KlobaskyRules::kColumns; ++c)
            if (KlobaskyRules::IsDot(c, r) && !free.contains(QPoint(c, r)))
                grid.setCell(c, r, QByteArray::number(n++));
    return KlobaskyRules(grid);
}

quint8 dot(int c, int r)
{
    // Per the clicks data, a code is row * 16 + column, so dot(2, 2) is 34.
    return KlobaskyRules::DotCode(c, r);
}

} // namespace

class TestKlobaskyRules : public QObject
{
    Q_OBJECT

private slots:
    void lattice()
    {
        int dots = 0;
        for (int r = 0; r < KlobaskyRules::kRows; ++r)
            for (int c = 0; c < KlobaskyRules::kColumns; ++c)
                dots += KlobaskyRules::IsDot(c, r);
        QCOMPARE(dots, 32);
        QVERIFY(KlobaskyRules::IsDot(0, 0));
        QVERIFY(!KlobaskyRules::IsDot(1, 0));
        QVERIFY(KlobaskyRules::IsDot(8, 6));
        // (9, 1) lies right of the nine columns, so IsDot must also answer false off the board,
        // not only on gaps.
        QVERIFY(!KlobaskyRules::IsDot(9, 1));
    }

    void clicks_data()
    {
        QTest::addColumn<Points>("clicks");
        QTest::addColumn<int>("first"); // row * 16 + column, 255 none
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("lastClick");
        const int ignored = int(KlobaskyRules::Click::Ignored);
        const int selected = int(KlobaskyRules::Click::Selected);
        const int chosen = int(KlobaskyRules::Click::SausageChosen);
        QTest::newRow("first dot") << Points{{2, 2}} << int(dot(2, 2)) << 255 << selected;
        QTest::newRow("not a dot") << Points{{3, 2}} << 255 << 255 << ignored;
        // Clicking the first dot again, even with a second one selected, clears both and still
        // reports Selected rather than Ignored.
        QTest::newRow("first again clears") << Points{{2, 2}, {4, 2}, {2, 2}} << 255 << 255 << selected;
        // Clicking the selected second dot again drops only that dot; the first stays.
        QTest::newRow("second again drops the second")
            << Points{{2, 2}, {3, 3}, {3, 3}} << int(dot(2, 2)) << 255 << selected;
        // (6, 2) is four columns from (2, 2), beyond any neighbour step, so the click is ignored
        // and the selection stays.
        QTest::newRow("second not a neighbour") << Points{{2, 2}, {6, 2}} << int(dot(2, 2)) << 255 << ignored;
        // The third dot must neighbour the second: (1, 1) is diagonal to (2, 2) but far from (4,
        // 2), so both selected dots stay.
        QTest::newRow("third next to the first only")
            << Points{{2, 2}, {4, 2}, {1, 1}} << int(dot(2, 2)) << int(dot(4, 2)) << ignored;
        // Once the sausage is chosen, both selected dots read 255 again, ready for the next
        // sausage.
        QTest::newRow("third completes") << Points{{2, 2}, {4, 2}, {5, 3}} << 255 << 255 << chosen;
        QTest::newRow("straight through") << Points{{0, 0}, {2, 0}, {4, 0}} << 255 << 255 << chosen;
        // (4, 4) belongs to the sausage laid in clicks(), so even a first click on it is ignored.
        QTest::newRow("taken dot") << Points{{4, 4}} << 255 << 255 << ignored;
    }

    void clicks()
    {
        QFETCH(Points, clicks);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, lastClick);
        // This sausage supplies the taken dot for the last row; every other row keeps clear of (4,
        // 4), (5, 5) and (6, 6).
        KlobaskyRules rules = boardWith({{{4, 4}, {5, 5}, {6, 6}}});
        KlobaskyRules::Click result = KlobaskyRules::Click::Ignored;
        quint8 byte = 0;
        // Every click goes through CanMove in turn; only the last result is checked, and byte is
        // read only when a sausage was chosen.
        for (const QPoint& p : clicks)
            result = rules.CanMove(p.x(), p.y(), byte);
        QCOMPARE(int(result), lastClick);
        QCOMPARE(int(rules.FirstDot()), first);
        QCOMPARE(int(rules.SecondDot()), second);
        if (result == KlobaskyRules::Click::SausageChosen) {
            // The byte, decoded from the third dot's position, must lead back to the first and
            // second clicked dots.
            const auto decoded = KlobaskyRules::DecodeMove(clicks[2].x(), clicks[2].y(), byte);
            QVERIFY(decoded);
            QCOMPARE(decoded->first, dot(clicks[0].x(), clicks[0].y()));
            QCOMPARE(decoded->second, dot(clicks[1].x(), clicks[1].y()));
        }
    }

    // Straight links jump two cells along a row or column over a cell without a dot; diagonal
    // links reach the next row. A straight link is refused when the jumped cell sits between two
    // dots of one sausage.
    void links_data()
    {
        QTest::addColumn<Sausages>("board");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("allowed");
        const Sausages across{{{1, 3}, {3, 3}, {5, 3}}}; // horizontal through (2, 3) and (4, 3)
        QTest::newRow("vertical across a straight part") << across << QPoint(2, 2) << QPoint(2, 4) << false;
        QTest::newRow("the other straight part") << across << QPoint(4, 4) << QPoint(4, 2) << false;
        QTest::newRow("diagonal beside it") << across << QPoint(2, 2) << QPoint(3, 1) << true;
        QTest::newRow("vertical clear of it") << across << QPoint(6, 2) << QPoint(6, 4) << true;
        const Sausages bent{{{1, 3}, {2, 4}, {3, 3}}}; // first and third left and right of (2, 3)
        QTest::newRow("first and third block") << bent << QPoint(2, 2) << QPoint(2, 4) << false;
        const Sausages twoSausages{{{1, 3}, {0, 4}, {1, 5}}, {{3, 3}, {4, 4}, {3, 5}}};
        QTest::newRow("two sausages do not block") << twoSausages << QPoint(2, 2) << QPoint(2, 4) << true;
        const Sausages down{{{4, 0}, {4, 2}, {4, 4}}}; // vertical through (4, 1) and (4, 3)
        QTest::newRow("horizontal across a vertical part") << down << QPoint(3, 1) << QPoint(5, 1) << false;
        // The jumped cell (1, 0) has no row above it, so the check must not look past the top
        // edge.
        QTest::newRow("horizontal on the top row") << down << QPoint(2, 0) << QPoint(0, 0) << true;
        QTest::newRow("vertical in the first column")
            << Sausages{{{1, 1}, {1, 3}, {1, 5}}} << QPoint(0, 2) << QPoint(0, 4) << true;
        QTest::newRow("vertical in the last column")
            << Sausages{{{7, 1}, {7, 3}, {7, 5}}} << QPoint(8, 2) << QPoint(8, 4) << true;
        // Dots that are no single step apart are refused even on an empty board.
        QTest::newRow("not neighbours") << Sausages{} << QPoint(2, 2) << QPoint(4, 4) << false;
        QTest::newRow("two rows apart diagonally") << Sausages{} << QPoint(2, 2) << QPoint(3, 5) << false;
    }

    void links()
    {
        QFETCH(Sausages, board);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, allowed);
        const KlobaskyRules rules = boardWith(board);
        // LinkAllowed takes the destination as coordinates and the origin as a dot code.
        QCOMPARE(rules.LinkAllowed(to.x(), to.y(), dot(from.x(), from.y())), allowed);
    }

    void moveByteBothWays()
    {
        // Every sausage around a middle dot, all the ways it can bend.
        int count = 0;
        // All eight neighbours of (4, 2) lie on the board, so the IsDot check below skips no pair.
        const int c = 4, r = 2;
        for (const auto& d1 : KlobaskyRules::kNeighbours)
            for (const auto& d2 : KlobaskyRules::kNeighbours) {
                // Skips the pair whose third dot would fall back on the first.
                if (d1[0] == -d2[0] && d1[1] == -d2[1])
                    continue;
                // The third dot is the middle minus d2, so d2 is the step from the third dot to
                // the middle.
                const int fc = c + d1[0], fr = r + d1[1], tc = c - d2[0], tr = r - d2[1];
                if (!KlobaskyRules::IsDot(fc, fr) || !KlobaskyRules::IsDot(tc, tr))
                    continue;
                const quint8 byte = KlobaskyRules::MoveByte(dot(fc, fr), dot(c, r), dot(tc, tr));
                const auto decoded = KlobaskyRules::DecodeMove(tc, tr, byte);
                QVERIFY(decoded);
                QCOMPARE(decoded->first, dot(fc, fr));
                QCOMPARE(decoded->second, dot(c, r));
                ++count;
            }
        // 8 first dots times 7 third dots (any neighbour but the first) gives 56.
        QCOMPARE(count, 56);
        // Right, then down-right: third -> second is left (column 3), second -> first is up-left.
        QCOMPARE(KlobaskyRules::MoveByte(dot(2, 2), dot(3, 3), dot(5, 3)), quint8(0x03 | 0x30 | 0xC0));
        QVERIFY(!KlobaskyRules::DecodeMove(4, 2, 0x02)); // code 2 is no step
        QVERIFY(!KlobaskyRules::DecodeMove(4, 2, 0x00)); // no step at all
        QVERIFY(!KlobaskyRules::DecodeMove(0, 0, 0x33)); // leaves the board
    }

    void applyMove()
    {
        KlobaskyRules rules;
        QVERIFY(rules.ApplyMove(5, 3, KlobaskyRules::MoveByte(dot(2, 2), dot(3, 3), dot(5, 3))));
        // The three dots take numbers 0, 1 and 2 in first, middle, third order.
        QCOMPARE(rules.board().cell(2, 2), QByteArray("0"));
        QCOMPARE(rules.board().cell(3, 3), QByteArray("1"));
        QCOMPARE(rules.board().cell(5, 3), QByteArray("2"));
        // SausageBase is the next number to hand out, three per sausage.
        QCOMPARE(rules.SausageBase(), 3);
        QVERIFY(rules.isNewest(1));
        // A second sausage sharing a dot, and one crossing the straight part, change nothing.
        const CellGrid before = rules.board();
        // (5, 3) is already the third dot of the first sausage.
        QVERIFY(!rules.ApplyMove(6, 4, KlobaskyRules::MoveByte(dot(4, 4), dot(5, 3), dot(6, 4))));
        // Its link (4, 2)-(4, 4) jumps (4, 3), which lies between (3, 3) and (5, 3) of the first
        // sausage.
        QVERIFY(!rules.ApplyMove(4, 4, KlobaskyRules::MoveByte(dot(4, 0), dot(4, 2), dot(4, 4))));
        QVERIFY(!rules.ApplyMove(4, 2, 0x02));
        // Refused moves must leave both the cells and the count untouched.
        QVERIFY(rules.board() == before);
        QCOMPARE(rules.SausageBase(), 3);
        // The second sausage gets numbers 3, 4 and 5; its middle dot (4, 0) holds 4.
        QVERIFY(rules.ApplyMove(6, 0, KlobaskyRules::MoveByte(dot(2, 0), dot(4, 0), dot(6, 0))));
        QCOMPARE(rules.board().cell(4, 0), QByteArray("4"));
        QVERIFY(rules.isNewest(4));
        // isNewest follows the latest sausage: 4 counts now and 1 no longer does.
        QVERIFY(!rules.isNewest(1));
    }

    void sausageStillPossible_data()
    {
        QTest::addColumn<Points>("free");
        QTest::addColumn<bool>("possible");
        QTest::newRow("everything taken") << Points{} << false;
        // Two free dots cannot hold three.
        QTest::newRow("two free dots") << Points{{0, 0}, {1, 1}} << false;
        QTest::newRow("three in a row on the edge") << Points{{0, 0}, {2, 0}, {4, 0}} << true;
        // These dots are four columns apart, beyond a single step, so no link joins them.
        QTest::newRow("three not joined") << Points{{0, 0}, {4, 0}, {8, 0}} << false;
        QTest::newRow("bent") << Points{{0, 0}, {1, 1}, {2, 0}} << true;
        // Both straight links would pass between two dots of one sausage.
        QTest::newRow("blocked by crossings") << Points{{2, 0}, {2, 2}, {2, 4}} << false;
        // (3, 1) and (5, 1) belong to two sausages: the straight link passes between them.
        QTest::newRow("straight between two sausages") << Points{{4, 0}, {4, 2}, {5, 3}} << true;
    }

    void sausageStillPossible()
    {
        QFETCH(Points, free);
        QFETCH(bool, possible);
        const KlobaskyRules rules = allTakenBut(free);
        QCOMPARE(rules.AnySausagePossible(), possible);
    }

    void throughTheBoardRulesInterface()
    {
        // Three clicks; the last sausage possible wins for the side that made it.
        KlobaskyRules rules = allTakenBut({{0, 0}, {2, 0}, {4, 0}});
        zorvan::BoardRules& board = rules;
        zorvan::BoardMove click{0, 0, 0};
        // The first two clicks only select, so CanMove reports false and there is no move to apply
        // yet.
        QVERIFY(!board.CanMove(click, 1));
        click = {2, 0, 0};
        QVERIFY(!board.CanMove(click, 1));
        click = {4, 0, 0};
        // The third click completes the sausage and writes its move byte into piece.
        QVERIFY(board.CanMove(click, 1));
        QCOMPARE(click.piece, KlobaskyRules::MoveByte(dot(0, 0), dot(2, 0), dot(4, 0)));
        const zorvan::BoardMoveResult result = board.ApplyMove(click, 0);
        QVERIFY(result.applied);
        // After this sausage no free dot is left, so the match ends with winner 0.
        QCOMPARE(result.winner, 0);
        // The same move again is refused because its dots are now taken.
        QVERIFY(!board.ApplyMove(click, 0).applied);
    }

    void dump()
    {
        const KlobaskyRules rules = boardWith({{{0, 0}, {1, 1}, {2, 0}}});
        const QList<QByteArray> lines = rules.DumpBoard();
        QCOMPARE(lines.size(), 7);
        // Each cell takes two characters, a '.' and then its number or a dash; the gap (1, 0) and
        // the free dot (4, 0) both show a dash.
        QCOMPARE(lines[0], QByteArray(".0.-.2.-.-.-.-.-.-"));
        QCOMPARE(lines[1], QByteArray(".-.1.-.-.-.-.-.-.-"));
    }
};

QTEST_GUILESS_MAIN(TestKlobaskyRules)
#include "tst_klobasky_rules.moc"
