#pragma once
// The three boards of every game kind and the matches being played. Members are known by number
// only; the server turns boards and matches into Sel, Ini and Suboje payloads.

#include <QList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <map>
#include <optional>

namespace zorvan::server {

class GameBoards
{
public:
    static constexpr int kBoards = 3;

    struct Seat
    {
        qint32 member = -1; // -1: the board is free
        quint8 variant = 0;
        bool isFree() const { return member < 0; }
    };

    struct Match
    {
        qint16 number = 0;
        int kind = 0;
        quint8 variant = 0;
        qint32 first = -1; // moves first
        qint32 second = -1;
        bool moved = false;
        int moves = 0;
        qint64 lastMoveMs = 0; // when the last move was relayed
        qint64 startedMs = 0; // when the match started, ms since the epoch
        quint64 order = 0; // start order, newest highest
        qint32 drawOfferedBy = -1; // the player whose draw offer stands
        qint32 opponentOf(qint32 member) const { return member == first ? second : first; }
        bool hasPlayer(qint32 member) const { return member == first || member == second; }
    };

    enum class Outcome
    {
        Waiting,
        Started,
        Refused,
        Unchanged
    };
    struct TakeResult
    {
        Outcome outcome = Outcome::Refused;
        Match match; // when Started
        bool tooMany = false; // refused: the member already plays (or waits for) as many as allowed
    };

    // coin() decides which side moves first; true: the member already waiting.
    explicit GameBoards(std::function<bool()> coin = {});

    // Variants 1..n each kind offers.
    static int variantCount(int kind);
    // Matches and waiting boards one member may hold at once; 0: no limit.
    void setMaxMatchesPerMember(int n) { m_maxPerMember = n; }
    int engagements(qint32 member) const;

    // Sits on board 1..3 (0: the first board that suits) with the variant. Joining a waiting member
    // needs that member's variant; a member waits on one board of a kind at a time.
    TakeResult take(qint32 member, int kind, int board, quint8 variant);
    // Leaves the board of the kind the member waits on; false when not waiting there.
    bool withdraw(qint32 member, int kind);
    bool isWaiting(qint32 member, int kind) const;
    // Frees every board the member waits on; true if there was one.
    bool leaveBoards(qint32 member);

    const Seat& seat(int kind, int board) const { return m_seats[kind][board - 1]; }
    Match* match(qint16 number);
    std::optional<Match> endMatch(qint16 number);
    QList<Match> matchesOf(qint32 member) const;
    const std::map<qint16, Match>& matches() const { return m_matches; }

private:
    qint16 nextNumber();

    std::array<std::array<Seat, kBoards>, 8> m_seats{};
    std::map<qint16, Match> m_matches;
    std::function<bool()> m_coin;
    qint16 m_lastNumber = 0;
    quint64 m_started = 0;
    int m_maxPerMember = 0;
};

} // namespace zorvan::server
