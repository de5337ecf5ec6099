// Cost of adding one chat line over 10 000 lines: newest last (time order), newest first
// (descending flag) and text order. Each block of 1 000 lines is timed; from the third block on the
// list is at its scroll-back and every new line also drops the oldest. The per-line cost should
// stay flat from the first block to the last.

#include "community/chat_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

using namespace zorvan;

namespace {

constexpr int kTotal = 10000;
constexpr int kBlock = 1000;

// One pass over 10 000 lines; the cost per line of each 1 000-line block goes to perLine.
void pass(int column, bool descending, QList<double>& perLine)
{
    ChatOrder order;
    ChatModel model(order);
    if (column == 0)
        model.ChatikColumnClick(0);
    order.descending = descending;
    QRandomGenerator rng(7);
    const QDateTime start(QDate(2024, 3, 5), QTime(9, 0));
    for (int b = 0; b < kTotal / kBlock; ++b) {
        QStringList texts, times;
        for (int i = 0; i < kBlock; ++i) {
            const int n = b * kBlock + i;
            texts << QStringLiteral("člen%1: riadok číslo %2").arg(rng.bounded(300)).arg(n);
            times << start.addSecs(n / 3).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        }
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kBlock; ++i)
            model.addLine(texts.at(i), times.at(i), i % 152, false);
        perLine[b] = std::min(perLine[b], double(t.nsecsElapsed()) / kBlock / 1000.0);
    }
}

// The best of five passes per block, so that other work on the machine does not show as growth.
void run(const char* name, int column, bool descending)
{
    QList<double> perLine(kTotal / kBlock, 1e9);
    for (int rep = 0; rep < 5; ++rep)
        pass(column, descending, perLine);
    std::printf("%-22s", name);
    for (double v : perLine)
        std::printf(" %6.2f", v);
    std::printf("  us/line per 1000-line block\n");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    run("time, oldest first", 1, false);
    run("time, newest first", 1, true);
    run("text", 0, false);
    return 0;
}
