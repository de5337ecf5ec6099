/*
 * Runs password hashing and checking on a private thread pool and brings every result back to this
 * object's thread through queued calls. Three failure tables, keyed by name@address pair, by name
 * and by address, decide how long an attempt waits before it is queued. verify computes that wait,
 * starts after it, and hands the work to submit. submit caps how many jobs one address runs at
 * once and queues the rest per address. When a job finishes, its continuation frees the address's
 * share, starts that address's next job, records the result and calls back only if the owner still
 * exists.
 */
#include "login_gate.h"

#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace zorvan::server {

namespace {

// Failures older than this are forgotten.
constexpr qint64 kForgetMs = 15 * 60 * 1000;
// Entries kept per table before old ones are swept out.
constexpr int kTableRoom = 20000;

QByteArray addressKey(const QHostAddress& a)
{
    // An IPv4 peer on a dual-stack socket is the same address as plain IPv4.
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString().toLatin1() : a.toString().toLatin1();
}

// Writes n / 4 words of system randomness over a zeroed buffer of n bytes; used only for the dummy
// hash's salt and hash.
QByteArray randomBytes(int n)
{
    QByteArray out(n, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(out.data()), n / 4);
    return out;
}

} // namespace

LoginGate::LoginGate(const ServerLimits& limits, QObject* parent) : QObject(parent), m_limits(limits)
{
    // A hashThreads of 0 or less means one worker per ideal thread count, at least one.
    m_pool.setMaxThreadCount(limits.hashThreads > 0 ? limits.hashThreads : qMax(1, QThread::idealThreadCount()));
    // Each address may use half the workers, at least one: 8 workers give 4 per address, and 1
    // worker gives 1.
    m_perAddress = qMax(1, m_pool.maxThreadCount() / 2);
    // Every lastMs is measured in milliseconds since this start.
    m_clock.start();
}

LoginGate::~LoginGate()
{
    // Jobs still waiting in the pool are dropped first, so destruction blocks only for jobs a
    // worker has already begun.
    m_pool.clear();
    m_pool.waitForDone();
}

// Returns 0 when the threshold is 0 or less, when the count is below it, or when the last failure
// is older than kForgetMs. Otherwise it returns backoffStartMs doubled once per failure beyond the
// threshold, capped at maxBackoffMs. With start 500, threshold 3 and count 5: 500 << 2 = 2000 ms.
// The shift stops at 20 and is done in 64 bits, so it cannot overflow before the cap.
int LoginGate::delayFor(const Failures& f, int threshold) const
{
    if (threshold <= 0 || f.count < threshold || m_clock.elapsed() - f.lastMs > kForgetMs)
        return 0;
    const int doublings = qMin(f.count - threshold, 20);
    return int(qMin<qint64>(qint64(m_limits.backoffStartMs) << doublings, m_limits.maxBackoffMs));
}

int LoginGate::backoffMs(const QByteArray& nameKey, const QHostAddress& from) const
{
    const QByteArray address = addressKey(from);
    const Failures atAddress = m_byAddress.value(address);
    // Only a failure within kForgetMs counts here; this decides whether the name's own count
    // applies to this address.
    const bool addressFailed = atAddress.count > 0 && m_clock.elapsed() - atAddress.lastMs <= kForgetMs;
    const int own = m_limits.failuresBeforeBackoff;
    // The pair key has the same name@address form that recordResult writes.
    const int pair = delayFor(m_byPair.value(nameKey + '@' + address), own);
    const int wide = delayFor(atAddress, m_limits.addressFailuresBeforeBackoff);
    // Guessing one name from many addresses: every address that has failed waits the name's
    // time; the owner's clean address does not.
    const int name = addressFailed ? delayFor(m_byName.value(nameKey), own) : 0;
    // The strictest of the three delays wins.
    return qMax(pair, qMax(wide, name));
}

void LoginGate::prune(QHash<QByteArray, Failures>& table)
{
    // Runs before each failure is written; expired entries are only swept once a table reaches
    // kTableRoom.
    if (table.size() < kTableRoom)
        return;
    const qint64 now = m_clock.elapsed();
    table.removeIf([now](const auto& it) { return now - it.value().lastMs > kForgetMs; });
    if (table.size() >= kTableRoom)
        table.clear(); // a flood of fresh names: forgetting beats growing without end
}

void LoginGate::recordResult(const QByteArray& nameKey, const QString& address, bool ok)
{
    // address is the text addressKey produced, so its Latin-1 bytes match the keys backoffMs looks
    // up.
    const QByteArray addr = address.toLatin1();
    const QByteArray pair = nameKey + '@' + addr;
    if (ok) {
        // The owner is in: the pair and the address start afresh (a school's typos are
        // forgotten once anyone there logs in). The name's count stays for other addresses.
        m_byPair.remove(pair);
        m_byAddress.remove(addr);
        return;
    }
    const qint64 now = m_clock.elapsed();
    // Every failure raises all three counts. A count whose last failure is older than kForgetMs
    // restarts at 1 instead of growing.
    for (auto* table : {&m_byPair, &m_byName, &m_byAddress}) {
        prune(*table);
        // Each table is keyed its own way: pair by name@address, name by the name alone, address
        // by the address alone.
        const QByteArray& key = table == &m_byPair ? pair : table == &m_byName ? nameKey : addr;
        Failures& f = (*table)[key];
        if (now - f.lastMs > kForgetMs)
            f.count = 0;
        ++f.count;
        f.lastMs = now;
        const int threshold =
            table == &m_byAddress ? m_limits.addressFailuresBeforeBackoff : m_limits.failuresBeforeBackoff;
        // Fires only when a pair or address count reaches its threshold exactly, so once per
        // burst. Because counts restart after kForgetMs, a later burst reports again. The name
        // table never reports.
        if (m_burstReport && table != &m_byName && threshold > 0 && f.count == threshold)
            m_burstReport(nameKey, address, f.count);
    }
}

void LoginGate::submit(const QByteArray& address, std::function<void()> work)
{
    // m_running counts jobs started for an address and not yet finished; at m_perAddress the work
    // waits in that address's first-in, first-out list.
    if (m_running.value(address) < m_perAddress)
        startNow(address, std::move(work));
    else
        m_queued[address].append(std::move(work));
}

void LoginGate::startNow(const QByteArray& address, std::function<void()> work)
{
    // The share is taken before the job reaches the pool, so a second submit right after sees it
    // as used.
    ++m_running[address];
    // Work from an address that has not failed goes ahead of the queue: the owner's login must not
    // wait behind the hashes of whoever guesses elsewhere.
    const Failures failed = m_byAddress.value(address);
    const bool clean = failed.count == 0 || m_clock.elapsed() - failed.lastMs > kForgetMs;
    // The last argument is the pool priority. A job from a clean address gets 1, so the pool takes
    // it before waiting priority-0 jobs.
    m_pool.start([this, address, work = std::move(work)] {
        yieldToGameThread();
        work();
        // Bookkeeping goes back to this object's thread, so m_running and m_queued change only
        // there. The share a finished job frees goes straight to the address's oldest queued job.
        QMetaObject::invokeMethod(
            this,
            [this, address] {
                auto running = m_running.find(address);
                // The entry is erased at zero, so m_running holds only addresses with work
                // running.
                if (running != m_running.end() && --running.value() <= 0)
                    m_running.erase(running);
                auto queued = m_queued.find(address);
                if (queued == m_queued.end())
                    return;
                std::function<void()> next = queued->takeFirst();
                if (queued->isEmpty())
                    m_queued.erase(queued);
                startNow(address, std::move(next));
            },
            Qt::QueuedConnection);
    }, clean ? 1 : 0);
}

void LoginGate::verify(QObject* owner, const QByteArray& nameKey, const QHostAddress& from,
                       const PasswordHash* stored, const QByteArray& password, int iterations,
                       std::function<void(bool)> done)
{
    // A missing or invalid stored hash is checked against a dummy with the same iteration count.
    // The dummy is made once per count and kept in m_dummies, so the work done matches a real
    // check.
    PasswordHash against;
    if (stored && stored->isValid()) {
        against = *stored;
    } else {
        // The same cost as a member's hash, and a result that can never match.
        auto it = m_dummies.find(iterations);
        if (it == m_dummies.end()) {
            PasswordHash dummy;
            dummy.iterations = iterations;
            dummy.salt = randomBytes(PasswordHash::kSaltSize);
            dummy.hash = randomBytes(PasswordHash::kHashSize);
            it = m_dummies.insert(iterations, dummy);
        }
        against = *it;
    }
    const bool known = stored && stored->isValid();
    const QString address = QString::fromLatin1(addressKey(from));
    // The QPointer turns null when owner is destroyed. It is checked when the wait is over, before
    // any work is queued, and again before done is called.
    QPointer<QObject> guard(owner);
    auto start = [this, guard, nameKey, address, against, password, known, done = std::move(done)]() mutable {
        if (!guard)
            return;
        // m_inFlight rises only when work is submitted, not during the backoff wait, and falls in
        // the result continuation.
        ++m_inFlight;
        submit(address.toLatin1(), [this, guard, nameKey, address, against, password, known, done = std::move(done)]() mutable {
            // A dummy can never give true, because known is false for it.
            const bool match = against.verify(password) && known;
            QMetaObject::invokeMethod(
                this,
                [this, guard, nameKey, address, match, done = std::move(done)] {
                    --m_inFlight;
                    // The result is recorded even when the owner is gone, so abandoned guesses
                    // still count as failures.
                    recordResult(nameKey, address, match);
                    if (guard)
                        done(match);
                },
                Qt::QueuedConnection);
        });
    };
    // The wait is computed from failures recorded up to now. The timer's context is this, so a
    // delayed start does not run once the gate is gone.
    const int wait = backoffMs(nameKey, from);
    if (wait > 0)
        QTimer::singleShot(wait, this, std::move(start));
    else
        start();
}

// A registration takes a worker share from its address like a login, but it passes no backoff and
// records no failure.
void LoginGate::hash(QObject* owner, const QHostAddress& from, const QByteArray& password, int iterations,
                     std::function<void(PasswordHash)> done)
{
    QPointer<QObject> guard(owner);
    ++m_inFlight;
    submit(addressKey(from), [this, guard, password, iterations, done = std::move(done)]() mutable {
        PasswordHash made = PasswordHash::make(password, iterations);
        QMetaObject::invokeMethod(
            this,
            [this, guard, made = std::move(made), done = std::move(done)] {
                --m_inFlight;
                if (guard)
                    done(made);
            },
            Qt::QueuedConnection);
    });
}

} // namespace zorvan::server
