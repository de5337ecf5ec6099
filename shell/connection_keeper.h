#pragma once
// Notices a lost connection and gets it back: says so in the caption and the status line, ends
// what cannot go on without the server (matches), tries again after growing pauses, and logs the
// member in again by itself with this run's name and password once the server answers. After
// such a return the open windows pick up what the server forgot (groups, mail news).

#include <QByteArray>
#include <QElapsedTimer>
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
    // A connection that stood this long, or a login accepted on it, was a real return: the
    // pauses start from the shortest again. One the server closes sooner keeps them growing.
    static constexpr int kStableMs = 30000;

    // "Pripojiť znova": tries at once (also when the first connection never came about).
    void PripojitZnova();
    // Since the connection was lost (or the first one failed) and until it stands again.
    bool offline() const { return m_offline; }
    int attempts() const { return m_attempt; }
    QTimer& retryTimer() { return m_retry; }
    // The member is in (or on the way in) and is taken back in after every loss until they log
    // out, choose to stay off line, or the server refuses the kept password.
    bool staysLoggedIn() const { return m_wantIn; }

    // Called when the connection stands again. True when it took the login over (the member
    // was logged in before the loss and this run knows the name and password).
    bool resumeLogin();
    // A login was accepted: the connection is a real one, and after a loss the open windows
    // get back what the server dropped with it.
    void loginAccepted();

private:
    void onLost();
    void onConnectFailed();
    void onDropped();
    void scheduleRetry();
    void attempt();

    ClientContext& m_context;
    TMainForm& m_form;

    QTimer m_retry;
    QElapsedTimer m_connectedFor;
    int m_attempt = 0;
    bool m_offline = false;
    bool m_wantIn = false;
    bool m_droppedTold = false;
    bool m_acceptedSinceConnect = true;
    // Nick of the member who was in when the connection went; their windows are resumed when
    // that member is in again.
    QByteArray m_lostNick;
};

} // namespace zorvan
