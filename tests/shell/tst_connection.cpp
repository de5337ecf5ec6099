// Losing the server and getting it back, on real bytes against the test peer: what the member
// sees, that windows and local files stay, the growing pauses, the automatic login with this
// run's name and password, the fall-back to the gate, and a match ended as interrupted.

#include "community/community_install.h"
#include "games/framework/games_install.h"
#include "games/gomoku/gomoku_install.h"
#include "games/gomoku/t_piskvorky.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/activity_registry.h"
#include "shell/connection_keeper.h"
#include "shell/login_flow.h"
#include "shell/main_form.h"
#include "shell/prihlas_dlg.h"
#include "tests/games/framework/game_client.h"
#include "tests/support/real_prompts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QtTest>

using namespace zorvan;
using zorvan::test::GameClient;
using zorvan::test::ModalDriver;
using zorvan::test::waitUntil;

namespace {

// A client logged in through the gate as "jano" / "tajne", so this run knows the password.
struct Client : GameClient
{
    Client()
    {
        community::install(ctx());
        games::install(ctx());
        gomoku::install(ctx());
    }

    bool logInThroughGate()
    {
        prompts.planDialogFill("TPrihlasDlg", [](QDialog& d) {
            auto& dlg = static_cast<TPrihlasDlg&>(d);
            dlg.Meno()->setText("jano");
            dlg.Heslo()->setText("tajne");
            dlg.done(TPrihlasDlg::LogIn);
        });
        if (!connect() || !pump([&] { return !peer.packetsOfType(Msg::Prihlas).isEmpty(); }))
            return false;
        return deliver(Msg::PrihlasOk, 7, record("Jano").bytes()) && ctx().loggedIn();
    }

    ConnectionKeeper& keeper() { return form->connectionKeeper(); }

    // The peer closes this client's connection; true once the client noticed.
    bool loseConnection()
    {
        peer.disconnectClient(peer.clientCount() - 1);
        return waitUntil([&] { return keeper().offline(); });
    }

    // Waits until the client is connected again and sent a login on the newest connection.
    bool loginOnNewConnection(int connections)
    {
        return peer.waitForClients(connections, 8000) && pump([&] {
            return !peer.packetsOfType(Msg::Prihlas, connections - 1).isEmpty();
        }, 8000);
    }

    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QByteArray loginName(const Packet& prihlas)
{
    PayloadReader r(prihlas.payload);
    QByteArray name;
    r.ReadFixedStr(10, name);
    return name;
}

QByteArray loginPassword(const Packet& prihlas)
{
    PayloadReader r(prihlas.payload);
    QByteArray name, password;
    r.ReadFixedStr(10, name);
    r.ReadFixedStr(10, password);
    return password;
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT
private slots:
    void pausesGrowToAMinute();
    void lossKeepsWindowsAndFilesThenLogsInAgain();
    void refusedAutomaticLoginShowsTheGate();
    void retriesWhileServerIsAwayAndMenuTriesAtOnce();
    void matchEndsAsInterruptedWithoutSending();
    void requestsWhileOfflineAreDroppedAndTold();
    void memberWhoStayedOfflineGetsTheGateAgain();
    void gateStaysOpenAcrossAReconnect_data();
    void gateStaysOpenAcrossAReconnect();
};

void TestConnection::pausesGrowToAMinute()
{
    const int expected[] = {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(ConnectionKeeper::pauseMs(i), expected[i]);
    QCOMPARE(ConnectionKeeper::pauseMs(1000), 60000);
}

void TestConnection::lossKeepsWindowsAndFilesThenLogsInAgain()
{
    Client c;
    QVERIFY(c.logInThroughGate());
    QCOMPARE(c.prompts.dialogs().count("TPrihlasDlg"), 1);

    // Mail arrives and is cached, the mail window is open.
    c.ctx().activities().open(ActivityId::Mail);
    QVERIFY(c.ctx().activities().exists(ActivityId::Mail));
    PayloadWriter mail;
    mail.WriteInt32(0);
    mail.WriteStr(QByteArray("%IEva\x01      ") + "    2" + "05.03.2024 09:00:00" + "Ahoj");
    mail.WriteStr("ako sa mas");
    QVERIFY(c.deliver(Msg::PostaSukr, 7, mail.take()));
    const QString privateFile = QDir(c.ctx().nickDir()).filePath("postic.dat");
    const QByteArray cached = Client::fileBytes(privateFile);
    QVERIFY(!cached.isEmpty());
    const int windows = int(c.form->mdiArea()->subWindowList().size());

    QVERIFY(c.loseConnection());
    QCOMPARE(c.form->windowTitle(), QStringLiteral("Spojenie so serverom sa prerušilo"));
    QCOMPARE(c.form->statusPanel(0), QStringLiteral("Spojenie so serverom sa prerušilo"));
    QCOMPARE(int(c.form->mdiArea()->subWindowList().size()), windows);
    QVERIFY(c.ctx().activities().exists(ActivityId::Mail));
    QCOMPARE(Client::fileBytes(privateFile), cached);
    QCOMPARE(c.keeper().retryTimer().interval(), 1000);

    // The peer still listens: after the first pause the client is back and logs in by itself.
    QVERIFY(c.loginOnNewConnection(2));
    const Packet again = c.peer.packetsOfType(Msg::Prihlas, 1).first();
    QCOMPARE(loginName(again), QByteArray("JANO"));
    QCOMPARE(loginPassword(again), QByteArray("TAJNE"));
    QCOMPARE(again.member(), -1);
    QCOMPARE(c.prompts.dialogs().count("TPrihlasDlg"), 1); // nobody was asked
    QCOMPARE(c.form->windowTitle(), QStringLiteral("Zorvan - prihlasujem do systému ..."));
    QVERIFY(!c.keeper().offline());

    c.peer.send(Msg::PrihlasOk, 7, 300, Client::record("Jano").bytes(), 1);
    QVERIFY(c.pump([&] { return c.ctx().loggedIn(); }));
    QCOMPARE(c.form->windowTitle(), QStringLiteral("Zorvan - Vitaj Jano"));
    QVERIFY(c.ctx().activities().exists(ActivityId::Mail));
    QCOMPARE(Client::fileBytes(privateFile), cached);
    // The password is not written anywhere in the data directory.
    const QStringList files = QDir(c.dataDir).entryList(QDir::Files);
    for (const QString& f : files)
        QVERIFY2(!Client::fileBytes(QDir(c.dataDir).filePath(f)).contains("TAJNE"), qPrintable(f));
}

void TestConnection::refusedAutomaticLoginShowsTheGate()
{
    Client c;
    QVERIFY(c.logInThroughGate());
    QVERIFY(c.loseConnection());
    QVERIFY(c.loginOnNewConnection(2));
    QVERIFY(c.form->loginFlow().autoLoginPending());
    c.prompts.planDialog("TPrihlasDlg", TPrihlasDlg::Leave);
    c.peer.send(Msg::PrihlasFail, 0, 301, {}, 1);
    QVERIFY(c.pump([&] { return c.prompts.dialogs().count("TPrihlasDlg") == 2; }));
    QVERIFY(!c.form->loginFlow().hasCredentials());
    QVERIFY(!c.ctx().loggedIn());
    // Losing the connection again now asks instead of using the refused password.
    QVERIFY(c.loseConnection());
    c.prompts.planDialog("TPrihlasDlg", TPrihlasDlg::Leave);
    QVERIFY(c.peer.waitForClients(3, 8000));
    QVERIFY(waitUntil([&] { return c.prompts.dialogs().count("TPrihlasDlg") == 3; }, 8000));
    QVERIFY(c.peer.packetsOfType(Msg::Prihlas, 2).isEmpty());
}

void TestConnection::retriesWhileServerIsAwayAndMenuTriesAtOnce()
{
    Client c;
    QVERIFY(c.logInThroughGate());
    c.peer.stopListening();
    QVERIFY(c.loseConnection());
    // First attempt after 1 s fails; the next pause is longer, and nobody is shown an error.
    QVERIFY(waitUntil([&] { return c.keeper().attempts() >= 1; }, 4000));
    QCOMPARE(c.keeper().retryTimer().interval(), 2000);
    QVERIFY(c.prompts.shown().isEmpty());
    QCOMPARE(c.form->windowTitle(), QStringLiteral("Spojenie so serverom sa prerušilo"));

    QVERIFY(c.peer.listenAgain());
    QAction* menu = new QAction(c.form.get());
    QObject::connect(menu, &QAction::triggered, [&] { c.ctx().registry().menuHandler(MenuItems::PripojitZnova)(); });
    menu->trigger();
    // At once: well before the 2 s pause is over.
    QVERIFY(c.peer.waitForClients(2, 1500));
    QVERIFY(c.loginOnNewConnection(2));
}

void TestConnection::matchEndsAsInterruptedWithoutSending()
{
    Client c;
    QVERIFY(c.logInThroughGate());
    auto* game = c.startMatch<TPiskvorky>(0, 1, 517, true, "Peter");
    QVERIFY(game);
    QVERIFY(game->match().playing());
    QVERIFY(c.roundTrip());
    const int sentBefore = int(c.peer.received().size());

    QVERIFY(c.loseConnection());
    QVERIFY(game->match().GameOver);
    QVERIFY(c.ctx().GameWindows.isEmpty());
    QCOMPARE(game->Label1()->text(), TPiskvor::interruptedText());
    QVERIFY(c.form->mdiArea()->subWindowList().contains(game));
    // Closing it now neither asks about giving up nor reports anything.
    game->close();
    QVERIFY(!c.prompts.shown().contains(QStringLiteral("Vzdávaš sa ?")));
    QVERIFY(c.loginOnNewConnection(2));
    for (const auto& r : c.peer.received().mid(sentBefore))
        QVERIFY2(r.packet.type() == Msg::Prihlas, MessageName(r.packet.type()));
}

void TestConnection::requestsWhileOfflineAreDroppedAndTold()
{
    Client c;
    QVERIFY(c.logInThroughGate());
    c.peer.stopListening();
    QVERIFY(c.loseConnection());
    c.ctx().QueuePacket(Msg::Chat, "x");
    c.ctx().QueuePacket(Msg::Chat, "y");
    QVERIFY(c.ctx().session().sendQueue().isEmpty());
    QVERIFY(waitUntil([&] { return c.prompts.wasShown(ConnectionKeeper::droppedText()); }));
    QCOMPARE(c.prompts.shown().count(ConnectionKeeper::droppedText()), 1);
}

void TestConnection::memberWhoStayedOfflineGetsTheGateAgain()
{
    Client c;
    c.prompts.planDialog("TPrihlasDlg", TPrihlasDlg::Leave);
    QVERIFY(c.connect());
    QVERIFY(c.loseConnection());
    QVERIFY(c.peer.waitForClients(2, 8000));
    QVERIFY(waitUntil([&] { return c.prompts.dialogs().count("TPrihlasDlg") == 2; }, 8000));
    QVERIFY(c.peer.packetsOfType(Msg::Prihlas).isEmpty());
}

// The server closes a connection that has not logged in for a while, so a pupil still typing at
// the gate loses it under the open dialog and the client gets it back. Whether the member submits
// after that or while still off line, the login goes out on the new connection only, once, and
// the member gets in.
void TestConnection::gateStaysOpenAcrossAReconnect_data()
{
    QTest::addColumn<bool>("submitOffline");
    QTest::newRow("submitted after the reconnect") << false;
    QTest::newRow("submitted while off line") << true;
}

void TestConnection::gateStaysOpenAcrossAReconnect()
{
    QFETCH(bool, submitOffline);
    Client c;
    c.prompts.real = true;
    c.prompts.realDialogs = {QStringLiteral("TPrihlasDlg")};
    c.form->startTimers();

    int gates = 0;
    bool reconnectedUnderGate = false;
    ModalDriver driver;
    driver.act = [&](QWidget* modal, int) {
        auto* gate = qobject_cast<TPrihlasDlg*>(modal);
        if (!gate)
            return true; // a message box
        if (++gates > 1)
            return true; // the gate again would mean the member has to type once more
        gate->Meno()->setText("jano");
        gate->Heslo()->setText("tajne");
        if (submitOffline)
            c.peer.stopListening();
        c.peer.disconnectClient(0);
        if (!waitUntil([&] { return c.keeper().offline(); }))
            return true;
        if (!submitOffline)
            reconnectedUnderGate = c.peer.waitForClients(2, 8000) &&
                                   waitUntil([&] { return !c.keeper().offline(); }, 8000) && gate->isVisible();
        gate->done(TPrihlasDlg::LogIn);
        // The gate is one dialog shown again and again: let the driver see it if it comes back.
        gate->setProperty("zorvanDriven", false);
        if (submitOffline)
            QTimer::singleShot(300, &c.peer, [&] { c.peer.listenAgain(); });
        return false;
    };
    c.form->start();
    QVERIFY(waitUntil([&] { return !c.peer.packetsOfType(Msg::Prihlas, 1).isEmpty(); }, 15000));
    QCOMPARE(gates, 1);
    QCOMPARE(c.prompts.realRuns(), 1);
    if (!submitOffline)
        QVERIFY(reconnectedUnderGate);
    const Packet prihlas = c.peer.packetsOfType(Msg::Prihlas, 1).first();
    QCOMPARE(loginName(prihlas), QByteArray("JANO"));
    QCOMPARE(loginPassword(prihlas), QByteArray("TAJNE"));
    QVERIFY(c.peer.packetsOfType(Msg::Prihlas, 0).isEmpty());
    QVERIFY(!c.prompts.wasShown(ConnectionKeeper::droppedText()));

    c.peer.send(Msg::PrihlasOk, 7, -1, Client::record("Jano").bytes(), 1);
    QVERIFY(waitUntil([&] { return c.ctx().loggedIn(); }));
    QCOMPARE(c.form->windowTitle(), QStringLiteral("Zorvan - Vitaj Jano"));
    QTest::qWait(300);
    QCOMPARE(c.peer.packetsOfType(Msg::Prihlas, 1).size(), 1);
    QCOMPARE(gates, 1);
    c.form->stopTimers();
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
