/*
 * Paints the two help icons with QPainter onto transparent pixmaps instead of loading image files.
 * Each public function takes a canvas sized for the screen's pixel ratio and scales its painter so
 * that all drawing happens in a fixed 40 by 40 unit square. It then paints its shapes and hands
 * the pixmap to withDisabled. That helper wraps the pixmap in a QIcon and adds a dimmed,
 * crossed-out copy as the Disabled mode, so a disabled button shows the used look with no further
 * code.
 */
#include "quiz_icons.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zorvan::quiz {

namespace {

// Drawn with the screen's pixels so the icons stay sharp on scaled screens.
QPixmap canvas(int size)
{
    // With no application object (qGuiApp null) the ratio falls back to 1; with ratio 2 a size-40
    // pixmap gets 80x80 device pixels but still paints in 40 logical units.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(size, size) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    return pm;
}

QIcon withDisabled(const QPixmap& normal)
{
    QIcon icon(normal);
    // A used help stays visible but dimmed, with a red cross over it.
    QPixmap used = normal;
    QPainter p(&used);
    p.setRenderHint(QPainter::Antialiasing);
    // SourceAtop lays the dark veil only where the icon already has pixels, so the transparent
    // background stays transparent.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // Logical size, matching the painter's coordinates on a pixmap with a device pixel ratio; the
    // pixel size would draw the cross twice too large at ratio 2.
    const QSizeF size = used.deviceIndependentSize();
    p.fillRect(QRectF(QPointF(), size), QColor(40, 40, 60, 150));
    // Back to normal blending so the red cross also covers transparent parts of the icon.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(QColor(220, 30, 30), size.width() / 12.0, Qt::SolidLine, Qt::RoundCap));
    // The margin is 18% of the width: for size 40 the cross runs from 7.2 to 32.8, drawn with a
    // pen 40/12, about 3.3 units wide.
    const qreal m = size.width() * 0.18;
    p.drawLine(QPointF(m, m), QPointF(size.width() - m, size.height() - m));
    p.drawLine(QPointF(size.width() - m, m), QPointF(m, size.height() - m));
    p.end();
    icon.addPixmap(used, QIcon::Disabled);
    return icon;
}

} // namespace

QIcon telephoneIcon(int size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are in a 40-unit square; size 20 gives scale 0.5 and size 80 gives
    // scale 2.
    const qreal s = size / 40.0;
    p.scale(s, s);
    // The body of a desk telephone with its dial.
    QPainterPath body;
    body.moveTo(8, 34);
    body.lineTo(11, 21);
    body.quadTo(20, 17, 29, 21);
    body.lineTo(32, 34);
    body.closeSubpath();
    // Vertical gradient from the body's top (y 17) to its bottom (y 34), light red above and dark
    // red below.
    QLinearGradient g(0, 17, 0, 34);
    g.setColorAt(0, QColor(235, 60, 60));
    g.setColorAt(1, QColor(150, 20, 20));
    p.setPen(QPen(QColor(90, 10, 10), 1.2));
    p.setBrush(g);
    p.drawPath(body);
    p.setBrush(QColor(250, 240, 220));
    p.drawEllipse(QPointF(20, 27), 4.6, 4.6);
    p.setBrush(QColor(90, 10, 10));
    p.drawEllipse(QPointF(20, 27), 1.3, 1.3);
    // The handset lying across the top.
    QPainterPath handset;
    handset.moveTo(4, 15);
    handset.quadTo(4, 8, 11, 8);
    handset.quadTo(20, 5, 29, 8);
    handset.quadTo(36, 8, 36, 15);
    handset.lineTo(30, 16);
    handset.quadTo(29, 12, 26, 12);
    handset.quadTo(20, 11, 14, 12);
    handset.quadTo(11, 12, 10, 16);
    handset.closeSubpath();
    QLinearGradient h(0, 6, 0, 16);
    h.setColorAt(0, QColor(70, 70, 80));
    h.setColorAt(1, QColor(15, 15, 25));
    p.setBrush(h);
    p.setPen(QPen(QColor(0, 0, 0), 1.0));
    p.drawPath(handset);
    p.end();
    return withDisabled(pm);
}

QIcon audienceIcon(int size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 40.0;
    p.scale(s, s);
    // Three people: two at the back, one in front.
    struct Person
    {
        qreal x, y, r;
        QColor shirt;
    };
    // People are drawn in array order, so the front person, listed last, overlaps the two behind.
    const Person people[] = {{11, 15, 4.2, QColor(60, 120, 220)},
                             {29, 15, 4.2, QColor(60, 170, 90)},
                             {20, 19, 5.0, QColor(230, 150, 30)}};
    for (const Person& person : people) {
        QPainterPath shoulders;
        // Shoulders reach 2.1 radii to each side: the front person, r 5 at x 20, spans 9.5 to 30.5
        // and reaches down to y 19 + 19.5 = 38.5.
        const qreal w = person.r * 2.1;
        shoulders.moveTo(person.x - w, person.y + person.r * 3.9);
        shoulders.quadTo(person.x - w, person.y + person.r * 1.3, person.x, person.y + person.r * 1.3);
        shoulders.quadTo(person.x + w, person.y + person.r * 1.3, person.x + w, person.y + person.r * 3.9);
        shoulders.closeSubpath();
        p.setPen(QPen(person.shirt.darker(170), 1.0));
        p.setBrush(person.shirt);
        p.drawPath(shoulders);
        p.setBrush(QColor(250, 215, 180));
        p.setPen(QPen(QColor(150, 100, 70), 0.8));
        p.drawEllipse(QPointF(person.x, person.y), person.r, person.r);
    }
    p.end();
    return withDisabled(pm);
}

} // namespace zorvan::quiz
