// zorvan-localserver: a development and demonstration peer for the client, on loopback by default.

#include "database_backup.h"
#include "local_server.h"
#include "portal_server.h"
#include "protocol/cp1250.h"
#include "protocol/program_settings.h"
#include "storage_engine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace zorvan::server;

// Reads the settings from the command line and, with --config, from an INI file, checks them, and
// then takes one of two paths. With --backup or --restore it copies an SQLite database file and
// exits. Otherwise it locks and opens the database, grants the named members their rights, and
// binds the game listener and then the web portal. It writes a freshly seeded moderator password
// to an owner-only file, may announce a Grand Prix, and runs the Qt event loop. It exits with 2
// for bad settings, 1 when a database, lock or listener fails, and 0 after a backup or restore.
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
        QStringLiteral("The land's database: a file (default zorvan-localserver.db in the data folder) or "
                       "postgresql://user@host:port/database."),
        QStringLiteral("file|url"));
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
    const QCommandLineOption config(
        QStringLiteral("config"),
        QStringLiteral("Read settings from this file: each long option without its dashes as key=value, "
                       "lists separated by commas (the command line wins)."),
        QStringLiteral("file"));
    const QCommandLineOption backupTo(
        QStringLiteral("backup"),
        QStringLiteral("Copy the database into this file and exit; safe while a server runs on it."),
        QStringLiteral("file"));
    const QCommandLineOption restoreFrom(
        QStringLiteral("restore"),
        QStringLiteral("Put this copy back as the database and exit; only while no server runs on it. "
                       "The replaced database is kept beside it with .before-restore appended."),
        QStringLiteral("file"));
    parser.addOptions({config, backupTo, restoreFrom});
    const QCommandLineOption adminNetwork(
        QStringLiteral("admin-network"),
        QStringLiteral("Open the teacher's pages (/admin/) to the network; by default only this machine reaches "
                       "them."));
    parser.addOption(adminNetwork);
    // Qt's process() ends the program itself on --help, --version or an unknown option, so nothing
    // below runs for them.
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);

    // Settings from the command line, else from the settings file.
    std::unique_ptr<QSettings> file;
    if (parser.isSet(config)) {
        if (!QFileInfo(parser.value(config)).isReadable()) {
            err << "cannot read the settings file " << parser.value(config) << Qt::endl;
            return 2;
        }
        file = std::make_unique<QSettings>(parser.value(config), QSettings::IniFormat);
    }
    // An option counts as set when the command line gives it or the file has its key; options with
    // defaults, such as port, are not set merely because a default exists.
    auto isSet = [&](const QCommandLineOption& o) {
        // The key is the option's first name, its long name without dashes, as the --config help
        // describes.
        return parser.isSet(o) || (file && file->contains(o.names().constFirst()));
    };
    // The command line wins, then the file, then the option's default through parser.value. The
    // INI reader returns an unquoted a,b as a list, which is joined back, so a file line
    // address=a,b yields the text "a,b".
    auto value = [&](const QCommandLineOption& o) {
        if (parser.isSet(o) || !file || !file->contains(o.names().constFirst()))
            return parser.value(o);
        return file->value(o.names().constFirst()).toStringList().join(QLatin1Char(','));
    };
    // Once a file is given and the option is not on the command line, only the file counts: a
    // missing key gives an empty list, and blank entries are dropped after trimming.
    auto values = [&](const QCommandLineOption& o) {
        if (parser.isSet(o) || !file)
            return parser.values(o);
        QStringList list;
        for (const QString& v : file->value(o.names().constFirst()).toStringList())
            if (!v.trimmed().isEmpty())
                list << v.trimmed();
        return list;
    };
    // A file entry turns a flag on only if QVariant converts it to true, such as true or 1.
    auto flag = [&](const QCommandLineOption& o) {
        return parser.isSet(o) || (file && file->value(o.names().constFirst()).toBool());
    };

    QHostAddress host;
    // QHostAddress::setAddress parses only a literal IPv4 or IPv6 address, so a host name such as
    // localhost is rejected here.
    if (!host.setAddress(value(address))) {
        err << "invalid address: " << value(address) << Qt::endl;
        return 2;
    }
    if (!host.isLoopback())
        err << "warning: listening on " << host.toString()
            << ", beyond this machine: the client's protocol carries login names and passwords in clear"
               " text, so anyone on the network path can read them"
            << Qt::endl;
    bool portOk = false;
    const int portValue = value(port).toInt(&portOk);
    // 0 passes on purpose: listen then picks any free port and reports it below.
    if (!portOk || portValue < 0 || portValue > 65535) {
        err << "invalid port: " << value(port) << Qt::endl;
        return 2;
    }

    QString dbPath = value(db);
    // The data folder is created only when something is put in it: the default database file or,
    // for PostgreSQL, the files kept beside the database.
    const QString dataFolder = isSet(dataDir) ? value(dataDir) : zorvan::ProgramSettings::defaultDataDir();
    if (dbPath.isEmpty()) {
        QDir().mkpath(dataFolder);
        dbPath = QDir(dataFolder).filePath(QStringLiteral("zorvan-localserver.db"));
    }
    // The address may carry a password: only its masked form is ever printed.
    const QString dbShown = Storage::shown(dbPath);
    QString addressError;
    // Parsing reports the reason in addressError; only the masked form of the address is printed
    // with it.
    const std::optional<StorageAddress> dbAddress = StorageAddress::parse(dbPath, &addressError);
    if (!dbAddress) {
        err << "invalid --db " << dbShown << ": " << addressError << Qt::endl;
        return 2;
    }
    const bool onPostgres = dbAddress->isPostgres();
    // For a file database the parsed path replaces the option text, so the backup, the lock and
    // the :memory: checks below all see the same path.
    if (!onPostgres)
        dbPath = dbAddress->path;
    // Files that sit beside an SQLite database go to the data folder for a PostgreSQL one.
    const QDir besideDb = onPostgres ? QDir(dataFolder) : QFileInfo(dbPath).absoluteDir();
    if (onPostgres)
        QDir().mkpath(dataFolder);

    // Backup and restore run before anything listens and always exit, whatever the outcome.
    if (isSet(backupTo) || isSet(restoreFrom)) {
        if (isSet(backupTo) && isSet(restoreFrom)) {
            err << "--backup and --restore cannot be asked at once" << Qt::endl;
            return 2;
        }
        if (onPostgres) {
            err << "--backup and --restore copy an SQLite database file; back up a land on PostgreSQL with "
                   "pg_dump and put it back with pg_restore (see docs/localserver.md)"
                << Qt::endl;
            return 2;
        }
        QString error;
        // A backup copies the live database into the named file; a restore copies the named file
        // over the database path.
        const bool ok = isSet(backupTo) ? DatabaseBackup::backup(dbPath, value(backupTo), &error)
                                        : DatabaseBackup::restore(value(restoreFrom), dbPath, &error);
        if (!ok) {
            err << error << Qt::endl;
            return 1;
        }
        out << (isSet(backupTo) ? "backed up " : "restored ") << dbShown << Qt::endl;
        return 0;
    }

    // The web port follows the game port: 1978 gives 1979. A game port of 0 keeps 0, meaning any
    // free port, and 65535 has no next port, so it also gives 0.
    int webPort = portValue == 0 || portValue == 65535 ? 0 : portValue + 1;
    if (isSet(httpPort)) {
        bool ok = false;
        webPort = value(httpPort).toInt(&ok);
        if (!ok || webPort < 0 || webPort > 65535) {
            err << "invalid http port: " << value(httpPort) << Qt::endl;
            return 2;
        }
    }
    // gpIn stays -1 when no Grand Prix is asked, and the announcement below is skipped. The length
    // is checked only together with --grand-prix, so --grand-prix 0 with the default 30 starts a
    // 30-minute Grand Prix now.
    int gpIn = -1;
    int gpLength = 30;
    if (isSet(grandPrix)) {
        bool okIn = false;
        bool okLength = false;
        gpIn = value(grandPrix).toInt(&okIn);
        gpLength = value(grandPrixLength).toInt(&okLength);
        if (!okIn || gpIn < 0 || !okLength || gpLength < 1) {
            err << "invalid Grand Prix minutes" << Qt::endl;
            return 2;
        }
    }

#ifdef Q_OS_UNIX
    // Every member holds a descriptor: use all the system allows before the connection caps bite.
    rlimit rl{};
    // Only the soft limit is raised, up to the hard one; a failing setrlimit is ignored and the
    // old limit stays.
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur < rl.rlim_max) {
        rl.rlim_cur = rl.rlim_max;
        setrlimit(RLIMIT_NOFILE, &rl);
    }
#endif
    ServerOptions options;
    options.seedSamples = !flag(noSamples);
    bool graceOk = false;
    options.matchGraceSeconds = value(matchGrace).toInt(&graceOk);
    // Anything outside 0..3600 seconds, or text that is not a number, stops the start.
    if (!graceOk || options.matchGraceSeconds < 0 || options.matchGraceSeconds > 3600) {
        err << "invalid --match-grace: " << value(matchGrace) << " (0..3600 seconds)" << Qt::endl;
        return 2;
    }
    // An explicit option wins. An in-memory database logs to standard error ("-"). Otherwise the
    // log sits beside the database, which for PostgreSQL means the data folder.
    options.securityLog = isSet(securityLog) ? value(securityLog)
                          : dbPath == QStringLiteral(":memory:")
                              ? QStringLiteral("-")
                              : besideDb.filePath(QStringLiteral("zorvan-localserver-security.log"));
    QString error;
    // Held while serving: a restore must not pull the file from under a running server.
    // (A PostgreSQL database has no file to pull: it is restored by its own tools.)
    const std::unique_ptr<QLockFile> lock = onPostgres ? nullptr : DatabaseBackup::lockFor(dbPath, &error);
    if (!onPostgres && !lock) {
        err << error << Qt::endl;
        return 1;
    }
    LocalServer server(options);
    // The database opens only after the lock is held, and the lock lives until main returns.
    if (!server.openDatabase(dbPath, &error)) {
        err << "cannot open the member database " << dbShown << ": " << error << Qt::endl;
        return 1;
    }
    // Login names are converted to CP1250 before the lookup. An unknown name is only reported, and
    // the server still starts.
    for (const QString& login : values(moderator)) {
        if (!server.members().grantRights(zorvan::toCp1250(login), 2))
            err << "no member with the login name " << login << Qt::endl;
    }
    // Each quiz author gets the author and verifier rights in one call, as a combined mask.
    for (const QString& login : values(quizAuthor)) {
        if (!server.members().grantRights(zorvan::toCp1250(login),
                                          zorvan::server::QuizShow::kAuthorRight | zorvan::server::QuizShow::kVerifierRight))
            err << "no member with the login name " << login << Qt::endl;
    }
    // listen returns the port actually bound, which differs from portValue when 0 was asked, or 0
    // on failure.
    const quint16 bound = server.listen(host, quint16(portValue));
    if (bound == 0) {
        err << "cannot listen on " << host.toString() << ':' << portValue << ": " << server.errorString()
            << Qt::endl;
        return 1;
    }
    // Scripts that start the server with --port 0 read the port from this line.
    out << "listening on " << host.toString() << ':' << bound << Qt::endl;

    PortalServer portal(server);
    if (flag(adminNetwork)) {
        portal.setAdminOpenToNetwork(true);
        err << "warning: the teacher's pages (/admin/) are open to the network: HTTP carries the moderators' login"
               " names and passwords in clear text, so put the site behind TLS (a reverse proxy with HTTPS) or anyone"
               " on the network path can read them"
            << Qt::endl;
    }
    // A portal that fails to bind is not fatal: the game server keeps running without its web
    // site.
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
        QFile file(besideDb.filePath(QStringLiteral("moderator.txt")));
        // The old file is removed first: QFile applies the owner-only permissions only when open
        // creates the file, so an existing file would keep its old permissions.
        file.remove();
        if (file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            file.write("UCITELKA " + password + "\n");
            file.close();
            out << "sample moderator and quiz author UCITELKA: password in " << file.fileName() << Qt::endl;
        }
    }
    // The start is gpIn minutes from now, so --grand-prix 15 announces a start 900 seconds ahead.
    if (gpIn >= 0)
        server.announceGrandPrix(QDateTime::currentDateTime().addSecs(qint64(gpIn) * 60), gpLength);

    // The event loop serves until the application quits; the server, the portal and the database
    // lock stay alive for that whole time.
    return app.exec();
}
