/*
 * Plays one attempt at a miniature: each click goes to the chess rules for the side to move, and a
 * move made is appended to the notation, then the other side is tested for mate, draw or check
 * before the turn passes or the game freezes; solved compares the result with the task.
 */
#include "miniature_game.h"

#include "protocol/cp1250.h"
#include "protocol/payload.h"

namespace zorvan {

namespace {

QByteArray squareName(int column, int row)
{
    const char name[2] = {char('a' + column), char('0' + 8 - row)};
    return QByteArray(name, 2);
}

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}

} // namespace

void MiniatureGame::setUp(const Miniature& task)
{
    m_task = task;
    m_rules = ChessRules(task.grid());
    m_rules.setSelected(-1);
    m_sideToMove = task.whiteStarts() ? 1 : 0;
    m_notation.clear();
    m_moveCounter = 0;
    m_frozen = false;
    m_mate = false;
    m_draw = false;
}

MiniatureGame::Click MiniatureGame::click(int column, int row, const ChessRules::PromotionChooser& choose)
{
    Click out;
    if (m_frozen || column < 0 || column > 7 || row < 0 || row > 7)
        return out;
    const QByteArray capture = m_rules.board().isEmpty(column, row) ? QByteArray() : QByteArrayLiteral("x");
    const int from = m_rules.selected();
    const char piece = from >= 0 ? m_rules.board().firstChar(from % 8, from / 8) : 0;
    const ChessMoveResult r = m_rules.TryChessMove(column, row, m_sideToMove, false,
                                                   choose ? choose : [](int) { return int(PromoteQueen); });
    if (!r.moved) {
        out.selected = r.pieceSelected;
        out.refusal = ChessRules::RefusalText(r.refusal);
        return out;
    }
    out.moved = true;

    // Each white move starts a numbered pair, and so does the first move when black starts, which
    // writes "1." before it.
    if (m_notation.isEmpty() || m_sideToMove == 1) {
        ++m_moveCounter;
        m_notation += QByteArray::number(m_moveCounter) + '.';
    }
    // Pawns get no letter; bit 0x20 folds the case so the test covers both sides.
    if ((piece | 0x20) != 'p')
        m_notation += upper(piece);
    m_notation += squareName(from % 8, from / 8) + capture + squareName(column, row);
    const char now = m_rules.board().firstChar(column, row);
    // A different letter on the target after the move is a promotion, written as in e7e8D.
    if (now != piece)
        m_notation += upper(now);

    const int other = 1 - m_sideToMove;
    int king = ChessRules::kNoSquare;
    const bool noMove = m_rules.HasNoLegalMove(other, &king);
    // IsAttacked looks for pieces opposing the side passed, so passing the other side tests
    // whether its own king is in check; with no legal move that is mate, otherwise a stalemate
    // counted as the draw.
    const bool attacked = king >= 0 && king < 64 && ChessRules::IsAttacked(m_rules.board(), king % 8, king / 8, other);
    if (noMove) {
        m_mate = attacked;
        m_draw = !attacked;
        m_notation += attacked ? QByteArrayLiteral(" mat") : toCp1250(u" remíza");
        m_frozen = true;
        m_rules.setSelected(-1);
    } else {
        if (attacked)
            m_notation += '+';
        m_notation += ' ';
        m_sideToMove = other;
    }
    return out;
}

int MiniatureGame::lastMover() const
{
    if (m_moveCounter == 0)
        return -1;
    // A game-ending move does not pass the turn, so the side still stored is the one that moved
    // last.
    return m_frozen ? m_sideToMove : 1 - m_sideToMove;
}

bool MiniatureGame::solved() const
{
    // For mate in 2 by white the counter must be 2 and white must have moved last.
    if (m_moveCounter != m_task.moves() || lastMover() != (m_task.whiteGoal() ? 1 : 0))
        return false;
    return m_task.mateGoal() ? m_mate : m_draw;
}

QByteArray MiniatureGame::solutionPayload(int number) const
{
    PayloadWriter w;
    w.WriteStr(QByteArray::number(number) + ':' + m_notation);
    return w.take();
}

QString MiniatureGame::refusedText()
{
    return QStringLiteral("Riešenie šachovej miniatúry nie je správne a nemožno ho odoslať");
}

} // namespace zorvan
