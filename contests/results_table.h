#pragma once
// One table as the server sends it in ZorBoj (18) and Tabul (31): column captions, widths and
// text/numeric marks, rows of cells, and for Tabul an optional list of match results behind
// the main table. Reading never fails loudly: whatever fits the payload is kept.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorvan {

struct ResultsColumn
{
    QString caption;
    int width = 50;
    bool text = true; // false: the cells are numbers and order larger first
};

// cells[0] is the row's caption; a row may carry fewer cells than the table has columns.
using ResultsRow = QStringList;

struct ResultsTable
{
    // Wider tables are cut to this many columns; their rows are still read whole.
    static constexpr int kMaxColumns = 14;

    bool valid = false;           // the header was readable and names at least one column
    int columnCount = 0;          // c as sent
    int rowCount = 0;             // rows announced; fewer arrive when the payload ends early
    bool append = false;          // add the rows to the current table
    QByteArray typeBytes;         // Tabul only, one per shown column
    QList<ResultsColumn> columns; // new tables only
    QList<ResultsRow> rows;

    bool hasResultList = false; // bytes followed the main table
    QList<ResultsColumn> resultColumns;
    QList<ResultsRow> resultRows;

    int shownColumns() const { return valid ? qMin(columnCount, kMaxColumns) : 0; }

    static ResultsTable readZorBoj(QByteArrayView payload);
    static ResultsTable readTabul(QByteArrayView payload);

    // The season table's fixed widths: 50 for column 0, then 120, 120, 80, 70, then 50.
    static int zorbojWidth(int column);
    // A Tabul type byte: the width is the byte without its lowest bit, which marks text.
    static ResultsColumn typedColumn(quint8 typeByte, const QString& caption = {});
};

} // namespace zorvan
