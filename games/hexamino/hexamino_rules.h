#pragma once
// Hexamino without widgets: where the pieces lie, whether a piece may be laid, when laid pieces
// may be moved, and the hexagonal hole that ends the match.
//
// Touching is decided on edge keys: the outline of the laid pieces 1..11 (edges toggled in,
// piece by piece in piece order, so shared edges cancel), the outline of the piece being tested
// and its inner edges. A piece fits when enough of its outline lies on the laid outline, none of
// its inner edges does, and none of its triangles covers a laid one. Variants 1 and 2 need two
// touching edges; variants 3 and 4 exactly three forming one broken line.

#include "common/board_rules.h"
#include "games/hexamino/hexamino_pieces.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <optional>

namespace zorvan::hexamino {

// Where a piece lies: the lattice point of its reference corner and its orientation.
struct Placement
{
    int column = 0;
    int row = 0;
    int turn = 0; // 0..6, 6 lying like 0
    bool mirrored = false;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// A list of edge keys that toggles: an edge already in it is taken out (the last entry takes
// its slot), any other is appended. Membership is a hash look-up.
class EdgeList
{
public:
    // True when the edge was in the list and is now out.
    bool toggle(EdgeKey edge);
    bool contains(EdgeKey edge) const { return m_index.contains(edge); }
    void clear();
    const QList<EdgeKey>& keys() const { return m_keys; }
    int size() const { return int(m_keys.size()); }
    bool isEmpty() const { return m_keys.isEmpty(); }

private:
    QList<EdgeKey> m_keys;
    QHash<EdgeKey, int> m_index;
};

class HexaminoRules : public BoardRules
{
public:
    // Lattice coordinates travel as bytes; a piece keeps this much room to the ends of the byte
    // range so every corner has a proper key.
    static constexpr int kMargin = 4;
    static constexpr int kMinCoordinate = kMargin;
    static constexpr int kMaxCoordinate = 255 - kMargin;

    explicit HexaminoRules(int variant = 1);

    int variant() const { return m_variant; }
    bool isLaid(int piece) const;
    Placement placement(int piece) const;
    int laidCount() const; // pieces 1..11 on the board

    // Whether piece may lie at `at` now by the variant's touching rule. A laid piece is tested as
    // if it were lifted off the board first. The hexagon is never laid by hand.
    bool canLay(int piece, const Placement& at) const;
    // Touching test by the given rule against the laid pieces, lifting `lifted` (or none: -1).
    bool fits(int piece, const Placement& at, int touching, bool chain, int lifted = -1) const;
    // Whether laid pieces may be picked up: variant 1 once all eleven lie, variants 2..4 once no
    // tray piece fits anywhere by the three-side rule.
    bool mayMoveLaid() const;
    // Whether some piece 1..11 not on the board fits somewhere by the three-side rule.
    bool anyTrayPieceFits() const;
    // Whether the move is allowed: a tray piece that fits, or a laid piece moved while
    // mayMoveLaid() holds to a place where it fits.
    bool isLegal(int piece, const Placement& at) const;

    struct MoveResult
    {
        bool applied = false;
        bool hole = false;       // the move left a hexagonal hole: the hexagon now lies in it
        Placement hexagon;       // where, when hole
    };
    // Lays (or moves) the piece after checking isLegal; on a hole the hexagon is laid.
    MoveResult apply(int piece, const Placement& at);
    // Lays the piece without checks (positions set up by hand).
    void place(int piece, const Placement& at);

    // The first lattice point (rows, then columns) where the hexagon fills a hole exactly.
    std::optional<Placement> findHole() const;
    // The lattice points searched for holes and tray fits: the corners of the laid pieces, widened
    // by four rows and columns on every side and kept inside the byte range.
    struct Area
    {
        int firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;
    };
    Area scanArea() const;

    const EdgeList& outline() const { return m_outline; }
    // The edge keys of a piece placed at `at`: its outline and its inner edges.
    static QList<EdgeKey> pieceOutline(int piece, const Placement& at);
    static QList<EdgeKey> pieceInner(int piece, const Placement& at);

    // One line per laid piece in piece order: number, angle in degrees, mirror, board x and y.
    QList<QByteArray> dump() const;

    // As the board-game window asks: no cell grid; the piece byte carries piece, mirror and
    // turn; a move that leaves a hole wins for its side. Refusals are silent.
    const CellGrid* planeAt(int) const override { return nullptr; }
    bool CanMove(BoardMove& move, int side, QString* refusal = nullptr) override;
    BoardMoveResult ApplyMove(const BoardMove& move, int side) override;
    int MarkCell(quint8, quint8) override { return kNoWinner; }
    QList<QByteArray> DumpBoard() const override { return dump(); }

    // The third byte of a move: piece in bits 0-3, mirror in bit 4, turn in bits 5-7.
    static quint8 encode(int piece, const Placement& at);
    // Decodes the byte with the lattice point; nothing for a piece above 11 or a turn above 6.
    static std::optional<std::pair<int, Placement>> decode(quint8 column, quint8 row, quint8 piece);
    // Whether a placement keeps every corner inside the byte range.
    static bool inRange(const Placement& at);
    // A sixth of a turn on (right button, wheel up): past a full circle the piece lies at 0 again,
    // mirrored the other way. Back (wheel down): below 0 it lies at a full circle, mirror flipped.
    static void TurnForward(Placement& at);
    static void TurnBack(Placement& at);

private:
    void rebuildOutline();

    int m_variant = 1;
    std::array<bool, kPieces> m_laid{};
    std::array<Placement, kPieces> m_at{};
    EdgeList m_outline;
    QHash<TriangleKey, int> m_covered; // triangle -> piece
};

} // namespace zorvan::hexamino
