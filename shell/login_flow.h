#pragma once
// Login and registration: the gate dialog, the loop the main window runs after connecting and
// after a logout, and the registration form with its checks.

#include <QObject>
#include <QPointer>

class QWidget;

namespace zorvan {

class ClientContext;
class TPravidlaF;
class TPrihlasDlg;
class TRegist;

class LoginFlow : public QObject
{
    Q_OBJECT
public:
    // window: the main window, whose caption tells the login state.
    LoginFlow(ClientContext& context, QWidget* window);
    ~LoginFlow() override;

    // Shows the gate; on "Otvor bránu" queues Prihlas. Returns the dialog's result (0 when
    // "version.dat" could not be written).
    int LoginDialog();
    void LoginLoop();
    // True when a Regist request was queued. While the form is already open it is only brought
    // to the front (false): what the member typed stays.
    bool RegistrationForm();
    bool loginLoopRunning() const { return m_loopRunning; }

    // The login name and password this run last sent, kept in memory only, to log in again by
    // itself after the connection was lost.
    bool hasCredentials() const { return !m_keptName.isEmpty(); }
    void forgetCredentials();
    // Queues Prihlas with the kept name and password; false when there are none.
    bool autoLogin();
    // An automatic login was sent and not yet answered.
    bool autoLoginPending() const { return m_autoLoginPending; }
    // The member submitted the gate while the connection was down; nothing reached the server.
    bool loginUnsent() const { return m_loginUnsent; }
    void loginAnswered() { m_autoLoginPending = false; }
    bool registrationRunning() const { return m_registRunning; }
    // The member chose "Už bežííím": a reconnect does not bring the gate back; the menu does.
    bool stayedOffline() const { return m_stayedOffline; }

    // Made on first use.
    TPrihlasDlg& prihlasDlg();
    TRegist& regist();
    TPravidlaF& pravidlaF();

private:
    void setCaption(const QString& text);
    bool writeVersion(QByteArray& version);
    // Raises the open gate, form or rules dialog; false when none is open.
    bool bringForwardOpen();

    ClientContext& m_context;
    QPointer<QWidget> m_window;
    TPrihlasDlg* m_prihlas = nullptr;
    TRegist* m_regist = nullptr;
    TPravidlaF* m_pravidla = nullptr;
    void keepCredentials();

    QByteArray m_keptName;
    QByteArray m_keptPassword;
    bool m_autoLoginPending = false;
    bool m_loginUnsent = false;
    bool m_loopRunning = false;
    bool m_registRunning = false;
    bool m_stayedOffline = false;
};

} // namespace zorvan
