#pragma once
#include <QByteArray>

namespace db {

// PBKDF2 with HMAC-SHA-256 (RFC 8018): the key a password gives with a salt and an iteration
// count. Used to keep a database's password as a salted hash only.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

// Whether two keys are equal, in a time that does not tell where they differ.
bool sameKeyBytes(const QByteArray& a, const QByteArray& b);

}  // namespace db
