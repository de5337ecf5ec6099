#pragma once
// Settings shared by the client and the starter: where the server is, the portal's base address,
// the publisher's key, and the one writable data directory. The command line overrides the file.

#include "session.h"

#include <QString>
#include <QStringList>

class QSettings;

namespace zorvan {

struct ProgramSettings
{
    // Installed read-only beside the programs: the update publisher's public key.
    static constexpr char kPublisherKeyFile[] = "publisher.key";

    ServerEndpoint server;
    QString portalBase = QStringLiteral("http://localhost/");
    QString publisherKey;   // base64 Ed25519 public key of the update publisher (see readPublisherKey)
    QString operatorContact;
    // The largest update package the starter downloads (system settings, update/maxPackageMB).
    qint64 maxPackageBytes = qint64(256) * 1024 * 1024;
    QString dataDir;

    // Reads "zorvan.ini" from the data directory, then applies --address, --server, --port and
    // --data-dir from arguments. Unknown arguments are ignored so each program may add its own.
    static ProgramSettings load(const QStringList& arguments);
    // The program's own folder when writable, otherwise the per-user data folder.
    static QString defaultDataDir();
    // The system settings' update/publisherKey when set, else the key file in the programs'
    // folder; never the data directory's settings file.
    static QString readPublisherKey(const QString& programDir, const QSettings& system);
    QString settingsFile() const;
};

} // namespace zorvan
