#pragma once
// The ordering rules of the results tables. Text columns order case-insensitively in Slovak
// alphabetical order, number columns larger first, the match list's first column by date.
// Sorting is stable, so rows that compare equal stay in the order they arrived.

#include "results_table.h"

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
};

class ResultsTableOrder
{
public:
    // The permutation that puts rows in order: result[k] is the index of the row shown k-th.
    // The first sortedCount rows must already be in order; the rest are sorted and merged in,
    // which keeps adding a batch to a long table linear in its length.
    static std::vector<int> order(const QList<ResultsRow>& rows, const RowOrder& order, int sortedCount = 0);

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
