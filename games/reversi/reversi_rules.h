#pragma once
// Reversi on a square board of 8, 6 or 10 cells a side. A cell holds "x" (the first side, moves
// first), "o" (the second side) or nothing. The mover is passed in as its stone, because a move is
// applied before the turn passes.

#include "common/board_rules.h"
#include "common/cell_grid.h"

#include <QByteArray>
#include <QList>

namespace zorvan {

class ReversiRules : public BoardRules
{
public:
    enum Variant
    {
        Klasik = 1,
        Blesk = 2,
        Small = 3, // "6x6"
        Large = 4  // "10x10"
    };
    enum class MoveResult
    {
        Refused,
        Placed, // the match goes on
        Over    // one side has no stone left, the board is full or the next side cannot move
    };
    struct Score
    {
        int x = 0;
        int o = 0;
        friend bool operator==(const Score&, const Score&) = default;
    };

    static constexpr char kFirst = 'x';
    static constexpr char kSecond = 'o';

    // Board side and cell size in pixels of a variant; unknown variants play as "Klasik".
    static int BoardSize(int variant);
    static int CellSize(int variant);
    // Side 1 (first) plays 'x', side 0 plays 'o'.
    static char Stone(int side) { return side ? kFirst : kSecond; }
    static char Other(char stone) { return stone == kFirst ? kSecond : kFirst; }

    // The start position: "o" on (h-1, v-1) and (h, v), "x" on (h-1, v) and (h, v-1).
    explicit ReversiRules(int variant = Klasik);
    // A position laid out beforehand (tests); the board must be square.
    explicit ReversiRules(const CellGrid& board);

    int variant() const { return m_variant; }
    const CellGrid& board() const { return m_board; }
    char stoneAt(int column, int row) const { return m_board.firstChar(column, row); }
    bool moveMade() const { return m_moveMade; }

    // Whether stones of the other side lie between (column, row) and a stone of the mover, going
    // (dc, dr) from there: at least one, and nothing empty or off the board on the way.
    bool FlanksInDirection(int column, int row, int dc, int dr, char mover) const;
    // Turns the flanked stones of that direction to the mover (only after FlanksInDirection).
    void FlipInDirection(int column, int row, int dc, int dr, char mover);
    // An empty cell from which the mover flanks in at least one direction.
    bool CanMove(int column, int row, char mover) const;
    // Whether the side after the mover has no legal placement anywhere.
    bool NextSideBlocked(char mover) const;

    // Places the mover's stone, marks it as the last move and flips every flanked line. A cell
    // CanMove refuses changes nothing.
    MoveResult ApplyMove(int column, int row, char mover);

    Score score() const;
    // "x:o" as the label Stav shows it, "2:2" at the start.
    QByteArray StavText() const;
    // Once the match is over: the first side wins with more stones; a tie goes to the second.
    static int WinnerSide(const Score& score) { return score.x > score.o ? 1 : 0; }

    // The complaint text: one line per row, "x", "o" or "-" per cell, at most 10 characters.
    QList<QByteArray> DumpBoard() const override;

    // The window's view: plane 0 only; moves of a side as its stone (1 'x', 0 'o'). A move that
    // ends the match answers the winning side.
    const CellGrid* planeAt(int index) const override { return index == 0 ? &m_board : nullptr; }
    bool CanMove(BoardMove& move, int side, QString* refusal = nullptr) override;
    BoardMoveResult ApplyMove(const BoardMove& move, int side) override;
    int MarkCell(quint8 columnByte, quint8 row) override;

    // The eight directions in the order moves are tested.
    static constexpr int kDirections[8][2] = {{0, 1}, {0, -1}, {1, 0},  {-1, 0},
                                              {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

private:
    int m_variant = Klasik;
    bool m_moveMade = false;
    CellGrid m_board;
};

} // namespace zorvan
