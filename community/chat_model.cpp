/*
 * Keeps one chat tab's lines in arrival order, with a separate row-to-line index list, so rows are
 * reordered without moving the lines. Order comes from ChatikCompare under the tab's sort type,
 * reversed by the window-wide descending flag, with arrival serials settling ties; before()
 * applies this to two line indexes. addLine inserts by binary search, while resort and
 * removeLinesIf rebuild the whole order. Any of them first takes up the shared flag if it changed.
 */
#include "chat_model.h"

#include "protocol/cp1250.h"
#include "time_key.h"

#include <algorithm>

namespace zorvan {

ChatModel::ChatModel(ChatOrder& order, QObject* parent)
    : QAbstractTableModel(parent), m_shared(order), m_sortedDescending(order.descending)
{
}

QByteArray ChatModel::textKey(const QString& text)
{
    // Only ASCII a-z are raised, so the byte comparison orders accented letters by their code-page
    // value.
    QByteArray key = toCp1250(text);
    for (char& ch : key)
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    return key;
}

qint64 ChatModel::timeKey(const QString& time)
{
    return TimeTextKey(time);
}

int ChatModel::ChatikCompare(const ChatLine& a, const ChatLine& b, SortType type)
{
    if (type == SortType::Text) {
        const int c = a.textKey.compare(b.textKey);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // An unreadable time ties with every line, so only the serial decides where such a line goes.
    if (a.timeKey == kNoTimeKey || b.timeKey == kNoTimeKey)
        return 0;
    return a.timeKey < b.timeKey ? -1 : (a.timeKey > b.timeKey ? 1 : 0);
}

void ChatModel::setSortType(SortType type)
{
    if (m_sortType == type)
        return;
    m_sortType = type;
    resort();
}

bool ChatModel::before(int a, int b) const
{
    const ChatLine& la = m_lines.at(a);
    const ChatLine& lb = m_lines.at(b);
    int c = ChatikCompare(la, lb, m_sortType);
    // Ties are settled by serial after the flip, so equal lines stay oldest first in either
    // direction. Example: equal keys with serials 3 and 7 put 3 above 7 both ascending and
    // descending.
    if (m_sortedDescending)
        c = -c;
    return c != 0 ? c < 0 : la.serial < lb.serial;
}

int ChatModel::addLine(const QString& text, const QString& time, int face, bool isPrivate)
{
    // The flag may have been toggled on another tab; this list follows it at its next sort.
    if (m_sortedDescending != m_shared.descending)
        resort();
    ChatLine line;
    line.text = text;
    line.time = time;
    line.face = face;
    line.isPrivate = isPrivate;
    line.textKey = textKey(text);
    line.timeKey = timeKey(time);
    line.serial = m_nextSerial++;
    // The new line takes the last index and the highest serial. upper_bound finds its place only
    // because m_order is already sorted under before().
    const int index = int(m_lines.size());
    m_lines.append(std::move(line));
    // After every equal line: the same place a stable full sort of the arrival order gives.
    const auto at = std::upper_bound(m_order.begin(), m_order.end(), index,
                                     [this](int a, int b) { return before(a, b); });
    const int row = int(at - m_order.begin());
    beginInsertRows({}, row, row);
    m_order.insert(row, index);
    endInsertRows();
    if (m_lines.size() <= kScrollBack)
        return row;
    // This is looked up before the drop. When the oldest line sat above the new row, that row
    // moves up by one. Example: new line at row 5 and oldest at row 2 return 4.
    const int oldestRow = int(m_order.indexOf(0));
    dropOldest();
    return oldestRow < row ? row - 1 : row;
}

void ChatModel::dropOldest()
{
    const int row = int(m_order.indexOf(0));
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_order.remove(row);
    m_lines.removeFirst();
    // removeFirst shifts every line down one slot in m_lines, so each stored index drops by one to
    // keep naming the same line.
    for (int& index : m_order)
        --index;
    endRemoveRows();
}

int ChatModel::removeLinesIf(const std::function<bool(const ChatLine&)>& pick)
{
    QList<ChatLine> kept;
    for (const ChatLine& line : std::as_const(m_lines))
        if (!pick(line))
            kept.append(line);
    const int removed = int(m_lines.size() - kept.size());
    if (removed == 0)
        return 0;
    // A reset is used rather than row removals, since the kept lines get new indexes and a fresh
    // order. Views lose their selection and current row.
    beginResetModel();
    m_lines = kept;
    m_order.resize(m_lines.size());
    for (int i = 0; i < m_order.size(); ++i)
        m_order[i] = i;
    m_sortedDescending = m_shared.descending;
    std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) { return this->before(a, b); });
    endResetModel();
    return removed;
}

void ChatModel::resort()
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are remembered as line indexes and mapped to the new rows, so the
    // selection and current line follow their lines through the sort.
    const QModelIndexList before = persistentIndexList();
    QList<int> lineOf;
    lineOf.reserve(before.size());
    for (const QModelIndex& i : before)
        lineOf.append(m_order.at(i.row()));
    m_sortedDescending = m_shared.descending;
    // Unreadable times compare equal to everything, which is no strict order: the merge sort
    // stays inside the list whatever the comparisons say, where a quicksort may not.
    std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) { return this->before(a, b); });
    QList<int> rowOf(m_lines.size());
    for (int row = 0; row < m_order.size(); ++row)
        rowOf[m_order.at(row)] = row;
    QModelIndexList after;
    after.reserve(before.size());
    for (int k = 0; k < before.size(); ++k)
        after.append(index(rowOf.at(lineOf.at(k)), before.at(k).column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ChatModel::ChatikColumnClick(int column)
{
    const SortType wanted = column == ColumnText ? SortType::Text : SortType::Data;
    // Clicking the column already in use toggles the flag that all tabs share. The other tabs
    // follow it at their next addLine or resort.
    if (m_sortType != wanted)
        m_sortType = wanted;
    else
        m_shared.descending = !m_shared.descending;
    resort();
}

int ChatModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int ChatModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ChatModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_order.size())
        return {};
    const ChatLine& l = line(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == ColumnText ? l.text : l.time;
    if (m_roles)
        return m_roles(l, index.column(), role);
    return {};
}

QVariant ChatModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == ColumnText ? QStringLiteral("Klábos") : QStringLiteral("Time");
}

} // namespace zorvan
