// Alerts raised only while the client is not the active window, the settings dialog under
// "&Servis", and the list of ignored members: kept per member, editable, and its lines not shown.

#include "community/chat_window.h"
#include "community/community_install.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/activity_registry.h"
#include "shell/alerts.h"
#include "shell/main_form.h"
#include "shell/mute_list.h"
#include "shell/t_nastavenia.h"
#include "tests/support/client_fixture.h"
#include "tests/support/real_prompts.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTreeView>
#include <QtTest>

using namespace zorvan;
using zorvan::test::ClientFixture;

namespace {

// Builds a chat-line payload: the text, a timestamp at 9:minute on a fixed day, then the int16 5.
// Callers that deliver several lines in one run pass minutes 1 to 6 so that each line has its own
// time.
QByteArray chatLine(const QByteArray& text, int minute = 0)
{
    PayloadWriter w;
    w.WriteStr(text).WriteDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, minute))).WriteInt16(5);
    return w.take();
}

// Payload holding a single string, for messages whose whole body is one text, such as the
// important message or a match start.
QByteArray str(const QByteArray& text)
{
    PayloadWriter w;
    w.WriteStr(text);
    return w.take();
}

// Installs the community feature on the form, so the chat window and the ignored-member handling
// exist. Passing the same data directory to several Clients in turn, as
// ignoredMemberLinesAreNotShown does, shows what a later run reads back.
struct Client : ClientFixture
{
    explicit Client(const QString& data = {})
        : ClientFixture(Options{{1000, 700}, 0, {}, data, [](TMainForm& f) { community::install(f); }, true})
    {
    }
    TChatD* chat() { return ctx().activities().windowAs<TChatD>(ActivityId::Chat); }
    // Collects the text of every line in the given chat tab's model, in row order. Every test here
    // reads tab 0.
    QStringList lines(int tab = 0)
    {
        QStringList out;
        ChatModel* m = chat()->model(tab);
        for (int row = 0; row < m->lineCount(); ++row)
            out.append(m->line(row).text);
        return out;
    }
    // The mute file sits in the logged-in member's nick directory, so this path only means
    // something after logIn.
    QString muteFile() { return QDir(ctx().nickDir()).filePath(QString::fromLatin1(MuteList::kFileName)); }
};

} // namespace

class TestAlertsSettings : public QObject
{
    Q_OBJECT
private slots:
    void senderOfLines_data();
    void senderOfLines();
    void muteListFile();
    void alertsOnlyWhenInactive_data();
    void alertsOnlyWhenInactive();
    void switchedOffAlertsStayQuiet();
    void alertComesWhileTheBoxIsStillOpen();
    void ignoredMemberLinesAreNotShown();
    void settingsDialogKeepsWhatWasConfirmed();
    void settingsDialogRefusesBadPortal();
};

// Each row pairs a raw line with the sender MuteList::senderOf must return; an empty expected
// value means no sender. In a private line "A->B: ..." the sender is A. A cp1250 nick is returned
// byte for byte.
void TestAlertsSettings::senderOfLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("sender");
    QTest::newRow("public") << QByteArray("Peter: ahoj") << QByteArray("Peter");
    QTest::newRow("private") << QByteArray("Peter->Jano: ahoj") << QByteArray("Peter");
    QTest::newRow("no colon") << QByteArray("Peter ahoj") << QByteArray();
    QTest::newRow("colon first") << QByteArray(": ahoj") << QByteArray();
    QTest::newRow("too long for a nick") << QByteArray("Toto je veta: ahoj") << QByteArray();
    QTest::newRow("accented") << toCp1250(u"Ďuro: čau") << toCp1250(u"Ďuro");
}

void TestAlertsSettings::senderOfLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, sender);
    QCOMPARE(MuteList::senderOf(line), sender);
}

// Loading a path with no file gives an empty list, and add then reports whether the nick was taken
// in.
void TestAlertsSettings::muteListFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ignorovani.txt");
    MuteList list;
    list.load(path);
    QVERIFY(list.nicks().isEmpty());
    QVERIFY(list.add("Peter"));
    QVERIFY(!list.add("PETER")); // the same member in other letters
    QVERIFY(list.add(toCp1250(u"Ďuro")));
    QVERIFY(!list.add(""));
    // Refused like the empty nick; the reloaded list below contains neither of them.
    QVERIFY(!list.add("celkom dlhy nick"));
    QVERIFY(list.save());
    MuteList again;
    again.load(path);
    // The nicks come back in the order they were added, with their original capitals.
    QCOMPARE(again.nicks(), (QList<QByteArray>{"Peter", toCp1250(u"Ďuro")}));
    QVERIFY(again.contains("peter"));
    // remove and contains ignore case too, so "PeTeR" removes the entry stored as "Peter".
    QVERIFY(again.remove("PeTeR"));
    QVERIFY(!again.contains("Peter"));
    // No member, no file.
    MuteList none;
    // With an empty path the list still accepts nicks in memory; only save reports false.
    none.load(QString());
    QVERIFY(none.add("Eva"));
    QVERIFY(!none.save());
}

// Zlobko is ignored in every row: his lines, public or private, in the chat or a talk's tab,
// neither flash, play the alert nor beep as a chat line after a quiet while does.
void TestAlertsSettings::alertsOnlyWhenInactive_data()
{
    // calls: one flash and one sound when the window is inactive. beeps: the due chat beep fires
    // once.
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("calls");
    QTest::addColumn<bool>("beeps");
    QTest::newRow("private line") << int(Msg::ICQ) << chatLine("Peter->Jano: ahoj") << true << true;
    QTest::newRow("important message") << int(Msg::Message) << str("Server sa reštartuje") << true << false;
    QTest::newRow("new mail") << int(Msg::NovaPosta) << QByteArray() << true << false;
    QTest::newRow("match start") << int(Msg::SachIni) << str("\x01\x05\x00\x02\x00xPeter") << true << false;
    QTest::newRow("moderated task") << int(Msg::Moderator) << QByteArray(4, '\0') << true << false;
    // A public line beeps after a quiet while but never calls.
    QTest::newRow("public line") << int(Msg::Chat) << chatLine("Eva: ahoj") << false << true;
    QTest::newRow("ignored member's private line") << int(Msg::ICQ) << chatLine("Zlobko->Jano: ahoj") << false << false;
    QTest::newRow("ignored member's line in a talk")
        << int(Msg::ICQ) << chatLine(QByteArray("Trieda\x05ZLOBKO: ahoj")) << false << false;
    QTest::newRow("ignored member's public line") << int(Msg::Chat) << chatLine("Zlobko: ahoj") << false << false;
}

// Delivers the same payload three times. While active, nothing is raised. While inactive, exactly
// one flash and one sound for calling rows. Then, with the beep due, one beep or none.
void TestAlertsSettings::alertsOnlyWhenInactive()
{
    QFETCH(int, type);
    QFETCH(QByteArray, payload);
    QFETCH(bool, calls);
    QFETCH(bool, beeps);
    Client c;
    QVERIFY(c.logIn("Jano"));
    QVERIFY(c.ctx().muteList().add("Zlobko"));
    bool active = true;
    // isActive is a replaceable callback; capturing active by reference lets the test switch the
    // window's state between deliveries.
    c.form->alerts().isActive = [&] { return active; };
    QVERIFY(c.deliver(qint16(type), 7, payload));
    QCOMPARE(c.form->alerts().flashes(), 0);
    QCOMPARE(c.form->alerts().sounds(), 0);
    active = false;
    QVERIFY(c.deliver(qint16(type), 7, payload));
    // The counters add up over the whole run, so 1 here also proves the delivery while active
    // added nothing.
    QCOMPARE(c.form->alerts().flashes(), calls ? 1 : 0);
    QCOMPARE(c.form->alerts().sounds(), calls ? 1 : 0);
    // A public line is no reason to call the member.
    QVERIFY(c.deliver(Msg::Chat, 7, chatLine("Eva: ahoj")));
    QCOMPARE(c.form->alerts().flashes(), calls ? 1 : 0);

    // After a quiet while a chat line beeps once; an ignored member's line leaves the beep due.
    const int before = c.prompts.beeps();
    // Sets the due flag directly instead of waiting out a real quiet period.
    c.ctx().ChatBeepDue = true;
    QVERIFY(c.deliver(qint16(type), 7, payload));
    QCOMPARE(c.prompts.beeps() - before, beeps ? 1 : 0);
    // Only a beep clears the flag. For example, "match start" has beeps false, so ChatBeepDue
    // stays true after its delivery.
    QCOMPARE(c.ctx().ChatBeepDue, !beeps);
}

// The important message waits in a real modal box until the member comes back; the alert is what
// calls them, so it comes before the box, not after it was closed.
void TestAlertsSettings::alertComesWhileTheBoxIsStillOpen()
{
    // prompts.real shows the message box as a real modal dialog. The driver's act runs while that
    // box is open, records the counters and returns true. driver.finished() then counts the box as
    // done.
    Client c;
    QVERIFY(c.logIn("Jano"));
    c.form->alerts().isActive = [] { return false; };
    c.prompts.real = true;
    int flashesInBox = -1, soundsInBox = -1;
    zorvan::test::ModalDriver driver;
    driver.act = [&](QWidget*, int) {
        flashesInBox = c.form->alerts().flashes();
        soundsInBox = c.form->alerts().sounds();
        return true;
    };
    QVERIFY(c.deliver(Msg::Message, 7, str("O 5 minút sa server reštartuje")));
    QCOMPARE(driver.finished(), 1);
    // A count of 1 taken inside the box shows the alert was raised before the modal loop began.
    QCOMPARE(flashesInBox, 1);
    QCOMPARE(soundsInBox, 1);
}

// Flash and sound are separate switches. With alertFlash off, a private line still sounds once.
// With alertSound off as well, the sound count stays at 1.
void TestAlertsSettings::switchedOffAlertsStayQuiet()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    c.form->alerts().isActive = [] { return false; };
    c.ctx().alertFlash = false;
    QVERIFY(c.deliver(Msg::ICQ, 7, chatLine("Peter->Jano: ahoj")));
    QCOMPARE(c.form->alerts().flashes(), 0);
    QCOMPARE(c.form->alerts().sounds(), 1);
    c.ctx().alertSound = false;
    QVERIFY(c.deliver(Msg::ICQ, 7, chatLine("Peter->Jano: ahoj")));
    QCOMPARE(c.form->alerts().sounds(), 1);
    // An ignored member's private line raises nothing either.
    c.ctx().alertFlash = true;
    // Peter is muted while flash is back on. Flashes stay at 0, so the mute list wins over the
    // switch.
    c.ctx().muteList().add("Peter");
    QVERIFY(c.deliver(Msg::ICQ, 7, chatLine("Peter->Jano: ahoj")));
    QCOMPARE(c.form->alerts().flashes(), 0);
}

void TestAlertsSettings::ignoredMemberLinesAreNotShown()
{
    // One temporary directory holds the data for three runs: two by Jano, one by Eva.
    QTemporaryDir keep;
    const QString data = keep.filePath("data");
    {
        Client c(data);
        QVERIFY(c.logIn("Jano"));
        QVERIFY(c.chat());
        QVERIFY(c.deliver(Msg::Chat, 7, chatLine("Peter: ahoj", 1)));
        QVERIFY(c.deliver(Msg::Chat, 7, chatLine("Eva: dobry den", 2)));
        QVERIFY(c.deliver(Msg::Chat, 7, chatLine("Jano: ja som tu", 3)));
        QCOMPARE(c.lines().size(), 3);

        // Right-click on Peter's line offers to ignore him; on one's own line it does not.
        QTreeView* view = c.chat()->list(0);
        // Gives the view a size before the centers of rows' visualRects are used as click points.
        view->resize(400, 200);
        const int peterRow = c.lines().indexOf("Peter: ahoj");
        const int ownRow = c.lines().indexOf("Jano: ja som tu");
        QMenu* own = c.chat()->lineMenu(view, view->visualRect(c.chat()->model(0)->index(ownRow, 0)).center());
        // On the member's own line, lineMenu returns the chat's plain MenuKec, which has no ignore
        // entry.
        QCOMPARE(own, c.chat()->MenuKec());
        QMenu* menu = c.chat()->lineMenu(view, view->visualRect(c.chat()->model(0)->index(peterRow, 0)).center());
        // The action is found by its object name; its text carries the nick of the clicked line.
        QAction* ignore = menu->findChild<QAction*>("Ignorovat");
        QVERIFY(ignore);
        QCOMPARE(ignore->text(), QStringLiteral("&Ignorovať Peter"));
        ignore->trigger();

        // Triggering it also removes Peter's line that was already shown, not only lines that come
        // later.
        QCOMPARE(c.lines(), (QStringList{"Eva: dobry den", "Jano: ja som tu"}));
        QVERIFY(c.deliver(Msg::Chat, 7, chatLine("Peter: si tam?", 4)));
        // A private line with the nick in capitals is hidden as well.
        QVERIFY(c.deliver(Msg::ICQ, 7, chatLine("PETER->Jano: tajne", 5)));
        QVERIFY(c.deliver(Msg::Chat, 7, chatLine("Eva: ano", 6)));
        QCOMPARE(c.lines(), (QStringList{"Eva: dobry den", "Jano: ja som tu", "Eva: ano"}));
        QFile file(c.muteFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file stores one nick per line, each ending in CRLF.
        QCOMPARE(file.readAll(), QByteArray("Peter\r\n"));
    }
    // The next run of the same member keeps ignoring him; another member does not.
    {
        Client c(data);
        QVERIFY(c.logIn("Jano"));
        // A new run of the same member loads the list at login. Eva's run below sees none of it,
        // because each nick has its own directory.
        QVERIFY(c.ctx().muteList().contains("Peter"));
        QVERIFY(c.deliver(Msg::Chat, 7, chatLine("Peter: ahoj")));
        QVERIFY(c.lines().isEmpty());
    }
    {
        Client c(data);
        QVERIFY(c.logIn("Eva"));
        QVERIFY(!c.ctx().muteList().contains("Peter"));
    }
}

void TestAlertsSettings::settingsDialogKeepsWhatWasConfirmed()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    c.ctx().muteList().add("Peter");
    c.ctx().muteList().add("Fero");
    // The callback edits the dialog before it is accepted. It changes the address, host, port and
    // a portal without a trailing slash, turns sound off, removes row 0 (Peter) and adds Zuzka.
    c.prompts.planDialog("TNastavenia", QDialog::Accepted, [](QDialog& d) {
        auto& n = static_cast<TNastavenia&>(d);
        QCOMPARE(n.ListIgnor()->count(), 2);
        n.EdiAdresa()->setText("10.0.0.5");
        n.EdiServer()->setText("zorvan.example.sk");
        n.SpinPort()->setValue(2001);
        n.EdiPortal()->setText("https://zorvan.example.sk");
        // The clock's tick is on by default and goes with the sound.
        QVERIFY(n.ChkTikanie()->isChecked());
        QVERIFY(n.ChkTikanie()->isEnabled());
        n.ChkTikanie()->setChecked(false);
        n.ChkZvuk()->setChecked(false);
        // Unchecking sound disables the tick box, which was unchecked first; clockTick is then
        // saved as false.
        QVERIFY(!n.ChkTikanie()->isEnabled());
        n.ListIgnor()->setCurrentRow(0);
        QTest::mouseClick(n.BtnOdstranit(), Qt::LeftButton);
        QTest::keyClicks(n.EdiIgnor(), "Zuzka");
        QTest::mouseClick(n.BtnPridat(), Qt::LeftButton);
    });
    // Opens the dialog through the same handler the menu entry uses.
    c.ctx().registry().menuHandler(MenuItems::Nastavenia)();
    QVERIFY(c.prompts.dialogs().contains("TNastavenia"));

    QSettings ini(c.file("zorvan.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value("server/address").toString(), QStringLiteral("10.0.0.5"));
    QCOMPARE(ini.value("server/host").toString(), QStringLiteral("zorvan.example.sk"));
    QCOMPARE(ini.value("server/port").toInt(), 2001);
    QCOMPARE(ini.value("portal/base").toString(), QStringLiteral("https://zorvan.example.sk/"));
    // Flash was not touched in the dialog, so it stays true.
    QCOMPARE(ini.value("alerts/flash").toBool(), true);
    QCOMPARE(ini.value("alerts/sound").toBool(), false);
    QCOMPARE(ini.value("alerts/clockTick").toBool(), false);
    QVERIFY(!TNastavenia::clockTick(c.ctx()));
    QCOMPARE(c.ctx().session().endpoint().port, quint16(2001));
    QCOMPARE(c.ctx().settings().portalBase, QStringLiteral("https://zorvan.example.sk/"));
    QVERIFY(!c.ctx().alertSound);
    // Peter was row 0 and is gone; Zuzka comes after Fero.
    QCOMPARE(c.ctx().muteList().nicks(), (QList<QByteArray>{"Fero", "Zuzka"}));
    QFile file(c.muteFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Fero\r\nZuzka\r\n"));

    // The next start reads the switches back.
    ClientFixture::Options o;
    o.dataDir = c.dataDir;
    ClientFixture next(o);
    QVERIFY(next.ctx().alertFlash);
    QVERIFY(!next.ctx().alertSound);
}

void TestAlertsSettings::settingsDialogRefusesBadPortal()
{
    Client c;
    c.prompts.planDialog("TNastavenia", QDialog::Accepted,
                         [](QDialog& d) { static_cast<TNastavenia&>(d).EdiPortal()->setText("file:///etc/passwd"); });
    c.prompts.planDialog("TNastavenia", QDialog::Rejected);
    c.ctx().registry().menuHandler(MenuItems::Nastavenia)();
    QVERIFY(c.prompts.wasShown(QStringLiteral("Adresa portálu musí začínať http:// alebo https://")));
    // A count of 2 shows the dialog was shown again after the refusal instead of closing.
    QCOMPARE(c.prompts.dialogs().count("TNastavenia"), 2);
    QVERIFY(!QFile::exists(c.file("zorvan.ini")));
    // Not logged in: there is no member whose list could be edited.
    TNastavenia dialog(c.ctx());
    QVERIFY(!dialog.findChild<QWidget*>("GrpIgnor")->isEnabled());
}

QTEST_MAIN(TestAlertsSettings)
#include "tst_alerts_settings.moc"
