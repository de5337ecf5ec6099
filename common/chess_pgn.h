#pragma once
// Chess games in the standard portable notation, so that a member's match can be read by any
// chess program: the tag pairs, the moves in short algebraic form (English piece letters, the
// file or rank that tells two pieces apart, O-O, e8=Q, + and #), the clock after each move as a
// comment, and the result. The moves are checked by ChessRules as they are written: notation is
// only ever produced for moves the rules allow in the position reached.

#include "common/chess_rules.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace zorvan {

struct ChessPgnGame
{
    // Name and value of each tag pair in the order written; the seven every game carries first
    // (Event, Site, Date, Round, White, Black, Result).
    QList<QPair<QByteArray, QString>> tags;
    QList<ChessMove> moves; // from the initial position, white first
    QList<qint32> clocks;   // seconds the mover had left after each move; -1 or missing: unknown
    QByteArray result = "*"; // "1-0", "0-1", "1/2-1/2" or "*"
};

class ChessPgn
{
public:
    static constexpr int kLineWidth = 79;

    // The notation of a move in the position before it ("Nbd7", "exd6", "O-O-O", "e8=Q+",
    // "Qh4#"); empty when the move is not legal there. A pawn reaching the last rank needs its
    // promotion piece; any other move none.
    static QByteArray San(const ChessRules& before, const ChessMove& move);
    // The whole game. Moves from the first one the rules refuse on are left out; written (when
    // given) receives how many were written.
    static QByteArray Write(const ChessPgnGame& game, int* written = nullptr);

    // One tag pair line, the value quoted with backslash and quote escaped.
    static QByteArray TagLine(const QByteArray& name, const QString& value);
    // "2026.12.15"; "????.??.??" for a date not known.
    static QString DateText(const QDate& date);
    // "{[%clk 0:14:58]}".
    static QByteArray ClockComment(qint32 seconds);
    // Whether text is one of the four result tokens.
    static bool IsResult(QByteArrayView text);
};

} // namespace zorvan
