/*
 * Parses the standings commands of GrandPrixI into the player list and the contest clock, and
 * turns both into display text. ApplyStandings reads each string as a number and a letter: P
 * passes the count to applyPlayers, which reads fixed-size records, and T sets the clock and
 * starts the countdown. tick advances the clock and switches to Started once it reaches zero;
 * rows, countdownText and runningTime all read that same clock.
 */
#include "grand_prix_board.h"

#include "common/date_formats.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <QTime>
#include <algorithm>
#include <limits>

namespace zorvan {

bool GrandPrixPlayer::read(PayloadReader& r, GrandPrixPlayer& out)
{
    // A record that does not fit whole is not read, and out is assigned only after every field was
    // read.
    if (r.remaining() < kRecordSize)
        return false;
    GrandPrixPlayer p;
    if (!r.ReadInt16(p.id) || !r.ReadFixedStr(10, p.nick) || !r.ReadByte(p.number) || !r.ReadInt32(p.start) ||
        !r.ReadByte(p.finished) || !r.ReadByte(p.result) || !r.ReadBytes(4, p.reserved))
        return false;
    out = p;
    return true;
}

QString GrandPrixBoard::timeOfDay(qint64 seconds)
{
    // Wraps into one day: -3725 gives -3725, plus 86400 gives 82675 seconds, which is 22:57:55.
    seconds %= 86400;
    if (seconds < 0)
        seconds += 86400;
    return QTime(0, 0).addSecs(int(seconds)).toString(QLatin1String(kTimeFormat));
}

QString GrandPrixBoard::runningTime(const GrandPrixPlayer& player) const
{
    // Example: clock 600 and start 5 give 600 - 300 = 300 seconds; the 64-bit sum keeps start x 60
    // from overflowing.
    return timeOfDay(qint64(m_clock) - qint64(player.start) * 60);
}

QString GrandPrixBoard::nickText(const GrandPrixPlayer& player) const
{
    return fromCp1250(player.nick) + QLatin1Char('(') + QString::number(player.number) + QLatin1Char(')');
}

QList<GrandPrixRow> GrandPrixBoard::rows() const
{
    QList<GrandPrixRow> out;
    out.reserve(m_players.size());
    for (int i = 0; i < m_players.size(); ++i) {
        const GrandPrixPlayer& p = m_players.at(i);
        // Positions count from 1, and every time reads 00:00:00 until the clock has started.
        out.append({QString::number(i + 1), nickText(p),
                    m_state == Started ? runningTime(p) : QStringLiteral("00:00:00"),
                    QString::number(p.result)});
    }
    return out;
}

QString GrandPrixBoard::countdownText() const
{
    // Example: clock -90 shows 90 seconds; a clock of zero or more gives no text.
    if (m_state == NoTime || m_clock >= 0)
        return {};
    return QStringLiteral("Do začiatku súťaže zostáva ") + timeOfDay(-qint64(m_clock)) +
           QStringLiteral(" h:m:s");
}

void GrandPrixBoard::tick()
{
    if (m_state == NoTime)
        return;
    // The clock stops at the 32-bit maximum instead of wrapping; reaching 0 switches to Started.
    if (m_clock < std::numeric_limits<qint32>::max())
        ++m_clock;
    if (m_clock >= 0)
        m_state = Started;
}

bool GrandPrixBoard::applyPlayers(PayloadReader& r, qint64 count)
{
    // -1 carries one record: a player with a known id is overwritten in place, otherwise appended.
    if (count == -1) {
        GrandPrixPlayer p;
        if (!GrandPrixPlayer::read(r, p))
            return false;
        for (GrandPrixPlayer& e : m_players)
            if (e.id == p.id) {
                e = p;
                return true;
            }
        m_players.append(p);
        return true;
    }
    // Other negative counts read no records; a count of 0 empties the list.
    if (count < 0)
        return true;
    // The complete list in rank order. It replaces the entries, so it is read whole first: a list
    // cut short by the payload's end changes nothing. A player named again keeps the place of
    // the first naming, as if the list named the player once.
    QList<GrandPrixPlayer> ranked;
    for (qint64 j = 0; j < count; ++j) {
        GrandPrixPlayer p;
        if (!GrandPrixPlayer::read(r, p))
            return false;
        const bool repeated = std::any_of(ranked.cbegin(), ranked.cend(),
                                          [&p](const GrandPrixPlayer& e) { return e.id == p.id; });
        if (!repeated)
            ranked.append(p);
    }
    m_players = ranked;
    return true;
}

bool GrandPrixBoard::ApplyStandings(QByteArrayView payload, int offset)
{
    PayloadReader r(payload, offset);
    bool changed = false;
    QByteArray command;
    // "-3600T" gives n = -3600 and letter 't'; digits are capped at 2^40, a string without digits
    // or without a letter after them is skipped, and bytes after the letter are ignored.
    while (!r.atEnd() && r.ReadStr(command)) {
        int i = 0;
        const bool negative = command.startsWith('-');
        if (negative)
            ++i;
        qint64 n = 0;
        int digits = 0;
        for (; i < command.size() && command.at(i) >= '0' && command.at(i) <= '9'; ++i, ++digits)
            n = qMin<qint64>(n * 10 + (command.at(i) - '0'), qint64(1) << 40);
        if (digits == 0 || i >= command.size())
            continue;
        if (negative)
            n = -n;
        // OR-ing with 0x20 makes 'P' and 'p' (and 'T' and 't') match alike.
        const char letter = command.at(i) | 0x20;
        if (letter == 'p') {
            // Records that do not fit the payload end it: the bytes behind them are no commands.
            if (!applyPlayers(r, n))
                break;
            changed = true;
        } else if (letter == 't') {
            m_clock = qint32(std::clamp<qint64>(n, std::numeric_limits<qint32>::min(),
                                                std::numeric_limits<qint32>::max()));
            m_state = CountingDown;
        }
    }
    return changed;
}

} // namespace zorvan
