/*
 * Sets the ordering rules of the results tables and sorts by them. OrderKeys works out once per
 * row, for its column, a collator sort key (Slovak, case-insensitive) and, for number or date
 * orders, a group and a value; compare puts caption-only rows last when asked, then orders by
 * group, by value and by text. ResultsTableOrder::order builds a permutation by stable-sorting the
 * unsorted tail and merging it with the sorted prefix. The rule functions turn a column into a
 * RowOrder for the season table, the typed results table and the match list.
 */
#include "results_table_order.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace zorvan {

RowOrder ResultsTableOrder::zorbojOrder(int column)
{
    // Columns 0 to 4 order as text, the rest as numbers; caption-only rows go last in both.
    return RowOrder{column, column <= 4 ? CellOrder::Text : CellOrder::Number, false, true};
}

bool ResultsTableOrder::textColumn(int column, const QByteArray& typeBytes)
{
    // The lowest bit of the type byte marks text: 0x51 is text, 0x50 a number; a column past the
    // bytes counts as text.
    return column < 0 || column >= typeBytes.size() || (quint8(typeBytes.at(column)) & 1) != 0;
}

RowOrder ResultsTableOrder::typedOrder(int column, const QByteArray& typeBytes)
{
    // The caption column orders as text whatever its type byte says.
    const bool text = column == 0 || textColumn(column, typeBytes);
    return RowOrder{column, text ? CellOrder::Text : CellOrder::Number, false, true};
}

RowOrder ResultsTableOrder::resultListOrder(int column, const QByteArray& typeBytes, bool reverse)
{
    // In the match list caption-only rows are not moved to the end, and reverse can flip the
    // order.
    const CellOrder kind = column == 0                     ? CellOrder::Date
                           : textColumn(column, typeBytes) ? CellOrder::Text
                                                           : CellOrder::Number;
    return RowOrder{column, kind, reverse, false};
}

std::optional<double> ResultsTableOrder::number(const QString& cell)
{
    QString s = cell.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // A decimal comma is accepted: "12,5" becomes "12.5" and reads as 12.5.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    // isfinite turns away inputs that read as infinity or NaN, so every number key can be
    // compared.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

qint64 ResultsTableOrder::dateValue(const QString& cell)
{
    const QString s = cell.trimmed();
    // The formats are tried in turn and the first that parses wins, so a cell with seconds is read
    // with them.
    static const char* const kFormats[] = {"dd.MM.yyyy HH:mm:ss", "d.M.yyyy H:mm:ss", "dd.MM.yyyy HH:mm",
                                           "d.M.yyyy H:mm",       "dd.MM.yyyy",       "d.M.yyyy"};
    for (const char* format : kFormats) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(format));
        if (dt.isValid())
            return dt.toSecsSinceEpoch() - QDateTime(QDate(1899, 12, 30), QTime(0, 0)).toSecsSinceEpoch();
    }
    // A parsed date counts in seconds after midnight of 1899-12-30, so any later date is positive
    // and a non-date, at 0, orders before them.
    return 0;
}

OrderKeys::OrderKeys(const RowOrder& order)
    : m_order(order), m_collator(QLocale(QLocale::Slovak, QLocale::Slovakia))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

void OrderKeys::append(const QList<ResultsRow>& rows)
{
    m_keys.reserve(m_keys.size() + rows.size());
    m_texts.reserve(m_texts.size() + rows.size());
    for (const ResultsRow& row : rows) {
        const QString cell =
            m_order.column >= 0 && m_order.column < row.size() ? row.at(m_order.column) : QString();
        Key k;
        // A row with only its caption, or with nothing, has no cells.
        k.noCells = row.size() <= 1;
        if (m_order.kind == CellOrder::Number) {
            const std::optional<double> v = ResultsTableOrder::number(cell);
            // Non-numbers go to group 1, behind every number, and order among themselves by text.
            k.group = v ? 0 : 1;
            // Negated so that ascending order puts larger first: 12 and 3 give -12 < -3, so 12
            // leads.
            k.value = v ? -*v : 0; // larger first
        } else if (m_order.kind == CellOrder::Date) {
            // Date keys leave every cell in group 0; a non-date simply has value 0.
            k.value = double(ResultsTableOrder::dateValue(cell));
        }
        m_keys.push_back(k);
        // The text key is made for every kind, since Text and Number orders fall back to it.
        m_texts.push_back(m_collator.sortKey(cell));
    }
}

int OrderKeys::compare(int a, int b) const
{
    const Key& ka = m_keys[a];
    const Key& kb = m_keys[b];
    // This test returns before reverse is applied, so caption-only rows stay last in a reversed
    // order too.
    if (m_order.noCellsLast && ka.noCells != kb.noCells)
        return kb.noCells ? -1 : 1;
    int result = 0;
    // Group, then value for number and date orders; text breaks ties except for dates, which then
    // compare equal.
    if (ka.group != kb.group)
        result = ka.group < kb.group ? -1 : 1;
    else if (m_order.kind != CellOrder::Text && ka.group == 0 && ka.value != kb.value)
        result = ka.value < kb.value ? -1 : 1;
    else if (m_order.kind != CellOrder::Date)
        result = m_texts[a].compare(m_texts[b]);
    return m_order.reverse ? -result : result;
}

void OrderKeys::permute(const std::vector<int>& perm)
{
    std::vector<Key> keys;
    std::vector<QCollatorSortKey> texts;
    keys.reserve(perm.size());
    texts.reserve(perm.size());
    // The key of row perm[k] goes to k, the same move as the rows themselves make.
    for (int i : perm) {
        keys.push_back(m_keys[i]);
        texts.push_back(m_texts[i]);
    }
    m_keys = std::move(keys);
    m_texts = std::move(texts);
}

std::vector<int> ResultsTableOrder::order(const QList<ResultsRow>& rows, const RowOrder& order, int sortedCount)
{
    OrderKeys keys(order);
    keys.append(rows);
    return ResultsTableOrder::order(keys, sortedCount);
}

std::vector<int> ResultsTableOrder::order(const OrderKeys& keys, int sortedCount)
{
    const int n = keys.size();
    // The clamp makes a sortedCount out of range harmless: negative means nothing is sorted yet.
    sortedCount = std::clamp(sortedCount, 0, n);
    const auto less = [&keys](int a, int b) { return keys.compare(a, b) < 0; };
    std::vector<int> perm(n);
    std::iota(perm.begin(), perm.end(), 0);
    // Only the rows behind the prefix are sorted; the stable sort keeps equal rows in arrival
    // order.
    std::stable_sort(perm.begin() + sortedCount, perm.end(), less);
    // The merge is stable too, so on a tie a row of the prefix stays ahead of a new one.
    std::inplace_merge(perm.begin(), perm.begin() + sortedCount, perm.end(), less);
    return perm;
}

} // namespace zorvan
