#include "connection_keeper.h"

#include "basic_child.h"
#include "client_context.h"
#include "login_flow.h"
#include "main_form.h"
#include "prompts.h"
#include "protocol/messages.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace zorvan {

ConnectionKeeper::ConnectionKeeper(ClientContext& context, TMainForm& form)
    : QObject(&form), m_context(context), m_form(form)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &ConnectionKeeper::attempt);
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
    LoginFlow& login = m_form.loginFlow();
    // Logged in, or logged in by itself and not answered yet (the server may close a fresh
    // connection before it answers): either way the member has not left.
    m_wantIn = (m_context.loggedIn() || login.autoLoginPending()) && login.hasCredentials();
    if (m_context.loggedIn())
        m_lostNick = m_context.nick();
    // A connection the server closed soon after taking it, before any login was accepted on it,
    // was no return: the pauses keep growing.
    const bool stood = m_connectedFor.isValid() && m_connectedFor.elapsed() >= kStableMs;
    m_connectedFor.invalidate();
    if (stood || m_acceptedSinceConnect)
        m_attempt = 0;
    else
        ++m_attempt;
    m_acceptedSinceConnect = false;
    m_offline = true;
    m_droppedTold = false;
    m_form.setWindowTitle(lostText());
    m_form.setStatusPanel(0, lostText());
    // Who is on line and which matches wait is no longer known; the history stays as it was.
    m_context.members().setLines({});
    m_context.matches().setLines({});
    // Every window stays; each decides what cannot go on without the server.
    for (QMdiSubWindow* w : m_form.mdiArea()->subWindowList())
        if (auto* child = qobject_cast<TBasicChild*>(w); child && !child->isClosing())
            child->connectionLost();
    scheduleRetry();
}

void ConnectionKeeper::scheduleRetry()
{
    m_retry.start(pauseMs(m_attempt));
}

void ConnectionKeeper::attempt()
{
    if (m_context.session().isConnected() || m_context.session().connecting())
        return;
    m_context.session().reconnect();
}

void ConnectionKeeper::onConnectFailed()
{
    // The first connection failed too (the member was told): from now on it is retried like
    // after a loss, without further messages.
    if (!m_offline) {
        m_offline = true;
        m_attempt = 0;
    } else {
        ++m_attempt;
    }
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
    m_connectedFor.start();
    m_acceptedSinceConnect = false;
    if (!wasOffline)
        return false;
    LoginFlow& login = m_form.loginFlow();
    // Logged in before the loss, or the gate was submitted while off line: the member has given
    // the name and password already.
    m_wantIn = m_wantIn && login.hasCredentials();
    const bool resume = m_wantIn || login.loginUnsent();
    // The new connection knows no member yet.
    m_context.MemberNumber = -1;
    if (resume && login.autoLogin())
        return true;
    m_wantIn = false;
    Q_EMIT m_context.memberChanged();
    return false;
}

void ConnectionKeeper::loginAccepted()
{
    m_attempt = 0;
    m_acceptedSinceConnect = true;
    const QByteArray lost = m_lostNick;
    m_lostNick.clear();
    if (lost.isEmpty() || lost != m_context.nick())
        return;
    // The server forgot this member's groups and mail-reader state with the old connection.
    QList<QPointer<TBasicChild>> children;
    for (QMdiSubWindow* w : m_form.mdiArea()->subWindowList())
        if (auto* child = qobject_cast<TBasicChild*>(w); child && !child->isClosing())
            children.append(child);
    for (const QPointer<TBasicChild>& child : children)
        if (child && !child->isClosing())
            child->connectionResumed();
}

} // namespace zorvan
