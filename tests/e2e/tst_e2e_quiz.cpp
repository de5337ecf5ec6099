// The Varizarer quiz through the local server: a member plays a game alone in the real modal quiz
// window and uses every help on the way to question 5; a moderator hands a game to two players
// and watches every answer on the panel; a question written in the editor is stored and drawn.
//
// With ZORVAN_SCREENSHOTS=folder set: the options dialog with the category tree, a game at
// question 10 with the audience chart, and the question editor.

#include "contests/quiz/quiz_install.h"
#include "contests/quiz/t_milion_dlg.h"
#include "contests/quiz/t_milion_mod.h"
#include "contests/quiz/t_milionar.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "assets/image_map.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/t_sel_matb.h"
#include "tests/support/land_fixture.h"
#include "tests/support/real_prompts.h"
#include "tests/support/screenshots.h"

#include <QButtonGroup>
#include <QChartView>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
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

void installQuiz(TMainForm& form)
{
    Navigation::install(form);
    quiz::install(form);
}

// The tree item whose name path is this ("" the root).
QTreeWidgetItem* category(TMilionDlg& d, const QString& path)
{
    for (int i = 0; i < d.tree().size(); ++i)
        if (d.tree().namePath(i) == path)
            return d.itemOf(i);
    return nullptr;
}

// Answers the open question right by clicking its button.
void clickRight(TMilionar& q)
{
    QTest::mouseClick(q.Odpoved[q.game().correct() - 1], Qt::LeftButton);
}

} // namespace

class TestE2eQuiz : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void soloGameWithEveryHelp();
    void moderatedGameWithTwoPlayers();
    void editorQuestionIsStoredAndDrawn();

private:
    // The options dialog of member: waits for the tree, lets choose() set it up, then confirms.
    void planOptions(LandFixture& land, LandMember& member, const std::function<void(TMilionDlg&)>& choose,
                     bool confirm = true);
    LandMember& author(LandFixture& land, const QString& login, const QString& nick);
};

void TestE2eQuiz::planOptions(LandFixture& land, LandMember& member, const std::function<void(TMilionDlg&)>& choose,
                              bool confirm)
{
    member.prompts.planDialogFill(QStringLiteral("TMilionDlg"), [&land, choose, confirm](QDialog& d) {
        auto& dlg = static_cast<TMilionDlg&>(d);
        // Scripted runs do not show the dialog; shown, it looks as the member sees it.
        dlg.show();
        QVERIFY(land.pump([&] { return dlg.tree().size() > 10; }));
        choose(dlg);
        if (confirm)
            QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
}

LandMember& TestE2eQuiz::author(LandFixture& land, const QString& login, const QString& nick)
{
    LandMember& first = land.add(login, nick, installQuiz);
    [&] { QVERIFY(land.registerMember(first)); }();
    // The right to write questions and moderate comes from the server at the next login.
    land.server().members().grantRights(toCp1250(login.toUpper()), 1 | 4);
    land.remove(first);
    LandMember& again = land.add(login, nick, installQuiz);
    [&] { QVERIFY(land.logIn(again)); }();
    return again;
}

void TestE2eQuiz::soloGameWithEveryHelp()
{
    LandFixture land;
    QVERIFY(land.start());
    QVERIFY(land.server().quiz().seedSamples());
    LandMember& anka = land.add(QStringLiteral("anka"), QStringLiteral("Anka"), installQuiz);
    QVERIFY(land.registerMember(anka));

    planOptions(land, anka, [](TMilionDlg& d) {
        // A member without the author's right may only play alone, with verified questions.
        QVERIFY(!d.cin->button(1)->isEnabled());
        QVERIFY(!d.dotaz->button(0)->isEnabled());
        QCOMPARE(d.cin->checkedId(), 0);
        QCOMPARE(d.dotaz->checkedId(), 1);
        QVERIFY(category(d, QStringLiteral("Zemepis.Slovensko")));
        QVERIFY(saveScreenshot(&d, QStringLiteral("quiz_options.png")));
        d.level->button(0)->click();
    });
    TMilionar* quiz = quiz::quizWindow(*anka.form);
    QVERIFY(quiz);
    anka.prompts.real = true;
    anka.prompts.realDialogs = {QStringLiteral("TMilionar")};

    QStringList seen;
    bool pumpedInside = false;
    ModalDriver driver;
    driver.act = [&](QWidget* modal, int) {
        if (modal != quiz) {
            // The telephone friend's message box, shown for real inside the quiz's own loop.
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                seen << box->text();
            return true;
        }
        [&] {
        QVERIFY2(quiz->isModal(), "the quiz window runs modally");
        QVERIFY(quiz->game().alone());
        clickRight(*quiz); // 1
        QTest::mouseClick(quiz->ButtonOtazka, Qt::LeftButton);
        QTest::mouseClick(quiz->Speed50, Qt::LeftButton); // 2
        QVERIFY(quiz->game().helpNote().startsWith(QStringLiteral("50/50: -(")));
        int removed = 0;
        for (QPushButton* b : quiz->Odpoved)
            removed += !b->isEnabled();
        QCOMPARE(removed, 2);
        clickRight(*quiz);
        QTest::mouseClick(quiz->ButtonOtazka, Qt::LeftButton);
        QTest::mouseClick(quiz->SpeedTel, Qt::LeftButton); // 3: its box came and went meanwhile
        QVERIFY(quiz->game().helpNote().startsWith(QStringLiteral("TEL:")));
        clickRight(*quiz);
        QTest::mouseClick(quiz->ButtonOtazka, Qt::LeftButton);
        QTest::mouseClick(quiz->SpeedDivaci, Qt::LeftButton); // 4
        QVERIFY(quiz->Graf->isVisible());
        const auto a = quiz->game().audience();
        QCOMPARE(a[0] + a[1] + a[2] + a[3], 100);
        QVERIFY(a[quiz->game().correct() - 1] >= 20);
        // The session keeps talking while the quiz is open: the server answers a tree request.
        anka.ctx().QueuePacket(Msg::MilionIni);
        quiz::optionsDialog(*anka.form)->tree().clear();
        pumpedInside = land.pump([&] { return quiz::optionsDialog(*anka.form)->tree().size() > 10; });
        clickRight(*quiz);
        QTest::mouseClick(quiz->ButtonOtazka, Qt::LeftButton);
        clickRight(*quiz); // 5
        QCOMPARE(quiz->buttonOtazkaText(), QStringLiteral("Ďalšia otázka za 1 000 000"));
        // A close while the game runs is refused.
        quiz->reject();
        QVERIFY(quiz->isVisible());
        QTest::mouseClick(quiz->SpeedButton4, Qt::LeftButton);
        QCOMPARE(quiz->buttonOtazkaText(), QStringLiteral("Vyhrávaš 100 000 bilárov."));
        for (int l = 1; l <= 15; ++l)
            QCOMPARE(quiz->game().levelWon(l), l <= 5);
        }();
        return true;
    };
    anka.menu(MenuItems::Milionar)->trigger();
    QVERIFY(land.pump([&] { return driver.finished() >= 3 && !quiz->isVisible(); }, 30000));
    QVERIFY(pumpedInside);
    QCOMPARE(anka.prompts.realRuns(), 1);
    QCOMPARE(seen.size(), 2);
    QVERIFY(seen.at(0).startsWith(QStringLiteral("Ahoj, kámoško. No ja si myslím, že správna je odpoveď \"")));
    QVERIFY(seen.at(0).endsWith(QStringLiteral(". Ale nie som si istý. Ber to tak na 80%")));
    QCOMPARE(seen.at(1), quiz::QuizGame::closeRefusedText());
}

void TestE2eQuiz::moderatedGameWithTwoPlayers()
{
    LandFixture land;
    QVERIFY(land.start());
    QVERIFY(land.server().quiz().seedSamples());
    LandMember& mira = author(land, QStringLiteral("mira"), QStringLiteral("Mira"));
    LandMember& anka = land.add(QStringLiteral("anka"), QStringLiteral("Anka"), installQuiz);
    LandMember& boris = land.add(QStringLiteral("boris"), QStringLiteral("Boris"), installQuiz);
    QVERIFY(land.registerMember(anka));
    QVERIFY(land.registerMember(boris));

    planOptions(land, mira, [](TMilionDlg& d) {
        QVERIFY(d.cin->button(1)->isEnabled());
        d.cin->button(1)->click();
        d.dotaz->button(0)->click();
    });
    mira.menu(MenuItems::Milionar)->trigger();
    QuizPanels* panels = quiz::panels(*mira.form);
    QVERIFY(panels && panels->panel(0));
    TMilionMod* panel = panels->panel(0);

    TMilionar* a = quiz::quizWindow(*anka.form);
    TMilionar* b = quiz::quizWindow(*boris.form);
    QVERIFY(land.pump([&] { return !a->game().gameOver() && !b->game().gameOver(); }));
    QCOMPARE(a->game().moderator(), QByteArray("Mira"));
    QCOMPARE(int(a->game().panel()), 0);
    // The quiz window is shown modally right after the dispatch that brought the game.
    QVERIFY(land.pump([&] { return anka.prompts.dialogs().count(QStringLiteral("TMilionar")) == 1; }));
    // On screen, as the modal show would put them (the scripted one shows nothing).
    for (TMilionar* w : {a, b}) {
        w->setResultPause(0);
        w->show();
    }

    // Anka: two right, then wrong. Boris: 50/50 and right, then he stops.
    a->OdpovedClick(a->game().correct());
    a->ButtonOtazkaClick();
    a->OdpovedClick(a->game().correct());
    a->ButtonOtazkaClick();
    a->OdpovedClick(a->game().correct() % 4 + 1);
    QVERIFY(a->game().gameOver());
    b->Speed50Click();
    b->OdpovedClick(b->game().correct());
    b->SpeedButton4Click();

    QVERIFY(land.pump([&] {
        return panel->PageControl1->count() == 2 && panel->Udalosti->toPlainText().count(QStringLiteral("ukončil hru")) == 2;
    }));
    QTreeWidget* ankaTab = panel->tabOf(QStringLiteral("Anka"));
    QTreeWidget* borisTab = panel->tabOf(QStringLiteral("Boris"));
    QVERIFY(ankaTab && borisTab);
    QVERIFY(ankaTab->topLevelItemCount() >= 5); // seated, 3 answers, the end (then seated again)
    QCOMPARE(ankaTab->topLevelItem(1)->text(1), QStringLiteral("1"));
    QCOMPARE(ankaTab->topLevelItem(3)->text(6).isEmpty(), false);
    QVERIFY(ankaTab->topLevelItem(4)->text(2).endsWith(QStringLiteral("Smola. Nevyhrávaš nič.")));
    QVERIFY(borisTab->topLevelItemCount() >= 3);
    QVERIFY(borisTab->topLevelItem(1)->text(4).startsWith(QStringLiteral("50/50: -(")));
    const QString events = panel->Udalosti->toPlainText();
    QVERIFY(events.contains(QStringLiteral("Anka sedí v kresle nádejných varizarerov")));
    QVERIFY(events.contains(QStringLiteral("Anka : Otázka č.1")));
    QCOMPARE(events.count(QStringLiteral("Odpoveď správna")), 3);
    QCOMPARE(events.count(QStringLiteral("Odpoveď chybná")), 1);

    // "Znova automaticky" gave both the game again at once; it waits until each asks for it.
    QVERIFY(land.pump([&] { return a->holdsSet() && b->holdsSet(); }));
    QVERIFY(a->game().gameOver() && b->game().gameOver());
    QVERIFY(land.pump([&] { return a->buttonOtazkaText().endsWith(TMilionar::nextGameOffer()); }));
    QVERIFY(land.pump([&] { return b->buttonOtazkaText().endsWith(TMilionar::nextGameOffer()); }));
    a->ButtonOtazkaClick();
    b->ButtonOtazkaClick();
    QVERIFY(!a->game().gameOver() && !b->game().gameOver());
    QCOMPARE(a->game().current(), 1);

    // Boris plays on to question 10 and asks the audience: the picture for the manual.
    for (int n = 1; n < 10; ++n) {
        b->OdpovedClick(b->game().correct());
        b->ButtonOtazkaClick();
    }
    QCOMPARE(b->game().current(), 10);
    b->SpeedDivaciClick();
    QVERIFY(b->game().chartVisible());
    b->show();
    QVERIFY(QTest::qWaitForWindowExposed(b));
    QVERIFY(b->Graf->isVisible());
    QVERIFY(saveScreenshot(b, QStringLiteral("quiz_game_q10.png")));
    b->SpeedButton4Click();
    b->hide();
    QVERIFY(land.pump([&] { return borisTab->topLevelItemCount() >= 13; }));
    QVERIFY(saveScreenshot(panel, QStringLiteral("quiz_panel.png")));

    // A report for a panel that was closed is ignored.
    panel->close();
    QVERIFY(!panels->panel(0));
    a->SpeedButton4Click();
    land.settle(300);
    QCOMPARE(panels->count(), 1);
}

void TestE2eQuiz::editorQuestionIsStoredAndDrawn()
{
    LandFixture land;
    QVERIFY(land.start());
    QVERIFY(land.server().quiz().seedSamples());
    // Ties on a rung go to the newest question, so the new one is drawn for certain.
    land.server().quiz().setRandom([](int bound) { return bound - 1; });
    LandMember& mira = author(land, QStringLiteral("mira"), QStringLiteral("Mira"));

    mira.prompts.planDialogFill(QStringLiteral("TMilionDlg"), [&](QDialog& d) {
        auto& dlg = static_cast<TMilionDlg&>(d);
        dlg.show();
        QVERIFY(land.pump([&] { return dlg.tree().size() > 10; }));
        dlg.cin->button(2)->click();
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        QVERIFY(dlg.editorLayout());
        QVERIFY(dlg.isVisible());
        QVERIFY(land.pump([&] { return dlg.ListView1->topLevelItemCount() == 75; }));
        QCOMPARE(dlg.ListView1->topLevelItem(0)->text(0), QStringLiteral("Zorvan V O"));

        // A new subcategory under Príroda, then a question filed in it as verified.
        dlg.EditRubrik->setText(QStringLiteral("príroda.Huby"));
        QTest::mouseClick(dlg.Button2, Qt::LeftButton);
        QVERIFY(land.pump([&] { return category(dlg, QStringLiteral("Príroda.Huby")) != nullptr; }));
        dlg.TreeView1->setCurrentItem(category(dlg, QStringLiteral("Príroda.Huby")));
        QCOMPARE(dlg.EditRubrik->text(), QStringLiteral("Príroda.Huby"));
        dlg.EditOtaz->setText(QStringLiteral("Ktorá huba je smrteľne jedovatá?"));
        const QString answers[] = {QStringLiteral("Dubák"), QStringLiteral("Kuriatko"), QStringLiteral("Muchotrávka zelená"),
                                   QStringLiteral("Bedľa")};
        for (int i = 0; i < 4; ++i)
            dlg.answers[i]->setText(answers[i]);
        dlg.findChild<QRadioButton*>(QStringLiteral("RadioOdpoved1"))->click(); // the item "C:"
        QCOMPARE(dlg.odpoved->checkedId(), 3);
        QVERIFY(dlg.zarad->button(2)->isEnabled());
        dlg.zarad->button(2)->click();
        for (QSpinBox* s : dlg.SpinEdit)
            s->setValue(1);
        QVERIFY(saveScreenshot(&dlg, QStringLiteral("quiz_editor.png")));
        QTest::mouseClick(dlg.BtnNewUloha, Qt::LeftButton);
        QVERIFY(dlg.EditOtaz->text().isEmpty());
        QCOMPARE(dlg.SpinEdit[0]->value(), 0);
        QVERIFY(land.pump([&] { return land.server().quiz().bank().questionCount() == 76; }));
        // Her own public questions are listed once she ticks "Moje verejné".
        dlg.CheckListBox1->item(0)->setCheckState(Qt::Checked);
        QVERIFY(land.pump([&] {
            for (int i = 0; i < dlg.ListView1->topLevelItemCount(); ++i)
                if (dlg.ListView1->topLevelItem(i)->text(0) == QStringLiteral("Mira V O"))
                    return dlg.ListView1->topLevelItem(i)->text(3) == QStringLiteral("C:Muchotrávka zelená")
                           && dlg.ListView1->topLevelItem(i)->text(1) == QStringLiteral("L:1 Š:1 O:1");
            return false;
        }));
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    });
    mira.menu(MenuItems::Milionar)->trigger();
    QVERIFY(!mira.prompts.wasShown(QStringLiteral("Chybne zadaná rubrika encyklopédie !!! Úlohu nie je možné odoslať.")));

    // Anka plays Príroda only, verified questions, beginners: the new question opens her game.
    LandMember& anka = land.add(QStringLiteral("anka"), QStringLiteral("Anka"), installQuiz);
    QVERIFY(land.registerMember(anka));
    planOptions(land, anka, [](TMilionDlg& d) {
        d.TreeView1Click(category(d, QString()));                    // everything off
        d.TreeView1Click(category(d, QStringLiteral("Príroda")));    // Príroda with Huby on
        d.level->button(0)->click();
    });
    // This time by the land's road: the Čaroškola place and its selector's "Milionár".
    anka.prompts.planDialogFill(QStringLiteral("TSelCaroskola"), [](QDialog& d) {
        auto& selector = static_cast<TSelMatb&>(d);
        const QList<QListWidgetItem*> items = selector.list()->findItems(QStringLiteral("Milionár"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        Q_EMIT selector.list()->itemActivated(items.first());
    });
    Navigation::of(*anka.form)->placeActivated(ImageMap::Skola);
    QVERIFY(anka.prompts.dialogs().contains(QStringLiteral("TMilionDlg")));
    TMilionar* a = quiz::quizWindow(*anka.form);
    QVERIFY(land.pump([&] { return !a->game().gameOver(); }));
    QCOMPARE(a->buttonOtazkaText(), QStringLiteral("Ktorá huba je smrteľne jedovatá?"));
    QCOMPARE(a->game().correct(), 3);
    QCOMPARE(a->game().answerCaption(3), QStringLiteral("C: Muchotrávka zelená"));
    // Every question of the game is from Príroda: 15 of its 16.
    a->SpeedButton4Click();
}

QTEST_MAIN(TestE2eQuiz)
#include "tst_e2e_quiz.moc"
