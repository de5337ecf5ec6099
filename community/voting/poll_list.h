#pragma once
// The voting panel without widgets: the poll list as the server sends it, the ranking list the
// member builds by checking options (insertion in rank order, un-ranking the rest), and the vote.
// Texts stay Windows-1250 bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <array>
#include <optional>

namespace zorvan::voting {

inline constexpr int kChoices = 5;

struct PollOption
{
    QByteArray name;
    QByteArray address;
    qint16 result = 0;
};

struct Poll
{
    QByteArray title;
    QByteArray address;
    // 1st to 5th choice, options counted from 1; 0 = no choice.
    std::array<qint16, kChoices> ranking{};
    bool voted = false;
    QList<PollOption> options;

    // The first option of that name, from 0; 0 also when there is none.
    int MoznostPodlaMena(QByteArrayView name) const;
    // How many entries a complete ranking checks.
    int needed() const { return int(std::min<qsizetype>(kChoices, options.size())); }
};

// A Hlasuj payload: byte 0, then poll and option lines to the end. Null when the first byte is
// not 0 (a vote echoed back, or anything else).
std::optional<QList<Poll>> ReadPollList(QByteArrayView payload);
// The request for the list.
QByteArray PollListRequest();
// byte 1, the poll's index, then one int32 per choice.
QByteArray VotePayload(int pollIndex, const QList<qint32>& choices);

// The entries of the option list: a ranked entry reads its rank, a blank and the name.
struct RankEntry
{
    QByteArray text;
    bool checked = false;
};

class RankingList
{
public:
    // Ranked options first in rank order, then the others in list order.
    static RankingList fromPoll(const Poll& poll);

    const QList<RankEntry>& entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    const RankEntry& at(int i) const { return m_entries.at(i); }

    // The member toggled the box at i. Checking ranks the entry at the first free rank before it
    // (at most five); un-checking un-ranks it and every ranked entry after it.
    void toggle(int i);
    // The option's name behind entry i (the rank prefix dropped when checked).
    QByteArray nameAt(int i) const;
    // Every one of the first needed() entries checked.
    bool complete(const Poll& poll) const;
    // The options' numbers (from 1) of the first needed() entries; empty when not complete.
    QList<qint32> choices(const Poll& poll) const;

private:
    void check(int i);
    void uncheck(int i);
    QList<RankEntry> m_entries;
};

// The page for entry `selected` of the list (-1: none): the option's address, else the poll's.
// Empty when neither is long enough to be shown.
QByteArray PageAddress(const Poll& poll, const RankingList& list, int selected);

} // namespace zorvan::voting
