// A season table of 5 000 rows: packets to a painted table, next to a bare QStandardItemModel
// and QTableView filled with the same rows in the same run; header re-sorts and scrolling, and
// how the whole-table ordering grows with the row count.
// Run: QT_QPA_PLATFORM=offscreen bench/bench_results_table

#include "contests/results_table_order.h"
#include "contests/zor_boj.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "protocol/program_settings.h"
#include "shell/client_context.h"
#include "shell/prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>

using namespace zorvan;

namespace {

// Every prompt does nothing and answers no, zero or false, so the run never waits for input;
// ClientContext requires a Prompts object.
class SilentPrompts : public Prompts
{
public:
    void message(const QString&) override {}
    bool question(const QString&) override { return false; }
    int exec(QDialog&) override { return 0; }
    bool textInput(const QString&, const QString&, QString&) override { return false; }
    void beep() override {}
};

const int kColumns = 12;

// The seeded generator makes the same seed produce the same rows on every run. The first four
// columns are text; the other eight are numbers with a decimal comma, such as "512,3".
QList<QStringList> makeRows(int count, quint32 seed)
{
    QRandomGenerator rng(seed);
    static const char* const kTowns[] = {"Nitra", "Košice", "Žilina", "Trnava", "Prešov", "Banská Bystrica"};
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i) {
        QStringList r;
        r << QStringLiteral("hráč%1").arg(rng.bounded(100000))
          << QStringLiteral("ZŠ %1").arg(rng.bounded(900)) << QString::fromUtf8(kTowns[rng.bounded(6)])
          << QStringLiteral("Tím %1").arg(rng.bounded(40));
        for (int c = 4; c < kColumns; ++c)
            r << QString::number(rng.bounded(1000)) + QStringLiteral(",") + QString::number(rng.bounded(10));
        rows.append(r);
    }
    return rows;
}

// The table as the server sends it: a new table, then appended packets of at most 255 rows.
QList<QByteArray> makePackets(const QList<QStringList>& rows)
{
    QList<QByteArray> packets;
    // Steps of 250 rows keep each packet's row count within its one byte; 5000 rows make 20
    // packets. The header holds the column count, the row count, and 0 for the first packet
    // (followed by the column titles) or 1 for an appended one.
    for (int start = 0; start < rows.size(); start += 250) {
        PayloadWriter w;
        const int n = qMin(250, int(rows.size()) - start);
        w.WriteByte(kColumns).WriteByte(quint8(n)).WriteByte(start == 0 ? 0 : 1);
        if (start == 0)
            for (int c = 0; c < kColumns; ++c)
                w.WriteStr(toCp1250(QStringLiteral("Stĺpec %1").arg(c)));
        for (int i = start; i < start + n; ++i)
            for (const QString& cell : rows.at(i))
                w.WriteStr(toCp1250(cell));
        packets.append(w.take());
    }
    return packets;
}

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SilentPrompts prompts;
    ProgramSettings settings;
    ClientContext ctx(settings, prompts);

    const QList<QStringList> rows = makeRows(5000, 1978);
    const QList<QByteArray> packets = makePackets(rows);

    // The yardstick: the same rows straight into a standard model under a plain table view, row
    // by row with the view attached (as a table that grows), and filled first then attached (the
    // fastest a bare model gets).
    double barePaint = 0, detachedPaint = 0;
    for (const bool attached : {true, false}) {
        QStandardItemModel model(0, kColumns);
        QTableView view;
        if (attached)
            view.setModel(&model);
        view.resize(900, 600);
        view.show();
        // Grabbing before the timer starts pushes the first show and paint out of the measurement.
        view.grab();
        QElapsedTimer t;
        t.start();
        for (const QStringList& r : rows) {
            QList<QStandardItem*> items;
            items.reserve(r.size());
            for (const QString& cell : r)
                items.append(new QStandardItem(cell));
            model.appendRow(items);
        }
        if (!attached)
            view.setModel(&model);
        const double filled = ms(t);
        view.grab();
        (attached ? barePaint : detachedPaint) = ms(t);
        std::printf("bare QStandardItemModel + QTableView, 5000 rows, %s: filled %.1f ms, painted %.1f ms\n",
                    attached ? "view attached" : "view attached after", filled, ms(t));
    }

    {
        QElapsedTimer t;
        t.start();
        int read = 0;
        // Parsing alone is timed first, apart from any model or view.
        for (const QByteArray& p : packets)
            read += int(ResultsTable::readZorBoj(p).rows.size());
        std::printf("reading the %d packets alone (%d rows): %.1f ms\n", int(packets.size()), read, ms(t));
        QList<ResultsRow> all;
        for (const QStringList& r : rows)
            all.append(r);
        t.restart();
        // The ordered result is discarded; only the time is of interest. The last column holds
        // numbers.
        ResultsTableOrder::order(all, ResultsTableOrder::zorbojOrder(kColumns - 1));
        std::printf("ordering the 5000 rows once by the last column: %.1f ms\n", ms(t));
    }

    TZorBoj window(ctx, std::make_shared<ResultsState>());
    window.resize(900, 600);
    window.show();
    window.grab();

    QElapsedTimer t;
    t.start();
    // Packets go in the order they were made, so the first one starts the table and the rest
    // append to it.
    for (const QByteArray& p : packets)
        window.ShowTable(p);
    const double filled = ms(t);
    window.grab();
    const double painted = ms(t);
    std::printf("5000 rows in %d packets: filled %.1f ms, painted %.1f ms (packets to painted table)\n",
                int(packets.size()), filled, painted);
    // qMax keeps the ratio finite if a bare time reads as zero.
    std::printf("ratio to the bare fill, both painted: %.2f with the view attached, %.2f attached after "
                "(goal: at most 2)\n",
                painted / qMax(0.001, barePaint), painted / qMax(0.001, detachedPaint));

    // Column 0 is a player name, column 2 a town and column 7 a number, so both the text and the
    // numeric re-sorts get timed.
    for (int column : {0, 2, 7}) {
        t.restart();
        window.TabColumnClick(column);
        window.grab();
        std::printf("header click on column %d: %.1f ms to re-sort and paint\n", column, ms(t));
    }

    QScrollBar* bar = window.Tab()->verticalScrollBar();
    t.restart();
    int frames = 0;
    // The step is about a two-hundredth of the range; qMax stops it from being 0 when the maximum
    // is below 200. A maximum of 1000 gives a step of 5 and 201 painted frames.
    for (int v = 0; v <= bar->maximum(); v += qMax(1, bar->maximum() / 200), ++frames) {
        bar->setValue(v);
        window.Tab()->viewport()->grab();
    }
    std::printf("scrolling: %d frames, %.2f ms per painted frame\n", frames, ms(t) / qMax(1, frames));

    // Sizes grow by four each time so that growth in ordering time shows. Column 8 is numeric,
    // column 2 is text, and seed 7 gives rows different from the table above.
    for (int n : {5000, 20000, 80000}) {
        const QList<ResultsRow> big = makeRows(n, 7);
        t.restart();
        ResultsTableOrder::order(big, ResultsTableOrder::zorbojOrder(8));
        const double numeric = ms(t);
        t.restart();
        ResultsTableOrder::order(big, ResultsTableOrder::zorbojOrder(2));
        std::printf("order %6d rows: numeric %.1f ms, text %.1f ms\n", n, numeric, ms(t));
    }
    // The run always succeeds; the printed times are its only result.
    return 0;
}
