// A long session on one machine: the local server in this process and two members' clients over
// loopback, driven as members drive them. After a warm-up it runs 10 000 chat lines, 100 gomoku
// matches, mail in both directions and opens and closes every activity window 50 times, printing
// after each phase the memory, open file handles and live timers.
//
// The figures are the whole process's: both clients and the server (its database in memory too)
// share it, so they are an upper bound for one client. Per phase:
//   RSS             resident memory from /proc/self/status;
//   heap in use     what malloc has handed out and not had back (mallinfo2, all arenas);
//   free in arenas  free chunks malloc keeps for reuse; they count in RSS while their pages are touched;
//   fds, timers     open descriptors, timers registered with the event loop, QTimer objects alive.
// At the end malloc_trim hands the free pages back, once, only to show how much of the growth was
// the allocator keeping memory rather than live data.
//
//   build/bench/bench_long_session [--lines 10000] [--matches 100] [--mails 50] [--windows 50]
//                                  [--end-after warm-up|lines|matches|mails|windows]
//
// --end-after leaves at once after that phase without freeing anything. Under a heap profiler
// (heaptrack -o a build/bench/bench_long_session --matches 5 --end-after matches, then 35 matches
// into b, and heaptrack_print -f b.zst -d a.zst -l) what the extra matches left behind shows as
// the difference of the two runs' "leaks".

#include "community/chat_model.h"
#include "community/chat_window.h"
#include "community/community_install.h"
#include "community/new_prisp.h"
#include "community/posta.h"
#include "contests/results_install.h"
#include "contests/results_refresh.h"
#include "creator/creator_install.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "games/framework/t_pravidla.h"
#include "games/framework/t_vyber_hraca.h"
#include "games/gomoku/gomoku_install.h"
#include "games/gomoku/t_piskvorky.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "shell/shell_pictures.h"
#include "tests/support/land_fixture.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

// Qt's hook table for debugging tools (qhooks_p.h, not installed without the private headers);
// entries 3 and 4 are called for every QObject created and destroyed.
extern quintptr Q_CORE_EXPORT qtHookData[];

using namespace zorvan;
using zorvan::test::LandFixture;
using zorvan::test::LandMember;

namespace {

struct Figures
{
    long rssKb = 0;
    long heapKb = 0; // bytes malloc has handed out and not had back, all arenas
    long heapFreeKb = 0; // free chunks malloc keeps inside its arenas (counted in RSS)
    int fds = 0;
    int timers = 0;
    int timerObjects = 0;
    int widgets = 0;
};

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Every QObject alive, tracked through Qt's hooks for tools, so timers kept as plain members of a
// window are counted too.
QSet<QObject*>& liveObjects()
{
    // Never destroyed: objects freed during the program's exit still report through the hook.
    static auto* objects = new QSet<QObject*>;
    return *objects;
}

void installObjectHooks()
{
    qtHookData[3] = reinterpret_cast<quintptr>(+[](QObject* o) { liveObjects().insert(o); });
    qtHookData[4] = reinterpret_cast<quintptr>(+[](QObject* o) { liveObjects().remove(o); });
}

Figures measure()
{
    Figures f;
    f.rssKb = rssKb();
    const struct mallinfo2 heap = mallinfo2();
    f.heapKb = long((heap.uordblks + heap.hblkhd) / 1024);
    f.heapFreeKb = long(heap.fordblks / 1024);
    f.fds = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    // Timers the event loop holds (QTimers and objects' own startTimer), and QTimer objects alive.
    for (QObject* o : std::as_const(liveObjects())) {
        if (o->thread() == QThread::currentThread())
            f.timers += int(loop->registeredTimers(o).size());
        if (qobject_cast<QTimer*>(o))
            ++f.timerObjects;
    }
    f.widgets = int(QApplication::allWidgets().size());
    return f;
}

void print(const char* when, const Figures& f)
{
    std::printf("%-28s RSS %7ld kB  heap in use %7ld kB  free in arenas %6ld kB  fds %4d  event-loop timers %4d  "
                "QTimer objects %4d  widgets %6d\n",
                when, f.rssKb, f.heapKb, f.heapFreeKb, f.fds, f.timers, f.timerObjects, f.widgets);
    std::fflush(stdout);
}

class Session
{
public:
    LandFixture land{options()};
    LandMember* anka = nullptr;
    LandMember* boris = nullptr;

    // Two members typing and writing as fast as the bench drives them would hit the server's
    // flood limits; this measures the client, not them.
    static server::ServerOptions options()
    {
        server::ServerOptions o = LandFixture::defaultOptions();
        o.limits.chat = {};
        o.limits.mail = {};
        return o;
    }

    bool start()
    {
        if (!land.start())
            return false;
        const auto install = [](TMainForm& f) {
            Navigation::install(f);
            community::install(f);
            results::install(f);
            games::install(f);
            games::setRefreshResultWindows(f.context(), [&f] { RefreshResultWindows(f.context()); });
            gomoku::install(f);
            creator::install(f);
            GamesFeature::install(f.context()).manualClocks = true;
        };
        anka = &land.add(QStringLiteral("anka"), QStringLiteral("Anka"), install);
        boris = &land.add(QStringLiteral("boris"), QStringLiteral("Boris"), install);
        return land.registerMember(*anka) && land.registerMember(*boris);
    }

    static TChatD* chat(LandMember& m) { return m.activity<TChatD>(ActivityId::Chat); }

    // Lines alternate between the two members; every line must reach both lists.
    bool chatLines(int count)
    {
        TChatD* a = chat(*anka);
        TChatD* b = chat(*boris);
        if (!a || !b)
            return false;
        // Counted as they arrive: a list keeps only its scroll-back, so its length stops growing.
        int arrivedA = 0;
        int arrivedB = 0;
        const QMetaObject::Connection countA =
            QObject::connect(a->model(0), &QAbstractItemModel::rowsInserted, [&] { ++arrivedA; });
        const QMetaObject::Connection countB =
            QObject::connect(b->model(0), &QAbstractItemModel::rowsInserted, [&] { ++arrivedB; });
        const auto done = qScopeGuard([&] {
            QObject::disconnect(countA);
            QObject::disconnect(countB);
        });
        for (int i = 0; i < count; ++i) {
            TChatD* from = (i % 2 == 0) ? a : b;
            from->Edit1()->setText(QStringLiteral("riadok %1 z dlhej relácie").arg(i));
            from->Edit1KeyDown();
            // Keep the send queues short, as a member typing would.
            if (i % 20 == 19 && !land.pump([&] {
                    return anka->ctx().session().sendQueue().isEmpty() && boris->ctx().session().sendQueue().isEmpty();
                }, 30000))
                return false;
        }
        return land.pump([&] {
            return arrivedA >= count && arrivedB >= count;
        }, 120000);
    }

    static void takeBoard(LandMember& m)
    {
        m.prompts.planDialogFill(QStringLiteral("TVyberHraca"), [](QDialog& d) {
            auto& v = static_cast<TVyberHraca&>(d);
            QTest::mouseClick(v.item(0), Qt::LeftButton);
            QTest::mouseClick(v.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        m.prompts.planDialogFill(QStringLiteral("TPravidla"), [](QDialog& d) {
            QTest::mouseClick(static_cast<TPravidla&>(d).Button1(), Qt::LeftButton);
        });
        m.menu(MainMenu::Piskvorky)->trigger();
    }

    // Both sit down at gomoku; the one who moves first gives up at once; both windows close.
    bool match()
    {
        takeBoard(*anka);
        if (!land.pump([&] { return anka->game<TPiskvorky>() != nullptr; }))
            return false;
        takeBoard(*boris);
        if (!land.pump([&] {
                TPiskvorky* a = anka->game<TPiskvorky>();
                TPiskvorky* b = boris->game<TPiskvorky>();
                return a && b && a->GameNumber() != 0 && b->GameNumber() == a->GameNumber();
            }))
            return false;
        QPointer<TPiskvorky> a = anka->game<TPiskvorky>();
        QPointer<TPiskvorky> b = boris->game<TPiskvorky>();
        anka->prompts.planAnswer(true);
        a->close();
        if (!land.pump([&] { return b && b->match().GameOver && land.server().boards().matches().empty(); }))
            return false;
        b->close();
        // Closed from here, outside any event handler, the windows' deferred deletion waits for a
        // pass of an event loop that processEvents never makes; a member's click on the close
        // button is handled inside the loop, which deletes them on its next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!land.pump([&] { return !a && !b; }, 2000))
            return false;
        anka->prompts.clear();
        boris->prompts.clear();
        return true;
    }

    static TPosta* mail(LandMember& m)
    {
        m.ctx().activities().open(ActivityId::Mail);
        return m.activity<TPosta>(ActivityId::Mail);
    }

    // A private letter from one member to the other; true once it is in the other's own folder.
    bool letter(LandMember& from, LandMember& to, int n)
    {
        TPosta* out = mail(from);
        TPosta* in = mail(to);
        if (!out || !in)
            return false;
        const int before = in->list(3)->topLevelItemCount();
        out->findChild<QTabWidget*>()->setCurrentIndex(3);
        const QString recipient = to.nick;
        from.prompts.planDialogFill(QStringLiteral("TNewPrisp"), [&](QDialog& d) {
            auto& p = static_cast<TNewPrisp&>(d);
            p.Edit2->setText(recipient);
            p.Edit1->setText(QStringLiteral("List %1").arg(n));
            p.Memo1->setPlainText(QStringLiteral("Ahoj,\ntoto je list číslo %1.\nMaj sa.").arg(n));
            QTest::mouseClick(p.OKBtn, Qt::LeftButton);
        });
        out->SpeedNewClick();
        return land.pump([&] { return in->list(3)->topLevelItemCount() > before; }, 20000);
    }

    // Every activity this client offers, except the chat (it stays) and the web pages.
    QList<int> windowIds(LandMember& m)
    {
        QList<int> ids;
        for (int id = 0; id < 2000; ++id) {
            if (!m.ctx().activities().isRegistered(id))
                continue;
            if (id == ActivityId::Chat || id == ActivityId::Registration || id == ActivityId::Sound ||
                id == ActivityId::Portal || id == ActivityId::Voting || id == ActivityId::ModeratedRounds)
                continue;
            ids.append(id);
        }
        return ids;
    }

    int cycleWindows(LandMember& m, int rounds)
    {
        const QList<int> ids = windowIds(m);
        m.prompts.defaultAnswer = true; // a contest closed while running is given up
        for (int round = 0; round < rounds; ++round) {
            for (int id : ids) {
                m.ctx().activities().open(id);
                land.pump([] { return true; }, 50);
                m.ctx().activities().close(id);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            land.pump([] { return false; }, 20);
        }
        m.prompts.clear();
        return int(ids.size());
    }

    void settle()
    {
        land.pump([] { return false; }, 500);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    installObjectHooks();
    QApplication app(argc, argv);
    // As the program does: every window's title bar then shares one icon (without it each window
    // brings its own default icon into Qt's pixmap cache).
    QApplication::setWindowIcon(ClientIcon());
    QCommandLineParser parser;
    const QCommandLineOption lines(QStringLiteral("lines"), QString(), QStringLiteral("n"), QStringLiteral("10000"));
    const QCommandLineOption matches(QStringLiteral("matches"), QString(), QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption mails(QStringLiteral("mails"), QString(), QStringLiteral("n"), QStringLiteral("50"));
    const QCommandLineOption windows(QStringLiteral("windows"), QString(), QStringLiteral("n"), QStringLiteral("50"));
    // For a heap profiler: leave right after a phase without tearing anything down, so what is still
    // held then shows as not freed; two runs that differ in one count, compared, show that phase's growth.
    const QCommandLineOption endAfter(QStringLiteral("end-after"), QString(), QStringLiteral("warm-up|lines|matches|mails|windows"));
    parser.addOptions({lines, matches, mails, windows, endAfter});
    parser.process(app);
    const auto phaseDone = [&](const char* phase) {
        if (parser.value(endAfter) != QLatin1String(phase))
            return;
        std::fflush(stdout);
        std::_Exit(0);
    };

    QElapsedTimer clock;
    clock.start();
    Session s;
    if (!s.start()) {
        std::fprintf(stderr, "the two members could not come in\n");
        return 1;
    }
    // Warm-up: every kind of work once, so first-use allocations are behind us.
    const char* failed = !s.chatLines(200) ? "chat lines"
                         : !s.match()      ? "a match"
                         : !s.letter(*s.anka, *s.boris, 0) || !s.letter(*s.boris, *s.anka, 0) ? "a letter"
                                                                                               : nullptr;
    if (failed) {
        std::fprintf(stderr, "warm-up failed at %s\n", failed);
        return 1;
    }
    s.cycleWindows(*s.anka, 2);
    s.settle();
    const Figures start = measure();
    print("after warm-up", start);
    phaseDone("warm-up");

    const int nLines = parser.value(lines).toInt();
    if (!s.chatLines(nLines)) {
        std::fprintf(stderr, "chat lines did not all arrive\n");
        return 1;
    }
    s.settle();
    print(qPrintable(QStringLiteral("after %1 chat lines").arg(nLines)), measure());
    phaseDone("lines");

    const int nMatches = parser.value(matches).toInt();
    for (int i = 0; i < nMatches; ++i)
        if (!s.match()) {
            std::fprintf(stderr, "match %d did not finish\n", i + 1);
            return 1;
        }
    s.settle();
    print(qPrintable(QStringLiteral("after %1 matches").arg(nMatches)), measure());
    phaseDone("matches");

    const int nMails = parser.value(mails).toInt();
    for (int i = 1; i <= nMails; ++i)
        if (!s.letter(*s.anka, *s.boris, i) || !s.letter(*s.boris, *s.anka, i)) {
            std::fprintf(stderr, "letter %d did not arrive\n", i);
            return 1;
        }
    s.settle();
    print(qPrintable(QStringLiteral("after %1 letters each way").arg(nMails)), measure());
    phaseDone("mails");

    const int rounds = parser.value(windows).toInt();
    const int kinds = s.cycleWindows(*s.anka, rounds);
    s.settle();
    const Figures end = measure();
    print(qPrintable(QStringLiteral("after %1 x %2 windows").arg(rounds).arg(kinds)), end);
    phaseDone("windows");

    const double growth = start.rssKb > 0 ? 100.0 * double(end.rssKb - start.rssKb) / double(start.rssKb) : 0;
    std::printf("memory growth after warm-up: %+.1f %%  (goal under 10 %%)\n", growth);
    std::printf("heap in use: %ld kB -> %ld kB (%+.1f %%)\n", start.heapKb, end.heapKb,
                start.heapKb > 0 ? 100.0 * double(end.heapKb - start.heapKb) / double(start.heapKb) : 0);
    std::printf("file handles: %d -> %d, event-loop timers: %d -> %d, QTimer objects: %d -> %d\n", start.fds, end.fds,
                start.timers, end.timers, start.timerObjects, end.timerObjects);
    // What of the end figure is malloc keeping free pages rather than live data: handed back here,
    // after the measurement, only to show the split.
    malloc_trim(0);
    const Figures trimmed = measure();
    print("end, free pages handed back", trimmed);
    std::printf("of the end RSS, %ld kB were free pages malloc kept; growth without them: %+.1f %%\n",
                end.rssKb - trimmed.rssKb,
                start.rssKb > 0 ? 100.0 * double(trimmed.rssKb - start.rssKb) / double(start.rssKb) : 0);
    std::printf("took %.1f s\n", double(clock.elapsed()) / 1000.0);
    std::fflush(stdout);
    qtHookData[3] = qtHookData[4] = 0;
    return 0;
}
