// Start of ZorvanKlient against a bare frame (bench_bare_frame), on the X server of $DISPLAY:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_start [--runs 5] [--client PATH]
// The two programs run in turns. For each run it takes
//   - the time from starting the program until its main window is mapped and painted (the pixel
//     in its middle is no longer the black of an unpainted window);
//   - its resident memory (VmRSS) and proportional memory (Pss) three seconds later,
// and prints every run, the medians and the client's ratios to the frame.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <vector>

namespace {

struct Sample
{
    double ms = -1;
    double rssMb = -1;
    double pssMb = -1;
};

struct X
{
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t pid = 0;

    xcb_atom_t atom(const char* name)
    {
        auto cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> r(xcb_intern_atom_reply(c, cookie, nullptr), &free);
        return r ? r->atom : 0;
    }

    bool open()
    {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c))
            return false;
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        pid = atom("_NET_WM_PID");
        xcb_flush(c);
        return true;
    }

    qint64 pidOf(xcb_window_t w)
    {
        auto cookie = xcb_get_property(c, 0, w, pid, XCB_ATOM_CARDINAL, 0, 1);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> r(xcb_get_property_reply(c, cookie, nullptr), &free);
        if (!r || xcb_get_property_value_length(r.get()) < 4)
            return -1;
        return *static_cast<uint32_t*>(xcb_get_property_value(r.get()));
    }

    // Whether the pixel in the middle of the window is painted (an unpainted window is black).
    bool painted(xcb_window_t w)
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &free);
        if (!g || g->width < 2 || g->height < 2)
            return false;
        auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(g->width / 2),
                                    int16_t(g->height / 2), 1, 1, ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> r(xcb_get_image_reply(c, cookie, nullptr), &free);
        if (!r)
            return false;
        const uint8_t* data = xcb_get_image_data(r.get());
        const int n = xcb_get_image_data_length(r.get());
        for (int i = 0; i < n && i < 3; ++i) {
            if (data[i])
                return true;
        }
        return false;
    }

    // The next event, or null after timeoutMs.
    xcb_generic_event_t* next(int timeoutMs)
    {
        if (xcb_generic_event_t* e = xcb_poll_for_event(c))
            return e;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return nullptr;
        return xcb_poll_for_event(c);
    }

    void drain()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c))
            free(e);
    }
};

double procValueMb(const QString& file, const QByteArray& key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

Sample runOnce(X& x, const QString& program, int waitMs)
{
    Sample s;
    QTemporaryDir data;
    x.drain();
    QProcess process;
    process.setProgram(program);
    // Each run on an empty data directory of its own (the frame ignores the argument).
    process.setArguments({QStringLiteral("--data-dir"), data.path()});
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start();
    if (!process.waitForStarted(10000))
        return s;
    const qint64 pid = process.processId();
    xcb_window_t window = 0;
    while (clock.elapsed() < 30000 && !window) {
        xcb_generic_event_t* e = x.next(50);
        if (!e)
            continue;
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (!m->override_redirect && x.pidOf(m->window) == pid)
                window = m->window;
        }
        free(e);
    }
    // Mapped is not yet shown: wait until the middle of the window holds a painted pixel.
    while (window && clock.elapsed() < 30000 && s.ms < 0) {
        if (x.painted(window))
            s.ms = clock.nsecsElapsed() / 1e6;
        else
            QThread::usleep(500);
    }
    if (s.ms >= 0) {
        QThread::msleep(waitMs);
        const QString proc = QStringLiteral("/proc/%1/").arg(pid);
        s.rssMb = procValueMb(proc + QStringLiteral("status"), "VmRSS:");
        s.pssMb = procValueMb(proc + QStringLiteral("smaps_rollup"), "Pss:");
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return s;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString client = QStringLiteral(ZORVAN_CLIENT_PROGRAM);
    QString frame = QStringLiteral(ZORVAN_BARE_FRAME);
    int runs = 5;
    int waitMs = 3000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--client"))
            client = args[i + 1];
        else if (args[i] == QLatin1String("--frame"))
            frame = args[i + 1];
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--wait-ms"))
            waitMs = std::max(0, args[i + 1].toInt());
    }
    X x;
    if (!x.open()) {
        std::fprintf(stderr, "no X server: run under xvfb-run\n");
        return 2;
    }
    std::printf("client: %s\nframe:  %s\n", qPrintable(client), qPrintable(frame));
    std::printf("%-7s %4s %10s %9s %9s\n", "program", "run", "window ms", "RSS MB", "PSS MB");
    std::vector<double> ms[2], rss[2], pss[2];
    const QString programs[2] = {frame, client};
    const char* names[2] = {"frame", "client"};
    for (int run = 1; run <= runs; ++run) {
        for (int p = 0; p < 2; ++p) {
            const Sample s = runOnce(x, programs[p], waitMs);
            std::printf("%-7s %4d %10.1f %9.1f %9.1f\n", names[p], run, s.ms, s.rssMb, s.pssMb);
            std::fflush(stdout);
            if (s.ms < 0) {
                std::fprintf(stderr, "%s: no main window within 30 s\n", names[p]);
                return 1;
            }
            ms[p].push_back(s.ms);
            rss[p].push_back(s.rssMb);
            pss[p].push_back(s.pssMb);
        }
    }
    std::printf("\nmedians of %d runs   window ms   RSS MB   PSS MB\n", runs);
    for (int p = 0; p < 2; ++p)
        std::printf("%-20s %10.1f %8.1f %8.1f\n", names[p], median(ms[p]), median(rss[p]), median(pss[p]));
    std::printf("%-20s %10.2f %8.2f %8.2f\n", "client / frame", median(ms[1]) / median(ms[0]),
                median(rss[1]) / median(rss[0]), median(pss[1]) / median(pss[0]));
    return 0;
}
