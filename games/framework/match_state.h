#pragma once
// Everything a board-game window knows about its match apart from the board itself: who plays
// which side, whose turn it is, the two clocks and the highlights still to come. Kept free of
// widgets so the turn, clock and end decisions can be tested on their own.

#include "common/cell_grid.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace zorvan {

class MatchState
{
public:
    // What Ini's start text says once the variant and the match number are taken off.
    struct StartInfo
    {
        qint16 opponentPicture = 0;
        bool iAmFirst = false;
        QByteArray opponentNick; // at most 10 characters
    };
    // A received move once the opponent's nick is taken off.
    struct ReceivedMove
    {
        quint8 columnByte = 0;
        quint8 row = 0;
        quint8 piece = 0;
        std::optional<qint32> clock; // the mover's clock, when it came with the move
    };
    enum class EndOutcome
    {
        Won,  // the opponent's time is out
        Lost, // resigned, lost on the board or on time
        Draw
    };

    static constexpr int kMaxPending = 255;
    static constexpr int kNickLength = 10;

    QByteArray OpponentNick;
    qint16 OpponentPicture = 0;
    bool IAmFirst = false;
    bool MyTurn = false;
    bool GameOver = false;
    quint8 GameKind = 0;
    quint8 MovePiece = 0;
    bool MoveMade = false;
    quint32 Allowance = 0;
    quint8 Variant = 0;
    bool DrawAgreed = false;
    quint8 DrawOffer = 0; // 0 none, 1 offered by this member, 2 offered by the opponent
    bool Flipped = false;
    quint8 PieceCount = 0;
    qint32 Clock[2] = {0, 0};     // 1 = first side, 0 = second side
    QByteArray ClockNote[2];      // shown after the clock of the same index
    QList<GridCell> PendingCells; // column holds the column byte
    qint32 GameNumber = 0;        // the server's 16-bit match number; 0 while waiting

    int PendingCount() const { return int(PendingCells.size()); }
    // Side numbers: 1 = first side (moves first), 0 = second side.
    int ownSide() const { return IAmFirst ? 1 : 0; }
    int opponentSide() const { return IAmFirst ? 0 : 1; }
    int sideToMove() const { return MyTurn == IAmFirst ? 1 : 0; }
    bool playing() const { return GameNumber != 0 && !GameOver; }

    // "5:00", "0:07": minutes without a leading zero, seconds always two digits.
    static QString FormatClock(qint32 seconds);
    QString ClockText(int index) const { return FormatClock(Clock[index & 1]); }

    // Parses the start text; nothing when it is too short to hold the picture and the side.
    static std::optional<StartInfo> parseStart(const QByteArray& text);
    // Takes the start: opponent, sides, the first side to move.
    void start(const StartInfo& info);
    // Both clocks := Allowance.
    void fillClocks();

    // The text of an outgoing move: own nick, column byte, row, piece, own clock in decimal.
    QByteArray moveText(const QByteArray& ownNick, quint8 columnByte, quint8 row) const;
    // Decodes a move text sent by the opponent. Nothing when the match does not take moves now,
    // it is firmly this member's turn, the text does not start with the opponent's nick, or what
    // follows the three move characters is not a clock.
    std::optional<ReceivedMove> parseOpponentMove(const QByteArray& text) const;

    // Hands the turn over; refill gives the side now to move a full clock.
    void switchTurn(bool refill);

    // Queues a cell to be highlighted on a later tick; false when the queue is full.
    bool addPending(quint8 columnByte, quint8 row);
    // The next cell to highlight, taken off the queue.
    std::optional<GridCell> takePending();
    // The clock part of the one-second tick: the side to move loses a second (never below 0).
    // True when this member's own time has just run out and the match must be reported lost.
    bool tickClock();

    // How the match ends when this client reports it. A loss the board decided is a loss (or the
    // agreed draw) whatever the clocks show; only closing the window applies the clock rule: the
    // opponent's time already out counts as a win.
    EndOutcome reportOutcome(bool clockRule = false) const;
    // The KoniecMatboj payload: int32 match number, byte kind, byte draw flag.
    QByteArray endPayload() const;
    // Ends the match for good: no more moves, the clock stops.
    void end();
};

} // namespace zorvan
