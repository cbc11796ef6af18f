/*
 * Checks the 8-bit text helpers against fixed examples: the mapping between Windows-1252 bytes and
 * Unicode, the case tables, blank and word-delimiter tests, word bounds and tab-aware columns
 * counted from position 1, and the messages of editor error codes.
 */
#include "engine/ansi.h"
#include "engine/editerrors.h"

#include <gtest/gtest.h>

TEST(Ansi, EveryByteRoundTripsThroughUnicode)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // All 256 bytes must survive the trip, so even bytes with no assigned character have to map to
    // some Unicode value and back.
    EXPECT_EQ(QStringToAnsi(AnsiToQString(all)), all);
    EXPECT_EQ(AnsiToUnicode(0x80), u'\u20AC');
    EXPECT_EQ(AnsiToUnicode(0x9F), u'\u0178');
    // The first character maps to 0x80; the second has no 8-bit form and becomes '?'.
    EXPECT_EQ(QStringToAnsi(QString::fromUtf8("\xe2\x82\xac\xe4\xb8\xad")), QByteArray("\x80?"));
}

TEST(Ansi, CaseTables)
{
    // Pairs reach beyond ASCII: 0xFF upper-cases to 0x9F and 0x9C to 0x8C, so the tables must use
    // the code page's own letters in 0x80..0x9F.
    struct { unsigned char lower, upper; } pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE9, 0xC9}, {0x9A, 0x8A}, {0xFF, 0x9F}, {0x9C, 0x8C}};
    for (auto p : pairs) {
        EXPECT_EQ((unsigned char)AnsiUpper(char(p.lower)), p.upper);
        EXPECT_EQ((unsigned char)AnsiLower(char(p.upper)), p.lower);
    }
    // Bytes without a case partner, such as 0xDF, 0xD7 and 0xF7, must come back unchanged both
    // ways.
    for (int same : {0xF7, 0xD7, 0xDF, int('1'), int('-')}) {
        EXPECT_EQ((unsigned char)AnsiUpper(char(same)), same);
        EXPECT_EQ((unsigned char)AnsiLower(char(same)), same);
    }
}

TEST(Ansi, BlanksAndDelimiters)
{
    EXPECT_TRUE(IsBlank(' '));
    EXPECT_TRUE(IsBlank('\t'));
    EXPECT_FALSE(IsBlank('\r'));
    for (char c : std::string("\t\n\r ',./?;:`<>[]{}-=\\+|()%&^$#!~*@\""))
        EXPECT_TRUE(IsWordDelimiter(c)) << int(c);
    for (char c : std::string("aZ09_\xE9"))
        EXPECT_FALSE(IsWordDelimiter(c)) << int(c);
}

TEST(Ansi, WordAroundAPosition)
{
    // 1-based: the word's first position and the one just after it.
    struct { const char *text; int pos, from, to; } cases[] = {
        {"alpha", 1, 1, 6},       {"alpha", 5, 1, 6},      {"one two", 6, 5, 8},
        {"(x)", 2, 2, 3},         {"a-b\xE9" "c d", 3, 3, 6}, {"tab\tend", 5, 5, 8},
    };
    // Example: in "a-b\xE9c d" at position 3 the word starts at 'b' and runs over 0xE9 and 'c' to
    // the blank at 6, so '-' splits words and 0xE9 does not.
    for (auto c : cases) {
        const TWordBounds w = WordAround(c.text, c.pos);
        EXPECT_EQ(w.From, c.from) << c.text << " at " << c.pos;
        EXPECT_EQ(w.To, c.to) << c.text << " at " << c.pos;
    }
}

TEST(Ansi, WidthsAndColumns)
{
    const char *s = "ab\tc";
    // With tab width 8, the tab at position 3 fills columns 3 to 8, so 'c' at position 4 is column
    // 9; positions past the end go on one column each, 7 giving 12.
    struct { int pos, col; } cols[] = {{1, 1}, {2, 2}, {3, 3}, {4, 9}, {5, 10}, {7, 12}};
    for (auto c : cols)
        EXPECT_EQ(ColumnOfPosition(s, 4, c.pos, 8), c.col) << c.pos;
    // Columns 5 and 8 lie inside the tab and map back to its position 3.
    struct { int col, pos; } poss[] = {{1, 1}, {3, 3}, {5, 3}, {8, 3}, {9, 4}, {10, 5}, {12, 7}};
    for (auto p : poss)
        EXPECT_EQ(PositionOfColumn(s, 4, p.col, 8), p.pos) << p.col;
    EXPECT_EQ(DisplayWidth(s, 4, 8), 9);
    EXPECT_EQ(DisplayWidth("ab\0cd", 5, 8), 2);
    EXPECT_EQ(CharsThatFit("abcdef", 6, 3, 8), 3);
    // Room past the text's end still counts, one character per column, giving 3 for a
    // two-character text.
    EXPECT_EQ(CharsThatFit("ab", 2, 3, 8), 3);
    EXPECT_EQ(CharsThatFit("a\tb", 3, 4, 8), 2);
    EXPECT_EQ(WordStartBefore("ab cd", 5), 4);
    EXPECT_EQ(WordStartBefore("abcd", 3), 3);
    EXPECT_EQ(OffsetAfterLF("ab\ncd", 5), 3);
    EXPECT_EQ(OffsetAfterLF("abcd", 4), 4);
    std::string pad = "ab";
    PadString(pad, 5, '.');
    EXPECT_EQ(pad, "ab...");
}

TEST(EditErrors, MessagesByCode)
{
    struct { int code; const char *text; } rows[] = {
        {263, "insufficient memory for requested operation"},
        {264, "Region is too large (> 64K)"},
        {265, "Current operation will exceed the maximum number of allowed paragraphs"},
        {266, "Cannot join paragraphs. New paragraph size exceeds maximum paragraph size"},
        {267, "Current operation will exceed the maximum editor text size"},
        {268, "Current operation will exceed the maximum paragraph size"},
        {1, "Unknown Error condition"},
    };
    // Unknown codes such as 1 get the generic message, and EEditorError keeps the code next to its
    // text.
    for (auto r : rows) {
        EXPECT_EQ(EditErrorMessage(r.code), r.text);
        EXPECT_STREQ(EEditorError(r.code).what(), r.text);
        EXPECT_EQ(EEditorError(r.code).Code, r.code);
    }
    EXPECT_STREQ(EInvalidLineOrPara().what(), "Invalid line or paragraph index");
    EXPECT_STREQ(EInvalidLineOrCol().what(), "Invalid line or column");
}
