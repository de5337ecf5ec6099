/*
 * Turns a MatchRecord into portable game notation, for chess matches only. Exportable gates every
 * export, and Result and TimeControl fill the tags. Text replays the recorded moves on a
 * ChessRules board, so each move is checked before it is written. MoveOf decodes one recorded move
 * against the current position, which is why Text must feed it the moves in order. FileName builds
 * the suggested file name from the two nicks and the day the match ended.
 */
#include "match_pgn.h"

#include "common/activity_names.h"
#include "common/chess_pgn.h"
#include "common/chess_rules.h"
#include "common/kinds.h"
#include "protocol/cp1250.h"

namespace zorvan {

bool MatchPgn::Exportable(const MatchRecord& record)
{
    return record.kind == GameKind::Sach;
}

QByteArray MatchPgn::Result(const MatchRecord& record)
{
    switch (record.result) {
    case MatchRecord::Result::Won:
        // Won and lost are told from the first side's view. A match the member won while moving
        // second is "0-1".
        return record.ownFirst ? "1-0" : "0-1";
    case MatchRecord::Result::Lost:
        return record.ownFirst ? "0-1" : "1-0";
    case MatchRecord::Result::Draw:
        return "1/2-1/2";
    case MatchRecord::Result::Complaint:
    case MatchRecord::Result::Interrupted:
        break;
    }
    return "*";
}

QString MatchPgn::TimeControl(quint8 variant)
{
    // Only variants 1 to 4 have a time control. Any other variant gets an empty string, and Text
    // then leaves the tag out.
    switch (variant) {
    case 1:
        return QStringLiteral("1/900");
    case 2:
        return QStringLiteral("300");
    case 3:
        return QStringLiteral("1/60");
    case 4:
        return QStringLiteral("600");
    default:
        return {};
    }
}

ChessMove MatchPgn::MoveOf(const ChessRules& position, const MatchRecord::Move& move, bool* ok)
{
    ChessMove m;
    // The first two bytes are the target column and row, each 0..7, and the third packs the
    // from-square into its low six bits. Example: bytes 4, 3 and 76 give to = 3*8+4 = 28, from =
    // 76 & 63 = 12, and bits 6-7 equal to 1.
    const bool whole = move.text.size() >= 3 && quint8(move.text[0]) < 8 && quint8(move.text[1]) < 8;
    if (ok)
        *ok = whole;
    if (!whole)
        return m;
    const quint8 piece = quint8(move.text[2]);
    m.from = piece & 63;
    m.to = quint8(quint8(move.text[1]) * 8 + quint8(move.text[0]));
    const char moving = position.board().firstChar(m.from % 8, m.from / 8);
    const int row = m.to / 8;
    // OR with 0x20 lowercases an ASCII letter, so a pawn of either colour matches. Only a pawn
    // landing on row 0 or 7 takes the promotion bits.
    if ((moving | 0x20) == 'p' && (row == 0 || row == 7))
        m.promotion = qint8(piece >> 6);
    return m;
}

QByteArray MatchPgn::Text(const MatchRecord& record)
{
    if (!Exportable(record))
        return {};
    ChessPgnGame game;
    game.result = Result(record);
    game.tags = {
        {"Event", ActivityName(record.kind) + QLatin1Char('-') + VariantName(record.kind, record.variant)},
        {"Site", QStringLiteral("Zorvan")},
        {"Date", ChessPgn::DateText(record.ended.date())},
        {"Round", QStringLiteral("-")},
        {"White", fromCp1250(record.firstNick())},
        {"Black", fromCp1250(record.secondNick())},
        {"Result", QString::fromLatin1(game.result)},
    };
    if (const QString control = TimeControl(record.variant); !control.isEmpty())
        game.tags.append({"TimeControl", control});
    if (game.result == "*")
        game.tags.append({"Termination", QStringLiteral("unterminated")});

    // The moves are followed on a board of their own: a promotion needs to know a pawn moves.
    ChessRules position;
    for (const MatchRecord::Move& move : record.moves) {
        bool ok = false;
        const ChessMove m = MoveOf(position, move, &ok);
        // The export stops at the first move that cannot be decoded or that the rules refuse, so
        // the written game holds only the legal prefix of the record.
        if (!ok || !position.MakeMove(m).moved)
            break;
        game.moves.append(m);
        // -1 marks a move that carried no clock.
        game.clocks.append(MatchRecord::clockOf(move).value_or(-1));
    }
    return ChessPgn::Write(game);
}

QString MatchPgn::FileName(const MatchRecord& record)
{
    QString name = fromCp1250(record.firstNick()) + QLatin1Char('-') + fromCp1250(record.secondNick()) +
                   QLatin1Char('-') + ChessPgn::DateText(record.ended.date());
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    // Control characters and every character in refused become '_', so the nick "A/B" turns into
    // "A_B".
    for (QChar& c : name)
        if (c.unicode() < 0x20 || refused.contains(c))
            c = QLatin1Char('_');
    return name + QStringLiteral(".pgn");
}

} // namespace zorvan
