#include "hexamino_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>

namespace zorvan::hexamino {

namespace {

std::array<QPolygonF, kTriangles> trianglesAt(int piece, const Placement& o, QPoint ref, int scale)
{
    const PieceShape& s = Shape(piece, o.turn, o.mirrored);
    std::array<QPolygonF, kTriangles> out;
    for (int t = 0; t < kTriangles; ++t)
        for (int k = 0; k < 3; ++k)
            out[t] << QPointF(ref + CornerPixels(s.corners[3 * t + k], scale));
    return out;
}

} // namespace

// A lifted piece casts a longer, softer shadow.

void DrawPiece(QPainter& p, int piece, const Placement& o, QPoint ref, int scale, bool lifted)
{
    const std::array<QPolygonF, kTriangles> triangles = trianglesAt(piece, o, ref, scale);
    QPainterPath path;
    for (const QPolygonF& t : triangles)
        path.addPolygon(t);
    path = path.simplified();
    const std::array<int, 3> rgb = PieceColour(piece);
    const QColor base(rgb[0], rgb[1], rgb[2]);
    const qreal unit = scale / 10.0;

    p.save();
    p.setPen(Qt::NoPen);
    if (lifted) {
        p.setBrush(QColor(0, 0, 30, 35));
        p.drawPath(path.translated(9 * unit, 11 * unit));
        p.setBrush(QColor(0, 0, 30, 55));
        p.drawPath(path.translated(6 * unit, 7 * unit));
    } else {
        p.setBrush(QColor(0, 0, 40, 80));
        p.drawPath(path.translated(1.6 * unit, 2 * unit));
    }

    const QRectF box = path.boundingRect();
    QLinearGradient face(box.topLeft(), box.bottomRight());
    face.setColorAt(0.0, base.lighter(lifted ? 150 : 140));
    face.setColorAt(0.5, base);
    face.setColorAt(1.0, base.darker(130));
    p.setBrush(face);
    p.drawPath(path);

    // Facets: triangles pointing down catch a little less light.
    const PieceShape& shape = Shape(piece, o.turn, o.mirrored);
    for (int t = 0; t < kTriangles; ++t) {
        const bool apexDown = 3 * shape.centroids[t].y() > [&] {
            // The two corners on one row form the base; the apex lies above or below them.
            const int a = shape.corners[3 * t].y(), b = shape.corners[3 * t + 1].y(), c = shape.corners[3 * t + 2].y();
            return a == b ? 3 * a : (a == c ? 3 * a : 3 * b);
        }();
        p.setBrush(apexDown ? QColor(0, 0, 0, 18) : QColor(255, 255, 255, 22));
        p.drawPolygon(triangles[t]);
    }

    p.setClipPath(path);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 130), 2.2 * unit));
    p.drawPath(path.translated(1.1 * unit, 1.1 * unit));
    p.setPen(QPen(QColor(0, 0, 0, 80), 2.2 * unit));
    p.drawPath(path.translated(-1.1 * unit, -1.1 * unit));
    // Grooves between the triangles of the piece.
    for (const auto& edge : shape.inner) {
        const QPointF a = ref + CornerPixels(edge.first, scale);
        const QPointF b = ref + CornerPixels(edge.second, scale);
        p.setPen(QPen(base.darker(165), 0.9 * unit));
        p.drawLine(a, b);
        p.setPen(QPen(QColor(255, 255, 255, 70), 0.7 * unit));
        p.drawLine(a + QPointF(0.8 * unit, 0.8 * unit), b + QPointF(0.8 * unit, 0.8 * unit));
    }
    p.setClipping(false);
    p.setPen(QPen(base.darker(260), lifted ? 1.4 : 1.0));
    p.drawPath(path);
    p.restore();
}


bool HitPiece(int piece, const Placement& orientation, QPoint ref, QPoint point, int scale)
{
    for (const QPolygonF& t : trianglesAt(piece, orientation, ref, scale))
        if (t.containsPoint(QPointF(point), Qt::OddEvenFill))
            return true;
    return false;
}

QPoint BoardPoint(const BoardPicture& view, int column, int row)
{
    return BoardPixels(column, row) - QPoint(20 * view.viewX, 34 * view.viewY);
}

void PaintBoard(QPainter& p, const HexaminoRules& rules, const BoardPicture& view)
{
    const int width = view.size.width();
    const int height = view.size.height();
    p.fillRect(QRect(QPoint(0, 0), view.size), kBoardColour);
    p.setPen(Qt::black);
    for (int y = 4, k = 0; y < height; y += 17, ++k)
        for (int x = (k % 2 == 0) ? 5 : 15; x < width; x += 20)
            p.drawPoint(x, y);
    p.setRenderHint(QPainter::Antialiasing);
    for (int piece = 0; piece < kPieces; ++piece) {
        if (!rules.isLaid(piece) || piece == view.lifted)
            continue;
        const Placement at = rules.placement(piece);
        DrawPiece(p, piece, at, BoardPoint(view, at.column, at.row), 10, false);
    }
    if (view.held >= 0)
        DrawPiece(p, view.held, view.heldAt, BoardPoint(view, view.heldAt.column, view.heldAt.row), 10, true);
}

} // namespace zorvan::hexamino
