// zorvan-localserver: a development and demonstration peer for the client, on loopback by default.

#include "local_server.h"
#include "protocol/cp1250.h"
#include "protocol/program_settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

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
    parser.addOptions({address, port, dataDir, db, moderator});
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    QHostAddress host;
    if (!host.setAddress(parser.value(address))) {
        err << "invalid address: " << parser.value(address) << Qt::endl;
        return 2;
    }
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

    LocalServer server;
    QString error;
    if (!server.openDatabase(dbPath, &error)) {
        err << "cannot open the member database " << dbPath << ": " << error << Qt::endl;
        return 1;
    }
    for (const QString& login : parser.values(moderator)) {
        if (!server.members().grantRights(zorvan::toCp1250(login), 2))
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

    return app.exec();
}
