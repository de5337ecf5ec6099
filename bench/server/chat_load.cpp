// Simulated members log in to an in-process local server (on its own thread) over 127.0.0.1 and
// chat for a bounded time. Every public line must reach every member; the delivery latency
// (send to receipt, per receiver) is reported as median and 99th percentile, with the server
// thread's CPU time (user and kernel) per thousand deliveries. The same run is made with one write
// per packet and with each member's packets of an event-loop turn gathered into one write, and the
// two are compared.

#include "server/local_server.h"

#include "protocol/member_record.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace zorvan;

namespace {

// One tally is shared by every member. A line's id is its position in sentAt when it is said, and
// receipts uses the same ids, so both vectors grow together. All members run on the main thread,
// so none of these need locking.
struct Tally
{
    QElapsedTimer clock;
    std::vector<qint64> sentAt;    // by line id, ns on clock
    std::vector<int> receipts;     // by line id
    std::vector<qint64> latencies; // ns, one per receipt
    qint64 stray = 0;              // numbered lines that were never sent
};

// One client connection that registers, then chats on a timer and parses every packet it receives,
// recording delivery times in the shared tally.
class SimulatedMember : public QObject
{
public:
    SimulatedMember(int index, Tally& tally) : m_index(index), m_tally(tally)
    {
        // The nick starting with "M" is what handle later uses to recognise numbered chat lines.
        m_nick = "M" + QByteArray::number(index);
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        connect(&m_timer, &QTimer::timeout, this, [this] { say(); });
    }

    void connectTo(quint16 port)
    {
        // Low delay is switched on once connected, so small chat packets are not held back and the
        // measured latency is not inflated.
        connect(&m_socket, &QTcpSocket::connected, this,
                [this] { m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // m_member stays -1 until the server's RegistOK reply carries the member number.
    bool loggedIn() const { return m_member >= 0; }
    bool lost() const { return m_lost; }

    void registerNow()
    {
        MemberRecord r = MemberRecord::newRegistration();
        r.setText(MemberRecord::LoginName, "B" + QByteArray::number(m_index));
        r.setText(MemberRecord::Password, "HESLO" + QByteArray::number(m_index));
        r.setText(MemberRecord::Nick, m_nick);
        r.setPicture(qint16(m_index % 100));
        write(Msg::Regist, -1, r.bytes());
    }

    void startTalking(int intervalMs)
    {
        m_timer.setInterval(intervalMs);
        // Spread the first lines over one interval so the members do not speak in chorus.
        QTimer::singleShot(QRandomGenerator::global()->bounded(intervalMs), this, [this] {
            if (m_talking)
                m_timer.start();
        });
        m_talking = true;
    }

    void stopTalking()
    {
        m_talking = false;
        m_timer.stop();
    }

private:
    void write(qint16 type, qint32 member, const QByteArray& payload)
    {
        // Sequence numbers run from 2 up to 32767 and then wrap to 1, so what this member sends
        // always has a positive sequence.
        m_sequence = m_sequence >= 32767 ? 1 : qint16(m_sequence + 1);
        m_socket.write(makePacket(type, member, m_sequence, payload).toBytes());
    }

    void say()
    {
        const int id = int(m_tally.sentAt.size());
        m_tally.sentAt.push_back(m_tally.clock.nsecsElapsed());
        m_tally.receipts.push_back(0);
        write(Msg::Chat, m_member, PayloadWriter().WriteStr(m_nick + ": " + QByteArray::number(id)).take());
    }

    // Bytes accumulate across reads and only whole packets are handled; a partial packet stays
    // buffered for the next read. A payload length out of range means the framing can no longer be
    // followed, so the member is marked lost and the socket dropped.
    void onReadyRead()
    {
        m_buffer.append(m_socket.readAll());
        qsizetype at = 0;
        while (m_buffer.size() - at >= kHeaderSize) {
            const PacketHeader h = PacketHeader::readFrom(m_buffer.constData() + at);
            if (h.PayloadLength < 0 || h.PayloadLength > kMaxPayload) {
                m_lost = true;
                m_socket.abort();
                return;
            }
            if (m_buffer.size() - at < kHeaderSize + h.PayloadLength)
                break;
            handle(h, QByteArrayView(m_buffer.constData() + at + kHeaderSize, h.PayloadLength));
            at += kHeaderSize + h.PayloadLength;
        }
        // Consumed bytes are removed once per read, not once per packet.
        m_buffer.remove(0, at);
    }

    void handle(const PacketHeader& h, QByteArrayView payload)
    {
        // An incoming packet with a sequence of zero or less is acknowledged before anything else
        // is done with it.
        if (h.Sequence <= 0)
            write(Msg::Ack, m_member, {});
        if (h.MessageType == Msg::RegistOK) {
            m_member = h.MemberField;
            return;
        }
        if (h.MessageType != Msg::Chat || payload.isEmpty())
            return;
        const qint64 now = m_tally.clock.nsecsElapsed();
        // The first payload byte gives the text length; it is clamped to the bytes actually
        // present.
        const int len = quint8(payload[0]);
        const QByteArrayView line = payload.sliced(1, qMin<qsizetype>(len, payload.size() - 1));
        const qsizetype colon = line.indexOf(": ");
        // Lines that do not start with "M" or have no ": " are not numbered chat lines and are
        // ignored.
        if (colon < 0 || !line.startsWith("M"))
            return;
        bool ok = false;
        const int id = line.sliced(colon + 2).toInt(&ok);
        if (!ok)
            return; // a login or logout notice
        // A number outside the ids handed out so far is counted as stray, not as a delivery.
        if (id < 0 || id >= int(m_tally.receipts.size())) {
            ++m_tally.stray;
            return;
        }
        ++m_tally.receipts[size_t(id)];
        // The receipt time was taken on the shared clock before parsing, so latency runs from the
        // sender's push to this receiver.
        m_tally.latencies.push_back(now - m_tally.sentAt[size_t(id)]);
    }

    int m_index;
    Tally& m_tally;
    QByteArray m_nick;
    QTcpSocket m_socket;
    QTimer m_timer;
    QByteArray m_buffer;
    qint32 m_member = -1;
    qint16 m_sequence = 1;
    bool m_talking = false;
    bool m_lost = false;
};

// Keeps the main event loop turning until done returns true or timeoutMs passes, returning false
// on timeout. A predicate that is always false turns it into a fixed wait during which the sockets
// and timers still run.
bool spin(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

struct RunResult
{
    bool ok = false;
    double seconds = 0;
    size_t lines = 0;
    qint64 delivered = 0;
    qint64 expected = 0;
    size_t incomplete = 0;
    double p50 = 0, p99 = 0, max = 0;
    double userMs = 0, systemMs = 0; // the server thread's CPU time while chatting
    double deliveriesPerSecond() const { return seconds > 0 ? double(delivered) / seconds : 0; }
    // For example, 50 ms user plus 10 ms kernel over 60000 deliveries gives 60 * 1000 / 60000 = 1
    // ms per thousand.
    double cpuPerThousand() const { return delivered > 0 ? (userMs + systemMs) * 1000.0 / double(delivered) : 0; }
};

// RUSAGE_THREAD measures only the calling thread, so this is called on the server thread through
// the anchor.
double threadCpuMs(bool system)
{
    rusage ru{};
    getrusage(RUSAGE_THREAD, &ru);
    const timeval& t = system ? ru.ru_stime : ru.ru_utime;
    return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0;
}

// Starts the server on its own thread, connects and logs in every member, chats for the given
// time, waits for deliveries to drain, then tallies and prints the results. A failed start or
// login returns a result with ok false.
RunResult runOnce(bool coalesce, int members, int seconds, int interval, int iterations)
{
    RunResult out;
    // The server runs on its own thread, as it would in its own process.
    QThread serverThread;
    std::unique_ptr<server::LocalServer> localServer;
    quint16 port = 0;
    QSemaphore ready;
    serverThread.start();
    QObject anchor;
    // The anchor is moved to the server thread first, so the functors posted to it run there and
    // the server is created and destroyed on that thread.
    anchor.moveToThread(&serverThread);
    QMetaObject::invokeMethod(&anchor, [&] {
        server::ServerOptions options;
        options.passwordIterations = iterations;
        options.coalesceWrites = coalesce;
        // Measured here is delivery, not the guards: every member comes from 127.0.0.1 at once
        // and may talk faster than a pupil types.
        options.limits.maxPendingPerAddress = 0;
        options.limits.chat = {};
        localServer = std::make_unique<server::LocalServer>(options);
        // Listening on port 0 lets the system pick a free port; port stays 0 when the database or
        // the listen fails.
        if (localServer->openDatabase(QStringLiteral(":memory:")))
            port = localServer->listen(QHostAddress::LocalHost, 0);
        ready.release();
    });
    // Blocks until the setup functor releases, so port is read only after the server thread has
    // written it.
    ready.acquire();
    auto stopServer = [&] {
        QMetaObject::invokeMethod(
            &anchor, [&] { localServer.reset(); }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
    };
    if (port == 0) {
        std::fprintf(stderr, "the server did not start\n");
        stopServer();
        return out;
    }

    Tally tally;
    tally.clock.start();
    std::vector<std::unique_ptr<SimulatedMember>> crowd;
    for (int i = 0; i < members; ++i) {
        crowd.push_back(std::make_unique<SimulatedMember>(i, tally));
        crowd.back()->connectTo(port);
    }
    auto all = [&](auto pred) {
        return std::all_of(crowd.begin(), crowd.end(), [&](const auto& m) { return pred(*m); });
    };
    bool ok = spin([&] { return all([](const SimulatedMember& m) { return m.connected(); }); }, 20000);
    QElapsedTimer phase;
    phase.start();
    for (auto& m : crowd)
        m->registerNow();
    // Login gets far longer than connecting because each registration hashes a password with the
    // chosen iteration count.
    ok = ok && spin([&] { return all([](const SimulatedMember& m) { return m.loggedIn(); }); }, 120000);
    if (!ok) {
        std::fprintf(stderr, "not every member could log in\n");
        crowd.clear();
        stopServer();
        return out;
    }
    std::printf("%d members registered and logged in over 127.0.0.1:%u in %.1f s\n", members, port,
                double(phase.elapsed()) / 1000.0);
    // Let the login notices and member lists settle before measuring.
    spin([] { return false; }, 1000);

    double cpuAt[2] = {0, 0};
    // CPU is sampled on the server thread just before chatting starts, so the figures cover only
    // the chat and the drain after it.
    QMetaObject::invokeMethod(
        &anchor, [&] { cpuAt[0] = threadCpuMs(false); cpuAt[1] = threadCpuMs(true); },
        Qt::BlockingQueuedConnection);
    phase.restart();
    for (auto& m : crowd)
        m->startTalking(interval);
    spin([] { return false; }, seconds * 1000);
    for (auto& m : crowd)
        m->stopTalking();
    const qint64 talkMs = phase.elapsed();
    const size_t lines = tally.sentAt.size();
    // Every line is expected once at each member, the sender included: 200 members for 30 s at
    // 1000 ms make about 6000 lines and 1.2 million deliveries.
    const qint64 expected = qint64(lines) * members;
    // Gives late packets up to 30 s to arrive before the counts are taken.
    spin([&] { return qint64(tally.latencies.size()) >= expected; }, 30000);
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            out.userMs = threadCpuMs(false) - cpuAt[0];
            out.systemMs = threadCpuMs(true) - cpuAt[1];
        },
        Qt::BlockingQueuedConnection);

    for (int r : tally.receipts) {
        out.delivered += r;
        if (r != members)
            ++out.incomplete;
    }
    std::sort(tally.latencies.begin(), tally.latencies.end());
    auto pct = [&](double p) {
        if (tally.latencies.empty())
            return 0.0;
        // The index is floor(p * n), clamped to the last element: with 1000 latencies, p = 0.99
        // picks index 990.
        return ms(tally.latencies[std::min(tally.latencies.size() - 1,
                                           size_t(p * double(tally.latencies.size())))]);
    };
    out.seconds = double(talkMs) / 1000.0;
    out.lines = lines;
    out.expected = expected;
    out.p50 = pct(0.5);
    out.p99 = pct(0.99);
    out.max = tally.latencies.empty() ? 0.0 : ms(tally.latencies.back());
    std::printf("chatted %.1f s: %zu lines, one per member every %d ms (%.0f lines/s)\n", out.seconds, lines,
                interval, double(lines) * 1000.0 / double(talkMs));
    std::printf("deliveries: %lld of %lld expected (%.0f per second), lines not seen by every member: %zu, "
                "stray: %lld\n",
                (long long)out.delivered, (long long)expected, out.deliveriesPerSecond(), out.incomplete,
                (long long)tally.stray);
    std::printf("delivery latency: median %.2f ms, 99th percentile %.2f ms, max %.2f ms\n", out.p50, out.p99,
                out.max);
    std::printf("server thread CPU: %.0f ms user, %.0f ms kernel (%.1f ms per 1000 deliveries)\n", out.userMs,
                out.systemMs, out.cpuPerThousand());
    // The members' sockets close while the server is still running, before it is shut down.
    crowd.clear();
    stopServer();
    out.ok = out.delivered == expected && out.incomplete == 0 && lines > 0;
    std::printf("%s\n", out.ok ? "every line reached every member" : "LINES WERE LOST");
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption membersOpt(QStringLiteral("members"), QStringLiteral("Simulated members."),
                                        QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption secondsOpt(QStringLiteral("seconds"), QStringLiteral("Chatting time."),
                                        QStringLiteral("s"), QStringLiteral("30"));
    const QCommandLineOption intervalOpt(
        QStringLiteral("interval"), QStringLiteral("Milliseconds between one member's lines (at least 100)."),
        QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption iterationsOpt(QStringLiteral("iterations"),
                                           QStringLiteral("Password hash iterations for the members."),
                                           QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption writesOpt(
        QStringLiteral("writes"),
        QStringLiteral("per-packet, coalesced, or both (compared; the default)."), QStringLiteral("mode"),
        QStringLiteral("both"));
    parser.addOptions({membersOpt, secondsOpt, intervalOpt, iterationsOpt, writesOpt});
    parser.process(app);
    // Member count and chat time are clamped to 2..2000 and 1..600.
    const int members = qBound(2, parser.value(membersOpt).toInt(), 2000);
    const int seconds = qBound(1, parser.value(secondsOpt).toInt(), 600);
    const int interval = qMax(100, parser.value(intervalOpt).toInt()); // the client's own pace
    const int iterations = qMax(1, parser.value(iterationsOpt).toInt());
    const QString mode = parser.value(writesOpt);

    RunResult perPacket;
    RunResult coalesced;
    // Any mode other than "coalesced" runs the per-packet case and any other than "per-packet"
    // runs the coalesced one; the comparison is printed only for "both".
    if (mode != QLatin1String("coalesced")) {
        std::printf("--- one write per packet\n");
        perPacket = runOnce(false, members, seconds, interval, iterations);
    }
    if (mode != QLatin1String("per-packet")) {
        std::printf("--- one write per member per event-loop turn\n");
        coalesced = runOnce(true, members, seconds, interval, iterations);
    }
    if (mode == QLatin1String("both") && perPacket.delivered > 0 && coalesced.delivered > 0) {
        std::printf("--- coalesced against per-packet: deliveries/s x%.2f, p99 latency x%.2f, "
                    "server CPU per delivery x%.2f (kernel x%.2f)\n",
                    coalesced.deliveriesPerSecond() / perPacket.deliveriesPerSecond(),
                    perPacket.p99 > 0 ? coalesced.p99 / perPacket.p99 : 0.0,
                    perPacket.cpuPerThousand() > 0 ? coalesced.cpuPerThousand() / perPacket.cpuPerThousand() : 0.0,
                    perPacket.systemMs > 0 ? (coalesced.systemMs / double(coalesced.delivered)) /
                                                 (perPacket.systemMs / double(perPacket.delivered))
                                           : 0.0);
    }
    // The exit code is 0 only when every run that was made delivered every line to every member.
    const bool ok = (mode == QLatin1String("coalesced") || perPacket.ok) && (mode == QLatin1String("per-packet") || coalesced.ok);
    return ok ? 0 : 1;
}
