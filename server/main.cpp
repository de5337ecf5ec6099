// zorvan-localserver: a development and demonstration peer for the client, on loopback by default.

#include "local_server.h"
#include "portal_server.h"
#include "protocol/cp1250.h"
#include "protocol/program_settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace zorvan::server;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvan-localserver"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORVAN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local Zorvan game server for development and demonstration."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption address(QStringLiteral("address"),
                                     QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                     QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on, 0 for any free one (default 1978)."),
                                  QStringLiteral("port"), QStringLiteral("1978"));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"), QStringLiteral("Folder for the member database."), QStringLiteral("dir"));
    const QCommandLineOption db(
        QStringLiteral("db"),
        QStringLiteral("Member database file (default zorvan-localserver.db in the data folder)."),
        QStringLiteral("file"));
    const QCommandLineOption moderator(
        QStringLiteral("moderator"),
        QStringLiteral("Give the moderator right to the member with this login name (repeatable)."),
        QStringLiteral("login"));
    const QCommandLineOption httpPort(
        QStringLiteral("http-port"),
        QStringLiteral("Port of the land's web site (default: the game port + 1; 0 for any free one)."),
        QStringLiteral("port"));
    const QCommandLineOption grandPrix(
        QStringLiteral("grand-prix"),
        QStringLiteral("Announce a Grand Prix that starts in this many minutes (0: now)."), QStringLiteral("minutes"));
    const QCommandLineOption grandPrixLength(QStringLiteral("grand-prix-length"),
                                             QStringLiteral("Length of the Grand Prix in minutes (default 30)."),
                                             QStringLiteral("minutes"), QStringLiteral("30"));
    const QCommandLineOption noSamples(QStringLiteral("no-samples"),
                                       QStringLiteral("Start a new database empty, without the sample content."));
    parser.addOptions({address, port, dataDir, db, moderator, httpPort, grandPrix, grandPrixLength, noSamples});
    const QCommandLineOption quizAuthor(
        QStringLiteral("quiz-author"),
        QStringLiteral("Let the member with this login name write quiz questions, verify them and moderate "
                       "the quiz (repeatable)."),
        QStringLiteral("login"));
    parser.addOption(quizAuthor);
    const QCommandLineOption securityLog(
        QStringLiteral("security-log"),
        QStringLiteral("Where the security log goes: a file, or - for standard error (default "
                       "zorvan-localserver-security.log beside the database; standard error for :memory:)."),
        QStringLiteral("file"));
    parser.addOption(securityLog);
    const QCommandLineOption matchGrace(
        QStringLiteral("match-grace"),
        QStringLiteral("Seconds a match waits for a player whose connection was lost (default 60; 0: it ends at "
                       "once)."),
        QStringLiteral("seconds"), QStringLiteral("60"));
    parser.addOption(matchGrace);
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    QHostAddress host;
    if (!host.setAddress(parser.value(address))) {
        err << "invalid address: " << parser.value(address) << Qt::endl;
        return 2;
    }
    if (!host.isLoopback())
        err << "warning: listening on " << host.toString()
            << ", beyond this machine: the client's protocol carries login names and passwords in clear"
               " text, so anyone on the network path can read them"
            << Qt::endl;
    bool portOk = false;
    const int portValue = parser.value(port).toInt(&portOk);
    if (!portOk || portValue < 0 || portValue > 65535) {
        err << "invalid port: " << parser.value(port) << Qt::endl;
        return 2;
    }

    QString dbPath = parser.value(db);
    if (dbPath.isEmpty()) {
        const QString dir =
            parser.isSet(dataDir) ? parser.value(dataDir) : zorvan::ProgramSettings::defaultDataDir();
        QDir().mkpath(dir);
        dbPath = QDir(dir).filePath(QStringLiteral("zorvan-localserver.db"));
    }

    int webPort = portValue == 0 || portValue == 65535 ? 0 : portValue + 1;
    if (parser.isSet(httpPort)) {
        bool ok = false;
        webPort = parser.value(httpPort).toInt(&ok);
        if (!ok || webPort < 0 || webPort > 65535) {
            err << "invalid http port: " << parser.value(httpPort) << Qt::endl;
            return 2;
        }
    }
    int gpIn = -1;
    int gpLength = 30;
    if (parser.isSet(grandPrix)) {
        bool okIn = false;
        bool okLength = false;
        gpIn = parser.value(grandPrix).toInt(&okIn);
        gpLength = parser.value(grandPrixLength).toInt(&okLength);
        if (!okIn || gpIn < 0 || !okLength || gpLength < 1) {
            err << "invalid Grand Prix minutes" << Qt::endl;
            return 2;
        }
    }

#ifdef Q_OS_UNIX
    // Every member holds a descriptor: use all the system allows before the connection caps bite.
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
        rl.rlim_cur = rl.rlim_max;
        setrlimit(RLIMIT_NOFILE, &rl);
    }
#endif
    ServerOptions options;
    options.seedSamples = !parser.isSet(noSamples);
    bool graceOk = false;
    options.matchGraceSeconds = parser.value(matchGrace).toInt(&graceOk);
    if (!graceOk || options.matchGraceSeconds < 0 || options.matchGraceSeconds > 3600) {
        err << "invalid --match-grace: " << parser.value(matchGrace) << " (0..3600 seconds)" << Qt::endl;
        return 1;
    }
    options.securityLog = parser.isSet(securityLog) ? parser.value(securityLog)
                          : dbPath == QStringLiteral(":memory:")
                              ? QStringLiteral("-")
                              : QFileInfo(dbPath).absoluteDir().filePath(QStringLiteral("zorvan-localserver-security.log"));
    LocalServer server(options);
    QString error;
    if (!server.openDatabase(dbPath, &error)) {
        err << "cannot open the member database " << dbPath << ": " << error << Qt::endl;
        return 1;
    }
    for (const QString& login : parser.values(moderator)) {
        if (!server.members().grantRights(zorvan::toCp1250(login), 2))
            err << "no member with the login name " << login << Qt::endl;
    }
    for (const QString& login : parser.values(quizAuthor)) {
        if (!server.members().grantRights(zorvan::toCp1250(login),
                                          zorvan::server::QuizShow::kAuthorRight | zorvan::server::QuizShow::kVerifierRight))
            err << "no member with the login name " << login << Qt::endl;
    }
    const quint16 bound = server.listen(host, quint16(portValue));
    if (bound == 0) {
        err << "cannot listen on " << host.toString() << ':' << portValue << ": " << server.errorString()
            << Qt::endl;
        return 1;
    }
    // Scripts that start the server with --port 0 read the port from this line.
    out << "listening on " << host.toString() << ':' << bound << Qt::endl;

    PortalServer portal(server);
    if (const quint16 web = portal.listen(host, quint16(webPort)); web != 0) {
        // The client's portal base address; scripts read it from this line.
        const QString shown = host.protocol() == QAbstractSocket::IPv6Protocol
                                  ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
                                  : host.toString();
        out << "portal http://" << shown << ':' << web << "/" << Qt::endl;
    } else {
        err << "cannot serve the web site on " << host.toString() << ':' << webPort << Qt::endl;
    }
    // The sample moderator's password was made just now: it goes to a file only its owner reads.
    if (const QByteArray password = server.seededModeratorPassword();
        !password.isEmpty() && dbPath != QStringLiteral(":memory:")) {
        QFile file(QFileInfo(dbPath).absoluteDir().filePath(QStringLiteral("moderator.txt")));
        file.remove();
        if (file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            file.write("UCITELKA " + password + "\n");
            file.close();
            out << "sample moderator and quiz author UCITELKA: password in " << file.fileName() << Qt::endl;
        }
    }
    if (gpIn >= 0)
        server.announceGrandPrix(QDateTime::currentDateTime().addSecs(qint64(gpIn) * 60), gpLength);

    return app.exec();
}
