/*
 * Paints the two program icons into a 100 × 100 square. Each is a gradient badge with a large
 * shaded letter: the client icon adds a hill clipped inside the badge, and the starter icon adds
 * an arrow.
 */
#include "icon_painter.h"

#include "paint_kit.h"

#include <QPainterPath>

namespace zorvan::art {

namespace {

void badge(QPainter& p, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(0, 0, 0, 100);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(darker(bottom, 45), 3));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 94, 94));
}

void letterZ(QPainter& p, const QRectF& r)
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setBold(true);
    // The letter's pixel size equals the rectangle's height, so the rectangle alone sets how big
    // the letter is.
    f.setPixelSize(int(r.height()));
    haloText(p, r, Qt::AlignCenter, QStringLiteral("Z"), f, QColor(255, 205, 40), QColor(110, 50, 10), 4);
}

} // namespace

void drawClientIcon(QPainter& p)
{
    badge(p, QColor(130, 200, 250), QColor(60, 150, 230));
    p.save();
    QPainterPath clip;
    // The clip circle, 4.5..95.5, is the inner edge of the badge's 3-pixel outline drawn around
    // 3..97, so the hill fills the badge without covering its rim. Restoring before the letter
    // leaves the letter unclipped.
    clip.addEllipse(QRectF(4.5, 4.5, 91, 91));
    p.setClipPath(clip);
    // green hill with a little tower: the land seen from afar
    QPainterPath hill;
    hill.moveTo(0, 72);
    hill.cubicTo(30, 52, 70, 52, 100, 70);
    hill.lineTo(100, 100);
    hill.lineTo(0, 100);
    hill.closeSubpath();
    shadedPath(p, hill, QColor(110, 200, 80), QColor(40, 110, 30), 0);
    p.restore();
    letterZ(p, QRectF(20, 10, 60, 66));
    p.setPen(QPen(QColor(255, 255, 255, 110), 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(12, 10, 76, 70), 40 * 16, 100 * 16);
}

void drawStarterIcon(QPainter& p)
{
    badge(p, QColor(255, 190, 90), QColor(230, 110, 40));
    letterZ(p, QRectF(10, 14, 56, 62));
    // a green "go" arrow
    QPainterPath arrow;
    arrow.moveTo(52, 56);
    arrow.lineTo(72, 56);
    arrow.lineTo(72, 44);
    arrow.lineTo(94, 66);
    arrow.lineTo(72, 88);
    arrow.lineTo(72, 76);
    arrow.lineTo(52, 76);
    arrow.closeSubpath();
    shadedPath(p, arrow, QColor(70, 200, 70), QColor(20, 90, 20), 2.5);
}

} // namespace zorvan::art
