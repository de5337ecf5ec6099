#pragma once
// Salted PBKDF2-HMAC-SHA-256 password hashes. The iteration count is stored with each hash so it
// can be raised later without invalidating existing members.

#include <QByteArray>

namespace zorvan::server {

struct PasswordHash
{
    static constexpr int kDefaultIterations = 600000;
    static constexpr int kSaltSize = 16;
    static constexpr int kHashSize = 32;

    QByteArray salt;
    QByteArray hash;
    int iterations = 0;

    // A fresh random salt; empty hash when the system offers no random bytes.
    static PasswordHash make(const QByteArray& password, int iterations = kDefaultIterations);
    // Constant-time comparison against the stored hash.
    bool verify(const QByteArray& password) const;
    bool isValid() const { return salt.size() == kSaltSize && hash.size() == kHashSize && iterations > 0; }
};

} // namespace zorvan::server
