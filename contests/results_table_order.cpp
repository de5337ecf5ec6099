#include "results_table_order.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace zorvan {

namespace {

struct Key
{
    int group = 0; // number/date columns: 0 for values, 1 for cells that are not
    double value = 0;
    bool noCells = false;
};

} // namespace

RowOrder ResultsTableOrder::zorbojOrder(int column)
{
    return RowOrder{column, column <= 4 ? CellOrder::Text : CellOrder::Number, false, true};
}

bool ResultsTableOrder::textColumn(int column, const QByteArray& typeBytes)
{
    return column < 0 || column >= typeBytes.size() || (quint8(typeBytes.at(column)) & 1) != 0;
}

RowOrder ResultsTableOrder::typedOrder(int column, const QByteArray& typeBytes)
{
    const bool text = column == 0 || textColumn(column, typeBytes);
    return RowOrder{column, text ? CellOrder::Text : CellOrder::Number, false, true};
}

RowOrder ResultsTableOrder::resultListOrder(int column, const QByteArray& typeBytes, bool reverse)
{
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
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

qint64 ResultsTableOrder::dateValue(const QString& cell)
{
    const QString s = cell.trimmed();
    static const char* const kFormats[] = {"dd.MM.yyyy HH:mm:ss", "d.M.yyyy H:mm:ss", "dd.MM.yyyy HH:mm",
                                           "d.M.yyyy H:mm",       "dd.MM.yyyy",       "d.M.yyyy"};
    for (const char* format : kFormats) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(format));
        if (dt.isValid())
            return dt.toSecsSinceEpoch() - QDateTime(QDate(1899, 12, 30), QTime(0, 0)).toSecsSinceEpoch();
    }
    return 0;
}

std::vector<int> ResultsTableOrder::order(const QList<ResultsRow>& rows, const RowOrder& order,
                                          int sortedCount)
{
    const int n = int(rows.size());
    sortedCount = std::clamp(sortedCount, 0, n);

    QCollator collator{QLocale(QLocale::Slovak, QLocale::Slovakia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    std::vector<Key> keys(n);
    std::vector<QCollatorSortKey> texts;
    texts.reserve(n);
    for (int i = 0; i < n; ++i) {
        const ResultsRow& row = rows.at(i);
        const QString cell =
            order.column >= 0 && order.column < row.size() ? row.at(order.column) : QString();
        Key& k = keys[i];
        k.noCells = row.size() <= 1;
        if (order.kind == CellOrder::Number) {
            const std::optional<double> v = number(cell);
            k.group = v ? 0 : 1;
            k.value = v ? -*v : 0; // larger first
        } else if (order.kind == CellOrder::Date) {
            k.value = double(dateValue(cell));
        }
        texts.push_back(collator.sortKey(cell));
    }

    const auto compare = [&](int a, int b) {
        const Key& ka = keys[a];
        const Key& kb = keys[b];
        if (order.noCellsLast && ka.noCells != kb.noCells)
            return kb.noCells ? -1 : 1;
        int result = 0;
        if (ka.group != kb.group)
            result = ka.group < kb.group ? -1 : 1;
        else if (order.kind != CellOrder::Text && ka.group == 0 && ka.value != kb.value)
            result = ka.value < kb.value ? -1 : 1;
        else if (order.kind != CellOrder::Date)
            result = texts[a].compare(texts[b]);
        return order.reverse ? -result : result;
    };
    const auto less = [&](int a, int b) { return compare(a, b) < 0; };

    std::vector<int> perm(n);
    std::iota(perm.begin(), perm.end(), 0);
    std::stable_sort(perm.begin() + sortedCount, perm.end(), less);
    std::inplace_merge(perm.begin(), perm.begin() + sortedCount, perm.end(), less);
    return perm;
}

} // namespace zorvan
