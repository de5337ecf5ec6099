/*
 * Paints the creature, the guards and the floor with QPainter. Each figure is drawn into a 100 ×
 * 100 square on an image four times too large, and render shrinks it to a 32-pixel pixmap at the
 * screen's pixel ratio. creaturePicture and guardPicture keep each result in a cache keyed by
 * figure, frame, gaze and mouth, so each combination is painted once. The frame number becomes a
 * phase on one sine cycle that drives feet, bobbing, antennae, baton and badge.
 */
#include "zezurudo_pictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QtMath>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

namespace zorvan::zezurudo {

namespace {

constexpr int kScale = 4; // drawn four times larger, then scaled down smoothly

qreal screenRatio()
{
    // Without a running application the ratio is 1.
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}
constexpr double kPi = 3.14159265358979;

QPixmap render(const std::function<void(QPainter&)>& draw)
{
    // 128 × 128 pixels; the scale maps 100 drawing units onto it, 100 × 1.28 = 128.
    QImage big(32 * kScale, 32 * kScale, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        // The painter lives in its own block so it has finished with big before the image is
        // scaled.
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(kScale * 0.32, kScale * 0.32); // a 100 × 100 drawing square
        draw(p);
    }
    // Kept at the screen's pixels: 32 device-independent pixels, sharp on scaled screens.
    const int side = qCeil(32 * screenRatio());
    // At ratio 1.5 side is 48 and the device ratio 1.5; at 1.1 side rounds up to 36 and the ratio
    // becomes 1.125, so the pixmap stays 32 logical pixels.
    QImage out = big.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.setDevicePixelRatio(side / 32.0);
    return QPixmap::fromImage(out);
}

void shaded(QPainter& p, const QRectF& r, const QColor& base, const QColor& outline, qreal pen)
{
    // The gradient's centre sits up and left, so the ball looks lit: lighter there, base at 55 %,
    // darker at the rim.
    QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3, r.width() * 0.75);
    g.setColorAt(0, base.lighter(150));
    g.setColorAt(0.55, base);
    g.setColorAt(1, base.darker(135));
    p.setBrush(g);
    p.setPen(QPen(outline, pen));
    p.drawEllipse(r);
}

void eyes(QPainter& p, QPointF left, QPointF right, qreal r, int dx, int dy)
{
    for (const QPointF c : {left, right}) {
        p.setPen(QPen(QColor(40, 30, 30), 2.2));
        p.setBrush(Qt::white);
        p.drawEllipse(c, r, r * 1.1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 25, 35));
        // Pupils shift 0.45 of the eye radius towards (dx, dy) and one unit down.
        const QPointF pupil = c + QPointF(dx * r * 0.45, dy * r * 0.45 + 1);
        p.drawEllipse(pupil, r * 0.5, r * 0.55);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(pupil + QPointF(-r * 0.18, -r * 0.22), r * 0.16, r * 0.16);
    }
}

void drawCreature(QPainter& p, int frame, int dx, int dy, bool chewing)
{
    // One full cycle over kFrames frames: frame 2 of 8 is a quarter turn, where the bob reaches
    // its full 2.5 units.
    const double phase = 2 * kPi * frame / kFrames;
    const double bob = std::sin(phase) * 2.5;
    // Feet step in turn.
    p.setPen(QPen(QColor(90, 50, 10), 2.5));
    p.setBrush(QColor(240, 140, 30));
    // The feet take opposite signs of one sine, so one is forward while the other is back.
    p.drawEllipse(QRectF(24 + std::sin(phase) * 5, 84, 20, 12));
    p.drawEllipse(QRectF(56 - std::sin(phase) * 5, 84, 20, 12));
    // Applied after the feet, so only the body above them bobs.
    p.translate(0, bob);
    // Two wobbling antennae with pompons.
    for (int side : {-1, 1}) {
        const double sway = std::sin(phase + side) * 4;
        QPainterPath a;
        a.moveTo(50 + side * 12, 22);
        a.quadTo(50 + side * 18, 8, 50 + side * 22 + sway, 4);
        p.setPen(QPen(QColor(60, 110, 20), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(a);
        shaded(p, QRectF(50 + side * 22 + sway - 6, -2, 12, 12), QColor(255, 90, 120), QColor(140, 20, 50), 1.5);
    }
    // A furry round body.
    QPainterPath fur;
    const int tufts = 18;
    // i runs to tufts inclusive, so the last point repeats the first angle; odd points stand 3.5
    // units out as tufts, and 0.92 flattens the body.
    for (int i = 0; i <= tufts; ++i) {
        const double a = 2 * kPi * i / tufts;
        const double rr = 40 + ((i % 2) ? 3.5 : 0) + std::sin(phase * 2 + i) * 0.8;
        const QPointF pt(50 + std::cos(a) * rr, 55 + std::sin(a) * rr * 0.92);
        if (i == 0)
            fur.moveTo(pt);
        else
            fur.lineTo(pt);
    }
    fur.closeSubpath();
    QRadialGradient body(38, 36, 55);
    body.setColorAt(0, QColor(190, 245, 90));
    body.setColorAt(0.6, QColor(120, 205, 40));
    body.setColorAt(1, QColor(60, 140, 20));
    p.setBrush(body);
    p.setPen(QPen(QColor(40, 90, 10), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(fur);
    // Belly.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 255, 170, 170));
    p.drawEllipse(QRectF(30, 56, 40, 30));
    // Eyes look where it goes.
    const QPointF look(dx * 6, dy * 4);
    eyes(p, QPointF(37, 40) + look, QPointF(63, 40) + look, 9, dx, dy);
    // The mouth chews while it moves.
    const double open = chewing ? (0.5 + 0.5 * std::sin(phase * 2)) : 0.15;
    const QRectF mouth(34 + look.x(), 56 + look.y() * 0.5, 32, 6 + open * 16);
    p.setPen(QPen(QColor(60, 20, 10), 2.5));
    p.setBrush(QColor(120, 20, 30));
    p.drawRoundedRect(mouth, 10, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 110, 130));
    p.drawEllipse(QRectF(mouth.center().x() - 8, mouth.bottom() - 6 - open * 2, 16, 6 + open * 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(mouth.left() + 8, mouth.top() + 1, 5, 4));
    p.drawRect(QRectF(mouth.right() - 13, mouth.top() + 1, 5, 4));
}

// Indexed by guard % 3, so colours repeat every three guards.
const QColor kGuardCoats[3] = {QColor(50, 90, 200), QColor(200, 60, 50), QColor(130, 60, 170)};

void drawGuard(QPainter& p, int guard, int frame, int dx, int dy)
{
    const double phase = 2 * kPi * frame / kFrames;
    const QColor coat = kGuardCoats[guard % 3];
    // Marching boots.
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.setBrush(QColor(45, 40, 40));
    // max(0, ±sin) lifts one boot in each half of the cycle while the other rests.
    p.drawRoundedRect(QRectF(28, 86 - std::max(0.0, std::sin(phase)) * 5, 18, 12), 4, 4);
    p.drawRoundedRect(QRectF(54, 86 - std::max(0.0, -std::sin(phase)) * 5, 18, 12), 4, 4);
    // Coat with buttons and a belt.
    QPainterPath coatPath;
    coatPath.moveTo(24, 90);
    coatPath.quadTo(20, 56, 34, 50);
    coatPath.lineTo(66, 50);
    coatPath.quadTo(80, 56, 76, 90);
    coatPath.closeSubpath();
    QLinearGradient cg(0, 50, 100, 90);
    cg.setColorAt(0, coat.lighter(140));
    cg.setColorAt(1, coat.darker(130));
    p.setBrush(cg);
    p.setPen(QPen(coat.darker(220), 2.5));
    p.drawPath(coatPath);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 20));
    p.drawRect(QRectF(23, 74, 54, 6));
    p.setBrush(QColor(250, 210, 60));
    p.drawRect(QRectF(45, 73, 10, 8));
    p.drawEllipse(QPointF(50, 60), 2.5, 2.5);
    // A swinging baton.
    p.save();
    p.translate(78, 66);
    p.rotate(-30 + std::sin(phase) * 25);
    p.setPen(QPen(QColor(60, 30, 10), 2));
    p.setBrush(QColor(150, 90, 40));
    p.drawRoundedRect(QRectF(-3, -26, 7, 30), 3, 3);
    p.restore();
    // Face with a moustache.
    shaded(p, QRectF(28, 24, 44, 36), QColor(255, 200, 160), QColor(150, 90, 60), 2);
    const QPointF look(dx * 4, dy * 3);
    eyes(p, QPointF(41, 38) + look, QPointF(59, 38) + look, 5.5, dx, dy);
    p.setPen(QPen(QColor(60, 30, 10), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34, 30) + look, QPointF(46, 33) + look); // stern brows
    p.drawLine(QPointF(66, 30) + look, QPointF(54, 33) + look);
    QPainterPath tache;
    tache.moveTo(50, 49);
    tache.quadTo(40, 44, 35, 52);
    tache.quadTo(43, 50, 50, 52);
    tache.quadTo(57, 50, 65, 52);
    tache.quadTo(60, 44, 50, 49);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 45, 20));
    p.drawPath(tache.translated(look.x() * 0.5, 0));
    // Tall cap with a shining badge.
    QPainterPath cap;
    cap.moveTo(26, 28);
    cap.lineTo(30, 4);
    cap.quadTo(50, -4, 70, 4);
    cap.lineTo(74, 28);
    cap.closeSubpath();
    QLinearGradient capFill(0, 0, 0, 30);
    capFill.setColorAt(0, coat.darker(110));
    capFill.setColorAt(1, coat.darker(190));
    p.setBrush(capFill);
    p.setPen(QPen(coat.darker(250), 2));
    p.drawPath(cap);
    p.setBrush(QColor(30, 30, 40));
    p.drawRoundedRect(QRectF(22, 24, 56, 7), 3, 3);
    // The badge's alpha runs 70..250 with the phase, inside 0..255.
    const int shine = 160 + int(std::sin(phase) * 90);
    QRadialGradient badge(50, 14, 8);
    badge.setColorAt(0, QColor(255, 255, 200));
    badge.setColorAt(1, QColor(230, 170, 20, shine));
    p.setBrush(badge);
    p.setPen(QPen(QColor(150, 100, 0), 1.5));
    QPainterPath star;
    // Ten points alternating radius 8 and 3.5, starting straight up at -π/2, make a five-pointed
    // star.
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = (i % 2) ? 3.5 : 8;
        const QPointF pt(50 + std::cos(a) * r, 15 + std::sin(a) * r);
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
}

int key(int a, int b, int dx, int dy, int c)
{
    // Mixed-radix packing, unique while b is 0..7, dx and dy -1..1 and c 0..1: creature frame 3
    // looking right and chewing gives ((3×3+2)×3+1)×2+1 = 69.
    return (((a * 8 + b) * 3 + (dx + 1)) * 3 + (dy + 1)) * 2 + c;
}

} // namespace

QPixmap creaturePicture(int frame, int dx, int dy, bool chewing)
{
    // Not keyed by screen ratio, so a picture keeps the ratio in effect when it was first drawn.
    static QHash<int, QPixmap> cache;
    // Any frame wraps into 0..7, negative ones too: -1 gives 7, 9 gives 1; gaze is clamped to
    // -1..1.
    frame = ((frame % kFrames) + kFrames) % kFrames;
    dx = qBound(-1, dx, 1);
    dy = qBound(-1, dy, 1);
    const int k = key(0, frame, dx, dy, chewing ? 1 : 0);
    auto it = cache.find(k);
    if (it == cache.end())
        it = cache.insert(k, render([&](QPainter& p) { drawCreature(p, frame, dx, dy, chewing); }));
    return it.value();
}

QPixmap guardPicture(int guard, int frame, int dx, int dy)
{
    static QHash<int, QPixmap> cache;
    frame = ((frame % kFrames) + kFrames) % kFrames;
    dx = qBound(-1, dx, 1);
    dy = qBound(-1, dy, 1);
    // The first key part 1..3 comes from guard % 3, the same index that picks the coat, so guards
    // 0 and 3 share pictures.
    const int k = key(guard % 3 + 1, frame, dx, dy, 0);
    auto it = cache.find(k);
    if (it == cache.end())
        it = cache.insert(k, render([&](QPainter& p) { drawGuard(p, guard, frame, dx, dy); }));
    return it.value();
}

QPixmap fieldPicture(int width, int height)
{
    const qreal ratio = screenRatio();
    // Made in device pixels and tagged with the ratio, so the painting below uses logical
    // coordinates.
    QImage img(QSize(width, height) * ratio, QImage::Format_RGB32);
    img.setDevicePixelRatio(ratio);
    img.fill(QColor(255, 255, 204));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Pantry tiles, a shade apart, with soft grout.
    const int tw = 44, th = 34;
    for (int y = 0; y < height; y += th)
        for (int x = 0; x < width; x += tw) {
            // Tiles alternate by column plus row like a checkerboard; at 484 × 408 exactly 11 × 12
            // fit, otherwise the last ones are clipped.
            const bool odd = ((x / tw) + (y / th)) % 2;
            QLinearGradient g(x, y, x + tw, y + th);
            const QColor base = odd ? QColor(252, 246, 190) : QColor(255, 255, 208);
            g.setColorAt(0, base.lighter(103));
            g.setColorAt(1, base.darker(103));
            p.fillRect(QRect(x, y, tw, th), g);
        }
    p.setPen(QPen(QColor(230, 218, 160), 1));
    for (int x = 0; x <= width; x += tw)
        p.drawLine(x, 0, x, height);
    for (int y = 0; y <= height; y += th)
        p.drawLine(0, y, width, y);
    // Crumbs and seeds, always in the same places.
    QRandomGenerator r(1978);
    const QColor crumbs[] = {QColor(220, 170, 90, 150), QColor(200, 130, 60, 120), QColor(170, 200, 90, 120),
                             QColor(240, 150, 150, 110)};
    p.setPen(Qt::NoPen);
    // The fixed seed gives the same crumbs on every call as long as each crumb draws colour, x, y
    // and size in this order.
    for (int i = 0; i < 140; ++i) {
        p.setBrush(crumbs[r.bounded(4)]);
        const QPointF c(r.bounded(width), r.bounded(height));
        const double s = 0.8 + r.bounded(2.0);
        p.drawEllipse(c, s, s * 0.8);
    }
    // A soft shade towards the walls.
    QRadialGradient shade(width / 2.0, height / 2.0, width * 0.75);
    // Clear inside 60 % of the radius, tinting only towards the corners.
    shade.setColorAt(0.6, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(140, 100, 20, 45));
    p.fillRect(QRect(0, 0, width, height), shade);
    return QPixmap::fromImage(img);
}

} // namespace zorvan::zezurudo
