// Cost of the chess rules on the board's cell texts: the mate/stalemate test that runs after every
// move, and the move generator through perft. Run by hand: bench_chess_rules [seconds per case].

#include "common/chess_rules.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace zorvan;
using Clock = std::chrono::steady_clock;

namespace {

ChessRules position(const char* fen, int& side)
{
    std::optional<ChessRules> rules = ChessRules::FromFen(fen, &side);
    if (!rules) {
        std::fprintf(stderr, "bad position %s\n", fen);
        std::exit(1);
    }
    return *rules;
}

// Repeats `work` until `seconds` have passed; returns calls per second and the last answer.
template <typename Work> double rate(double seconds, Work work, quint64& answer, quint64& calls)
{
    const auto start = Clock::now();
    calls = 0;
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
    quint64 answer = 0, calls = 0;

    // A crowded middlegame where the side to move has many pieces and one legal-move search
    // has to try the first few candidates only (the usual case after a move).
    int side = 0;
    ChessRules middlegame =
        position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 1", side);
    double perSecond = rate(
        seconds, [&] { return quint64(middlegame.HasNoLegalMove(side)); }, answer, calls);
    std::printf("HasNoLegalMove, crowded middlegame: %.0f calls/s (answer %llu)\n", perSecond,
                (unsigned long long)answer);

    // Worst case: a mate, where every candidate of every piece is tried.
    ChessRules mate = position("r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4", side);
    perSecond = rate(
        seconds, [&] { return quint64(mate.HasNoLegalMove(side)); }, answer, calls);
    std::printf("HasNoLegalMove, scholar's mate (all candidates): %.0f calls/s (answer %llu)\n", perSecond,
                (unsigned long long)answer);

    ChessRules start;
    perSecond = rate(
        seconds, [&] { return start.Perft(1, 3); }, answer, calls);
    std::printf("perft 3 from the start: %llu positions, %.0f positions/s (%.1f ms per run)\n",
                (unsigned long long)answer, perSecond * double(answer), 1000.0 / perSecond);
    return answer == 8902 ? 0 : 1;
}
