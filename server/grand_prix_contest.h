#pragma once
// One Grand Prix at a time: announced with a start time and a length, joined by members who open
// the Grand Prix window, scored by the matches its players finish while it runs. It composes the
// GrandPrixI payloads: the contest clock (T), the standings (P), or the notice that closes the
// window when no Grand Prix is on.

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace zorvan::server {

class GrandPrixContest
{
public:
    struct Player
    {
        qint16 id = 0;
        qint32 member = -1;
        QByteArray nick;
        int matches = 0; // shown in parentheses after the nick
        qint32 startMinute = 0;
        int points = 0;
        quint64 joined = 0;
    };

    void announce(const QDateTime& start, int minutes);
    void cancel();
    bool isAnnounced() const { return m_start.isValid(); }
    // Announced and not over yet.
    bool isOpen(const QDateTime& now) const;
    bool isRunning(const QDateTime& now) const;
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_start.addSecs(qint64(m_minutes) * 60); }
    // Seconds from the start, negative before it.
    qint32 clock(const QDateTime& now) const;

    // Adds the member (once); false when no Grand Prix is open.
    bool join(qint32 member, const QByteArray& nick, const QDateTime& now);
    bool hasPlayer(qint32 member) const;
    // A finished match of a player while the contest runs; true when the standings changed.
    bool recordMatch(qint32 member, int points, const QDateTime& now);
    // Once it is over: marks every player finished; true the first time.
    bool finishIfOver(const QDateTime& now);
    bool isFinished() const { return m_finished; }

    const QList<Player>& players() const { return m_players; }
    QList<Player> standings() const;
    QList<qint32> members() const;

    // GrandPrixI payloads.
    QByteArray standingsPayload(const QDateTime& now) const;
    static QByteArray closingPayload(const QByteArray& text);
    static QByteArray record(const Player& p, bool finished);

private:
    QDateTime m_start;
    int m_minutes = 0;
    bool m_finished = false;
    QList<Player> m_players;
    quint64 m_joins = 0;
};

} // namespace zorvan::server
