#pragma once
// Whole-list broadcasts (the members on line, the boards and matches) built at most once per event
// loop turn however many changes it made. The member list, which a storm of logins would rebuild
// for everyone at every login, goes out at once while logins are few, then (kBurst used up) at
// most every kMinGapMs; the match list stays current with each turn, since players look at it
// the moment their match starts.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

namespace zorvan::server {

class ListBroadcasts : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMinGapMs = 100;
    static constexpr int kBurst = 10;

    // Lists of throttledType wait out kMinGapMs; the others go at the end of the turn.
    ListBroadcasts(std::function<void(qint16 type)> send, qint16 throttledType, QObject* parent = nullptr);

    void mark(qint16 type);

private:
    void flush();

    std::function<void(qint16)> m_send;
    void sendThrottled();

    qint16 m_throttled;
    QList<qint16> m_dirty;
    bool m_queued = false;
    bool m_throttledDirty = false;
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_tokens = kBurst;
    qint64 m_tokensAt = 0;
};

} // namespace zorvan::server
