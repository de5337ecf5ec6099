#pragma once
// Password hashing away from the server's thread, with a brake on guessing. A login or a
// registration is hashed on a worker thread; its answer comes back on the server's thread. Failed
// logins are counted per (login name, address) pair, per address and per name; past a few, each
// further attempt of that pair (or from that address) waits, longer each time, before it is even
// hashed. A name's own count holds back only addresses that have failed themselves, so a correct
// password from an address that has not failed is never delayed; a success clears its address. One address has at most half the workers at a time
// (its further requests queue behind its own), so a flood from one place cannot keep everyone
// else waiting. An unknown name is hashed against a dummy of the same cost, so the time an answer
// takes does not tell which names exist.

#include "password_hash.h"
#include "server_limits.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>

namespace zorvan::server {

class LoginGate : public QObject
{
    Q_OBJECT
public:
    explicit LoginGate(const ServerLimits& limits, QObject* parent = nullptr);
    ~LoginGate() override;

    // Checks password against stored (a dummy when the name is unknown: pass nullptr) after the
    // backoff this name and address have earned; done(true) only for a match. Nothing is called
    // when owner is gone by then.
    void verify(QObject* owner, const QByteArray& nameKey, const QHostAddress& from, const PasswordHash* stored,
                const QByteArray& password, int iterations, std::function<void(bool)> done);
    // A new salted hash of password; done gets an invalid hash when no random bytes were to be had.
    void hash(QObject* owner, const QHostAddress& from, const QByteArray& password, int iterations,
              std::function<void(PasswordHash)> done);

    // How long the next attempt for this name from this address waits, in ms.
    int backoffMs(const QByteArray& nameKey, const QHostAddress& from) const;
    // Told when a pair's or an address's failures reach the backoff (once per burst).
    void setBurstReport(std::function<void(const QByteArray& nameKey, const QString& address, int failures)> report)
    {
        m_burstReport = std::move(report);
    }
    int inFlight() const { return m_inFlight; }
    // Waits for the workers (tests and shutdown).
    void waitForWorkers() { m_pool.waitForDone(); }

private:
    struct Failures
    {
        int count = 0;
        qint64 lastMs = 0;
    };
    void recordResult(const QByteArray& nameKey, const QString& address, bool ok);
    int delayFor(const Failures& f, int threshold) const;
    // Runs work on a worker when the address has a free share, else after its earlier requests.
    void submit(const QByteArray& address, std::function<void()> work);
    void startNow(const QByteArray& address, std::function<void()> work);
    void prune(QHash<QByteArray, Failures>& table);

    ServerLimits m_limits;
    QThreadPool m_pool;
    QElapsedTimer m_clock;
    QHash<QByteArray, Failures> m_byPair;
    QHash<QByteArray, Failures> m_byName;
    QHash<QByteArray, Failures> m_byAddress;
    std::function<void(const QByteArray&, const QString&, int)> m_burstReport;
    QHash<int, PasswordHash> m_dummies; // by iteration count
    int m_inFlight = 0;
    int m_perAddress = 1;
    QHash<QByteArray, int> m_running;
    QHash<QByteArray, QList<std::function<void()>>> m_queued;
};

} // namespace zorvan::server
