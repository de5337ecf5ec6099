/*
 * Reversi rules on a square CellGrid, where each cell's first character is a stone or not.
 * ApplyMove places and flips through CanMove, FlanksInDirection and FlipInDirection, then decides
 * whether the match goes on with score and NextSideBlocked. The BoardMove overloads convert the
 * window's column byte and side to these calls, and only plane 0 exists.
 */
#include "games/reversi/reversi_rules.h"

#include "common/column_byte.h"

namespace zorvan {

int ReversiRules::BoardSize(int variant)
{
    switch (variant) {
    case Small:
        return 6;
    case Large:
        return 10;
    default:
        return 8;
    }
}

int ReversiRules::CellSize(int variant)
{
    switch (variant) {
    case Small:
        return 52;
    case Large:
        return 31;
    default:
        return 39;
    }
}

ReversiRules::ReversiRules(int variant)
    : m_variant(variant >= Klasik && variant <= Large ? variant : Klasik),
      m_board(BoardSize(m_variant), BoardSize(m_variant))
{
    // On 8x8 h = v = 4: "o" on (3, 3) and (4, 4), "x" on (3, 4) and (4, 3).
    const int h = m_board.columnCount() / 2;
    const int v = m_board.rowCount() / 2;
    m_board.setCell(h - 1, v - 1, QByteArray(1, kSecond));
    m_board.setCell(h, v, QByteArray(1, kSecond));
    m_board.setCell(h - 1, v, QByteArray(1, kFirst));
    m_board.setCell(h, v - 1, QByteArray(1, kFirst));
}

ReversiRules::ReversiRules(const CellGrid& board) : m_board(board)
{
    // The variant follows the side length: 6 is Small, 10 Large, any other Klasik.
    switch (board.columnCount()) {
    case 6:
        m_variant = Small;
        break;
    case 10:
        m_variant = Large;
        break;
    default:
        m_variant = Klasik;
    }
}

bool ReversiRules::FlanksInDirection(int column, int row, int dc, int dr, char mover) const
{
    if (dc == 0 && dr == 0)
        return false;
    const char other = Other(mover);
    bool seen = false;
    // Walks over the other side's stones; the first cell that is off the board or not such a stone
    // ends the walk.
    for (int c = column + dc, r = row + dr;; c += dc, r += dr) {
        if (!m_board.contains(c, r))
            return false;
        const char stone = m_board.firstChar(c, r);
        if (stone == other) {
            seen = true;
            continue;
        }
        // An empty cell or a mover's stone with none of the other's before it does not flank.
        return stone == mover && seen;
    }
}

void ReversiRules::FlipInDirection(int column, int row, int dc, int dr, char mover)
{
    if (dc == 0 && dr == 0)
        return;
    // Flips until the mover's own stone; without a prior FlanksInDirection check it would also
    // fill empty cells up to the edge.
    for (int c = column + dc, r = row + dr; m_board.contains(c, r) && m_board.firstChar(c, r) != mover;
         c += dc, r += dr)
        m_board.setCell(c, r, QByteArray(1, mover));
}

bool ReversiRules::CanMove(int column, int row, char mover) const
{
    if (!m_board.contains(column, row) || !m_board.isEmpty(column, row))
        return false;
    for (const auto& d : kDirections)
        if (FlanksInDirection(column, row, d[0], d[1], mover))
            return true;
    return false;
}

bool ReversiRules::NextSideBlocked(char mover) const
{
    const char next = Other(mover);
    for (int r = 0; r < m_board.rowCount(); ++r)
        for (int c = 0; c < m_board.columnCount(); ++c)
            if (CanMove(c, r, next))
                return false;
    return true;
}

ReversiRules::MoveResult ReversiRules::ApplyMove(int column, int row, char mover)
{
    if ((mover != kFirst && mover != kSecond) || !CanMove(column, row, mover))
        return MoveResult::Refused;
    m_moveMade = true;
    // Which lines flip is decided before any stone changes.
    bool flanks[8];
    for (int i = 0; i < 8; ++i)
        flanks[i] = FlanksInDirection(column, row, kDirections[i][0], kDirections[i][1], mover);
    m_board.setCell(column, row, QByteArray(1, mover));
    m_board.setSelected(column, row);
    for (int i = 0; i < 8; ++i)
        if (flanks[i])
            FlipInDirection(column, row, kDirections[i][0], kDirections[i][1], mover);
    const Score s = score();
    // The match goes on only while both sides have stones, the board has an empty cell and the
    // next side can move; a side that cannot move ends the match rather than passing.
    const bool goesOn = s.x > 0 && s.o > 0 && s.x + s.o < m_board.columnCount() * m_board.rowCount() &&
                        !NextSideBlocked(mover);
    return goesOn ? MoveResult::Placed : MoveResult::Over;
}

ReversiRules::Score ReversiRules::score() const
{
    Score s;
    for (int r = 0; r < m_board.rowCount(); ++r)
        for (int c = 0; c < m_board.columnCount(); ++c) {
            const char stone = m_board.firstChar(c, r);
            s.x += stone == kFirst;
            s.o += stone == kSecond;
        }
    return s;
}

QByteArray ReversiRules::StavText() const
{
    const Score s = score();
    // Two stones each at the start give "2:2".
    return QByteArray::number(s.x) + ':' + QByteArray::number(s.o);
}

bool ReversiRules::CanMove(BoardMove& move, int side, QString*)
{
    // Reversi moves carry no piece, so any piece in the move is reset to 0.
    move.piece = 0;
    return PlaneOfColumnByte(move.columnByte) == 0 &&
           CanMove(ColumnOfColumnByte(move.columnByte), move.row, Stone(side));
}

BoardMoveResult ReversiRules::ApplyMove(const BoardMove& move, int side)
{
    BoardMoveResult result;
    if (PlaneOfColumnByte(move.columnByte) != 0)
        return result;
    const MoveResult r = ApplyMove(ColumnOfColumnByte(move.columnByte), move.row, Stone(side));
    if (r == MoveResult::Refused)
        return result;
    result.applied = true;
    result.columnByte = move.columnByte;
    result.row = move.row;
    if (r == MoveResult::Over)
        result.winner = WinnerSide(score());
    return result;
}

int ReversiRules::MarkCell(quint8 columnByte, quint8 row)
{
    m_board.setSelected(ColumnOfColumnByte(columnByte), row);
    // Only marks the cell; it never names a winner.
    return kNoWinner;
}

QList<QByteArray> ReversiRules::DumpBoard() const
{
    QList<QByteArray> lines;
    for (int r = 0; r < m_board.rowCount(); ++r) {
        QByteArray line;
        for (int c = 0; c < m_board.columnCount(); ++c) {
            const char stone = m_board.firstChar(c, r);
            line.append(stone == kFirst || stone == kSecond ? stone : '-');
        }
        // Rows longer than 10 cells are cut to 10 characters.
        lines.append(line.left(10));
    }
    return lines;
}

} // namespace zorvan
