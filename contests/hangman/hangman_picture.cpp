/*
 * Paints the hangman pictures with QPainter alone. PaintScene lays the gallows scene out in the
 * fixed logical size kSceneSize, scales it into the target and draws back to front: sky, hill,
 * gallows, rope, crow, then the figure. It asks PartShown with the misses and allowed count for
 * each part, so the figure grows with the misses. A non-null image in SceneFrames replaces the
 * hand-drawn piece at the rectangle that ScenePartRect or SceneCrowRect gives. PaintSmallGallows
 * draws the same parts as thin outlines sized from a table cell, and both functions save and
 * restore the painter, so callers keep their pen, brush and transform.
 */
#include "hangman_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <functional>

namespace zorvan::hangman {

namespace {

const QColor kInk(45, 32, 28);
const QColor kSkin(255, 214, 170);
const QColor kShirt(214, 58, 52);
const QColor kTrousers(52, 84, 160);
const QColor kShoe(110, 62, 30);
const QColor kWood(150, 98, 52);

// The gradient's centre sits 35% across and 30% down, with a radius of the longer side, so the
// shape looks lit from the upper left: 135% lighter at the centre, 125% darker at the rim.
void shaded(QPainter& p, const QRectF& r, const QColor& base)
{
    QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3, std::max(r.width(), r.height()));
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(1, base.darker(125));
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(g);
    p.drawEllipse(r);
}

void limb(QPainter& p, QPointF a, QPointF b, const QColor& c, qreal width)
{
    p.setPen(QPen(kInk, width + 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void beam(QPainter& p, const QRectF& r)
{
    // The gradient runs across the short side: top to bottom on a lying beam, left to right on a
    // standing one.
    QLinearGradient g(r.topLeft(), r.width() > r.height() ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, kWood.lighter(130));
    g.setColorAt(0.5, kWood);
    g.setColorAt(1, kWood.darker(140));
    p.setPen(QPen(kWood.darker(200), 1.4));
    p.setBrush(g);
    p.drawRoundedRect(r, 2, 2);
    // a little grain
    p.setPen(QPen(QColor(90, 55, 25, 90), 1));
    // The grain stops short of the ends; a standing beam gets two strokes, one either side of
    // centre, overlapping in the middle.
    if (r.width() > r.height()) {
        p.drawLine(QPointF(r.left() + 6, r.center().y() - 1), QPointF(r.right() - 20, r.center().y() - 1));
    } else {
        p.drawLine(QPointF(r.center().x() - 1, r.top() + 10), QPointF(r.center().x() - 1, r.bottom() - 30));
        p.drawLine(QPointF(r.center().x() + 2, r.top() + 60), QPointF(r.center().x() + 2, r.bottom() - 8));
    }
}

void crow(QPainter& p, const QRectF& r)
{
    // sits on the beam, looking at the figure
    const QColor black(35, 35, 45);
    QPainterPath body;
    // Every point is a fraction of r, so the crow scales with its rectangle; the beak reaches 18%
    // of the width past r's right edge and the feet reach 2 below its bottom.
    body.moveTo(r.left() + r.width() * 0.05, r.top() + r.height() * 0.55);
    body.cubicTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.2, r.left() + r.width() * 0.75,
                 r.top() + r.height() * 0.25, r.left() + r.width() * 0.8, r.top() + r.height() * 0.6);
    body.cubicTo(r.left() + r.width() * 0.7, r.bottom() - r.height() * 0.1, r.left() + r.width() * 0.3,
                 r.bottom() - r.height() * 0.05, r.left() + r.width() * 0.05, r.top() + r.height() * 0.55);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(black);
    p.drawPath(body);
    const QRectF head(r.left() + r.width() * 0.6, r.top(), r.width() * 0.34, r.height() * 0.42);
    p.drawEllipse(head);
    QPainterPath beak;
    beak.moveTo(head.right() - 2, head.center().y() - 2);
    beak.lineTo(r.right() + r.width() * 0.18, head.center().y() + 2);
    beak.lineTo(head.right() - 2, head.center().y() + 5);
    p.setBrush(QColor(245, 170, 40));
    p.drawPath(beak);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(head.center().x() + 2, head.center().y() - 2), 2.4, 2.4);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(head.center().x() + 2.6, head.center().y() - 2), 1.2, 1.2);
    // legs gripping the beam
    p.setPen(QPen(QColor(245, 170, 40), 1.6));
    p.drawLine(QPointF(r.left() + r.width() * 0.4, r.bottom() - 4), QPointF(r.left() + r.width() * 0.38, r.bottom() + 2));
    p.drawLine(QPointF(r.left() + r.width() * 0.55, r.bottom() - 4), QPointF(r.left() + r.width() * 0.56, r.bottom() + 2));
}

// The figure's joints in scene coordinates.
constexpr QPointF kHead(140, 84);
constexpr qreal kHeadR = 15;
const QRectF kBody(126, 98, 28, 54);

} // namespace

// Spans x 86 to 116 and y 0 to 20; the crow's feet end at y 22, inside the top beam, which starts
// at y 18.
QRectF SceneCrowRect()
{
    // perched on the beam, between the post and the rope
    return QRectF(86, 0, 30, 20);
}

QRectF ScenePartRect(Part part)
{
    // Only the animated parts have a place, and every other part gets an empty rectangle. Both
    // eyes share one rectangle, 130 to 150 across, which holds the drawn eyes at x 134 and 146,
    // because one frame shows the pair.
    switch (part) {
    case Part::EyeL:
    case Part::EyeR:
        return QRectF(130, 76, 20, 8);
    case Part::Mouth:
        return QRectF(133, 90, 14, 6);
    case Part::HandL:
        return QRectF(104, 140, 12, 12);
    case Part::HandR:
        return QRectF(164, 140, 12, 12);
    case Part::FootL:
        return QRectF(106, 200, 20, 10);
    case Part::FootR:
        return QRectF(154, 200, 20, 10);
    default:
        return {};
    }
}

void PaintScene(QPainter& p, const QRectF& target, int m, int a, const SceneFrames& frames)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // One scale for both axes keeps the proportions, and the translation centres the scaled scene.
    // For the 190 by 247 figure panel both ratios are 0.95, so the offset is zero.
    const qreal scale = std::min(target.width() / kSceneSize.width(), target.height() / kSceneSize.height());
    p.translate(target.center().x() - kSceneSize.width() * scale / 2, target.center().y() - kSceneSize.height() * scale / 2);
    p.scale(scale, scale);
    const QRectF all(QPointF(0, 0), kSceneSize);
    // Anything drawn past the logical edges stays out of the spare margin of the target.
    p.setClipRect(all);

    // sky, sun, a cloud
    QLinearGradient sky(0, 0, 0, kSceneSize.height());
    sky.setColorAt(0, QColor(150, 200, 245));
    sky.setColorAt(0.75, QColor(225, 240, 250));
    p.fillRect(all, sky);
    QRadialGradient sun(QPointF(176, 30), 22);
    sun.setColorAt(0, QColor(255, 245, 170));
    sun.setColorAt(0.6, QColor(255, 215, 80));
    sun.setColorAt(1, QColor(255, 215, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(176, 30), 22, 22);
    p.setBrush(QColor(255, 255, 255, 220));
    for (const QRectF& c : {QRectF(8, 52, 30, 14), QRectF(22, 46, 26, 16), QRectF(36, 53, 24, 12)})
        p.drawEllipse(c);

    // the hill with grass
    QPainterPath hill;
    hill.moveTo(0, 226);
    hill.cubicTo(50, 208, 130, 206, 200, 222);
    hill.lineTo(200, 260);
    hill.lineTo(0, 260);
    hill.closeSubpath();
    QLinearGradient grass(0, 205, 0, 260);
    grass.setColorAt(0, QColor(130, 200, 90));
    grass.setColorAt(1, QColor(70, 140, 50));
    p.setBrush(grass);
    p.setPen(QPen(QColor(60, 120, 40), 1.2));
    p.drawPath(hill);
    p.setPen(QPen(QColor(60, 130, 40), 1.2));
    for (int x = 10; x < 200; x += 17)
        p.drawLine(QPointF(x, 236 + (x % 3) * 4), QPointF(x + 3, 229 + (x % 3) * 4));
    p.setPen(Qt::NoPen);
    for (const QPointF& f : {QPointF(20, 244), QPointF(98, 250), QPointF(180, 242)}) {
        p.setBrush(QColor(240, 110, 160, 220));
        for (const QPointF& petal : {QPointF(-3, 0), QPointF(3, 0), QPointF(0, -3), QPointF(0, 3)})
            p.drawEllipse(f + petal, 2.2, 2.2);
        p.setBrush(QColor(255, 235, 80));
        p.drawEllipse(f, 1.8, 1.8);
    }

    // the gallows: post, beam, brace, the base on the ground
    beam(p, QRectF(26, 226, 60, 9));
    beam(p, QRectF(38, 22, 12, 208));
    beam(p, QRectF(34, 18, 118, 11));
    // the brace from the post up to the beam
    p.save();
    // The brace starts on the post at (44, 76) and turns 45 degrees upward. Its length of 66 ends
    // near (90.7, 29.3), at the underside of the top beam, which ends at y 29.
    p.translate(44, 76);
    p.rotate(-45);
    beam(p, QRectF(0, -4, 66, 8));
    p.restore();
    // the rope and its knot
    p.setPen(QPen(QColor(120, 95, 50), 3.2, Qt::SolidLine, Qt::RoundCap));
    // From the first miss the rope reaches y 70, just inside the top of the head (84 − 15 = 69),
    // and the empty noose is no longer drawn. The pale line over the dark one gives the rope a
    // highlight.
    p.drawLine(QPointF(140, 28), QPointF(140, m >= 1 ? 70 : 58));
    p.setPen(QPen(QColor(200, 170, 100), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(140, 28), QPointF(140, m >= 1 ? 70 : 58));
    if (m < 1) {
        p.setPen(QPen(QColor(150, 120, 60), 2.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(132, 58, 16, 20));
    }

    if (!frames.crow.isNull())
        p.drawImage(SceneCrowRect(), frames.crow);
    else
        crow(p, SceneCrowRect());

    // m and a go unchanged to PartShown for every part, so which parts appear at a given count is
    // decided there alone.
    auto shown = [m, a](Part part) { return PartShown(part, m, a); };
    // legs and arms behind the body
    if (shown(Part::LegL))
        limb(p, QPointF(134, 146), QPointF(118, 202), kTrousers, 7);
    if (shown(Part::LegR))
        limb(p, QPointF(146, 146), QPointF(162, 202), kTrousers, 7);
    if (shown(Part::ArmL))
        limb(p, QPointF(131, 108), QPointF(110, 144), kShirt, 6);
    if (shown(Part::ArmR))
        limb(p, QPointF(149, 108), QPointF(170, 144), kShirt, 6);
    // The body is painted after the limbs so that it covers their upper ends.
    if (shown(Part::Body)) {
        QPainterPath shirt;
        shirt.addRoundedRect(kBody, 12, 14);
        QLinearGradient g(kBody.topLeft(), kBody.topRight());
        g.setColorAt(0, kShirt.lighter(130));
        g.setColorAt(1, kShirt.darker(130));
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(g);
        p.drawPath(shirt);
        // buttons and a belt
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 200));
        for (int k = 0; k < 3; ++k)
            p.drawEllipse(QPointF(140, 110 + k * 11), 1.6, 1.6);
        p.setBrush(QColor(70, 45, 25));
        p.drawRect(QRectF(127, 140, 26, 4));
    }
    // A frame is stretched into the part's scene rectangle; without one, the callback paints the
    // piece by hand.
    auto drawFrameOr = [&p](const QImage& frame, Part part, const std::function<void()>& draw) {
        if (!frame.isNull())
            p.drawImage(ScenePartRect(part), frame);
        else
            draw();
    };
    // Hands and feet come after the limbs so they sit over the limb ends.
    if (shown(Part::FootL))
        drawFrameOr(frames.footL, Part::FootL, [&] { shaded(p, ScenePartRect(Part::FootL), kShoe); });
    if (shown(Part::FootR))
        drawFrameOr(frames.footR, Part::FootR, [&] { shaded(p, ScenePartRect(Part::FootR), kShoe); });
    if (shown(Part::HandL))
        drawFrameOr(frames.handL, Part::HandL, [&] { shaded(p, ScenePartRect(Part::HandL), kSkin); });
    if (shown(Part::HandR))
        drawFrameOr(frames.handR, Part::HandR, [&] { shaded(p, ScenePartRect(Part::HandR), kSkin); });

    if (shown(Part::Head)) {
        // hair, face, ears; the noose round the neck
        shaded(p, QRectF(kHead.x() - kHeadR, kHead.y() - kHeadR, 2 * kHeadR, 2 * kHeadR), kSkin);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 70, 30));
        QPainterPath hair;
        hair.moveTo(kHead.x() - kHeadR + 1, kHead.y() - 4);
        hair.cubicTo(kHead.x() - kHeadR, kHead.y() - kHeadR - 6, kHead.x() + kHeadR, kHead.y() - kHeadR - 6,
                     kHead.x() + kHeadR - 1, kHead.y() - 4);
        hair.cubicTo(kHead.x() + 6, kHead.y() - 12, kHead.x() - 6, kHead.y() - 12, kHead.x() - kHeadR + 1, kHead.y() - 4);
        p.drawPath(hair);
        p.setPen(QPen(QColor(150, 120, 60), 3));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree: starting at 180 and sweeping 180 draws the
        // lower half, the noose under the chin.
        p.drawArc(QRectF(kHead.x() - 8, kHead.y() + kHeadR - 5, 16, 8), 180 * 16, 180 * 16);
    }
    // This is the same test as Puzzle::hanged: with 9 allowed, the tenth miss loses and the drawn
    // eyes become crosses.
    const bool lost = m > a;
    auto eye = [&p, lost](QPointF c) {
        if (lost) {
            p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-2.5, -2.5), c + QPointF(2.5, 2.5));
            p.drawLine(c + QPointF(2.5, -2.5), c + QPointF(-2.5, 2.5));
            return;
        }
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(c, 3.4, 3.8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 160));
        p.drawEllipse(c + QPointF(0.6, 0.8), 1.8, 1.8);
    };
    const bool eyesFramed = !frames.eyes.isNull();
    // One frame covers both eyes and is drawn when either eye is shown, in place of the crosses as
    // well. A lost figure therefore shows crosses only when no eye frame is loaded.
    if (eyesFramed && (shown(Part::EyeL) || shown(Part::EyeR))) {
        p.drawImage(ScenePartRect(Part::EyeL), frames.eyes);
    } else {
        if (shown(Part::EyeL))
            eye(QPointF(134, 80));
        if (shown(Part::EyeR))
            eye(QPointF(146, 80));
    }
    if (shown(Part::Nose)) {
        p.setPen(QPen(QColor(200, 120, 90), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(140, 82), QPointF(141.5, 87));
    }
    if (shown(Part::Mouth))
        drawFrameOr(frames.mouth, Part::Mouth, [&] {
            p.setPen(QPen(QColor(150, 40, 40), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // a frown
            p.drawArc(QRectF(134, 90, 12, 8), 20 * 16, 140 * 16);
        });
    p.restore();
}

void PaintSmallGallows(QPainter& p, const QRect& cell, int n, int a, const QColor& ink)
{
    // L, T, R and B are the cell's edges, with R and B exclusive. u is a tenth of the shorter side
    // and serves as the figure's unit; w is the length of the top beam, and x is the rope, w/10 in
    // from the beam's end. For a 77 by 55 cell at (0, 0): u = 5, w = min(36, 62) = 36 and x = 33,
    // so the head spans y 8 to 18 and the feet 46 to 50, above the base at 52.
    const int L = cell.left(), T = cell.top(), R = cell.left() + cell.width(), B = cell.top() + cell.height();
    const int u = std::min((B - T) / 10, (R - L) / 10);
    const int w = std::min(2 * (B - T) / 3, R - L - 3 * u);
    const int x = L + w - w / 10;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    // One polyline draws the base, the post and the top beam, from the right end of the base round
    // to the beam's end at L + w.
    p.drawPolyline(QPolygon({QPoint(R - 3, B - 3), QPoint(L + 3, B - 3), QPoint(L + 3, T + 3), QPoint(L + w, T + 3)}));
    p.drawLine(x, T + 3, x, T + u + 3);
    p.drawLine(L + 3, T + 2 * u, L + 2 * u, T + 3);
    auto shown = [n, a](Part part) { return PartShown(part, n, a); };
    // Corners arrive exclusive, so the right and bottom are pulled in by one for QRect's inclusive
    // corner.
    auto ellipse = [&p](int l, int t, int r, int b) { p.drawEllipse(QRect(QPoint(l, t), QPoint(r - 1, b - 1))); };
    if (shown(Part::Head))
        ellipse(x - u, T + u + 3, x + u, T + 3 * u + 3);
    if (shown(Part::Body))
        ellipse(x - 2 * u / 3, T + 3 * u + 3, x + 2 * u / 3, T + 6 * u + 6);
    // s mirrors each pair: −1 draws the left part and 1 the right one, from the same offsets
    // around x.
    for (int s : {-1, 1}) {
        const bool left = s < 0;
        if (shown(left ? Part::LegL : Part::LegR))
            p.drawLine(x + s * (u / 2), T + 6 * u - u / 2 + 6, x + s * 2 * u, T + 8 * u + 8);
        if (shown(left ? Part::ArmL : Part::ArmR))
            p.drawLine(x + s * (u / 2), T + 3 * u + u / 2 + 3, x + s * 2 * u, T + (9 * u + 9) / 2);
        // With s negative the two offsets swap order, so min and max keep the left edge before the
        // right.
        if (shown(left ? Part::FootL : Part::FootR))
            ellipse(std::min(x + s * 3 * u, x + s * (2 * u - 3)), T + 8 * u + 6, std::max(x + s * 3 * u, x + s * (2 * u - 3)),
                    T + 8 * u + 10);
        if (shown(left ? Part::HandL : Part::HandR))
            ellipse(std::min(x + s * 7 * u / 3, x + s * 5 * u / 3), T + (9 * u + 9) / 2,
                    std::max(x + s * 7 * u / 3, x + s * 5 * u / 3), T + (9 * u + 9) / 2 + 6);
        if (shown(left ? Part::EyeL : Part::EyeR))
            ellipse(std::min(x + s * 2 * u / 3, x + s * u / 4), T + 3 * u / 2 + 3, std::max(x + s * 2 * u / 3, x + s * u / 4),
                    T + 2 * u + 3);
    }
    if (shown(Part::Nose))
        p.drawLine(x, T + 2 * u, x, T + 5 * u / 2);
    if (shown(Part::Mouth))
        p.drawLine(x - u / 2, T + 8 * u / 3, x + u / 2, T + 8 * u / 3);
    p.restore();
}

} // namespace zorvan::hangman
