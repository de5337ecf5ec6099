// The typing test, Mind and Zezurudo in the real client: their three roads (menu, the Bilariáda
// place and the server's remote commands), their windows driven with real key and mouse events,
// what they send to the test peer over loopback, and giving up when a window is closed.

#include "community/community_install.h"
#include "contests/mind/mind_install.h"
#include "contests/mind/t_mind.h"
#include "contests/results_install.h"
#include "contests/typing/t_datlotest.h"
#include "contests/typing/typing_install.h"
#include "common/typing_texts.h"
#include "contests/zezurudo/t_papkacik.h"
#include "contests/zezurudo/zezurudo_install.h"
#include "games/framework/t_pravidla.h"
#include "assets/image_map.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "shell/navigation/main_menu.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/t_sel_matb.h"
#include "shell/shell_registry.h"
#include "tests/support/client_fixture.h"
#include "tests/support/screenshots.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>
#include <QtTest>

using namespace zorvan;

namespace {

// Runs the typing test, Mind and Zezurudo inside a full client whose ClientFixture installs
// navigation, community, results and the three games into the main form. Windows are reached
// through the main menu, the Bilariáda place's selector and Msg::Remote commands built by
// remotePayload, or are constructed directly with an injected clock and random draw and placed in
// the MDI area by show. Real key, mouse and wheel events drive them, while scripted prompts answer
// questions and fill dialogs planned in advance. Every check of what went out follows a roundTrip,
// because sent only reads what the peer already holds; results are compared byte for byte, score
// first and variant last.
QByteArray remotePayload(qint16 command, qint16 seconds)
{
    PayloadWriter w;
    // The command names the activity; seconds 0 opens it and -2 closes it, as roads uses them.
    w.WriteInt16(command).WriteFixedStr({}, 255).WriteInt16(seconds);
    w.WriteInt32(10).WriteInt32(10).WriteInt32(50).WriteInt32(50).WriteInt32(0);
    return w.take();
}

// Key events carrying the text, for letters QTest cannot name (č, ľ, ...).
void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        // Key code 0 with the character as text, so the widget acts on the text alone; sendEvent
        // delivers each event before the next character.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// A button's caption as one line, and whether every line of it fits inside the button.
QString caption(const QPushButton* b)
{
    // Multi-line captions compare as one line, with spaces in place of the line breaks.
    return b->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
}

bool readsWhole(const QPushButton* b)
{
    // Each line must be narrower than the button by 8 pixels, and the stacked lines need 4 pixels
    // to spare in height: two lines with a line spacing of 16 need a height of at least 36.
    const QFontMetrics m(b->font());
    const QStringList lines = b->text().split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (m.horizontalAdvance(line) > b->width() - 8)
            return false;
    return lines.size() * m.lineSpacing() <= b->height() - 4;
}

struct Client : test::ClientFixture
{
    // options() is static because it is needed before the base class exists.
    Client() : ClientFixture(options()) {}
    static Options options()
    {
        Options o;
        o.install = [](TMainForm& form) {
            Navigation::install(form);
            community::install(form);
            results::install(form);
            typing::install(form);
            mind::install(form);
            zezurudo::install(form);
        };
        return o;
    }
    // The rules window: press the variant's button, then start.
    void pickVariant(int variant)
    {
        // Planned before the action that raises it: the next TPravidla dialog gets that variant's
        // button clicked.
        prompts.planDialogFill(QStringLiteral("TPravidla"),
                               [variant](QDialog& d) { static_cast<TPravidla&>(d).variantButton(variant)->click(); });
    }
    template <class W> W* show(W* w)
    {
        // Added to the form's MDI area and activated, so the window can take keyboard focus.
        form->mdiArea()->addSubWindow(w);
        w->show();
        w->activateWindow();
        return w;
    }
    QList<QByteArray> sent(qint16 type)
    {
        // Reads only what the peer has already received, in arrival order; callers roundTrip
        // first.
        QList<QByteArray> out;
        for (const Packet& p : peer.packetsOfType(type))
            out << p.payload;
        return out;
    }
};

} // namespace

class TstSoloWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void roads_data();
    void roads();
    void guessMyThoughtIsNotOffered();
    void rulesWindowKeepsTheSessionGoing();
    void typingRunSendsOneResult();
    void typingPasteAndGiveUp();
    void typingKeysGoToTheEnd_data();
    void typingKeysGoToTheEnd();
    void typingSummaryReadsWhole_data();
    void typingSummaryReadsWhole();
    void mindAttemptsAndResults();
    void mindWheelAndHelpRow();
    void zezurudoGame();
    void zezurudoGiveUp();
};

void TstSoloWindows::roads_data()
{
    // Each row gives the activity, its main menu item, its caption in the Bilariáda selector, the
    // variant picked in the rules window, and the title that variant produces.
    QTest::addColumn<int>("activity");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ďatľotest") << int(ActivityId::TypingTest) << int(MainMenu::Datlotest) << "Ďatľotest" << 5
                               << "Ďatľotest-Frázy";
    QTest::newRow("Mind") << int(ActivityId::Mind) << int(MainMenu::Mind) << "Mind" << 3 << "Mind-Špeci";
    QTest::newRow("Zezurudo") << int(ActivityId::Zezurudo) << int(MainMenu::Zezurudo) << "Zezurudo" << 2
                              << "Zezurudo";
}

void TstSoloWindows::roads()
{
    QFETCH(int, activity);
    QFETCH(int, item);
    QFETCH(QString, caption);
    QFETCH(int, variant);
    QFETCH(QString, title);
    // Only Mind opens a new window on each road; the other two reuse the open one.
    const bool many = activity == ActivityId::Mind;
    Client c;
    QVERIFY(c.connect());
    // The menu item must have a registered handler.
    QVERIFY(c.ctx().registry().menuHandler(MenuItems::Item(item)));
    ActivityRegistry& a = c.ctx().activities();

    // The menu: the rules window picks the variant, the caption names it.
    c.pickVariant(variant);
    QAction* action = Navigation::of(*c.form)->menu().action(MainMenu::Item(item));
    QVERIFY(action);
    action->trigger();
    TBasicChild* first = a.window(activity);
    QVERIFY(first);
    // The title names the picked variant: 5 gives Frázy, 3 Špeci, while Zezurudo with 2 shows just
    // Zezurudo.
    QCOMPARE(first->windowTitle(), title);
    QVERIFY(c.prompts.dialogs().contains(QStringLiteral("TPravidla")));

    // The Bilariáda place: its selector's entry.
    c.prompts.planDialogFill(QStringLiteral("TSelBilar"), [caption](QDialog& d) {
        auto& sel = static_cast<TSelMatb&>(d);
        const QList<QListWidgetItem*> found = sel.list()->findItems(caption, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        emit sel.list()->itemActivated(found.first());
    });
    Navigation::of(*c.form)->placeActivated(ImageMap::Bilar);
    // Mind now has two windows; the others still have only the first one.
    QCOMPARE(a.windows(activity).size(), many ? 2 : 1);
    QCOMPARE(a.window(activity) == first, !many);

    // The server's remote command: opens (a new Mind each time), leaves it where it opened,
    // then closes it.
    const int before = int(a.windows(activity).size());
    QVERIFY(c.deliver(Msg::Remote, 0, remotePayload(qint16(activity), 0)));
    QCOMPARE(int(a.windows(activity).size()), many ? before + 1 : before);
    const QPoint at = a.window(activity)->pos();
    // Compared against the point a tenth of the way into the land area in both directions.
    QVERIFY(at != QPoint(c.form->landArea()->width() / 10, c.form->landArea()->height() / 10));
    QVERIFY(c.deliver(Msg::Remote, 0, remotePayload(qint16(activity), -2)));
    // -2 closes: Mind drops back to the count before the command, and the others have none left.
    QCOMPARE(int(a.windows(activity).size()), many ? before : 0);
    // Neither opening nor closing showed a message.
    QVERIFY(c.prompts.shown().isEmpty());
}

void TstSoloWindows::guessMyThoughtIsNotOffered()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    const QString unfinished = QStringLiteral("Táto funkcia programu je momentálne rozpracovaná");
    Navigation::of(*c.form)->menu().action(MainMenu::HadajNaCoMyslim)->trigger();
    // The menu entry shows only the unfinished message.
    QCOMPARE(c.prompts.shown(), QStringList{unfinished});
    // The remote command shows the same message a second time and opens nothing.
    QVERIFY(c.deliver(Msg::Remote, 0, remotePayload(ActivityId::GuessThought, 0)));
    QCOMPARE(c.prompts.shown(), (QStringList{unfinished, unfinished}));
    // Its channel codes and messages find no window and change nothing.
    const int windows = int(c.form->mdiArea()->subWindowList().size());
    // Channel codes 6 and 8, each put in front of the name in one string.
    for (const char code : {6, 8}) {
        PayloadWriter w;
        w.WriteStr(QByteArray(1, code) + "Jano");
        QVERIFY(c.deliver(Msg::ICQChannel, 7, w.take()));
    }
    // Four message types, each with the same four bytes.
    for (qint16 type : {Msg::MyslimSi, Msg::ReMyslimSi, Msg::MyslimSiIni, Msg::MyslimSiStart})
        QVERIFY(c.deliver(type, 7, QByteArray("\x03" "abc", 4)));
    QCOMPARE(int(c.form->mdiArea()->subWindowList().size()), windows);
    QCOMPARE(c.prompts.shown().size(), 2);
    // roundTrip lets any reply reach the peer before the check that none was sent.
    QVERIFY(c.roundTrip());
    QVERIFY(c.sent(Msg::ICQChannel).isEmpty());
}

// A remote command opens Mind: the real rules window runs its own loop inside the dispatch, and
// the session goes on meanwhile (a member list that arrives is shown before the window closes).
void TstSoloWindows::rulesWindowKeepsTheSessionGoing()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    QVERIFY(c.sendAll());
    // Real dialogs instead of scripted fills, with the form's timers running, so the session keeps
    // ticking while the modal dialog runs its own loop.
    c.prompts.real = true;
    c.form->startTimers();
    bool listedMeanwhile = false;
    test::ModalDriver driver;
    // Called with the active modal widget; anything other than the rules window is left alone.
    driver.act = [&](QWidget* modal, int) {
        auto* rules = qobject_cast<TPravidla*>(modal);
        if (!rules)
            return true;
        PayloadWriter w;
        w.WriteStr("Anka").WriteStr("Jano");
        c.peer.send(Msg::Klienti, 7, 50, w.take());
        // True only if both names are listed while the rules window is still the active modal
        // widget, so the session was served inside the modal loop.
        listedMeanwhile = test::waitUntil([&] { return c.ctx().members().lines().size() == 2; }) &&
                          QApplication::activeModalWidget() == rules;
        rules->variantButton(2)->click(); // shows Logik's rules, then runs again
        // With the rules window as context, the queued click is dropped if that window is already
        // gone.
        QTimer::singleShot(50, rules, [rules] { rules->Button1()->click(); });
        return false;
    };
    // Sent by the peer, so it goes through the client's own dispatch rather than being delivered
    // by hand.
    c.peer.send(Msg::Remote, 0, 49, remotePayload(ActivityId::Mind, 0));
    QVERIFY(test::waitUntil([&] { return c.ctx().activities().exists(ActivityId::Mind); }, 15000));
    c.form->stopTimers();
    QVERIFY(listedMeanwhile);
    // Variant 2's title shows the choice made inside the modal loop.
    QCOMPARE(c.ctx().activities().window(ActivityId::Mind)->windowTitle(), QStringLiteral("Mind-Logik"));
}

void TstSoloWindows::typingRunSendsOneResult()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    qint64 now = 5000;
    // Variant 1, Blesk, with a clock the test advances and a draw that always picks the first
    // entry.
    auto* w = c.show(new TDatlotest(c.ctx(), 1, [&now] { return now; }, [](int) { return 0; }));
    QCOMPARE(w->windowTitle(), QStringLiteral("Ďatľotest-Blesk"));
    QVERIFY(w->Button1()->isVisible());
    QVERIFY(!w->Edit1()->isVisible());
    // Starting shows the edit and runs the countdown on Timer1.
    QTest::mouseClick(w->Button1(), Qt::LeftButton);
    QVERIFY(w->Edit1()->isVisible());
    QVERIFY(w->Timer1().isActive());
    for (int turn = 1; turn <= 5; ++turn) {
        QTest::keyClicks(w->Edit1(), QStringLiteral("p")); // still counting down: discarded
        QCOMPARE(w->Edit1()->text(), QString());
        // Runs the countdown steps directly until the timer stops, instead of waiting for it.
        while (w->Timer1().isActive())
            w->Timer1Timer();
        const QString word = w->run().item();
        QCOMPARE(word, typing::word(1, turn, 0));
        // Typed in lowercase, shown with the word's own letters; everything but the last letter.
        QTest::keyClicks(w->Edit1(), word.left(word.size() - 1).toLower());
        QCOMPARE(w->Edit1()->text(), word.left(word.size() - 1));
        if (turn == 3) {
            QTest::keyClick(w->Edit1(), Qt::Key_Backspace); // discarded
            QCOMPARE(w->Edit1()->text(), word.left(word.size() - 1));
            test::saveScreenshot(w, QStringLiteral("datlotest_mid_game.png"));
        }
        // 1500 ms pass before the last letter, so each of the five turns takes 1500 ms.
        now += 1500;
        QTest::keyClicks(w->Edit1(), word.right(1));
        // The last letter completes the turn and clears the edit.
        QCOMPARE(w->Edit1()->text(), QString());
    }
    const QStringList lines = w->Memo1()->toPlainText().split(QLatin1Char('\n'));
    // 5 × 1500 ms = 7500 ms, shown as 7,500; the first word, PES, took 1,500.
    QCOMPARE(lines.last(), QStringLiteral("Tvoj celkový Ďatľočas je 7,500"));
    QCOMPARE(lines.first(), QStringLiteral("PES          1,500"));
    QVERIFY(w->Button1()->isVisible());
    QVERIFY(c.roundTrip());
    const QList<QByteArray> sent = c.sent(Msg::Datel);
    QCOMPARE(sent.size(), 1);
    // One result: 7500 as a little-endian int32, then the variant, 1.
    QCOMPARE(qFromLittleEndian<qint32>(sent.first().constData()), 7500);
    QCOMPARE(sent.first().at(4), char(1));
    // Finished: closing asks nothing and sends nothing more.
    QPointer<TDatlotest> gone = w;
    w->close();
    QTRY_VERIFY(!gone);
    QVERIFY(c.roundTrip());
    QCOMPARE(c.sent(Msg::Datel).size(), 1);
    QVERIFY(c.prompts.shown().isEmpty());
}

void TstSoloWindows::typingPasteAndGiveUp()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    // Schránka: a paste of the whole sentence completes the turn.
    auto* w4 = c.show(new TDatlotest(c.ctx(), 4, {}, [](int) { return 0; }));
    QCOMPARE(w4->width(), 450);
    w4->Button1Click();
    while (w4->Timer1().isActive())
        w4->Timer1Timer();
    QApplication::clipboard()->setText(w4->run().item());
    // A pasted sentence counts as typed, so the run moves on to turn 2.
    w4->Edit1()->paste();
    QCOMPARE(w4->run().turn(), 2);
    test::saveScreenshot(w4, QStringLiteral("datlotest_schranka.png"));
    // Frázy: the same paste is wiped.
    auto* w5 = c.show(new TDatlotest(c.ctx(), 5, {}, [](int) { return 0; }));
    w5->Button1Click();
    while (w5->Timer1().isActive())
        w5->Timer1Timer();
    QApplication::clipboard()->setText(w5->run().item());
    w5->Edit1()->paste();
    // Variant 5 wipes the paste and stays on turn 1.
    QCOMPARE(w5->Edit1()->text(), QString());
    QCOMPARE(w5->run().turn(), 1);

    // Closing during a run: No keeps it and stops a shutdown; Yes gives up with 5 bytes.
    c.ctx().ClosingAll = true;
    // The next question is answered No.
    c.prompts.planAnswer(false);
    w5->close();
    QVERIFY(w5->isVisible());
    // Refusing also clears the pending shutdown flag.
    QVERIFY(!c.ctx().ClosingAll);
    QCOMPARE(c.prompts.shown().last(), QStringLiteral("Vzdávaš sa ??? Stratíš tým body za túto hru"));
    c.prompts.planAnswer(true);
    QPointer<TDatlotest> gone = w5;
    w5->close();
    QTRY_VERIFY(!gone);
    QVERIFY(c.roundTrip());
    // Giving up sends a zero time followed by the variant, 5.
    QCOMPARE(c.sent(Msg::Datel), QList<QByteArray>{QByteArray("\0\0\0\0\x05", 5)});
    // Before a run nothing is asked or sent.
    auto* idle = c.show(new TDatlotest(c.ctx(), 2));
    QPointer<TDatlotest> idleGone = idle;
    idle->close();
    QTRY_VERIFY(!idleGone);
    // Still two questions, both from closing w5.
    QCOMPARE(c.prompts.shown().size(), 2);
}

// Whatever moves the caret, the next key lands at the end of the text, and the run finishes.
void TstSoloWindows::typingKeysGoToTheEnd_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("move");
    // Variants 1, 3 and 5, each with four ways to move the caret: 12 rows.
    for (int variant : {1, 3, 5}) {
        for (const char* move : {"home", "left", "click", "select"})
            QTest::addRow("%d %s", variant, move) << variant << QString::fromLatin1(move);
    }
}

void TstSoloWindows::typingKeysGoToTheEnd()
{
    QFETCH(int, variant);
    QFETCH(QString, move);
    Client c;
    QVERIFY(c.logIn("Jano"));
    int draw = 0; // the sentences must differ: draw them in turn
    auto* w = c.show(new TDatlotest(c.ctx(), variant, {}, [&draw](int n) { return draw++ % n; }));
    w->Button1Click();
    QLineEdit* edit = w->Edit1();
    for (int turn = 1; turn <= 5; ++turn) {
        while (w->Timer1().isActive())
            w->Timer1Timer();
        const QString item = w->run().item();
        // Two characters typed, then the caret moved away from the end or the typed text selected.
        typeText(edit, item.left(2));
        if (move == QLatin1String("home"))
            QTest::keyClick(edit, Qt::Key_Home);
        else if (move == QLatin1String("left"))
            QTest::keyClick(edit, Qt::Key_Left);
        else if (move == QLatin1String("click"))
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, edit->height() / 2));
        else
            QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        // Proves the move took effect before the rest is typed.
        QVERIFY(edit->cursorPosition() < 2 || edit->hasSelectedText());
        typeText(edit, item.mid(2));
        // The rest of the sentence still completes the turn, so it went to the end rather than at
        // the caret or over the selection.
        QCOMPARE(w->run().turn(), turn + 1);
        QCOMPARE(edit->text(), QString());
    }
    QVERIFY(w->Button1()->isVisible());
    QVERIFY(c.roundTrip());
    // Five finished turns give exactly one result.
    QCOMPARE(c.sent(Msg::Datel).size(), 1);
}

// The summary with the total time reads whole, without scrolling, in the narrow and the wide window.
void TstSoloWindows::typingSummaryReadsWhole_data()
{
    QTest::addColumn<int>("variant");
    QTest::newRow("Blesk") << 1;
    QTest::newRow("Frázy") << 5;
}

void TstSoloWindows::typingSummaryReadsWhole()
{
    QFETCH(int, variant);
    Client c;
    QVERIFY(c.logIn("Jano"));
    qint64 now = 0;
    int draw = 0;
    auto* w = c.show(new TDatlotest(c.ctx(), variant, [&now] { return now; }, [&draw](int n) { return draw++ % n; }));
    w->Button1Click();
    for (int turn = 1; turn <= 5; ++turn) {
        while (w->Timer1().isActive())
            w->Timer1Timer();
        // 12345 ms per turn: 5 × 12345 = 61725, shown as 61,725.
        now += 12345;
        typeText(w->Edit1(), w->run().item());
    }
    QVERIFY(w->Button1()->isVisible());
    QPlainTextEdit* memo = w->Memo1();
    QVERIFY(memo->toPlainText().endsWith(QStringLiteral("Tvoj celkový Ďatľočas je 61,725")));
    // Lets the layout settle before the scroll bars are read.
    QApplication::processEvents();
    // Maxima of 0 mean there is nothing to scroll in either direction.
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
    // The last line lies inside the visible part of the memo.
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    // The caret rectangle at the very end of the text marks the last line.
    const QRect shown = memo->cursorRect(end);
    QVERIFY2(shown.bottom() <= memo->viewport()->height() && shown.right() <= memo->viewport()->width(),
             qPrintable(QStringLiteral("%1,%2").arg(shown.right()).arg(shown.bottom())));
    if (variant == 1)
        test::saveScreenshot(w, QStringLiteral("datlotest_summary.png"));
}

void TstSoloWindows::mindAttemptsAndResults()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    // Variant 1, Klasik, with four digits, so S(5) is hidden.
    auto* m = c.show(new TMind(c.ctx(), 1));
    QCOMPARE(m->windowTitle(), QStringLiteral("Mind-Klasik"));
    QVERIFY(!m->S(5)->isVisible());
    // The test fixes the hidden number and enters each attempt itself.
    m->setHiddenNumber(QStringLiteral("1234"));
    m->setAttempt(QStringLiteral("1121"));
    QTest::mouseClick(m->Button1(), Qt::LeftButton);
    // An attempt with a repeated digit is refused with a message and not written to the memo.
    QCOMPARE(c.prompts.shown(), QStringList{"Číslo 1121 je nekorektné. Obsahuje rovnaké číslice"});
    QVERIFY(m->Memo1()->toPlainText().isEmpty());
    m->setAttempt(QStringLiteral("1243"));
    QTest::mouseClick(m->Button1(), Qt::LeftButton);
    m->setAttempt(QStringLiteral("5678"));
    QTest::mouseClick(m->Button1(), Qt::LeftButton);
    // Against 1234, 1243 has 1 and 2 in place (2a) and 4 and 3 present elsewhere (2b); 5678 shares
    // nothing.
    QCOMPARE(m->Memo1()->toPlainText(), QStringLiteral("1243    2a 2b\n5678    0a 0b"));
    test::saveScreenshot(m, QStringLiteral("mind_mid_game.png"));
    m->setAttempt(QStringLiteral("1234"));
    QTest::mouseClick(m->Button1(), Qt::LeftButton);
    // A hit congratulates, clears the memo and draws a new hidden number without repeats.
    QCOMPARE(c.prompts.shown().last(), QStringLiteral("Gratulujem !!! Uhádol si moje číslo. Môžeš hádať ďalšie."));
    QVERIFY(m->Memo1()->toPlainText().isEmpty());
    QVERIFY(m->hiddenNumber() != QString() && !mind::hasRepeats(m->hiddenNumber()));

    // Logik: thirty attempts count as 25; giving up counts 50; an empty memo closes quietly.
    auto* l = c.show(new TMind(c.ctx(), 2));
    QCOMPARE(l->PomocTab()->columnCount(), 6);
    // Against 1123, 3111 has one 1 in place (1a), and of the rest 3 and one more 1 occur elsewhere
    // (2b).
    l->setHiddenNumber(QStringLiteral("1123"));
    l->setAttempt(QStringLiteral("3111"));
    // 29 wrong attempts; the hit below makes 30.
    for (int i = 0; i < 29; ++i)
        l->Button1Click();
    QCOMPARE(l->Memo1()->toPlainText().split(QLatin1Char('\n')).first(), QStringLiteral("3111    1a 2b"));
    l->setAttempt(QStringLiteral("1123"));
    l->Button1Click();
    // Variant 3, Špeci, with five digits, so S(5) shows.
    auto* s = c.show(new TMind(c.ctx(), 3));
    QVERIFY(s->S(5)->isVisible());
    QCOMPARE(s->hiddenNumber().size(), 5);
    // Five zeros, then one wrong attempt so there is a game to give up.
    s->setHiddenNumber(QStringLiteral("00000"));
    s->setAttempt(QStringLiteral("00001"));
    s->Button1Click();
    c.prompts.planAnswer(true);
    QPointer<TMind> sGone = s;
    s->close();
    QTRY_VERIFY(!sGone);
    // Giving up asks first.
    QCOMPARE(c.prompts.shown().last(), QStringLiteral("Vzdávaš sa ??? Stratíš tým dôležité body"));
    const int asked = int(c.prompts.shown().size());
    QPointer<TMind> lGone = l;
    l->close();
    QTRY_VERIFY(!lGone);
    // Logik, already won and with an empty memo, closes without a question.
    QCOMPARE(int(c.prompts.shown().size()), asked);
    QVERIFY(c.roundTrip());
    // Two bytes each, score then variant: Klasik won in 3 tries, Logik's 30 tries count as 0x19 =
    // 25, and Špeci's giving up counts as 0x32 = 50.
    QCOMPARE(c.sent(Msg::Mind), (QList<QByteArray>{QByteArray("\x03\x01", 2), QByteArray("\x19\x02", 2),
                                                   QByteArray("\x32\x03", 2)}));
}

void TstSoloWindows::mindWheelAndHelpRow()
{
    // No login: this test checks no packets.
    Client c;
    auto* m = c.show(new TMind(c.ctx(), 3));
    // Špeci's help table has 8 columns, against Logik's 6.
    QCOMPARE(m->PomocTab()->columnCount(), 8);
    m->setAttempt(QStringLiteral("09000"));
    // Focus on the button, so no spin edit is focused.
    m->Button1()->setFocus();
    auto wheel = [m](QWidget* target, int delta) {
        QWheelEvent e(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
        Q_UNUSED(m);
    };
    // No spin edit focused: all five move, within 0..9.
    wheel(m->Memo1()->viewport(), 120);
    // All five go up by one, except S(2), which is already at 9 and stays there.
    QCOMPARE(m->S(1)->value(), 1);
    QCOMPARE(m->S(2)->value(), 9);
    QCOMPARE(m->S(5)->value(), 1);
    wheel(m->Memo1()->viewport(), -120);
    wheel(m->Memo1()->viewport(), -120);
    // Two steps down: S(1) goes 1 to 0 and stays at 0, S(2) goes 9 to 8 to 7.
    QCOMPARE(m->S(1)->value(), 0);
    QCOMPARE(m->S(2)->value(), 7);
    // A focused spin edit moves alone, wherever the wheel turns.
    m->S(3)->setFocus();
    QTRY_VERIFY(m->S(3)->hasFocus());
    wheel(m->Memo1()->viewport(), 120);
    // Only S(3) moves, from 0, where the two steps down left it, to 1.
    QCOMPARE(m->S(3)->value(), 1);
    QCOMPARE(m->S(1)->value(), 0);
    // The help row crosses a digit out and back, and keeps no selection.
    const QRect cell = m->PomocTab()->visualItemRect(m->PomocTab()->item(0, 4));
    // Clicking column 4 of the help row crosses the 4 out as "-"; a second click restores it.
    QTest::mouseClick(m->PomocTab()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m->PomocTab()->item(0, 4)->text(), QStringLiteral("-"));
    QVERIFY(m->PomocTab()->selectedItems().isEmpty());
    QTest::mouseClick(m->PomocTab()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m->PomocTab()->item(0, 4)->text(), QStringLiteral("4"));
}

void TstSoloWindows::zezurudoGame()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    qint64 now = 0;
    // Seed 7 fixes every draw, so the positions checked below repeat from run to run.
    QRandomGenerator seeded(7);
    auto* z = c.show(new TPapkacik(c.ctx(), 1, [&seeded](int n) { return int(seeded.bounded(n)); },
                                   [&now] { return now; }));
    // A 484 × 408 field, with the whole central widget inside the window.
    QCOMPARE(z->field()->size(), QSize(484, 408));
    QVERIFY(z->widget()->geometry().bottom() < z->height() && z->widget()->geometry().right() < z->width());
    QCOMPARE(caption(z->Button1()), QStringLiteral("Nová hra"));
    QTest::mouseClick(z->Button1(), Qt::LeftButton);
    QVERIFY(z->game().running());
    QVERIFY(!z->Button1()->isVisible());
    QVERIFY(z->frameTimer().isActive());
    // Starting moves the focus to the field.
    QTRY_VERIFY(z->field()->hasFocus());
    // Up and right, held, through real key events; a repeat changes nothing.
    QTest::keyPress(z->field(), Qt::Key_Up);
    QTest::keyPress(z->field(), Qt::Key_Right);
    // Right gives dirX 1 and up gives dirY -1, both held at once.
    QCOMPARE(z->game().dirX(), 1);
    QCOMPARE(z->game().dirY(), -1);
    // Forty frames of 16 ms each, 640 ms on the clock.
    for (int i = 0; i < 40; ++i) {
        now += 16;
        z->frame();
    }
    // 80 steps, two per frame here.
    QCOMPARE(z->game().stepCounter(), 80);
    QCOMPARE(z->game().creature(), QPoint(44, 336));
    // While the game runs, the title carries the game's caption.
    QVERIFY(z->windowTitle().startsWith(QStringLiteral("Zezurudo-Klasik ")));
    QCOMPARE(z->windowTitle(), z->game().caption());
    test::saveScreenshot(z, QStringLiteral("zezurudo_mid_game.png"));
    QTest::keyRelease(z->field(), Qt::Key_Up);
    QCOMPARE(z->game().dirY(), 0);
    // Losing the focus lets go of the held keys.
    z->field()->clearFocus();
    QCOMPARE(z->game().dirX(), 0);

    // The food is all eaten: the score goes out once and the button shows it.
    z->game().setFood({zezurudo::Food{z->game().creature() + QPoint(20, 0), zezurudo::kGoodPicture}});
    z->field()->setFocus();
    QTRY_VERIFY(z->field()->hasFocus());
    QTest::keyPress(z->field(), Qt::Key_Right);
    // Up to 20 frames, stopping as soon as the game ends.
    for (int i = 0; i < 20 && z->game().running(); ++i) {
        now += 16;
        z->frame();
    }
    QCOMPARE(z->game().state(), zezurudo::Game::State::Won);
    QCOMPARE(caption(z->Button1()), QStringLiteral("Dáme ďalšiu porciu?"));
    QVERIFY(readsWhole(z->Button1()));
    QVERIFY(z->Button1()->isVisible());
    // After the win, 40 more frames with nothing moving.
    for (int i = 0; i < 40; ++i) {
        now += 16;
        z->frame();
    }
    QVERIFY(!z->frameTimer().isActive()); // rests once nothing moves
    QVERIFY(c.roundTrip());
    const QList<QByteArray> sent = c.sent(Msg::Papkacik);
    QCOMPARE(sent.size(), 1);
    // Five bytes: the score as a little-endian int32, then the variant, 1.
    QCOMPARE(sent.first().size(), 5);
    QCOMPARE(qFromLittleEndian<qint32>(sent.first().constData()), z->game().score());
    QCOMPARE(sent.first().at(4), char(1));
    // Cleared, then played and caught: a second result, 0.
    QTest::mouseClick(z->Button1(), Qt::LeftButton);
    QCOMPARE(caption(z->Button1()), QStringLiteral("Nová hra"));
    QCOMPARE(z->windowTitle(), QStringLiteral("Zezurudo"));
    QVERIFY(z->game().food().isEmpty());
    QTest::mouseClick(z->Button1(), Qt::LeftButton);
    // A guard 31 px above the creature catches it within 10 frames.
    z->game().placeGuard(0, z->game().creature() + QPoint(0, -31));
    for (int i = 0; i < 10 && z->game().running(); ++i) {
        now += 16;
        z->frame();
    }
    QCOMPARE(caption(z->Button1()), QStringLiteral("Mám ťa,ty všiváku !!!"));
    QVERIFY(readsWhole(z->Button1()));
    test::saveScreenshot(z, QStringLiteral("zezurudo_caught.png"));
    QVERIFY(c.roundTrip());
    QCOMPARE(c.sent(Msg::Papkacik).size(), 2);
    // A caught run reports score 0 with variant 1.
    QCOMPARE(c.sent(Msg::Papkacik).last(), QByteArray("\0\0\0\0\x01", 5));
}

void TstSoloWindows::zezurudoGiveUp()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    // Variant 3 starts with no guards.
    auto* z = c.show(new TPapkacik(c.ctx(), 3));
    z->Button1Click();
    QCOMPARE(z->game().guardCount(), 0);
    // No keeps the window open and the game running.
    c.prompts.planAnswer(false);
    z->close();
    QVERIFY(z->isVisible());
    QVERIFY(z->game().running());
    c.prompts.planAnswer(true);
    QPointer<TPapkacik> gone = z;
    z->close();
    QTRY_VERIFY(!gone);
    QVERIFY(c.roundTrip());
    // Giving up sends score 0 with variant 3.
    QCOMPARE(c.sent(Msg::Papkacik), QList<QByteArray>{QByteArray("\0\0\0\0\x03", 5)});
    // Not running: closes without a word.
    auto* idle = c.show(new TPapkacik(c.ctx(), 1));
    QPointer<TPapkacik> idleGone = idle;
    idle->close();
    QTRY_VERIFY(!idleGone);
    // Two questions, both from closing z; the idle window asked none.
    QCOMPARE(c.prompts.shown().size(), 2);
}

QTEST_MAIN(TstSoloWindows)
#include "tst_solo_windows.moc"
