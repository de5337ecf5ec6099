// Which roads open the mail window and which of them ask the server for news, logged in or not.
// The real menu and land places are installed; the server is the test peer over loopback.

#include "assets/image_map.h"
#include "community/community_install.h"
#include "community/posta.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "shell/navigation/main_menu.h"
#include "shell/navigation/navigation.h"
#include "tests/support/client_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <QtTest>

using namespace zorvan;

namespace {

QByteArray remotePayload(qint16 command, qint16 seconds)
{
    PayloadWriter w;
    w.WriteInt16(command).WriteFixedStr({}, 255).WriteInt16(seconds);
    w.WriteInt32(0).WriteInt32(0).WriteInt32(50).WriteInt32(50).WriteInt32(0);
    return w.take();
}

// A header: folder letter, sender padded to 10, face in 5, time, subject.
QByteArray header(char letter, const QByteArray& sender, const QByteArray& subject)
{
    return QByteArray("%") + letter + (sender + '\x01' + QByteArray(9, ' ')).left(10) + "    2" +
           "05.03.2024 09:00:00" + subject;
}

QByteArray update(const QList<QByteArray>& lines)
{
    PayloadWriter w;
    w.WriteInt32(0);
    for (const QByteArray& l : lines)
        w.WriteStr(l);
    return w.take();
}

struct Client : zorvan::test::ClientFixture
{
    Navigation* nav;

    Client()
        : ClientFixture(Options{{1000, 700}, 0, {}, {}, [](TMainForm& f) {
                                    Navigation::install(f);
                                    community::install(f);
                                }}),
          nav(Navigation::of(*form))
    {
    }
    // Posta requests the peer has once everything queued so far has reached it.
    qsizetype postaRequests() { return roundTrip() ? peer.packetsOfType(Msg::Posta).size() : -1; }
    TPosta* mail() { return ctx().activities().windowAs<TPosta>(ActivityId::Mail); }
    bool closeMail()
    {
        ctx().activities().close(ActivityId::Mail);
        return pump([this] { return !mail(); });
    }
};

} // namespace

class TestMailRoads : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Logged out, every road opens the mail; only the menu item and the post office ask.
    void roadsWhileLoggedOut()
    {
        Client c;
        QVERIFY(c.connect());
        QVERIFY(!c.ctx().loggedIn());

        // A message creates the window for its answer and asks nothing.
        QVERIFY(c.deliver(Msg::Posta, -1, update({header('F', "Ivan", "Verejna"), "telo"})));
        QVERIFY(c.mail());
        QCOMPARE(c.mail()->list(2)->topLevelItemCount(), 1);
        QCOMPARE(c.postaRequests(), 0);
        QVERIFY(c.closeMail());

        // The menu item opens and asks with the window's size word and checksum.
        QAction* item = c.nav->menu().action(MainMenu::Posta);
        QVERIFY(item);
        item->trigger();
        QVERIFY(c.mail());
        QCOMPARE(c.postaRequests(), 1);
        PayloadWriter expected;
        expected.WriteInt32(c.mail()->sizeWord()).WriteInt32(c.mail()->checksum());
        QCOMPARE(c.peer.packetsOfType(Msg::Posta).first().payload, expected.bytes());

        // The post office on the land brings the open window up and asks again.
        c.nav->placeActivated(ImageMap::Posta);
        QCOMPARE(c.postaRequests(), 2);

        // The mail button, an open through the registry and a bring-up ask nothing.
        c.form->SpeedPostClick();
        c.ctx().activities().open(ActivityId::Mail);
        c.mail()->showMinimized();
        ActivityRegistry::BringUp(c.mail());
        QCOMPARE(c.postaRequests(), 2);

        // Remote command 36 opens it as the mail button does.
        QVERIFY(c.closeMail());
        QVERIFY(c.deliver(Msg::Remote, -1, remotePayload(ActivityId::Mail, 0)));
        QVERIFY(c.mail());
        QCOMPARE(c.postaRequests(), 2);

        // PostaSukr creates the window too; NovaPosta opens it and answers its notice.
        QVERIFY(c.closeMail());
        QVERIFY(c.deliver(Msg::PostaSukr, -1, update({header('I', "Eva", "Ahoj"), "telo"})));
        QVERIFY(c.mail());
        QCOMPARE(c.mail()->list(3)->topLevelItemCount(), 1);
        QCOMPARE(c.postaRequests(), 2);
        QVERIFY(c.closeMail());
        QVERIFY(c.deliver(Msg::NovaPosta, -1));
        QVERIFY(c.mail());
        QCOMPARE(c.postaRequests(), 3);
    }

    // Opened before the login, the window takes the member's own mail once the login is accepted.
    void loginBringsOwnMail()
    {
        Client c;
        QVERIFY(c.connect());
        QDir(c.dataDir).mkpath(QStringLiteral("Jano"));
        QFile file(QDir(c.dataDir).filePath(QStringLiteral("Jano/postic.dat")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const QByteArray& line : {QByteArray("JANO"), header('I', "Peter", "Moja"), QByteArray("sukromne")})
            file.write(ScrambleText(line) + "\r\n");
        file.close();

        c.nav->menu().action(MainMenu::Posta)->trigger();
        QVERIFY(c.mail());
        QCOMPARE(c.mail()->list(3)->topLevelItemCount(), 0);
        QVERIFY(c.logIn("Jano"));
        QCOMPARE(c.mail()->list(3)->topLevelItemCount(), 1);
        QCOMPARE(c.mail()->list(3)->topLevelItem(0)->text(1), QStringLiteral("Moja"));
    }
};

QTEST_MAIN(TestMailRoads)
#include "test_mail_roads.moc"
