// The local server under hostile load, in its own process (this program started again with
// --serve), so that its memory can be read from /proc. Members chat from several addresses, as
// from a few schools; in the hostile run, at the same time, hundreds of sockets sit idle, a score
// of connections guess passwords and two members spam board takes. A new member registers and
// logs in while it goes on. Printed for both runs: chat latency (p50, p99), whether every line
// reached every member, the new member's registration and login times, and the server's peak memory.

#include "server/local_server.h"

#include "protocol/member_record.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

using namespace zorvan;

namespace {

QHostAddress from(int a, int b)
{
    return QHostAddress(QStringLiteral("127.0.%1.%2").arg(a).arg(b));
}

// One framed connection from a chosen loopback address.
class Peer : public QObject
{
public:
    std::function<void(const PacketHeader&, QByteArrayView)> onPacket;
    std::function<void()> onConnected;
    std::function<void()> onClosed;

    explicit Peer(const QHostAddress& address) : m_address(address)
    {
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(&m_socket, &QTcpSocket::connected, this, [this] {
            m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            if (onConnected)
                onConnected();
        });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
            if (onClosed)
                onClosed();
        });
    }
    void open(quint16 port)
    {
        m_socket.abort();
        m_buffer.clear();
        m_socket.bind(m_address);
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void write(qint16 type, qint32 member, const QByteArray& payload = {})
    {
        m_sequence = m_sequence >= 32767 ? 1 : qint16(m_sequence + 1);
        m_socket.write(makePacket(type, member, m_sequence, payload).toBytes());
    }
    void ack(qint16 sequence, qint32 member)
    {
        m_socket.write(makePacket(Msg::Ack, member, sequence).toBytes());
    }

private:
    void read()
    {
        m_buffer.append(m_socket.readAll());
        qsizetype at = 0;
        while (m_buffer.size() - at >= kHeaderSize) {
            const PacketHeader h = PacketHeader::readFrom(m_buffer.constData() + at);
            if (h.PayloadLength < 0 || h.PayloadLength > kMaxPayload) {
                m_socket.abort();
                return;
            }
            if (m_buffer.size() - at < kHeaderSize + h.PayloadLength)
                break;
            const QByteArrayView payload(m_buffer.constData() + at + kHeaderSize, h.PayloadLength);
            if (h.Sequence <= 0)
                ack(h.Sequence, h.MemberField);
            if (onPacket)
                onPacket(h, payload);
            at += kHeaderSize + h.PayloadLength;
        }
        m_buffer.remove(0, at);
    }

    QHostAddress m_address;
    QTcpSocket m_socket;
    QByteArray m_buffer;
    qint16 m_sequence = 1;
};

QByteArray registration(const QByteArray& login, const QByteArray& password, const QByteArray& nick)
{
    MemberRecord r = MemberRecord::newRegistration();
    r.setText(MemberRecord::LoginName, login);
    r.setText(MemberRecord::Password, password);
    r.setText(MemberRecord::Nick, nick);
    r.setPicture(5);
    return r.bytes();
}

QByteArray loginPayload(const QByteArray& login, const QByteArray& password)
{
    PayloadWriter w;
    w.WriteFixedStr(login, 10).WriteFixedStr(password, 10).WriteFixedStr("bench", 30);
    return w.take();
}

struct Tally
{
    QElapsedTimer clock;
    std::vector<qint64> sentAt;
    std::vector<int> receipts;
    std::vector<qint64> latencies;
};

// A member who registers and then says a numbered line every interval.
class Chatter
{
public:
    Chatter(int index, Tally& tally, const QHostAddress& address) : m_peer(address), m_tally(tally)
    {
        m_nick = "M" + QByteArray::number(index);
        m_login = "C" + QByteArray::number(index);
        m_peer.onConnected = [this] { m_peer.write(Msg::Regist, -1, registration(m_login, "HESLO", m_nick)); };
        m_peer.onPacket = [this](const PacketHeader& h, QByteArrayView p) { handle(h, p); };
        QObject::connect(&m_timer, &QTimer::timeout, &m_peer, [this] { say(); });
    }
    void open(quint16 port) { m_peer.open(port); }
    bool loggedIn() const { return m_member >= 0; }
    void talk(int interval)
    {
        m_timer.setInterval(interval);
        QTimer::singleShot(QRandomGenerator::global()->bounded(interval), &m_peer, [this] { m_timer.start(); });
    }
    void stop() { m_timer.stop(); }

private:
    void say()
    {
        const int id = int(m_tally.sentAt.size());
        m_tally.sentAt.push_back(m_tally.clock.nsecsElapsed());
        m_tally.receipts.push_back(0);
        m_peer.write(Msg::Chat, m_member, PayloadWriter().WriteStr(m_nick + ": " + QByteArray::number(id)).take());
    }
    void handle(const PacketHeader& h, QByteArrayView payload)
    {
        if (h.MessageType == Msg::RegistOK) {
            m_member = h.MemberField;
            return;
        }
        if (h.MessageType != Msg::Chat || payload.isEmpty())
            return;
        const qint64 now = m_tally.clock.nsecsElapsed();
        const int len = quint8(payload[0]);
        const QByteArrayView line = payload.sliced(1, qMin<qsizetype>(len, payload.size() - 1));
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0 || !line.startsWith("M"))
            return;
        bool ok = false;
        const int id = line.sliced(colon + 2).toInt(&ok);
        if (!ok || id < 0 || id >= int(m_tally.receipts.size()))
            return;
        ++m_tally.receipts[size_t(id)];
        m_tally.latencies.push_back(now - m_tally.sentAt[size_t(id)]);
    }

    Peer m_peer;
    Tally& m_tally;
    QByteArray m_nick;
    QByteArray m_login;
    QTimer m_timer;
    qint32 m_member = -1;
};

bool spin(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

qint64 statusKb(qint64 pid, const char* field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

struct Outcome
{
    bool everyLine = false;
    double p50 = 0, p99 = 0;
    qint64 peakKb = 0;
    qint64 registerMs = -1, loginMs = -1;
    int idleOpen = 0, idleRefused = 0;
    int guesses = 0;
    int takes = 0;
};

Outcome run(bool hostile, int members, int seconds, int idleSockets, int guessers, int iterations)
{
    Outcome out;
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--serve"), QStringLiteral("--iterations"), QString::number(iterations)});
    if (!server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the server did not start\n");
        return out;
    }
    const quint16 port = quint16(server.readLine().trimmed().split(' ').value(1).toUInt());
    const qint64 pid = server.processId();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { out.peakKb = qMax(out.peakKb, statusKb(pid, "VmRSS:")); });
    sampler.start(100);

    Tally tally;
    tally.clock.start();
    std::vector<std::unique_ptr<Chatter>> crowd;
    // Ten members per address, as from a few schools behind their routers.
    for (int i = 0; i < members; ++i) {
        crowd.push_back(std::make_unique<Chatter>(i, tally, from(1, 1 + i / 10)));
        crowd.back()->open(port);
    }
    if (!spin([&] { return std::all_of(crowd.begin(), crowd.end(), [](const auto& c) { return c->loggedIn(); }); },
              120000)) {
        std::fprintf(stderr, "not every member could log in\n");
        server.kill();
        server.waitForFinished();
        return out;
    }

    std::vector<std::unique_ptr<Peer>> idle;
    std::vector<std::unique_ptr<Peer>> guessing;
    std::vector<std::unique_ptr<Peer>> spammers;
    QTimer spam;
    qint32 ids[2] = {-1, -1};
    if (hostile) {
        for (int i = 0; i < idleSockets; ++i) {
            idle.push_back(std::make_unique<Peer>(from(2, 1 + i / 50)));
            idle.back()->open(port);
        }
        for (int i = 0; i < guessers; ++i) {
            guessing.push_back(std::make_unique<Peer>(from(3, 1)));
            Peer* g = guessing.back().get();
            auto guess = [g, members, &out] {
                ++out.guesses;
                const int victim = QRandomGenerator::global()->bounded(members);
                g->write(Msg::Prihlas, -1,
                         loginPayload("C" + QByteArray::number(victim),
                                      QByteArray::number(QRandomGenerator::global()->generate())));
            };
            g->onConnected = guess;
            g->onPacket = [guess](const PacketHeader& h, QByteArrayView) {
                if (h.MessageType == Msg::PrihlasFail)
                    guess();
            };
            // Closed at the login deadline: straight back.
            g->onClosed = [g, port] { QTimer::singleShot(10, g, [g, port] { g->open(port); }); };
            g->open(port);
        }
        for (int i = 0; i < 2; ++i) {
            spammers.push_back(std::make_unique<Peer>(from(4, 1)));
            Peer* s = spammers.back().get();
            s->onConnected = [s, i] {
                s->write(Msg::Regist, -1, registration("SPAM" + QByteArray::number(i), "HESLO", "Spam" + QByteArray::number(i)));
            };
            s->onPacket = [&ids, i](const PacketHeader& h, QByteArrayView) {
                if (h.MessageType == Msg::RegistOK)
                    ids[i] = h.MemberField;
            };
            s->open(port);
        }
        spin([&] { return ids[0] >= 0 && ids[1] >= 0; }, 10000);
        // Both take the same board of a kind and leave it again, round the kinds, as fast as a
        // script sends: matches start until the cap, the boards change all the time.
        QObject::connect(&spam, &QTimer::timeout, [&, kind = 0]() mutable {
            for (int burst = 0; burst < 20; ++burst) {
                kind = (kind + 1) % kGameKinds;
                const QByteArray variant(1, '\x01');
                spammers[0]->write(gameIniMessage(kind), 1, variant);
                spammers[1]->write(gameIniMessage(kind), 1, variant);
                spammers[0]->write(Msg::KoniecMatboj, ids[0],
                                   PayloadWriter().WriteInt32(0).WriteByte(quint8(kind)).WriteByte(0).take());
                out.takes += 2;
            }
        });
        spam.start(5);
        spin([] { return false; }, 2000);
        for (const auto& p : idle)
            out.idleOpen += p->isOpen() ? 1 : 0;
        out.idleRefused = idleSockets - out.idleOpen;
    }

    for (auto& c : crowd)
        c->talk(1000);
    // A new member a third of the way in: registers, then logs in on a second connection.
    Peer newcomer(QHostAddress::LocalHost);
    Peer again(QHostAddress::LocalHost);
    QElapsedTimer clock;
    spin([] { return false; }, seconds * 1000 / 3);
    newcomer.onConnected = [&] {
        clock.start();
        newcomer.write(Msg::Regist, -1, registration("NOVACIK", "HESLO", "Novacik"));
    };
    newcomer.onPacket = [&](const PacketHeader& h, QByteArrayView) {
        if (h.MessageType == Msg::RegistOK && out.registerMs < 0) {
            out.registerMs = clock.elapsed();
            again.open(port);
        }
    };
    again.onConnected = [&] {
        clock.restart();
        again.write(Msg::Prihlas, -1, loginPayload("NOVACIK", "HESLO"));
    };
    again.onPacket = [&](const PacketHeader& h, QByteArrayView) {
        if (h.MessageType == Msg::PrihlasOk && out.loginMs < 0)
            out.loginMs = clock.elapsed();
    };
    newcomer.open(port);
    spin([] { return false; }, seconds * 1000 - seconds * 1000 / 3);
    for (auto& c : crowd)
        c->stop();
    spam.stop();
    const qint64 expected = qint64(tally.sentAt.size()) * (members + 0);
    spin([&] { return qint64(tally.latencies.size()) >= expected; }, 30000);
    out.peakKb = qMax(out.peakKb, statusKb(pid, "VmHWM:"));

    qint64 delivered = 0;
    bool complete = true;
    for (int r : tally.receipts) {
        delivered += r;
        complete = complete && r == members;
    }
    std::sort(tally.latencies.begin(), tally.latencies.end());
    auto pct = [&](double p) {
        return tally.latencies.empty()
                   ? 0.0
                   : double(tally.latencies[std::min(tally.latencies.size() - 1,
                                                     size_t(p * double(tally.latencies.size())))]) /
                         1e6;
    };
    out.p50 = pct(0.5);
    out.p99 = pct(0.99);
    out.everyLine = complete && delivered == expected && !tally.sentAt.empty();
    std::printf("%zu lines from %d members, %lld of %lld deliveries: %s\n", tally.sentAt.size(), members,
                (long long)delivered, (long long)expected,
                out.everyLine ? "every line reached every member" : "LINES WERE LOST");
    crowd.clear();
    idle.clear();
    guessing.clear();
    spammers.clear();
    server.kill();
    server.waitForFinished();
    return out;
}

int serve(int iterations)
{
    server::ServerOptions options;
    options.passwordIterations = iterations;
    server::LocalServer localServer(options);
    if (!localServer.openDatabase(QStringLiteral(":memory:")))
        return 1;
    const quint16 port = localServer.listen(QHostAddress::LocalHost, 0);
    if (port == 0)
        return 1;
    std::printf("port %u\n", port);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption serveOpt(QStringLiteral("serve"), QStringLiteral("Run only the server (internal)."));
    const QCommandLineOption membersOpt(QStringLiteral("members"), QStringLiteral("Chatting members."),
                                        QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption secondsOpt(QStringLiteral("seconds"), QStringLiteral("Chatting time."),
                                        QStringLiteral("s"), QStringLiteral("20"));
    const QCommandLineOption idleOpt(QStringLiteral("idle"), QStringLiteral("Idle sockets."), QStringLiteral("n"),
                                     QStringLiteral("500"));
    const QCommandLineOption guessersOpt(QStringLiteral("guessers"), QStringLiteral("Password guessing connections."),
                                         QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption iterationsOpt(QStringLiteral("iterations"),
                                           QStringLiteral("Password hash iterations (the server's cost)."),
                                           QStringLiteral("n"), QStringLiteral("20000"));
    parser.addOptions({serveOpt, membersOpt, secondsOpt, idleOpt, guessersOpt, iterationsOpt});
    parser.process(app);
    const int iterations = qMax(1, parser.value(iterationsOpt).toInt());
    // Both ends of every socket live on this machine.
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0) {
        rl.rlim_cur = rl.rlim_max;
        setrlimit(RLIMIT_NOFILE, &rl);
    }
    if (parser.isSet(serveOpt))
        return serve(iterations);
    const int members = qBound(2, parser.value(membersOpt).toInt(), 2000);
    const int seconds = qBound(3, parser.value(secondsOpt).toInt(), 600);
    const int idleSockets = qBound(0, parser.value(idleOpt).toInt(), 5000);
    const int guessers = qBound(0, parser.value(guessersOpt).toInt(), 500);

    std::printf("--- %d members chatting, one line each per second, %d s (hash cost %d iterations)\n", members,
                seconds, iterations);
    const Outcome calm = run(false, members, seconds, idleSockets, guessers, iterations);
    std::printf("--- the same with %d idle sockets, %d password guessers and two members spamming board takes\n",
                idleSockets, guessers);
    const Outcome rough = run(true, members, seconds, idleSockets, guessers, iterations);
    std::printf("hostile parts: %d idle sockets held open after 2 s (%d refused or closed), %d password "
                "guesses answered or pending, %d board takes\n",
                rough.idleOpen, rough.idleRefused, rough.guesses, rough.takes);
    std::printf("%-10s %10s %10s %12s %14s %12s %s\n", "run", "p50 ms", "p99 ms", "peak MB", "register ms",
                "login ms", "every line");
    for (const auto& [name, o] : {std::pair{"calm", calm}, std::pair{"hostile", rough}})
        std::printf("%-10s %10.2f %10.2f %12.1f %14lld %12lld %s\n", name, o.p50, o.p99, double(o.peakKb) / 1024.0,
                    (long long)o.registerMs, (long long)o.loginMs, o.everyLine ? "yes" : "NO");
    const bool ok = calm.everyLine && rough.everyLine && rough.registerMs >= 0 && rough.registerMs < 1000 &&
                    rough.loginMs >= 0 && rough.loginMs < 1000;
    std::printf("%s\n", ok ? "held: every line delivered, the new member in within 1 s"
                           : "DID NOT HOLD");
    return ok ? 0 : 1;
}
