// The client shell on real bytes against the test server peer: login, registration, the
// dispatcher's own messages, remote commands, closing down, and input that does not fit.

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "shell/activity_registry.h"
#include "shell/basic_child.h"
#include "shell/dispatcher.h"
#include "shell/after_first_paint.h"
#include "shell/land_area.h"
#include "shell/login_flow.h"
#include "shell/main_form.h"
#include "shell/prihlas_dlg.h"
#include "shell/remote_command.h"
#include "shell/regist.h"
#include "shell/shell_routes.h"
#include "shell/sound_player.h"
#include "tests/support/client_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/real_prompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace zorvan;
using zorvan::test::ClientFixture;
using zorvan::test::ModalDriver;
using zorvan::test::RealPrompts;
using zorvan::test::ScriptedPrompts;
using zorvan::test::TestPeer;
using zorvan::test::waitUntil;

namespace {

// A plain activity window standing in for a feature's.
class Dummy : public TBasicChild
{
public:
    // The fixed 200 × 150 size is what childrenKeptInside measures its clipped geometry against.
    explicit Dummy(ClientContext& c) : TBasicChild(c)
    {
        setWidget(new QWidget);
        resize(200, 150);
    }
};

// An entry whose create makes a Dummy; needsLogin is false unless asked, so such windows open
// whether or not anyone is logged in.
ActivityEntry plain(int id, bool needsLogin = false)
{
    ActivityEntry e;
    e.id = id;
    e.create = [](ClientContext& x) { return new Dummy(x); };
    e.needsLogin = needsLogin;
    return e;
}

// What a side list shows: its view's rows, read through the view's model.
QStringList lines(QTreeView* list)
{
    QStringList out;
    QAbstractItemModel* model = list->model();
    for (int i = 0; i < model->rowCount(); ++i)
        out << model->index(i, 0).data().toString();
    return out;
}

// Converts a UTF-8 literal to the Windows-1250 bytes that the packets carry, so Slovak letters can
// be sent and compared as the server would send them.
QByteArray cp(const char* utf8)
{
    return toCp1250(QString::fromUtf8(utf8));
}

// Starts from a fresh registration record with login name "JANO". The rights are written straight
// into the raw bytes at MemberRecord::Rights, and the record is rebuilt from those bytes, because
// the setters used here do not cover that byte.
MemberRecord recordFor(const char* nick, qint8 schoolYear = 5, qint16 picture = 42, quint8 rights = 0)
{
    MemberRecord r = MemberRecord::newRegistration();
    r.setText(MemberRecord::LoginName, "JANO");
    r.setText(MemberRecord::Nick, cp(nick));
    r.setSchoolYear(schoolYear);
    r.setPicture(picture);
    QByteArray bytes = r.bytes();
    bytes[MemberRecord::Rights] = char(rights);
    return MemberRecord::fromBytes(bytes);
}

// Writes a remote command: the command number, the text in a 255-byte fixed field, the seconds,
// four edges in percent, then a zero int32. QRect's right() and bottom() are inclusive, hence the
// + 1: QRect(QPoint(10, 10), QPoint(49, 59)) is written as 10, 10, 50, 60, and the default empty
// QRect as 0, 0, 0, 0.
QByteArray remotePayload(qint16 command, qint16 seconds, QRect pct = {}, const QByteArray& text = {})
{
    PayloadWriter w;
    w.WriteInt16(command).WriteFixedStr(text, 255).WriteInt16(seconds);
    w.WriteInt32(pct.left()).WriteInt32(pct.top()).WriteInt32(pct.right() + 1).WriteInt32(pct.bottom() + 1);
    w.WriteInt32(0);
    return w.take();
}

} // namespace

// One client with its own data directory, scripted prompts and the test peer as server.
struct Client : ClientFixture
{
    using ClientFixture::ClientFixture;

    // Delivers PrihlasOk with sequence 5 and a record built by recordFor; rights are passed
    // through so a login can carry moderator rights.
    bool logIn(const char* nick, qint32 member = 7, quint8 rights = 0)
    {
        return deliver(Msg::PrihlasOk, member, 5, recordFor(nick, 5, 42, rights).bytes());
    }

    // From inside an open modal window, with the timers running as in the program: a packet that
    // asks for an acknowledgement arrives and one more packet is queued. True when the Ack and the
    // queued packet both reached the server and the arrived packet was handled.
    bool sessionTalks(qint16 sequence)
    {
        // The mark differs for each sequence, so a list from an earlier call cannot satisfy this
        // one: sequence -3 gives "Zuzka3".
        const QString mark = QStringLiteral("Zuzka%1").arg(-sequence);
        PayloadWriter names;
        names.WriteStr("Fero").WriteStr(mark.toLatin1());
        // A negative sequence is what makes the client answer with an Ack, as
        // ackGoesAheadOfWaitingPackets shows for -3.
        peer.send(Msg::Klienti, 0, sequence, names.bytes());
        PayloadWriter queued;
        queued.WriteInt32(sequence);
        // The expected bytes are copied before take() hands the buffer to the queue, so the
        // comparison does not depend on what take() leaves in the writer.
        const QByteArray expected = queued.bytes();
        ctx().QueuePacket(Msg::Remiza, queued.take());
        auto arrived = [this](qint16 type, const std::function<bool(const Packet&)>& match) {
            for (const Packet& p : peer.packetsOfType(type))
                if (match(p))
                    return true;
            return false;
        };
        // All three must hold at once: the Ack for this sequence, the queued Remiza with exactly
        // these bytes, and the side list showing Fero and the mark.
        return waitUntil([&] {
            return arrived(Msg::Ack, [&](const Packet& p) { return p.sequence() == sequence; }) &&
                   arrived(Msg::Remiza, [&](const Packet& p) { return p.payload == expected; }) &&
                   lines(form->ListView1()) == QStringList({QStringLiteral("Fero"), mark});
        });
    }
};

class TestShellClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void loginSendsPrihlas();
    void leavingTheGateKeepsTheClientUsable();
    void loginAcceptedSetsCaptionAndNickFolder();
    void nickFolderNeverLeavesTheDataDirectory_data();
    void nickFolderNeverLeavesTheDataDirectory();
    void failedLoginAsksAgain();
    void newSchoolYearOpensTheForm();
    void ackGoesAheadOfWaitingPackets();
    void ackFromServerChangesNothing();
    void sideLists();
    void chatSideEffects();
    void importantMessage();
    void serverLogout();
    void registrationSendsTheRecord();
    void registrationRetriesAfterFailedChecks();
    void registrationClosedSendsNothing();
    void registrationTakenNickKeepsTheData();
    void filesAndChunksOverTheWire();
    void remoteOpensPlacesAndAutoCloses();
    void remoteCloseAndMinimise();
    void remoteUnregisteredActivity();
    void remoteSound();
    void remoteRegistrationAndGameHook();
    void registryOpenOrBringUp();
    void closingWhileLoggedInSendsOneLogout();
    void closingRefusedByAWindow();
    void closingWithoutConnectionEnds();
    void sidePanelWidths();
    void theFrameIsPaintedBeforeTheRest();
    void aWindowGoneBeforeItsFirstPaintRunsNothing();
    void childrenKeptInside();
    void malformedInputNeverCrashes();
    void sessionTalksWhileRealDialogsAreOpen_data();
    void sessionTalksWhileRealDialogsAreOpen();
    void openGateIsNotReentered();
    void openRegistrationFormIsNotReentered_data();
    void openRegistrationFormIsNotReentered();
    void soundNamesStayInsideTheDataDirectory_data();
    void soundNamesStayInsideTheDataDirectory();
    void clientFilesAreNeverSynchronised_data();
    void clientFilesAreNeverSynchronised();
    void screenshot();
};

void TestShellClient::initTestCase()
{
    // Without this, closing the last window shown during a test (a dialog or the main form) would
    // make Qt quit the application.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestShellClient::loginSendsPrihlas()
{
    Client c;
    c.prompts.planDialogFill("TPrihlasDlg", [](QDialog& d) {
        auto& dlg = static_cast<TPrihlasDlg&>(d);
        // The name is set directly, not typed, so the 13 characters reach the client whole and the
        // cut to 10 characters below comes from the client.
        dlg.Meno()->setText(QString::fromUtf8("jánošíkovci12"));
        QTest::keyClicks(dlg.Heslo(), QStringLiteral("tajneheslo12"));
        QTest::keyClick(dlg.Heslo(), Qt::Key_Return);
    });
    QVERIFY(c.connect());
    QCOMPARE(c.form->windowTitle(), QStringLiteral("Zorvan - prihlasujem do systému ..."));
    QVERIFY(c.sendAll());
    QVERIFY(c.peer.waitForType(Msg::Prihlas));
    const TestPeer::Received& got = c.peer.received().first();
    QCOMPARE(got.packet.type(), qint16(Msg::Prihlas));
    // The login is expected with sequence 2 and member -1, as nobody is logged in yet.
    QCOMPARE(got.packet.sequence(), qint16(2));
    QCOMPARE(got.packet.member(), -1);
    QCOMPARE(quint8(got.raw[2]), quint8(0)); // key byte
    QCOMPARE(quint8(got.raw[3]), quint8(0)); // check byte
    const QByteArray p = got.packet.payload;
    // The payload is a length byte followed by 10 characters for the name, the same for the
    // password, then the version with its own length byte.
    QCOMPARE(p.size(), 53);
    // The name is uppercased, converted to Windows-1250 and cut to 10 characters: "jánošíkovci12"
    // becomes "JÁNOŠÍKOVC", with length byte 10.
    QCOMPARE(p.mid(0, 11), QByteArray("\x0a") + cp("JÁNOŠÍKOVC"));
    // The password is handled the same way: "tajneheslo12" becomes "TAJNEHESLO".
    QCOMPARE(p.mid(11, 11), QByteArray("\x0aTAJNEHESLO"));
    const QByteArray version = ReadVersionFile(c.dataDir);
    QVERIFY(!version.isEmpty());
    // The version file is sent with a one-byte length at offset 22, followed by its bytes.
    QCOMPARE(p.at(22), char(version.size()));
    QCOMPARE(p.mid(23, version.size()), version);
}

void TestShellClient::leavingTheGateKeepsTheClientUsable()
{
    Client c;
    c.prompts.planDialog("TPrihlasDlg", TPrihlasDlg::Leave);
    QVERIFY(c.connect());
    QVERIFY(c.prompts.wasShown("Nabudúce nezabudni mešec zlata"));
    QCOMPARE(c.form->windowTitle(), QStringLiteral("Zorvan nedostupný, pohraj sa na vlastnom piesočku"));
    // Leaving the gate queues nothing for the server.
    QVERIFY(c.ctx().session().sendQueue().isEmpty());
    // The menu's "Prihlásenie" runs the loop again.
    c.prompts.planDialog("TPrihlasDlg", TPrihlasDlg::Leave);
    c.form->LoginLoop();
    // The dialog log now holds the gate twice: once from connect() and once from this second run
    // of the loop.
    QCOMPARE(c.prompts.dialogs().count("TPrihlasDlg"), 2);
}

void TestShellClient::loginAcceptedSetsCaptionAndNickFolder()
{
    Client c;
    QVERIFY(c.connect());
    // A disabled moderator action is registered, so the login with rights 2 below can be seen to
    // enable it.
    QAction moderator;
    moderator.setEnabled(false);
    c.form->registerAction(kActionModerator, &moderator);
    QVERIFY(c.logIn("Jano", 31, 2));
    QCOMPARE(c.ctx().MemberNumber, 31);
    QCOMPARE(c.form->windowTitle(), QStringLiteral("Zorvan - Vitaj Jano"));
    QVERIFY(QFileInfo(QDir(c.dataDir).filePath("Jano")).isDir());
    // Picture 42 is kept as text right-aligned in five characters, so it becomes three spaces and
    // then "42".
    QCOMPARE(c.ctx().PictureText, QByteArray("   42"));
    QVERIFY(moderator.isEnabled());
    // The first status panel shows " Povel:" followed by the name of the last dispatched message.
    QCOMPARE(c.form->statusPanel(0), QStringLiteral(" Povel:PrihlasOk"));
    // The server asked for an acknowledgement (sequence 5 > 0: no).
    QVERIFY(c.ctx().session().sendQueue().isEmpty());
}

void TestShellClient::nickFolderNeverLeavesTheDataDirectory_data()
{
    QTest::addColumn<QByteArray>("nick");
    // Each nick tries to put the member's folder outside the data directory: the parent itself, a
    // relative climb with either separator, and an absolute path.
    QTest::newRow("parent") << QByteArray("..");
    QTest::newRow("slash") << QByteArray("../evil");
    QTest::newRow("backslash") << QByteArray("..\\evil");
    QTest::newRow("absolute") << QByteArray("/tmp/zz");
}

void TestShellClient::nickFolderNeverLeavesTheDataDirectory()
{
    QFETCH(QByteArray, nick);
    Client c;
    QVERIFY(c.connect());
    // The parent of the data directory is listed before the login, so any new entry the nick might
    // create there would show in the comparison below.
    const QStringList before = QDir(c.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QVERIFY(c.logIn(nick.constData()));
    QCOMPARE(c.ctx().MemberNumber, 7); // still logged in; only the folder is refused
    QCOMPARE(QDir(c.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFileInfo::exists("/tmp/zz"));
    // No folder at all may appear in the data directory, not even a sanitised one.
    QCOMPARE(QDir(c.dataDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
    QVERIFY(c.prompts.shown().last().startsWith("Nedá sa vytvoriť priečinok"));
}

void TestShellClient::failedLoginAsksAgain()
{
    Client c;
    QVERIFY(c.connect());
    c.prompts.clear();
    // A failed login arrives with member -1 and sequence 4.
    QVERIFY(c.deliver(Msg::PrihlasFail, -1, 4));
    // The failure text comes first and the gate is then shown again, so the member can retry.
    QCOMPARE(c.prompts.shown().first(), ShellRoutes::failedLoginText());
    QCOMPARE(c.prompts.dialogs(), QStringList{"TPrihlasDlg"});
}

void TestShellClient::newSchoolYearOpensTheForm()
{
    Client c;
    QVERIFY(c.connect());
    c.prompts.clear();
    int shownYear = -99;
    // The fill only reads the school year the form shows and does not submit, so the form ends as
    // cancelled.
    c.prompts.planDialogFill("TRegist", [&](QDialog& d) { shownYear = static_cast<TRegist&>(d).CmbRocnik()->currentIndex(); });
    // A school year of -7 in the record is what makes the client ask for the new school year.
    QVERIFY(c.deliver(Msg::PrihlasOk, 9, 3, recordFor("Jano", -7).bytes()));
    QCOMPARE(c.prompts.shown().first(), ShellRoutes::newSchoolYearText());
    QCOMPARE(shownYear, 5);
    // Cancelled: login goes on.
    QCOMPARE(c.form->windowTitle(), QStringLiteral("Zorvan - Vitaj Jano"));
}

void TestShellClient::ackGoesAheadOfWaitingPackets()
{
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.logIn("Jano"));
    c.peer.clearReceived();
    // Two packets wait in the queue before the packet that needs an Ack arrives.
    c.ctx().QueuePacket(Msg::Tabul, "a");
    c.ctx().QueuePacket(Msg::ZorBoj, "b");
    // Sequence -3 asks for an acknowledgement.
    QVERIFY(c.deliver(Msg::Klienti, 3, -3));
    QVERIFY(c.sendAll());
    QVERIFY(c.peer.waitForPackets(3));
    const auto& got = c.peer.received();
    // The Ack goes out first even though it was created last, and it carries sequence -3, member 7
    // and no payload, before the two waiting packets in their own order.
    QCOMPARE(got[0].packet.type(), qint16(Msg::Ack));
    QCOMPARE(got[0].packet.sequence(), qint16(-3));
    QCOMPARE(got[0].packet.member(), 7);
    QCOMPARE(got[0].packet.payload.size(), 0);
    QCOMPARE(got[1].packet.type(), qint16(Msg::Tabul));
    QCOMPARE(got[2].packet.type(), qint16(Msg::ZorBoj));
}

void TestShellClient::ackFromServerChangesNothing()
{
    Client c;
    QVERIFY(c.connect());
    c.form->setStatusPanel(0, "before");
    // An Ack from the server, an unknown type (77) and a negative type each leave the status panel
    // and the send queue as they were.
    QVERIFY(c.deliver(Msg::Ack, 0, 12));
    QCOMPARE(c.form->statusPanel(0), QStringLiteral("before"));
    QVERIFY(c.ctx().session().sendQueue().isEmpty());
    QVERIFY(c.deliver(77, 0, 12));
    QVERIFY(c.deliver(-1, 0, 12));
    QCOMPARE(c.form->statusPanel(0), QStringLiteral("before"));
}

void TestShellClient::sideLists()
{
    Client c;
    QVERIFY(c.connect());
    PayloadWriter names;
    names.WriteStr("Jano").WriteStr(cp("Ľubo"));
    // The names come as length-prefixed Windows-1250 strings, so "Ľubo" must arrive decoded.
    QVERIFY(c.deliver(Msg::Klienti, 0, 1, names.bytes()));
    QCOMPARE(lines(c.form->ListView1()), (QStringList{"Jano", "Ľubo"}));
    // A Klienti packet with no payload empties the list instead of leaving the old names.
    QVERIFY(c.deliver(Msg::Klienti, 0, 1));
    QCOMPARE(lines(c.form->ListView1()), QStringList{});

    PayloadWriter hist;
    hist.WriteStr("12:00 Jano");
    QVERIFY(c.deliver(Msg::HistPrihlas, 0, 1, hist.bytes()));
    QCOMPARE(lines(c.form->ListView2()), QStringList{"12:00 Jano"});

    PayloadWriter matches;
    // Three bytes and a name describe a waiting match; the client turns them into the full Slovak
    // line below.
    matches.WriteByte(0).WriteByte(2).WriteByte(1).WriteStr("Jano");
    QVERIFY(c.deliver(Msg::Suboje, 0, 1, matches.bytes()));
    QCOMPARE(lines(c.form->ListView3()), QStringList{"Šach(Klasik): Jano čaká na súpera"});
}

void TestShellClient::chatSideEffects()
{
    Client c;
    QVERIFY(c.connect());
    PayloadWriter w;
    // The same chat line and timestamp are sent several times below, and the expected history line
    // shows the timestamp as dd.MM.yyyy hh:mm:ss followed by two spaces.
    w.WriteStr(cp("Fero: Prihlásenie")).WriteDateTime(QDateTime(QDate(2024, 3, 5), QTime(8, 15, 0)));
    // Not logged in: no history line; no beep until Timer3 said so.
    QVERIFY(c.deliver(Msg::Chat, 0, 1, w.bytes()));
    QCOMPARE(c.form->ListView2()->model()->rowCount(), 0);
    QCOMPARE(c.prompts.beeps(), 0);

    QVERIFY(c.logIn("Jano"));
    // Timer3Timer makes a beep due; the beep after the next chat line uses it up, as ChatBeepDue
    // going false shows.
    c.form->Timer3Timer();
    QVERIFY(c.deliver(Msg::Chat, 0, 1, w.bytes()));
    QCOMPARE(lines(c.form->ListView2()), QStringList{"05.03.2024 08:15:00  Fero: Prihlásenie"});
    QCOMPARE(c.prompts.beeps(), 1);
    QVERIFY(!c.ctx().ChatBeepDue);
    QVERIFY(c.deliver(Msg::ICQ, 0, 1, w.bytes())); // private: beep rule only
    QCOMPARE(c.prompts.beeps(), 1);
    QCOMPARE(c.form->ListView2()->model()->rowCount(), 1);
    // Only a further Timer3Timer makes a beep due again, so the next private message beeps a
    // second time.
    c.form->Timer3Timer();
    QVERIFY(c.deliver(Msg::ICQ, 0, 1, w.bytes()));
    QCOMPARE(c.prompts.beeps(), 2);
}

void TestShellClient::importantMessage()
{
    Client c;
    QVERIFY(c.connect());
    PayloadWriter w;
    w.WriteStr(cp("Server sa reštartuje"));
    QVERIFY(c.deliver(Msg::Message, 0, 1, w.bytes()));
    // The server's text is shown after the fixed heading and a blank line.
    QCOMPARE(c.prompts.shown().last(), QStringLiteral("Dôležitá správa :\n\nServer sa reštartuje"));
}

void TestShellClient::serverLogout()
{
    Client c;
    QVERIFY(c.connect());
    c.ctx().activities().add(plain(ActivityId::Mail));
    QVERIFY(c.logIn("Jano"));
    QVERIFY(c.ctx().activities().open(ActivityId::Mail));
    c.prompts.clear();
    // The server's Odhlas logs the client out: the member number goes back to -1, open windows
    // close and the gate reappears.
    QVERIFY(c.deliver(Msg::Odhlas, 7, 1));
    QCOMPARE(c.ctx().MemberNumber, -1);
    QVERIFY(!c.ctx().activities().exists(ActivityId::Mail));
    QCOMPARE(c.prompts.dialogs(), QStringList{"TPrihlasDlg"});
    QVERIFY(c.ctx().session().sendQueue().isEmpty()); // no Odhlas back: already logged out
}

void TestShellClient::registrationSendsTheRecord()
{
    Client c;
    QVERIFY(c.connect());
    c.prompts.clear();
    c.peer.clearReceived();
    c.prompts.planDialogFill("TRegist", [](QDialog& d) {
        auto& f = static_cast<TRegist&>(d);
        // The login name is typed in lower case and is expected in upper case in the record.
        QTest::keyClicks(f.EdiLogin(), "jano");
        QTest::keyClicks(f.EdiHeslo(), "abcdefghijkl");
        // The check field differs in case from the password, yet the form is accepted, so the two
        // are compared after uppercasing.
        QTest::keyClicks(f.EdiCheckHeslo(), "ABCDEFGHIJKL");
        QTest::keyClicks(f.EdiNick(), "Ja-n:o>\"k"); // refused characters do not get in
        f.EdiMeno()->setText(QString::fromUtf8("Ján Hraško"));
        QTest::keyClicks(f.EdiPSC(), "84104");
        f.CmbRocnik()->setCurrentIndex(12);
        f.DatNarod()->setDate(QDate(2010, 1, 2));
        f.ImgView()->setCurrentRow(17);
        QTest::mouseClick(f.BtnOdosli(), Qt::LeftButton);
    });
    // Answer 1 of the rules dialog is the one that lets the registration go on.
    c.prompts.planDialog("TPravidlaF", 1);
    c.form->RegistrationFromMenu();
    QCOMPARE(c.form->windowTitle(), QStringLiteral("Zorvan - registrujem do systému ..."));
    // -2 marks a registration in progress, as opposed to -1 for logged out.
    QCOMPARE(c.ctx().MemberNumber, -2);
    QVERIFY(c.sendAll());
    QVERIFY(c.peer.waitForType(Msg::Regist));
    const Packet p = c.peer.packetsOfType(Msg::Regist).first();
    QCOMPARE(p.member(), -1);
    const MemberRecord r = MemberRecord::fromBytes(p.payload);
    // The registration packet is the whole member record, 498 bytes.
    QCOMPARE(p.payload.size(), 498);
    QCOMPARE(r.text(MemberRecord::LoginName), QByteArray("JANO"));
    // The password is uppercased and cut to 10 characters: "abcdefghijkl" becomes "ABCDEFGHIJ".
    QCOMPARE(r.text(MemberRecord::Password), QByteArray("ABCDEFGHIJ"));
    // The refused characters '-', ':', '>' and '"' never enter the field, so "Ja-n:o>\"k" ends up
    // as "Janok".
    QCOMPARE(r.text(MemberRecord::Nick), QByteArray("Janok"));
    QCOMPARE(r.text(MemberRecord::FullName), cp("Ján Hraško"));
    QCOMPARE(r.text(MemberRecord::Postcode), QByteArray("84104"));
    QCOMPARE(r.text(MemberRecord::Version), ReadVersionFile(c.dataDir).left(20));
    QCOMPARE(r.schoolYear(), qint8(12));
    QCOMPARE(r.picture(), qint16(17));
    // The birth date is a day count from 30 December 1899.
    QCOMPARE(r.birthDate(), qint32(QDate(1899, 12, 30).daysTo(QDate(2010, 1, 2))));
    // Fields the form does not touch keep the values of a new registration: 255 at offsets 198,
    // 465 and 466 and zeros at offsets 224 to 460.
    QCOMPARE(quint8(p.payload[198]), quint8(255)); // untouched bytes of a new registration
    QCOMPARE(p.payload.mid(224, 237), QByteArray(237, '\0'));
    QCOMPARE(quint8(p.payload[465]), quint8(255));
    QCOMPARE(quint8(p.payload[466]), quint8(255));
}

void TestShellClient::registrationRetriesAfterFailedChecks()
{
    Client c;
    QVERIFY(c.connect());
    c.prompts.clear();
    // The first form is submitted empty and fails on the missing login name.
    c.prompts.planDialog("TRegist", 1); // everything empty
    c.prompts.planDialog("TRegist", 1, [](QDialog& d) {
        auto& f = static_cast<TRegist&>(d);
        f.EdiLogin()->setText("jano");
        f.EdiNick()->setText("Jano");
        // The second form has a login name but a three-character password, which fails the
        // four-character minimum.
        f.EdiHeslo()->setText("abc");
        f.EdiCheckHeslo()->setText("abc");
    });
    c.prompts.planDialog("TRegist", 1, [](QDialog& d) {
        auto& f = static_cast<TRegist&>(d);
        f.EdiHeslo()->setText("abcd");
        f.EdiCheckHeslo()->setText("abcd");
    });
    // The third form passes every check, but the rules are refused with answer 2, so
    // RegistrationForm returns false.
    c.prompts.planDialog("TPravidlaF", 2); // "Nesúhlasím"
    QVERIFY(!c.form->loginFlow().RegistrationForm());
    // Two messages for three forms: the third form raised no message, as it passed its checks.
    QCOMPARE(c.prompts.shown(), (QStringList{"Prihlasovacie meno musí byť zadané", "Heslo musí mať aspoň 4 znaky"}));
    QCOMPARE(c.prompts.dialogs(), (QStringList{"TRegist", "TRegist", "TRegist", "TPravidlaF"}));
    QCOMPARE(c.ctx().MemberNumber, -1);
    QVERIFY(c.ctx().session().sendQueue().isEmpty());
}

void TestShellClient::registrationClosedSendsNothing()
{
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.logIn("Jano", 12));
    c.prompts.clear();
    // Answer 2 closes the registration form; a logged-in member keeps their number and nothing is
    // sent or shown.
    c.prompts.planDialog("TRegist", 2);
    c.form->RegistrationFromMenu();
    QCOMPARE(c.ctx().MemberNumber, 12);
    QVERIFY(c.ctx().session().sendQueue().isEmpty());
    QVERIFY(c.prompts.shown().isEmpty());
}

void TestShellClient::registrationTakenNickKeepsTheData()
{
    Client c;
    QVERIFY(c.connect());
    c.prompts.planDialog("TRegist", 1, [](QDialog& d) {
        auto& f = static_cast<TRegist&>(d);
        f.EdiLogin()->setText("jano");
        f.EdiNick()->setText("Jano");
        f.EdiHeslo()->setText("abcd");
        f.EdiCheckHeslo()->setText("abcd");
        // The town is filled in, so it can be checked again when the form reopens after the nick
        // is refused.
        f.EdiMesto()->setText("Trnava");
    });
    c.prompts.planDialog("TPravidlaF", 1);
    QVERIFY(c.form->loginFlow().RegistrationForm());
    QCOMPARE(c.ctx().MemberNumber, -2);
    QString town;
    // The reopened form is closed with answer 2 after its town is read, which ends the
    // registration.
    c.prompts.planDialog("TRegist", 2, [&](QDialog& d) { town = static_cast<TRegist&>(d).EdiMesto()->text(); });
    c.prompts.clear();
    // The failure arrives with member -1 and sequence 2.
    QVERIFY(c.deliver(Msg::RegistFailNick, -1, 2));
    QCOMPARE(c.prompts.shown().first(), QStringLiteral("Vyber si iný Nick, prosím ťa.\n    Tento je už obsadený."));
    // The reopened form still shows what was typed before, so the member only has to change the
    // nick.
    QCOMPARE(town, QStringLiteral("Trnava"));
    // Cancelling the reopened form leaves the client logged out at -1 instead of in registration
    // at -2.
    QCOMPARE(c.ctx().MemberNumber, -1);
}

void TestShellClient::filesAndChunksOverTheWire()
{
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.logIn("Jano"));
    c.peer.clearReceived();
    PayloadWriter files;
    // Each entry is a name and a checksum; only the first name is requested, and the one climbing
    // out of the data directory is not.
    files.WriteStr("zvuky/gong.wav").WriteInt32(99).WriteStr("../evil.txt").WriteInt32(1);
    QVERIFY(c.deliver(Msg::Files, 7, 1, files.bytes()));
    QVERIFY(c.sendAll());
    QVERIFY(c.peer.waitForType(Msg::DownLoadF));
    Packet request = c.peer.packetsOfType(Msg::DownLoadF).first();
    PayloadWriter expected;
    // The first request asks for the file from offset 0.
    expected.WriteInt32(0).WriteStr("zvuky/gong.wav");
    QCOMPARE(request.payload, expected.bytes());

    c.peer.clearReceived();
    PayloadWriter chunk;
    chunk.WriteInt32(0).WriteStr("zvuky/gong.wav").WriteBytes("RIFF");
    // The chunk comes with member 1234, and the next request carries that member back.
    QVERIFY(c.deliver(Msg::DownLoadF, 1234, 1, chunk.bytes()));
    QVERIFY(c.sendAll());
    QVERIFY(c.peer.waitForType(Msg::DownLoadF));
    request = c.peer.packetsOfType(Msg::DownLoadF).first();
    QCOMPARE(request.member(), 1234);
    PayloadWriter next;
    next.WriteInt32(4).WriteStr("zvuky/gong.wav");
    // After 4 bytes at offset 0 the next request asks from offset 4.
    QCOMPARE(request.payload, next.bytes());
    QFile f(QDir(c.dataDir).filePath("zvuky/gong.wav"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("RIFF"));

    PayloadWriter evil;
    evil.WriteInt32(0).WriteStr("../evil.txt").WriteBytes("x");
    c.peer.clearReceived();
    QVERIFY(c.deliver(Msg::DownLoadF, 1, 1, evil.bytes()));
    // A chunk for a name outside the data directory writes nothing and queues no further request.
    QVERIFY(!QFile::exists(c.dir.filePath("evil.txt")));
    QVERIFY(c.ctx().session().sendQueue().isEmpty());
}

void TestShellClient::remoteOpensPlacesAndAutoCloses()
{
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.logIn("Jano"));
    ActivityRegistry& a = c.ctx().activities();
    a.add(plain(ActivityId::Zorboj, true));
    a.add(plain(ActivityId::Results, true));

    // The window opens at percentages of the land area, from (10 %, 10 %) to (50 %, 60 %), and is
    // closed again after 60 seconds.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Zorboj, 60, QRect(QPoint(10, 10), QPoint(49, 59)))));
    QPointer<TBasicChild> zorboj = a.window(ActivityId::Zorboj);
    QVERIFY(zorboj);
    const QSize area = c.form->landArea()->size();
    // Each edge is percent times the land size divided by 100; a 1000 × 800 land gives x 100, y
    // 80, width 500 - 100 = 400 and height 480 - 80 = 400.
    QCOMPARE(zorboj->geometry(), QRect(10 * area.width() / 100, 10 * area.height() / 100,
                                       50 * area.width() / 100 - 10 * area.width() / 100,
                                       60 * area.height() / 100 - 10 * area.height() / 100));
    QCOMPARE(c.form->autoCloseTarget(), zorboj.data());
    // The auto-close timer runs for seconds times 1000 milliseconds.
    QCOMPARE(c.form->timer4().interval(), 60000);
    QVERIFY(c.form->timer4().isActive());

    // A second window with auto-close puts the first away at once.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Results, 5, QRect(0, 0, 30, 30))));
    QVERIFY(!a.exists(ActivityId::Zorboj));
    QPointer<TBasicChild> results = a.window(ActivityId::Results);
    QVERIFY(results);
    QCOMPARE(c.form->autoCloseTarget(), results.data());
    QCOMPARE(c.form->timer4().interval(), 5000);

    // Firing the timer closes its target, stops the timer, resets its interval to 0 and forgets
    // the target.
    c.form->Timer4Timer();
    QVERIFY(!a.exists(ActivityId::Results));
    QVERIFY(!c.form->timer4().isActive());
    QCOMPARE(c.form->timer4().interval(), 0);
    QCOMPARE(c.form->autoCloseTarget(), nullptr);

    // Logged out: the window does not open, nothing is placed or armed.
    c.ctx().MemberNumber = -1;
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Results, 5, QRect(0, 0, 30, 30))));
    QVERIFY(!a.exists(ActivityId::Results));
    QVERIFY(!c.form->timer4().isActive());
}

void TestShellClient::remoteCloseAndMinimise()
{
    Client c;
    QVERIFY(c.connect());
    ActivityRegistry& a = c.ctx().activities();
    a.add(plain(ActivityId::Voting));
    ActivityEntry chat = plain(ActivityId::Chat);
    chat.minimiseOnPutAway = true;
    a.add(chat);
    QVERIFY(a.open(ActivityId::Voting));
    QVERIFY(a.open(ActivityId::Chat));
    // Seconds -1 minimises the window, while -5 closes it.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Voting, -1)));
    QVERIFY(a.window(ActivityId::Voting)->isMinimized());
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Voting, -5)));
    QVERIFY(!a.exists(ActivityId::Voting));
    // An entry marked minimiseOnPutAway is minimised by -5 instead of being closed.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Chat, -5)));
    QVERIFY(a.exists(ActivityId::Chat));
    QVERIFY(a.window(ActivityId::Chat)->isMinimized());
    // Opening brings the minimised window back and places it.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Chat, 0, QRect(0, 0, 50, 50))));
    QVERIFY(!a.window(ActivityId::Chat)->isMinimized());
    QVERIFY(!c.form->timer4().isActive());
}

void TestShellClient::remoteUnregisteredActivity()
{
    Client c;
    QVERIFY(c.connect());
    c.prompts.clear();
    // An activity that has no entry in the registry shows the unfinished text once.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::GuessThought, 0)));
    QCOMPARE(c.prompts.shown(), QStringList{ActivityRegistry::unfinishedText()});
    // Further commands for it with negative seconds, an unknown command 555 and a payload that is
    // too short each show nothing more.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::GuessThought, -2)));
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(555, 10)));
    QVERIFY(c.deliver(Msg::Remote, 0, 1, QByteArray(100, '\x07'))); // too short for a command
    QCOMPARE(c.prompts.shown().size(), 1);
    QVERIFY(!c.form->timer4().isActive());
}

void TestShellClient::remoteSound()
{
    Client c;
    QVERIFY(c.connect());
    const SoundPlayer* player = c.form->findChild<SoundPlayer*>();
    QVERIFY(player);
    // A name from the server is taken inside the data directory.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Sound, 10, {}, "gong.wav")));
    QVERIFY(c.form->soundPlaying());
    QCOMPARE(player->file(), QDir(c.dataDir).filePath("gong.wav"));
    QVERIFY(c.form->autoCloseIsSound());
    // The auto-close timer now stops the sound after 10 seconds instead of closing a window.
    QCOMPARE(c.form->timer4().interval(), 10000);
    // Where nothing can be played (GStreamer without plugins) the client stays silent and says
    // so in the status line; it never builds a player there.
    if (!SoundPlayer::playbackAvailable())
        QCOMPARE(c.form->statusBar()->currentMessage(), SoundPlayer::unavailableText());
    else
        QVERIFY(c.form->statusBar()->currentMessage().isEmpty());
    // Playing another with auto-close keeps the player running with the new sound.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Sound, 3, {}, "zvon.wav")));
    QVERIFY(c.form->soundPlaying());
    QCOMPARE(player->file(), QDir(c.dataDir).filePath("zvon.wav"));
    QCOMPARE(c.form->timer4().interval(), 3000);
    // The timer's end stops the sound and clears the sound's hold on the auto-close timer.
    c.form->Timer4Timer();
    QVERIFY(!c.form->soundPlaying());
    QVERIFY(!c.form->autoCloseIsSound());

    // Seconds 0 plays the sound, and seconds -2 stops it.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Sound, 0, {}, "gong.wav")));
    QVERIFY(c.form->soundPlaying());
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Sound, -2)));
    QVERIFY(!c.form->soundPlaying());
}

void TestShellClient::remoteRegistrationAndGameHook()
{
    Client c;
    QVERIFY(c.connect());
    c.prompts.clear();
    // Command 0 opens the registration form.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(0, 0)));
    QCOMPARE(c.prompts.dialogs(), QStringList{"TRegist"});

    int variant = -1;
    c.ctx().dispatcher().routeRemote(Msg::SachSel, [&](const Packet&, const RemoteCommand& cmd, PayloadReader& r) {
        // The hook takes the low byte of the seconds field, so 3 & 0xff gives variant 3.
        variant = cmd.seconds & 0xff;
        // When a registered remote hook runs, the reader stands at byte 280 of the payload.
        QCOMPARE(r.cursor(), 280);
    });
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(Msg::SachSel, 3)));
    QCOMPARE(variant, 3);
}

void TestShellClient::registryOpenOrBringUp()
{
    Client c;
    ActivityRegistry& a = c.ctx().activities();
    int created = 0, opened = 0;
    ActivityEntry e = plain(ActivityId::Puzzles);
    e.create = [&](ClientContext& x) {
        ++created;
        return new Dummy(x);
    };
    // opened runs on each successful open, both when the window is created and when it is brought
    // up again, which is why it counts 2 after one creation.
    e.opened = [&](TBasicChild*, bool) { ++opened; };
    e.needsLogin = true;
    a.add(e);
    // An entry that needs a login refuses to open while logged out and never calls create.
    QVERIFY(!a.open(ActivityId::Puzzles)); // logged out
    QCOMPARE(created, 0);
    c.ctx().MemberNumber = 3;
    TBasicChild* first = a.open(ActivityId::Puzzles);
    QVERIFY(first);
    first->showMinimized();
    // A second open returns the existing window and restores it from minimised instead of creating
    // another.
    QCOMPARE(a.open(ActivityId::Puzzles), first);
    QVERIFY(!first->isMinimized());
    QCOMPARE(created, 1);
    QCOMPARE(opened, 2);
    first->close();
    QVERIFY(!a.exists(ActivityId::Puzzles)); // gone before Qt frees it
    // Once the window is closed the entry can be opened again, which creates a new window.
    QVERIFY(a.open(ActivityId::Puzzles) != nullptr);
    QCOMPARE(created, 2);

    ActivityEntry mind = plain(ActivityId::Mind);
    // A multi-instance entry creates a new window on every open.
    mind.multiInstance = true;
    a.add(mind);
    TBasicChild* m1 = a.open(ActivityId::Mind);
    TBasicChild* m2 = a.open(ActivityId::Mind);
    QVERIFY(m1 != m2);
    a.close(ActivityId::Mind);
    // After one close, the window the registry reports for Mind is m1.
    QCOMPARE(a.window(ActivityId::Mind), m1);
}

void TestShellClient::closingWhileLoggedInSendsOneLogout()
{
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.logIn("Jano"));
    ActivityEntry chat = plain(ActivityId::Chat);
    c.ctx().activities().add(chat);
    c.ctx().activities().add(plain(ActivityId::Mail));
    QVERIFY(c.ctx().activities().open(ActivityId::Chat));
    QVERIFY(c.ctx().activities().open(ActivityId::Mail));
    // A packet still waiting in the queue keeps the form from ending at once.
    c.ctx().QueuePacket(Msg::Tabul, "x"); // something still waiting
    c.peer.clearReceived();

    // close() is refused while packets are waiting; CloseWhenDrained reports the closing in
    // progress, Mail is closed at once and Chat is kept open until the end.
    QVERIFY(!c.form->close());
    QVERIFY(!c.form->hasEnded());
    QVERIFY(c.form->CloseWhenDrained());
    QVERIFY(!c.ctx().activities().exists(ActivityId::Mail));
    QVERIFY(c.ctx().activities().exists(ActivityId::Chat)); // the chat closes last

    // pump keeps the client running until the form reports that it has ended.
    QVERIFY(c.pump([&] { return c.form->hasEnded(); }));
    QVERIFY(c.peer.waitForType(Msg::Odhlas));
    // The short wait gives any second logout time to arrive before the count is taken.
    QTest::qWait(50);
    const auto logouts = c.peer.packetsOfType(Msg::Odhlas);
    QCOMPARE(logouts.size(), 1);
    QCOMPARE(logouts.first().member(), 7);
    QCOMPARE(logouts.first().payload.size(), 0);
    // The logout is the last packet the server receives, after the waiting Tabul.
    QCOMPARE(c.peer.received().last().packet.type(), qint16(Msg::Odhlas));
    QVERIFY(!c.ctx().activities().exists(ActivityId::Chat));
    QCOMPARE(c.ctx().MemberNumber, -1);
}

void TestShellClient::closingRefusedByAWindow()
{
    class Stubborn : public Dummy
    {
    public:
        using Dummy::Dummy;

    protected:
        void closeEvent(QCloseEvent* e) override
        {
            // Outside a close-all the window closes normally; during one, it asks the question and
            // accepts only on yes.
            if (!context().ClosingAll || context().prompts().question("Vzdávaš sa ?")) {
                e->accept();
                return;
            }
            // On a refusal the close-all flag is cleared, so the form stops closing the remaining
            // windows.
            context().ClosingAll = false;
            e->ignore();
        }
    };
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.logIn("Jano"));
    ActivityRegistry& a = c.ctx().activities();
    a.add(plain(ActivityId::Voting));
    ActivityEntry quiz = plain(ActivityId::Quiz);
    quiz.create = [](ClientContext& x) { return new Stubborn(x); };
    a.add(quiz);
    a.add(plain(ActivityId::Results));
    a.open(ActivityId::Voting);
    a.open(ActivityId::Quiz);
    a.open(ActivityId::Results);
    c.prompts.planAnswer(false);
    // Windows are closed from the last opened: Results closes, Quiz refuses, and Voting is never
    // asked.
    QVERIFY(!c.form->close());
    QVERIFY(!a.exists(ActivityId::Results));
    QVERIFY(a.exists(ActivityId::Quiz));
    QVERIFY(a.exists(ActivityId::Voting)); // the walk stopped at the refusing window
    QVERIFY(!c.ctx().ClosingAll);
    // After the refusal nothing is queued, no logout is sent and the member stays logged in.
    QVERIFY(!c.form->CloseWhenDrained());
    QVERIFY(c.ctx().session().sendQueue().isEmpty());
    QCOMPARE(c.ctx().MemberNumber, 7);
}

void TestShellClient::closingWithoutConnectionEnds()
{
    Client c;
    // Without a connection there is nothing to drain or log out of, so close succeeds and the form
    // ends at once.
    QVERIFY(c.form->close());
    QVERIFY(c.form->hasEnded());
}

// The program shows the frame, and only after its first paint adds the land picture, the side
// lists and the features; the chat the features bring opens then, and the session starts.
void TestShellClient::theFrameIsPaintedBeforeTheRest()
{
    ClientFixture::Options options;
    // FrameFirst builds only the frame, so the side lists and the land picture are still missing.
    options.assembly = TMainForm::Assembly::FrameFirst;
    options.show = false;
    Client c(options);
    auto* land = qobject_cast<TLandArea*>(c.form->mdiArea());
    QVERIFY(land);
    QVERIFY(!c.form->ListView1());
    QVERIFY(land->picture().isNull());

    // Counts paint events on the land's viewport while letting every event through.
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } frame;
    land->viewport()->installEventFilter(&frame);
    int paintsBefore = -1;
    bool restDone = false;
    // The callback records how many paints had happened before it ran, then builds the rest of the
    // window and starts the session.
    zorvan::AfterFirstPaint(c.form.get(), [&] {
        paintsBefore = frame.paints;
        c.form->completeWindow();
        c.ctx().activities().add(plain(ActivityId::Chat));
        c.form->start();
        restDone = true;
    });
    c.form->show();
    QVERIFY(QTest::qWaitFor([&] { return restDone; }));
    // A count above zero proves the frame was painted before the rest was added.
    QVERIFY2(paintsBefore > 0, "the rest ran before the frame was painted");
    QVERIFY(c.form->ListView1());
    QTRY_VERIFY(c.form->ListView1()->isVisible());
    QVERIFY(!land->picture().isNull());
    QVERIFY(c.ctx().activities().exists(ActivityId::Chat));
    QVERIFY(c.peer.waitForClients(1));
    // completeWindow() is idempotent: one set of side lists.
    c.form->completeWindow();
    QCOMPARE(c.form->PageControl1()->count(), 3);
    QVERIFY(zorvan::test::saveScreenshot(c.form.get(), QStringLiteral("frame_then_the_rest.png")));
}

void TestShellClient::aWindowGoneBeforeItsFirstPaintRunsNothing()
{
    bool ran = false;
    auto* window = new QWidget;
    // The callback captures a local flag, so it must not run once the window is gone.
    zorvan::AfterFirstPaint(window, [&ran] { ran = true; });
    delete window;
    QTest::qWait(1200); // past the watch's fallback for platforms that never expose
    QVERIFY(!ran);
}

void TestShellClient::sidePanelWidths()
{
    Client c;
    QSignalSpy resized(c.form.get(), &TMainForm::landResized);
    // Page 0 has a side panel 80 pixels wide.
    QCOMPARE(c.form->sidePanelWidth(), 80);
    const int landWidth = c.form->landArea()->width();
    c.form->PageControl1()->setCurrentIndex(1);
    QCOMPARE(c.form->sidePanelWidth(), 250);
    // Page 1 widens the panel to 250, and the land loses the 170-pixel difference.
    QCOMPARE(c.form->landArea()->width(), landWidth - 170);
    QVERIFY(resized.count() >= 1);
    // The 1020-pixel picture is centred on the land: a land 1200 wide puts its left edge at 90.
    QCOMPARE(c.form->pictureRect().left(), (c.form->landArea()->width() - 1020) / 2);
    c.form->PageControl1()->setCurrentIndex(2);
    QCOMPARE(c.form->sidePanelWidth(), 200);
    c.form->PageControl1()->setCurrentIndex(0);
    QCOMPARE(c.form->sidePanelWidth(), 80);
}

void TestShellClient::childrenKeptInside()
{
    Client c;
    ActivityRegistry& a = c.ctx().activities();
    a.add(plain(ActivityId::Voting));
    TBasicChild* w = a.open(ActivityId::Voting);
    w->setGeometry(-50, 30, 200, 150);
    // The window may not extend left of the land: of the 200 pixels asked for from x -50, the 150
    // inside remain.
    QCOMPARE(w->geometry(), QRect(0, 30, 150, 150));
    const QSize free = c.form->landArea()->size();
    w->move(free.width() - 20, 30);
    // Moved to 20 pixels from the land's right edge, the window keeps only the 20 pixels that
    // still fit.
    QCOMPARE(w->geometry(), QRect(free.width() - 20, 30, 20, 150));
}

void TestShellClient::malformedInputNeverCrashes()
{
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.logIn("Jano"));
    c.ctx().activities().add(plain(ActivityId::Voting));
    // The fixed seed makes every run send the same bytes, so a crash can be reproduced.
    QRandomGenerator rng(1978);
    // Every type with short, cut and random payloads, strings announcing more than there is.
    for (int type = -2; type <= 80; ++type) {
        for (int round = 0; round < 4; ++round) {
            // Rounds 0 to 2 start from up to 11 random bytes and round 3 from up to 599. Round 1
            // puts 250 in the first byte, and round 2 replaces the payload with a string that
            // announces 5 bytes but holds 2.
            QByteArray payload(int(rng.bounded(round == 3 ? 600 : 12)), Qt::Uninitialized);
            for (char& ch : payload)
                ch = char(rng.bounded(256));
            if (round == 1 && !payload.isEmpty())
                payload[0] = char(250); // a string length far past the end
            if (round == 2)
                payload = QByteArray("\x05" "ab", 3);
            // The payload is still drawn for these types before they are skipped, so the random
            // sequence for the other types stays the same.
            if (type == Msg::PrihlasOk || type == Msg::RegistOK || type == Msg::Odhlas)
                continue; // these change the login state on purpose; covered above
            c.peer.send(qint16(type), qint32(rng.generate()), qint16(rng.bounded(-3, 3)), payload);
        }
    }
    // A header announcing a payload far past the limit, then garbage.
    QByteArray bad(14, '\0');
    bad[0] = 7;
    bad[8] = char(0xff);
    bad[9] = char(0xff);
    bad[10] = char(0x7f);
    c.peer.sendRaw(bad + QByteArray(40, '\xAB'));
    // The form's first timer is run and events are processed 200 times, so all the bytes sent
    // above are handled before the checks.
    for (int i = 0; i < 200; ++i) {
        c.form->Timer1Timer();
        QCoreApplication::processEvents();
    }
    QVERIFY(c.form->isVisible());
    // Nothing was written outside the data directory.
    QCOMPARE(QDir(c.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"data"});
    // The client still works afterwards: a list sent after the broken bytes is shown.
    QVERIFY(c.ctx().session().hasSession());
    PayloadWriter names;
    names.WriteStr("Jano").WriteStr("Fero");
    QVERIFY(c.deliver(Msg::Klienti, 0, 1, names.bytes()));
    QVERIFY(c.pump([&] { return c.ctx().members().lines() == QStringList({"Jano", "Fero"}); }));
    QCOMPARE(lines(c.form->ListView1()), QStringList({"Jano", "Fero"}));
}

void TestShellClient::screenshot()
{
    // The screenshots need a folder to write to; without one the test fails with this hint.
    QVERIFY2(!zorvan::test::screenshotFolder().isEmpty(), "scripts/screenshots names the folder");
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.logIn("Jano"));
    PayloadWriter names;
    names.WriteStr("Jano").WriteStr("Fero").WriteStr(cp("Žofia"));
    QVERIFY(c.deliver(Msg::Klienti, 0, 1, names.bytes()));
    ActivityEntry voting = plain(ActivityId::Voting);
    voting.create = [](ClientContext& x) {
        auto* d = new Dummy(x);
        d->setWindowTitle(QStringLiteral("Hlasovací panel"));
        return d;
    };
    c.ctx().activities().add(voting);
    c.ctx().activities().open(ActivityId::Voting)->move(60, 60);
    c.form->setWindowState(Qt::WindowNoState);
    c.form->resize(1280, 1024);
    // The second page is shown and then the first again before the screenshot.
    c.form->PageControl1()->setCurrentIndex(1);
    c.form->PageControl1()->setCurrentIndex(0);
    QTest::qWait(50);
    QVERIFY(zorvan::test::saveScreenshot(c.form.get(), QStringLiteral("main_window.png")));
}

ZORVAN_TEST_MAIN(TestShellClient)
#include "tst_shell_client.moc"

// The session's tick must never host a modal loop: while a real message box or a real
// QDialog::exec opened by a dispatched handler is open, packets are still received, dispatched
// and acknowledged, and the send queue still drains.
void TestShellClient::sessionTalksWhileRealDialogsAreOpen_data()
{
    QTest::addColumn<qint16>("type");
    QTest::addColumn<QByteArray>("payload");
    // The expected modal windows, in the order they open.
    QTest::addColumn<QStringList>("modals"); // class names of the modal windows, in order
    PayloadWriter message;
    message.WriteStr("Pozor");
    QTest::newRow("important message box") << qint16(Msg::Message) << message.bytes() << QStringList{"QMessageBox"};
    QTest::newRow("taken nick: box, then the form's exec")
        << qint16(Msg::RegistFailNick) << QByteArray() << QStringList{"QMessageBox", "zorvan::TRegist"};
    QTest::newRow("remote command 0: the form's exec")
        << qint16(Msg::Remote) << remotePayload(ActivityId::Registration, 0) << QStringList{"zorvan::TRegist"};
}

void TestShellClient::sessionTalksWhileRealDialogsAreOpen()
{
    QFETCH(qint16, type);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, modals);
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.logIn("Jano"));
    QVERIFY(c.sendAll());
    c.peer.clearReceived();
    // Real prompts open real modal windows, so the handlers below run inside real modal loops.
    c.prompts.real = true;
    // The form's timers must run, since the session has to talk while a modal window is open.
    c.form->startTimers();

    QStringList seen;
    QList<bool> talked;
    ModalDriver driver;
    // For each modal window the driver records its class and makes the session talk with its own
    // sequence: index 0 uses -3 and index 1 uses -4.
    driver.act = [&](QWidget* modal, int index) {
        seen << QString::fromLatin1(modal->metaObject()->className());
        talked << c.sessionTalks(qint16(-3 - index));
        return true;
    };
    c.peer.send(type, 0, 1, payload);
    QVERIFY(waitUntil([&] { return driver.finished() == modals.size() && !QApplication::activeModalWidget(); },
                      15000));
    c.form->stopTimers();
    QCOMPARE(seen, modals);
    QCOMPARE(talked, QList<bool>(modals.size(), true));
    // Each TRegist among the modal windows counts as one real run.
    QCOMPARE(c.prompts.realRuns(), int(modals.count("zorvan::TRegist")));
}

// A failed login arriving while the gate is open (the member typing) brings the gate forward
// and keeps what was typed; the gate runs once.
void TestShellClient::openGateIsNotReentered()
{
    // Qt's warning about a recursive call fails the test, so reentering the gate's loop cannot
    // pass unnoticed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Recursive call")));
    Client c;
    QVERIFY(c.connect());
    c.prompts.real = true;
    c.prompts.clear();
    c.form->startTimers();

    QString typed;
    bool gateStayed = false;
    ModalDriver driver;
    driver.act = [&](QWidget* modal, int index) {
        // Only index 0 is the gate; each later window is answered at once.
        if (index != 0)
            return true; // the failure message, then "Nabudúce nezabudni mešec zlata"
        auto* gate = qobject_cast<TPrihlasDlg*>(modal);
        if (!gate)
            return true;
        QTest::keyClicks(gate->Meno(), QStringLiteral("jano"));
        // Two failed logins arrive while the gate is open with text typed in it.
        c.peer.send(Msg::PrihlasFail, -1, 4);
        c.peer.send(Msg::PrihlasFail, -1, 5);
        // The gate must still be open, still the active modal window and its loop still running
        // after both failure messages were answered.
        gateStayed = waitUntil([&] { return driver.finished() >= 2; }) && gate->isVisible() &&
                     c.form->loginFlow().loginLoopRunning() && QApplication::activeModalWidget() == gate;
        typed = gate->Meno()->text();
        return true;
    };
    // Queued, so the login loop starts from the event loop and waitUntil can go on driving its
    // modal windows.
    QMetaObject::invokeMethod(c.form.get(), [&c] { c.form->LoginLoop(); }, Qt::QueuedConnection);
    // Four modal windows in all: the gate, two failure messages and the farewell.
    QVERIFY(waitUntil([&] { return driver.finished() == 4 && !QApplication::activeModalWidget(); }, 15000));
    c.form->stopTimers();
    QVERIFY(gateStayed);
    QCOMPARE(typed, QStringLiteral("jano"));
    QCOMPARE(c.prompts.realRuns(), 1);
    QCOMPARE(c.prompts.shown(), (QStringList{ShellRoutes::failedLoginText(), ShellRoutes::failedLoginText(),
                                             QStringLiteral("Nabudúce nezabudni mešec zlata")}));
    // Once the gate is left, the loop is no longer running.
    QVERIFY(!c.form->loginFlow().loginLoopRunning());
}

void TestShellClient::openRegistrationFormIsNotReentered_data()
{
    QTest::addColumn<qint16>("type");
    QTest::addColumn<QByteArray>("payload");
    // An empty text means the message shows no box of its own before the form.
    QTest::addColumn<QString>("text"); // the message shown first, if any
    QTest::newRow("taken nick") << qint16(Msg::RegistFailNick) << QByteArray() << ShellRoutes::nickTakenText();
    QTest::newRow("taken login name") << qint16(Msg::RegistFailName) << QByteArray()
                                      << ShellRoutes::loginNameTakenText();
    QTest::newRow("remote command 0") << qint16(Msg::Remote) << remotePayload(ActivityId::Registration, 0)
                                      << QString();
}

void TestShellClient::openRegistrationFormIsNotReentered()
{
    QFETCH(qint16, type);
    QFETCH(QByteArray, payload);
    QFETCH(QString, text);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Recursive call")));
    Client c;
    QVERIFY(c.connect());
    c.prompts.real = true;
    c.prompts.clear();
    c.form->startTimers();

    QString nick;
    bool formStayed = false;
    int formsSeen = 0;
    ModalDriver driver;
    driver.act = [&](QWidget* modal, int) {
        auto* form = qobject_cast<TRegist*>(modal);
        if (!form)
            return true;
        ++formsSeen;
        QTest::keyClicks(form->EdiNick(), QStringLiteral("Zuzka"));
        bool dispatched = false;
        // The connection is tied to the modal window and ends with it. The status text ends with
        // the message's name once the client has dispatched it.
        QObject::connect(&c.ctx().dispatcher(), &Dispatcher::statusText, modal, [&](const QString& t) {
            dispatched = dispatched || t.endsWith(QString::fromLatin1(MessageName(type)));
        });
        c.peer.send(type, -1, 2, payload);
        // Dispatched from inside the form's own loop; its message box (if any) answered.
        formStayed = waitUntil([&] { return dispatched && driver.finished() >= (text.isEmpty() ? 0 : 1); });
        QTest::qWait(300); // the handler returns and the loop goes on
        // The form must still be visible and the active modal window, so no second form was
        // opened.
        formStayed = formStayed && form->isVisible() && QApplication::activeModalWidget() == form;
        nick = form->EdiNick()->text();
        return true;
    };
    QMetaObject::invokeMethod(c.form.get(), [&c] { c.form->RegistrationFromMenu(); }, Qt::QueuedConnection);
    // Only one form may have been seen, every handled window must have finished, and no modal
    // window may remain.
    QVERIFY(waitUntil(
        [&] { return formsSeen == 1 && driver.finished() == driver.handled() && !QApplication::activeModalWidget(); },
        15000));
    c.form->stopTimers();
    QVERIFY(formStayed);
    QCOMPARE(nick, QStringLiteral("Zuzka"));
    QCOMPARE(c.prompts.realRuns(), 1);
    QCOMPARE(c.prompts.shown(), text.isEmpty() ? QStringList() : QStringList{text});
    // Once the form is closed, the registration is no longer running.
    QVERIFY(!c.form->loginFlow().registrationRunning());
}

void TestShellClient::soundNamesStayInsideTheDataDirectory_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("played");
    QTest::newRow("plain") << QByteArray("gong.wav") << true;
    // A backslash counts as a folder separator inside the data directory.
    QTest::newRow("subfolder") << QByteArray("zvuky\\gong.wav") << true;
    QTest::newRow("parent") << QByteArray("../x.wav") << false;
    QTest::newRow("parent inside") << QByteArray("zvuky/../../x.wav") << false;
    QTest::newRow("absolute") << QByteArray("/usr/share/sounds/x.wav") << false;
    // Climbing out, absolute paths and drive letters are refused, so nothing plays and the timer
    // is not tied to a sound.
    QTest::newRow("drive") << QByteArray("C:\\x.wav") << false;
}

void TestShellClient::soundNamesStayInsideTheDataDirectory()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, played);
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Sound, 5, {}, name)));
    QCOMPARE(c.form->soundPlaying(), played);
    QCOMPARE(c.form->autoCloseIsSound(), played);
    if (played)
        QVERIFY(c.form->soundFile().startsWith(QDir(c.dataDir).absolutePath() + QLatin1Char('/')));
}

void TestShellClient::clientFilesAreNeverSynchronised_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("settings") << QByteArray("zorvan.ini");
    // The same name in another case is refused as well.
    QTest::newRow("settings, other case") << QByteArray("ZORVAN.INI");
    QTest::newRow("version") << QByteArray("version.dat");
    QTest::newRow("publisher key") << QByteArray("publisher.key");
    QTest::newRow("client") << QByteArray("ZorvanKlient");
    QTest::newRow("client.exe") << QByteArray("ZorvanKlient.exe");
    QTest::newRow("starter") << QByteArray("ZorvanStarter");
    QTest::newRow("update package") << QByteArray("Zorvan.sfx.exe");
}

void TestShellClient::clientFilesAreNeverSynchronised()
{
    QFETCH(QByteArray, name);
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.logIn("Jano"));
    QVERIFY(c.sendAll());
    const QString path = QDir(c.dataDir).filePath(QString::fromLatin1(name));
    {
        QFile own(path);
        QVERIFY(own.open(QIODevice::WriteOnly));
        // The file's own content is written first, so the test can check afterwards that it was
        // left alone.
        own.write("[server]\naddress=127.0.0.1\n");
    }
    // Listed with a checksum that differs: only the other file is asked for.
    PayloadWriter files;
    // The client's file is listed with a checksum that differs, which would otherwise ask for a
    // download.
    files.WriteStr(name).WriteInt32(12345).WriteStr("obrazky/mapa.gif").WriteInt32(1);
    c.peer.clearReceived();
    QVERIFY(c.deliver(Msg::Files, 7, 1, files.bytes()));
    QVERIFY(c.sendAll());
    QVERIFY(c.peer.waitForType(Msg::DownLoadF));
    PayloadWriter expected;
    expected.WriteInt32(0).WriteStr("obrazky/mapa.gif");
    QCOMPARE(c.peer.packetsOfType(Msg::DownLoadF).first().payload, expected.bytes());

    // A chunk for it unasked is refused and nothing more is requested.
    PayloadWriter chunk;
    chunk.WriteInt32(0).WriteStr(name).WriteBytes("[server]\naddress=203.0.113.9\n");
    c.peer.clearReceived();
    QVERIFY(c.deliver(Msg::DownLoadF, 1, 1, chunk.bytes()));
    // The unasked chunk queues no further request.
    QVERIFY(c.ctx().session().sendQueue().isEmpty());
    QFile own(path);
    QVERIFY(own.open(QIODevice::ReadOnly));
    // The client's own file still holds what was written before.
    QCOMPARE(own.readAll(), QByteArray("[server]\naddress=127.0.0.1\n"));
}
