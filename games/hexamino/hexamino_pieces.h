#pragma once
// The twelve hexiamonds and the triangular lattice they lie on, in whole numbers.
//
// A piece corner is kept as (X, Y): X in half triangle sides (10 board pixels) to the right, Y in
// triangle heights downwards. Turning by π/3 and mirroring map such corners onto each other
// exactly, so every corner, edge and triangle key is computed without floating point and two
// clients always agree. Only drawing multiplies Y by the height of a triangle.
//
// Lattice point (column, row): board pixel x = 20·column + 10·(row mod 2) + 5, y = 17·row + 4.
// Vertex key = 256·column + row; an edge key holds the smaller vertex key in its upper half.

#include <QList>
#include <QPoint>
#include <QtGlobal>
#include <array>

namespace zorvan::hexamino {

inline constexpr int kPieces = 12;
inline constexpr int kHexagon = 0;
inline constexpr int kTriangles = 6;
// Orientation: turn 0..5 (a multiple of π/3, counter-clockwise on the screen) and the mirror.
// Turn 6 (a full circle, which the wheel can give) lies like turn 0.
inline constexpr int kTurns = 6;
inline constexpr int kOrientations = 2 * kTurns;

using EdgeKey = quint64;
using TriangleKey = quint64;

struct PieceTriangle
{
    int x;
    int y;
    int d; // +1 apex down, −1 apex up
};

// The table of the pieces, triangles in the order every edge list is built from.
const std::array<PieceTriangle, kTriangles>& PieceTriangles(int piece);
// Red, green, blue of a piece.
std::array<int, 3> PieceColour(int piece);

// A lattice point as doubled x (u = 2·column + row mod 2) and row: neighbours differ by whole steps.
struct LatticePoint
{
    int u = 0;
    int row = 0;
    int column() const { return (u - (row & 1)) >> 1; }
    int key() const { return 256 * column() + row; }
};

inline LatticePoint LatticeAt(int column, int row)
{
    return {2 * column + (row & 1), row};
}
inline EdgeKey MakeEdgeKey(int a, int b)
{
    if (a > b)
        qSwap(a, b);
    return (EdgeKey(quint32(a)) << 32) | quint32(b);
}

// One orientation of one piece with everything the rules test, relative to its reference point.
struct PieceShape
{
    // The three corners of each triangle in table order: (x, y), (x + 2, y), (x + 1, y + d),
    // mirrored (Y negated) and then turned.
    std::array<QPoint, 3 * kTriangles> corners;
    // Edges as corner pairs, after toggling the triangles' edges (AB, BC, CA, triangle by triangle)
    // in that order: the outline keeps the order of first appearance with the last entry moved
    // into a removed slot; the inner edges are the removed ones, in order of removal.
    QList<std::pair<QPoint, QPoint>> outline;
    QList<std::pair<QPoint, QPoint>> inner;
    // Doubled centroids (sum of the three corners) of the triangles.
    std::array<QPoint, kTriangles> centroids;
};

// Turn is taken mod 6.
const PieceShape& Shape(int piece, int turn, bool mirrored);

// Corner offset turned and mirrored, in (X, Y) units.
QPoint Orient(QPoint corner, int turn, bool mirrored);

// Absolute keys of a shape placed with its reference point on a lattice point.
inline int VertexKey(LatticePoint at, QPoint offset)
{
    return LatticePoint{at.u + offset.x(), at.row + offset.y()}.key();
}
inline EdgeKey EdgeKeyAt(LatticePoint at, const std::pair<QPoint, QPoint>& edge)
{
    return MakeEdgeKey(VertexKey(at, edge.first), VertexKey(at, edge.second));
}
inline TriangleKey TriangleKeyAt(LatticePoint at, QPoint centroid)
{
    return (TriangleKey(quint32(3 * at.u + centroid.x())) << 32) | quint32(3 * at.row + centroid.y());
}

// The screen offset of a corner at a drawing scale (10 on the board, 5 in the tray): X·scale and
// Y·scale·√3 rounded to the nearest integer (never a tie, √3 being irrational).
QPoint CornerPixels(QPoint corner, int scale);

// Board pixels of a lattice point (the view not applied).
inline QPoint BoardPixels(int column, int row)
{
    return {20 * column + 10 * (row & 1) + 5, 17 * row + 4};
}
// The lattice point nearest to board pixels.
QPoint LatticeOfPixels(QPoint pixels);

} // namespace zorvan::hexamino
