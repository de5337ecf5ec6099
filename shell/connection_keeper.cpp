#include "connection_keeper.h"

#include "basic_child.h"
#include "client_context.h"
#include "login_flow.h"
#include "main_form.h"
#include "prompts.h"
#include "protocol/messages.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace zorvan {

ConnectionKeeper::ConnectionKeeper(ClientContext& context, TMainForm& form)
    : QObject(&form), m_context(context), m_form(form)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &ConnectionKeeper::attempt);
    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(kAttemptTimeoutMs);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        if (m_offline && !m_context.session().isConnected()) {
            m_context.session().deactivate();
            onConnectFailed();
        }
    });
    TSession& session = m_context.session();
    connect(&session, &TSession::connectionLost, this, &ConnectionKeeper::onLost);
    connect(&session, &TSession::connectFailed, this, &ConnectionKeeper::onConnectFailed);
    // A login dropped while off line is sent again by itself: no reason to tell the member.
    connect(&session, &TSession::packetDropped, this, [this](qint16 type) {
        if (type != Msg::Prihlas)
            onDropped();
    });
}

int ConnectionKeeper::pauseMs(int attempt)
{
    return attempt >= 6 ? 60000 : 1000 << attempt;
}

QString ConnectionKeeper::lostText()
{
    return QStringLiteral("Spojenie so serverom sa prerušilo");
}

QString ConnectionKeeper::droppedText()
{
    return QStringLiteral("Spojenie so serverom je prerušené, tvoja požiadavka sa na server nedostala. "
                          "Zorvan sa pokúša pripojiť znova.");
}

void ConnectionKeeper::onLost()
{
    m_offline = true;
    m_droppedTold = false;
    m_wasLoggedIn = m_context.loggedIn() && m_form.loginFlow().hasCredentials();
    m_form.setWindowTitle(lostText());
    m_form.setStatusPanel(0, lostText());
    // Who is on line and which matches wait is no longer known; the history stays as it was.
    m_context.members().setLines({});
    m_context.matches().setLines({});
    // Every window stays; each decides what cannot go on without the server.
    for (QMdiSubWindow* w : m_form.mdiArea()->subWindowList())
        if (auto* child = qobject_cast<TBasicChild*>(w); child && !child->isClosing())
            child->connectionLost();
    m_attempt = 0;
    scheduleRetry();
}

void ConnectionKeeper::scheduleRetry()
{
    m_retry.start(pauseMs(m_attempt));
}

void ConnectionKeeper::attempt()
{
    m_watchdog.start();
    m_context.session().reconnect();
}

void ConnectionKeeper::onConnectFailed()
{
    m_watchdog.stop();
    if (!m_offline)
        return;
    ++m_attempt;
    scheduleRetry();
}

void ConnectionKeeper::onDropped()
{
    // Before the first connection the client is simply off line; only a loss is news.
    if (!m_offline || m_droppedTold)
        return;
    m_droppedTold = true;
    m_form.setStatusPanel(0, lostText());
    // Told from the event queue: the request may come from inside a dispatch or a tick.
    QMetaObject::invokeMethod(this, [this] { m_context.prompts().message(droppedText()); }, Qt::QueuedConnection);
}

void ConnectionKeeper::PripojitZnova()
{
    if (m_context.session().isConnected())
        return;
    m_retry.stop();
    // From now on failed attempts are retried after growing pauses, as after a loss.
    m_offline = true;
    attempt();
}

bool ConnectionKeeper::resumeLogin()
{
    const bool wasOffline = m_offline;
    m_offline = false;
    m_retry.stop();
    m_watchdog.stop();
    m_attempt = 0;
    if (!wasOffline)
        return false;
    // Logged in before the loss, or the gate was submitted while off line: the member has given
    // the name and password already.
    const bool resume = m_wasLoggedIn || m_form.loginFlow().loginUnsent();
    m_wasLoggedIn = false;
    // The new connection knows no member yet.
    m_context.MemberNumber = -1;
    if (resume && m_form.loginFlow().autoLogin())
        return true;
    Q_EMIT m_context.memberChanged();
    return false;
}

} // namespace zorvan
