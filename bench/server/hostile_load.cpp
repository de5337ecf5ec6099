// The local server under hostile load, in its own process (this program started again with
// --serve), on a database file with 200 000 match rows, so that its memory can be read from /proc
// and its disk is real. Members chat from several addresses, as from a few schools; in the
// hostile run, at the same time, hundreds of sockets sit idle, a score of connections guess
// passwords, two members spam board takes, one sends a burst of thousands of results, one floods
// hangman puzzles, one asks for the season and records tables over and over, the web site gets
// 300 MB POST bodies, unfinished web-socket upgrades and a page flood, and the owner's name has
// been guessed wrong from another address. A new member registers and logs in, the owner logs in
// and a reader fetches the newspaper page while it goes on. Printed for both runs: chat latency
// (p50, p99), whether every line reached every member, the new member's and the owner's login
// times, the newspaper's time and the server's peak memory.

#include "server/local_server.h"
#include "server/portal_server.h"

#include "protocol/member_record.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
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

// Measures a chat server's chat latency, delivery, login times, web page times and peak memory in
// a calm run and a hostile run, each against a child copy of this program started with --serve.
// run starts the child, reads the two ports it prints, samples its memory from /proc, registers
// the chatters, optionally starts the attacks, then times a newcomer, the owner and a newspaper
// reader while everyone chats. Peer frames game-protocol packets and WebPeer speaks raw HTTP; each
// binds to its own 127.0.a.b source address, built here from its two numbers, so the server sees
// separate clients. main checks both Outcomes against fixed limits and exits 1 if any fails.
QHostAddress from(int a, int b)
{
    return QHostAddress(QStringLiteral("127.0.%1.%2").arg(a).arg(b));
}

// One framed connection from a chosen loopback address.
class Peer : public QObject
{
public:
    // Called once per complete frame; the payload view points into m_buffer, which read() trims
    // after its loop, so a handler must copy whatever it keeps.
    std::function<void(const PacketHeader&, QByteArrayView)> onPacket;
    std::function<void()> onConnected;
    std::function<void()> onClosed;

    explicit Peer(const QHostAddress& address) : m_address(address)
    {
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(&m_socket, &QTcpSocket::connected, this, [this] {
            // Disables Nagle's algorithm once connected, so small chat frames are not held back
            // and do not inflate the latency figures.
            m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            if (onConnected)
                onConnected();
        });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
            if (onClosed)
                onClosed();
        });
    }
    // Can be called again on a live Peer: abort drops the old connection and clearing the buffer
    // stops a half frame from it prefixing the new stream; bind before connect sets the source
    // address.
    void open(quint16 port)
    {
        m_socket.abort();
        m_buffer.clear();
        m_socket.bind(m_address);
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // Outgoing sequences stay positive: m_sequence starts at 1, so the first frame carries 2, and
    // after 32767 it wraps to 1.
    void write(qint16 type, qint32 member, const QByteArray& payload = {})
    {
        m_sequence = m_sequence >= 32767 ? 1 : qint16(m_sequence + 1);
        m_socket.write(makePacket(type, member, m_sequence, payload).toBytes());
    }
    // Echoes the server's sequence and member field back as an Ack with an empty payload.
    void ack(qint16 sequence, qint32 member)
    {
        m_socket.write(makePacket(Msg::Ack, member, sequence).toBytes());
    }

private:
    // Parses every whole frame now buffered, starting at offset at; a header announcing a negative
    // length or one above kMaxPayload aborts the connection. A trailing partial frame stops the
    // loop and stays buffered for the next readyRead.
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
            // Frames with a sequence of zero or below are acknowledged before the handler sees
            // them.
            if (h.Sequence <= 0)
                ack(h.Sequence, h.MemberField);
            if (onPacket)
                onPacket(h, payload);
            at += kHeaderSize + h.PayloadLength;
        }
        // Consumed frames are removed once, after the loop, so the payload views handed out during
        // the loop stay valid.
        m_buffer.remove(0, at);
    }

    QHostAddress m_address;
    QTcpSocket m_socket;
    QByteArray m_buffer;
    qint16 m_sequence = 1;
};

// A raw web client from a chosen loopback address.
class WebPeer : public QObject
{
public:
    std::function<void(const QByteArray&)> onAnswer; // the whole answer, once complete or closed
    std::function<void()> onClosed;

    explicit WebPeer(const QHostAddress& address) : m_address(address)
    {
        // Once the blank line ending the headers has arrived, the body length comes from a
        // case-insensitive Content-Length header (the last one wins, 0 if none), and onAnswer
        // fires when that many body bytes follow the headers.
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] {
            m_answer += m_socket.readAll();
            const qsizetype end = m_answer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            qsizetype length = 0;
            for (const QByteArray& line : m_answer.left(end).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (m_answer.size() >= end + 4 + length && onAnswer) {
                // Copied and cleared before the callback, since the callback may reopen this peer
                // and start collecting a new answer.
                const QByteArray all = m_answer;
                m_answer.clear();
                onAnswer(all);
            }
        });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
            if (onClosed)
                onClosed();
        });
        // A body streamed as fast as the server takes it.
        connect(&m_socket, &QTcpSocket::bytesWritten, this, [this] { pump(); });
    }
    // The first bytes are written on connect through a one-shot connection, then pump starts
    // streaming streamBytes of filler; a reopen aborts whatever the socket was doing.
    void open(quint16 port, const QByteArray& first, qint64 streamBytes = 0)
    {
        m_socket.abort();
        m_answer.clear();
        m_stream = streamBytes;
        m_socket.bind(m_address);
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&m_socket, &QTcpSocket::connected, this, [this, first] {
            m_socket.write(first);
            pump();
        }, Qt::SingleShotConnection);
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    qint64 streamed() const { return m_streamed; }

private:
    // Keeps under about 1 MiB queued: writes 64 KiB chunks while fewer than 1 MiB wait, and runs
    // again on every bytesWritten. The count is in whole chunks, so 300 000 000 bytes become 4578
    // chunks, 300 023 808 bytes counted as streamed.
    void pump()
    {
        static const QByteArray chunk(64 * 1024, 'x');
        while (m_stream > 0 && m_socket.bytesToWrite() < 1024 * 1024 &&
               m_socket.state() == QAbstractSocket::ConnectedState) {
            m_socket.write(chunk);
            m_stream -= chunk.size();
            m_streamed += chunk.size();
        }
    }

    QHostAddress m_address;
    QTcpSocket m_socket;
    QByteArray m_answer;
    qint64 m_stream = 0;
    // Counts bytes handed to the socket, not bytes the server read, and is never reset by a
    // reopen.
    qint64 m_streamed = 0;
};

// Builds the registration record with the given login, password and nick and picture number 5.
QByteArray registration(const QByteArray& login, const QByteArray& password, const QByteArray& nick)
{
    MemberRecord r = MemberRecord::newRegistration();
    r.setText(MemberRecord::LoginName, login);
    r.setText(MemberRecord::Password, password);
    r.setText(MemberRecord::Nick, nick);
    r.setPicture(5);
    return r.bytes();
}

// Three fixed-width fields of 10, 10 and 30 bytes; the third is always "bench".
QByteArray loginPayload(const QByteArray& login, const QByteArray& password)
{
    PayloadWriter w;
    w.WriteFixedStr(login, 10).WriteFixedStr(password, 10).WriteFixedStr("bench", 30);
    return w.take();
}

// Shared by every chatter: sentAt and receipts are indexed by line id, the position a line took
// when sent, and latencies gets one entry for every copy of a line any chatter receives.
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
    // Nick M<i> and login C<i>; registration is sent as soon as the socket connects, and the timer
    // fires with m_peer as its context.
    Chatter(int index, Tally& tally, const QHostAddress& address) : m_peer(address), m_tally(tally)
    {
        m_nick = "M" + QByteArray::number(index);
        m_login = "C" + QByteArray::number(index);
        m_peer.onConnected = [this] { m_peer.write(Msg::Regist, -1, registration(m_login, "HESLO", m_nick)); };
        m_peer.onPacket = [this](const PacketHeader& h, QByteArrayView p) { handle(h, p); };
        QObject::connect(&m_timer, &QTimer::timeout, &m_peer, [this] { say(); });
    }
    void open(quint16 port) { m_peer.open(port); }
    // True once RegistOK has supplied a member id.
    bool loggedIn() const { return m_member >= 0; }
    // A random start within one interval spreads the lines: with 1000 ms, 200 chatters begin
    // somewhere in 0–999 ms instead of all at once.
    void talk(int interval)
    {
        m_timer.setInterval(interval);
        QTimer::singleShot(QRandomGenerator::global()->bounded(interval), &m_peer, [this] { m_timer.start(); });
    }
    void stop() { m_timer.stop(); }

private:
    // The slot is pushed before writing, so an echo arriving at once finds it; the text "M<i>:
    // <id>" is what handle parses back.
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

// Runs the event loop in slices of up to 20 ms until done is true or timeoutMs passes; with a
// condition that is always false it is a timed wait that keeps every socket serviced.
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

// Returns the first number after the field in /proc/<pid>/status, in kB, or 0 if the file cannot
// be read or has no such field; "VmRSS:   12345 kB" gives 12345.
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

// Times left at -1 were never taken; main's check needs ownerMs and newspaperMedianMs at 0 or
// above.
struct Outcome
{
    bool everyLine = false;
    double p50 = 0, p99 = 0;
    qint64 peakKb = 0;
    qint64 registerMs = -1, loginMs = -1, ownerMs = -1;
    double newspaperMedianMs = -1, newspaperWorstMs = -1;
    int newspapers = 0;
    int idleOpen = 0, idleRefused = 0;
    int guesses = 0;
    int takes = 0;
    int results = 0, hangman = 0, tables = 0, pages = 0, webIdle = 0;
    qint64 postBytes = 0;
};

// A member for one of the attacks: registers, then calls act every period.
struct Attacker
{
    std::unique_ptr<Peer> peer;
    qint32 member = -1;
    // Ticks before RegistOK has set member are skipped by the act wrapper.
    QTimer timer;
};

// The machine is shared: the figures mean little without how busy it was.
QByteArray loadAverage()
{
    // The 1, 5 and 15 minute averages, or "?" when the file cannot be read.
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').mid(0, 3).join(' ') : QByteArray("?");
}

// What the operator would read in the security log, counted by event (and drop reason).
void printSecurityLog(const QString& db)
{
    // The same path serve hands the server: beside the database, named after its base name. The
    // second field of each line is the event; dropped and limit are split further by the fifth
    // field, so "a dropped b c flood" counts as dropped:flood. Lines with fewer than two fields
    // are skipped, keys print in sorted order, and nothing prints if the log cannot be opened.
    QFile log(QFileInfo(db).absoluteDir().filePath(QFileInfo(db).baseName() + QStringLiteral("-security.log")));
    if (log.open(QIODevice::ReadOnly)) {
        QMap<QByteArray, int> events;
        for (const QByteArray& line : log.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 2)
                continue;
            const QByteArray event = fields.at(1);
            ++events[event == "dropped" || event == "limit" ? event + ":" + fields.value(4) : event];
        }
        std::printf("security log:");
        for (auto it = events.cbegin(); it != events.cend(); ++it)
            std::printf(" %s %d", it.key().constData(), it.value());
        std::printf("\n");
    }
}

// Runs one timed session against a fresh child server and returns what it measured; an early
// failure returns the Outcome as it stands, which fails main's check.
Outcome run(bool hostile, int members, int seconds, int idleSockets, int guessers, int iterations, const QString& db,
            int rows)
{
    Outcome out;
    QProcess server;
    // The child's stderr goes straight to ours, leaving its stdout free for the port line.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--serve"), QStringLiteral("--iterations"), QString::number(iterations),
                  QStringLiteral("--db"), db, QStringLiteral("--rows"), QString::number(rows)});
    // Up to two minutes, since the child fills its database before it listens; its first line
    // reads "port P web W", so fields 1 and 3 are the ports.
    if (!server.waitForReadyRead(120000)) {
        std::fprintf(stderr, "the server did not start\n");
        return out;
    }
    const QList<QByteArray> ports = server.readLine().trimmed().split(' ');
    const quint16 port = quint16(ports.value(1).toUInt());
    const quint16 webPort = quint16(ports.value(3).toUInt());
    const qint64 pid = server.processId();
    QTimer sampler;
    // Keeps the largest resident size seen every 100 ms; VmHWM is folded in at the end because
    // sampling can miss short peaks.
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
    // Waits up to ten minutes for every RegistOK; on failure the child is killed and its security
    // log printed before returning.
    if (!spin([&] { return std::all_of(crowd.begin(), crowd.end(), [](const auto& c) { return c->loggedIn(); }); },
              600000)) {
        std::fprintf(stderr, "not every member could log in\n");
        server.kill();
        server.waitForFinished();
        printSecurityLog(db);
        return out;
    }
    std::printf("%d members registered in %.1f s (load average %s)\n", members, double(tally.clock.elapsed()) / 1000.0,
                loadAverage().constData());
    std::fflush(stdout);

    // The owner, known in both runs; in the hostile one her name has been guessed 13 times from
    // another address before she logs in.
    const QByteArray owner = hostile ? "UCITELKA2" : "UCITELKA1";
    {
        Peer reg(from(8, 1));
        bool done = false;
        reg.onConnected = [&] { reg.write(Msg::Regist, -1, registration(owner, "SPRAVNE", owner)); };
        reg.onPacket = [&](const PacketHeader& h, QByteArrayView) { done = done || h.MessageType == Msg::RegistOK; };
        reg.open(port);
        spin([&] { return done; }, 60000);
    }
    std::vector<std::unique_ptr<Peer>> idle;
    std::vector<std::unique_ptr<Peer>> guessing;
    std::vector<std::unique_ptr<Peer>> spammers;
    std::vector<std::unique_ptr<WebPeer>> web;
    std::vector<std::unique_ptr<Attacker>> attackers;
    QTimer spam;
    // Spammer member ids from RegistOK, read by reference in the spam timer, which is stopped
    // before run returns.
    qint32 ids[2] = {-1, -1};
    if (hostile) {
        Peer lock(from(7, 1));
        int wrong = 0;
        lock.onConnected = [&] { lock.write(Msg::Prihlas, -1, loginPayload(owner, "ZLE0")); };
        lock.onPacket = [&](const PacketHeader& h, QByteArrayView) {
            if (h.MessageType == Msg::PrihlasFail && ++wrong < 13)
                lock.write(Msg::Prihlas, -1, loginPayload(owner, "ZLE" + QByteArray::number(wrong)));
        };
        lock.open(port);
        spin([&] { return wrong >= 13; }, 120000);
    }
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
            // Every 5 ms, 20 rounds: kind advances first, so the first round uses kind 1; both
            // spammers send the game-init for that kind with variant 1, then spammer 0 sends
            // KoniecMatboj, and each round counts two takes, 40 per tick.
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

        // Members whose every message is an attack: a burst of results, a hangman flood, the
        // heaviest tables again and again.
        auto attacker = [&](const QByteArray& name, int period, std::function<void(Attacker&)> act) {
            // Each attacker gets its own address, 127.0.9.(1 + count), so RESULTS, HANGMAN and
            // TABLES use .1, .2 and .3; the raw pointer stays valid because the Attacker lives on
            // the heap and only its unique_ptr moves.
            auto a = std::make_unique<Attacker>();
            a->peer = std::make_unique<Peer>(from(9, 1 + int(attackers.size())));
            Attacker* raw = a.get();
            a->peer->onConnected = [raw, name] { raw->peer->write(Msg::Regist, -1, registration(name, "HESLO", name)); };
            a->peer->onPacket = [raw](const PacketHeader& h, QByteArrayView) {
                if (h.MessageType == Msg::RegistOK)
                    raw->member = h.MemberField;
            };
            a->timer.setInterval(period);
            QObject::connect(&a->timer, &QTimer::timeout, a->peer.get(), [raw, act] {
                if (raw->member >= 0)
                    act(*raw);
            });
            a->peer->open(port);
            a->timer.start();
            attackers.push_back(std::move(a));
        };
        // Every second, 3000 Papkacik frames whose integers run 7000, 7007, … up to 27993.
        attacker("RESULTS", 1000, [&out](Attacker& a) {
            // 3 000 results at once, every second.
            for (int i = 0; i < 3000; ++i, ++out.results)
                a.peer->write(Msg::Papkacik, a.member, PayloadWriter().WriteInt32(7000 + 7 * i).WriteByte(3).take());
        });
        // Every 10 ms, 20 hangman puzzles, up to 2000 a second.
        attacker("HANGMAN", 10, [&out](Attacker& a) {
            for (int i = 0; i < 20; ++i, ++out.hangman)
                a.peer->write(Msg::SibenicaIni, a.member,
                              PayloadWriter().WriteStr("HANGMAN:Zviera").WriteStr("PES").WriteByte(5).take());
        });
        // Every 50 ms one ZorBoj and two Tabul requests, counted as three.
        attacker("TABLES", 50, [&out](Attacker& a) {
            a.peer->write(Msg::ZorBoj, a.member, QByteArray(1, '\x06'));
            a.peer->write(Msg::Tabul, a.member, QByteArray("\xfd\x06", 2));
            a.peer->write(Msg::Tabul, a.member, QByteArray("\xff\x06", 2));
            out.tables += 3;
        });
        // The web site: three 300 MB POST bodies, unfinished web-socket upgrades, a page flood.
        for (int i = 0; i < 3; ++i) {
            web.push_back(std::make_unique<WebPeer>(from(5, 1)));
            web.back()->open(webPort, "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 300000000\r\n\r\n", 300000000);
        }
        for (int i = 0; i < idleSockets; ++i) {
            // The upgrade request lacks its closing blank line, so its headers never end; fifty
            // per address from 127.0.6.x, and each reconnects one second after the server closes
            // it.
            web.push_back(std::make_unique<WebPeer>(from(6, 1 + i / 50)));
            WebPeer* w = web.back().get();
            const QByteArray upgrade = "GET /chat HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n";
            w->onClosed = [w, webPort, upgrade] {
                QTimer::singleShot(1000, w, [w, webPort, upgrade] { w->open(webPort, upgrade); });
            };
            w->open(webPort, upgrade);
        }
        for (int i = 0; i < 4; ++i) {
            web.push_back(std::make_unique<WebPeer>(from(10, 1)));
            WebPeer* w = web.back().get();
            w->onAnswer = [w, webPort, &out](const QByteArray&) {
                ++out.pages;
                w->open(webPort, "GET /zeveen/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            };
            w->onClosed = [w, webPort] {
                QTimer::singleShot(5, w, [w, webPort] {
                    if (!w->isOpen())
                        w->open(webPort, "GET /zeveen/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
                });
            };
            w->open(webPort, "GET /zeveen/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        }
        // After two seconds the idle sockets still connected count as held; the rest count as
        // refused or closed.
        spin([] { return false; }, 2000);
        for (const auto& p : idle)
            out.idleOpen += p->isOpen() ? 1 : 0;
        out.idleRefused = idleSockets - out.idleOpen;
    }

    // One line per chatter per second from here on.
    for (auto& c : crowd)
        c->talk(1000);
    // A new member a third of the way in: registers, then logs in on a second connection.
    Peer newcomer(QHostAddress::LocalHost);
    Peer again(QHostAddress::LocalHost);
    QElapsedTimer clock;
    // Waits a third of the run first: with 20 s, 6666 ms now and the remaining 13 334 ms later.
    spin([] { return false; }, seconds * 1000 / 3);
    // Each clock starts on connect, so registerMs covers registration alone and loginMs, restarted
    // on the second connection, login alone; only the first answer of each is kept.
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
    // The owner logs in from her own address; a reader fetches the newspaper every 500 ms.
    Peer ownerPeer(from(8, 1));
    QElapsedTimer ownerClock;
    ownerPeer.onConnected = [&] {
        ownerClock.start();
        ownerPeer.write(Msg::Prihlas, -1, loginPayload(owner, "SPRAVNE"));
    };
    ownerPeer.onPacket = [&](const PacketHeader& h, QByteArrayView) {
        if (h.MessageType == Msg::PrihlasOk && out.ownerMs < 0)
            out.ownerMs = ownerClock.elapsed();
    };
    ownerPeer.open(port);
    std::vector<double> newspaper;
    WebPeer reader(from(11, 1));
    QElapsedTimer readerClock;
    QTimer readerTimer;
    // Only 200 answers count, timed from the tick that opened the connection; an answer not done
    // within 500 ms is lost, because the next tick's open aborts the socket.
    reader.onAnswer = [&](const QByteArray& answer) {
        if (answer.startsWith("HTTP/1.1 200"))
            newspaper.push_back(double(readerClock.nsecsElapsed()) / 1e6);
    };
    QObject::connect(&readerTimer, &QTimer::timeout, [&] {
        readerClock.start();
        reader.open(webPort, "GET /zeveen/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    });
    readerTimer.start(500);
    spin([] { return false; }, seconds * 1000 - seconds * 1000 / 3);
    readerTimer.stop();
    // For an even count the median is the upper middle: 26 samples give index 13.
    if (!newspaper.empty()) {
        std::sort(newspaper.begin(), newspaper.end());
        out.newspapers = int(newspaper.size());
        out.newspaperMedianMs = newspaper[newspaper.size() / 2];
        out.newspaperWorstMs = newspaper.back();
    }
    // Only the POST peers stream, so this sums their bodies.
    for (const auto& w : web)
        out.postBytes += w->streamed();
    for (const auto& w : web)
        out.webIdle += w->isOpen() ? 1 : 0;
    for (auto& c : crowd)
        c->stop();
    spam.stop();
    // Every chatter, sender included, must receive each line once: 200 members and 4000 lines
    // expect 800 000 deliveries.
    const qint64 expected = qint64(tally.sentAt.size()) * (members + 0);
    // The talking has stopped; up to 30 s more for late deliveries.
    spin([&] { return qint64(tally.latencies.size()) >= expected; }, 30000);
    out.peakKb = qMax(out.peakKb, statusKb(pid, "VmHWM:"));

    qint64 delivered = 0;
    bool complete = true;
    // Every line must have exactly members receipts, and the total must also match the expected
    // count.
    for (int r : tally.receipts) {
        delivered += r;
        complete = complete && r == members;
    }
    std::sort(tally.latencies.begin(), tally.latencies.end());
    // Takes index floor(p × n), clamped to n − 1, of the sorted nanoseconds and returns
    // milliseconds: n = 1000 and p = 0.99 give index 990.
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
    std::printf("%zu lines from %d members, %lld of %lld deliveries: %s (load average %s)\n", tally.sentAt.size(),
                members, (long long)delivered, (long long)expected,
                out.everyLine ? "every line reached every member" : "LINES WERE LOST", loadAverage().constData());
    // Client sockets go before the child is killed; the security log is read only after it has
    // exited.
    crowd.clear();
    idle.clear();
    guessing.clear();
    spammers.clear();
    attackers.clear();
    web.clear();
    server.kill();
    server.waitForFinished();
    printSecurityLog(db);
    return out;
}

// A database file with this many match rows, as a land has after a few seasons, counted into the
// standings as an upgraded database has them.
bool fill(server::ResultsStore& results, const QString& connection, int rows)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM match_results")) && q.next() && q.value(0).toInt() >= rows)
        return true;
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO match_results (started, ended, kind, variant, number, first, second, "
                             "first_nick, second_nick, winner, outcome, moves) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 0, 30)"));
    // Julian day now: 2440587.5 is the Julian day of the Unix epoch and a day holds 86 400 000 ms.
    const double now = 2440587.5 + double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0;
    for (int i = 0; i < rows; ++i) {
        // Players cycle through 5000 ids from 100000; with 200 000 rows the oldest match ends 100
        // days ago and each later one 1/2000 day (43.2 s) after, starting 0.01 day before it ends.
        const int a = i % 5000, b = (i * 7 + 1) % 5000;
        const double ended = now - double(rows - i) / 2000.0; // the last 100 days
        q.addBindValue(ended - 0.01);
        q.addBindValue(ended);
        q.addBindValue(i % 8);
        q.addBindValue(1 + i % 32767);
        q.addBindValue(100000 + a);
        q.addBindValue(100000 + b);
        q.addBindValue(QByteArray("Hrac") + QByteArray::number(a));
        q.addBindValue(QByteArray("Hrac") + QByteArray::number(b));
        // Odd rows are won by the first player, even rows by the second.
        q.addBindValue(100000 + (i % 2 ? a : b));
        if (!q.exec())
            return false;
    }
    return results.rebuildStandings() && db.commit();
}

// The child side: opens and fills its database, listens on free ports, prints them as "port P web
// W" for run to parse, flushes because stdout is a pipe, then serves until killed.
int serve(int iterations, const QString& dbPath, int rows)
{
    server::ServerOptions options;
    options.passwordIterations = iterations;
    // As the program keeps it: beside the database (the bench prints where).
    options.securityLog = QFileInfo(dbPath).absoluteDir().filePath(QFileInfo(dbPath).baseName() + QStringLiteral("-security.log"));
    server::LocalServer localServer(options);
    QString error;
    if (!localServer.openDatabase(dbPath, &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(dbPath), qPrintable(error));
        return 1;
    }
    if (!fill(localServer.results(), localServer.members().connectionName(), rows))
        return 1;
    const quint16 port = localServer.listen(QHostAddress::LocalHost, 0);
    server::PortalServer web(localServer);
    const quint16 webPort = web.listen(QHostAddress::LocalHost, 0);
    if (port == 0 || webPort == 0)
        return 1;
    std::printf("port %u web %u\n", port, webPort);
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
                                           QStringLiteral("n"), QString::number(server::PasswordHash::kDefaultIterations));
    const QCommandLineOption dbOpt(QStringLiteral("db"), QStringLiteral("Database file (internal)."), QStringLiteral("file"));
    const QCommandLineOption rowsOpt(QStringLiteral("rows"), QStringLiteral("Match rows in the database."),
                                     QStringLiteral("n"), QStringLiteral("200000"));
    parser.addOptions({serveOpt, membersOpt, secondsOpt, idleOpt, guessersOpt, iterationsOpt, dbOpt, rowsOpt});
    parser.process(app);
    // Hash iterations are at least 1; the other counts are clamped to fixed ranges below.
    const int iterations = qMax(1, parser.value(iterationsOpt).toInt());
    // Both ends of every socket live on this machine.
    rlimit rl{};
    // The soft open-file limit is raised to the hard one in both processes, since every connection
    // uses a descriptor at each end.
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0) {
        rl.rlim_cur = rl.rlim_max;
        setrlimit(RLIMIT_NOFILE, &rl);
    }
    const int rows = qBound(0, parser.value(rowsOpt).toInt(), 10000000);
    if (parser.isSet(serveOpt))
        return serve(iterations, parser.value(dbOpt), rows);
    // Each run on a database file of its own, filled by its server before it listens.
    QTemporaryDir dir;
    const int members = qBound(2, parser.value(membersOpt).toInt(), 2000);
    const int seconds = qBound(3, parser.value(secondsOpt).toInt(), 600);
    const int idleSockets = qBound(0, parser.value(idleOpt).toInt(), 5000);
    const int guessers = qBound(0, parser.value(guessersOpt).toInt(), 500);

    std::printf("--- %d members chatting, one line each per second, %d s (hash cost %d iterations, %d match rows "
                "on disk)\n",
                members, seconds, iterations, rows);
    const Outcome calm = run(false, members, seconds, idleSockets, guessers, iterations,
                             dir.filePath(QStringLiteral("calm.db")), rows);
    std::printf("--- the same under attack: %d idle sockets, %d password guessers, board-take spam, 3 000 results a "
                "second, a hangman flood, tables asked for every 50 ms, three 300 MB POST bodies, %d unfinished "
                "web-socket upgrades, a page flood, the owner's name guessed 13 times from another address\n",
                idleSockets, guessers, idleSockets);
    const Outcome rough = run(true, members, seconds, idleSockets, guessers, iterations,
                              dir.filePath(QStringLiteral("hostile.db")), rows);
    std::printf("hostile parts: %d idle sockets held open after 2 s (%d refused or closed), %d password "
                "guesses answered or pending, %d board takes, %d results, %d hangman puzzles, %d table requests, "
                "%d flood pages, %.1f MB of POST bodies taken by the socket, %d web connections open at the end\n",
                rough.idleOpen, rough.idleRefused, rough.guesses, rough.takes, rough.results, rough.hangman, rough.tables,
                rough.pages, double(rough.postBytes) / 1e6, rough.webIdle);
    std::printf("%-8s %8s %8s %9s %11s %9s %9s %14s %14s %s\n", "run", "p50 ms", "p99 ms", "peak MB", "register ms",
                "login ms", "owner ms", "newspaper p50", "newspaper max", "every line");
    // Each pair copies its Outcome for one table row.
    for (const auto& [name, o] : {std::pair{"calm", calm}, std::pair{"hostile", rough}})
        std::printf("%-8s %8.2f %8.2f %9.1f %11lld %9lld %9lld %14.2f %14.2f %s\n", name, o.p50, o.p99,
                    double(o.peakKb) / 1024.0, (long long)o.registerMs, (long long)o.loginMs, (long long)o.ownerMs,
                    o.newspaperMedianMs, o.newspaperWorstMs, o.everyLine ? "yes" : "NO");
    // The calm run only has to deliver every line; the hostile one must also keep p99 under 250
    // ms, the owner's login under 1 s, the newspaper median under 50 ms and the peak under 150
    // MiB, counted in kB.
    const bool ok = calm.everyLine && rough.everyLine && rough.p99 < 250 && rough.ownerMs >= 0 && rough.ownerMs < 1000 &&
                    rough.newspaperMedianMs >= 0 && rough.newspaperMedianMs < 50 && rough.peakKb < 150 * 1024;
    std::printf("%s\n", ok ? "held: every line delivered with p99 under 250 ms, the owner in within 1 s, the "
                              "newspaper under 50 ms, under 150 MB"
                            : "DID NOT HOLD");
    return ok ? 0 : 1;
}
