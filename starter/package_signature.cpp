#include "package_signature.h"

#include <QFile>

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

Pkey readPrivateKey(const QByteArray& pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return {};
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return {};
    return key;
}

QString rawPublicKey(EVP_PKEY* key)
{
    unsigned char raw[32];
    size_t len = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key, raw, &len) != 1 || len != sizeof raw)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), int(len)).toBase64());
}

} // namespace

bool PackageSignature::hasTrailer(QByteArrayView bytes)
{
    return bytes.size() >= kTrailerSize && bytes.last(kMagicSize) == magic();
}

PackageSignature::Result PackageSignature::verify(QByteArrayView signedPackage, const QString& publisherKey,
                                                  qint64* payloadSize)
{
    const QString keyText = publisherKey.trimmed();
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
    if (!hasTrailer(signedPackage))
        return Result::Unsigned;

    const qsizetype length = signedPackage.size() - kTrailerSize;
    const QByteArrayView package = signedPackage.first(length);
    const QByteArrayView signature = signedPackage.sliced(length, kSignatureSize);
    const MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Result::BadSignature;
    const int ok = EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), size_t(signature.size()),
        reinterpret_cast<const unsigned char*>(package.data()), size_t(package.size()));
    if (ok != 1)
        return Result::BadSignature;
    if (payloadSize)
        *payloadSize = length;
    return Result::Valid;
}

PackageSignature::Result PackageSignature::verifyFile(const QString& path, const QString& publisherKey,
                                                      qint64* payloadSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::Unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Result::Unreadable;
    return verify(bytes, publisherKey, payloadSize);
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
    privatePem = QByteArray(data, int(len));
    publicKey = rawPublicKey(key.get());
    return !publicKey.isEmpty();
}

QString PackageSignature::publicKeyOf(const QByteArray& privatePem)
{
    const Pkey key = readPrivateKey(privatePem);
    return key ? rawPublicKey(key.get()) : QString();
}

QByteArray PackageSignature::trailer(QByteArrayView package, const QByteArray& privatePem)
{
    const Pkey key = readPrivateKey(privatePem);
    if (!key)
        return {};
    const MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    unsigned char signature[kSignatureSize];
    size_t len = sizeof signature;
    if (EVP_DigestSign(ctx.get(), signature, &len, reinterpret_cast<const unsigned char*>(package.data()),
                       size_t(package.size())) != 1 ||
        len != sizeof signature)
        return {};
    QByteArray out(reinterpret_cast<const char*>(signature), kSignatureSize);
    out.append(magic());
    return out;
}

} // namespace zorvan
