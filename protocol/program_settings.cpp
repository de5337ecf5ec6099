/*
 * Works out where the client keeps its data and reads its settings. load() picks the data
 * directory, reads server and portal values from zorvan.ini there, and takes the publisher key and
 * package limit from system-scope settings only. Command-line options then override the server
 * values. defaultDataDir() also calls copyDataBesidePrograms(), which copies own data files and
 * accepted content from the program folder into a data folder that does not yet exist.
 */
#include "program_settings.h"

#include "content_names.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace zorvan {

namespace {

// The programs' own data files that are no content; any of them beside the programs marks data kept there.
const QStringList& ownDataFiles()
{
    static const QStringList names = {
        QStringLiteral("zorvan.ini"),
        QStringLiteral("version.dat"),
        QStringLiteral("zorvan-localserver.db"),
        QStringLiteral("zorvan-localserver.db-wal"),
        QStringLiteral("zorvan-localserver.db-shm"),
    };
    return names;
}

// Deep enough for the nick and module folders, shallow enough to stay out of a whole tree.
constexpr int kCopyDepth = 8;

bool copyOne(const QString& from, const QString& to)
{
    // Creates the destination's parent folders first, because QFile::copy does not create them and
    // fails if the target file already exists.
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(from, to);
}

int copyContent(const QString& fromDir, const QString& toDir, const QString& relative, int depth,
                const QString& skip)
{
    int copied = 0;
    const QFileInfoList entries =
        QDir(fromDir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        // rel is the path relative to the program folder, which is the form ContentNames::accept
        // checks and the copy target reuses.
        const QString rel = relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            // Folders are entered only below kCopyDepth, so copyContent runs at depths 0 through
            // 8. The target is skipped so that a data folder inside the program folder is not
            // copied into itself.
            if (depth < kCopyDepth && entry.absoluteFilePath() != skip)
                copied += copyContent(entry.absoluteFilePath(), toDir, rel, depth + 1, skip);
        } else if (!ContentNames::accept(rel).isEmpty() &&
                   copyOne(entry.absoluteFilePath(), QDir(toDir).filePath(rel))) {
            ++copied;
        }
    }
    return copied;
}

} // namespace

int ProgramSettings::copyDataBesidePrograms(const QString& programDir, const QString& location)
{
    // An existing location is left alone, which makes the copy one-time: a later start finds the
    // folder and copies nothing.
    if (programDir.isEmpty() || location.isEmpty() || QFileInfo::exists(location))
        return 0;
    const QDir from(programDir);
    const QString target = QDir::cleanPath(QDir(location).absolutePath());
    if (QDir::cleanPath(from.absolutePath()) == target)
        return 0;
    // Copying starts only when at least one own data file is a real file beside the programs;
    // symbolic links do not count.
    const bool hasData = std::any_of(ownDataFiles().cbegin(), ownDataFiles().cend(), [&](const QString& name) {
        const QFileInfo info(from.filePath(name));
        return info.isFile() && !info.isSymLink();
    });
    if (!hasData)
        return 0;
    QDir().mkpath(target);
    int copied = 0;
    for (const QString& name : ownDataFiles()) {
        const QFileInfo info(from.filePath(name));
        if (info.isFile() && !info.isSymLink() && copyOne(info.absoluteFilePath(), QDir(target).filePath(name)))
            ++copied;
    }
    // The result counts the own files and content files actually copied; failed copies are skipped
    // silently.
    return copied + copyContent(from.absolutePath(), target, QString(), 0, target);
}

QString ProgramSettings::defaultDataDir()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (location.isEmpty())
        location = QDir::home().filePath(QStringLiteral(".local/share/Zorvan"));
    // Even a per-user folder that happens to be the programs' own gets a folder of its own inside.
    if (!programDir.isEmpty() && QDir::cleanPath(location) == QDir::cleanPath(programDir))
        location = QDir(location).filePath(QStringLiteral("data"));
    // Only the default location gets this copy; a directory given by --data-dir or ZORVAN_DATA_DIR
    // never does.
    copyDataBesidePrograms(programDir, location);
    return location;
}

QString ProgramSettings::settingsFile() const
{
    return QDir(dataDir).filePath(QStringLiteral("zorvan.ini"));
}

QString ProgramSettings::readPublisherKey(const QString& programDir, const QSettings& system)
{
    // A non-empty system-scope value wins over the key file beside the programs.
    const QString overridden = system.value(QStringLiteral("update/publisherKey")).toString().trimmed();
    if (!overridden.isEmpty())
        return overridden;
    if (programDir.isEmpty())
        return {};
    QFile file(QDir(programDir).filePath(QString::fromLatin1(kPublisherKeyFile)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 4096 bytes are read, taken as Latin-1 and trimmed; a missing or unreadable file
    // gives an empty key.
    return QString::fromLatin1(file.read(4096)).trimmed();
}

ProgramSettings ProgramSettings::load(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption address(QStringLiteral("address"), QString(), QStringLiteral("address"));
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("host"));
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("port"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("dir"));
    parser.addOptions({address, server, port, dataDir});
    parser.parse(arguments);

    ProgramSettings s;
    const QString fromEnvironment = qEnvironmentVariable("ZORVAN_DATA_DIR");
    s.dataDir = parser.isSet(dataDir)           ? parser.value(dataDir)
                : !fromEnvironment.isEmpty() ? fromEnvironment
                                             : defaultDataDir();
    // The folder is created before it is made absolute, so settingsFile() points into a directory
    // that exists.
    QDir().mkpath(s.dataDir);
    s.dataDir = QDir(s.dataDir).absolutePath();

    QSettings file(s.settingsFile(), QSettings::IniFormat);
    s.server.address = file.value(QStringLiteral("server/address"), s.server.address).toString();
    s.server.hostName = file.value(QStringLiteral("server/host"), s.server.hostName).toString();
    const int filePort = file.value(QStringLiteral("server/port"), int(s.server.port)).toInt();
    // A port of zero, above 65535 or not numeric (toInt gives 0) keeps the built-in default.
    if (filePort > 0 && filePort < 65536)
        s.server.port = quint16(filePort);
    s.portalBase = file.value(QStringLiteral("portal/base"), s.portalBase).toString();
    // Not from the data directory: whoever can write there (the server's file synchronisation
    // included) must not choose whom the starter trusts.
    QSettings system(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Zorvan"),
                     QStringLiteral("zorvan"));
    s.publisherKey = readPublisherKey(QCoreApplication::applicationDirPath(), system);
    const qint64 maxMb = system.value(QStringLiteral("update/maxPackageMB"), 0).toLongLong();
    // Megabytes become bytes, so 64 gives 67108864; zero, negative values or values of 1048576 and
    // above leave maxPackageBytes unchanged.
    if (maxMb > 0 && maxMb < 1024 * 1024)
        s.maxPackageBytes = maxMb * 1024 * 1024;
    s.operatorContact = file.value(QStringLiteral("help/contact"), s.operatorContact).toString();

    // Command-line values are applied after the file, so they override it for this run without
    // being written back.
    if (parser.isSet(address))
        s.server.address = parser.value(address);
    if (parser.isSet(server))
        s.server.hostName = parser.value(server);
    if (parser.isSet(port)) {
        bool ok = false;
        const int p = parser.value(port).toInt(&ok);
        if (ok && p > 0 && p < 65536)
            s.server.port = quint16(p);
    }
    return s;
}

} // namespace zorvan
