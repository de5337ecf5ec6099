/*
 * Draws one of a fixed set of chat face icons into a 100 × 100 square, chosen by a flat index.
 * drawFacePicture splits the index into ranges, in this order: coloured smileys made of a head
 * plus one of 15 expressions, animal faces from a table of looks, two apples from the activity
 * painter, smileys wearing an accessory, single symbols, and last a robot or alien face. Every
 * shape is drawn in the square's fixed coordinates, back to front, so later calls paint over
 * earlier ones.
 */
#include "face_painter.h"

#include "activity_painter.h"
#include "assets/activity_catalog.h"
#include "paint_kit.h"

#include <QPainterPath>

#include <cmath>

namespace zorvan::art {

namespace {

const QColor kInk(45, 25, 20);
constexpr int kExpressions = 15;
constexpr int kSmileyColours = 8;

// Indices wrap modulo kSmileyColours, so colour 9 is colour 1.
QColor smileyColour(int i)
{
    static const QColor colours[kSmileyColours] = {
        QColor(255, 214, 40),  QColor(255, 150, 40), QColor(120, 210, 80),  QColor(90, 180, 250),
        QColor(255, 140, 190), QColor(240, 70, 60),  QColor(170, 120, 240), QColor(230, 190, 140)};
    return colours[i % kSmileyColours];
}

void head(QPainter& p, const QColor& c)
{
    shadedEllipse(p, QRectF(6, 6, 88, 88), c, darker(c, 60), 6);
}

// y is the eyes' centre height and h their half-height. The white glints sit 0.4·h above the
// centre, at 38 - 5.2 = 32.8 with the defaults.
void dotEyes(QPainter& p, qreal y = 38, qreal h = 13)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(35, y), 7, h);
    p.drawEllipse(QPointF(65, y), 7, h);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(37, y - h * 0.4), 2.6, 2.6);
    p.drawEllipse(QPointF(67, y - h * 0.4), 2.6, 2.6);
}

// Round caps and joins keep thick strokes such as mouths and brows blunt at their ends.
QPen inkPen(qreal w = 7)
{
    return QPen(kInk, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A quadratic curve from (28, 60) to (72, 60) with its control point depth below. Its middle dips
// by depth / 2, 11 pixels at the default, so a larger depth gives a deeper smile.
void smileMouth(QPainter& p, qreal depth = 22)
{
    QPainterPath m;
    m.moveTo(28, 60);
    m.quadTo(50, 60 + depth, 72, 60);
    p.setPen(inkPen());
    p.setBrush(Qt::NoBrush);
    p.drawPath(m);
}

// The mouth has a flat top edge and a rounded bottom. The tongue and the white strip of upper
// teeth are drawn after it so they sit on top.
void openMouth(QPainter& p, bool tongue)
{
    QPainterPath m;
    m.moveTo(24, 56);
    m.lineTo(76, 56);
    m.quadTo(74, 86, 50, 86);
    m.quadTo(26, 86, 24, 56);
    p.setPen(inkPen(5));
    p.setBrush(QColor(150, 20, 30));
    p.drawPath(m);
    if (tongue) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 110, 130));
        p.drawEllipse(QPointF(50, 78), 13, 8);
    }
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(30, 58, 40, 6));
}

// s scales the heart around c. The tip sits 0.9·s below c and the notch between the lobes 0.4·s
// above it, built from two mirrored cubic curves.
void heart(QPainter& p, QPointF c, qreal s, const QColor& col)
{
    QPainterPath h;
    h.moveTo(c.x(), c.y() + s * 0.9);
    h.cubicTo(c.x() - s * 1.4, c.y() - s * 0.1, c.x() - s * 0.7, c.y() - s * 1.2, c.x(), c.y() - s * 0.4);
    h.cubicTo(c.x() + s * 0.7, c.y() - s * 1.2, c.x() + s * 1.4, c.y() - s * 0.1, c.x(), c.y() + s * 0.9);
    shadedPath(p, h, col, darker(col, 50), s * 0.18);
}

// Expression codes 0 to 13 each have their own case, and any other value falls to the thinking
// face. Callers therefore pass the expression modulo kExpressions.
void smiley(QPainter& p, int expression, const QColor& c)
{
    head(p, c);
    switch (expression) {
    case 0:
        dotEyes(p);
        smileMouth(p);
        break;
    case 1:
        dotEyes(p);
        openMouth(p, false);
        break;
    case 2: // wink
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(35, 38), 7, 13);
        p.setPen(inkPen());
        // The winking right eye is the upper half of an ellipse: start 0 and sweep 180 degrees, in
        // Qt's sixteenths.
        p.drawArc(QRectF(56, 34, 18, 10), 0, 180 * 16);
        smileMouth(p);
        break;
    case 3: { // sad
        dotEyes(p, 40);
        QPainterPath m;
        m.moveTo(30, 76);
        // The control point sits above the ends, which turns the curve into a frown.
        m.quadTo(50, 56, 70, 76);
        p.setPen(inkPen());
        p.setBrush(Qt::NoBrush);
        p.drawPath(m);
        break;
    }
    case 4: // surprised
        dotEyes(p, 36, 14);
        p.setPen(inkPen(5));
        p.setBrush(QColor(150, 20, 30));
        p.drawEllipse(QPointF(50, 70), 10, 13);
        break;
    case 5: // angry
        dotEyes(p, 42, 10);
        p.setPen(inkPen(7));
        p.drawLine(QPointF(22, 24), QPointF(44, 32));
        p.drawLine(QPointF(78, 24), QPointF(56, 32));
        p.drawLine(QPointF(34, 72), QPointF(66, 72));
        break;
    case 6: { // sunglasses
        p.setPen(inkPen(4));
        p.setBrush(QColor(20, 20, 30));
        p.drawRoundedRect(QRectF(18, 30, 28, 18), 6, 6);
        p.drawRoundedRect(QRectF(54, 30, 28, 18), 6, 6);
        p.drawLine(QPointF(46, 36), QPointF(54, 36));
        p.setPen(QPen(QColor(255, 255, 255, 170), 3));
        p.drawLine(QPointF(24, 36), QPointF(32, 34));
        p.drawLine(QPointF(60, 36), QPointF(68, 34));
        smileMouth(p, 16);
        break;
    }
    case 7: { // tongue
        dotEyes(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 100, 130));
        p.drawRoundedRect(QRectF(40, 62, 20, 22), 10, 10);
        p.setPen(inkPen());
        p.drawLine(QPointF(28, 62), QPointF(72, 62));
        break;
    }
    case 8: // love
        heart(p, QPointF(34, 38), 13, QColor(240, 30, 60));
        heart(p, QPointF(66, 38), 13, QColor(240, 30, 60));
        smileMouth(p);
        break;
    case 9: { // sleepy
        p.setPen(inkPen(6));
        p.setBrush(Qt::NoBrush);
        // Closed eyes: start 180 and sweep 180 draw the lower half of each ellipse, a downward
        // curve.
        p.drawArc(QRectF(24, 34, 22, 12), 180 * 16, 180 * 16);
        p.drawArc(QRectF(54, 34, 22, 12), 180 * 16, 180 * 16);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(50, 70), 6, 5);
        p.setPen(QPen(QColor(40, 80, 200), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(72, 8), QPointF(88, 8), QPointF(72, 24), QPointF(88, 24)}));
        break;
    }
    case 10: // laughing ^^
        p.setPen(inkPen(6));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(24, 42), QPointF(35, 30), QPointF(46, 42)}));
        p.drawPolyline(QPolygonF({QPointF(54, 42), QPointF(65, 30), QPointF(76, 42)}));
        openMouth(p, true);
        break;
    case 11: { // crying
        dotEyes(p, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 170, 255));
        QPainterPath tear;
        tear.moveTo(28, 50);
        tear.quadTo(20, 66, 28, 70);
        tear.quadTo(36, 66, 28, 50);
        p.drawPath(tear);
        p.drawPath(tear.translated(44, 0));
        QPainterPath m;
        m.moveTo(34, 78);
        m.quadTo(50, 64, 66, 78);
        p.setPen(inkPen());
        p.setBrush(Qt::NoBrush);
        p.drawPath(m);
        break;
    }
    case 12: { // confused
        dotEyes(p);
        QPainterPath m;
        m.moveTo(26, 70);
        m.cubicTo(36, 60, 44, 80, 52, 70);
        m.cubicTo(60, 60, 68, 78, 74, 68);
        p.setPen(inkPen(6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(m);
        break;
    }
    case 13: { // kiss
        dotEyes(p);
        p.setPen(inkPen(6));
        p.setBrush(Qt::NoBrush);
        // Two right halves of small ellipses, from -90 to 90 degrees, stack into puckered lips. A
        // small heart is drawn beside them.
        p.drawArc(QRectF(42, 58, 14, 10), -90 * 16, 180 * 16);
        p.drawArc(QRectF(42, 68, 14, 10), -90 * 16, 180 * 16);
        heart(p, QPointF(78, 74), 9, QColor(240, 40, 80));
        break;
    }
    default: // thinking
        dotEyes(p, 38, 11);
        p.setPen(inkPen(6));
        p.drawLine(QPointF(36, 70), QPointF(64, 66));
        p.drawLine(QPointF(56, 22), QPointF(74, 26));
        break;
    }
}

// which picks a row of looks modulo 10. Several rows are also special-cased by number below, so
// reordering the table changes those faces as well.
void animalFace(QPainter& p, int which)
{
    struct Look
    {
        QColor fur;
        int ears; // 0 pointy, 1 round, 2 long, 3 none
        // A default-constructed, invalid colour means no snout patch is drawn.
        QColor snout;
    };
    static const Look looks[10] = {{QColor(250, 160, 60), 0, QColor()},
                                   {QColor(200, 150, 90), 1, QColor(245, 225, 200)},
                                   {QColor(160, 105, 60), 1, QColor(220, 180, 140)},
                                   {QColor(110, 200, 80), 3, QColor()},
                                   {QColor(255, 180, 190), 0, QColor(250, 140, 160)},
                                   {QColor(250, 250, 250), 1, QColor()},
                                   {QColor(170, 170, 185), 1, QColor()},
                                   {QColor(245, 245, 245), 2, QColor()},
                                   {QColor(255, 215, 60), 3, QColor()},
                                   {QColor(245, 190, 80), 1, QColor(250, 225, 170)}};
    const Look& look = looks[which % 10];
    const QColor line = darker(look.fur, 60);
    // The mane is drawn first so the ears and head cover it.
    if (which == 9) { // lion mane
        shadedEllipse(p, QRectF(0, 0, 100, 100), QColor(200, 110, 40), QColor(120, 60, 10), 5);
    }
    switch (look.ears) {
    case 0:
        // s mirrors each ear across x = 50.
        for (int s : {-1, 1}) {
            QPainterPath ear;
            ear.moveTo(50 + s * 12, 20);
            ear.lineTo(50 + s * 42, 2);
            ear.lineTo(50 + s * 40, 42);
            ear.closeSubpath();
            shadedPath(p, ear, look.fur, line, 5);
        }
        break;
    case 1:
        // Round ears sit at x 50 ± 32. Look 5 gets dark ears instead of its fur colour.
        for (int s : {-1, 1})
            shadedEllipse(p, QRectF(50 + s * 32 - 16, 4, 32, 32), which == 5 ? QColor(40, 40, 45) : look.fur,
                          line, 5);
        break;
    case 2:
        for (int s : {-1, 1})
            shadedEllipse(p, QRectF(50 + s * 16 - 10, -6, 20, 50), look.fur, line, 5);
        break;
    default:
        break;
    }
    if (which == 3) { // frog eyes bulge above
        shadedEllipse(p, QRectF(14, 10, 30, 30), look.fur, line, 5);
        shadedEllipse(p, QRectF(56, 10, 30, 30), look.fur, line, 5);
    }
    // The head is drawn over the ears, hiding their inner ends.
    shadedEllipse(p, QRectF(10, 16, 80, 80), look.fur, line, 6);
    // Look 5 gets large dark eye patches with white highlights instead of plain eyes.
    if (which == 5) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 45));
        p.drawEllipse(QPointF(34, 50), 12, 14);
        p.drawEllipse(QPointF(66, 50), 12, 14);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(36, 48), 4, 4);
        p.drawEllipse(QPointF(64, 48), 4, 4);
    } else {
        // The frog's eyes move up to y 25 and outward, onto the bulges drawn above.
        const qreal y = which == 3 ? 25 : 48;
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(which == 3 ? 29 : 34, y), 6, 8);
        p.drawEllipse(QPointF(which == 3 ? 71 : 66, y), 6, 8);
    }
    if (look.snout.isValid()) {
        shadedEllipse(p, QRectF(32, 58, 36, 28), look.snout, darker(look.snout, 50), 3);
    }
    p.setPen(Qt::NoPen);
    // Looks 8 and 4 return early, so they skip the shared nose and mouth drawn at the end.
    if (which == 8) { // chick beak
        QPainterPath beak;
        beak.moveTo(38, 62);
        beak.lineTo(62, 62);
        beak.lineTo(50, 78);
        beak.closeSubpath();
        shadedPath(p, beak, QColor(255, 130, 20), QColor(150, 60, 0), 3);
        return;
    }
    if (which == 4) {
        p.setBrush(darker(look.snout, 45));
        // Two nostrils on the snout, in a darker shade of the snout colour.
        p.drawEllipse(QPointF(44, 71), 3.5, 5);
        p.drawEllipse(QPointF(56, 71), 3.5, 5);
        return;
    }
    p.setBrush(kInk);
    p.drawEllipse(QPointF(50, 64), 7, 5);
    p.setPen(inkPen(5));
    p.setBrush(Qt::NoBrush);
    // The shared mouth is two lower half-arcs that meet under the nose at x 50.
    p.drawArc(QRectF(36, 62, 14, 14), 180 * 16, 180 * 16);
    p.drawArc(QRectF(50, 62, 14, 14), 180 * 16, 180 * 16);
}

// Each which from 0 to 7 pairs a base expression with an accessory. The face colour comes from
// smileyColour(which).
void accessorySmiley(QPainter& p, int which)
{
    const QColor c = smileyColour(which);
    switch (which) {
    case 0: { // crown
        p.save();
        // Shifting down by 8 and squashing to 92 % moves the head to y 13.5..94.5, which leaves
        // room above for the crown drawn afterwards.
        p.translate(0, 8);
        p.scale(1, 0.92);
        smiley(p, 0, c);
        p.restore();
        QPainterPath crown;
        crown.moveTo(24, 26);
        crown.lineTo(20, 2);
        crown.lineTo(36, 14);
        crown.lineTo(50, 0);
        crown.lineTo(64, 14);
        crown.lineTo(80, 2);
        crown.lineTo(76, 26);
        crown.closeSubpath();
        shadedPath(p, crown, QColor(255, 200, 30), QColor(150, 90, 0), 4);
        break;
    }
    case 1: { // party hat
        smiley(p, 1, c);
        QPainterPath hat;
        hat.moveTo(30, 22);
        hat.lineTo(56, -4);
        hat.lineTo(66, 28);
        hat.closeSubpath();
        p.save();
        // The hat is shifted by 4 in both directions inside save/restore, so the shift does not
        // reach later drawing.
        p.translate(4, 4);
        shadedPath(p, hat, QColor(80, 160, 255), QColor(20, 60, 150), 4);
        p.restore();
        break;
    }
    case 2: // angel
        smiley(p, 0, c);
        p.setPen(QPen(QColor(255, 220, 60), 7));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(24, 0, 52, 14));
        break;
    case 3: { // cowboy hat
        p.save();
        // As with the crown, the head shrinks to y 15.4..94.6 so the brim and crown of the hat fit
        // above it.
        p.translate(0, 10);
        p.scale(1, 0.9);
        smiley(p, 6, c);
        p.restore();
        QPainterPath hat;
        hat.moveTo(4, 26);
        hat.quadTo(50, 40, 96, 26);
        hat.quadTo(88, 34, 50, 36);
        hat.quadTo(12, 34, 4, 26);
        hat.addRoundedRect(QRectF(28, 2, 44, 28), 10, 10);
        // simplified() merges the brim and the rounded crown into one outline before shading.
        shadedPath(p, hat.simplified(), QColor(170, 110, 50), QColor(80, 40, 10), 4);
        break;
    }
    case 4: // pirate
        smiley(p, 0, c);
        p.setPen(inkPen(4));
        p.drawLine(QPointF(14, 24), QPointF(86, 44));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        // The filled ellipse is centred on the right eye drawn by the base smiley and covers it.
        p.drawEllipse(QPointF(65, 38), 13, 12);
        break;
    case 5: // headphones
        smiley(p, 10, c);
        p.setPen(QPen(QColor(60, 60, 70), 8));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(8, 2, 84, 80), 20 * 16, 140 * 16);
        shadedEllipse(p, QRectF(0, 38, 20, 30), QColor(230, 50, 50), QColor(100, 0, 0), 4);
        shadedEllipse(p, QRectF(80, 38, 20, 30), QColor(230, 50, 50), QColor(100, 0, 0), 4);
        break;
    case 6: { // winter cap
        smiley(p, 0, c);
        QPainterPath cap;
        cap.moveTo(14, 38);
        cap.cubicTo(14, 0, 86, 0, 86, 38);
        cap.closeSubpath();
        shadedPath(p, cap, QColor(220, 40, 40), QColor(120, 0, 0), 4);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(10, 30, 80, 12), 6, 6);
        p.drawEllipse(QPointF(50, 4), 8, 8);
        break;
    }
    case 7: // nerd glasses
        smiley(p, 1, c);
        p.setPen(inkPen(5));
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawEllipse(QPointF(34, 38), 14, 13);
        p.drawEllipse(QPointF(66, 38), 14, 13);
        break;
    default:
        smiley(p, which % kExpressions, c);
        break;
    }
}

void star(QPainter& p, const QColor& c)
{
    QPainterPath s;
    for (int i = 0; i < 10; ++i) {
        // Ten vertices alternate between radius 46 (even i, the points) and 20 (odd i, the inner
        // corners). They step 36 degrees at a time from straight up, around (50, 54).
        const double r = (i % 2) ? 20 : 46;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(50 + r * std::cos(a), 54 + r * std::sin(a));
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    s.closeSubpath();
    shadedPath(p, s, c, darker(c, 55), 5);
}

// which 0 to 8 each have their own symbol, and any other value draws the ice cream.
void symbol(QPainter& p, int which)
{
    switch (which) {
    case 0:
        heart(p, QPointF(50, 50), 40, QColor(240, 30, 60));
        break;
    case 1:
        star(p, QColor(255, 210, 30));
        break;
    case 2: { // sun
        p.setPen(QPen(QColor(255, 160, 0), 8, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            // Eight rays run from radius 34 to 46 around (50, 50), leaving a gap outside the disc
            // of radius 28.
            p.drawLine(QPointF(50 + 34 * std::cos(a), 50 + 34 * std::sin(a)),
                       QPointF(50 + 46 * std::cos(a), 50 + 46 * std::sin(a)));
        }
        shadedEllipse(p, QRectF(22, 22, 56, 56), QColor(255, 215, 40), QColor(200, 120, 0), 5);
        break;
    }
    case 3: { // flower
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            // Six petals of radius 17 are centred 26 from the middle at 60-degree steps. The
            // centre disc is drawn last, over their inner ends.
            shadedEllipse(p, QRectF(50 + 26 * std::cos(a) - 17, 50 + 26 * std::sin(a) - 17, 34, 34),
                          QColor(255, 120, 180), QColor(170, 30, 90), 4);
        }
        shadedEllipse(p, QRectF(32, 32, 36, 36), QColor(255, 210, 40), QColor(170, 110, 0), 4);
        break;
    }
    case 4: { // cherries
        p.setPen(QPen(QColor(60, 130, 30), 6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath stems;
        stems.moveTo(30, 62);
        stems.quadTo(40, 20, 66, 8);
        stems.moveTo(70, 66);
        stems.quadTo(66, 30, 66, 8);
        p.drawPath(stems);
        shadedEllipse(p, QRectF(8, 54, 40, 40), QColor(210, 20, 40), QColor(100, 0, 10), 5);
        shadedEllipse(p, QRectF(52, 56, 40, 40), QColor(210, 20, 40), QColor(100, 0, 10), 5);
        break;
    }
    case 5: { // musical note
        p.setPen(QPen(QColor(60, 60, 160), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(40, 80), QPointF(40, 14));
        p.drawLine(QPointF(76, 70), QPointF(76, 6));
        p.setPen(QPen(QColor(60, 60, 160), 12, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(40, 18), QPointF(76, 10));
        shadedEllipse(p, QRectF(16, 70, 28, 22), QColor(80, 80, 200), QColor(20, 20, 90), 4);
        shadedEllipse(p, QRectF(52, 60, 28, 22), QColor(80, 80, 200), QColor(20, 20, 90), 4);
        break;
    }
    case 6: { // ball
        shadedEllipse(p, QRectF(8, 8, 84, 84), QColor(250, 250, 250), QColor(40, 40, 40), 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        QPainterPath pent;
        // A regular pentagon of radius 16 on the white ball, with its first vertex pointing up.
        for (int i = 0; i < 5; ++i) {
            const double a = -M_PI / 2 + i * 2 * M_PI / 5;
            const QPointF pt(50 + 16 * std::cos(a), 50 + 16 * std::sin(a));
            if (i == 0)
                pent.moveTo(pt);
            else
                pent.lineTo(pt);
        }
        pent.closeSubpath();
        p.drawPath(pent);
        break;
    }
    case 7: { // clover
        for (int i = 0; i < 4; ++i) {
            const double a = M_PI / 4 + i * M_PI / 2;
            p.save();
            p.translate(50 + 18 * std::cos(a), 46 + 18 * std::sin(a));
            // Before rotation the heart's tip points along +y. Turning it by 135 + 90·i degrees
            // points each tip back towards the clover's centre (50, 46). For example, with i = 0
            // the heart sits down-right of the centre and its tip points up-left.
            p.rotate(i * 90 + 45 + 90);
            heart(p, QPointF(0, 0), 22, QColor(70, 190, 70));
            p.restore();
        }
        p.setPen(QPen(QColor(40, 120, 30), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(52, 56), QPointF(66, 94));
        break;
    }
    case 8: { // moon
        QPainterPath moon;
        moon.addEllipse(QRectF(10, 10, 80, 80));
        QPainterPath cut;
        cut.addEllipse(QRectF(34, 0, 70, 70));
        // Subtracting the offset circle from the full disc leaves a crescent.
        shadedPath(p, moon.subtracted(cut), QColor(255, 230, 110), QColor(170, 130, 0), 5);
        break;
    }
    default: { // ice cream
        QPainterPath cone;
        cone.moveTo(26, 48);
        cone.lineTo(74, 48);
        cone.lineTo(50, 98);
        cone.closeSubpath();
        shadedPath(p, cone, QColor(230, 170, 90), QColor(130, 80, 20), 4);
        shadedEllipse(p, QRectF(20, 10, 60, 50), QColor(255, 160, 200), QColor(170, 50, 100), 5);
        shadedEllipse(p, QRectF(42, 0, 16, 16), QColor(220, 20, 40), QColor(100, 0, 10), 3);
        break;
    }
    }
}

} // namespace

// Indices outside 0 .. kFacePictureCount - 1 draw nothing and leave the painter untouched.
void drawFacePicture(QPainter& p, int index)
{
    if (index < 0 || index >= kFacePictureCount)
        return;
    // The first 120 indices are smileys, with expression = index % 15 and colour = index / 15.
    // Index 47, for example, is expression 2, the wink, in colour 3.
    if (index < kExpressions * kSmileyColours) {
        smiley(p, index % kExpressions, smileyColour(index / kExpressions));
    } else if (index < kFaceGoodFood) {
        // Animals follow the smileys and are numbered from 0 at index 120 up to kFaceGoodFood - 1.
        animalFace(p, index - kExpressions * kSmileyColours);
    } else if (index == kFaceGoodFood) {
        drawApple(p, QRectF(8, 8, 84, 86), false);
    } else if (index == kFaceWormyApple) {
        drawApple(p, QRectF(4, 10, 80, 84), true);
    } else if (index < kFaceWormyApple + 1 + 8) {
        // After the wormy apple come 8 accessory smileys and then 10 symbols. Each range is
        // numbered from 0 within itself.
        accessorySmiley(p, index - kFaceWormyApple - 1);
    } else if (index < kFaceWormyApple + 1 + 8 + 10) {
        symbol(p, index - kFaceWormyApple - 1 - 8);
    } else {
        // the last two: friendly robot and alien faces
        const bool robot = index % 2 == 0;
        // Any index past the symbols is chosen by parity: even indices draw the robot and odd ones
        // the alien.
        const QColor c = robot ? QColor(170, 185, 205) : QColor(130, 220, 110);
        if (robot) {
            QPainterPath h;
            h.addRoundedRect(QRectF(8, 14, 84, 80), 16, 16);
            shadedPath(p, h, c, darker(c, 60), 6);
            p.setPen(QPen(kInk, 5));
            p.drawLine(QPointF(50, 14), QPointF(50, 2));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 200, 255));
            p.drawEllipse(QPointF(32, 46), 10, 10);
            p.drawEllipse(QPointF(68, 46), 10, 10);
            p.setBrush(kInk);
            p.drawRoundedRect(QRectF(28, 68, 44, 12), 4, 4);
        } else {
            shadedEllipse(p, QRectF(6, 10, 88, 86), c, darker(c, 60), 6);
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(QPointF(32, 46), 13, 16);
            p.drawEllipse(QPointF(68, 46), 13, 16);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(36, 40), 4, 4);
            p.drawEllipse(QPointF(72, 40), 4, 4);
            smileMouth(p, 14);
        }
    }
}

} // namespace zorvan::art
