#pragma once
// How much one client may ask of the local server. Every limit is a setting of the server; a zero
// switches that limit off (tests and benchmarks that measure something else do so).

#include <QtGlobal>

namespace zorvan::server {

// A token bucket: `burst` requests at once, then one more every `refillMs`.
struct RateLimit
{
    int burst = 0;
    int refillMs = 0;
    bool enabled() const { return burst > 0 && refillMs > 0; }
};

// Lowers the calling thread's scheduling priority (its nice value), so that the work it does
// (hashing, building tables) yields to the thread that serves everyone.
void yieldToGameThread();

struct ServerLimits
{
    // A connection that has not logged in after this long is closed. Long enough for a pupil to
    // type a name and password, or fill in the registration form; the per-address and total caps
    // on such connections bound what idle ones can hold.
    int loginDeadlineMs = 120000;
    // All connections; 0: derived from the process's descriptor limit.
    int maxConnections = 0;
    // Connections that have not logged in yet, in total (0: half of maxConnections) and per address.
    // Logged-in members are not counted per address: a whole school may sit behind one.
    int maxPending = 0;
    int maxPendingPerAddress = 64;

    // Worker threads for password hashing; 0: one per core.
    int hashThreads = 0;
    // Failed logins per (login name, address) pair before each further attempt of that pair
    // waits, doubling from backoffStartMs up to maxBackoffMs. A name's failures from everywhere
    // hold back the addresses that have failed too; an address's own failures (many names) count
    // against addressFailuresBeforeBackoff. A success clears its pair and its address.
    int failuresBeforeBackoff = 5;
    int addressFailuresBeforeBackoff = 20;
    int backoffStartMs = 500;
    int maxBackoffMs = 30000;

    // Matches one member may play at once.
    int maxMatchesPerMember = 8;

    // Per member; an address may do addressMultiple times as much (a school sits behind one).
    RateLimit chat{10, 500};
    RateLimit groups{5, 30000};
    RateLimit complaints{3, 300000};
    RateLimit mail{5, 30000};
    // Solo results and puzzle claims: a pupil finishes a few games a minute at most.
    RateLimit results{10, 6000};
    // Hangman puzzles reach everyone on line.
    RateLimit hangman{3, 20000};
    // Taking a board (the board list goes to everyone) and joining the Grand Prix.
    RateLimit boardTakes{10, 1000};
    // Messages relayed to one other member: moves, draw offers, guesses, answers.
    RateLimit relays{40, 100};
    RateLimit votes{5, 5000};
    // Quiz questions and categories written, quiz sets handed out.
    RateLimit quizWrites{5, 10000};
    // Tables, mail, puzzle lines, polls and quiz sets read from the database.
    RateLimit reads{20, 1000};
    // Web pages, per address.
    RateLimit pages{30, 200};
    int addressMultiple = 20;

    // The web site: requests larger than this (request line and headers) are refused; URLs too.
    int maxWebHeaderBytes = 8192;
    int maxWebUrlBytes = 2048;
    // Web connections idle this long are closed; per address this many at once.
    int webIdleMs = 10000;
    int maxWebPerAddress = 16;
    // Web connections in all; taken from the descriptor budget before the game's share.
    int maxWebConnections = 256;
};

} // namespace zorvan::server
