// A whole hexamino match between two real clients through the local server, played with the
// mouse as members play it: the menu item asks for the board list, a board is taken, pieces are
// taken from the tray, turned with the right button and the wheel, and laid on the board. The
// fifth piece leaves a hexagonal hole: the mover's window shows the win, the loser's client
// reports the end and the server closes the match.

#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "games/framework/t_pravidla.h"
#include "games/framework/t_vyber_hraca.h"
#include "games/hexamino/hexamino_install.h"
#include "games/hexamino/t_hexamino.h"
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
#include <QtTest>
#include <memory>

using namespace zorvan;
using namespace zorvan::hexamino;
using zorvan::test::LandFixture;
using zorvan::test::LandMember;

namespace {

// A point inside the first triangle of a piece drawn with its reference corner at ref.
QPoint insidePiece(int piece, const Placement& o, QPoint ref, int scale)
{
    const PieceShape& s = Shape(piece, o.turn, o.mirrored);
    QPointF sum;
    for (int k = 0; k < 3; ++k)
        sum += QPointF(CornerPixels(s.corners[k], scale));
    return ref + (sum / 3).toPoint();
}

// One member's client, with the features the program installs for this game.
struct Member : LandMember
{
    using LandMember::LandMember;

    THexamino* game() { return LandMember::game<THexamino>(); }

    // "&Hexamína" from the menu: the board list, a board, the rules window with the variant.
    void takeBoard(int boardIndex, int variant, QString* offered = nullptr)
    {
        prompts.planDialogFill(QStringLiteral("TVyberHraca"), [boardIndex, offered](QDialog& d) {
            auto& v = static_cast<TVyberHraca&>(d);
            QCOMPARE(v.windowTitle(), QStringLiteral("Hexamína"));
            if (offered)
                *offered = v.item(boardIndex)->text();
            QTest::mouseClick(v.item(boardIndex), Qt::LeftButton);
            QPushButton* ok = v.findChild<QPushButton*>(QStringLiteral("OKBtn"));
            QVERIFY(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        // A variant button shows that variant's rules; "Spojiť so súperom" starts.
        if (variant > 0)
            prompts.planDialogFill(QStringLiteral("TPravidla"), [variant](QDialog& d) {
                static_cast<TPravidla&>(d).variantButton(variant)->click();
            });
        prompts.planDialogFill(QStringLiteral("TPravidla"), [](QDialog& d) {
            auto& p = static_cast<TPravidla&>(d);
            QCOMPARE(p.Button1()->text(), QStringLiteral("Spojiť so súperom"));
            QTest::mouseClick(p.Button1(), Qt::LeftButton);
        });
        QAction* item = menu(MainMenu::Hexamina);
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
        item->trigger();
    }

    // Takes the piece from the tray, turns it into place with the right button and lays it.
    void lay(int piece, const Placement& at)
    {
        THexamino* w = game();
        QVERIFY(w);
        QTest::mouseClick(w->PaintBox2(), Qt::LeftButton, {},
                          insidePiece(piece, Placement{}, THexamino::HomePlace(piece), THexamino::kTrayScale));
        QCOMPARE(w->Held(), piece);
        const QPoint target = w->boardPoint(at.column, at.row);
        // The offscreen platform does not always pass a bare move on: the board's handler directly.
        QTest::mouseMove(w->PaintBox1(), target);
        w->PaintBox1MouseMove(target);
        for (int i = 0; i < at.turn + (at.mirrored ? kTurns : 0); ++i)
            QTest::mouseClick(w->PaintBox1(), Qt::RightButton, {}, target);
        QCOMPARE(w->heldAt(), at);
        QTest::mouseClick(w->PaintBox1(), Qt::LeftButton, {}, target);
        QCOMPARE(w->Held(), int(THexamino::kNothingHeld));
        QVERIFY(w->rules().isLaid(piece));
        QCOMPARE(w->rules().placement(piece), at);
    }
};

// Five legal moves of the two-side rule; the fifth leaves a hexagonal hole at (120, 121).
const QList<std::pair<int, Placement>> kHoleGame = {{4, {120, 120, 0, false}},
                                                    {7, {123, 119, 4, false}},
                                                    {6, {119, 121, 1, true}},
                                                    {8, {120, 121, 4, true}},
                                                    {11, {122, 124, 2, true}}};

} // namespace

class TestHexaminoMatch : public QObject
{
    Q_OBJECT

    LandFixture m_land;
    Member* m_anka = nullptr;
    Member* m_boris = nullptr;

    bool pump(const std::function<bool()>& pred, int timeoutMs = 10000) { return m_land.pump(pred, timeoutMs); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_land.start());
        const auto install = [](TMainForm& f) {
            Navigation::install(f);
            games::install(f);
            hexamino::install(f);
            GamesFeature::install(f.context()).manualClocks = true;
        };
        m_anka = &m_land.add<Member>(QStringLiteral("anka"), QStringLiteral("Anka"), install);
        m_boris = &m_land.add<Member>(QStringLiteral("boris"), QStringLiteral("Boris"), install);
        QVERIFY(m_land.registerMember(*m_anka));
        QVERIFY(m_land.registerMember(*m_boris));
    }

    void holeWinReportedByTheLoser()
    {
        m_anka->takeBoard(0, 1);
        QVERIFY(pump([&] { return m_anka->game() && !m_land.server().boards().seat(7, 1).isFree(); }));
        QCOMPARE(m_anka->game()->windowTitle(), QStringLiteral("Hexamína - Anka čaká na súpera"));
        QString offered;
        m_boris->takeBoard(0, 0, &offered);
        QVERIFY(pump([&] {
            return m_anka->game() && m_boris->game() && m_anka->game()->GameNumber() != 0 &&
                   m_boris->game()->GameNumber() != 0;
        }));
        QCOMPARE(offered, QStringLiteral("Anka - HexaLite "));
        THexamino* anka = m_anka->game();
        THexamino* boris = m_boris->game();
        QCOMPARE(anka->windowTitle(), QStringLiteral("Hexamína-HexaLite (Anka:Boris)"));
        QCOMPARE(boris->windowTitle(), anka->windowTitle());
        QCOMPARE(anka->match().Clock[1], 300);
        QVERIFY(anka->match().MyTurn && !boris->match().MyTurn);

        // Out of turn the tray gives nothing.
        QTest::mouseClick(boris->PaintBox2(), Qt::LeftButton, {},
                          insidePiece(1, Placement{}, THexamino::HomePlace(1), THexamino::kTrayScale));
        QCOMPARE(boris->Held(), int(THexamino::kNothingHeld));

        for (int i = 0; i < kHoleGame.size(); ++i) {
            Member& mover = i % 2 == 0 ? *m_anka : *m_boris;
            THexamino* other = i % 2 == 0 ? boris : anka;
            const auto& [piece, at] = kHoleGame[i];
            if (i == 2) {
                // A member may change the mind: the wheel turns the piece back, the tray takes it home.
                THexamino* w = mover.game();
                QTest::mouseClick(w->PaintBox2(), Qt::LeftButton, {},
                                  insidePiece(3, Placement{}, THexamino::HomePlace(3), THexamino::kTrayScale));
                QCOMPARE(w->Held(), 3);
                w->FormMouseWheel(-120);
                QCOMPARE(w->heldAt().turn, kTurns);
                QVERIFY(w->heldAt().mirrored);
                // Where it does not fit, a click lays nothing and sends nothing.
                QTest::mouseClick(w->PaintBox1(), Qt::LeftButton, {}, w->boardPoint(112, 57));
                QCOMPARE(w->Held(), 3);
                QTest::mouseClick(w->PaintBox2(), Qt::LeftButton, {}, QPoint(240, 2));
                QCOMPARE(w->Held(), int(THexamino::kNothingHeld));
                QVERIFY(!w->rules().isLaid(3));
            }
            mover.lay(piece, at);
            if (i < kHoleGame.size() - 1) {
                QVERIFY(pump([&] { return other->rules().isLaid(piece) && other->match().MyTurn; }));
                QCOMPARE(other->rules().placement(piece), at);
                QCOMPARE(other->rules().outline().keys(), mover.game()->rules().outline().keys());
                QVERIFY(!mover.game()->match().MyTurn);
            }
            if (i == 1) {
                // Boris's clock came with his move; Anka's clock is full again for her turn.
                QCOMPARE(anka->match().Clock[1], 300);
                QVERIFY(anka->SpeedLeft()->isEnabled());
            }
        }

        // Anka's fifth piece closes the hole: her window lays the hexagon and shows the win, and
        // sends no end of its own.
        QVERIFY(anka->match().GameOver);
        QVERIFY(anka->rules().isLaid(kHexagon));
        QCOMPARE(anka->rules().placement(kHexagon), (Placement{120, 121, 0, false}));
        QVERIFY(m_anka->prompts.wasShown(QStringLiteral("Tento súboj si vyhral")));
        // Boris's client sees the same hole, loses, and reports it; the server ends the match.
        QVERIFY(pump([&] { return boris->match().GameOver; }));
        QVERIFY(boris->rules().isLaid(kHexagon));
        QCOMPARE(boris->rules().placement(kHexagon), anka->rules().placement(kHexagon));
        QVERIFY(m_boris->prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(pump([&] { return m_land.server().boards().matches().empty(); }));
        QCOMPARE(anka->Label1()->text(), QStringLiteral("Víťazom je Anka"));
        QCOMPARE(boris->Label1()->text(), QStringLiteral("Víťazom je Anka"));
        QCOMPARE(m_anka->prompts.shown().count(QStringLiteral("Tento súboj si vyhral")), 1);
        QCOMPARE(boris->DumpBoard(), anka->DumpBoard());
        if (const QString shots = qEnvironmentVariable("ZORVAN_SCREENSHOTS"); !shots.isEmpty())
            QVERIFY(boris->grab().save(shots + QStringLiteral("/hexamino-hole.png")));
        QCOMPARE(anka->DumpBoard().size(), 6);
        test::checkRecordReplays(m_anka->ctx(), anka, MatchRecord::Result::Won);
        test::checkRecordReplays(m_boris->ctx(), boris, MatchRecord::Result::Lost);

        // After the end the board takes nothing.
        QTest::mouseClick(anka->PaintBox2(), Qt::LeftButton, {},
                          insidePiece(1, Placement{}, THexamino::HomePlace(1), THexamino::kTrayScale));
        QCOMPARE(anka->Held(), int(THexamino::kNothingHeld));
        QVERIFY(anka->close());
        QVERIFY(boris->close());
        QVERIFY(!m_anka->prompts.wasShown(QStringLiteral("Vzdávaš sa ?")));
    }

    void heldPieceFloatsOverTheBoard()
    {
        // A second match in "Hexagon": three pieces down, Boris holds the next one over the board.
        m_boris->takeBoard(0, 3);
        QVERIFY(pump([&] { return m_boris->game() && !m_land.server().boards().seat(7, 1).isFree(); }));
        m_anka->takeBoard(0, 0);
        QVERIFY(pump([&] {
            return m_anka->game() && m_boris->game() && m_anka->game()->GameNumber() != 0 &&
                   m_boris->game()->GameNumber() != 0;
        }));
        THexamino* boris = m_boris->game();
        THexamino* anka = m_anka->game();
        QCOMPARE(boris->windowTitle(), QStringLiteral("Hexamína-Hexagon (Boris:Anka)"));
        QVERIFY(boris->match().MyTurn);
        const QList<std::pair<Member*, std::pair<int, Placement>>> moves = {
            {m_boris, {4, {120, 120, 0, false}}},
            {m_anka, {2, {119, 119, 0, false}}},
            {m_boris, {9, {123, 119, 3, false}}}};
        for (const auto& [member, move] : moves) {
            THexamino* w = member->game();
            THexamino* other = member == m_boris ? anka : boris;
            QVERIFY2(w->rules().canLay(move.first, move.second), "a three-side move");
            member->lay(move.first, move.second);
            QVERIFY(pump([&] { return other->rules().isLaid(move.first) && other->match().MyTurn; }));
        }
        QTest::mouseClick(anka->PaintBox2(), Qt::LeftButton, {},
                          insidePiece(10, Placement{}, THexamino::HomePlace(10), THexamino::kTrayScale));
        QCOMPARE(anka->Held(), 10);
        anka->PaintBox1MouseMove(anka->boardPoint(117, 124));
        QTest::mouseClick(anka->PaintBox1(), Qt::RightButton, {}, anka->boardPoint(117, 124));
        QCOMPARE(anka->heldAt(), (Placement{117, 124, 1, false}));
        QVERIFY(!anka->match().GameOver);

        const QString shots = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
        if (!shots.isEmpty()) {
            QVERIFY(anka->grab().save(shots + QStringLiteral("/hexamino-held-piece.png")));
            QVERIFY(m_anka->form->grab().save(shots + QStringLiteral("/hexamino-match.png")));
        }

        // Closing a running match asks first; Yes gives it up and Boris wins.
        m_anka->prompts.planAnswer(true);
        QVERIFY(anka->close());
        QVERIFY(m_anka->prompts.wasShown(QStringLiteral("Vzdávaš sa ?")));
        QVERIFY(pump([&] { return boris->match().GameOver; }));
        QVERIFY(m_boris->prompts.wasShown(QStringLiteral("Tento súboj si vyhral")));
    }
};

QTEST_MAIN(TestHexaminoMatch)
#include "tst_hexamino_match.moc"
