#pragma once

#include <QPainter>

namespace zorvan::art {

// Program icons in the 100 × 100 logical square.
void drawClientIcon(QPainter& p);
void drawStarterIcon(QPainter& p);

} // namespace zorvan::art
