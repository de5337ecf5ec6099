// CPU the client spends on Zezurudo: a game driven by the frame timer (the creature steered
// round the field, a new game whenever one ends), the same window idle between games, and for
// comparison the game stepped from a zero-interval timer, as a loop on every idle pass would.
// Prints CPU time as a share of one core and the game steps per second (the game's speed).
//
//   build/bench/bench_zezurudo_cpu [seconds per phase, default 10]

#include "contests/zezurudo/t_papkacik.h"
#include "protocol/program_settings.h"
#include "shell/client_context.h"
#include "shell/prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <ctime>

using namespace zorvan;

namespace {

class SilentPrompts : public Prompts
{
public:
    void message(const QString&) override {}
    bool question(const QString&) override { return true; }
    int exec(QDialog&) override { return 0; }
    bool textInput(const QString&, const QString&, QString&) override { return false; }
    void beep() override {}
};

// CPU time of the whole process (every thread), in seconds.
double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

struct Phase
{
    double cpuShare = 0;
    double stepsPerSecond = 0;
    int games = 0;
};

// Runs the event loop for ms, playing (and steering) or not; the CPU share of that time.
Phase measure(TPapkacik& z, int ms, bool play, bool busy)
{
    Phase out;
    QTimer steer;
    QTimer busyLoop;
    int turn = 0;
    int stepsDone = 0;
    auto restart = [&] {
        stepsDone += z.game().stepCounter();
        if (z.game().state() != zezurudo::Game::State::Idle)
            z.Button1Click(); // clear the finished game
        z.Button1Click();     // and start a new one
        ++out.games;
        if (busy)
            z.frameTimer().stop();
    };
    if (play) {
        restart();
        // Round and round: each arrow held for 700 ms in turn.
        steer.setInterval(700);
        QObject::connect(&steer, &QTimer::timeout, [&] {
            using A = zezurudo::Game::Arrow;
            static const A order[] = {A::Right, A::Up, A::Left, A::Down};
            z.game().keyUp(order[turn % 4]);
            ++turn;
            z.game().keyDown(order[turn % 4]);
            if (!z.game().running())
                restart();
        });
        z.game().keyDown(zezurudo::Game::Arrow::Right);
        steer.start();
        if (busy) {
            busyLoop.setInterval(0);
            QObject::connect(&busyLoop, &QTimer::timeout, [&] { z.frame(); });
            busyLoop.start();
        }
    }
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = cpuSeconds() - cpu0;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    steer.stop();
    busyLoop.stop();
    if (play) {
        stepsDone += z.game().stepCounter();
        z.close(); // gives the running game up
    }
    out.cpuShare = 100.0 * cpu / seconds;
    out.stepsPerSecond = play ? stepsDone / seconds : 0;
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : 10;
    ProgramSettings settings;
    SilentPrompts prompts;
    ClientContext ctx(settings, prompts);
    QMdiArea area;
    area.resize(1020, 797);
    area.show();

    auto open = [&] {
        auto* z = new TPapkacik(ctx, 1);
        area.addSubWindow(z);
        z->show();
        return z;
    };
    std::printf("Zezurudo (Klasik, 8 ms steps), %d s per phase, %s platform\n", seconds,
                qPrintable(QGuiApplication::platformName()));
    const Phase game = measure(*open(), seconds * 1000, true, false);
    const Phase idle = measure(*open(), seconds * 1000, false, false);
    const Phase busy = measure(*open(), seconds * 1000, true, true);
    std::printf("during a game (frame timer %d ms): CPU %5.1f %% of one core, %6.1f steps/s, %d games\n",
                TPapkacik::kFrameMs, game.cpuShare, game.stepsPerSecond, game.games);
    std::printf("idle between games:               CPU %5.1f %% of one core\n", idle.cpuShare);
    std::printf("stepped on every idle pass:       CPU %5.1f %% of one core, %6.1f steps/s (comparison)\n",
                busy.cpuShare, busy.stepsPerSecond);
    std::printf("the game's own pace: %.1f steps/s\n", 1000.0 / zezurudo::variantInfo(1).stepMs);
    return 0;
}
