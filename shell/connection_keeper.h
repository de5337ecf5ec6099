#pragma once
// Notices a lost connection and gets it back: says so in the caption and the status line, ends
// what cannot go on without the server (matches), tries again after growing pauses, and logs the
// member in again by itself with this run's name and password once the server answers.

#include <QObject>
#include <QTimer>

namespace zorvan {

class ClientContext;
class TMainForm;

class ConnectionKeeper : public QObject
{
    Q_OBJECT
public:
    ConnectionKeeper(ClientContext& context, TMainForm& form);

    // Pause before the attempt with this index (0 = first): 1 s, doubling, at most 60 s.
    static int pauseMs(int attempt);
    static QString lostText();
    static QString droppedText();
    static constexpr int kAttemptTimeoutMs = 15000;

    // "Pripojiť znova": tries at once (also when the first connection never came about).
    void PripojitZnova();
    // Since the connection was lost and until it stands again.
    bool offline() const { return m_offline; }
    int attempts() const { return m_attempt; }
    QTimer& retryTimer() { return m_retry; }

    // Called when the connection stands again. True when it took the login over (the member
    // was logged in before the loss and this run knows the name and password).
    bool resumeLogin();

private:
    void onLost();
    void onConnectFailed();
    void onDropped();
    void scheduleRetry();

    ClientContext& m_context;
    TMainForm& m_form;
    void attempt();

    QTimer m_retry;
    // A server that does not answer at all would hold an attempt for minutes.
    QTimer m_watchdog;
    int m_attempt = 0;
    bool m_offline = false;
    bool m_wasLoggedIn = false;
    bool m_droppedTold = false;
};

} // namespace zorvan
