/*
 * Checks the password cipher through its string front end (TSpectre) and its block engine
 * (TSpectreCrypt). It covers frozen vectors, the printable text form, chained modes, the key
 * schedule, refusal of empty input and tolerance of damaged cipher text. Each helper builds a
 * fresh TSpectre, sets key, mode and input in that order, runs it and returns the output, so no
 * state passes between calls.
 */
#include "config/cipher.h"

#include <gtest/gtest.h>

namespace {

QByteArray encrypt(const QByteArray &key, const QByteArray &in, TCypherMode mode = TCypherMode::cmECB)
{
    TSpectre s;
    s.SetKeyString(key);
    s.SetMode(mode);
    s.SetInputString(in);
    s.Encrypt();
    return s.OutputString();
}

QByteArray decrypt(const QByteArray &key, const QByteArray &in, TCypherMode mode = TCypherMode::cmECB)
{
    TSpectre s;
    s.SetKeyString(key);
    s.SetMode(mode);
    s.SetInputString(in);
    s.Decrypt();
    return s.OutputString();
}

// Frozen: passwords stored with these must keep checking. A change here means the tables, the
// key schedule or the text form changed, and every stored cipher text is lost.
TEST(Spectre, GoldenVectors)
{
    struct Case { const char *key, *plain, *cipher; };
    const Case cases[] = {
        {"QW460719", "password", "[mmJp?YIj~eo"},
        {"QW460719", "abc", "]KuGX?GJ||e_"},
        {"QW460719", "Secret 1", "EJaJeotLPB^?"},
        {"QW460719", "A longer pass phrase!", "s_qJS?ok@TbO~E_dZ_Ctg?Woo`X}s?QlvjQO"},
        {"QW460719", "\xe9t\xe9\xff\x01", "j[`lD?eXz[fo"},
        {"AB123456", "password", "FWflD_{yy`BO"},
        {"AB123456", "abc", "?|Pqd?`guPp?"},
        {"AB123456", "A longer pass phrase!", "sYVnP?maNMxORe?kl_vBYs_oAnucO_hjR[To"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(encrypt(c.key, c.plain), QByteArray(c.cipher)) << c.key << " " << c.plain;
        QByteArray plain = decrypt(c.key, c.cipher);
        // Decryption returns whole 8-byte blocks with zero bytes padding the last one, so the text
        // is cut at the first NUL before it is compared.
        EXPECT_EQ(plain.size() % 8, 0);
        plain.truncate(plain.indexOf('\0') < 0 ? plain.size() : plain.indexOf('\0'));
        EXPECT_EQ(plain, QByteArray(c.plain));
    }
    // The round function and a single block are pinned as well, so a change shows at the level
    // that caused it.
    EXPECT_EQ(TSpectreCrypt::F(0), 0x5D582EB5u);
    EXPECT_EQ(TSpectreCrypt::F(0xDEADBEEF), 0x4BCCFE79u);
    TSpectreCrypt engine;
    engine.SetKey("QW460719");
    EXPECT_EQ(engine.EncipherBlock({0x01234567, 0x89ABCDEF}), (TCryptBlock{0x6095E615, 0x3A4867D3}));
    EXPECT_EQ(engine.DecipherBlock({0x6095E615, 0x3A4867D3}), (TCryptBlock{0x01234567, 0x89ABCDEF}));
}

TEST(Spectre, EcbTextFormIsTwelvePrintableCharactersPerBlock)
{
    for (const char *in : {"12345678", "zzzzzzzz", "\x01\x02\x03\x04\x05\x06\x07\x08", "ab", "123456789"}) {
        const QByteArray out = encrypt("QW460719", in);
        // Input is padded to whole 8-byte blocks of 12 characters each: 2 bytes give 12 characters
        // and 9 bytes give 24.
        ASSERT_EQ(out.size(), (qstrlen(in) + 7) / 8 * 12) << in;
        for (char c : out)
            EXPECT_TRUE(c >= '?' && c <= '~') << in;
        // Indexes 5 and 11: the last character of each run of six may take only four of the 64
        // values.
        for (qsizetype i = 5; i < out.size(); i += 6)
            EXPECT_TRUE(QByteArray("?O_o").contains(out[i])) << in;
    }
    EXPECT_EQ(decrypt("QW460719", encrypt("QW460719", "abc")), QByteArray("abc\0\0\0\0\0", 8));
    // ECB draws on no randomness, so the same input gives the same text every time.
    EXPECT_EQ(encrypt("QW460719", "same"), encrypt("QW460719", "same"));
}

TEST(Spectre, ChainedModesAreRandomisedAndReversible)
{
    for (TCypherMode mode : {TCypherMode::cmCBC, TCypherMode::cmCFB}) {
        const QByteArray in = "a text of more than two blocks";
        const QByteArray a = encrypt("QW460719", in, mode);
        const QByteArray b = encrypt("QW460719", in, mode);
        // Chained output is one block, 12 characters, longer than ECB: 60 against 48 for this
        // 30-byte text.
        EXPECT_NE(a, b);
        EXPECT_EQ(a.size(), encrypt("QW460719", in).size() + 12);
        // Only the first in.size() bytes are compared because the last block comes back padded.
        EXPECT_EQ(decrypt("QW460719", a, mode).left(in.size()), in);
        EXPECT_EQ(decrypt("QW460719", b, mode).left(in.size()), in);
    }
}

TEST(Spectre, KeyScheduleUsesEveryEighthPositionAndItsNeighbours)
{
    TSpectreCrypt a, b, c;
    a.SetKey("QW460719");
    b.SetKey("QX460719"); // position 2 is not mixed in for a one-round key
    c.SetKey("QW470719"); // position 4 is
    EXPECT_EQ(a.KeyWords(), b.KeyWords());
    EXPECT_NE(a.KeyWords(), c.KeyWords());
    TSpectreCrypt empty;
    empty.SetKey("");
    // An empty key is accepted and still yields a schedule of its own.
    EXPECT_NE(empty.KeyWords(), a.KeyWords());
}

TEST(Spectre, EmptyInputIsRefusedAndChangesNothing)
{
    TSpectre s;
    s.SetKeyString("QW460719");
    s.SetInputString("abc");
    s.Encrypt();
    const QByteArray before = s.OutputString();
    // A blank string counts as empty too, and each refusal must leave the previous output as it
    // was.
    for (const char *in : {"", "   "}) {
        s.SetInputString(in);
        try {
            s.Encrypt();
            FAIL() << "no exception for '" << in << "'";
        } catch (const ECryptError &e) {
            EXPECT_STREQ(e.what(), "Zero Length Input String");
        }
        EXPECT_THROW(s.Decrypt(), ECryptError);
        EXPECT_EQ(s.OutputString(), before);
    }
    s.SetInputString("abc");
    // Binary-file input and output are refused by the string front end even when the input is
    // valid.
    s.SetIOMode(TIOMode::ioBinaryFile);
    EXPECT_THROW(s.Encrypt(), ECryptError);
}

TEST(Spectre, ShortOrStrangeCipherTextDecodesWithoutFault)
{
    // Missing characters count as zero digits; characters outside the alphabet just wrap.
    const QByteArray full = encrypt("QW460719", "password");
    // 7 characters still decode to one 8-byte block and 13 to two; 12 bytes outside the alphabet
    // decode to one.
    EXPECT_EQ(decrypt("QW460719", full.left(7)).size(), 8);
    EXPECT_EQ(decrypt("QW460719", full + "?").size(), 16);
    EXPECT_EQ(decrypt("QW460719", "\x01\xff !\"#$%&'()").size(), 8);
    TSpectreCrypt engine;
    // Both extreme words, one with only its top and bottom bits set and an ordinary one, each
    // paired with its complement, must survive the text form and the byte form unchanged before
    // any key is set.
    for (std::uint32_t w : {0u, 0xFFFFFFFFu, 0x80000001u, 0x12345678u}) {
        QByteArray text;
        engine.AppendBlockText(text, {w, ~w});
        EXPECT_EQ(engine.TextToBlock(text.constData(), 12), (TCryptBlock{w, ~w}));
        QByteArray bytes;
        engine.AppendBlockChars(bytes, {w, ~w});
        EXPECT_EQ(engine.CharsToBlock(bytes.constData(), 8), (TCryptBlock{w, ~w}));
    }
    // A block enciphered and deciphered again is the block.
    engine.SetKey("QW460719");
    EXPECT_EQ(engine.DecipherBlock(engine.EncipherBlock({1, 2})), (TCryptBlock{1, 2}));
}

} // namespace
