#include "program_settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zorvan {

QString ProgramSettings::defaultDataDir()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    if (!programDir.isEmpty() && QFileInfo(programDir).isWritable())
        return programDir;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ProgramSettings::settingsFile() const
{
    return QDir(dataDir).filePath(QStringLiteral("zorvan.ini"));
}

QString ProgramSettings::readPublisherKey(const QString& programDir, const QSettings& system)
{
    const QString overridden = system.value(QStringLiteral("update/publisherKey")).toString().trimmed();
    if (!overridden.isEmpty())
        return overridden;
    if (programDir.isEmpty())
        return {};
    QFile file(QDir(programDir).filePath(QString::fromLatin1(kPublisherKeyFile)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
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
    s.dataDir = parser.isSet(dataDir) ? parser.value(dataDir) : defaultDataDir();
    QDir().mkpath(s.dataDir);
    s.dataDir = QDir(s.dataDir).absolutePath();

    QSettings file(s.settingsFile(), QSettings::IniFormat);
    s.server.address = file.value(QStringLiteral("server/address"), s.server.address).toString();
    s.server.hostName = file.value(QStringLiteral("server/host"), s.server.hostName).toString();
    const int filePort = file.value(QStringLiteral("server/port"), int(s.server.port)).toInt();
    if (filePort > 0 && filePort < 65536)
        s.server.port = quint16(filePort);
    s.portalBase = file.value(QStringLiteral("portal/base"), s.portalBase).toString();
    // Not from the data directory: whoever can write there (the server's file synchronisation
    // included) must not choose whom the starter trusts.
    QSettings system(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Zorvan"),
                     QStringLiteral("zorvan"));
    s.publisherKey = readPublisherKey(QCoreApplication::applicationDirPath(), system);
    const qint64 maxMb = system.value(QStringLiteral("update/maxPackageMB"), 0).toLongLong();
    if (maxMb > 0 && maxMb < 1024 * 1024)
        s.maxPackageBytes = maxMb * 1024 * 1024;
    s.operatorContact = file.value(QStringLiteral("help/contact"), s.operatorContact).toString();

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
