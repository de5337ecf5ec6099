#pragma once

#include <QPainter>

namespace zorvan::art {

// Draws chat face icon `index` (0..151) into the 100 × 100 logical square; transparent around it.
void drawFacePicture(QPainter& p, int index);

} // namespace zorvan::art
