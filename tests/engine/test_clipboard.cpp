// The system clipboard as 8-bit text, on the offscreen platform inside one process.
#include "engine/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(AnsiClipboard, BytesRoundTripThroughUnicode)
{
    // Accented letters, the euro sign and the curly quotes of Windows-1252, and CR LF.
    const QByteArray text("caf\xE9 \x80 \x93q\x94\r\nnext");
    ASSERT_TRUE(TAnsiClipboard::SetText(text));
    // The clipboard holds Unicode, so 0xE9, 0x80 and 0x93/0x94 appear as their Windows-1252
    // characters, and reading back returns the bytes unchanged, CR LF included.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("café € “q”\r\nnext"));
    EXPECT_TRUE(TAnsiClipboard::HasText());
    EXPECT_EQ(TAnsiClipboard::Text(), text);
}

struct FromUnicodeCase {
    const char *name;
    QString clip;
    QByteArray bytes;
};

class FromUnicodeTable : public testing::TestWithParam<FromUnicodeCase> {};

// Sets Unicode text straight on the clipboard, bypassing SetText, and checks the bytes Text()
// gives.
TEST_P(FromUnicodeTable, ClipboardTextBecomesWindows1252)
{
    QGuiApplication::clipboard()->setText(GetParam().clip);
    EXPECT_EQ(TAnsiClipboard::Text(), GetParam().bytes);
}

// A character outside the code page becomes one '?', even when it takes a surrogate pair, and
// reading stops at the first zero character.
INSTANTIATE_TEST_SUITE_P(
    Cases, FromUnicodeTable,
    testing::Values(
        FromUnicodeCase{"Latin", QString::fromUtf8("Grüße"), QByteArray("Gr\xFC\xDF" "e")},
        FromUnicodeCase{"NoFormBecomesQuestionMark", QString::fromUtf8("a中b"), QByteArray("a?b")},
        FromUnicodeCase{"SurrogatePairIsOneCharacter", QString::fromUtf8("x😀y"), QByteArray("x?y")},
        FromUnicodeCase{"EndsAtZeroCharacter", QString::fromUtf8("ab") + QChar(u'\0') + "cd", QByteArray("ab")},
        FromUnicodeCase{"LineEndsKept", QString::fromUtf8("a\nb\r\nc"), QByteArray("a\nb\r\nc")}),
    [](const testing::TestParamInfo<FromUnicodeCase> &i) { return std::string(i.param.name); });

// A cleared clipboard reports no text and reads as empty bytes.
TEST(AnsiClipboard, EmptyWhenClipboardHoldsNoText)
{
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(TAnsiClipboard::HasText());
    EXPECT_TRUE(TAnsiClipboard::Text().isEmpty());
}

} // namespace
