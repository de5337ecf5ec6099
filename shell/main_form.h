#pragma once
// The client's frame: the land picture with the activity windows over it, the side lists,
// the status line and the four timers. Message handling lives in ShellRoutes and the features'
// routes, not here.

#include "shell/client_context.h"

#include <QHash>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace zorvan {

class Alerts;
class ConnectionKeeper;
class LoginFlow;
class ShellRoutes;
class SoundPlayer;
class TLandArea;

// Names under which navigation registers the menu actions the shell switches on and off.
inline constexpr char kActionPrihlasenie[] = "Prihlasenie";
inline constexpr char kActionRegistracia[] = "Registracia";
inline constexpr char kActionModerator[] = "Moderator";

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // How much of the window the constructor builds. A program shows the frame first and lets
    // the land picture, the side lists and the features follow its first paint (completeWindow());
    // a test wants the whole window at once.
    enum class Assembly { Whole, FrameFirst };

    TMainForm(const ProgramSettings& settings, Prompts& prompts, QWidget* parent = nullptr,
              Assembly assembly = Assembly::Whole);
    ~TMainForm() override;

    ClientContext& context() { return *m_context; }

    // Connects to the server (127.0.0.1 first). Called once after the features are installed.
    // Adds what FrameFirst left out: the land picture and the side panel. Runs once.
    void completeWindow();
    void start();

    // --- for navigation -------------------------------------------------------------------
    QMdiArea* mdiArea() const;
    // The widget the land picture is drawn in (Image1); hot spots go here as child widgets.
    QWidget* landArea() const;
    // Where the 1020 x 797 picture lies inside landArea() (centred, may reach past its edges).
    QRect pictureRect() const;
    // Replaces the menu bar (a minimal one with "Koniec" is there until navigation installs its own).
    void setMainMenu(QMenuBar* menu);
    // Actions the shell enables or disables (kActionPrihlasenie, kActionRegistracia, kActionModerator).
    void registerAction(const QString& name, QAction* action);
    QAction* namedAction(const QString& name) const;
    LoginFlow& loginFlow() { return *m_login; }
    ConnectionKeeper& connectionKeeper() { return *m_keeper; }
    Alerts& alerts() { return *m_alerts; }
    void LoginLoop();
    // The menu's registration: the form, and the caption when it was sent.
    void RegistrationFromMenu();
    void AboutBox();
    void BringUp(QMdiSubWindow* window);

    // --- for the dispatcher and features ---------------------------------------------------
    void setStatusPanel(int panel, const QString& text);
    QString statusPanel(int panel) const;
    // The side panel's views of the context's lists (members(), history(), matches()).
    QTreeView* ListView1() const { return m_listClients; } // "Klienti"
    QTreeView* ListView2() const { return m_listHistory; } // "História"
    QTreeView* ListView3() const { return m_listMatches; } // "Súboje"
    // Sound file relative to ProgramDir; a name that would leave it (absolute, drive, "..") is not
    // played (false).
    bool playSound(const QString& file);
    QString soundFile() const;
    void stopSound();
    bool soundPlaying() const;
    // Auto-close: puts the previous target away, then makes window the target when seconds != 0.
    // Activity windows and the few top-level ones a remote command shows (the quiz).
    void setAutoClose(QWidget* window, qint16 seconds, bool minimiseOnPutAway = false);
    void setAutoCloseSound(qint16 seconds);
    QMdiSubWindow* autoCloseTarget() const { return qobject_cast<QMdiSubWindow*>(m_autoCloseWindow.data()); }
    QWidget* autoCloseWidget() const { return m_autoCloseWindow; }
    bool autoCloseIsSound() const { return m_autoCloseSound; }
    QTimer& timer4() { return m_timer4; }

    // --- timers and handlers (the QTimers only call these) ---------------------------------
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void restartTimer3();
    // Tests drive the timers by hand, or run them as the program does.
    void stopTimers();
    void startTimers();
    void PageControl1Change(int index);
    void SpeedPostClick();
    // The member has seen the new mail: stop the blinking button and hide it.
    void hideMailIndicator();
    int sidePanelWidth() const;
    QTabWidget* PageControl1() const { return m_pages; }
    QWidget* Panel2() const { return m_panel2; }

    bool CloseWhenDrained() const { return m_closeWhenDrained; }
    // True once the close sequence let the window go (the program ends).
    bool hasEnded() const { return m_ended; }
    // Keeps every child window inside the free area.
    void keepChildrenInside();

Q_SIGNALS:
    // The picture area changed size: navigation moves its hot spots.
    void landResized();
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFrame();
    void buildSidePanel();
    void openChat();
    // What the menu items of the window itself do: log in, register, arrange the windows, quit.
    void registerMenuItems();
    void postTick();
    void firstActivation();
    void putAwayAutoCloseTarget();
    bool closeSequence();
    void onLandResized();
    void applyPanelWidth(int width);

    std::unique_ptr<ClientContext> m_context;
    ShellRoutes* m_routes = nullptr;
    LoginFlow* m_login = nullptr;
    ConnectionKeeper* m_keeper = nullptr;
    Alerts* m_alerts = nullptr;
    SoundPlayer* m_sound = nullptr;
    TLandArea* m_land = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_panel1 = nullptr;
    QTabWidget* m_pages = nullptr;
    QTreeView* m_listClients = nullptr;
    QTreeView* m_listHistory = nullptr;
    QTreeView* m_listMatches = nullptr;
    QWidget* m_panel2 = nullptr;
    QToolButton* m_speedPost = nullptr;
    QLabel* m_status[3] = {};
    QHash<QString, QPointer<QAction>> m_actions;
    QTimer m_timer1, m_timer2, m_timer3, m_timer4;
    QPointer<QWidget> m_autoCloseWindow;
    bool m_autoCloseSound = false;
    bool m_autoCloseMinimise = false;
    bool m_activated = false;
    bool m_complete = false;
    bool m_chatOpened = false;
    bool m_resizeNudge = false;
    bool m_closeWhenDrained = false;
    bool m_ended = false;
    bool m_tickPosted = false;
    int m_panelWidth = 80;
};

} // namespace zorvan
