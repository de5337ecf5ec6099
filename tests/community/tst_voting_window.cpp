// The voting panel on one client against the test peer: the list it asks for, ranking with the
// boxes, the vote it sends, the results chart, and the roads that open it.

#include "community/voting/t_hlasovak.h"
#include "community/voting/voting_install.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "tests/support/client_fixture.h"
#include "tests/support/screenshots.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// Joins fields with byte 5 and converts each one from UTF-8 to code page 1250. Comparing addresses
// leaves out the separator before the first field only.
QByteArray line(std::initializer_list<QByteArray> fields)
{
    QByteArray out;
    for (const QByteArray& f : fields) {
        if (&f != fields.begin())
            out += '\5';
        out += toCp1250(QString::fromUtf8(f));
    }
    return out;
}

// The server's list reply. The camp poll is voted with ranking options 2, 1, 3 when campVoted is
// set; the games poll has eight options and no ranking. Šírava and the games have no page of their
// own.
QByteArray pollList(bool campVoted)
{
    PayloadWriter w;
    w.WriteByte(0);
    w.WriteStr(line({"%Kam na letný tábor?", "ankety/1/", campVoted ? "2" : "0", campVoted ? "1" : "0",
                     campVoted ? "3" : "0", "0", "0"}));
    w.WriteStr(line({"Vysoké Tatry", "ankety/1/1", "9"}));
    w.WriteStr(line({"Slovenský raj", "ankety/1/2", "13"}));
    w.WriteStr(line({"Zemplínska šírava", "", "5"}));
    w.WriteStr(line({"%Najlepšia hra", "ankety/2/", "0", "0", "0", "0", "0"}));
    for (const char* game : {"Piškvorky", "Trax", "Šach", "Pentamino", "Reversi", "Klobásky", "Hexamína", "Formule"})
        w.WriteStr(line({game, "", "0"}));
    return w.take();
}

struct Client : ClientFixture
{
    // A client window of 1100 by 800 with only the voting panel installed.
    Client() : ClientFixture(Options{.size = {1100, 800}, .install = [](TMainForm& f) { voting::install(f); }}) {}
    // The open voting window, or null when none is open.
    THlasovak* panel() { return ctx().activities().windowAs<THlasovak>(ActivityId::Voting); }

    // Flips a row's check box as a click would, so the panel's handler ranks or unranks it.
    void tick(THlasovak* w, int row)
    {
        QListWidgetItem* item = w->CheckListBox1->item(row);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    // Row texts, with " [x]" on checked rows, read from the widget the user sees.
    QStringList entries(THlasovak* w)
    {
        QStringList out;
        for (int i = 0; i < w->CheckListBox1->count(); ++i)
            out.append(w->CheckListBox1->item(i)->text() +
                       (w->CheckListBox1->item(i)->checkState() == Qt::Checked ? QStringLiteral(" [x]") : QString()));
        return out;
    }
};

} // namespace

class TstVotingWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void panelAsksTakesAndVotes();
    void messagesOpenThePanel();
    void remoteCommandOpensAndCloses();
    void switchingTabsShowsThePollsPage();
};

void TstVotingWindow::panelAsksTakesAndVotes()
{
    Client c;
    QVERIFY(c.logIn("Eva"));
    // Opening the panel sends the request for the list, a single zero byte.
    THlasovak* w = qobject_cast<THlasovak*>(c.ctx().activities().open(ActivityId::Voting));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Hlasovací panel"));
    QVERIFY(c.sendAll());
    QVERIFY(c.peer.waitForType(Msg::Hlasuj));
    QCOMPARE(c.peer.packetsOfType(Msg::Hlasuj).constFirst().payload, QByteArray(1, '\0'));

    // The stored ranking 2, 1, 3 puts raj first, then Tatry, then Šírava, all checked.
    QVERIFY(c.deliver(Msg::Hlasuj, 7, pollList(true)));
    QCOMPARE(w->TabControl1->count(), 2);
    QCOMPARE(w->TabControl1->tabText(0), QStringLiteral("Kam na letný tábor?"));
    // The stored ranking: voted, results open, the button closed.
    QCOMPARE(c.entries(w), (QStringList{"1 Slovenský raj [x]", "2 Vysoké Tatry [x]", "3 Zemplínska šírava [x]"}));
    QVERIFY(!w->BtnHlasuj->isEnabled());
    QVERIFY(w->Grafy->isEnabled());
    // With no row chosen, the poll's own page is shown.
    QCOMPARE(w->shownAddress(), QStringLiteral("ankety/1/"));
    w->CheckListBox1->setCurrentRow(2); // an option without a page shows the poll's
    QCOMPARE(w->shownAddress(), QStringLiteral("ankety/1/"));
    w->CheckListBox1->setCurrentRow(0);
    QCOMPARE(w->shownAddress(), QStringLiteral("ankety/1/2"));

    // The games poll is not voted, so the button comes on and results go off.
    w->TabControl1->setCurrentIndex(1);
    QVERIFY(w->BtnHlasuj->isEnabled());
    QVERIFY(!w->Grafy->isEnabled());
    QCOMPARE(w->CheckListBox1->count(), 8);
    // Šach takes rank 1. Row 7 is then Formule (rank 2), row 7 again is Hexamína (rank 3), and row
    // 6 is Reversi (rank 4).
    c.tick(w, 2);
    c.tick(w, 7);
    c.tick(w, 7);
    c.tick(w, 6);
    QCOMPARE(c.entries(w).mid(0, 5),
             (QStringList{"1 Šach [x]", "2 Formule [x]", "3 Hexamína [x]", "4 Reversi [x]", "Piškvorky"}));
    // Four of five: nothing is sent.
    c.peer.clearReceived();
    QTest::mouseClick(w->BtnHlasuj, Qt::LeftButton);
    // The round trip gives any sent packet time to reach the peer, so its absence means none was
    // sent.
    QVERIFY(c.roundTrip());
    QVERIFY(c.peer.packetsOfType(Msg::Hlasuj).isEmpty());
    c.tick(w, 7); // the fifth choice moves up to rank 5
    c.tick(w, 6); // five are ranked: the seventh entry stays unchecked
    QCOMPARE(c.entries(w).at(4), QStringLiteral("5 Klobásky [x]"));
    QCOMPARE(c.entries(w).at(6), QStringLiteral("Trax"));
    QTest::mouseClick(w->BtnHlasuj, Qt::LeftButton);
    QVERIFY(c.roundTrip());
    const QList<Packet> votes = c.peer.packetsOfType(Msg::Hlasuj);
    QCOMPARE(votes.size(), 1);
    PayloadWriter expected;
    // Byte 1, the poll's index 1, then by rank the options Šach 3, Formule 8, Hexamína 7, Reversi
    // 5 and Klobásky 6.
    expected.WriteByte(1).WriteByte(1).WriteInt32(3).WriteInt32(8).WriteInt32(7).WriteInt32(5).WriteInt32(6);
    QCOMPARE(votes.constFirst().payload, expected.take());
    // After voting, the button stays off and the chart is offered.
    QVERIFY(!w->BtnHlasuj->isEnabled());
    QVERIFY(w->Grafy->isEnabled());

    // The results of the first poll as a chart, one bar per option in list order.
    w->TabControl1->setCurrentIndex(0);
    w->Grafy->click();
    QVERIFY(w->Graf->isVisible());
    auto* series = qobject_cast<QAbstractBarSeries*>(w->Graf->chart()->series().constFirst());
    QVERIFY(series);
    QCOMPARE(series->count(), 3);
    // Bar set 1 at position 1 is Slovenský raj, whose result in the list is 13.
    QCOMPARE(series->barSets().at(1)->at(1), 13.0);
    QVERIFY(saveScreenshot(c.form.get(), QStringLiteral("voting-chart.png")));
    // Hlasuj brings the list back and hides the chart.
    w->Hlasuj->click();
    QVERIFY(!w->Graf->isVisible());

    // A vote echoed back with byte 1 changes nothing; a new list keeps the selected tab.
    QVERIFY(c.deliver(Msg::Hlasuj, 7, QByteArray("\x01\x00", 2)));
    QCOMPARE(w->TabControl1->count(), 2);
    w->TabControl1->setCurrentIndex(1);
    QVERIFY(c.deliver(Msg::Hlasuj, 7, pollList(false)));
    // The list is replaced, but tab 1 stays selected.
    QCOMPARE(w->TabControl1->currentIndex(), 1);
}

void TstVotingWindow::messagesOpenThePanel()
{
    Client c;
    QVERIFY(c.logIn("Eva"));
    // A list arriving with no panel open opens one.
    QVERIFY(c.deliver(Msg::Hlasuj, 7, pollList(false)));
    THlasovak* w = c.panel();
    QVERIFY(w);
    QCOMPARE(w->TabControl1->count(), 2);
    QVERIFY(saveScreenshot(c.form.get(), QStringLiteral("voting-panel.png")));
    // A later list raises the minimized window instead of opening another one. It also turns
    // results on, since the camp poll is now voted.
    w->showMinimized();
    QVERIFY(c.deliver(Msg::Hlasuj, 7, pollList(true)));
    QCOMPARE(c.panel(), w);
    QVERIFY(!w->isMinimized());
    QVERIFY(w->Grafy->isEnabled());
}

void TstVotingWindow::remoteCommandOpensAndCloses()
{
    Client c;
    QVERIFY(c.logIn("Eva"));
    // A remote command for the voting activity: its id, an empty fixed string of 255 bytes, a
    // number of seconds and five 32-bit numbers.
    auto remote = [](qint16 seconds) {
        PayloadWriter w;
        w.WriteInt16(ActivityId::Voting).WriteFixedStr({}, 255).WriteInt16(seconds);
        w.WriteInt32(5).WriteInt32(5).WriteInt32(80).WriteInt32(80).WriteInt32(0);
        return w.take();
    };
    // With 0 seconds the panel opens and, as when opened from the menu, asks for the list.
    QVERIFY(c.deliver(Msg::Remote, 0, remote(0)));
    QVERIFY(c.panel());
    QVERIFY(c.sendAll());
    QVERIFY(c.peer.waitForType(Msg::Hlasuj));
    // A negative number of seconds closes it.
    QVERIFY(c.deliver(Msg::Remote, 0, remote(-3)));
    QVERIFY(!c.panel());
}

// With an option's page on screen, another tab shows that poll's own page, and it stays there
// when the list gets the focus.
void TstVotingWindow::switchingTabsShowsThePollsPage()
{
    Client c;
    QVERIFY(c.logIn("Eva"));
    THlasovak* w = qobject_cast<THlasovak*>(c.ctx().activities().open(ActivityId::Voting));
    QVERIFY(w);
    QVERIFY(c.deliver(Msg::Hlasuj, 7, pollList(true)));
    c.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(c.form.get()));
    QListWidget* list = w->CheckListBox1;
    QTabBar* tabs = w->TabControl1;
    // Two rounds check that the behaviour still holds after coming back to the first tab.
    for (int round = 0; round < 2; ++round) {
        // An option of the first poll, then the second poll's tab.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(w->shownAddress(), QStringLiteral("ankety/1/2"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(w->shownAddress(), QStringLiteral("ankety/2/"));
        // Changing tab leaves no row selected.
        QCOMPARE(list->currentRow(), -1);
        // Back to the first poll: its own page, also once the list has the keyboard's focus.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QCOMPARE(w->shownAddress(), QStringLiteral("ankety/1/"));
        // Focus goes to the tab bar first, so that the list then gets a real focus-in event.
        tabs->setFocus(Qt::OtherFocusReason);
        list->setFocus(Qt::TabFocusReason);
        QVERIFY(list->hasFocus());
        // Lets pending events run before the row and the page are read again.
        QTest::qWait(50);
        QCOMPARE(list->currentRow(), -1);
        QCOMPARE(w->shownAddress(), QStringLiteral("ankety/1/"));
    }
}

QTEST_MAIN(TstVotingWindow)
#include "tst_voting_window.moc"
