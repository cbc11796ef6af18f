#include "config/password.h"

#include "config/settings.h"
#include "config/cipher.h"
#include "engine/ansi.h"
#include "platform/registry.h"

#include <QRandomGenerator>

#include <nettle/pbkdf2.h>

#include <mutex>

namespace {

constexpr int Iterations = 100000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
const QString Scheme = QStringLiteral("$pbkdf2-sha256$");

// PBKDF2 with HMAC-SHA256 (RFC 8018), HashBytes long. Nettle's keeps the keyed hash states
// between rounds; over the core library's HMAC each of the 100,000 rounds set the key up again and
// built new byte arrays, half a second at every login check and every new password.
QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray key = password.toUtf8();
    QByteArray out(HashBytes, Qt::Uninitialized);
    pbkdf2_hmac_sha256(size_t(key.size()), reinterpret_cast<const uint8_t *>(key.constData()), unsigned(iterations),
                       size_t(salt.size()), reinterpret_cast<const uint8_t *>(salt.constData()), size_t(HashBytes),
                       reinterpret_cast<uint8_t *>(out.data()));
    return out;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0; // no early exit: the time does not tell where they differ
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The last digest this process made or found right, and the password it holds. A save of the
// configuration with the same password keeps that digest: a new salt and derivation at every save
// cost the user a noticeable wait at each exit and rewrote a store in which nothing had changed.
class TKnownDigest
{
public:
    void Remember(const QString &digest, const QString &password)
    {
        const std::lock_guard lock(FLock);
        FDigest = digest;
        FPassword = password;
    }
    bool Holds(const QString &digest, const QString &password) const
    {
        const std::lock_guard lock(FLock);
        return !FDigest.isEmpty() && FDigest == digest && FPassword == password;
    }

private:
    mutable std::mutex FLock;
    QString FDigest, FPassword;
};

TKnownDigest &knownDigest()
{
    static TKnownDigest known;
    return known;
}

bool checkDigest(const QString &stored, const QString &typed)
{
    const QStringList parts = stored.mid(Scheme.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iterations = parts[0].toInt(&ok);
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts[2].toLatin1());
    if (hash.isEmpty() || !sameBytes(derive(typed, salt, iterations), hash))
        return false;
    knownDigest().Remember(stored, typed);
    return true;
}


} // namespace

QString MakePasswordDigest(const QString &password)
{
    QByteArray salt(SaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return Scheme + QString::number(Iterations) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64())
        + QLatin1Char('$') + QString::fromLatin1(derive(password, salt, Iterations).toBase64());
}

bool IsPasswordDigest(const QString &stored)
{
    return stored.startsWith(Scheme);
}

QString DecipherPassword(const QString &cipherText)
{
    if (cipherText.trimmed().isEmpty())
        return {};
    TSpectre s;
    s.SetKeyString(QStringToAnsi(CipherKey));
    s.SetMode(TCypherMode::cmECB);
    s.SetIOMode(TIOMode::ioString);
    // Stored texts are Windows-1252 characters, 0x80-0x9F included.
    s.SetInputString(QStringToAnsi(cipherText));
    s.Decrypt();
    QByteArray plain = s.OutputString();
    const qsizetype zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);
    return AnsiToQString(plain);
}

QString EncipherPassword(const QString &password)
{
    TSpectre s;
    s.SetKeyString(QStringToAnsi(CipherKey));
    s.SetInputString(QStringToAnsi(password));
    s.Encrypt();
    return AnsiToQString(s.OutputString());
}

bool CheckPassword(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return true;
    if (IsPasswordDigest(stored))
        return checkDigest(stored, typed);
    return sameBytes(DecipherPassword(stored).toUtf8(), typed.toUtf8());
}

QString ReadStoredPassword(const QString &configName)
{
    TRegIniStore store;
    if (!store.OpenKey(ConfigKeyPath(configName), false))
        return {};
    return store.ReadString({}, QStringLiteral("Password"), {});
}

bool CheckConfigPassword(const QString &configName, const QString &typed)
{
    return CheckPassword(ReadStoredPassword(configName), typed);
}

void SetConfigPassword(TRegIniStore &store, const QString &password)
{
    const QString value = QStringLiteral("Password");
    if (knownDigest().Holds(store.ReadString({}, value, {}), password))
        return; // it holds this password's digest already
    const QString digest = MakePasswordDigest(password);
    store.WriteString({}, value, digest);
    knownDigest().Remember(digest, password);
}

void SetConfigPassword(const QString &configName, const QString &password)
{
    TRegIniStore store(QStringLiteral("C_USERS"), ConfigKeyPath(configName));
    SetConfigPassword(store, password);
}
