// zorvan-localserver started as a program: options, the port line, a member database that survives
// a restart.

#include "http_get.h"
#include "member_client.h"
#include "payloads.h"
#include "test_database.h"

#include "protocol/messages.h"
#include "tests/support/test_peer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace zorvan;
using zorvan::test::MemberClient;
using zorvan::test::str;

// Drives the local server program as a child process through QProcess and checks it from outside:
// by member connections through MemberClient, by plain HTTP, by exit codes and printed lines, and
// by reading the SQLite file it leaves in its data folder. start and stop bracket a running
// server. start takes the game port from the first stdout line, and its pattern only accepts
// 127.0.0.1. runToEnd is for one-shot runs such as --backup and --restore, and keeps events
// flowing so clients already connected are still served. loginsIn reads a database file under one
// fixed connection name, so its calls must not overlap. Each test uses its own QTemporaryDir as
// the data folder.
class TestLocalServerProcess : public QObject
{
    Q_OBJECT

    // Starts the program and reads the port from its first line; 0 when it did not come up.
    static quint16 start(QProcess& process, const QStringList& arguments)
    {
        process.start(QStringLiteral(LOCALSERVER_PROGRAM), arguments);
        if (!process.waitForStarted(10000))
            return 0;
        // Waits either for a line or for the process to stop, so a program that quits at startup
        // returns 0 at once instead of after the full 60 seconds.
        if (!test::waitUntil([&] { return process.canReadLine() || process.state() != QProcess::Running; },
                             60000))
            return 0;
        const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$")).match(line);
        // A line in any other form, such as a warning printed first, yields 0, which callers treat
        // as "did not come up".
        return m.hasMatch() ? quint16(m.captured(1).toUInt()) : 0;
    }

    static void stop(QProcess& process)
    {
        // terminate asks the program to quit so it can close its database; kill follows only if it
        // is still running after 10 seconds.
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
        // Second wait collects the process after a kill; after a normal finish it returns
        // immediately.
        process.waitForFinished(10000);
    }

    // Runs the program to its end while this thread's event loop keeps serving the test's clients.
    static int runToEnd(QProcess& process, const QStringList& arguments)
    {
        process.start(QStringLiteral(LOCALSERVER_PROGRAM), arguments);
        if (!process.waitForStarted(10000))
            return -1;
        // waitUntil is used instead of waitForFinished so the event loop keeps running; a blocking
        // wait would stall the test's own clients while the program works.
        if (!test::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 60000))
            return -1;
        // A start failure, a timeout or a crash all give -1, so a crash cannot be mistaken for
        // exit code 0, 1 or 2, the codes the tests below expect.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Login keys (upper-case login names) in a database file, read as any SQLite tool would.
    static QStringList loginsIn(const QString& file, QString* check = nullptr)
    {
        QStringList logins;
        {
            // The connection lives in this inner block so every handle to it is gone before
            // removeDatabase at the end; the fixed name "copy" allows only one such connection at
            // a time.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
            db.setDatabaseName(file);
            // Read-only, so the check changes nothing in a file a server may still be using, and a
            // missing file fails to open instead of being created; either way the result is an
            // empty list.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                // SQLite's quick_check returns the single row "ok" for a sound file; the text is
                // only fetched when the caller asks for it.
                if (check && q.exec(QStringLiteral("PRAGMA quick_check")) && q.next())
                    *check = q.value(0).toString();
                q.exec(QStringLiteral("SELECT login_key FROM members ORDER BY login_key"));
                while (q.next())
                    logins << QString::fromLatin1(q.value(0).toByteArray());
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));
        return logins;
    }

private Q_SLOTS:
    void membersSurviveARestart()
    {
        QTemporaryDir dir;
        const QStringList arguments = {QStringLiteral("--port"), QStringLiteral("0"),
                                       QStringLiteral("--data-dir"), dir.path()};
        QProcess first;
        // Port 0 lets the program choose a free port; start returns the one it reports.
        const quint16 port = start(first, arguments);
        QVERIFY(port != 0);
        {
            // The client lives in its own block, so its connection closes before the server is
            // stopped.
            MemberClient jano;
            QVERIFY(jano.connectTo(port));
            QVERIFY(jano.registerAs("jano", "heslo", "Jano"));
        }
        stop(first);
        // The member database is this file inside the folder given by --data-dir.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("zorvan-localserver.db"))));
        // Password hashes and members' addresses: the owner's alone.
        QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("zorvan-localserver.db"))) &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        // Restarted with the moderator right for the member registered before.
        QProcess second;
        // Same data folder as the first run, so the member registered there is found again;
        // --moderator only names that member.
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
        // After the listening line that start consumed, the next line names the web site's
        // address.
        QVERIFY(test::waitUntil([&] { return process.canReadLine(); }, 10000));
        const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^portal http://127\\.0\\.0\\.1:(\\d+)/$")).match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        const quint16 web = quint16(m.captured(1).toUInt());
        // The web port must be a real port and must differ from the game port.
        QVERIFY(web != 0 && web != port);

        // Raw response text, status line first, as httpGet returns it.
        const QByteArray page = test::httpGet(web, "/zeveen/");
        QVERIFY(page.startsWith("HTTP/1.1 200"));
        QVERIFY(page.contains(QStringLiteral("Vitajte vo Fóre Zorvanu").toUtf8()));
        // The Grand Prix is open: a member who opens its window gets the countdown.
        MemberClient jano;
        QVERIFY(jano.connectTo(port));
        QVERIFY(jano.registerAs("jano", "heslo", "Jano"));
        // The request is sent, and then the first reply of the same type is examined; --grand-prix
        // 5 above is what opens the Grand Prix.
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
        // The listening line repeats the address that was asked for, wildcard address included.
        QVERIFY(process.readLine().startsWith("listening on " + address.toLatin1()));
        stop(process);
        // Standard error is read only after stop, so anything printed during the run is included;
        // the row decides whether "clear text" must appear or must not.
        QCOMPARE(process.readAllStandardError().contains("clear text"), warns);
    }

    // A nightly copy is taken while members chat and others register: it is one sound database
    // holding everyone who was a member when it began.
    void backupWhileMembersChat()
    {
        QTemporaryDir dir;
        const QStringList arguments = {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--http-port"),
                                       QStringLiteral("0"), QStringLiteral("--data-dir"), dir.path()};
        QProcess server;
        const quint16 port = start(server, arguments);
        QVERIFY(port != 0);
        MemberClient jano;
        MemberClient fero;
        QVERIFY(jano.connectTo(port) && jano.registerAs("jano", "heslo", "Jano"));
        QVERIFY(fero.connectTo(port) && fero.registerAs("fero", "heslo", "Fero"));
        const QString database = dir.filePath(QStringLiteral("zorvan-localserver.db"));
        // Read while the server is still running; the read-only connection leaves the live file
        // untouched.
        const QStringList before = loginsIn(database);
        QVERIFY(before.contains(QStringLiteral("JANO")) && before.contains(QStringLiteral("FERO")));

        // The load: a chat line every few milliseconds and a registration under way.
        QTimer chat;
        int sent = 0;
        // Senders alternate by the parity of sent: 0 goes from fero, 1 from jano, 2 from fero
        // again, and so on.
        connect(&chat, &QTimer::timeout, this, [&] {
            (sent % 2 ? jano : fero).send(Msg::Chat, str("Jano: riadok " + QByteArray::number(sent)));
            ++sent;
        });
        // A 5 ms interval keeps writes going for the whole time the backup runs.
        chat.start(5);
        MemberClient zuza;
        QVERIFY(zuza.connectTo(port));
        // The registration is sent without waiting for the answer, so it may still be in flight
        // while the copy is taken; the test does not depend on whether zuza ends up in it.
        zuza.sendWithMember(Msg::Regist, zuza.member, MemberClient::registration("zuza", "heslo", "Zuza", 3).bytes());

        const QString copy = dir.filePath(QStringLiteral("noc.db"));
        QProcess backup;
        // While the backup process runs, runToEnd keeps the event loop going, so the chat timer
        // keeps firing during the copy.
        QCOMPARE(runToEnd(backup, {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--backup"), copy}), 0);
        // More than 50 lines means the load kept going around the backup and was not stopped by
        // it.
        QVERIFY(test::waitUntil([&] { return sent > 50; }));
        chat.stop();
        // Chat is still relayed after the backup, so the running server was not disturbed.
        QVERIFY(fero.waitFor(Msg::Chat, 10));
        stop(server);

        QString check;
        const QStringList copied = loginsIn(copy, &check);
        QCOMPARE(check, QStringLiteral("ok"));
        // Every login present before the backup must be in the copy; the copy may hold more.
        for (const QString& login : before)
            QVERIFY2(copied.contains(login), qPrintable(login));
        QCOMPARE(QFile::permissions(copy) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        // One file that stands alone: nothing half-written beside it.
        QVERIFY(!QFile::exists(copy + QStringLiteral(".part")));
        // A "-wal" file beside the copy would mean part of its content lived outside the single
        // file.
        QVERIFY(!QFile::exists(copy + QStringLiteral("-wal")));
    }

    // A copy goes back only while no server runs on the database; what it replaced is kept.
    void restoreOnlyWhenStopped()
    {
        QTemporaryDir dir;
        const QStringList arguments = {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--http-port"),
                                       QStringLiteral("0"), QStringLiteral("--data-dir"), dir.path()};
        const QString copy = dir.filePath(QStringLiteral("kopia.db"));
        QProcess server;
        quint16 port = start(server, arguments);
        QVERIFY(port != 0);
        {
            MemberClient jano;
            QVERIFY(jano.connectTo(port) && jano.registerAs("jano", "heslo", "Jano"));
        }
        QProcess backup;
        // This copy is taken after jano registered and before fero does.
        QCOMPARE(runToEnd(backup, {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--backup"), copy}), 0);
        {
            MemberClient fero;
            QVERIFY(fero.connectTo(port) && fero.registerAs("fero", "heslo", "Fero"));
        }
        QProcess early;
        // Exit code 1 and a message on standard error: restoring onto a database that a server is
        // using is refused.
        QCOMPARE(runToEnd(early, {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--restore"), copy}), 1);
        QVERIFY(early.readAllStandardError().contains("running server"));
        stop(server);

        QProcess restore;
        // With the server stopped, the same restore now succeeds.
        QCOMPARE(runToEnd(restore, {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--restore"), copy}), 0);
        const QString database = dir.filePath(QStringLiteral("zorvan-localserver.db"));
        // The replaced database is kept under the ".before-restore" name and still holds fero, who
        // registered after the copy was taken.
        QVERIFY(loginsIn(database + QStringLiteral(".before-restore")).contains(QStringLiteral("FERO")));

        QProcess again;
        port = start(again, arguments);
        QVERIFY(port != 0);
        MemberClient jano;
        QVERIFY(jano.connectTo(port));
        QVERIFY(jano.loginAs("jano", "heslo"));
        MemberClient fero;
        QVERIFY(fero.connectTo(port));
        // fero registered after the copy, so after the restore that login must fail while jano's
        // succeeds.
        QVERIFY(!fero.loginAs("fero", "heslo"));
        stop(again);
    }

    // What is not this server's database never replaces it.
    void restoreRefusesWhatIsNotADatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("toto nie je databáza\n");
        QTest::newRow("empty") << QByteArray();
        // A sound SQLite file without members, made below.
        QTest::newRow("another database") << QByteArray("sqlite");
    }

    void restoreRefusesWhatIsNotADatabase()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QProcess server;
        QVERIFY(start(server, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--http-port"),
                               QStringLiteral("0"), QStringLiteral("--data-dir"), dir.path()}) != 0);
        stop(server);
        const QString database = dir.filePath(QStringLiteral("zorvan-localserver.db"));
        const QStringList before = loginsIn(database);
        // Without no-samples, a fresh database already holds logins; this gives the comparison at
        // the end something to compare.
        QVERIFY(!before.isEmpty());

        const QString bad = dir.filePath(QStringLiteral("zle.db"));
        // For the marker row, a real SQLite file is built with an unrelated table and no members
        // table.
        if (content == "sqlite") {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(bad);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
            db.close();
            // Dropping the last handle before removeDatabase; Qt warns if a connection is removed
            // while still in use.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        } else {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QProcess restore;
        // Exit code 1 for every row: empty, text or a foreign SQLite file.
        QCOMPARE(runToEnd(restore, {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--restore"), bad}), 1);
        // The database and its logins must be exactly as before the refused restore.
        QCOMPARE(loginsIn(database), before);
    }

    // A service reads its settings from a file; the command line still wins.
    void settingsFromAFile()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("localserver.conf"));
        {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file says port=1, but --port 0 on the command line must win; a nonzero port from
            // start shows it did, and data-dir must still come from the file.
            file.write("# the school's land\n"
                       "address=127.0.0.1\n"
                       "port=1\n"
                       "http-port=0\n"
                       "data-dir=" + QFile::encodeName(dir.filePath(QStringLiteral("land"))) + "\n"
                       "no-samples=true\n");
        }
        QProcess server;
        const quint16 port = start(server, {QStringLiteral("--config"), settings, QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(port != 0);
        stop(server);
        // The data folder "land" named in the file was created and used.
        const QString database = dir.filePath(QStringLiteral("land/zorvan-localserver.db"));
        QVERIFY(QFile::exists(database));
        // no-samples=true from the file leaves the new database with no logins.
        QVERIFY(loginsIn(database).isEmpty());

        QProcess missing;
        // A settings file that does not exist is an option error, exit code 2, the same code used
        // for bad options below.
        QCOMPARE(runToEnd(missing, {QStringLiteral("--config"), dir.filePath(QStringLiteral("nie.conf"))}), 2);
    }

    // A land kept in PostgreSQL (run by tst_localserver_process_pg): its members survive a
    // restart, the database password never shows in what the program prints, it may come from
    // the address, a file or PGPASSWORD, and --backup points to pg_dump instead of copying.
    void landOnPostgres_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("in the address") << QStringLiteral("address");
        QTest::newRow("from a file") << QStringLiteral("file");
        QTest::newRow("from PGPASSWORD") << QStringLiteral("environment");
    }

    void landOnPostgres()
    {
        // The whole test runs only when the suite is configured for PostgreSQL.
        if (!test::onPostgres())
            QSKIP("on PostgreSQL only: tst_localserver_process_pg");
        QFETCH(QString, from);
        QTemporaryDir dir;
        // testDatabase returns a connection address that includes the password, which is then
        // split out according to the row.
        const QString full = test::testDatabase(dir.filePath(QStringLiteral("land")));
        QUrl url(full);
        const QString password = url.password();
        QVERIFY(!password.isEmpty());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The inherited PGPASSWORD is removed, so the password reaches the program only by the
        // route the row names.
        environment.remove(QStringLiteral("PGPASSWORD"));
        if (from != QLatin1String("address")) {
            // For the file and environment rows, the password is taken out of the address.
            url.setPassword(QString());
            if (from == QLatin1String("file")) {
                const QString file = dir.filePath(QStringLiteral("db-heslo"));
                QFile f(file);
                QVERIFY(f.open(QIODevice::WriteOnly));
                // The file holds the password followed by a newline.
                f.write(password.toUtf8() + "\n");
                f.close();
                url.setQuery(url.query() + QStringLiteral("&password_file=") + file);
            } else {
                environment.insert(QStringLiteral("PGPASSWORD"), password);
            }
        }
        const QStringList arguments = {QStringLiteral("--port"),      QStringLiteral("0"),
                                       QStringLiteral("--http-port"), QStringLiteral("0"),
                                       QStringLiteral("--data-dir"),  dir.path(),
                                       QStringLiteral("--db"),        url.toString()};
        QByteArray printed;
        // Round 0 registers jano and round 1 logs in with the same password, so the member must
        // survive the restart in PostgreSQL.
        for (int round = 0; round < 2; ++round) {
            QProcess server;
            server.setProcessEnvironment(environment);
            const quint16 port = start(server, arguments);
            // The program's error output becomes the failure message if it does not come up.
            QVERIFY2(port != 0, server.readAllStandardError().constData());
            MemberClient jano;
            QVERIFY(jano.connectTo(port));
            QVERIFY(round == 0 ? jano.registerAs("jano", "heslo", "Jano") : jano.loginAs("jano", "heslo"));
            stop(server);
            // Everything the program printed is gathered so the last check can look for the
            // password in all of it.
            printed += server.readAll() + server.readAllStandardError();
        }
        // Nothing of the land went into the data folder's database file.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("zorvan-localserver.db"))));

        QProcess backup;
        backup.setProcessEnvironment(environment);
        // --backup against a PostgreSQL land exits with code 2 and points to pg_dump instead of
        // copying anything.
        QCOMPARE(runToEnd(backup, arguments + QStringList{QStringLiteral("--backup"),
                                                          dir.filePath(QStringLiteral("k.db"))}),
                 2);
        const QByteArray refusal = backup.readAllStandardError();
        QVERIFY2(refusal.contains("pg_dump"), refusal.constData());
        printed += refusal;

        // A wrong password: refused, and the address it names is masked.
        QUrl wrong(full);
        // A password that differs from the real one, used to force a refused connection.
        wrong.setPassword(QStringLiteral("zle-heslo-123"));
        QProcess refused;
        QCOMPARE(
            runToEnd(refused, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"),
                               dir.path(), QStringLiteral("--db"), wrong.toString()}),
            1);
        const QByteArray error = refused.readAllStandardError();
        // The error message names the address, but with its password replaced by "***".
        QVERIFY2(error.contains("cannot open the member database") && error.contains("***"),
                 error.constData());
        QVERIFY(!error.contains("zle-heslo-123"));
        // Across both rounds, the backup refusal and everything else printed, the real password
        // must never appear.
        QVERIFY(!printed.contains(password.toUtf8()));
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
        // No port line is awaited here; each row's program must quit by itself within 30 seconds.
        QVERIFY(process.waitForFinished(30000));
        // Exit code 2 marks a rejected option, whichever option was wrong.
        QCOMPARE(process.exitCode(), 2);
    }
};

// QTEST_GUILESS_MAIN gives the tests a QCoreApplication event loop without a GUI, which QProcess,
// sockets and QTimer need.
QTEST_GUILESS_MAIN(TestLocalServerProcess)
#include "tst_localserver_process.moc"
