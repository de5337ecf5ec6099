// Zezurudo without a window: steering, the edges, the guards, the food, the score and the one
// result per game, on fixed draws and a step clock the test moves.

#include "contests/zezurudo/zezurudo_game.h"

#include <QtTest>

using namespace zorvan::zezurudo;

namespace {

struct Play
{
    QList<qint32> results;
    Game game;
    qint64 now = 0;
    explicit Play(int variant, Random random = {}) : game(variant, std::move(random))
    {
        game.finished = [this](qint32 score) { results.append(score); };
        game.start(now);
    }
    // Food far from everything, so nothing is eaten by accident.
    void quietFood(QList<Food> extra = {})
    {
        extra.append(Food{QPoint(240, 120), kGoodPicture});
        game.setFood(extra);
    }
    void steps(int n)
    {
        for (int i = 0; i < n && game.running(); ++i)
            game.step();
    }
};

} // namespace

class TstZezurudoCore : public QObject
{
    Q_OBJECT
private slots:
    void opposingKeys();
    void edges();
    void startPlacesEverything_data();
    void startPlacesEverything();
    void noGuardsInVariantThree();
    void wormyAppleCosts();
    void winningSendsScoreOnce();
    void caughtSendsZeroOnce();
    void guardsChaseAndAvoidEachOther();
    void stepClock();
};

void TstZezurudoCore::opposingKeys()
{
    Play p(1);
    p.game.keyDown(Game::Arrow::Left);
    QCOMPARE(p.game.dirX(), -1);
    p.game.keyDown(Game::Arrow::Right);
    QCOMPARE(p.game.dirX(), 0);
    p.game.keyUp(Game::Arrow::Right);
    QCOMPARE(p.game.dirX(), -1);
    p.game.keyUp(Game::Arrow::Left);
    QCOMPARE(p.game.dirX(), 0);
    p.game.keyDown(Game::Arrow::Down);
    p.game.keyDown(Game::Arrow::Up);
    QCOMPARE(p.game.dirY(), 0);
    p.game.keyUp(Game::Arrow::Down);
    QCOMPARE(p.game.dirY(), -1);

    // Held together the creature stays put across the axis.
    Play q(3);
    q.quietFood();
    q.game.place(QPoint(200, 200));
    q.game.keyDown(Game::Arrow::Left);
    q.game.keyDown(Game::Arrow::Right);
    q.steps(20);
    QCOMPARE(q.game.creature(), QPoint(200, 200));
    q.game.keyUp(Game::Arrow::Right);
    q.steps(20);
    QCOMPARE(q.game.creature(), QPoint(190, 200)); // player moves every second step
}

void TstZezurudoCore::edges()
{
    Play p(3);
    p.quietFood();
    p.game.place(QPoint(0, 100));
    p.game.keyDown(Game::Arrow::Left);
    p.game.keyDown(Game::Arrow::Down);
    p.steps(10);
    QCOMPARE(p.game.creature(), QPoint(0, 105));
    // The far corner: neither axis leaves the field.
    p.game.place(QPoint(kWidth - kSprite, kHeight - kSprite));
    p.game.keyUp(Game::Arrow::Left);
    p.game.keyDown(Game::Arrow::Right);
    p.steps(10);
    QCOMPARE(p.game.creature(), QPoint(kWidth - kSprite, kHeight - kSprite));
}

void TstZezurudoCore::startPlacesEverything_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("apples");
    QTest::newRow("Klasik") << 1 << 10;
    QTest::newRow("Blesk") << 2 << 0;
    QTest::newRow("Sucháč") << 3 << 10;
}

void TstZezurudoCore::startPlacesEverything()
{
    QFETCH(int, variant);
    QFETCH(int, apples);
    Play p(variant);
    QCOMPARE(p.game.creature(), QPoint(4, 376));
    QCOMPARE(p.game.guard(0), QPoint(4, 4));
    QCOMPARE(p.game.guard(1), QPoint(428, 4));
    QCOMPARE(p.game.guard(2), QPoint(428, 376));
    QCOMPARE(p.game.goodFoodLeft(), kGoodFood);
    QCOMPARE(p.game.food().size(), kGoodFood + apples);
    QList<QPoint> taken{p.game.creature(), p.game.guard(0), p.game.guard(1), p.game.guard(2), kButton.topLeft()};
    for (const Food& f : p.game.food()) {
        QVERIFY(f.at.x() >= 0 && f.at.x() <= kWidth - 17);
        QVERIFY(f.at.y() >= 0 && f.at.y() <= kHeight - 17);
        for (const QPoint& t : taken)
            QVERIFY2(qAbs(t.x() - f.at.x()) >= kSprite || qAbs(t.y() - f.at.y()) >= kSprite, "food too close");
        taken << f.at;
    }
    // A draw that lands too close is drawn again.
    QList<int> draws{10, 10, 300, 200};
    Game g(variant, [&draws](int n) { return draws.isEmpty() ? n - 1 : draws.takeFirst(); });
    g.start(0);
    QCOMPARE(g.food().first().at, QPoint(300, 200));
}

void TstZezurudoCore::noGuardsInVariantThree()
{
    int draws = 0;
    Play p(3, [&draws](int n) {
        ++draws;
        return int(QRandomGenerator::global()->bounded(n));
    });
    QCOMPARE(p.game.guardCount(), 0);
    const int afterStart = draws;
    p.quietFood();
    p.steps(3000);
    QVERIFY(p.game.running());
    QCOMPARE(p.game.guard(0), QPoint(4, 4));
    QCOMPARE(p.game.guard(2), QPoint(428, 376));
    QCOMPARE(draws, afterStart); // no guard ever chose a mode
}

void TstZezurudoCore::wormyAppleCosts()
{
    Play p(3);
    p.quietFood({Food{QPoint(37, 380), kWormyPicture}});
    p.game.keyDown(Game::Arrow::Right);
    p.steps(2); // one pixel: the creature's right edge reaches 37 and touches nothing yet
    QCOMPARE(p.game.food().size(), 2);
    QCOMPARE(p.game.score(), 14);
    p.steps(2);
    QCOMPARE(p.game.food().size(), 1);
    QCOMPARE(p.game.score(), 28 + kApplePenalty);
    QCOMPARE(p.game.caption(), QStringLiteral("Zezurudo-Sucháč 0.021"));
    p.game.step();
    QCOMPARE(p.game.caption(), QStringLiteral("Zezurudo-Sucháč 5.028"));
    QVERIFY(p.results.isEmpty());
}

void TstZezurudoCore::winningSendsScoreOnce()
{
    Play p(3);
    p.game.setFood({Food{QPoint(40, 380), kGoodPicture}, Food{QPoint(200, 100), kWormyPicture}});
    p.game.keyDown(Game::Arrow::Right);
    p.steps(100);
    QCOMPARE(p.game.state(), Game::State::Won);
    QCOMPARE(p.game.buttonText(), QStringLiteral("Dáme ďalšiu porciu?"));
    QCOMPARE(p.results, QList<qint32>{p.game.score()});
    QCOMPARE(p.game.score(), 7 * p.game.stepCounter());
    p.game.step();
    p.game.advance(100000);
    QCOMPARE(p.results.size(), 1);
    // Cleared, then a new game: a new result.
    p.game.clear();
    QCOMPARE(p.game.state(), Game::State::Idle);
    QVERIFY(p.game.food().isEmpty());
    p.game.start(0);
    QVERIFY(p.game.running());
}

void TstZezurudoCore::caughtSendsZeroOnce()
{
    Play p(1, [](int) { return 0; });
    p.quietFood();
    p.game.place(QPoint(40, 10));
    p.steps(3); // the first guard steps right, to 5 of 40: not yet
    QVERIFY(p.game.running());
    p.game.place(QPoint(34, 4)); // 28 pixels from the first guard after its next step
    p.steps(3);
    QCOMPARE(p.game.state(), Game::State::Caught);
    QCOMPARE(p.game.buttonText(), QStringLiteral("Mám ťa,ty všiváku !!!"));
    QCOMPARE(p.results, QList<qint32>{0});
    p.steps(30);
    QCOMPARE(p.results.size(), 1);
}

void TstZezurudoCore::guardsChaseAndAvoidEachOther()
{
    // Mode 0 prefers the row: a guard on another row moves across first.
    Play p(1, [](int) { return 0; });
    p.quietFood();
    p.game.place(QPoint(200, 300));
    p.steps(3);
    QCOMPARE(p.game.guard(0), QPoint(5, 4));
    QCOMPARE(p.game.guard(1), QPoint(427, 4));
    // Mode 1 prefers the column.
    Play q(1, [](int) { return 1; });
    q.quietFood();
    q.game.place(QPoint(200, 300));
    q.steps(3);
    QCOMPARE(q.game.guard(0), QPoint(4, 5));
    // Mode 2 goes diagonally.
    Play d(1, [](int) { return 2; });
    d.quietFood();
    d.game.place(QPoint(200, 300));
    d.steps(3);
    QCOMPARE(d.game.guard(0), QPoint(5, 5));
    // A guard whose sideways step would touch another guard steps along the column instead.
    Play b(1, [](int) { return 0; });
    b.quietFood();
    b.game.place(QPoint(300, 200));
    b.game.placeGuard(0, QPoint(100, 100));
    b.game.placeGuard(1, QPoint(133, 100));
    b.game.placeGuard(2, QPoint(400, 380));
    b.steps(3);
    QCOMPARE(b.game.guard(0), QPoint(100, 101));
    // A mode lasts ten moves.
    int calls = 0;
    Play m(1, [&calls](int) { return ++calls, 1; });
    m.quietFood();
    m.game.place(QPoint(200, 300));
    const int before = calls;
    m.steps(3 * 10);
    QCOMPARE(calls - before, 3);
    m.steps(3);
    QCOMPARE(calls - before, 6);
}

void TstZezurudoCore::stepClock()
{
    Game g(1);
    g.start(1000);
    QCOMPARE(g.advance(1007), 0);
    QCOMPARE(g.advance(1008), 1);
    QCOMPARE(g.advance(1080), 9); // a late frame catches up
    QCOMPARE(g.stepCounter(), 10);
    QCOMPARE(g.score(), 80);
    // A long stall is skipped, not played out.
    QCOMPARE(g.advance(60000, 50), 50);
    QCOMPARE(g.advance(60007), 0);
    QCOMPARE(g.advance(60008), 1);
    QCOMPARE(variantInfo(2).stepMs, 2);
    QCOMPARE(variantInfo(3).stepMs, 7);
}

QTEST_GUILESS_MAIN(TstZezurudoCore)
#include "tst_zezurudo_core.moc"
