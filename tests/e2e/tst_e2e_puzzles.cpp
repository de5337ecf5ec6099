// Náboj through the local server: a member opens the puzzles from the menu, the tasks arrive and
// are kept in the task file, a crossword and two chess miniatures are solved on screen and credited
// to the first solver, and a slower member is told that the points are gone. The slots run in
// order and build on each other.
//
// With ZORVAN_SCREENSHOTS=folder set, the crossword being solved and the miniature after the mate
// are saved there.

#include "contests/miniatures/sach_min_page.h"
#include "contests/naboj/crossword.h"
#include "contests/naboj/malovanka.h"
#include "contests/naboj/naboj_install.h"
#include "contests/naboj/t_naboj.h"
#include "contests/results_install.h"
#include "games/chess/t_premena.h"
#include "protocol/cp1250.h"
#include "server/local_server.h"
#include "server/puzzle_tasks.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "tests/support/land_fixture.h"
#include "tests/support/screenshots.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace zorvan;
using zorvan::test::LandFixture;
using zorvan::test::LandMember;

// One local server and two members are shared by every slot: initTestCase starts the fixture and
// adds both, and each later slot relies on what the earlier ones left (Anka's solutions, her task
// file, her open window), so the slots only pass in the order QtTest runs them, which is the order
// they are declared.
class TestE2ePuzzles : public QObject
{
    Q_OBJECT

    std::unique_ptr<LandFixture> m_land;
    // Registered in tasksArriveAndAreKept and the first to solve crossword 1 and miniatures 3 and
    // 2.
    LandMember* m_anka = nullptr;
    // Registered only in slowerMemberEarnsNothing, after Anka's solutions are stored, so the
    // server has nothing left to credit him.
    LandMember* m_boris = nullptr;

    // Returns whether pred became true before the timeout, 10 s unless given.
    bool pump(const std::function<bool()>& pred, int timeoutMs = 10000) { return m_land->pump(pred, timeoutMs); }

    LandMember* add(const QString& login, const QString& nick)
    {
        // The same three installs go into each member's form; adding a member does not register
        // it, so each slot registers its member first.
        return &m_land->add(login, nick, [](TMainForm& f) {
            Navigation::install(f);
            results::install(f);
            naboj::install(f);
        });
    }

    // Null while the member has no puzzles window open; marksStayWithTheirMember waits for exactly
    // that after closing it.
    static TNaboj* window(LandMember* m) { return m->activity<TNaboj>(ActivityId::Puzzles); }

    // Opens the puzzles from the menu and waits for all the sample tasks.
    bool openPuzzles(LandMember* m)
    {
        m->menu(MenuItems::Naboj)->trigger();
        return pump([&] {
            TNaboj* w = window(m);
            // Three of each is the sample set the server holds because initTestCase turns on
            // seedSamples.
            return w && w->tasks().crosswords().size() == 3 && w->tasks().miniatures().size() == 3;
        });
    }

    static void clickCell(TNaboj* w, int column, int row, Qt::MouseButton button)
    {
        Malovanka* box = w->malovanka();
        // The geometry is rebuilt from the box's size at each click, so clicks still hit the right
        // cells after the window is maximized.
        const CrosswordGeometry g =
            CrosswordGeometry::of(w->tasks(), w->tasks().currentCrossword, box->width(), box->height());
        QVERIFY(g.valid());
        QTest::mouseClick(box, button, {}, g.cellRect(column, row).center());
    }

    static void clickSquare(TNaboj* w, const char* square)
    {
        MiniatureBoard* board = w->sachMin()->HraciPlan();
        // For "e7": column 'e' - 'a' = 4.
        const int column = square[0] - 'a';
        // Rank 8 is drawn at the top, so "e7" gives row 8 - 7 = 1 from the top.
        const int row = 8 - (square[1] - '0');
        // The click lands 16 px right of and below the square's top-left corner.
        QTest::mouseClick(board, Qt::LeftButton, {},
                          QPoint(column * MiniatureBoard::kCell + 16, row * MiniatureBoard::kCell + 16));
    }

    static QToolButton* button(TNaboj* w, const char* name)
    {
        // Null when no child tool button has that object name.
        return w->findChild<QToolButton*>(QString::fromLatin1(name));
    }

    bool shown(LandMember* m, const QString& start)
    {
        // Any shown prompt that contains the text anywhere counts, not only one that begins with
        // it.
        for (const QString& s : m->prompts.shown())
            if (s.contains(start))
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        server::ServerOptions options = LandFixture::defaultOptions();
        // Without the sample tasks the server has nothing to send, and openPuzzles would wait
        // until it times out.
        options.seedSamples = true;
        m_land = std::make_unique<LandFixture>(options);
        QVERIFY(m_land->start());
        m_anka = add(QStringLiteral("anka"), QStringLiteral("Anka"));
        m_boris = add(QStringLiteral("boris"), QStringLiteral("Boris"));
    }

    // Destroying the fixture after the last slot stops the server it started.
    void cleanupTestCase() { m_land.reset(); }

    void tasksArriveAndAreKept()
    {
        QVERIFY(m_land->registerMember(*m_anka));
        QVERIFY(openPuzzles(m_anka));
        TNaboj* w = window(m_anka);
        QCOMPARE(w->windowTitle(), QStringLiteral("Náboj - Úlohy"));
        // Each memo holds the tasks of one contest tab; the checks look for a known line of each.
        QVERIFY(w->memo(NabojTasks::Baltik)->toPlainText().contains(QStringLiteral("1B Baltík 1: Farebný plot")));
        QVERIFY(w->memo(NabojTasks::Sifry)->toPlainText().contains(QStringLiteral("DALKOP EJ ÝTYRKU")));
        QVERIFY(w->memo(NabojTasks::Imagine)->toPlainText().contains(QStringLiteral("Korytnačka")));
        QVERIFY(w->memo(NabojTasks::Matika)->toPlainText().contains(QStringLiteral("35 hláv a 94 nôh")));
        // The last crossword and the last miniature are shown first.
        QCOMPARE(w->SpinEdit1()->value(), 3);
        QCOMPARE(w->sachMin()->SpinEdit2()->value(), 3);
        // Miniature 3 is a mate in one, which miniaturesMatedAndCredited then solves.
        QCOMPARE(w->sachMin()->ZadSach()->text(), QStringLiteral("Biely začína a biely dá 1.ťahom mat"));

        w->showMaximized();
        w->NabojPage()->setCurrentIndex(5);
        // Page 5 of NabojPage is shown maximized for the picture.
        QVERIFY(test::saveScreenshot(w, QStringLiteral("naboj_sifry.png")));

        QFile file(QDir(m_anka->dataDir).filePath(QStringLiteral("nabojc.dat")));
        QVERIFY(file.exists());
        // The low 24 bits of the request word hold the task file's size in bytes: a word of
        // 0x01002000 means a file of 8192 bytes.
        QCOMPARE(file.size(), qint64(w->files().requestWord() & 0xFFFFFF));
        // The top 8 bits of the word must be 1.
        QCOMPARE(w->files().requestWord() >> 24, 1);
    }

    void crosswordSolvedAndCredited()
    {
        TNaboj* w = window(m_anka);
        // Anka's window from the first slot is made active again before it is maximized.
        m_anka->form->mdiArea()->setActiveSubWindow(w);
        w->showMaximized();
        w->NabojPage()->setCurrentIndex(0);
        w->SpinEdit1()->setValue(1);
        // The spin box counts crosswords from 1, currentCrossword from 0.
        QCOMPARE(w->tasks().currentCrossword, 0);
        // The cell geometry is only usable once the layout has made the drawing box wider than 200
        // px.
        QTRY_VERIFY(w->malovanka()->width() > 200);

        const QList<QByteArray> picture = server::PuzzleTasks::samplePicture(1);
        // Rows from the top: filled cells with the left button, a few certain blanks crossed.
        int done = 0;
        // Every '#' cell is filled with the left button; in rows 0 to 2 the other cells are
        // crossed with the right button, and below that they stay unmarked.
        for (int r = 0; r < picture.size(); ++r) {
            for (int c = 0; c < picture.at(r).size(); ++c) {
                if (picture.at(r).at(c) == '#')
                    clickCell(w, c, r, Qt::LeftButton);
                else if (r < 3)
                    clickCell(w, c, r, Qt::RightButton);
            }
            // done equals r + 1, so this runs once, after rows 0 to 2 are marked.
            if (++done == 3) {
                QVERIFY(test::saveScreenshot(w, QStringLiteral("naboj_krizovka.png")));
                // Half a picture is no solution.
                button(w, "SpeedButton3")->click();
                // Sending the unfinished picture brings the not-correct prompt.
                QVERIFY(m_anka->prompts.wasShown(TNaboj::notCorrectText()));
            }
        }
        QVERIFY(CrosswordSolved(w->tasks(), 0));
        // The marks are flagged as changed, which marksStayWithTheirMember later finds saved in
        // RiesMalK.dat.
        QVERIFY(w->tasks().cellsDirty);
        QVERIFY(test::saveScreenshot(w, QStringLiteral("naboj_krizovka_hotova.png")));

        button(w, "SpeedButton3")->click();
        QVERIFY(pump([&] { return shown(m_anka, QStringLiteral("Gratulujeme! Krížovku č. 1")); }));
        // The answer to the request sent with the solution names the solver; like every answer it
        // shows the last crossword.
        QVERIFY(pump([&] { return fromCp1250(w->tasks().crosswords().at(0).remark).contains(QStringLiteral("Anka")); }));
        // The answer put the spin box back on crossword 3, so it is set to 1 again to read the
        // solver line.
        QCOMPARE(w->SpinEdit1()->value(), 3);
        w->SpinEdit1()->setValue(1);
        QVERIFY(w->Edit1()->text().startsWith(QStringLiteral("Najrýchlejší riešiteľ: Anka")));
        // The table is a byte array, so Náboj is looked for in its cp1250 encoding.
        const QByteArray table = m_land->server().results().tabul(server::ResultsStore::kAllContests,
                                                                  server::ResultsStore::kEveryone);
        QVERIFY(table.contains("Anka"));
        QVERIFY(table.contains(toCp1250(u"Náboj")));
    }

    void miniaturesMatedAndCredited()
    {
        TNaboj* w = window(m_anka);
        w->NabojPage()->setCurrentWidget(w->sachMin());
        SachMinPage* page = w->sachMin();

        // Miniature 3: the pawn becomes a queen, chosen in the promotion dialog.
        page->SpinEdit2()->setValue(3);
        // The fill must be planned before the move to e8, because that click opens the promotion
        // dialog.
        m_anka->prompts.planDialogFill(QStringLiteral("TPremena"), [](QDialog& d) {
            QTest::mouseClick(static_cast<TPremena&>(d).button(PromoteQueen), Qt::LeftButton);
        });
        clickSquare(w, "e7");
        clickSquare(w, "e8");
        QCOMPARE(m_anka->prompts.dialogs().count(QStringLiteral("TPremena")), 1);
        // D marks the queen in the recorded solution.
        QCOMPARE(page->RiesSach()->text(), QStringLiteral("1.e7e8D mat"));
        button(w, "SpeedButton6")->click();
        QVERIFY(pump([&] { return shown(m_anka, QStringLiteral("Gratulujeme! Šachovú miniatúru č. 3")); }));

        // Miniature 2: an illegal move is refused, then two rooks mate in two.
        page->SpinEdit2()->setValue(2);
        QCOMPARE(page->ZadSach()->text(), QStringLiteral("Biely začína a biely dá 2.ťahom mat"));
        clickSquare(w, "b5");
        clickSquare(w, "c4");
        // The refused move leaves the solution text empty and the position unchanged, so the
        // mating line can start from b5 again.
        QVERIFY(m_anka->prompts.wasShown(QStringLiteral("Neprípustný ťah")));
        QVERIFY(page->RiesSach()->text().isEmpty());
        // Black's reply Kh8g8 is clicked too; the recorded line lists both sides' moves.
        for (const char* square : {"b5", "b7", "h8", "g8", "a6", "a8"})
            clickSquare(w, square);
        QCOMPARE(page->RiesSach()->text(), QStringLiteral("1.Vb5b7 Kh8g8 2.Va6a8 mat"));
        // After the mate the game is frozen, so further clicks cannot change the solution before
        // it is sent.
        QVERIFY(page->game().frozen());
        QVERIFY(test::saveScreenshot(w, QStringLiteral("naboj_miniatura_mat.png")));
        button(w, "SpeedButton6")->click();
        QVERIFY(pump([&] { return shown(m_anka, QStringLiteral("Gratulujeme! Šachovú miniatúru č. 2")); }));
    }

    void slowerMemberEarnsNothing()
    {
        QVERIFY(m_land->registerMember(*m_boris));
        QVERIFY(openPuzzles(m_boris));
        TNaboj* w = window(m_boris);
        // The crossword's line already names Anka, since the server's answer to Boris carries the
        // solvers.
        w->SpinEdit1()->setValue(1);
        QVERIFY(w->Edit1()->text().contains(QStringLiteral("Anka")));
        const QList<QByteArray> picture = server::PuzzleTasks::samplePicture(1);
        for (int r = 0; r < picture.size(); ++r)
            for (int c = 0; c < picture.at(r).size(); ++c)
                if (picture.at(r).at(c) == '#')
                    w->tasks().setCell(0, c, r, CellFilled);
        button(w, "SpeedButton3")->click();
        // The crossword is refused with the already-solved text.
        QVERIFY(m_boris->prompts.wasShown(TNaboj::alreadySolvedText()));

        // The same miniature again: the server says who was faster.
        w->NabojPage()->setCurrentWidget(w->sachMin());
        w->sachMin()->SpinEdit2()->setValue(3);
        m_boris->prompts.planDialogFill(QStringLiteral("TPremena"), [](QDialog& d) {
            // A rook promotion also mates here, recorded as V, so Boris sends a different but
            // valid solution of the same miniature.
            QTest::mouseClick(static_cast<TPremena&>(d).button(PromoteRook), Qt::LeftButton);
        });
        clickSquare(w, "e7");
        clickSquare(w, "e8");
        QCOMPARE(w->sachMin()->RiesSach()->text(), QStringLiteral("1.e7e8V mat"));
        button(w, "SpeedButton6")->click();
        QVERIFY(pump([&] { return shown(m_boris, QStringLiteral("Šachovú miniatúru č. 3 už pred tebou vyriešil Anka")); }));
        // Pumping on after the refusal shows that no congratulation follows it.
        m_land->settle();
        QVERIFY(!shown(m_boris, QStringLiteral("Gratulujeme")));
    }

    void marksStayWithTheirMember()
    {
        TNaboj* w = window(m_anka);
        const qint32 word = w->files().requestWord();
        // Closing the window lets reopening show what was kept on disk and what is fetched again.
        w->close();
        QVERIFY(pump([&] { return !window(m_anka); }));
        // The cell marks are kept per nick, in RiesMalK.dat.
        const QString cells = QDir(m_anka->ctx().nickDir()).filePath(QStringLiteral("RiesMalK.dat"));
        QVERIFY(QFile::exists(cells));

        QVERIFY(openPuzzles(m_anka));
        w = window(m_anka);
        // The copy was up to date but for the lines naming the solvers.
        QVERIFY((w->files().requestWord() & 0xFFFFFF) >= (word & 0xFFFFFF));
        QVERIFY(CrosswordSolved(w->tasks(), 0));
        // Column 1 of row 0 was filled with the left button in crosswordSolvedAndCredited, and
        // column 0 was crossed with the right one; both marks are restored after reopening.
        QCOMPARE(w->tasks().cell(0, 1, 0), CellFilled);
        QCOMPARE(w->tasks().cell(0, 0, 0), CellCrossed);
    }
};

QTEST_MAIN(TestE2ePuzzles)
#include "tst_e2e_puzzles.moc"
