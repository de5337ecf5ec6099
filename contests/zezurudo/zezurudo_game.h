#pragma once
// Zezurudo without widgets: the field, the creature steered by the arrow keys, the guards that
// chase it, the food, the score and the end of a game. Time comes in as milliseconds from an
// injected clock; each step of the variant's length moves things on, so a frame that comes late
// catches up on the steps it missed and the game runs at the same speed on any machine.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <functional>

#include "common/rules_table.h"
#include "common/zezurudo_variants.h"

namespace zorvan::zezurudo {

using Random = std::function<int(int)>; // 0 .. n-1

constexpr int kWidth = 484;  // the window's client area
constexpr int kHeight = 408;
constexpr int kSprite = 32;
constexpr int kFood = 16;
constexpr int kGoodFood = 20;
constexpr int kGoodPicture = 130;
constexpr int kWormyPicture = 131;
constexpr QRect kButton{(kWidth - 131) / 2, (kHeight - 53) / 2, 131, 53};

struct Food
{
    QPoint at;
    int picture = kGoodPicture; // 130 good, 131 wormy
};

class Game
{
public:
    enum class State
    {
        Idle,    // "Nová hra"
        Running,
        Won,     // "Dáme ďalšiu porciu?"
        Caught,  // "Mám ťa,ty všiváku !!!"
    };

    explicit Game(int variant, Random random = {});

    int variant() const { return m_variant; }
    const VariantInfo& info() const { return m_info; }
    State state() const { return m_state; }
    bool running() const { return m_state == State::Running; }

    // Button1Click while it reads "Nová hra": the creature, the guards and the food take their
    // places; the first step is due one step length after now.
    void start(qint64 nowMs);
    // Button1Click on a result: back to "Nová hra".
    void clear();

    // Arrow keys, held and released (FormKeyDown, FormKeyUp).
    enum class Arrow
    {
        Left,
        Right,
        Up,
        Down
    };
    void keyDown(Arrow a);
    void keyUp(Arrow a);
    int dirX() const { return m_dx; }
    int dirY() const { return m_dy; }

    // One step, as due at the step clock; false once the game is over.
    bool step();
    // Runs every step due by nowMs, at most maxSteps of them; a longer stall (a dragged window,
    // a busy machine) is skipped rather than played out unseen. Returns the steps run.
    int advance(qint64 nowMs, int maxSteps = 200);

    QPoint creature() const { return m_creature; }
    QPoint guard(int i) const { return m_guards[size_t(i)]; }
    int guardCount() const { return m_info.guards; }
    const QList<Food>& food() const { return m_food; }
    int goodFoodLeft() const;
    qint32 score() const { return m_score; }
    int stepCounter() const { return m_steps; }
    // The caption the step writes: "Zezurudo-Klasik 12.048".
    QString caption() const { return m_caption; }
    QString buttonText() const;
    // The score as sent: 0 when caught.
    qint32 result() const { return m_state == State::Won ? m_score : 0; }

    // Tests: put the creature, a guard or the food somewhere, or change the score.
    void place(const QPoint& creature) { m_creature = creature; }
    void placeGuard(int i, const QPoint& at) { m_guards[size_t(i)] = at; }
    void setFood(const QList<Food>& food) { m_food = food; }
    void setGuardCounter(int i, int counter) { m_guardCounter[size_t(i)] = counter; }
    void setScore(qint32 score) { m_score = score; }

    // Called once when a game ends, with the score to send (0 when caught).
    std::function<void(qint32)> finished;

    static QString variantName(int variant);
    static QString stateText(State s);

private:
    void moveGuard(int g);
    void movePlayer();
    void scatter(int picture, int count);
    void end(State s);

    int m_variant;
    VariantInfo m_info;
    Random m_random;
    State m_state = State::Idle;
    QPoint m_creature;
    std::array<QPoint, 3> m_guards{};
    std::array<int, 3> m_guardCounter{};
    QList<Food> m_food;
    int m_dx = 0;
    int m_dy = 0;
    qint32 m_score = 0;
    int m_steps = 0;
    qint64 m_next = 0;
    QString m_caption = QStringLiteral("Zezurudo");
};

RulesTable Rules();

} // namespace zorvan::zezurudo
