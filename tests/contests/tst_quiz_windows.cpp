// The quiz's windows against the test peer, on real bytes: the options dialog's requests, the
// moderator's panel with "Znova automaticky", the remote command that shows a game, and the quiz
// window running for real as a modal window while the session goes on talking.

#include "contests/quiz/quiz_install.h"
#include "contests/quiz/t_milion_dlg.h"
#include "contests/quiz/t_milion_mod.h"
#include "contests/quiz/t_milionar.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/menu_items.h"
#include "shell/shell_registry.h"
#include "tests/support/client_fixture.h"
#include "tests/support/real_prompts.h"
#include "tests/support/screenshots.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// An ASCII-only record: "Qn", answers "a1" to "a4" and the correct number, separated by 0x05, so
// no cp1250 encoding is needed.
QByteArray rec(int n, int correct)
{
    QByteArray r = "Q" + QByteArray::number(n);
    for (int i = 1; i <= 4; ++i)
        r += '\x05' + QByteArray("a") + char('0' + i);
    return r + '\x05' + QByteArray::number(correct);
}

// A full set of 15 records, each with B correct; the moderator is written only for a panel other
// than kAlone.
QByteArray questionSet(quint8 panel, const QByteArray& moderator = {})
{
    PayloadWriter w;
    w.WriteByte(panel);
    if (panel != quiz::kAlone)
        w.WriteStr(moderator);
    for (int n = 1; n <= 15; ++n)
        w.WriteStr(rec(n, 2));
    return w.take();
}

// Encodes each UTF-8 literal to cp1250 and writes them as a sequence of strings, the payload form
// for trees, new categories and new questions.
QByteArray strings(const QList<QByteArray>& list)
{
    PayloadWriter w;
    for (const QByteArray& s : list)
        w.WriteStr(toCp1250(QString::fromUtf8(s)));
    return w.take();
}

// Fifteen questions whose four answers are as long as the editor allows (30 characters).
QByteArray longAnswerSet()
{
    // Each answer is exactly 30 characters, many outside ASCII, so each is encoded to cp1250 on
    // its own.
    const QStringList answers = {QStringLiteral("Najneobhospodarovávateľnejšími"), QStringLiteral("Dóm svätej Alžbety v Košiciach"),
                                 QStringLiteral("Bojnický zámok a jeho jazierko"), QStringLiteral("Štrbské pleso, Popradské pleso")};
    PayloadWriter w;
    w.WriteByte(quiz::kAlone);
    for (int n = 1; n <= 15; ++n) {
        QByteArray r = toCp1250(QStringLiteral("Ktorá z týchto odpovedí je správna pri otázke číslo %1?").arg(n));
        for (const QString& a : answers)
            r += '\x05' + toCp1250(a);
        // Answer 1 is correct in every record.
        w.WriteStr(r + "\x05" "1");
    }
    return w.take();
}

// Five categories; with the root the dialog's tree has six nodes.
const QByteArray kTree = strings({"1 Zemepis", "2 Príroda", "1.1 Slovensko", "1.2 Európa", "2.1 Zvieratá"});

struct Client : ClientFixture
{
    // Fixture options whose install step adds the quiz to the main form.
    static Options withQuiz()
    {
        Options o;
        o.install = [](TMainForm& f) { quiz::install(f); };
        return o;
    }
    Client() : ClientFixture(withQuiz()) {}
    TMilionDlg& dialog() { return *quiz::optionsDialog(*form); }
    TMilionar& window() { return *quiz::quizWindow(*form); }
    // Calls the handler registered for the quiz's menu item, which the tests expect to open the
    // options dialog.
    void menu() { ctx().registry().menuHandler(MenuItems::Milionar)(); }
    // Runs the options dialog: the tree arrives while it is open, then choose() and OK.
    void options(const std::function<void(TMilionDlg&)>& choose)
    {
        // The fill runs once the dialog is shown, so the tree is delivered while it is open and OK
        // is clicked after choose has set its controls.
        prompts.planDialogFill(QStringLiteral("TMilionDlg"), [this, choose](QDialog& d) {
            QVERIFY(deliver(Msg::MilionIni, 7, kTree));
            choose(static_cast<TMilionDlg&>(d));
            QTest::mouseClick(static_cast<TMilionDlg&>(d).OKBtn, Qt::LeftButton);
        });
        menu();
    }
    QList<Packet> sent(qint16 type)
    {
        // QVERIFY returns from the function it is in, which cannot compile in sent since it
        // returns a list; the lambda called at once gives it a void function to return from.
        [&] { QVERIFY(roundTrip()); }();
        // Packets of this type the peer has received, after the round trip has let pending ones
        // arrive.
        return peer.packetsOfType(type);
    }
};

// Finds the dialog's item for a dotted name path by searching every tree node; nullptr when none
// matches.
QTreeWidgetItem* category(TMilionDlg& d, const QString& path)
{
    for (int i = 0; i < d.tree().size(); ++i)
        if (d.tree().namePath(i) == path)
            return d.itemOf(i);
    return nullptr;
}

// The rectangle is given in percent, with right and bottom written one past QRect's inclusive
// edges: QRect(QPoint(10, 10), QPoint(59, 69)) goes out as 10, 10, 60, 70. The extra bytes follow
// their own length.
QByteArray remotePayload(qint16 seconds, QRect pct, const QByteArray& extra)
{
    PayloadWriter w;
    // An empty fixed string of 255 bytes lies between the leading 59 and the seconds.
    w.WriteInt16(59).WriteFixedStr(QByteArray(), 255).WriteInt16(seconds);
    w.WriteInt32(pct.left()).WriteInt32(pct.top()).WriteInt32(pct.right() + 1).WriteInt32(pct.bottom() + 1);
    w.WriteInt32(qint32(extra.size()));
    w.WriteBytes(extra);
    return w.take();
}

} // namespace

class TestQuizWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void requestAloneWithCategories();
    void moderatedPanel();
    void editorMessages();
    void remoteCommandShowsAndPlaces();
    void realModalKeepsTheSessionTalking();
    void editorKeepsAQuestionNotSent();
    void moderatedGameCanBeLeft();
    void nextModeratedGameWaitsForThePlayer();
    void longAnswersReadWhole();
};

void TestQuizWindows::requestAloneWithCategories()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    // A player alone chooses categories: the editor stays hidden and the tree shows the root above
    // the five categories.
    c.options([](TMilionDlg& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Varizarer - možnosti"));
        QVERIFY(!d.editorPanel->isVisibleTo(&d));
        QCOMPARE(d.tree().size(), 6);
        QCOMPARE(d.TreeView1->topLevelItem(0)->text(0), QStringLiteral("Encyklopédia"));
        // Deselecting Zemepis deselects its subtree; the rest goes by id path, root first.
        d.TreeView1Click(category(d, QStringLiteral("Zemepis")));
        QCOMPARE(category(d, QStringLiteral("Zemepis.Európa"))->checkState(0), Qt::Unchecked);
        d.level->button(2)->click();
    });
    // The dialog asks for the tree once, with an empty payload.
    const QList<Packet> ini = c.sent(Msg::MilionIni);
    QCOMPARE(ini.size(), 1);
    QVERIFY(ini.at(0).payload.isEmpty());
    const QList<Packet> requests = c.peer.packetsOfType(Msg::Milionar);
    QCOMPARE(requests.size(), 1);
    PayloadWriter expected;
    // Flags 160, then the selected id paths: the root's empty path and Príroda's subtree, 2 and
    // 2.1, since Zemepis and both its children were cleared.
    expected.WriteByte(160).WriteStr("").WriteStr("2").WriteStr("2.1");
    QCOMPARE(requests.at(0).payload, expected.take());
    // OK closes the dialog.
    QVERIFY(!c.dialog().isVisible());
    // Everything selected again: no category strings at all.
    c.peer.clearReceived();
    c.options([](TMilionDlg&) {});
    // With nothing deselected the request is the flags byte alone, without any paths.
    QCOMPARE(c.sent(Msg::Milionar).at(0).payload, QByteArray(1, char(32 + 64)));
}

void TestQuizWindows::moderatedPanel()
{
    Client c;
    QVERIFY(c.logIn("Mod", 7, 42, 1));
    c.options([](TMilionDlg& d) {
        // For this login the moderated choice (cin 1) is enabled while filing choice 2 is not.
        QVERIFY(d.cin->button(1)->isEnabled());
        QVERIFY(!d.zarad->button(2)->isEnabled());
        d.cin->button(1)->click();
        d.dotaz->button(0)->click();
    });
    PayloadWriter request;
    // Flags, the panel number 0 for the first panel, and an empty player string.
    request.WriteByte(60 + 1 + 64).WriteByte(0).WriteStr("");
    QCOMPARE(c.sent(Msg::Milionar).at(0).payload, request.bytes());
    TMilionMod* panel = quiz::panels(*c.form)->panel(0);
    QVERIFY(panel);
    QCOMPARE(panel->windowTitle(), QStringLiteral("Varizarer - panel moderátora"));
    // A new panel starts with "Znova automaticky" checked and the print button hidden.
    QVERIFY(panel->CheckZnova->isChecked());
    QVERIFY(!panel->BtnTlac->isVisibleTo(panel));

    // Builds the header every report starts with: panel number, moderator and player.
    auto run = [](quint8 number, const QByteArray& player) {
        PayloadWriter w;
        w.WriteByte(number).WriteStr("Mod").WriteStr(player);
        return w;
    };
    PayloadWriter seated = run(0, "Jano");
    seated.WriteByte(0).WriteStr(toCp1250(quiz::QuizGame::startStatus()));
    QVERIFY(c.deliver(Msg::MilionRun, 7, seated.take()));
    PayloadWriter answer = run(0, "Jano");
    answer.WriteByte(1).WriteStr(rec(1, 2)).WriteStr("TEL:B ").WriteStr("00:00:09").WriteByte(2);
    QVERIFY(c.deliver(Msg::MilionRun, 7, answer.take()));
    PayloadWriter other = run(0, "Eva");
    other.WriteByte(0).WriteStr(toCp1250(quiz::QuizGame::startStatus()));
    QVERIFY(c.deliver(Msg::MilionRun, 7, other.take()));
    // One tab per player: Jano and Eva.
    QCOMPARE(panel->PageControl1->count(), 2);
    QTreeWidget* jano = panel->tabOf(QStringLiteral("Jano"));
    // Jano's tab holds the seated row and the answer row.
    QCOMPARE(jano->topLevelItemCount(), 2);
    QTreeWidgetItem* row = jano->topLevelItem(1);
    QCOMPARE(row->text(1), QStringLiteral("1"));
    // Column 3 lists the answers with the correct one in capitals, column 4 holds the help note
    // and column 6 the chosen answer, B, which was right here.
    QCOMPARE(row->text(3), QStringLiteral("a:a1 B:A2 c:a3 d:a4 "));
    QCOMPARE(row->text(4), QStringLiteral("TEL:B "));
    QCOMPARE(row->text(6), QStringLiteral("b:a2"));
    QVERIFY(panel->Udalosti->toPlainText().contains(QStringLiteral("Jano : Otázka č.1 Žolíky:TEL:B  Trvanie :00:00:09 Odpoveď správna")));

    // A player's end with "Znova automaticky" sends the game again for that player.
    c.peer.clearReceived();
    PayloadWriter end = run(0, "Jano");
    end.WriteByte(0).WriteStr(toCp1250(QStringLiteral("Vyhrávaš 10 bilárov.")));
    QVERIFY(c.deliver(Msg::MilionRun, 7, end.take()));
    PayloadWriter again;
    // The repeated request names Jano as the player and is otherwise the panel's first request.
    again.WriteByte(60 + 1 + 64).WriteByte(0).WriteStr("Jano");
    QCOMPARE(c.sent(Msg::Milionar).size(), 1);
    QCOMPARE(c.peer.packetsOfType(Msg::Milionar).at(0).payload, again.bytes());
    // Unchecked: nothing goes; "Znova" sends it for the selected tab.
    c.peer.clearReceived();
    panel->CheckZnova->setChecked(false);
    PayloadWriter end2 = run(0, "Eva");
    end2.WriteByte(0).WriteStr(toCp1250(QStringLiteral("Smola. Nevyhrávaš nič.")));
    QVERIFY(c.deliver(Msg::MilionRun, 7, end2.take()));
    QVERIFY(c.sent(Msg::Milionar).isEmpty());
    QTest::mouseClick(panel->BtnZnova, Qt::LeftButton);
    QCOMPARE(c.sent(Msg::Milionar).size(), 1);

    // Reports for a panel that does not exist or was closed are ignored; the number is not reused.
    PayloadWriter stray = run(3, "Jano");
    stray.WriteByte(0).WriteStr("x");
    // Panel 3 was never opened, and its report changes nothing.
    QVERIFY(c.deliver(Msg::MilionRun, 7, stray.take()));
    // Closing removes the panel, a later report for number 0 does not bring it back, and the next
    // panel still gets number 1.
    panel->close();
    QVERIFY(!quiz::panels(*c.form)->panel(0));
    PayloadWriter late = run(0, "Jano");
    late.WriteByte(0).WriteStr("x");
    QVERIFY(c.deliver(Msg::MilionRun, 7, late.take()));
    QCOMPARE(quiz::panels(*c.form)->nextNumber(), 1);
}

void TestQuizWindows::editorMessages()
{
    Client c;
    // Eva's login values enable the editor choice (cin 2); OK then switches the dialog to its
    // editor layout, 750 wide, instead of closing it.
    QVERIFY(c.logIn("Eva", 7, 42, 1 | 4));
    c.prompts.planDialogFill(QStringLiteral("TMilionDlg"), [&c](QDialog& d) {
        auto& dlg = static_cast<TMilionDlg&>(d);
        QVERIFY(c.deliver(Msg::MilionIni, 7, kTree));
        dlg.cin->button(2)->click();
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        QVERIFY(dlg.editorLayout());
        QCOMPARE(dlg.width(), 750);
        PayloadWriter list;
        // A listed question as the server sends it; the list view shows author and levels the way
        // ParseListedQuestion reads them.
        list.WriteByte(1).WriteStr("159Eva\x05" "01Koľko?\x05" "6\x05" "8\x05" "10\x05" "4\x05" "2");
        QVERIFY(c.deliver(Msg::MilionUlohy, 7, list.take()));
        QCOMPARE(dlg.ListView1->topLevelItemCount(), 1);
        QCOMPARE(dlg.ListView1->topLevelItem(0)->text(0), QStringLiteral("Eva V O"));
        QCOMPARE(dlg.ListView1->topLevelItem(0)->text(1), QStringLiteral("L:1 Š:5 O:9"));

        // A category that does not exist stops the question before anything else.
        dlg.EditRubrik->setText(QStringLiteral("Zemepis.Afrika"));
        QTest::mouseClick(dlg.BtnNewUloha, Qt::LeftButton);
        QVERIFY(c.prompts.wasShown(QStringLiteral("Chybne zadaná rubrika encyklopédie !!! Úlohu nie je možné odoslať.")));
        // "Nová rubrika" asks for it below Zemepis.
        QTest::mouseClick(dlg.Button2, Qt::LeftButton);

        // Lower case still resolves to Zemepis.Slovensko (1.1); with no question text the check
        // stops at the question.
        dlg.EditRubrik->setText(QStringLiteral("zemepis.slovensko"));
        QTest::mouseClick(dlg.BtnNewUloha, Qt::LeftButton);
        QVERIFY(c.prompts.wasShown(QStringLiteral("Chýba zadanie otázky !!! Úlohu nie je možné odoslať.")));
        dlg.EditOtaz->setText(QStringLiteral("Ktorá rieka?"));
        for (int i = 0; i < 4; ++i)
            dlg.answers[i]->setText(QStringLiteral("r%1").arg(i + 1));
        dlg.findChild<QRadioButton*>(QStringLiteral("RadioOdpoved1"))->click(); // "C:"
        dlg.zarad->button(2)->click();
        // Levels 10, 12 and 15 go out as "ACF".
        dlg.SpinEdit[0]->setValue(10);
        dlg.SpinEdit[1]->setValue(12);
        dlg.SpinEdit[2]->setValue(15);
        QTest::mouseClick(dlg.BtnNewUloha, Qt::LeftButton);
        // Once the question is sent the category field and the correct-answer choice are cleared
        // for the next one.
        QVERIFY(dlg.EditRubrik->text().isEmpty());
        QCOMPARE(dlg.odpoved->checkedId(), -1);
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    });
    c.menu();
    const QList<Packet> ini = c.sent(Msg::MilionIni);
    // Two tree messages: the first asks for the tree, the second carries the new category 1.3
    // Afrika from "Nová rubrika".
    QCOMPARE(ini.size(), 2);
    QCOMPARE(ini.at(1).payload, strings({"1.3 Afrika"}));
    const QList<Packet> uloha = c.peer.packetsOfType(Msg::MilionUlohy);
    QCOMPARE(uloha.size(), 1);
    // One new question in cp1250, with category 1.1 and correct answer 3 from the third radio
    // button.
    QCOMPARE(uloha.at(0).payload, strings({"1.1\x05" "ACFEva\x05" "01Ktorá rieka?\x05r1\x05r2\x05r3\x05r4\x05" "3"}));
    // The list is asked for when the editor opens and after the question went.
    const QList<Packet> requests = c.peer.packetsOfType(Msg::Milionar);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(1).payload, QByteArray(1, char(32 + 2 + 64)));
    QVERIFY(!c.dialog().isVisible());
    QCOMPARE(c.dialog().tree().size(), 1); // cancelling freed the tree
}

void TestQuizWindows::remoteCommandShowsAndPlaces()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    TMilionar& q = c.window();
    // A remote command with 30 seconds and a rectangle of 10 to 60 percent across and 10 to 70
    // down opens the game; the quiz window becomes the form's auto-close widget and timer4 runs 30
    // 000 ms.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(30, QRect(QPoint(10, 10), QPoint(59, 69)), questionSet(quiz::kAlone))));
    QCOMPARE(q.game().current(), 1);
    QVERIFY(!q.game().gameOver());
    QCOMPARE(c.form->autoCloseWidget(), &q);
    QCOMPARE(c.form->timer4().interval(), 30000);
    // Scripted prompts run the modal show at once; the placing was set for it.
    QVERIFY(c.pump([&] { return c.prompts.dialogs().contains(QStringLiteral("TMilionar")); }));
    const QSize area = c.form->landArea()->size();
    // The window takes 60 % minus 10 % of the land area's width and 70 % minus 10 % of its height,
    // each term rounded down on its own.
    QCOMPARE(q.geometry().size(), QSize(60 * area.width() / 100 - 10 * area.width() / 100,
                                        70 * area.height() / 100 - 10 * area.height() / 100));
    // A game that does not fit (too few questions) opens nothing: no placing, no new auto-close.
    PayloadWriter few;
    few.WriteByte(quiz::kAlone).WriteStr(rec(1, 1)).WriteStr("");
    // The running game is ended first; the set of one record and an empty string then gets the
    // too-few message and the timer keeps its 30 000 ms.
    q.game().SpeedButton4Click();
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(5, QRect(0, 0, 30, 30), few.take())));
    QVERIFY(c.prompts.wasShown(quiz::QuizGame::tooFewText()));
    QCOMPARE(c.form->timer4().interval(), 30000);
    // seconds -1 minimises, other negative values close the window.
    QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(-2, QRect(), {})));
    QVERIFY(!q.isVisible());
}

void TestQuizWindows::realModalKeepsTheSessionTalking()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    TMilionar& q = c.window();
    // Real prompts make the quiz run its own modal loop while the timers run, so the session's
    // traffic must be handled while the window is open.
    c.prompts.real = true;
    c.form->startTimers();
    bool heard = false;
    bool seenInside = false;
    ModalDriver driver;
    driver.act = [&](QWidget* modal, int) {
        // Anything other than the quiz here is the message box that refuses the close.
        if (modal != &q)
            return true; // the refusal's message box
        // Called at once so that QVERIFY inside can return from a void lambda while act itself
        // returns bool.
        [&] {
        seenInside = q.isVisible() && q.isModal();
        // While the quiz's own loop runs, the peer's member list reaches the side list.
        c.peer.send(Msg::Klienti, 7, 5, strings({"Eva", "Jano"}));
        heard = QTest::qWaitFor([&] { return c.ctx().members().lines().size() == 2; }, 5000);
        // Odpoved[1] is B, correct in every record of questionSet, so the game reaches level 1.
        QTest::mouseClick(q.Odpoved[1], Qt::LeftButton);
        // A set from another panel while shown is ignored; closing in a game is refused.
        c.peer.send(Msg::Milionar, 7, 6, questionSet(4, "Iny"));
        QTest::qWait(400);
        QVERIFY(q.game().alone());
        // reject during a running game is refused with a message box and the window stays.
        q.reject();
        QVERIFY(q.isVisible());
        QTest::mouseClick(q.SpeedButton4, Qt::LeftButton);
        // Stopping after one right answer keeps level 1, 10 bilárov.
        QCOMPARE(q.buttonOtazkaText(), QStringLiteral("Vyhrávaš 10 bilárov."));
        }();
        return true;
    };
    c.peer.send(Msg::Milionar, 7, 4, questionSet(quiz::kAlone));
    // Two finished modal runs: the quiz and the refusal's message box.
    QTRY_VERIFY_WITH_TIMEOUT(driver.finished() >= 2 && !q.isVisible(), 20000);
    QVERIFY(seenInside);
    QVERIFY(heard);
    QCOMPARE(c.prompts.realRuns(), 1);
    QVERIFY(c.prompts.wasShown(quiz::QuizGame::closeRefusedText()));
    c.form->stopTimers();
}

void TestQuizWindows::editorKeepsAQuestionNotSent()
{
    Client c;
    QVERIFY(c.logIn("Eva", 7, 42, 1));
    c.prompts.planDialogFill(QStringLiteral("TMilionDlg"), [&c](QDialog& d) {
        auto& dlg = static_cast<TMilionDlg&>(d);
        QVERIFY(c.deliver(Msg::MilionIni, 7, kTree));
        dlg.cin->button(2)->click();
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        QVERIFY(dlg.editorLayout());
        dlg.EditRubrik->setText(QStringLiteral("Zemepis.Slovensko"));
        dlg.EditOtaz->setText(QStringLiteral("Ktorá rieka?"));
        for (int i = 0; i < 4; ++i)
            dlg.answers[i]->setText(QStringLiteral("r%1").arg(i + 1));
        dlg.findChild<QRadioButton*>(QStringLiteral("RadioOdpoved1"))->click();
        dlg.zarad->button(0)->click();
        for (QSpinBox* spin : dlg.SpinEdit)
            spin->setValue(3);

        // The connection is gone: the question cannot reach the server and stays as written.
        c.peer.stopListening();
        c.peer.disconnectClient(0);
        // Waits until the client has noticed the session is gone before sending.
        QVERIFY(c.pump([&] { return !c.ctx().session().hasSession(); }));
        QTest::mouseClick(dlg.BtnNewUloha, Qt::LeftButton);
        QCOMPARE(dlg.EditRubrik->text(), QStringLiteral("Zemepis.Slovensko"));
        QCOMPARE(dlg.EditOtaz->text(), QStringLiteral("Ktorá rieka?"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(dlg.answers[i]->text(), QStringLiteral("r%1").arg(i + 1));
        QVERIFY(dlg.odpoved->checkedId() >= 0);
        QCOMPARE(dlg.zarad->checkedId(), 0);
        QCOMPARE(dlg.SpinEdit[2]->value(), 3);
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    });
    c.menu();
    // No question reached the peer.
    QVERIFY(c.peer.packetsOfType(Msg::MilionUlohy).isEmpty());
}

// The real modal window after a moderated game: the set the moderator's panel sends again at
// once waits, the player closes the window, and a set that comes just after does not bring it back.
void TestQuizWindows::moderatedGameCanBeLeft()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    TMilionar& q = c.window();
    c.prompts.real = true;
    c.form->startTimers();
    bool held = false, resultStood = false, closed = false;
    ModalDriver driver;
    driver.act = [&](QWidget* modal, int) {
        if (modal != &q)
            return true;
        [&] {
            // Panel 0 with moderator "Mod" makes this a moderated game.
            QVERIFY(!q.game().alone());
            QTest::mouseClick(q.Odpoved[1], Qt::LeftButton);
            QTest::mouseClick(q.SpeedButton4, Qt::LeftButton);
            QCOMPARE(q.buttonOtazkaText(), QStringLiteral("Vyhrávaš 10 bilárov."));
            // What "Znova automaticky" sends back at once.
            c.peer.send(Msg::Milionar, 7, 8, questionSet(0, "Mod"));
            // The new set is held rather than started while the result stands.
            held = QTest::qWaitFor([&] { return q.holdsSet(); }, 5000);
            resultStood = q.game().gameOver() && q.buttonOtazkaText().startsWith(QStringLiteral("Vyhrávaš 10 bilárov."));
            // With the game over, reject closes the window without any refusal.
            q.reject();
            closed = !q.isVisible();
        }();
        return false;
    };
    c.peer.send(Msg::Milionar, 7, 4, questionSet(0, "Mod"));
    QTRY_VERIFY_WITH_TIMEOUT(driver.finished() >= 1 && !q.isVisible(), 20000);
    QVERIFY(held);
    QVERIFY(resultStood);
    QVERIFY(closed);
    // Closing drops the held set.
    QVERIFY(!q.holdsSet());
    // The end went to the moderator as always.
    QVERIFY(c.roundTrip());
    QVERIFY(!c.peer.packetsOfType(Msg::MilionRun).isEmpty());
    // A set the panel sent just before it learnt of the close.
    c.peer.send(Msg::Milionar, 7, 9, questionSet(0, "Mod"));
    // Gives the late set time to arrive; the window must stay closed and the modal loop run only
    // once.
    QTest::qWait(600);
    QVERIFY(!q.isVisible());
    QCOMPARE(c.prompts.realRuns(), 1);
    QVERIFY(!c.prompts.wasShown(quiz::QuizGame::closeRefusedText()));
    c.form->stopTimers();
}

void TestQuizWindows::nextModeratedGameWaitsForThePlayer()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    TMilionar& q = c.window();
    // Shortens to 200 ms the time the result stands before the offer appears.
    q.setResultPause(200);
    QVERIFY(c.deliver(Msg::Milionar, 7, questionSet(0, "Mod")));
    q.show();
    q.SpeedButton4Click();
    QVERIFY(q.game().gameOver());
    const QString result = q.buttonOtazkaText();
    QVERIFY(c.deliver(Msg::Milionar, 7, questionSet(0, "Mod")));
    // The new set from the same panel and moderator is held, not started.
    QVERIFY(q.holdsSet());
    // While the result stands a click does nothing.
    q.ButtonOtazkaClick();
    QVERIFY(q.game().gameOver());
    QCOMPARE(q.buttonOtazkaText(), result);
    // Another moderator's set is ignored as before.
    QVERIFY(c.deliver(Msg::Milionar, 7, questionSet(3, "Iny")));
    QCOMPARE(q.game().panel(), quint8(0));
    // Then the offer; the player's click starts the next game.
    QTRY_COMPARE(q.buttonOtazkaText(), result + QLatin1Char('\n') + TMilionar::nextGameOffer());
    QTest::mouseClick(q.ButtonOtazka, Qt::LeftButton);
    QVERIFY(!q.game().gameOver());
    QCOMPARE(q.game().current(), 1);
    QVERIFY(!q.holdsSet());
    // Ends and hides so the window is left without a running game.
    q.SpeedButton4Click();
    q.hide();
}

void TestQuizWindows::longAnswersReadWhole()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    TMilionar& q = c.window();
    QVERIFY(c.deliver(Msg::Milionar, 7, longAnswerSet()));
    q.show();
    QVERIFY(QTest::qWaitForWindowExposed(&q));
    QApplication::processEvents();
    // Each answer label must show "A: " and all 30 characters: the text wrapped at the label's
    // width must fit its contents rectangle, the label must lie within its answer button and its
    // font stay at 7 points or more.
    for (int a = 1; a <= 4; ++a) {
        QLabel* label = q.answerLabel(a);
        QCOMPARE(label->text().size(), 33); // "A: " and thirty characters
        const QRect room = label->contentsRect();
        // boundingRect with a tall rectangle and TextWordWrap gives the height the wrapped text
        // needs at the label's width.
        const QRect need = QFontMetrics(label->font()).boundingRect(QRect(0, 0, room.width(), 10000),
                                                                     Qt::TextWordWrap | int(label->alignment()), label->text());
        QVERIFY2(need.width() <= room.width() && need.height() <= room.height(),
                 qPrintable(QStringLiteral("%1: needs %2x%3, has %4x%5").arg(label->text()).arg(need.width())
                                .arg(need.height()).arg(room.width()).arg(room.height())));
        QVERIFY(q.Odpoved[a - 1]->rect().contains(label->geometry()));
        QVERIFY(label->font().pointSize() >= 7);
    }
    test::saveScreenshot(&q, QStringLiteral("quiz_long_answers.png"));
    q.SpeedButton4Click();
    q.hide();
}

QTEST_MAIN(TestQuizWindows)
#include "tst_quiz_windows.moc"
