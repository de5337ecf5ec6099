/*
 * Holds the table of the twelve pieces and derives everything else from it. Orient turns and
 * mirrors a corner offset in exact integers. Shape builds once, for every piece in all twelve
 * orientations, the corners, centroids, and outline and inner edges that the rules and the painter
 * read. CornerPixels and LatticeOfPixels convert between the integer lattice and pixels.
 */
#include "hexamino_pieces.h"

#include <cmath>

namespace zorvan::hexamino {

namespace {

using Table = std::array<PieceTriangle, kTriangles>;

// Each row lists a piece's six triangles as x and y of the left base corner plus d, the apex
// direction. Row 0, the piece kHexagon names, forms a hexagon around corner (2, 0).
const std::array<Table, kPieces> kTable = {{
    {{{0, 0, -1}, {1, -1, 1}, {2, 0, -1}, {2, 0, 1}, {1, 1, -1}, {0, 0, 1}}},
    {{{0, 0, 1}, {1, 1, -1}, {2, 0, 1}, {0, 2, -1}, {1, 1, 1}, {2, 2, -1}}},
    {{{0, 0, -1}, {1, -1, 1}, {2, 0, -1}, {3, -1, 1}, {4, 0, -1}, {0, 0, 1}}},
    {{{0, 0, 1}, {1, 1, -1}, {2, 0, 1}, {3, 1, -1}, {4, 0, 1}, {3, 1, 1}}},
    {{{0, 0, -1}, {1, -1, 1}, {2, 0, -1}, {3, -1, 1}, {4, 0, -1}, {5, -1, 1}}},
    {{{0, 0, -1}, {1, -1, 1}, {2, 0, -1}, {2, 0, 1}, {3, 1, -1}, {4, 0, 1}}},
    {{{0, 0, -1}, {1, -1, 1}, {-1, 1, -1}, {0, 0, 1}, {1, 1, -1}, {2, 0, 1}}},
    {{{0, 0, -1}, {1, -1, 1}, {2, 0, -1}, {3, -1, 1}, {4, 0, -1}, {2, 0, 1}}},
    {{{0, 0, 1}, {1, 1, -1}, {2, 0, 1}, {0, 0, -1}, {1, -1, 1}, {1, -1, -1}}},
    {{{0, 0, 1}, {1, 1, -1}, {1, 1, 1}, {0, 2, -1}, {2, 2, -1}, {3, 1, 1}}},
    {{{0, 0, -1}, {1, -1, 1}, {2, 0, -1}, {3, -1, 1}, {3, -1, -1}, {4, -2, 1}}},
    {{{0, 0, -1}, {1, -1, 1}, {1, -1, -1}, {2, 0, -1}, {2, 0, 1}, {1, 1, -1}}},
}};

constexpr double kSqrt3 = 1.7320508075688772;

int roundHalfEven(double v)
{
    return int(std::nearbyint(v)); // the default rounding mode rounds halves to even
}

PieceShape buildShape(int piece, int turn, bool mirrored)
{
    PieceShape shape;
    const Table& t = kTable[piece];
    QList<std::pair<QPoint, QPoint>>& outline = shape.outline;
    // Edges match in either direction, since two neighbouring triangles list a shared edge with
    // its ends in opposite order.
    auto sameEdge = [](const std::pair<QPoint, QPoint>& a, const std::pair<QPoint, QPoint>& b) {
        return (a.first == b.first && a.second == b.second) || (a.first == b.second && a.second == b.first);
    };
    for (int i = 0; i < kTriangles; ++i) {
        const PieceTriangle& tr = t[i];
        // Corners follow the table rule (x, y), (x + 2, y), (x + 1, y + d) and are oriented one by
        // one. For example, the hexagon's triangle {1, -1, 1} unturned gives (1, -1), (3, -1) and
        // (2, 0).
        const QPoint a = Orient({tr.x, tr.y}, turn, mirrored);
        const QPoint b = Orient({tr.x + 2, tr.y}, turn, mirrored);
        const QPoint c = Orient({tr.x + 1, tr.y + tr.d}, turn, mirrored);
        shape.corners[3 * i] = a;
        shape.corners[3 * i + 1] = b;
        shape.corners[3 * i + 2] = c;
        // The sum of the three corners is three times the centroid, so it stays a whole number;
        // the rules key triangles by it.
        shape.centroids[i] = a + b + c;
        // An edge seen a second time is shared by two triangles of the piece. It moves to inner,
        // and the outline's last entry fills its slot, the same swap that EdgeList::toggle uses
        // for the board.
        for (const std::pair<QPoint, QPoint>& e : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
            int found = -1;
            for (int k = 0; k < outline.size() && found < 0; ++k)
                if (sameEdge(outline[k], e))
                    found = k;
            if (found < 0) {
                outline.append(e);
            } else {
                shape.inner.append(outline[found]);
                outline[found] = outline.last();
                outline.removeLast();
            }
        }
    }
    return shape;
}

} // namespace

const std::array<PieceTriangle, kTriangles>& PieceTriangles(int piece)
{
    // An out-of-range piece is clamped to the nearest valid one.
    return kTable[qBound(0, piece, kPieces - 1)];
}

std::array<int, 3> PieceColour(int piece)
{
    static constexpr int green[4] = {250, 170, 90, 10};
    const int k = qBound(0, piece, kPieces - 1);
    // Red alternates between 250 and 50, green steps through four values every two pieces, and
    // blue grows every four pieces. Piece 5, for example, gives red 50, green 90 and blue 80.
    return {k % 2 == 0 ? 250 : 50, green[(k / 2) % 4], 80 * ((k + 2) / 4)};
}

QPoint Orient(QPoint corner, int turn, bool mirrored)
{
    int x = corner.x();
    // Mirroring negates Y before any turn is applied.
    int y = mirrored ? -corner.y() : corner.y();
    // A turn by π/3 counter-clockwise on the screen (y downwards): x and y stay of equal parity,
    // so the halves are exact.
    for (int i = 0; i < ((turn % kTurns) + kTurns) % kTurns; ++i) {
        // Example: (2, 0) turned once becomes (1, -1), and turned again becomes (-1, -1).
        const int nx = (x + 3 * y) / 2;
        const int ny = (y - x) / 2;
        x = nx;
        y = ny;
    }
    return {x, y};
}

const PieceShape& Shape(int piece, int turn, bool mirrored)
{
    // All 144 shapes are built into a static on the first call, so the returned references stay
    // valid for the rest of the run.
    static const auto shapes = [] {
        std::array<std::array<PieceShape, kOrientations>, kPieces> all;
        for (int p = 0; p < kPieces; ++p)
            for (int o = 0; o < kOrientations; ++o)
                all[p][o] = buildShape(p, o % kTurns, o >= kTurns);
        return all;
    }();
    const int t = ((turn % kTurns) + kTurns) % kTurns;
    // Mirrored orientations occupy slots 6 to 11.
    return shapes[qBound(0, piece, kPieces - 1)][t + (mirrored ? kTurns : 0)];
}

QPoint CornerPixels(QPoint corner, int scale)
{
    // X counts half sides and Y counts heights, so this scaling keeps triangles equilateral. At
    // scale 10, corner (1, -1) lies at (10, -17).
    return {corner.x() * scale, roundHalfEven(corner.y() * scale * kSqrt3)};
}

QPoint LatticeOfPixels(QPoint pixels)
{
    // Inverts BoardPixels by finding the row from y first, then the column after removing the
    // odd-row shift. For example, pixel (37, 23) gives row round(19/17) = 1 and column
    // round(22/20) = 1, the point drawn at (35, 21).
    const int row = roundHalfEven((pixels.y() - 4) / 17.0);
    const int column = roundHalfEven((pixels.x() - 10 * (row & 1) - 5) / 20.0);
    return {column, row};
}

} // namespace zorvan::hexamino
