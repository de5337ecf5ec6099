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
    // Failed logins per login name or per address before each further attempt waits, doubling
    // from backoffStartMs up to maxBackoffMs.
    int failuresBeforeBackoff = 5;
    int backoffStartMs = 500;
    int maxBackoffMs = 30000;

    // Matches one member may play at once.
    int maxMatchesPerMember = 8;

    RateLimit chat{10, 500};
    RateLimit groups{5, 30000};
    RateLimit complaints{3, 300000};
    RateLimit mail{5, 30000};
};

} // namespace zorvan::server
