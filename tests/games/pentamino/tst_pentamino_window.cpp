// Two pentamino windows play over real bytes, each client against its own test server peer: the
// selection phase with the buttons' places as ownership, the preview under the mouse and its
// rotation, the drawn piece of "Random", and a whole match of the common heap.

#include "games/framework/board_view.h"
#include "common/kinds.h"
#include "games/pentamino/pentamino_install.h"
#include "games/pentamino/t_pentamino.h"
#include "tests/games/reversi/two_players.h"
#include "tests/support/screenshots.h"
#include "tests/support/record_check.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using namespace zorvan;
using zorvan::test::moveText;
using Players = zorvan::test::TwoPlayers<TPentamino>;
using Seat = zorvan::test::Seat<TPentamino>;

namespace {

bool startPentamino(Players& p, quint8 variant)
{
    return p.start(GameKind::Pentamino, variant, [](ClientContext& c) { pentamino::install(c); });
}

void clickCell(Seat& s, int column, int row, Qt::MouseButton button = Qt::LeftButton)
{
    BoardView* view = s.window->planeView(0);
    QTest::mouseClick(view, button, {}, view->cellRect(column, row).center());
}

void hover(Seat& s, int column, int row)
{
    BoardView* view = s.window->planeView(0);
    const QPointF at = view->cellRect(column, row).center();
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

void wheel(Seat& s, int delta)
{
    BoardView* view = s.window->planeView(0);
    QWheelEvent e(QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &e);
}

QByteArray pickText(const QByteArray& nick, int top, int piece, int clock)
{
    return nick + char(top) + char(piece) + QByteArray::number(clock);
}

QByteArray drawnText(const QByteArray& nick, int piece)
{
    return nick + char(255) + char(piece);
}

int previewSquares(const PentaminoRules& rules)
{
    int n = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            n += (rules.codeAt(c, r) & 128) != 0;
    return n;
}

// The first placement of the piece: anchor and orientation.
std::optional<std::pair<QPoint, int>> placement(const PentaminoRules& rules, int piece)
{
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            for (int o = 0; o < 8; ++o)
                if (rules.CanMove(c, r, PentaminoRules::PieceByte(piece, o)))
                    return std::pair{QPoint(c, r), o};
    return std::nullopt;
}

// The member places a piece: its button, the wheel to the orientation, a click on the anchor.
bool place(Players& p, Seat& s, int piece)
{
    const auto where = placement(s.window->rules(), piece);
    if (!where)
        return false;
    if (s.window->SpeedButton(piece)->isEnabled())
        QTest::mouseClick(s.window->SpeedButton(piece), Qt::LeftButton);
    while ((s.window->match().MovePiece >> 4) != where->second)
        wheel(s, 120);
    if (s.window->match().MovePiece % 16 != piece)
        return false;
    hover(s, where->first.x(), where->first.y());
    clickCell(s, where->first.x(), where->first.y());
    return p.passOn(s);
}

// Whoever is to move picks the next heap button of the order.
bool pickAll(Players& p, const QList<int>& order)
{
    for (const int piece : order) {
        Seat* s = p.toMove();
        if (!s)
            return false;
        QTest::mouseClick(s->window->SpeedButton(piece), Qt::LeftButton);
        if (!p.passOn(*s))
            return false;
    }
    return true;
}

} // namespace

class TestPentaminoWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void selectionThenPlacing()
    {
        Players p;
        QVERIFY(startPentamino(p, 1));
        TPentamino* a = p.first.window;
        TPentamino* b = p.second.window;
        QCOMPARE(a->windowTitle(), QStringLiteral("Pentamino-Licit (m-Jano:Fero-č)"));
        QVERIFY(a->Panel7()->isVisible());
        QCOMPARE(a->Label8()->text(), QStringLiteral("Jano"));
        QCOMPARE(a->Label9()->text(), QStringLiteral("Fero"));
        QCOMPARE(a->SpeedButton(7)->pos(), QPoint(72, 272));

        // Out of turn a pick does nothing.
        QTest::mouseClick(b->SpeedButton(3), Qt::LeftButton);
        QCOMPARE(b->SpeedButton(3)->pos(), QPoint(144, 236));

        QTest::mouseClick(a->SpeedButton(10), Qt::LeftButton);
        QVERIFY(p.passOn(p.first));
        QCOMPARE(p.first.client.lastMoveText(), pickText("Jano", 25, 10, 300));
        QCOMPARE(a->SpeedButton(10)->pos(), QPoint(3, 25));
        QCOMPARE(b->SpeedButton(10)->pos(), QPoint(251, 25));
        QVERIFY(b->match().MyTurn);
        // The opponent's piece cannot be taken back.
        QTest::mouseClick(b->SpeedButton(10), Qt::LeftButton);
        QCOMPARE(b->SpeedButton(10)->pos(), QPoint(251, 25));

        QVERIFY(pickAll(p, {0, 6, 1, 2, 3, 4, 5, 7, 8}));
        QVERIFY(a->rules().selectionPhase() && a->Panel7()->isVisible());
        // The eleventh pick: the first side's sixth, at the bottom of its column.
        QTest::mouseClick(a->SpeedButton(9), Qt::LeftButton);
        QVERIFY(p.passOn(p.first));
        QCOMPARE(p.first.client.lastMoveText(), pickText("Jano", 210, 9, 300));
        // The piece left in the heap is the second side's, at the bottom of its column on both screens.
        QCOMPARE(a->SpeedButton(11)->pos(), QPoint(251, 210));
        QCOMPARE(b->SpeedButton(11)->pos(), QPoint(3, 210));
        for (TPentamino* w : {a, b}) {
            QVERIFY(!w->rules().selectionPhase());
            QVERIFY(!w->Panel7()->isVisible());
            QCOMPARE(w->match().PieceCount, quint8(0));
        }
        for (int piece : {10, 6, 2, 4, 7, 9}) {
            QVERIFY(a->rules().isOwn(piece));
            QVERIFY(b->rules().isOpponents(piece));
        }
        // The second side places first, with its first piece chosen for it.
        QVERIFY(b->match().MyTurn && !a->match().MyTurn);
        QCOMPARE(b->match().MovePiece, quint8(0));
        QVERIFY(b->SpeedButton(0)->isChecked());
        clickCell(p.second, 0, 0);
        QVERIFY(p.passOn(p.second));
        QCOMPARE(p.second.client.lastMoveText(), moveText("Fero", 0, 0, 0, 300));
        for (TPentamino* w : {a, b}) {
            for (int r = 0; r < 5; ++r)
                QCOMPARE(w->rules().codeAt(0, r), quint8(5));
            QVERIFY(!w->SpeedButton(0)->isVisible());
        }
        // The first side's first placeable piece is now its own choice.
        QVERIFY(a->match().MyTurn);
        QCOMPARE(a->match().MovePiece, quint8(2));
        // A piece of the other side cannot be chosen.
        QTest::mouseClick(a->SpeedButton(1), Qt::LeftButton);
        QCOMPARE(a->match().MovePiece, quint8(2));
        QTest::mouseClick(a->SpeedButton(6), Qt::LeftButton);
        QCOMPARE(a->match().MovePiece, quint8(6));
    }

    void previewFollowsTheMouseAndTurns()
    {
        Players p;
        QVERIFY(startPentamino(p, 3));
        TPentamino* a = p.first.window;
        QCOMPARE(a->match().MovePiece, quint8(0));
        hover(p.first, 2, 1);
        QCOMPARE(previewSquares(a->rules()), 5);
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(a->rules().codeAt(2, r), quint8(128));
        // Wheel up turns forwards, down and the right button backwards; the preview follows.
        wheel(p.first, 120);
        QCOMPARE(a->match().MovePiece, quint8(16));
        QCOMPARE(a->rules().codeAt(6, 1), quint8(128));
        QCOMPARE(a->rules().codeAt(2, 5), quint8(0));
        wheel(p.first, -120);
        QCOMPARE(a->match().MovePiece, quint8(0));
        clickCell(p.first, 2, 1, Qt::RightButton);
        QCOMPARE(a->match().MovePiece, quint8(112));
        QVERIFY(p.first.client.sendAll());
        QCOMPARE(p.first.client.sentCount(Msg::Matboj), 0);
        // Another piece from the heap replaces the preview.
        QTest::mouseClick(a->SpeedButton(10), Qt::LeftButton);
        QCOMPARE(a->match().MovePiece, quint8(112 + 10));
        QCOMPARE(previewSquares(a->rules()), 5);
        // Off the board the preview shows only its squares on the board.
        hover(p.first, 7, 7);
        QVERIFY(previewSquares(a->rules()) < 5);
        // Leaving the board takes it away.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(a->planeView(0), &leave);
        QCOMPARE(previewSquares(a->rules()), 0);
        // The opponent sees no preview while waiting.
        hover(p.second, 3, 3);
        QCOMPARE(previewSquares(p.second.window->rules()), 0);
        // A click places the piece as previewed and sends it.
        hover(p.first, 3, 3);
        clickCell(p.first, 3, 3);
        QVERIFY(p.passOn(p.first));
        QCOMPARE(p.first.client.lastMoveText(), moveText("Jano", 3, 3, 122, 120));
        QCOMPARE(previewSquares(a->rules()), 0);
        QVERIFY(a->rules().board().sameCells(p.second.window->rules().board()));
        QCOMPARE(p.second.window->rules().codeAt(3, 3), quint8(5));
    }

    void drawnPiecesOfRandom()
    {
        Players p;
        QVERIFY(startPentamino(p, 4));
        TPentamino* a = p.first.window;
        TPentamino* b = p.second.window;
        // The first side drew its own first piece at the start and told the other side.
        QVERIFY(p.passOn(p.first));
        const int first = a->rules().drawnPiece();
        QVERIFY(first >= 0);
        QCOMPARE(p.first.client.lastMoveText(), drawnText("Jano", first));
        QCOMPARE(b->match().MovePiece, quint8(first));
        QVERIFY(a->SpeedButton(first)->isEnabled());
        QVERIFY(b->SpeedButton(first)->isEnabled());
        for (int piece = 0; piece < 12; ++piece)
            if (piece != first)
                QVERIFY(!a->SpeedButton(piece)->isEnabled());

        // After its move the mover draws the other side's piece; the draws are fixed here.
        const int next = first == 10 ? 11 : 10;
        a->setRandomSource([first, next](int bound) { return bound == 12 ? next : first; });
        QVERIFY(place(p, p.first, first));
        const QList<Packet> moves = p.first.client.peer.packetsOfType(Msg::Matboj);
        QCOMPARE(moves.size(), 3);
        QCOMPARE(p.first.client.lastMoveText(), drawnText("Jano", next));
        QVERIFY(b->match().MyTurn);
        QCOMPARE(b->match().MovePiece, quint8(next));
        QCOMPARE(b->rules().drawnPiece(), next);
        // Only the drawn piece may be placed.
        QVERIFY(!b->rules().mayPlace(first == 0 ? 1 : 0));
        QVERIFY(place(p, p.second, next));
        QVERIFY(a->rules().board().sameCells(b->rules().board()));
    }

    void drawnPieceThatCannotBePlacedLoses()
    {
        Players p;
        QVERIFY(startPentamino(p, 4));
        QVERIFY(p.passOn(p.first));
        TPentamino* b = p.second.window;
        // Only a cross-shaped hole is left on the second side's board; the drawn I cannot go in.
        CellGrid crowded(8, 8);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                crowded.setCell(c, r, QByteArray(1, char(5)));
        for (const QPoint cell : {QPoint(2, 2), QPoint(1, 3), QPoint(2, 3), QPoint(3, 3), QPoint(2, 4)})
            crowded.clearCell(cell.x(), cell.y());
        b->rules() = PentaminoRules(PentaminoRules::Random, crowded);
        b->match().MyTurn = true;
        QVERIFY(p.second.client.deliverMove(Players::kMatch, drawnText("Jano", 0)));
        QVERIFY(b->match().GameOver);
        QVERIFY(p.second.client.prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(p.second.client.sendAll());
        QVERIFY(p.second.client.peer.waitForType(Msg::KoniecMatboj));
        QCOMPARE(Players::ends(p.second),
                 QList<QByteArray>{zorvan::test::lossPayload(Players::kMatch, GameKind::Pentamino)});
    }

    void refusedPlacementsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("off the board") << moveText("Fero", 6, 6, 1, 100);
        QTest::newRow("over a placed piece") << moveText("Fero", 2, 1, 1, 100);
        QTest::newRow("piece already placed") << moveText("Fero", 4, 0, 0, 100);
        QTest::newRow("no such piece") << moveText("Fero", 4, 0, 13, 100);
        QTest::newRow("the other side's piece") << moveText("Fero", 4, 0, 4, 100);
        QTest::newRow("pick after the selection") << pickText("Fero", 25, 1, 100);
    }

    void refusedPlacementsChangeNothing()
    {
        QFETCH(QByteArray, text);
        Players p;
        QVERIFY(startPentamino(p, 1));
        QVERIFY(pickAll(p, {10, 0, 6, 1, 2, 3, 4, 5, 7, 8, 9}));
        clickCell(p.second, 0, 0); // Fero's I down the first column
        QVERIFY(p.passOn(p.second));
        // Jano lays his piece 2; then Fero's received placements are tried.
        QVERIFY(place(p, p.first, 2));
        TPentamino* a = p.first.window;
        const CellGrid before = a->rules().board();
        QVERIFY(p.first.client.deliverMove(Players::kMatch, text));
        QVERIFY(a->rules().board() == before);
        QVERIFY(!a->match().GameOver);
    }

    void wholeMatchOfTheHeap()
    {
        Players p;
        QVERIFY(startPentamino(p, 3));
        for (int moves = 0; moves < 12 && !p.first.window->match().GameOver; ++moves) {
            Seat* s = p.toMove();
            QVERIFY(s);
            QVERIFY(place(p, *s, s->window->match().MovePiece % 16));
            QVERIFY(p.first.window->rules().board().sameCells(p.second.window->rules().board()));
        }
        QVERIFY(p.first.window->match().GameOver && p.second.window->match().GameOver);
        // Moves alternate from the first side; whoever placed the last piece has won.
        const int placed = p.first.window->rules().PieceCount();
        Seat& won = placed % 2 == 1 ? p.first : p.second;
        Seat& lost = placed % 2 == 1 ? p.second : p.first;
        QVERIFY(won.client.prompts.wasShown(QStringLiteral("Tento súboj si vyhral")));
        QVERIFY(lost.client.prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(won.client.sendAll() && lost.client.sendAll());
        QVERIFY(lost.client.peer.waitForType(Msg::KoniecMatboj));
        QCOMPARE(Players::ends(lost),
                 QList<QByteArray>{zorvan::test::lossPayload(Players::kMatch, GameKind::Pentamino)});
        QVERIFY(Players::ends(won).isEmpty());
        // Both records, picks and placements, replay to the board the match ended on.
        zorvan::test::checkRecordReplays(won.client.ctx(), won.window, MatchRecord::Result::Won);
        zorvan::test::checkRecordReplays(lost.client.ctx(), lost.window, MatchRecord::Result::Lost);
    }

    void clocks_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("allowance");
        QTest::addColumn<bool>("refill");
        QTest::newRow("Licit") << 1 << 300 << true;
        QTest::newRow("Blesk") << 2 << 150 << false;
        QTest::newRow("Klasik") << 3 << 120 << false;
        QTest::newRow("Random") << 4 << 120 << false;
    }

    void clocks()
    {
        QFETCH(int, variant);
        QFETCH(int, allowance);
        QFETCH(bool, refill);
        Players p;
        QVERIFY(startPentamino(p, quint8(variant)));
        QCOMPARE(p.first.window->SetupClock(), refill);
        QCOMPARE(int(p.first.window->match().Allowance), allowance);
        QCOMPARE(p.first.window->match().Clock[0], allowance);
    }

    void screenshots()
    {
        QVERIFY2(!zorvan::test::screenshotFolder().isEmpty(), "scripts/screenshots names the folder");
        Players picking;
        QVERIFY(startPentamino(picking, 1));
        QVERIFY(pickAll(picking, {10, 0, 6, 1, 2}));
        QVERIFY(zorvan::test::screenshot(picking.second.window, QStringLiteral("pentamino_selection.png")));
        Players playing;
        QVERIFY(startPentamino(playing, 3));
        for (int i = 0; i < 4; ++i) {
            Seat* s = playing.toMove();
            QVERIFY(s);
            QVERIFY(place(playing, *s, s->window->match().MovePiece % 16));
        }
        Seat* s = playing.toMove();
        QVERIFY(s);
        QTest::mouseClick(s->window->SpeedButton(s->window->match().MovePiece % 16), Qt::LeftButton);
        hover(*s, 4, 2);
        QVERIFY(zorvan::test::screenshot(s->window, QStringLiteral("pentamino_preview.png")));
    }
};

ZORVAN_TEST_MAIN(TestPentaminoWindow)
#include "tst_pentamino_window.moc"
