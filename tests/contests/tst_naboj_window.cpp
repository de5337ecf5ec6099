// The Náboj window against the test peer: every road that opens it and what each sends, the
// bytes of the crossword and miniature solutions, refused solutions that send nothing, and the
// member's marks saved on the ten-minute tick and on closing.

#include "contests/miniatures/sach_min_page.h"
#include "contests/naboj/naboj_files.h"
#include "contests/naboj/naboj_install.h"
#include "contests/naboj/t_naboj.h"
#include "contests/results_install.h"
#include "games/chess/t_premena.h"
#include "tests/support/real_prompts.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "tests/support/client_fixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace zorvan;
using zorvan::test::ClientFixture;

namespace {

const QList<QByteArray> kTasks = {"3V", "1M Hlavolam", "Koľko je 2 + 2?", "1K", "X3", "Y2", "S1",
                                  "S2", "S", "R2", "R1", "1S", "XCC1M", "CKg8, Va8", "BKg1, f2, g2, h2"};

// Lines written here in UTF-8 as the server sends them, in Windows-1250.
QByteArray cp(const QByteArray& utf8)
{
    // Decodes the UTF-8 literal to a QString and re-encodes it as Windows-1250, so that "Koľko" or
    // "Druhý" in the test text match the bytes the window stores and sums.
    return toCp1250(QString::fromUtf8(utf8));
}

// Builds a Naboj reply from the peer: an int32 offset, then each line as a Windows-1250 string.
// The offset is the length of nabojc.dat that the lines continue, so 0 starts an empty copy and
// the current file size appends.
QByteArray answer(qint32 offset, const QList<QByteArray>& lines)
{
    PayloadWriter w;
    w.WriteInt32(offset);
    for (const QByteArray& l : lines)
        w.WriteStr(cp(l));
    return w.take();
}

// Reads the first two int32 values of a packet. If a read fails, its value stays 0, so a short
// payload reads as {0, 0}, the same as an empty-copy request.
std::pair<qint32, qint32> ints(const Packet& p)
{
    PayloadReader r(p.payload);
    qint32 a = 0, b = 0;
    r.ReadInt32(a);
    r.ReadInt32(b);
    return {a, b};
}

// Builds a remote command for the given window id: an int16 command, an empty 255-byte fixed
// string, the int16 seconds, then five int32 values (0, 0, 60, 60, 0) that these tests never vary.
QByteArray remotePayload(qint16 command, qint16 seconds)
{
    PayloadWriter w;
    w.WriteInt16(command).WriteFixedStr({}, 255).WriteInt16(seconds);
    w.WriteInt32(0).WriteInt32(0).WriteInt32(60).WriteInt32(60).WriteInt32(0);
    return w.take();
}

// Installs the results and Náboj parts into the main form before login, so the Puzzles activity
// exists.
struct Client : ClientFixture
{
    Client()
        : ClientFixture(Options{.install = [](TMainForm& f) {
              results::install(f);
              naboj::install(f);
          }})
    {
    }
    // Returns null once the Puzzles window is gone, which is what the pump predicates below wait
    // for.
    TNaboj* window() { return ctx().activities().windowAs<TNaboj>(ActivityId::Puzzles); }
    QList<Packet> sent(qint16 type) { return peer.packetsOfType(type); }
};

} // namespace

class TestNabojWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roadsAndRequests()
    {
        Client c;
        QVERIFY(c.logIn("Jano"));
        // The menu and the land's place: the window, then the request of an empty copy.
        QVERIFY(c.ctx().activities().open(ActivityId::Puzzles));
        QVERIFY(c.sendAll());
        QVERIFY(c.peer.waitForType(Msg::Naboj));
        // With no copy on disk, the first request carries size 0 and sum 0.
        QCOMPARE(ints(c.sent(Msg::Naboj).last()), (std::pair<qint32, qint32>{0, 0}));
        QCOMPARE(c.sent(Msg::Naboj).last().member(), 7);

        QVERIFY(c.deliver(Msg::Naboj, 7, answer(0, kTasks)));
        TNaboj* w = c.window();
        QVERIFY(w);
        QCOMPARE(w->tasks().crosswords().size(), 1);
        qint64 size = 0;
        qint32 sum = 0;
        // Rebuilds the file size the window should write: each line's Windows-1250 bytes plus two
        // more per line, with AddTextBytes folding the same bytes into the running sum the next
        // request must carry.
        for (const QByteArray& l : kTasks) {
            size += cp(l).size() + 2;
            AddTextBytes(cp(l), sum);
        }
        QCOMPARE(QFileInfo(QDir(c.dataDir).filePath("nabojc.dat")).size(), size);

        // A remote command for window 32 asks for what the copy lacks.
        QVERIFY(c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Puzzles, 0)));
        QVERIFY(c.roundTrip());
        QCOMPARE(c.sent(Msg::Naboj).size(), 2);
        // The request packs the copy's length into the low bits and 3 into the top byte. If size
        // were 200, the first int would be 3 * 16777216 + 200 = 50331848, followed by the sum.
        QCOMPARE(ints(c.sent(Msg::Naboj).last()), (std::pair<qint32, qint32>{qint32(size | (3 << 24)), sum}));

        // Tasks that arrive while the window is closed open it, and it asks for nothing.
        w->close();
        QVERIFY(c.pump([&] { return !c.window(); }));
        // The answer continues at the current size, so its one line is appended to the closed
        // window's copy, and that reopens the window.
        QVERIFY(c.deliver(Msg::Naboj, 7, answer(qint32(size), {"2M Druhý hlavolam"})));
        QVERIFY(c.window());
        QVERIFY(c.window()->memo(NabojTasks::Matika)->toPlainText().contains(QStringLiteral("Druhý hlavolam")));
        QVERIFY(c.roundTrip());
        // Still two requests: a window opened by arriving tasks does not ask for more.
        QCOMPARE(c.sent(Msg::Naboj).size(), 2);
    }

    // A double click on the place: one request goes out, and an answer that repeats lines the
    // copy already has (a request sent twice with the same word) changes nothing.
    void doubleOpenKeepsTheCopyAndTheMarks()
    {
        Client c;
        QVERIFY(c.logIn("Jano"));
        // Opens the window without a request. The count of one request after the two opens below
        // shows that only those opens ask.
        QVERIFY(c.ctx().activities().openQuietly(ActivityId::Puzzles));
        QVERIFY(c.deliver(Msg::Naboj, 7, answer(0, kTasks)));
        c.window()->tasks().setCell(0, 1, 0, CellFilled);
        c.window()->tasks().setCell(0, 2, 1, CellCrossed);
        c.window()->close();
        QVERIFY(c.pump([&] { return !c.window(); }));
        const QString taskFile = QDir(c.dataDir).filePath("nabojc.dat");
        const qint64 size = QFileInfo(taskFile).size();

        QVERIFY(c.ctx().activities().open(ActivityId::Puzzles));
        // The second open, made while the first request is unanswered, sends nothing more.
        QVERIFY(c.ctx().activities().open(ActivityId::Puzzles));
        QVERIFY(c.roundTrip());
        QCOMPARE(c.sent(Msg::Naboj).size(), 1);
        const QList<QByteArray> more = {"2M Druhý hlavolam", "Koľko je 3 + 3?"};
        QVERIFY(c.deliver(Msg::Naboj, 7, answer(qint32(size), more)));
        // The same offset delivered twice: the file grows by the two lines only once, and the
        // marks and the single crossword stay as they were.
        QVERIFY(c.deliver(Msg::Naboj, 7, answer(qint32(size), more)));
        qint64 grown = size;
        for (const QByteArray& l : more)
            grown += cp(l).size() + 2;
        QCOMPARE(QFileInfo(taskFile).size(), grown);
        QCOMPARE(c.window()->tasks().crosswords().size(), 1);
        QCOMPARE(c.window()->tasks().cell(0, 1, 0), CellFilled);

        // Reopened: everything is read back, and the next click saves the marks it read.
        c.window()->close();
        QVERIFY(c.pump([&] { return !c.window(); }));
        QVERIFY(c.ctx().activities().open(ActivityId::Puzzles));
        TNaboj* w = c.window();
        QCOMPARE(w->tasks().crosswords().size(), 1);
        // The two added lines bring the Matika section to four entries after reading the copy
        // back.
        QCOMPARE(w->tasks().section(NabojTasks::Matika).size(), 4);
        QCOMPARE(w->tasks().cell(0, 1, 0), CellFilled);
        QCOMPARE(w->tasks().cell(0, 2, 1), CellCrossed);
        // The answer to this opening lets the next one ask again.
        QVERIFY(c.deliver(Msg::Naboj, 7, answer(qint32(grown), {})));
        QVERIFY(c.ctx().activities().open(ActivityId::Puzzles));
        QVERIFY(c.roundTrip());
        QCOMPARE(c.sent(Msg::Naboj).size(), 3);
    }

    void crosswordSolution()
    {
        Client c;
        QVERIFY(c.logIn("Jano"));
        QVERIFY(c.ctx().activities().openQuietly(ActivityId::Puzzles));
        QVERIFY(c.deliver(Msg::Naboj, 7, answer(0, kTasks)));
        TNaboj* w = c.window();
        QToolButton* send = w->findChild<QToolButton*>("SpeedButton3");
        // A grid that is not the solution only shows the not-correct prompt; no MalKriz packet
        // goes out.
        w->tasks().setCell(0, 0, 0, CellFilled);
        send->click();
        QVERIFY(c.prompts.wasShown(TNaboj::notCorrectText()));
        QVERIFY(c.roundTrip());
        QVERIFY(c.sent(Msg::MalKriz).isEmpty());

        w->tasks().setCell(0, 1, 0, CellFilled);
        w->tasks().setCell(0, 1, 1, CellFilled);
        w->tasks().setCell(0, 2, 1, CellCrossed);
        send->click();
        QVERIFY(c.sendAll());
        QVERIFY(c.peer.waitForType(Msg::MalKriz));
        // The accepted solution is sent as a MalKriz packet with a two-byte zero payload, and no
        // Naboj request follows it.
        QCOMPARE(c.sent(Msg::MalKriz).last().payload, QByteArray("\0\0", 2));
        QVERIFY(c.roundTrip());
        QCOMPARE(c.sent(Msg::Naboj).size(), 1);

        // With its fastest solver named, the same solution is not sent again.
        const qint64 size = QFileInfo(QDir(c.dataDir).filePath("nabojc.dat")).size();
        // A "1K" line followed by a line that starts with a space names the fastest solver. Edit1
        // shows that text without the leading space, and from then on the send button only warns
        // that the crossword is already solved.
        QVERIFY(c.deliver(Msg::Naboj, 7, answer(qint32(size), {"1K", " Najrýchlejší riešiteľ: Jano"})));
        QCOMPARE(w->Edit1()->text(), QStringLiteral("Najrýchlejší riešiteľ: Jano"));
        c.prompts.clear();
        send->click();
        QVERIFY(c.prompts.wasShown(TNaboj::alreadySolvedText()));
        QVERIFY(c.roundTrip());
        QCOMPARE(c.sent(Msg::MalKriz).size(), 1);
    }

    void miniatureSolution()
    {
        Client c;
        QVERIFY(c.logIn("Jano"));
        QVERIFY(c.ctx().activities().openQuietly(ActivityId::Puzzles));
        QVERIFY(c.deliver(Msg::Naboj, 7, answer(0, kTasks)));
        SachMinPage* page = c.window()->sachMin();
        QToolButton* send = page->findChild<QToolButton*>("SpeedButton6");
        // With no move played, the send button shows the refusal prompt.
        send->click(); // nothing played yet
        QVERIFY(c.prompts.wasShown(MiniatureGame::refusedText()));
        page->HraciPlanMouseDown(0, 0, Qt::LeftButton);
        // The first click picks the piece and the second moves it. Without mate the notation has
        // no "mat", and pressing send leaves the peer with nothing.
        page->HraciPlanMouseDown(0, 5, Qt::LeftButton); // Va8a3: no mate
        QCOMPARE(page->RiesSach()->text(), QStringLiteral("1.Va8a3 "));
        send->click();
        QVERIFY(c.roundTrip());
        QVERIFY(c.sent(Msg::SachMin).isEmpty());

        page->findChild<QToolButton*>("SpeedButton7")->click(); // Znova
        QVERIFY(page->RiesSach()->text().isEmpty());
        // A middle click selects nothing (selected stays -1). The right click below does select,
        // as the left click then completes Va8a1 mat.
        page->HraciPlanMouseDown(0, 0, Qt::MiddleButton); // the middle button does nothing
        QCOMPARE(page->game().selected(), -1);
        page->HraciPlanMouseDown(0, 0, Qt::RightButton);
        page->HraciPlanMouseDown(0, 7, Qt::LeftButton);
        QCOMPARE(page->RiesSach()->text(), QStringLiteral("1.Va8a1 mat"));
        send->click();
        QVERIFY(c.sendAll());
        QVERIFY(c.peer.waitForType(Msg::SachMin));
        PayloadReader r(c.sent(Msg::SachMin).last().payload);
        QByteArray text;
        QVERIFY(r.ReadStr(text));
        // The payload is one string, the puzzle number and a colon before the notation, with
        // nothing after it.
        QCOMPARE(text, QByteArray("1:1.Va8a1 mat"));
        QVERIFY(r.atEnd());
    }

    // The real promotion dialog runs its own loop: the session goes on inside it, and a remote
    // command that closes the window waits until the move is made.
    void promotionDialogOutlivesARemoteClose()
    {
        Client c;
        QVERIFY(c.logIn("Jano"));
        QVERIFY(c.ctx().activities().openQuietly(ActivityId::Puzzles));
        // Four extra lines add a second miniature, which the spin box shows as puzzle 2.
        QVERIFY(c.deliver(Msg::Naboj, 7, answer(0, kTasks + QList<QByteArray>{"2S", "XBB1M", "BKf7, e7", "CKh8, h7"})));
        QPointer<TNaboj> w = c.window();
        SachMinPage* page = w->sachMin();
        QCOMPARE(page->SpinEdit2()->value(), 2);
        QString notation;
        connect(page, &SachMinPage::moveDone, this, [&] { notation = page->RiesSach()->text(); });

        c.prompts.real = true;
        // Only the TPremena dialog runs for real, so the driver's callback sees it as a modal
        // window with its own event loop.
        c.prompts.realDialogs = {QStringLiteral("TPremena")};
        bool stayedOpen = false;
        zorvan::test::ModalDriver driver;
        driver.act = [&](QWidget* modal, int) {
            auto* premena = qobject_cast<TPremena*>(modal);
            if (!premena)
                return true;
            // A remote close arrives while the promotion dialog is open; stayedOpen records that
            // the window is still the same live object at that moment.
            c.deliver(Msg::Remote, 0, 1, remotePayload(ActivityId::Puzzles, -5));
            stayedOpen = !w.isNull() && c.window() == w;
            QTest::mouseClick(premena->button(PromoteQueen), Qt::LeftButton);
            return false;
        };
        page->HraciPlanMouseDown(4, 1, Qt::LeftButton);
        page->HraciPlanMouseDown(4, 0, Qt::LeftButton);
        // Waits until the driver has handled exactly one modal dialog, then checks that the queen
        // promotion completed the mate.
        QVERIFY(zorvan::test::waitUntil([&] { return driver.finished() == 1; }));
        QCOMPARE(c.prompts.realRuns(), 1);
        QVERIFY(stayedOpen);
        QCOMPARE(notation, QStringLiteral("1.e7e8D mat"));
        QVERIFY(c.pump([&] { return !c.window(); }));
        // After the dialog the deferred close runs: the window leaves the registry, but the
        // QPointer is still set and the window reports isClosing.
        QVERIFY(w && w->isClosing());
    }

    void marksSavedOnTickAndClose()
    {
        Client c;
        QVERIFY(c.logIn("Jano"));
        QVERIFY(c.ctx().activities().openQuietly(ActivityId::Puzzles));
        QVERIFY(c.deliver(Msg::Naboj, 7, answer(0, kTasks)));
        TNaboj* w = c.window();
        const QString path = QDir(c.ctx().nickDir()).filePath("RiesMalK.dat");
        w->tasks().setCell(0, 2, 1, CellFilled);
        // Calling the timer handler directly stands in for the tick. It writes the nick's
        // RiesMalK.dat and clears cellsDirty.
        w->Timer1Timer();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        QCOMPARE(NabojFiles::headerNick(bytes), QByteArray("Jano"));
        // After the header, one byte per cell: CellFilled at (0, 2, 1) is byte 5 with value 2, and
        // every other byte is 0.
        QCOMPARE(bytes.mid(NabojFiles::kCellHeader), QByteArray("\0\0\0\0\0\2", 6));
        QVERIFY(!w->tasks().cellsDirty);

        w->tasks().setCell(0, 0, 0, CellCrossed);
        w->close();
        QVERIFY(c.pump([&] { return !c.window(); }));
        QVERIFY(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
        // Closing saves again: CellCrossed at (0, 0, 0) turns byte 0 into 1, while byte 5 keeps
        // its 2.
        QCOMPARE(bytes.mid(NabojFiles::kCellHeader), QByteArray("\1\0\0\0\0\2", 6));
    }
};

QTEST_MAIN(TestNabojWindow)
#include "tst_naboj_window.moc"
