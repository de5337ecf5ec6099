#pragma once
// A recorded chess match in the standard portable notation (common/chess_pgn.h): the seven tags
// from the record (the game and variant as the event, the land as the site, the day it ended,
// the two nicks, the result), the variant's time control, and every move with the clock its
// mover had left.

#include "common/chess_rules.h"
#include "games/framework/match_record.h"

#include <QByteArray>
#include <QString>

namespace zorvan {

class MatchPgn
{
public:
    static bool Exportable(const MatchRecord& record);
    // The record's game; empty when it is no chess match.
    static QByteArray Text(const MatchRecord& record);
    // "1-0", "0-1", "1/2-1/2", or "*" for a match that was interrupted or ended by a complaint.
    static QByteArray Result(const MatchRecord& record);
    // The time control tag of a chess variant: "1/900" (900 s for every move), "300" (for the
    // whole game); empty for a variant it does not know.
    static QString TimeControl(quint8 variant);
    // A file name a member recognises: "Anka-Boris-2026.12.15.pgn", without characters a file
    // system refuses.
    static QString FileName(const MatchRecord& record);
    // The move as the rules take it: target square, from-square and the promotion the wire
    // carries in bits 6-7 (a pawn reaching the last rank with none there becomes a knight).
    static ChessMove MoveOf(const ChessRules& position, const MatchRecord::Move& move, bool* ok = nullptr);
};

} // namespace zorvan
