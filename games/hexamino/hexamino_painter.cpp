/*
 * Paints hexamino pieces as tiles, paints the board with its lattice dots, and hit-tests pieces.
 * DrawPiece renders each combination of piece, orientation, lift, scale and device pixel ratio
 * once through paintTile into a cached transparent image, and afterwards only blits that image.
 * PaintBoard fills the sky, dots the lattice, draws every laid piece except the lifted one, and
 * finally draws the piece in hand. HitPiece and the painting take their triangles from the same
 * corner offsets, so a click lands where the tile shows.
 */
#include "hexamino_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <array>

namespace zorvan::hexamino {

namespace {

// Turns the shape's 18 corner offsets into six screen triangles with the reference corner at ref.
// Corner k of triangle t is entry 3t + k, the order in which Shape builds them.
std::array<QPolygonF, kTriangles> trianglesAt(int piece, const Placement& o, QPoint ref, int scale)
{
    const PieceShape& s = Shape(piece, o.turn, o.mirrored);
    std::array<QPolygonF, kTriangles> out;
    for (int t = 0; t < kTriangles; ++t)
        for (int k = 0; k < 3; ++k)
            out[t] << QPointF(ref + CornerPixels(s.corners[3 * t + k], scale));
    return out;
}

// Paints the tile itself; a lifted piece casts a longer, softer shadow.
void paintTile(QPainter& p, int piece, const Placement& o, QPoint ref, int scale, bool lifted)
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
        // Two offset layers, with the far one fainter, make the long shadow. At scale 10 one unit
        // is 1 pixel, so the offsets are (9, 11) and (6, 7) pixels.
        p.drawPath(path.translated(9 * unit, 11 * unit));
        p.setBrush(QColor(0, 0, 30, 55));
        p.drawPath(path.translated(6 * unit, 7 * unit));
    } else {
        p.setBrush(QColor(0, 0, 40, 80));
        p.drawPath(path.translated(1.6 * unit, 2 * unit));
    }

    const QRectF box = path.boundingRect();
    // The face gradient runs along the diagonal of the path's bounding box, from light at the top
    // left to dark at the bottom right.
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

    // Clipping to the piece keeps only the inner half of each bevel stroke. The light stroke,
    // shifted 1.1 units down-right, and the dark one, shifted up-left, leave a lit edge and a
    // shaded edge inside the rim.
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
    // Clipping is switched off so the rim, drawn last, shows its whole stroke across the outline.
    p.setClipping(false);
    // The rim's width is in plain pixels, not units, so it stays thin at every scale.
    p.setPen(QPen(base.darker(260), lifted ? 1.4 : 1.0));
    p.drawPath(path);
    // Restoring the state saved at the start leaves the caller's pen, brush and clip as they were.
    p.restore();
}

// Room around a tile for its shadow and rim, in units of scale / 10.
constexpr int kShadowRoom = 14;

struct TileImage
{
    QImage image;
    QPoint ref; // where the reference corner lies in the image (logical pixels)
};

} // namespace

void DrawPiece(QPainter& p, int piece, const Placement& o, QPoint ref, int scale, bool lifted)
{
    // A tile looks the same wherever it lies (corners are whole pixels from the reference), so
    // each piece, orientation and size is painted once and then only copied.
    static QHash<quint64, TileImage> cache;
    // Images are made at the device pixel ratio so they match the target's resolution; without a
    // device the ratio is 1.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Reducing the turn mod 6 lets turn 6 share turn 0's image.
    const int turn = o.turn % kTurns;
    // The piece sits in bits 0-3, the turn in bits 4-7, the mirror in bit 8, the lift in bit 9,
    // the scale in bits 10-19 and the ratio in hundredths from bit 20. For example, piece 3, turn
    // 2, mirrored, not lifted, scale 10 and ratio 1.0 give 3 + 32 + 256 + 10240 + (100 << 20) =
    // 104868131.
    const quint64 key = quint64(piece) | quint64(turn) << 4 | quint64(o.mirrored) << 8 | quint64(lifted) << 9 |
                        quint64(scale) << 10 | quint64(qRound(dpr * 100)) << 20;
    auto it = cache.find(key);
    if (it == cache.end()) {
        QRect box;
        // The box spans the corner pixels. The room, which is 1.4 × scale rounded up, adds space
        // for shadow and rim on every side: (70 + 9) / 10 = 7 pixels at scale 5, and 14 pixels at
        // scale 10.
        for (const QPoint& c : Shape(piece, turn, o.mirrored).corners)
            box |= QRect(CornerPixels(c, scale), QSize(1, 1));
        const int room = (kShadowRoom * scale + 9) / 10;
        box.adjust(-room, -room, room, room);
        TileImage tile;
        // The image holds box.size() logical pixels, which is that size times the ratio in device
        // pixels.
        tile.image = QImage((QSizeF(box.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        tile.image.setDevicePixelRatio(dpr);
        tile.image.fill(Qt::transparent);
        // ref is the reference corner's place inside the image, so drawing the image at ref -
        // tile.ref puts the corner back at the caller's ref.
        tile.ref = -box.topLeft();
        QPainter painter(&tile.image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Column and row are zeroed because the image depends only on the orientation; the blit
        // supplies the position.
        paintTile(painter, piece, Placement{0, 0, turn, o.mirrored}, tile.ref, scale, lifted);
        painter.end();
        it = cache.insert(key, std::move(tile));
    }
    p.drawImage(ref - it->ref, it->image);
}


bool HitPiece(int piece, const Placement& orientation, QPoint ref, QPoint point, int scale)
{
    // Each triangle is tested on its own and any hit suffices. A point on an edge shared by two
    // triangles belongs to the piece either way.
    for (const QPolygonF& t : trianglesAt(piece, orientation, ref, scale))
        if (t.containsPoint(QPointF(point), Qt::OddEvenFill))
            return true;
    return false;
}

QPoint BoardPoint(const BoardPicture& view, int column, int row)
{
    // One view step moves the board by 20 pixels across and 34 pixels down, which is one column
    // and two rows, so row parity and the dots' staggering stay unchanged.
    return BoardPixels(column, row) - QPoint(20 * view.viewX, 34 * view.viewY);
}

void PaintBoard(QPainter& p, const HexaminoRules& rules, const BoardPicture& view)
{
    const int width = view.size.width();
    const int height = view.size.height();
    p.fillRect(QRect(QPoint(0, 0), view.size), kBoardColour);
    p.setPen(Qt::black);
    // Dots sit on the lattice points as BoardPixels places them: rows 17 pixels apart from y = 4,
    // points 20 apart, and every other row shifted by 10. Because view steps are whole columns and
    // even row counts, the dots need no view offset.
    for (int y = 4, k = 0; y < height; y += 17, ++k)
        for (int x = (k % 2 == 0) ? 5 : 15; x < width; x += 20)
            p.drawPoint(x, y);
    p.setRenderHint(QPainter::Antialiasing);
    // Pieces are drawn in index order, so a later piece overlaps an earlier one. The lifted piece
    // is skipped, and the held piece is drawn last, on top.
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
