// Losing the server and getting it back, on real bytes against the test peer: what the member
// sees, that windows and local files stay, the growing pauses, the automatic login with this
// run's name and password, the fall-back to the gate, a match ended as interrupted, the roads
// tried after the settings were saved, letters that never left, groups and news after a return,
// a member who stays off line, a first connection that fails, and mail during a modal form.

#include "community/chat_window.h"
#include "community/community_install.h"
#include "community/mail_outbox.h"
#include "community/new_prisp.h"
#include "community/posta.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "games/gomoku/gomoku_install.h"
#include "games/gomoku/t_piskvorky.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "shell/activity_registry.h"
#include "shell/connection_keeper.h"
#include "shell/login_flow.h"
#include "shell/main_form.h"
#include "shell/prihlas_dlg.h"
#include "shell/shell_routes.h"
#include "tests/games/framework/game_client.h"
#include "tests/support/real_prompts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>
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

    // Everything queued so far has reached the peer on the newest connection.
    bool roundTripLatest()
    {
        return sendAll() && peer.roundTrip([this] { form->Timer1Timer(); }, peer.clientCount() - 1);
    }

    // The peer takes the member in on connection `connection`.
    bool acceptLogin(int connection)
    {
        peer.send(Msg::PrihlasOk, 7, 300, record("Jano").bytes(), connection);
        return pump([&] { return ctx().loggedIn(); });
    }

    TPosta* openMail(int folder)
    {
        auto* mail = qobject_cast<TPosta*>(ctx().activities().open(ActivityId::Mail));
        if (mail)
            mail->Sanon()->setCurrentIndex(folder);
        return mail;
    }

    // "Nová správa" in the mail window, confirmed with this subject.
    void writeLetter(TPosta* mail, const QString& subject)
    {
        prompts.planDialog(QStringLiteral("TNewPrisp"), QDialog::Accepted, [subject](QDialog& d) {
            auto& p = static_cast<TNewPrisp&>(d);
            p.Edit2->setText(QStringLiteral("Peter"));
            p.Edit1->setText(subject);
            p.Memo1->setPlainText(QStringLiteral("Ahoj Peter"));
        });
        mail->SpeedNewClick();
    }

    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QByteArray str(const QByteArray& text)
{
    PayloadWriter w;
    w.WriteStr(text);
    return w.take();
}

QByteArray chatLine(const QByteArray& text)
{
    PayloadWriter w;
    w.WriteStr(text).WriteDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, 30))).WriteInt16(5);
    return w.take();
}

QStringList subjects(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.append(list->topLevelItem(i)->text(1));
    return out;
}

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
    void matchWaitsThenEndsAsInterruptedWithoutSending();
    void matchWaitRunsOut();
    void requestsWhileOfflineAreDroppedAndTold();
    void memberWhoStayedOfflineIsNotAskedAgain();
    void fallbackHostAfterSavingSettings_data();
    void fallbackHostAfterSavingSettings();
    void letterThatDidNotLeaveIsNotFiledAsSent_data();
    void letterThatDidNotLeaveIsNotFiledAsSent();
    void flappingServerGetsGrowingPausesAndTheLoginSurvives();
    void groupsAndForumNewsAfterAReturn();
    void clientStartedBeforeTheServerConnectsOnceItListens();
    void privateMailDuringTheNewSchoolYearFormIsSaved();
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
    // The refused password is not used again: the member chose to stay off line, so the next
    // connection neither logs in nor asks.
    QVERIFY(c.loseConnection());
    QVERIFY(c.peer.waitForClients(3, 8000));
    QVERIFY(waitUntil([&] { return !c.keeper().offline(); }, 8000));
    QVERIFY(c.roundTripLatest());
    QVERIFY(c.peer.packetsOfType(Msg::Prihlas, 2).isEmpty());
    QCOMPARE(c.prompts.dialogs().count("TPrihlasDlg"), 2);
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

void TestConnection::matchWaitsThenEndsAsInterruptedWithoutSending()
{
    Client c;
    QVERIFY(c.logInThroughGate());
    auto* game = c.startMatch<TPiskvorky>(0, 1, 517, true, "Peter");
    QVERIFY(game);
    QVERIFY(game->match().playing());
    QVERIFY(c.roundTrip());
    const int sentBefore = int(c.peer.received().size());

    // The server may hold the match: the window waits with its clocks standing.
    QVERIFY(c.loseConnection());
    QVERIFY(!game->match().GameOver);
    QVERIFY(game->waitsForResume());
    QCOMPARE(game->StatusLabel()->text(), TPiskvor::waitingText());
    QVERIFY(c.ctx().GameWindows.contains(game));
    const qint32 clock = game->match().Clock[1];
    game->Timer1Timer();
    QCOMPARE(game->match().Clock[1], clock);

    // Logged in again, and the match list comes without the match's start: it was not held.
    QVERIFY(c.loginOnNewConnection(2));
    QVERIFY(c.acceptLogin(1));
    QVERIFY(!game->match().GameOver);
    c.peer.send(Msg::Suboje, 7, 301, {}, 1);
    QVERIFY(c.pump([&] { return game->match().GameOver; }));
    QVERIFY(c.ctx().GameWindows.isEmpty());
    QCOMPARE(game->Label1()->text(), TPiskvor::interruptedText());
    QVERIFY(c.form->mdiArea()->subWindowList().contains(game));
    // Closing it now neither asks about giving up nor reports anything.
    game->close();
    QVERIFY(!c.prompts.shown().contains(QStringLiteral("Vzdávaš sa ?")));
    QVERIFY(c.roundTripLatest());
    for (const auto& r : c.peer.received().mid(sentBefore))
        QVERIFY2(r.packet.type() == Msg::Prihlas || r.packet.type() == Msg::Ack, MessageName(r.packet.type()));
}

// No server comes back within the wait: the match ends as interrupted while still off line.
void TestConnection::matchWaitRunsOut()
{
    Client c;
    QVERIFY(c.logInThroughGate());
    GamesFeature::install(c.ctx()).resumeWaitSeconds = 1;
    auto* game = c.startMatch<TPiskvorky>(0, 1, 517, true, "Peter");
    QVERIFY(game);
    c.peer.stopListening();
    QVERIFY(c.loseConnection());
    QVERIFY(game->waitsForResume());
    QVERIFY(c.pump([&] { return game->match().GameOver; }, 4000));
    QCOMPARE(game->Label1()->text(), TPiskvor::interruptedText());
    QVERIFY(!game->waitsForResume());
    QVERIFY(c.prompts.shown().isEmpty());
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

// "Už bežííím": the server closes connections that do not log in, and the client reconnects;
// none of that brings the gate back. The menu does.
void TestConnection::memberWhoStayedOfflineIsNotAskedAgain()
{
    Client c;
    c.prompts.planDialog("TPrihlasDlg", TPrihlasDlg::Leave);
    QVERIFY(c.connect());
    for (int connections = 2; connections <= 3; ++connections) {
        QVERIFY(c.loseConnection());
        QVERIFY(c.peer.waitForClients(connections, 8000));
        QVERIFY(waitUntil([&] { return !c.keeper().offline(); }, 8000));
        QVERIFY(c.roundTripLatest());
        QCOMPARE(c.prompts.dialogs().count("TPrihlasDlg"), 1);
        QCOMPARE(c.form->windowTitle(), QStringLiteral("Zorvan nedostupný, pohraj sa na vlastnom piesočku"));
    }
    QVERIFY(c.peer.packetsOfType(Msg::Prihlas).isEmpty());

    c.prompts.planDialog("TPrihlasDlg", TPrihlasDlg::Leave);
    c.form->LoginLoop();
    QCOMPARE(c.prompts.dialogs().count("TPrihlasDlg"), 2);
}

// Started with --address 127.0.0.2 --server 127.0.0.1 while the server listens on 127.0.0.1 only:
// the second road works. Saving the settings keeps both roads for every later reconnect.
void TestConnection::fallbackHostAfterSavingSettings_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("reconnect by itself") << false;
    QTest::newRow("Pripojiť znova") << true;
}

void TestConnection::fallbackHostAfterSavingSettings()
{
    QFETCH(bool, byMenu);
    Client c;
    ProgramSettings s = c.ctx().settings();
    s.server.address = QStringLiteral("127.0.0.2");
    s.server.hostName = QStringLiteral("127.0.0.1");
    c.ctx().updateSettings(s);
    QVERIFY(c.logInThroughGate());
    QCOMPARE(c.ctx().session().currentHost(), QStringLiteral("127.0.0.1"));

    c.prompts.planDialog("TNastavenia", QDialog::Accepted);
    c.ctx().registry().menuHandler(MenuItems::Nastavenia)();
    QVERIFY(c.prompts.dialogs().contains("TNastavenia"));
    QCOMPARE(c.ctx().session().endpoint().address, QStringLiteral("127.0.0.2"));

    if (byMenu)
        c.peer.stopListening();
    QVERIFY(c.loseConnection());
    if (byMenu) {
        QVERIFY(waitUntil([&] { return c.keeper().attempts() >= 1; }, 8000));
        QVERIFY(c.peer.listenAgain());
        c.ctx().registry().menuHandler(MenuItems::PripojitZnova)();
    }
    QVERIFY(c.loginOnNewConnection(2));
    QCOMPARE(c.ctx().session().currentHost(), QStringLiteral("127.0.0.1"));
    QVERIFY(c.acceptLogin(1));
}

// A letter is filed in "Moja pošta" only once it is out. One written while off line, or queued
// when the connection went, waits in the outbox (told every time) and goes after the return.
void TestConnection::letterThatDidNotLeaveIsNotFiledAsSent_data()
{
    QTest::addColumn<bool>("writtenOffline");
    QTest::newRow("written while off line") << true;
    QTest::newRow("queued when the connection went") << false;
}

void TestConnection::letterThatDidNotLeaveIsNotFiledAsSent()
{
    QFETCH(bool, writtenOffline);
    Client c;
    QVERIFY(c.logInThroughGate());
    TPosta* mail = c.openMail(MailStore::kOwnFolder);
    QVERIFY(mail);
    MailOutbox* outbox = MailOutbox::of(c.ctx());
    QVERIFY(outbox);
    const QString privateFile = QDir(c.ctx().nickDir()).filePath("postic.dat");
    const QByteArray before = Client::fileBytes(privateFile);

    const QString told = writtenOffline ? MailOutbox::waitingText() : MailOutbox::lostText();
    if (writtenOffline) {
        c.peer.stopListening();
        QVERIFY(c.loseConnection());
        c.writeLetter(mail, "Prvy");
        QVERIFY(waitUntil([&] { return c.prompts.shown().count(told) == 1; }));
        c.writeLetter(mail, "Druhy");
        QVERIFY(waitUntil([&] { return c.prompts.shown().count(told) == 2; }));
    } else {
        // Handed over while connected; the connection goes before the tick sends them.
        c.writeLetter(mail, "Prvy");
        c.writeLetter(mail, "Druhy");
        QCOMPARE(c.ctx().session().sendQueue().size(), 2);
        c.peer.stopListening();
        QVERIFY(c.loseConnection());
        QVERIFY(waitUntil([&] { return c.prompts.wasShown(told); }));
    }
    QVERIFY(c.peer.packetsOfType(Msg::SetOdkaz).isEmpty());
    QCOMPARE(mail->list(MailStore::kOwnFolder)->topLevelItemCount(), 0);
    QCOMPARE(Client::fileBytes(privateFile), before);
    QCOMPARE(outbox->waiting(), 2);
    QVERIFY(QFile::exists(outbox->path()));

    QVERIFY(c.peer.listenAgain());
    QVERIFY(c.loginOnNewConnection(2));
    QVERIFY(c.roundTripLatest());
    QVERIFY(c.peer.packetsOfType(Msg::SetOdkaz).isEmpty()); // not before the member is in
    QVERIFY(c.acceptLogin(1));
    QVERIFY(c.pump([&] { return c.peer.packetsOfType(Msg::SetOdkaz, 1).size() == 2; }));
    QVERIFY(c.pump([&] { return mail->list(MailStore::kOwnFolder)->topLevelItemCount() == 2; }));
    QVERIFY(subjects(mail->list(MailStore::kOwnFolder)).contains(QStringLiteral("->Peter: Prvy")));
    QVERIFY(subjects(mail->list(MailStore::kOwnFolder)).contains(QStringLiteral("->Peter: Druhy")));
    QCOMPARE(outbox->waiting(), 0);
    QVERIFY(!QFile::exists(outbox->path()));
    QCOMPARE(c.peer.packetsOfType(Msg::SetOdkaz).size(), 2);
}

// A server that takes connections and closes them at once (full, or restarting): the pauses
// between attempts keep growing, and the member is still taken back in by the kept login.
void TestConnection::flappingServerGetsGrowingPausesAndTheLoginSurvives()
{
    Client c;
    QVERIFY(c.logInThroughGate());
    c.peer.setRefuseAtOnce(true);
    QVERIFY(c.loseConnection());
    QVERIFY(waitUntil([&] { return c.peer.connectTimes().size() >= 3; }, 10000));
    c.peer.setRefuseAtOnce(false);
    QVERIFY(c.loginOnNewConnection(4));
    const QList<qint64> at = c.peer.connectTimes();
    const qint64 first = at[2] - at[1], second = at[3] - at[2];
    QVERIFY2(first >= 1500 && second >= first + 1000, qPrintable(QStringLiteral("%1 %2").arg(first).arg(second)));

    const Packet again = c.peer.packetsOfType(Msg::Prihlas, 3).first();
    QCOMPARE(loginName(again), QByteArray("JANO"));
    QCOMPARE(loginPassword(again), QByteArray("TAJNE"));
    QCOMPARE(c.prompts.dialogs().count("TPrihlasDlg"), 1);
    QVERIFY(c.acceptLogin(3));
    QCOMPARE(c.form->windowTitle(), QStringLiteral("Zorvan - Vitaj Jano"));
}

// The server dropped the member's groups and mail-reader state with the old connection: after
// the return the client asks for both again, and what follows shows in the windows it kept.
void TestConnection::groupsAndForumNewsAfterAReturn()
{
    Client c;
    QVERIFY(c.logInThroughGate());
    auto* chat = qobject_cast<TChatD*>(c.ctx().activities().open(ActivityId::Chat));
    QVERIFY(chat);
    QVERIFY(c.deliver(Msg::ICQChannel, 7, str("\x01Sachisti")));
    QVERIFY(c.deliver(Msg::ICQChannel, 7, str("\x02Tajna")));
    QCOMPARE(chat->tabCount(), 3);
    TPosta* mail = c.openMail(2);
    QVERIFY(mail);
    QVERIFY(c.sendAll());
    c.peer.clearReceived();

    QVERIFY(c.loseConnection());
    QVERIFY(c.loginOnNewConnection(2));
    QVERIFY(c.acceptLogin(1));
    QVERIFY(c.pump([&] {
        return c.peer.packetsOfType(Msg::ICQChannel, 1).size() == 2 && !c.peer.packetsOfType(Msg::Posta, 1).isEmpty();
    }));
    QByteArray group;
    PayloadReader(c.peer.packetsOfType(Msg::ICQChannel, 1).at(0).payload).ReadStr(group);
    QCOMPARE(group, QByteArray("\x01Sachisti"));
    PayloadReader(c.peer.packetsOfType(Msg::ICQChannel, 1).at(1).payload).ReadStr(group);
    QCOMPARE(group, QByteArray("\x02Tajna"));

    c.peer.send(Msg::ICQChannel, 7, 301, str("\x01Sachisti"), 1);
    c.peer.send(Msg::ICQChannel, 7, 302, str("\x02Tajna"), 1);
    c.peer.send(Msg::Chat, 7, 303, chatLine("Sachisti\x05Peter: e4"), 1);
    PayloadWriter news;
    news.WriteInt32(0);
    news.WriteStr(QByteArray("%FEva\x01      ") + "    2" + "05.03.2026 09:31:00" + "Turnaj");
    news.WriteStr("v sobotu");
    c.peer.send(Msg::Posta, 7, 304, news.take(), 1);
    QVERIFY(c.pump([&] { return chat->model(1)->lineCount() == 1 && mail->list(2)->topLevelItemCount() == 1; }));
    QCOMPARE(chat->model(1)->line(0).text, QStringLiteral("Peter: e4"));
    QCOMPARE(subjects(mail->list(2)), QStringList{QStringLiteral("Turnaj")});
    // The server's answers to the rejoin opened no second tab.
    QCOMPARE(chat->tabCount(), 3);
}

// The server is down when the client starts: the member is told once, and the client keeps
// trying with growing pauses until it is up.
void TestConnection::clientStartedBeforeTheServerConnectsOnceItListens()
{
    Client c;
    c.peer.stopListening();
    c.form->start();
    QVERIFY(waitUntil([&] { return c.prompts.wasShown(TSession::connectionErrorText()); }));
    QVERIFY(waitUntil([&] { return c.keeper().attempts() >= 2; }, 8000));
    QCOMPARE(c.keeper().retryTimer().interval(), 4000);
    QVERIFY(c.peer.listenAgain());
    QVERIFY(c.peer.waitForClients(1, 8000));
    QVERIFY(waitUntil([&] { return c.prompts.dialogs().contains("TPrihlasDlg"); }));
    QCOMPARE(c.prompts.shown().count(TSession::connectionErrorText()), 1);
}

// Private mail the server sends while the member checks the data at the start of a school year
// (a real modal form, the session dispatching in its loop) lands in the nick folder.
void TestConnection::privateMailDuringTheNewSchoolYearFormIsSaved()
{
    Client c;
    QVERIFY(c.connect());
    c.prompts.real = true;
    c.form->startTimers();
    int formsSeen = 0;
    bool shownInForm = false;
    ModalDriver driver;
    driver.act = [&](QWidget* modal, int) {
        if (modal->objectName() != QStringLiteral("TRegist"))
            return true;
        ++formsSeen;
        PayloadWriter mail;
        mail.WriteInt32(0);
        mail.WriteStr(QByteArray("%IEva\x01      ") + "    2" + "05.03.2026 09:00:00" + "Ahoj");
        mail.WriteStr("ako sa mas");
        c.peer.send(Msg::PostaSukr, 7, -40, mail.take());
        shownInForm = waitUntil([&] {
            auto* w = c.ctx().activities().windowAs<TPosta>(ActivityId::Mail);
            return w && w->list(MailStore::kOwnFolder)->topLevelItemCount() == 1;
        });
        return true;
    };
    c.peer.send(Msg::PrihlasOk, 7, 300, Client::record("Jano", 42, 0, -7).bytes());
    QVERIFY(waitUntil([&] { return c.form->windowTitle() == QStringLiteral("Zorvan - Vitaj Jano"); }, 15000));
    c.form->stopTimers();
    QCOMPARE(formsSeen, 1);
    QVERIFY(shownInForm);
    QVERIFY(!c.prompts.wasShown(TPosta::saveFailedText()));
    const QByteArray stored = Client::fileBytes(QDir(c.ctx().nickDir()).filePath("postic.dat"));
    QVERIFY(stored.contains(ScrambleText("ako sa mas")));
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
