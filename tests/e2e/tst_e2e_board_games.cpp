// Reversi, klobásky, pentamino and chess between two real clients through the local server in this
// process, on loopback. The members take the boards from the "&Matboj" menu as they would, choose
// the variant in the rules window and play by clicking; each match runs to its end, and the
// losing client reports it.

#include "games/chess/chess_install.h"
#include "games/chess/t_sach.h"
#include "games/framework/board_view.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "games/framework/t_pravidla.h"
#include "games/framework/t_vyber_hraca.h"
#include "games/klobasky/klobasky_install.h"
#include "games/klobasky/t_klobasky.h"
#include "games/pentamino/pentamino_install.h"
#include "games/pentamino/t_pentamino.h"
#include "games/reversi/reversi_install.h"
#include "games/reversi/t_reversi.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "tests/support/land_fixture.h"
#include "tests/support/record_check.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

using namespace zorvan;
using zorvan::test::LandFixture;
using zorvan::test::LandMember;

namespace {

// The game's menu item: the board list comes back, the first board is taken, and in the rules
// window the variant is chosen (0: the one offered) before "Spojiť so súperom".
void takeBoard(LandMember& m, MainMenu::Item item, int variant)
{
    m.prompts.planDialogFill(QStringLiteral("TVyberHraca"), [](QDialog& d) {
        auto& v = static_cast<TVyberHraca&>(d);
        QTest::mouseClick(v.item(0), Qt::LeftButton);
        QPushButton* ok = v.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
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

void clickCell(TPiskvor* w, int column, int row, Qt::MouseButton button = Qt::LeftButton)
{
    BoardView* view = w->planeView(0);
    QTest::mouseClick(view, button, {}, view->cellRect(column, row).center());
}

// A chess move by clicks, "e2e4": the piece, then its target (the first side plays from below).
void clickChessMove(TSach* w, const char* move)
{
    clickCell(w, move[0] - 'a', 8 - (move[1] - '0'));
    clickCell(w, move[2] - 'a', 8 - (move[3] - '0'));
}

} // namespace

class TestE2eBoardGames : public QObject
{
    Q_OBJECT

    LandFixture m_land;
    LandMember* m_anka = nullptr;
    LandMember* m_boris = nullptr;

    bool pump(const std::function<bool()>& pred, int timeoutMs = 10000) { return m_land.pump(pred, timeoutMs); }

    // Both members sit down at the first board of the game: Anka waits with the variant, Boris
    // joins her; the server starts the match with Anka moving first.
    template <class Window>
    std::pair<Window*, Window*> meet(MainMenu::Item item, int variant, const QString& caption)
    {
        takeBoard(*m_anka, item, variant);
        if (!pump([&] { return m_anka->game<Window>() != nullptr; }))
            return {};
        takeBoard(*m_boris, item, 0);
        if (!pump([&] {
                Window* a = m_anka->game<Window>();
                Window* b = m_boris->game<Window>();
                return a && b && a->GameNumber() != 0 && b->GameNumber() == a->GameNumber();
            }))
            return {};
        Window* a = m_anka->game<Window>();
        Window* b = m_boris->game<Window>();
        if (a->windowTitle() != caption || b->windowTitle() != caption || !a->match().MyTurn ||
            b->match().MyTurn)
            return {};
        return {a, b};
    }

    // The mover's move has reached the other board: the turn has passed on both, or it is over.
    template <class Window> bool arrived(Window* mover, Window* other)
    {
        return pump([&] {
            return (mover->match().GameOver && other->match().GameOver) ||
                   (!mover->match().MyTurn && other->match().MyTurn);
        });
    }

    // The end: the winner sees it once and sends nothing, the loser reports, the server closes
    // the match; both windows then close without asking.
    template <class Window> void checkEnd(Window* winner, LandMember& won, Window* loser, LandMember& lost)
    {
        QVERIFY(winner->match().GameOver && loser->match().GameOver);
        test::checkRecordReplays(won.ctx(), winner, MatchRecord::Result::Won);
        test::checkRecordReplays(lost.ctx(), loser, MatchRecord::Result::Lost);
        QCOMPARE(won.prompts.shown().count(QStringLiteral("Tento súboj si vyhral")), 1);
        QVERIFY(lost.prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(pump([&] { return m_land.server().boards().matches().empty(); }));
        pump([] { return false; }, 300); // the server's result reaches the winner's finished window
        QCOMPARE(won.prompts.shown().count(QStringLiteral("Tento súboj si vyhral")), 1);
        QVERIFY(!won.prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QCOMPARE(winner->Label1()->text(), QStringLiteral("Víťazom je ") + won.nick);
        QCOMPARE(loser->Label1()->text(), QStringLiteral("Víťazom je ") + won.nick);
        QVERIFY(winner->close());
        QVERIFY(loser->close());
        QVERIFY(!won.prompts.wasShown(QStringLiteral("Vzdávaš sa ?")));
        QVERIFY(!lost.prompts.wasShown(QStringLiteral("Vzdávaš sa ?")));
        won.prompts.clear();
        lost.prompts.clear();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_land.start());
        const auto install = [](TMainForm& f) {
            Navigation::install(f);
            games::install(f);
            reversi::install(f);
            klobasky::install(f);
            pentamino::install(f);
            chess::install(f);
            GamesFeature::install(f.context()).manualClocks = true;
        };
        m_anka = &m_land.add(QStringLiteral("anka"), QStringLiteral("Anka"), install);
        m_boris = &m_land.add(QStringLiteral("boris"), QStringLiteral("Boris"), install);
        QVERIFY(m_land.registerMember(*m_anka));
        QVERIFY(m_land.registerMember(*m_boris));
    }

    void reversiOnSixBySix()
    {
        auto [anka, boris] =
            meet<TReversi>(MainMenu::Reversi, 3, QStringLiteral("Reversi-6x6 (m-Anka:Boris-č)"));
        QVERIFY(anka && boris);
        for (int moves = 0; moves < 40 && !anka->match().GameOver; ++moves) {
            TReversi* mover = anka->match().MyTurn ? anka : boris;
            TReversi* other = mover == anka ? boris : anka;
            std::optional<QPoint> cell;
            for (int r = 0; r < 6 && !cell; ++r)
                for (int c = 0; c < 6 && !cell; ++c)
                    if (mover->rules().CanMove(c, r, mover->mover()))
                        cell = QPoint(c, r);
            QVERIFY(cell);
            clickCell(mover, cell->x(), cell->y());
            QVERIFY(arrived(mover, other));
            QVERIFY(anka->rules().board().sameCells(boris->rules().board()));
            QCOMPARE(anka->Stav()->text(), boris->Stav()->text());
        }
        const bool firstWon = ReversiRules::WinnerSide(anka->rules().score()) == 1;
        if (firstWon)
            checkEnd(anka, *m_anka, boris, *m_boris);
        else
            checkEnd(boris, *m_boris, anka, *m_anka);
    }

    // Stalemate is a draw the rules make: the stalemating client reports it without any offer,
    // and the server, which follows the position, ends the match as a draw for both.
    void chessStalemateIsADrawForBoth()
    {
        auto [anka, boris] = meet<TSach>(MainMenu::Sach, 1, QStringLiteral("Šach-Klasik (biely-Anka:Boris-čierny)"));
        QVERIFY(anka && boris);
        const char* line[] = {"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6",
                              "c7d7", "e8f7", "d7b7", "d8d3", "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"};
        for (const char* move : line) {
            TSach* mover = anka->match().MyTurn ? anka : boris;
            TSach* other = mover == anka ? boris : anka;
            clickChessMove(mover, move);
            QVERIFY2(arrived(mover, other), move);
            QVERIFY(anka->rules().board().sameCells(boris->rules().board()));
        }
        QVERIFY(pump([&] { return anka->match().GameOver && boris->match().GameOver; }));
        QVERIFY(pump([&] { return m_land.server().boards().matches().empty(); }));
        test::checkRecordReplays(m_anka->ctx(), anka, MatchRecord::Result::Draw);
        test::checkRecordReplays(m_boris->ctx(), boris, MatchRecord::Result::Draw);
        for (LandMember* m : {m_anka, m_boris}) {
            QCOMPARE(m->prompts.shown().count(QStringLiteral("Tento súboj skončil remízou")), 1);
            QVERIFY(!m->prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        }
        QVERIFY(anka->close());
        QVERIFY(boris->close());
        m_anka->prompts.clear();
        m_boris->prompts.clear();
    }

    // A draw claimed in an ordinary position, without an offer, changes nothing: the match goes on.
    void chessForgedDrawIsRefused()
    {
        auto [anka, boris] = meet<TSach>(MainMenu::Sach, 1, QStringLiteral("Šach-Klasik (biely-Anka:Boris-čierny)"));
        QVERIFY(anka && boris);
        for (const char* move : {"e2e4", "e7e5"}) {
            TSach* mover = anka->match().MyTurn ? anka : boris;
            clickChessMove(mover, move);
            QVERIFY(arrived(mover, mover == anka ? boris : anka));
        }
        // Anka's client claims the draw the way a stalemate is reported.
        anka->match().DrawAgreed = true;
        anka->ReportEnd();
        m_land.settle(500);
        QCOMPARE(int(m_land.server().boards().matches().size()), 1);
        QVERIFY(!boris->match().GameOver);
        QVERIFY(!m_boris->prompts.wasShown(QStringLiteral("Tento súboj skončil remízou")));
        // Boris gives up the match that is still running for him; that ends it on the server.
        QVERIFY(anka->close());
        m_boris->prompts.planAnswer(true);
        QVERIFY(boris->close());
        m_anka->prompts.clear();
        m_boris->prompts.clear();
        QVERIFY(pump([&] { return m_land.server().boards().matches().empty(); }));
    }

    void klobaskyToTheLastSausage()
    {
        auto [anka, boris] =
            meet<TKlobasky>(MainMenu::Klobasky, 1, QStringLiteral("Klobásky-Klasik (Anka:Boris)"));
        QVERIFY(anka && boris);
        for (int moves = 0; moves < 20 && !anka->match().GameOver; ++moves) {
            TKlobasky* mover = anka->match().MyTurn ? anka : boris;
            TKlobasky* other = mover == anka ? boris : anka;
            // The first sausage that can be made, found as a member would try it: dot by dot.
            QList<QPoint> sausage;
            const KlobaskyRules& rules = mover->rules();
            for (int r = 0; r < 7 && sausage.isEmpty(); ++r)
                for (int c = 0; c < 9 && sausage.isEmpty(); ++c) {
                    if (!rules.SausageFrom(c, r))
                        continue;
                    for (const auto& d1 : KlobaskyRules::kNeighbours) {
                        const QPoint second(c + d1[0], r + d1[1]);
                        if (!sausage.isEmpty() || !rules.isFreeDot(second.x(), second.y()) ||
                            !rules.LinkAllowed(second.x(), second.y(), KlobaskyRules::DotCode(c, r)))
                            continue;
                        for (const auto& d2 : KlobaskyRules::kNeighbours) {
                            const QPoint third = second + QPoint(d2[0], d2[1]);
                            if (sausage.isEmpty() && third != QPoint(c, r) &&
                                rules.isFreeDot(third.x(), third.y()) &&
                                rules.LinkAllowed(third.x(), third.y(),
                                                  KlobaskyRules::DotCode(second.x(), second.y())))
                                sausage = {QPoint(c, r), second, third};
                        }
                    }
                }
            QCOMPARE(sausage.size(), 3);
            for (const QPoint& dot : sausage)
                clickCell(mover, dot.x(), dot.y());
            QVERIFY(arrived(mover, other));
            QVERIFY(anka->rules().board().sameCells(boris->rules().board()));
        }
        const bool ankaMadeTheLast = (anka->rules().SausageBase() / 3) % 2 == 1;
        if (ankaMadeTheLast)
            checkEnd(anka, *m_anka, boris, *m_boris);
        else
            checkEnd(boris, *m_boris, anka, *m_anka);
    }

    void pentaminoPickedThenPlaced()
    {
        auto [anka, boris] =
            meet<TPentamino>(MainMenu::Pentamino, 1, QStringLiteral("Pentamino-Licit (m-Anka:Boris-č)"));
        QVERIFY(anka && boris);
        // Eleven picks, Anka first; the last heap piece goes to Boris on both screens.
        for (const int piece : {10, 0, 6, 1, 2, 3, 4, 5, 7, 8, 9}) {
            TPentamino* mover = anka->match().MyTurn ? anka : boris;
            TPentamino* other = mover == anka ? boris : anka;
            QTest::mouseClick(mover->SpeedButton(piece), Qt::LeftButton);
            QVERIFY(arrived(mover, other));
        }
        QCOMPARE(anka->SpeedButton(11)->pos(), QPoint(251, 210));
        QCOMPARE(boris->SpeedButton(11)->pos(), QPoint(3, 210));
        QVERIFY(boris->match().MyTurn);
        for (int moves = 0; moves < 12 && !anka->match().GameOver; ++moves) {
            TPentamino* mover = anka->match().MyTurn ? anka : boris;
            TPentamino* other = mover == anka ? boris : anka;
            const int piece = mover->match().MovePiece % 16;
            std::optional<std::pair<QPoint, int>> where;
            for (int r = 0; r < 8 && !where; ++r)
                for (int c = 0; c < 8 && !where; ++c)
                    for (int o = 0; o < 8 && !where; ++o)
                        if (mover->rules().CanMove(c, r, PentaminoRules::PieceByte(piece, o)))
                            where = std::pair{QPoint(c, r), o};
            QVERIFY(where);
            QTest::mouseClick(mover->SpeedButton(piece), Qt::LeftButton);
            while ((mover->match().MovePiece >> 4) != where->second) {
                BoardView* view = mover->planeView(0);
                QWheelEvent up(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(view, &up);
            }
            clickCell(mover, where->first.x(), where->first.y());
            QVERIFY(arrived(mover, other));
            QVERIFY(anka->rules().board().sameCells(boris->rules().board()));
        }
        // Placements alternate from Boris; whoever placed the last piece has won.
        const bool borisPlacedTheLast = anka->rules().PieceCount() % 2 == 1;
        if (borisPlacedTheLast)
            checkEnd(boris, *m_boris, anka, *m_anka);
        else
            checkEnd(anka, *m_anka, boris, *m_boris);
    }

    void pentaminoRandomCarriesTheDraws()
    {
        auto [anka, boris] =
            meet<TPentamino>(MainMenu::Pentamino, 4, QStringLiteral("Pentamino-Random (m-Anka:Boris-č)"));
        QVERIFY(anka && boris);
        // Anka drew her first piece at the start; the draw reached Boris through the server.
        QVERIFY(pump([&] { return boris->rules().drawnPiece() >= 0; }));
        QCOMPARE(boris->rules().drawnPiece(), anka->rules().drawnPiece());
        for (int moves = 0; moves < 12 && !anka->match().GameOver && !boris->match().GameOver; ++moves) {
            TPentamino* mover = anka->match().MyTurn ? anka : boris;
            TPentamino* other = mover == anka ? boris : anka;
            QVERIFY(pump([&] { return mover->rules().drawnPiece() >= 0; }));
            // A drawn piece that does not fit ends the match at once for the member who got it.
            if (mover->rules().CannotPlace(mover->rules().drawnPiece()))
                break;
            const int piece = mover->rules().drawnPiece();
            QCOMPARE(int(mover->match().MovePiece % 16), piece);
            std::optional<std::pair<QPoint, int>> where;
            for (int r = 0; r < 8 && !where; ++r)
                for (int c = 0; c < 8 && !where; ++c)
                    for (int o = 0; o < 8 && !where; ++o)
                        if (mover->rules().CanMove(c, r, PentaminoRules::PieceByte(piece, o)))
                            where = std::pair{QPoint(c, r), o};
            QVERIFY(where);
            while ((mover->match().MovePiece >> 4) != where->second)
                clickCell(mover, 0, 0, Qt::RightButton);
            clickCell(mover, where->first.x(), where->first.y());
            QVERIFY(arrived(mover, other));
            QVERIFY(anka->rules().board().sameCells(boris->rules().board()));
            // The next piece is drawn by the mover and must reach the other side (unless over).
            if (!other->match().GameOver)
                QVERIFY(pump([&] { return other->rules().drawnPiece() >= 0 || other->match().GameOver; }));
        }
        QVERIFY(pump([&] { return anka->match().GameOver && boris->match().GameOver; }));
        // Whoever could not place the drawn piece (or found nothing left) reported the loss.
        const bool ankaLost = m_anka->prompts.wasShown(QStringLiteral("Tento súboj si prehral"));
        if (ankaLost)
            checkEnd(boris, *m_boris, anka, *m_anka);
        else
            checkEnd(anka, *m_anka, boris, *m_boris);
    }
};

QTEST_MAIN(TestE2eBoardGames)
#include "tst_e2e_board_games.moc"
