// The configuration password cipher: a 64-bit Feistel block cipher over a key schedule, with a
// printable 12-characters-per-block text form. Kept so that passwords stored by older versions
// (in cipher text) can still be checked; new passwords are stored as digests (config/password.h).
//
// Use: TSpectre s; s.SetKeyString(CipherKey); s.SetInputString(text); s.Encrypt();
// s.OutputString(). Only string input (ioString) is processed; the file modes are declared for
// completeness of the interface and raise ECryptError.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>

// Raised for an empty (or all-blank) input and for unsupported modes.
class ECryptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class TCypherMode : std::uint8_t { cmECB, cmCBC, cmCFB };
enum class TIOMode : std::uint8_t { ioString, ioBinaryFile, ioTextFile };

// One 64-bit block as its left and right 32-bit halves.
struct TCryptBlock
{
    std::uint32_t L = 0;
    std::uint32_t R = 0;
    bool operator==(const TCryptBlock &) const = default;
};

// Base engine: key handling, chaining modes and the two external block forms; the block
// transformation itself is the derived engine's (TSpectreCrypt).
class TCrypt
{
public:
    virtual ~TCrypt() = default;

    TCypherMode Mode = TCypherMode::cmECB;
    TIOMode IOMode = TIOMode::ioString;
    QString InputFileName;
    QString OutputFileName;

    virtual QByteArray GetInputString() const { return FInputString; }
    virtual void SetInputString(const QByteArray &s) { FInputString = s; }
    // Stores the key text and runs the key schedule.
    virtual void SetKey(const QByteArray &key);
    virtual TCryptBlock EncipherBlock(TCryptBlock b) const = 0;
    virtual TCryptBlock DecipherBlock(TCryptBlock b) const = 0;
    // Bytes form: 8 bytes, big-endian halves, left first. Missing bytes read as 0.
    virtual TCryptBlock CharsToBlock(const char *p, int n) const;
    virtual void AppendBlockChars(QByteArray &out, TCryptBlock b) const;
    // Text form: 12 characters from '?' to '~'. Missing characters read as zero digits.
    virtual TCryptBlock TextToBlock(const char *p, int n) const;
    virtual void AppendBlockText(QByteArray &out, TCryptBlock b) const;

    // Run the chosen mode over InputString into OutputString. Throw ECryptError
    // ("Zero Length Input String") for an empty or all-blank input and leave the output as it was.
    void Encrypt();
    void Decrypt();

    QByteArray KeyString() const { return FKeyString; }
    QByteArray OutputString() const { return FOutputString; }
    const std::array<std::uint32_t, 8> &KeyWords() const { return FKey; }

protected:
    std::array<std::uint32_t, 8> FKey{};

private:
    void checkInput() const;
    static TCryptBlock randomBlock();

    QByteArray FKeyString;
    QByteArray FInputString;
    QByteArray FOutputString;
};

// The program's cipher: 32 rounds with the generated round order and substitution tables.
class TSpectreCrypt : public TCrypt
{
public:
    TCryptBlock EncipherBlock(TCryptBlock b) const override;
    TCryptBlock DecipherBlock(TCryptBlock b) const override;
    // Round function: XOR of 15 table entries picked by overlapping 4-bit windows of x.
    static std::uint32_t F(std::uint32_t x);
};

// The non-visual component that owns one engine. Writing KeyString runs the key schedule.
class TSpectre : public QObject
{
public:
    explicit TSpectre(QObject *owner = nullptr);

    QByteArray InputString() const { return FCrypt.GetInputString(); }
    void SetInputString(const QByteArray &s) { FCrypt.SetInputString(s); }
    QString InputFileName() const { return FCrypt.InputFileName; }
    void SetInputFileName(const QString &s) { FCrypt.InputFileName = s; }
    QString OutputFileName() const { return FCrypt.OutputFileName; }
    void SetOutputFileName(const QString &s) { FCrypt.OutputFileName = s; }
    QByteArray KeyString() const { return FCrypt.KeyString(); }
    void SetKeyString(const QByteArray &k) { FCrypt.SetKey(k); }
    TCypherMode Mode() const { return FCrypt.Mode; }
    void SetMode(TCypherMode m) { FCrypt.Mode = m; }
    TIOMode IOMode() const { return FCrypt.IOMode; }
    void SetIOMode(TIOMode m) { FCrypt.IOMode = m; }
    QByteArray OutputString() const { return FCrypt.OutputString(); }

    void Encrypt() { FCrypt.Encrypt(); }
    void Decrypt() { FCrypt.Decrypt(); }

private:
    TSpectreCrypt FCrypt;
};
