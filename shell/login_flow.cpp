/*
 * Drives login and registration against the client context: the gate writes the typed name and
 * password, together with the version bytes, into the member record and queues Prihlas, while the
 * registration form checks the input, shows the rules and queues Regist. The name and password
 * last sent stay in memory so that autoLogin can send Prihlas again after a reconnect. LoginLoop
 * and RegistrationForm each keep a running flag, reset on every return by a scoped rollback, and a
 * call that finds a flag set only raises the open dialog. The three dialogs are made on first use
 * as children of the main window.
 */
#include "login_flow.h"

#include "activity_registry.h"
#include "client_context.h"
#include "pravidla_f.h"
#include "prihlas_dlg.h"
#include "prompts.h"
#include "regist.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/text_helpers.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace zorvan {

// As a QObject child of the main window, the flow is deleted together with that window.
LoginFlow::LoginFlow(ClientContext& context, QWidget* window)
    : QObject(window), m_context(context), m_window(window)
{
}

// The dialogs are made when first shown: the frame comes up without waiting for them.
TPrihlasDlg& LoginFlow::prihlasDlg()
{
    // The dialog gets the main window as its parent, so Qt frees it with that window.
    if (!m_prihlas)
        m_prihlas = new TPrihlasDlg(m_window);
    return *m_prihlas;
}

TRegist& LoginFlow::regist()
{
    if (!m_regist)
        m_regist = new TRegist(m_window);
    return *m_regist;
}

TPravidlaF& LoginFlow::pravidlaF()
{
    if (!m_pravidla)
        m_pravidla = new TPravidlaF(m_window);
    return *m_pravidla;
}

LoginFlow::~LoginFlow() = default;

void LoginFlow::setCaption(const QString& text)
{
    if (m_window)
        m_window->setWindowTitle(text);
}

// Shows WriteVersionFile's error, or a fixed text when that error is empty, and answers false so
// that the caller sends nothing.
bool LoginFlow::writeVersion(QByteArray& version)
{
    QString error;
    if (WriteVersionFile(m_context.ProgramDir(), &version, &error))
        return true;
    m_context.prompts().message(error.isEmpty() ? QStringLiteral("Nepodarilo sa zapísať súbor \"version.dat\"")
                                                : error);
    return false;
}

int LoginFlow::LoginDialog()
{
    // prepare() runs before every exec, so each showing of the gate starts from its prepared
    // state.
    prihlasDlg().prepare();
    const int result = m_context.prompts().exec(prihlasDlg());
    // Any result other than LogIn, such as Leave, Register or a cancel, goes back to the caller
    // untouched, and nothing is queued.
    if (result != TPrihlasDlg::LogIn)
        return result;
    MemberRecord& record = m_context.MemberRecord;
    // The name and password are converted to cp1250 and then upper-cased, so the record always
    // holds the upper-case form of what was typed.
    record.setText(MemberRecord::LoginName, upperCp1250(toCp1250(m_prihlas->Meno()->text())));
    record.setText(MemberRecord::Password, upperCp1250(toCp1250(m_prihlas->Heslo()->text())));
    QByteArray version;
    // A failed version write answers 0, which LoginLoop treats as "leave the loop".
    if (!writeVersion(version))
        return 0;
    record.setText(MemberRecord::FullName, version);
    // The gate may have stayed open while the connection was lost: a request sent now is dropped,
    // and the login goes out by itself once the connection stands again.
    const bool offline = !m_context.session().isConnected();
    m_context.QueuePacket(Msg::Prihlas, record.loginPayload());
    keepCredentials();
    // This must follow keepCredentials, because keepCredentials calls forgetCredentials, which
    // resets m_loginUnsent.
    m_loginUnsent = offline;
    return result;
}

void LoginFlow::keepCredentials()
{
    // Clearing first also drops any pending auto-login and unsent flags; callers set those flags
    // again after this call.
    forgetCredentials();
    m_keptName = m_context.MemberRecord.text(MemberRecord::LoginName);
    m_keptPassword = m_context.MemberRecord.text(MemberRecord::Password);
}

void LoginFlow::forgetCredentials()
{
    // The old password bytes are overwritten with zeros before the array is emptied.
    m_keptPassword.fill('\0');
    m_keptPassword.clear();
    m_keptName.clear();
    m_autoLoginPending = false;
    m_loginUnsent = false;
}

bool LoginFlow::autoLogin()
{
    if (!hasCredentials())
        return false;
    QByteArray version;
    QString error;
    // Unlike LoginDialog, a failed version write here shows no message; the caller only gets
    // false.
    if (!WriteVersionFile(m_context.ProgramDir(), &version, &error))
        return false;
    MemberRecord& record = m_context.MemberRecord;
    record.setText(MemberRecord::LoginName, m_keptName);
    record.setText(MemberRecord::Password, m_keptPassword);
    record.setText(MemberRecord::FullName, version);
    m_context.QueuePacket(Msg::Prihlas, record.loginPayload());
    // Marks the Prihlas as pending until loginAnswered() is called, and clears loginUnsent because
    // this request was queued now.
    m_autoLoginPending = true;
    m_loginUnsent = false;
    setCaption(QStringLiteral("Zorvan - prihlasujem do systému ..."));
    return true;
}

bool LoginFlow::bringForwardOpen()
{
    // The form sits on top of the gate when both are open.
    for (QDialog* dialog : {static_cast<QDialog*>(m_pravidla), static_cast<QDialog*>(m_regist),
                            static_cast<QDialog*>(m_prihlas)}) {
        if (dialog && dialog->isVisible()) {
            dialog->raise();
            dialog->activateWindow();
            return true;
        }
    }
    return false;
}

void LoginFlow::LoginLoop()
{
    // A message that asks for the gate while the loop already shows it (a second PrihlasFail, an
    // Odhlas), or while the member fills in the registration form, must not clear what is being
    // typed nor run a dialog a second time: the open one comes forward.
    if (m_loopRunning || m_registRunning) {
        bringForwardOpen();
        return;
    }
    const QScopedValueRollback<bool> running(m_loopRunning, true);
    m_stayedOffline = false;
    // A member who is still logged in is logged out first: Odhlas is queued, the mail and puzzle
    // windows close, MemberNumber becomes -1 and listeners hear of the change.
    if (m_context.loggedIn()) {
        m_context.QueuePacket(Msg::Odhlas);
        m_context.activities().close(ActivityId::Mail);
        m_context.activities().close(ActivityId::Puzzles);
        m_context.MemberNumber = -1;
        Q_EMIT m_context.memberChanged();
    }
    setCaption(QStringLiteral("Zorvan - Nové prihlásenie"));
    // LogIn and Leave end the loop. Register opens the form and ends the loop only when a Regist
    // was queued, so a cancelled form brings the gate back. Any other result, including 0 from a
    // failed version write, ends the loop.
    for (;;) {
        const int result = LoginDialog();
        if (result == TPrihlasDlg::LogIn) {
            setCaption(QStringLiteral("Zorvan - prihlasujem do systému ..."));
            return;
        }
        if (result == TPrihlasDlg::Leave) {
            forgetCredentials();
            m_stayedOffline = true;
            m_context.prompts().message(QStringLiteral("Nabudúce nezabudni mešec zlata"));
            setCaption(QStringLiteral("Zorvan nedostupný, pohraj sa na vlastnom piesočku"));
            return;
        }
        if (result != TPrihlasDlg::Register)
            return;
        if (RegistrationForm()) {
            setCaption(QStringLiteral("Zorvan - registrujem do systému ..."));
            return;
        }
    }
}

bool LoginFlow::RegistrationForm()
{
    if (m_registRunning) {
        bringForwardOpen();
        return false;
    }
    const QScopedValueRollback<bool> running(m_registRunning, true);
    // MemberNumber -1 starts a blank registration record. -2 marks a Regist already sent, so the
    // record keeps the earlier input and the number goes back to -1. Any other number loads the
    // current record as it is.
    if (m_context.MemberNumber == -1)
        m_context.MemberRecord = MemberRecord::newRegistration();
    else if (m_context.MemberNumber == -2)
        m_context.MemberNumber = -1; // keep what was typed last time
    regist().loadFrom(m_context.MemberRecord);

    // Result 2 leaves at once. For any other result the input is checked. A clean input leaves
    // with its result. A problem is shown, and the form opens again with the typed text kept only
    // when the result was 1. Only result 1 goes on to the rules.
    int result = 2;
    for (;;) {
        result = m_context.prompts().exec(regist());
        if (result == 2)
            break;
        const QString problem = RegistrationProblem(m_regist->input());
        if (problem.isEmpty())
            break;
        m_context.prompts().message(problem);
        if (result != 1)
            break;
    }
    if (result != 1)
        return false;
    // Result 2 from the rules dialog declines, and nothing is sent.
    if (m_context.prompts().exec(pravidlaF()) == 2)
        return false;

    QByteArray version;
    if (!writeVersion(version))
        return false;
    m_regist->storeInto(m_context.MemberRecord, version);
    // The whole record goes out as the Regist payload, and keepCredentials then keeps the name and
    // password from that same record.
    m_context.QueuePacket(Msg::Regist, m_context.MemberRecord.bytes());
    keepCredentials();
    // -2 tells the next form to keep what was typed, in case this registration is refused.
    if (m_context.MemberNumber == -1)
        m_context.MemberNumber = -2;
    Q_EMIT m_context.memberChanged();
    return true;
}

} // namespace zorvan
