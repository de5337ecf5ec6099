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
};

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

QTEST_MAIN(TestE2eModeration)
#include "tst_e2e_moderation.moc"
