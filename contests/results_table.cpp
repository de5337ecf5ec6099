#include "results_table.h"

#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <algorithm>

namespace zorvan {

namespace {

bool readText(PayloadReader& r, QString& out)
{
    QByteArray raw;
    if (!r.ReadStr(raw))
        return false;
    // Most cells are digits and plain letters, which read the same in every code page: those skip
    // the converter, the slowest step of a long table.
    const bool ascii = std::all_of(raw.cbegin(), raw.cend(), [](char ch) { return uchar(ch) < 0x80; });
    out = ascii ? QString::fromLatin1(raw) : fromCp1250(raw);
    return true;
}

// Reads a caption and up to columnCount - 1 cells; cells beyond the shown columns are read and
// dropped so that the next row starts where the sender put it.
bool readRow(PayloadReader& r, int columnCount, ResultsRow& row)
{
    QString text;
    if (!readText(r, text))
        return false;
    row.clear();
    row.append(text);
    for (int i = 1; i < columnCount; ++i) {
        if (!readText(r, text))
            break;
        if (i < ResultsTable::kMaxColumns)
            row.append(text);
    }
    return true;
}

void readRows(PayloadReader& r, int columnCount, int count, QList<ResultsRow>& rows)
{
    ResultsRow row;
    for (int i = 0; i < count && readRow(r, columnCount, row); ++i)
        rows.append(row);
}

void readRowsToEnd(PayloadReader& r, int columnCount, QList<ResultsRow>& rows)
{
    ResultsRow row;
    while (!r.atEnd() && readRow(r, columnCount, row))
        rows.append(row);
}

// Captions for a new table; a caption missing at the payload's end leaves the column blank.
template <class MakeColumn>
void readCaptions(PayloadReader& r, int columnCount, QList<ResultsColumn>& columns, MakeColumn make)
{
    for (int i = 0; i < columnCount; ++i) {
        QString caption;
        readText(r, caption);
        if (i < ResultsTable::kMaxColumns)
            columns.append(make(i, caption));
    }
}

bool readHead(PayloadReader& r, ResultsTable& t)
{
    quint8 c = 0, rows = 0, append = 0;
    if (!r.ReadByte(c) || !r.ReadByte(rows) || !r.ReadByte(append) || c == 0)
        return false;
    t.columnCount = c;
    t.rowCount = rows;
    t.append = append != 0;
    return true;
}

} // namespace

int ResultsTable::zorbojWidth(int column)
{
    // Counted from 0, the caption column, like the sort column: 1 to 4 are the wide text
    // columns; the caption column and the numbers behind them get 50.
    static constexpr int kWidths[] = {50, 120, 120, 80, 70};
    return column >= 0 && column < 5 ? kWidths[column] : 50;
}

ResultsColumn ResultsTable::typedColumn(quint8 typeByte, const QString& caption)
{
    return ResultsColumn{caption, typeByte & 0xFE, (typeByte & 1) != 0};
}

ResultsTable ResultsTable::readZorBoj(QByteArrayView payload)
{
    ResultsTable t;
    PayloadReader r(payload);
    if (!readHead(r, t))
        return t;
    t.valid = true;
    if (!t.append)
        readCaptions(r, t.columnCount, t.columns, [](int i, const QString& caption) {
            return ResultsColumn{caption, zorbojWidth(i), i < 5};
        });
    readRows(r, t.columnCount, t.rowCount, t.rows);
    return t;
}

ResultsTable ResultsTable::readTabul(QByteArrayView payload)
{
    ResultsTable t;
    PayloadReader r(payload);
    QByteArray types;
    if (!readHead(r, t) || !r.ReadBytes(t.columnCount, types))
        return t;
    t.valid = true;
    t.typeBytes = types.left(kMaxColumns);
    const auto typed = [&t](int i, const QString& caption) {
        return typedColumn(quint8(t.typeBytes.at(i)), caption);
    };
    if (!t.append)
        readCaptions(r, t.columnCount, t.columns, typed);
    readRows(r, t.columnCount, t.rowCount, t.rows);
    if (r.ok() && !r.atEnd()) {
        t.hasResultList = true;
        readCaptions(r, t.columnCount, t.resultColumns, typed);
        readRowsToEnd(r, t.columnCount, t.resultRows);
    }
    return t;
}

} // namespace zorvan
