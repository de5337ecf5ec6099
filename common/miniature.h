#pragma once
// A chess miniature as the puzzle task file describes it: a position, who starts, who must reach
// the goal, in how many moves, and the texts shown around the board.

#include "common/cell_grid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zorvan {

struct Miniature
{
    // 8 files x 8 squares; the square of file f and rank r is element f * 8 + (8 - r), so each
    // file starts with rank 8. 0 is an empty square, otherwise a piece letter (white lower case).
    QByteArray board = QByteArray(64, '\0');
    QByteArray taskCode; // starting side, goal side ('B' white), moves (one digit), 'M' mate
    QByteArray extra;
    QByteArray points;
    QByteArray description; // lines separated by CR LF

    // One continuation line of the miniature's section (its first character picks the field).
    void applyLine(QByteArrayView line);
    // Places a list such as "Kg1, Dd1 e4": upper-case letters for black, lower case for white.
    void placePieces(QByteArrayView list, bool white);

    bool whiteStarts() const { return taskCode.size() >= 1 && taskCode.at(0) == 'B'; }
    bool whiteGoal() const { return taskCode.size() >= 2 && taskCode.at(1) == 'B'; }
    // The number of moves the goal must be reached in; -1 when the code names none.
    int moves() const;
    bool mateGoal() const { return taskCode.size() >= 4 && taskCode.at(3) == 'M'; }
    // "Biely začína a biely dá 2.ťahom mat"
    QString taskSentence() const;
    // The position as the chess rules play it: column f, row i holds element f * 8 + i.
    CellGrid grid() const;
};

} // namespace zorvan
