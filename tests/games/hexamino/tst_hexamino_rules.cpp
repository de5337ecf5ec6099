// Hexamino rules: the pieces and their turns, the touching rules of the variants, moving laid
// pieces, the hexagonal hole, and two rules instances that must agree on every edge key.
//
// The reference geometry here is computed the way the board draws: each corner turned with
// R·cos φ and R·sin φ in floating point, rounded to pixels and mapped back to the lattice. The
// rules compute the same keys in whole numbers, so both must agree everywhere.

#include "games/hexamino/hexamino_rules.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <random>
#include <set>

using namespace zorvan::hexamino;

using Move = std::pair<int, Placement>;
using Moves = QList<Move>;
Q_DECLARE_METATYPE(Placement)

namespace {

constexpr double kSqrt3 = 1.7320508075688772;

QPoint pixelCorner(QPoint ref, int x, int y, int scale, int turn, bool mirrored)
{
    const double dx = scale * x;
    const double dy = scale * kSqrt3 * (mirrored ? -1 : 1) * y;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double phi = std::atan2(-dy, dx) + turn * M_PI / 3;
    return {ref.x() + int(std::nearbyint(r * std::cos(phi))), ref.y() - int(std::nearbyint(r * std::sin(phi)))};
}

int keyOfPixels(QPoint p)
{
    const int row = int(std::nearbyint((p.y() - 4) / 17.0));
    const int column = int(std::nearbyint((p.x() - 10 * (((row % 2) + 2) % 2) - 5) / 20.0));
    return 256 * column + row;
}

// A triangle as its three vertex keys, sorted.
using Tri = std::array<int, 3>;

QList<Tri> trianglesOf(int piece, const Placement& at)
{
    QList<Tri> out;
    const QPoint ref(20 * at.column + 10 * (at.row % 2) + 5, 17 * at.row + 4);
    for (const PieceTriangle& t : PieceTriangles(piece)) {
        Tri tri = {keyOfPixels(pixelCorner(ref, t.x, t.y, 10, at.turn, at.mirrored)),
                   keyOfPixels(pixelCorner(ref, t.x + 2, t.y, 10, at.turn, at.mirrored)),
                   keyOfPixels(pixelCorner(ref, t.x + 1, t.y + t.d, 10, at.turn, at.mirrored))};
        std::sort(tri.begin(), tri.end());
        out.append(tri);
    }
    return out;
}

// The outline of laid triangles: edges used an odd number of times.
std::set<EdgeKey> referenceOutline(const QList<Tri>& laid)
{
    std::set<EdgeKey> edges;
    for (const Tri& t : laid)
        for (const EdgeKey e : {MakeEdgeKey(t[0], t[1]), MakeEdgeKey(t[1], t[2]), MakeEdgeKey(t[0], t[2])})
            if (!edges.erase(e))
                edges.insert(e);
    return edges;
}

QList<Tri> laidTriangles(const HexaminoRules& rules)
{
    QList<Tri> out;
    for (int p = 1; p < kPieces; ++p)
        if (rules.isLaid(p))
            out += trianglesOf(p, rules.placement(p));
    return out;
}

HexaminoRules play(int variant, const Moves& moves)
{
    HexaminoRules rules(variant);
    for (const Move& m : moves)
        rules.place(m.first, m.second);
    return rules;
}

// A bar, then four pieces around it (all laid by the two-side rule): its edge offers every
// touching count from one to five.
const Moves kFivePieces = {{4, {120, 120, 0, false}},
                           {6, {121, 121, 3, false}},
                           {9, {120, 124, 1, true}},
                           {1, {117, 122, 1, false}},
                           {8, {123, 121, 3, false}}};

// Five legal moves by the two-side rule; the last leaves a hexagonal hole at (120, 121).
const Moves kHoleGame = {{4, {120, 120, 0, false}},
                         {7, {123, 119, 4, false}},
                         {6, {119, 121, 1, true}},
                         {8, {120, 121, 4, true}},
                         {11, {122, 124, 2, true}}};

// Ten pieces (laid by the two-side rule) around which the last tray piece, 5, fits nowhere by
// three sides.
const Moves kTrayStuck = {{4, {120, 120, 0, false}},  {8, {124, 118, 4, true}},  {10, {121, 122, 1, true}},
                          {7, {124, 119, 2, true}},   {1, {121, 119, 2, true}},  {6, {124, 120, 5, true}},
                          {2, {123, 116, 4, true}},   {3, {121, 118, 1, true}},  {9, {127, 118, 4, false}},
                          {11, {122, 122, 0, true}}};

// Every legal move of a position (tray pieces, and laid ones when they may move).
Moves legalMoves(const HexaminoRules& rules)
{
    Moves moves;
    if (rules.laidCount() == 0) {
        moves.append({4, {120, 120, 0, false}});
        return moves;
    }
    const HexaminoRules::Area a = rules.scanArea();
    const bool mayMove = rules.mayMoveLaid();
    for (int p = 1; p < kPieces; ++p) {
        if (rules.isLaid(p) && !mayMove)
            continue;
        for (int r = a.firstRow; r <= a.lastRow; ++r)
            for (int c = a.firstColumn; c <= a.lastColumn; ++c)
                for (int o = 0; o < kOrientations; ++o)
                    if (rules.canLay(p, {c, r, o % kTurns, o >= kTurns}))
                        moves.append({p, {c, r, o % kTurns, o >= kTurns}});
    }
    return moves;
}

} // namespace

class TestHexaminoRules : public QObject
{
    Q_OBJECT

private slots:
    void cornersAgreeWithTheDrawingFormula();
    void twelveDifferentHexiamonds();
    void touching_data();
    void touching();
    void fitsAgreesWithTriangleNeighbours_data();
    void fitsAgreesWithTriangleNeighbours();
    void laidPiecesMove_data();
    void laidPiecesMove();
    void stuckTrayLetsLaidPiecesMove_data();
    void stuckTrayLetsLaidPiecesMove();
    void holeEndsTheGameWithTheHexagonInIt();
    void twoInstancesAgreeOnEveryKey();
    void turningSixTimesFlipsTheMirror();
    void moveByte_data();
    void moveByte();
    void dumpLinesInPieceOrder();
};

void TestHexaminoRules::cornersAgreeWithTheDrawingFormula()
{
    // Every corner of every orientation, from an even and an odd row, at both drawing scales.
    for (int piece = 0; piece < kPieces; ++piece)
        for (int o = 0; o < kOrientations; ++o) {
            const int turn = o % kTurns;
            const bool mirrored = o >= kTurns;
            const PieceShape& shape = Shape(piece, turn, mirrored);
            for (const int row : {120, 121}) {
                const Placement at{118, row, turn, mirrored};
                const QPoint ref = BoardPixels(at.column, at.row);
                const auto& table = PieceTriangles(piece);
                for (int t = 0; t < kTriangles; ++t) {
                    const QPoint unit[3] = {{table[t].x, table[t].y},
                                            {table[t].x + 2, table[t].y},
                                            {table[t].x + 1, table[t].y + table[t].d}};
                    for (int k = 0; k < 3; ++k) {
                        const QPoint corner = shape.corners[3 * t + k];
                        for (const int scale : {10, 5})
                            QCOMPARE(ref + CornerPixels(corner, scale),
                                     pixelCorner(ref, unit[k].x(), unit[k].y(), scale, turn, mirrored));
                        QCOMPARE(VertexKey(LatticeAt(at.column, at.row), corner),
                                 keyOfPixels(pixelCorner(ref, unit[k].x(), unit[k].y(), 10, turn, mirrored)));
                        // The scan area's margin of four rows and columns holds every corner.
                        QVERIFY(qAbs(corner.y()) <= HexaminoRules::kMargin);
                        QVERIFY(qAbs(corner.x()) <= 2 * HexaminoRules::kMargin - 1);
                    }
                }
            }
        }
    // Turn 6 (a full circle) lies like turn 0.
    QCOMPARE(Shape(5, 6, true).corners, Shape(5, 0, true).corners);
}

void TestHexaminoRules::twelveDifferentHexiamonds()
{
    // Each piece is six triangles joined edge to edge (five inner edges, six for the hexagon, a
    // ring), and no two pieces are the same shape in any orientation.
    QList<std::set<std::pair<int, int>>> shapes;
    for (int p = 0; p < kPieces; ++p) {
        const PieceShape& s = Shape(p, 0, false);
        QCOMPARE(int(s.inner.size()), p == kHexagon ? 6 : 5);
        QCOMPARE(int(s.outline.size()), 18 - 2 * int(s.inner.size()));
        std::set<std::pair<int, int>> own;
        for (const QPoint& c : s.centroids)
            own.insert({c.x(), c.y()});
        QCOMPARE(int(own.size()), kTriangles);
    }
    auto normalised = [](int p, int o) {
        std::set<std::pair<int, int>> cells;
        const PieceShape& s = Shape(p, o % kTurns, o >= kTurns);
        int mx = INT_MAX, my = INT_MAX;
        for (const QPoint& c : s.centroids) {
            mx = qMin(mx, c.x());
            my = qMin(my, c.y());
        }
        for (const QPoint& c : s.centroids)
            cells.insert({c.x() - mx, c.y() - my});
        return cells;
    };
    for (int a = 0; a < kPieces; ++a)
        for (int b = a + 1; b < kPieces; ++b)
            for (int o = 0; o < kOrientations; ++o)
                QVERIFY2(normalised(a, 0) != normalised(b, o),
                         qPrintable(QStringLiteral("pieces %1 and %2 coincide").arg(a).arg(b)));
}

void TestHexaminoRules::touching_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<Moves>("laid");
    QTest::addColumn<int>("piece");
    QTest::addColumn<Placement>("at");
    QTest::addColumn<bool>("allowed");

    const Moves bar = {{4, {120, 120, 0, false}}};
    QTest::newRow("first piece anywhere") << 1 << Moves{} << 3 << Placement{40, 200, 2, true} << true;
    QTest::newRow("first piece anywhere, three-side variant") << 3 << Moves{} << 10 << Placement{9, 9, 5, false}
                                                             << true;
    QTest::newRow("hexagon never by hand") << 1 << Moves{} << 0 << Placement{120, 120, 0, false} << false;
    QTest::newRow("outside the byte range") << 1 << Moves{} << 3 << Placement{2, 120, 0, false} << false;
    QTest::newRow("no touch") << 1 << bar << 1 << Placement{115, 115, 0, false} << false;
    QTest::newRow("one side, two-side rule") << 1 << bar << 1 << Placement{119, 117, 0, false} << false;
    QTest::newRow("two sides, two-side rule") << 1 << bar << 1 << Placement{120, 117, 0, false} << true;
    QTest::newRow("two sides, blitz lite") << 2 << bar << 1 << Placement{120, 117, 0, false} << true;
    QTest::newRow("two sides, three-side rule") << 3 << bar << 1 << Placement{120, 117, 0, false} << false;
    QTest::newRow("three sides in a line") << 3 << bar << 2 << Placement{119, 119, 0, false} << true;
    QTest::newRow("three sides in a line, pro blitz") << 4 << bar << 2 << Placement{124, 120, 3, false} << true;
    QTest::newRow("three sides, two-side rule") << 1 << bar << 2 << Placement{119, 119, 0, false} << true;
    QTest::newRow("three sides apart") << 3 << kFivePieces << 3 << Placement{120, 124, 1, false} << false;
    QTest::newRow("three sides apart, two-side rule") << 1 << kFivePieces << 3 << Placement{120, 124, 1, false}
                                                      << true;
    QTest::newRow("four sides, three-side rule") << 3 << kFivePieces << 2 << Placement{118, 121, 1, true} << false;
    QTest::newRow("four sides, two-side rule") << 1 << kFivePieces << 2 << Placement{118, 121, 1, true} << true;
    QTest::newRow("five sides, three-side rule") << 3 << kFivePieces << 3 << Placement{122, 121, 4, false} << false;
    QTest::newRow("inner edge on the outline") << 1 << bar << 1 << Placement{121, 117, 5, false} << false;
    QTest::newRow("inner edge on the outline, no touch") << 1 << bar << 1 << Placement{120, 117, 4, true}
                                                         << false;
    // All six triangles on laid ones, with five outline edges shared: no inner edge shows it.
    QTest::newRow("on top of laid pieces") << 1 << Moves{{4, {120, 120, 0, false}}, {1, {120, 117, 0, false}}} << 2
                                           << Placement{121, 117, 4, false} << false;
}

void TestHexaminoRules::touching()
{
    QFETCH(int, variant);
    QFETCH(Moves, laid);
    QFETCH(int, piece);
    QFETCH(Placement, at);
    QFETCH(bool, allowed);
    HexaminoRules rules = play(variant, laid);
    QCOMPARE(rules.canLay(piece, at), allowed);
    QCOMPARE(rules.isLegal(piece, at), allowed);
    HexaminoRules copy = rules;
    const HexaminoRules::MoveResult result = copy.apply(piece, at);
    QCOMPARE(result.applied, allowed);
    QCOMPARE(copy.isLaid(piece), allowed);
}

void TestHexaminoRules::fitsAgreesWithTriangleNeighbours_data()
{
    QTest::addColumn<Moves>("laid");
    QTest::newRow("bar") << Moves{{4, {120, 120, 0, false}}};
    QTest::newRow("five pieces") << kFivePieces;
    QTest::newRow("hole game but the last") << kHoleGame.mid(0, 4);
}

void TestHexaminoRules::fitsAgreesWithTriangleNeighbours()
{
    // Against plain geometry: a piece fits when none of its triangles lies on a laid one and
    // enough of them share a side with laid triangles; the chain rule also wants the shared
    // sides to have at most four distinct corners.
    QFETCH(Moves, laid);
    const HexaminoRules rules = play(1, laid);
    const QList<Tri> board = laidTriangles(rules);
    const std::set<EdgeKey> outline = referenceOutline(board);
    QCOMPARE(std::set<EdgeKey>(rules.outline().keys().begin(), rules.outline().keys().end()), outline);
    const HexaminoRules::Area a = rules.scanArea();
    int tested = 0;
    int fitting = 0;
    for (int p = 1; p < kPieces; ++p) {
        if (rules.isLaid(p))
            continue;
        for (int r = a.firstRow; r <= a.lastRow; ++r)
            for (int c = a.firstColumn; c <= a.lastColumn; ++c)
                for (int o = 0; o < kOrientations; ++o) {
                    const Placement at{c, r, o % kTurns, o >= kTurns};
                    const QList<Tri> piece = trianglesOf(p, at);
                    bool overlap = false;
                    std::set<EdgeKey> shared;
                    for (const Tri& t : piece) {
                        overlap = overlap || board.contains(t);
                        for (const Tri& l : board) {
                            std::set<int> common;
                            for (int k : t)
                                if (std::find(l.begin(), l.end(), k) != l.end())
                                    common.insert(k);
                            if (common.size() == 2)
                                shared.insert(MakeEdgeKey(*common.begin(), *common.rbegin()));
                        }
                    }
                    std::set<int> corners;
                    for (EdgeKey e : shared) {
                        corners.insert(int(e >> 32));
                        corners.insert(int(e & 0xFFFFFFFF));
                    }
                    const int n = int(shared.size());
                    ++tested;
                    fitting += (!overlap && n >= 2) ? 1 : 0;
                    QCOMPARE(rules.fits(p, at, 2, false), !overlap && n >= 2);
                    QCOMPARE(rules.fits(p, at, 3, true), !overlap && n == 3 && corners.size() <= 4);
                }
    }
    QVERIFY(tested > 10000);
    QVERIFY(fitting > 100);
}

void TestHexaminoRules::laidPiecesMove_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("laidPieces");
    QTest::addColumn<bool>("mayMove");

    // Variant 1 waits for all eleven; the others ask whether any tray piece fits by three sides
    // (with one piece left in the tray something always fits near a crowd of ten).
    QTest::newRow("lite, ten laid") << 1 << 10 << false;
    QTest::newRow("lite, eleven laid") << 1 << 11 << true;
    QTest::newRow("blitz lite, ten laid") << 2 << 10 << false;
    QTest::newRow("blitz lite, eleven laid") << 2 << 11 << true;
    QTest::newRow("hexagon, eleven laid") << 3 << 11 << true;
    QTest::newRow("pro blitz, eleven laid") << 4 << 11 << true;
}

void TestHexaminoRules::laidPiecesMove()
{
    QFETCH(int, variant);
    QFETCH(int, laidPieces);
    QFETCH(bool, mayMove);
    // Pieces laid one by one in a row of bars and blocks, far from making a hole.
    HexaminoRules rules(variant);
    std::mt19937 rng(11);
    while (rules.laidCount() < laidPieces) {
        HexaminoRules two(1);
        for (int p = 1; p < kPieces; ++p)
            if (rules.isLaid(p))
                two.place(p, rules.placement(p));
        Moves moves = legalMoves(two);
        Moves fresh;
        for (const Move& m : moves)
            if (!rules.isLaid(m.first)) {
                HexaminoRules probe = two;
                if (!probe.apply(m.first, m.second).hole)
                    fresh.append(m);
            }
        QVERIFY(!fresh.isEmpty());
        const Move m = fresh[int(rng() % fresh.size())];
        rules.place(m.first, m.second);
    }
    QCOMPARE(rules.mayMoveLaid(), mayMove);
    // A laid piece moves only when the rule allows it; where it may, it still has to fit.
    const int piece = [&] {
        for (int p = 1; p < kPieces; ++p)
            if (rules.isLaid(p))
                return p;
        return -1;
    }();
    const Placement own = rules.placement(piece);
    const HexaminoRules::Area a = rules.scanArea();
    bool someMove = false;
    for (int r = a.firstRow; r <= a.lastRow && !someMove; ++r)
        for (int c = a.firstColumn; c <= a.lastColumn && !someMove; ++c)
            for (int o = 0; o < kOrientations && !someMove; ++o) {
                const Placement at{c, r, o % kTurns, o >= kTurns};
                if (at != own && rules.canLay(piece, at))
                    someMove = rules.isLegal(piece, at);
            }
    QCOMPARE(someMove, mayMove);
}

void TestHexaminoRules::stuckTrayLetsLaidPiecesMove_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("mayMove");
    QTest::addColumn<bool>("trayPieceLays");
    // Variant 2 lays by two sides but asks the three-side question before laid pieces may move.
    QTest::newRow("lite: ten of eleven") << 1 << false << true;
    QTest::newRow("blitz lite") << 2 << true << true;
    QTest::newRow("hexagon") << 3 << true << false;
    QTest::newRow("pro blitz") << 4 << true << false;
}

void TestHexaminoRules::stuckTrayLetsLaidPiecesMove()
{
    QFETCH(int, variant);
    QFETCH(bool, mayMove);
    QFETCH(bool, trayPieceLays);
    const HexaminoRules rules = play(variant, kTrayStuck);
    QCOMPARE(rules.laidCount(), 10);
    QVERIFY(!rules.anyTrayPieceFits());
    QCOMPARE(rules.mayMoveLaid(), mayMove);
    bool lays = false;
    bool moves = false;
    const HexaminoRules::Area a = rules.scanArea();
    for (int r = a.firstRow; r <= a.lastRow; ++r)
        for (int c = a.firstColumn; c <= a.lastColumn; ++c)
            for (int o = 0; o < kOrientations; ++o) {
                const Placement at{c, r, o % kTurns, o >= kTurns};
                lays = lays || rules.isLegal(5, at);
                moves = moves || (at != rules.placement(9) && rules.canLay(9, at) && rules.isLegal(9, at));
            }
    QCOMPARE(lays, trayPieceLays);
    QCOMPARE(moves, mayMove);
}

void TestHexaminoRules::holeEndsTheGameWithTheHexagonInIt()
{
    HexaminoRules rules(1);
    for (int i = 0; i < kHoleGame.size(); ++i) {
        const HexaminoRules::MoveResult result = rules.apply(kHoleGame[i].first, kHoleGame[i].second);
        QVERIFY(result.applied);
        QCOMPARE(result.hole, i == kHoleGame.size() - 1);
        if (result.hole)
            QCOMPARE(result.hexagon, (Placement{120, 121, 0, false}));
    }
    QVERIFY(rules.isLaid(kHexagon));
    QCOMPARE(rules.dump().first(), QByteArray("0,0,0,2415,2061"));
    // The hexagon fills exactly empty triangles whose six outer sides all lie on the outline.
    const QList<Tri> board = laidTriangles(rules);
    const std::set<EdgeKey> outline = referenceOutline(board);
    for (const Tri& t : trianglesOf(kHexagon, rules.placement(kHexagon)))
        QVERIFY(!board.contains(t));
    for (EdgeKey e : HexaminoRules::pieceOutline(kHexagon, rules.placement(kHexagon)))
        QVERIFY(outline.count(e));
    // After the end nothing more is laid.
    QVERIFY(!rules.isLegal(2, {130, 130, 0, false}));

    // Without the last piece the hole is still open on one side.
    QVERIFY(!play(1, kHoleGame.mid(0, 4)).findHole());
}

void TestHexaminoRules::twoInstancesAgreeOnEveryKey()
{
    // One client applies its own moves, the other receives them as the three move bytes; after
    // every move both hold the same outline in the same order, the same scan area, tray answer
    // and hole, and the outline is the one the drawn corners give.
    for (const int variant : {1, 3}) {
        HexaminoRules mover(variant);
        HexaminoRules receiver(variant);
        std::mt19937 rng(variant * 7919u);
        int moved = 0;
        for (int step = 0; step < 40 && !mover.isLaid(kHexagon); ++step) {
            const Moves moves = legalMoves(mover);
            if (moves.isEmpty())
                break;
            const Move m = moves[int(rng() % moves.size())];
            moved += mover.isLaid(m.first) ? 1 : 0;
            const HexaminoRules::MoveResult own = mover.apply(m.first, m.second);
            QVERIFY(own.applied);
            const auto decoded = HexaminoRules::decode(quint8(m.second.column), quint8(m.second.row),
                                                       HexaminoRules::encode(m.first, m.second));
            QVERIFY(decoded);
            const HexaminoRules::MoveResult theirs = receiver.apply(decoded->first, decoded->second);
            QVERIFY(theirs.applied);
            QCOMPARE(theirs.hole, own.hole);
            QCOMPARE(theirs.hexagon, own.hexagon);
            QCOMPARE(receiver.outline().keys(), mover.outline().keys());
            const HexaminoRules::Area a = mover.scanArea();
            const HexaminoRules::Area b = receiver.scanArea();
            QCOMPARE(std::tuple(a.firstRow, a.lastRow, a.firstColumn, a.lastColumn),
                     std::tuple(b.firstRow, b.lastRow, b.firstColumn, b.lastColumn));
            QCOMPARE(receiver.mayMoveLaid(), mover.mayMoveLaid());
            QCOMPARE(receiver.dump(), mover.dump());
            for (int p = 1; p < kPieces; ++p)
                if (mover.isLaid(p))
                    QCOMPARE(HexaminoRules::pieceOutline(p, receiver.placement(p)),
                             HexaminoRules::pieceOutline(p, mover.placement(p)));
            const std::set<EdgeKey> reference = referenceOutline(laidTriangles(mover));
            QCOMPARE(std::set<EdgeKey>(mover.outline().keys().begin(), mover.outline().keys().end()), reference);
        }
        QVERIFY(mover.laidCount() >= 5);
        Q_UNUSED(moved);
    }
}

void TestHexaminoRules::turningSixTimesFlipsTheMirror()
{
    Placement at{120, 120, 0, false};
    for (int i = 1; i < kTurns; ++i) {
        HexaminoRules::TurnForward(at);
        QCOMPARE(at.turn, i);
        QVERIFY(!at.mirrored);
    }
    HexaminoRules::TurnForward(at);
    QCOMPARE(at, (Placement{120, 120, 0, true}));
    // Twelve steps give all twelve orientations and come back to the start.
    for (int i = 0; i < kTurns; ++i)
        HexaminoRules::TurnForward(at);
    QCOMPARE(at, (Placement{120, 120, 0, false}));
    // Back from 0 lies at a full circle, mirrored, then goes on to 5.
    HexaminoRules::TurnBack(at);
    QCOMPARE(at, (Placement{120, 120, 6, true}));
    HexaminoRules::TurnBack(at);
    QCOMPARE(at, (Placement{120, 120, 5, true}));
}

void TestHexaminoRules::moveByte_data()
{
    QTest::addColumn<int>("piece");
    QTest::addColumn<int>("turn");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << 3 << 0 << false << 3 << true;
    QTest::newRow("mirrored") << 11 << 0 << true << (11 | 16) << true;
    QTest::newRow("turned") << 7 << 5 << false << (7 | (5 << 5)) << true;
    QTest::newRow("full circle") << 2 << 6 << true << (2 | 16 | (6 << 5)) << true;
    QTest::newRow("piece 12") << 12 << 0 << false << 12 << false;
    QTest::newRow("turn 7") << 1 << 7 << false << (1 | (7 << 5)) << false;
}

void TestHexaminoRules::moveByte()
{
    QFETCH(int, piece);
    QFETCH(int, turn);
    QFETCH(bool, mirrored);
    QFETCH(int, byte);
    QFETCH(bool, valid);
    const Placement at{200, 17, turn, mirrored};
    QCOMPARE(int(HexaminoRules::encode(piece, at)), byte);
    const auto decoded = HexaminoRules::decode(200, 17, quint8(byte));
    QCOMPARE(bool(decoded), valid);
    if (valid) {
        QCOMPARE(decoded->first, piece);
        QCOMPARE(decoded->second, at);
    }
}

void TestHexaminoRules::dumpLinesInPieceOrder()
{
    const HexaminoRules rules = play(1, kFivePieces);
    QCOMPARE(rules.dump(), (QList<QByteArray>{"1,60,0,2345,2078", "4,0,0,2405,2044", "6,180,0,2435,2061",
                                              "8,180,0,2475,2061", "9,60,1,2405,2112"}));
}

QTEST_GUILESS_MAIN(TestHexaminoRules)
#include "tst_hexamino_rules.moc"
