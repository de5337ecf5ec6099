/*
 * Keeps, for each match the boards start, both sides' nicks and pictures and the relayed moves, so
 * a player whose connection drops can be held for a grace period and replayed the match on return.
 * started() opens a record and moved() appends to it. hold() marks the member away with a deadline
 * and answers the opponent's packets, resume() builds the replay, and ended() drops the record.
 * Records are keyed by match number but must also match the start order, so a reused number never
 * reaches an older record. One one-second timer runs while any member is away or any notice waits;
 * tick() ends overdue holds through the expired callback and prunes notices.
 */
#include "match_holds.h"

#include "member_store.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QDateTime>
#include <QtEndian>

namespace zorvan::server {

namespace {

// Two bytes, low byte first: 300 gives 0x2C then 0x01.
QByteArray int16Bytes(qint16 value)
{
    QByteArray out(2, '\0');
    qToLittleEndian<qint16>(value, out.data());
    return out;
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A private line from the server, the form the chat shows as "Zorvan->nick: text".
MatchHolds::Packet serverLine(qint32 to, const QByteArray& nick, const QString& text)
{
    // The payload is that line in cp1250, then the current date and time, then a zero int16; it
    // goes to member to as an ICQ packet.
    PayloadWriter w;
    w.WriteStr(MemberStore::serverNick() + "->" + nick + ": " + toCp1250(text))
        .WriteDateTime(QDateTime::currentDateTime())
        .WriteInt16(0);
    return {Msg::ICQ, to, w.take()};
}

} // namespace

MatchHolds::MatchHolds(const GameBoards& boards, QObject* parent) : QObject(parent), m_boards(boards)
{
    // The timer is only set up here: hold() and keepNotice() start it, and tick() or ended() stop
    // it once nothing waits.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &MatchHolds::tick);
}

QByteArray MatchHolds::signalText(qint16 number, const QByteArray& nick, bool goOn)
{
    // For number 7, nick "Ana" and goOn true the bytes are 07 00 'A' 'n' 'a' 01.
    return int16Bytes(number) + nick + char(goOn ? 1 : 0);
}

QString MatchHolds::awayText(int seconds)
{
    return QStringLiteral("Súper stratil spojenie, čakám naň %1 s").arg(seconds);
}

QString MatchHolds::backText()
{
    return QStringLiteral("Súper sa vrátil, súboj pokračuje");
}

QByteArray MatchHolds::startText(const GameBoards::Match& m, bool first, qint16 opponentPicture,
                                 const QByteArray& opponentNick)
{
    QByteArray start;
    // Variant byte, match number (2 bytes), opponent's picture (2 bytes), 'x' for the first side
    // or 'o' for the second, then the opponent's nick.
    start.append(char(m.variant));
    start.append(int16Bytes(m.number));
    start.append(int16Bytes(opponentPicture));
    start.append(first ? 'x' : 'o');
    start.append(opponentNick);
    return start;
}

MatchHolds::Record* MatchHolds::recordOf(const GameBoards::Match& m)
{
    auto it = m_records.find(m.number);
    // A record with another start order belongs to an earlier match that had the same number.
    if (it == m_records.end() || it->order != m.order)
        return nullptr;
    return &*it;
}

void MatchHolds::started(const GameBoards::Match& m, const QByteArray& firstNick, qint16 firstPicture,
                         const QByteArray& secondNick, qint16 secondPicture)
{
    // Records of matches that ended meanwhile go now: nothing else needs to tell this class.
    for (auto it = m_records.begin(); it != m_records.end();) {
        const auto live = m_boards.matches().find(it.key());
        if (live == m_boards.matches().end() || live->second.order != it->order)
            it = m_records.erase(it);
        else
            ++it;
    }
    Record r;
    r.order = m.order;
    r.nick[0] = firstNick;
    r.nick[1] = secondNick;
    r.picture[0] = firstPicture;
    r.picture[1] = secondPicture;
    // insert() replaces any record still left under this number.
    m_records.insert(m.number, r);
}

void MatchHolds::moved(const GameBoards::Match& m, const QByteArray& move)
{
    Record* r = recordOf(m);
    if (!r)
        return;
    // At the limit the kept moves are dropped for good and complete turns false, so this match can
    // no longer be held; later moves are not appended.
    if (r->moves.size() >= kMaxMoves) {
        r->complete = false;
        r->moves.clear();
        r->moves.squeeze();
        return;
    }
    if (r->complete)
        r->moves.append(move);
}

bool MatchHolds::isHeld(qint16 number) const
{
    const auto it = m_records.constFind(number);
    return it != m_records.cend() && !it->awayUntil.isEmpty();
}

bool MatchHolds::isAway(qint16 number, qint32 member) const
{
    const auto it = m_records.constFind(number);
    return it != m_records.cend() && it->awayUntil.contains(member);
}

int MatchHolds::heldCount() const
{
    int n = 0;
    for (const Record& r : m_records)
        n += r.awayUntil.isEmpty() ? 0 : 1;
    return n;
}

std::optional<QList<MatchHolds::Packet>> MatchHolds::hold(const GameBoards::Match& m, qint32 member)
{
    Record* r = recordOf(m);
    // Nothing is held when holding is off, the match has no current record, its moves were not all
    // kept, or the member does not play in it.
    if (m_graceSeconds <= 0 || !r || !r->complete || !m.hasPlayer(member))
        return std::nullopt;
    // Deadline in ms since the epoch: with 60 grace seconds and now at 1000 ms it is 61000.
    r->awayUntil.insert(member, nowMs() + qint64(m_graceSeconds) * 1000);
    if (!m_timer.isActive())
        m_timer.start();
    QList<Packet> out;
    const qint32 opponent = m.opponentOf(member);
    // An opponent away as well hears nothing now; the Ini of its own return tells it all.
    if (!r->awayUntil.contains(opponent)) {
        // Index 0 is the first side: if member is m.first, away is nick[0] and other is nick[1].
        const QByteArray& away = r->nick[member == m.first ? 0 : 1];
        const QByteArray& other = r->nick[member == m.first ? 1 : 0];
        out.append(serverLine(opponent, other, awayText(m_graceSeconds)));
        // Like every Matboj here, the away signal carries the match number in its member field.
        out.append({Msg::Matboj, m.number, PayloadWriter().WriteStr(signalText(m.number, away, false)).take()});
    }
    return out;
}

MatchHolds::Resume MatchHolds::resume(const GameBoards::Match& m, qint32 member)
{
    Resume out;
    Record* r = recordOf(m);
    // remove() answers false when the member was not away, so a member without a hold here gets an
    // empty Resume.
    if (!r || !r->awayUntil.remove(member))
        return out;
    const bool first = member == m.first;
    const int own = first ? 0 : 1;
    const int other = first ? 1 : 0;
    // The Ini shows the returning side the opponent's picture and nick, and 'x' or 'o' as its own
    // side.
    out.toMember.append(
        {gameIniMessage(m.kind), m.number,
         PayloadWriter().WriteStr(startText(m, first, r->picture[other], r->nick[other])).take()});
    // Each kept move is sent again in relay order, prefixed by the match number.
    for (const QByteArray& move : std::as_const(r->moves))
        out.toMember.append({Msg::Matboj, m.number, PayloadWriter().WriteStr(int16Bytes(m.number) + move).take()});
    // The replay is over: the member's own nick and the go-on byte.
    out.toMember.append({Msg::Matboj, m.number, PayloadWriter().WriteStr(signalText(m.number, r->nick[own], true)).take()});
    const qint32 opponent = m.opponentOf(member);
    // An opponent still away gets nothing now; its own resume() replays everything later.
    if (!r->awayUntil.contains(opponent)) {
        out.toOpponent.append(serverLine(opponent, r->nick[other], backText()));
        out.toOpponent.append(
            {Msg::Matboj, m.number, PayloadWriter().WriteStr(signalText(m.number, r->nick[own], true)).take()});
    }
    return out;
}

void MatchHolds::ended(qint16 number)
{
    // An unknown number changes nothing; the timer stops once no hold and no notice remains.
    m_records.remove(number);
    if (heldCount() == 0 && m_notices.isEmpty())
        m_timer.stop();
}

void MatchHolds::keepNotice(qint32 member, const Packet& packet)
{
    // With holding off, or once kMaxNotices are kept in total, new notices are dropped.
    if (m_graceSeconds <= 0 || m_noticeCount >= kMaxNotices)
        return;
    // Each notice lives one grace period from now, like a hold.
    m_notices[member].append({nowMs() + qint64(m_graceSeconds) * 1000, packet});
    ++m_noticeCount;
    if (!m_timer.isActive())
        m_timer.start();
}

QList<MatchHolds::Packet> MatchHolds::takeNotices(qint32 member)
{
    QList<Packet> out;
    const QList<Notice> kept = m_notices.take(member);
    // The count falls by every taken notice, expired ones included, since all leave m_notices.
    m_noticeCount -= int(kept.size());
    const qint64 now = nowMs();
    // Only notices whose deadline is still ahead are returned, in the order kept.
    for (const Notice& n : kept)
        if (n.until > now)
            out.append(n.packet);
    return out;
}

void MatchHolds::tick()
{
    const qint64 now = nowMs();
    // Due pairs are collected first because expired() may change m_records while it runs; the
    // lookup below skips a record an earlier callback removed.
    QList<QPair<qint16, qint32>> due;
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it)
        for (auto a = it->awayUntil.cbegin(); a != it->awayUntil.cend(); ++a)
            if (a.value() <= now)
                due.append({it.key(), a.key()});
    for (const auto& [number, member] : due) {
        auto it = m_records.find(number);
        if (it == m_records.end())
            continue;
        // The hold is cleared before expired() runs, so the callback already sees the member as
        // not away.
        it->awayUntil.remove(member);
        if (expired)
            expired(number, member);
    }
    for (auto it = m_notices.begin(); it != m_notices.end();) {
        const qsizetype before = it->size();
        // Expired notices go, m_noticeCount falls by their number, and an emptied member entry is
        // erased.
        it->removeIf([now](const Notice& n) { return n.until <= now; });
        m_noticeCount -= int(before - it->size());
        it = it->isEmpty() ? m_notices.erase(it) : std::next(it);
    }
    if (heldCount() == 0 && m_notices.isEmpty())
        m_timer.stop();
}

} // namespace zorvan::server
