// The trax window on real bytes: forced tiles shown one per tick before the turn passes, the
// tick interval they set, paths that end the match on both clients, the stone chooser.

#include "games/framework/board_view.h"
#include "common/kinds.h"
#include "games/framework/games_install.h"
#include "games/trax/t_trax.h"
#include "games/trax/trax_install.h"
#include "tests/games/framework/game_client.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QWheelEvent>
#include <QtTest>

using namespace zorvan;
using zorvan::test::GameClient;
using zorvan::test::moveText;

namespace {

constexpr qint16 kMatch = 0x0203;

// Rows of tiles, a digit 0..5 per tile and '.' for an empty square.
CellGrid fieldOf(const QList<QByteArray>& rows)
{
    CellGrid grid(int(rows.first().size()), int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] != '.')
                grid.setCell(c, r, QByteArray(1, char(rows[r][c] - '0')));
    return grid;
}

// A curve in the middle and a white-topped straight below-right of it: a tile of kind 1 under
// the curve forces (5, 5) and (4, 6) and closes nothing.
const QList<QByteArray> kTwoForced = {".........", ".........", ".........", ".........", "....0....",
                                      ".........", ".....5...", ".........", "........."};
// A curve and a black straight: tile 2 on (5, 5) forces (4, 5) and (5, 4), the first of which
// closes a white loop.
const QList<QByteArray> kWhiteLoop = {".........", ".........", ".........", ".........", "....0....",
                                      "......5..", ".........", ".........", "........."};

struct Player
{
    GameClient client;
    TTrax* window = nullptr;

    bool join(const QByteArray& nick, const QByteArray& opponent, bool first, quint8 variant = 1)
    {
        if (!client.logIn(nick, first ? 21 : 33))
            return false;
        games::install(client.ctx());
        trax::install(client.ctx());
        window = client.startMatch<TTrax>(GameKind::Trax, variant, kMatch, first, opponent);
        return window != nullptr;
    }

    void setField(const QList<QByteArray>& rows)
    {
        window->rules() = TraxRules(fieldOf(rows));
        window->match().MoveMade = true;
    }

    // Lays the chosen tile with a click on the board.
    bool lay(int tile, int column, int row)
    {
        window->match().MovePiece = quint8(tile);
        BoardView* view = window->planeView(0);
        const int before = client.sentCount(Msg::Matboj);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(column, row).center());
        return client.sendAll() &&
               zorvan::test::waitUntil([&] { return client.sentCount(Msg::Matboj) > before; });
    }
};

} // namespace

class TestTraxWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void forcedTilesShowOnePerTickBeforeTheTurnPasses()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        TTrax* w = p.window;
        QCOMPARE(w->windowTitle(), QStringLiteral("Trax-Klasik (biely-Jano:Fero-čierny)"));
        QCOMPARE(w->Timer1().interval(), 1000);
        p.setField(kTwoForced);
        w->Timer1Timer();
        QCOMPARE(w->match().Clock[1], 299);

        QVERIFY(p.lay(1, 4, 5));
        QCOMPARE(p.client.lastMoveText(), moveText("Jano", 4, 5, 1, 299));
        const QList<GridCell> forced{{5, 5}, {4, 6}};
        QCOMPARE(w->match().PendingCells, forced);
        QCOMPARE(w->rules().pendingCells(), forced);
        QCOMPARE(w->Timer1().interval(), 1000 + 9 * 4 + 5);
        QVERIFY(w->match().MyTurn);
        QVERIFY(!w->rules().isShown(5, 5));
        QVERIFY(!w->rules().isShown(4, 6));

        // Meanwhile the chooser cannot float, and a click on a square where a tile would fit lays
        // nothing: no second tile, no second move.
        w->HraciPlanMouseMove(QPoint(100, 100));
        QVERIFY(!w->chooserOnBoard());
        GridCell free{-1, -1};
        for (int c = 0; c < 9 && free.column < 0; ++c)
            for (int r = 0; r < 9 && free.column < 0; ++r)
                for (int t = 0; t < 6 && free.column < 0; ++t)
                    if (w->rules().CanMove(c, r, t)) {
                        free = {c, r};
                        w->match().MovePiece = quint8(t);
                    }
        QVERIFY(free.column >= 0);
        const CellGrid before = w->rules().board();
        BoardView* view = w->planeView(0);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(free.column, free.row).center());
        QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(free.column, free.row).center());
        QVERIFY(p.client.sendAll());
        QTest::qWait(50);
        QCOMPARE(p.client.sentCount(Msg::Matboj), 1);
        QVERIFY(w->rules().board() == before);
        QCOMPARE(w->match().PendingCells, forced);

        w->Timer1Timer();
        QVERIFY(w->rules().isShown(5, 5));
        QVERIFY(!w->rules().isShown(4, 6));
        QVERIFY(w->rules().board().isSelected(5, 5));
        QVERIFY(w->match().MyTurn);
        QCOMPARE(w->match().Clock[1], 298); // the mover's clock keeps running, not refilled

        w->Timer1Timer();
        QVERIFY(w->rules().isShown(4, 6));
        QVERIFY(!w->match().MyTurn);
        QCOMPARE(w->match().Clock[0], 299);                 // the opponent's turn started with this tick
        QCOMPARE(w->Timer1().interval(), 1000 + 9 * 4 + 5); // kept for the rest of the match
        QVERIFY(!w->match().GameOver);
    }

    void receivedMoveWithForcedTilesTakesTheClockOnlyAfterThem()
    {
        Player p;
        QVERIFY(p.join("Fero", "Jano", false));
        TTrax* w = p.window;
        p.setField(kTwoForced);
        QVERIFY(p.client.deliverMove(kMatch, moveText("Jano", 4, 5, 1, 250)));
        QCOMPARE(w->rules().pendingCells().size(), 2);
        QVERIFY(!w->match().MyTurn);
        QCOMPARE(w->match().Clock[1], 300); // the reported clock waits for the forced tiles
        w->Timer1Timer();
        QVERIFY(!w->match().MyTurn);
        w->Timer1Timer();
        QVERIFY(w->match().MyTurn);
        QCOMPARE(w->Timer1().interval(), 1041);
    }

    void opponentMoveWhileOwnTilesAreStillShown()
    {
        // The opponent's client showed the forced tiles sooner and already answered.
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        TTrax* w = p.window;
        p.setField(kTwoForced);
        QVERIFY(p.lay(1, 4, 5));
        QCOMPARE(w->match().PendingCount(), 2);
        // Black's answer: any tile that fits and forces nothing, on a square beside the field.
        TraxRules shown = w->rules();
        while (!shown.pendingCells().isEmpty())
            shown.MarkNextPending();
        GridCell target{-1, -1};
        int tile = -1;
        for (const GridCell cell : {GridCell{6, 6}, GridCell{3, 4}, GridCell{4, 3}, GridCell{5, 7}})
            for (int t = 0; t < 6 && tile < 0; ++t) {
                TraxRules probe = shown;
                const TraxRules::MoveResult r = probe.ApplyMove(cell.column, cell.row, t);
                if (r.applied && r.forced.isEmpty() && r.winner == TraxRules::kNoWinner &&
                    r.shiftColumns == 0 && r.shiftRows == 0) {
                    tile = t;
                    target = cell;
                }
            }
        QVERIFY(tile >= 0);
        QVERIFY(p.client.deliverMove(kMatch, moveText("Fero", target.column, target.row, tile, 280)));
        QCOMPARE(w->match().PendingCount(), 0);
        QVERIFY(w->rules().isShown(5, 5) && w->rules().isShown(4, 6));
        QCOMPARE(w->rules().tileAt(target.column, target.row), tile);
        QVERIFY(w->match().MyTurn);
        QCOMPARE(w->match().Clock[0], 280);
    }

    void loopClosedByAForcedTileEndsBothClients()
    {
        Player white;
        Player black;
        QVERIFY(white.join("Jano", "Fero", true));
        QVERIFY(black.join("Fero", "Jano", false));
        white.setField(kWhiteLoop);
        black.setField(kWhiteLoop);

        QVERIFY(white.lay(2, 5, 5));
        QVERIFY(!white.window->match().GameOver); // decided only when the tile is shown
        QVERIFY(black.client.deliverMove(kMatch, white.client.lastMoveText()));
        QVERIFY(!black.window->match().GameOver);

        white.window->Timer1Timer();
        QVERIFY(white.window->match().GameOver);
        QVERIFY(white.client.prompts.wasShown(QStringLiteral("Tento súboj vyhral")));
        QVERIFY(white.client.roundTrip());
        QCOMPARE(white.client.sentCount(Msg::KoniecMatboj), 0);

        black.window->Timer1Timer();
        QVERIFY(black.window->match().GameOver);
        QVERIFY(black.client.prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(black.client.sendAll());
        QVERIFY(black.client.peer.waitForType(Msg::KoniecMatboj));
        QCOMPARE(black.client.peer.packetsOfType(Msg::KoniecMatboj).first().payload,
                 PayloadWriter().WriteInt32(kMatch).WriteByte(GameKind::Trax).WriteByte(0).take());
    }

    void refusedTilesChangeNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("tile");
        QTest::newRow("touches nothing") << 1 << 1 << 0;
        QTest::newRow("edge colours differ") << 4 << 5 << 0;
        QTest::newRow("occupied") << 4 << 4 << 0;
        QTest::newRow("no such tile") << 4 << 5 << 6;
        QTest::newRow("second plane") << 32 + 4 << 5 << 1;
    }

    void refusedTilesChangeNothing()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, tile);
        Player p;
        QVERIFY(p.join("Fero", "Jano", false));
        p.setField(kTwoForced);
        const CellGrid before = p.window->rules().board();
        QVERIFY(p.client.deliverMove(kMatch, moveText("Jano", column, row, tile, 250)));
        QVERIFY(p.window->rules().board() == before);
        QVERIFY(p.client.prompts.wasShown(QStringLiteral("Neprípustný ťah")));
        // The turn passes with the mover's clock all the same: the match does not stall.
        QVERIFY(p.window->match().MyTurn);
        QCOMPARE(p.window->match().Clock[1], 250);
        QCOMPARE(p.window->match().Clock[0], 300);
    }

    // The server's end arrives at the mover before its own forced tiles were shown: they are
    // shown at once, so the mover sees the position that decided.
    void endBeforeOwnForcedTilesShowsThem()
    {
        Player white;
        QVERIFY(white.join("Jano", "Fero", true));
        white.setField(kWhiteLoop);
        QVERIFY(white.lay(2, 5, 5));
        QCOMPARE(white.window->match().PendingCount(), 2);
        QVERIFY(white.client.deliver(Msg::KoniecMatboj, 0,
                                     PayloadWriter().WriteInt32(kMatch).WriteByte(1).WriteByte(0).take()));
        QVERIFY(white.window->match().GameOver);
        QCOMPARE(white.window->match().PendingCount(), 0);
        QVERIFY(white.window->rules().pendingCells().isEmpty());
        QVERIFY(white.window->rules().isShown(4, 5) && white.window->rules().isShown(5, 4));
        QVERIFY(white.client.prompts.wasShown(QStringLiteral("Tento súboj si vyhral")));
    }

    void firstTileInColumnZeroMovesTheField()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        QVERIFY(p.lay(3, 0, 4));
        QVERIFY(p.window->rules().isShown(1, 4));
        QCOMPARE(p.window->rules().tileAt(1, 4), 3);
        QCOMPARE(p.client.lastMoveText(), moveText("Jano", 0, 4, 3, 300));
        QVERIFY(!p.window->match().MyTurn);
    }

    void stoneChooser()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        TTrax* w = p.window;
        BoardView* board = w->planeView(0);
        QCOMPARE(w->match().MovePiece, quint8(0));

        // Wheel down forwards, up backwards, over the board as over the rest of the window.
        QWheelEvent down(QPointF(50, 50), board->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(board, &down);
        QCOMPARE(w->match().MovePiece, quint8(1));
        QWheelEvent up(QPointF(5, 5), w->widget()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->widget(), &up);
        QApplication::sendEvent(w->widget(), &up);
        QCOMPARE(w->match().MovePiece, quint8(5));
        // The right button turns backwards, the left one forwards while the chooser is at home.
        QTest::mouseClick(w->Image2(), Qt::RightButton);
        QCOMPARE(w->match().MovePiece, quint8(4));
        QTest::mouseClick(w->Image2(), Qt::LeftButton);
        QCOMPARE(w->match().MovePiece, quint8(5));

        // Over the board the chooser floats with the pointer 17 pixels inside it.
        const QPoint over = board->cellRect(4, 4).center();
        QMouseEvent move(QEvent::MouseMove, QPointF(over), board->mapToGlobal(QPointF(over)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(board, &move);
        QVERIFY(w->chooserOnBoard());
        QCOMPARE(w->Panel6()->pos(), over - QPoint(17, 17));

        // A left click on the floating tile lays it where the pointer is.
        QTest::mouseClick(w->Image2(), Qt::LeftButton, {}, QPoint(16, 16));
        QVERIFY(p.client.sendAll());
        QVERIFY(p.client.peer.waitForType(Msg::Matboj));
        QCOMPARE(p.client.lastMoveText(), moveText("Jano", 4, 4, 5, 300));
        QCOMPARE(w->rules().tileAt(4, 4), 5);
        QVERIFY(!w->chooserOnBoard()); // the turn passed: home again
        QMouseEvent again(QEvent::MouseMove, QPointF(over), board->mapToGlobal(QPointF(over)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(board, &again);
        QVERIFY(!w->chooserOnBoard());
    }

    // The chooser's picture can be dragged: it follows the pointer over the window, floats where
    // it is let go over the board, and a click there lays it.
    void chooserCanBeDragged()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        TTrax* w = p.window;
        BoardView* board = w->planeView(0);
        QTest::mousePress(w->Image2(), Qt::RightButton, {}, QPoint(16, 16));
        QVERIFY(w->chooserDragging());
        QCOMPARE(w->match().MovePiece, quint8(5)); // the press turned it backwards
        auto dragTo = [&](QPoint global) {
            QMouseEvent move(QEvent::MouseMove, QPointF(16, 16), QPointF(global), Qt::NoButton, Qt::RightButton,
                             Qt::NoModifier);
            QApplication::sendEvent(w->Image2(), &move);
        };
        const QPoint beside = w->Label1()->mapTo(w->widget(), QPoint(5, 5)); // off the board
        dragTo(w->widget()->mapToGlobal(beside));
        QCOMPARE(w->Panel6()->parentWidget(), w->widget());
        QCOMPARE(w->Panel6()->pos(), beside - QPoint(16, 16));
        const QPoint over = board->cellRect(4, 4).center();
        dragTo(board->mapToGlobal(over));
        QVERIFY(w->chooserOnBoard());
        QCOMPARE(w->Panel6()->pos(), over - QPoint(16, 16));
        QTest::mouseRelease(w->Image2(), Qt::RightButton, {}, QPoint(16, 16));
        QVERIFY(!w->chooserDragging());
        QVERIFY(w->chooserOnBoard());
        QTest::mouseClick(w->Image2(), Qt::LeftButton, {}, QPoint(16, 16));
        QVERIFY(p.client.sendAll());
        QVERIFY(p.client.peer.waitForType(Msg::Matboj));
        QCOMPARE(p.client.lastMoveText(), moveText("Jano", 4, 4, 5, 300));

        // Let go anywhere but the board, it goes home.
        QTest::mousePress(w->Image2(), Qt::MiddleButton, {}, QPoint(16, 16));
        dragTo(w->widget()->mapToGlobal(beside));
        QCOMPARE(w->Panel6()->parentWidget(), w->widget());
        QTest::mouseRelease(w->Image2(), Qt::MiddleButton, {}, QPoint(16, 16));
        QVERIFY(!w->chooserOnBoard());
        QVERIFY(w->Panel6()->parentWidget() != w->widget());
    }

    void screenshot()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        TTrax* w = p.window;
        p.setField(kTwoForced);
        QVERIFY(p.lay(1, 4, 5));
        w->Timer1Timer(); // the first forced tile is shown, the second still waits
        QVERIFY(zorvan::test::saveScreenshot(w, QStringLiteral("trax_window.png")));
    }
};

QTEST_MAIN(TestTraxWindow)
#include "tst_trax_window.moc"
