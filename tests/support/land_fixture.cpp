/*
 * Implements the LandFixture and LandMember helpers: an in-process LocalServer, with each member a
 * ClientFixture aimed at its port. Registration and login go through planned dialog fills that
 * click through the gate, the registration form and the rules. registerMember and logIn start the
 * client and pump every member's Timer1 until a member number arrives, then clear the plans. pump
 * ticks only clients whose forms have not ended, and the destructor drops the members before the
 * server.
 */
#include "tests/support/land_fixture.h"

#include "shell/navigation/main_menu.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/t_sel_matb.h"
#include "shell/pravidla_f.h"
#include "shell/prihlas_dlg.h"
#include "shell/regist.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace zorvan::test {

LandMember::LandMember(quint16 port, const QString& loginName, const QString& nickName,
                       const std::function<void(TMainForm&)>& install, const QString& portalBase)
    : ClientFixture(Options{{1280, 1024}, port, portalBase, {}, install}),
      login(loginName), nick(nickName), password(QStringLiteral("heslo-") + loginName)
{
}

void LandMember::planRegistration(int schoolYearIndex)
{
    prompts.planDialogFill(QStringLiteral("TPrihlasDlg"), [](QDialog& d) {
        // The gate's registration button leads on to the TRegist form planned next.
        QTest::mouseClick(static_cast<TPrihlasDlg&>(d).RegistBtn(), Qt::LeftButton);
    });
    prompts.planDialogFill(QStringLiteral("TRegist"), [this, schoolYearIndex](QDialog& d) {
        auto& f = static_cast<TRegist&>(d);
        QTest::keyClicks(f.EdiLogin(), login);
        QTest::keyClicks(f.EdiHeslo(), password);
        QTest::keyClicks(f.EdiCheckHeslo(), password);
        QTest::keyClicks(f.EdiNick(), nick);
        // The school year is chosen by its combo-box index, 6 unless the caller passes another.
        f.CmbRocnik()->setCurrentIndex(schoolYearIndex);
        QTest::mouseClick(f.BtnOdosli(), Qt::LeftButton);
    });
    prompts.planDialogFill(QStringLiteral("TPravidlaF"), [](QDialog& d) {
        QPushButton* yes = buttonWithText(d, QStringLiteral("Súhlasím"));
        // QVERIFY returns only from this lambda, so a missing button does not stop the caller on
        // its own.
        QVERIFY(yes);
        QTest::mouseClick(yes, Qt::LeftButton);
    });
}

void LandMember::planLogin()
{
    prompts.planDialogFill(QStringLiteral("TPrihlasDlg"), [this](QDialog& d) {
        auto& g = static_cast<TPrihlasDlg&>(d);
        QTest::keyClicks(g.Meno(), login);
        QTest::keyClicks(g.Heslo(), password);
        QTest::mouseClick(g.OKBtn(), Qt::LeftButton);
    });
}

void chooseInSelector(QDialog& dialog, const QString& caption)
{
    dialog.show();
    QListWidget* list = static_cast<TSelMatb&>(dialog).list();
    const auto found = list->findItems(caption, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(caption));
    const QPoint at = list->visualItemRect(found.first()).center();
    // A single click selects the entry first, then the double click opens it, as a member does.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QAction* LandMember::menu(MenuItems::Item item)
{
    Navigation* nav = Navigation::of(*form);
    return nav ? nav->menu().action(item) : nullptr;
}

server::ServerOptions LandFixture::defaultOptions()
{
    server::ServerOptions options;
    // 1000 hashing iterations keep registrations fast; the coin always returns true.
    options.passwordIterations = 1000;
    options.coin = [] { return true; };
    return options;
}

LandFixture::LandFixture(server::ServerOptions options)
    : m_server(std::make_unique<server::LocalServer>(std::move(options)))
{
    // Closing a member's last window must not quit the test application.
    QApplication::setQuitOnLastWindowClosed(false);
}

LandFixture::~LandFixture()
{
    // Clients go first so that their goodbyes find the server still there.
    m_members.clear();
    // By now the member clients are already gone, so the server is released last.
    m_server.reset();
}

bool LandFixture::start(const QString& databasePath)
{
    QString error;
    if (!m_server->openDatabase(databasePath, &error)) {
        qWarning("land database: %s", qPrintable(error));
        return false;
    }
    // Port 0 lets the system choose a port; the 0 that listen returns on failure makes start
    // return false.
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    return m_port != 0;
}

void LandFixture::remove(LandMember& member)
{
    for (auto it = m_members.begin(); it != m_members.end(); ++it)
        if (it->get() == &member) {
            // Erasing the unique_ptr destroys that member's client.
            m_members.erase(it);
            return;
        }
}

bool LandFixture::pump(const std::function<bool()>& pred, int timeoutMs)
{
    return waitUntil(
        [&] {
            for (const auto& m : m_members)
                if (m->form && !m->form->hasEnded())
                    m->form->Timer1Timer();
            return pred();
        },
        timeoutMs);
}

void LandFixture::settle(int ms)
{
    // The predicate never holds, so the pump runs for the full ms.
    pump([] { return false; }, ms);
}

bool LandFixture::registerMember(LandMember& member)
{
    member.planRegistration();
    member.form->start();
    const bool in = pump([&] { return member.ctx().MemberNumber > 0; });
    // Clearing the plans keeps them from filling dialogs that open later.
    member.prompts.clear();
    return in;
}

bool LandFixture::logIn(LandMember& member)
{
    member.planLogin();
    member.form->start();
    const bool in = pump([&] { return member.ctx().MemberNumber > 0; });
    member.prompts.clear();
    return in;
}

} // namespace zorvan::test
