// File synchronisation against the test peer on real bytes: only content reaches the data
// directory, it is used as before, and the client started without a data directory keeps
// nothing beside its program.

#include "remote_packet.h"

#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/t_obrazok.h"
#include "tests/support/client_fixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace zorvan;
using zorvan::test::ClientFixture;
using zorvan::test::TestPeer;
using zorvan::test::waitUntil;

namespace {

// Names a hostile server might list to get code beside a program or into Qt's search paths.
const QList<QByteArray> kRefused = {"imageformats/x.so", "platforms/libqxcb.so", "x.dll",
                                    "run.sh",           ".hidden",              "zorvan.ini"};
const QByteArray kPicture = "obrazky/mapa.png";

QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray filesPayload(const QList<QByteArray>& names)
{
    PayloadWriter w;
    for (const QByteArray& name : names)
        w.WriteStr(name).WriteInt32(12345);
    return w.take();
}

QByteArray chunk(qint32 offset, const QByteArray& name, const QByteArray& bytes)
{
    return PayloadWriter().WriteInt32(offset).WriteStr(name).WriteBytes(bytes).take();
}

QByteArray request(qint32 offset, const QByteArray& name)
{
    return PayloadWriter().WriteInt32(offset).WriteStr(name).take();
}

// Every file under dir with its size, as relative paths, hidden ones included.
QStringList tree(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out.append(QDir(dir).relativeFilePath(it.filePath()) + QLatin1Char(' ') +
                   QString::number(it.fileInfo().size()));
    }
    out.sort();
    return out;
}

struct Client : ClientFixture
{
    Client() : ClientFixture(Options{{1280, 1024}, 0, {}, {}, [](TMainForm& f) { Navigation::install(f); }}) {}
};

} // namespace

class TstFileSync : public QObject
{
    Q_OBJECT
private slots:
    void onlyContentIsFetchedAndWritten();
    void clientWithoutDataDirKeepsNothingBesideItself_data();
    void clientWithoutDataDirKeepsNothingBesideItself();
};

void TstFileSync::onlyContentIsFetchedAndWritten()
{
    Client c;
    QVERIFY(c.connect());
    QVERIFY(c.logIn("Jano"));
    QVERIFY(c.roundTrip());
    const QStringList before = tree(c.dir.path());
    // Beside the program and in the working folder: none of the refused names, nor their folders.
    const auto nothingBesideTheProgram = [] {
        for (const QString& folder : {QCoreApplication::applicationDirPath(), QDir::currentPath()})
            for (const char* name : {"imageformats", "platforms", "x.dll", "run.sh", ".hidden", "x.so"})
                if (QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(name))))
                    return false;
        return true;
    };
    QVERIFY(nothingBesideTheProgram());

    c.peer.clearReceived();
    QVERIFY(c.deliver(Msg::Files, 7, 1, filesPayload(kRefused + QList<QByteArray>{kPicture})));
    QVERIFY(c.roundTrip());
    QList<Packet> asked = c.peer.packetsOfType(Msg::DownLoadF);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().payload, request(0, kPicture)); // alone: no second name follows

    // Chunks for every refused name, asked for or not: nothing is written and nothing asked.
    c.peer.clearReceived();
    for (const QByteArray& name : kRefused)
        QVERIFY(c.deliver(Msg::DownLoadF, 7, 1, chunk(0, name, "\x7f" "ELF evil")));
    QVERIFY(c.roundTrip());
    QVERIFY(c.peer.packetsOfType(Msg::DownLoadF).isEmpty());
    QCOMPARE(tree(c.dir.path()), before);
    QVERIFY(nothingBesideTheProgram());

    // The picture arrives in two chunks and the chain goes on as before.
    const QByteArray png = pngBytes(QSize(48, 36));
    const qint32 half = qint32(png.size() / 2);
    QVERIFY(c.deliver(Msg::DownLoadF, 7, 1, chunk(0, kPicture, png.first(half))));
    QVERIFY(c.deliver(Msg::DownLoadF, 7, 1, chunk(half, kPicture, png.sliced(half))));
    QVERIFY(c.roundTrip());
    asked = c.peer.packetsOfType(Msg::DownLoadF);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).payload, request(half, kPicture));
    QCOMPARE(asked.at(1).payload, request(qint32(png.size()), kPicture));
    QStringList expected = before;
    expected.append(QStringLiteral("data/") + QString::fromLatin1(kPicture) + QLatin1Char(' ') +
                    QString::number(png.size()));
    expected.sort();
    QCOMPARE(tree(c.dir.path()), expected);
    QVERIFY(nothingBesideTheProgram());

    // The server shows it the way it always did.
    QVERIFY(c.deliver(Msg::Remote, 7, 1,
                      test::remotePacket(Msg::Obrazok, QString::fromLatin1(kPicture), 0, QRect(10, 10, 30, 30))
                          .payload));
    auto* picture = c.ctx().activities().windowAs<TObrazok>(ActivityId::Picture);
    QVERIFY(picture);
    QCOMPARE(picture->widget()->size(), QSize(48, 36));
}

void TstFileSync::clientWithoutDataDirKeepsNothingBesideItself_data()
{
    QTest::addColumn<bool>("dataBesidePrograms");
    QTest::newRow("a new installation") << false;
    QTest::newRow("data kept beside the programs") << true;
}

// The real program, copied into a folder it may write, started with no data directory: the
// per-user folder (redirected here) takes the settings, the synchronised file and everything else.
void TstFileSync::clientWithoutDataDirKeepsNothingBesideItself()
{
#if !defined(ZORVAN_CLIENT_PROGRAM) || !defined(Q_OS_UNIX)
    QSKIP("needs the client program");
#else
    QFETCH(bool, dataBesidePrograms);
    QTemporaryDir dir;
    const QString programs = dir.filePath(QStringLiteral("programs"));
    const QString home = dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(programs) && QDir().mkpath(home));
    const QString program = QDir(programs).filePath(QStringLiteral("ZorvanKlient"));
    // A hard link where the file system allows it: the program's folder is where it was started from.
    if (::link(ZORVAN_CLIENT_PROGRAM, QFile::encodeName(program).constData()) != 0)
        QVERIFY(QFile::copy(QStringLiteral(ZORVAN_CLIENT_PROGRAM), program));

    TestPeer peer;
    QStringList arguments;
    if (dataBesidePrograms) {
        // What an installation that kept its data beside the programs left there.
        QSettings ini(QDir(programs).filePath(QStringLiteral("zorvan.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("server/address"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("server/port"), int(peer.port()));
        ini.sync();
        QDir(programs).mkpath(QStringLiteral("Jano"));
        QFile ignored(QDir(programs).filePath(QStringLiteral("Jano/ignorovani.txt")));
        QVERIFY(ignored.open(QIODevice::WriteOnly));
        ignored.write("Fero\r\n");
        ignored.close();
        QFile library(QDir(programs).filePath(QStringLiteral("libstary.so")));
        QVERIFY(library.open(QIODevice::WriteOnly));
        library.write("\x7f" "ELF");
    } else {
        arguments = {QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                     QString::number(peer.port())};
    }
    const QStringList programsBefore = tree(programs);

    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ZORVAN_DATA_DIR"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("share")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home).filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    client.setProcessEnvironment(env);
    client.setWorkingDirectory(home);
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    client.start(program, arguments);
    QVERIFY(client.waitForStarted());
    const auto stop = qScopeGuard([&] {
        client.kill();
        client.waitForFinished();
    });

    QVERIFY(peer.waitForClients(1, 60000));
    peer.send(Msg::Files, 0, 1, filesPayload({"imageformats/libqmarker.so", "zorvan.ini", kPicture}));
    QVERIFY(peer.waitForType(Msg::DownLoadF, 30000));
    QCOMPARE(peer.packetsOfType(Msg::DownLoadF).first().payload, request(0, kPicture));
    const QByteArray png = pngBytes(QSize(20, 10));
    peer.clearReceived();
    peer.send(Msg::DownLoadF, 0, 1, chunk(0, kPicture, png));
    QVERIFY(peer.waitForType(Msg::DownLoadF, 30000));
    QCOMPARE(peer.packetsOfType(Msg::DownLoadF).first().payload, request(qint32(png.size()), kPicture));

    const QString data = QDir(home).filePath(QStringLiteral("share/Zorvan"));
    QFile synced(QDir(data).filePath(QString::fromLatin1(kPicture)));
    QVERIFY(synced.open(QIODevice::ReadOnly));
    QCOMPARE(synced.readAll(), png);
    QCOMPARE(tree(programs), programsBefore);
    QVERIFY(!QFile::exists(QDir(data).filePath(QStringLiteral("imageformats"))));
    if (dataBesidePrograms) {
        // Copied once into the data folder; the files beside the program are kept, code is not copied.
        QSettings copied(QDir(data).filePath(QStringLiteral("zorvan.ini")), QSettings::IniFormat);
        QCOMPARE(copied.value(QStringLiteral("server/port")).toInt(), int(peer.port()));
        QFile ignored(QDir(data).filePath(QStringLiteral("Jano/ignorovani.txt")));
        QVERIFY(ignored.open(QIODevice::ReadOnly));
        QCOMPARE(ignored.readAll(), QByteArray("Fero\r\n"));
        QVERIFY(!QFile::exists(QDir(data).filePath(QStringLiteral("libstary.so"))));
    }
#endif
}

QTEST_MAIN(TstFileSync)
#include "tst_file_sync.moc"
