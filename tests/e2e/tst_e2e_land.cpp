// The land on one machine: the local server with its web site in this process and two real
// clients, each with its own data directory, driven as members drive them. A forum letter written
// by one reaches the other's mail window; private letters arrive on line and at the next login;
// after a gomoku match both results tables name the winner; the portal shows the manual and the
// newspaper from the land's own web site. The slots run in order and build on each other.
//
// With ZORVAN_SCREENSHOTS=folder set, the windows are saved there under the names the manual page
// of the web site uses.

#include "community/community_install.h"
#include "community/new_prisp.h"
#include "community/posta.h"
#include "contests/grand_prix.h"
#include "contests/results_install.h"
#include "contests/results_refresh.h"
#include "contests/results_table_model.h"
#include "contests/vysledky.h"
#include "contests/zor_boj.h"
#include "games/framework/board_view.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "games/framework/t_pravidla.h"
#include "games/framework/t_vyber_hraca.h"
#include "games/gomoku/gomoku_install.h"
#include "games/gomoku/t_piskvorky.h"
#include "protocol/cp1250.h"
#include "server/local_server.h"
#include "server/portal_server.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "shell/prihlas_dlg.h"
#include "tests/support/land_fixture.h"
#include "shell/navigation/t_www.h"
#include "shell/navigation/web_view.h"
#include "shell/regist.h"
#include "tests/support/scripted_prompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

using namespace zorvan;
using zorvan::test::LandFixture;
using zorvan::test::LandMember;
using zorvan::test::buttonWithText;

namespace {

// Saves a window for the manual when screenshots are asked for.
void shoot(QWidget* w, const QString& name)
{
    // An unset or empty variable turns screenshots off, and shoot then does nothing, so the tests
    // behave the same either way.
    const QString dir = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
    if (dir.isEmpty() || !w)
        return;
    // A window inside an MDI area is grabbed through its QMdiSubWindow, so the picture includes
    // the frame. Dialogs and top-level widgets are grabbed as they are.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
    // The picture is saved as folder/name.png. A failed save fails the current test.
    QVERIFY(frame->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Text of one column for each top-level item, in display order; child items are not visited.
QStringList column(QTreeWidget* list, int col)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(col);
    return out;
}

// Display text of one column for each row of the view's model, in the model's row order.
QStringList column(QTableView* view, int col)
{
    QStringList out;
    auto* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, col).data().toString();
    return out;
}

// One member's client with the features the program installs, its portal on the land's web site.
struct Member : LandMember
{
    using LandMember::LandMember;

    // These accessors give the activity's open window. Callers such as write and subjects check
    // the result before using it.
    TPosta* mail() { return ctx().activities().windowAs<TPosta>(ActivityId::Mail); }
    TVysledky* tables() { return ctx().activities().windowAs<TVysledky>(ActivityId::Results); }
    Twww* portal() { return ctx().activities().windowAs<Twww>(ActivityId::Portal); }

    // Queues answers, by dialog class, for the three dialogs a new member meets. The login dialog
    // switches to registration, the form gets this member's login, the password twice and the
    // nick, and the rules are accepted. It must be planned before form->start() opens the first
    // dialog.
    void planRegistration(bool pictures)
    {
        prompts.planDialogFill(QStringLiteral("TPrihlasDlg"), [pictures](QDialog& d) {
            if (pictures)
                shoot(&d, QStringLiteral("prihlasenie"));
            QTest::mouseClick(static_cast<TPrihlasDlg&>(d).RegistBtn(), Qt::LeftButton);
        });
        prompts.planDialogFill(QStringLiteral("TRegist"), [this, pictures](QDialog& d) {
            auto& f = static_cast<TRegist&>(d);
            QTest::keyClicks(f.EdiLogin(), login);
            QTest::keyClicks(f.EdiHeslo(), password);
            QTest::keyClicks(f.EdiCheckHeslo(), password);
            QTest::keyClicks(f.EdiNick(), nick);
            f.CmbRocnik()->setCurrentIndex(6);
            if (pictures)
                shoot(&d, QStringLiteral("registracia"));
            QTest::mouseClick(f.BtnOdosli(), Qt::LeftButton);
        });
        prompts.planDialogFill(QStringLiteral("TPravidlaF"), [](QDialog& d) {
            QPushButton* yes = buttonWithText(d, QStringLiteral("Súhlasím"));
            QVERIFY(yes);
            QTest::mouseClick(yes, Qt::LeftButton);
        });
    }

    // "Nová správa" in the mail window's current folder, the dialog filled and sent.
    void write(int folder, const QString& recipient, const QString& subject, const QString& text,
               bool pictures = false)
    {
        // The mail window must already be open; aForumLetterReachesTheOthersMailWindow opens it
        // for both members.
        TPosta* w = mail();
        QVERIFY(w);
        // The tab index picks the folder: these tests use 2 for forum letters and 3 for private
        // ones.
        w->findChild<QTabWidget*>()->setCurrentIndex(folder);
        // Captures by value because the plan is stored in prompts and runs when the dialog
        // appears, not while this function's arguments are in scope.
        prompts.planDialogFill(QStringLiteral("TNewPrisp"), [=](QDialog& d) {
            auto& p = static_cast<TNewPrisp&>(d);
            // An empty recipient leaves the field untouched, which is how the forum letter is
            // sent.
            if (!recipient.isEmpty())
                p.Edit2->setText(recipient);
            p.Edit1->setText(subject);
            p.Memo1->setPlainText(text);
            if (pictures)
                shoot(&d, QStringLiteral("prispevok"));
            QTest::mouseClick(p.OKBtn, Qt::LeftButton);
        });
        // The new-letter button opens TNewPrisp, which the queued plan fills and confirms.
        QTest::mouseClick(w->SpeedNew(), Qt::LeftButton);
    }

    QStringList subjects(int folder)
    {
        TPosta* w = mail();
        // Column 1 holds the subject. An empty list while the window is missing lets pump
        // predicates poll before the window opens.
        return w ? column(w->list(folder), 1) : QStringList();
    }

    TPiskvorky* game() { return LandMember::game<TPiskvorky>(); }

    // boardIndex selects the row in the player-choice dialog. The rules dialog is then accepted
    // with its first button, leaving the variant as offered.
    void takeBoard(int boardIndex, bool pictures = false)
    {
        prompts.planDialogFill(QStringLiteral("TVyberHraca"), [boardIndex, pictures](QDialog& d) {
            auto& v = static_cast<TVyberHraca&>(d);
            QTest::mouseClick(v.item(boardIndex), Qt::LeftButton);
            if (pictures)
                shoot(&d, QStringLiteral("vyber-hraca"));
            QPushButton* ok = v.findChild<QPushButton*>(QStringLiteral("OKBtn"));
            QVERIFY(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        prompts.planDialogFill(QStringLiteral("TPravidla"), [](QDialog& d) {
            QTest::mouseClick(static_cast<TPravidla&>(d).Button1(), Qt::LeftButton);
        });
        menu(MainMenu::Piskvorky)->trigger();
    }
};

} // namespace

// Slots run in declaration order and share the land, the web site and both members. Later slots
// rely on the letters, the match and the registrations made by earlier ones.
class TestE2eLand : public QObject
{
    Q_OBJECT

    std::unique_ptr<LandFixture> m_land;
    // Built on the land's server after it starts, and served on an ephemeral loopback port.
    std::unique_ptr<server::PortalServer> m_web;
    // Both point at members owned by m_land. m_boris is replaced when Boris comes back on a new
    // client.
    Member* m_anka = nullptr;
    Member* m_boris = nullptr;

    bool pump(const std::function<bool()>& pred, int timeoutMs = 10000) { return m_land->pump(pred, timeoutMs); }

    // A client with the features the program installs, its portal on the land's web site.
    Member* add(const QString& login, const QString& nick)
    {
        // The install callback runs for each client's main form. The refresh hook lets a finished
        // game update that client's open results windows, which theGomokuWinnerIsInBothTables
        // depends on.
        return &m_land->add<Member>(login, nick, [](TMainForm& f) {
            Navigation::install(f);
            community::install(f);
            results::install(f);
            games::install(f);
            games::setRefreshResultWindows(f.context(), [&f] { RefreshResultWindows(f.context()); });
            gomoku::install(f);
            GamesFeature::install(f.context()).manualClocks = true;
        });
    }

    // The spy is attached before go() runs, so a load that finishes during the click is still
    // seen. The result is true only if a load ended within 30 seconds and reported success in its
    // first argument.
    bool loadPage(Twww* portal, const std::function<void()>& go)
    {
        QSignalSpy spy(portal->web(), &WebView::loadFinished);
        go();
        return spy.wait(30000) && spy.last().at(0).toBool();
    }

    // The engine's own view, for what only the engine can do: read the text, run a script.
    static QWebEngineView* engineOf(Twww* portal)
    {
        // web() wraps the engine; this reaches the QWebEngineView behind it.
        return qobject_cast<QWebEngineView*>(portal->web()->engine());
    }

    QString pageText(Twww* portal)
    {
        QString text;
        bool done = false;
        // toPlainText delivers its text through a callback. The loop spins the event loop for up
        // to 10 seconds until that callback has run; a timeout leaves the text empty, and the
        // following contains checks then fail.
        engineOf(portal)->page()->toPlainText([&](const QString& t) {
            text = t;
            done = true;
        });
        zorvan::test::waitUntil([&] { return done; }, 10000);
        return text;
    }

    // Clicks the centre of the given cell on plane 0 of this member's gomoku window, the same way
    // a member would.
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
        // Samples are seeded; the forum slot expects the land's own two letters to be present.
        server::ServerOptions options = LandFixture::defaultOptions();
        options.seedSamples = true;
        m_land = std::make_unique<LandFixture>(options);
        QVERIFY(m_land->start());
        m_web = std::make_unique<server::PortalServer>(m_land->server());
        // Port 0 lets the system choose a free port. The check treats a returned 0 as failure to
        // listen.
        const quint16 webPort = m_web->listen(QHostAddress::LocalHost, 0);
        QVERIFY(webPort != 0);
        // Set before the clients are added below, so their portals open this site.
        m_land->portalBase = QStringLiteral("http://127.0.0.1:%1/").arg(webPort);
        m_anka = add(QStringLiteral("anka"), QStringLiteral("Anka"));
        m_boris = add(QStringLiteral("boris"), QStringLiteral("Boris"));
    }

    void cleanupTestCase()
    {
        m_land.reset();
        m_web.reset();
    }

    void bothRegister()
    {
        // Only Anka's registration is photographed. MemberNumber becoming positive marks a
        // completed login.
        m_anka->planRegistration(true);
        m_anka->form->start();
        QVERIFY(pump([&] { return m_anka->ctx().MemberNumber > 0; }));
        m_boris->planRegistration(false);
        m_boris->form->start();
        QVERIFY(pump([&] { return m_boris->ctx().MemberNumber > 0; }));
        QCOMPARE(m_land->server().onlineCount(), 2);
        // Both members must appear in Anka's list before the land and chat windows are
        // photographed.
        QVERIFY(pump([&] { return m_anka->ctx().members().lines().size() == 2; }));
        shoot(m_anka->form.get(), QStringLiteral("krajina"));
        shoot(m_anka->ctx().activities().window(ActivityId::Chat), QStringLiteral("chat"));
    }

    void aForumLetterReachesTheOthersMailWindow()
    {
        // Opening mail triggers delivery. The forum folder must hold exactly the two seeded
        // letters before anything is written.
        for (Member* m : {m_anka, m_boris}) {
            m->menu(MainMenu::Posta)->trigger();
            // The land's own letters arrive first: the welcome and Bystrík's call for a game.
            QVERIFY(pump([&] { return m->subjects(2).size() == 2; }));
        }
        QVERIFY(m_boris->subjects(2).contains(QStringLiteral("Vitajte vo Fóre Zorvanu")));

        const QString subject = QStringLiteral("Turnaj v piškvorkách");
        // No recipient makes it a forum letter. It is also the one photographed for the manual.
        m_anka->write(2, {}, subject, QStringLiteral("Kto sa pridá?\nHráme v sobotu o desiatej."), true);
        // Boris gets it through the server. Anka's own list shows it too once it comes back to
        // her.
        QVERIFY(pump([&] { return m_boris->subjects(2).contains(subject); }));
        QVERIFY(pump([&] { return m_anka->subjects(2).contains(subject); }));

        // Boris opens it and reads the body.
        TPosta* w = m_boris->mail();
        // Selecting the item by its subject loads the body, which arrives asynchronously; hence
        // the pump on Memo1.
        QTreeWidget* forum = w->list(2);
        for (int i = 0; i < forum->topLevelItemCount(); ++i)
            if (forum->topLevelItem(i)->text(1) == subject)
                forum->setCurrentItem(forum->topLevelItem(i));
        QVERIFY(pump([&] { return w->Memo1()->toPlainText().contains(QStringLiteral("Hráme v sobotu o desiatej.")); }));
        // Column 0 names the sender.
        QCOMPARE(forum->currentItem()->text(0), QStringLiteral("Anka"));
        shoot(w, QStringLiteral("posta"));
    }

    void privateMailOnLineAndOffLine()
    {
        // On line: straight into Boris's own folder.
        m_anka->write(3, QStringLiteral("Boris"), QStringLiteral("Tajný list"), QStringLiteral("Ahoj Boris!"));
        QVERIFY(pump([&] { return m_boris->subjects(3).contains(QStringLiteral("Tajný list")); }));
        // The private folder holds only this one letter, sent by Anka.
        QCOMPARE(column(m_boris->mail()->list(3), 0), QStringList{QStringLiteral("Anka")});
        // Anka keeps her own copy, addressed, once the server's side has taken the letter.
        QVERIFY(pump([&] { return m_anka->subjects(3) == QStringList{QStringLiteral("->Boris: Tajný list")}; }));

        // Off line: Boris leaves, Anka writes, Boris comes back on another computer.
        m_boris->form->close();
        // Closing ends Boris's session; the server count falls from 2 to 1.
        QVERIFY(pump([&] { return m_boris->form->hasEnded() && m_land->server().onlineCount() == 1; }));
        m_anka->write(3, QStringLiteral("Boris"), QStringLiteral("Kým si bol preč"), QStringLiteral("Ozvi sa."));
        // With Boris away, the server keeps exactly this one letter as undelivered for him.
        QVERIFY(pump([&] {
            return m_land->server().mail().undelivered(*m_land->server().members().memberByNick("Boris")).size() == 1;
        }));
        // The old client is dropped and a fresh one with its own data directory is added. It logs
        // in with planLogin because the account already exists.
        m_land->remove(*m_boris);
        m_boris = add(QStringLiteral("boris"), QStringLiteral("Boris"));
        m_boris->planLogin();
        m_boris->form->start();
        QVERIFY(pump([&] { return m_boris->ctx().MemberNumber > 0; }));
        // The letter opens his mail window by itself.
        QVERIFY(pump([&] { return m_boris->subjects(3).contains(QStringLiteral("Kým si bol preč")); }));
        // Delivery at login empties the server's queue and sets the client's NewMail flag.
        QVERIFY(pump([&] {
            return m_land->server().mail().undelivered(*m_land->server().members().memberByNick("Boris")).isEmpty();
        }));
        QVERIFY(m_boris->ctx().NewMail);
        m_boris->mail()->close();
    }

    void theGomokuWinnerIsInBothTables()
    {
        // Both look at the tables before the match: they refresh by themselves after it.
        for (Member* m : {m_anka, m_boris}) {
            m->menu(MainMenu::TabulkyVysledkyRekordy)->trigger();
            QVERIFY(pump([&] { return m->tables() && m->tables()->VyslList()->model()->rowCount() > 0; }));
        }
        // Anka's row count serves as the baseline for both members; each table must grow by
        // exactly one row.
        const int before = m_anka->tables()->VyslList()->model()->rowCount();

        m_anka->takeBoard(0, true);
        // Waiting until Anka holds a seat at board 0 makes Boris join her match instead of taking
        // a board alone.
        QVERIFY(pump([&] { return m_anka->game() != nullptr && m_land->server().boards().seat(0, 1).member > 0; }));
        m_boris->takeBoard(0);
        QVERIFY(pump([&] {
            return m_anka->game() && m_boris->game() && m_anka->game()->GameNumber() != 0 &&
                   m_boris->game()->GameNumber() != 0;
        }));
        TPiskvorky* anka = m_anka->game();
        TPiskvorky* boris = m_boris->game();
        // Anka plays x on row 10 in columns 0 to 3 and Boris plays o on row 12. Each wait confirms
        // that the move reached the other board and the turn passed. Anka's move at (4, 10)
        // completes five in a row: 4 + 4 + 1 = 9 moves, the "9" checked in column 4.
        for (int i = 0; i < 4; ++i) {
            click(*m_anka, i, 10);
            QVERIFY(pump([&] { return boris->rules().plane(0).cell(i, 10) == "x" && boris->match().MyTurn; }));
            click(*m_boris, i, 12);
            QVERIFY(pump([&] { return anka->rules().plane(0).cell(i, 12) == "o" && anka->match().MyTurn; }));
        }
        click(*m_anka, 4, 10);
        // The match ends on Boris's side and the server holds no match any more.
        QVERIFY(pump([&] { return boris->match().GameOver && m_land->server().boards().matches().empty(); }));
        shoot(anka, QStringLiteral("piskvorky"));

        // The newest result heads both lists: Anka won a game of nine moves.
        for (Member* m : {m_anka, m_boris}) {
            QTableView* list = m->tables()->VyslList();
            // On failure, the message reports this member's row count next to the baseline.
            const bool refreshed = pump([&] { return list->model()->rowCount() == before + 1; });
            QVERIFY2(refreshed, qPrintable(m->nick + QStringLiteral(": %1 rows, %2 before").arg(list->model()->rowCount()).arg(before)));
            // Column 1 names the pair, column 2 the winner and column 4 the move count.
            const int row = column(list, 1).indexOf(QStringLiteral("Anka - Boris"));
            QVERIFY(row >= 0);
            QCOMPARE(column(list, 2).at(row), QStringLiteral("Anka"));
            QCOMPARE(column(list, 4).at(row), QStringLiteral("9"));
            // The teams' table names her as the best of the members without a team.
            const int team = column(m->tables()->Tab(), 0).indexOf(QStringLiteral("Bez tímu"));
            QVERIFY(team >= 0);
            QCOMPARE(column(m->tables()->Tab(), 1).at(team), QStringLiteral("Anka"));
        }
        // Everyone: her own row with one win.
        TVysledky* t = m_boris->tables();
        QTest::mouseClick(t->groupButton(6), Qt::LeftButton);
        QVERIFY(pump([&] { return column(t->Tab(), 0).contains(QStringLiteral("Anka")); }));
        const int row = column(t->Tab(), 0).indexOf(QStringLiteral("Anka"));
        // Column 4 of Anka's row holds her one win.
        QCOMPARE(column(t->Tab(), 4).at(row), QStringLiteral("1"));
        shoot(t, QStringLiteral("tabulky"));
        QVERIFY(anka->close());
        QVERIFY(boris->close());

        m_boris->menu(MainMenu::ZorbojOLetnyTabor)->trigger();
        // The Zorboj window is checked with the same group button and must list Anka.
        TZorBoj* z = m_boris->ctx().activities().windowAs<TZorBoj>(ActivityId::Zorboj);
        QVERIFY(z);
        QTest::mouseClick(z->groupButton(6), Qt::LeftButton);
        QVERIFY(pump([&] { return column(z->Tab(), 0).contains(QStringLiteral("Anka")); }));
        shoot(z, QStringLiteral("zorboj"));
    }

    void theGrandPrixWindowCountsDown()
    {
        // The contest is announced to start ten minutes from now, and both members open the
        // window.
        m_land->server().announceGrandPrix(QDateTime::currentDateTime().addSecs(10 * 60), 30);
        for (Member* m : {m_anka, m_boris})
            m->menu(MainMenu::GrandPrix)->trigger();
        TGrandPrix* gp = m_anka->ctx().activities().windowAs<TGrandPrix>(ActivityId::GrandPrix);
        QVERIFY(gp);
        QVERIFY(pump([&] { return gp->Sutaz()->topLevelItemCount() == 2; }));
        // Both members are listed with (0).
        QCOMPARE(column(gp->Sutaz(), 1), (QStringList{QStringLiteral("Anka(0)"), QStringLiteral("Boris(0)")}));
        // Calling the timer slot directly makes the countdown line appear at once instead of after
        // the next tick.
        gp->Timer1Timer();
        QCOMPARE(gp->Ulohy()->topLevelItemCount(), 1);
        QVERIFY(gp->Ulohy()->topLevelItem(0)->text(0).startsWith(QStringLiteral("Do začiatku súťaže zostáva ")));
        shoot(gp, QStringLiteral("grandprix"));
    }

    void thePortalShowsTheManualAndTheNewspaper()
    {
        QAction* manual = m_anka->menu(MainMenu::Prirucka);
        QVERIFY(manual);
        Twww* portal = nullptr;
        manual->trigger();
        portal = m_anka->portal();
        QVERIFY(portal);
        QSignalSpy loaded(portal->web(), &WebView::loadFinished);
        QVERIFY(loaded.wait(30000));
        QVERIFY(loaded.last().at(0).toBool());
        // The manual menu item opens the portal at /mapa.htm on the land's web site.
        QCOMPARE(portal->web()->url().path(), QStringLiteral("/mapa.htm"));
        const QString manualText = pageText(portal);
        QVERIFY(manualText.contains(QStringLiteral("Príručka Zorvanca")));
        QVERIFY(manualText.contains(QStringLiteral("Registrácia a prihlásenie")));
        // Only when screenshots are requested: the script jumps to the mail section of the manual
        // and waits a second before the picture.
        if (!qEnvironmentVariableIsEmpty("ZORVAN_SCREENSHOTS")) {
            engineOf(portal)->page()->runJavaScript(QStringLiteral("location.hash = '#posta';"));
            QTest::qWait(1000);
            shoot(portal, QStringLiteral("prirucka-posta"));
        }

        // The newspaper is built from the land's data. It must carry the forum letter from
        // aForumLetterReachesTheOthersMailWindow and the gomoku winner from
        // theGomokuWinnerIsInBothTables, so it depends on those slots having run.
        QVERIFY(loadPage(portal, [&] { QTest::mouseClick(portal->button(Twww::Zeveen), Qt::LeftButton); }));
        QCOMPARE(portal->web()->url().path(), QStringLiteral("/zeveen/"));
        const QString paper = pageText(portal);
        QVERIFY(paper.contains(QStringLiteral("ZeVeeN noviny")));
        QVERIFY(paper.contains(QStringLiteral("Turnaj v piškvorkách")));
        QVERIFY(paper.contains(QStringLiteral("Hráme v sobotu o desiatej.")));
        QVERIFY(paper.contains(QStringLiteral("víťaz: Anka")));
        // Give the page a moment to paint before it is photographed.
        QTest::qWait(500);
        // A fixed frame size keeps the portal screenshot consistent between runs.
        portal->parentWidget()->resize(1000, 760);
        QTest::qWait(500);
        shoot(portal, QStringLiteral("portal"));
    }
};

QTEST_MAIN(TestE2eLand)
#include "tst_e2e_land.moc"
