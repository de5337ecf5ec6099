#pragma once
// Pentamino on an 8 x 8 board with the twelve pentominoes. A cell holds one byte: nothing (empty),
// n + 5 for the n-th placed piece (from 0), 128 for a preview square on an empty cell, or a placed
// code + 128 for a preview square over an occupied one.
//
// Whose piece is whose lives in the places of the twelve piece buttons, as the window shows them:
// the common heap in two rows below the board, this member's pieces in the left column (left 3),
// the opponent's in the right one (left 251). A placed piece's button is hidden.

#include "common/board_rules.h"
#include "common/cell_grid.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <functional>
#include <optional>

namespace zorvan {

class PentaminoRules : public BoardRules
{
public:
    enum Variant
    {
        Licit = 1,
        Blesk = 2,
        Klasik = 3,
        Random = 4
    };
    static constexpr int kSize = 8;
    static constexpr int kPieces = 12;
    static constexpr int kOrientations = 8;
    static constexpr int kFirstCode = 5;
    static constexpr quint8 kPreview = 128;
    static constexpr int kPicks = 11;
    // Button places (form coordinates).
    static constexpr int kHeapTops[2] = {236, 272};
    static constexpr int kHeapLefts[6] = {36, 72, 108, 144, 180, 216};
    static constexpr int kOwnLeft = 3;
    static constexpr int kOpponentLeft = 251;
    static constexpr int kLastTop = 210;
    static constexpr int kButtonStep = 37;
    // The byte of a drawn piece's message (variant 4), in place of a column.
    static constexpr quint8 kDrawnPiece = 255;

    // Offsets (dx, dy) of the four squares beside the anchor (0, 0), per piece.
    static constexpr int kShapes[kPieces][4][2] = {{{0, 1}, {0, 2}, {0, 3}, {0, 4}},   // I
                                                   {{0, 1}, {0, 2}, {0, 3}, {1, 3}},   // L
                                                   {{0, 1}, {0, 2}, {0, 3}, {1, 2}},   // Y
                                                   {{0, 1}, {0, 2}, {1, 2}, {2, 2}},   // V
                                                   {{0, 1}, {0, 2}, {1, 2}, {1, 3}},   // N
                                                   {{0, 1}, {0, 2}, {1, 2}, {-1, 2}},  // T
                                                   {{0, 1}, {1, 1}, {0, 2}, {1, 2}},   // P
                                                   {{0, 1}, {1, 1}, {1, 2}, {2, 2}},   // W
                                                   {{0, 1}, {1, 1}, {2, 1}, {2, 0}},   // U
                                                   {{0, 1}, {1, 1}, {2, 1}, {2, 2}},   // Z
                                                   {{0, 1}, {1, 1}, {-1, 1}, {0, 2}},  // X
                                                   {{0, 1}, {1, 1}, {0, 2}, {-1, 2}}}; // F

    struct PieceButton
    {
        int left = 0;
        int top = 0;
        bool visible = true;
        bool enabled = true;
    };

    // A number 0..bound-1; the window draws from the system, tests fix the draws.
    using RandomSource = std::function<int(int bound)>;

    explicit PentaminoRules(int variant = Licit);
    // A position laid out beforehand (tests): cells hold their codes; every piece is free to use.
    PentaminoRules(int variant, const CellGrid& board);

    int variant() const { return m_variant; }
    const CellGrid& board() const { return m_board; }
    // The byte on a cell, 0 when empty.
    quint8 codeAt(int column, int row) const;
    bool selectionPhase() const { return m_selectionPhase; }
    // Picks made in the selection phase, then pieces placed.
    int PieceCount() const { return m_pieceCount; }
    bool moveMade() const { return m_moveMade; }

    static quint8 PieceByte(int piece, int orientation)
    {
        return quint8((piece & 15) | (orientation & 7) << 4);
    }
    // Square i (0..3) of piece byte b anchored on (column, row); nothing when it falls off the board.
    static std::optional<GridCell> PieceSquare(int column, int row, int i, quint8 b);
    // The anchor and the squares of PieceSquare that lie on the board.
    static QList<GridCell> Squares(int column, int row, quint8 b);

    // The anchor is empty (or a preview) and the four squares lie on the board and are empty (or a
    // preview).
    bool CanMove(int column, int row, quint8 b) const;
    // No anchor on an empty cell and no orientation lets the piece be placed.
    bool CannotPlace(int piece) const;

    // Shows the piece as a preview (its squares that lie on the board); ClearPreview takes it off.
    void ShowPreview(int column, int row, quint8 b);
    void ClearPreview();
    bool hasPreview() const;

    // ---- the piece buttons -----------------------------------------------------------------
    const PieceButton& button(int piece) const { return m_buttons[piece]; }
    bool isOwn(int piece) const { return m_buttons[piece].left < 5; }
    bool isOpponents(int piece) const { return m_buttons[piece].left > 240; }
    bool inHeap(int piece) const { return m_buttons[piece].top >= kHeapTops[0]; }
    // Whether this member may place the piece: not placed, not the opponent's, enabled.
    bool mayPlace(int piece) const;

    // This member picks a heap piece: the new top of its button (25, 62, ...), nothing when the
    // piece is not in the heap or the selection is over.
    std::optional<int> PickOwn(int piece);
    // The opponent picked a heap piece; it goes to the right column at the given top. False when
    // the piece is not in the heap.
    bool PickByOpponent(int piece, int top);
    // The first piece this member may use once the selection is over (left not above 240).
    int firstUsablePiece() const;

    struct PlaceResult
    {
        bool applied = false;
        // No piece is left that the side to move next can place: the mover has won.
        bool over = false;
        // The first piece the next side can place (variants 1-3), when not over.
        int nextPiece = -1;
    };
    // Places piece byte b for the mover (own = this member) and looks for a piece the other side
    // can still place. A placement CanMove refuses, a placed or foreign piece, and in "Random" a
    // piece other than the drawn one change nothing.
    PlaceResult ApplyMove(int column, int row, quint8 b, bool own);

    // "Random": draws a piece still to be placed (for the side to move next) and enables it.
    int DrawRandomPiece(const RandomSource& random);
    // "Random": the piece the opponent drew for this member; false when it is no piece to place.
    bool TakeDrawnPiece(int piece);
    int drawnPiece() const { return m_drawn; }

    // The complaint text: one line per row (the character 65 + code, a blank when empty), then
    // the visible enabled pieces as their number and "L" (own) or "P" (the opponent's); every
    // line at most 9 characters.
    QList<QByteArray> DumpBoard() const override;

    // The window's view. The buttons' places say whose piece is whose from this member's side;
    // ownSide tells which side number that is (1 first, 0 second). A placement after which the
    // other side has nothing left wins for the mover. No cell is highlighted.
    void setOwnSide(int side) { m_ownSide = side; }
    int ownSide() const { return m_ownSide; }
    const CellGrid* planeAt(int index) const override { return index == 0 ? &m_board : nullptr; }
    bool CanMove(BoardMove& move, int side, QString* refusal = nullptr) override;
    BoardMoveResult ApplyMove(const BoardMove& move, int side) override;
    int MarkCell(quint8, quint8) override { return kNoWinner; }

private:
    void endSelection(int lastPieceLeft);
    void setCode(int column, int row, quint8 code);

    int m_variant = Licit;
    CellGrid m_board;
    std::array<PieceButton, kPieces> m_buttons{};
    bool m_selectionPhase = false;
    int m_pieceCount = 0;
    bool m_moveMade = false;
    int m_drawn = -1;
    int m_ownSide = 1;
};

} // namespace zorvan
