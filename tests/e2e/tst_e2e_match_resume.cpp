// A match outlives a dropped connection: two real clients play through the local server in this
// process, one member's connection is cut after some moves, the server holds the match with the
// clocks standing and tells the opponent, the client logs in again by itself and the server
// resumes the match (its start and every move), and the match is played to its end on both
// sides. When the member does not come back in time the match ends: a win for the opponent, an
// interrupted match for the member.

#include "games/chess/chess_install.h"
#include "common/chess_rules.h"
#include "games/chess/t_premena.h"
#include "games/chess/t_sach.h"
#include "games/framework/board_view.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "games/framework/match_pgn.h"
#include "games/framework/t_moje_suboje.h"
#include "games/framework/t_pravidla.h"
#include "games/framework/t_vyber_hraca.h"
#include "games/gomoku/gomoku_install.h"
#include "games/gomoku/t_piskvorky.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/session.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "tests/support/land_fixture.h"
#include "tests/support/record_check.h"
#include "tests/support/screenshots.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QComboBox>
#include <QTreeWidget>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>
#include <QTcpSocket>
#include <QtTest>

using namespace zorvan;
using zorvan::test::LandFixture;
using zorvan::test::LandMember;

namespace {

constexpr int kGraceSeconds = 4;

server::ServerOptions shortGrace()
{
    server::ServerOptions options = LandFixture::defaultOptions();
    options.matchGraceSeconds = kGraceSeconds;
    return options;
}

void takeBoard(LandMember& m, MainMenu::Item item, int variant)
{
    m.prompts.planDialogFill(QStringLiteral("TVyberHraca"), [](QDialog& d) {
        auto& v = static_cast<TVyberHraca&>(d);
        QTest::mouseClick(v.item(0), Qt::LeftButton);
        QTest::mouseClick(v.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
    if (variant > 0)
        m.prompts.planDialogFill(QStringLiteral("TPravidla"), [variant](QDialog& d) {
            QTest::mouseClick(static_cast<TPravidla&>(d).variantButton(variant), Qt::LeftButton);
        });
    m.prompts.planDialogFill(QStringLiteral("TPravidla"), [](QDialog& d) {
        QTest::mouseClick(static_cast<TPravidla&>(d).Button1(), Qt::LeftButton);
    });
    QAction* action = m.menu(item);
    QVERIFY(action && action->isEnabled());
    action->trigger();
}

void clickCell(TPiskvor* w, int column, int row)
{
    BoardView* view = w->planeView(0);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(column, row).center());
}

void clickChessMove(TSach* w, const char* move)
{
    clickCell(w, move[0] - 'a', 8 - (move[1] - '0'));
    clickCell(w, move[2] - 'a', 8 - (move[3] - '0'));
}

// Private lines from the server that reached a member, as the chat shows them.
struct ServerLines
{
    QStringList lines;
    void listen(LandMember& m)
    {
        m.ctx().dispatcher().after(Msg::ICQ, [this](const Packet&, PayloadReader& r) {
            QByteArray line;
            if (r.ReadStr(line) && line.startsWith("Zorvan->"))
                lines.append(fromCp1250(line));
        });
    }
};

} // namespace

class TestE2eMatchResume : public QObject
{
    Q_OBJECT

    LandFixture m_land{shortGrace()};
    LandMember* m_anka = nullptr;
    LandMember* m_boris = nullptr;
    ServerLines m_ankaLines;
    ServerLines m_borisLines;

    bool pump(const std::function<bool()>& pred, int timeoutMs = 15000) { return m_land.pump(pred, timeoutMs); }

    template <class Window>
    std::pair<Window*, Window*> meet(MainMenu::Item item, int variant)
    {
        takeBoard(*m_anka, item, variant);
        if (!pump([&] { return m_anka->game<Window>() != nullptr; }))
            return {};
        takeBoard(*m_boris, item, 0);
        if (!pump([&] {
                Window* a = m_anka->game<Window>();
                Window* b = m_boris->game<Window>();
                return a && b && a->GameNumber() != 0 && b->GameNumber() == a->GameNumber();
            })) {
            Window* a = m_anka->game<Window>();
            Window* b = m_boris->game<Window>();
            qWarning() << "meet:" << (a ? a->windowTitle() : QString()) << (b ? b->windowTitle() : QString())
                       << m_anka->prompts.shown() << m_boris->prompts.shown() << m_boris->prompts.dialogs()
                       << m_boris->ctx().loggedIn();
            return {};
        }
        return {m_anka->game<Window>(), m_boris->game<Window>()};
    }

    template <class Window> bool arrived(Window* mover, Window* other)
    {
        return pump([&] {
            return (mover->match().GameOver && other->match().GameOver) ||
                   (!mover->match().MyTurn && other->match().MyTurn);
        });
    }

    // The member's connection breaks as a cable pulled out would break it.
    static void cut(LandMember& m) { m.ctx().session().socket()->abort(); }

    // The member's client is pointed nowhere, then his connection breaks: he stays away until the
    // returned address is given back.
    static ServerEndpoint cutAndKeepAway(LandMember& m)
    {
        const ServerEndpoint endpoint = m.ctx().session().endpoint();
        ServerEndpoint nowhere = endpoint;
        nowhere.port = 1;
        m.ctx().session().setEndpoint(nowhere);
        cut(m);
        return endpoint;
    }

    // Cut, held on both sides with the clocks standing, the opponent told; then the client's own
    // return resumes the match in a new window, which is answered.
    template <class Window> Window* cutAndResume(LandMember& member, Window* held, Window* opponent, ServerLines& told)
    {
        auto fail = [](int step) -> Window* {
            qWarning("resume failed at step %d", step);
            return nullptr;
        };
        const qint32 number = held->GameNumber();
        const qint32 heldClocks[2] = {held->match().Clock[0], held->match().Clock[1]};
        const qint32 opponentClocks[2] = {opponent->match().Clock[0], opponent->match().Clock[1]};
        told.lines.clear();
        cut(member);
        if (!pump([&] { return held->waitsForResume() && opponent->opponentAway(); }, 5000))
            return fail(1);
        if (held->StatusLabel()->text() != QStringLiteral("Čakám na obnovenie spojenia…") ||
            held->StatusLabel()->isHidden())
            return fail(2);
        zorvan::test::saveScreenshot(held, QStringLiteral("match-waiting-for-connection.png"));
        zorvan::test::saveScreenshot(opponent, QStringLiteral("match-opponent-away.png"));
        // Both clocks stand while the match waits, on both sides.
        for (int i = 0; i < 3; ++i) {
            held->Timer1Timer();
            opponent->Timer1Timer();
        }
        if (held->match().Clock[0] != heldClocks[0] || held->match().Clock[1] != heldClocks[1] ||
            opponent->match().Clock[0] != opponentClocks[0] || opponent->match().Clock[1] != opponentClocks[1])
            return fail(3);
        QPointer<Window> old(held);
        Window* resumed = nullptr;
        if (!pump([&] {
                Window* w = member.template game<Window>();
                if (w && w != old && w->GameNumber() == number && !w->replaying())
                    resumed = w;
                return resumed && !opponent->opponentAway();
            }))
            return fail(4);
        if (!pump([&] { return old.isNull() || old->isClosing(); }, 3000))
            return fail(5);
        const QStringList expected = {QStringLiteral("Zorvan->%1: Súper stratil spojenie, čakám naň %2 s")
                                          .arg(fromCp1250(opponent->ownNick()))
                                          .arg(kGraceSeconds),
                                      QStringLiteral("Zorvan->%1: Súper sa vrátil, súboj pokračuje")
                                          .arg(fromCp1250(opponent->ownNick()))};
        if (told.lines != expected) {
            qWarning() << told.lines;
            return fail(6);
        }
        if (resumed->match().Clock[0] != heldClocks[0] || resumed->match().Clock[1] != heldClocks[1])
            return fail(7);
        return resumed;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_land.start());
        const auto install = [](TMainForm& f) {
            Navigation::install(f);
            games::install(f);
            gomoku::install(f);
            chess::install(f);
            GamesFeature::install(f.context()).manualClocks = true;
        };
        m_anka = &m_land.add(QStringLiteral("anka"), QStringLiteral("Anka"), install);
        m_boris = &m_land.add(QStringLiteral("boris"), QStringLiteral("Boris"), install);
        QVERIFY(m_land.registerMember(*m_anka));
        QVERIFY(m_land.registerMember(*m_boris));
        m_ankaLines.listen(*m_anka);
        m_borisLines.listen(*m_boris);
    }

    void cleanup()
    {
        m_anka->prompts.clear();
        m_boris->prompts.clear();
        QVERIFY(pump([&] { return m_land.server().boards().matches().empty(); }));
    }

    // Gomoku: Anka's connection breaks after four stones; she comes back and makes five in a row.
    void gomokuResumedAndWon()
    {
        auto [anka, boris] = meet<TPiskvorky>(MainMenu::Piskvorky, 1);
        QVERIFY(anka && boris);
        const QList<QPoint> before = {{5, 5}, {5, 6}, {6, 5}, {6, 6}, {7, 5}, {7, 6}};
        for (const QPoint& cell : before) {
            TPiskvorky* mover = anka->match().MyTurn ? anka : boris;
            clickCell(mover, cell.x(), cell.y());
            QVERIFY(arrived(mover, mover == anka ? boris : anka));
        }
        // Boris's clock ran a little in his turns: the resumed window must keep what it showed.
        anka->match().Clock[0] = 271;
        boris->match().Clock[0] = 271;
        TPiskvorky* resumed = cutAndResume(*m_anka, anka, boris, m_borisLines);
        QVERIFY(resumed);
        QVERIFY(resumed->rules().planeAt(0)->sameCells(*boris->rules().planeAt(0)));
        QVERIFY(resumed->match().MyTurn);
        QVERIFY(!boris->match().MyTurn);
        QCOMPARE(resumed->windowTitle(), QStringLiteral("Piškvorky-Klasik (x-Anka:Boris-o)"));
        QVERIFY(zorvan::test::saveScreenshot(resumed, QStringLiteral("match-resumed.png")));

        clickCell(resumed, 8, 5);
        QVERIFY(arrived(resumed, boris));
        clickCell(boris, 8, 6);
        QVERIFY(arrived(boris, resumed));
        clickCell(resumed, 9, 5);
        QVERIFY(pump([&] { return resumed->match().GameOver && boris->match().GameOver; }));
        QCOMPARE(m_anka->prompts.shown().count(QStringLiteral("Tento súboj si vyhral")), 1);
        QVERIFY(m_boris->prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(pump([&] { return m_land.server().boards().matches().empty(); }));
        // The record holds the whole match, the moves before the cut too.
        test::checkRecordReplays(m_anka->ctx(), resumed, MatchRecord::Result::Won);
        test::checkRecordReplays(m_boris->ctx(), boris, MatchRecord::Result::Lost);
        QCOMPARE(resumed->moveLog().size(), 9);
        QVERIFY(resumed->close());
        QVERIFY(boris->close());
    }

    // Chess: White promotes a pawn, then Black's connection breaks; the resumed board has the
    // queen, Black plays on and finally gives up.
    void chessWithPromotionResumed()
    {
        auto [anka, boris] = meet<TSach>(MainMenu::Sach, 1);
        QVERIFY(anka && boris);
        m_anka->prompts.planDialogFill(QStringLiteral("TPremena"), [](QDialog& d) {
            QTest::mouseClick(static_cast<TPremena&>(d).button(PromoteQueen), Qt::LeftButton);
        });
        for (const char* move : {"h2h4", "g7g5", "h4g5", "h7h6", "g5h6", "f8g7", "h6g7", "g8f6", "g7h8"}) {
            TSach* mover = anka->match().MyTurn ? anka : boris;
            clickChessMove(mover, move);
            QVERIFY2(arrived(mover, mover == anka ? boris : anka), move);
        }
        QCOMPARE(boris->rules().board().cell(7, 0), anka->rules().board().cell(7, 0));
        TSach* resumed = cutAndResume(*m_boris, boris, anka, m_ankaLines);
        QVERIFY(resumed);
        QVERIFY(resumed->rules().board().sameCells(anka->rules().board()));
        QVERIFY(resumed->match().MyTurn);
        // The queen gives check along the last rank; the rebuilt board shows no old check again.
        QCOMPARE(m_boris->prompts.shown().count(ChessRules::CheckText()), 1);
        clickChessMove(resumed, "f6g8");
        QVERIFY(arrived(resumed, anka));
        clickChessMove(anka, "a2a3");
        QVERIFY(arrived(anka, resumed));
        QVERIFY(resumed->rules().board().sameCells(anka->rules().board()));
        // Black gives up.
        m_boris->prompts.planAnswer(true);
        QVERIFY(resumed->close());
        QVERIFY(pump([&] { return anka->match().GameOver; }));
        QCOMPARE(m_anka->prompts.shown().count(QStringLiteral("Tento súboj si vyhral")), 1);
        test::checkRecordReplays(m_anka->ctx(), anka, MatchRecord::Result::Won);
        test::checkRecordReplays(m_boris->ctx(), resumed, MatchRecord::Result::Lost);
        // The finished chess window offers the game in the portable notation.
        QVERIFY(!anka->BtnUlozPgn()->isHidden() && !anka->BtnKopirujPgn()->isHidden());
        QTest::mouseClick(anka->BtnKopirujPgn(), Qt::LeftButton);
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("gxh8=Q+")));
        zorvan::test::saveScreenshot(anka, QStringLiteral("chess-over-pgn.png"));
        QVERIFY(anka->close());
    }

    // Anka gives up while Boris is away: Boris's client learns it when he is back, as a win and
    // not as an interrupted match. Anka's window counted down the period the server named.
    void opponentGivesUpWhileAway()
    {
        auto [anka, boris] = meet<TPiskvorky>(MainMenu::Piskvorky, 1);
        QVERIFY(anka && boris);
        clickCell(anka, 4, 4);
        QVERIFY(arrived(anka, boris));
        const qint32 number = boris->GameNumber();
        const ServerEndpoint endpoint = cutAndKeepAway(*m_boris);
        QVERIFY(pump([&] { return boris->waitsForResume() && anka->opponentAway(); }, 5000));
        QVERIFY(anka->StatusLabel()->text().startsWith(QStringLiteral("Súper stratil spojenie, čakám naň ")));
        QVERIFY(anka->StatusLabel()->text().endsWith(QStringLiteral(" s")));
        // Anka heard the period: her own client would wait as long, also after a restart.
        QCOMPARE(GamesFeature::install(m_anka->ctx()).resumeWaitSeconds, kGraceSeconds);
        QCOMPARE(QSettings(m_anka->ctx().settings().settingsFile(), QSettings::IniFormat)
                     .value(QStringLiteral("matches/graceSeconds"))
                     .toInt(),
                 kGraceSeconds);

        m_anka->prompts.planAnswer(true);
        QVERIFY(anka->close());
        QVERIFY(m_anka->prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(pump([&] { return m_land.server().boards().matches().empty(); }));
        QVERIFY(!boris->match().GameOver);
        m_boris->ctx().session().setEndpoint(endpoint);
        QVERIFY(pump([&] { return boris->match().GameOver; }, (kGraceSeconds + 3) * 1000));
        QCOMPARE(m_boris->prompts.shown().count(QStringLiteral("Tento súboj si vyhral")), 1);
        QCOMPARE(boris->Label1()->text(), QStringLiteral("Víťazom je Boris"));
        QVERIFY(boris->StatusLabel()->isHidden());
        QCOMPARE(boris->GameNumber(), number);
        test::checkRecordReplays(m_boris->ctx(), boris, MatchRecord::Result::Won);
        QVERIFY(pump([&] { return m_boris->ctx().loggedIn(); }));
        QVERIFY(boris->close());
    }

    // Boris gives up while his connection is lost: the loss goes to the server with his return,
    // Anka wins at once, and the server's resumption of the match does not bring it back.
    void awayMemberGivesUp()
    {
        auto [anka, boris] = meet<TPiskvorky>(MainMenu::Piskvorky, 1);
        QVERIFY(anka && boris);
        clickCell(anka, 4, 4);
        QVERIFY(arrived(anka, boris));
        const qint32 number = boris->GameNumber();
        const ServerEndpoint endpoint = cutAndKeepAway(*m_boris);
        QVERIFY(pump([&] { return boris->waitsForResume() && anka->opponentAway(); }, 5000));
        m_boris->prompts.planAnswer(true);
        QVERIFY(boris->close());
        QVERIFY(m_boris->prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(!anka->match().GameOver);
        m_boris->ctx().session().setEndpoint(endpoint);
        QVERIFY(pump([&] { return m_boris->ctx().loggedIn(); }, (kGraceSeconds + 3) * 1000));
        // The server still held the match when Boris came back: the loss he sent ended it.
        QVERIFY(pump([&] { return anka->match().GameOver; }, 3000));
        QCOMPARE(m_anka->prompts.shown().count(QStringLiteral("Tento súboj si vyhral")), 1);
        QVERIFY(pump([&] { return m_land.server().boards().matches().empty(); }));
        for (const QPointer<TBasicChild>& w : std::as_const(m_boris->ctx().GameWindows)) {
            auto* game = qobject_cast<TPiskvor*>(w.data());
            QVERIFY(!game || game->GameNumber() != number);
        }
        const QList<MatchRecord> records = MatchRecordFile::read(m_boris->ctx().nickDir());
        QVERIFY(!records.isEmpty());
        QCOMPARE(records.first().number, number);
        QCOMPARE(records.first().result, MatchRecord::Result::Lost);
        QVERIFY(anka->close());
    }

    // Boris cannot come back: the server's period passes, Anka wins, Boris's window ends as
    // interrupted once its own wait is over.
    void periodPasses()
    {
        auto [anka, boris] = meet<TPiskvorky>(MainMenu::Piskvorky, 1);
        QVERIFY(anka && boris);
        clickCell(anka, 3, 3);
        QVERIFY(arrived(anka, boris));
        // Boris heard the server's period when Anka went away in the first match: his client waits
        // as long.
        QCOMPARE(GamesFeature::install(m_boris->ctx()).resumeWaitSeconds, kGraceSeconds);
        // His client's return goes nowhere.
        m_ankaLines.lines.clear();
        const ServerEndpoint endpoint = cutAndKeepAway(*m_boris);
        QVERIFY(pump([&] { return boris->waitsForResume() && anka->opponentAway(); }, 5000));
        QCOMPARE(m_ankaLines.lines,
                 QStringList{QStringLiteral("Zorvan->Anka: Súper stratil spojenie, čakám naň %1 s").arg(kGraceSeconds)});
        QVERIFY(!anka->match().GameOver);
        QVERIFY(pump([&] { return anka->match().GameOver; }, (kGraceSeconds + 3) * 1000));
        QCOMPARE(m_anka->prompts.shown().count(QStringLiteral("Tento súboj si vyhral")), 1);
        QVERIFY(pump([&] { return boris->match().GameOver; }, 6000));
        QCOMPARE(boris->Label1()->text(), TPiskvor::interruptedText());
        QVERIFY(!m_boris->prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        m_boris->ctx().session().setEndpoint(endpoint);
        QVERIFY(anka->close());
        QVERIFY(boris->close());
        // Boris is back in the land afterwards.
        QVERIFY(pump([&] { return m_boris->ctx().loggedIn(); }, 70000));
    }

    // "Moje súboje" from the menu: Boris's five matches newest first, the filters, the steps and
    // the autoplay on the game's own board.
    void myMatchesReplay()
    {
        QAction* item = m_boris->menu(MainMenu::MojeSuboje);
        QVERIFY(item && item->isEnabled());
        item->trigger();
        auto* w = m_boris->activity<TMojeSuboje>(ActivityId::MyMatches);
        QVERIFY(w);
        QCOMPARE(w->Zoznam()->topLevelItemCount(), 5);
        QStringList results;
        for (int i = 0; i < 5; ++i)
            results.append(w->Zoznam()->topLevelItem(i)->text(3));
        QCOMPARE(results, (QStringList{"prerušený", "prehra", "výhra", "prehra", "prehra"}));
        QCOMPARE(w->Zoznam()->topLevelItem(3)->text(1), QStringLiteral("Šach-Klasik"));
        QCOMPARE(w->SuperCombo()->count(), 2); // everyone, Anka

        w->HraCombo()->setCurrentIndex(w->HraCombo()->findData(2)); // chess
        QCOMPARE(w->shown().size(), 1);
        w->Zoznam()->setCurrentItem(w->Zoznam()->topLevelItem(0));
        const int moves = int(w->shown()[0].moves.size());
        QCOMPARE(moves, 11);
        QCOMPARE(w->position(), moves);
        auto* board = qobject_cast<TSach*>(w->boardWindow());
        QVERIFY(board);
        QVERIFY(board->viewOnly());
        // h8: the black rook until the ninth move, then the queen the pawn became.
        const QByteArray promoted = board->rules().board().cell(7, 0);
        QVERIFY(!promoted.isEmpty());
        QVERIFY(zorvan::test::saveScreenshot(w, QStringLiteral("my-matches-replay.png")));

        // The chess match leaves as a portable game: to the clipboard and to a file.
        QVERIFY(w->KopirujPgnBtn()->isEnabled() && w->UlozPgnBtn()->isEnabled());
        const QByteArray pgn = MatchPgn::Text(w->shown()[0]);
        QVERIFY(pgn.contains("[White \"Anka\"]\n[Black \"Boris\"]\n[Result \"1-0\"]"));
        QVERIFY(pgn.contains("gxh8=Q+"));
        QTest::mouseClick(w->KopirujPgnBtn(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(pgn));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("partia"));
        m_boris->prompts.planDialog(QStringLiteral("UlozPgnDlg"), QDialog::Accepted, [&](QDialog& d) {
            auto& files = static_cast<QFileDialog&>(d);
            QCOMPARE(files.windowTitle(), QStringLiteral("Uložiť partiu v PGN"));
            QVERIFY(files.selectedFiles().value(0).endsWith(MatchPgn::FileName(w->shown()[0])));
            files.selectFile(path);
        });
        QTest::mouseClick(w->UlozPgnBtn(), Qt::LeftButton);
        QFile saved(path + QStringLiteral(".pgn"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), pgn);
        // A gomoku match has no such notation.
        w->HraCombo()->setCurrentIndex(w->HraCombo()->findData(0));
        w->Zoznam()->setCurrentItem(w->Zoznam()->topLevelItem(0));
        QVERIFY(!w->KopirujPgnBtn()->isEnabled() && !w->UlozPgnBtn()->isEnabled());
        w->HraCombo()->setCurrentIndex(w->HraCombo()->findData(2));
        w->Zoznam()->setCurrentItem(w->Zoznam()->topLevelItem(0));
        w->Spat();
        w->Spat();
        QCOMPARE(w->position(), moves - 2);
        QCOMPARE(qobject_cast<TSach*>(w->boardWindow())->rules().board().cell(7, 0), promoted);
        w->showMove(8);
        QVERIFY(qobject_cast<TSach*>(w->boardWindow())->rules().board().cell(7, 0) != promoted);
        w->Dalej();
        QCOMPARE(qobject_cast<TSach*>(w->boardWindow())->rules().board().cell(7, 0), promoted);
        w->NaZaciatok();
        QCOMPARE(w->position(), 0);
        QCOMPARE(w->TahLabel()->text(), QStringLiteral("Ťah 0 / %1").arg(moves));
        w->Dalej();
        QCOMPARE(w->position(), 1);
        QVERIFY(w->TahLabel()->text().startsWith(QStringLiteral("Ťah 1 / %1, hodiny ").arg(moves)));
        w->NaKoniec();
        QCOMPARE(w->position(), moves);
        // Autoplay starts from the beginning once the end is shown, and stops at the end.
        w->Prehravat();
        QVERIFY(w->autoplaying());
        QCOMPARE(w->position(), 0);
        QVERIFY(pump([&] { return w->position() >= 2; }, 5000));
        w->Prehravat();
        QVERIFY(!w->autoplaying());
        // Nothing the replay did went to the server.
        QVERIFY(m_land.server().boards().matches().empty());
        QVERIFY(w->close());
    }
};

QTEST_MAIN(TestE2eMatchResume)
#include "tst_e2e_match_resume.moc"
