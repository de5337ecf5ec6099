/*
 * Holds one Grand Prix: its start, its length in minutes, players in join order and a finished
 * flag. announce() resets all of it; join() is accepted from the announcement until the end,
 * recordMatch() only between start and end, and finishIfOver() sets the flag once. standings()
 * sorts by points, then join order, and standingsPayload() writes the clock, the player count and
 * a 24-byte record per player.
 */
#include "grand_prix_contest.h"

#include "protocol/payload.h"

#include <QtEndian>
#include <algorithm>

namespace zorvan::server {

void GrandPrixContest::announce(const QDateTime& start, int minutes)
{
    m_start = start;
    // At least one minute, so the end always lies after the start.
    m_minutes = qMax(1, minutes);
    m_finished = false;
    m_players.clear();
    m_joins = 0;
}

void GrandPrixContest::cancel()
{
    // An invalid start makes isAnnounced() false; the length and the join counter stay until the
    // next announce().
    m_start = QDateTime();
    m_players.clear();
    m_finished = false;
}

bool GrandPrixContest::isOpen(const QDateTime& now) const
{
    return isAnnounced() && now < end();
}

bool GrandPrixContest::isRunning(const QDateTime& now) const
{
    return isAnnounced() && now >= m_start && now < end();
}

qint32 GrandPrixContest::clock(const QDateTime& now) const
{
    return isAnnounced() ? qint32(m_start.secsTo(now)) : 0;
}

bool GrandPrixContest::join(qint32 member, const QByteArray& nick, const QDateTime& now)
{
    if (!isOpen(now))
        return false;
    if (hasPlayer(member))
        return true;
    Player p;
    // Ids run 1, 2, 3 in join order and never shift, since players are only removed all at once.
    p.id = qint16(m_players.size() + 1);
    p.member = member;
    p.nick = nick.left(10);
    // Joining before the start counts as minute 0; 150 seconds in gives minute 2.
    p.startMinute = qMax(0, clock(now)) / 60;
    p.joined = ++m_joins;
    m_players.append(p);
    return true;
}

bool GrandPrixContest::hasPlayer(qint32 member) const
{
    return std::any_of(m_players.begin(), m_players.end(), [member](const Player& p) { return p.member == member; });
}

bool GrandPrixContest::recordMatch(qint32 member, int points, const QDateTime& now)
{
    if (!isRunning(now))
        return false;
    for (Player& p : m_players) {
        if (p.member != member)
            continue;
        ++p.matches;
        // Capped at 255 so the total fits the single points byte of the record.
        p.points = qMin(255, p.points + points);
        return true;
    }
    return false;
}

bool GrandPrixContest::finishIfOver(const QDateTime& now)
{
    // True only on the first call after the end; a new announce() clears the flag.
    if (!isAnnounced() || m_finished || now < end())
        return false;
    m_finished = true;
    return true;
}

QList<GrandPrixContest::Player> GrandPrixContest::standings() const
{
    QList<Player> out = m_players;
    std::stable_sort(out.begin(), out.end(), [](const Player& a, const Player& b) {
        // Ties go to the earlier join: two players on 10 points who joined third and first are
        // listed first-joined first.
        return a.points != b.points ? a.points > b.points : a.joined < b.joined;
    });
    return out;
}

QList<qint32> GrandPrixContest::members() const
{
    QList<qint32> out;
    for (const Player& p : m_players)
        out.append(p.member);
    return out;
}

QByteArray GrandPrixContest::record(const Player& p, bool finished)
{
    // Layout: bytes 0-1 id little-endian, 2 nick length, 3-12 nick, 13 matches capped at 255,
    // 14-17 start minute little-endian, 18 finished, 19 points, the rest zero.
    QByteArray r(24, '\0');
    qToLittleEndian<qint16>(p.id, r.data());
    const QByteArray nick = p.nick.left(10);
    r[2] = char(nick.size());
    std::copy(nick.begin(), nick.end(), r.begin() + 3);
    r[13] = char(quint8(qMin(255, p.matches)));
    qToLittleEndian<qint32>(p.startMinute, r.data() + 14);
    r[18] = finished ? 1 : 0;
    r[19] = char(quint8(qBound(0, p.points, 255)));
    return r;
}

QByteArray GrandPrixContest::standingsPayload(const QDateTime& now) const
{
    PayloadWriter w;
    w.WriteByte(1);
    // Once finished the clock shows the full length, so 30 minutes gives "1800T"; before that it
    // is seconds from the start, negative before it.
    w.WriteStr(QByteArray::number(m_finished ? qint32(qint64(m_minutes) * 60) : clock(now)) + 'T');
    const QList<Player> list = standings();
    w.WriteStr(QByteArray::number(list.size()) + 'P');
    for (const Player& p : list)
        w.WriteBytes(record(p, m_finished));
    return w.take();
}

QByteArray GrandPrixContest::closingPayload(const QByteArray& text)
{
    PayloadWriter w;
    // The leading 0, where the standings start with 1, marks the notice that closes the window.
    w.WriteByte(0).WriteStr(text);
    return w.take();
}

} // namespace zorvan::server
