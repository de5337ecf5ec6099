/*
 * Makes and checks salted PBKDF2-HMAC-SHA-256 password hashes with OpenSSL. make draws a random
 * salt and stores it, the iteration count and the derived hash together; verify derives again from
 * that stored salt and count and compares the result with the stored hash in constant time.
 */
#include "password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace zorvan::server {

namespace {

QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray out(PasswordHash::kHashSize, '\0');
    // Any OpenSSL failure yields an empty array. A hash made that way fails isValid, which needs
    // kHashSize bytes, so verify refuses every password for it.
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

} // namespace

PasswordHash PasswordHash::make(const QByteArray& password, int iterations)
{
    PasswordHash h;
    h.iterations = iterations;
    h.salt.resize(kSaltSize);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(h.salt.data()), kSaltSize) != 1)
        return {};
    h.hash = derive(password, h.salt, iterations);
    return h;
}

bool PasswordHash::verify(const QByteArray& password) const
{
    if (!isValid())
        return false;
    const QByteArray candidate = derive(password, salt, iterations);
    return candidate.size() == hash.size() &&
           CRYPTO_memcmp(candidate.constData(), hash.constData(), size_t(hash.size())) == 0;
}

} // namespace zorvan::server
