#pragma once
// Ed25519 signature of an update package, carried in a trailer appended to the package:
//   package bytes | 64-byte signature over the package bytes | 8-byte magic "ZRVNSIG1".
// The publisher's public key is a setting (base64 of the raw 32-byte key); every doubt fails closed.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zorvan {

class PackageSignature
{
public:
    static constexpr int kSignatureSize = 64;
    static constexpr int kMagicSize = 8;
    static constexpr int kTrailerSize = kSignatureSize + kMagicSize;
    static QByteArrayView magic() { return QByteArrayView("ZRVNSIG1", kMagicSize); }

    enum class Result
    {
        Valid,
        NoKey,        // no publisher key configured
        BadKey,       // the configured key is not base64 of 32 bytes
        Unsigned,     // no trailer
        BadSignature, // wrong key or the package was changed
        Unreadable,   // the file cannot be read
    };

    // On Valid, payloadSize (when given) receives the length of the package without its trailer.
    static Result verify(QByteArrayView signedPackage, const QString& publisherKey,
                         qint64* payloadSize = nullptr);
    static Result verifyFile(const QString& path, const QString& publisherKey, qint64* payloadSize = nullptr);

    // A new key pair: the private key as PKCS#8 PEM, the public key as base64 of its 32 raw bytes.
    static bool generateKey(QByteArray& privatePem, QString& publicKey);
    // The public key (base64 of the raw bytes) that belongs to a PEM private key; empty on failure.
    static QString publicKeyOf(const QByteArray& privatePem);
    // The trailer (signature + magic) to append to package; empty when the key cannot be used.
    static QByteArray trailer(QByteArrayView package, const QByteArray& privatePem);
    static bool hasTrailer(QByteArrayView bytes);
};

} // namespace zorvan
