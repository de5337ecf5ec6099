#pragma once

#include <QPainter>

namespace zorvan::art {

// Draws member picture `index` into the 100 × 100 logical square (transparent where nothing is drawn).
void drawMemberPicture(QPainter& p, int index);

// Parts used by the other painters too.
void drawTraxTile(QPainter& p, int tile);
void drawChessPiece(QPainter& p, int pieceIndex);

} // namespace zorvan::art
