/*
 * Keeps, for each of the eight game kinds, three seats where a member waits with a chosen variant,
 * and the map of matches in play keyed by a number from 1 to 32767. take() either seats a member
 * on a free board or pairs them with a waiting member of the same variant, starting a Match whose
 * first mover the coin decides. withdraw() and leaveBoards() clear waiting seats; endMatch()
 * removes a match. engagements() counts seats and matches together against the optional per-member
 * cap.
 */
#include "game_boards.h"

#include "protocol/messages.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace zorvan::server {

GameBoards::GameBoards(std::function<bool()> coin) : m_coin(std::move(coin))
{
    // Without an injected coin, a fair toss from the global generator picks the first mover.
    if (!m_coin)
        m_coin = [] { return QRandomGenerator::global()->bounded(2) == 1; };
}

int GameBoards::variantCount(int kind)
{
    // gomoku, trax, chess, pentamino, formule, reversi, klobásky, hexamino
    static constexpr int counts[kGameKinds] = {3, 2, 4, 4, 5, 4, 2, 4};
    // An unknown kind gives 0 variants, so take() refuses every variant for it; kind 4 offers
    // variants 1 to 5.
    return kind >= 0 && kind < kGameKinds ? counts[kind] : 0;
}

bool GameBoards::isWaiting(qint32 member, int kind) const
{
    for (const Seat& s : m_seats[kind])
        if (s.member == member)
            return true;
    return false;
}

qint16 GameBoards::nextNumber()
{
    // Numbers 1..32767 in turn, skipping those still in play; 0 marks a window without a match.
    for (int tries = 0; tries < 32767; ++tries) {
        // Wraps from 32767 back to 1: with the last number 32767 and match 1 still in play, this
        // returns 2. The loop tries each number at most once and returns 0 when all are in use,
        // which take() treats as a refusal.
        m_lastNumber = m_lastNumber >= 32767 ? 1 : qint16(m_lastNumber + 1);
        if (!m_matches.count(m_lastNumber))
            return m_lastNumber;
    }
    return 0;
}

GameBoards::TakeResult GameBoards::take(qint32 member, int kind, int board, quint8 variant)
{
    TakeResult result;
    if (kind < 0 || kind >= kGameKinds || board < 0 || board > kBoards || variant < 1 ||
        variant > variantCount(kind))
        return result;
    auto& seats = m_seats[kind];
    if (board == 0) {
        // No board named: a member waiting with this variant first, then a free board.
        for (int b = 1; b <= kBoards && board == 0; ++b)
            if (!seats[b - 1].isFree() && seats[b - 1].member != member && seats[b - 1].variant == variant)
                board = b;
        for (int b = 1; b <= kBoards && board == 0; ++b)
            if (seats[b - 1].isFree())
                board = b;
        if (board == 0)
            return result;
    }
    Seat& seat = seats[board - 1];
    // Taking one's own board again changes nothing.
    if (seat.member == member) {
        result.outcome = Outcome::Unchanged;
        return result;
    }
    // The cap is checked both before waiting and before starting a match, and only for the member
    // calling, not for the one already waiting.
    const bool full = m_maxPerMember > 0 && engagements(member) >= m_maxPerMember;
    if (seat.isFree()) {
        // A member waits on at most one board of a kind.
        if (isWaiting(member, kind))
            return result;
        if (full) {
            result.tooMany = true;
            return result;
        }
        seat.member = member;
        seat.variant = variant;
        result.outcome = Outcome::Waiting;
        return result;
    }
    if (seat.variant != variant)
        return result;
    if (full) {
        result.tooMany = true;
        return result;
    }
    const qint16 number = nextNumber();
    if (number == 0)
        return result;
    Match m;
    m.number = number;
    m.kind = kind;
    m.variant = variant;
    // True: the member already waiting moves first.
    const bool waitingFirst = m_coin();
    m.first = waitingFirst ? seat.member : member;
    m.second = waitingFirst ? member : seat.member;
    // The start counter only grows, so a later match always has a higher order.
    m.order = ++m_started;
    m.startedMs = QDateTime::currentMSecsSinceEpoch();
    // The board is freed as soon as its match begins.
    seat = Seat();
    m_matches[number] = m;
    result.outcome = Outcome::Started;
    result.match = m;
    return result;
}

int GameBoards::engagements(qint32 member) const
{
    int n = 0;
    for (const auto& seats : m_seats)
        for (const Seat& s : seats)
            n += s.member == member ? 1 : 0;
    for (const auto& [number, m] : m_matches)
        n += m.hasPlayer(member) ? 1 : 0;
    return n;
}

bool GameBoards::withdraw(qint32 member, int kind)
{
    if (kind < 0 || kind >= kGameKinds)
        return false;
    for (Seat& s : m_seats[kind]) {
        if (s.member == member) {
            s = Seat();
            return true;
        }
    }
    return false;
}

bool GameBoards::leaveBoards(qint32 member)
{
    bool any = false;
    for (int kind = 0; kind < kGameKinds; ++kind)
        any = withdraw(member, kind) || any;
    return any;
}

GameBoards::Match* GameBoards::match(qint16 number)
{
    auto it = m_matches.find(number);
    // The pointer stays valid until endMatch() erases this number.
    return it == m_matches.end() ? nullptr : &it->second;
}

std::optional<GameBoards::Match> GameBoards::endMatch(qint16 number)
{
    auto it = m_matches.find(number);
    if (it == m_matches.end())
        return std::nullopt;
    // Copied before the erase, which destroys the stored match.
    Match m = it->second;
    m_matches.erase(it);
    return m;
}

QList<GameBoards::Match> GameBoards::matchesOf(qint32 member) const
{
    QList<Match> out;
    for (const auto& [number, m] : m_matches)
        if (m.hasPlayer(member))
            out.append(m);
    return out;
}

} // namespace zorvan::server
