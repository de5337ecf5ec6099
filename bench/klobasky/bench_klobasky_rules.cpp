// Cost of the klobásky end test that runs after every sausage: the search for any sausage still
// possible, worst when none is left and every free dot is tried. Run by hand:
// bench_klobasky_rules [seconds per case].

#include "games/klobasky/klobasky_rules.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace zorvan;
using Clock = std::chrono::steady_clock;

namespace {

template <typename Work> double rate(double seconds, Work work, bool& answer)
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

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    bool answer = false;

    // Plays the first sausage found until none is left, then times the final (failing) search.
    KlobaskyRules rules;
    for (bool more = true; more;) {
        more = false;
        for (int r = 0; r < KlobaskyRules::kRows && !more; ++r)
            for (int c = 0; c < KlobaskyRules::kColumns && !more; ++c)
                for (const auto& d1 : KlobaskyRules::kNeighbours)
                    for (const auto& d2 : KlobaskyRules::kNeighbours) {
                        if (more)
                            break;
                        const int sc = c + d1[0], sr = r + d1[1], tc = sc + d2[0], tr = sr + d2[1];
                        if (!KlobaskyRules::IsDot(c, r) || !KlobaskyRules::IsDot(sc, sr) ||
                            !KlobaskyRules::IsDot(tc, tr))
                            continue;
                        const quint8 b = KlobaskyRules::MoveByte(KlobaskyRules::DotCode(c, r),
                                                                 KlobaskyRules::DotCode(sc, sr),
                                                                 KlobaskyRules::DotCode(tc, tr));
                        more = rules.ApplyMove(tc, tr, b);
                    }
    }
    const double last = rate(
        seconds, [&] { return rules.AnySausagePossible(); }, answer);
    std::printf("end test after the last sausage (%d made): %.0f /s, %.2f us each (possible %d)\n",
                rules.SausageBase() / 3, last, 1e6 / last, int(answer));

    const KlobaskyRules empty;
    const double open = rate(
        seconds, [&] { return empty.AnySausagePossible(); }, answer);
    std::printf("end test on the empty lattice: %.0f /s, %.2f us each\n", open, 1e6 / open);
    return 0;
}
