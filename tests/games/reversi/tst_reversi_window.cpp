// Two reversi windows play over real bytes, each client against its own test server peer: whole
// matches to the end with the right side reporting, the tie rule, received moves the rules refuse,
// the board sizes and clocks of the variants.

#include "games/framework/board_view.h"
#include "common/kinds.h"
#include "games/reversi/reversi_install.h"
#include "games/reversi/t_reversi.h"
#include "tests/games/reversi/two_players.h"
#include "tests/support/test_files.h"
#include "tests/support/screenshots.h"
#include "tests/support/record_check.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

using namespace zorvan;
using zorvan::test::boardOf;
using zorvan::test::moveText;
using Players = zorvan::test::TwoPlayers<TReversi>;
using Seat = zorvan::test::Seat<TReversi>;

namespace {

// Each client registers reversi through the installer before its match window is created; the
// result is false if either seat fails to log in or to open its window.
bool startReversi(Players& p, quint8 variant)
{
    return p.start(GameKind::Reversi, variant, [](ClientContext& c) { reversi::install(c); });
}

// The first cell, row by row, where the side to move may place a stone.
std::optional<QPoint> firstLegal(const TReversi* w)
{
    // Rows are scanned in the outer loop and columns in the inner one, so the choice is fixed for
    // a given board and side; nullopt means the side to move has no legal cell.
    const CellGrid& b = w->rules().board();
    for (int r = 0; r < b.rowCount(); ++r)
        for (int c = 0; c < b.columnCount(); ++c)
            if (w->rules().CanMove(c, r, w->mover()))
                return QPoint(c, r);
    return std::nullopt;
}

// Clicks the centre of the cell's rectangle in the view of plane 0, so the move takes the same
// mouse path as a player's.
void click(Seat& s, QPoint cell)
{
    BoardView* view = s.window->planeView(0);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(cell.x(), cell.y()).center());
}

// Plays the first legal cell for whoever is to move until the match ends or `moves` are made.
bool play(Players& p, int moves)
{
    // Stops when the first window reports the match over or after `moves` moves; the caller checks
    // GameOver itself when the whole match is wanted.
    for (int i = 0; i < moves && !p.first.window->match().GameOver; ++i) {
        // A null seat means the two windows disagree about whose turn it is, which counts as a
        // failure.
        Seat* s = p.toMove();
        if (!s)
            return false;
        const std::optional<QPoint> cell = firstLegal(s->window);
        if (!cell)
            return false;
        // The count taken before the click lets the check below require exactly one new Matboj
        // packet for the move.
        const int sent = s->client.sentCount(Msg::Matboj);
        click(*s, *cell);
        if (!p.passOn(*s) || s->client.sentCount(Msg::Matboj) != sent + 1)
            return false;
        // The move text carries the mover's nick, the cell, piece byte 0 and a clock value of 300,
        // the allowance of the variants this helper is used with.
        if (s->client.lastMoveText() != moveText(s->nick, cell->x(), cell->y(), 0, 300))
            return false;
        // After every passed-on move both windows must hold the same cells, so one client's rules
        // never drift from the other's.
        if (!p.first.window->rules().board().sameCells(p.second.window->rules().board()))
            return false;
    }
    return true;
}

} // namespace

class TestReversiWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void wholeMatchEndsWithTheLoserReporting_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("caption");
        QTest::newRow("6x6") << 3 << QStringLiteral("Reversi-6x6 (m-Jano:Fero-č)");
        QTest::newRow("Klasik") << 1 << QStringLiteral("Reversi-Klasik (m-Jano:Fero-č)");
    }

    void wholeMatchEndsWithTheLoserReporting()
    {
        QFETCH(int, variant);
        QFETCH(QString, caption);
        Players p;
        QVERIFY(startReversi(p, quint8(variant)));
        QCOMPARE(p.first.window->windowTitle(), caption);
        QCOMPARE(p.second.window->windowTitle(), caption);
        QCOMPARE(p.first.window->Stav()->text(), QStringLiteral("2:2"));
        // 200 moves is more than an 8 x 8 board can take (60 empty cells at the start), so the
        // loop ends on GameOver unless a step fails.
        QVERIFY(play(p, 200));
        QVERIFY(p.first.window->match().GameOver);
        QVERIFY(p.second.window->match().GameOver);
        QCOMPARE(p.first.window->Stav()->text(), p.second.window->Stav()->text());

        // Side 1 of WinnerSide is the first seat here, so the winner's and loser's seats follow
        // from the first window's score.
        const int winner = ReversiRules::WinnerSide(p.first.window->rules().score());
        Seat& won = winner == 1 ? p.first : p.second;
        Seat& lost = winner == 1 ? p.second : p.first;
        QVERIFY(won.client.prompts.wasShown(QStringLiteral("Tento súboj si vyhral")));
        QVERIFY(lost.client.prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(won.client.sendAll() && lost.client.sendAll());
        QVERIFY(lost.client.peer.waitForType(Msg::KoniecMatboj));
        // Only the loser sends KoniecMatboj, holding the match number, the game kind and a zero
        // byte.
        QCOMPARE(Players::ends(lost),
                 QList<QByteArray>{zorvan::test::lossPayload(Players::kMatch, GameKind::Reversi)});
        QVERIFY(Players::ends(won).isEmpty());
        QCOMPARE(won.window->Label1()->text(), QStringLiteral("Víťazom je ") + QString::fromLatin1(won.nick));
        zorvan::test::checkRecordReplays(won.client.ctx(), won.window, MatchRecord::Result::Won);
        zorvan::test::checkRecordReplays(lost.client.ctx(), lost.window, MatchRecord::Result::Lost);
    }

    void tieGoesToTheSecondSideOnBothClients()
    {
        Players p;
        QVERIFY(startReversi(p, 3));
        const CellGrid last = boardOf({"xxxxxx", "xxxxxx", "oooooo", "ooooox", "ooooxo", "oooxx."});
        // Both windows get the same position, so the move passed on from the first is applied to
        // an identical board on the second.
        p.first.window->rules() = ReversiRules(last);
        p.second.window->rules() = ReversiRules(last);
        // 'x' at (5, 5) flips (5, 4) and fills the last cell, making 18:18, which WinnerSide gives
        // to side 0, the second seat.
        click(p.first, QPoint(5, 5));
        QVERIFY(p.passOn(p.first));
        for (Seat* s : {&p.first, &p.second}) {
            QVERIFY(s->window->match().GameOver);
            QCOMPARE(s->window->Stav()->text(), QStringLiteral("18:18"));
            QVERIFY(s->window->rules().board().isSelected(5, 5));
        }
        // The first side made the tie and lost it: its client reports.
        QVERIFY(p.first.client.prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QCOMPARE(Players::ends(p.first),
                 QList<QByteArray>{zorvan::test::lossPayload(Players::kMatch, GameKind::Reversi)});
        QVERIFY(p.second.client.prompts.wasShown(QStringLiteral("Tento súboj si vyhral")));
        QVERIFY(p.second.client.sendAll());
        QVERIFY(Players::ends(p.second).isEmpty());
    }

    void endsWhenTheNextSideIsBlocked()
    {
        // Empty cells are left, but "o" cannot answer: the match ends after x's move.
        Players p;
        QVERIFY(startReversi(p, 3));
        const CellGrid position = boardOf({".....o", "......", "......", "......", "xxxx..", "xxxo.."});
        p.first.window->rules() = ReversiRules(position);
        p.second.window->rules() = ReversiRules(position);
        // 'x' at (4, 5) flips (3, 5); the second seat's lone 'o' at (5, 0) then has no move, so
        // the first seat wins and the second reports the loss.
        click(p.first, QPoint(4, 5));
        QVERIFY(p.passOn(p.first));
        QVERIFY(p.first.window->match().GameOver);
        QVERIFY(p.first.client.prompts.wasShown(QStringLiteral("Tento súboj si vyhral")));
        QVERIFY(p.second.window->match().GameOver);
        QVERIFY(p.second.client.sendAll());
        QVERIFY(p.second.client.peer.waitForType(Msg::KoniecMatboj));
        QCOMPARE(Players::ends(p.second),
                 QList<QByteArray>{zorvan::test::lossPayload(Players::kMatch, GameKind::Reversi)});
    }

    void refusedMovesChangeNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("occupied") << 2 << 2;
        QTest::newRow("flanks nothing") << 0 << 0;
        QTest::newRow("next to own stone only") << 4 << 2;
        QTest::newRow("off the board") << 6 << 2;
        // Column 32 + 3 names a second plane, which the reversi board does not have.
        QTest::newRow("second plane") << 32 + 3 << 1;
    }

    void refusedMovesChangeNothing()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        Players p;
        QVERIFY(startReversi(p, 3));
        TReversi* w = p.second.window;
        const CellGrid before = w->rules().board();
        // The first seat's move is handed to the second window as if the server passed it on; the
        // rules must refuse it and leave the board, the 2:2 score and the match state unchanged.
        QVERIFY(p.second.client.deliverMove(Players::kMatch, moveText("Jano", column, row, 0, 250)));
        QVERIFY(w->rules().board() == before);
        QCOMPARE(w->Stav()->text(), QStringLiteral("2:2"));
        QVERIFY(!w->match().GameOver);
        // Clicks on the own board are refused the same way while it is the opponent's turn.
        click(p.second, QPoint(1, 2));
        QVERIFY(w->rules().board() == before);
    }

    void ownClickOnARefusedCellSendsNothing()
    {
        Players p;
        QVERIFY(startReversi(p, 1));
        // On the 8 x 8 start (0, 0) flanks nothing and (3, 3) is occupied, so neither click sends
        // a move or passes the turn.
        click(p.first, QPoint(0, 0));
        click(p.first, QPoint(3, 3));
        QVERIFY(p.first.client.sendAll());
        QCOMPARE(p.first.client.sentCount(Msg::Matboj), 0);
        QVERIFY(p.first.window->match().MyTurn);
        // A legal one goes out with the piece byte 0 and the own clock.
        click(p.first, QPoint(3, 2));
        QVERIFY(p.first.client.sendAll());
        QVERIFY(p.first.client.peer.waitForType(Msg::Matboj));
        QCOMPARE(p.first.client.lastMoveText(), moveText("Jano", 3, 2, 0, 300));
        // (3, 2) flanks down through 'o' at (3, 3) to 'x' at (3, 4); with the placed stone and the
        // flip, x has 4 stones and o has 1.
        QCOMPARE(p.first.window->Stav()->text(), QStringLiteral("4:1"));
        QVERIFY(!p.first.window->match().MyTurn);
    }

    // Allowance is the starting clock in the move text's units (300, or 120 for Blesk), and refill
    // is what SetupClock must return for the variant.
    void variants_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("cellSize");
        QTest::addColumn<int>("allowance");
        QTest::addColumn<bool>("refill");
        QTest::addColumn<QString>("button");
        QTest::newRow("Klasik") << 1 << 8 << 39 << 300 << true << QStringLiteral("Klasik ");
        QTest::newRow("Blesk") << 2 << 8 << 39 << 120 << false << QStringLiteral("Blesk ");
        QTest::newRow("6x6") << 3 << 6 << 52 << 300 << true << QStringLiteral("6x6 ");
        QTest::newRow("10x10") << 4 << 10 << 31 << 300 << true << QStringLiteral("10x10 ");
    }

    void variants()
    {
        QFETCH(int, variant);
        QFETCH(int, size);
        QFETCH(int, cellSize);
        QFETCH(int, allowance);
        QFETCH(bool, refill);
        QFETCH(QString, button);
        Players p;
        QVERIFY(startReversi(p, quint8(variant)));
        TReversi* w = p.first.window;
        QCOMPARE(w->rules().board().columnCount(), size);
        QCOMPARE(w->rules().board().rowCount(), size);
        QCOMPARE(w->planeView(0)->cellSize(), cellSize);
        // The view's size hint is the cell count times the cell size plus one, e.g. 6 * 52 + 1 =
        // 313 for 6x6.
        QCOMPARE(w->planeView(0)->sizeHint(), QSize(size * cellSize + 1, size * cellSize + 1));
        QCOMPARE(w->SetupClock(), refill);
        QCOMPARE(int(w->match().Allowance), allowance);
        QCOMPARE(w->match().Clock[1], allowance);
        // Button captions end with a space, and variant 5 must not exist in the rules table.
        QCOMPARE(TReversi::Rules().buttonCaption(variant), button);
        QVERIFY(!TReversi::Rules().exists(5));
    }

    // Plays a few moves on the 6x6 and 10x10 boards so the saved pictures show stones beyond the
    // start position.
    void screenshots()
    {
        QVERIFY2(!zorvan::test::screenshotFolder().isEmpty(), "scripts/screenshots names the folder");
        Players small;
        QVERIFY(startReversi(small, 3));
        QVERIFY(play(small, 9));
        QVERIFY(zorvan::test::screenshot(small.first.window, QStringLiteral("reversi_6x6.png")));
        Players large;
        QVERIFY(startReversi(large, 4));
        QVERIFY(play(large, 23));
        QVERIFY(zorvan::test::screenshot(large.second.window, QStringLiteral("reversi_10x10.png")));
    }
};

ZORVAN_TEST_MAIN(TestReversiWindow)
#include "tst_reversi_window.moc"
