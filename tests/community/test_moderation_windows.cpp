// The moderated-round dialog and the moderator console on a real client: messages from the test
// peer, clicks on the real controls, the packets that reach the peer, and the round's dialog run
// as a real modal loop while the session goes on.

#include "assets/image_map.h"
#include "community/moderation/moderation_install.h"
#include "community/moderation/t_moder.h"
#include "community/moderation/t_moderator.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/activity_registry.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/t_sel_matb.h"
#include "tests/support/client_fixture.h"
#include "tests/support/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::moderation;
using zorvan::test::ClientFixture;
using zorvan::test::ModalDriver;
using zorvan::test::waitUntil;

namespace {

// Encodes text as CP1250 bytes, so that expected payloads hold the same bytes the client writes or
// reads for Slovak letters such as ľ, ž or ô.
QByteArray cp(const QString& text)
{
    return toCp1250(text);
}

// One task of a moderated round as the peer sends it; the data rows below tie each kind to the
// controls the dialog builds.
struct TaskSpec
{
    QString title;
    // 0 gives radio buttons, 1 a check list, 2 numbered ordering buttons; per the data rows, 3 and
    // 7 give a text field, and 4 gives no controls and no send button.
    int kind = 0;
    QStringList lines;
    QStringList options;
    // The dialog shows this as seconds, so 2 minutes shows "120 s", and an untouched time label
    // sends 120 back in the answer.
    int minutes = 2;
    // An empty help string leaves the dialog's help label hidden.
    QString help;
};

// The layout is: a zero sub-type byte, the title, a kind byte, a line count and the lines; then,
// for kinds up to 2 only, an option count and the options; then minutes and help. Counts, kind and
// minutes are written as single bytes, and kinds above 2 carry no option block even if options
// were filled in.
QByteArray taskPayload(const TaskSpec& t)
{
    PayloadWriter w;
    w.WriteByte(0).WriteStr(cp(t.title)).WriteByte(quint8(t.kind)).WriteByte(quint8(t.lines.size()));
    for (const QString& l : t.lines)
        w.WriteStr(cp(l));
    if (t.kind <= 2) {
        w.WriteByte(quint8(t.options.size()));
        for (const QString& o : t.options)
            w.WriteStr(cp(o));
    }
    w.WriteByte(quint8(t.minutes)).WriteStr(cp(t.help));
    return w.take();
}

// Gives one fixed task per answerable kind; any other kind falls to the riddle, which has no
// options, lasts one minute and keeps the kind it was asked for.
TaskSpec sampleTask(int kind)
{
    switch (kind) {
    case 0:
        return {QStringLiteral("Hlavné mesto"),
                0,
                {QStringLiteral("Ktoré mesto je hlavným mestom Slovenska?")},
                {QStringLiteral("Košice"), QStringLiteral("Bratislava"), QStringLiteral("Žilina"),
                 QStringLiteral("Nitra")},
                1,
                QStringLiteral("caroskola/")};
    case 1:
        return {
            QStringLiteral("Cicavce"),
            1,
            {QStringLiteral("Ktoré z týchto zvierat sú cicavce?"), QStringLiteral("Vyznač všetky správne.")},
            {QStringLiteral("Delfín"), QStringLiteral("Žralok"), QStringLiteral("Netopier"),
             QStringLiteral("Tučniak"), QStringLiteral("Jež")},
            2};
    case 2:
        return {QStringLiteral("Od mravca po veľrybu"),
                2,
                {QStringLiteral("Zoraď zvieratá od najmenšieho po najväčšie.")},
                {QStringLiteral("Slon"), QStringLiteral("Myš"), QStringLiteral("Veľryba"),
                 QStringLiteral("Mravec"), QStringLiteral("Kôň"), QStringLiteral("Mačka"),
                 QStringLiteral("Pes")},
                3,
                QStringLiteral("caroskola/")};
    default:
        return {QStringLiteral("Hádanka"),
                kind,
                {QStringLiteral("Má zuby, a predsa nehryzie."), QStringLiteral("Čo je to?")},
                {},
                1};
    }
}

// A one-byte sub-type that the rest of a round message follows directly, with no length in
// between.
QByteArray intHead(quint8 sub)
{
    return QByteArray(1, char(sub));
}

// Each test makes its own client so that no dialog, prompt or packet carries over between tests.
struct Client : ClientFixture
{
    Client()
        : ClientFixture(Options{.install = [](TMainForm& f) {
              // Both installs run on the form before any message arrives; the console and round
              // tests need the Moderator menu item and the round dialog.
              Navigation::install(f);
              moderation::install(f);
          }})
    {
    }
    TModer* moder() { return roundDialog(*form); }
    // Logged in, with the login dialog forgotten.
    bool enter(const QByteArray& nick, quint8 rights = 0)
    {
        // Logs in as member 7, the same member that deliveries use and that answers come back from
        // (singleChoiceAnswerAndRightAnswer checks member() == 7).
        const bool in = logIn(nick, 7, 42, rights);
        // Forgetting the login's prompts here lets each test compare its prompt lists from empty.
        prompts.clear();
        return in;
    }
    // Rights 2 enable the Moderator menu item in consoleRoads, where the default 0 leaves it
    // disabled.
    bool moderatorLogIn(const QByteArray& nick = "Učka") { return enter(nick, 2); }
    // The first answer that reached the peer.
    QByteArray firstAnswer()
    {
        const QList<Packet> all = answers();
        // Returns an empty array when no answer arrived, so a comparison fails instead of crashing
        // on first().
        return all.isEmpty() ? QByteArray() : all.first().payload;
    }
    bool sendRound(const QByteArray& payload) { return deliver(Msg::Moderator, 7, payload); }
    // Only ModerOdpoved packets count; chat, ICQ and other traffic to the peer are left out.
    QList<Packet> answers() { return peer.packetsOfType(Msg::ModerOdpoved); }
};

// Every answer starts with the task title, its kind byte and the seconds read from the dialog's
// time label; the part that depends on the kind follows.
QByteArray answerHead(const QString& title, int kind, qint32 seconds)
{
    PayloadWriter w;
    w.WriteStr(cp(title)).WriteByte(quint8(kind)).WriteInt32(seconds);
    return w.take();
}

} // namespace

// Each private slot is one test, and a slot ending in _data feeds its rows to the slot of the same
// name.
class TestModerationWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aTaskOpensTheDialogWithItsControls_data();
    void aTaskOpensTheDialogWithItsControls();
    void missingAnswersSendNothing();
    void singleChoiceAnswerAndRightAnswer();
    void checkListAnswerAndRightAnswer();
    void evaluationLabelsReadWhole_data();
    void evaluationLabelsReadWhole();
    void orderingButtonsReleaseFromTheReleasedOneOn();
    void textAnswerAndRightAnswer();
    void creditWhileHiddenShowsTheDialog();
    void jingleWithoutPictureStillOpens();
    void jinglePictureIsShown();
    void badMessagesAreIgnored();
    void helpOpensATemporaryPortal();
    void roundRunsAsARealModalLoop();
    void consoleRoads();
    void consoleFilesAndSends();
    void consoleListFollowsKlienti();
    void consoleClosingAsksFirst();
};

// The expected control counts equal the option counts of sampleTask: 4 radios, 5 check items and 7
// ordering buttons.
void TestModerationWindows::aTaskOpensTheDialogWithItsControls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("radios");
    QTest::addColumn<int>("checks");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("field");
    QTest::addColumn<bool>("send");
    QTest::newRow("single choice") << 0 << 4 << 0 << 0 << false << true;
    QTest::newRow("several choices") << 1 << 0 << 5 << 0 << false << true;
    QTest::newRow("ordering") << 2 << 0 << 0 << 7 << false << true;
    QTest::newRow("text") << 3 << 0 << 0 << 0 << true << true;
    QTest::newRow("no answer") << 4 << 0 << 0 << 0 << false << false;
    QTest::newRow("text 7") << 7 << 0 << 0 << 0 << true << true;
}

void TestModerationWindows::aTaskOpensTheDialogWithItsControls()
{
    QFETCH(int, kind);
    Client c;
    QVERIFY(c.enter("Jano"));
    const TaskSpec t = sampleTask(kind);
    QVERIFY(c.sendRound(taskPayload(t)));
    TModer* d = c.moder();
    QVERIFY(d);
    // A task raises exactly one window, the round dialog, and no other prompt.
    QCOMPARE(c.prompts.dialogs(), QStringList{QStringLiteral("TModer")});
    QCOMPARE(d->windowTitle(), QStringLiteral("Moderované stretávky"));
    QCOMPARE(d->size(), QSize(760, 418));
    // The 171-pixel height of the answer panel fixes the ordering grid and the send button's
    // place, both checked below.
    QCOMPARE(d->Riesenie()->height(), 171);
    QVERIFY(d->Zadanie()->toPlainText().startsWith(t.title + QLatin1Char('\n') + t.lines.first()));
    // For kind 0 the task lasts one minute, so the label reads "60 s".
    QCOMPARE(d->LabCas()->text(), QString::number(t.minutes * 60) + QStringLiteral(" s"));
    QTEST(int(d->radioButtons().size()), "radios");
    QTEST(d->checkList() ? d->checkList()->count() : 0, "checks");
    QTEST(int(d->orderButtons().size()), "buttons");
    QTEST(d->answerField() != nullptr, "field");
    QTEST(d->sendButton() != nullptr, "send");
    // isVisibleTo is used because the dialog itself is never shown here; the check asks whether
    // the label would show with it.
    QCOMPARE(d->LabTxPom()->isVisibleTo(d), !t.help.isEmpty());
    QCOMPARE(d->LabTxPom()->text(), t.help);
    if (kind == 2) {
        // Seven options in a panel 171 high: 5 rows, 2 columns, buttons 85 wide.
        for (QToolButton* b : d->orderButtons()) {
            QCOMPARE(b->width(), 85);
            QVERIFY(b->geometry().right() < d->Riesenie()->width());
        }
    }
    if (d->sendButton()) {
        QCOMPARE(d->sendButton()->text(), QStringLiteral("Pošli odpoveď"));
        // The send button sits 28 pixels above the bottom of the 171-high panel.
        QCOMPARE(d->sendButton()->y(), 171 - 28);
    }
    // A second task replaces the controls, whatever they were.
    QVERIFY(c.sendRound(taskPayload(sampleTask(0))));
    QCOMPARE(d->radioButtons().size(), 4);
    QCOMPARE(d->orderButtons().size(), 0);
    QVERIFY(!d->answerField());

    // Screenshots are taken only when a folder is set; the original task is sent again because the
    // kind-0 task above replaced its controls.
    if (!test::screenshotFolder().isEmpty()) {
        QVERIFY(c.sendRound(taskPayload(t)));
        if (kind == 2) {
            // Numbers three buttons, so the picture shows ranks 1 to 3.
            for (int i : {3, 1, 5})
                QTest::mouseClick(d->orderButtons().at(i), Qt::LeftButton);
        } else if (kind == 0) {
            d->radioButtons().at(1)->setChecked(true);
        } else if (kind == 1) {
            d->checkList()->item(0)->setCheckState(Qt::Checked);
        } else if (d->answerField()) {
            d->answerField()->setText(QStringLiteral("hrebeň"));
        }
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QVERIFY(test::saveScreenshot(d, QStringLiteral("moderated-task-kind%1.png").arg(kind)));
        // Setting the time to "0 s" lets close() really close; roundRunsAsARealModalLoop shows the
        // dialog stays open while time remains.
        d->LabCas()->setText(QStringLiteral("0 s"));
        d->close();
    }
}

void TestModerationWindows::missingAnswersSendNothing()
{
    Client c;
    QVERIFY(c.enter("Jano"));
    // Tries each of the four kinds that have a send button, one after the other on the same
    // client.
    for (int kind : {0, 1, 2, 3}) {
        QVERIFY(c.sendRound(taskPayload(sampleTask(kind))));
        TModer* d = c.moder();
        // Clearing per kind means each warning is compared on its own.
        c.prompts.clear();
        QTest::mouseClick(d->sendButton(), Qt::LeftButton);
        // The text kind warns that nothing is written; the other kinds warn that nothing is
        // marked.
        QCOMPARE(c.prompts.shown(),
                 QStringList{kind == 3 ? QStringLiteral("Nemáš napísanú žiadnu odpoveď. Skús znova.")
                                       : QStringLiteral("Nemáš vyznačenú žiadnu odpoveď. Skús znova.")});
        // The panel stays enabled after the warning, so the player can still answer.
        QVERIFY(d->Riesenie()->isEnabled());
    }
    // The round trip flushes anything the client sent, so the empty check below is meaningful.
    QVERIFY(c.roundTrip());
    QVERIFY(c.answers().isEmpty());
}

void TestModerationWindows::singleChoiceAnswerAndRightAnswer()
{
    Client c;
    QVERIFY(c.enter("Jano"));
    QVERIFY(c.sendRound(taskPayload(sampleTask(0))));
    TModer* d = c.moder();
    // The answer's seconds come from this label: "42 s" puts 42 into the answer head.
    d->LabCas()->setText(QStringLiteral("42 s"));
    // Options are counted from zero: the third option, Žilina, is sent as int32 2.
    d->radioButtons().at(2)->click();
    QTest::mouseClick(d->sendButton(), Qt::LeftButton);
    QVERIFY(c.roundTrip());
    QCOMPARE(c.answers().size(), 1);
    QCOMPARE(c.firstAnswer(),
             answerHead(QStringLiteral("Hlavné mesto"), 0, 42) + PayloadWriter().WriteInt32(2).take());
    QCOMPARE(c.answers().first().member(), 7);
    // Once sent, the panel is disabled, the status asks the player to wait, and the send button
    // gives way to the chart.
    QVERIFY(!d->Riesenie()->isEnabled());
    QCOMPARE(d->statusText(), QStringLiteral("Teraz čakaj na vyhodnotenie ..."));
    QVERIFY(d->sendButton()->isHidden());
    QVERIFY(d->Graf()->isVisibleTo(d));

    // The evaluation fills the chart; the right answer selects the option.
    PayloadWriter chart;
    // An evaluation message: sub-type 3, a bar count, then an int32 value and a label for each
    // bar. Here there are two bars, 3 for Bratislava and 1 for Žilina, which make up one series.
    chart.WriteByte(3)
        .WriteInt32(2)
        .WriteInt32(3)
        .WriteStr("Bratislava")
        .WriteInt32(1)
        .WriteStr(cp(QStringLiteral("Žilina")));
    QVERIFY(c.sendRound(chart.take()));
    QCOMPARE(d->Graf()->chart()->series().size(), 1);
    // A single-choice right answer is one byte holding the zero-based option: 1 selects
    // Bratislava.
    QVERIFY(c.sendRound(intHead(5) + QByteArray(1, '\x01')));
    QCOMPARE(d->statusText(), QStringLiteral("A toto je správna odpoveď"));
    QVERIFY(d->radioButtons().at(1)->isChecked());
}

void TestModerationWindows::evaluationLabelsReadWhole_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("right, wrong, none") << QStringList{QStringLiteral("Správne"), QStringLiteral("Nesprávne"),
                                                       QStringLiteral("Bez odpovede")};
    QTest::newRow("four towns") << QStringList{QStringLiteral("Bratislava"), QStringLiteral("Banská Bystrica"),
                                               QStringLiteral("Košice"), QStringLiteral("Rimavská Sobota")};
}

// The evaluation chart names every bar whole under it.
void TestModerationWindows::evaluationLabelsReadWhole()
{
    QFETCH(QStringList, labels);
    Client c;
    QVERIFY(c.enter("Jano"));
    QVERIFY(c.sendRound(taskPayload(sampleTask(0))));
    TModer* d = c.moder();
    // The dialog is shown so that the chart gets a real size before the labels are measured.
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    PayloadWriter chart;
    // Each bar gets a distinct non-zero value (i + 2) and its label, as in the layout above.
    chart.WriteByte(3).WriteInt32(qint32(labels.size()));
    for (int i = 0; i < labels.size(); ++i)
        chart.WriteInt32(i + 2).WriteStr(cp(labels.at(i)));
    QVERIFY(c.sendRound(chart.take()));
    QVERIFY(d->Graf()->isVisible());
    // The short wait lets the chart lay out its plot area before plotArea() is read.
    QTest::qWait(50);
    const QList<QAbstractAxis*> axes = d->Graf()->chart()->axes(Qt::Horizontal);
    QCOMPARE(axes.size(), 1);
    auto* x = qobject_cast<QBarCategoryAxis*>(axes.first());
    QVERIFY(x);
    QCOMPARE(x->count(), labels.size());
    QVERIFY(x->labelsVisible());
    QVERIFY(!x->labelsTruncated());
    // Every name, word by word, fits its bar's share of the plot: Qt neither cuts nor hides it.
    const QFontMetrics metrics(x->labelsFont());
    // Categories share the plot width equally; a word wider than its share would be cut or hidden
    // by the axis.
    const qreal share = d->Graf()->chart()->plotArea().width() / labels.size();
    for (int i = 0; i < labels.size(); ++i) {
        // The axis breaks a long name into lines with <br>; putting spaces back must give the
        // label exactly as it was sent.
        QCOMPARE(QString(x->at(i)).replace(QStringLiteral("<br>"), QStringLiteral(" ")), labels.at(i));
        for (const QString& word : labels.at(i).split(QLatin1Char(' ')))
            QVERIFY2(metrics.horizontalAdvance(word) < share, qPrintable(word));
    }
    // Only the three-label row is saved, as the picture of an evaluation.
    if (labels.size() == 3)
        QVERIFY(test::saveScreenshot(d, QStringLiteral("round_evaluation.png")));
    d->hide();
}

void TestModerationWindows::checkListAnswerAndRightAnswer()
{
    Client c;
    QVERIFY(c.enter("Jano"));
    QVERIFY(c.sendRound(taskPayload(sampleTask(1))));
    TModer* d = c.moder();
    // Items 0 and 2 give the bit mask 0x5, sent as one int32 after the head; 2 minutes give 120
    // seconds.
    d->checkList()->item(0)->setCheckState(Qt::Checked);
    d->checkList()->item(2)->setCheckState(Qt::Checked);
    QTest::mouseClick(d->sendButton(), Qt::LeftButton);
    QVERIFY(c.roundTrip());
    QCOMPARE(c.firstAnswer(),
             answerHead(QStringLiteral("Cicavce"), 1, 120) + PayloadWriter().WriteInt32(0x5).take());
    // The right answer's mask 0x15 has bits 0, 2 and 4 set, so exactly items 0, 2 and 4 end up
    // checked and the rest unchecked.
    QVERIFY(c.sendRound(intHead(5) + PayloadWriter().WriteInt32(0x15).take()));
    QList<Qt::CheckState> states;
    for (int i = 0; i < d->checkList()->count(); ++i)
        states << d->checkList()->item(i)->checkState();
    QCOMPARE(states,
             (QList<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Checked}));
}

void TestModerationWindows::orderingButtonsReleaseFromTheReleasedOneOn()
{
    Client c;
    QVERIFY(c.enter("Jano"));
    QVERIFY(c.sendRound(taskPayload(sampleTask(2))));
    TModer* d = c.moder();
    const QList<QToolButton*> b = d->orderButtons();
    // Clicking Mravec, Myš, Mačka and Pes numbers them 1 to 4 in click order; a numbered button
    // reads rank, », option.
    for (int i : {3, 1, 5, 6})
        QTest::mouseClick(b.at(i), Qt::LeftButton);
    QCOMPARE(b.at(3)->text(), QString::fromUtf8("1»Mravec"));
    QCOMPARE(b.at(6)->text(), QString::fromUtf8("4»Pes"));
    // Releasing the button numbered 2 of 4 releases 2, 3 and 4 and leaves 1.
    QTest::mouseClick(b.at(1), Qt::LeftButton);
    QCOMPARE(b.at(3)->text(), QString::fromUtf8("1»Mravec"));
    QVERIFY(b.at(3)->isChecked());
    for (int i : {1, 5, 6})
        QVERIFY2(!b.at(i)->isChecked() && !b.at(i)->text().contains(QChar(0xBB)),
                 qPrintable(b.at(i)->text()));
    // Slon, clicked next, gets rank 2, following the kept Mravec.
    QTest::mouseClick(b.at(0), Qt::LeftButton);
    QCOMPARE(b.at(0)->text(), QString::fromUtf8("2»Slon"));
    QTest::mouseClick(d->sendButton(), Qt::LeftButton);
    QVERIFY(c.roundTrip());
    // The answer lists a pair for each numbered button in option order, with the 1-based option
    // first and its rank second. Slon is option 1 with rank 2 and Mravec is option 4 with rank 1,
    // giving 01 02 04 01; 3 minutes give 180 seconds.
    QCOMPARE(c.firstAnswer(),
             answerHead(QStringLiteral("Od mravca po veľrybu"), 2, 180) + QByteArray("\x01\x02\x04\x01", 4));

    // The right answer numbers every button of the order and clears the others.
    QByteArray right = intHead(5);
    // Rank per option in option order; a 0 leaves the option unnumbered, which is why Pes ends
    // plain and unchecked.
    const int positions[] = {6, 2, 7, 1, 5, 3, 0};
    for (int i = 0; i < 7; ++i)
        right += char(i + 1), right += char(positions[i]);
    QVERIFY(c.sendRound(right));
    QCOMPARE(b.at(3)->text(), QString::fromUtf8("1»Mravec"));
    QCOMPARE(b.at(2)->text(), QString::fromUtf8("7»Veľryba"));
    QCOMPARE(b.at(6)->text(), QStringLiteral("Pes"));
    QVERIFY(!b.at(6)->isChecked() && b.at(2)->isChecked());
}

void TestModerationWindows::textAnswerAndRightAnswer()
{
    Client c;
    QVERIFY(c.enter("Jano"));
    // Kind 5 falls to the riddle in sampleTask: no options, a text field, one minute and so 60
    // seconds.
    QVERIFY(c.sendRound(taskPayload(sampleTask(5))));
    TModer* d = c.moder();
    QTest::keyClicks(d->answerField(), QStringLiteral("hreben"));
    QTest::mouseClick(d->sendButton(), Qt::LeftButton);
    QVERIFY(c.roundTrip());
    QCOMPARE(c.firstAnswer(),
             answerHead(QStringLiteral("Hádanka"), 5, 60) + PayloadWriter().WriteStr("hreben").take());
    // The right text answer replaces whatever the player had typed.
    QVERIFY(c.sendRound(intHead(5) + PayloadWriter().WriteStr(cp(QStringLiteral("hrebienok"))).take()));
    QCOMPARE(d->answerField()->text(), QStringLiteral("hrebienok"));
}

void TestModerationWindows::creditWhileHiddenShowsTheDialog()
{
    Client c;
    QVERIFY(c.enter("Jano"));
    QVERIFY(c.sendRound(taskPayload(sampleTask(0))));
    TModer* d = c.moder();
    // A new dialog starts from zero credit.
    QCOMPARE(d->LabKredit()->text(), QStringLiteral("Kredit = 0"));
    c.prompts.clear();
    QVERIFY(!d->isVisible());
    // A credit message is sub-type 1, a points byte and the moderator's text; the prompt puts the
    // text, then the points, on a second line.
    QVERIFY(c.sendRound(intHead(1) + QByteArray(1, '\x03') +
                        PayloadWriter().WriteStr(cp(QStringLiteral("Výborne!"))).take()));
    QCOMPARE(c.prompts.shown(), QStringList{QStringLiteral("Výborne!\nModerátor ti udeľuje kredit 3 body")});
    QCOMPARE(c.prompts.dialogs(), QStringList{QStringLiteral("TModer")});
    // Credits add up: 3 and then 2 make 5, while the label names the current task and only the
    // latest points.
    QVERIFY(c.sendRound(intHead(1) + QByteArray(1, '\x02') + PayloadWriter().WriteStr("Dobre").take()));
    QCOMPARE(d->creditSum(), 5);
    QCOMPARE(d->LabKredit()->text(),
             QStringLiteral("Za úlohu \"Hlavné mesto\" máš 2 body. Celkom za workshop máš 5 bodov."));
}

void TestModerationWindows::jingleWithoutPictureStillOpens()
{
    Client c;
    QVERIFY(c.enter("Jano"));
    // A jingle message is sub-type 2, a number byte and a caption. This client's data folder has
    // no picture, so the picture stays hidden but the dialog still opens.
    QVERIFY(c.sendRound(intHead(2) + QByteArray(1, '\x01') +
                        PayloadWriter().WriteStr(cp(QStringLiteral("Pozor!"))).take()));
    TModer* d = c.moder();
    QCOMPARE(c.prompts.dialogs(), QStringList{QStringLiteral("TModer")});
    QCOMPARE(d->Imgtx()->text(), QStringLiteral("Pozor!"));
    QVERIFY(d->Image1()->isHidden());
    QVERIFY(d->jinglePlaying());
    // Without a sound to hear the jingle ends by itself; the caption goes with it.
    QTRY_VERIFY_WITH_TIMEOUT(!d->jinglePlaying(), 8000);
    QVERIFY(d->Imgtx()->text().isEmpty());
    // A number without a jingle hides the picture and clears the caption.
    QVERIFY(c.sendRound(intHead(2) + QByteArray(1, '\x06') + PayloadWriter().WriteStr("Víťazi").take()));
    QVERIFY(c.sendRound(intHead(2) + QByteArray(1, '\x03') + PayloadWriter().WriteStr("x").take()));
    QVERIFY(d->Imgtx()->text().isEmpty());
    QVERIFY(d->Image1()->isHidden());
}

void TestModerationWindows::jinglePictureIsShown()
{
    Client c;
    QVERIFY(c.enter("Jano"));
    // The picture is the server's file in the program's directory.
    QImage bell(120, 90, QImage::Format_RGB32);
    bell.fill(QColor(250, 220, 90));
    // The file holds PNG data under a .Gif name; the checks below only need the dialog to load and
    // show it.
    QVERIFY(bell.save(QDir(c.dataDir).filePath(QStringLiteral("Zvoncek.Gif")), "PNG"));
    QVERIFY(c.sendRound(taskPayload(sampleTask(0))));
    // One evaluation bar makes the chart visible before the jingle, so its return can be checked
    // afterwards.
    QVERIFY(c.sendRound(intHead(3) + PayloadWriter().WriteInt32(1).WriteInt32(4).WriteStr("A").take()));
    TModer* d = c.moder();
    QVERIFY(d->Graf()->isVisibleTo(d));
    QVERIFY(c.sendRound(intHead(2) + QByteArray(1, '\x00') +
                        PayloadWriter().WriteStr(cp(QStringLiteral("Začíname"))).take()));
    QVERIFY(d->Image1()->isVisibleTo(d));
    QVERIFY(!d->Graf()->isVisibleTo(d));
    // Calling the sound-done handler directly ends the jingle without waiting for a timeout.
    d->ZvukNotify();
    QVERIFY(!d->jinglePlaying());
    QVERIFY(d->Image1()->isHidden());
    // The chart comes back as it was before the jingle.
    QVERIFY(d->Graf()->isVisibleTo(d));
}

void TestModerationWindows::badMessagesAreIgnored()
{
    Client c;
    QVERIFY(c.enter("Jano"));
    const QByteArray whole = taskPayload(sampleTask(2));
    // Three broken messages follow: a task missing its last 3 bytes, an unknown sub-type 9, and an
    // empty payload. None of them may open the dialog.
    QVERIFY(c.sendRound(whole.left(whole.size() - 3)));
    QVERIFY(c.sendRound(QByteArray(1, '\x09')));
    QVERIFY(c.sendRound(QByteArray()));
    QVERIFY(c.prompts.dialogs().isEmpty());
    // A right answer cut short leaves the task as it was.
    QVERIFY(c.sendRound(whole));
    // A seven-option ordering task gets only one pair here, so the status stays empty.
    QVERIFY(c.sendRound(intHead(5) + QByteArray("\x01\x02", 2)));
    QVERIFY(c.moder()->statusText().isEmpty());
}

void TestModerationWindows::helpOpensATemporaryPortal()
{
    Client c;
    QVERIFY(c.enter("Jano"));
    QVERIFY(c.sendRound(taskPayload(sampleTask(0))));
    c.prompts.clear();
    // Clicking the help label, which shows the task's help text, opens a TempWww dialog.
    QTest::mouseClick(c.moder()->LabTxPom(), Qt::LeftButton);
    QCOMPARE(c.prompts.dialogs(), QStringList{QStringLiteral("TempWww")});
    // The portal was the dialog's own: nothing is left among the child windows.
    QVERIFY(!c.ctx().activities().exists(ActivityId::Portal));
}

// The round's dialog is modal and the connection keeps running inside its loop: the right
// answer arrives and the answer goes out while it is open; it closes only at "0 s".
void TestModerationWindows::roundRunsAsARealModalLoop()
{
    Client c;
    QVERIFY(c.enter("Jano"));
    // After the round trip the peer's inbox is cleared, so waitForType below sees only the round's
    // answer.
    QVERIFY(c.roundTrip());
    c.peer.clearReceived();
    // Only TModer runs as a real modal dialog; every other prompt is still just recorded.
    c.prompts.real = true;
    c.prompts.realDialogs = {QStringLiteral("TModer")};
    // The form's timers run only for the modal part and are stopped once it ends.
    c.form->startTimers();

    bool answered = false, rightShown = false, stayedOpen = false, modal = false;
    ModalDriver driver;
    driver.act = [&](QWidget* w, int) {
        auto* d = qobject_cast<TModer*>(w);
        if (!d)
            return true;
        modal = d->isModal() && d->isVisible();
        QAbstractButton* bratislava = d->radioButtons().at(1);
        // Clicks near the left edge, on the indicator: QRadioButton takes clicks only on its
        // indicator and text, and the centre of a wide button may miss both.
        QTest::mouseClick(bratislava, Qt::LeftButton, {}, QPoint(8, bratislava->height() / 2));
        QTest::mouseClick(d->sendButton(), Qt::LeftButton);
        answered = c.peer.waitForType(Msg::ModerOdpoved);
        // The right answer comes from the peer while the modal loop is still running, which proves
        // the connection is served inside it.
        c.peer.send(Msg::Moderator, 7, 12, intHead(5) + QByteArray(1, '\x01'));
        rightShown =
            waitUntil([&] { return d->statusText() == QStringLiteral("A toto je správna odpoveď"); });
        // Closing while time remains must leave the dialog visible; once the label reads "0 s",
        // the dialog closes on its own.
        d->close();
        stayedOpen = d->isVisible();
        d->LabCas()->setText(QStringLiteral("0 s"));
        return true;
    };
    c.peer.send(Msg::Moderator, 7, 11, taskPayload(sampleTask(0)));
    // Done when the driver has acted once and no modal widget is left, within a 15-second limit.
    const bool over =
        waitUntil([&] { return driver.finished() == 1 && !QApplication::activeModalWidget(); }, 15000);
    QVERIFY(over);
    c.form->stopTimers();
    QVERIFY(modal);
    QVERIFY(answered);
    QVERIFY(rightShown);
    QVERIFY(stayedOpen);
    QVERIFY(!c.moder()->isVisible());
    // The round dialog ran as a real modal loop exactly once.
    QCOMPARE(c.prompts.realRuns(), 1);
}

void TestModerationWindows::consoleRoads()
{
    Client c;
    // Not a moderator: the menu item stays disabled and the selector says why.
    QVERIFY(c.enter("Jano"));
    Navigation* nav = Navigation::of(*c.form);
    QVERIFY(nav);
    QVERIFY(!nav->menu().action(MainMenu::Moderator)->isEnabled());
    TSelMatb* selector = nav->selectorFor(ImageMap::Skola);
    QVERIFY(selector);
    bool listed = false;
    // The selector lists the Moderátor entry even for a non-moderator; activating it only shows
    // the notModeratorText prompt.
    for (int i = 0; i < selector->list()->count(); ++i)
        listed = listed || selector->list()->item(i)->text() == QStringLiteral("Moderátor");
    QVERIFY(listed);
    nav->activate(MainMenu::Moderator);
    QVERIFY(c.prompts.wasShown(notModeratorText()));
    QVERIFY(!c.ctx().activities().exists(ActivityId::Moderator));

    Client m;
    QVERIFY(m.moderatorLogIn());
    Navigation* mnav = Navigation::of(*m.form);
    QVERIFY(mnav->menu().action(MainMenu::Moderator)->isEnabled());
    mnav->activate(MainMenu::Moderator);
    auto* console = m.ctx().activities().windowAs<TModerator>(ActivityId::Moderator);
    QVERIFY(console);
    QCOMPARE(console->windowTitle(), QStringLiteral("Moderator"));
    // Activating a second time must return the window that is already open, not a new one.
    mnav->activate(MainMenu::Moderator);
    QCOMPARE(m.ctx().activities().windowAs<TModerator>(ActivityId::Moderator), console);

    // The remote command closes and opens it.
    PayloadWriter remote;
    // A remote command is the activity id, a 255-byte fixed name, an int16, then five int32
    // values. This one, with -5, closes the console; the next one, with 0, opens it.
    remote.WriteInt16(ActivityId::Moderator).WriteFixedStr({}, 255).WriteInt16(-5);
    remote.WriteInt32(0).WriteInt32(0).WriteInt32(50).WriteInt32(50).WriteInt32(0);
    // ClosingAll is raised only while this close command is delivered, and is lowered again before
    // the open command.
    m.ctx().ClosingAll = true;
    QVERIFY(m.deliver(Msg::Remote, 7, remote.take()));
    m.ctx().ClosingAll = false;
    // QTRY is used because the window may finish closing only after deliver returns.
    QTRY_VERIFY(!m.ctx().activities().exists(ActivityId::Moderator));
    PayloadWriter open;
    open.WriteInt16(ActivityId::Moderator).WriteFixedStr({}, 255).WriteInt16(0);
    open.WriteInt32(0).WriteInt32(0).WriteInt32(50).WriteInt32(50).WriteInt32(0);
    QVERIFY(m.deliver(Msg::Remote, 7, open.take()));
    QVERIFY(m.ctx().activities().windowAs<TModerator>(ActivityId::Moderator));
}

void TestModerationWindows::consoleFilesAndSends()
{
    Client c;
    QVERIFY(c.moderatorLogIn("Mod"));
    PayloadWriter names;
    // The member list includes the moderator's own nick, Mod.
    names.WriteStr("Jano").WriteStr("Peter").WriteStr("Mod");
    QVERIFY(c.deliver(Msg::Klienti, 7, names.take()));
    auto* w = qobject_cast<TModerator*>(c.ctx().activities().open(ActivityId::Moderator));
    QVERIFY(w);

    // Two lines filed twice: 1, 2, 1, 2.
    w->Memo1()->setPlainText(QStringLiteral("Ahojte!\nZačíname."));
    // Filing splits the memo into lines, numbers each batch from 1, and empties the memo
    // afterwards.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnZarad")), Qt::LeftButton);
    w->Memo1()->setPlainText(QStringLiteral("/uloha 1\n/riesenie"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnZarad")), Qt::LeftButton);
    QCOMPARE(w->texts(), (QStringList{QStringLiteral("1 Ahojte!"), QStringLiteral("2 Začíname."),
                                      QStringLiteral("1 /uloha 1"), QStringLiteral("2 /riesenie")}));
    QVERIFY(w->Memo1()->toPlainText().isEmpty());

    // Public chat to Jano and Peter chosen in the list: two private lines.
    w->ListTexty()->setCurrentItem(w->ListTexty()->topLevelItem(0));
    w->setKam(Kam::VerejneKlabosy);
    w->setKomu(Komu::Vybranym);
    QTreeView* list = w->ListKlienti();
    // Clicking rows 0 and 1 adds Jano and Peter to Edit3, each name followed by char 5.
    for (int row : {0, 1}) {
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    QCOMPARE(w->Edit3()->text(), QStringLiteral("Jano") + QChar(5) + QStringLiteral("Peter") + QChar(5));
    // Edit1 previews the send: the recipients, then the channel's name, then the text.
    QCOMPARE(w->Edit1()->text(), w->Edit3()->text() + QStringLiteral(" Verejné klábosy Ahojte!"));
    QTest::mouseClick(w->BtnOdosli(), Qt::LeftButton);
    QVERIFY(w->Edit1()->text().isEmpty());
    QVERIFY(c.roundTrip());
    QList<QByteArray> icq;
    for (const Packet& p : c.peer.packetsOfType(Msg::ICQ))
        icq << p.payload;
    // One ICQ packet goes to each chosen member, in the form "sender->member: text".
    QCOMPARE(icq, (QList<QByteArray>{PayloadWriter().WriteStr("Mod->Jano: Ahojte!").take(),
                                     PayloadWriter().WriteStr("Mod->Peter: Ahojte!").take()}));

    // A private talk forces "Vybraným" and takes the member selected in the list.
    w->setKam(Kam::SukromnyKanal);
    QVERIFY(w->RadioKomu()->button(1)->isChecked());
    QVERIFY(!w->RadioKomu()->button(0)->isEnabled());
    // Skupina checks button 0 again, and DolezitaSprava keeps it enabled, unlike the private
    // channel.
    w->setKam(Kam::Skupina);
    QVERIFY(w->RadioKomu()->button(0)->isChecked());
    w->setKam(Kam::DolezitaSprava);
    QVERIFY(w->RadioKomu()->button(0)->isEnabled());
    w->setKomu(Komu::Vsetkym);
    QTest::mouseClick(w->BtnOdosli(), Qt::LeftButton);
    QVERIFY(c.roundTrip());
    // Sent to everyone, the text goes out as a Message packet, and Edit1 was emptied by the
    // earlier send.
    QCOMPARE(c.peer.packetsOfType(Msg::Message).last().payload, PayloadWriter()
                                                                    .WriteStr("\x05"
                                                                              "Ahojte!")
                                                                    .take());

    if (!test::screenshotFolder().isEmpty()) {
        w->setKam(Kam::Jingl);
        w->ComboBox1()->setCurrentIndex(2);
        w->ListTexty()->setCurrentItem(w->ListTexty()->topLevelItem(2));
        w->Memo1()->setPlainText(QStringLiteral("Výborne, ďakujem všetkým!"));
        w->showNormal();
        w->resize(760, 520);
        QVERIFY(test::saveScreenshot(w, QStringLiteral("moderator-console.png")));
    }
}

void TestModerationWindows::consoleListFollowsKlienti()
{
    Client c;
    QVERIFY(c.moderatorLogIn("Mod"));
    auto* w = qobject_cast<TModerator*>(c.ctx().activities().open(ActivityId::Moderator));
    QVERIFY(w);
    // The member list has a single column headed "Klienti".
    QCOMPARE(w->ListKlienti()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Klienti"));
    PayloadWriter names;
    names.WriteStr("Jano").WriteStr("Eva");
    QVERIFY(c.deliver(Msg::Klienti, 7, names.take()));
    QCOMPARE(w->ListKlienti()->model()->rowCount(), 2);
    // An empty Klienti payload clears the list completely rather than leaving the old names.
    QVERIFY(c.deliver(Msg::Klienti, 7, QByteArray()));
    QCOMPARE(w->ListKlienti()->model()->rowCount(), 0);
}

void TestModerationWindows::consoleClosingAsksFirst()
{
    Client c;
    QVERIFY(c.moderatorLogIn("Mod"));
    QPointer<TModerator> w = qobject_cast<TModerator*>(c.ctx().activities().open(ActivityId::Moderator));
    QVERIFY(w);
    // Declining the confirmation minimizes the console and keeps it registered as an activity.
    c.prompts.planAnswer(false);
    w->close();
    QCOMPARE(c.prompts.shown().last(), QStringLiteral("Naozaj zavrieť Moderátora ?"));
    QVERIFY(w);
    QVERIFY(w->isMinimized());
    QVERIFY(c.ctx().activities().exists(ActivityId::Moderator));
    c.prompts.planAnswer(true);
    // Confirming removes it from the registry at once; QTRY then waits for the widget to be
    // deleted, which nulls the QPointer.
    w->close();
    QVERIFY(!c.ctx().activities().exists(ActivityId::Moderator));
    QTRY_VERIFY(!w);
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot in turn.
QTEST_MAIN(TestModerationWindows)
#include "test_moderation_windows.moc"
