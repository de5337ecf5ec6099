// Which roads open the mail window and which of them ask the server for news, logged in or not.
// The real menu and land places are installed, the server is the test peer over loopback.

#include "community/community_install.h"
#include "community/posta.h"
#include "protocol/messages.h"
#include "protocol/member_record.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "shell/navigation/image_map.h"
#include "shell/navigation/main_menu.h"
#include "shell/navigation/navigation.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_peer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace zorvan;
using zorvan::test::ScriptedPrompts;
using zorvan::test::TestPeer;

namespace {

QByteArray remotePayload(qint16 command, qint16 seconds)
{
    PayloadWriter w;
    w.WriteInt16(command).WriteFixedStr({}, 255).WriteInt16(seconds);
    w.WriteInt32(0).WriteInt32(0).WriteInt32(50).WriteInt32(50).WriteInt32(0);
    return w.take();
}

QByteArray mailUpdate(const QByteArray& subject)
{
    PayloadWriter w;
    w.WriteInt32(0).WriteStr("%FIvan\x01         2" + QByteArray("05.03.2024 09:00:00") + subject).WriteStr("telo");
    return w.take();
}

} // namespace

class TestMailRoads : public QObject
{
    Q_OBJECT
private:
    struct Client
    {
        TestPeer peer;
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        std::unique_ptr<TMainForm> form;
        Navigation* nav = nullptr;

        Client()
        {
            ProgramSettings s;
            s.server.address = QStringLiteral("127.0.0.1");
            s.server.hostName = QStringLiteral("127.0.0.1");
            s.server.port = peer.port();
            s.dataDir = dir.path();
            form = std::make_unique<TMainForm>(s, prompts);
            nav = &Navigation::install(*form);
            community::install(*form);
            form->stopTimers();
            form->resize(1000, 700);
            form->show();
            form->start();
        }
        ClientContext& ctx() { return form->context(); }
        bool pump(const std::function<bool()>& done)
        {
            return zorvan::test::waitUntil(
                [&] {
                    form->Timer1Timer();
                    return done();
                },
                5000);
        }
        bool deliver(qint16 type, const QByteArray& payload)
        {
            const qsizetype before = peer.packetsOfType(Msg::Ack).size();
            peer.send(type, ctx().MemberNumber, 0, payload); // sequence 0: the client acknowledges
            return pump([&] { return peer.packetsOfType(Msg::Ack).size() > before; });
        }
        // Posta requests that reached the peer once everything queued so far has gone out
        // (a marker queued behind them arrives after them).
        qsizetype postaRequests()
        {
            const qsizetype markers = peer.packetsOfType(Msg::GetOdkaz).size();
            ctx().QueuePacket(Msg::GetOdkaz);
            if (!pump([&] { return peer.packetsOfType(Msg::GetOdkaz).size() > markers; }))
                return -1;
            return peer.packetsOfType(Msg::Posta).size();
        }
        TPosta* mail() { return ctx().activities().windowAs<TPosta>(ActivityId::Mail); }
        void closeMail()
        {
            ctx().activities().close(ActivityId::Mail);
            QTRY_VERIFY(!mail());
        }
    };

private Q_SLOTS:
    // Logged out, every road opens the mail; only the menu item and the post office ask.
    void roadsWhileLoggedOut()
    {
        Client c;
        QVERIFY(c.peer.waitForClients(1));
        QVERIFY(!c.ctx().loggedIn());

        // A message creates the window for its answer and asks nothing.
        QVERIFY(c.deliver(Msg::Posta, mailUpdate("Verejna")));
        QVERIFY(c.mail());
        QCOMPARE(c.mail()->list(2)->topLevelItemCount(), 1);
        QCOMPARE(c.postaRequests(), 0);
        c.closeMail();

        // The menu item opens and asks with the window's size word and checksum.
        QAction* item = c.nav->menu().action(MainMenu::Posta);
        QVERIFY(item);
        item->trigger();
        QVERIFY(c.mail());
        QCOMPARE(c.postaRequests(), 1);
        const QByteArray request = c.peer.packetsOfType(Msg::Posta).first().payload;
        PayloadWriter expected;
        expected.WriteInt32(c.mail()->sizeWord()).WriteInt32(c.mail()->checksum());
        QCOMPARE(request, expected.bytes());

        // The post office on the land: brings the open window up and asks again.
        c.nav->placeActivated(ImageMap::Posta);
        QCOMPARE(c.postaRequests(), 2);

        // The mail button, a bring-up through the registry and the window's own activation ask nothing.
        c.form->SpeedPostClick();
        c.ctx().activities().open(ActivityId::Mail);
        c.mail()->showMinimized();
        ActivityRegistry::BringUp(c.mail());
        QCOMPARE(c.postaRequests(), 2);

        // Remote command 36 opens it as the mail button does.
        c.closeMail();
        QVERIFY(c.deliver(Msg::Remote, remotePayload(ActivityId::Mail, 0)));
        QVERIFY(c.mail());
        QCOMPARE(c.postaRequests(), 2);

        // PostaSukr and NovaPosta create the window too; NovaPosta's notice is answered.
        c.closeMail();
        PayloadWriter own;
        own.WriteInt32(0).WriteStr("%IEva\x01          3" + QByteArray("05.03.2024 09:00:00") + "Ahoj");
        QVERIFY(c.deliver(Msg::PostaSukr, own.take()));
        QVERIFY(c.mail());
        QCOMPARE(c.mail()->list(3)->topLevelItemCount(), 1);
        QCOMPARE(c.postaRequests(), 2);
        c.closeMail();
        QVERIFY(c.deliver(Msg::NovaPosta, {}));
        QVERIFY(c.mail());
        QCOMPARE(c.postaRequests(), 3);
    }

    // Opened before the login, the window takes the member's own mail once the login is accepted.
    void loginBringsOwnMail()
    {
        Client c;
        QVERIFY(c.peer.waitForClients(1));
        QDir(c.dir.path()).mkpath(QStringLiteral("Jano"));
        QFile file(c.dir.filePath(QStringLiteral("Jano/postic.dat")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const QByteArray& line : {QByteArray("JANO"),
                                       QByteArray("%IPeter\x01        7") + "05.03.2024 09:00:00" + "Moja",
                                       QByteArray("sukromne")})
            file.write(ScrambleText(line) + "\r\n");
        file.close();

        c.nav->menu().action(MainMenu::Posta)->trigger();
        QVERIFY(c.mail());
        QCOMPARE(c.mail()->list(3)->topLevelItemCount(), 0);
        MemberRecord record;
        record.setText(MemberRecord::Nick, "Jano");
        c.peer.send(Msg::PrihlasOk, 41, 1, record.bytes());
        QVERIFY(c.pump([&] { return c.ctx().loggedIn(); }));
        QCOMPARE(c.mail()->list(3)->topLevelItemCount(), 1);
        QCOMPARE(c.mail()->list(3)->topLevelItem(0)->text(1), QStringLiteral("Moja"));
    }
};

QTEST_MAIN(TestMailRoads)
#include "test_mail_roads.moc"
