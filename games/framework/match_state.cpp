/*
 * Holds and updates a board-game window's match state without any widgets. parseStart and start
 * set up the sides and the turn, and fillClocks and switchTurn manage the clocks as the turn
 * passes. moveText builds outgoing move texts and parseOpponentMove checks incoming ones.
 * tickClock, reportOutcome, endPayload and end decide and report how the match finishes. Side
 * index 1 is the first side throughout, and sideToMove is derived from MyTurn and IAmFirst, so
 * those two flags must stay consistent.
 */
#include "match_state.h"

#include "protocol/payload.h"

namespace zorvan {

QString MatchState::FormatClock(qint32 seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Example: 427 gives "7:07", and -5 gives "0:00".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<MatchState::StartInfo> MatchState::parseStart(const QByteArray& text)
{
    if (text.size() < 3)
        return std::nullopt;
    StartInfo info;
    // Two picture bytes, low byte first, as MatchRecord::startText writes them. Any byte other
    // than 'x' at index 2 makes this member the second side.
    info.opponentPicture = qint16(quint8(text[0]) | (quint8(text[1]) << 8));
    info.iAmFirst = text[2] == 'x';
    info.opponentNick = text.mid(3, kNickLength);
    return info;
}

void MatchState::start(const StartInfo& info)
{
    OpponentPicture = info.opponentPicture;
    IAmFirst = info.iAmFirst;
    OpponentNick = info.opponentNick;
    // The first side always moves first.
    MyTurn = IAmFirst;
}

void MatchState::fillClocks()
{
    // Allowance is unsigned. Values above INT32_MAX are clamped so the signed clocks never start
    // negative.
    Clock[0] = Clock[1] = qint32(qMin<quint32>(Allowance, quint32(INT32_MAX)));
}

QByteArray MatchState::moveText(const QByteArray& ownNick, quint8 columnByte, quint8 row) const
{
    QByteArray text = ownNick;
    text.append(char(columnByte)).append(char(row)).append(char(MovePiece));
    // Example: an own clock of 297 appends the three characters "297".
    text.append(QByteArray::number(Clock[ownSide()]));
    return text;
}

std::optional<MatchState::ReceivedMove> MatchState::parseOpponentMove(const QByteArray& text) const
{
    // A move in the opponent's turn only; while own highlights still run the turn has not
    // passed yet, so a move then is on time.
    if (!playing() || (MyTurn && PendingCells.isEmpty()))
        return std::nullopt;
    if (!text.startsWith(OpponentNick))
        return std::nullopt;
    const QByteArray rest = text.mid(OpponentNick.size());
    if (rest.size() < 3)
        return std::nullopt;
    ReceivedMove move;
    move.columnByte = quint8(rest[0]);
    move.row = quint8(rest[1]);
    move.piece = quint8(rest[2]);
    const QByteArray digits = rest.mid(3);
    if (!digits.isEmpty()) {
        // A longer nick that merely starts with the opponent's would leave letters here.
        for (char c : digits)
            if (c < '0' || c > '9')
                return std::nullopt;
        bool ok = false;
        const qint64 value = digits.toLongLong(&ok);
        // An overlong run of digits is clamped to INT32_MAX rather than rejected.
        move.clock = ok ? qint32(qMin<qint64>(value, INT32_MAX)) : INT32_MAX;
    }
    return move;
}

void MatchState::switchTurn(bool refill)
{
    MyTurn = !MyTurn;
    if (refill)
        Clock[sideToMove()] = qint32(qMin<quint32>(Allowance, quint32(INT32_MAX)));
}

bool MatchState::addPending(quint8 columnByte, quint8 row)
{
    if (PendingCells.size() >= kMaxPending)
        return false;
    PendingCells.append({columnByte, row});
    return true;
}

std::optional<GridCell> MatchState::takePending()
{
    if (PendingCells.isEmpty())
        return std::nullopt;
    return PendingCells.takeFirst();
}

bool MatchState::tickClock()
{
    if (GameOver || GameNumber == 0)
        return false;
    qint32& clock = Clock[sideToMove()];
    if (clock > 0)
        --clock;
    // The clock stays at 0, so this returns true on every tick of this member's turn until end()
    // sets GameOver.
    return clock == 0 && MyTurn;
}

MatchState::EndOutcome MatchState::reportOutcome(bool clockRule) const
{
    // Only the opponent's clock can give a win: the side to move is out of time and the turn is
    // not this member's.
    if (clockRule && Clock[sideToMove()] == 0 && !MyTurn)
        return EndOutcome::Won;
    return DrawAgreed ? EndOutcome::Draw : EndOutcome::Lost;
}

QByteArray MatchState::endPayload() const
{
    PayloadWriter w;
    w.WriteInt32(GameNumber).WriteByte(GameKind).WriteByte(DrawAgreed ? 1 : 0);
    return w.take();
}

void MatchState::end()
{
    GameOver = true;
    MyTurn = false;
}

} // namespace zorvan
