// Two klobásky windows play over real bytes, each client against its own test server peer: the
// three clicks of one sausage and their undo, the move byte on the wire, a whole match to the
// last sausage, and received sausages the rules refuse.

#include "games/framework/board_view.h"
#include "common/kinds.h"
#include "games/klobasky/klobasky_install.h"
#include "games/klobasky/t_klobasky.h"
#include "tests/games/reversi/two_players.h"
#include "tests/support/screenshots.h"
#include "tests/support/record_check.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

using namespace zorvan;
using zorvan::test::moveText;
using Players = zorvan::test::TwoPlayers<TKlobasky>;
using Seat = zorvan::test::Seat<TKlobasky>;

namespace {

using Dots = QList<QPoint>;

bool startKlobasky(Players& p, quint8 variant = 1)
{
    // Variant 1 is the Klasik match named in the window title; klobasky::install is run on each
    // client context.
    return p.start(GameKind::Klobasky, variant, [](ClientContext& c) { klobasky::install(c); });
}

void click(Seat& s, QPoint dot)
{
    // Clicks go to plane view 0 at the centre of the cell's rectangle, so they reach the window
    // the way a mouse click would.
    BoardView* view = s.window->planeView(0);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(dot.x(), dot.y()).center());
}

quint8 code(QPoint p)
{
    return KlobaskyRules::DotCode(p.x(), p.y());
}

// The first sausage the rules allow, searched from the top-left dot.
std::optional<Dots> firstSausage(const KlobaskyRules& rules)
{
    // A row-major scan returns the same sausage for the same board, so both runs of a test pick
    // identical moves.
    for (int r = 0; r < KlobaskyRules::kRows; ++r)
        for (int c = 0; c < KlobaskyRules::kColumns; ++c) {
            if (!rules.isFreeDot(c, r))
                continue;
            for (const auto& d1 : KlobaskyRules::kNeighbours) {
                const QPoint second(c + d1[0], r + d1[1]);
                // The second dot must be free and reachable from the first by an allowed link.
                if (!rules.isFreeDot(second.x(), second.y()) ||
                    !rules.LinkAllowed(second.x(), second.y(), KlobaskyRules::DotCode(c, r)))
                    continue;
                for (const auto& d2 : KlobaskyRules::kNeighbours) {
                    const QPoint third = second + QPoint(d2[0], d2[1]);
                    // The first dot is still free on the board, so without third != first a step
                    // from the second could lead straight back to it.
                    if (third != QPoint(c, r) && rules.isFreeDot(third.x(), third.y()) &&
                        rules.LinkAllowed(third.x(), third.y(), code(second)))
                        return Dots{{c, r}, second, third};
                }
            }
        }
    return std::nullopt;
}

// Each side in turn makes the first sausage it finds, until the match ends or `count` are made.
bool play(Players& p, int count)
{
    // GameOver is read from the first window; the loop also stops after count sausages.
    for (int i = 0; i < count && !p.first.window->match().GameOver; ++i) {
        Seat* s = p.toMove();
        // A missing side to move counts as failure.
        if (!s)
            return false;
        // Each side searches its own window's rules, which must agree after every relayed move.
        const std::optional<Dots> sausage = firstSausage(s->window->rules());
        if (!sausage)
            return false;
        for (const QPoint& d : *sausage)
            click(*s, d);
        // passOn carries the side's bytes to the other client; a relay failure stops play.
        if (!p.passOn(*s))
            return false;
        const quint8 byte =
            KlobaskyRules::MoveByte(code((*sausage)[0]), code((*sausage)[1]), code((*sausage)[2]));
        // The sent move must name the third dot, carry the byte built from all three dots, and
        // 180.
        if (s->client.lastMoveText() != moveText(s->nick, (*sausage)[2].x(), (*sausage)[2].y(), byte, 180))
            return false;
        // After each sausage both windows must hold the same cells.
        if (!p.first.window->rules().board().sameCells(p.second.window->rules().board()))
            return false;
    }
    return true;
}

} // namespace

class TestKlobaskyWindow : public QObject
{
    Q_OBJECT

private slots:
    // Keeps QApplication from quitting when a test closes its last window, so later tests still
    // run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void threeClicksMakeOneMove()
    {
        Players p;
        QVERIFY(startKlobasky(p));
        TKlobasky* w = p.first.window;
        QCOMPARE(w->windowTitle(), QStringLiteral("Klobásky-Klasik (Jano:Fero)"));
        QCOMPARE(w->Label1()->text(), QStringLiteral(":Jano"));
        // Nine columns by seven rows of 32-pixel cells, plus one pixel each way.
        QCOMPARE(w->planeView(0)->sizeHint(), QSize(9 * 32 + 1, 7 * 32 + 1));

        // Select, undo the first, select again; a cell without a dot does nothing.
        click(p.first, {2, 2});
        QCOMPARE(w->rules().FirstDot(), code({2, 2}));
        click(p.first, {2, 2});
        // Clicking the first dot again unselects it.
        QCOMPARE(w->rules().FirstDot(), KlobaskyRules::kNoDot);
        click(p.first, {3, 2});
        // (3, 2) is not a dot, so the click leaves the empty selection as it was.
        QCOMPARE(w->rules().FirstDot(), KlobaskyRules::kNoDot);
        click(p.first, {2, 2});
        click(p.first, {3, 3});
        QCOMPARE(w->rules().SecondDot(), code({3, 3}));
        click(p.first, {3, 3}); // drops only the second
        QCOMPARE(w->rules().FirstDot(), code({2, 2}));
        QCOMPARE(w->rules().SecondDot(), KlobaskyRules::kNoDot);
        click(p.first, {3, 3});
        click(p.first, {1, 1}); // next to the first, not to the second: ignored
        QCOMPARE(w->rules().SecondDot(), code({3, 3}));
        // sendAll flushes pending output; no move message may have gone out before the third
        // click.
        QVERIFY(p.first.client.sendAll());
        QCOMPARE(p.first.client.sentCount(Msg::Matboj), 0);

        click(p.first, {5, 3});
        // passOn delivers the finished move to the second window.
        QVERIFY(p.passOn(p.first));
        // Third dot (5, 3); back to the second is left (3), from there up-left (3, 3).
        QCOMPARE(p.first.client.lastMoveText(), moveText("Jano", 5, 3, 0xF3, 180));
        for (Seat* s : {&p.first, &p.second}) {
            QCOMPARE(s->window->rules().board().cell(2, 2), QByteArray("0"));
            QCOMPARE(s->window->rules().board().cell(3, 3), QByteArray("1"));
            QCOMPARE(s->window->rules().board().cell(5, 3), QByteArray("2"));
        }
        // The turn passes to the second side.
        QVERIFY(!p.first.window->match().MyTurn);
        QVERIFY(p.second.window->match().MyTurn);
        QCOMPARE(p.second.window->match().Clock[1], 180);
    }

    void wholeMatchToTheLastSausage()
    {
        Players p;
        QVERIFY(startKlobasky(p));
        // 32 dots hold at most 10 sausages, so 20 is only a cap; play ends at GameOver.
        QVERIFY(play(p, 20));
        QVERIFY(p.first.window->match().GameOver);
        QVERIFY(p.second.window->match().GameOver);
        // The match ended because no sausage was left, not because a move failed.
        QVERIFY(!p.first.window->rules().AnySausagePossible());
        // Sausages alternate from the first side: an odd count is the first side's last one.
        const int made = p.first.window->rules().SausageBase() / 3;
        Seat& won = made % 2 == 1 ? p.first : p.second;
        Seat& lost = made % 2 == 1 ? p.second : p.first;
        QVERIFY(won.client.prompts.wasShown(QStringLiteral("Tento súboj si vyhral")));
        QVERIFY(lost.client.prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(won.client.sendAll() && lost.client.sendAll());
        // Only the losing side's server peer gets KoniecMatboj with the loss payload; the winner
        // sends no end message.
        QVERIFY(lost.client.peer.waitForType(Msg::KoniecMatboj));
        QCOMPARE(Players::ends(lost),
                 QList<QByteArray>{zorvan::test::lossPayload(Players::kMatch, GameKind::Klobasky)});
        QVERIFY(Players::ends(won).isEmpty());
        // Both saved records must replay to their recorded result.
        zorvan::test::checkRecordReplays(won.client.ctx(), won.window, MatchRecord::Result::Won);
        zorvan::test::checkRecordReplays(lost.client.ctx(), lost.window, MatchRecord::Result::Lost);
    }

    void refusedSausagesChangeNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("byte");
        // On the board: (2, 2)-(3, 3)-(5, 3), straight through (4, 3).
        QTest::newRow("crosses the straight part")
            << 4 << 4 << int(KlobaskyRules::MoveByte(code({6, 4}), code({4, 2}), code({4, 4})));
        QTest::newRow("shares a dot")
            << 6 << 4 << int(KlobaskyRules::MoveByte(code({4, 4}), code({5, 3}), code({6, 4})));
        QTest::newRow("code 2") << 4 << 4 << 0x02;
        QTest::newRow("no step") << 4 << 4 << 0x00;
        // From (0, 0), 0x33 leads off the lattice, as in the rules test.
        QTest::newRow("off the lattice") << 0 << 0 << 0x33;
        // (1, 0) is a cell without a dot.
        QTest::newRow("not a dot") << 1 << 0 << 0x11;
    }

    void refusedSausagesChangeNothing()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, byte);
        Players p;
        QVERIFY(startKlobasky(p));
        click(p.first, {2, 2});
        click(p.first, {3, 3});
        click(p.first, {5, 3});
        QVERIFY(p.passOn(p.first));
        TKlobasky* w = p.first.window;
        const CellGrid before = w->rules().board();
        // The bad move arrives as if sent by Fero.
        QVERIFY(p.first.client.deliverMove(Players::kMatch, moveText("Fero", column, row, byte, 170)));
        // The window must drop the refused move, keeping board, sausage count and match state as
        // before.
        QVERIFY(w->rules().board() == before);
        QCOMPARE(w->rules().SausageBase(), 3);
        QVERIFY(!w->match().GameOver);
    }

    void blitzClock()
    {
        Players p;
        // Variant 2 is the blitz match, named Blesk in the title.
        QVERIFY(startKlobasky(p, 2));
        QCOMPARE(p.first.window->windowTitle(), QStringLiteral("Klobásky-Blesk (Jano:Fero)"));
        QCOMPARE(int(p.first.window->match().Allowance), 30);
        QVERIFY(!p.first.window->SetupClock());
        QCOMPARE(TKlobasky::Rules().title(2), QStringLiteral("Bleskové Klobásky"));
        // Only variants 1 and 2 exist; 3 is refused.
        QVERIFY(!TKlobasky::Rules().exists(3));
    }

    void screenshot()
    {
        // Fails up front unless a screenshot folder is named.
        QVERIFY2(!zorvan::test::screenshotFolder().isEmpty(), "scripts/screenshots names the folder");
        Players p;
        QVERIFY(startKlobasky(p));
        // Five sausages give the picture a partly filled board.
        QVERIFY(play(p, 5));
        Seat* s = p.toMove();
        QVERIFY(s);
        const std::optional<Dots> next = firstSausage(s->window->rules());
        QVERIFY(next);
        click(*s, (*next)[0]); // one dot chosen for the next sausage
        QVERIFY(zorvan::test::screenshot(s->window, QStringLiteral("klobasky.png")));
    }
};

ZORVAN_TEST_MAIN(TestKlobaskyWindow)
#include "tst_klobasky_window.moc"
