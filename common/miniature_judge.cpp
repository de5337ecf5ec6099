/*
 * Replays a sent miniature solution on a fresh MiniatureGame built from the task and accepts it
 * only if it is legal, solved and written exactly as the game writes it. Each blank-separated
 * token loses its move number and check mark and becomes two board clicks: the from square, then
 * the to square with an optional promotion letter. squareAt and promotionOf do the parsing. When
 * the side that starts also has the goal, the attacker's first move is also tested by the mutually
 * recursive wins and forces, which try every defence.
 */
#include "miniature_judge.h"

#include "common/miniature_game.h"

namespace zorvan {

namespace {

bool squareAt(QByteArrayView text, qsizetype at, int& column, int& row)
{
    // Both characters must exist. Example: "a8" gives column 0, row 0 and "h1" gives column 7, row
    // 7, because row 0 is rank 8.
    if (at + 1 >= text.size())
        return false;
    const int file = text[at] - 'a';
    const int rank = text[at + 1] - '0';
    if (file < 0 || file > 7 || rank < 1 || rank > 8)
        return false;
    column = file;
    row = 8 - rank;
    return true;
}

int promotionOf(char letter)
{
    switch (letter) {
    case 'J':
        return PromoteKnight;
    case 'S':
        return PromoteBishop;
    case 'V':
        return PromoteRook;
    case 'D':
        return PromoteQueen;
    default:
        // Any other letter gives -1, and the caller then refuses the token.
        return -1;
    }
}

// Declared ahead because wins and forces call each other.
bool forces(const ChessRules& position, int attacker, int moves, bool mate);

// After the attacker's move: the goal is reached now, or every defence still loses in the moves
// that are left.
bool wins(const ChessRules& after, int attacker, int moves, bool mate)
{
    ChessRules position = after;
    const int defender = 1 - attacker;
    // The defender is to move here. With mate set only checkmate counts as reached; with mate
    // false only stalemate counts.
    const ChessStatus status = position.Status(defender);
    if (status == ChessStatus::Checkmate)
        return mate;
    if (status == ChessStatus::Stalemate)
        return !mate;
    // moves still includes the attacker's move just made, so at 1 nothing is left but an immediate
    // goal. Example with 2: every reply leads to forces with 1, and each of those must end in the
    // goal at once.
    if (moves <= 1)
        return false;
    // One defence that escapes is enough to fail. If the defender has no legal replies, the loop
    // ends and the result is true.
    for (const ChessMove& reply : position.LegalMoves(defender)) {
        // Each reply starts from its own copy, because MakeMove changes the position.
        ChessRules next = position;
        next.MakeMove(reply);
        if (!forces(next, attacker, moves - 1, mate))
            return false;
    }
    return true;
}

// The attacker, to move, has a move that reaches the goal within `moves` own moves.
bool forces(const ChessRules& position, int attacker, int moves, bool mate)
{
    ChessRules from = position;
    for (const ChessMove& move : from.LegalMoves(attacker)) {
        ChessRules after = from;
        after.MakeMove(move);
        if (wins(after, attacker, moves, mate))
            return true;
    }
    return false;
}

} // namespace

bool JudgeMiniature(const Miniature& task, QByteArrayView notation)
{
    MiniatureGame game(task);
    // The attacker is 1 when white has the goal, and 0 otherwise.
    const int attacker = task.whiteGoal() ? 1 : 0;
    const bool checkForced = task.whiteStarts() == task.whiteGoal() && task.moves() >= 1 &&
                             task.moves() <= kForcedDepth;
    // When no forced check is needed, forced starts true and never changes.
    bool forced = !checkForced;
    const QList<QByteArray> tokens = notation.toByteArray().split(' ');
    for (QByteArray token : tokens) {
        qsizetype at = 0;
        // Strips a move number such as "1." so that "1.Va1a8" becomes "Va1a8". Digits not followed
        // by a dot reject the whole solution.
        while (at < token.size() && token.at(at) >= '0' && token.at(at) <= '9')
            ++at;
        if (at > 0) {
            if (at >= token.size() || token.at(at) != '.')
                return false;
            token = token.mid(at + 1);
        }
        // Empty tokens from double blanks and the two result words are skipped.
        if (token.isEmpty() || token == "mat" || token == "rem\xEDza")
            continue;
        if (token.endsWith('+'))
            token.chop(1);
        // A capital letter in front names the piece and is passed over. Pawn moves start with the
        // square itself.
        at = (token.at(0) >= 'A' && token.at(0) <= 'Z') ? 1 : 0;
        int fc = 0, fr = 0, tc = 0, tr = 0;
        if (!squareAt(token, at, fc, fr))
            return false;
        at += 2;
        if (at < token.size() && token.at(at) == 'x')
            ++at;
        if (!squareAt(token, at, tc, tr))
            return false;
        at += 2;
        // Without a letter the promotion is a queen. Anything after the letter rejects the token.
        int promotion = PromoteQueen;
        if (at < token.size()) {
            promotion = promotionOf(token.at(at));
            if (promotion < 0 || at + 1 != token.size())
                return false;
        }
        // The first click must select a piece and the second must move it. The callback hands the
        // parsed promotion to the game.
        if (!game.click(fc, fr).selected)
            return false;
        if (!game.click(tc, tr, [promotion](int) { return promotion; }).moved)
            return false;
        // Tested once, right after the attacker's first move, against the task's full move count.
        // Later moves leave forced as it is.
        if (checkForced && game.moveCounter() == 1 && game.lastMover() == attacker && !forced)
            forced = wins(game.rules(), attacker, task.moves(), task.mateGoal());
    }
    if (!forced)
        return false;
    // The notation check refuses a text that plays correctly but is written differently.
    return game.solved() && game.notation().trimmed() == notation.toByteArray().trimmed();
}

} // namespace zorvan
