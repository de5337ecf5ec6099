/*
 * Paints the map of the land as one image. It draws, in order, sky and hills, a meadow, a river
 * and a pond, roads from a central square to every place, scattered flowers and trees, the eleven
 * places and a title. The places' rectangles come from ImageMap through landPlaces, and each place
 * painter positions its parts by offsets from its rectangle and hangs a name sign at the bottom.
 * Everything is drawn in base coordinates and scaled once. One generator with a fixed seed yields
 * the same picture on every run, as long as the order of random draws stays the same. Roads,
 * river, square and pond are gathered into a blocked area that flowers and trees avoid. Trees and
 * buildings are sorted by their lowest point so nearer objects cover farther ones.
 */
#include "land_painter.h"

#include "assets/image_map.h"

#include "paint_kit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorvan::art {

namespace {

const QColor kInk(50, 35, 30);

// A pixel size rather than a point size keeps signs the same size in the picture whatever the
// screen resolution.
QFont signFont(int px)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(px);
    return f;
}

// A wooden board with the place's name, hung at the bottom of its rectangle.
void sign(QPainter& p, const QRect& place, const QString& text, int px = 11)
{
    QFont f = signFont(px);
    QFontMetricsF fm(f);
    // Shrinks the font one pixel at a time until the text plus a 10-pixel margin fits the place's
    // width. It stops at 7 pixels even if the text still does not fit.
    while (fm.horizontalAdvance(text) + 10 > place.width() && px > 7) {
        f = signFont(--px);
        fm = QFontMetricsF(f);
    }
    const qreal w = fm.horizontalAdvance(text) + 10;
    const qreal h = fm.height() + 3;
    // The board is centred horizontally and sits 1 pixel above the place's bottom edge, with two
    // 2-pixel posts drawn below it.
    const QRectF board(place.center().x() - w / 2 + 0.5, place.bottom() - h - 1, w, h);
    p.save();
    p.setPen(QPen(QColor(90, 55, 25), 2));
    p.drawLine(QPointF(board.left() + 4, board.bottom()), QPointF(board.left() + 4, board.bottom() + 2));
    p.drawLine(QPointF(board.right() - 4, board.bottom()), QPointF(board.right() - 4, board.bottom() + 2));
    QLinearGradient g(board.topLeft(), board.bottomLeft());
    g.setColorAt(0, QColor(250, 225, 160));
    g.setColorAt(1, QColor(215, 170, 100));
    p.setBrush(g);
    p.setPen(QPen(QColor(110, 65, 25), 1.4));
    p.drawRoundedRect(board, 3, 3);
    p.setFont(f);
    p.setPen(QColor(90, 40, 15));
    p.drawText(board, Qt::AlignCenter, text);
    p.restore();
}

void groundShadow(QPainter& p, const QRectF& r)
{
    // A radial gradient of radius width / 2, from a dark green centre to transparent.
    QRadialGradient g(r.center(), r.width() / 2);
    g.setColorAt(0, QColor(20, 50, 10, 110));
    g.setColorAt(1, QColor(20, 50, 10, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.translate(r.center());
    // The circle of diameter r.width(), centred on r, is squashed about r's centre by height /
    // width. For a 100 × 18 area that factor is 0.18, so the fading disc fills r as an ellipse.
    p.scale(1, r.height() / r.width());
    p.translate(-r.center());
    p.drawEllipse(QRectF(r.left(), r.center().y() - r.width() / 2, r.width(), r.width()));
    p.restore();
}

void window(QPainter& p, const QRectF& r, bool lit = false)
{
    p.save();
    p.setPen(QPen(QColor(250, 250, 245), 1.6));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    // A lit window uses warm yellow and an unlit one blue. The cross of frame bars is drawn after
    // the fill.
    g.setColorAt(0, lit ? QColor(255, 240, 170) : QColor(170, 215, 250));
    g.setColorAt(1, lit ? QColor(240, 190, 80) : QColor(70, 130, 200));
    p.setBrush(g);
    p.drawRect(r);
    p.setPen(QPen(QColor(250, 250, 245), 1));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.restore();
}

void door(QPainter& p, const QRectF& r, const QColor& c = QColor(140, 80, 40))
{
    QPainterPath d;
    d.moveTo(r.bottomLeft());
    // The sides rise to half the door's width below its top. arcTo then starts at 180 and sweeps
    // -180 degrees, drawing the upper half of a circle as wide as the door, which gives the
    // rounded top.
    d.lineTo(r.left(), r.top() + r.width() / 2);
    d.arcTo(QRectF(r.left(), r.top(), r.width(), r.width()), 180, -180);
    d.lineTo(r.bottomRight());
    d.closeSubpath();
    shadedPath(p, d, c, darker(c, 50), 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 80));
    // The knob sits a quarter of the width in from the right edge, just below the middle.
    p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.center().y() + 2), 1.2, 1.2);
}

// A house in three-quarter view: front wall, darker side wall and a pitched roof seen from above.
struct House
{
    QRectF front;
    // How far the side wall reaches to the right of the front. The wall also climbs depth·0.5
    // upwards, which gives the slanted view.
    qreal depth;
    // How far the roof ridge rises above the front's top edge.
    qreal roofHeight;
    QColor wall;
    QColor roof;
};

// Builds the roof outline with a 4-pixel overhang at both eaves and the ridge shifted right by
// 0.6·depth. matboj reuses this path and interpolates its corners for the chequered tiles, so its
// points must stay in step with that code.
QPainterPath roofPath(const House& h)
{
    const QRectF& f = h.front;
    QPainterPath roof;
    roof.moveTo(f.left() - 4, f.top() + 2);
    roof.lineTo(f.left() + h.depth * 0.6, f.top() - h.roofHeight);
    roof.lineTo(f.right() + h.depth * 0.6 + 2, f.top() - h.roofHeight);
    roof.lineTo(f.right() + h.depth + 4, f.top() - h.depth * 0.4);
    roof.lineTo(f.right() + 4, f.top() + 2);
    roof.closeSubpath();
    return roof;
}

void house(QPainter& p, const House& h, bool tiles = true)
{
    const QRectF& f = h.front;
    // The shadow is drawn first so the walls and roof cover its upper part.
    groundShadow(p, QRectF(f.left() - 6, f.bottom() - 8, f.width() + h.depth + 16, 18));
    QPainterPath side;
    side.moveTo(f.topRight());
    // The side wall's far edge lies depth to the right and depth / 2 higher, forming a
    // parallelogram beside the front.
    side.lineTo(f.right() + h.depth, f.top() - h.depth * 0.5);
    side.lineTo(f.right() + h.depth, f.bottom() - h.depth * 0.5);
    side.lineTo(f.bottomRight());
    side.closeSubpath();
    p.setPen(QPen(darker(h.wall, 55), 1.2));
    p.setBrush(darker(h.wall, 22));
    p.drawPath(side);
    QLinearGradient g(f.topLeft(), f.bottomLeft());
    g.setColorAt(0, lighter(h.wall, 20));
    g.setColorAt(1, darker(h.wall, 8));
    p.setBrush(g);
    p.drawRect(f);
    const QPainterPath roof = roofPath(h);
    // The roof gradient runs from ridge height down to the eave, lighter at the top.
    QLinearGradient rg(0, f.top() - h.roofHeight, 0, f.top());
    rg.setColorAt(0, lighter(h.roof, 25));
    rg.setColorAt(1, darker(h.roof, 15));
    p.setPen(QPen(darker(h.roof, 55), 1.4));
    p.setBrush(rg);
    p.drawPath(roof);
    if (tiles) {
        p.save();
        p.setClipPath(roof);
        p.setPen(QPen(darker(h.roof, 30), 0.9));
        // Horizontal tile lines every 4 pixels from ridge to eave are drawn past both ends and
        // clipped to the roof outline, so the slanted ends need no geometry of their own.
        for (qreal y = f.top() - h.roofHeight + 4; y < f.top(); y += 4)
            p.drawLine(QPointF(f.left() - 10, y), QPointF(f.right() + h.depth + 10, y));
        p.restore();
    }
}

// ---------------------------------------------------------------- places

void artKlub(QPainter& p, const QRect& r)
{
    // The house front is 48 × 24, placed by offsets from r's top-left corner. The easel and
    // palette go to its right and above it.
    House h{QRectF(r.left() + 4, r.top() + 24, 48, 24), 10, 16, QColor(200, 160, 230), QColor(90, 70, 160)};
    house(p, h);
    window(p, QRectF(r.left() + 8, r.top() + 29, 22, 13), true);
    door(p, QRectF(r.left() + 36, r.top() + 31, 10, 17));
    // easel with a painting
    const qreal ex = r.right() - 20;
    const qreal ey = r.top() + 8;
    p.setPen(QPen(QColor(120, 70, 30), 2, Qt::SolidLine, Qt::RoundCap));
    // Three legs spread from one apex at (ex + 8, ey + 6), and the canvas is drawn over them.
    p.drawLine(QPointF(ex + 8, ey + 6), QPointF(ex, ey + 42));
    p.drawLine(QPointF(ex + 8, ey + 6), QPointF(ex + 16, ey + 42));
    p.drawLine(QPointF(ex + 8, ey + 6), QPointF(ex + 9, ey + 40));
    p.setPen(QPen(QColor(90, 60, 30), 1.2));
    p.setBrush(QColor(255, 252, 240));
    const QRectF canvas(ex - 2, ey + 2, 20, 18);
    p.drawRect(canvas);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 190, 250));
    // The canvas is split 9 pixels from its top, blue above and green below, with a sun and a red
    // dot painted on.
    p.drawRect(canvas.adjusted(1, 1, -1, -9));
    p.setBrush(QColor(90, 180, 70));
    p.drawRect(canvas.adjusted(1, 9, -1, -1));
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QPointF(canvas.left() + 6, canvas.top() + 5), 2.5, 2.5);
    p.setBrush(QColor(230, 60, 60));
    p.drawEllipse(QPointF(canvas.left() + 14, canvas.top() + 12), 2.5, 3);
    // palette
    QPainterPath pal;
    pal.addEllipse(QRectF(r.left() + 56, r.top() + 2, 16, 11));
    shadedPath(p, pal, QColor(220, 180, 120), QColor(120, 80, 30), 1);
    const QColor dabs[] = {QColor(230, 40, 40), QColor(40, 120, 230), QColor(250, 210, 40),
                           QColor(60, 180, 60)};
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(dabs[i]);
        // The four paint dabs alternate between two heights through i % 2.
        p.drawEllipse(QPointF(r.left() + 60 + i * 3, r.top() + 5 + (i % 2) * 3), 1.6, 1.6);
    }
    sign(p, r, QStringLiteral("ART Klub"), 10);
}

void naboj(QPainter& p, const QRect& r)
{
    QPainterPath lawn;
    // The lawn circle is inset 2 pixels from r, so its 3-pixel rim stays close to the rectangle's
    // edge.
    lawn.addEllipse(QRectF(r).adjusted(2, 2, -2, -2));
    QRadialGradient lg(QRectF(r).center(), r.width() / 2);
    lg.setColorAt(0, QColor(200, 230, 140));
    lg.setColorAt(1, QColor(150, 200, 100));
    p.setPen(QPen(QColor(230, 220, 190), 3));
    p.setBrush(lg);
    p.drawPath(lawn);
    const qreal cx = r.center().x() + 0.5;
    const QRectF body(cx - 17, r.top() + 26, 34, 46);
    groundShadow(p, QRectF(body.left() - 6, body.bottom() - 6, body.width() + 20, 12));
    QLinearGradient g(body.topLeft(), body.topRight());
    g.setColorAt(0, QColor(150, 140, 200));
    g.setColorAt(0.4, QColor(210, 205, 245));
    g.setColorAt(1, QColor(110, 100, 170));
    p.setPen(QPen(QColor(60, 50, 110), 1.4));
    p.setBrush(g);
    QPainterPath tower;
    tower.moveTo(body.topLeft());
    tower.lineTo(body.bottomLeft());
    // The tower's bottom is the lower half of a flat ellipse (start 180, sweep 180), so the tower
    // looks round at its base.
    tower.arcTo(QRectF(body.left(), body.bottom() - 6, body.width(), 12), 180, 180);
    tower.lineTo(body.topRight());
    tower.closeSubpath();
    p.drawPath(tower);
    // puzzle piece emblem
    QPainterPath piece;
    // A square plus two circles, merged by simplified(), gives the puzzle piece its knobs on the
    // top and the right.
    piece.addRect(QRectF(cx - 7, body.top() + 16, 14, 14));
    piece.addEllipse(QPointF(cx, body.top() + 15), 4, 4);
    piece.addEllipse(QPointF(cx + 8, body.top() + 23), 4, 4);
    shadedPath(p, piece.simplified(), QColor(250, 170, 40), QColor(150, 80, 0), 1);
    door(p, QRectF(cx - 5, body.bottom() - 12, 10, 14));
    window(p, QRectF(cx - 4, body.top() + 4, 8, 8), true);
    QPainterPath cone;
    cone.moveTo(cx - 22, body.top() + 2);
    cone.lineTo(cx, r.top() + 2);
    cone.lineTo(cx + 22, body.top() + 2);
    // The cone's lower edge is a quadratic curve that dips to about 4.5 pixels below the brim ends
    // in the middle, before the path closes.
    cone.quadTo(cx, body.top() + 9, cx - 22, body.top() + 2);
    QLinearGradient cg(cx - 22, 0, cx + 22, 0);
    cg.setColorAt(0, QColor(200, 40, 50));
    cg.setColorAt(0.4, QColor(250, 110, 100));
    cg.setColorAt(1, QColor(150, 20, 30));
    p.setPen(QPen(QColor(110, 10, 20), 1.3));
    p.setBrush(cg);
    p.drawPath(cone);
    sign(p, r, QStringLiteral("Náboj"));
}

void tabulky(QPainter& p, const QRect& r)
{
    // bleachers
    for (int i = 0; i < 3; ++i) {
        // Three steps: each is 7 pixels lower, 4 pixels further in on each side and so 8 pixels
        // narrower than the one above it.
        const QRectF step(r.left() + 8 + i * 4, r.top() + 66 + i * 7, r.width() - 16 - i * 8, 7);
        p.setPen(QPen(QColor(90, 90, 100), 1));
        p.setBrush(i % 2 ? QColor(70, 130, 220) : QColor(230, 70, 70));
        p.drawRect(step);
    }
    const QRectF board(r.left() + 10, r.top() + 4, r.width() - 20, 58);
    p.setPen(QPen(QColor(80, 80, 90), 3));
    p.drawLine(QPointF(board.left() + 12, board.bottom()), QPointF(board.left() + 12, board.bottom() + 12));
    p.drawLine(QPointF(board.right() - 12, board.bottom()), QPointF(board.right() - 12, board.bottom() + 12));
    groundShadow(p, QRectF(board.left(), board.bottom() + 6, board.width(), 14));
    p.setPen(QPen(QColor(40, 40, 50), 2));
    QLinearGradient g(board.topLeft(), board.bottomLeft());
    g.setColorAt(0, QColor(40, 90, 60));
    g.setColorAt(1, QColor(20, 55, 35));
    p.setBrush(g);
    p.drawRoundedRect(board, 4, 4);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setBold(true);
    f.setPixelSize(10);
    p.setFont(f);
    // The row texts are fixed, and the monospaced font keeps their columns aligned.
    const char* rows[] = {"1. Zorvan 128", "2. Dráčik 117", "3. Lienka  96"};
    const QColor rowColour[] = {QColor(255, 220, 60), QColor(230, 230, 230), QColor(240, 160, 90)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(rowColour[i]);
        p.drawText(QRectF(board.left() + 6, board.top() + 4 + i * 12, board.width() - 10, 12),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(rows[i]));
    }
    // lamps on top
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(255, 250, 200));
        // Four lamps are spread evenly along the top, 14 pixels in from each end, with a gap of
        // (board.width() - 28) / 3.
        p.drawEllipse(QPointF(board.left() + 14 + i * (board.width() - 28) / 3, board.top() - 1), 3, 3);
    }
    sign(p, r, QStringLiteral("Tabuľky"));
}

void grandPrix(QPainter& p, const QRect& r)
{
    // The track leaves 18 pixels free at the bottom of r for the sign.
    const QRectF outer = QRectF(r).adjusted(3, 4, -3, -18);
    p.setPen(QPen(QColor(240, 240, 240), 2));
    p.setBrush(QColor(90, 90, 100));
    p.drawEllipse(outer);
    p.setPen(QPen(QColor(250, 250, 250), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // A dashed centre line runs 7 pixels inside the outer edge, and the red-edged infield starts
    // 13 pixels in.
    p.drawEllipse(outer.adjusted(7, 7, -7, -7));
    QRadialGradient g(outer.center(), outer.width() / 2);
    g.setColorAt(0, QColor(140, 210, 90));
    g.setColorAt(1, QColor(90, 170, 60));
    p.setPen(QPen(QColor(230, 60, 60), 2));
    p.setBrush(g);
    p.drawEllipse(outer.adjusted(13, 13, -13, -13));
    // start line
    for (int i = 0; i < 6; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? Qt::black : Qt::white);
        // A 2 × 3 strip: i / 3 picks the column and i % 3 the row, so colouring by i % 2
        // alternates in both directions.
        p.drawRect(QRectF(outer.center().x() - 1 + (i / 3) * 3, outer.bottom() - 13 + (i % 3) * 4, 3, 4));
    }
    // two tiny race cars
    auto car = [&](QPointF c, const QColor& col) {
        p.setPen(QPen(darker(col, 55), 1));
        p.setBrush(col);
        p.drawRoundedRect(QRectF(c.x() - 6, c.y() - 3, 12, 6), 2, 2);
        p.setBrush(Qt::black);
        p.drawRect(QRectF(c.x() - 5, c.y() - 4.5, 3, 1.5));
        p.drawRect(QRectF(c.x() + 2, c.y() - 4.5, 3, 1.5));
        p.drawRect(QRectF(c.x() - 5, c.y() + 3, 3, 1.5));
        p.drawRect(QRectF(c.x() + 2, c.y() + 3, 3, 1.5));
    };
    car(QPointF(outer.center().x() - 16, outer.top() + 6), QColor(230, 40, 40));
    car(QPointF(outer.center().x() + 14, outer.bottom() - 6), QColor(40, 110, 230));
    // flag in the infield
    p.setPen(QPen(QColor(80, 60, 40), 1.5));
    p.drawLine(QPointF(outer.center().x(), outer.center().y() + 8),
               QPointF(outer.center().x(), outer.center().y() - 12));
    for (int i = 0; i < 6; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush((i + i / 3) % 2 ? Qt::black : Qt::white);
        p.drawRect(QRectF(outer.center().x() + 1 + (i % 3) * 3, outer.center().y() - 12 + (i / 3) * 3, 3, 3));
    }
    sign(p, r, QStringLiteral("Grand Prix"), 10);
}

void bubble(QPainter& p, const QRectF& r, const QColor& c, const QString& text)
{
    QPainterPath b;
    b.addRoundedRect(r, 6, 6);
    QPainterPath tail;
    tail.moveTo(r.left() + r.width() * 0.3, r.bottom() - 1);
    tail.lineTo(r.left() + r.width() * 0.22, r.bottom() + 6);
    tail.lineTo(r.left() + r.width() * 0.5, r.bottom() - 1);
    tail.closeSubpath();
    // The tail triangle is united with the rounded box so both are shaded as one outline.
    shadedPath(p, b.united(tail), c, darker(c, 45), 1.2);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(8);
    p.setFont(f);
    p.setPen(darker(c, 65));
    p.drawText(r, Qt::AlignCenter, text);
}

void klabosy(QPainter& p, const QRect& r)
{
    House h{QRectF(r.left() + 6, r.top() + 38, 60, 28), 12, 12, QColor(250, 235, 200), QColor(160, 90, 60)};
    house(p, h);
    window(p, QRectF(r.left() + 10, r.top() + 44, 16, 12), true);
    window(p, QRectF(r.left() + 46, r.top() + 44, 16, 12), true);
    door(p, QRectF(r.left() + 30, r.top() + 46, 11, 20), QColor(60, 140, 90));
    // striped awning
    for (int i = 0; i < 8; ++i) {
        QPainterPath s;
        // Eight scallops 7.5 wide span 60 pixels, the width of this house's front, and each ends
        // in a curve that bulges downward.
        const qreal x = r.left() + 6 + i * 7.5;
        s.moveTo(x, r.top() + 38);
        s.lineTo(x + 7.5, r.top() + 38);
        s.lineTo(x + 7.5, r.top() + 43);
        s.quadTo(x + 3.75, r.top() + 46, x, r.top() + 43);
        s.closeSubpath();
        p.setPen(QPen(QColor(120, 30, 30), 0.8));
        p.setBrush(i % 2 ? QColor(250, 250, 250) : QColor(220, 50, 60));
        p.drawPath(s);
    }
    // a table with a parasol
    const QPointF t(r.right() - 10, r.top() + 64);
    p.setPen(QPen(QColor(90, 60, 30), 1.4));
    p.drawLine(t, t + QPointF(0, -16));
    QPainterPath para;
    para.moveTo(t.x() - 10, t.y() - 14);
    para.quadTo(t.x(), t.y() - 26, t.x() + 10, t.y() - 14);
    para.closeSubpath();
    shadedPath(p, para, QColor(60, 170, 220), QColor(20, 80, 120), 1);
    p.setBrush(QColor(240, 240, 240));
    p.drawEllipse(QRectF(t.x() - 6, t.y() - 3, 12, 5));
    // The speech bubbles sit in the space above the roof.
    bubble(p, QRectF(r.left() + 4, r.top() + 2, 34, 16), QColor(255, 255, 255), QStringLiteral("Ahoj!"));
    bubble(p, QRectF(r.left() + 44, r.top() + 8, 30, 15), QColor(255, 240, 120), QStringLiteral(":-)"));
    sign(p, r, QStringLiteral("Klábosy"));
}

void posta(QPainter& p, const QRect& r)
{
    House h{QRectF(r.left() + 6, r.top() + 26, 56, 30), 12, 16, QColor(255, 215, 70), QColor(40, 90, 170)};
    house(p, h);
    window(p, QRectF(r.left() + 10, r.top() + 32, 12, 11));
    window(p, QRectF(r.left() + 46, r.top() + 32, 12, 11));
    door(p, QRectF(r.left() + 27, r.top() + 38, 13, 18), QColor(40, 90, 170));
    // envelope on the gable
    const QRectF env(r.left() + 28, r.top() + 12, 20, 12);
    p.setPen(QPen(QColor(120, 100, 60), 1));
    p.setBrush(QColor(255, 252, 240));
    p.drawRect(env);
    // The flap is a V from the envelope's top corners to just below its centre.
    p.drawPolyline(
        QPolygonF({env.topLeft(), QPointF(env.center().x(), env.center().y() + 1), env.topRight()}));
    // post box
    QPainterPath box;
    box.addRoundedRect(QRectF(r.right() - 14, r.top() + 40, 10, 14), 3, 3);
    shadedPath(p, box, QColor(250, 150, 30), QColor(130, 60, 0), 1);
    p.setPen(QPen(QColor(90, 50, 20), 1.5));
    // The post under the box.
    p.drawLine(QPointF(r.right() - 9, r.top() + 54), QPointF(r.right() - 9, r.top() + 60));
    sign(p, r, QStringLiteral("Pošta"));
}

void bilariada(QPainter& p, const QRect& r)
{
    // The hall spans r's width less 26, leaving room at the right for the 10-pixel side wall and
    // the overhang of the dome.
    const QRectF hall(r.left() + 8, r.top() + 44, r.width() - 26, 44);
    groundShadow(p, QRectF(hall.left() - 4, hall.bottom() - 8, hall.width() + 26, 18));
    // side wall
    QPainterPath side;
    side.moveTo(hall.topRight());
    side.lineTo(hall.right() + 10, hall.top() - 6);
    side.lineTo(hall.right() + 10, hall.bottom() - 6);
    side.lineTo(hall.bottomRight());
    side.closeSubpath();
    p.setPen(QPen(QColor(120, 60, 40), 1.2));
    p.setBrush(QColor(200, 110, 80));
    p.drawPath(side);
    QLinearGradient g(hall.topLeft(), hall.bottomLeft());
    g.setColorAt(0, QColor(255, 180, 140));
    g.setColorAt(1, QColor(230, 130, 100));
    p.setBrush(g);
    p.drawRect(hall);
    // dome
    QPainterPath dome;
    dome.moveTo(hall.left() - 3, hall.top() + 1);
    // The dome is a single cubic curve from just left of the front's top edge over to the side
    // wall, closed along the roof line.
    dome.cubicTo(hall.left(), hall.top() - 40, hall.right() + 10, hall.top() - 44, hall.right() + 12,
                 hall.top() - 4);
    dome.closeSubpath();
    QLinearGradient dg(hall.left(), 0, hall.right(), 0);
    dg.setColorAt(0, QColor(60, 150, 110));
    dg.setColorAt(0.35, QColor(130, 220, 170));
    dg.setColorAt(1, QColor(30, 110, 80));
    p.setPen(QPen(QColor(20, 80, 50), 1.4));
    p.setBrush(dg);
    p.drawPath(dome);
    // columns
    for (int i = 0; i < 5; ++i) {
        // Five columns are spread evenly between points 8 pixels in from each end of the hall,
        // (hall.width() - 16) / 4 apart.
        const qreal x = hall.left() + 8 + i * (hall.width() - 16) / 4;
        p.setPen(QPen(QColor(200, 190, 170), 1));
        p.setBrush(QColor(250, 245, 230));
        p.drawRect(QRectF(x - 2.5, hall.top() + 14, 5, hall.height() - 14));
    }
    door(p, QRectF(hall.center().x() - 8, hall.bottom() - 22, 16, 22), QColor(150, 60, 40));
    // trophy above the entrance
    QPainterPath cup;
    const qreal cx = hall.center().x();
    cup.moveTo(cx - 8, hall.top() + 1);
    cup.lineTo(cx + 8, hall.top() + 1);
    cup.quadTo(cx + 7, hall.top() + 9, cx + 2, hall.top() + 10);
    cup.lineTo(cx + 4, hall.top() + 13);
    cup.lineTo(cx - 4, hall.top() + 13);
    cup.lineTo(cx - 2, hall.top() + 10);
    cup.quadTo(cx - 7, hall.top() + 9, cx - 8, hall.top() + 1);
    shadedPath(p, cup, QColor(255, 205, 40), QColor(140, 90, 0), 1);
    // flags on the dome
    const QColor flags[] = {QColor(230, 50, 50), QColor(50, 120, 230), QColor(250, 200, 40)};
    for (int i = 0; i < 3; ++i) {
        // Three flags stand 28 pixels apart, and the middle one is 10 pixels higher, on the dome's
        // crest.
        const QPointF base(hall.left() + 20 + i * 28, hall.top() - 22 - (i == 1 ? 10 : 0));
        p.setPen(QPen(QColor(80, 60, 40), 1.2));
        p.drawLine(base, base + QPointF(0, -14));
        p.setPen(Qt::NoPen);
        p.setBrush(flags[i]);
        p.drawPolygon(QPolygonF({base + QPointF(0, -14), base + QPointF(10, -11), base + QPointF(0, -8)}));
    }
    sign(p, r, QStringLiteral("Bilariáda"));
}

void matboj(QPainter& p, const QRect& r)
{
    House h{QRectF(r.left() + 8, r.top() + 40, 96, 30), 16, 30, QColor(245, 240, 225), QColor(200, 200, 200)};
    // house() still fills the roof with its gradient, without tiles. The chequer below covers the
    // part between eave and ridge, leaving the right-hand slant in that colour.
    house(p, h, false);
    // chessboard roof
    const QPainterPath roof = roofPath(h);
    p.save();
    p.setClipPath(roof);
    const QRectF& f = h.front;
    const int cols = 12;
    const int rows = 5;
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < cols; ++c) {
            const qreal t0 = row / double(rows);
            const qreal t1 = (row + 1) / double(rows);
            // at(u, t) maps the unit square onto the roof. t = 0 is the front eave from left - 4
            // to right + 4 at top + 2, and t = 1 is the ridge from left + 0.6·depth to right +
            // 0.6·depth + 2, with u interpolating across. These match the first three points and
            // the last point of roofPath.
            auto at = [&](qreal u, qreal t) {
                const qreal yBottom = f.top() + 2;
                const qreal yTop = f.top() - h.roofHeight;
                const qreal y = yBottom + (yTop - yBottom) * t;
                const qreal xl = f.left() - 4 + (h.depth * 0.6 + 4) * t;
                const qreal xr = f.right() + 4 + (h.depth * 0.6 - 2) * t;
                return QPointF(xl + (xr - xl) * u, y);
            };
            const qreal u0 = c / double(cols);
            const qreal u1 = (c + 1) / double(cols);
            p.setPen(Qt::NoPen);
            // (row + c) % 2 alternates dark and light cells in both directions across the 12 × 5
            // grid.
            p.setBrush((row + c) % 2 ? QColor(40, 35, 35) : QColor(245, 240, 225));
            p.drawPolygon(QPolygonF({at(u0, t0), at(u1, t0), at(u1, t1), at(u0, t1)}));
        }
    }
    p.restore();
    p.setPen(QPen(QColor(30, 30, 30), 1.4));
    p.setBrush(Qt::NoBrush);
    // The outline is stroked after the cells, so it covers their seams along the roof's edges.
    p.drawPath(roof);
    window(p, QRectF(f.left() + 6, f.top() + 6, 16, 12), true);
    window(p, QRectF(f.left() + 28, f.top() + 6, 16, 12));
    window(p, QRectF(f.right() - 22, f.top() + 6, 16, 12), true);
    door(p, QRectF(f.left() + 52, f.top() + 10, 13, 20), QColor(60, 60, 70));
    // a big knight statue by the door
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    QPainterPath knight;
    // The glyph is turned into a path, so it can take the shadow and shading helpers like any
    // other shape.
    knight.addText(QPointF(r.right() - 30, r.top() + 28), font, QString(QChar(0x265E)));
    softShadow(p, knight, QPointF(2, 2), 3, 80);
    shadedPath(p, knight, QColor(250, 200, 60), QColor(120, 80, 0), 1);
    sign(p, r, QStringLiteral("Matboj"));
}

void skola(QPainter& p, const QRect& r)
{
    House h{QRectF(r.left() + 8, r.top() + 26, 90, 28), 12, 14, QColor(250, 240, 220), QColor(200, 70, 50)};
    house(p, h);
    const QRectF& f = h.front;
    for (int i = 0; i < 6; ++i) {
        // Slots 2 and 3 are skipped to keep the middle of the front free for the door.
        if (i == 2 || i == 3)
            continue;
        // Window slots lie 14.5 pixels apart, and i % 2 lights slots 1 and 5.
        window(p, QRectF(f.left() + 5 + i * 14.5, f.top() + 6, 9, 10), i % 2);
    }
    door(p, QRectF(f.center().x() - 7, f.top() + 8, 14, 20), QColor(120, 70, 40));
    // bell tower with a clock
    const QRectF tower(f.center().x() - 9, r.top() + 6, 18, 22);
    p.setPen(QPen(QColor(140, 120, 100), 1.2));
    p.setBrush(QColor(240, 225, 200));
    p.drawRect(tower);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(tower.center().x(), tower.top() + 12), 6, 6);
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(tower.center().x(), tower.top() + 12), QPointF(tower.center().x(), tower.top() + 8));
    p.drawLine(QPointF(tower.center().x(), tower.top() + 12),
               QPointF(tower.center().x() + 3, tower.top() + 13));
    QPainterPath cap;
    cap.moveTo(tower.left() - 3, tower.top());
    cap.lineTo(tower.center().x(), r.top() - 4);
    cap.lineTo(tower.right() + 3, tower.top());
    cap.closeSubpath();
    shadedPath(p, cap, QColor(200, 70, 50), QColor(100, 20, 10), 1.2);
    // flag
    p.setPen(QPen(QColor(90, 70, 50), 1.2));
    p.drawLine(QPointF(f.right() + 8, r.top() + 10), QPointF(f.right() + 8, r.top() + 28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(f.right() + 8, r.top() + 10, 10, 2.3));
    p.setBrush(QColor(40, 80, 200));
    p.drawRect(QRectF(f.right() + 8, r.top() + 12.3, 10, 2.3));
    p.setBrush(QColor(220, 40, 40));
    p.drawRect(QRectF(f.right() + 8, r.top() + 14.6, 10, 2.3));
    sign(p, r, QStringLiteral("Škola"));
}

void noviny(QPainter& p, const QRect& r)
{
    const QRectF booth(r.left() + 18, r.top() + 24, 52, 36);
    groundShadow(p, QRectF(booth.left() - 6, booth.bottom() - 6, booth.width() + 20, 14));
    QLinearGradient g(booth.topLeft(), booth.bottomLeft());
    g.setColorAt(0, QColor(120, 200, 150));
    g.setColorAt(1, QColor(60, 150, 100));
    p.setPen(QPen(QColor(30, 90, 60), 1.2));
    p.setBrush(g);
    p.drawRect(booth);
    // counter window with newspapers
    const QRectF opening(booth.left() + 6, booth.top() + 6, booth.width() - 12, 16);
    p.setBrush(QColor(60, 50, 40));
    p.drawRect(opening);
    for (int i = 0; i < 4; ++i) {
        // Four papers lie 10 pixels apart. Each has a headline, red on the odd ones, and three
        // grey text lines.
        const QRectF paper(opening.left() + 2 + i * 10, opening.top() + 2, 8, 12);
        p.setPen(QPen(QColor(120, 120, 120), 0.6));
        p.setBrush(QColor(250, 250, 245));
        p.drawRect(paper);
        p.setPen(QPen(i % 2 ? QColor(220, 50, 50) : QColor(50, 50, 50), 1.2));
        p.drawLine(QPointF(paper.left() + 1.5, paper.top() + 2.5),
                   QPointF(paper.right() - 1.5, paper.top() + 2.5));
        p.setPen(QPen(QColor(150, 150, 150), 0.6));
        for (int l = 0; l < 3; ++l)
            p.drawLine(QPointF(paper.left() + 1.5, paper.top() + 5 + l * 2),
                       QPointF(paper.right() - 1.5, paper.top() + 5 + l * 2));
    }
    p.setPen(QPen(QColor(100, 70, 40), 1));
    p.setBrush(QColor(190, 140, 80));
    // The counter shelf runs under the opening.
    p.drawRect(QRectF(booth.left() + 3, opening.bottom(), booth.width() - 6, 4));
    // round roof
    QPainterPath roof;
    roof.moveTo(booth.left() - 6, booth.top() + 2);
    // The roof is one cubic curve arching up to r's top edge.
    roof.cubicTo(booth.left() - 2, r.top() + 2, booth.right() + 2, r.top() + 2, booth.right() + 6,
                 booth.top() + 2);
    roof.closeSubpath();
    shadedPath(p, roof, QColor(230, 80, 60), QColor(120, 20, 10), 1.4);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(9);
    haloText(p, QRectF(booth.left(), r.top() + 8, booth.width(), 14), Qt::AlignCenter,
             QStringLiteral("ZeVeeN"), f, Qt::white, QColor(120, 20, 10), 2);
    sign(p, r, QStringLiteral("Noviny"));
}

// Draws a die in the same slanted view as the houses. The front is a square of side s, and the top
// and right faces slant 0.3·s up and to the right. Pips are laid on a grid with step d = 0.27·s
// around the front's centre.
void die(QPainter& p, const QPointF& c, qreal s, int pips)
{
    QPainterPath top;
    top.moveTo(c.x() - s / 2, c.y() - s / 2);
    top.lineTo(c.x() - s / 2 + s * 0.3, c.y() - s / 2 - s * 0.3);
    top.lineTo(c.x() + s / 2 + s * 0.3, c.y() - s / 2 - s * 0.3);
    top.lineTo(c.x() + s / 2, c.y() - s / 2);
    top.closeSubpath();
    QPainterPath side;
    side.moveTo(c.x() + s / 2, c.y() - s / 2);
    side.lineTo(c.x() + s / 2 + s * 0.3, c.y() - s / 2 - s * 0.3);
    side.lineTo(c.x() + s / 2 + s * 0.3, c.y() + s / 2 - s * 0.3);
    side.lineTo(c.x() + s / 2, c.y() + s / 2);
    side.closeSubpath();
    p.setPen(QPen(QColor(120, 20, 20), 1));
    p.setBrush(QColor(230, 60, 60));
    p.drawRect(QRectF(c.x() - s / 2, c.y() - s / 2, s, s));
    p.setBrush(QColor(250, 110, 110));
    p.drawPath(top);
    p.setBrush(QColor(180, 30, 30));
    p.drawPath(side);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal d = s * 0.27;
    auto pip = [&](qreal dx, qreal dy) {
        p.drawEllipse(QPointF(c.x() + dx * d, c.y() + dy * d), s * 0.09, s * 0.09);
    };
    // Pips follow a standard die: odd counts get the centre, 2 or more the main diagonal, 4 or
    // more the other diagonal, and 6 the two middle sides. For example, 5 draws the centre and
    // four corners.
    if (pips % 2)
        pip(0, 0);
    if (pips >= 2) {
        pip(-1, -1);
        pip(1, 1);
    }
    if (pips >= 4) {
        pip(1, -1);
        pip(-1, 1);
    }
    if (pips == 6) {
        pip(-1, 0);
        pip(1, 0);
    }
}

void spolocenske(QPainter& p, const QRect& r)
{
    House h{QRectF(r.left() + 8, r.top() + 30, 66, 30), 12, 16, QColor(180, 220, 250), QColor(230, 120, 40)};
    house(p, h);
    const QRectF& f = h.front;
    window(p, QRectF(f.left() + 6, f.top() + 7, 14, 11), true);
    window(p, QRectF(f.right() - 20, f.top() + 7, 14, 11), true);
    door(p, QRectF(f.center().x() - 6, f.top() + 11, 12, 19), QColor(160, 60, 140));
    // playing cards fanned on the roof, big dice by the wall
    const QString suits[] = {QStringLiteral("♥"), QStringLiteral("♠"), QStringLiteral("♦")};
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(f.left() + 30 + i * 6, f.top() - 4);
        // The three cards fan out from -20 to 20 degrees, each turned about a point just below its
        // bottom edge.
        p.rotate(-20 + i * 20);
        p.setPen(QPen(QColor(100, 100, 100), 0.8));
        p.setBrush(QColor(255, 255, 250));
        p.drawRoundedRect(QRectF(-5, -16, 10, 14), 1.5, 1.5);
        QFont sf(QStringLiteral("DejaVu Sans"));
        sf.setPixelSize(8);
        p.setFont(sf);
        // The middle card shows the spade and is black, the others red.
        p.setPen(i == 1 ? QColor(20, 20, 20) : QColor(220, 30, 40));
        p.drawText(QRectF(-5, -16, 10, 14), Qt::AlignCenter, suits[i]);
        p.restore();
    }
    // Two dice stand by the right wall, showing five pips and three.
    die(p, QPointF(r.right() - 22, r.top() + 54), 12, 5);
    die(p, QPointF(r.right() - 10, r.top() + 44), 10, 3);
    sign(p, r, QStringLiteral("Spoločenské hry"), 10);
}

// ---------------------------------------------------------------- landscape

void tree(QPainter& p, QPointF base, qreal size, int kind, QRandomGenerator& rng)
{
    // base is the foot of the trunk and size the overall height scale. The generator picks colours
    // and apples, so each call takes a varying number of random values.
    groundShadow(p, QRectF(base.x() - size * 0.6, base.y() - size * 0.15, size * 1.5, size * 0.35));
    if (kind == 0) { // leafy tree
        p.setPen(QPen(QColor(90, 55, 25), 1));
        p.setBrush(QColor(130, 85, 40));
        p.drawRect(QRectF(base.x() - size * 0.08, base.y() - size * 0.5, size * 0.16, size * 0.5));
        // Hue 90..129, saturation 150..209 and value 140..189 vary the leafy greens.
        const QColor leaf =
            QColor::fromHsv(90 + rng.bounded(40), 150 + rng.bounded(60), 140 + rng.bounded(50));
        QPainterPath crown;
        crown.addEllipse(QPointF(base.x(), base.y() - size * 0.85), size * 0.45, size * 0.42);
        // Three overlapping circles are merged with simplified() into one crown outline.
        crown.addEllipse(QPointF(base.x() - size * 0.25, base.y() - size * 0.65), size * 0.3, size * 0.28);
        crown.addEllipse(QPointF(base.x() + size * 0.27, base.y() - size * 0.66), size * 0.3, size * 0.28);
        shadedPath(p, crown.simplified(), leaf, darker(leaf, 50), 1);
        // One leafy tree in three carries four apples scattered over the upper crown.
        if (rng.bounded(3) == 0) { // apples
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(230, 40, 40));
            for (int i = 0; i < 4; ++i)
                p.drawEllipse(QPointF(base.x() - size * 0.3 + rng.bounded(size * 0.6),
                                      base.y() - size * 1.0 + rng.bounded(size * 0.4)),
                              size * 0.05, size * 0.05);
        }
    } else { // fir
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 70, 35));
        p.drawRect(QRectF(base.x() - size * 0.06, base.y() - size * 0.25, size * 0.12, size * 0.25));
        const QColor needle = QColor::fromHsv(130 + rng.bounded(20), 170, 100 + rng.bounded(40));
        for (int i = 0; i < 3; ++i) {
            QPainterPath t;
            // Three tiers, each 0.1·size narrower on each side and 0.35·size higher than the one
            // below, overlap into a fir.
            const qreal w = size * (0.45 - i * 0.1);
            const qreal y = base.y() - size * (0.2 + i * 0.35);
            t.moveTo(base.x() - w, y);
            t.lineTo(base.x(), y - size * 0.55);
            t.lineTo(base.x() + w, y);
            t.closeSubpath();
            shadedPath(p, t, needle, darker(needle, 50), 1);
        }
    }
}

// Needs at least one point. After the first point, points are taken in pairs as quadratic curves
// (control, end), and a lone last point becomes a straight line. Three points therefore give one
// curve from the first to the third, bent towards the middle one.
QPainterPath pathFrom(std::initializer_list<QPointF> pts)
{
    QPainterPath path;
    auto it = pts.begin();
    path.moveTo(*it++);
    while (it != pts.end()) {
        const QPointF a = *it++;
        if (it == pts.end()) {
            path.lineTo(a);
            break;
        }
        const QPointF b = *it++;
        path.quadTo(a, b);
    }
    return path;
}

} // namespace

std::array<QRect, 11> landPlaces()
{
    // The same rectangles the client lays its clickable places on, over the picture at (0, 0).
    std::array<QRect, 11> out;
    for (int i = 0; i < ImageMap::kPlaceCount; ++i)
        out[static_cast<size_t>(i)] = ImageMap::placeRect(i, ImageMap::kPictureSize);
    return out;
}

QImage paintLand(int scale)
{
    // The image is kLandWidth × kLandHeight times scale.
    QImage img(kLandWidth * scale, kLandHeight * scale, QImage::Format_RGB32);
    QPainter p(&img);
    // Everything below is drawn in the picture's own pixels; a larger scale only adds detail.
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The fixed seed gives the same land on every run. Every rng call below advances one shared
    // sequence, so adding, removing or reordering a random draw changes all the grass, flowers and
    // trees that come after it.
    QRandomGenerator rng(1978);
    const auto places = landPlaces();

    // sky, far hills, meadow
    QLinearGradient sky(0, 0, 0, 110);
    sky.setColorAt(0, QColor(110, 180, 245));
    sky.setColorAt(1, QColor(200, 230, 255));
    p.fillRect(QRect(0, 0, kLandWidth, kLandHeight), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 150));
    p.drawEllipse(QPointF(90, 40), 26, 26);
    p.setBrush(QColor(255, 220, 80));
    p.drawEllipse(QPointF(90, 40), 20, 20);
    // Three clouds, each made of three ellipses merged into one outline.
    for (QPointF c : {QPointF(260, 30), QPointF(560, 22), QPointF(830, 40)}) {
        QPainterPath cloud;
        cloud.addEllipse(c, 30, 12);
        cloud.addEllipse(c + QPointF(-22, 4), 20, 10);
        cloud.addEllipse(c + QPointF(18, -6), 22, 12);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawPath(cloud.simplified());
    }
    QPainterPath hills;
    hills.moveTo(0, 110);
    hills.cubicTo(120, 40, 260, 60, 380, 90);
    hills.cubicTo(500, 50, 640, 40, 760, 85);
    hills.cubicTo(860, 55, 960, 60, 1020, 80);
    hills.lineTo(1020, 130);
    hills.lineTo(0, 130);
    hills.closeSubpath();
    QLinearGradient hg(0, 50, 0, 130);
    hg.setColorAt(0, QColor(120, 170, 110));
    hg.setColorAt(1, QColor(90, 150, 80));
    p.setBrush(hg);
    p.drawPath(hills);
    QLinearGradient meadow(0, 95, 0, kLandHeight);
    meadow.setColorAt(0, QColor(150, 205, 100));
    meadow.setColorAt(1, QColor(95, 175, 65));
    QPainterPath ground;
    ground.moveTo(0, 112);
    ground.cubicTo(300, 96, 700, 100, 1020, 108);
    ground.lineTo(1020, kLandHeight);
    ground.lineTo(0, kLandHeight);
    ground.closeSubpath();
    p.setBrush(meadow);
    p.drawPath(ground);
    // grass texture
    for (int i = 0; i < 2600; ++i) {
        // 2600 grass blades from y 115 down. Each is a stroke 3 to 5 pixels tall, leaning up to
        // one pixel sideways, in half-transparent greens.
        const qreal x = rng.bounded(kLandWidth);
        const qreal y = 115 + rng.bounded(kLandHeight - 115);
        p.setPen(QPen(
            QColor::fromHsv(85 + rng.bounded(30), 140 + rng.bounded(70), 110 + rng.bounded(80), 110), 1));
        p.drawLine(QPointF(x, y), QPointF(x + rng.bounded(3) - 1, y - 3 - rng.bounded(3)));
    }

    // river with a bridge, and a pond
    const QPainterPath river =
        pathFrom({QPointF(930, 100), QPointF(860, 220), QPointF(900, 330), QPointF(960, 450),
                  QPointF(905, 560), QPointF(850, 680), QPointF(940, 797)});
    // Each water path is stroked three times, widest first: a sandy bank 10 pixels wider, the
    // water, and a lighter middle half as wide. The river's seven points make three curves.
    auto water = [&](const QPainterPath& path, qreal width) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 180, 120), width + 10, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(QPen(QColor(60, 140, 210), width, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(QPen(QColor(120, 190, 240), width * 0.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
    };
    water(river, 34);
    QPainterPath pond;
    pond.addEllipse(QRectF(40, 640, 170, 95));
    p.setPen(QPen(QColor(200, 180, 120), 6));
    QRadialGradient pg(QPointF(110, 680), 100);
    pg.setColorAt(0, QColor(130, 200, 245));
    pg.setColorAt(1, QColor(50, 130, 200));
    p.setBrush(pg);
    p.drawPath(pond);
    // lily pads and a duck
    for (QPointF c : {QPointF(80, 680), QPointF(160, 705), QPointF(120, 715)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 160, 60));
        // Lily pads are pies with a 40-degree notch: start 30 and sweep 320.
        p.drawPie(QRectF(c.x() - 9, c.y() - 6, 18, 12), 30 * 16, 320 * 16);
    }
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QRectF(140, 668, 18, 10));
    p.drawEllipse(QPointF(157, 665), 5, 5);
    p.setBrush(QColor(250, 160, 30));
    p.drawPolygon(QPolygonF({QPointF(161, 664), QPointF(167, 666), QPointF(161, 667)}));

    // paths from the square to every door
    const QPointF square(560, 335);
    std::vector<QPainterPath> roads;
    for (int i = 0; i < 11; ++i) {
        const QRect& r = places[static_cast<size_t>(i)];
        // Each road ends 4 pixels above the middle of its place's bottom edge, where the sign
        // hangs.
        const QPointF doorPoint(r.center().x(), r.bottom() - 4);
        // The midpoint between square and door is pushed 30 pixels left or right by parity, so
        // neighbouring roads bend apart.
        const QPointF mid((square.x() + doorPoint.x()) / 2 + (i % 2 ? 30 : -30),
                          (square.y() + doorPoint.y()) / 2);
        roads.push_back(pathFrom({square, mid, doorPoint}));
    }
    // Three more roads lead to no place: one south from the square, one east across the river, and
    // one starting beside the pond.
    roads.push_back(pathFrom({square, QPointF(540, 600), QPointF(600, 797)}));
    roads.push_back(pathFrom({QPointF(700, 300), QPointF(840, 330), QPointF(1020, 300)}));
    roads.push_back(pathFrom({QPointF(200, 660), QPointF(300, 700), QPointF(420, 760)}));
    // Every road gets its dark 17-pixel edge before any road gets its 13-pixel light surface.
    // Where roads cross or meet at the square, their surfaces therefore join instead of an edge
    // cutting across.
    for (const auto& road : roads) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(180, 150, 95), 17, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(road);
    }
    for (const auto& road : roads) {
        p.setPen(QPen(QColor(235, 215, 165), 13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(road);
    }
    // bridge where the east road meets the river
    p.save();
    // The bridge sits where the east road crosses the river, turned 6 degrees.
    p.translate(896, 318);
    p.rotate(-6);
    p.setPen(QPen(QColor(100, 60, 25), 1.5));
    p.setBrush(QColor(170, 115, 60));
    p.drawRect(QRectF(-34, -10, 68, 20));
    p.setPen(QPen(QColor(120, 75, 35), 1));
    for (int i = -30; i <= 30; i += 6)
        p.drawLine(QPointF(i, -10), QPointF(i, 10));
    p.setPen(QPen(QColor(90, 55, 20), 3));
    p.drawLine(QPointF(-34, -11), QPointF(34, -11));
    p.drawLine(QPointF(-34, 11), QPointF(34, 11));
    p.restore();
    // the square with a fountain
    p.setPen(QPen(QColor(170, 150, 110), 2));
    p.setBrush(QColor(225, 210, 175));
    // The square is a 56 × 30 oval with three inner rings, and the fountain basin and two water
    // arcs sit at its centre.
    p.drawEllipse(square, 56, 30);
    p.setPen(QPen(QColor(190, 170, 130), 1));
    for (int i = 1; i < 4; ++i)
        p.drawEllipse(square, 56 - i * 12, 30 - i * 6.5);
    shadedEllipse(p, QRectF(square.x() - 20, square.y() - 10, 40, 20), QColor(160, 160, 170),
                  QColor(90, 90, 100), 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 170, 240));
    p.drawEllipse(QRectF(square.x() - 16, square.y() - 7, 32, 14));
    p.setPen(QPen(QColor(200, 235, 255), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(square.x() - 12, square.y() - 22, 12, 24), 0, 180 * 16);
    p.drawArc(QRectF(square.x(), square.y() - 22, 12, 24), 0, 180 * 16);

    // flowers and trees keep clear of places, roads and water
    QPainterPathStroker stroker;
    // blocked collects everything that flowers and trees must avoid: a 26-wide band along the
    // river, 18-wide bands along every road, an oval slightly larger than the square, and a box
    // around the pond.
    stroker.setWidth(26);
    QPainterPath blocked = stroker.createStroke(river);
    // Each road's stroker takes its width from a pen of width 18.
    for (const auto& road : roads)
        blocked.addPath(QPainterPathStroker([] {
                            QPen pen;
                            pen.setWidth(18);
                            return pen;
                        }())
                            .createStroke(road));
    blocked.addEllipse(square, 60, 34);
    blocked.addEllipse(QRectF(30, 630, 190, 115));
    // An area is free when it misses every place's rectangle grown by 6 pixels and does not touch
    // blocked.
    auto free = [&](const QRectF& area) {
        for (const QRect& r : places)
            if (area.intersects(QRectF(r).adjusted(-6, -6, 6, 6)))
                return false;
        return !blocked.intersects(area);
    };
    // 500 random tries for flowers below y 125. Tries that land on something are skipped, so fewer
    // than 500 flowers appear.
    for (int i = 0; i < 500; ++i) {
        const QPointF c(rng.bounded(kLandWidth), 125 + rng.bounded(kLandHeight - 130));
        if (!free(QRectF(c.x() - 3, c.y() - 3, 6, 6)))
            continue;
        p.setPen(Qt::NoPen);
        // The hue is one of six steps of 60 degrees.
        p.setBrush(QColor::fromHsv(rng.bounded(6) * 60 % 360, 120 + rng.bounded(100), 255));
        p.drawEllipse(c, 2.2, 2.2);
        p.setBrush(QColor(255, 230, 80));
        p.drawEllipse(c, 0.9, 0.9);
    }
    struct TreeSpot
    {
        QPointF base;
        qreal size;
        int kind;
    };
    std::vector<TreeSpot> trees;
    // Up to 4000 tries to place at most 150 trees.
    for (int attempt = 0; attempt < 4000 && trees.size() < 150; ++attempt) {
        // Sizes run from 26 to 47. The base is kept at least size below y 130 and inside the
        // image.
        const qreal size = 26 + rng.bounded(22);
        const QPointF base(rng.bounded(kLandWidth), 130 + size + rng.bounded(kLandHeight - 130 - int(size)));
        // area is the crown's rough footprint above the base, checked against places, roads and
        // water.
        const QRectF area(base.x() - size * 0.5, base.y() - size * 1.3, size, size * 1.3);
        if (!free(area))
            continue;
        bool clash = false;
        // Two trees clash when their bases are closer than 0.42 of their summed sizes, for example
        // 33.6 pixels for two trees of size 40.
        for (const auto& t : trees)
            if (QLineF(t.base, base).length() < (t.size + size) * 0.42)
                clash = true;
        if (clash)
            continue;
        // a forest on the west edge, lighter groves elsewhere
        const bool west = base.x() < 190;
        // West of x 190 every free spot is kept, which makes a forest. Elsewhere only one in three
        // is kept.
        if (!west && rng.bounded(3) != 0)
            continue;
        // In the forest one tree in three is leafy and the rest are firs. Elsewhere one in four is
        // a fir.
        trees.push_back({base, size, west ? rng.bounded(3) == 0 ? 0 : 1 : (rng.bounded(4) == 0 ? 1 : 0)});
    }
    // Trees higher in the picture are drawn first, so lower, nearer trees overlap them.
    std::sort(trees.begin(), trees.end(),
              [](const TreeSpot& a, const TreeSpot& b) { return a.base.y() < b.base.y(); });
    // tree() draws further random values here, after all positions have been chosen.
    for (const auto& t : trees)
        tree(p, t.base, t.size, t.kind, rng);

    // buildings back to front
    std::array<int, 11> order{};
    for (int i = 0; i < 11; ++i)
        order[static_cast<size_t>(i)] = i;
    // Places are painted in order of their rectangle's bottom edge, back to front, so a building
    // lower in the picture overlaps those behind it.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return places[static_cast<size_t>(a)].bottom() < places[static_cast<size_t>(b)].bottom();
    });
    for (int i : order) {
        const QRect& r = places[static_cast<size_t>(i)];
        // The index is cast to ImageMap::Place, and each enumerator has its own painter.
        switch (static_cast<ImageMap::Place>(i)) {
        case ImageMap::Art:
            artKlub(p, r);
            break;
        case ImageMap::Naboj:
            naboj(p, r);
            break;
        case ImageMap::Tab:
            tabulky(p, r);
            break;
        case ImageMap::Grp:
            grandPrix(p, r);
            break;
        case ImageMap::Chat:
            klabosy(p, r);
            break;
        case ImageMap::Posta:
            posta(p, r);
            break;
        case ImageMap::Bilar:
            bilariada(p, r);
            break;
        case ImageMap::MatB:
            matboj(p, r);
            break;
        case ImageMap::Skola:
            skola(p, r);
            break;
        case ImageMap::ZVN:
            noviny(p, r);
            break;
        case ImageMap::Spol:
            spolocenske(p, r);
            break;
        }
    }
    // the land's name on a banner in the sky
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setBold(true);
    title.setPixelSize(34);
    // The title is drawn last, over the sky and everything else.
    haloText(p, QRectF(0, 16, kLandWidth, 50), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Zorvan"),
             title, QColor(250, 200, 40), QColor(120, 60, 20), 5);
    return img;
}

} // namespace zorvan::art
