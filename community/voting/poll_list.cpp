/*
 * Parses the poll-list payload, builds the request and vote payloads, and keeps the ranking list
 * the member edits. Checked entries always form a prefix of the list, each starting with its rank
 * digit and a blank. fromPoll builds the list that way, check moves a newly checked entry to the
 * first free rank, and uncheck clears an entry and every checked one after it. choices and
 * PageAddress map entries back to options by name.
 */
#include "poll_list.h"

#include "protocol/payload.h"
#include "protocol/text_helpers.h"

namespace zorvan::voting {

namespace {

qint16 number(const QByteArray& field)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    // Unreadable fields count as 0, which in a ranking means no choice.
    return ok ? qint16(value) : qint16(0);
}

QByteArray prefixed(int rank, const QByteArray& name)
{
    return QByteArray::number(rank) + ' ' + name;
}

} // namespace

int Poll::MoznostPodlaMena(QByteArrayView name) const
{
    for (int i = 0; i < options.size(); ++i)
        if (options.at(i).name == name)
            return i;
    return 0;
}

std::optional<QList<Poll>> ReadPollList(QByteArrayView payload)
{
    PayloadReader r(payload);
    quint8 kind = 0;
    if (!r.ReadByte(kind) || kind != 0)
        return std::nullopt;
    QList<Poll> polls;
    QByteArray line;
    // Reading stops at the end or at the first string that cannot be read, and the polls read so
    // far are still returned. Option lines before the first poll line are dropped.
    while (!r.atEnd() && r.ReadStr(line)) {
        QByteArray field;
        if (line.startsWith('%')) {
            line.remove(0, 1);
            Poll poll;
            NextToken(line, poll.title);
            NextToken(line, poll.address);
            for (qint16& choice : poll.ranking) {
                NextToken(line, field);
                choice = number(field);
                poll.voted = poll.voted || choice != 0;
            }
            polls.append(poll);
        } else if (!polls.isEmpty()) {
            PollOption option;
            NextToken(line, option.name);
            NextToken(line, option.address);
            NextToken(line, field);
            option.result = number(field);
            polls.last().options.append(option);
        }
    }
    return polls;
}

QByteArray PollListRequest()
{
    return PayloadWriter().WriteByte(0).take();
}

QByteArray VotePayload(int pollIndex, const QList<qint32>& choices)
{
    PayloadWriter w;
    w.WriteByte(1).WriteByte(quint8(pollIndex));
    for (const qint32 c : choices)
        w.WriteInt32(c);
    return w.take();
}

RankingList RankingList::fromPoll(const Poll& poll)
{
    RankingList list;
    QList<bool> ranked(poll.options.size(), false);
    for (int k = 0; k < kChoices; ++k) {
        const int n = poll.ranking[k];
        // Rankings outside 1 to the option count are skipped. For example, ranking {3, 1, 0, 0, 0}
        // over options A, B, C gives "1 C", "2 A", then the unranked B.
        if (n < 1 || n > poll.options.size())
            continue;
        list.m_entries.append({prefixed(k + 1, poll.options.at(n - 1).name), true});
        ranked[n - 1] = true;
    }
    for (int i = 0; i < poll.options.size(); ++i)
        if (!ranked.at(i))
            list.m_entries.append({poll.options.at(i).name, false});
    return list;
}

void RankingList::toggle(int i)
{
    if (i < 0 || i >= count())
        return;
    if (m_entries.at(i).checked)
        uncheck(i);
    else
        check(i);
}

void RankingList::check(int i)
{
    if (i >= kChoices && m_entries.at(kChoices - 1).checked)
        return; // five choices at most
    const int last = std::min(kChoices - 1, i);
    // Because checked entries form a prefix, the first unchecked entry before i is the first free
    // rank. Entry i moves there and the entries between shift down. For example, with "1 C", "2
    // A", "B", "D", checking D (row 3) stops at j = 2 and gives "1 C", "2 A", "3 D", "B".
    for (int j = 0; j <= last && j < i; ++j) {
        if (!m_entries.at(j).checked) {
            const RankEntry moved{prefixed(j + 1, m_entries.at(i).text), true};
            m_entries.removeAt(i);
            m_entries.insert(j, moved);
            return;
        }
    }
    m_entries[i] = {prefixed(i + 1, m_entries.at(i).text), true};
}

void RankingList::uncheck(int i)
{
    // Ranks sit in the first five entries at most, so scanning to index 4 (or the end of a shorter
    // list) reaches every checked entry after i. Removing two bytes drops the one-digit rank and
    // its blank. Unchecked entries keep their places.
    const int last = std::max(i, std::min(kChoices - 1, count() - 1));
    for (int p = i; p <= last; ++p) {
        RankEntry& e = m_entries[p];
        if (p == i || e.checked) {
            if (e.checked)
                e.text.remove(0, 2);
            e.checked = false;
        }
    }
}

QByteArray RankingList::nameAt(int i) const
{
    if (i < 0 || i >= count())
        return {};
    const RankEntry& e = m_entries.at(i);
    return e.checked ? e.text.mid(2) : e.text;
}

bool RankingList::complete(const Poll& poll) const
{
    const int n = poll.needed();
    if (n == 0 || count() < n)
        return false;
    for (int i = 0; i < n; ++i)
        if (!m_entries.at(i).checked)
            return false;
    return true;
}

QList<qint32> RankingList::choices(const Poll& poll) const
{
    QList<qint32> out;
    if (!complete(poll))
        return out;
    for (int i = 0; i < poll.needed(); ++i)
        out.append(poll.MoznostPodlaMena(nameAt(i)) + 1);
    return out;
}

QByteArray PageAddress(const Poll& poll, const RankingList& list, int selected)
{
    QByteArray address;
    if (selected >= 0 && selected < list.count()) {
        const QByteArray name = list.nameAt(selected);
        for (const PollOption& o : poll.options) {
            if (o.name == name) {
                address = o.address;
                break;
            }
        }
    }
    // An option address of three bytes or fewer falls back to the poll's address. The result is
    // returned only when it is longer than three bytes.
    if (address.size() < 4)
        address = poll.address;
    return address.size() > 3 ? address : QByteArray();
}

} // namespace zorvan::voting
