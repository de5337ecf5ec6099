/*
 * Helpers for drawing small pictures in a 100 × 100 logical square: renderSquare sets up an
 * antialiased painter scaled so that 100 units fill a supersampled image, runs the caller's
 * drawing, then scales the result down smoothly. lighter and darker blend each colour channel
 * toward white or black and supply the stops of shadedPath's radial gradient, which shadedEllipse
 * wraps for ellipses. softShadow and haloText both draw a path twice, first stroked and then
 * filled. Every drawing helper brackets its pen and brush changes with save and restore, so the
 * caller's painter state comes back unchanged.
 */
#include "paint_kit.h"

namespace zorvan::art {

// Example: size 32 with supersample 4 gives a 128-pixel image and a scale of 1.28, so the 100
// logical units span all 128 pixels before the image is reduced to 32.
QImage renderSquare(int size, const std::function<void(QPainter&)>& draw, int supersample)
{
    const int big = size * supersample;
    QImage img(big, big, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The painter lives in its own block so that painting on the image has ended before the
        // image is returned or scaled.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(big / 100.0, big / 100.0);
        draw(p);
    }
    // Without supersampling the image is already the requested size, so resampling is skipped.
    if (supersample == 1)
        return img;
    return img.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QColor lighter(const QColor& c, int percent)
{
    // Each channel moves percent of the way toward 1; red 0.4 at 45 becomes 0.4 + 0.6 × 0.45 =
    // 0.67. Alpha is kept.
    const double t = percent / 100.0;
    return QColor::fromRgbF(c.redF() + (1 - c.redF()) * t, c.greenF() + (1 - c.greenF()) * t,
                            c.blueF() + (1 - c.blueF()) * t, c.alphaF());
}

QColor darker(const QColor& c, int percent)
{
    // Channels are multiplied by 1 − percent/100; at 28 a channel of 0.5 becomes 0.36.
    const double t = 1 - percent / 100.0;
    return QColor::fromRgbF(c.redF() * t, c.greenF() * t, c.blueF() * t, c.alphaF());
}

void shadedEllipse(QPainter& p, const QRectF& r, const QColor& base, const QColor& outline, qreal pen)
{
    QPainterPath path;
    path.addEllipse(r);
    shadedPath(p, path, base, outline, pen);
}

void shadedPath(QPainter& p, const QPainterPath& path, const QColor& base, const QColor& outline, qreal pen)
{
    // The highlight centre sits 35 % across and 30 % down the bounding box, with a radius of 0.85
    // of the longer side; a 20 × 20 box at (10, 10) gives centre (17, 16) and radius 17.
    const QRectF r = path.boundingRect();
    QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3,
                      std::max(r.width(), r.height()) * 0.85);
    g.setColorAt(0, lighter(base, 45));
    g.setColorAt(0.55, base);
    g.setColorAt(1, darker(base, 28));
    p.save();
    p.setBrush(g);
    // A pen of zero or less fills the path without an outline.
    if (pen > 0)
        p.setPen(QPen(outline, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
    p.drawPath(path);
    p.restore();
}

void softShadow(QPainter& p, const QPainterPath& path, const QPointF& offset, qreal spread, int alpha)
{
    p.save();
    p.translate(offset);
    p.setBrush(Qt::NoBrush);
    const int steps = 4;
    // Strokes go from the widest (spread) to the narrowest (spread/4), each at alpha/5 with
    // integer division, so overlaps darken toward the outline; alpha 100 gives four strokes at 20,
    // then a fill at 50.
    for (int i = steps; i >= 1; --i) {
        p.setPen(QPen(QColor(0, 0, 0, alpha / (steps + 1)), spread * i / steps, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, alpha / 2));
    p.drawPath(path);
    p.restore();
}

void haloText(QPainter& p, const QRectF& r, int flags, const QString& text, const QFont& font,
              const QColor& fill, const QColor& halo, qreal haloWidth)
{
    QPainterPath path;
    const QFontMetricsF fm(font);
    const qreal w = fm.horizontalAdvance(text);
    // The baseline point for addText is worked out by hand from the font metrics; when no
    // alignment flag applies, the text starts at the top-left of r.
    qreal x = r.left();
    if (flags & Qt::AlignHCenter)
        x = r.center().x() - w / 2;
    else if (flags & Qt::AlignRight)
        x = r.right() - w;
    qreal y = r.top() + fm.ascent();
    if (flags & Qt::AlignVCenter)
        y = r.center().y() + (fm.ascent() - fm.descent()) / 2;
    else if (flags & Qt::AlignBottom)
        y = r.bottom() - fm.descent();
    path.addText(QPointF(x, y), font, text);
    p.save();
    // The halo is stroked first and the fill drawn over it, so only the half of the stroke that
    // lies outside the glyphs stays visible.
    p.setPen(QPen(halo, haloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

} // namespace zorvan::art
