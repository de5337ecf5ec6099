// Cost of adding one chat line as the room grows to 10 000 lines: newest last (time order),
// newest first (descending flag) and text order. Each block of 1 000 lines is timed; the
// per-line cost should stay flat from the first block to the last.

#include "community/chat_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

using namespace zorvan;

namespace {

void run(const char* name, int column, bool descending)
{
    ChatOrder order;
    ChatModel model(order);
    if (column == 0)
        model.ChatikColumnClick(0);
    order.descending = descending;
    QRandomGenerator rng(7);
    const QDateTime start(QDate(2024, 3, 5), QTime(9, 0));
    const int total = 10000, block = 1000;
    std::printf("%-22s", name);
    for (int b = 0; b < total / block; ++b) {
        QStringList texts, times;
        for (int i = 0; i < block; ++i) {
            const int n = b * block + i;
            texts << QStringLiteral("člen%1: riadok číslo %2").arg(rng.bounded(300)).arg(n);
            times << start.addSecs(n / 3).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        }
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < block; ++i)
            model.addLine(texts.at(i), times.at(i), i % 152, false);
        std::printf(" %6.2f", double(t.nsecsElapsed()) / block / 1000.0);
    }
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
