#include "chess_square.h"

#include "common/cell_grid.h"

#include "assets/pictures.h"

#include <QPainter>

namespace zorvan {

namespace {

constexpr char kPieceLetters[] = "djkpsvDJKPSV";
constexpr int kFirstPiecePicture = 132;

} // namespace

int ChessPieceIndex(char letter)
{
    for (int i = 0; i < 12; ++i)
        if (kPieceLetters[i] == letter)
            return i;
    return -1;
}

QPixmap ChessPiecePicture(char letter, int size)
{
    const int index = ChessPieceIndex(letter);
    if (index < 0)
        return {};
    return memberPicture(kFirstPiecePicture + index, size);
}

void DrawChessSquare(QPainter& painter, const CellGrid& board, int column, int row, const QRect& rect,
                     int highlighted)
{
    const bool dark = (column + row) % 2 == 1;
    painter.fillRect(rect, dark ? QColor(141, 118, 24) : QColor(236, 218, 147));
    const char letter = board.firstChar(column, row);
    if (letter) {
        const QPixmap picture = ChessPiecePicture(letter, qMax(rect.width(), rect.height()));
        if (!picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(rect, picture);
        } else if (ChessPieceIndex(letter) >= 0) {
            // Without the picture set the letter still tells the pieces apart.
            painter.setPen(letter > 86 ? Qt::white : Qt::black);
            painter.drawText(rect, Qt::AlignCenter, QString(QLatin1Char(letter)));
        }
    }
    if (highlighted >= 0 && highlighted == row * 8 + column) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
}

} // namespace zorvan
