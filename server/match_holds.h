#pragma once
// Matches that outlive a dropped connection. Every running match keeps its start (both sides'
// nicks and pictures) and the moves relayed in it, so a player who comes back within the grace
// period gets the match's Ini and every move again, in order, with the clocks each move carried.
// While a player is away the match is held: no moves are taken, and the clients keep both clocks
// still. When the period passes the match ends as if that player had left.

#include "game_boards.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace zorvan::server {

class MatchHolds : public QObject
{
    Q_OBJECT
public:
    // Moves kept per match: a longer match is relayed as before but cannot be resumed.
    static constexpr int kMaxMoves = 4096;

    struct Packet
    {
        qint16 type = 0;
        qint32 member = 0; // MemberField
        QByteArray payload;
    };

    explicit MatchHolds(const GameBoards& boards, QObject* parent = nullptr);

    // 0 switches holding off: a lost connection ends its matches at once.
    void setGraceSeconds(int seconds) { m_graceSeconds = qMax(0, seconds); }
    int graceSeconds() const { return m_graceSeconds; }
    // Called when the period of a held player passes: the match must end as that player's loss.
    std::function<void(qint16 number, qint32 loser)> expired;

    // A match has started between these sides (nick and picture of each as the Ini names them).
    void started(const GameBoards::Match& m, const QByteArray& firstNick, qint16 firstPicture,
                 const QByteArray& secondNick, qint16 secondPicture);
    // A move (mover's nick, the move bytes, the mover's clock) was relayed in the match.
    void moved(const GameBoards::Match& m, const QByteArray& move);
    // Whether a move in the match may be relayed now: not while one of its players is away.
    bool isHeld(qint16 number) const;
    bool isAway(qint16 number, qint32 member) const;

    // The member's connection is gone: holds the match if it can be resumed and answers what the
    // opponent gets (the line from the server and the away signal). Answers nothing when it
    // cannot (holding is off, the moves were not all kept): then it ends as before.
    std::optional<QList<Packet>> hold(const GameBoards::Match& m, qint32 member);
    // What the returning member and the opponent get when the member is back in a held match:
    // to the member the Ini, every move and the go-on signal; to the opponent the go-on signal.
    // Empty when the member was not away in that match.
    struct Resume
    {
        QList<Packet> toMember;
        QList<Packet> toOpponent;
    };
    Resume resume(const GameBoards::Match& m, qint32 member);
    // The match ended (for any reason): its record goes.
    void ended(qint16 number);
    // The match ended while the member was away (the opponent gave up, a complaint): what the
    // member would have been sent waits for the member's return within the period.
    void keepNotice(qint32 member, const Packet& packet);
    // The notices kept for the member, in order; they are given once.
    QList<Packet> takeNotices(qint32 member);
    static constexpr int kMaxNotices = 1024;

    // The Matboj the opponent gets when a player is away (goOn false) or back (true): the player's
    // nick and one byte. A relayed move always has at least two bytes after the nick, so no
    // player can send this one.
    static QByteArray signalText(qint16 number, const QByteArray& nick, bool goOn);
    static QString awayText(int seconds);
    static QString backText();
    // The Ini's start text for one side: variant, number, opponent's picture, side, opponent's nick.
    static QByteArray startText(const GameBoards::Match& m, bool first, qint16 opponentPicture,
                                const QByteArray& opponentNick);

    int heldCount() const;

private:
    struct Record
    {
        quint64 order = 0; // the match's start order: a reused number is another match
        QByteArray nick[2]; // 0 = first side, 1 = second side
        qint16 picture[2] = {0, 0};
        QList<QByteArray> moves;
        bool complete = true; // every move kept
        QHash<qint32, qint64> awayUntil; // member -> deadline, ms since the epoch
    };
    Record* recordOf(const GameBoards::Match& m);
    void tick();

    const GameBoards& m_boards;
    QHash<qint16, Record> m_records;
    struct Notice
    {
        qint64 until = 0; // ms since the epoch
        Packet packet;
    };
    QHash<qint32, QList<Notice>> m_notices;
    int m_noticeCount = 0;
    int m_graceSeconds = 60;
    QTimer m_timer;
};

} // namespace zorvan::server
