#pragma once
// One square of a chess board as the match window and the chess miniatures draw it.

#include <QPixmap>
#include <QRect>

class QPainter;

namespace zorvan {

class CellGrid;

// Index of a piece letter in the picture list (d j k p s v D J K P S V), -1 for any other byte.
int ChessPieceIndex(char letter);
// The picture of a piece letter (member picture 132 + index); null for an unknown letter.
QPixmap ChessPiecePicture(char letter, int size = 32);

// Draws the square (column, row) of board into rect: the light or dark field, the piece on it,
// and a white frame when the square is the highlighted one (-1 highlights nothing).
void DrawChessSquare(QPainter& painter, const CellGrid& board, int column, int row, const QRect& rect,
                     int highlighted);

} // namespace zorvan
