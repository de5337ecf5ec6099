#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <functional>

namespace zorvan::art {

// Every small picture is drawn in a 100 × 100 logical square and rendered larger, then
// scaled down smoothly: thin strokes stay crisp without hand-tuning each size.
QImage renderSquare(int size, const std::function<void(QPainter&)>& draw, int supersample = 4);

QColor lighter(const QColor& c, int percent);
QColor darker(const QColor& c, int percent);

// A ball-like fill: highlight top-left, darker rim, outlined.
void shadedEllipse(QPainter& p, const QRectF& r, const QColor& base, const QColor& outline, qreal pen);
void shadedPath(QPainter& p, const QPainterPath& path, const QColor& base, const QColor& outline, qreal pen);

// A soft shadow under a shape: a few widening translucent copies.
void softShadow(QPainter& p, const QPainterPath& path, const QPointF& offset, qreal spread, int alpha);

// Text with a light halo so it reads on any background.
void haloText(QPainter& p, const QRectF& r, int flags, const QString& text, const QFont& font,
              const QColor& fill, const QColor& halo, qreal haloWidth);

} // namespace zorvan::art
