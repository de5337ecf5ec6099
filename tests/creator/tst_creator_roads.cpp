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
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_peer.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan;
using zorvan::test::ScriptedPrompts;
using zorvan::test::TestPeer;
using zorvan::test::waitUntil;

namespace {

QByteArray remotePayload(qint16 command, qint16 seconds, QRect pct = {})
{
    PayloadWriter w;
    w.WriteInt16(command).WriteFixedStr({}, 255).WriteInt16(seconds);
    w.WriteInt32(pct.left()).WriteInt32(pct.top()).WriteInt32(pct.right() + 1).WriteInt32(pct.bottom() + 1);
    w.WriteInt32(0);
    return w.take();
}

struct Client
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TestPeer peer;
    std::unique_ptr<TMainForm> form;

    Client()
    {
        ProgramSettings settings;
        settings.dataDir = dir.path();
        settings.server.address = QStringLiteral("127.0.0.1");
        settings.server.hostName = QStringLiteral("127.0.0.1");
        settings.server.port = peer.port();
        form = std::make_unique<TMainForm>(settings, prompts);
        form->stopTimers();
        Navigation::install(*form);
        creator::install(*form);
        form->resize(1280, 1024);
        form->show();
    }
    ~Client()
    {
        if (auto* e = editor())
            e->document().markSaved(e->document().header());
    }
    ClientContext& ctx() { return form->context(); }
    creator::TEduCreator* editor() { return ctx().activities().windowAs<creator::TEduCreator>(ActivityId::Creator); }

    bool connect()
    {
        form->start();
        return peer.waitForClients(1) && waitUntil([this] { return ctx().session().hasSession(); });
    }
    bool deliver(qint16 type, const QByteArray& payload)
    {
        const int before = ctx().session().BytesReceived();
        peer.send(type, 0, 1, payload);
        if (!waitUntil([&] { return ctx().session().BytesReceived() >= before + kHeaderSize + int(payload.size()); }))
            return false;
        form->Timer1Timer();
        return true;
    }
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
        QVERIFY(c.deliver(Msg::Remote, remotePayload(ActivityId::Creator, 0, QRect(QPoint(30, 5), QPoint(89, 79)))));
        QPointer<creator::TEduCreator> e = c.editor();
        QVERIFY(e);
        QVERIFY(e->inspector());
        const QSize area = c.form->landArea()->size();
        QCOMPARE(e->geometry().topLeft(), QPoint(30 * area.width() / 100, 5 * area.height() / 100));
        QCOMPARE(e->inspector()->shownObject(), creator::kPageId);

        // A changed module is not thrown away by the server's close: the member is asked.
        e->document().dropObject(creator::ObjectClass::Label, creator::kPageId, {10, 10});
        c.prompts.planDialog(QStringLiteral("SaveQuestion"), QMessageBox::Cancel);
        QVERIFY(c.deliver(Msg::Remote, remotePayload(ActivityId::Creator, -5)));
        QVERIFY(c.prompts.dialogs().contains(QStringLiteral("SaveQuestion")));
        QVERIFY(c.editor());
        c.prompts.planDialog(QStringLiteral("SaveQuestion"), QMessageBox::No);
        QPointer<creator::TObjInsp> insp = e->inspector();
        QVERIFY(c.deliver(Msg::Remote, remotePayload(ActivityId::Creator, -5)));
        QVERIFY(!c.ctx().activities().exists(ActivityId::Creator));
        QTRY_VERIFY(!e && !insp);
    }
};

QTEST_MAIN(TestCreatorRoads)
#include "tst_creator_roads.moc"
