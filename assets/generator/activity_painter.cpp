#include "activity_painter.h"

#include "member_painter.h"
#include "paint_kit.h"

#include <QPainterPath>

#include <cmath>

namespace zorvan::art {

namespace {

const QColor kInk(40, 30, 30);

void tile(QPainter& p, const QColor& c)
{
    QLinearGradient g(0, 0, 0, 100);
    g.setColorAt(0, lighter(c, 40));
    g.setColorAt(1, darker(c, 10));
    p.setPen(QPen(darker(c, 40), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(3, 3, 94, 94), 20, 20);
    QPainterPath gloss;
    gloss.moveTo(8, 40);
    gloss.cubicTo(8, 10, 20, 8, 50, 8);
    gloss.cubicTo(80, 8, 92, 10, 92, 30);
    gloss.cubicTo(60, 26, 30, 30, 8, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(gloss);
}

QPainterPath roundRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void gomoku(QPainter& p)
{
    tile(p, QColor(240, 220, 160));
    p.setPen(QPen(QColor(120, 90, 50), 2));
    for (int i = 0; i < 5; ++i) {
        p.drawLine(QPointF(18 + i * 16, 14), QPointF(18 + i * 16, 86));
        p.drawLine(QPointF(14, 18 + i * 16), QPointF(86, 18 + i * 16));
    }
    p.setPen(QPen(QColor(210, 40, 40), 6, Qt::SolidLine, Qt::RoundCap));
    for (QPointF c : {QPointF(26, 26), QPointF(42, 42), QPointF(58, 58)}) {
        p.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
        p.drawLine(c + QPointF(6, -6), c + QPointF(-6, 6));
    }
    p.setPen(QPen(QColor(30, 70, 200), 5.5));
    p.setBrush(Qt::NoBrush);
    for (QPointF c : {QPointF(74, 26), QPointF(58, 26), QPointF(26, 74)})
        p.drawEllipse(c, 6.5, 6.5);
}

void pentamino(QPainter& p)
{
    tile(p, QColor(200, 230, 250));
    const QColor colors[] = {QColor(240, 80, 80), QColor(80, 180, 90), QColor(250, 200, 50),
                             QColor(90, 130, 230)};
    const int shapes[4][5][2] = {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}},
                                 {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3}},
                                 {{0, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 3}},
                                 {{1, 3}, {1, 4}, {2, 4}, {3, 4}, {0, 4}}};
    for (int s = 0; s < 4; ++s) {
        for (const auto& cell : shapes[s]) {
            const QRectF r(14 + cell[0] * 18, 8 + cell[1] * 17, 17, 16);
            shadedPath(p, roundRect(r, 3), colors[s], darker(colors[s], 45), 1.5);
        }
    }
}

void raceCar(QPainter& p, const QColor& body)
{
    QPainterPath car;
    car.moveTo(10, 62);
    car.lineTo(14, 50);
    car.lineTo(36, 46);
    car.lineTo(46, 34);
    car.lineTo(62, 34);
    car.lineTo(66, 46);
    car.lineTo(88, 48);
    car.lineTo(92, 62);
    car.closeSubpath();
    shadedPath(p, car, body, darker(body, 50), 2);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(170, 220, 250));
    p.drawRoundedRect(QRectF(48, 37, 12, 9), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(74, 54), 6, 5);
    p.setPen(QPen(kInk, 1.2));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(9);
    p.setFont(f);
    p.drawText(QRectF(68, 49, 12, 10), Qt::AlignCenter, QStringLiteral("1"));
    for (qreal x : {26.0, 76.0}) {
        shadedEllipse(p, QRectF(x - 10, 54, 20, 20), QColor(50, 50, 55), QColor(10, 10, 10), 2);
        p.setBrush(QColor(200, 200, 210));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(x, 64), 4, 4);
    }
}

void formule(QPainter& p)
{
    tile(p, QColor(150, 210, 120));
    // checkered flag
    p.setPen(QPen(QColor(90, 70, 50), 2));
    p.drawLine(QPointF(20, 10), QPointF(20, 44));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) {
            p.setPen(Qt::NoPen);
            p.setBrush((r + c) % 2 ? QColor(30, 30, 30) : QColor(250, 250, 250));
            p.drawRect(QRectF(21 + c * 6, 11 + r * 6, 6, 6));
        }
    raceCar(p, QColor(225, 40, 40));
}

void reversi(QPainter& p)
{
    tile(p, QColor(40, 150, 80));
    p.setPen(QPen(QColor(10, 80, 40), 1.6));
    for (int i = 0; i <= 4; ++i) {
        p.drawLine(QPointF(14 + i * 18, 14), QPointF(14 + i * 18, 86));
        p.drawLine(QPointF(14, 14 + i * 18), QPointF(86, 14 + i * 18));
    }
    const int disks[][3] = {{1, 1, 0}, {2, 1, 1}, {1, 2, 1}, {2, 2, 0}, {3, 2, 1}, {0, 1, 0}, {2, 3, 0}};
    for (const auto& d : disks) {
        const QRectF r(16 + d[0] * 18, 16 + d[1] * 18, 14, 14);
        shadedEllipse(p, r, d[2] ? QColor(245, 245, 245) : QColor(40, 40, 45), QColor(10, 10, 10), 1.2);
    }
}

void sausage(QPainter& p, QPointF a, QPointF b, const QColor& c)
{
    p.setPen(QPen(darker(c, 50), 15, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(c, 11, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(lighter(c, 45), 3, Qt::SolidLine, Qt::RoundCap));
    const QPointF off(-1.5, -2.5);
    p.drawLine(a + off + (b - a) * 0.1, b + off - (b - a) * 0.1);
}

void klobasky(QPainter& p)
{
    tile(p, QColor(250, 230, 190));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 90, 60));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            p.drawEllipse(QPointF(20 + c * 20, 20 + r * 20), 3, 3);
    sausage(p, QPointF(20, 20), QPointF(60, 20), QColor(200, 70, 50));
    sausage(p, QPointF(40, 40), QPointF(40, 80), QColor(190, 100, 50));
    sausage(p, QPointF(60, 60), QPointF(80, 80), QColor(210, 80, 60));
}

void hexagon(QPainter& p, QPointF c, qreal r, const QColor& col)
{
    QPainterPath h;
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI / 6 + i * M_PI / 3;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            h.moveTo(pt);
        else
            h.lineTo(pt);
    }
    h.closeSubpath();
    shadedPath(p, h, col, darker(col, 45), 1.6);
}

void hexamino(QPainter& p)
{
    tile(p, QColor(230, 210, 250));
    const qreal r = 13;
    const qreal w = r * std::sqrt(3.0);
    const QColor cols[] = {QColor(250, 150, 40), QColor(250, 150, 40), QColor(60, 170, 230),
                           QColor(60, 170, 230), QColor(250, 150, 40), QColor(60, 170, 230),
                           QColor(240, 90, 120)};
    const QPointF centres[] = {QPointF(50 - w, 30),     QPointF(50, 30),         QPointF(50 + w, 30),
                               QPointF(50 - w / 2, 50), QPointF(50 + w / 2, 50), QPointF(50, 70),
                               QPointF(50 - w, 70)};
    for (int i = 0; i < 7; ++i)
        hexagon(p, centres[i], r, cols[i]);
}

void typing(QPainter& p)
{
    tile(p, QColor(180, 215, 240));
    QPainterPath board;
    board.addRoundedRect(QRectF(10, 48, 80, 38), 6, 6);
    shadedPath(p, board, QColor(90, 95, 110), QColor(30, 30, 40), 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 7 - (r == 2 ? 2 : 0); ++c) {
            const QRectF k(15 + c * 10.5 + (r == 2 ? 10 : r * 3), 52 + r * 10.5, 8.5, 8.5);
            shadedPath(p, roundRect(k, 2), QColor(240, 240, 245), QColor(90, 90, 100), 1);
        }
    // a woodpecker pecking at the keys
    QPainterPath bird;
    bird.addEllipse(QRectF(50, 12, 26, 26));
    shadedPath(p, bird, QColor(40, 40, 45), QColor(0, 0, 0), 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 40));
    p.drawPie(QRectF(52, 10, 22, 18), 0, 180 * 16);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(58, 24), 4, 4);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(57.5, 24), 2, 2);
    QPainterPath beak;
    beak.moveTo(52, 26);
    beak.lineTo(34, 38);
    beak.lineTo(53, 31);
    beak.closeSubpath();
    shadedPath(p, beak, QColor(250, 190, 60), QColor(150, 100, 0), 1.2);
}

void mind(QPainter& p)
{
    tile(p, QColor(170, 120, 80));
    QPainterPath board;
    board.addRoundedRect(QRectF(14, 10, 72, 80), 8, 8);
    shadedPath(p, board, QColor(110, 70, 40), QColor(60, 35, 15), 2);
    const QColor pegs[] = {QColor(230, 50, 50),  QColor(60, 170, 60),  QColor(50, 110, 230),
                           QColor(250, 210, 40), QColor(240, 130, 30), QColor(180, 80, 200)};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            shadedEllipse(p, QRectF(20 + c * 13, 16 + r * 19, 11, 11), pegs[(r * 3 + c * 5 + r * c) % 6],
                          QColor(30, 20, 10), 1);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            shadedEllipse(p, QRectF(73 + (k % 2) * 6, 17 + r * 19 + (k / 2) * 6, 5, 5),
                          (k + r) % 3 ? QColor(250, 250, 250) : QColor(20, 20, 20), QColor(0, 0, 0), 0.6);
}

void apple(QPainter& p, const QRectF& r, bool wormy)
{
    QPainterPath body;
    const qreal x = r.left();
    const qreal y = r.top();
    const qreal w = r.width();
    const qreal h = r.height();
    body.moveTo(x + w * 0.5, y + h * 0.22);
    body.cubicTo(x + w * 0.9, y - h * 0.02, x + w * 1.08, y + h * 0.6, x + w * 0.72, y + h * 0.95);
    body.cubicTo(x + w * 0.62, y + h * 1.02, x + w * 0.55, y + h * 0.95, x + w * 0.5, y + h * 0.93);
    body.cubicTo(x + w * 0.45, y + h * 0.95, x + w * 0.38, y + h * 1.02, x + w * 0.28, y + h * 0.95);
    body.cubicTo(x - w * 0.08, y + h * 0.6, x + w * 0.1, y - h * 0.02, x + w * 0.5, y + h * 0.22);
    const QColor c = wormy ? QColor(170, 160, 60) : QColor(225, 30, 40);
    shadedPath(p, body, c, darker(c, 55), w * 0.05);
    p.setPen(QPen(QColor(100, 60, 20), w * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x + w * 0.5, y + h * 0.24), QPointF(x + w * 0.56, y + h * 0.02));
    QPainterPath leaf;
    leaf.moveTo(x + w * 0.55, y + h * 0.1);
    leaf.quadTo(x + w * 0.75, y - h * 0.08, x + w * 0.9, y + h * 0.06);
    leaf.quadTo(x + w * 0.72, y + h * 0.2, x + w * 0.55, y + h * 0.1);
    shadedPath(p, leaf, QColor(70, 180, 60), QColor(30, 90, 20), w * 0.03);
    if (!wormy) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 190));
        p.drawEllipse(QRectF(x + w * 0.24, y + h * 0.34, w * 0.14, h * 0.22));
        return;
    }
    // brown bruise, a hole and the worm peeking out
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 80, 30, 160));
    p.drawEllipse(QRectF(x + w * 0.2, y + h * 0.55, w * 0.25, h * 0.2));
    p.setBrush(QColor(60, 35, 10));
    p.drawEllipse(QRectF(x + w * 0.52, y + h * 0.42, w * 0.2, h * 0.2));
    QPainterPath worm;
    worm.moveTo(x + w * 0.62, y + h * 0.52);
    worm.cubicTo(x + w * 0.8, y + h * 0.3, x + w * 1.02, y + h * 0.5, x + w * 0.92, y + h * 0.28);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 40, 20), w * 0.18, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(worm);
    p.setPen(QPen(QColor(250, 150, 170), w * 0.13, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(worm);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(x + w * 0.93, y + h * 0.27), w * 0.03, w * 0.03);
}

void zezurudo(QPainter& p)
{
    tile(p, QColor(200, 240, 170));
    apple(p, QRectF(58, 40, 32, 34), false);
    // round green muncher with an open mouth heading for the apple
    QPainterPath body;
    body.moveTo(36, 58);
    body.arcTo(QRectF(8, 30, 56, 56), 30, 300);
    body.closeSubpath();
    shadedPath(p, body, QColor(120, 210, 70), QColor(40, 100, 20), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(36, 42), 6, 6);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(37.5, 42), 3, 3);
}

void guess(QPainter& p)
{
    tile(p, QColor(250, 220, 240));
    // thinking head in profile
    shadedEllipse(p, QRectF(12, 44, 44, 46), QColor(255, 215, 185), QColor(150, 100, 70), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 70, 40));
    p.drawChord(QRectF(12, 42, 44, 40), 20 * 16, 150 * 16);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(42, 64), 3, 3.5);
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(34, 70, 14, 8), 200 * 16, 120 * 16);
    // thought bubble
    p.setPen(QPen(QColor(120, 120, 150), 1.8));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(56, 44), 3, 3);
    p.drawEllipse(QPointF(62, 36), 4.5, 4.5);
    QPainterPath cloud;
    for (QPointF c : {QPointF(66, 20), QPointF(78, 18), QPointF(86, 28), QPointF(74, 30), QPointF(62, 28)})
        cloud.addEllipse(c, 10, 9);
    p.drawPath(cloud.simplified());
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(QColor(200, 40, 120));
    p.drawText(QRectF(60, 12, 26, 24), Qt::AlignCenter, QStringLiteral("?"));
}

void hangman(QPainter& p)
{
    tile(p, QColor(190, 225, 250));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 180, 80));
    p.drawChord(QRectF(4, 78, 92, 30), 0, 180 * 16);
    p.setPen(QPen(QColor(120, 80, 40), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 86), QPointF(24, 16));
    p.drawLine(QPointF(24, 16), QPointF(66, 16));
    p.drawLine(QPointF(24, 32), QPointF(38, 16));
    p.setPen(QPen(QColor(200, 170, 110), 2));
    p.drawLine(QPointF(66, 16), QPointF(66, 28));
    // a cheerful stick figure still standing on the ground, letters below
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    shadedEllipse(p, QRectF(58, 28, 16, 16), QColor(255, 225, 100), kInk, 2);
    p.drawLine(QPointF(66, 44), QPointF(66, 62));
    p.drawLine(QPointF(66, 50), QPointF(56, 42));
    p.drawLine(QPointF(66, 50), QPointF(76, 42));
    p.drawLine(QPointF(66, 62), QPointF(58, 76));
    p.drawLine(QPointF(66, 62), QPointF(74, 76));
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(30, 82, 66, 14), Qt::AlignCenter, QStringLiteral("A _ _ A"));
}

void trophy(QPainter& p)
{
    tile(p, QColor(120, 170, 240));
    QPainterPath cup;
    cup.moveTo(28, 16);
    cup.lineTo(72, 16);
    cup.cubicTo(72, 46, 62, 56, 54, 58);
    cup.lineTo(54, 70);
    cup.lineTo(64, 76);
    cup.lineTo(36, 76);
    cup.lineTo(46, 70);
    cup.lineTo(46, 58);
    cup.cubicTo(38, 56, 28, 46, 28, 16);
    const QColor gold(250, 200, 40);
    p.setPen(QPen(QColor(170, 120, 0), 5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(16, 20, 20, 22), 90 * 16, 180 * 16);
    p.drawArc(QRectF(64, 20, 20, 22), 270 * 16, 180 * 16);
    shadedPath(p, cup, gold, QColor(150, 100, 0), 2);
    shadedPath(p, roundRect(QRectF(30, 76, 40, 10), 2), QColor(140, 80, 40), QColor(70, 40, 10), 1.6);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(QColor(170, 110, 0));
    p.drawText(QRectF(28, 18, 44, 28), Qt::AlignCenter, QStringLiteral("1"));
}

void tables(QPainter& p)
{
    tile(p, QColor(245, 245, 250));
    p.setPen(QPen(QColor(120, 120, 130), 1));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(14, 24 + i * 18), QPointF(88, 24 + i * 18));
    const QColor cols[] = {QColor(240, 80, 70), QColor(250, 180, 40), QColor(80, 180, 80),
                           QColor(70, 130, 230)};
    const int heights[] = {40, 62, 30, 52};
    for (int i = 0; i < 4; ++i) {
        const QRectF bar(18 + i * 18, 80 - heights[i], 13, heights[i]);
        shadedPath(p, roundRect(bar, 2), cols[i], darker(cols[i], 45), 1.5);
    }
    p.setPen(QPen(kInk, 2.5));
    p.drawLine(QPointF(12, 80), QPointF(90, 80));
}

void portal(QPainter& p)
{
    tile(p, QColor(170, 220, 250));
    shadedEllipse(p, QRectF(18, 24, 64, 64), QColor(60, 140, 230), QColor(20, 60, 130), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 190, 80));
    QPainterPath land;
    land.moveTo(30, 40);
    land.cubicTo(44, 32, 50, 48, 44, 58);
    land.cubicTo(38, 70, 26, 60, 30, 40);
    land.moveTo(58, 52);
    land.cubicTo(72, 44, 80, 60, 72, 72);
    land.cubicTo(62, 80, 52, 66, 58, 52);
    p.drawPath(land);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(34, 24, 32, 64));
    p.drawLine(QPointF(18, 56), QPointF(82, 56));
    // school cap on top
    QPainterPath cap;
    cap.moveTo(50, 8);
    cap.lineTo(80, 20);
    cap.lineTo(50, 32);
    cap.lineTo(20, 20);
    cap.closeSubpath();
    shadedPath(p, cap, QColor(50, 50, 60), QColor(10, 10, 10), 1.6);
    p.setPen(QPen(QColor(250, 200, 40), 2));
    p.drawLine(QPointF(50, 20), QPointF(74, 26));
    p.drawLine(QPointF(74, 26), QPointF(74, 38));
}

void milionar(QPainter& p)
{
    tile(p, QColor(60, 40, 140));
    for (int i = 0; i < 4; ++i) {
        const QRectF coin(14 + i * 6, 62 - i * 8, 36, 14);
        shadedEllipse(p, coin, QColor(250, 200, 50), QColor(150, 100, 0), 1.6);
    }
    shadedEllipse(p, QRectF(46, 16, 42, 42), QColor(250, 205, 50), QColor(150, 100, 0), 2);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(28);
    p.setFont(f);
    p.setPen(QColor(160, 100, 0));
    p.drawText(QRectF(46, 16, 42, 42), Qt::AlignCenter, QStringLiteral("?"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    for (QPointF s : {QPointF(20, 20), QPointF(34, 34), QPointF(86, 74)})
        p.drawEllipse(s, 2.2, 2.2);
}

void creator(QPainter& p)
{
    tile(p, QColor(250, 200, 120));
    QPainterPath page;
    page.moveTo(18, 12);
    page.lineTo(62, 12);
    page.lineTo(76, 26);
    page.lineTo(76, 88);
    page.lineTo(18, 88);
    page.closeSubpath();
    shadedPath(p, page, QColor(252, 252, 248), QColor(120, 120, 120), 1.6);
    p.setPen(QPen(QColor(120, 150, 200), 2));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(26, 36 + i * 10), QPointF(66, 36 + i * 10));
    shadedPath(p, roundRect(QRectF(26, 72, 20, 10), 2), QColor(240, 100, 100), QColor(150, 40, 40), 1);
    // pencil across the page
    p.save();
    p.translate(62, 58);
    p.rotate(-45);
    shadedPath(p, roundRect(QRectF(-6, -34, 12, 46), 1.5), QColor(250, 190, 40), QColor(150, 100, 0), 1.5);
    shadedPath(p, roundRect(QRectF(-6, -40, 12, 8), 2), QColor(240, 140, 160), QColor(150, 60, 80), 1.2);
    QPainterPath tip;
    tip.moveTo(-6, 12);
    tip.lineTo(6, 12);
    tip.lineTo(0, 24);
    tip.closeSubpath();
    shadedPath(p, tip, QColor(240, 210, 170), QColor(120, 90, 50), 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(-2, 20), QPointF(2, 20), QPointF(0, 24)}));
    p.restore();
}

void ruby(QPainter& p)
{
    tile(p, QColor(250, 225, 230));
    const QPointF pts[] = {QPointF(22, 36), QPointF(36, 18), QPointF(64, 18), QPointF(78, 36),
                           QPointF(50, 86)};
    QPainterPath gem;
    gem.moveTo(pts[0]);
    for (int i = 1; i < 5; ++i)
        gem.lineTo(pts[i]);
    gem.closeSubpath();
    shadedPath(p, gem, QColor(220, 20, 60), QColor(110, 0, 20), 2);
    p.setPen(QPen(QColor(255, 150, 170), 1.5));
    p.drawLine(QPointF(22, 36), QPointF(78, 36));
    p.drawLine(QPointF(36, 18), QPointF(42, 36));
    p.drawLine(QPointF(64, 18), QPointF(58, 36));
    p.drawLine(QPointF(42, 36), QPointF(50, 86));
    p.drawLine(QPointF(58, 36), QPointF(50, 86));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawPolygon(QPolygonF({QPointF(38, 22), QPointF(46, 22), QPointF(40, 32)}));
}

void voting(QPainter& p)
{
    tile(p, QColor(200, 230, 200));
    // ballot going into the box
    p.save();
    p.translate(50, 30);
    p.rotate(-8);
    shadedPath(p, roundRect(QRectF(-16, -22, 32, 36), 2), QColor(255, 255, 250), QColor(120, 120, 120), 1.5);
    p.setPen(QPen(QColor(30, 150, 50), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(-8, -6), QPointF(-2, 2), QPointF(10, -14)}));
    p.restore();
    QPainterPath box;
    box.addRoundedRect(QRectF(16, 44, 68, 44), 4, 4);
    shadedPath(p, box, QColor(70, 120, 210), QColor(20, 50, 120), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 40, 90));
    p.drawRoundedRect(QRectF(32, 48, 36, 5), 2, 2);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(12);
    haloText(p, QRectF(16, 58, 68, 26), Qt::AlignCenter, QStringLiteral("HLAS"), f, Qt::white,
             QColor(20, 50, 120), 2);
}

} // namespace

void drawActivity(QPainter& p, Activity activity)
{
    switch (activity) {
    case Activity::Gomoku:
        gomoku(p);
        break;
    case Activity::Trax:
        tile(p, QColor(250, 220, 200));
        p.save();
        p.translate(14, 14);
        p.scale(0.36, 0.36);
        drawTraxTile(p, 0);
        p.translate(100, 0);
        drawTraxTile(p, 4);
        p.translate(-100, 100);
        drawTraxTile(p, 2);
        p.translate(100, 0);
        drawTraxTile(p, 1);
        p.restore();
        break;
    case Activity::Chess: {
        tile(p, QColor(236, 218, 147));
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(141, 118, 24));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if ((r + c) % 2)
                    p.drawRect(QRectF(10 + c * 20, 10 + r * 20, 20, 20));
        p.translate(8, 6);
        p.scale(0.84, 0.84);
        drawChessPiece(p, 1);
        p.restore();
        break;
    }
    case Activity::Pentamino:
        pentamino(p);
        break;
    case Activity::Formule:
        formule(p);
        break;
    case Activity::Reversi:
        reversi(p);
        break;
    case Activity::Klobasky:
        klobasky(p);
        break;
    case Activity::Hexamino:
        hexamino(p);
        break;
    case Activity::TypingTest:
        typing(p);
        break;
    case Activity::Mind:
        mind(p);
        break;
    case Activity::Zezurudo:
        zezurudo(p);
        break;
    case Activity::GuessThought:
        guess(p);
        break;
    case Activity::Hangman:
        hangman(p);
        break;
    case Activity::Zorboj:
        trophy(p);
        break;
    case Activity::ResultTables:
        tables(p);
        break;
    case Activity::DerawirazWeb:
        portal(p);
        break;
    case Activity::Milionar:
        milionar(p);
        break;
    case Activity::Creator:
        creator(p);
        break;
    case Activity::RoreZizaz:
        ruby(p);
        break;
    case Activity::Voting:
        voting(p);
        break;
    }
}

void drawApple(QPainter& p, const QRectF& r, bool wormy)
{
    apple(p, r, wormy);
}

} // namespace zorvan::art
