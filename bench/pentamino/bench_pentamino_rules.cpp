// Cost of the pentamino end test that runs after every placement: the scan over the twelve pieces
// with CannotPlace, worst when nothing fits any more (every anchor, every orientation of every
// piece is tried). Also the preview redraw on a mouse move. Run by hand:
// bench_pentamino_rules [seconds per case].

#include "games/pentamino/pentamino_rules.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace zorvan;
using Clock = std::chrono::steady_clock;

namespace {

template <typename Work> double rate(double seconds, Work work, int& answer)
{
    const auto start = Clock::now();
    quint64 calls = 0;
    double elapsed = 0;
    do {
        answer = work();
        ++calls;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return calls / elapsed;
}

// Every other cell taken: free cells everywhere, but no five of them join.
PentaminoRules checkered()
{
    CellGrid grid(8, 8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if ((c + r) % 2 == 0)
                grid.setCell(c, r, QByteArray(1, char(5)));
    return PentaminoRules(PentaminoRules::Klasik, grid);
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    int answer = 0;

    const PentaminoRules blocked = checkered();
    const double scan = rate(
        seconds,
        [&] {
            int placeable = 0;
            for (int p = 0; p < PentaminoRules::kPieces; ++p)
                placeable += !blocked.CannotPlace(p);
            return placeable;
        },
        answer);
    std::printf("end test, nothing fits (12 x CannotPlace): %.0f /s, %.2f us each (placeable %d)\n", scan,
                1e6 / scan, answer);

    const PentaminoRules empty(PentaminoRules::Klasik);
    const double open = rate(
        seconds,
        [&] {
            int placeable = 0;
            for (int p = 0; p < PentaminoRules::kPieces; ++p)
                placeable += !empty.CannotPlace(p);
            return placeable;
        },
        answer);
    std::printf("end test, empty board: %.0f /s, %.2f us each (placeable %d)\n", open, 1e6 / open, answer);

    PentaminoRules preview(PentaminoRules::Klasik);
    int cell = 0;
    const double move = rate(
        seconds,
        [&] {
            preview.ClearPreview();
            cell = (cell + 1) % 64;
            preview.ShowPreview(cell % 8, cell / 8, PentaminoRules::PieceByte(cell % 12, cell % 8));
            return int(preview.codeAt(cell % 8, cell / 8));
        },
        answer);
    std::printf("preview on a mouse move (clear + show): %.0f /s, %.2f us each\n", move, 1e6 / move);
    return 0;
}
