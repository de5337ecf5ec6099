// A hangman game between two real clients through the local server: Anka sets a puzzle from the
// menu, Boris gets it in his guessing window, every guess reaches Anka's table, and her
// withdrawal stops his reports.

#include "contests/hangman/hangman_install.h"
#include "contests/hangman/t_sibenicka.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "assets/image_map.h"
#include "shell/navigation/t_sel_matb.h"
#include "tests/support/land_fixture.h"
#include "tests/support/screenshots.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QListWidget>
#include <QtTest>

using namespace zorvan;
using zorvan::test::LandFixture;
using zorvan::test::LandMember;
using zorvan::test::chooseInSelector;

namespace {

// Both roles use TSibenicka; setter() and guesser() look it up under the setter's and the
// guesser's activity id, and the tests treat null as "not open".
struct Member : LandMember
{
    using LandMember::LandMember;
    TSibenicka* setter() { return activity<TSibenicka>(ActivityId::HangmanSetter); }
    TSibenicka* guesser() { return activity<TSibenicka>(ActivityId::Hangman); }
    void guess(const QString& letter)
    {
        // Typed as a key with its text, so letters beyond ASCII come through as well.
        QTest::sendKeyEvent(QTest::Click, guesser()->EditH, Qt::Key_unknown, letter, Qt::NoModifier);
        // Clicking the button submits the letter the key event put into EditH.
        QTest::mouseClick(guesser()->Odosli, Qt::LeftButton);
    }
};

} // namespace

class TstHangmanLand : public QObject
{
    Q_OBJECT
private:
    LandFixture m_land;
    Member* m_anka = nullptr;
    Member* m_boris = nullptr;
    // The three members are made once in initTestCase and shared by every slot, so later slots
    // start from the windows and puzzles earlier ones left behind.
    Member* m_cyril = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_land.start());
        const auto install = [](TMainForm& f) {
            Navigation::install(f);
            hangman::install(f);
        };
        m_anka = &m_land.add<Member>(QStringLiteral("anka"), QStringLiteral("Anka"), install);
        m_boris = &m_land.add<Member>(QStringLiteral("boris"), QStringLiteral("Boris"), install);
        m_cyril = &m_land.add<Member>(QStringLiteral("cyril"), QStringLiteral("Cyril"), install);
        for (Member* m : {m_anka, m_boris, m_cyril})
            QVERIFY(m_land.registerMember(*m));
        // Waits until Anka's member list shows all three, because the setter's table gets its rows
        // from the member list.
        QVERIFY(m_land.pump([&] { return m_anka->ctx().members().lines().size() == 3; }));
    }

    void puzzleGuessesAndWithdrawal()
    {
        QAction* item = m_anka->menu(MenuItems::Sibenicka);
        QVERIFY(item);
        item->trigger();
        TSibenicka* setter = m_anka->setter();
        QVERIFY(setter);
        setter->Edit1->setText(QString::fromUtf8("Najvyšší štít Slovenska"));
        setter->Edit2->setText(QString::fromUtf8("Gerlachovský štít"));
        QTest::mouseClick(setter->StartBtn, Qt::LeftButton);
        // Two rows, Boris and Cyril: the setter herself gets none.
        QCOMPARE(setter->Sibenici->rowCount(), 2);

        // The puzzle reaches the guessers through the server, so the test must wait for it.
        QVERIFY(m_land.pump([&] { return m_boris->guesser() && m_cyril->guesser(); }));
        TSibenicka* boris = m_boris->guesser();
        QCOMPARE(boris->Dotaz->toPlainText(), QString::fromUtf8("Anka:Najvyšší štít Slovenska"));
        QVERIFY(!m_anka->guesser()); // the setter does not guess her own puzzle

        m_boris->guess(QStringLiteral("e"));
        m_boris->guess(QStringLiteral("q"));
        m_boris->guess(QString::fromUtf8("š"));
        m_boris->guess(QStringLiteral("o"));
        m_boris->guess(QStringLiteral("x"));
        // "Gerlachovský štít" holds E, Š and O but not Q or X, giving two misses; lowercase input
        // is matched as uppercase, as the mask below shows.
        QCOMPARE(boris->board().at(0).misses, 2);
        m_cyril->guess(QStringLiteral("z"));
        const int borisRow = 0, cyrilRow = 1;
        QCOMPARE(setter->Sibenici->item(borisRow, 0)->text(), QStringLiteral("Boris"));
        // Reports reach Anka asynchronously; column 2 holds the miss count, 2 for Boris and 1 for
        // Cyril's Z.
        QVERIFY(m_land.pump([&] {
            return setter->Sibenici->item(borisRow, 2)->text() == QStringLiteral("2") &&
                   setter->Sibenici->item(cyrilRow, 2)->text() == QStringLiteral("1");
        }));
        QCOMPARE(setter->Sibenici->item(borisRow, 1)->text(), QString::fromUtf8("-E-----O---- Š---"));
        // The mask Anka's table builds from reports equals the one Boris's own board keeps.
        QCOMPARE(setter->table().rows().at(borisRow).mask, boris->board().at(0).mask);

        if (!test::screenshotFolder().isEmpty()) {
            m_anka->form->mdiArea()->tileSubWindows();
            setter->resize(500, 500);
            QVERIFY(test::saveScreenshot(m_anka->form.get(), QStringLiteral("hangman-land-setter.png")));
            QVERIFY(test::saveScreenshot(m_boris->form.get(), QStringLiteral("hangman-land-guesser.png")));
        }

        // Cyril gives up by closing; Anka's table says so.
        m_cyril->guesser()->close();
        QVERIFY(m_land.pump([&] { return setter->Sibenici->item(cyrilRow, 1)->text() == QStringLiteral("Vzdal sa !!!"); }));

        // Anka withdraws: Boris keeps playing but reports no more.
        setter->close();
        // The withdrawal also goes through the server before Boris's board marks Anka inactive;
        // the G guess below still reveals locally.
        QVERIFY(m_land.pump([&] { return !boris->board().at(0).authorActive(); }));
        m_boris->guess(QStringLiteral("g"));
        QVERIFY(boris->board().at(0).mask.startsWith('G'));
    }

    void solvedPuzzleReachesTheSetter()
    {
        // Now Boris sets one, Anka solves it in the guessing window the server opens for her.
        m_boris->menu(MenuItems::Sibenicka)->trigger();
        TSibenicka* setter = m_boris->setter();
        QVERIFY(setter);
        setter->Edit1->setText(QStringLiteral("Zviera, ktoré mňauká"));
        setter->Edit2->setText(QStringLiteral("mačka"));
        QTest::mouseClick(setter->StartBtn, Qt::LeftButton);
        QVERIFY(m_land.pump([&] { return m_anka->guesser() != nullptr; }));
        TSibenicka* anka = m_anka->guesser();
        // All four letters occur in "MAČKA", so these guesses solve the puzzle without a miss.
        for (const char* letter : {"M", "A", "Č", "K"})
            m_anka->guess(QString::fromUtf8(letter));
        QVERIFY(anka->board().at(0).solved());
        QVERIFY(m_anka->prompts.wasShown(TSibenicka::savedText()));
        // Anka and Cyril both have rows; the row is found by nick prefix because solving extends
        // the nick.
        const int row = setter->table().rows().at(0).nick.startsWith("Anka") ? 0 : 1;
        QVERIFY(m_land.pump([&] { return setter->Sibenici->item(row, 0)->text() == QString::fromUtf8("Anka vyriešené"); }));
        QCOMPARE(setter->Sibenici->item(row, 1)->text(), QString::fromUtf8("MAČKA"));
    }

    void placeOfTheLandOpensIt()
    {
        m_cyril->prompts.planDialogFill(QStringLiteral("TSelSpolHry"),
                                   [](QDialog& d) { chooseInSelector(d, QString::fromUtf8("Šibenička")); });
        Navigation::of(*m_cyril->form)->placeActivated(ImageMap::Spol);
        QVERIFY(m_cyril->setter());
    }
};

QTEST_MAIN(TstHangmanLand)
#include "tst_hangman_land.moc"
