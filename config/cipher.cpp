/*
 * Implements the password cipher. TCrypt chains 8-byte blocks in ECB, CBC or CFB mode and converts
 * each block to bytes and back, or to a printable text of 12 characters and back. TSpectreCrypt
 * supplies the 32-round Feistel transformation, keyed by the 8 words that SetKey derives. Encrypt
 * reads bytes and writes text, and Decrypt reads that text and writes bytes, so the same key and
 * Mode must be set before either runs. Both check the input first and replace OutputString only on
 * success.
 */
#include "config/cipher.h"

#include "config/ciphertables.h"

#include <QRandomGenerator>

namespace {

// Maps a text character to its 6-bit digit: '?' gives 0 and '~' gives 63.
std::uint32_t textDigit(char c)
{
    // Wraps for characters outside '?'..'~', as plain unsigned arithmetic does.
    return std::uint32_t(static_cast<unsigned char>(c)) - 63u;
}

void appendWordText(QByteArray &out, std::uint32_t w)
{
    // Writes five full 6-bit digits from bit 31 down to bit 2, each as 63 plus the digit. The
    // sixth character carries the last two bits in its upper part, so it is one of 63, 79, 95 or
    // 111. Example: w = 0 gives six '?' characters.
    out.append(char(63 + ((w >> 26) & 63)));
    out.append(char(63 + ((w >> 20) & 63)));
    out.append(char(63 + ((w >> 14) & 63)));
    out.append(char(63 + ((w >> 8) & 63)));
    out.append(char(63 + ((w >> 2) & 63)));
    out.append(char(63 + ((w & 3) << 4)));
}

// The inverse of appendWordText: the two low bits come from the sixth digit shifted right by 4.
// Characters at or past n count as 0, so a short text reads as if padded with '?'.
std::uint32_t wordFromText(const char *p, int n)
{
    auto digit = [&](int i) { return i < n ? textDigit(p[i]) : 0u; };
    return (digit(0) << 26) + (digit(1) << 20) + (digit(2) << 14) + (digit(3) << 8) + (digit(4) << 2)
        + (digit(5) >> 4);
}

TCryptBlock xorBlocks(TCryptBlock a, TCryptBlock b)
{
    return {a.L ^ b.L, a.R ^ b.R};
}

} // namespace

// Starts from InitialKey and mixes the key text in 8-character groups. For each group, a weighted
// sum n of the codes at 1-based positions p, p+2, p+3 and p+4 is folded into all 8 words in turn.
// Each word first adds running, the previous word's result, so every word depends on all that came
// before, across groups too. An empty key leaves FKey equal to InitialKey. A 9-character key runs
// two groups, and the second reads positions 11 to 13 as 0.
void TCrypt::SetKey(const QByteArray &key)
{
    FKeyString = key;
    for (int i = 0; i < 8; ++i)
        FKey[i] = SpectreTables::InitialKey[i];
    std::uint32_t running = SpectreTables::KeyStart;
    auto code = [&](int pos) -> std::uint32_t { // 1-based; beyond the text counts as 0
        return pos <= key.size() ? static_cast<unsigned char>(key[pos - 1]) : 0u;
    };
    for (int p = 1; p <= key.size(); p += 8) {
        const std::uint32_t n = code(p) * SpectreTables::KeyWeights[0]
            + code(p + 2) * SpectreTables::KeyWeights[1] + code(p + 3) * SpectreTables::KeyWeights[2]
            + code(p + 4) * SpectreTables::KeyWeights[3];
        for (auto &w : FKey) {
            w = (w + running) ^ n;
            running = w;
        }
    }
}

TCryptBlock TCrypt::CharsToBlock(const char *p, int n) const
{
    // Example: the two bytes "AB" give L = 0x41420000 and R = 0, which is how a short last block
    // gets its zero padding.
    auto byte = [&](int i) -> std::uint32_t { return i < n ? static_cast<unsigned char>(p[i]) : 0u; };
    return {(byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3),
            (byte(4) << 24) | (byte(5) << 16) | (byte(6) << 8) | byte(7)};
}

void TCrypt::AppendBlockChars(QByteArray &out, TCryptBlock b) const
{
    for (std::uint32_t w : {b.L, b.R})
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((w >> shift) & 0xFF));
}

TCryptBlock TCrypt::TextToBlock(const char *p, int n) const
{
    // The left word comes from the first 6 characters and the right word from the next 6; with 6
    // or fewer characters the right word is 0.
    return {wordFromText(p, n), n > 6 ? wordFromText(p + 6, n - 6) : 0u};
}

void TCrypt::AppendBlockText(QByteArray &out, TCryptBlock b) const
{
    appendWordText(out, b.L);
    appendWordText(out, b.R);
}

void TCrypt::checkInput() const
{
    // Runs before any output is built, so a thrown ECryptError leaves OutputString as it was. Only
    // this test uses the trimmed text.
    if (IOMode != TIOMode::ioString)
        throw ECryptError("Only string input is supported");
    if (FInputString.trimmed().isEmpty())
        throw ECryptError("Zero Length Input String");
}

TCryptBlock TCrypt::randomBlock()
{
    auto *rng = QRandomGenerator::global();
    auto word = [&] { return rng->bounded(65536u) * 4096u + rng->bounded(65536u); };
    const std::uint32_t l = word();
    return {l, word()};
}

void TCrypt::Encrypt()
{
    checkInput();
    const QByteArray in = FInputString;
    QByteArray out;
    TCryptBlock prev;
    // CBC and CFB start from a random block, which is written first as 12 characters. Their output
    // is therefore 12 characters longer than ECB's and differs between runs for the same input.
    if (Mode != TCypherMode::cmECB) {
        prev = randomBlock();
        AppendBlockText(out, prev);
    }
    // Example: 10 input bytes make two blocks, the second padded with six zero bytes, giving 24
    // characters in ECB and 36 in CBC or CFB.
    for (int i = 0; i < in.size(); i += 8) {
        const TCryptBlock plain = CharsToBlock(in.constData() + i, int(std::min<qsizetype>(8, in.size() - i)));
        TCryptBlock c;
        switch (Mode) {
        case TCypherMode::cmECB: c = EncipherBlock(plain); break;
        case TCypherMode::cmCBC: c = EncipherBlock(xorBlocks(plain, prev)); break;
        case TCypherMode::cmCFB: c = xorBlocks(plain, EncipherBlock(prev)); break;
        }
        AppendBlockText(out, c);
        // The cipher block, not the plain block, chains into the next one in both CBC and CFB.
        prev = c;
    }
    FOutputString = out;
}

void TCrypt::Decrypt()
{
    checkInput();
    const QByteArray in = FInputString;
    QByteArray out;
    int i = 0;
    TCryptBlock prev;
    auto next = [&] {
        const TCryptBlock b = TextToBlock(in.constData() + i, int(std::min<qsizetype>(12, in.size() - i)));
        i += 12;
        return b;
    };
    // Reads back the starting block that Encrypt wrote first.
    if (Mode != TCypherMode::cmECB)
        prev = next();
    while (i < in.size()) {
        const TCryptBlock c = next();
        TCryptBlock plain;
        switch (Mode) {
        case TCypherMode::cmECB: plain = DecipherBlock(c); break;
        case TCypherMode::cmCBC: plain = xorBlocks(DecipherBlock(c), prev); break;
        // In CFB the block cipher runs forwards for decryption too: the keystream is the
        // enciphered previous cipher block.
        case TCypherMode::cmCFB: plain = xorBlocks(c, EncipherBlock(prev)); break;
        }
        // Each block yields 8 bytes, so the zero bytes that padded the last plain block come back
        // at the end of OutputString.
        AppendBlockChars(out, plain);
        prev = c;
    }
    FOutputString = out;
}

std::uint32_t TSpectreCrypt::F(std::uint32_t x)
{
    // Window k covers bits 31-2k down to 28-2k, so neighbouring windows overlap by two bits: k = 0
    // reads bits 31..28 and k = 14 reads bits 3..0.
    std::uint32_t r = 0;
    for (int k = 0; k < 15; ++k)
        r ^= SpectreTables::SBox[k][(x >> (28 - 2 * k)) & 0xF];
    return r;
}

TCryptBlock TSpectreCrypt::EncipherBlock(TCryptBlock b) const
{
    std::uint32_t l = b.L, r = b.R;
    // Each round XORs the left half with F of the right half plus a key word, shifted left by 1,
    // and then swaps the halves. The order table holds 1-based word numbers, hence the - 1.
    for (int i = 0; i < 32; ++i) {
        const std::uint32_t k = FKey[SpectreTables::EncipherOrder[i] - 1];
        const std::uint32_t t = l ^ (F(r + k) << 1);
        l = r;
        r = t;
    }
    // Returning the halves swapped undoes the last round's swap.
    return {r, l};
}

TCryptBlock TSpectreCrypt::DecipherBlock(TCryptBlock b) const
{
    // Runs the same rounds as EncipherBlock; only the order of the key words comes from
    // DecipherOrder instead.
    std::uint32_t l = b.L, r = b.R;
    for (int i = 0; i < 32; ++i) {
        const std::uint32_t k = FKey[SpectreTables::DecipherOrder[i] - 1];
        const std::uint32_t t = l ^ (F(r + k) << 1);
        l = r;
        r = t;
    }
    return {r, l};
}

TSpectre::TSpectre(QObject *owner) : QObject(owner) {}
