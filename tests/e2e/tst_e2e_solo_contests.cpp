// A member plays the typing test and Mind against the local server, through the menu and with
// real keys, and finds both results in "Tabuľky" (refreshed by the results themselves) and in
// the Zorboj season table; a Zezurudo game lands in its table the same way.

#include "contests/mind/mind_install.h"
#include "contests/mind/t_mind.h"
#include "contests/results_install.h"
#include "contests/results_table_model.h"
#include "contests/typing/t_datlotest.h"
#include "contests/typing/typing_install.h"
#include "contests/vysledky.h"
#include "contests/zezurudo/t_papkacik.h"
#include "contests/zezurudo/zezurudo_install.h"
#include "games/framework/t_pravidla.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "tests/support/land_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace zorvan;
using test::LandFixture;
using test::LandMember;

namespace {

QStringList column(QTableView* view, int col)
{
    QStringList out;
    auto* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, col).data().toString();
    return out;
}

// The row whose first cell is text, or an empty list.
QStringList row(QTableView* view, const QString& text)
{
    auto* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() != text)
            continue;
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->index(r, c).data().toString();
        return out;
    }
    return {};
}

void install(TMainForm& form)
{
    Navigation::install(form);
    results::install(form);
    typing::install(form);
    mind::install(form);
    zezurudo::install(form);
}

struct Member : LandMember
{
    using LandMember::LandMember;
    TVysledky* tables() { return activity<TVysledky>(ActivityId::Results); }
    TZorBoj* zorboj() { return activity<TZorBoj>(ActivityId::Zorboj); }
    void pickVariant(int variant)
    {
        prompts.planDialogFill(QStringLiteral("TPravidla"),
                               [variant](QDialog& d) { static_cast<TPravidla&>(d).variantButton(variant)->click(); });
    }
};

} // namespace

class TstE2eSoloContests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void typingAndMindReachTheTables();
};

void TstE2eSoloContests::typingAndMindReachTheTables()
{
    LandFixture land;
    QVERIFY(land.start());
    Member& jano = land.add<Member>(QStringLiteral("jano"), QStringLiteral("Janko"), install);
    QVERIFY(land.registerMember(jano));

    // The tables are open on the typing test while the member types.
    jano.menu(MenuItems::TabulkyVysledkyRekordy)->trigger();
    QVERIFY(land.pump([&] { return jano.tables() && jano.tables()->Tab()->model()->columnCount() > 0; }));
    jano.tables()->groupButton(6)->click(); // "Všetci"
    jano.tables()->RadioGroup1Click(11);    // "Ďatľotest"
    QVERIFY(land.pump([&] { return column(jano.tables()->Tab(), 0) == QStringList{}; }));

    // Ďatľotest, Blesk, five words with real keys.
    jano.pickVariant(1);
    jano.menu(MenuItems::Datlotest)->trigger();
    auto* typing = jano.activity<TDatlotest>(ActivityId::TypingTest);
    QVERIFY(typing);
    QCOMPARE(typing->windowTitle(), QStringLiteral("Ďatľotest-Blesk"));
    QTest::mouseClick(typing->Button1(), Qt::LeftButton);
    for (int turn = 1; turn <= 5; ++turn) {
        while (typing->Timer1().isActive())
            typing->Timer1Timer();
        const QString word = typing->run().item();
        QTest::keyClicks(typing->Edit1(), word.left(word.size() - 1).toLower());
        // As fast as a quick pupil, not faster: the server refuses turns no hand can type.
        QTest::qWait(40 * int(word.size()));
        QTest::keyClicks(typing->Edit1(), word.right(1).toLower());
    }
    QVERIFY(typing->Button1()->isVisible());
    const double total = typing->run().total();
    QVERIFY(total >= 0.6);
    // The result went out and the refresh that followed brought it into the open table.
    QVERIFY(land.pump([&] { return !row(jano.tables()->Tab(), QStringLiteral("Janko")).isEmpty(); }));
    const QStringList typed = row(jano.tables()->Tab(), QStringLiteral("Janko"));
    QCOMPARE(typed.at(3), QStringLiteral("1")); // games
    const QString shownTime = QString::number(std::nearbyint(total * 1000) / 1000.0, 'f', 2).replace('.', ',');
    QCOMPARE(typed.at(4), shownTime);
    QVERIFY(typed.last().toInt() > 0);
    QCOMPARE(jano.tables()->vyslModel()->rowCount(), 1);

    // Mind, Klasik: a known number found at the third attempt.
    jano.pickVariant(1);
    jano.menu(MenuItems::Mind)->trigger();
    auto* mindWindow = jano.activity<TMind>(ActivityId::Mind);
    QVERIFY(mindWindow);
    mindWindow->setHiddenNumber(QStringLiteral("1234"));
    for (const char* attempt : {"5678", "1243", "1234"}) {
        mindWindow->setAttempt(QString::fromLatin1(attempt));
        QTest::mouseClick(mindWindow->Button1(), Qt::LeftButton);
    }
    QVERIFY(jano.prompts.wasShown(QStringLiteral("Gratulujem !!! Uhádol si moje číslo. Môžeš hádať ďalšie.")));
    jano.tables()->RadioGroup1Click(12); // "Mind"
    QVERIFY(land.pump([&] { return row(jano.tables()->Tab(), QStringLiteral("Janko")).value(4) == "3"; }));
    QCOMPARE(row(jano.tables()->Tab(), QStringLiteral("Janko")).last(), QStringLiteral("92")); // (26 - 3) × 4

    // Both in the solo contests' overview and in the season table.
    jano.tables()->RadioGroup1Click(1); // "Bilariáda"
    QVERIFY(land.pump([&] { return row(jano.tables()->Tab(), QStringLiteral("Janko")).value(4) == "92"; }));
    QCOMPARE(jano.tables()->vyslModel()->rowCount(), 2);
    jano.menu(MenuItems::ZorbojOLetnyTabor)->trigger();
    QVERIFY(land.pump([&] { return jano.zorboj() != nullptr; }));
    jano.zorboj()->groupButton(6)->click();
    QVERIFY(land.pump([&] { return !row(jano.zorboj()->Tab(), QStringLiteral("Janko")).isEmpty(); }));
    const QStringList season = row(jano.zorboj()->Tab(), QStringLiteral("Janko"));
    QVERIFY(season.value(6).toInt() >= 92); // Bilariáda

    // A Zezurudo game that is won comes in too, with the Zorboj table open.
    jano.pickVariant(3);
    jano.menu(MenuItems::Zezurudo)->trigger();
    auto* z = jano.activity<TPapkacik>(ActivityId::Zezurudo);
    QVERIFY(z);
    QTest::mouseClick(z->Button1(), Qt::LeftButton);
    z->game().setFood({zezurudo::Food{z->game().creature() + QPoint(20, 0), zezurudo::kGoodPicture}});
    // The time a whole board takes: the server refuses a win faster than any game can be won.
    const zezurudo::VariantInfo info = zezurudo::variantInfo(3);
    z->game().setScore(100 * info.playerPeriod * info.stepMs);
    z->game().keyDown(zezurudo::Game::Arrow::Right);
    QVERIFY(land.pump([&] { return !z->game().running(); }));
    QCOMPARE(z->game().state(), zezurudo::Game::State::Won);
    jano.tables()->RadioGroup1Click(13); // "Zezurudo"
    const QString best = QString::number(z->game().score() / 1000.0, 'f', 2).replace('.', ',');
    QVERIFY(land.pump([&] { return row(jano.tables()->Tab(), QStringLiteral("Janko")).value(4) == best; }));
    QCOMPARE(row(jano.tables()->Tab(), QStringLiteral("Janko")).at(3), QStringLiteral("1"));
}

QTEST_MAIN(TstE2eSoloContests)
#include "tst_e2e_solo_contests.moc"
