// The results tables without windows: reading table packets (also broken ones), the ordering
// rules, the chart colours and the Grand Prix standings and clock.

#include "common/chart_color.h"
#include "contests/grand_prix_board.h"
#include "contests/results_state.h"
#include "contests/results_table.h"
#include "contests/results_table_model.h"
#include "contests/results_table_order.h"
#include "results_payloads.h"

#include <QtTest>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// Turns the index permutation from ResultsTableOrder::order back into rows, so each check can
// compare whole rows or one column in the order the table would show them.
QList<ResultsRow> ordered(const QList<ResultsRow>& rows, const RowOrder& order)
{
    QList<ResultsRow> out;
    for (int i : ResultsTableOrder::order(rows, order))
        out.append(rows.at(i));
    return out;
}

// Pulls cell c out of every row and uses an empty string where a row has fewer than c+1 cells, so
// short rows still hold their place in the returned list.
QStringList column(const QList<ResultsRow>& rows, int c)
{
    QStringList out;
    for (const ResultsRow& r : rows)
        out.append(c < r.size() ? r.at(c) : QString());
    return out;
}

// Builds a Grand Prix standings payload: a leading byte of 1, then whatever command strings and
// player records the body writes; take() hands back the whole buffer.
QByteArray gpCommands(const std::function<void(PayloadWriter&)>& body)
{
    PayloadWriter w;
    w.WriteByte(1);
    body(w);
    return w.take();
}

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies named rows for the slot
// of the same name, which reads them with QFETCH.
class TestResultsCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsSeasonTable();
    void readsResultsTableWithMatchList();
    void badTables_data();
    void badTables();
    void wideTableKeepsRowsAligned();
    void seasonOrdering_data();
    void seasonOrdering();
    void nonNumbersOrderConsistently();
    void rowsWithoutCellsGoLast();
    void typedOrderingFollowsTypeBytes();
    void matchListByDateAndDirection();
    void appendedBatchesMergeLikeOneSort();
    void tableKindItems();
    void chartColor_data();
    void chartColor();
    void chartPointsStopAtPayloadEnd();
    void fullListCutsToReceivedOrder();
    void fullListTable_data();
    void fullListTable();
    void singleUpdateReplacesOrAppends();
    void countdownText();
    void runningTimesAfterStart();
    void badStandingsAreIgnored();
};

void TestResultsCore::readsSeasonTable()
{
    // Six captions and two rows, where the second row carries only two cells; the reader must keep
    // that short row as it is rather than padding it.
    const QByteArray p = zorbojPayload({"Nick", "Škola", "Mesto", "Tím", "Body", "Spolu"},
                                       {{"Ďuro", "ZŠ Hlboká", "Nitra", "Sovy", "12", "40"}, {"Anka", "x"}});
    const ResultsTable t = ResultsTable::readZorBoj(p);
    QVERIFY(t.valid);
    QCOMPARE(t.columnCount, 6);
    QVERIFY(!t.append);
    QCOMPARE(t.columns.size(), 6);
    QCOMPARE(t.columns.at(1).caption, QStringLiteral("Škola"));
    const QList<int> widths{t.columns[0].width, t.columns[1].width, t.columns[2].width,
                            t.columns[3].width, t.columns[4].width, t.columns[5].width};
    // readZorBoj gives each of the six positions its own width, with 120 for the second and third
    // columns and 50 for the first and last.
    QCOMPARE(widths, (QList<int>{50, 120, 120, 80, 70, 50}));
    QCOMPARE(t.rows.size(), 2);
    QCOMPARE(t.rows.at(0).at(0), QStringLiteral("Ďuro"));
    // A row may carry fewer cells than there are columns.
    QCOMPARE(t.rows.at(1), (QStringList{"Anka", "x"}));

    // An appended batch with no captions and a declared count of six: the result is valid and
    // flagged append, has no columns, and still reads six cells per row.
    const ResultsTable more =
        ResultsTable::readZorBoj(zorbojPayload({}, {{"Eva", "a", "b", "c", "1", "2"}}, true, 6));
    QVERIFY(more.valid && more.append);
    QVERIFY(more.columns.isEmpty());
    QCOMPARE(more.rows.at(0).size(), 6);
}

void TestResultsCore::readsResultsTableWithMatchList()
{
    const QByteArray types("\x79\x50\x32", 3); // text 120, number 80, number 50
    // The main table is followed by a second caption list and match rows, and the second match row
    // has two cells for three captions.
    const QByteArray p =
        tabulPayload(types, {"Nick", "Body", "Hry"}, {{"Jano", "10", "3"}}, false,
                     {"Dátum", "Súper", "Skóre"}, {{"01.03.2024", "Fero", "2"}, {"02.03.2024", "Ivo"}});
    const ResultsTable t = ResultsTable::readTabul(p);
    QVERIFY(t.valid);
    QCOMPARE(t.typeBytes, types);
    QCOMPARE(t.columns.at(0).width, 120);
    QVERIFY(t.columns.at(0).text);
    QCOMPARE(t.columns.at(1).width, 80);
    QVERIFY(!t.columns.at(1).text);
    QCOMPARE(t.rows.size(), 1);
    QVERIFY(t.hasResultList);
    QCOMPARE(t.resultColumns.at(1).caption, QStringLiteral("Súper"));
    QCOMPARE(t.resultRows.size(), 2);
    QCOMPARE(t.resultRows.at(1), (QStringList{"02.03.2024", "Ivo"}));

    // With no match-list arguments the same types and captions read as a plain table, so
    // hasResultList must stay false.
    const ResultsTable plain =
        ResultsTable::readTabul(tabulPayload(types, {"a", "b", "c"}, {{"x", "1", "2"}}));
    QVERIFY(!plain.hasResultList);
}

void TestResultsCore::badTables_data()
{
    QTest::addColumn<bool>("tabul");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("firstColumn");

    // Two columns and three rows; the truncated cases below cut this payload at different points.
    const QByteArray full = zorbojPayload({"Nick", "Body"}, {{"A", "1"}, {"B", "2"}, {"C", "3"}});
    QTest::newRow("empty") << false << QByteArray() << false << 0 << QStringList();
    QTest::newRow("head cut") << false << QByteArray("\x02\x01", 2) << false << 0 << QStringList();
    QTest::newRow("no columns") << false << QByteArray("\x00\x01\x00\x01x", 5) << false << 0 << QStringList();
    // Only the first six bytes survive, so the header is accepted as valid with two columns but no
    // row can be read.
    QTest::newRow("captions cut") << false << full.left(6) << true << 2 << QStringList();
    // Dropping the last two bytes cuts inside the last row, yet the first cell of all three rows
    // is still read.
    QTest::newRow("rows cut mid-row")
        << false << full.left(full.size() - 2) << true << 2 << QStringList{"A", "B", "C"};
    // Byte 1 is overwritten with 0xFF so the header announces more rows than follow; reading stops
    // after the one row actually present.
    QTest::newRow("more rows announced than sent")
        << false << zorbojPayload({"Nick", "Body"}, {{"A", "1"}}).replace(1, 1, "\xFF") << true << 2
        << QStringList{"A"};
    // Trailing bytes after a complete table whose string would run past the end are ignored, and
    // the three rows stay unchanged.
    QTest::newRow("string length past end")
        << false << (full + QByteArray("\x40zz", 3)) << true << 2 << QStringList{"A", "B", "C"};
    QTest::newRow("tabul type bytes cut")
        << true << QByteArray("\x03\x01\x00\x01", 4) << false << 0 << QStringList();
    // Chopping the last byte of the match list leaves the main table valid with its one row.
    QTest::newRow("tabul match list cut")
        << true
        << tabulPayload("\x01\x02", {"N", "B"}, {{"A", "1"}}, false, {"Dátum", "B"}, {{"01.01.2024", "7"}})
               .chopped(1)
        << true << 2 << QStringList{"A"};
}

void TestResultsCore::badTables()
{
    QFETCH(bool, tabul);
    QFETCH(QByteArray, payload);
    QFETCH(bool, valid);
    QFETCH(int, columns);
    QFETCH(QStringList, firstColumn);
    // The same expectations hold for both readers; the tabul flag only picks which one parses the
    // payload.
    const ResultsTable t = tabul ? ResultsTable::readTabul(payload) : ResultsTable::readZorBoj(payload);
    QCOMPARE(t.valid, valid);
    QCOMPARE(t.shownColumns(), columns);
    QCOMPARE(column(t.rows, 0), firstColumn);
    // No row may hold more cells than the shown columns; qMax keeps the bound at one for the cases
    // where nothing was shown.
    for (const ResultsRow& r : t.rows)
        QVERIFY(r.size() <= qMax(columns, 1));
}

void TestResultsCore::wideTableKeepsRowsAligned()
{
    QStringList captions, row1, row2;
    // Sixteen columns, two more than the fourteen a table shows.
    for (int i = 0; i < 16; ++i) {
        captions << QStringLiteral("S%1").arg(i);
        row1 << QStringLiteral("a%1").arg(i);
        row2 << QStringLiteral("b%1").arg(i);
    }
    const ResultsTable t = ResultsTable::readZorBoj(zorbojPayload(captions, {row1, row2}));
    QVERIFY(t.valid);
    QCOMPARE(t.columnCount, 16);
    // columnCount keeps the announced 16 while shownColumns and columns are capped at 14.
    QCOMPARE(t.shownColumns(), 14);
    QCOMPARE(t.columns.size(), 14);
    QCOMPARE(t.rows.size(), 2);
    // Cells beyond the 14th are read and dropped, so the second row still starts at its caption.
    QCOMPARE(t.rows.at(1), row2.mid(0, 14));

    // Sixteen identical type bytes: the typed reader must cut them to fourteen along with the
    // columns.
    QByteArray types(16, '\x33');
    const ResultsTable typed = ResultsTable::readTabul(tabulPayload(types, captions, {row1, row2}));
    QCOMPARE(typed.typeBytes.size(), 14);
    // The second row starts with b0, which proves the two extra cells of the first row were
    // consumed instead of spilling into the next row.
    QCOMPARE(typed.rows.at(1).at(0), QStringLiteral("b0"));
    QVERIFY(!typed.hasResultList);
}

void TestResultsCore::seasonOrdering_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<QStringList>("expected");
    // Nick, Škola, Mesto, Tím, Vek, Body, Hry
    QTest::newRow("caption, case-insensitive") << 0 << QStringList{"anka", "Čaba", "Dodo", "zuza"};
    // Towns Banská, bratislava, Košice and Nitra compare without case, so Banská comes before
    // bratislava.
    QTest::newRow("column 2 text") << 2 << QStringList{"Dodo", "zuza", "anka", "Čaba"};
    // Points 100, 20, 9 and 3 belong to Čaba, zuza, anka and Dodo: numbers sort larger first and
    // by value, not as text.
    QTest::newRow("column 5 points, larger first") << 5 << QStringList{"Čaba", "zuza", "anka", "Dodo"};
    // Comma is the decimal point: 10 > 2,25 > 2 > 1,5 gives Dodo, anka, Čaba, zuza.
    QTest::newRow("column 6 decimal comma") << 6 << QStringList{"Dodo", "anka", "Čaba", "zuza"};
}

void TestResultsCore::seasonOrdering()
{
    QFETCH(int, sortColumn);
    QFETCH(QStringList, expected);
    const QList<ResultsRow> rows{{"zuza", "s", "bratislava", "t", "7", "20", "1,5"},
                                 {"Dodo", "s", "Banská", "t", "7", "3", "10"},
                                 {"anka", "s", "Košice", "t", "7", "9", "2,25"},
                                 {"Čaba", "s", "Nitra", "t", "7", "100", "2"}};
    // zorbojOrder picks the direction and kind of comparison from the column index alone.
    QCOMPARE(column(ordered(rows, ResultsTableOrder::zorbojOrder(sortColumn)), 0), expected);
}

void TestResultsCore::nonNumbersOrderConsistently()
{
    const QList<ResultsRow> rows{{"a", "12"},  {"b", "abc"}, {"c", "7"}, {"d", ""},
                                 {"e", "3,5"}, {"f", "Abd"}, {"g", "-1"}};
    // Sort column 1 as numbers; the two flags are set to false here.
    const RowOrder order{1, CellOrder::Number, false, false};
    // Numbers come first, larger first (12, 7, 3,5, -1), then the empty cell, then text without
    // case, where abc precedes Abd.
    const QStringList expected{"12", "7", "3,5", "-1", "", "abc", "Abd"};
    QCOMPARE(column(ordered(rows, order), 1), expected);
    // The same order whatever order the rows came in.
    QList<ResultsRow> reversed(rows.crbegin(), rows.crend());
    // Feeding the rows reversed must give the identical sequence, so the result never depends on
    // arrival order here.
    QCOMPARE(column(ordered(reversed, order), 1), expected);
}

void TestResultsCore::rowsWithoutCellsGoLast()
{
    const QList<ResultsRow> rows{{"bez"}, {"b", "1"}, {"a", "5"}, {"alone"}};
    // No row reaches column 5; rows with two cells come before one-cell rows, and each group keeps
    // its arrival order (b before a, bez before alone).
    QCOMPARE(column(ordered(rows, ResultsTableOrder::zorbojOrder(5)), 0),
             (QStringList{"b", "a", "bez", "alone"}));
    // A table of captions only still orders by caption.
    QCOMPARE(column(ordered({{"z"}, {"m"}, {"a"}}, ResultsTableOrder::zorbojOrder(0)), 0),
             (QStringList{"a", "m", "z"}));
}

void TestResultsCore::typedOrderingFollowsTypeBytes()
{
    const QByteArray types("\x79\x51\x32", 3); // text, text, number
    const QList<ResultsRow> rows{{"x", "beta", "2"}, {"y", "Alfa", "10"}, {"z", "gama", "9"}};
    // Column 1 is text per the type bytes: Alfa, beta, gama compare without case, giving y, x, z.
    QCOMPARE(column(ordered(rows, ResultsTableOrder::typedOrder(1, types)), 0), (QStringList{"y", "x", "z"}));
    // Column 2 is a number: 10, 9, 2 sort larger first, giving y, z, x.
    QCOMPARE(column(ordered(rows, ResultsTableOrder::typedOrder(2, types)), 0), (QStringList{"y", "z", "x"}));
}

void TestResultsCore::matchListByDateAndDirection()
{
    const QByteArray types("\x01\x01\x02", 3);
    const QList<ResultsRow> rows{{"03.02.2024", "b", "1"},
                                 {"nie dátum", "c", "5"},
                                 {"1.2.2024", "a", "3"},
                                 {"01.02.2024 18:30:00", "d", "2"}};
    // By date with the flag false: the non-date row comes first, then 1.2.2024 at midnight, then
    // the same day at 18:30, then 03.02.2024; unpadded and padded dates compare alike.
    QCOMPARE(column(ordered(rows, ResultsTableOrder::resultListOrder(0, types, false)), 1),
             (QStringList{"c", "a", "d", "b"}));
    // The flag true reverses the whole sequence, non-date row included.
    QCOMPARE(column(ordered(rows, ResultsTableOrder::resultListOrder(0, types, true)), 1),
             (QStringList{"b", "d", "a", "c"}));
    // Column 2 holds 5, 3, 2, 1 for c, a, d, b, so with the flag false numbers run larger first.
    QCOMPARE(column(ordered(rows, ResultsTableOrder::resultListOrder(2, types, false)), 1),
             (QStringList{"c", "a", "d", "b"}));
    QCOMPARE(column(ordered(rows, ResultsTableOrder::resultListOrder(2, types, true)), 1),
             (QStringList{"b", "d", "a", "c"}));
}

void TestResultsCore::appendedBatchesMergeLikeOneSort()
{
    QList<ResultsRow> all;
    // (i*37)%50 spreads 300 rows over 50 values, six rows each, so ties are common; i=1 gives 37,
    // i=2 gives 24.
    for (int i = 0; i < 300; ++i)
        all.append({QStringLiteral("hráč %1").arg(i), QString::number((i * 37) % 50)});
    ResultsTableModel model;
    // The rule is set before columns and sortBy, so every later batch is merged into an already
    // sorted list.
    model.setOrderRule([](int c) { return RowOrder{c, CellOrder::Number, false, true}; });
    model.setColumns({{"Nick", 120, true}, {"Body", 50, false}});
    model.sortBy(1);
    for (int start = 0; start < all.size(); start += 64)
        model.appendRows(all.mid(start, 64));
    QCOMPARE(model.rows(), ordered(all, RowOrder{1, CellOrder::Number, false, true}));
    QCOMPARE(model.rowCount(), 300);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Body"));
    // The points column was declared non-text, and non-text cells are right-aligned.
    QCOMPARE(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
}

void TestResultsCore::tableKindItems()
{
    // Item index to kind byte: items 0–2 map to 255, 254, 253, then 0–7, then 20–22; the check
    // runs both ways.
    const QList<int> kinds{255, 254, 253, 0, 1, 2, 3, 4, 5, 6, 7, 20, 21, 22};
    for (int item = 0; item < kinds.size(); ++item) {
        QCOMPARE(int(TableKindOfItem(item)), kinds.at(item));
        QCOMPARE(ItemOfTableKind(quint8(kinds.at(item))), item);
    }
    // Bytes with no item, such as 100 or 10, map back to -1.
    QCOMPARE(ItemOfTableKind(100), -1);
    QCOMPARE(ItemOfTableKind(10), -1);
}

void TestResultsCore::chartColor_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    // Expected red, green and blue for the first fourteen palette indices.
    const int expected[14][3] = {{128, 0, 0},   {0, 128, 0},   {0, 0, 128},   {192, 0, 0},    {128, 128, 0},
                                 {128, 0, 128}, {0, 192, 0},   {0, 128, 128}, {0, 0, 192},    {224, 0, 0},
                                 {192, 128, 0}, {192, 0, 128}, {128, 192, 0}, {128, 128, 128}};
    for (int i = 0; i < 14; ++i)
        QTest::addRow("%d", i) << i << expected[i][0] << expected[i][1] << expected[i][2];
    // The last of the 219 colours is nine threes: full blue; then they repeat.
    QTest::newRow("218") << 218 << 0 << 0 << 255;
    // Index 219 wraps to the colour of index 0, so the palette repeats every 219 entries.
    QTest::newRow("219 repeats 0") << 219 << 128 << 0 << 0;
}

void TestResultsCore::chartColor()
{
    QFETCH(int, index);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    // Red fills the low byte, green the next and blue the third: {192, 128, 0} packs to 192 +
    // 128*256 = 32960.
    QCOMPARE(ChartColorValue(index), quint32(r + g * 256 + b * 65536));
}

void TestResultsCore::chartPointsStopAtPayloadEnd()
{
    PayloadWriter w;
    // Two value/label pairs after two leading ints; the second label is written as cp1250 bytes
    // and must read back as "Nie".
    w.WriteInt32(1000).WriteInt32(5).WriteStr("Áno").WriteInt32(-2).WriteStr(toCp1250(u"Nie"));
    w.WriteInt32(9); // a third value without its label
    PayloadReader r(w.bytes());
    const QList<ChartPoint> points = ReadChartPoints(r);
    // The third value has no label, so reading stops after two points.
    QCOMPARE(points.size(), 2);
    QCOMPARE(points.at(1).value, -2);
    QCOMPARE(points.at(1).label, QStringLiteral("Nie"));

    PayloadWriter none;
    // With a negative leading value the reader returns no points even though a value and a label
    // follow.
    none.WriteInt32(-3).WriteInt32(5).WriteStr("x");
    PayloadReader r2(none.bytes());
    QVERIFY(ReadChartPoints(r2).isEmpty());
}

void TestResultsCore::fullListCutsToReceivedOrder()
{
    GrandPrixBoard board;
    board.ApplyStandings(gpCommands([](PayloadWriter& w) {
        w.WriteStr("5P");
        for (int i = 1; i <= 5; ++i)
            writePlayer(w, qint16(i), QByteArray("hrac") + QByteArray::number(i), 1, 0, 0, quint8(i));
    }));
    QCOMPARE(board.players().size(), 5);
    // The second command lists only three records, one of them a new id 9; the board is cut to
    // exactly these, in this order.
    const bool changed = board.ApplyStandings(gpCommands([](PayloadWriter& w) {
        w.WriteStr("3p");
        writePlayer(w, 4, "hrac4", 2, 0, 0, 40);
        writePlayer(w, 9, "novy", 3, 0, 0, 90);
        writePlayer(w, 1, "hrac1", 4, 0, 0, 10);
    }));
    QVERIFY(changed);
    QStringList nicks;
    for (const GrandPrixRow& row : board.rows())
        nicks << row.position + QLatin1Char(' ') + row.nick + QLatin1Char(' ') + row.result;
    // Each row shows its position, the nick with the record's third field in parentheses, and the
    // result.
    QCOMPARE(nicks, (QStringList{"1 hrac4(2) 40", "2 novy(3) 90", "3 hrac1(4) 10"}));
    // No clock command was sent, so running times show zero.
    QCOMPARE(board.rows().at(0).time, QStringLiteral("00:00:00"));
}

// Identifiers as text: "1 2 3". Each record's result is its place in the command, so the rows
// tell which naming of a repeated player was kept.
void TestResultsCore::fullListTable_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("shown"); // id/result per row

    QTest::newRow("reordered") << "1 2 3" << "3 1 2" << "3/0 1/1 2/2";
    QTest::newRow("missing dropped") << "1 2 3 4 5" << "5 2" << "5/0 2/1";
    QTest::newRow("new and missing") << "1 2" << "9 2" << "9/0 2/1";
    QTest::newRow("empty list") << "1 2" << "" << "";
    QTest::newRow("new player twice") << "" << "7 7" << "7/0";
    // A repeated id keeps its first place and result; id 2 keeps result 2 from its own place in
    // the command.
    QTest::newRow("repeat past the list") << "" << "1 1 2" << "1/0 2/2";
    QTest::newRow("repeat at the end") << "1 2 3" << "1 2 1" << "1/0 2/1";
    // The first naming of 3 wins with result 0, and 2 keeps result 3, its index in the command.
    QTest::newRow("repeat moved forward") << "1 2 3" << "3 1 3 2" << "3/0 1/1 2/3";
    QTest::newRow("one player thrice") << "4 5 6" << "6 6 6" << "6/0";
    // Ids 8 and 2 each keep their first occurrence; the new 9 takes result 3 from its place.
    QTest::newRow("repeats and new") << "1 2" << "8 2 8 9 2" << "8/0 2/1 9/3";
}

void TestResultsCore::fullListTable()
{
    QFETCH(QString, before);
    QFETCH(QString, list);
    QFETCH(QString, shown);
    // Splits on spaces and skips empty parts, so an empty string yields an empty id list.
    const auto ids = [](const QString& text) {
        QList<qint16> out;
        for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            out.append(qint16(part.toInt()));
        return out;
    };
    GrandPrixBoard board;
    const QList<qint16> old = ids(before);
    // The first command loads the earlier players, all with result 99, so any result shown later
    // comes from the second command.
    board.ApplyStandings(gpCommands([&old](PayloadWriter& w) {
        w.WriteStr(QByteArray::number(old.size()) + "P");
        for (qint16 id : old)
            writePlayer(w, id, "p" + QByteArray::number(id), 0, 0, 0, 99);
    }));
    QCOMPARE(board.players().size(), old.size());
    const QList<qint16> sent = ids(list);
    QVERIFY(board.ApplyStandings(gpCommands([&sent](PayloadWriter& w) {
        // The count is written from the list size, so the empty case sends "0P".
        w.WriteStr(QByteArray::number(sent.size()) + "P");
        for (int i = 0; i < sent.size(); ++i)
            writePlayer(w, sent.at(i), "p" + QByteArray::number(sent.at(i)), 1, 0, 0, quint8(i));
        w.WriteStr("-5T"); // a command behind the list is still read
    })));
    QStringList rows;
    for (const GrandPrixRow& row : board.rows()) {
        QVERIFY(row.nick.startsWith(QLatin1Char('p')));
        // Strips the leading p and the parenthesised suffix so only the id and the result remain.
        rows << row.nick.mid(1).section(QLatin1Char('('), 0, 0) + QLatin1Char('/') + row.result;
    }
    QCOMPARE(rows.join(QLatin1Char(' ')), shown);
    // A repeated id is stored only once, so the player list has as many entries as shown rows.
    QCOMPARE(board.players().size(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(board.rows().at(i).position, QString::number(i + 1));
    // The clock command read after the list sets the clock to -5.
    QCOMPARE(board.clock(), -5);
}

void TestResultsCore::singleUpdateReplacesOrAppends()
{
    GrandPrixBoard board;
    board.ApplyStandings(gpCommands([](PayloadWriter& w) {
        w.WriteStr("2P");
        writePlayer(w, 1, "Ada", 1, 0, 0, 1);
        writePlayer(w, 2, "Bob", 1, 0, 0, 2);
        // A count of -1 sends one record: an id already present is replaced in place, an unknown
        // id is appended.
        w.WriteStr("-1P");
        writePlayer(w, 2, "Bob", 1, 0, 1, 7);
        w.WriteStr("-1P");
        writePlayer(w, 3, "Cyril", 5, 0, 0, 3);
    }));
    QCOMPARE(board.players().size(), 3);
    QCOMPARE(board.players().at(1).result, quint8(7));
    // Bob's second record replaced the first, taking result 7 and the finished field of 1.
    QCOMPARE(board.players().at(1).finished, quint8(1));
    QCOMPARE(board.rows().at(2).nick, QStringLiteral("Cyril(5)"));
}

void TestResultsCore::countdownText()
{
    GrandPrixBoard board;
    board.tick(); // no time known yet: the clock stands
    QCOMPARE(board.clock(), 0);
    QVERIFY(board.countdownText().isEmpty());
    // The clock starts at -3726 and counts down.
    board.ApplyStandings(gpCommands([](PayloadWriter& w) { w.WriteStr("-3726T"); }));
    QCOMPARE(board.clockState(), GrandPrixBoard::CountingDown);
    board.tick();
    QCOMPARE(board.clock(), -3725);
    // After one tick the clock is -3725; 3725 s is 1 h, 2 min, 5 s, shown as 01:02:05.
    QCOMPARE(board.countdownText(), QStringLiteral("Do začiatku súťaže zostáva 01:02:05 h:m:s"));
}

void TestResultsCore::runningTimesAfterStart()
{
    GrandPrixBoard board;
    board.ApplyStandings(gpCommands([](PayloadWriter& w) {
        w.WriteStr("-2T");
        w.WriteStr("1P");
        writePlayer(w, 1, "Ada", 1, 1, 0, 0); // starts at minute 1
    }));
    // The clock goes from -2 to -1, still counting down; the next tick reaches 0 and the state
    // becomes Started.
    board.tick();
    QCOMPARE(board.clockState(), GrandPrixBoard::CountingDown);
    board.tick();
    QCOMPARE(board.clockState(), GrandPrixBoard::Started);
    QVERIFY(board.countdownText().isEmpty());
    board.ApplyStandings(gpCommands([](PayloadWriter& w) { w.WriteStr("3725T"); }));
    board.tick();
    QCOMPARE(board.clock(), 3726);
    // 3726 - 60 seconds.
    QCOMPARE(board.runningTime(board.players().at(0)), QStringLiteral("01:01:06"));
    QCOMPARE(board.rows().at(0).time, QStringLiteral("01:01:06"));
}

void TestResultsCore::badStandingsAreIgnored()
{
    GrandPrixBoard board;
    const bool changed = board.ApplyStandings(gpCommands([](PayloadWriter& w) {
        // Each of these four commands is rejected, so nothing changes until the valid "1P".
        w.WriteStr("P");   // no digits
        w.WriteStr("12X"); // unknown letter
        w.WriteStr("77");  // no letter
        w.WriteStr("-5P"); // neither -1 nor a count
        w.WriteStr("1P");
        writePlayer(w, 1, "Ada", 1, 0, 0, 1);
        // The record after "2P" is incomplete, so the one-player list from "1P" stays.
        w.WriteStr("2P"); // two announced, one and a half sent: the list stays as it was
        writePlayer(w, 2, "Bob", 1, 0, 0, 1);
        w.WriteBytes("\x02\x00\x03");
    }));
    // Still reports a change, because the "1P" list was applied.
    QVERIFY(changed);
    QCOMPARE(board.players().size(), 1);
    QCOMPARE(board.players().at(0).id, qint16(1));
    // None of the commands set a time, so the clock state stays NoTime.
    QCOMPARE(board.clockState(), GrandPrixBoard::NoTime);
    QVERIFY(!board.ApplyStandings(QByteArray()));
    // A three-byte payload with no usable command also reports no change.
    QVERIFY(!board.ApplyStandings(QByteArray("\x01\x09"
                                             "1",
                                             3)));
    // A huge clock value is held at the int32 limit.
    board.ApplyStandings(gpCommands([](PayloadWriter& w) { w.WriteStr("-99999999999999T"); }));
    QCOMPARE(board.clock(), std::numeric_limits<qint32>::min());
    board.tick();
    // One tick from the int32 minimum stays negative, so a countdown text is still produced.
    QVERIFY(!board.countdownText().isEmpty());
}

QTEST_GUILESS_MAIN(TestResultsCore)
#include "tst_results_core.moc"
