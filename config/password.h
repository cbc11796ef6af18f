// Configuration passwords. A password is stored in the configuration's "Password" value as a
// salted PBKDF2-SHA256 digest ("$pbkdf2-sha256$<iterations>$<salt>$<hash>", base64 parts), never
// in a reversible form. Values written by older versions in the cipher's text form (config/
// cipher.h, ECB with CipherKey) are still accepted; SaveConfig replaces them by a digest.
#pragma once

#include <QString>

class TRegIniStore;

// A new salted digest of password (exactly as typed: blanks and case count).
QString MakePasswordDigest(const QString &password);
bool IsPasswordDigest(const QString &stored);

// Deciphers a cipher-text value with CipherKey; the text up to the first zero byte. Empty for an
// empty value.
QString DecipherPassword(const QString &cipherText);
// The cipher-text form of password (what older versions stored); for tests and migration only.
QString EncipherPassword(const QString &password);

// True when typed is the password that stored holds. An empty stored value accepts any password
// (a configuration without a password).
bool CheckPassword(const QString &stored, const QString &typed);

// The stored "Password" value of a configuration ("" when it or its key is missing); creates no key.
QString ReadStoredPassword(const QString &configName);
// Start-up and login: CheckPassword against the configuration's stored value.
bool CheckConfigPassword(const QString &configName, const QString &typed);

// Writes password's digest as "Password" into the store's current key (SaveConfig, clone). A value
// that this process made or checked for the same password is kept as it is.
void SetConfigPassword(TRegIniStore &store, const QString &password);
// The same for a configuration by name.
void SetConfigPassword(const QString &configName, const QString &password);
