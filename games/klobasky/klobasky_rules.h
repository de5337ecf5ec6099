#pragma once
// Klobásky: sausages of three neighbouring dots on a 9 x 7 lattice. Dots stand on the cells whose
// column + row is even; a dot's text is empty while free, otherwise the decimal number of its place
// in a sausage: sausage s holds 3s (first dot), 3s + 1 (middle) and 3s + 2 (third). A sausage is
// chosen with three clicks (first, second, third dot) and travels as the third dot plus one byte of
// direction codes back to the second and the first.

#include "common/board_rules.h"
#include "common/cell_grid.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace zorvan {

class KlobaskyRules : public BoardRules
{
public:
    static constexpr int kColumns = 9;
    static constexpr int kRows = 7;
    static constexpr quint8 kNoDot = 255;
    // Neighbour steps (column, row) in the order they are searched.
    static constexpr int kNeighbours[8][2] = {{-2, 0}, {-1, -1}, {0, -2}, {1, -1},
                                              {2, 0},  {1, 1},   {0, 2},  {-1, 1}};

    enum class Click
    {
        Ignored,      // not a free dot, or not linkable where it is
        Selected,     // the selection changed (first or second dot chosen or dropped)
        SausageChosen // the third dot: the move is ready
    };

    KlobaskyRules();
    explicit KlobaskyRules(const CellGrid& board);

    const CellGrid& board() const { return m_board; }
    static bool IsDot(int column, int row)
    {
        return column >= 0 && row >= 0 && column < kColumns && row < kRows && (column + row) % 2 == 0;
    }
    bool isFreeDot(int column, int row) const { return IsDot(column, row) && m_board.isEmpty(column, row); }
    // The number on a dot, -1 when free or not a dot.
    int numberAt(int column, int row) const;
    // The next sausage's base: 3 x sausages made.
    int SausageBase() const { return m_base; }
    bool moveMade() const { return m_base > 0; }

    // Selected dots as row x 16 + column, kNoDot when none.
    quint8 FirstDot() const { return m_first; }
    quint8 SecondDot() const { return m_second; }
    void clearSelection() { m_first = m_second = kNoDot; }

    // Whether (column, row) may be joined to the dot `from` (row x 16 + column): neighbours, and a
    // straight link does not cross a straight part of a sausage through the same cell.
    bool LinkAllowed(int column, int row, quint8 from) const;

    // One click of the member: selects, drops or completes (then moveByte is the move's third
    // byte and the selection is cleared).
    Click CanMove(int column, int row, quint8& moveByte);

    // The move byte of a sausage first -> second -> third (codes third -> second -> first).
    static quint8 MoveByte(quint8 first, quint8 second, quint8 third);
    // The first and second dot a move names, or nothing when a code is not a step to a neighbour.
    static std::optional<std::pair<quint8, quint8>> DecodeMove(int column, int row, quint8 moveByte);

    // Puts the sausage on the board. A move whose dots are not free neighbours joined by allowed
    // links changes nothing and answers false.
    bool ApplyMove(int column, int row, quint8 moveByte);

    // Whether a sausage can start on the free dot (column, row).
    bool SausageFrom(int column, int row) const;
    // Whether any sausage is still possible; when not, whoever made the last one has won.
    bool AnySausagePossible() const;

    // Whether the dot belongs to the sausage made last.
    bool isNewest(int number) const { return number >= 0 && m_base - number <= 3 && m_base - number >= 1; }

    // The complaint text: one line per row, "." and the number (or "-") for every cell.
    QList<QByteArray> DumpBoard() const override;

    // The window's view: a click is CanMove (true on the third dot, with move.piece the move
    // byte); a sausage after which none is possible wins for the side that made it. No cell is
    // highlighted: the newest sausage shows itself.
    const CellGrid* planeAt(int index) const override { return index == 0 ? &m_board : nullptr; }
    bool CanMove(BoardMove& move, int side, QString* refusal = nullptr) override;
    BoardMoveResult ApplyMove(const BoardMove& move, int side) override;
    int MarkCell(quint8, quint8) override { return kNoWinner; }

    static quint8 DotCode(int column, int row) { return quint8(row * 16 + column); }
    static int DotColumn(quint8 dot) { return dot % 16; }
    static int DotRow(quint8 dot) { return dot / 16; }

private:
    bool sameSausage(int c1, int r1, int c2, int r2) const;

    CellGrid m_board;
    int m_base = 0;
    quint8 m_first = kNoDot;
    quint8 m_second = kNoDot;
};

} // namespace zorvan
