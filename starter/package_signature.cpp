/*
 * Signs and checks packages with Ed25519 through OpenSSL. A signed package is the payload followed
 * by a trailer of NUL-padded version field, signature and magic. The signature covers the magic,
 * the version field and the payload's SHA-512 digest, so both sides stream the payload once
 * through digest and then sign or verify a short message. The byte and file entry points wrap
 * their input as a device for the stream functions.
 */
#include "package_signature.h"

#include <QBuffer>
#include <QFile>
#include <QList>

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace zorvan {

namespace {

struct PkeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioFree
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

// The payload is hashed in blocks of at most 1 MiB, so a file is never read whole for the digest.
constexpr qint64 kBlock = 1 << 20;

Pkey readPrivateKey(const QByteArray& pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return {};
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    // Keys of any other type are refused, so signing and publicKeyOf fail on them.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return {};
    return key;
}

QString rawPublicKey(EVP_PKEY* key)
{
    unsigned char raw[32];
    size_t len = sizeof raw;
    // An Ed25519 public key is 32 raw bytes; its base64 text, 44 characters, is the form
    // verifyStream takes back.
    if (EVP_PKEY_get_raw_public_key(key, raw, &len) != 1 || len != sizeof raw)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), int(len)).toBase64());
}

// SHA-512 of `length` bytes read from in at its current position; each block also goes to copyTo.
bool digest(QIODevice& in, qint64 length, QIODevice* copyTo, QByteArray& out)
{
    const MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha512(), nullptr) != 1)
        return false;
    QByteArray block;
    for (qint64 left = length; left > 0;) {
        block = in.read(qMin(left, kBlock));
        // A device that runs short gives an empty read, which fails the digest instead of looping
        // forever.
        if (block.isEmpty())
            return false;
        if (EVP_DigestUpdate(ctx.get(), block.constData(), size_t(block.size())) != 1)
            return false;
        // copyTo receives each block as it is hashed, before any signature check takes place.
        if (copyTo && copyTo->write(block) != block.size())
            return false;
        left -= block.size();
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), md, &len) != 1)
        return false;
    out = QByteArray(reinterpret_cast<const char*>(md), int(len));
    return true;
}

// What the signature covers: the magic, the version field and the package's digest.
QByteArray message(QByteArrayView versionField, const QByteArray& packageDigest)
{
    QByteArray m;
    m.append(PackageSignature::magic());
    m.append(versionField);
    m.append(packageDigest);
    return m;
}

QByteArray versionField(QByteArrayView version)
{
    QByteArray field = version.toByteArray();
    // Shorter versions are padded with NULs to the fixed field size; trailerFor has already capped
    // the length through isValidVersion.
    field.resize(PackageSignature::kVersionSize, '\0');
    return field;
}

QByteArray sign(const QByteArray& privatePem, const QByteArray& field, const QByteArray& packageDigest)
{
    const Pkey key = readPrivateKey(privatePem);
    if (!key)
        return {};
    const MdCtx ctx(EVP_MD_CTX_new());
    // Ed25519 signs the message in one shot with no separate digest, hence the null digest type
    // and the single EVP_DigestSign call.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    const QByteArray m = message(field, packageDigest);
    unsigned char signature[PackageSignature::kSignatureSize];
    size_t len = sizeof signature;
    if (EVP_DigestSign(ctx.get(), signature, &len, reinterpret_cast<const unsigned char*>(m.constData()),
                       size_t(m.size())) != 1 ||
        len != sizeof signature)
        return {};
    // The trailer is laid out as version field, signature, magic, matching where verifyStream
    // looks for each.
    QByteArray out = field;
    out.append(reinterpret_cast<const char*>(signature), PackageSignature::kSignatureSize);
    out.append(PackageSignature::magic());
    return out;
}

} // namespace

bool PackageSignature::hasTrailer(QByteArrayView bytes)
{
    // Only the size and the magic at the end are checked here; the rest is left to the signature.
    return bytes.size() >= kTrailerSize && bytes.last(kMagicSize) == magic();
}

bool PackageSignature::isValidVersion(QByteArrayView version)
{
    if (version.isEmpty() || version.size() > kVersionSize)
        return false;
    for (char c : version)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
              c == '-' || c == '_'))
            return false;
    return true;
}

int PackageSignature::compareVersions(QByteArrayView a, QByteArrayView b)
{
    // Parts are compared left to right, a missing part counts as 0, numeric parts by value and
    // others as bytes, and a numeric part ranks above a non-numeric one: "1.10" against "1.9"
    // gives 1, "1.2" against "1.2.0" gives 0, "1.x" against "1.2" gives -1.
    const QList<QByteArray> pa = a.toByteArray().trimmed().split('.');
    const QList<QByteArray> pb = b.toByteArray().trimmed().split('.');
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        bool okA = true;
        bool okB = true;
        const qulonglong x = i < pa.size() ? pa[i].toULongLong(&okA) : 0;
        const qulonglong y = i < pb.size() ? pb[i].toULongLong(&okB) : 0;
        if (okA != okB)
            return okA ? 1 : -1;
        if (!okA) {
            if (const int c = pa[i].compare(pb[i]); c != 0)
                return c < 0 ? -1 : 1;
            continue;
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

PackageSignature::Result PackageSignature::verifyStream(QIODevice& in, const QString& publisherKey,
                                                        QIODevice* copyTo, qint64* payloadSize,
                                                        QByteArray* version)
{
    const QString keyText = publisherKey.trimmed();
    // Key problems are reported before the package is touched: no key, then text that is not
    // base64 of exactly 32 bytes.
    if (keyText.isEmpty())
        return Result::NoKey;
    const auto decoded =
        QByteArray::fromBase64Encoding(keyText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 32)
        return Result::BadKey;
    const Pkey key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(decoded.decoded.constData()),
        size_t(decoded.decoded.size())));
    if (!key)
        return Result::BadKey;

    const qint64 size = in.size();
    // A package too short for a trailer, or without the magic at its end, counts as unsigned
    // rather than unreadable.
    if (size < kTrailerSize)
        return Result::Unsigned;
    const qint64 length = size - kTrailerSize;
    if (!in.seek(length))
        return Result::Unreadable;
    const QByteArray trailer = in.read(kTrailerSize);
    if (trailer.size() != kTrailerSize)
        return Result::Unreadable;
    if (!hasTrailer(trailer))
        return Result::Unsigned;
    QByteArray packageDigest;
    // The digest covers everything before the trailer, read from offset 0.
    if (!in.seek(0) || !digest(in, length, copyTo, packageDigest))
        return Result::Unreadable;

    const QByteArray field = trailer.first(kVersionSize);
    const QByteArray signature = trailer.sliced(kVersionSize, kSignatureSize);
    const QByteArray m = message(field, packageDigest);
    const MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Result::BadSignature;
    if (EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                         size_t(signature.size()), reinterpret_cast<const unsigned char*>(m.constData()),
                         size_t(m.size())) != 1)
        return Result::BadSignature;
    const qsizetype end = field.indexOf('\0');
    // A field "2.1" followed by NULs yields version "2.1"; a field that starts with NUL gives an
    // empty version, which isValidVersion refuses, reported as BadSignature.
    const QByteArray signedVersion = end < 0 ? field : field.first(end);
    // Only padding may follow the version, and the version must be one the signer accepts.
    if (!isValidVersion(signedVersion) || field.mid(signedVersion.size()).count('\0') != kVersionSize - signedVersion.size())
        return Result::BadSignature;
    // The outputs are written only on Valid; on any other result they keep what they held.
    if (payloadSize)
        *payloadSize = length;
    if (version)
        *version = signedVersion;
    return Result::Valid;
}

PackageSignature::Result PackageSignature::verify(QByteArrayView signedPackage, const QString& publisherKey,
                                                  qint64* payloadSize, QByteArray* version)
{
    QByteArray bytes = signedPackage.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return verifyStream(buffer, publisherKey, nullptr, payloadSize, version);
}

PackageSignature::Result PackageSignature::verifyFile(const QString& path, const QString& publisherKey,
                                                      qint64* payloadSize, QByteArray* version)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::Unreadable;
    return verifyStream(file, publisherKey, nullptr, payloadSize, version);
}

bool PackageSignature::generateKey(QByteArray& privatePem, QString& publicKey)
{
    EVP_PKEY* raw = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!raw)
        return false;
    const Pkey key(raw);
    const Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return false;
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio.get(), &data);
    // The PEM text is copied out before the memory BIO is freed, since the BIO owns that buffer.
    privatePem = QByteArray(data, int(len));
    publicKey = rawPublicKey(key.get());
    // privatePem is already filled when this returns false for a public key that could not be read
    // out.
    return !publicKey.isEmpty();
}

QString PackageSignature::publicKeyOf(const QByteArray& privatePem)
{
    const Pkey key = readPrivateKey(privatePem);
    // A PEM that does not parse or is not Ed25519 gives an empty string.
    return key ? rawPublicKey(key.get()) : QString();
}

QByteArray PackageSignature::trailer(QByteArrayView package, const QByteArray& privatePem, QByteArrayView version)
{
    QByteArray bytes = package.toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return trailerFor(buffer, privatePem, version);
}

QByteArray PackageSignature::trailerFor(QIODevice& in, const QByteArray& privatePem, QByteArrayView version)
{
    if (!isValidVersion(version))
        return {};
    QByteArray packageDigest;
    // Only the bytes from the device's current position to its end are signed; verifyStream hashes
    // from offset 0, so for the trailer to verify the position must be at the start of the
    // payload.
    const qint64 length = in.size() - in.pos();
    if (!digest(in, length, nullptr, packageDigest))
        return {};
    return sign(privatePem, versionField(version), packageDigest);
}

} // namespace zorvan
