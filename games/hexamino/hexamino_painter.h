#pragma once
// Drawing hexamino pieces and the board without a window, so the board's cost can be measured
// on its own. Pieces look like tiles: a shadow, a lit face, facets, a bevel and a dark rim.

#include "games/hexamino/hexamino_rules.h"

#include <QColor>
#include <QPoint>
#include <QSize>

class QPainter;

namespace zorvan::hexamino {

inline const QColor kBoardColour(166, 202, 240); // sky blue

// One piece with its reference corner at ref; lifted: held in hand over the board.
void DrawPiece(QPainter& painter, int piece, const Placement& orientation, QPoint ref, int scale, bool lifted);

// Whether a point lies in one of the piece's triangles drawn with its reference corner at ref.
bool HitPiece(int piece, const Placement& orientation, QPoint ref, QPoint point, int scale);

struct BoardPicture
{
    QSize size{311, 283};
    int viewX = 0; // the board is drawn shifted by −20·viewX and −34·viewY pixels
    int viewY = 0;
    int lifted = -1; // a laid piece picked up: not drawn in its place
    int held = -1;   // the piece in hand, drawn last, lifted
    Placement heldAt;
};

// Where a lattice point shows on the board with this view.
QPoint BoardPoint(const BoardPicture& view, int column, int row);

// The sky, the lattice dots, the laid pieces (the hexagon too) and the piece in hand.
void PaintBoard(QPainter& painter, const HexaminoRules& rules, const BoardPicture& view);

} // namespace zorvan::hexamino
