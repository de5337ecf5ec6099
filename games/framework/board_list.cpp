/*
 * Parses the server's board list into at most three entries and turns it into radio captions and a
 * decision about taking a board. Each entry is a nick, followed by a variant byte unless the board
 * is free. choose relies on ownBoard: a member already waiting on one board may join a waiting
 * member but may not open a second free board.
 */
#include "board_list.h"

#include "protocol/cp1250.h"
#include "protocol/payload.h"

namespace zorvan {

BoardList BoardList::parse(QByteArrayView payload)
{
    BoardList list;
    PayloadReader reader(payload);
    for (int i = 0; i < kBoards; ++i) {
        Entry entry;
        if (!reader.ReadStr(entry.nick))
            break;
        // A free board carries no variant byte in the payload, so none is read for it.
        if (!entry.isFree() && !reader.ReadByte(entry.variant))
            break;
        list.m_entries.append(entry);
    }
    return list;
}

QStringList BoardList::items(const RulesTable& rules) const
{
    QStringList items;
    for (const Entry& e : m_entries) {
        if (e.isFree())
            items.append(QString::fromLatin1(kFreeNick));
        else
            items.append(fromCp1250(e.nick) + QStringLiteral(" - ") + rules.buttonCaption(e.variant));
    }
    return items;
}

int BoardList::ownBoard(const QByteArray& ownNick) const
{
    // Boards are numbered from 1, which leaves 0 free to mean none.
    for (int i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].isFree() && m_entries[i].nick == ownNick)
            return i + 1;
    return 0;
}

BoardList::Choice BoardList::choose(int index, const QByteArray& ownNick, int& board,
                                    qint8& forcedVariant) const
{
    if (index < 0 || index >= m_entries.size())
        return Choice::Ignore;
    const int own = ownBoard(ownNick);
    // board is set even when the answer is Ignore, while forcedVariant is set only on Take. For
    // example, a member waiting on board 2 gets Ignore for index 1, OnlyOneBoard for a free board
    // at index 0, and Take with that member's variant for a waiting member at index 2.
    board = index + 1;
    if (board == own)
        return Choice::Ignore;
    const Entry& entry = m_entries[index];
    if (own != 0 && entry.isFree())
        return Choice::OnlyOneBoard;
    forcedVariant = qint8(entry.isFree() ? 0 : entry.variant);
    return Choice::Take;
}

} // namespace zorvan
