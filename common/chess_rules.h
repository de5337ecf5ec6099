#pragma once
// Chess played on the cell texts of an 8 x 8 grid. Column 0..7 is file a..h, row 0 is rank 8.
// A cell holds one piece letter, lowercase for the first side (white, side 1) and uppercase for
// the second side (black, side 0): K king, D queen, V rook, S bishop, J knight, P pawn. A king or
// rook that has moved carries "*" after its letter; castling needs both without it.
//
// The rules keep no other representation, so the window and the miniatures draw the same grid.
// Nothing here shows anything: refusals come back as values and the caller shows the text.

#include "common/board_rules.h"
#include "common/cell_grid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zorvan {

enum class ChessRefusal
{
    None,
    IllegalPattern, // "Neprípustný ťah"
    KingInCheck,    // "Nepovolený ťah, tvoj kráľ má šach"
};

enum class ChessStatus
{
    Normal,
    Check,
    Checkmate,
    Stalemate,
};

// Promotion codes as they travel in bits 6-7 of a move's piece byte.
enum ChessPromotion
{
    PromoteKnight = 0,
    PromoteBishop = 1,
    PromoteRook = 2,
    PromoteQueen = 3,
};

struct ChessMove
{
    quint8 from = 0; // square index row * 8 + column
    quint8 to = 0;
    qint8 promotion = -1; // -1 no promotion, else ChessPromotion
    friend bool operator==(const ChessMove&, const ChessMove&) = default;
};

struct ChessMoveResult
{
    bool moved = false;         // a move was made (quiet: it would be legal)
    bool pieceSelected = false; // a first click picked an own piece
    ChessRefusal refusal = ChessRefusal::None;
    int fromSquare = -1;
    int promotion = -1; // the code used when a pawn was promoted
    bool capture = false;
    bool castled = false;
    bool enPassantCapture = false;

    // The third byte of the move on the wire: from-square plus 64 x promotion code.
    quint8 wirePiece() const { return quint8(fromSquare + 64 * (promotion > 0 ? promotion : 0)); }
};

class ChessRules : public BoardRules
{
public:
    static constexpr int kNoSquare = 64;
    static constexpr quint8 kNoEnPassant = 255;
    // Called when the member's own pawn reaches the last row; answers a ChessPromotion.
    using PromotionChooser = std::function<int(int side)>;
    enum class Promotions
    {
        All,  // every promotion piece is its own move
        Once, // a promotion is one move (the queen stands for all four)
    };

    ChessRules(); // the initial position
    explicit ChessRules(const CellGrid& board);

    static CellGrid InitialBoard();
    // A position from Forsyth-Edwards notation (white = lowercase here); stars follow the castling
    // field. Returns nothing when the text is not a board.
    static std::optional<ChessRules> FromFen(QByteArrayView fen, int* sideToMove = nullptr);

    const CellGrid& board() const { return m_board; }
    CellGrid& board() { return m_board; }
    int selected() const { return m_selected; }
    void setSelected(int square) { m_selected = (square >= 0 && square < 64) ? square : -1; }
    quint8 enPassantSquare() const { return m_enPassant; }
    void setEnPassantSquare(quint8 square) { m_enPassant = square < 64 ? square : kNoEnPassant; }
    int promotionChoice() const { return m_promotionChoice; }
    void setPromotionChoice(int choice) { m_promotionChoice = choice & 3; }

    // Side of a piece letter: 1 for lowercase (first side), 0 otherwise.
    static int PieceSide(char letter) { return uchar(letter) > 86 ? 1 : 0; }
    // Whether a piece of the side other than `side` attacks (column, row).
    static bool IsAttacked(const CellGrid& board, int column, int row, int side);
    // Square of the side's king, kNoSquare when it has none.
    static int FindKing(const CellGrid& board, int side);
    bool IsAttacked(int column, int row, int side) const { return IsAttacked(m_board, column, row, side); }
    int FindKing(int side) const { return FindKing(m_board, side); }
    bool InCheck(int side) const;

    // One click of the member playing `memberSide` on (column, row). With no piece selected, a
    // click on an own piece selects it. With one selected, the click is the target: the move is
    // made when legal, otherwise refused and the board is left exactly as it was; either way the
    // selection is dropped. Quiet mode only answers whether the move would be legal: it never
    // changes the board, the en-passant square, the stored promotion choice nor asks `choose`.
    // A promotion of the member's own pawn asks `choose` when given; any other promotion uses the
    // stored choice (set from a received move), which every real attempt resets to 0.
    ChessMoveResult TryChessMove(int column, int row, int memberSide, bool quiet = false,
                                 const PromotionChooser& choose = {});

    // Whether `side` has no legal move; the king's square is stored in `kingSquare`. The
    // selection is left as it was.
    bool HasNoLegalMove(int side, int* kingSquare = nullptr);
    // Check, mate or stalemate of the side about to move.
    ChessStatus Status(int sideToMove);

    // A move as received: target column byte and row, piece byte = from-square + 64 x promotion.
    // The piece on the from-square must belong to the opponent of `memberSide`.
    ChessMoveResult ApplyWireMove(quint8 columnByte, quint8 row, quint8 piece, int memberSide);
    // Makes a move of whichever side stands on its from-square (no chooser asked).
    ChessMoveResult MakeMove(const ChessMove& move);

    QList<ChessMove> LegalMoves(int side, Promotions promotions = Promotions::All);
    // Leaf positions `depth` moves ahead.
    quint64 Perft(int side, int depth, Promotions promotions = Promotions::Once);

    // Short note of a move just made onto (column, row): "Pe4", "Dxd5".
    QByteArray MoveNote(int column, int row, bool capture) const;
    // The board as complaint text: eight rows of eight piece letters, blank for an empty square.
    QList<QByteArray> DumpBoard() const override;

    // The member's promotion choice for CanMove (the window's promotion dialog); without one
    // the stored choice is used.
    void setPromotionChooser(PromotionChooser choose) { m_chooser.choose = std::move(choose); }
    const CellGrid* planeAt(int index) const override { return index == 0 ? &m_board : nullptr; }
    // One click of the member (TryChessMove): the first picks a piece and answers false, the
    // second makes the move at once and fills move.piece with its wire byte.
    bool CanMove(BoardMove& move, int side, QString* refusal = nullptr) override;
    // The member's own move, made by the click CanMove accepted, only completes; any other move
    // is the opponent's as received (ApplyWireMove).
    BoardMoveResult ApplyMove(const BoardMove& move, int side) override;
    int MarkCell(quint8 columnByte, quint8 row) override;

    static QString RefusalText(ChessRefusal refusal);
    static QString CheckText();

private:
    struct Pattern
    {
        bool ok = false;
        bool castle = false;
        bool enPassantCapture = false;
        bool promotes = false;
        quint8 newEnPassant = kNoEnPassant;
    };
    Pattern checkPattern(int fc, int fr, int tc, int tr, int mover) const;
    bool pathEmpty(int fc, int fr, int tc, int tr) const;
    ChessMoveResult attempt(int from, int tc, int tr, bool quiet, const std::function<int()>& promotion);
    void candidateTargets(int column, int row, QList<int>& targets) const;

    // The chooser belongs to whoever holds the rules: a position copied in keeps it.
    struct ChooserSlot
    {
        PromotionChooser choose;
        ChooserSlot() = default;
        ChooserSlot(const ChooserSlot&) {}
        ChooserSlot& operator=(const ChooserSlot&) { return *this; }
    };

    CellGrid m_board;
    ChooserSlot m_chooser;
    std::optional<BoardMove> m_clickedMove;
    int m_selected = -1;
    quint8 m_enPassant = kNoEnPassant;
    int m_promotionChoice = 0;
};

} // namespace zorvan
