#pragma once
// The server's list of a game's three boards and the rules of taking one: a member waits on one
// board of a game at a time, and joining a waiting member plays that member's variant.

#include "common/rules_table.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

namespace zorvan {

class BoardList
{
public:
    struct Entry
    {
        QByteArray nick;    // "----------" for a free board
        quint8 variant = 0; // 0 for a free board
        bool isFree() const { return nick == kFreeNick; }
    };
    enum class Choice
    {
        Ignore,       // the member's own board: nothing is sent
        OnlyOneBoard, // already waiting elsewhere and a free board chosen: ask again
        Take
    };

    static constexpr char kFreeNick[] = "----------";
    static constexpr int kBoards = 3;

    // Reads up to three entries; a list cut short keeps what it holds.
    static BoardList parse(QByteArrayView payload);

    const QList<Entry>& entries() const { return m_entries; }
    // The radio items: "----------", or the nick, " - " and the variant's button caption.
    QStringList items(const RulesTable& rules) const;
    // The board (1..3) the member already waits on, 0 for none.
    int ownBoard(const QByteArray& ownNick) const;
    // The decision for the item at index (0-based). On Take, board is 1..3 and forcedVariant the
    // variant the window must play (0: free choice).
    Choice choose(int index, const QByteArray& ownNick, int& board, qint8& forcedVariant) const;

private:
    QList<Entry> m_entries;
};

} // namespace zorvan
