// Pentamino rules: every orientation of every piece, the mirrored orientations, placing on a
// crowded board, the preview, the selection phase from both sides, and the drawn piece.

#include "games/pentamino/pentamino_rules.h"

#include <QSet>
#include <QTest>

using zorvan::GridCell;
using zorvan::PentaminoRules;

namespace {

using Cells = QList<QPoint>;

QPoint pt(const GridCell& c)
{
    return {c.column, c.row};
}

// The five squares moved to the top-left corner, sorted: equal for congruent placements.
QList<QPoint> normalized(QList<GridCell> squares)
{
    int minC = 99, minR = 99;
    for (const GridCell& s : squares) {
        minC = qMin(minC, s.column);
        minR = qMin(minR, s.row);
    }
    QList<QPoint> out;
    for (const GridCell& s : squares)
        out.append({s.column - minC, s.row - minR});
    std::sort(out.begin(), out.end(),
              [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    return out;
}

bool connected(const QList<GridCell>& squares)
{
    QList<GridCell> seen{squares.first()};
    for (int i = 0; i < seen.size(); ++i)
        for (const GridCell& s : squares)
            if (!seen.contains(s) && qAbs(s.column - seen[i].column) + qAbs(s.row - seen[i].row) == 1)
                seen.append(s);
    return seen.size() == squares.size();
}

// Rows of the board: '.' free, '#' a placed piece (code 5).
PentaminoRules boardOf(const QList<QByteArray>& rows, int variant = PentaminoRules::Klasik)
{
    zorvan::CellGrid grid(8, 8);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == '#')
                grid.setCell(c, r, QByteArray(1, char(5)));
    return PentaminoRules(variant, grid);
}

// The first placement of a piece the rules find: anchor and orientation.
std::optional<std::pair<GridCell, quint8>> firstPlacement(const PentaminoRules& rules, int piece)
{
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            for (int o = 0; o < 8; ++o)
                if (rules.CanMove(c, r, PentaminoRules::PieceByte(piece, o)))
                    return std::pair{GridCell{c, r}, PentaminoRules::PieceByte(piece, o)};
    return std::nullopt;
}

using Rows = QList<QByteArray>;
using Pieces = QList<int>;

} // namespace

class TestPentaminoRules : public QObject
{
    Q_OBJECT

private slots:
    void everyOrientationOfEveryPiece_data()
    {
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("shapes"); // distinct placements over the eight orientations
        const char* names = "ILYVNTPWUZXF";
        const int shapes[12] = {2, 8, 8, 4, 8, 4, 8, 4, 4, 4, 1, 8};
        for (int p = 0; p < 12; ++p)
            QTest::newRow(QByteArray(1, names[p]).constData()) << p << shapes[p];
    }

    void everyOrientationOfEveryPiece()
    {
        QFETCH(int, piece);
        QFETCH(int, shapes);
        QSet<QString> distinct;
        for (int o = 0; o < PentaminoRules::kOrientations; ++o) {
            const quint8 b = PentaminoRules::PieceByte(piece, o);
            // From (3, 3) every piece fits the board in every orientation but the I, which reaches
            // four squares and leaves it on two sides; its other orientations give both shapes.
            QList<GridCell> squares{{3, 3}};
            for (int i = 0; i < 4; ++i)
                if (const std::optional<GridCell> s = PentaminoRules::PieceSquare(3, 3, i, b))
                    squares.append(*s);
            if (piece == 0 && squares.size() < 5)
                continue;
            for (int i = 0; i < squares.size(); ++i)
                QCOMPARE(squares.count(squares[i]), 1);
            QVERIFY(connected(squares));
            QString key;
            for (const QPoint& p : normalized(squares))
                key += QStringLiteral("%1,%2;").arg(p.x()).arg(p.y());
            distinct.insert(key);
        }
        QCOMPARE(int(distinct.size()), shapes);
    }

    void pieceSquares_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("b");
        QTest::addColumn<Cells>("squares"); // the anchor first, then those on the board
        QTest::newRow("L turned once") << 2 << 5 << int(PentaminoRules::PieceByte(1, 1))
                                       << Cells{{2, 5}, {3, 5}, {4, 5}, {5, 5}, {5, 4}};
        QTest::newRow("L turned twice") << 4 << 4 << int(PentaminoRules::PieceByte(1, 2))
                                        << Cells{{4, 4}, {4, 3}, {4, 2}, {4, 1}, {3, 1}};
        QTest::newRow("L turned three times") << 4 << 4 << int(PentaminoRules::PieceByte(1, 3))
                                              << Cells{{4, 4}, {3, 4}, {2, 4}, {1, 4}, {1, 5}};
        QTest::newRow("L mirrored") << 2 << 4 << int(PentaminoRules::PieceByte(1, 4))
                                    << Cells{{2, 4}, {2, 3}, {2, 2}, {2, 1}, {3, 1}};
        QTest::newRow("L mirrored and turned") << 2 << 2 << int(PentaminoRules::PieceByte(1, 5))
                                               << Cells{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}};
        QTest::newRow("I in orientation 4 lies as 0")
            << 3 << 1 << 64 << Cells{{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}};
        QTest::newRow("I mirrored and turned") << 1 << 1 << int(PentaminoRules::PieceByte(0, 5))
                                               << Cells{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
        QTest::newRow("X is the same any way") << 3 << 3 << int(PentaminoRules::PieceByte(10, 7))
                                               << Cells{{3, 3}, {2, 3}, {2, 2}, {2, 4}, {1, 3}};
        QTest::newRow("off the board: only what lies on it")
            << 6 << 6 << int(PentaminoRules::PieceByte(0, 0)) << Cells{{6, 6}, {6, 7}};
        QTest::newRow("no such piece") << 3 << 3 << 12 << Cells{{3, 3}};
    }

    void pieceSquares()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, b);
        QFETCH(Cells, squares);
        Cells got;
        for (const GridCell& s : PentaminoRules::Squares(column, row, quint8(b)))
            got.append(pt(s));
        std::sort(got.begin() + 1, got.end(),
                  [](QPoint a, QPoint c) { return a.y() != c.y() ? a.y() < c.y() : a.x() < c.x(); });
        std::sort(squares.begin() + 1, squares.end(),
                  [](QPoint a, QPoint c) { return a.y() != c.y() ? a.y() < c.y() : a.x() < c.x(); });
        QCOMPARE(got, squares);
    }

    void crowdedBoard_data()
    {
        QTest::addColumn<Rows>("board");
        QTest::addColumn<Pieces>("placeable");
        const Rows full(8, "########");
        Rows plus = full;
        plus[2] = "##.#####";
        plus[3] = "#...####";
        plus[4] = "##.#####";
        QTest::newRow("a cross-shaped hole") << plus << Pieces{10};
        Rows line = full;
        line[7] = "...#####";
        line[6] = "......##"; // two rows high: nothing that needs three rows both ways
        QTest::newRow("a row of six and three below") << line << Pieces{0, 1, 2, 4, 6, 8};
        Rows corner = full;
        corner[0] = "..######";
        corner[1] = "...#####";
        QTest::newRow("two by two and one") << corner << Pieces{6};
        Rows four = full;
        four[5] = "####....";
        QTest::newRow("four free cells") << four << Pieces{};
        Rows apart = full;
        apart[0] = "..#..###";
        apart[1] = "#.##.###";
        QTest::newRow("two holes of three") << apart << Pieces{};
    }

    void crowdedBoard()
    {
        QFETCH(Rows, board);
        QFETCH(Pieces, placeable);
        const PentaminoRules rules = boardOf(board);
        Pieces got;
        for (int p = 0; p < 12; ++p)
            if (!rules.CannotPlace(p))
                got.append(p);
        QCOMPARE(got, placeable);
    }

    void previewOverFreeAndTakenCells()
    {
        PentaminoRules rules = boardOf(
            {"........", "........", "........", "###.....", "........", "........", "........", "........"});
        const QByteArray before = rules.board().cell(1, 3);
        rules.ShowPreview(1, 2, PentaminoRules::PieceByte(0, 0)); // the I down through the taken row
        QVERIFY(rules.hasPreview());
        QCOMPARE(rules.codeAt(1, 2), quint8(128));
        QCOMPARE(rules.codeAt(1, 3), quint8(5 + 128));
        QCOMPARE(rules.codeAt(1, 6), quint8(128));
        QCOMPARE(rules.codeAt(1, 7), quint8(0));
        QVERIFY(!rules.CanMove(1, 2, PentaminoRules::PieceByte(0, 0)));
        // A preview square counts as free for a placement.
        QVERIFY(rules.CanMove(1, 2, PentaminoRules::PieceByte(0, 1)));
        rules.ClearPreview();
        QVERIFY(!rules.hasPreview());
        QCOMPARE(rules.board().cell(1, 3), before);
        QCOMPARE(rules.codeAt(1, 2), quint8(0));
        // Off the board the preview shows only what lies on it.
        rules.ShowPreview(6, 6, PentaminoRules::PieceByte(3, 0));
        QCOMPARE(rules.codeAt(6, 6), quint8(128));
        QCOMPARE(rules.codeAt(6, 7), quint8(128));
        QCOMPARE(rules.codeAt(7, 7), quint8(0));
    }

    // The mouse resting over the only place the piece fits: the piece still fits there.
    void previewNeverDecidesThePiece()
    {
        Rows plus(8, "########");
        plus[2] = "##.#####";
        plus[3] = "#...####";
        plus[4] = "##.#####";
        for (int variant : {int(PentaminoRules::Klasik), int(PentaminoRules::Random)}) {
            PentaminoRules rules = boardOf(plus, variant);
            const auto place = firstPlacement(rules, 10);
            QVERIFY(place);
            rules.ShowPreview(place->first.column, place->first.row, place->second);
            QCOMPARE(rules.codeAt(2, 3), quint8(128));
            QVERIFY(!rules.CannotPlace(10));
            // Over the hole with another piece, partly on taken squares: the same.
            rules.ClearPreview();
            rules.ShowPreview(2, 2, PentaminoRules::PieceByte(0, 0));
            QVERIFY(!rules.CannotPlace(10));
            QVERIFY(rules.CannotPlace(0));
        }
    }

    void selectionFromBothSides()
    {
        PentaminoRules first(PentaminoRules::Licit);
        PentaminoRules second(PentaminoRules::Licit);
        QVERIFY(first.selectionPhase() && second.selectionPhase());
        QCOMPARE(first.button(0).top, 236);
        QCOMPARE(first.button(11).left, 216);
        QCOMPARE(first.button(6).top, 272);
        QList<int> firstTops;
        const int order[11] = {10, 0, 6, 1, 2, 3, 4, 5, 7, 8, 9};
        for (int i = 0; i < 11; ++i) {
            PentaminoRules& picker = i % 2 == 0 ? first : second;
            PentaminoRules& other = i % 2 == 0 ? second : first;
            QVERIFY(!picker.PickOwn(99)); // no such piece
            const std::optional<int> top = picker.PickOwn(order[i]);
            QVERIFY(top);
            if (i % 2 == 0)
                firstTops.append(*top);
            QVERIFY(!picker.PickOwn(order[i])); // no longer in the heap
            QVERIFY(other.PickByOpponent(order[i], *top));
            QVERIFY(!other.PickByOpponent(order[i], *top));
        }
        QCOMPARE(firstTops, (QList<int>{25, 62, 99, 136, 173, 210}));
        for (PentaminoRules* r : {&first, &second}) {
            QVERIFY(!r->selectionPhase());
            QCOMPARE(r->PieceCount(), 0);
        }
        // Piece 11 was left: the second side's, at the bottom of its column on both screens.
        QCOMPARE(first.button(11).left, 251);
        QCOMPARE(first.button(11).top, 210);
        QCOMPARE(second.button(11).left, 3);
        QCOMPARE(second.button(11).top, 210);
        int own = 0;
        for (int p = 0; p < 12; ++p) {
            QCOMPARE(first.isOwn(p), second.isOpponents(p));
            own += first.isOwn(p);
        }
        QCOMPARE(own, 6);
        QCOMPARE(second.firstUsablePiece(), 0);
        QVERIFY(second.mayPlace(0));
        QVERIFY(!second.mayPlace(10));
        // The second side places first; the first side may not place the second side's piece.
        QVERIFY(!first.ApplyMove(0, 0, PentaminoRules::PieceByte(0, 0), true).applied);
        const PentaminoRules::PlaceResult r = second.ApplyMove(0, 0, PentaminoRules::PieceByte(0, 0), true);
        QVERIFY(r.applied && !r.over);
        QVERIFY(first.isOpponents(r.nextPiece) == false && first.isOwn(r.nextPiece));
        QVERIFY(first.ApplyMove(0, 0, PentaminoRules::PieceByte(0, 0), false).applied);
        QCOMPARE(first.board(), second.board());
    }

    void wholeMatchOfTheHeap()
    {
        // Both sides place the first piece that fits where it first fits; the two boards agree
        // move by move and the mover of the last possible piece wins.
        PentaminoRules mover(PentaminoRules::Klasik);
        PentaminoRules watcher(PentaminoRules::Klasik);
        int moves = 0;
        int piece = 0;
        for (;;) {
            const auto place = firstPlacement(mover, piece);
            QVERIFY(place);
            const PentaminoRules::PlaceResult own =
                mover.ApplyMove(place->first.column, place->first.row, place->second, true);
            const PentaminoRules::PlaceResult seen =
                watcher.ApplyMove(place->first.column, place->first.row, place->second, false);
            QVERIFY(own.applied && seen.applied);
            QCOMPARE(mover.codeAt(place->first.column, place->first.row), quint8(5 + moves));
            ++moves;
            QCOMPARE(mover.PieceCount(), moves);
            QCOMPARE(own.over, seen.over);
            QVERIFY(mover.board().sameCells(watcher.board()));
            if (own.over)
                break;
            QCOMPARE(own.nextPiece, seen.nextPiece);
            QVERIFY(!mover.CannotPlace(own.nextPiece));
            piece = own.nextPiece;
            std::swap(mover, watcher);
            QVERIFY(moves < 12);
        }
        for (int p = 0; p < 12; ++p)
            QVERIFY(!mover.button(p).visible || mover.CannotPlace(p));
        QVERIFY(!mover.ApplyMove(0, 0, PentaminoRules::PieceByte(0, 0), true).applied);
    }

    void drawnPiece()
    {
        PentaminoRules drawer(PentaminoRules::Random);
        PentaminoRules taker(PentaminoRules::Random);
        for (int p = 0; p < 12; ++p)
            QVERIFY(!drawer.button(p).enabled);
        QList<int> draws{3, 3, 7};
        auto source = [&draws](int bound) {
            Q_ASSERT(bound == 12);
            return draws.takeFirst();
        };
        QCOMPARE(drawer.DrawRandomPiece(source), 3);
        QVERIFY(drawer.button(3).enabled);
        QVERIFY(taker.TakeDrawnPiece(3));
        QVERIFY(taker.mayPlace(3));
        QVERIFY(!taker.mayPlace(4));
        // Only the drawn piece may be placed.
        QVERIFY(!taker.ApplyMove(0, 0, PentaminoRules::PieceByte(4, 0), true).applied);
        QVERIFY(!drawer.ApplyMove(0, 0, PentaminoRules::PieceByte(4, 0), false).applied);
        QVERIFY(taker.ApplyMove(0, 0, PentaminoRules::PieceByte(3, 0), true).applied);
        QVERIFY(drawer.ApplyMove(0, 0, PentaminoRules::PieceByte(3, 0), false).applied);
        QVERIFY(!taker.TakeDrawnPiece(3)); // placed already
        // The next draw skips the placed piece.
        QCOMPARE(taker.DrawRandomPiece(source), 7);
        QVERIFY(draws.isEmpty());
        // A source that never hits a piece still to place falls back to the first one.
        QCOMPARE(taker.DrawRandomPiece([](int) { return 3; }), 0);
    }

    void throughTheBoardRulesInterface()
    {
        // The second side's client: its own pieces are those of the left column.
        PentaminoRules rules(PentaminoRules::Licit);
        for (const int piece : {0, 2, 4, 6, 8, 10})
            QVERIFY(rules.PickOwn(piece));
        for (const int piece : {1, 3, 5, 7, 9})
            QVERIFY(rules.PickByOpponent(piece, 25));
        rules.setOwnSide(0);
        zorvan::BoardRules& board = rules;
        zorvan::BoardMove foreign{0, 0, 1};
        QVERIFY(!board.CanMove(foreign, 0));
        zorvan::BoardMove own{0, 0, 0};
        QVERIFY(board.CanMove(own, 0));
        QVERIFY(!board.ApplyMove({2, 0, 2}, 1).applied); // piece 2 is not the first side's
        const zorvan::BoardMoveResult placed = board.ApplyMove(own, 0);
        QVERIFY(placed.applied);
        QCOMPARE(placed.winner, zorvan::BoardRules::kNoWinner);
        QVERIFY(board.ApplyMove({2, 0, 1}, 1).applied);
        QCOMPARE(board.MarkCell(2, 0), zorvan::BoardRules::kNoWinner);
    }

    void dump()
    {
        PentaminoRules rules(PentaminoRules::Klasik);
        QVERIFY(rules.ApplyMove(0, 0, PentaminoRules::PieceByte(8, 0), true).applied);
        const QList<QByteArray> lines = rules.DumpBoard();
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[0], QByteArray("F F     "));
        QCOMPARE(lines[1], QByteArray("FFF     "));
        QCOMPARE(lines[8], QByteArray("012345679")); // cut to 9 characters
        PentaminoRules licit(PentaminoRules::Licit);
        licit.PickOwn(5);
        licit.PickByOpponent(11, 25);
        QCOMPARE(licit.DumpBoard().last(), QByteArray("012345L67"));
    }
};

QTEST_GUILESS_MAIN(TestPentaminoRules)
#include "tst_pentamino_rules.moc"
