// zorvan-localserver started as a program: options, the port line, a member database that survives
// a restart.

#include "http_get.h"
#include "member_client.h"

#include "protocol/messages.h"
#include "tests/support/test_peer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvan;
using zorvan::test::MemberClient;

class TestLocalServerProcess : public QObject
{
    Q_OBJECT

    // Starts the program and reads the port from its first line; 0 when it did not come up.
    static quint16 start(QProcess& process, const QStringList& arguments)
    {
        process.start(QStringLiteral(LOCALSERVER_PROGRAM), arguments);
        if (!process.waitForStarted(10000))
            return 0;
        if (!test::waitUntil([&] { return process.canReadLine() || process.state() != QProcess::Running; },
                             60000))
            return 0;
        const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$")).match(line);
        return m.hasMatch() ? quint16(m.captured(1).toUInt()) : 0;
    }

    static void stop(QProcess& process)
    {
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(10000);
    }

private Q_SLOTS:
    void membersSurviveARestart()
    {
        QTemporaryDir dir;
        const QStringList arguments = {QStringLiteral("--port"), QStringLiteral("0"),
                                       QStringLiteral("--data-dir"), dir.path()};
        QProcess first;
        const quint16 port = start(first, arguments);
        QVERIFY(port != 0);
        {
            MemberClient jano;
            QVERIFY(jano.connectTo(port));
            QVERIFY(jano.registerAs("jano", "heslo", "Jano"));
        }
        stop(first);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("zorvan-localserver.db"))));
        // Password hashes and members' addresses: the owner's alone.
        QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("zorvan-localserver.db"))) &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        // Restarted with the moderator right for the member registered before.
        QProcess second;
        const quint16 again =
            start(second, arguments + QStringList{QStringLiteral("--moderator"), QStringLiteral("jano")});
        QVERIFY(again != 0);
        MemberClient jano;
        QVERIFY(jano.connectTo(again));
        QVERIFY(jano.loginAs("jano", "heslo"));
        QVERIFY(jano.record.canModerate());
        stop(second);
    }

    // The web site answers beside the game port, on the port its line names; the land starts
    // with its sample letters, which the newspaper shows.
    void servesTheLandsWebSite()
    {
        QTemporaryDir dir;
        QProcess process;
        const quint16 port = start(process, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"),
                                             dir.path(), QStringLiteral("--grand-prix"), QStringLiteral("5")});
        QVERIFY(port != 0);
        QVERIFY(test::waitUntil([&] { return process.canReadLine(); }, 10000));
        const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^portal http://127\\.0\\.0\\.1:(\\d+)/$")).match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        const quint16 web = quint16(m.captured(1).toUInt());
        QVERIFY(web != 0 && web != port);

        const QByteArray page = test::httpGet(web, "/zeveen/");
        QVERIFY(page.startsWith("HTTP/1.1 200"));
        QVERIFY(page.contains(QStringLiteral("Vitajte vo Fóre Zorvanu").toUtf8()));
        // The Grand Prix is open: a member who opens its window gets the countdown.
        MemberClient jano;
        QVERIFY(jano.connectTo(port));
        QVERIFY(jano.registerAs("jano", "heslo", "Jano"));
        jano.send(Msg::GrandPrixI);
        QVERIFY(jano.waitFor(Msg::GrandPrixI));
        QCOMPARE(jano.ofType(Msg::GrandPrixI).first().payload.at(0), char(1));
        stop(process);
    }

    // Beyond loopback, passwords cross the network in clear text: the operator is told.
    void warnsWhenListeningBeyondThisMachine_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("warns");
        QTest::newRow("loopback") << QStringLiteral("127.0.0.1") << false;
        QTest::newRow("every interface") << QStringLiteral("0.0.0.0") << true;
    }

    void warnsWhenListeningBeyondThisMachine()
    {
        QFETCH(QString, address);
        QFETCH(bool, warns);
        QTemporaryDir dir;
        QProcess process;
        process.start(QStringLiteral(LOCALSERVER_PROGRAM),
                      {QStringLiteral("--address"), address, QStringLiteral("--port"), QStringLiteral("0"),
                       QStringLiteral("--http-port"), QStringLiteral("0"), QStringLiteral("--data-dir"), dir.path()});
        QVERIFY(process.waitForStarted(10000));
        QVERIFY(test::waitUntil([&] { return process.canReadLine() || process.state() != QProcess::Running; }, 60000));
        QVERIFY(process.readLine().startsWith("listening on " + address.toLatin1()));
        stop(process);
        QCOMPARE(process.readAllStandardError().contains("clear text"), warns);
    }

    void badOptionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("port out of range") << QStringList{QStringLiteral("--port"), QStringLiteral("70000")};
        QTest::newRow("port not a number") << QStringList{QStringLiteral("--port"), QStringLiteral("abc")};
        QTest::newRow("address not an address")
            << QStringList{QStringLiteral("--address"), QStringLiteral("no where")};
        QTest::newRow("web port not a number") << QStringList{QStringLiteral("--http-port"), QStringLiteral("x")};
        QTest::newRow("Grand Prix in the past") << QStringList{QStringLiteral("--grand-prix"), QStringLiteral("-5")};
    }

    void badOptionsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QProcess process;
        process.start(QStringLiteral(LOCALSERVER_PROGRAM),
                      arguments + QStringList{QStringLiteral("--db"), QStringLiteral(":memory:")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestLocalServerProcess)
#include "tst_localserver_process.moc"
