#pragma once

#include "assets/activity_catalog.h"

#include <QPainter>

namespace zorvan::art {

// Icon of one activity for the selector dialogs, in the 100 × 100 logical square.
void drawActivity(QPainter& p, Activity activity);

} // namespace zorvan::art

namespace zorvan::art {

// A shiny apple, or a bruised one with a worm, filling roughly `r`.
void drawApple(QPainter& p, const QRectF& r, bool wormy);

} // namespace zorvan::art
