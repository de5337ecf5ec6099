/*
 * Keeps the Klobásky board as a grid of dots carrying numbers. Each sausage is three consecutive
 * numbers from a running base, so number / 3 tells which sausage a dot belongs to. The click form
 * of CanMove selects a first dot, then a second, and on a valid third click it returns a move
 * byte. That byte holds two relative steps, which DecodeMove turns back into dots. ApplyMove
 * re-checks everything, numbers the dots, and the BoardRules overrides name the mover as winner
 * once no sausage fits anywhere.
 */
#include "games/klobasky/klobasky_rules.h"

#include "common/column_byte.h"

#include <cstdlib>

namespace zorvan {

namespace {

// Direction code of a towards b on one axis: 0 equal, 1 b greater, 3 b smaller.
quint8 code(int a, int b)
{
    // Example: code(3, 5) is 1 and code(5, 3) is 3.
    return a == b ? 0 : (b > a ? 1 : 3);
}

// The step a code stands for, given the code of the other axis: 2 for a straight link, 1 for a
// diagonal one. Code 2 is no step.
std::optional<int> step(quint8 axis, quint8 other)
{
    // Example: codes (1, 0) give a column step of 2 and a row step of 0, while codes (1, 3) give
    // +1 and −1, a diagonal.
    const int length = other == 0 ? 2 : 1;
    switch (axis) {
    case 0:
        return 0;
    case 1:
        return length;
    case 3:
        return -length;
    default:
        return std::nullopt;
    }
}

bool neighbours(int c1, int r1, int c2, int r2)
{
    // Two dots count as neighbours either two apart in a straight line, as (0,0) and (2,0), or one
    // apart diagonally, as (0,0) and (1,1).
    return std::abs(c1 - c2) + std::abs(r1 - r2) == 2 && std::abs(c1 - c2) <= 2 && std::abs(r1 - r2) <= 2;
}

} // namespace

KlobaskyRules::KlobaskyRules() : m_board(kColumns, kRows) {}

KlobaskyRules::KlobaskyRules(const CellGrid& board) : m_board(board)
{
    m_board.resize(kColumns, kRows);
    int highest = -1;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            highest = qMax(highest, numberAt(c, r));
    // Continues numbering after the next whole sausage. Highest 7 gives (2 + 1) × 3 = 9. With no
    // numbers, −1 / 3 truncates to 0, which would give 3, so the base is reset to 0.
    m_base = (highest / 3 + 1) * 3;
    if (highest < 0)
        m_base = 0;
}

int KlobaskyRules::numberAt(int column, int row) const
{
    if (!IsDot(column, row) || m_board.isEmpty(column, row))
        return -1;
    bool ok = false;
    const int n = m_board.at(column, row).toInt(&ok);
    // Non-dots, empty cells, text that is not a number and negative numbers all read as −1.
    return ok && n >= 0 ? n : -1;
}

bool KlobaskyRules::sameSausage(int c1, int r1, int c2, int r2) const
{
    const int a = numberAt(c1, r1);
    const int b = numberAt(c2, r2);
    return a >= 0 && b >= 0 && a / 3 == b / 3;
}

bool KlobaskyRules::LinkAllowed(int column, int row, quint8 from) const
{
    if (from == kNoDot)
        return false;
    const int c0 = DotColumn(from);
    const int r0 = DotRow(from);
    if (std::abs(column - c0) + std::abs(row - r0) != 2)
        return false;
    // A diagonal link (one column and one row) is always allowed.
    if (std::abs(column - c0) == 1)
        return true;
    if (column == c0) {
        if (column == 0 || column > kColumns - 2)
            return true;
        // A straight link is refused when the two dots beside its midpoint belong to one sausage,
        // which would cross it. Example: from (4,2) to (4,4), m is 3 and (3,3) with (5,3) are
        // tested. Links on the outer columns or rows skip the test.
        const int m = (row + r0) / 2;
        return !sameSausage(column - 1, m, column + 1, m);
    }
    if (row == r0) {
        if (row == 0 || row > kRows - 2)
            return true;
        const int m = (column + c0) / 2;
        return !sameSausage(m, row - 1, m, row + 1);
    }
    return false;
}

KlobaskyRules::Click KlobaskyRules::CanMove(int column, int row, quint8& moveByte)
{
    if (!isFreeDot(column, row))
        return Click::Ignored;
    const quint8 dot = DotCode(column, row);
    // Clicking the first dot again clears the whole selection; clicking the second removes only
    // the second.
    if (dot == m_first) {
        clearSelection();
        return Click::Selected;
    }
    if (dot == m_second) {
        m_second = kNoDot;
        return Click::Selected;
    }
    if (m_first == kNoDot) {
        m_first = dot;
        return Click::Selected;
    }
    if (m_second == kNoDot && LinkAllowed(column, row, m_first)) {
        m_second = dot;
        return Click::Selected;
    }
    // A third click must link to the second dot. Any other click, including one that does not link
    // to the first, is ignored and leaves the selection as it was.
    if (m_second != kNoDot && LinkAllowed(column, row, m_second)) {
        moveByte = MoveByte(m_first, m_second, dot);
        clearSelection();
        return Click::SausageChosen;
    }
    return Click::Ignored;
}

quint8 KlobaskyRules::MoveByte(quint8 first, quint8 second, quint8 third)
{
    // Bits 0–3 hold the step from the third dot to the second, bits 4–7 the step from the second
    // to the first. Example: first (2,0), second (2,2), third (3,3) give 3 | 3<<2 | 0<<4 | 3<<6 =
    // 207.
    return quint8(code(DotColumn(third), DotColumn(second)) | code(DotRow(third), DotRow(second)) << 2 |
                  code(DotColumn(second), DotColumn(first)) << 4 | code(DotRow(second), DotRow(first)) << 6);
}

std::optional<std::pair<quint8, quint8>> KlobaskyRules::DecodeMove(int column, int row, quint8 moveByte)
{
    const quint8 c1 = moveByte & 3, r1 = (moveByte >> 2) & 3, c2 = (moveByte >> 4) & 3,
                 r2 = (moveByte >> 6) & 3;
    const std::optional<int> dc1 = step(c1, r1), dr1 = step(r1, c1), dc2 = step(c2, r2), dr2 = step(r2, c2);
    // Code 2 and a step with both codes 0 are rejected. For 207, the third dot (3,3) steps by
    // (−1,−1) to (2,2), then by (0,−2) to (2,0).
    if (!dc1 || !dr1 || !dc2 || !dr2 || (c1 == 0 && r1 == 0) || (c2 == 0 && r2 == 0))
        return std::nullopt;
    const int secondColumn = column + *dc1, secondRow = row + *dr1;
    const int firstColumn = secondColumn + *dc2, firstRow = secondRow + *dr2;
    if (!IsDot(secondColumn, secondRow) || !IsDot(firstColumn, firstRow))
        return std::nullopt;
    return std::pair{DotCode(firstColumn, firstRow), DotCode(secondColumn, secondRow)};
}

bool KlobaskyRules::ApplyMove(int column, int row, quint8 moveByte)
{
    const std::optional<std::pair<quint8, quint8>> dots = DecodeMove(column, row, moveByte);
    if (!dots || !isFreeDot(column, row))
        return false;
    const auto [first, second] = *dots;
    const int fc = DotColumn(first), fr = DotRow(first), sc = DotColumn(second), sr = DotRow(second);
    // The click selection is not used, so this check holds for a byte from any source. It refuses
    // a third dot equal to the first, and it refuses dots that are taken or do not link.
    if (!isFreeDot(fc, fr) || !isFreeDot(sc, sr) || first == DotCode(column, row) ||
        !neighbours(fc, fr, sc, sr) || !neighbours(sc, sr, column, row) || !LinkAllowed(sc, sr, first) ||
        !LinkAllowed(column, row, second))
        return false;
    // The first, second and third dots get base, base + 1 and base + 2, which keeps each sausage
    // in its own group of three.
    m_board.setCell(column, row, QByteArray::number(m_base + 2));
    m_board.setCell(sc, sr, QByteArray::number(m_base + 1));
    m_board.setCell(fc, fr, QByteArray::number(m_base));
    m_base += 3;
    clearSelection();
    return true;
}

bool KlobaskyRules::SausageFrom(int column, int row) const
{
    if (!isFreeDot(column, row))
        return false;
    const quint8 first = DotCode(column, row);
    for (const auto& d1 : kNeighbours) {
        const int sc = column + d1[0], sr = row + d1[1];
        if (!isFreeDot(sc, sr) || !LinkAllowed(sc, sr, first))
            continue;
        const quint8 second = DotCode(sc, sr);
        for (const auto& d2 : kNeighbours) {
            // Skips the step straight back to the first dot.
            if (d1[0] + d2[0] == 0 && d1[1] + d2[1] == 0)
                continue;
            const int tc = sc + d2[0], tr = sr + d2[1];
            if (isFreeDot(tc, tr) && LinkAllowed(tc, tr, second))
                return true;
        }
    }
    return false;
}

bool KlobaskyRules::AnySausagePossible() const
{
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (SausageFrom(c, r))
                return true;
    return false;
}

bool KlobaskyRules::CanMove(BoardMove& move, int, QString*)
{
    quint8 byte = 0;
    // Only a third click that completes a sausage yields a move; earlier clicks change the
    // selection and return false.
    if (PlaneOfColumnByte(move.columnByte) != 0 ||
        CanMove(ColumnOfColumnByte(move.columnByte), move.row, byte) != Click::SausageChosen)
        return false;
    move.piece = byte;
    return true;
}

BoardMoveResult KlobaskyRules::ApplyMove(const BoardMove& move, int side)
{
    BoardMoveResult result;
    if (PlaneOfColumnByte(move.columnByte) != 0 ||
        !ApplyMove(ColumnOfColumnByte(move.columnByte), move.row, move.piece))
        return result;
    result.applied = true;
    result.columnByte = move.columnByte;
    result.row = move.row;
    // The side that lays the last possible sausage wins.
    if (!AnySausagePossible())
        result.winner = side;
    return result;
}

QList<QByteArray> KlobaskyRules::DumpBoard() const
{
    QList<QByteArray> lines;
    for (int r = 0; r < kRows; ++r) {
        QByteArray line;
        for (int c = 0; c < kColumns; ++c) {
            const int n = numberAt(c, r);
            // Each cell writes "." and then its number, or "-", so a row can read ".0.1.-".
            line.append('.').append(n >= 0 ? QByteArray::number(n) : QByteArray("-"));
        }
        lines.append(line);
    }
    return lines;
}

} // namespace zorvan
