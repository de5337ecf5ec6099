/*
 * Keeps a chess position on an 8x8 CellGrid of piece letters: side 0 uppercase starting on rows
 * 0-1, side 1 lowercase on rows 6-7, with row 0 as rank 8. A king or rook that has moved carries a
 * trailing * for castling. checkPattern tests a move's geometry, and attempt plays it and checks
 * the mover's king. attempt either restores the cells (for a quiet probe or an illegal move) or
 * completes castling and en passant. Clicks arrive through TryChessMove, which keeps the first
 * click in m_selected; wire moves arrive through ApplyWireMove. CanMove remembers an accepted move
 * so the following ApplyMove does not play it twice.
 */
#include "common/chess_rules.h"

#include "common/column_byte.h"

#include <cstdlib>
#include <cstring>

namespace zorvan {

namespace {

constexpr char kKing[2] = {'K', 'k'};
constexpr char kQueen[2] = {'D', 'd'};
constexpr char kRook[2] = {'V', 'v'};
constexpr char kBishop[2] = {'S', 's'};
constexpr char kKnight[2] = {'J', 'j'};
constexpr char kPawn[2] = {'P', 'p'};
// Side 0's pawns start on row 1 and step +1 through the rows; side 1's start on row 6 and step -1.
constexpr int kPawnStartRow[2] = {1, 6};
constexpr int kPawnStep[2] = {+1, -1};
// Promotion pieces by code 0..3: knight, bishop, rook, queen.
constexpr char kPromotion[4][2] = {{'J', 'j'}, {'S', 's'}, {'V', 'v'}, {'D', 'd'}};

constexpr int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
// The order matters: candidateTargets takes the diagonals as indexes 0, 2, 3, 5 and the straight
// lines as 1, 4, 6, 7.
constexpr int kRays[8][2] = {{-1, -1}, {-1, 0}, {-1, +1}, {+1, -1}, {+1, 0}, {+1, +1}, {0, -1}, {0, +1}};

int sign(int v)
{
    return (v > 0) - (v < 0);
}

bool onBoard(int c, int r)
{
    return c >= 0 && c < 8 && r >= 0 && r < 8;
}

// The byte 0 (an empty or outside cell) belongs to no side.
bool isPieceOf(char letter, int side)
{
    return letter != 0 && ChessRules::PieceSide(letter) == side;
}

// Kings and rooks remember that they moved, for castling.
QByteArray movedText(char letter)
{
    switch (letter) {
    case 'K':
    case 'k':
    case 'V':
    case 'v':
        return QByteArray(1, letter) + '*';
    default:
        return QByteArray(1, letter);
    }
}

} // namespace

ChessRules::ChessRules() : m_board(InitialBoard()) {}

ChessRules::ChessRules(const CellGrid& board) : m_board(board)
{
    m_board.resize(8, 8);
}

CellGrid ChessRules::InitialBoard()
{
    CellGrid board(8, 8);
    // The back rank in column order. Row 0 gets it uppercase, and row 7 lowercase through + ('a' -
    // 'A').
    const char* back = "VJSDKSJV";
    for (int c = 0; c < 8; ++c) {
        board.setCell(c, 0, QByteArray(1, back[c]));
        board.setCell(c, 1, "P");
        board.setCell(c, 6, "p");
        board.setCell(c, 7, QByteArray(1, char(back[c] + ('a' - 'A'))));
    }
    return board;
}

std::optional<ChessRules> ChessRules::FromFen(QByteArrayView fen, int* sideToMove)
{
    // simplified() collapses runs of whitespace, so the fields split on single spaces. Only the
    // placement field is required; the others take defaults through value().
    const QList<QByteArray> fields = fen.toByteArray().simplified().split(' ');
    if (fields.isEmpty())
        return std::nullopt;
    CellGrid board(8, 8);
    int c = 0, r = 0;
    for (char ch : fields[0]) {
        if (ch == '/') {
            // Each rank must fill exactly eight columns before the next one begins.
            if (c != 8)
                return std::nullopt;
            ++r;
            c = 0;
            continue;
        }
        if (ch >= '1' && ch <= '8') {
            c += ch - '0';
            if (c > 8)
                return std::nullopt;
            continue;
        }
        const char lower = char(ch | 0x20);
        const char* from = "kqrbnp";
        const char* to = "KDVSJP";
        const char* hit = std::strchr(from, lower);
        if (!hit || !*hit || c >= 8 || r >= 8)
            return std::nullopt;
        const char letter = to[hit - from];
        const bool white = ch != lower; // the notation's uppercase side is the first side here
        // Every piece starts marked as moved. The castling field below removes the mark only from
        // the kings and rooks it names, so any right it leaves out stays unusable.
        board.setCell(c, r, movedText(white ? char(letter | 0x20) : letter));
        ++c;
    }
    if (r != 7 || c != 8)
        return std::nullopt;

    const QByteArray castling = fields.value(2, "-");
    auto unmove = [&](int col, int row) {
        const QByteArray text = board.cell(col, row);
        if (!text.isEmpty())
            board.setCell(col, row, text.left(1));
    };
    struct Right
    {
        char flag;
        int kingRow, rookColumn;
        char king, rook;
    };
    // Each right names the king's row and the rook's corner column. For example, flag K checks the
    // lowercase king at column 4 and rook at column 7 on row 7.
    for (const Right& right : {Right{'K', 7, 7, 'k', 'v'}, Right{'Q', 7, 0, 'k', 'v'},
                               Right{'k', 0, 7, 'K', 'V'}, Right{'q', 0, 0, 'K', 'V'}}) {
        if (castling.contains(right.flag) && board.firstChar(4, right.kingRow) == right.king &&
            board.firstChar(right.rookColumn, right.kingRow) == right.rook) {
            unmove(4, right.kingRow);
            unmove(right.rookColumn, right.kingRow);
        }
    }

    ChessRules rules(board);
    const QByteArray ep = fields.value(3, "-");
    // Rank 1 is row 7, so e3 becomes square (8 - 3) * 8 + 4 = 44.
    if (ep.size() == 2 && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] >= '1' && ep[1] <= '8')
        rules.setEnPassantSquare(quint8(('8' - ep[1]) * 8 + (ep[0] - 'a')));
    if (sideToMove)
        *sideToMove = fields.value(1, "w") == "b" ? 0 : 1;
    return rules;
}

bool ChessRules::IsAttacked(const CellGrid& board, int c, int r, int side)
{
    const int other = 1 - side;
    // Enemy pawns attack diagonally forward. For side 1 they stand one row lower in index (r - 1);
    // for side 0, one row higher.
    const int pawnRow = side == 1 ? r - 1 : r + 1;
    if (board.firstChar(c - 1, pawnRow) == kPawn[other] || board.firstChar(c + 1, pawnRow) == kPawn[other])
        return true;
    for (const auto& step : kKnightSteps)
        if (board.firstChar(c + step[0], r + step[1]) == kKnight[other])
            return true;
    for (const auto& ray : kRays) {
        const bool diagonal = ray[0] != 0 && ray[1] != 0;
        int x = c + ray[0], y = r + ray[1], distance = 1;
        // Each ray skips empty squares and looks at the first occupied one. Off the board,
        // firstChar gives 0 and the ray is skipped.
        while (onBoard(x, y) && board.at(x, y).isEmpty()) {
            x += ray[0];
            y += ray[1];
            ++distance;
        }
        const char piece = board.firstChar(x, y);
        if (piece == 0)
            continue;
        // A queen attacks along every ray, a bishop only along diagonals and a rook only along
        // straight lines, and the king only at distance 1.
        if (piece == kQueen[other] || piece == (diagonal ? kBishop[other] : kRook[other]) ||
            (piece == kKing[other] && distance == 1))
            return true;
    }
    return false;
}

int ChessRules::FindKing(const CellGrid& board, int side)
{
    // Scans column by column and returns the first king found as r * 8 + c, or kNoSquare when
    // there is none.
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            if (board.firstChar(c, r) == kKing[side ? 1 : 0])
                return r * 8 + c;
    return kNoSquare;
}

bool ChessRules::InCheck(int side) const
{
    const int king = FindKing(side);
    // A side with no king on the board is never reported in check.
    return king != kNoSquare && IsAttacked(king % 8, king / 8, side);
}

bool ChessRules::pathEmpty(int fc, int fr, int tc, int tr) const
{
    const int sc = sign(tc - fc), sr = sign(tr - fr);
    // Visits only the squares strictly between the ends. Every caller has already checked that the
    // two squares lie on a line or diagonal.
    for (int x = fc + sc, y = fr + sr; x != tc || y != tr; x += sc, y += sr)
        if (!m_board.isEmpty(x, y))
            return false;
    return true;
}

ChessRules::Pattern ChessRules::checkPattern(int fc, int fr, int tc, int tr, int mover) const
{
    Pattern p;
    const char piece = m_board.firstChar(fc, fr);
    const char target = m_board.firstChar(tc, tr);
    // A missing piece, a target held by the mover, or a move onto its own square fits no pattern.
    if (piece == 0 || isPieceOf(target, mover) || (fc == tc && fr == tr))
        return p;
    const int dc = tc - fc, dr = tr - fr;
    const int adc = std::abs(dc), adr = std::abs(dr);
    switch (piece | 0x20) {
    case 'j':
        p.ok = (adc == 1 && adr == 2) || (adc == 2 && adr == 1);
        break;
    case 's':
        p.ok = adc == adr && pathEmpty(fc, fr, tc, tr);
        break;
    case 'v':
        p.ok = (dc == 0 || dr == 0) && pathEmpty(fc, fr, tc, tr);
        break;
    case 'd':
        p.ok = (adc == adr || dc == 0 || dr == 0) && pathEmpty(fc, fr, tc, tr);
        break;
    case 'k':
        if (adc <= 1 && adr <= 1) {
            p.ok = true;
        } else if (dr == 0 && (tr == 0 || tr == 7) && adc == 2 && m_board.at(fc, fr).size() == 1) {
            const int corner = dc > 0 ? 7 : 0;
            const int step = dc > 0 ? 1 : -1;
            bool clear = true;
            // Every square between the king and the corner must be empty, and the corner must hold
            // the mover's rook without a mark. Neither the king's square, its target nor the
            // square it crosses may be attacked.
            for (int x = fc + step; x != corner; x += step)
                clear = clear && m_board.isEmpty(x, fr);
            p.ok = clear && m_board.at(corner, fr) == QByteArray(1, kRook[mover]) &&
                   !IsAttacked(fc, fr, mover) && !IsAttacked(tc, tr, mover) &&
                   !IsAttacked((fc + tc) / 2, fr, mover);
            p.castle = p.ok;
        }
        break;
    case 'p': {
        const int d = kPawnStep[mover];
        if (dc == 0 && target == 0) {
            p.ok = dr == d || (dr == 2 * d && fr == kPawnStartRow[mover] && m_board.isEmpty(tc, fr + d));
            // A double step records the skipped square only when an enemy pawn stands beside the
            // target, ready to take en passant. For example, a side 1 pawn moving from row 6 to
            // row 4 in column 4 records (6 - 1) * 8 + 4 = 44.
            if (p.ok && dr == 2 * d &&
                (m_board.firstChar(tc + 1, tr) == kPawn[1 - mover] ||
                 m_board.firstChar(tc - 1, tr) == kPawn[1 - mover]))
                p.newEnPassant = quint8((fr + d) * 8 + tc);
        } else if (adc == 1 && dr == d) {
            if (target != 0) {
                p.ok = true;
            } else if (tr * 8 + tc == m_enPassant && m_board.firstChar(tc, fr) == kPawn[1 - mover]) {
                p.ok = true;
                p.enPassantCapture = true;
            }
        }
        p.promotes = p.ok && (tr == 0 || tr == 7);
        break;
    }
    default:
        break;
    }
    return p;
}

ChessMoveResult ChessRules::attempt(int from, int tc, int tr, bool quiet,
                                    const std::function<int()>& promotion)
{
    ChessMoveResult result;
    result.fromSquare = from;
    // The refusal starts as IllegalPattern, so every early return refuses with that text.
    result.refusal = ChessRefusal::IllegalPattern;
    if (from < 0 || from >= 64 || !onBoard(tc, tr))
        return result;
    const int fc = from % 8, fr = from / 8;
    const char piece = m_board.firstChar(fc, fr);
    const int mover = PieceSide(piece);
    const Pattern p = checkPattern(fc, fr, tc, tr, mover);
    if (!p.ok)
        return result;

    int promotionCode = -1;
    QByteArray moving = m_board.at(fc, fr);
    // A quiet probe asks no promotion piece; the pawn itself is enough to test for check.
    if (p.promotes && !quiet) {
        promotionCode = promotion() & 3;
        moving = movedText(kPromotion[promotionCode][mover]);
    } else if ((piece | 0x20) == 'k' || (piece | 0x20) == 'v') {
        moving = movedText(piece);
    }

    // The three cells the move can change are saved first, so a probe or an illegal move can be
    // undone exactly. The moving cell is restored last, after the captured-pawn cell and the
    // target.
    const QByteArray oldTarget = m_board.at(tc, tr);
    const QByteArray oldBeside = m_board.at(tc, fr);
    const QByteArray oldFrom = m_board.at(fc, fr);
    m_board.setCell(tc, tr, moving);
    m_board.clearCell(fc, fr);
    if (p.enPassantCapture)
        m_board.clearCell(tc, fr);

    // Legality is judged with the move already on the board: the mover's own king must not then be
    // attacked.
    const bool legal = !InCheck(mover);
    if (quiet || !legal) {
        m_board.setCell(tc, fr, oldBeside);
        m_board.setCell(tc, tr, oldTarget);
        m_board.setCell(fc, fr, oldFrom);
        result.refusal = legal ? ChessRefusal::None : ChessRefusal::KingInCheck;
        // A quiet probe reports moved for a legal move, even though the board is back as it was.
        result.moved = quiet && legal;
        return result;
    }

    // The castling rook moves from its corner to the square the king crossed.
    if (p.castle) {
        const int rookFrom = tc > fc ? 7 : 0;
        const int rookTo = tc > fc ? tc - 1 : tc + 1;
        m_board.setCell(rookTo, tr, m_board.at(rookFrom, tr));
        m_board.clearCell(rookFrom, tr);
    }
    // Every made move replaces the en-passant square, so a capture there is possible only in the
    // very next reply.
    m_enPassant = p.newEnPassant;
    result.refusal = ChessRefusal::None;
    result.moved = true;
    result.promotion = promotionCode;
    result.capture = !oldTarget.isEmpty() || p.enPassantCapture;
    result.castled = p.castle;
    result.enPassantCapture = p.enPassantCapture;
    return result;
}

ChessMoveResult ChessRules::TryChessMove(int column, int row, int memberSide, bool quiet,
                                         const PromotionChooser& choose)
{
    // First click: only a piece of memberSide becomes selected. Anything else leaves no selection
    // and moves nothing.
    if (m_selected < 0) {
        ChessMoveResult result;
        const char piece = onBoard(column, row) ? m_board.firstChar(column, row) : 0;
        if (isPieceOf(piece, memberSide)) {
            m_selected = row * 8 + column;
            result.pieceSelected = true;
        }
        return result;
    }
    const int from = m_selected;
    const int mover = PieceSide(m_board.firstChar(from % 8, from / 8));
    const int stored = m_promotionChoice;
    ChessMoveResult result = attempt(
        from, column, row, quiet, [&] { return (mover == memberSide && choose) ? choose(mover) : stored; });
    // A quiet attempt leaves the stored promotion choice in place.
    if (!quiet)
        m_promotionChoice = 0;
    // The second click always clears the selection, whether the move succeeded or not.
    m_selected = -1;
    return result;
}

// Lists squares a piece might reach, ignoring check and most occupancy: king steps plus both
// castling columns, every knight jump, and the pawn's single, double and diagonal steps. Slides
// stop at, and include, the first occupied square. attempt filters the result.
void ChessRules::candidateTargets(int c, int r, QList<int>& targets) const
{
    targets.clear();
    auto add = [&](int x, int y) {
        if (onBoard(x, y))
            targets.append(y * 8 + x);
    };
    auto slide = [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
            int x = c + kRays[i][0], y = r + kRays[i][1];
            while (onBoard(x, y) && m_board.at(x, y).isEmpty()) {
                add(x, y);
                x += kRays[i][0];
                y += kRays[i][1];
            }
            add(x, y);
        }
    };
    const char piece = m_board.firstChar(c, r);
    switch (piece | 0x20) {
    case 'k':
        for (const auto& ray : kRays)
            add(c + ray[0], r + ray[1]);
        add(c - 2, r);
        add(c + 2, r);
        break;
    case 'j':
        for (const auto& step : kKnightSteps)
            add(c + step[0], r + step[1]);
        break;
    case 'p': {
        const int d = kPawnStep[PieceSide(piece)];
        add(c, r + 2 * d);
        add(c - 1, r + d);
        add(c, r + d);
        add(c + 1, r + d);
        break;
    }
    case 's':
        slide(0, 0), slide(2, 3), slide(5, 5); // the four diagonals of kRays
        break;
    case 'v':
        slide(1, 1), slide(4, 4), slide(6, 7);
        break;
    case 'd':
        slide(0, 7);
        break;
    default:
        break;
    }
}

bool ChessRules::HasNoLegalMove(int side, int* kingSquare)
{
    if (kingSquare)
        *kingSquare = FindKing(side);
    QList<int> targets;
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            if (!isPieceOf(m_board.firstChar(c, r), side))
                continue;
            candidateTargets(c, r, targets);
            for (int target : targets)
                if (attempt(r * 8 + c, target % 8, target / 8, true, [] { return 0; }).moved)
                    return false;
        }
    }
    return true;
}

ChessStatus ChessRules::Status(int sideToMove)
{
    // Both answers come from the same position. No legal move while in check is Checkmate; no
    // legal move without check is Stalemate.
    const bool none = HasNoLegalMove(sideToMove);
    const bool check = InCheck(sideToMove);
    if (none)
        return check ? ChessStatus::Checkmate : ChessStatus::Stalemate;
    return check ? ChessStatus::Check : ChessStatus::Normal;
}

ChessMoveResult ChessRules::ApplyWireMove(quint8 columnByte, quint8 row, quint8 piece, int memberSide)
{
    // The piece byte holds the from-square in bits 0..5 and the promotion code in bits 6..7. For
    // example, 0xD4 is square 20 with code 3, the queen.
    const int from = piece & 63;
    const int code = piece >> 6;
    ChessMoveResult refused;
    refused.fromSquare = from;
    refused.refusal = ChessRefusal::IllegalPattern;
    // A received move may only move the opponent's own pieces, and only on the one board.
    if (PlaneOfColumnByte(columnByte) != 0 || !onBoard(columnByte, row) ||
        !isPieceOf(m_board.firstChar(from % 8, from / 8), 1 - memberSide))
        return refused;
    // Setting the selection stands in for the first click, so TryChessMove goes straight to the
    // move.
    m_selected = from;
    m_promotionChoice = code;
    // memberSide is the receiving member, not the mover, so the chooser is skipped and the stored
    // code is used.
    return TryChessMove(columnByte, row, memberSide);
}

ChessMoveResult ChessRules::MakeMove(const ChessMove& move)
{
    m_selected = -1;
    if (move.from >= 64)
        return ChessMoveResult{false, false, ChessRefusal::IllegalPattern, move.from};
    // With no promotion code a queen is chosen; the code matters only when a pawn actually reaches
    // row 0 or 7.
    const int code = move.promotion < 0 ? PromoteQueen : move.promotion & 3;
    return attempt(move.from, move.to % 8, move.to / 8, false, [code] { return code; });
}

QList<ChessMove> ChessRules::LegalMoves(int side, Promotions promotions)
{
    QList<ChessMove> moves;
    QList<int> targets;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const char piece = m_board.firstChar(c, r);
            if (!isPieceOf(piece, side))
                continue;
            candidateTargets(c, r, targets);
            const bool pawn = (piece | 0x20) == 'p';
            for (int target : targets) {
                if (!attempt(r * 8 + c, target % 8, target / 8, true, [] { return 0; }).moved)
                    continue;
                const int tr = target / 8;
                if (pawn && (tr == 0 || tr == 7)) {
                    // Once lists a single queen promotion per target square; otherwise all four
                    // codes are listed.
                    if (promotions == Promotions::Once) {
                        moves.append({quint8(r * 8 + c), quint8(target), qint8(PromoteQueen)});
                    } else {
                        for (int code = PromoteKnight; code <= PromoteQueen; ++code)
                            moves.append({quint8(r * 8 + c), quint8(target), qint8(code)});
                    }
                } else {
                    moves.append({quint8(r * 8 + c), quint8(target), -1});
                }
            }
        }
    }
    return moves;
}

// Counts leaf positions by copying the rules for each legal move and recursing with the other
// side. Depth 1 returns the move count without making the moves.
quint64 ChessRules::Perft(int side, int depth, Promotions promotions)
{
    if (depth <= 0)
        return 1;
    const QList<ChessMove> moves = LegalMoves(side, promotions);
    if (depth == 1)
        return quint64(moves.size());
    quint64 total = 0;
    for (const ChessMove& move : moves) {
        ChessRules next = *this;
        next.MakeMove(move);
        total += next.Perft(1 - side, depth - 1, promotions);
    }
    return total;
}

QByteArray ChessRules::MoveNote(int column, int row, bool capture) const
{
    QByteArray note;
    const char piece = m_board.firstChar(column, row);
    // & ~0x20 uppercases the letter, so both sides print alike. The letter is whatever stands on
    // the given square when the note is made.
    if (piece)
        note.append(char(piece & ~0x20));
    if (capture)
        note.append('x');
    note.append(char('a' + column));
    // Row 0 is rank 8, so row 6 prints as 2.
    note.append(char('8' - row));
    return note;
}

QList<QByteArray> ChessRules::DumpBoard() const
{
    QList<QByteArray> rows;
    for (int r = 0; r < 8; ++r) {
        QByteArray line;
        for (int c = 0; c < 8; ++c) {
            const char piece = m_board.firstChar(c, r);
            // An empty square prints as a space, keeping each line eight bytes long.
            line.append(piece ? piece : ' ');
        }
        rows.append(line);
    }
    return rows;
}

QString ChessRules::RefusalText(ChessRefusal refusal)
{
    switch (refusal) {
    case ChessRefusal::IllegalPattern:
        return QStringLiteral("Neprípustný ťah");
    case ChessRefusal::KingInCheck:
        return QStringLiteral("Nepovolený ťah, tvoj kráľ má šach");
    case ChessRefusal::None:
        break;
    }
    return QString();
}

QString ChessRules::CheckText()
{
    return QStringLiteral("Šach !!!");
}

bool ChessRules::CanMove(BoardMove& move, int side, QString* refusal)
{
    m_clickedMove.reset();
    // Chess uses only plane 0; a click on another plane is refused with no text.
    if (PlaneOfColumnByte(move.columnByte) != 0)
        return false;
    const ChessMoveResult result =
        TryChessMove(ColumnOfColumnByte(move.columnByte), move.row, side, false, m_chooser.choose);
    if (refusal && result.refusal != ChessRefusal::None)
        *refusal = RefusalText(result.refusal);
    if (!result.moved)
        return false;
    // The accepted move's piece byte comes from the result, so the sent move carries its
    // from-square and promotion.
    move.piece = result.wirePiece();
    // The member's own move has already been made here. The matching ApplyMove that follows only
    // reports it as applied.
    m_clickedMove = move;
    return true;
}

BoardMoveResult ChessRules::ApplyMove(const BoardMove& move, int side)
{
    BoardMoveResult out;
    out.columnByte = move.columnByte;
    out.row = move.row;
    // Only an exact match of all three bytes counts as the remembered move.
    if (m_clickedMove && *m_clickedMove == move) {
        m_clickedMove.reset();
        out.applied = true;
        return out;
    }
    m_clickedMove.reset();
    // Any other move is played as received. Passing 1 - side as the member makes ApplyWireMove
    // require a piece of side itself.
    const ChessMoveResult result = ApplyWireMove(move.columnByte, move.row, move.piece, 1 - side);
    out.applied = result.moved;
    if (!result.moved && result.refusal != ChessRefusal::None)
        out.refusal = RefusalText(result.refusal);
    return out;
}

int ChessRules::MarkCell(quint8 columnByte, quint8 row)
{
    // Only the highlight changes; this method answers kNoWinner for every cell.
    m_board.setSelected(ColumnOfColumnByte(columnByte), row);
    return kNoWinner;
}

} // namespace zorvan
