#pragma once
// What the season table and the results window share: the column both order by and the table
// kind last chosen. One per client context, handed to both windows.

#include <QtGlobal>

namespace zorvan {

struct ResultsState
{
    qint16 SortColumn = 10;
    quint8 TableKind = 0;
};

// The results window's table kinds: items 0..2 are Matboj 255, Bilariáda 254, Rekordy 253,
// items 3..10 the board games 0..7, items 11..13 the contests 20..22.
inline constexpr int kTableKindItems = 14;
inline constexpr quint8 kKindRekordy = 253;

inline quint8 TableKindOfItem(int item)
{
    if (item <= 2)
        return quint8(255 - item);
    if (item <= 10)
        return quint8(item - 3);
    return quint8(item + 9);
}

// -1 for a kind no item stands for.
inline int ItemOfTableKind(quint8 kind)
{
    int item = kind >= 250 ? 255 - kind : kind >= 20 ? kind - 9 : kind + 3;
    return item >= 0 && item < kTableKindItems && TableKindOfItem(item) == kind ? item : -1;
}

} // namespace zorvan
