/*
 * Paints the member pictures in a 100 by 100 unit frame, and drawMemberPicture chooses the kind of
 * picture from the number: a trax tile, a chess piece, an activity picture, or a cartoon kid or
 * animal. A character number is spread over the 25 kinds, and its colours come from a random
 * generator seeded with that number, so the same number always gives the same picture. Kids and
 * animals are built from shared helpers (card, eyes, mouth, cheeks, ears, snout) called back to
 * front, so each later call paints over the earlier ones. The helpers share only kInk and the
 * painter, and each one sets its own pen and brush before it draws.
 */
#include "member_painter.h"

#include "activity_painter.h"
#include "assets/activity_catalog.h"
#include "paint_kit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRandomGenerator>

#include <array>
#include <cmath>

namespace zorvan::art {

namespace {

// Dark outline and pupil colour used by the eye, mouth and whisker-free nose helpers and by kid
// outlines.
const QColor kInk(40, 30, 30);

// The order matters: drawCharacter picks a kind as (ordinal * 11) % Count, so reordering or
// inserting kinds changes the picture of every character number. Count must stay last because it
// is the number of kinds.
enum class Kind
{
    KidShort,
    KidPigtails,
    Cat,
    Dog,
    Bear,
    Rabbit,
    KidCap,
    Frog,
    Owl,
    Fox,
    KidBow,
    Pig,
    Panda,
    Mouse,
    KidCurly,
    Lion,
    Penguin,
    Robot,
    Alien,
    Chick,
    Monkey,
    Koala,
    KidSpiky,
    Cow,
    Tiger,
    Count
};

// Built only by paletteFor. fur is set per kind and falls back to skin, and hair also colours the
// lion's mane.
struct Palette
{
    QColor skin, hair, shirt, background, fur, accent;
    bool glasses = false;
    // Matches the styles in mouth(). Some animals remap these values before passing them on.
    int mouth = 0; // 0 smile, 1 grin, 2 open, 3 tongue
    bool freckles = false;
};

// Uniform choice over the list. Each call advances rng, so the order of calls in paletteFor
// decides every later colour.
QColor pick(QRandomGenerator& rng, std::initializer_list<QColor> colors)
{
    const auto n = static_cast<int>(colors.size());
    return *(colors.begin() + rng.bounded(n));
}

// Rounded card inset 2 units from the frame edge, with a vertical gradient from a 55-lighter top
// to c at the bottom and a 25-darker border.
void background(QPainter& p, const QColor& c)
{
    QLinearGradient g(0, 0, 0, 100);
    g.setColorAt(0, lighter(c, 55));
    g.setColorAt(1, c);
    p.setPen(QPen(darker(c, 25), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 96, 96), 18, 18);
    // a few soft bubbles make the card feel less flat
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(8, 8, 22, 22));
    p.drawEllipse(QRectF(76, 14, 10, 10));
}

// Draws the pair at cx - dx and cx + dx. The big style is an outlined white eyeball with its pupil
// shifted down and right plus a highlight; the small style is only a dark oval with a highlight.
// With size 5 the eyeball radii are 5 by 5.75 and the pupil 3 by 3.5.
void eyes(QPainter& p, qreal cx, qreal y, qreal dx, qreal size, bool big = true)
{
    for (int s : {-1, 1}) {
        const QPointF c(cx + s * dx, y);
        if (big) {
            p.setPen(QPen(kInk, 1.6));
            p.setBrush(Qt::white);
            p.drawEllipse(c, size, size * 1.15);
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(c + QPointF(size * 0.15, size * 0.15), size * 0.6, size * 0.7);
            p.setBrush(Qt::white);
            p.drawEllipse(c + QPointF(size * 0.35, -size * 0.15), size * 0.22, size * 0.22);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(c, size * 0.55, size * 0.7);
            p.setBrush(Qt::white);
            p.drawEllipse(c + QPointF(size * 0.18, -size * 0.25), size * 0.2, size * 0.2);
        }
    }
}

// w is the half width, so the mouth spans cx - w to cx + w. A style other than 1 to 3 falls to the
// default smile curve.
void mouth(QPainter& p, qreal cx, qreal y, qreal w, int style)
{
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath m;
    switch (style) {
    // Closing the curve turns it into a filled dark-red shape. The teeth bar is drawn after the
    // pen is cleared, so it has no outline.
    case 1: { // grin with teeth
        m.moveTo(cx - w, y);
        m.quadTo(cx, y + w * 1.2, cx + w, y);
        m.closeSubpath();
        p.setBrush(QColor(150, 30, 40));
        p.drawPath(m);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(cx - w * 0.7, y + 0.8, w * 1.4, w * 0.25));
        break;
    }
    case 2: // open "o"
        p.setBrush(QColor(150, 30, 40));
        p.drawEllipse(QPointF(cx, y + w * 0.3), w * 0.35, w * 0.45);
        break;
    // The same curve as the smile, then a pink rounded tongue below its centre, drawn with its own
    // thinner pen.
    case 3: { // tongue out
        m.moveTo(cx - w, y);
        m.quadTo(cx, y + w * 0.9, cx + w, y);
        p.drawPath(m);
        p.setPen(QPen(darker(QColor(240, 100, 120), 20), 1.2));
        p.setBrush(QColor(240, 100, 120));
        p.drawRoundedRect(QRectF(cx - w * 0.3, y + w * 0.3, w * 0.6, w * 0.7), 4, 4);
        break;
    }
    default:
        m.moveTo(cx - w, y);
        m.quadTo(cx, y + w * 0.9, cx + w, y);
        p.drawPath(m);
        break;
    }
}

void cheeks(QPainter& p, qreal cx, qreal y, qreal dx)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 110, 120, 90));
    p.drawEllipse(QPointF(cx - dx, y), 6, 4);
    p.drawEllipse(QPointF(cx + dx, y), 6, 4);
}

// The clip keeps the shoulders inside the card, so they do not spill over its rounded border at
// the bottom corners.
void shirt(QPainter& p, const QColor& c)
{
    QPainterPath s;
    s.moveTo(18, 100);
    s.cubicTo(18, 84, 30, 80, 50, 80);
    s.cubicTo(70, 80, 82, 84, 82, 100);
    s.closeSubpath();
    p.save();
    p.setClipRect(QRectF(2, 2, 96, 96));
    shadedPath(p, s, c, darker(c, 40), 2);
    p.restore();
}

// Paints back to front: shirt, hair behind the head, ears, head, hair on top, cap or bow, eyes,
// glasses, freckles, cheeks, mouth. Moving a step changes what covers what.
void kid(QPainter& p, Kind kind, const Palette& pal)
{
    shirt(p, pal.shirt);
    // hair behind the head
    if (kind == Kind::KidPigtails) {
        shadedEllipse(p, QRectF(8, 38, 20, 26), pal.hair, darker(pal.hair, 45), 2);
        shadedEllipse(p, QRectF(72, 38, 20, 26), pal.hair, darker(pal.hair, 45), 2);
    }
    if (kind == Kind::KidBow) {
        QPainterPath back;
        back.addRoundedRect(QRectF(20, 24, 60, 60), 24, 24);
        shadedPath(p, back, pal.hair, darker(pal.hair, 45), 2);
    }
    // ears + head
    shadedEllipse(p, QRectF(19, 48, 12, 14), pal.skin, darker(pal.skin, 40), 1.8);
    shadedEllipse(p, QRectF(69, 48, 12, 14), pal.skin, darker(pal.skin, 40), 1.8);
    shadedEllipse(p, QRectF(25, 26, 50, 54), pal.skin, darker(pal.skin, 40), 2);

    // hair on top
    QPainterPath hair;
    switch (kind) {
    case Kind::KidSpiky:
        hair.moveTo(24, 46);
        // Seven spikes start at x 24 and step 8.7. Even spikes tip at y 18 and odd ones at y 26,
        // and a curve back to the start closes the fringe.
        for (int i = 0; i <= 6; ++i) {
            const qreal x = 24 + i * 8.7;
            hair.lineTo(x - 2, 18 + (i % 2) * 8);
            hair.lineTo(x + 4.3, 36);
        }
        hair.lineTo(76, 46);
        hair.quadTo(50, 30, 24, 46);
        break;
    case Kind::KidCurly:
        // Seven circles of radius 9 alternate 3 units up and down, and the two end ones drop 10
        // more to frame the face. For example, i = 0 is centred at (27, 43) and i = 1 at (34.7,
        // 27).
        for (int i = 0; i < 7; ++i)
            hair.addEllipse(QPointF(27 + i * 7.7, 30 + ((i % 2) ? -3 : 3) + (i == 0 || i == 6 ? 10 : 0)), 9,
                            9);
        break;
    // The cap kid gets no hair path, and the isEmpty check skips shading it.
    case Kind::KidCap:
        break;
    default:
        hair.moveTo(24, 50);
        hair.cubicTo(20, 20, 80, 14, 76, 50);
        hair.cubicTo(66, 38, 52, 34, 40, 38);
        hair.cubicTo(34, 40, 28, 44, 24, 50);
        break;
    }
    if (!hair.isEmpty())
        shadedPath(p, hair, pal.hair, darker(pal.hair, 45), 2);
    if (kind == Kind::KidCap) {
        QPainterPath cap;
        cap.moveTo(24, 44);
        cap.cubicTo(22, 14, 78, 14, 76, 44);
        cap.closeSubpath();
        shadedPath(p, cap, pal.accent, darker(pal.accent, 45), 2);
        QPainterPath visor;
        visor.moveTo(40, 42);
        visor.quadTo(70, 34, 88, 44);
        visor.quadTo(70, 48, 40, 46);
        shadedPath(p, visor, darker(pal.accent, 15), darker(pal.accent, 50), 2);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(50, 30), 5, 5);
    }
    if (kind == Kind::KidBow) {
        QPainterPath bow;
        bow.moveTo(66, 26);
        bow.lineTo(56, 18);
        bow.lineTo(58, 34);
        bow.closeSubpath();
        bow.moveTo(66, 26);
        bow.lineTo(78, 16);
        bow.lineTo(78, 34);
        bow.closeSubpath();
        shadedPath(p, bow, pal.accent, darker(pal.accent, 45), 1.6);
        shadedEllipse(p, QRectF(62, 22, 8, 8), pal.accent, darker(pal.accent, 45), 1.4);
    }
    eyes(p, 50, 56, 11, 5.2);
    // The rims are centred at 39 and 61, the same places as the eyes at 50 ± 11, so the lenses sit
    // over them.
    if (pal.glasses) {
        p.setPen(QPen(QColor(60, 60, 70), 2.2));
        p.setBrush(QColor(200, 230, 255, 60));
        p.drawEllipse(QPointF(39, 56), 9, 8);
        p.drawEllipse(QPointF(61, 56), 9, 8);
        p.drawLine(QPointF(48, 56), QPointF(52, 56));
    }
    if (pal.freckles) {
        p.setPen(Qt::NoPen);
        p.setBrush(darker(pal.skin, 30));
        // Three dots per side at offsets 14, 17 and 20 from the centre, with the middle dot 2
        // units lower.
        for (int s : {-1, 1})
            for (int i = 0; i < 3; ++i)
                p.drawEllipse(QPointF(50 + s * (14 + i * 3), 65 + (i % 2) * 2), 1.1, 1.1);
    }
    cheeks(p, 50, 67, 15);
    mouth(p, 50, 69, 8, pal.mouth);
}

// Circles of radius r centred at 50 ± dx and height y. The inner disc is 0.55 r and sits one unit
// lower.
void roundEars(QPainter& p, const QColor& fur, qreal y, qreal dx, qreal r, const QColor& inner)
{
    for (int s : {-1, 1}) {
        shadedEllipse(p, QRectF(50 + s * dx - r, y - r, 2 * r, 2 * r), fur, darker(fur, 45), 2);
        p.setPen(Qt::NoPen);
        p.setBrush(inner);
        p.drawEllipse(QPointF(50 + s * dx, y + 1), r * 0.55, r * 0.55);
    }
}

// Outer triangle from an inner base corner at spread - 16 to a tip at spread + 4 and height topY.
// The inner triangle is narrower and 9 units lower at the tip. With spread 18 the right ear runs
// from x 52 to x 72.
void pointyEars(QPainter& p, const QColor& fur, const QColor& inner, qreal topY, qreal spread)
{
    for (int s : {-1, 1}) {
        QPainterPath ear;
        ear.moveTo(50 + s * (spread - 16), 42);
        ear.lineTo(50 + s * (spread + 4), topY);
        ear.lineTo(50 + s * (spread + 4), 50);
        ear.closeSubpath();
        shadedPath(p, ear, fur, darker(fur, 45), 2);
        QPainterPath in;
        in.moveTo(50 + s * (spread - 9), 42);
        in.lineTo(50 + s * (spread + 1), topY + 9);
        in.lineTo(50 + s * (spread + 1), 44);
        in.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(inner);
        p.drawPath(in);
    }
}

// The nose sits 30 % down the snout, with radii of 16 % of its width and 17 % of its height.
void snout(QPainter& p, const QRectF& r, const QColor& c, const QColor& nose)
{
    shadedEllipse(p, r, c, darker(c, 35), 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(nose);
    p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.3), r.width() * 0.16, r.height() * 0.17);
}

// Three lines per side from x 50 ± 12 to 50 ± 30. Their ends spread 3 units apart near the face
// and 5 at the tips, so they fan out.
void whiskers(QPainter& p, qreal y)
{
    p.setPen(QPen(QColor(60, 50, 50, 180), 1.3, Qt::SolidLine, Qt::RoundCap));
    for (int s : {-1, 1})
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(50 + s * 12, y + i * 3), QPointF(50 + s * 30, y + i * 5));
}

// Most kinds share the head rectangle. Ears and horns are painted before the head so the head
// covers their bases.
void animal(QPainter& p, Kind kind, const Palette& pal)
{
    const QColor fur = pal.fur;
    const QColor pink(255, 170, 180);
    const QRectF head(22, 30, 56, 54);
    switch (kind) {
    case Kind::Cat:
    case Kind::Fox:
    case Kind::Tiger:
        pointyEars(p, fur, pink, 14, 18);
        shadedEllipse(p, head, fur, darker(fur, 45), 2);
        if (kind == Kind::Tiger) {
            p.setPen(QPen(darker(fur, 60), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(50, 32), QPointF(50, 40));
            p.drawLine(QPointF(42, 33), QPointF(44, 40));
            p.drawLine(QPointF(58, 33), QPointF(56, 40));
            p.drawLine(QPointF(23, 58), QPointF(31, 60));
            p.drawLine(QPointF(77, 58), QPointF(69, 60));
        }
        if (kind == Kind::Fox) {
            QPainterPath mask;
            mask.moveTo(24, 60);
            mask.quadTo(50, 52, 76, 60);
            mask.quadTo(66, 84, 50, 84);
            mask.quadTo(34, 84, 24, 60);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 250, 240));
            p.drawPath(mask);
        }
        eyes(p, 50, 54, 11, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 90, 110));
        p.drawEllipse(QPointF(50, 65), 3.5, 2.6);
        whiskers(p, 68);
        // Cats, foxes and tigers never grin: style 1 becomes a plain smile.
        mouth(p, 50, 70, 5, pal.mouth == 1 ? 0 : pal.mouth);
        break;
    case Kind::Dog: {
        shadedEllipse(p, head, fur, darker(fur, 45), 2);
        for (int s : {-1, 1}) {
            QPainterPath ear;
            ear.addEllipse(QRectF(s < 0 ? 14 : 70, 34, 16, 34));
            shadedPath(p, ear, darker(fur, 30), darker(fur, 60), 2);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(lighter(fur, 50));
        p.drawEllipse(QRectF(56, 42, 14, 14));
        eyes(p, 50, 52, 11, 5);
        snout(p, QRectF(36, 60, 28, 20), lighter(fur, 55), kInk);
        // A dog shows either its tongue or a smile, whatever the palette's mouth value.
        mouth(p, 50, 73, 5, pal.mouth == 3 ? 3 : 0);
        break;
    }
    case Kind::Bear:
    case Kind::Koala:
    case Kind::Panda:
    case Kind::Mouse: {
        const QColor earC = kind == Kind::Panda ? QColor(40, 40, 45) : fur;
        // Ear radius is 15 for the mouse, 14 for the koala and 10 for the others. Koala ears also
        // sit wider, at 28 from the centre.
        const qreal er = kind == Kind::Mouse ? 15 : (kind == Kind::Koala ? 14 : 10);
        roundEars(p, earC, 32, kind == Kind::Koala ? 28 : 24, er,
                  kind == Kind::Panda ? QColor(70, 70, 80) : pink);
        shadedEllipse(p, head, fur, darker(fur, 45), 2);
        if (kind == Kind::Panda) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 40, 45));
            p.drawEllipse(QPointF(38, 55), 9, 11);
            p.drawEllipse(QPointF(62, 55), 9, 11);
        }
        // The panda gets the small eyes so they stay inside its dark eye patches.
        eyes(p, 50, 55, 12, 4.6, kind != Kind::Panda);
        if (kind == Kind::Koala) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 50, 55));
            p.drawRoundedRect(QRectF(43, 58, 14, 16), 7, 7);
        } else if (kind == Kind::Mouse) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(230, 90, 110));
            p.drawEllipse(QPointF(50, 66), 3.5, 3);
            whiskers(p, 68);
        } else {
            snout(p, QRectF(38, 61, 24, 17), lighter(fur, 45), kInk);
        }
        mouth(p, 50, 74, 5, 0);
        break;
    }
    case Kind::Rabbit: {
        for (int s : {-1, 1}) {
            QPainterPath ear;
            ear.addEllipse(QRectF(50 + s * 12 - 8, 4, 16, 40));
            shadedPath(p, ear, fur, darker(fur, 45), 2);
            p.setPen(Qt::NoPen);
            p.setBrush(pink);
            p.drawEllipse(QRectF(50 + s * 12 - 4, 10, 8, 28));
        }
        shadedEllipse(p, head, fur, darker(fur, 45), 2);
        eyes(p, 50, 55, 11, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 90, 110));
        p.drawEllipse(QPointF(50, 65), 3.5, 2.6);
        p.setPen(QPen(kInk, 1.4));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(46, 71, 4, 5));
        p.drawRect(QRectF(50, 71, 4, 5));
        cheeks(p, 50, 66, 16);
        break;
    }
    case Kind::Frog: {
        shadedEllipse(p, QRectF(18, 38, 64, 48), fur, darker(fur, 45), 2);
        for (int s : {-1, 1}) {
            shadedEllipse(p, QRectF(50 + s * 15 - 11, 24, 22, 22), fur, darker(fur, 45), 2);
        }
        eyes(p, 50, 35, 15, 6);
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath m;
        m.moveTo(30, 62);
        m.quadTo(50, 76, 70, 62);
        p.drawPath(m);
        cheeks(p, 50, 62, 24);
        break;
    }
    case Kind::Owl: {
        QPainterPath body;
        body.moveTo(24, 30);
        body.lineTo(34, 38);
        body.quadTo(50, 32, 66, 38);
        body.lineTo(76, 30);
        body.quadTo(86, 60, 72, 84);
        body.quadTo(50, 94, 28, 84);
        body.quadTo(14, 60, 24, 30);
        shadedPath(p, body, fur, darker(fur, 45), 2);
        p.setPen(Qt::NoPen);
        p.setBrush(lighter(fur, 60));
        p.drawEllipse(QPointF(39, 52), 11, 11);
        p.drawEllipse(QPointF(61, 52), 11, 11);
        eyes(p, 50, 52, 11, 6.5);
        QPainterPath beak;
        beak.moveTo(46, 60);
        beak.lineTo(54, 60);
        beak.lineTo(50, 69);
        beak.closeSubpath();
        shadedPath(p, beak, QColor(250, 180, 40), QColor(150, 90, 0), 1.4);
        p.setPen(QPen(darker(fur, 30), 1.6));
        for (int i = 0; i < 3; ++i) {
            p.drawArc(QRectF(38 + i * 8, 72, 8, 6), 200 * 16, 140 * 16);
        }
        break;
    }
    case Kind::Pig:
    case Kind::Cow: {
        if (kind == Kind::Cow) {
            for (int s : {-1, 1}) {
                QPainterPath horn;
                horn.moveTo(50 + s * 16, 34);
                horn.quadTo(50 + s * 30, 30, 50 + s * 28, 14);
                horn.quadTo(50 + s * 22, 26, 50 + s * 10, 30);
                shadedPath(p, horn, QColor(245, 235, 210), QColor(130, 110, 80), 1.6);
            }
        }
        pointyEars(p, fur, pink, 26, 20);
        shadedEllipse(p, head, fur, darker(fur, 45), 2);
        if (kind == Kind::Cow) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 45, 40));
            p.drawEllipse(QRectF(26, 36, 18, 14));
            p.drawEllipse(QRectF(60, 46, 14, 10));
        }
        eyes(p, 50, 50, 12, 4.6, false);
        const QColor snoutC = kind == Kind::Pig ? darker(fur, 12) : QColor(250, 190, 190);
        shadedEllipse(p, QRectF(35, 58, 30, 20), snoutC, darker(snoutC, 40), 1.8);
        p.setPen(Qt::NoPen);
        p.setBrush(darker(snoutC, 45));
        p.drawEllipse(QPointF(44, 68), 2.5, 3.5);
        p.drawEllipse(QPointF(56, 68), 2.5, 3.5);
        cheeks(p, 50, 62, 22);
        break;
    }
    case Kind::Lion: {
        QPainterPath mane;
        for (int i = 0; i < 12; ++i) {
            // Twelve circles every 30 degrees around (50, 56), with radii 28 by 27. simplified()
            // merges the overlaps, so the shading outlines only the outer edge of the mane.
            const double a = i * M_PI / 6;
            mane.addEllipse(QPointF(50 + std::cos(a) * 28, 56 + std::sin(a) * 27), 12, 12);
        }
        shadedPath(p, mane.simplified(), pal.hair, darker(pal.hair, 45), 2);
        roundEars(p, fur, 36, 18, 7, pink);
        shadedEllipse(p, QRectF(28, 34, 44, 44), fur, darker(fur, 45), 2);
        eyes(p, 50, 52, 9, 4.4);
        snout(p, QRectF(39, 58, 22, 15), lighter(fur, 45), QColor(120, 60, 50));
        mouth(p, 50, 70, 5, 0);
        break;
    }
    case Kind::Penguin: {
        // The penguin ignores pal.fur and uses its own fixed body colours.
        shadedEllipse(p, QRectF(20, 22, 60, 70), QColor(45, 55, 75), QColor(20, 20, 30), 2);
        QPainterPath facePatch;
        facePatch.moveTo(50, 42);
        facePatch.cubicTo(30, 30, 24, 56, 34, 72);
        facePatch.quadTo(50, 90, 66, 72);
        facePatch.cubicTo(76, 56, 70, 30, 50, 42);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 250, 252));
        p.drawPath(facePatch);
        eyes(p, 50, 52, 9, 4.6, false);
        QPainterPath beak;
        beak.moveTo(43, 60);
        beak.quadTo(50, 56, 57, 60);
        beak.lineTo(50, 68);
        beak.closeSubpath();
        shadedPath(p, beak, QColor(250, 170, 40), QColor(160, 90, 0), 1.4);
        cheeks(p, 50, 64, 14);
        // scarf
        shadedPath(
            p,
            [] {
                QPainterPath s;
                s.addRoundedRect(QRectF(26, 78, 48, 9), 4, 4);
                return s;
            }(),
            pal.accent, darker(pal.accent, 45), 1.5);
        break;
    }
    case Kind::Robot: {
        p.setPen(QPen(QColor(70, 70, 80), 2));
        p.drawLine(QPointF(50, 22), QPointF(50, 12));
        shadedEllipse(p, QRectF(45, 6, 10, 10), pal.accent, darker(pal.accent, 45), 1.5);
        QPainterPath headP;
        headP.addRoundedRect(QRectF(22, 22, 56, 54), 10, 10);
        shadedPath(p, headP, fur, darker(fur, 50), 2.2);
        p.setPen(QPen(QColor(40, 40, 50), 1.8));
        p.setBrush(QColor(30, 40, 60));
        p.drawRoundedRect(QRectF(30, 36, 40, 18), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.accent);
        p.drawEllipse(QPointF(40, 45), 5, 5);
        p.drawEllipse(QPointF(60, 45), 5, 5);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(41.5, 43.5), 1.6, 1.6);
        p.drawEllipse(QPointF(61.5, 43.5), 1.6, 1.6);
        p.setPen(QPen(QColor(40, 40, 50), 1.4));
        p.setBrush(QColor(230, 230, 235));
        p.drawRoundedRect(QRectF(36, 60, 28, 9), 3, 3);
        // Three dividers at x 43, 50 and 57 split the teeth bar into four.
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(36 + i * 7, 60), QPointF(36 + i * 7, 69));
        shadedEllipse(p, QRectF(15, 42, 8, 16), darker(fur, 15), darker(fur, 50), 1.5);
        shadedEllipse(p, QRectF(77, 42, 8, 16), darker(fur, 15), darker(fur, 50), 1.5);
        // The shirt is drawn last and covers the area below the head, from y 80 downward.
        shirt(p, darker(fur, 10));
        break;
    }
    case Kind::Alien: {
        for (int s : {-1, 1}) {
            p.setPen(QPen(darker(fur, 40), 2));
            p.drawLine(QPointF(50 + s * 10, 26), QPointF(50 + s * 18, 10));
            shadedEllipse(p, QRectF(50 + s * 18 - 5, 5, 10, 10), pal.accent, darker(pal.accent, 45), 1.4);
        }
        QPainterPath headP;
        headP.moveTo(50, 20);
        headP.cubicTo(90, 20, 82, 70, 50, 86);
        headP.cubicTo(18, 70, 10, 20, 50, 20);
        shadedPath(p, headP, fur, darker(fur, 45), 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 30));
        p.drawEllipse(QPointF(38, 50), 9, 11);
        p.drawEllipse(QPointF(62, 50), 9, 11);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(41, 46), 3, 3);
        p.drawEllipse(QPointF(65, 46), 3, 3);
        mouth(p, 50, 68, 6, 0);
        break;
    }
    case Kind::Chick: {
        QPainterPath tuft;
        tuft.moveTo(46, 26);
        tuft.quadTo(44, 12, 52, 14);
        tuft.quadTo(54, 20, 50, 26);
        shadedPath(p, tuft, fur, darker(fur, 45), 1.6);
        shadedEllipse(p, QRectF(20, 24, 60, 64), fur, darker(fur, 40), 2);
        eyes(p, 50, 50, 11, 4.8, false);
        QPainterPath beak;
        beak.moveTo(42, 58);
        beak.lineTo(58, 58);
        beak.lineTo(50, 68);
        beak.closeSubpath();
        shadedPath(p, beak, QColor(255, 130, 30), QColor(170, 70, 0), 1.4);
        cheeks(p, 50, 60, 18);
        for (int s : {-1, 1}) {
            QPainterPath wing;
            wing.addEllipse(QRectF(50 + s * 30 - 6, 56, 12, 20));
            shadedPath(p, wing, darker(fur, 8), darker(fur, 45), 1.6);
        }
        break;
    }
    case Kind::Monkey: {
        // The ears are placed low, at y 54, so they stick out from the sides of the head.
        roundEars(p, fur, 54, 30, 10, QColor(250, 210, 170));
        shadedEllipse(p, head, fur, darker(fur, 45), 2);
        QPainterPath facePatch;
        facePatch.addEllipse(QRectF(32, 40, 18, 22));
        facePatch.addEllipse(QRectF(50, 40, 18, 22));
        facePatch.addEllipse(QRectF(30, 54, 40, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 215, 175));
        p.drawPath(facePatch.simplified());
        eyes(p, 50, 51, 9, 4.4);
        p.setBrush(darker(QColor(250, 215, 175), 35));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(47, 62), 1.6, 1.4);
        p.drawEllipse(QPointF(53, 62), 1.6, 1.4);
        // A monkey never opens its mouth: style 2 becomes a grin.
        mouth(p, 50, 68, 8, pal.mouth == 2 ? 1 : pal.mouth);
        break;
    }
    // The kid kinds never arrive here, because drawCharacter sends them to kid().
    default:
        break;
    }
}

// The seed depends only on index, so each run regenerates identical colours. The background hue
// does not use rng: it steps 47 degrees per index, so neighbouring cards differ, e.g. index 8
// gives 376 % 360 = 16.
Palette paletteFor(int index, Kind kind)
{
    QRandomGenerator rng(static_cast<quint32>(index * 7919 + 17));
    Palette pal;
    pal.skin = pick(rng, {QColor(255, 222, 196), QColor(244, 200, 160), QColor(222, 170, 125),
                          QColor(175, 120, 80), QColor(125, 85, 55), QColor(255, 210, 180)});
    pal.hair = pick(rng, {QColor(60, 40, 30), QColor(120, 70, 30), QColor(230, 190, 90), QColor(200, 90, 40),
                          QColor(30, 30, 35), QColor(160, 110, 60), QColor(110, 60, 160)});
    pal.shirt = QColor::fromHsv(rng.bounded(360), 150 + rng.bounded(80), 200 + rng.bounded(50));
    pal.accent = QColor::fromHsv(rng.bounded(360), 180 + rng.bounded(60), 220 + rng.bounded(30));
    pal.background = QColor::fromHsv((index * 47) % 360, 70 + rng.bounded(40), 235);
    // About one in four palettes has glasses and one in three has freckles, and mouth is 0 to 3.
    // Only kid() reads glasses and freckles.
    pal.glasses = rng.bounded(4) == 0;
    pal.freckles = rng.bounded(3) == 0;
    pal.mouth = rng.bounded(4);
    // Fur is drawn after all the shared draws, so kinds that pick from a list do not shift the
    // colours above. Kinds without a case keep their skin colour as fur.
    switch (kind) {
    case Kind::Cat:
        pal.fur = pick(
            rng, {QColor(250, 170, 70), QColor(150, 150, 160), QColor(70, 65, 70), QColor(240, 230, 215)});
        break;
    case Kind::Fox:
        pal.fur = QColor(240, 120, 40);
        break;
    case Kind::Tiger:
        pal.fur = QColor(250, 150, 40);
        break;
    case Kind::Dog:
        pal.fur = pick(
            rng, {QColor(210, 160, 100), QColor(240, 225, 200), QColor(150, 100, 60), QColor(90, 80, 75)});
        break;
    case Kind::Bear:
    case Kind::Monkey:
        pal.fur = pick(rng, {QColor(160, 105, 60), QColor(130, 85, 50), QColor(190, 140, 90)});
        break;
    case Kind::Koala:
    case Kind::Mouse:
        pal.fur = pick(rng, {QColor(170, 170, 180), QColor(200, 195, 200), QColor(150, 140, 150)});
        break;
    case Kind::Panda:
        pal.fur = QColor(248, 248, 250);
        break;
    case Kind::Rabbit:
        pal.fur = pick(rng, {QColor(250, 250, 250), QColor(220, 200, 180), QColor(200, 200, 210)});
        break;
    case Kind::Frog:
        pal.fur = pick(rng, {QColor(110, 200, 80), QColor(80, 180, 120), QColor(160, 210, 60)});
        break;
    case Kind::Owl:
        pal.fur = pick(rng, {QColor(170, 120, 80), QColor(140, 120, 170), QColor(200, 150, 90)});
        break;
    case Kind::Pig:
        pal.fur = QColor(255, 185, 190);
        break;
    case Kind::Cow:
        pal.fur = QColor(250, 248, 240);
        break;
    case Kind::Lion:
        pal.fur = QColor(245, 195, 90);
        pal.hair = pick(rng, {QColor(200, 110, 40), QColor(170, 90, 30), QColor(220, 140, 50)});
        break;
    case Kind::Robot:
        pal.fur = pick(rng, {QColor(180, 190, 205), QColor(150, 200, 220), QColor(210, 200, 170)});
        break;
    case Kind::Alien:
        pal.fur = pick(rng, {QColor(140, 220, 120), QColor(170, 140, 230), QColor(100, 210, 210)});
        break;
    case Kind::Chick:
        pal.fur = QColor(255, 220, 70);
        break;
    default:
        pal.fur = pal.skin;
        break;
    }
    return pal;
}

// Because 11 and 25 share no factor, any 25 consecutive ordinals get all 25 kinds once each:
// ordinals 0, 1, 2, 3 give KidShort, Pig, KidSpiky, Owl. Indices at or past kTraxTileFirst are
// shifted down by kTraxTileCount before this mapping.
void drawCharacter(QPainter& p, int index)
{
    // characters fill every number that has no fixed meaning; spread the kinds so neighbours differ
    int ordinal = index < kTraxTileFirst ? index : index - kTraxTileCount;
    const int kinds = static_cast<int>(Kind::Count);
    const auto kind = static_cast<Kind>((ordinal * 11) % kinds);
    const Palette pal = paletteFor(index, kind);
    background(p, pal.background);
    p.save();
    // The clip keeps every part of the kid or animal inside the card's interior.
    p.setClipRect(QRectF(2, 2, 96, 96));
    switch (kind) {
    case Kind::KidShort:
    case Kind::KidPigtails:
    case Kind::KidCap:
    case Kind::KidBow:
    case Kind::KidCurly:
    case Kind::KidSpiky:
        kid(p, kind, pal);
        break;
    default:
        animal(p, kind, pal);
        break;
    }
    p.restore();
}

// ---------------------------------------------------------------- trax

void drawTrack(QPainter& p, const QPainterPath& path, bool white)
{
    // Strokes the path four times, each on top of the last: a dark-red outline 26 wide, a rim 22
    // wide, the body colour 18 wide, and a 4-wide highlight. Flat caps end the track exactly where
    // the path ends, at the tile edge.
    const QColor body = white ? QColor(250, 248, 240) : QColor(30, 30, 34);
    const QColor rim = white ? QColor(120, 110, 100) : QColor(0, 0, 0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 30, 25), 26, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(path);
    p.setPen(QPen(rim, 22, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(path);
    p.setPen(QPen(body, 18, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(path);
    p.setPen(QPen(white ? QColor(255, 255, 255) : QColor(90, 90, 100), 4, Qt::SolidLine, Qt::FlatCap));
    p.save();
    // The highlight is shifted 3 units up and left, so it reads as a sheen on the upper-left of
    // the track.
    p.translate(-3, -3);
    p.drawPath(path);
    p.restore();
}

} // namespace

// tile must be 0 to 5, since it indexes the six rows of kEdges. Tiles 0 to 3 join two neighbouring
// edges of each colour with quarter arcs; tiles 4 and 5 cross a straight white track with a
// straight black one.
void drawTraxTile(QPainter& p, int tile)
{
    // edge colours right, top, left, bottom; 0 white, 1 black
    static constexpr std::array<std::array<int, 4>, 6> kEdges{{
        {0, 1, 1, 0},
        {0, 0, 1, 1},
        {1, 0, 0, 1},
        {1, 1, 0, 0},
        {0, 1, 0, 1},
        {1, 0, 1, 0},
    }};
    const auto& e = kEdges[static_cast<size_t>(tile)];
    QLinearGradient g(0, 0, 100, 100);
    g.setColorAt(0, QColor(215, 70, 55));
    g.setColorAt(1, QColor(160, 40, 35));
    p.setPen(QPen(QColor(90, 20, 15), 2));
    p.setBrush(g);
    // Red gradient base with a translucent white bevel along the top and left edges. The tracks
    // are then clipped to the inner square.
    p.drawRoundedRect(QRectF(1, 1, 98, 98), 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 70), 2));
    p.drawLine(QPointF(5, 3), QPointF(95, 3));
    p.drawLine(QPointF(3, 5), QPointF(3, 95));

    p.save();
    p.setClipRect(QRectF(2, 2, 96, 96));
    // Both arrays use the edge order of kEdges. corner[d] lies between edge d and edge d + 1, e.g.
    // corner 0 (100, 0) sits between the right and top edges.
    const std::array<QPointF, 4> mid{QPointF(100, 50), QPointF(50, 0), QPointF(0, 50), QPointF(50, 100)};
    const std::array<QPointF, 4> corner{QPointF(100, 0), QPointF(0, 0), QPointF(0, 100), QPointF(100, 100)};
    // For each colour, a is the first and b the second edge having it. For tile 0, white gives a =
    // 0, b = 3 and black gives a = 1, b = 2.
    if (tile < 4) {
        for (int colour : {0, 1}) {
            int a = -1;
            int b = -1;
            for (int d = 0; d < 4; ++d) {
                if (e[static_cast<size_t>(d)] != colour)
                    continue;
                (a < 0 ? a : b) = d;
            }
            // two adjacent edges: the arc is centred on their shared corner
            int c = (b == a + 1) ? a : b; // edges d and d+1 share corner d (right/top → top-right, ...)
            // Right and bottom are the wrap-around pair; they share corner 3 at (100, 100).
            if (a == 0 && b == 3)
                c = 3;
            const QPointF cc = corner[static_cast<size_t>(c)];
            QPainterPath arc;
            arc.moveTo(mid[static_cast<size_t>(a)]);
            const QRectF circle(cc.x() - 50, cc.y() - 50, 100, 100);
            const QLineF la(cc, mid[static_cast<size_t>(a)]);
            const QLineF lb(cc, mid[static_cast<size_t>(b)]);
            // The arc has radius 50 around the shared corner and runs from mid[a] to mid[b]. For
            // black on tile 0, the corner is (0, 0), start 0 and end 270, so sweep 270 wraps to
            // -90, a quarter turn.
            qreal start = la.angle();
            qreal sweep = lb.angle() - start;
            // Keeping the sweep within ±180 makes the arc take the short quarter turn instead of
            // the long way round.
            if (sweep > 180)
                sweep -= 360;
            if (sweep < -180)
                sweep += 360;
            arc.arcTo(circle, start, sweep);
            drawTrack(p, arc, colour == 0);
        }
    } else {
        // The colour of the right edge decides which track runs horizontally: white for tile 4,
        // black for tile 5.
        const bool whiteHorizontal = e[0] == 0;
        QPainterPath horizontal;
        horizontal.moveTo(0, 50);
        horizontal.lineTo(100, 50);
        QPainterPath vertical;
        vertical.moveTo(50, 0);
        vertical.lineTo(50, 100);
        // the vertical track passes under the horizontal one
        drawTrack(p, vertical, !whiteHorizontal);
        // The horizontal track is drawn second, so it lies over the vertical one at the crossing.
        drawTrack(p, horizontal, whiteHorizontal);
    }
    p.restore();
}

// ---------------------------------------------------------------- chess

void drawChessPiece(QPainter& p, int pieceIndex)
{
    // index order d j k p s v; lower case (0..5) are white, upper case (6..11) black
    static const char16_t kSolid[] = {u'\u265B', u'\u265E', u'\u265A', u'\u265F', u'\u265D', u'\u265C'};
    static const char16_t kHollow[] = {u'\u2655', u'\u2658', u'\u2654', u'\u2659', u'\u2657', u'\u2656'};
    // pieceIndex is 0 to 11. Below 6 it is a white piece, and % 6 selects the glyph pair in both
    // tables.
    const bool white = pieceIndex < 6;
    const int kind = pieceIndex % 6;
    // The glyph is turned into a path at a large pixel size, then rescaled to fit, so the final
    // size does not depend on the font's metrics.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(92);
    auto glyphPath = [&](char16_t ch) {
        QPainterPath path;
        const QString s(QChar(static_cast<ushort>(ch)));
        path.addText(0, 0, font, s);
        const QRectF b = path.boundingRect();
        // fit the glyph into the square with a small margin, standing on the bottom
        const qreal scale = std::min(84 / b.width(), 86 / b.height());
        // The scale fits the glyph into 84 by 86 units, and its bottom centre goes to (50, 95). A
        // 60 by 80 glyph gets scale min(1.4, 1.075) = 1.075, so it is 86 tall, spans y 9 to 95,
        // and is 64.5 wide.
        QTransform t;
        t.translate(50, 95);
        t.scale(scale, scale);
        t.translate(-b.center().x(), -b.bottom());
        return t.map(path);
    };
    const QPainterPath solid = glyphPath(kSolid[kind]);
    const QPainterPath hollow = glyphPath(kHollow[kind]);
    // the outer contour of the hollow glyph is the silhouette
    QPainterPath silhouette;
    {
        // The subpath with the largest bounding-box area is taken as the outer contour. Inner line
        // work, which is smaller, is left out of the silhouette.
        const auto polys = hollow.toSubpathPolygons();
        qreal best = -1;
        for (const QPolygonF& poly : polys) {
            const QRectF r = poly.boundingRect();
            if (r.width() * r.height() > best) {
                best = r.width() * r.height();
                silhouette = QPainterPath();
                silhouette.addPolygon(poly);
                silhouette.closeSubpath();
            }
        }
    }
    softShadow(p, silhouette, QPointF(3, 3), 5, 70);
    QLinearGradient g(20, 10, 80, 95);
    // A white piece is a light gradient fill under the silhouette, with the hollow glyph drawn on
    // top in dark ink for its line work.
    if (white) {
        g.setColorAt(0, QColor(255, 253, 246));
        g.setColorAt(0.6, QColor(240, 232, 212));
        g.setColorAt(1, QColor(200, 188, 160));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(silhouette);
        p.setBrush(QColor(35, 30, 28));
        p.drawPath(hollow);
    } else {
        // A black piece is a pale silhouette under a dark gradient solid glyph, then outlined. The
        // pale fill shows through any gaps in the solid glyph.
        g.setColorAt(0, QColor(110, 100, 100));
        g.setColorAt(0.45, QColor(45, 40, 42));
        g.setColorAt(1, QColor(15, 12, 14));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 190, 170));
        p.drawPath(silhouette);
        p.setBrush(g);
        p.drawPath(solid);
        p.setPen(QPen(QColor(10, 8, 8), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(silhouette);
    }
}

// The trax and chess ranges are tested before the catch-all below kActivityFirst, so those blocks
// win wherever they lie. Negative numbers and numbers past every range paint nothing.
void drawMemberPicture(QPainter& p, int index)
{
    if (index >= kTraxTileFirst && index < kTraxTileFirst + kTraxTileCount)
        drawTraxTile(p, index - kTraxTileFirst);
    else if (index >= kChessPieceFirst && index < kChessPieceFirst + kChessPieceCount)
        drawChessPiece(p, index - kChessPieceFirst);
    else if (index >= kActivityFirst && index < kActivityFirst + kActivityCount)
        drawActivity(p, static_cast<Activity>(index - kActivityFirst));
    else if (index >= 0 && index < kActivityFirst)
        drawCharacter(p, index);
}

} // namespace zorvan::art
