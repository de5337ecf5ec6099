#pragma once
// The hangman pictures: the gallows scene with its crow and the figure part by part, and the
// small gallows the setter's table draws per guesser. Painting only, no widgets.

#include "hangman_game.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace zorvan::hangman {

// Frames of the animated pictures ("Vrana.Gif", "Oko.Gif", ...); a null image means that piece of the
// figure is drawn instead.
struct SceneFrames
{
    QImage crow, eyes, mouth, handL, handR, footL, footR;
};

// The scene is laid out in this logical size and scaled into the target keeping its proportions.
inline constexpr QSizeF kSceneSize{200, 260};

// Where an animated part sits in scene coordinates (for its frame).
QRectF ScenePartRect(Part part);
QRectF SceneCrowRect();

void PaintScene(QPainter& p, const QRectF& target, int misses, int allowed, const SceneFrames& frames = {});

// The setter's per-guesser gallows in a table cell (L, T, R, B): n misses of allowed.
void PaintSmallGallows(QPainter& p, const QRect& cell, int n, int allowed, const QColor& ink);

} // namespace zorvan::hangman
