/*
 * Keeps the hexamino board state and decides moves. The state is the set of laid pieces and their
 * placements; after each placement, rebuildOutline recomputes the board outline by toggling edges
 * triangle by triangle and maps covered triangles to pieces. fits tests a piece against these,
 * while canLay and isLegal add each variant's touching rule and the rules for moving laid pieces.
 * apply places a legal piece and then searches near the laid pieces for a hole the hexagon fills;
 * ApplyMove then names the mover as winner. Moves travel as column, row and piece bytes, packed by
 * encode and unpacked by decode.
 */
#include "hexamino_rules.h"

namespace zorvan::hexamino {

// The keys live in a list with a hash from key to slot, so a toggle costs constant time on
// average. A new key is appended and false is returned. An existing key is removed by moving the
// last key into its slot, and true is returned. An edge toggled twice cancels out.
bool EdgeList::toggle(EdgeKey edge)
{
    const auto it = m_index.constFind(edge);
    if (it == m_index.constEnd()) {
        m_index.insert(edge, int(m_keys.size()));
        m_keys.append(edge);
        return false;
    }
    const int slot = it.value();
    m_index.erase(it);
    const EdgeKey last = m_keys.takeLast();
    // When the removed key was itself last, its slot is gone and nothing moves.
    if (slot < m_keys.size()) {
        m_keys[slot] = last;
        m_index[last] = slot;
    }
    return true;
}

void EdgeList::clear()
{
    m_keys.clear();
    m_index.clear();
}

HexaminoRules::HexaminoRules(int variant) : m_variant(variant) {}

bool HexaminoRules::isLaid(int piece) const
{
    return piece >= 0 && piece < kPieces && m_laid[piece];
}

Placement HexaminoRules::placement(int piece) const
{
    return piece >= 0 && piece < kPieces ? m_at[piece] : Placement{};
}

int HexaminoRules::laidCount() const
{
    // Counting starts at 1, so the hexagon (piece 0) is never included.
    int n = 0;
    for (int p = 1; p < kPieces; ++p)
        n += m_laid[p] ? 1 : 0;
    return n;
}

bool HexaminoRules::inRange(const Placement& at)
{
    // The turn may equal kTurns, the full circle. The 0..255 bounds match the single bytes in
    // which a placement travels.
    if (at.column < 0 || at.column > 255 || at.row < 0 || at.row > 255 || at.turn < 0 || at.turn > kTurns)
        return false;
    // The widest piece reaches four rows and four columns from its reference corner.
    return at.row >= kMinCoordinate && at.row <= kMaxCoordinate && at.column >= kMinCoordinate &&
           at.column <= kMaxCoordinate;
}

// touching is the number of laid outline edges the piece must cover. chain demands exactly that
// many edges, joined in one run: n edges in a run share at most n + 1 corners. lifted names a laid
// piece that counts as absent, which is how a laid piece is tried at a new place.
bool HexaminoRules::fits(int piece, const Placement& at, int touching, bool chain, int lifted) const
{
    if (piece < 0 || piece >= kPieces || !inRange(at))
        return false;
    // Only a laid piece other than the hexagon can be lifted; any other value means no piece is
    // lifted.
    const bool liftedLaid = lifted > 0 && lifted < kPieces && m_laid[lifted];
    if (!liftedLaid)
        lifted = -1;
    const int laid = laidCount() - (liftedLaid ? 1 : 0);
    // The first piece may lie anywhere in range.
    if (laid == 0)
        return true;

    // The laid outline without the lifted piece: the outline is the sum (mod 2) of the pieces'
    // outlines, so taking one out flips its edges.
    const PieceShape* liftedShape = nullptr;
    LatticePoint liftedAt;
    if (liftedLaid) {
        const Placement& l = m_at[lifted];
        liftedShape = &Shape(lifted, l.turn, l.mirrored);
        liftedAt = LatticeAt(l.column, l.row);
    }
    // Every outline edge of the lifted piece flips membership. This removes the piece's outer
    // edges and exposes the edges it covered, without rebuilding the list.
    auto onOutline = [&](EdgeKey e) {
        bool in = m_outline.contains(e);
        if (liftedShape)
            for (const auto& edge : liftedShape->outline)
                if (EdgeKeyAt(liftedAt, edge) == e)
                    in = !in;
        return in;
    };

    const PieceShape& shape = Shape(piece, at.turn, at.mirrored);
    const LatticePoint origin = LatticeAt(at.column, at.row);
    // A triangle already covered by any piece other than the lifted one blocks the placement.
    for (const QPoint& c : shape.centroids) {
        const auto it = m_covered.constFind(TriangleKeyAt(origin, c));
        if (it != m_covered.constEnd() && it.value() != lifted)
            return false;
    }
    for (const auto& edge : shape.inner)
        if (onOutline(EdgeKeyAt(origin, edge)))
            return false;
    int count = 0;
    // Room for two ends of up to 18 edges, more than any piece's outline has.
    int corners[2 * 18];
    int cornerCount = 0;
    for (const auto& edge : shape.outline) {
        if (!onOutline(EdgeKeyAt(origin, edge)))
            continue;
        ++count;
        if (chain) {
            for (const QPoint& end : {edge.first, edge.second}) {
                const int key = VertexKey(origin, end);
                bool seen = false;
                for (int i = 0; i < cornerCount && !seen; ++i)
                    seen = corners[i] == key;
                if (!seen)
                    corners[cornerCount++] = key;
            }
        }
    }
    // Without chain, covering at least touching edges suffices; outside variants 3 and 4 that
    // means two edges. With chain, three covered edges in one run share four corners, so three
    // edges spread over five or six corners fail.
    if (!chain)
        return count >= touching;
    return count == touching && cornerCount <= touching + 1;
}

bool HexaminoRules::canLay(int piece, const Placement& at) const
{
    // A player never lays the hexagon; only apply places it, when a hole appears.
    if (piece <= kHexagon || piece >= kPieces)
        return false;
    // A piece already on the board is tested as lifted, so its own triangles and edges do not
    // block its new place.
    const int lifted = m_laid[piece] ? piece : -1;
    // Variants 3 and 4 want exactly three edges in one run; the others want at least two.
    if (m_variant == 3 || m_variant == 4)
        return fits(piece, at, 3, true, lifted);
    return fits(piece, at, 2, false, lifted);
}

// Tries every tray piece at every lattice point of the scan area in all twelve orientations,
// always with the three-edge chain rule whatever the variant, and stops at the first fit.
bool HexaminoRules::anyTrayPieceFits() const
{
    const Area area = scanArea();
    for (int p = 1; p < kPieces; ++p) {
        if (m_laid[p])
            continue;
        for (int r = area.firstRow; r <= area.lastRow; ++r)
            for (int c = area.firstColumn; c <= area.lastColumn; ++c)
                for (int o = 0; o < kOrientations; ++o)
                    if (fits(p, Placement{c, r, o % kTurns, o >= kTurns}, 3, true))
                        return true;
    }
    return false;
}

bool HexaminoRules::mayMoveLaid() const
{
    // Variant 1 allows moving a laid piece only once all eleven pieces are down; the others allow
    // it as soon as no tray piece fits anywhere.
    if (m_variant == 1)
        return laidCount() == kPieces - 1;
    return !anyTrayPieceFits();
}

bool HexaminoRules::isLegal(int piece, const Placement& at) const
{
    // Once the hexagon is laid the match is over, and no move is legal.
    if (piece <= kHexagon || piece >= kPieces || isLaid(kHexagon))
        return false;
    if (m_laid[piece] && !mayMoveLaid())
        return false;
    return canLay(piece, at);
}

HexaminoRules::MoveResult HexaminoRules::apply(int piece, const Placement& at)
{
    MoveResult result;
    if (!isLegal(piece, at))
        return result;
    // place also rebuilds the outline, which findHole reads.
    place(piece, at);
    result.applied = true;
    // The hexagon is recorded as laid at the hole. rebuildOutline skips it, so it never affects
    // later tests.
    if (const std::optional<Placement> hole = findHole()) {
        result.hole = true;
        result.hexagon = *hole;
        m_laid[kHexagon] = true;
        m_at[kHexagon] = *hole;
    }
    return result;
}

void HexaminoRules::place(int piece, const Placement& at)
{
    if (piece < 0 || piece >= kPieces)
        return;
    m_laid[piece] = true;
    m_at[piece] = at;
    rebuildOutline();
}

// The outline is rebuilt from scratch on each placement. Triangles never overlap, so toggling the
// three edges of every laid triangle leaves exactly the edges with laid area on one side only.
void HexaminoRules::rebuildOutline()
{
    m_outline.clear();
    m_covered.clear();
    // The hexagon never counts: it only ever lies in the hole that ended the match.
    for (int p = 1; p < kPieces; ++p) {
        if (!m_laid[p])
            continue;
        const Placement& at = m_at[p];
        const PieceShape& shape = Shape(p, at.turn, at.mirrored);
        const LatticePoint origin = LatticeAt(at.column, at.row);
        for (int t = 0; t < kTriangles; ++t) {
            const int a = VertexKey(origin, shape.corners[3 * t]);
            const int b = VertexKey(origin, shape.corners[3 * t + 1]);
            const int c = VertexKey(origin, shape.corners[3 * t + 2]);
            m_outline.toggle(MakeEdgeKey(a, b));
            m_outline.toggle(MakeEdgeKey(b, c));
            m_outline.toggle(MakeEdgeKey(c, a));
            // Each covered triangle maps to its piece, so fits can ignore the lifted piece's own
            // triangles.
            m_covered.insert(TriangleKeyAt(origin, shape.centroids[t]), p);
        }
    }
}

HexaminoRules::Area HexaminoRules::scanArea() const
{
    Area area;
    bool any = false;
    int minRow = 0, maxRow = 0, minColumn = 0, maxColumn = 0;
    for (int p = 1; p < kPieces; ++p) {
        if (!m_laid[p])
            continue;
        const Placement& at = m_at[p];
        const LatticePoint origin = LatticeAt(at.column, at.row);
        for (const QPoint& corner : Shape(p, at.turn, at.mirrored).corners) {
            // Corner offsets are added in doubled-x lattice units, as VertexKey does.
            const LatticePoint v{origin.u + corner.x(), origin.row + corner.y()};
            if (!any) {
                minRow = maxRow = v.row;
                minColumn = maxColumn = v.column();
                any = true;
            }
            minRow = qMin(minRow, v.row);
            maxRow = qMax(maxRow, v.row);
            minColumn = qMin(minColumn, v.column());
            maxColumn = qMax(maxColumn, v.column());
        }
    }
    // With nothing laid, the Area is returned as default-constructed.
    if (!any)
        return area;
    // Four steps of slack are added on each side, kept at least kMargin inside the byte range. For
    // example, pieces spanning rows 10 to 20 scan rows 6 to 24 when kMargin is at most 6.
    area.firstRow = qMax(kMargin, minRow - 4);
    area.lastRow = qMin(255 - kMargin, maxRow + 4);
    area.firstColumn = qMax(kMargin, minColumn - 4);
    area.lastColumn = qMin(255 - kMargin, maxColumn + 4);
    return area;
}

std::optional<Placement> HexaminoRules::findHole() const
{
    // With nothing laid there can be no hole.
    if (laidCount() == 0)
        return std::nullopt;
    const Area area = scanArea();
    for (int r = area.firstRow; r <= area.lastRow; ++r)
        for (int c = area.firstColumn; c <= area.lastColumn; ++c) {
            const Placement at{c, r, 0, false};
            // A hole is a spot where the unturned hexagon covers nothing and has all six outline
            // edges on the laid outline. The first such spot in row-major order is taken.
            if (fits(kHexagon, at, 6, false))
                return at;
        }
    return std::nullopt;
}

// Gives the absolute edge keys of a piece's outline at a placement, with no check against the
// board.
QList<EdgeKey> HexaminoRules::pieceOutline(int piece, const Placement& at)
{
    QList<EdgeKey> keys;
    const LatticePoint origin = LatticeAt(at.column, at.row);
    for (const auto& edge : Shape(piece, at.turn, at.mirrored).outline)
        keys.append(EdgeKeyAt(origin, edge));
    return keys;
}

QList<EdgeKey> HexaminoRules::pieceInner(int piece, const Placement& at)
{
    QList<EdgeKey> keys;
    const LatticePoint origin = LatticeAt(at.column, at.row);
    for (const auto& edge : Shape(piece, at.turn, at.mirrored).inner)
        keys.append(EdgeKeyAt(origin, edge));
    return keys;
}

QList<QByteArray> HexaminoRules::dump() const
{
    QList<QByteArray> lines;
    for (int p = 0; p < kPieces; ++p) {
        if (!m_laid[p])
            continue;
        const Placement& at = m_at[p];
        const QPoint pixels = BoardPixels(at.column, at.row);
        // Each line holds the piece, the angle in degrees (60 per turn), the mirror flag and the
        // board pixels of the reference point. For example, piece 4 at column 2, row 3, turn 1
        // unmirrored gives 4,60,0,55,55.
        lines.append(QByteArray::number(p) + ',' + QByteArray::number(60 * at.turn) + ',' +
                     QByteArray::number(at.mirrored ? 1 : 0) + ',' + QByteArray::number(pixels.x()) + ',' +
                     QByteArray::number(pixels.y()));
    }
    return lines;
}

void HexaminoRules::TurnForward(Placement& at)
{
    // Stepping forward runs through turns 0..5 and then flips the mirror, so twelve steps visit
    // every orientation and return to the start.
    if (++at.turn >= kTurns) {
        at.turn = 0;
        at.mirrored = !at.mirrored;
    }
}

void HexaminoRules::TurnBack(Placement& at)
{
    if (--at.turn < 0) {
        at.turn = kTurns;
        at.mirrored = !at.mirrored;
    }
}

bool HexaminoRules::CanMove(BoardMove& move, int, QString*)
{
    // A move is allowed when its bytes decode and the placement is legal on the current board.
    const auto decoded = decode(move.columnByte, move.row, move.piece);
    return decoded && isLegal(decoded->first, decoded->second);
}

BoardMoveResult HexaminoRules::ApplyMove(const BoardMove& move, int side)
{
    BoardMoveResult result;
    const auto decoded = decode(move.columnByte, move.row, move.piece);
    if (!decoded)
        return result;
    const MoveResult applied = apply(decoded->first, decoded->second);
    result.applied = applied.applied;
    result.columnByte = move.columnByte;
    result.row = move.row;
    // A winner is set only when the move closed a hole; otherwise the default result's winner
    // stands.
    if (applied.hole)
        result.winner = side;
    return result;
}

quint8 HexaminoRules::encode(int piece, const Placement& at)
{
    // The piece takes the low four bits, the mirror bit 4 and the turn bits 5-7. For example,
    // piece 5, turn 2, mirrored encodes to 5 + 16 + 64 = 85.
    return quint8((piece & 0x0F) | (at.mirrored ? 0x10 : 0) | ((at.turn & 0x07) << 5));
}

std::optional<std::pair<int, Placement>> HexaminoRules::decode(quint8 column, quint8 row, quint8 piece)
{
    const int p = piece & 0x0F;
    const int turn = piece >> 5;
    // Turn 6 is accepted, since encode can produce it; piece values 12 to 15 and turn 7 are
    // rejected.
    if (p >= kPieces || turn > kTurns)
        return std::nullopt;
    return std::pair{p, Placement{column, row, turn, (piece & 0x10) != 0}};
}

} // namespace zorvan::hexamino
