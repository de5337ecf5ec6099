#pragma once
// The ordering rules of the results tables. Text columns order case-insensitively in Slovak
// alphabetical order, number columns larger first, the match list's first column by date.
// Sorting is stable, so rows that compare equal stay in the order they arrived.

#include "results_table.h"

#include <QCollator>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace zorvan {

enum class CellOrder
{
    Text,
    Number, // larger first; cells that are not numbers follow all numbers, in text order
    Date,   // earlier first; a cell that is not a date counts as the earliest
};

struct RowOrder
{
    int column = 0;
    CellOrder kind = CellOrder::Text;
    bool reverse = false;
    // A row without cells (only its caption) goes after the rows that have cells.
    bool noCellsLast = false;

    bool operator==(const RowOrder&) const = default;
};

// The sort keys of rows under one order, made once per row: a table that grows packet by packet
// computes keys only for the new rows.
class OrderKeys
{
public:
    explicit OrderKeys(const RowOrder& order);
    OrderKeys(const OrderKeys&) = delete;
    OrderKeys& operator=(const OrderKeys&) = delete;

    const RowOrder& order() const { return m_order; }
    int size() const { return int(m_keys.size()); }
    // Adds the keys of these rows behind those already held.
    void append(const QList<ResultsRow>& rows);
    // <0, 0 or >0 for the rows whose keys are at a and b.
    int compare(int a, int b) const;
    // Reorders the keys so that the key of row perm[k] is at k.
    void permute(const std::vector<int>& perm);

private:
    struct Key
    {
        int group = 0; // number/date columns: 0 for values, 1 for cells that are not
        double value = 0;
        bool noCells = false;
    };
    RowOrder m_order;
    QCollator m_collator;
    std::vector<Key> m_keys;
    std::vector<QCollatorSortKey> m_texts;
};

class ResultsTableOrder
{
public:
    // The permutation that puts rows in order: result[k] is the index of the row shown k-th.
    // The first sortedCount rows must already be in order; the rest are sorted and merged in,
    // which keeps adding a batch to a long table linear in its length.
    static std::vector<int> order(const QList<ResultsRow>& rows, const RowOrder& order, int sortedCount = 0);
    // The same over keys already made.
    static std::vector<int> order(const OrderKeys& keys, int sortedCount = 0);

    // The season table: the caption and columns 1 to 4 are names, columns from 5 on are points.
    static RowOrder zorbojOrder(int column);
    // The results table: the caption is a name, the type byte marks the other columns.
    static RowOrder typedOrder(int column, const QByteArray& typeBytes);
    // The match list: the first column is a date, the others by their type bytes.
    static RowOrder resultListOrder(int column, const QByteArray& typeBytes, bool reverse);
    // A column without a type byte counts as text.
    static bool textColumn(int column, const QByteArray& typeBytes);

    // "12", "-3", "12,5", "12.5" with blanks around; nothing for anything else.
    static std::optional<double> number(const QString& cell);
    // "dd.MM.yyyy" with an optional time; 0 when the cell is not a date.
    static qint64 dateValue(const QString& cell);
};

} // namespace zorvan
