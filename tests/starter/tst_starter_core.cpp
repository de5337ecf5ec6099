// The starter against the test server peer, on real bytes over loopback.

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/program_settings.h"
#include "protocol/text_helpers.h"
#include "scripted_starter_prompts.h"
#include "starter/package_signature.h"
#include "starter/starter_core.h"
#include "tests/support/test_peer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zorvan;
using zorvan::test::ScriptedStarterPrompts;
using zorvan::test::TestPeer;
using zorvan::test::waitUntil;

namespace {

// One recorded start request, from the launcher or the package runner; the package runner records
// empty arguments, so a test can tell the two apart only by program path and arguments.
struct Launch
{
    QString program;
    QStringList arguments;
    QString workingDir;
};

// Builds a message payload from CP1250-encoded lines written one after another as strings. The
// chat payload of "ahoj" counts as 5 bytes, one more than the text, so each string carries a
// one-byte length ahead of its bytes.
QByteArray strings(const QStringList& lines)
{
    PayloadWriter w;
    for (const QString& line : lines)
        w.WriteStr(toCp1250(line));
    return w.take();
}

// Returns the first int32 of a download packet's payload, which is the offset in both requests and
// replies.
qint32 offsetOf(const Packet& p)
{
    PayloadReader r(p.payload);
    // The -2 is returned only if ReadInt32 leaves the value unset, and it matches no offset these
    // tests expect.
    qint32 offset = -2;
    r.ReadInt32(offset);
    return offset;
}

// One starter, its data directory and the peer it talks to.
struct Harness
{
    // Data directory the starter reads and writes, including version.dat, help.dat and the
    // downloaded Zorvan.sfx.exe.
    QTemporaryDir dir;
    // Directory given to the starter through setPrivateDir; after a successful check, the checked
    // copy that gets run lands here.
    QTemporaryDir privateDir;
    TestPeer peer;
    // Supplies scripted answers to news prompts and records the news, help and messages shown,
    // which tests inspect afterwards.
    ScriptedStarterPrompts prompts;
    ProgramSettings settings;
    std::unique_ptr<StarterCore> core;
    // Every call to either fake runner is appended here in order, so its size is the number of
    // starts attempted.
    QList<Launch> launches;
    // Return value of both fakes; false simulates a program that could not be started.
    bool launchSucceeds = true;
    std::function<void()> packageEnded; // ends the package the fake runner "started"

    // Points both the address and the host name at loopback on the peer's port, so the first
    // connection attempt reaches the peer; connectionErrors changes one of them before make.
    explicit Harness(const QString& publisherKey = {})
    {
        settings.dataDir = dir.path();
        settings.server.address = QStringLiteral("127.0.0.1");
        settings.server.hostName = QStringLiteral("127.0.0.1");
        settings.server.port = peer.port();
        settings.publisherKey = publisherKey;
        settings.operatorContact = QStringLiteral("pomoc@zorvan.example");
    }

    // Builds the core from the current settings, so any settings a test changes must be set before
    // this call. connectAndReport calls it only when no core exists yet. It replaces real process
    // starts with recording fakes.
    StarterCore& make()
    {
        core = std::make_unique<StarterCore>(settings, prompts);
        core->setPrivateDir(privateDir.path());
        core->setLauncher([this](const QString& program, const QStringList& args, const QString& wd) {
            launches.append({program, args, wd});
            return launchSucceeds;
        });
        // The fake package runner keeps the ended callback instead of calling it, so the starter
        // sees its package as still running.
        core->setPackageRunner([this](const QString& program, const QString& wd, std::function<void()> ended) {
            launches.append({program, {}, wd});
            packageEnded = std::move(ended);
            return launchSucceeds;
        });
        return *core;
    }

    // Ticks Timer1 by hand while the event loop runs.
    bool run(const std::function<bool()>& pred, int timeoutMs = 5000)
    {
        return waitUntil(
            [&] {
                core->Timer1Timer();
                return pred();
            },
            timeoutMs);
    }

    // Packets of one type that the peer has received from the starter, in arrival order.
    QList<Packet> sent(qint16 type) const { return peer.packetsOfType(type); }

    // Connects and waits for the version report.
    bool connectAndReport()
    {
        if (!core)
            make();
        // The version report is the starter's first DownLoadIni packet. Waiting for it proves the
        // connection and the first send both happened.
        return run([&] { return !sent(Msg::DownLoadIni).isEmpty(); });
    }

    // Lets the starter handle everything already sent and send what it queued.
    void settle()
    {
        // Four rounds of event processing and timer ticks give time for a reply, the starter's
        // reaction, the packet it queues, and that packet's delivery, before counts are compared.
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            core->Timer1Timer();
        }
    }

    // Where the download is written in the data directory; privateCopy is the same file name
    // inside the private directory.
    QString package() const { return QDir(dir.path()).filePath(QStringLiteral("Zorvan.sfx.exe")); }
    QString privateCopy() const { return QDir(privateDir.path()).filePath(QStringLiteral("Zorvan.sfx.exe")); }
};

} // namespace

class TestStarterCore : public QObject
{
    Q_OBJECT
private:
    // One key pair from initTestCase serves every test: m_pem signs packages, and m_key is handed
    // to Harness as the publisher key that must accept them.
    QByteArray m_pem;
    QString m_key;

    // Random bytes plus a signed trailer, totalSize bytes in all. The payload takes totalSize
    // minus kTrailerSize bytes, so serving 64000 sends exactly 64000 bytes. The version argument
    // is what the trailer claims the package installs.
    QByteArray signedPackage(int totalSize, const QByteArray& pem, const QByteArray& version = "2.0.0.0")
    {
        QByteArray payload(totalSize - PackageSignature::kTrailerSize, Qt::Uninitialized);
        for (qsizetype i = 0; i < payload.size(); ++i)
            payload[i] = char(QRandomGenerator::global()->bounded(256));
        return payload + PackageSignature::trailer(payload, pem, version);
    }

    // The server's side of a download: every request is answered with the chunk at its offset;
    // past the end, with a zero-length chunk or the offset -1 ("done").
    void serve(Harness& h, const QByteArray& package, bool endWithMinusOne)
    {
        // The package is captured by value and the harness by reference. The harness must
        // therefore outlive the peer's callbacks, which holds because both live in the test's
        // scope.
        h.peer.onPacket = [&h, package, endWithMinusOne](const TestPeer::Received& r) {
            if (r.packet.type() != Msg::DownLoad)
                return;
            const qint32 offset = offsetOf(r.packet);
            PayloadWriter w;
            // Past the end, mid returns an empty array. Without endWithMinusOne the reply repeats
            // the asked offset with no bytes. Worked example with 50000 bytes: offset 0 gets 32000
            // bytes and offset 32000 gets the last 18000. That short chunk ends the download, so
            // no third request comes.
            if (offset >= package.size() && endWithMinusOne)
                w.WriteInt32(-1);
            else
                w.WriteInt32(offset).WriteBytes(package.mid(offset, StarterCore::kChunkSize));
            h.peer.send(Msg::DownLoad, 0, 1, w.take());
        };
    }

    // Offsets of all download requests the starter sent, in order, for comparing against the
    // expected request sequence.
    QList<qint32> requestedOffsets(const Harness& h)
    {
        QList<qint32> out;
        for (const Packet& p : h.sent(Msg::DownLoad))
            out.append(offsetOf(p));
        return out;
    }

    // Scripts the Install answer, connects, and replies with one non-empty news line, which makes
    // the starter show news and start downloading at offset 0. It does not wait; callers poll for
    // the outcome they need.
    void newsAndInstall(Harness& h)
    {
        h.prompts.answers = {NewsChoice::Install};
        QVERIFY(h.connectAndReport());
        h.peer.send(Msg::DownLoadIni, 0, 1, strings({QStringLiteral("Nová verzia")}));
    }

private Q_SLOTS:
    // Key generation runs once for the whole class; every test that signs or checks packages
    // relies on it.
    void initTestCase() { QVERIFY(PackageSignature::generateKey(m_pem, m_key)); }

    // Before any tick the timer runs at 500 ms with the memo and buttons hidden. The first tick
    // shows the memo, speeds the timer to 100 ms and logs one connecting line.
    void firstTickStartsConnecting()
    {
        Harness h;
        StarterCore& core = h.make();
        QCOMPARE(core.timerInterval(), 500);
        QVERIFY(!core.memoVisible());
        QVERIFY(!core.buttonsVisible());
        core.Timer1Timer();
        QVERIFY(core.memoVisible());
        QCOMPARE(core.timerInterval(), 100);
        QCOMPARE(core.log().size(), 1);
        // The line must start with a dd.mm.yyyy hh:mm:ss stamp; the same stamp-then-text form lets
        // later tests match log lines with endsWith.
        static const QRegularExpression line(QStringLiteral(
            "^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d Klient Zorvanu nadväzuje spojenie \\.\\.\\.$"));
        QVERIFY2(line.match(core.log().first()).hasMatch(), qPrintable(core.log().first()));
    }

    void reportsInstalledVersion_data()
    {
        QTest::addColumn<QByteArray>("fileContent"); // empty: no file
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no version.dat") << QByteArray() << QByteArray("1.1.0.0");
        QTest::newRow("installed version") << QByteArray("2.3.4.5\r\nignored\r\n") << QByteArray("2.3.4.5");
    }

    void reportsInstalledVersion()
    {
        QFETCH(QByteArray, fileContent);
        QFETCH(QByteArray, expected);
        Harness h;
        const QString versionFile = QDir(h.dir.path()).filePath(QStringLiteral("version.dat"));
        if (!fileContent.isEmpty()) {
            QFile f(versionFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fileContent);
        }
        QVERIFY(h.connectAndReport());
        // The report is the first packet the peer received at all, not just the first of its type.
        const TestPeer::Received& first = h.peer.received().first();
        QCOMPARE(first.packet.type(), qint16(Msg::DownLoadIni));
        // The report is sent with member -1.
        QCOMPARE(first.packet.member(), -1);
        QCOMPARE(first.packet.sequence(), qint16(2)); // the counter restarts at 1 on the first tick
        QCOMPARE(first.raw, QByteArray(first.raw.left(14) + char(expected.size()) + expected));
        QFile f(versionFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readLine().trimmed(), expected);
        QVERIFY(h.core->log().last().endsWith(
            QStringLiteral(" Spojenie nadviazané. Je dostupná nová verzia ? ...")));
    }

    // Three answers that each mean "no news": an empty payload, an empty first string, and an
    // empty first string followed by more text, which must be ignored.
    void currentVersionStartsClient_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("empty payload") << QByteArray();
        QTest::newRow("first string empty") << QByteArray(1, '\0');
        QTest::newRow("first string empty, more after it")
            << (QByteArray(1, '\0') + strings({QStringLiteral("x")}));
    }

    // A no-news answer makes the starter launch ZorvanKlient from the application directory, with
    // the data directory as working directory and "--data-dir <dir>" as the first two arguments.
    // It then closes the socket and asks to close without showing news.
    void currentVersionStartsClient()
    {
        QFETCH(QByteArray, payload);
        Harness h;
        QVERIFY(h.connectAndReport());
        h.peer.send(Msg::DownLoadIni, 0, 1, payload);
        QVERIFY(h.run([&] { return h.core->closeRequested(); }));
        QCOMPARE(h.launches.size(), 1);
        const Launch& l = h.launches.first();
        QCOMPARE(l.program,
                 QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ZorvanKlient")));
        QCOMPARE(l.workingDir, h.dir.path());
        QCOMPARE(l.arguments.mid(0, 2), QStringList({QStringLiteral("--data-dir"), h.dir.path()}));
        QVERIFY(h.core->log().last().endsWith(QStringLiteral(" Verzie sa zhodujú, spúšťam klienta ...")));
        QCOMPARE(h.core->session().socket()->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(h.prompts.newsShown.isEmpty());
    }

    // When the launcher reports failure, the starter stays open with its buttons shown and logs
    // startFailedText instead of closing.
    void failedStartKeepsStarterOpen()
    {
        Harness h;
        h.launchSucceeds = false;
        QVERIFY(h.connectAndReport());
        // No payload, which currentVersionStartsClient shows to mean the versions match.
        h.peer.send(Msg::DownLoadIni, 0, 1);
        QVERIFY(h.run([&] { return !h.launches.isEmpty(); }));
        QVERIFY(!h.core->closeRequested());
        QVERIFY(h.core->buttonsVisible());
        QVERIFY(h.core->log().last().contains(StarterCore::startFailedText()));
    }

    // Each news answer's outcome: whether the client is launched, whether the starter closes, and
    // whether a download request goes out.
    void newsChoices_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("clientStarted");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("downloadRequested");
        QTest::newRow("Koniec") << int(NewsChoice::End) << false << true << false;
        QTest::newRow("Spusť aktuálnu verziu") << int(NewsChoice::RunCurrent) << true << true << false;
        QTest::newRow("Nainštaluj novú verziu") << int(NewsChoice::Install) << false << false << true;
    }

    // The news lines contain Slovak letters, so comparing them checks the CP1250 round trip. No
    // peer handler is set, so an Install request gets no reply and stays the only one.
    void newsChoices()
    {
        QFETCH(int, choice);
        QFETCH(bool, clientStarted);
        QFETCH(bool, closes);
        QFETCH(bool, downloadRequested);
        Harness h;
        h.prompts.answers = {NewsChoice(choice)};
        QVERIFY(h.connectAndReport());
        const QStringList news = {QStringLiteral("Verzia 2.0 prináša:"),
                                  QStringLiteral("rýchlejšie šachy, ľahšiu poštu")};
        h.peer.send(Msg::DownLoadIni, 0, 1, strings(news));
        QVERIFY(h.run([&] { return !h.prompts.newsShown.isEmpty(); }));
        QCOMPARE(h.prompts.newsShown.first(), news);
        if (downloadRequested)
            QVERIFY(h.run([&] { return !h.sent(Msg::DownLoad).isEmpty(); }));
        h.settle();
        QCOMPARE(h.launches.size(), clientStarted ? 1 : 0);
        QCOMPARE(h.core->closeRequested(), closes);
        QCOMPARE(requestedOffsets(h), downloadRequested ? QList<qint32>{0} : QList<qint32>{});
        if (downloadRequested)
            QVERIFY(h.core->log().last().endsWith(QStringLiteral(" Sťahujem novú verziu klienta ...")));
    }

    // Full 32000-byte chunks end with either an empty chunk or offset -1, so both 64000-byte rows
    // ask three times. The 50000-byte row stops after its short second chunk.
    void downloadsCheckedPackage_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("endWithMinusOne");
        QTest::addColumn<QList<qint32>>("requests");
        QTest::newRow("64000 bytes, then an empty chunk") << 64000 << false << QList<qint32>{0, 32000, 64000};
        QTest::newRow("64000 bytes, then offset -1") << 64000 << true << QList<qint32>{0, 32000, 64000};
        QTest::newRow("short last chunk") << 50000 << false << QList<qint32>{0, 32000};
    }

    // After a complete, signed download, only the private copy is started, without arguments. Its
    // content is the package without the trailer, and it has the owner's execute bit outside
    // Windows.
    void downloadsCheckedPackage()
    {
        QFETCH(int, size);
        QFETCH(bool, endWithMinusOne);
        QFETCH(QList<qint32>, requests);
        Harness h(m_key);
        const QByteArray package = signedPackage(size, m_pem);
        serve(h, package, endWithMinusOne);
        newsAndInstall(h);
        QVERIFY(h.run([&] { return h.core->closeRequested(); }));
        h.settle();

        QCOMPARE(requestedOffsets(h), requests);
        QCOMPARE(h.launches.size(), 1);
        QCOMPARE(h.launches.first().program, h.privateCopy());
        QVERIFY(h.launches.first().arguments.isEmpty());
        QFile file(h.privateCopy());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // What runs is exactly what the publisher signed, and it is executable.
        QCOMPARE(file.readAll(), package.first(size - PackageSignature::kTrailerSize));
#ifndef Q_OS_WIN
        QVERIFY(file.permissions() & QFileDevice::ExeOwner);
#endif
        // The final log line is the download message with the received-byte count appended, so the
        // count must match what the session reports.
        QVERIFY(h.core->log().last().endsWith(QStringLiteral(" Sťahujem novú verziu klienta ...") +
                                              QString::number(h.core->session().BytesReceived())));
    }

    void refusesUncheckedPackage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("tampered byte") << 0;
        QTest::newRow("unsigned") << 1;
        QTest::newRow("other publisher") << 2;
        QTest::newRow("no publisher key") << 3;
    }

    // kind 0 flips one bit at byte 33333, inside the second chunk; kind 1 drops the trailer; kind
    // 2 is signed with another key; kind 3 runs with no publisher key at all. Each must end with
    // no start, the starter left open, and verificationFailedText logged.
    void refusesUncheckedPackage()
    {
        QFETCH(int, kind);
        QByteArray otherPem;
        QString otherKey;
        QVERIFY(PackageSignature::generateKey(otherPem, otherKey));
        Harness h(kind == 3 ? QString() : m_key);
        QByteArray package = signedPackage(40000, kind == 2 ? otherPem : m_pem);
        if (kind == 0)
            package[33333] = char(package[33333] ^ 0x20);
        if (kind == 1)
            package.chop(PackageSignature::kTrailerSize);
        serve(h, package, false);
        newsAndInstall(h);
        QVERIFY(h.run([&] { return h.core->buttonsVisible(); }));
        h.settle();
        QVERIFY(h.launches.isEmpty());
        QVERIFY(!h.core->closeRequested());
        QVERIFY(h.core->log().last().endsWith(StarterCore::verificationFailedText()));
        QCOMPARE(requestedOffsets(h), (QList<qint32>{0, 32000})); // no endless asking after a refused package
    }

    // Two no-news answers with sequences 1 and 2 must still give a single client start.
    void twoVersionsMatchAnswersStartTheClientOnce()
    {
        Harness h;
        QVERIFY(h.connectAndReport());
        h.peer.send(Msg::DownLoadIni, 0, 1);
        h.peer.send(Msg::DownLoadIni, 0, 2);
        QVERIFY(h.run([&] { return h.core->closeRequested(); }));
        h.settle();
        QCOMPARE(h.launches.size(), 1);
    }

    // A server that answers with a chunk for another offset than asked gets nothing written there
    // (a far offset would grow the file to gigabytes) and no further request; the member is told.
    void chunkOnlyAtTheOffsetAsked_data()
    {
        // Offsets a server might claim for the second chunk: far past the end, the start again,
        // one byte off, and negative.
        QTest::addColumn<qint32>("secondOffset");
        QTest::newRow("far beyond") << qint32(2000000000);
        QTest::newRow("back to the start") << qint32(0);
        QTest::newRow("one byte on") << qint32(32001);
        QTest::newRow("negative") << qint32(-5);
    }

    // The first request is answered correctly, and every later one claims secondOffset while
    // carrying the bytes of the asked offset. With 96000 bytes the first chunk is full, so exactly
    // one more request is sent.
    void chunkOnlyAtTheOffsetAsked()
    {
        QFETCH(qint32, secondOffset);
        Harness h(m_key);
        const QByteArray package = signedPackage(96000, m_pem);
        h.peer.onPacket = [&](const TestPeer::Received& r) {
            if (r.packet.type() != Msg::DownLoad)
                return;
            const qint32 asked = offsetOf(r.packet);
            // For example, in the "one byte on" row a request for 32000 gets a reply claiming
            // 32001.
            const qint32 offset = asked == 0 ? 0 : secondOffset;
            h.peer.send(Msg::DownLoad, 0, 1,
                        PayloadWriter().WriteInt32(offset).WriteBytes(package.mid(asked, 32000)).take());
        };
        newsAndInstall(h);
        QVERIFY(h.run([&] { return h.sent(Msg::DownLoad).size() == 2; }));
        QVERIFY(h.run([&] { return !h.core->downloading(); }));
        h.settle();
        QCOMPARE(requestedOffsets(h), (QList<qint32>{0, 32000}));
        // Only the first, correctly placed chunk was written, so the file stays 32000 bytes.
        QCOMPARE(QFileInfo(h.package()).size(), 32000);
        QVERIFY(h.launches.isEmpty());
        QVERIFY(h.core->log().last().endsWith(StarterCore::unaskedChunkText()));
        QVERIFY(h.core->buttonsVisible());
        QVERIFY(!h.core->closeRequested());
        // The stream that brought it is closed: nothing later overwrites the reason.
        QCOMPARE(h.core->session().socket()->state(), QAbstractSocket::UnconnectedState);
    }

    // With a 50000-byte cap, the second full chunk would bring the file to 64000 bytes, so it is
    // refused and not written. The cap is set before newsAndInstall creates the core.
    void packageOverTheCapIsRefused()
    {
        Harness h(m_key);
        h.settings.maxPackageBytes = 50000;
        const QByteArray package = signedPackage(96000, m_pem);
        serve(h, package, false);
        newsAndInstall(h);
        QVERIFY(h.run([&] { return h.core->buttonsVisible(); }));
        h.settle();
        QCOMPARE(requestedOffsets(h), (QList<qint32>{0, 32000}));
        QVERIFY(QFileInfo(h.package()).size() <= 50000);
        QVERIFY(h.launches.isEmpty());
        QVERIFY(h.core->log().last().endsWith(StarterCore::tooLargeText()));
    }

    // The signed version must be newer than the version these programs were built as, whatever
    // "version.dat" says: anyone who can write the data directory can empty or lower it.
    void onlyANewerSignedVersionRuns_data()
    {
        // The version these programs were built as, used as the baseline that every row compares
        // against.
        const QByteArray installed = StarterCore::installedClientVersion();
        QTest::addColumn<QByteArray>("versionFile"); // "-": no file
        QTest::addColumn<QByteArray>("signedFor");
        QTest::addColumn<bool>("runs");
        // Four version.dat states, none, empty, lower, and equal, each tried with a signed version
        // that is equal, older, and newer. Only "newer" may run, whatever the file says.
        const QList<QByteArray> files = {"-", "", "0.1\r\n", installed + "\r\n"};
        for (const QByteArray& file : files) {
            const QByteArray label = file == "-" ? "no version.dat" : file.isEmpty() ? "empty version.dat"
                                                                                    : "version.dat " + file.trimmed();
            QTest::newRow((label + ", the installed version again").constData()) << file << installed << false;
            QTest::newRow((label + ", an older one").constData()) << file << QByteArray("1.0.9") << false;
            QTest::newRow((label + ", newer").constData()) << file << QByteArray(installed + ".1") << true;
        }
        // 1.10 must count as newer, so versions are compared part by part as numbers, not as text
        // where "10" would sort below "9".
        QTest::newRow("newer by number, not by text") << QByteArray("-") << QByteArray("1.10") << true;
    }

    // When the package does not run, no private copy is left behind and the log ends with
    // notNewerText.
    void onlyANewerSignedVersionRuns()
    {
        QFETCH(QByteArray, versionFile);
        QFETCH(QByteArray, signedFor);
        QFETCH(bool, runs);
        Harness h(m_key);
        if (versionFile != "-") {
            QFile version(QDir(h.dir.path()).filePath(QStringLiteral("version.dat")));
            QVERIFY(version.open(QIODevice::WriteOnly));
            version.write(versionFile);
        }
        serve(h, signedPackage(40000, m_pem, signedFor), false);
        newsAndInstall(h);
        // Waits for either outcome, since which one comes depends on the row.
        QVERIFY(h.run([&] { return h.core->closeRequested() || h.core->buttonsVisible(); }));
        h.settle();
        QCOMPARE(h.launches.size(), runs ? 1 : 0);
        QCOMPARE(QFile::exists(h.privateCopy()), runs);
        if (!runs)
            QVERIFY(h.core->log().last().endsWith(StarterCore::notNewerText()));
    }

    // What runs is the private copy made while checking; the data directory's file may change
    // afterwards without reaching it.
    void runsThePrivateCopy()
    {
        // After the start, the data directory's package is overwritten with a shell script. The
        // launched file must still hold the signed bytes and grant no read or write access to
        // group or others.
        Harness h(m_key);
        const QByteArray package = signedPackage(40000, m_pem);
        serve(h, package, false);
        newsAndInstall(h);
        QVERIFY(h.run([&] { return h.core->closeRequested(); }));
        QCOMPARE(h.launches.size(), 1);
        QVERIFY(!h.launches.first().program.startsWith(h.dir.path()));
        QFile swapped(h.package());
        QVERIFY(swapped.open(QIODevice::WriteOnly | QIODevice::Truncate));
        swapped.write("#!/bin/sh\necho swapped\n");
        swapped.close();
        QFile ran(h.launches.first().program);
        QVERIFY(ran.open(QIODevice::ReadOnly));
        QCOMPARE(ran.readAll(), package.first(package.size() - PackageSignature::kTrailerSize));
        QCOMPARE(ran.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                      QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    // A folder where the package file should go gives diskErrorText. A first reply claiming offset
    // 32000 when 0 was asked gives unaskedChunkText.
    void unwritableChunkStopsDownload_data()
    {
        QTest::addColumn<bool>("packageIsDirectory");
        QTest::addColumn<qint32>("firstOffset");
        QTest::addColumn<QString>("reason");
        QTest::newRow("package path is a folder") << true << 0 << StarterCore::diskErrorText();
        // Never asked for, so never written: the unasked offset stops it before the disk is touched.
        QTest::newRow("continuing a file that is not there") << false << 32000 << StarterCore::unaskedChunkText();
    }

    // Either failure ends the download after its single request, with nothing left queued, no
    // message box, and the reason as the last log line.
    void unwritableChunkStopsDownload()
    {
        QFETCH(bool, packageIsDirectory);
        QFETCH(qint32, firstOffset);
        QFETCH(QString, reason);
        Harness h(m_key);
        // A directory with the package's name makes opening the file for writing fail.
        if (packageIsDirectory)
            QVERIFY(QDir(h.dir.path()).mkdir(QStringLiteral("Zorvan.sfx.exe")));
        h.peer.onPacket = [&](const TestPeer::Received& r) {
            if (r.packet.type() == Msg::DownLoad)
                h.peer.send(
                    Msg::DownLoad, 0, 1,
                    PayloadWriter().WriteInt32(firstOffset).WriteBytes(QByteArray(32000, 'z')).take());
        };
        newsAndInstall(h);
        QVERIFY(h.run([&] { return !h.sent(Msg::DownLoad).isEmpty(); }));
        QVERIFY(h.run([&] { return !h.core->downloading(); }));
        h.settle();
        QVERIFY(h.core->session().sendQueue().isEmpty());
        QCOMPARE(h.sent(Msg::DownLoad).size(), 1);
        QVERIFY(h.launches.isEmpty());
        QVERIFY(h.prompts.messages.isEmpty()); // no message box: the reason goes to the log
        QVERIFY(h.core->log().last().endsWith(reason));
        QVERIFY(h.core->buttonsVisible());
        QVERIFY(!h.core->closeRequested());
    }

    // A server that stops sending, or goes away, in the middle of a download: the starter says
    // why and offers help and the way out instead of waiting on "Sťahujem" for ever.
    void stalledOrLostDownloadStops_data()
    {
        QTest::addColumn<bool>("disconnect");
        QTest::newRow("no chunk comes") << false;
        QTest::newRow("the server closes the connection") << true;
    }

    // A 300 ms stall timeout keeps the test short. The first chunk is served, and the second
    // request is either ignored or answered by dropping the connection.
    void stalledOrLostDownloadStops()
    {
        QFETCH(bool, disconnect);
        Harness h(m_key);
        // The core is made here so the timeout is set before connectAndReport, which then reuses
        // this core.
        h.make().setStallTimeout(300);
        const QByteArray package = signedPackage(96000, m_pem);
        h.peer.onPacket = [&](const TestPeer::Received& r) {
            if (r.packet.type() != Msg::DownLoad)
                return;
            const qint32 offset = offsetOf(r.packet);
            if (offset == 0)
                h.peer.send(Msg::DownLoad, 0, 1,
                            PayloadWriter().WriteInt32(0).WriteBytes(package.first(32000)).take());
            else if (disconnect)
                h.peer.disconnectClient();
        };
        newsAndInstall(h);
        QVERIFY(h.run([&] { return h.core->buttonsVisible(); }));
        h.settle();
        QCOMPARE(requestedOffsets(h), (QList<qint32>{0, 32000}));
        QVERIFY(!h.core->downloading());
        QVERIFY(h.launches.isEmpty());
        QVERIFY(!h.core->closeRequested());
        QVERIFY2(h.core->log().last().endsWith(disconnect ? StarterCore::connectionLostText()
                                                          : StarterCore::stalledText()),
                 qPrintable(h.core->log().last()));
        // One reason, once: the other guard stays quiet afterwards.
        QTest::qWait(400);
        // Waiting 400 ms, past the 300 ms timeout, checks that a stall guard firing after a lost
        // connection adds no second reason.
        h.settle();
        // POMOC appears only in the failure line, so exactly one line contains it.
        QCOMPARE(h.core->log().filter(QStringLiteral("POMOC")).size(), 1);
        h.core->BtnHelpClick();
        QCOMPARE(h.prompts.helpShown.size(), 1);
        h.core->BtnEndClick();
        QVERIFY(h.core->closeRequested());
    }

    // The private copy lives as long as the package started from it, then goes; a run that ends
    // without its starter noticing (killed) is cleared by the next start.
    void runCopyIsRemovedWhenThePackageEnds()
    {
#ifdef Q_OS_WIN
        // The package here is a shell script, which cannot run as a Windows package.
        QSKIP("runs a shell script as the package");
#endif
        Harness h(m_key);
        QTemporaryDir temp;
        // TMPDIR is pointed at a fresh directory so the run folder is easy to find and count. The
        // guard puts the old value back, or unsets it if it was empty.
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] {
            if (oldTmp.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", oldTmp);
        });
        // Built directly instead of through make, so it keeps its own private folder and its real
        // package runner; only the client launcher is faked and fails.
        h.core = std::make_unique<StarterCore>(h.settings, h.prompts); // its own folder and its real runner
        h.core->setLauncher([](const QString&, const QStringList&, const QString&) { return false; });
        // The script writes ran.txt in its working directory, the data directory, then waits for a
        // "go" file for at most 200 rounds of 0.05 s, about ten seconds.
        const QByteArray script = "#!/bin/sh\necho ran > ran.txt\n"
                                  "i=0; while [ ! -e go ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n";
        // Signed for a version one part above the installed one, so the starter accepts it as
        // newer.
        const QByteArray package = script + PackageSignature::trailer(script, m_pem, StarterCore::installedClientVersion() + ".1");
        serve(h, package, false);
        newsAndInstall(h);
        QVERIFY(h.run([&] { return h.core->closeRequested() || h.core->buttonsVisible(); }));
        QVERIFY2(h.core->closeRequested(), qPrintable(h.core->log().last()));
        QVERIFY(h.core->packageRunning());
        const QString ran = QDir(h.dir.path()).filePath(QStringLiteral("ran.txt"));
        QVERIFY(waitUntil([&] { return QFile::exists(ran); }));
        // The run created exactly one zorvan-update-* folder under the redirected temporary
        // directory.
        const QStringList folders =
            QDir(temp.path()).entryList({QStringLiteral("zorvan-update-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 1);
        // While it runs, no later starter takes its folder away.
        QCOMPARE(StarterCore::removeStaleRunFolders(temp.path(), 0), 0);
        QVERIFY(QFile::exists(QDir(temp.filePath(folders.first())).filePath(QStringLiteral("Zorvan.sfx.exe"))));

        QFile go(QDir(h.dir.path()).filePath(QStringLiteral("go")));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        // Creating "go" lets the script end; waitForPackage then blocks until it has. The
        // temporary directory must be empty afterwards, hidden entries included.
        h.core->waitForPackage();
        QVERIFY(!h.core->packageRunning());
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // Four folders: one without a lock, one locked by this process, one whose lock names a process
    // that has ended, and one without the zorvan-update- prefix. Only the first and third are
    // stale.
    void staleRunFoldersAreRemoved()
    {
        QTemporaryDir temp;
        const auto make = [&](const QString& name) {
            const QString path = temp.filePath(name);
            QDir().mkpath(path);
            QFile f(QDir(path).filePath(QStringLiteral("Zorvan.sfx.exe")));
            f.open(QIODevice::WriteOnly);
            return path;
        };
        make(QStringLiteral("zorvan-update-nolock"));
        const QString held = make(QStringLiteral("zorvan-update-held"));
        QLockFile live(QDir(held).filePath(QStringLiteral("run.lock")));
        QVERIFY(live.tryLock(0));
        // The lock of a starter that was killed: its process is gone.
        const QString dead = make(QStringLiteral("zorvan-update-dead"));
        // Starting and finishing "true" yields the id of a process known to be gone.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        {
            QFile lock(QDir(dead).filePath(QStringLiteral("run.lock")));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // The lock's contents are written as a process id, an application name and a host
            // name, one per line, so the starter sees a lock whose owner has ended on this
            // machine.
            lock.write(QByteArray::number(pid) + "\nZorvanStarter\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        make(QStringLiteral("other-folder"));

        // The folders were just created, so a one-hour minimum age spares every one of them.
        QCOMPARE(StarterCore::removeStaleRunFolders(temp.path(), 60 * 60 * 1000), 0); // all too young
        // With no minimum age, the unlocked folder and the dead-lock folder go, giving a count of
        // 2.
        QCOMPARE(StarterCore::removeStaleRunFolders(temp.path(), 0), 2);
        QCOMPARE(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("other-folder"), QStringLiteral("zorvan-update-held")}));
    }

    // Packets a starter may receive but must not act on: an acknowledgement, a chat line, an
    // unasked chunk, and an unasked "done". It answers none of them and writes and starts nothing.
    void sendsNoAcknowledgementsAndIgnoresStrayPackets()
    {
        Harness h(m_key);
        QVERIFY(h.connectAndReport());
        h.peer.send(Msg::Ack, 0, -3);
        h.peer.send(Msg::Chat, 0, 0, strings({QStringLiteral("ahoj")}));
        // A download nobody asked for is not written or started.
        h.peer.send(Msg::DownLoad, 0, -1, PayloadWriter().WriteInt32(0).WriteBytes("abc").take());
        h.peer.send(Msg::DownLoad, 0, -1, PayloadWriter().WriteInt32(-1).take());
        // Four 14-byte headers plus the payloads: chat 5 (length byte and "ahoj"), the chunk 7
        // (int32 and "abc"), and the done marker 4. That is 56 + 16 = 72 bytes.
        const qint32 expected = 4 * 14 + 5 + 7 + 4;
        QVERIFY(h.run([&] { return h.core->session().BytesReceived() >= expected; }));
        h.settle();
        QVERIFY(h.core->session().sendQueue().isEmpty());
        // The version report stays the only packet the peer ever receives.
        QCOMPARE(h.peer.received().size(), 1);
        QVERIFY(h.launches.isEmpty());
        QVERIFY(!QFile::exists(h.package()));
    }

    void connectionErrors_data()
    {
        QTest::addColumn<bool>("hostWorks");
        QTest::newRow("address fails, host name works") << true;
        QTest::newRow("both fail") << false;
    }

    // If the address fails, the starter falls back to the host name and reports it as current. If
    // both fail, it shows the server-unavailable line and buttons, and End closes it. Neither case
    // shows a message box.
    void connectionErrors()
    {
        QFETCH(bool, hostWorks);
        Harness h;
        if (hostWorks) {
            h.settings.server.address = QStringLiteral("127.0.0.2"); // the peer listens on 127.0.0.1 only
        } else {
            // Listening and then closing gives a loopback port with nobody on it, so both the
            // address and the host name are refused.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            h.settings.server.port = closed.serverPort();
            closed.close();
        }
        h.make();
        if (hostWorks) {
            QVERIFY(h.connectAndReport());
            QCOMPARE(h.core->session().currentHost(), QStringLiteral("127.0.0.1"));
            QVERIFY(!h.core->buttonsVisible());
        } else {
            QVERIFY(h.run([&] { return h.core->buttonsVisible(); }));
            QVERIFY(h.core->log().last().endsWith(
                QStringLiteral(" Server nedostupný! Pre bližšie info zvoľte POMOC")));
            QVERIFY(!h.core->closeRequested());
            h.core->BtnEndClick();
            QVERIFY(h.core->closeRequested());
        }
        QVERIFY(h.prompts.messages.isEmpty());
    }

    // The key that decides which packages run is never taken from the data directory, where the
    // server's file synchronisation writes: it lies beside the programs, and only the system
    // settings may override it.
    void publisherKeyIsNotReadFromTheDataDirectory()
    {
        // A data-directory zorvan.ini sets both a publisher key and a port. Loading takes the port
        // but not the key.
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString programs = dir.filePath(QStringLiteral("programs"));
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(programs));
        {
            QSettings ini(QDir(data).filePath(QStringLiteral("zorvan.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("update/publisherKey"), QStringLiteral("ZGF0YS1kaXJlY3Rvcnkta2V5"));
            ini.setValue(QStringLiteral("server/port"), 2001);
        }
        const ProgramSettings loaded =
            ProgramSettings::load({QStringLiteral("ZorvanStarter"), QStringLiteral("--data-dir"), data});
        QCOMPARE(loaded.server.port, quint16(2001)); // the rest of the file still counts
        QVERIFY(loaded.publisherKey != QStringLiteral("ZGF0YS1kaXJlY3Rvcnkta2V5"));

        // The key file lies beside the programs; with system settings that do not set the key, its
        // content is read back without the trailing newline.
        QFile key(QDir(programs).filePath(QString::fromLatin1(ProgramSettings::kPublisherKeyFile)));
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write(m_key.toLatin1() + "\n");
        key.close();
        QSettings noOverride(dir.filePath(QStringLiteral("system.ini")), QSettings::IniFormat);
        QCOMPARE(ProgramSettings::readPublisherKey(programs, noOverride), m_key);
        QSettings overriding(dir.filePath(QStringLiteral("system2.ini")), QSettings::IniFormat);
        // A system setting overrides the file and is trimmed of surrounding spaces, and with
        // neither a key file nor a setting the result is an empty string.
        overriding.setValue(QStringLiteral("update/publisherKey"), QStringLiteral(" b3ZlcnJpZGU= "));
        QCOMPARE(ProgramSettings::readPublisherKey(programs, overriding), QStringLiteral("b3ZlcnJpZGU="));
        QCOMPARE(ProgramSettings::readPublisherKey(dir.filePath(QStringLiteral("none")), noOverride), QString());
    }

    // Built-in help names the operator contact, the server host and the port, and ends with the
    // signature line. Once help.dat exists, its lines replace the built-in text exactly.
    void helpText()
    {
        Harness h;
        StarterCore& core = h.make();
        core.BtnHelpClick();
        QCOMPARE(h.prompts.helpShown.size(), 1);
        const QString builtIn = h.prompts.helpShown.first().join(QLatin1Char('\n'));
        QVERIFY(builtIn.contains(QStringLiteral("pomoc@zorvan.example")));
        QVERIFY(builtIn.contains(QStringLiteral("127.0.0.1")));
        QVERIFY(builtIn.contains(QString::number(h.settings.server.port)));
        QCOMPARE(h.prompts.helpShown.first().last(), QStringLiteral("Vaši Zorvanďáci"));

        const QStringList fileLines = {QStringLiteral("Server je v údržbe do 18:00."), QString(),
                                       QStringLiteral("Ďakujeme za trpezlivosť.")};
        QFile f(QDir(h.dir.path()).filePath(QStringLiteral("help.dat")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Each help.dat line is CP1250 text passed through ScrambleText and ended with CRLF. The
        // empty middle line checks that blank lines survive.
        for (const QString& line : fileLines)
            f.write(ScrambleText(toCp1250(line)) + "\r\n");
        f.close();
        core.BtnHelpClick();
        QCOMPARE(h.prompts.helpShown.last(), fileLines);
    }
};

// Runs the test class without a GUI application; because the class uses Q_OBJECT in this file, the
// generated moc file is included below.
QTEST_GUILESS_MAIN(TestStarterCore)
#include "tst_starter_core.moc"
