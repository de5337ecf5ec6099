/*
 * Keeps the Pentamino position and who owns which of the twelve pieces, and turns piece bytes into
 * board squares. A piece byte packs the piece into its low four bits and a rotation into the next
 * two, and any value above 64 counts as mirrored. PieceSquare and Squares map that byte onto
 * cells, CanMove and CannotPlace test whether it fits, and previews mark squares with bit 128.
 * Licit and Blesk first run a selection phase through PickOwn and PickByOpponent. ApplyMove then
 * places pieces and decides the end, and in Random a piece must be drawn or taken before each
 * placement.
 */
#include "games/pentamino/pentamino_rules.h"

#include "common/column_byte.h"

namespace zorvan {

// An unknown variant falls back to Licit. Piece p sits in heap row p / 6 and column p % 6, so
// piece 7 starts at top 272, left 72.
PentaminoRules::PentaminoRules(int variant)
    : m_variant(variant >= Licit && variant <= Random ? variant : Licit), m_board(kSize, kSize)
{
    for (int p = 0; p < kPieces; ++p) {
        m_buttons[p].top = kHeapTops[p / 6];
        m_buttons[p].left = kHeapLefts[p % 6];
        // In Random every button starts disabled until DrawRandomPiece or TakeDrawnPiece enables
        // the drawn one.
        m_buttons[p].enabled = m_variant != Random;
    }
    // Only Licit and Blesk begin by picking pieces; Klasik and Random play from the heap directly.
    m_selectionPhase = m_variant == Licit || m_variant == Blesk;
}

PentaminoRules::PentaminoRules(int variant, const CellGrid& board) : PentaminoRules(variant)
{
    // Only the first byte of each cell is kept, which is the code.
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            m_board.setCell(c, r, board.cell(c, r).left(1));
    m_selectionPhase = false;
}

quint8 PentaminoRules::codeAt(int column, int row) const
{
    if (!m_board.contains(column, row))
        return 0;
    const QByteArray& text = m_board.at(column, row);
    return text.isEmpty() ? 0 : quint8(text.at(0));
}

void PentaminoRules::setCode(int column, int row, quint8 code)
{
    m_board.setCell(column, row, code == 0 ? QByteArray() : QByteArray(1, char(code)));
}

std::optional<GridCell> PentaminoRules::PieceSquare(int column, int row, int i, quint8 b)
{
    // Worked example: PieceByte(1, 5) = 81 is L, rotation 1, mirrored; square i = 3, (1, 3),
    // anchored at (2, 2) gives c = 5 and offset -1, and mirroring turns that into r = 3.
    const int piece = b % 16;
    if (piece >= kPieces || i < 0 || i > 3)
        return std::nullopt;
    const int x = kShapes[piece][i][0];
    const int y = kShapes[piece][i][1];
    int c = column;
    int offset = 0;
    switch ((b / 16) % 4) {
    case 0:
        c += x;
        offset = y;
        break;
    case 1:
        c += y;
        offset = -x;
        break;
    case 2:
        c -= x;
        offset = -y;
        break;
    default:
        c -= y;
        offset = x;
        break;
    }
    // Orientations 4..7 are the mirror images; the byte 64 itself (I in orientation 4) is not.
    const int r = b > 64 ? row - offset : row + offset;
    if (c < 0 || c >= kSize || r < 0 || r >= kSize)
        return std::nullopt;
    return GridCell{c, r};
}

QList<GridCell> PentaminoRules::Squares(int column, int row, quint8 b)
{
    // The anchor and each square are added only when on the board, so a preview near the edge may
    // have fewer than five cells.
    QList<GridCell> squares;
    if (column >= 0 && column < kSize && row >= 0 && row < kSize)
        squares.append({column, row});
    for (int i = 0; i < 4; ++i)
        if (const std::optional<GridCell> s = PieceSquare(column, row, i, b))
            squares.append(*s);
    return squares;
}

bool PentaminoRules::CanMove(int column, int row, quint8 b) const
{
    auto free = [this](int c, int r) {
        const quint8 code = codeAt(c, r);
        return code == 0 || code == kPreview;
    };
    // Preview squares count as free, so a shown preview never blocks its own placement.
    if (b % 16 >= kPieces || !m_board.contains(column, row) || !free(column, row))
        return false;
    for (int i = 0; i < 4; ++i) {
        const std::optional<GridCell> s = PieceSquare(column, row, i, b);
        if (!s || !free(s->column, s->row))
            return false;
    }
    return true;
}

bool PentaminoRules::CannotPlace(int piece) const
{
    if (piece < 0 || piece >= kPieces)
        return true;
    for (int column = 0; column < kSize; ++column)
        for (int row = 0; row < kSize; ++row) {
            // A preview is drawn on free squares: the mouse over the board never decides the match.
            if (const quint8 code = codeAt(column, row); code != 0 && code != kPreview)
                continue;
            // Tries all eight orientations on each free anchor, up to 64 x 8 fits.
            for (int o = 0; o < kOrientations; ++o)
                if (CanMove(column, row, PieceByte(piece, o)))
                    return false;
        }
    return true;
}

void PentaminoRules::ShowPreview(int column, int row, quint8 b)
{
    if (b % 16 >= kPieces)
        return;
    m_moveMade = true;
    for (const GridCell& s : Squares(column, row, b)) {
        // Masking with 127 keeps a repeated preview from stacking. An empty cell becomes 128; a
        // cell holding 7 becomes 135, because old + 128 is the larger value.
        const int old = codeAt(s.column, s.row) & 127;
        setCode(s.column, s.row, quint8(qMax(m_pieceCount + kFirstCode, old + kPreview)));
    }
}

void PentaminoRules::ClearPreview()
{
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            const quint8 code = codeAt(c, r);
            if (code & kPreview)
                setCode(c, r, code == kPreview ? 0 : quint8(code & 127));
        }
}

bool PentaminoRules::hasPreview() const
{
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if (codeAt(c, r) & kPreview)
                return true;
    return false;
}

bool PentaminoRules::mayPlace(int piece) const
{
    // Pieces can be placed only after the selection is over, and in Random only the drawn piece.
    return piece >= 0 && piece < kPieces && m_buttons[piece].visible && m_buttons[piece].enabled &&
           !isOpponents(piece) && !m_selectionPhase && (m_variant != Random || piece == m_drawn);
}

std::optional<int> PentaminoRules::PickOwn(int piece)
{
    if (!m_selectionPhase || piece < 0 || piece >= kPieces || !inHeap(piece))
        return std::nullopt;
    // The new top is one step below the lowest own button above the heap; starting at -12 gives 25
    // for the first pick and 62 for the second.
    int top = -12;
    for (const PieceButton& b : m_buttons)
        if (b.left < 100 && b.top < kHeapTops[0])
            top = qMax(top, b.top);
    top += kButtonStep;
    m_buttons[piece].left = kOwnLeft;
    m_buttons[piece].top = top;
    // Picks by both sides share this count, so after the eleventh pick the last heap piece goes to
    // the side that did not make it.
    if (++m_pieceCount >= kPicks)
        endSelection(kOpponentLeft);
    return top;
}

bool PentaminoRules::PickByOpponent(int piece, int top)
{
    if (!m_selectionPhase || piece < 0 || piece >= kPieces || !inHeap(piece))
        return false;
    m_buttons[piece].left = kOpponentLeft;
    // A top inside the heap rows would make the piece look unpicked.
    m_buttons[piece].top = qBound(0, top, kHeapTops[0] - 1);
    if (++m_pieceCount >= kPicks)
        endSelection(kOwnLeft);
    return true;
}

void PentaminoRules::endSelection(int lastPieceLeft)
{
    for (PieceButton& b : m_buttons)
        if (b.top >= kHeapTops[0]) {
            // Only the one unpicked piece is still in the heap rows; it moves up to top 210 in the
            // given column.
            b.top = kLastTop;
            b.left = lastPieceLeft;
        }
    // The count resets so that it numbers placements, giving cell codes 5, 6, and so on.
    m_pieceCount = 0;
    m_selectionPhase = false;
}

int PentaminoRules::firstUsablePiece() const
{
    for (int p = 0; p < kPieces; ++p)
        if (m_buttons[p].visible && !isOpponents(p))
            return p;
    // Falls back to 0 when no piece is left.
    return 0;
}

PentaminoRules::PlaceResult PentaminoRules::ApplyMove(int column, int row, quint8 b, bool own)
{
    PlaceResult result;
    const int piece = b % 16;
    // A byte with the preview bit is refused. The mover may use its own pieces or heap pieces,
    // never the other side's.
    if (m_selectionPhase || b >= 128 || piece >= kPieces || !m_buttons[piece].visible ||
        (own ? isOpponents(piece) : isOwn(piece)) || (m_variant == Random && piece != m_drawn))
        return result;
    if (!CanMove(column, row, b))
        return result;
    // Preview marks are removed first so they do not stay on cells next to the placed piece.
    ClearPreview();
    m_moveMade = true;
    const quint8 code = quint8(m_pieceCount + kFirstCode);
    for (const GridCell& s : Squares(column, row, b))
        setCode(s.column, s.row, code);
    // The anchor cell is marked as selected on the grid.
    m_board.setSelected(column, row);
    ++m_pieceCount;
    m_buttons[piece].visible = false;
    // Clearing the draw means that the next Random placement needs a new draw.
    if (m_variant == Random)
        m_drawn = -1;
    result.applied = true;
    for (int p = 0; p < kPieces; ++p) {
        // The next side may use any visible piece that is not the mover's and still fits
        // somewhere.
        if (!m_buttons[p].visible || (own ? isOwn(p) : isOpponents(p)) || CannotPlace(p))
            continue;
        result.nextPiece = p;
        return result;
    }
    result.over = true;
    return result;
}

int PentaminoRules::DrawRandomPiece(const RandomSource& random)
{
    int piece = -1;
    for (int tries = 0; tries < 1000 && piece < 0; ++tries) {
        // Without a source, every draw is 0.
        const int p = random ? random(kPieces) : 0;
        if (p >= 0 && p < kPieces && m_buttons[p].visible)
            piece = p;
    }
    // A source that keeps missing: the first piece still to be placed.
    for (int p = 0; p < kPieces && piece < 0; ++p)
        if (m_buttons[p].visible)
            piece = p;
    if (piece < 0)
        return -1;
    m_drawn = piece;
    // The drawn piece's button is enabled so that mayPlace accepts it.
    m_buttons[piece].enabled = true;
    return piece;
}

bool PentaminoRules::TakeDrawnPiece(int piece)
{
    if (m_variant != Random || piece < 0 || piece >= kPieces || !m_buttons[piece].visible)
        return false;
    m_drawn = piece;
    m_buttons[piece].enabled = true;
    return true;
}

bool PentaminoRules::CanMove(BoardMove& move, int, QString*)
{
    // The piece must be one this member may place, and its geometry must fit.
    return PlaneOfColumnByte(move.columnByte) == 0 && mayPlace(move.piece % 16) &&
           CanMove(ColumnOfColumnByte(move.columnByte), move.row, move.piece);
}

BoardMoveResult PentaminoRules::ApplyMove(const BoardMove& move, int side)
{
    BoardMoveResult result;
    if (PlaneOfColumnByte(move.columnByte) != 0)
        return result;
    const PlaceResult r =
        ApplyMove(ColumnOfColumnByte(move.columnByte), move.row, move.piece, side == m_ownSide);
    if (!r.applied)
        return result;
    result.applied = true;
    result.columnByte = move.columnByte;
    result.row = move.row;
    if (r.over)
        result.winner = side;
    return result;
}

QList<QByteArray> PentaminoRules::DumpBoard() const
{
    QList<QByteArray> lines;
    for (int r = 0; r < kSize; ++r) {
        QByteArray line;
        for (int c = 0; c < kSize; ++c) {
            const quint8 code = codeAt(c, r);
            // Code 5, the first placed piece, prints as 'F'.
            line.append(code == 0 ? ' ' : char(65 + code));
        }
        lines.append(line.left(9));
    }
    QByteArray pieces;
    for (int p = 0; p < kPieces; ++p) {
        const PieceButton& b = m_buttons[p];
        if (!b.visible || !b.enabled)
            continue;
        // Heap pieces get only their number. For example, own 10 and opponent's 11 give "10L11P".
        pieces.append(QByteArray::number(p));
        if (isOwn(p))
            pieces.append('L');
        else if (isOpponents(p))
            pieces.append('P');
    }
    // The piece line is cut to 9 characters; rows are already 8.
    lines.append(pieces.left(9));
    return lines;
}

} // namespace zorvan
