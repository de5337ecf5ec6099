// A moderated round through the local server: the moderator's console poses a prepared task, a
// member answers in the round's dialog, the console asks for the evaluation, and the member gets
// the chart, the right answer and the credit the server stores; a jingle from the console reaches
// the member's dialog too.

#include "community/community_install.h"
#include "community/moderation/moderation_install.h"
#include "community/moderation/t_moder.h"
#include "community/moderation/t_moderator.h"
#include "protocol/cp1250.h"
#include "shell/navigation/navigation.h"
#include "tests/support/land_fixture.h"
#include "tests/support/screenshots.h"

#include <QAbstractButton>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::test;
using moderation::Kam;
using moderation::Komu;

namespace {

void install(TMainForm& form)
{
    Navigation::install(form);
    community::install(form);
    moderation::install(form);
}

// Files the lines as the console's texts and sends the one at index to the public chat.
void say(TModerator& console, int index, Kam kam = Kam::VerejneKlabosy)
{
    console.ListTexty()->setCurrentItem(console.ListTexty()->topLevelItem(index));
    console.setKam(kam);
    if (kam != Kam::Skupina)
        console.setKomu(Komu::Vsetkym);
    QTest::mouseClick(console.BtnOdosli(), Qt::LeftButton);
}

} // namespace

class TestE2eModeration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundFromTheConsoleToAMember();
    void orderingTaskToOneChosenMember();
};

namespace {

// A moderator and two members on line, the console open with the given texts filed.
struct Workshop
{
    LandFixture land;
    LandMember* ucka = nullptr;
    LandMember* jano = nullptr;
    LandMember* eva = nullptr;
    TModerator* console = nullptr;

    bool open(const QString& texts)
    {
        if (!land.start() || !land.server().rounds().seed())
            return false;
        ucka = &land.add(QStringLiteral("ucka"), QStringLiteral("Ucka"), install);
        jano = &land.add(QStringLiteral("jano"), QStringLiteral("Jano"), install);
        eva = &land.add(QStringLiteral("eva"), QStringLiteral("Eva"), install);
        if (!land.registerMember(*ucka) || !land.registerMember(*jano) || !land.registerMember(*eva) ||
            !land.server().members().grantRights("UCKA", 2))
            return false;
        ucka->planLogin();
        ucka->form->LoginLoop();
        if (!land.pump([&] { return ucka->ctx().MemberRecord.canModerate(); }))
            return false;
        ucka->menu(MenuItems::Moderator)->trigger();
        console = ucka->activity<TModerator>(ActivityId::Moderator);
        if (!console || !land.pump([&] { return console->ListKlienti()->model()->rowCount() == 3; }))
            return false;
        console->Memo1()->setPlainText(texts);
        QTest::mouseClick(console->findChild<QPushButton*>(QStringLiteral("BtnZarad")), Qt::LeftButton);
        return true;
    }
};

} // namespace

void TestE2eModeration::roundFromTheConsoleToAMember()
{
    LandFixture land;
    QVERIFY(land.start());
    QVERIFY(land.server().rounds().seed());
    LandMember& ucka = land.add(QStringLiteral("ucka"), QStringLiteral("Ucka"), install);
    LandMember& jano = land.add(QStringLiteral("jano"), QStringLiteral("Jano"), install);
    QVERIFY(land.registerMember(ucka));
    QVERIFY(land.registerMember(jano));
    QVERIFY(!ucka.menu(MenuItems::Moderator)->isEnabled());

    // The moderator right comes with the next login.
    QVERIFY(land.server().members().grantRights("UCKA", 2));
    ucka.planLogin();
    ucka.form->LoginLoop();
    QVERIFY(land.pump([&] { return ucka.ctx().MemberRecord.canModerate(); }));
    QVERIFY(ucka.menu(MenuItems::Moderator)->isEnabled());
    ucka.menu(MenuItems::Moderator)->trigger();
    auto* console = ucka.activity<TModerator>(ActivityId::Moderator);
    QVERIFY(console);
    QVERIFY(land.pump([&] { return console->ListKlienti()->model()->rowCount() == 2; }));

    console->Memo1()->setPlainText(QStringLiteral("/uloha 1\n/riesenie\nPozor, ide ďalšia úloha!"));
    QTest::mouseClick(console->findChild<QPushButton*>(QStringLiteral("BtnZarad")), Qt::LeftButton);
    QCOMPARE(console->texts().size(), 3);

    // The task goes to Jano, not back to the moderator.
    say(*console, 0);
    TModer* round = moderation::roundDialog(*jano.form);
    QVERIFY(land.pump([&] { return round->task().title == toCp1250(QStringLiteral("Hlavné mesto")); }));
    QVERIFY(jano.prompts.dialogs().contains(QStringLiteral("TModer")));
    QCOMPARE(round->radioButtons().size(), 4);
    QCOMPARE(round->LabCas()->text(), QStringLiteral("60 s"));
    QVERIFY(moderation::roundDialog(*ucka.form)->task().title.isEmpty());

    round->radioButtons().at(1)->click();
    QTest::mouseClick(round->sendButton(), Qt::LeftButton);
    QCOMPARE(round->statusText(), QStringLiteral("Teraz čakaj na vyhodnotenie ..."));
    land.settle(400);

    say(*console, 1);
    QVERIFY(land.pump([&] { return round->creditSum() == 1; }));
    QCOMPARE(round->statusText(), QStringLiteral("A toto je správna odpoveď"));
    QVERIFY(round->radioButtons().at(1)->isChecked());
    QVERIFY(jano.prompts.wasShown(QStringLiteral("Výborne!\nModerátor ti udeľuje kredit 1 bod")));
    QCOMPARE(round->LabKredit()->text(),
             QStringLiteral("Za úlohu \"Hlavné mesto\" máš 1 bod. Celkom za workshop máš 1 bod."));
    QVERIFY(round->Graf()->isVisibleTo(round));
    QCOMPARE(land.server().rounds().creditOf(jano.ctx().MemberNumber), 1);

    if (!screenshotFolder().isEmpty()) {
        round->show();
        QVERIFY(QTest::qWaitForWindowExposed(round));
        QVERIFY(saveScreenshot(round, QStringLiteral("moderated-round-evaluated.png")));
        round->hide();
    }

    // A jingle from the console: the member's dialog shows its caption.
    console->ComboBox1()->setCurrentIndex(1);
    say(*console, 2, Kam::Jingl);
    QVERIFY(land.pump([&] { return round->Imgtx()->text() == QStringLiteral("Pozor, ide ďalšia úloha!"); }));
}

// "Vybraným" in the public chat is a private line to each chosen member: the task reaches Jano
// alone. A right order earns the task's 5 points; the chart counts right, wrong and missing.
void TestE2eModeration::orderingTaskToOneChosenMember()
{
    Workshop w;
    QVERIFY(w.open(QStringLiteral("/uloha 6\n/riesenie")));
    TModerator& console = *w.console;
    console.ListTexty()->setCurrentItem(console.ListTexty()->topLevelItem(0));
    console.setKam(Kam::VerejneKlabosy);
    console.setKomu(Komu::Vybranym);
    console.ListKlientiClick(QStringLiteral("Jano"));
    QTest::mouseClick(console.BtnOdosli(), Qt::LeftButton);

    TModer* jano = moderation::roundDialog(*w.jano->form);
    QVERIFY(w.land.pump([&] { return jano->orderButtons().size() == 7; }));
    w.land.settle(300);
    QVERIFY(moderation::roundDialog(*w.eva->form)->task().title.isEmpty());

    // Mravec, Myš, Mačka, Pes, Kôň, Slon, Veľryba.
    for (int i : {3, 1, 5, 6, 4, 0, 2})
        jano->orderButtons().at(i)->click();
    QCOMPARE(jano->orderButtons().at(2)->text(), QString::fromUtf8("7»Veľryba"));
    jano->sendButton()->click();
    w.land.settle(300);

    console.ListTexty()->setCurrentItem(console.ListTexty()->topLevelItem(1));
    console.setKomu(Komu::Vsetkym);
    QTest::mouseClick(console.BtnOdosli(), Qt::LeftButton);
    QVERIFY(w.land.pump([&] { return jano->creditSum() == 5; }));
    QCOMPARE(jano->statusText(), QStringLiteral("A toto je správna odpoveď"));
    QCOMPARE(jano->orderButtons().at(3)->text(), QString::fromUtf8("1»Mravec"));
    QVERIFY(w.jano->prompts.wasShown(QStringLiteral("Výborne!\nModerátor ti udeľuje kredit 5 bodov")));
    QCOMPARE(w.land.server().rounds().creditOf(w.jano->ctx().MemberNumber), 5);
    QCOMPARE(w.land.server().rounds().creditOf(w.eva->ctx().MemberNumber), 0);
}

QTEST_MAIN(TestE2eModeration)
#include "tst_e2e_moderation.moc"
