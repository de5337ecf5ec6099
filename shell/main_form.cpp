/*
 * Builds and runs the client's main window: a splitter holding the land area, where activity
 * windows live, and the side panel of lists, plus a three-label status line and a fallback menu.
 * The constructor makes the client context first, then the login flow, connection keeper, routes,
 * alerts and sound player, and wires session signals to the dispatcher, the status labels and the
 * login loop. Timer1 posts session ticks through the event queue, timer2 blinks the mail button,
 * timer3 flags a chat beep each minute, and timer4 ends an auto-close window or looping sound.
 * Closing runs a sequence that closes the children, waits for the send queue to empty and logs out
 * before the window accepts its close.
 */
#include "main_form.h"

#include <QScreen>

#include "about_box.h"
#include "activity_registry.h"
#include "alerts.h"
#include "basic_child.h"
#include "connection_keeper.h"
#include "dispatcher.h"
#include "keep_inside.h"
#include "land_area.h"
#include "login_flow.h"
#include "prompts.h"
#include "shell_registry.h"
#include "shell_routes.h"
#include "sound_player.h"
#include "t_nastavenia.h"
#include "protocol/messages.h"
#include "protocol/text_helpers.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorvan {

namespace {

// Gives a flat, row-selecting, read-only view of a side-list model; setModel does not make the
// view own the model.
QTreeView* makeList(QWidget* parent, const char* name, SideListModel& model)
{
    auto* list = new QTreeView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(&model);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(true);
    return list;
}

// Side-panel widths by tab index: Klienti 80, História 250, Súboje 200; the initial m_panelWidth
// of 80 matches the first tab.
constexpr int kPanelWidths[3] = {80, 250, 200};

} // namespace

TMainForm::TMainForm(const ProgramSettings& settings, Prompts& prompts, QWidget* parent, Assembly assembly)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    m_context = std::make_unique<ClientContext>(settings, prompts);
    m_context->setMainForm(this);
    setWindowTitle(QStringLiteral("Hľadá sa Zorvan ..."));
    setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
    buildFrame();
    // The activity registry gets the land area before any activity can open.
    m_context->activities().setArea(m_land);
    // With FrameFirst, the land picture and the side panel wait for a later completeWindow call.
    if (assembly == Assembly::Whole)
        completeWindow();

    m_login = new LoginFlow(*m_context, this);
    m_keeper = new ConnectionKeeper(*m_context, *this);
    registerMenuItems();
    m_routes = new ShellRoutes(*this);
    m_routes->install();
    m_alerts = new Alerts(*m_context, *this);
    m_alerts->install();
    TNastavenia::loadAlertSwitches(*m_context);
    m_sound = new SoundPlayer(this);
    connect(m_sound, &SoundPlayer::unavailable, this, [this](const QString& text) {
        // The sound player's complaint shows in the status bar for 10000 ms.
        statusBar()->showMessage(text, 10000);
    });

    TSession& session = m_context->session();
    connect(&session, &TSession::packetReceived, this,
            [this](const Packet& packet) { m_context->dispatcher().Dispatch(packet); });
    connect(&m_context->dispatcher(), &Dispatcher::statusText, this,
            [this](const QString& text) { setStatusPanel(0, text); });
    // Panel 0 shows the name of the last command sent and panel 2 the running total of bytes sent;
    // panel 1, below, counts bytes received.
    connect(&session, &TSession::packetSent, this, [this](qint16 type, qint32 total) {
        setStatusPanel(0, QStringLiteral(" Povel:") + QString::fromLatin1(MessageName(type)));
        setStatusPanel(2, QStringLiteral(" Odoslaných:%1bytov").arg(total));
    });
    connect(&session, &TSession::bytesReceivedChanged, this,
            [this](qint32 total) { setStatusPanel(1, QStringLiteral(" Prijatých:%1bytov").arg(total)); });
    // A problem is found while the socket or the tick is busy; the message box waits for the event
    // queue so its loop never holds up the session.
    connect(&session, &TSession::problem, this, [this](const QString& text) { m_context->prompts().message(text); },
            Qt::QueuedConnection);
    // The login loop runs modal dialogs: start it after the socket's notification has returned.
    connect(&session, &TSession::connected, this, [this] {
        setWindowTitle(QStringLiteral("Zorvan čaká na prihlásenie ..."));
        // When the connection keeper resends the login by itself, the gate is not shown.
        if (m_keeper->resumeLogin())
            return;
        // A member who chose to stay off line is not asked again on every reconnect (the server
        // closes idle connections that are not logged in); the menu opens the gate.
        if (m_login->stayedOffline()) {
            setWindowTitle(QStringLiteral("Zorvan nedostupný, pohraj sa na vlastnom piesočku"));
            return;
        }
        LoginLoop();
    }, Qt::QueuedConnection);

    // Intervals are 100 ms for the tick, 500 ms for the blink and 60000 ms for the chat beep.
    // Timer4 repeats but is started only by setAutoClose or setAutoCloseSound, and Timer4Timer
    // stops it after its first firing.
    m_timer1.setInterval(100);
    connect(&m_timer1, &QTimer::timeout, this, &TMainForm::postTick);
    m_timer2.setInterval(500);
    connect(&m_timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);
    m_timer3.setInterval(60000);
    connect(&m_timer3, &QTimer::timeout, this, &TMainForm::Timer3Timer);
    m_timer4.setInterval(100);
    m_timer4.setSingleShot(false);
    connect(&m_timer4, &QTimer::timeout, this, &TMainForm::Timer4Timer);
    m_timer1.start();
    m_timer2.start();
    m_timer3.start();
}

TMainForm::~TMainForm()
{
    // Children freed with the frame must not ask, and they may still use the context.
    m_context->ClosingAll = true;
    // The timers stop and this frame's session and dispatcher connections are cut, so no tick or
    // lambda runs on a half-destroyed frame.
    stopTimers();
    m_context->session().disconnect(this);
    m_context->dispatcher().disconnect(this);
    // Members such as m_context are destroyed before the QMainWindow base deletes its children, so
    // the central widget with its activity windows is deleted here while the context still exists.
    delete takeCentralWidget();
}

void TMainForm::buildFrame()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    // The land area (index 0) takes all extra width, and the panel (index 1) keeps its size;
    // non-collapsible children keep the panel's 40-pixel minimum.
    m_splitter->setChildrenCollapsible(false);
    m_land = new TLandArea(m_splitter);
    connect(m_land, &TLandArea::resized, this, &TMainForm::onLandResized);

    m_panel1 = new QWidget(m_splitter);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setMinimumWidth(40);
    auto* panelLayout = new QVBoxLayout(m_panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    setCentralWidget(m_splitter);

    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusLine"));
    const QString initial[3] = {QStringLiteral(" Povel :"), QStringLiteral(" Prijatých :"),
                                QStringLiteral(" Odoslaných :")};
    // The three fixed-width labels have indexes 0 to 2, the range setStatusPanel and statusPanel
    // accept.
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(initial[i], status);
        m_status[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_status[i]->setFixedWidth(200);
        m_status[i]->setFrameShape(QFrame::Panel);
        m_status[i]->setFrameShadow(QFrame::Sunken);
        status->addWidget(m_status[i]);
    }

    // Navigation replaces this menu; a window without it (a test's) can at least be closed.
    auto* menu = new QMenuBar(this);
    QMenu* servis = menu->addMenu(QStringLiteral("&Servis"));
    QAction* koniec = servis->addAction(QStringLiteral("&Koniec"));
    koniec->setObjectName(QStringLiteral("Koniec"));
    koniec->setStatusTip(QStringLiteral("Koniec programu"));
    // Koniec goes through close(), and so through closeEvent's close sequence.
    connect(koniec, &QAction::triggered, this, &QWidget::close);
    setMenuBar(menu);
}

void TMainForm::completeWindow()
{
    if (m_complete)
        return;
    m_complete = true;
    m_land->loadPicture();
    buildSidePanel();
}

void TMainForm::buildSidePanel()
{
    // The cast relies on buildFrame having given m_panel1 a QVBoxLayout, so buildFrame must run
    // before this.
    auto* panelLayout = static_cast<QVBoxLayout*>(m_panel1->layout());
    m_pages = new QTabWidget(m_panel1);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setTabPosition(QTabWidget::West);
    m_pages->setDocumentMode(true);
    m_listClients = makeList(m_pages, "ListView1", m_context->members());
    m_listHistory = makeList(m_pages, "ListView2", m_context->history());
    m_listMatches = makeList(m_pages, "ListView3", m_context->matches());
    m_pages->addTab(m_listClients, QStringLiteral("Klienti"));
    m_pages->addTab(m_listHistory, QStringLiteral("História"));
    m_pages->addTab(m_listMatches, QStringLiteral("Súboje"));
    connect(m_pages, &QTabWidget::currentChanged, this, &TMainForm::PageControl1Change);
    panelLayout->addWidget(m_pages, 1);

    m_panel2 = new QWidget(m_panel1);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    // Without auto-fill, the orange window colour of the palette would not be painted.
    m_panel2->setAutoFillBackground(true);
    QPalette orange = m_panel2->palette();
    orange.setColor(QPalette::Window, QColor(255, 165, 0));
    m_panel2->setPalette(orange);
    auto* p2 = new QVBoxLayout(m_panel2);
    p2->setContentsMargins(2, 2, 2, 2);
    m_speedPost = new QToolButton(m_panel2);
    m_speedPost->setObjectName(QStringLiteral("SpeedPost"));
    m_speedPost->setCheckable(true);
    m_speedPost->setAutoRaise(true);
    m_speedPost->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    p2->addWidget(m_speedPost, 0, Qt::AlignCenter);
    connect(m_speedPost, &QToolButton::clicked, this, &TMainForm::SpeedPostClick);
    // The panel stays hidden until Timer2Timer finds new mail.
    m_panel2->hide();
    panelLayout->addWidget(m_panel2);
}

void TMainForm::registerMenuItems()
{
    ShellRegistry& registry = m_context->registry();
    registry.setMenuHandler(MenuItems::Prihlasenie, [this] { LoginLoop(); });
    registry.setMenuHandler(MenuItems::Registracia, [this] { RegistrationFromMenu(); });
    registry.setMenuHandler(MenuItems::PripojitZnova, [this] { m_keeper->PripojitZnova(); });
    registry.setMenuHandler(MenuItems::Nastavenia, [this] { TNastavenia::Show(*m_context, this); });
    registry.setMenuHandler(MenuItems::Rozlozit, [this] { mdiArea()->tileSubWindows(); });
    registry.setMenuHandler(MenuItems::Kaskadovo, [this] { mdiArea()->cascadeSubWindows(); });
    // The frame lines the minimised windows up along its bottom by itself.
    registry.setMenuHandler(MenuItems::MinimalizujVsetko, [this] {
        for (QMdiSubWindow* window : mdiArea()->subWindowList())
            window->showMinimized();
    });
    registry.setMenuHandler(MenuItems::OPrograme, [this] { AboutBox(); });
    registry.setMenuHandler(MenuItems::Koniec, [this] { close(); });
}

// If the first show came before the features were installed, firstActivation could not open the
// chat, so it is opened here; otherwise firstActivation will do it.
void TMainForm::start()
{
    // Features installed after the first paint were not there to open the chat with the frame.
    if (m_activated)
        openChat();
    m_context->session().activate();
}

void TMainForm::openChat()
{
    // An unregistered chat returns without setting m_chatOpened, so a later call can still open
    // it.
    if (m_chatOpened || !m_context->activities().isRegistered(ActivityId::Chat))
        return;
    m_chatOpened = true;
    m_context->activities().open(ActivityId::Chat);
}

QMdiArea* TMainForm::mdiArea() const { return m_land; }
QWidget* TMainForm::landArea() const { return m_land->viewport(); }
QRect TMainForm::pictureRect() const { return m_land->pictureRect(); }

void TMainForm::setMainMenu(QMenuBar* menu)
{
    setMenuBar(menu);
}

void TMainForm::registerAction(const QString& name, QAction* action)
{
    m_actions.insert(name, action);
}

QAction* TMainForm::namedAction(const QString& name) const
{
    return m_actions.value(name);
}

void TMainForm::LoginLoop()
{
    m_login->LoginLoop();
}

void TMainForm::RegistrationFromMenu()
{
    if (m_login->RegistrationForm())
        setWindowTitle(QStringLiteral("Zorvan - registrujem do systému ..."));
}

void TMainForm::AboutBox()
{
    TAboutBox box(this);
    m_context->prompts().exec(box);
}

void TMainForm::BringUp(QMdiSubWindow* window)
{
    ActivityRegistry::BringUp(window);
}

void TMainForm::setStatusPanel(int panel, const QString& text)
{
    // An index outside 0 to 2 is ignored here, and statusPanel answers an empty string for it.
    if (panel >= 0 && panel < 3)
        m_status[panel]->setText(text);
}

QString TMainForm::statusPanel(int panel) const
{
    return panel >= 0 && panel < 3 ? m_status[panel]->text() : QString();
}

bool TMainForm::playSound(const QString& file)
{
    // Sound names come from the server: like picture names they stay inside the data directory.
    const QString path = SafePathInside(m_context->ProgramDir(), file);
    // An empty path means the name was rejected: nothing plays and the caller gets false.
    if (path.isEmpty())
        return false;
    m_sound->play(path);
    return true;
}

QString TMainForm::soundFile() const
{
    return m_sound->file();
}

void TMainForm::stopSound()
{
    m_sound->stop();
}

bool TMainForm::soundPlaying() const
{
    return m_sound->isOpen();
}

// A sound target stops looping and stops. A window target is minimised or closed, unless it is an
// activity window already closing; widgets that are not activity windows are always put away. The
// target is cleared in every case.
void TMainForm::putAwayAutoCloseTarget()
{
    if (m_autoCloseSound) {
        m_sound->setLooping(false);
        m_sound->stop();
    } else if (m_autoCloseWindow) {
        auto* child = qobject_cast<TBasicChild*>(m_autoCloseWindow.data());
        if (!child || !child->isClosing()) {
            if (m_autoCloseMinimise)
                m_autoCloseWindow->showMinimized();
            else
                m_autoCloseWindow->close();
        }
    }
    m_autoCloseWindow.clear();
    m_autoCloseSound = false;
}

void TMainForm::setAutoClose(QWidget* window, qint16 seconds, bool minimiseOnPutAway)
{
    // The running countdown stops first, so it cannot fire while the target changes.
    m_timer4.stop();
    // Putting the window just ordered away again would undo the command itself.
    if (m_autoCloseSound || m_autoCloseWindow != window)
        putAwayAutoCloseTarget();
    // qint16 seconds give at most 32767000 ms, which fits in an int.
    m_timer4.setInterval(int(seconds) * 1000);
    // Seconds of 0 cancel the countdown: setAutoClose(w, 5) followed by setAutoClose(w, 0) leaves
    // w open with no target, because the same window is not put away.
    if (seconds == 0) {
        m_autoCloseWindow.clear();
        return;
    }
    m_autoCloseWindow = window;
    m_autoCloseSound = false;
    m_autoCloseMinimise = minimiseOnPutAway;
    m_timer4.start();
}

void TMainForm::setAutoCloseSound(qint16 seconds)
{
    m_timer4.stop();
    // A window target is put away, but a sound target already running keeps playing under the new
    // countdown.
    if (!m_autoCloseSound)
        putAwayAutoCloseTarget();
    m_timer4.setInterval(int(seconds) * 1000);
    // Seconds of 0 end the loop but let the current playback finish.
    if (seconds == 0) {
        m_autoCloseSound = false;
        m_sound->setLooping(false);
        return;
    }
    m_autoCloseWindow.clear();
    m_autoCloseSound = true;
    m_sound->setLooping(true);
    m_timer4.start();
}

void TMainForm::postTick()
{
    // The tick runs from the event queue, never inside the timer's own slot: Qt does not fire a
    // timer again while its slot runs, so a dialog a handler opens would stop the session. From
    // the queue, every modal loop keeps receiving the timer and runs the next ticks itself.
    if (m_tickPosted)
        return;
    // At most one tick waits in the queue at a time.
    m_tickPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag clears before the tick runs, so a modal loop opened inside the tick can
            // post and run the next tick.
            m_tickPosted = false;
            Timer1Timer();
        },
        Qt::QueuedConnection);
}

void TMainForm::startTimers()
{
    m_timer1.start();
    m_timer2.start();
    m_timer3.start();
}

void TMainForm::Timer1Timer()
{
    m_context->session().tick();
    // While a close waits for the queue to empty, the first tick that finds the queue empty calls
    // close again, and closeEvent reruns the sequence.
    if (m_closeWhenDrained && m_context->session().sendQueue().isEmpty())
        close();
}

void TMainForm::Timer2Timer()
{
    // m_panel2 is null until completeWindow has run.
    if (!m_panel2 || !m_context->NewMail || !m_context->activities().exists(ActivityId::Mail))
        return;
    m_panel2->show();
    // Toggling every 500 ms makes the button blink while mail waits.
    m_speedPost->setEnabled(!m_speedPost->isEnabled());
}

void TMainForm::Timer3Timer()
{
    // The flag is set once per 60 seconds; restartTimer3 starts the minute again.
    m_context->ChatBeepDue = true;
}

void TMainForm::restartTimer3()
{
    m_timer3.start();
}

void TMainForm::Timer4Timer()
{
    // On expiry the target is closed, never minimised as putAwayAutoCloseTarget may do; a sound
    // target stops only if it is still open.
    if (m_autoCloseSound) {
        m_sound->setLooping(false);
        if (m_sound->isOpen())
            m_sound->stop();
    } else if (m_autoCloseWindow) {
        auto* child = qobject_cast<TBasicChild*>(m_autoCloseWindow.data());
        if (!child || !child->isClosing())
            m_autoCloseWindow->close();
    }
    // Stopping the timer and setting its interval to 0 make each armed auto-close fire only once.
    m_timer4.stop();
    m_timer4.setInterval(0);
    m_autoCloseWindow.clear();
    m_autoCloseSound = false;
}

void TMainForm::stopTimers()
{
    m_timer1.stop();
    m_timer2.stop();
    m_timer3.stop();
    m_timer4.stop();
}

void TMainForm::SpeedPostClick()
{
    m_context->activities().open(ActivityId::Mail);
    hideMailIndicator();
}

void TMainForm::hideMailIndicator()
{
    m_context->NewMail = false;
    if (!m_panel2)
        return;
    m_panel2->hide();
    // Blinking may have left the button disabled, so it is enabled again and unchecked for the
    // next mail.
    m_speedPost->setEnabled(true);
    m_speedPost->setChecked(false);
}

void TMainForm::applyPanelWidth(int width)
{
    // The width is kept so that resizeEvent can apply it again later.
    m_panelWidth = width;
    const int total = m_splitter->width() - m_splitter->handleWidth();
    // For example, a 1000-pixel splitter with a 5-pixel handle and width 250 gets sizes 745 and
    // 250. A splitter not wider than the width only resizes the panel.
    if (total > width)
        m_splitter->setSizes({total - width, width});
    else
        m_panel1->resize(width, m_panel1->height());
}

void TMainForm::PageControl1Change(int index)
{
    // An index outside 0 to 2, such as -1 from a tab widget with no current tab, changes nothing.
    if (index < 0 || index > 2)
        return;
    applyPanelWidth(kPanelWidths[index]);
}

int TMainForm::sidePanelWidth() const
{
    return m_panel1->width();
}

void TMainForm::keepChildrenInside()
{
    const QSize free = m_land->viewport()->size();
    for (QMdiSubWindow* w : m_land->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* child = qobject_cast<TBasicChild*>(w)) {
            // Activity windows keep themselves inside. Other sub-windows move only when visible
            // and neither minimised nor maximised, and only if KeepInside changed their rectangle.
            child->keepInside();
        } else if (w->isVisible() && !w->isMinimized() && !w->isMaximized()) {
            const QRect kept = KeepInside(w->geometry(), free);
            if (kept != w->geometry())
                w->setGeometry(kept);
        }
    }
}

void TMainForm::onLandResized()
{
    // While everything is closing, resizes neither notify navigation nor move windows.
    if (m_context->ClosingAll)
        return;
    Q_EMIT landResized();
    if (m_activated)
        keepChildrenInside();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // After the first show, the remembered panel width is applied again whenever the splitter has
    // given the panel another size.
    if (m_activated && m_splitter->sizes().value(1) != m_panelWidth)
        applyPanelWidth(m_panelWidth);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_activated)
        firstActivation();
}

void TMainForm::firstActivation()
{
    m_activated = true;
    setWindowTitle(QStringLiteral("Hľadám server Zorvanu ..."));
    // Without a window manager (kiosk displays) the maximise request alone does nothing.
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    applyPanelWidth(m_panelWidth);
    openChat();
}

bool TMainForm::closeSequence()
{
    ClientContext& ctx = *m_context;
    // The loop stops as soon as ClosingAll turns false. Windows are closed newest first, skipping
    // the chat and those already closing.
    ctx.ClosingAll = true;
    TBasicChild* chat = ctx.activities().window(ActivityId::Chat);
    const QList<QMdiSubWindow*> children = m_land->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = children.size() - 1; i >= 0 && ctx.ClosingAll; --i) {
        QMdiSubWindow* w = children.at(i);
        if (w == chat)
            continue;
        if (auto* child = qobject_cast<TBasicChild*>(w); child && child->isClosing())
            continue;
        w->close();
    }
    if (!ctx.ClosingAll)
        return false; // a window refused; the program goes on
    // Without a session there is nothing to send, and the window may close at once.
    if (!ctx.session().hasSession())
        return true;
    // Queued packets go out first: Timer1Timer closes again once the queue is empty.
    if (!ctx.session().sendQueue().isEmpty()) {
        m_closeWhenDrained = true;
        return false;
    }
    // The chat closes last, only after every other window has closed and the queue is empty.
    if (chat && !chat->isClosing())
        chat->close();
    // The logout goes out whether or not a chat window was open; ending without it would leave
    // the member logged in on the server.
    if (ctx.loggedIn()) {
        ctx.QueuePacket(Msg::Odhlas);
        ctx.MemberNumber = -1;
        Q_EMIT ctx.memberChanged();
        // The Odhlas must drain first, so this close is refused and the drained-queue close runs
        // the sequence again.
        m_closeWhenDrained = true;
        return false;
    }
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Once the sequence has let the window go, m_ended makes any later close accept at once
    // without running it again.
    if (m_ended || closeSequence()) {
        m_ended = true;
        stopTimers();
        event->accept();
        Q_EMIT ended();
        return;
    }
    event->ignore();
}

} // namespace zorvan
