#pragma once
// The Grand Prix standings and contest clock, without widgets: the server's standing commands
// ("3P" with player records, "-1P" for one update, "-3600T" to set the clock), the once-a-second
// tick and the texts of the players' list and the countdown.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace zorvan {

class PayloadReader;

struct GrandPrixPlayer
{
    static constexpr int kRecordSize = 24;

    qint16 id = 0;
    QByteArray nick;     // at most 10 characters
    quint8 number = 0;   // shown in parentheses after the nick
    qint32 start = 0;    // minutes on the contest clock
    quint8 finished = 0; // non-zero stops the running time
    quint8 result = 0;
    QByteArray reserved; // the record's last 4 bytes, kept as received

    static bool read(PayloadReader& reader, GrandPrixPlayer& out);
};

// One row of the list "Sutaz".
struct GrandPrixRow
{
    QString position, nick, time, result;
};

class GrandPrixBoard
{
public:
    enum ClockState : quint8
    {
        NoTime = 0,
        CountingDown = 1,
        Started = 2
    };

    // Applies the commands of a GrandPrixI payload from offset; true when the players changed.
    bool ApplyStandings(QByteArrayView payload, int offset = 1);
    // The once-a-second step; nothing while no time is known.
    void tick();

    qint32 clock() const { return m_clock; }
    ClockState clockState() const { return m_state; }
    const QList<GrandPrixPlayer>& players() const { return m_players; }

    QList<GrandPrixRow> rows() const;
    // "Do začiatku súťaže zostáva 01:02:05 h:m:s" while counting down, empty otherwise.
    QString countdownText() const;
    // (clock - start x 60) seconds as a time of day.
    QString runningTime(const GrandPrixPlayer& player) const;
    QString nickText(const GrandPrixPlayer& player) const;

    static QString timeOfDay(qint64 seconds);

private:
    bool applyPlayers(PayloadReader& reader, qint64 count);

    qint32 m_clock = 0;
    ClockState m_state = NoTime;
    QList<GrandPrixPlayer> m_players;
};

} // namespace zorvan
