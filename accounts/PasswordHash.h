#pragma once

#include <QString>

// Salted password hashing for the stored secrets (password, security answer):
// Argon2id, written as one PHC string. A stored value without the Argon2id
// prefix is a plain value from an older database.
namespace PasswordHash
{

bool isHashed(const QString &stored);

// PHC string of the text's UTF-8 bytes with a fresh random salt; empty when
// hashing failed (for example when the memory could not be had).
QString hash(const QString &secret);

// A hashed value is verified with Argon2id; a plain value must equal the text
// exactly (case-sensitive).
bool verify(const QString &secret, const QString &stored);

} // namespace PasswordHash
