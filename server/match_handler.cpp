/*
 * Drives the two-player board games on top of GameBoards. handleIni seats members and starts
 * matches, handleMove relays moves, handleDraw records offers, and handleEnd and handleComplaint
 * end matches; memberLeft and matchExpired end them when a player goes. Each started match is also
 * registered with RulesDraws and MatchHolds, which then see every move, so a held match can be
 * replayed by resumeMatches. Endings notify players through endMatchFor or sendOrKeep, and all of
 * them store the result through recordMatchEnd. Seat and match changes are announced with
 * broadcastMatches.
 */
#include "match_handler.h"

#include "land_handler.h"
#include "table_handler.h"

#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QDateTime>
#include <QtEndian>

namespace zorvan::server {

namespace {

// Written in place of a nick for a free board in the board list.
const QByteArray kFreeBoard = QByteArrayLiteral("----------");
constexpr qint32 kBoardListRequest = 4;

// Two bytes, little-endian, used for match numbers and pictures in start and move payloads.
QByteArray int16Bytes(qint16 value)
{
    QByteArray out(2, '\0');
    qToLittleEndian<qint16>(value, out.data());
    return out;
}

} // namespace

// The header declares m_boards before m_rulesDraws and m_holds, so both are built with a ready
// board set. When a grace period runs out, the holds call back into matchExpired.
MatchHandler::MatchHandler(ServerContext& context, TableHandler& tables, LandHandler& land)
    : m_context(context), m_tables(tables), m_land(land), m_boards(context.options().coin)
{
    m_boards.setMaxMatchesPerMember(m_context.limits().maxMatchesPerMember);
    m_holds.setGraceSeconds(m_context.options().matchGraceSeconds);
    m_holds.expired = [this](qint16 number, qint32 loser) { matchExpired(number, loser); };
}

bool MatchHandler::memberLeft(qint32 id, bool lostConnection)
{
    // A copy is taken because endMatch removes matches from the boards inside the loop.
    const QList<GameBoards::Match> matches = m_boards.matchesOf(id);
    for (const GameBoards::Match& m : matches) {
        if (lostConnection && holdMatch(m, id))
            continue;
        m_boards.endMatch(m.number);
        endMatchFor(m, id, false);
        recordMatchEnd(m, m.opponentOf(id), ResultsStore::End::Win);
    }
    // Held matches also count as a change, so the result can be true even though nothing ended.
    return m_boards.leaveBoards(id) || !matches.isEmpty();
}

void MatchHandler::sendBoardList(ServerConnection* c, int kind)
{
    // For each board 1..kBoards the list carries either the free marker, or the waiting member's
    // nick followed by a variant byte.
    PayloadWriter w;
    for (int board = 1; board <= GameBoards::kBoards; ++board) {
        const GameBoards::Seat& seat = m_boards.seat(kind, board);
        if (seat.isFree()) {
            w.WriteStr(kFreeBoard);
        } else {
            w.WriteStr(m_context.nickOf(seat.member));
            w.WriteByte(seat.variant);
        }
    }
    c->send(gameSelMessage(kind), c->member(), w.take());
}

QByteArray MatchHandler::matchListPayload() const
{
    PayloadWriter w;
    // A record that would pass kMaxPayload is dropped whole. A waiting seat that does not fit
    // returns at once, skipping every match. A match that does not fit ends the match section.
    auto fits = [&w](int more) { return w.cursor() + more <= kMaxPayload; };
    for (int kind = 0; kind < kGameKinds; ++kind) {
        for (int board = 1; board <= GameBoards::kBoards; ++board) {
            const GameBoards::Seat& seat = m_boards.seat(kind, board);
            if (seat.isFree())
                continue;
            const QByteArray nick = m_context.nickOf(seat.member);
            if (!fits(4 + int(nick.size())))
                return w.take();
            w.WriteByte(0).WriteByte(quint8(kind)).WriteByte(seat.variant).WriteStr(nick);
        }
    }
    for (const auto& [number, m] : m_boards.matches()) {
        const QByteArray first = m_context.nickOf(m.first);
        const QByteArray second = m_context.nickOf(m.second);
        if (!fits(5 + int(first.size() + second.size())))
            break;
        w.WriteByte(1).WriteByte(quint8(m.kind)).WriteByte(m.variant).WriteStr(first).WriteStr(second);
    }
    return w.take();
}

void MatchHandler::handleIni(ServerConnection* c, const Packet& p, int kind)
{
    // A member field of 4, or a payload that is not exactly one byte, asks for the board list;
    // otherwise the single byte is the variant the member sits down with.
    if (p.member() == kBoardListRequest || p.payload.size() != 1) {
        sendBoardList(c, kind);
        return;
    }
    // Boards 1..3 from the board list; any other number (a window the server itself offered)
    // takes the first board that suits.
    const int board = p.member() >= 1 && p.member() <= GameBoards::kBoards ? p.member() : 0;
    const GameBoards::TakeResult taken = m_boards.take(c->member(), kind, board, quint8(p.payload.at(0)));
    // Unchanged sends nothing. Refused resends the list, after a message when the member already
    // plays too many matches. Waiting only updates everyone's match list. Only Started goes on
    // below.
    switch (taken.outcome) {
    case GameBoards::Outcome::Unchanged:
        return;
    case GameBoards::Outcome::Refused:
        if (taken.tooMany)
            m_context.sendMessageBox(c, QStringLiteral("Naraz sa dá hrať najviac %1 zápasov. Dohraj niektorý a potom si "
                                                       "sadni k ďalšiemu.")
                                            .arg(m_context.limits().maxMatchesPerMember));
        sendBoardList(c, kind);
        return;
    case GameBoards::Outcome::Waiting:
        broadcastMatches();
        return;
    case GameBoards::Outcome::Started:
        break;
    }
    const GameBoards::Match& m = taken.match;
    // Both helpers learn of the match before any move can reach it; the holds keep the nicks and
    // pictures as they are now, for a later replay.
    m_rulesDraws.started(m);
    m_holds.started(m, m_context.nickOf(m.first), m_context.pictureOf(m.first), m_context.nickOf(m.second),
                    m_context.pictureOf(m.second));
    // Each online side gets the variant, the match number, the opponent's picture, 'x' for the
    // first player or 'o' for the second, and the opponent's nick, under the match number; a side
    // that is offline is skipped.
    for (const qint32 side : {m.first, m.second}) {
        ServerConnection* to = m_context.online(side);
        if (!to)
            continue;
        const qint32 opponent = m.opponentOf(side);
        QByteArray start;
        start.append(char(m.variant));
        start.append(int16Bytes(m.number));
        start.append(int16Bytes(m_context.pictureOf(opponent)));
        start.append(side == m.first ? 'x' : 'o');
        start.append(m_context.nickOf(opponent));
        to->send(gameIniMessage(m.kind), m.number, PayloadWriter().WriteStr(start).take());
    }
    broadcastMatches();
}

void MatchHandler::handleMove(ServerConnection* c, const Packet& p)
{
    // A move names its match in MemberField; only that match's players may move in it.
    if (p.member() <= 0 || p.member() > 32767)
        return;
    GameBoards::Match* m = m_boards.match(qint16(p.member()));
    // Moves in a held match are dropped until the absent player returns or the hold expires.
    if (!m || !m->hasPlayer(c->member()) || m_holds.isHeld(m->number))
        return;
    PayloadReader r(p.payload);
    QByteArray move;
    if (!r.ReadStr(move))
        return;
    const QByteArray nick = c->nick();
    // Column, row and piece follow the mover's own nick (a pentamino draw carries two bytes
    // only); the relayed string has two bytes more.
    if (!move.startsWith(nick) || move.size() < nick.size() + 2 || move.size() > 253)
        return;
    // moved marks a match as played, which handleEnd checks before ending a match whose window
    // never opened.
    m->moved = true;
    m->drawOfferedBy = -1; // a move answers a draw offer, as the clients see it
    ++m->moves;
    m->lastMoveMs = QDateTime::currentMSecsSinceEpoch();
    // The rules see the move without the mover's nick, as it starts right after it.
    m_rulesDraws.moved(*m, c->member(), QByteArrayView(move).sliced(nick.size()));
    m_holds.moved(*m, move);
    if (ServerConnection* to = m_context.online(m->opponentOf(c->member())))
        to->send(Msg::Matboj, m->number, PayloadWriter().WriteStr(int16Bytes(m->number) + move).take());
}

void MatchHandler::endMatchFor(const GameBoards::Match& m, qint32 loser, bool draw)
{
    const qint32 other = m.opponentOf(loser);
    PayloadWriter w;
    // Only the opponent of the loser is told, with the match number as four bytes, the kind and a
    // draw flag of 1 or 0. The notice goes out before the hold is dropped, so an away opponent
    // still has it kept.
    w.WriteInt32(m.number).WriteByte(quint8(m.kind)).WriteByte(draw ? 1 : 0);
    sendOrKeep(m, other, {Msg::KoniecMatboj, m.number, w.take()});
    m_holds.ended(m.number);
}

void MatchHandler::sendOrKeep(const GameBoards::Match& m, qint32 member, const MatchHolds::Packet& p)
{
    // A member away from a held match learns how it ended on return, not as an interruption.
    if (m_holds.isAway(m.number, member))
        m_holds.keepNotice(member, p);
    else if (ServerConnection* to = m_context.online(member))
        to->send(p.type, p.member, p.payload);
}

void MatchHandler::handleEnd(ServerConnection* c, const Packet& p)
{
    // The payload is a four-byte match number, a kind byte and a draw byte; number 0 means a
    // waiting window closed.
    PayloadReader r(p.payload);
    qint32 number = 0;
    quint8 kind = 0;
    quint8 draw = 0;
    if (!r.ReadInt32(number) || !r.ReadByte(kind) || !r.ReadByte(draw))
        return;
    const qint32 id = c->member();
    if (number == 0) {
        // A waiting window closed. Formule windows report the gomoku kind.
        const int formule = 4;
        if (m_boards.withdraw(id, kind) || (kind == 0 && m_boards.withdraw(id, formule))) {
            broadcastMatches();
            return;
        }
        // The window closed while its opponent was sitting down: the match it never saw ends.
        const GameBoards::Match* newest = nullptr;
        // Of the member's unplayed matches of that kind, or formule for kind 0, the one with the
        // highest order is ended, and it counts as the reporter's loss.
        const QList<GameBoards::Match> mine = m_boards.matchesOf(id);
        for (const GameBoards::Match& m : mine)
            if (!m.moved && (m.kind == kind || (kind == 0 && m.kind == formule)) &&
                (!newest || m.order > newest->order))
                newest = &m;
        if (!newest)
            return;
        const GameBoards::Match never = *newest;
        m_boards.endMatch(never.number);
        endMatchFor(never, id, false);
        recordMatchEnd(never, never.opponentOf(id), ResultsStore::End::Win);
        broadcastMatches();
        return;
    }
    if (number < 0 || number > 32767)
        return;
    const GameBoards::Match* m = m_boards.match(qint16(number));
    if (!m || !m->hasPlayer(id))
        return;
    // A draw needs the opponent's offer or a position the rules call a draw: a loser cannot turn a
    // loss into a draw alone.
    if (draw == 1 && m->drawOfferedBy != m->opponentOf(id) && !m_rulesDraws.isRulesDraw(m->number))
        return;
    // The loser reports; a draw is reported by the member who accepted it.
    const std::optional<GameBoards::Match> ended = m_boards.endMatch(qint16(number));
    endMatchFor(*ended, id, draw == 1);
    // A draw is stored with winner -1; otherwise the reporter's opponent wins.
    recordMatchEnd(*ended, draw == 1 ? -1 : ended->opponentOf(id),
                   draw == 1 ? ResultsStore::End::Draw : ResultsStore::End::Win);
    broadcastMatches();
}

void MatchHandler::handleDraw(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    qint32 number = 0;
    if (!r.ReadInt32(number) || number <= 0 || number > 32767)
        return;
    GameBoards::Match* m = m_boards.match(qint16(number));
    if (!m || !m->hasPlayer(c->member()))
        return;
    // The offer stands until the opponent accepts it through handleEnd with draw set, or a move
    // clears it; the opponent sees it as a two-byte match number.
    m->drawOfferedBy = c->member();
    if (ServerConnection* to = m_context.online(m->opponentOf(c->member())))
        to->send(Msg::Remiza, m->number, int16Bytes(m->number));
}

void MatchHandler::handleComplaint(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    qint32 number = 0;
    if (!r.ReadInt32(number) || number <= 0 || number > 32767)
        return;
    const GameBoards::Match* m = m_boards.match(qint16(number));
    if (!m || !m->hasPlayer(c->member()))
        return;
    // The match ends with no winner, the complaint is stored against the opponent, and its text is
    // everything after the four-byte number.
    const std::optional<GameBoards::Match> ended = m_boards.endMatch(qint16(number));
    m_context.members().addComplaint(c->member(), ended->opponentOf(c->member()), ended->number, ended->kind,
                                     QByteArrayView(p.payload).sliced(4));
    recordMatchEnd(*ended, -1, ResultsStore::End::Complaint);
    PayloadWriter w;
    w.WriteInt32(ended->number);
    const QByteArray payload = w.take();
    for (const qint32 side : {ended->first, ended->second})
        sendOrKeep(*ended, side, {Msg::MatbojStazuj, ended->number, payload});
    m_holds.ended(ended->number);
    broadcastMatches();
}

void MatchHandler::recordMatchEnd(const GameBoards::Match& m, qint32 winner, ResultsStore::End end)
{
    ResultsStore::MatchResult r;
    r.kind = m.kind;
    r.variant = m.variant;
    r.first = m.first;
    r.second = m.second;
    const std::optional<MemberRecord> first = m_context.members().record(m.first);
    const std::optional<MemberRecord> second = m_context.members().record(m.second);
    // The stored member record gives the nick when it exists; otherwise the nick known online is
    // used.
    r.firstNick = first ? first->text(MemberRecord::Nick) : m_context.nickOf(m.first);
    r.secondNick = second ? second->text(MemberRecord::Nick) : m_context.nickOf(m.second);
    r.winner = winner;
    r.end = end;
    r.number = m.number;
    r.moves = m.moves;
    r.started = QDateTime::fromMSecsSinceEpoch(m.startedMs);
    r.ended = QDateTime::currentDateTime();
    // The write is batched before the result is added, and listeners hear of the change only after
    // it is stored; the table and land handlers are told last.
    m_context.batchWrites();
    m_context.results().addMatch(r);
    m_context.resultsChanged();

    m_tables.matchRecorded(m);
    m_land.matchRecorded(m, r);
}

} // namespace zorvan::server

// A lost connection holds its matches for the grace period instead of ending them.
namespace zorvan::server {

bool MatchHandler::holdMatch(const GameBoards::Match& m, qint32 member)
{
    const std::optional<QList<MatchHolds::Packet>> notices = m_holds.hold(m, member);
    if (!notices)
        return false;
    // Only the opponent gets the hold notices. A Matboj notice keeps its own member field, while
    // the others are addressed to the opponent's member id.
    if (ServerConnection* opponent = m_context.online(m.opponentOf(member)))
        for (const MatchHolds::Packet& p : *notices)
            opponent->send(p.type, p.type == Msg::Matboj ? p.member : opponent->member(), p.payload);
    return true;
}

void MatchHandler::resumeMatches(ServerConnection* c)
{
    const qint32 id = c->member();
    const QList<GameBoards::Match> matches = m_boards.matchesOf(id);
    for (const GameBoards::Match& m : matches) {
        if (!m_holds.isAway(m.number, id))
            continue;
        const MatchHolds::Resume resume = m_holds.resume(m, id);
        for (const MatchHolds::Packet& p : resume.toMember)
            c->send(p.type, p.type == Msg::ICQ ? id : p.member, p.payload);
        if (ServerConnection* opponent = m_context.online(m.opponentOf(id)))
            for (const MatchHolds::Packet& p : resume.toOpponent)
                opponent->send(p.type, p.type == Msg::ICQ ? opponent->member() : p.member, p.payload);
    }
    // Matches that ended while the member was away.
    for (const MatchHolds::Packet& p : m_holds.takeNotices(id))
        c->send(p.type, p.member, p.payload);
}

void MatchHandler::matchExpired(qint16 number, qint32 loser)
{
    const GameBoards::Match* m = m_boards.match(number);
    // The match may already have ended in another way during the grace period, and then the
    // callback does nothing.
    if (!m || !m->hasPlayer(loser))
        return;
    // The player did not come back: the match ends as when a member leaves.
    const std::optional<GameBoards::Match> ended = m_boards.endMatch(number);
    // The hold is dropped before notifying, so the opponent, who stayed, is sent the end directly
    // rather than having it kept.
    m_holds.ended(number);
    endMatchFor(*ended, loser, false);
    recordMatchEnd(*ended, ended->opponentOf(loser), ResultsStore::End::Win);
    broadcastMatches();
}

} // namespace zorvan::server
