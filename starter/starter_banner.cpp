#include "starter_banner.h"

#if defined(ZORVAN_STARTER_HAS_ASSETS) && __has_include("assets/pictures.h")
#include "assets/pictures.h"
#define ZORVAN_STARTER_LAND_PICTURE 1
#endif

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace zorvan {

namespace {

QPainterPath ridge(qreal w, qreal h, qreal base, const QList<QPointF>& peaks)
{
    QPainterPath path(QPointF(0, h));
    path.lineTo(0, base);
    QPointF last(0, base);
    for (const QPointF& p : peaks) {
        const QPointF target(p.x() * w, p.y() * h);
        const qreal mx = (last.x() + target.x()) / 2;
        path.cubicTo(QPointF(mx, last.y()), QPointF(mx, target.y()), target);
        last = target;
    }
    path.lineTo(w, last.y());
    path.lineTo(w, h);
    path.closeSubpath();
    return path;
}

void paintTree(QPainter& p, QPointF foot, qreal height)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(92, 64, 40));
    p.drawRect(QRectF(foot.x() - height * 0.05, foot.y() - height * 0.3, height * 0.1, height * 0.3));
    QRadialGradient crown(foot.x() - height * 0.1, foot.y() - height * 0.75, height * 0.45);
    crown.setColorAt(0, QColor(96, 170, 70));
    crown.setColorAt(1, QColor(34, 96, 40));
    p.setBrush(crown);
    p.drawEllipse(QPointF(foot.x(), foot.y() - height * 0.62), height * 0.3, height * 0.38);
}

void paintCastle(QPainter& p, QPointF foot, qreal s)
{
    QLinearGradient stone(foot.x() - s, 0, foot.x() + s, 0);
    stone.setColorAt(0, QColor(214, 202, 178));
    stone.setColorAt(1, QColor(150, 136, 118));
    p.setPen(QPen(QColor(90, 80, 70), 1));
    p.setBrush(stone);
    // Wall with battlements, two towers with roofs and a flag on the keep.
    QPainterPath wall;
    wall.addRect(QRectF(foot.x() - s * 0.8, foot.y() - s * 0.5, s * 1.6, s * 0.5));
    for (int i = 0; i < 5; ++i)
        wall.addRect(QRectF(foot.x() - s * 0.8 + i * s * 0.36, foot.y() - s * 0.6, s * 0.16, s * 0.1));
    p.drawPath(wall.simplified());
    p.drawRect(QRectF(foot.x() - s * 1.0, foot.y() - s * 0.95, s * 0.34, s * 0.95));
    p.drawRect(QRectF(foot.x() + s * 0.66, foot.y() - s * 0.95, s * 0.34, s * 0.95));
    p.drawRect(QRectF(foot.x() - s * 0.22, foot.y() - s * 1.3, s * 0.44, s * 1.3));
    p.setBrush(QColor(176, 58, 46));
    for (qreal x : {foot.x() - s * 0.83, foot.x() + s * 0.83}) {
        QPolygonF roof({QPointF(x - s * 0.22, foot.y() - s * 0.95), QPointF(x, foot.y() - s * 1.35),
                        QPointF(x + s * 0.22, foot.y() - s * 0.95)});
        p.drawPolygon(roof);
    }
    QPolygonF keepRoof({QPointF(foot.x() - s * 0.3, foot.y() - s * 1.3),
                        QPointF(foot.x(), foot.y() - s * 1.8),
                        QPointF(foot.x() + s * 0.3, foot.y() - s * 1.3)});
    p.drawPolygon(keepRoof);
    p.drawLine(QPointF(foot.x(), foot.y() - s * 1.8), QPointF(foot.x(), foot.y() - s * 2.1));
    p.setBrush(QColor(250, 210, 60));
    p.drawPolygon(
        QPolygonF({QPointF(foot.x(), foot.y() - s * 2.1), QPointF(foot.x() + s * 0.28, foot.y() - s * 2.02),
                   QPointF(foot.x(), foot.y() - s * 1.94)}));
    p.setBrush(QColor(60, 44, 32));
    QPainterPath gate;
    gate.moveTo(foot.x() - s * 0.12, foot.y());
    gate.lineTo(foot.x() - s * 0.12, foot.y() - s * 0.25);
    gate.arcTo(QRectF(foot.x() - s * 0.12, foot.y() - s * 0.37, s * 0.24, s * 0.24), 180, -180);
    gate.lineTo(foot.x() + s * 0.12, foot.y());
    gate.closeSubpath();
    p.drawPath(gate);
    for (qreal x : {foot.x() - s * 0.83, foot.x() + s * 0.83, foot.x()})
        p.drawRect(QRectF(x - s * 0.04, foot.y() - s * (x == foot.x() ? 1.05 : 0.72), s * 0.08, s * 0.14));
}

} // namespace

QPixmap StarterBanner::paint(QSize size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    // Painted with the screen's pixels so edges and the title stay sharp on scaled screens.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, QColor(38, 84, 160));
    sky.setColorAt(0.6, QColor(120, 170, 222));
    sky.setColorAt(1, QColor(250, 214, 160));
    p.fillRect(QRectF(0, 0, w, h), sky);

    QRadialGradient sun(w * 0.8, h * 0.22, h * 0.18);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(0.45, QColor(255, 226, 120));
    sun.setColorAt(1, QColor(255, 226, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(w * 0.8, h * 0.22), h * 0.18, h * 0.18);

    // A few soft clouds; the seed is fixed so the picture is the same on every start.
    QRandomGenerator rng(1978);
    p.setBrush(QColor(255, 255, 255, 170));
    for (const QPointF& cloud : {QPointF(0.06, 0.33), QPointF(0.38, 0.29), QPointF(0.62, 0.06)}) {
        const QPointF at(w * cloud.x(), h * cloud.y());
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(at + QPointF(i * w * 0.025, rng.bounded(6) - 3.0), w * 0.035, h * 0.04);
    }

    QLinearGradient far(0, h * 0.35, 0, h * 0.7);
    far.setColorAt(0, QColor(120, 110, 170));
    far.setColorAt(1, QColor(150, 150, 190));
    p.setBrush(far);
    p.drawPath(ridge(w, h, h * 0.55,
                     {{0.12, 0.38}, {0.25, 0.5}, {0.42, 0.33}, {0.6, 0.52}, {0.78, 0.4}, {1.0, 0.5}}));

    QLinearGradient hills(0, h * 0.5, 0, h);
    hills.setColorAt(0, QColor(126, 190, 84));
    hills.setColorAt(1, QColor(52, 120, 48));
    p.setBrush(hills);
    p.drawPath(ridge(w, h, h * 0.72, {{0.2, 0.62}, {0.45, 0.7}, {0.7, 0.58}, {1.0, 0.68}}));

    QLinearGradient front(0, h * 0.7, 0, h);
    front.setColorAt(0, QColor(88, 160, 62));
    front.setColorAt(1, QColor(30, 90, 36));
    p.setBrush(front);
    p.drawPath(ridge(w, h, h * 0.86, {{0.3, 0.8}, {0.6, 0.9}, {1.0, 0.82}}));

    // A path winding up to the castle.
    QPainterPath road(QPointF(w * 0.45, h));
    road.cubicTo(QPointF(w * 0.35, h * 0.85), QPointF(w * 0.62, h * 0.78), QPointF(w * 0.56, h * 0.62));
    p.setPen(QPen(QColor(214, 190, 140), h * 0.025, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(road);

    paintCastle(p, QPointF(w * 0.56, h * 0.62), h * 0.14);
    for (const QPointF& t : {QPointF(0.1, 0.86), QPointF(0.17, 0.9), QPointF(0.84, 0.84), QPointF(0.9, 0.88),
                             QPointF(0.32, 0.7)})
        paintTree(p, QPointF(w * t.x(), h * t.y()), h * (t.y() > 0.8 ? 0.16 : 0.1));

    QFont font(QStringLiteral("Serif"));
    font.setBold(true);
    font.setPixelSize(int(h * 0.16));
    p.setFont(font);
    const QRectF title(0, h * 0.03, w * 0.6, h * 0.22);
    p.setPen(QColor(20, 30, 60, 150));
    p.drawText(title.translated(2, 2), Qt::AlignCenter, QStringLiteral("Zorvan"));
    p.setPen(QColor(255, 236, 150));
    p.drawText(title, Qt::AlignCenter, QStringLiteral("Zorvan"));
    return pixmap;
}

QPixmap StarterBanner::picture(QSize size)
{
#ifdef ZORVAN_STARTER_LAND_PICTURE
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QPixmap land = zorvan::landPicture(ratio);
    if (!land.isNull()) {
        // Scaled to cover the window, keeping its proportions; the overhang is cut evenly.
        const QSize pixels = size * ratio;
        const QPixmap scaled = land.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPixmap cut = scaled.copy((scaled.width() - pixels.width()) / 2, (scaled.height() - pixels.height()) / 2,
                                  pixels.width(), pixels.height());
        cut.setDevicePixelRatio(ratio);
        return cut;
    }
#endif
    return paint(size);
}

QIcon StarterBanner::icon()
{
#ifdef ZORVAN_STARTER_LAND_PICTURE
    const QIcon starter = zorvan::starterIcon();
    if (!starter.isNull())
        return starter;
#endif
    return QIcon(paint(QSize(64, 64)));
}

} // namespace zorvan
