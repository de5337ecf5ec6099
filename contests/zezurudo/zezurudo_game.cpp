/*
 * Runs the Zezurudo rules on a step clock. start places the creature, three guards and the food,
 * and advance turns elapsed milliseconds into calls of step. Each step adds its length to the
 * score, moves the guards every guardPeriod steps and the creature every playerPeriod steps. The
 * arrow handlers only set the direction that movePlayer reads; moveGuard ends a game as Caught,
 * movePlayer as Won, and end reports the result through finished. The random source is drawn only
 * when food is scattered and when a guard picks a new way of chasing.
 */
#include "zezurudo_game.h"

#include "common/activity_names.h"

#include <QRandomGenerator>
#include <cstdlib>

namespace zorvan::zezurudo {

namespace {

// True when a and b lie within kSprite of each other on both axes, border included; a guard may
// not step onto such a spot next to another guard.
bool overlaps(const QPoint& a, const QPoint& b)
{
    return std::abs(a.x() - b.x()) <= kSprite && std::abs(a.y() - b.y()) <= kSprite;
}

} // namespace

// The variant is clamped to 1..3, so 0 plays as 1 and 7 as 3; without a random source the global
// generator gives 0..n-1.
Game::Game(int variant, Random random)
    : m_variant(qBound(1, variant, 3)), m_info(variantInfo(m_variant)), m_random(std::move(random))
{
    if (!m_random)
        m_random = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
}

QString Game::variantName(int variant)
{
    return VariantName(10, variant);
}

QString Game::stateText(State s)
{
    switch (s) {
    case State::Won:
        return QStringLiteral("Dáme ďalšiu porciu?");
    case State::Caught:
        return QStringLiteral("Mám ťa,ty všiváku !!!");
    // Idle and Running both fall here and show "Nová hra".
    default:
        return QStringLiteral("Nová hra");
    }
}

QString Game::buttonText() const
{
    return stateText(m_state);
}

void Game::start(qint64 nowMs)
{
    // Only an idle game starts; a result must go through clear first.
    if (m_state != State::Idle)
        return;
    // Creature and guards are placed, and the food cleared, before scatter, which keeps new food
    // away from all of them.
    m_creature = QPoint(4, 376);
    m_guards = {QPoint(4, 4), QPoint(428, 4), QPoint(428, 376)};
    m_guardCounter = {0, 0, 0};
    m_state = State::Running;
    // With m_next at now, advance runs the first step once nowMs reaches now + stepMs.
    m_next = nowMs;
    m_food.clear();
    scatter(kGoodPicture, kGoodFood);
    scatter(kWormyPicture, m_info.apples);
    m_dx = 0;
    m_dy = 0;
    m_score = 0;
    m_steps = 0;
}

void Game::scatter(int picture, int count)
{
    for (int n = 0; n < count; ++n) {
        QPoint at;
        // A free spot is found within a few draws; the bound only guards a broken random source.
        for (int attempt = 0; attempt < 10000; ++attempt) {
            const int x = m_random(kWidth - 17 + 1); // x first: the order of the draws is fixed
            at = QPoint(x, m_random(kHeight - 17 + 1));
            auto near = [&at](const QPoint& p) {
                return std::abs(p.x() - at.x()) < kSprite && std::abs(p.y() - at.y()) < kSprite;
            };
            // A spot is taken when it is less than kSprite away on both axes from the creature,
            // the button's top-left corner, any guard or any earlier food.
            bool taken = near(m_creature) || near(kButton.topLeft());
            for (const QPoint& g : m_guards)
                taken = taken || near(g);
            for (const Food& f : std::as_const(m_food))
                taken = taken || near(f.at);
            if (!taken)
                break;
        }
        // If every attempt is taken, the last spot drawn is used anyway.
        m_food.append(Food{at, picture});
    }
}

void Game::clear()
{
    if (m_state == State::Running)
        return;
    m_state = State::Idle;
    m_food.clear();
    m_caption = QStringLiteral("Zezurudo");
}

void Game::keyDown(Arrow a)
{
    switch (a) {
    case Arrow::Left:
        // Opposite keys cancel: with Right held (dx 1), pressing Left gives 0; pressing Left alone
        // gives -1.
        m_dx = m_dx == 1 ? 0 : -1;
        break;
    case Arrow::Right:
        m_dx = m_dx == -1 ? 0 : 1;
        break;
    case Arrow::Up:
        m_dy = m_dy == 1 ? 0 : -1;
        break;
    case Arrow::Down:
        m_dy = m_dy == -1 ? 0 : 1;
        break;
    }
}

void Game::keyUp(Arrow a)
{
    switch (a) {
    case Arrow::Left:
        // Release undoes the press: releasing Left while moving left stops, and releasing it while
        // Left and Right cancelled (0) resumes moving right.
        m_dx = m_dx == -1 ? 0 : 1;
        break;
    case Arrow::Right:
        m_dx = m_dx == 1 ? 0 : -1;
        break;
    case Arrow::Up:
        m_dy = m_dy == -1 ? 0 : 1;
        break;
    case Arrow::Down:
        m_dy = m_dy == 1 ? 0 : -1;
        break;
    }
}

int Game::goodFoodLeft() const
{
    int n = 0;
    for (const Food& f : m_food)
        n += f.picture == kGoodPicture ? 1 : 0;
    return n;
}

int Game::advance(qint64 nowMs, int maxSteps)
{
    int done = 0;
    while (running() && nowMs >= m_next + m_info.stepMs) {
        // After maxSteps the backlog is dropped: with stepMs 10, m_next 0 and nowMs 3000, 200
        // steps bring m_next to 2000, then it jumps to 3000, so the next step is due at 3010.
        if (done == maxSteps) {
            m_next = nowMs;
            break;
        }
        step();
        ++done;
    }
    return done;
}

bool Game::step()
{
    ++m_steps;
    m_next += m_info.stepMs;
    if (!running())
        return false;
    // The caption shows the score before this step's time is added, as seconds with three
    // decimals: 12048 gives "12.048".
    m_caption = QStringLiteral("Zezurudo-") + variantName(m_variant) + QLatin1Char(' ') +
                QString::number(m_score / 1000) + QLatin1Char('.') +
                QStringLiteral("%1").arg(m_score % 1000, 3, 10, QLatin1Char('0'));
    m_score += m_info.stepMs;
    // Guards move one after another and before the creature; a catch ends the step at once.
    if (m_info.guardPeriod > 0 && m_steps % m_info.guardPeriod == 0) {
        for (int g = 0; g < m_info.guards; ++g) {
            moveGuard(g);
            if (!running())
                return false;
        }
    }
    // playerPeriod is a divisor here and must not be zero.
    if (m_steps % m_info.playerPeriod == 0)
        movePlayer();
    return running();
}

void Game::moveGuard(int g)
{
    QPoint& G = m_guards[size_t(g)];
    auto blocked = [this, g](const QPoint& at) {
        for (int o = 0; o < m_info.guards; ++o)
            if (o != g && overlaps(at, m_guards[size_t(o)]))
                return true;
        return false;
    };
    int& counter = m_guardCounter[size_t(g)];
    int mode;
    // A mode lasts ten moves: drawing 2 sets the counter to 29, the next nine moves read 29/10 = 2
    // while it counts down to 20, and there a new mode is drawn.
    if (counter % 10 != 0) {
        mode = counter / 10;
        --counter;
    } else {
        mode = qBound(0, m_random(3), 2);
        counter = mode * 10 + 9;
    }
    const int dx = G.x() - m_creature.x();
    const QPoint horizontal = G + QPoint(dx <= 0 ? 1 : -1, 0);
    const bool hBlocked = blocked(horizontal);
    const bool sameRow = G.y() == m_creature.y();
    // Mode 0 goes across first, mode 1 up or down first, mode 2 both; it goes vertically in the
    // creature's column, in modes 1 and 2 off its row, or when the way across is blocked.
    if (dx == 0 || (!sameRow && mode != 0) || hBlocked) {
        const QPoint vertical = G + QPoint(0, G.y() <= m_creature.y() ? 1 : -1);
        if (!blocked(vertical))
            G = vertical;
    }
    if ((sameRow || (dx != 0 && mode != 1)) && !hBlocked)
        G.setX(horizontal.x());
    // A catch needs both distances under 30, so sprites overlapping by one or two pixels don't
    // count.
    if (std::abs(m_creature.x() - G.x()) < kSprite - 2 && std::abs(m_creature.y() - G.y()) < kSprite - 2)
        end(State::Caught);
}

void Game::movePlayer()
{
    const int x = m_creature.x() + m_dx;
    // Each axis moves only if the creature stays inside the field, so at a wall it still slides
    // along the other one.
    if (x >= 0 && x + kSprite <= kWidth)
        m_creature.setX(x);
    const int y = m_creature.y() + m_dy;
    if (y >= 0 && y + kSprite <= kHeight)
        m_creature.setY(y);
    const QRect me(m_creature, QSize(kSprite, kSprite));
    // Walked from the end so removeAt doesn't shift items not yet checked; every item touching the
    // 32 × 32 creature is eaten in one move.
    for (qsizetype i = m_food.size() - 1; i >= 0; --i) {
        const QRect item(m_food.at(i).at, QSize(kFood, kFood));
        if (!me.intersects(item))
            continue;
        if (m_food.at(i).picture == kWormyPicture)
            m_score += kApplePenalty;
        m_food.removeAt(i);
    }
    // Wormy apples may remain; only the last good item wins.
    if (goodFoodLeft() == 0)
        end(State::Won);
}

void Game::end(State s)
{
    // The state is set before finished runs, so result() gives the score for Won and 0 for Caught.
    m_state = s;
    if (finished)
        finished(result());
}

RulesTable Rules()
{
    RulesTable t;
    auto set = [&t](int v, std::initializer_list<std::pair<int, const char*>> lines) {
        for (const auto& [line, text] : lines)
            t.setLine(v, line, QString::fromUtf8(text));
    };
    set(1, {{1, "Klasik Ahoj Hladoš!"},
            {3, "Tvojou úlohou je nakŕmiť Zezurudoa čo najrýchlejšie"},
            {4, "všetkými roztrúsenými dobrotami. Ovládaš ho šípkami."},
            {5, "V tvojom úsilí ti bránia traja strážcovia zorvanskej"},
            {6, "štátnej komôrky. Ak ťa chytia, máš po chlebe."},
            {7, "Chce to rýchlosť, chuť do jedla a dobrú taktiku"},
            {9, "ZorZdar!!!"}});
    set(2, {{1, "Blesk Ahoj Hladoš!"},
            {3, "V tejto variante hry sa všetko hýbe o niečo rýchlejšie."},
            {4, "Trocha viac adrenalínu, ale nezavadzajú červivé jabĺčka."},
            {6, "Chce to rýchlosť, chuť do jedla a opäť rýchlosť"},
            {8, "ZorZdar!!!"}});
    set(3, {{1, "Sucháč Ahoj Hladoš!"},
            {3, "Sucháč je hrou pohodovou, žiadni strážnici, len jabĺčka."},
            {4, "Môžeš teda celé svoje úsilie venovať hľadaniu najkratšej cesty."},
            {6, "Chce to dobrú taktiku, chuť do jedla a rýchlosť"},
            {8, "ZorZdar!!!"}});
    return t;
}

} // namespace zorvan::zezurudo
