// The three roads to the module editor in the real client: the "Zorvan Creator" menu item and the
// server's remote command 70 (over loopback from the test peer) give the one editor with its
// inspector; a remote close of a changed module asks to save.

#include "creator_install.h"
#include "t_edu_creator.h"
#include "t_obj_insp.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "shell/navigation/main_menu.h"
#include "shell/navigation/navigation.h"
#include "shell/shell_registry.h"
#include "tests/support/client_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan;

namespace {

QByteArray remotePayload(qint16 command, qint16 seconds, QRect pct = {})
{
    PayloadWriter w;
    w.WriteInt16(command).WriteFixedStr({}, 255).WriteInt16(seconds);
    w.WriteInt32(pct.left()).WriteInt32(pct.top()).WriteInt32(pct.right() + 1).WriteInt32(pct.bottom() + 1);
    w.WriteInt32(0);
    return w.take();
}

// The client as the program builds it, with navigation and the creator installed.
struct Client : zorvan::test::ClientFixture
{
    Client() : ClientFixture(options()) {}
    ~Client() override
    {
        if (auto* e = editor())
            e->document().markSaved(e->document().header());
    }
    static Options options()
    {
        Options o;
        o.install = [](TMainForm& form) {
            Navigation::install(form);
            creator::install(form);
        };
        return o;
    }
    creator::TEduCreator* editor() { return ctx().activities().windowAs<creator::TEduCreator>(ActivityId::Creator); }
};

} // namespace

class TestCreatorRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void menuItemOpensTheOneEditor()
    {
        Client c;
        QVERIFY(c.ctx().registry().menuHandler(MenuItems::Creator)); // registered through the shell
        QAction* item = Navigation::of(*c.form)->menu().action(MainMenu::Creator);
        QVERIFY(item);
        QCOMPARE(item->text().remove(QLatin1Char('&')), QStringLiteral("Zorvan Creator"));
        item->trigger();
        creator::TEduCreator* e = c.editor();
        QVERIFY(e);
        QVERIFY(e->isVisible());
        QVERIFY(e->inspector() && e->inspector()->isVisible());
        QCOMPARE(e->inspector()->mdiArea(), e->mdiArea());
        item->trigger();
        QCOMPARE(c.editor(), e);
        QCOMPARE(c.form->findChildren<creator::TObjInsp*>().size(), 1);
        QVERIFY(c.prompts.shown().isEmpty());
    }

    void remoteCommand70OpensPlacesAndCloses()
    {
        Client c;
        QVERIFY(c.connect());
        QVERIFY(c.deliver(Msg::Remote, 0, remotePayload(ActivityId::Creator, 0, QRect(QPoint(30, 5), QPoint(89, 79)))));
        QPointer<creator::TEduCreator> e = c.editor();
        QVERIFY(e);
        QVERIFY(e->inspector());
        const QSize area = c.form->landArea()->size();
        QCOMPARE(e->geometry().topLeft(), QPoint(30 * area.width() / 100, 5 * area.height() / 100));
        QCOMPARE(e->inspector()->shownObject(), creator::kPageId);

        // A changed module is not thrown away by the server's close: the member is asked.
        e->document().dropObject(creator::ObjectClass::Label, creator::kPageId, {10, 10});
        c.prompts.planDialog(QStringLiteral("SaveQuestion"), QMessageBox::Cancel);
        QVERIFY(c.deliver(Msg::Remote, 0, remotePayload(ActivityId::Creator, -5)));
        QVERIFY(c.prompts.dialogs().contains(QStringLiteral("SaveQuestion")));
        QVERIFY(c.editor());
        c.prompts.planDialog(QStringLiteral("SaveQuestion"), QMessageBox::No);
        QPointer<creator::TObjInsp> insp = e->inspector();
        QVERIFY(c.deliver(Msg::Remote, 0, remotePayload(ActivityId::Creator, -5)));
        QVERIFY(!c.ctx().activities().exists(ActivityId::Creator));
        QTRY_VERIFY(!e && !insp);
    }
};

QTEST_MAIN(TestCreatorRoads)
#include "tst_creator_roads.moc"
