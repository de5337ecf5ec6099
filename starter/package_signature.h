#pragma once
// Ed25519 signature of an update package, carried in a trailer appended to the package:
//   package bytes | 32-byte version | 64-byte signature | 8-byte magic "ZRVNSIG2".
// The signature covers the magic, the version and the SHA-512 of the package, so a package is
// checked in one pass without holding it in memory, and an old signed package cannot be offered
// as a new version. The publisher's public key is a setting (base64 of the raw 32-byte key);
// every doubt fails closed.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace zorvan {

class PackageSignature
{
public:
    static constexpr int kVersionSize = 32;
    static constexpr int kSignatureSize = 64;
    static constexpr int kMagicSize = 8;
    static constexpr int kTrailerSize = kVersionSize + kSignatureSize + kMagicSize;
    static QByteArrayView magic() { return QByteArrayView("ZRVNSIG2", kMagicSize); }

    enum class Result
    {
        Valid,
        NoKey,        // no publisher key configured
        BadKey,       // the configured key is not base64 of 32 bytes
        Unsigned,     // no trailer
        BadSignature, // wrong key, the package or its version was changed
        Unreadable,   // the file cannot be read (or the copy written)
    };

    // Reads the signed package once from its start: when copyTo is given, the package bytes (the
    // trailer cut off) are written there as they are checked, so what is copied is what was
    // verified. On Valid, payloadSize and version (when given) receive the package's length and
    // the version it was signed for.
    static Result verifyStream(QIODevice& in, const QString& publisherKey, QIODevice* copyTo = nullptr,
                               qint64* payloadSize = nullptr, QByteArray* version = nullptr);
    static Result verify(QByteArrayView signedPackage, const QString& publisherKey, qint64* payloadSize = nullptr,
                         QByteArray* version = nullptr);
    static Result verifyFile(const QString& path, const QString& publisherKey, qint64* payloadSize = nullptr,
                             QByteArray* version = nullptr);

    // A new key pair: the private key as PKCS#8 PEM, the public key as base64 of its 32 raw bytes.
    static bool generateKey(QByteArray& privatePem, QString& publicKey);
    // The public key (base64 of the raw bytes) that belongs to a PEM private key; empty on failure.
    static QString publicKeyOf(const QByteArray& privatePem);
    // The trailer to append to a package for this version; empty when the key cannot be used or
    // the version is not 1..32 characters of digits, letters, '.', '-' and '_'.
    static QByteArray trailer(QByteArrayView package, const QByteArray& privatePem, QByteArrayView version);
    // The same, reading the package from in (to its end) without holding it in memory.
    static QByteArray trailerFor(QIODevice& in, const QByteArray& privatePem, QByteArrayView version);
    static bool hasTrailer(QByteArrayView bytes);
    static bool isValidVersion(QByteArrayView version);
    // Compares dotted versions number by number ("1.10.0" is newer than "1.9.3"); missing parts
    // count as 0, and a part that is not a number sorts below every number.
    static int compareVersions(QByteArrayView a, QByteArrayView b);
};

} // namespace zorvan
