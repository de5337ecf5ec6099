// Cost of the hexamino tests that run on every move and every pick-up, next to the cost of
// drawing the whole board once, in the same run: the hexagonal-hole test, "does any tray piece
// fit anywhere" (the three-side rule that decides whether laid pieces may move), and one full
// board redraw with ten pieces and one in hand. Goal: each well under one frame (16 ms).
// Run by hand: bench_hexamino [seconds per case].

#include "games/hexamino/hexamino_painter.h"
#include "games/hexamino/hexamino_rules.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace zorvan::hexamino;
using Clock = std::chrono::steady_clock;

namespace {

template <typename Work> double microseconds(double seconds, Work work, long& calls)
{
    const auto start = Clock::now();
    calls = 0;
    double elapsed = 0;
    do {
        work();
        ++calls;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return 1e6 * elapsed / calls;
}

// Lays pieces by the two-side rule, never closing a hole, until `count` lie: a crowded board.
HexaminoRules crowded(int variant, int count, unsigned seed)
{
    HexaminoRules rules(variant);
    HexaminoRules lite(1);
    std::mt19937 rng(seed);
    rules.place(4, {120, 120, 0, false});
    lite.place(4, {120, 120, 0, false});
    while (rules.laidCount() < count) {
        QList<std::pair<int, Placement>> moves;
        const HexaminoRules::Area a = lite.scanArea();
        for (int p = 1; p < kPieces; ++p) {
            if (lite.isLaid(p))
                continue;
            for (int r = a.firstRow; r <= a.lastRow; ++r)
                for (int c = a.firstColumn; c <= a.lastColumn; ++c)
                    for (int o = 0; o < kOrientations; ++o) {
                        const Placement at{c, r, o % kTurns, o >= kTurns};
                        if (!lite.canLay(p, at))
                            continue;
                        HexaminoRules probe = lite;
                        if (!probe.apply(p, at).hole)
                            moves.append({p, at});
                    }
        }
        if (moves.isEmpty())
            break;
        const auto& m = moves[int(rng() % moves.size())];
        rules.place(m.first, m.second);
        lite.place(m.first, m.second);
    }
    return rules;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;

    // Ten pieces down, one in the tray; six down, five in the tray (a longer search).
    const HexaminoRules ten = crowded(3, 10, 5);
    const HexaminoRules six = crowded(3, 6, 5);
    const HexaminoRules::Area area = ten.scanArea();
    std::printf("crowded board: %d pieces laid, scan area %d rows x %d columns\n", ten.laidCount(),
                area.lastRow - area.firstRow + 1, area.lastColumn - area.firstColumn + 1);

    long calls = 0;
    volatile bool sink = false;
    const double hole = microseconds(seconds, [&] { sink = bool(ten.findHole()); }, calls);
    std::printf("hole test (10 laid):                    %9.1f us  (%ld runs)\n", hole, calls);

    const double trayTen = microseconds(seconds, [&] { sink = ten.anyTrayPieceFits(); }, calls);
    std::printf("any tray piece fits (10 laid, 1 left):  %9.1f us  (%ld runs, answer %s)\n", trayTen, calls,
                ten.anyTrayPieceFits() ? "yes" : "no");
    const double traySix = microseconds(seconds, [&] { sink = six.anyTrayPieceFits(); }, calls);
    std::printf("any tray piece fits (6 laid, 5 left):   %9.1f us  (%ld runs, answer %s)\n", traySix, calls,
                six.anyTrayPieceFits() ? "yes" : "no");
    // The worst case: every tray piece, every point, every orientation tried (nothing fits).
    const double fullScan = microseconds(
        seconds,
        [&] {
            int fits = 0;
            const HexaminoRules::Area a = six.scanArea();
            for (int p = 1; p < kPieces; ++p)
                if (!six.isLaid(p))
                    for (int r = a.firstRow; r <= a.lastRow; ++r)
                        for (int c = a.firstColumn; c <= a.lastColumn; ++c)
                            for (int o = 0; o < kOrientations; ++o)
                                fits += six.fits(p, {c, r, o % kTurns, o >= kTurns}, 3, true) ? 1 : 0;
            sink = fits > 0;
        },
        calls);
    std::printf("full tray scan, no early exit (6 laid): %9.1f us  (%ld runs)\n", fullScan, calls);

    QImage image(311, 283, QImage::Format_ARGB32_Premultiplied);
    BoardPicture view;
    view.viewX = 112;
    view.viewY = 56;
    view.held = [&] {
        for (int p = 1; p < kPieces; ++p)
            if (!ten.isLaid(p))
                return p;
        return 0;
    }();
    view.heldAt = Placement{118, 116, 2, true};
    const double redraw = microseconds(
        seconds,
        [&] {
            QPainter painter(&image);
            PaintBoard(painter, ten, view);
        },
        calls);
    std::printf("full board redraw (10 laid + 1 held):   %9.1f us  (%ld runs)\n", redraw, calls);
    std::printf("one frame:                              %9.1f us\n", 16000.0);
    if (argc > 2)
        image.save(QString::fromLocal8Bit(argv[2]));
    Q_UNUSED(sink);
    return 0;
}
