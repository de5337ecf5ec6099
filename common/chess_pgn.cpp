/*
 * Writes chess games in portable game notation. San replays a move on a copy of the position: this
 * confirms the move is legal there and yields the check or mate suffix. Write walks the move list
 * from the initial position, asking San for each move before making it on its own ChessRules. The
 * first move that is refused ends the move text, and the result token follows. appendToken wraps
 * tokens at kLineWidth, using lineStart to track where the current output line began.
 */
#include "common/chess_pgn.h"

#include <cstdlib>

namespace zorvan {

namespace {

QByteArray squareName(int square)
{
    // Square 0 is a8: the column gives the file letter, and row 0 is rank 8. For example, square
    // 12 is column 4, row 1, which reads e7.
    return QByteArray(1, char('a' + square % 8)) + char('0' + 8 - square / 8);
}

// English letters: the board's own are K D V S J P.
char sanLetter(char piece)
{
    // OR-ing in 0x20 lowercases the letter, so both sides' pieces map alike. A pawn gets 0 because
    // it carries no letter in the notation.
    switch (piece | 0x20) {
    case 'k':
        return 'K';
    case 'd':
        return 'Q';
    case 'v':
        return 'R';
    case 's':
        return 'B';
    case 'j':
        return 'N';
    default:
        return 0;
    }
}

// Indexed by the promotion code & 3, in the same knight, bishop, rook, queen order the rules use.
constexpr char kPromotionLetters[4] = {'N', 'B', 'R', 'Q'};

// A move token goes on the current line when it fits, else on a new one.
void appendToken(QByteArray& out, int& lineStart, const QByteArray& token)
{
    const bool first = out.size() == lineStart;
    // The + 1 counts the separating space. For example, on a line already 75 bytes long, a 4-byte
    // token needs 75 + 1 + 4 = 80 > 79, so it starts a new line.
    if (!first && out.size() - lineStart + 1 + token.size() > ChessPgn::kLineWidth) {
        out += '\n';
        lineStart = int(out.size());
    } else if (!first) {
        out += ' ';
    }
    out += token;
}

} // namespace

QByteArray ChessPgn::San(const ChessRules& before, const ChessMove& move)
{
    if (move.from >= 64 || move.to >= 64)
        return {};
    ChessRules position = before;
    position.setSelected(-1);
    const int fc = move.from % 8, fr = move.from / 8;
    const int tc = move.to % 8, tr = move.to / 8;
    const char piece = position.board().firstChar(fc, fr);
    if (!sanLetter(piece) && (piece | 0x20) != 'p')
        return {};
    const int side = ChessRules::PieceSide(piece);
    // All four promotion pieces are listed, so an underpromotion such as e8=N can match a legal
    // entry.
    const QList<ChessMove> legal = position.LegalMoves(side, ChessRules::Promotions::All);
    const bool promotes = (piece | 0x20) == 'p' && (tr == 0 || tr == 7);
    // A promotion code is required exactly when a pawn reaches row 0 or 7. The move must also
    // equal a generated legal move field by field.
    if ((move.promotion >= 0) != promotes || !legal.contains(move))
        return {};

    QByteArray san;
    const bool occupied = !position.board().isEmpty(tc, tr);
    // A king moving two files is castling; the target side decides short or long.
    if ((piece | 0x20) == 'k' && std::abs(tc - fc) == 2) {
        san = tc > fc ? "O-O" : "O-O-O";
    } else if ((piece | 0x20) == 'p') {
        // A pawn that changes file captures, en passant onto an empty square too.
        if (tc != fc)
            san += QByteArray(1, char('a' + fc)) + 'x';
        san += squareName(move.to);
        if (promotes)
            san += QByteArray("=") + kPromotionLetters[move.promotion & 3];
    } else {
        san += sanLetter(piece);
        // Looks for other pieces with the same letter that can legally reach the same square, to
        // choose the disambiguation. The file is added if it tells them apart, else the rank, else
        // the full square. For example, knights on b8 and f6 both reaching d7 give Nbd7.
        bool other = false, sameFile = false, sameRank = false;
        for (const ChessMove& m : legal) {
            if (m.to != move.to || m.from == move.from ||
                position.board().firstChar(m.from % 8, m.from / 8) != piece)
                continue;
            other = true;
            sameFile = sameFile || m.from % 8 == fc;
            sameRank = sameRank || m.from / 8 == fr;
        }
        if (other) {
            const QByteArray from = squareName(move.from);
            if (!sameFile)
                san += from[0];
            else if (!sameRank)
                san += from[1];
            else
                san += from;
        }
        // Occupancy is read before the move, so the x marks a piece standing on the target square.
        if (occupied)
            san += 'x';
        san += squareName(move.to);
    }

    // The move is made on the copy so that Status can examine the opponent's position after it.
    if (!position.MakeMove(move).moved)
        return {};
    // Status is asked for the opponent (1 - side), because the suffix describes the side now to
    // move.
    switch (position.Status(1 - side)) {
    case ChessStatus::Checkmate:
        san += '#';
        break;
    case ChessStatus::Check:
        san += '+';
        break;
    default:
        break;
    }
    return san;
}

QByteArray ChessPgn::TagLine(const QByteArray& name, const QString& value)
{
    QByteArray quoted;
    // Escaping works on the UTF-8 bytes. Bytes of multibyte characters are 0x80 or above, so they
    // pass unchanged.
    for (const char c : value.toUtf8()) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        // A line break or tab inside a value would end the tag for a reader.
        quoted += (uchar(c) < 0x20 || c == 0x7f) ? ' ' : c;
    }
    return '[' + name + " \"" + quoted + "\"]\n";
}

QString ChessPgn::DateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy.MM.dd")) : QStringLiteral("????.??.??");
}

QByteArray ChessPgn::ClockComment(qint32 seconds)
{
    // Negative seconds read as 0. Hours are not padded; for example, 898 seconds gives 0:14:58.
    const qint32 s = qMax(0, seconds);
    return "{[%clk " + QByteArray::number(s / 3600) + ':' + QByteArray::number(s / 60 % 60).rightJustified(2, '0') +
           ':' + QByteArray::number(s % 60).rightJustified(2, '0') + "]}";
}

bool ChessPgn::IsResult(QByteArrayView text)
{
    return text == "1-0" || text == "0-1" || text == "1/2-1/2" || text == "*";
}

QByteArray ChessPgn::Write(const ChessPgnGame& game, int* written)
{
    QByteArray out;
    // Any unknown result is written as *. The Result tag is given the same token, so the tags and
    // the move text agree.
    const QByteArray result = IsResult(game.result) ? game.result : QByteArray("*");
    for (const auto& [name, value] : game.tags)
        out += TagLine(name, name == "Result" ? QString::fromLatin1(result) : value);
    out += '\n';

    ChessRules position;
    int count = 0;
    int lineStart = int(out.size());
    bool afterComment = false;
    for (const ChessMove& move : game.moves) {
        // A from-square of 64 or more reads as no piece, which stops the loop below.
        const char piece = move.from < 64 ? position.board().firstChar(move.from % 8, move.from / 8) : 0;
        const int side = ChessRules::PieceSide(piece);
        // White and black alternate, white first.
        if (!piece || side != (count % 2 == 0 ? 1 : 0))
            break;
        const QByteArray san = San(position, move);
        if (san.isEmpty())
            break;
        // White opens every move number; black repeats it after a comment broke the pair.
        if (side == 1)
            appendToken(out, lineStart, QByteArray::number(count / 2 + 1) + '.');
        else if (afterComment || count == 0)
            appendToken(out, lineStart, QByteArray::number(count / 2 + 1) + "...");
        appendToken(out, lineStart, san);
        position.MakeMove(move);
        afterComment = false;
        // Clocks are matched to moves by index. A negative or missing entry writes no comment.
        if (count < game.clocks.size() && game.clocks[count] >= 0) {
            appendToken(out, lineStart, ClockComment(game.clocks[count]));
            afterComment = true;
        }
        ++count;
    }
    appendToken(out, lineStart, result);
    out += "\n\n";
    if (written)
        *written = count;
    return out;
}

} // namespace zorvan
