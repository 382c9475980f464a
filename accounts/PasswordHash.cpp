/*
 * Turns a secret into an Argon2id string and checks a typed text against such a string or a plain
 * stored value. The string carries its own costs and salt, so verify needs none of the constants
 * here and older strings still verify after these change.
 */
#include "accounts/PasswordHash.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <argon2.h>

namespace
{

// OWASP's recommended Argon2id setting: 19 MiB, two passes, one lane.
constexpr uint32_t kMemoryKiB = 19456;
constexpr uint32_t kPasses = 2;
constexpr uint32_t kLanes = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

const QLatin1String kPrefix("$argon2id$");

} // namespace

namespace PasswordHash
{

bool isHashed(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

QString hash(const QString &secret)
{
    // fillRange works on 32-bit words: 16 salt bytes are four of them.
    quint32 saltWords[kSaltBytes / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(saltWords);
    const QByteArray text = secret.toUtf8();

    // The length includes the closing zero byte, which reading the buffer as a C string drops
    // again.
    QByteArray encoded(
        int(argon2_encodedlen(kPasses, kMemoryKiB, kLanes, kSaltBytes, kHashBytes, Argon2_id)),
        '\0');
    const int rc = argon2id_hash_encoded(kPasses, kMemoryKiB, kLanes, text.constData(),
                                         size_t(text.size()), saltWords, kSaltBytes, kHashBytes,
                                         encoded.data(), size_t(encoded.size()));
    if (rc != ARGON2_OK)
        return QString();
    return QString::fromLatin1(encoded.constData());
}

bool verify(const QString &secret, const QString &stored)
{
    if (!isHashed(stored))
        return secret == stored;
    const QByteArray encoded = stored.toLatin1();
    const QByteArray text = secret.toUtf8();
    // A malformed string gives an error code and so counts as a mismatch.
    return argon2id_verify(encoded.constData(), text.constData(), size_t(text.size())) == ARGON2_OK;
}

} // namespace PasswordHash
