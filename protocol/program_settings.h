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

    // The data directory is --data-dir from arguments, else the environment's ZORVAN_DATA_DIR,
    // else defaultDataDir(). Reads "zorvan.ini" from it, then applies --address, --server and
    // --port. Unknown arguments are ignored so each program may add its own.
    static ProgramSettings load(const QStringList& arguments);
    // The per-user data folder, never the programs' own folder: what the server synchronises must
    // not land where programs and Qt load code from. Data an installation kept beside the
    // programs is copied there the first time (copyDataBesidePrograms).
    static QString defaultDataDir();
    // Only while location does not exist yet and programDir holds the client's data (its
    // "zorvan.ini" or "version.dat", or the local server's database): copies those files and every
    // content file (protocol/content_names.h) with its folders into location. Nothing is moved or
    // deleted; symbolic links, hidden entries and anything else stay behind. Returns the number of
    // files copied.
    static int copyDataBesidePrograms(const QString& programDir, const QString& location);
    // The system settings' update/publisherKey when set, else the key file in the programs'
    // folder; never the data directory's settings file.
    static QString readPublisherKey(const QString& programDir, const QSettings& system);
    QString settingsFile() const;
};

} // namespace zorvan
