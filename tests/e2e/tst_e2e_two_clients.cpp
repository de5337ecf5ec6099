// Two members meet in the land: the local server in this process and two real clients, each with
// its own data directory, talking over loopback. The clients are driven as a member drives them:
// the login gate and registration form are filled and clicked, lines are typed into the chat's
// input line, stones are placed by clicking the gomoku board. The slots run in order and build on
// each other, like one visit.

#include "community/chat_model.h"
#include "community/chat_window.h"
#include "community/community_install.h"
#include "games/framework/board_view.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "games/framework/t_pravidla.h"
#include "games/framework/t_vyber_hraca.h"
#include "games/gomoku/gomoku_install.h"
#include "games/gomoku/t_piskvorky.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "tests/support/land_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace zorvan;
using zorvan::test::LandFixture;
using zorvan::test::LandMember;

namespace {

QStringList listLines(const SideListModel& list)
{
    return list.lines();
}

// One member's client with chat and gomoku.
struct Member : LandMember
{
    using LandMember::LandMember;

    TChatD* chat() { return ctx().activities().windowAs<TChatD>(ActivityId::Chat); }

    // Types a line into the chat's input line on the main room and presses Enter.
    void say(const QString& line)
    {
        TChatD* w = chat();
        QVERIFY(w);
        w->PageControl1()->setCurrentIndex(0);
        // Over the invitation text (or the previous line), as a member would: select all, type.
        QTest::keyClick(w->Edit1(), Qt::Key_A, Qt::ControlModifier);
        // Typed key by key; keyClicks takes only ASCII, and the lines are Slovak.
        for (const QChar c : line) {
            QTest::sendKeyEvent(QTest::Press, w->Edit1(), Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w->Edit1(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QCOMPARE(w->Edit1()->text(), line);
        QTest::keyClick(w->Edit1(), Qt::Key_Return);
        QVERIFY(w->Edit1()->text().isEmpty());
    }

    // The main room's line with this text, or null.
    const ChatLine* chatLine(const QString& text)
    {
        TChatD* w = chat();
        if (!w || w->tabCount() == 0)
            return nullptr;
        ChatModel* m = w->model(0);
        for (int i = 0; i < m->lineCount(); ++i)
            if (m->line(i).text == text)
                return &m->line(i);
        return nullptr;
    }

    TPiskvorky* game() { return LandMember::game<TPiskvorky>(); }

    // "Piš&kvorky" from the menu: the board list comes back, the board is taken, the rules agreed.
    void takeBoard(int boardIndex, std::function<void(TVyberHraca&)> check = {})
    {
        prompts.planDialogFill(QStringLiteral("TVyberHraca"), [boardIndex, check](QDialog& d) {
            auto& v = static_cast<TVyberHraca&>(d);
            if (check)
                check(v);
            QTest::mouseClick(v.item(boardIndex), Qt::LeftButton);
            QCOMPARE(v.selectedIndex(), boardIndex);
            QPushButton* ok = v.findChild<QPushButton*>(QStringLiteral("OKBtn"));
            QVERIFY(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        prompts.planDialogFill(QStringLiteral("TPravidla"), [](QDialog& d) {
            QTest::mouseClick(static_cast<TPravidla&>(d).Button1(), Qt::LeftButton);
        });
        QAction* piskvorky = menu(MainMenu::Piskvorky);
        QVERIFY(piskvorky && piskvorky->isEnabled());
        piskvorky->trigger();
    }
};

} // namespace

class TestE2eTwoClients : public QObject
{
    Q_OBJECT

    LandFixture m_land;
    Member* m_anka = nullptr;
    Member* m_boris = nullptr;
    qint32 m_match = 0;

    bool pump(const std::function<bool()>& pred, int timeoutMs = 10000) { return m_land.pump(pred, timeoutMs); }

    void click(Member& m, int column, int row)
    {
        TPiskvorky* w = m.game();
        QVERIFY(w);
        BoardView* view = w->planeView(0);
        QVERIFY(view);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(column, row).center());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_land.start());
        // As the program installs them; the tests call Timer1 themselves and tick the games'
        // clocks by hand.
        const auto install = [](TMainForm& f) {
            Navigation::install(f);
            community::install(f);
            games::install(f);
            gomoku::install(f);
            GamesFeature::install(f.context()).manualClocks = true;
        };
        m_anka = &m_land.add<Member>(QStringLiteral("anka"), QStringLiteral("Anka"), install);
        m_boris = &m_land.add<Member>(QStringLiteral("boris"), QStringLiteral("Boris"), install);
    }

    void bothRegisterAndSeeEachOther()
    {
        for (Member* m : {m_anka, m_boris}) {
            m->planRegistration();
            m->form->start();
            QVERIFY(pump([&] { return m->ctx().MemberNumber > 0; }));
        }
        for (Member* m : {m_anka, m_boris}) {
            QCOMPARE(m->prompts.dialogs(), (QStringList{"TPrihlasDlg", "TRegist", "TPravidlaF"}));
            QCOMPARE(m->form->windowTitle(), QStringLiteral("Zorvan - Vitaj ") + m->nick);
            QVERIFY(m->chat());
        }
        QVERIFY(m_anka->ctx().MemberNumber != m_boris->ctx().MemberNumber);
        QCOMPARE(m_land.server().onlineCount(), 2);
        // Anka was on line first: Boris's login reaches her list too.
        QVERIFY(pump([&] {
            return listLines(m_anka->ctx().members()) == QStringList{"Anka", "Boris"} &&
                   listLines(m_boris->ctx().members()) == QStringList{"Anka", "Boris"};
        }));
        QVERIFY(pump([&] { return m_anka->chatLine(QStringLiteral("Boris: Prihlásenie")) != nullptr; }));
        // Both are stored with their passwords as the client sends them (upper-cased, cut to 10).
        QCOMPARE(m_land.server().members().login("ANKA", "HESLO-ANKA"),
                 std::optional<qint32>(m_anka->ctx().MemberNumber));
        QCOMPARE(m_land.server().members().login("BORIS", "HESLO-BORI"),
                 std::optional<qint32>(m_boris->ctx().MemberNumber));
    }

    void publicAndPrivateLines()
    {
        m_anka->say(QStringLiteral("Ahoj, kto si dá piškvorky?"));
        const QString publicLine = QStringLiteral("Anka: Ahoj, kto si dá piškvorky?");
        // The sender sees her own line only when it comes back from the server.
        QVERIFY(pump([&] { return m_anka->chatLine(publicLine) && m_boris->chatLine(publicLine); }));
        QVERIFY(!m_boris->chatLine(publicLine)->isPrivate);

        m_boris->say(QStringLiteral("\"Anka\" ja, ale len s tebou"));
        const QString privateLine = QStringLiteral("Boris->Anka:  ja, ale len s tebou");
        QVERIFY(pump([&] { return m_anka->chatLine(privateLine) && m_boris->chatLine(privateLine); }));
        QVERIFY(m_anka->chatLine(privateLine)->isPrivate);
        QVERIFY(m_boris->chatLine(privateLine)->isPrivate);

        // A private line to someone not on line comes back as the server's notice.
        m_boris->say(QStringLiteral("\"Cyril\" si tu?"));
        const QString notice =
            QStringLiteral("Zorvan->Boris: Cyril teraz nie je prihlásený, správa nebola doručená.");
        QVERIFY(pump([&] { return m_boris->chatLine(notice) != nullptr; }));
        QVERIFY(!m_anka->chatLine(notice));

        // Anka's land with these lines in the chat, for the README (set ZORVAN_SCREENSHOTS).
        const QString shots = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
        if (!shots.isEmpty()) {
            QWidget* frame = m_anka->chat();
            while (frame && !qobject_cast<QMdiSubWindow*>(frame))
                frame = frame->parentWidget();
            QVERIFY(frame);
            frame->resize(470, 240);
            frame->move(8, m_anka->form->mdiArea()->height() - frame->height() - 8);
            QTest::qWait(50);
            QVERIFY(m_anka->form->grab().save(shots + QStringLiteral("/e2e-land-chat.png")));
        }
    }

    void gomokuToFiveInARow()
    {
        // Anka sits down at the first board and waits.
        m_anka->takeBoard(0, [](TVyberHraca& v) {
            QCOMPARE(v.windowTitle(), QStringLiteral("Piškvorky"));
            QCOMPARE(v.item(0)->text(), QStringLiteral("----------"));
        });
        QVERIFY(pump([&] { return m_anka->game() != nullptr; }));
        const QString waiting = QStringLiteral("Piškvorky(Klasik): Anka čaká na súpera");
        QVERIFY(pump([&] { return listLines(m_boris->ctx().matches()) == QStringList{waiting}; }));
        QCOMPARE(m_anka->game()->GameNumber(), 0);

        // Boris sees her board in the list and joins it.
        QString offered;
        m_boris->takeBoard(0, [&](TVyberHraca& v) { offered = v.item(0)->text(); });
        QVERIFY(pump([&] {
            return m_anka->game() && m_boris->game() && m_anka->game()->GameNumber() != 0 &&
                   m_boris->game()->GameNumber() != 0;
        }));
        QCOMPARE(offered, QStringLiteral("Anka - Klasik "));
        TPiskvorky* anka = m_anka->game();
        TPiskvorky* boris = m_boris->game();
        m_match = anka->GameNumber();
        QCOMPARE(boris->GameNumber(), m_match);
        QVERIFY(anka->match().IAmFirst && anka->match().MyTurn);
        QVERIFY(!boris->match().IAmFirst && !boris->match().MyTurn);
        QCOMPARE(anka->windowTitle(), QStringLiteral("Piškvorky-Klasik (x-Anka:Boris-o)"));
        QCOMPARE(boris->windowTitle(), anka->windowTitle());
        const QString playing = QStringLiteral("Piškvorky(Klasik): Anka-Boris");
        QVERIFY(pump([&] {
            return listLines(m_anka->ctx().matches()) == QStringList{playing} &&
                   listLines(m_boris->ctx().matches()) == QStringList{playing};
        }));

        // Anka builds row 10, Boris row 12; each stone reaches the other board before the next.
        for (int i = 0; i < 4; ++i) {
            click(*m_anka, i, 10);
            QVERIFY(
                pump([&] { return boris->rules().plane(0).cell(i, 10) == "x" && boris->match().MyTurn; }));
            boris->Timer1Timer(); // Boris thinks for a second; his move carries his clock
            click(*m_boris, i, 12);
            QVERIFY(pump([&] { return anka->rules().plane(0).cell(i, 12) == "o" && anka->match().MyTurn; }));
            QCOMPARE(anka->match().Clock[0], 299);
            // Out of turn a click does nothing.
            click(*m_boris, 20, 20);
            QCOMPARE(boris->rules().plane(0).cell(20, 20), QByteArray());
        }

        click(*m_anka, 4, 10);
        QVERIFY(anka->match().GameOver);
        QVERIFY(m_anka->prompts.wasShown(QStringLiteral("Tento súboj si vyhral")));
        // Boris's client sees the fifth stone, loses, and reports it; the server ends the match.
        QVERIFY(pump([&] { return boris->match().GameOver; }));
        QVERIFY(m_boris->prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(pump([&] {
            return m_land.server().boards().matches().empty() && listLines(m_anka->ctx().matches()).isEmpty() &&
                   listLines(m_boris->ctx().matches()).isEmpty();
        }));
        for (TPiskvorky* w : {anka, boris}) {
            QCOMPARE(w->Label1()->text(), QStringLiteral("Víťazom je Anka"));
            QCOMPARE(w->rules().plane(0).cell(4, 10), QByteArray("x"));
        }
        // The result the server passes on to Anka finds her finished window: no second message.
        QCOMPARE(m_anka->prompts.shown().count(QStringLiteral("Tento súboj si vyhral")), 1);
        QVERIFY(!m_anka->prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(m_anka->ctx().GameWindows.isEmpty());
        QVERIFY(m_boris->ctx().GameWindows.isEmpty());

        const QString shots = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
        if (!shots.isEmpty()) {
            QVERIFY(m_anka->form->grab().save(shots + QStringLiteral("/e2e-anka.png")));
            QVERIFY(m_boris->form->grab().save(shots + QStringLiteral("/e2e-boris.png")));
        }
        // Both can close their finished windows without being asked to give up.
        QVERIFY(anka->close());
        QVERIFY(boris->close());
        QVERIFY(!m_anka->prompts.wasShown(QStringLiteral("Vzdávaš sa ?")));
        QVERIFY(!m_boris->prompts.wasShown(QStringLiteral("Vzdávaš sa ?")));
    }

    void closingTheClientLogsOut()
    {
        m_boris->form->close();
        QVERIFY(pump([&] { return m_boris->form->hasEnded(); }));
        QVERIFY(pump([&] { return m_land.server().onlineCount() == 1; }));
        QVERIFY(pump([&] { return listLines(m_anka->ctx().members()) == QStringList{"Anka"}; }));
        QVERIFY(pump([&] { return m_anka->chatLine(QStringLiteral("Boris: Odhlásenie")) != nullptr; }));
    }
};

QTEST_MAIN(TestE2eTwoClients)
#include "tst_e2e_two_clients.moc"
