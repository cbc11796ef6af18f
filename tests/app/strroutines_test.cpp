#include "components/strroutines.h"

#include <gtest/gtest.h>

namespace {

TEST(StrRoutines, MatchMask)
{
    struct Case { const char *text, *mask; int max; bool fits; };
    const Case cases[] = {
        // The list view's date test.
        {"12/31/1997", "00|/00|/00", 8, true},
        {"12/31/97 10:00", "00|/00|/00", 8, true},
        {"12/31/9", "00|/00|/00", 8, true}, // seven characters that fit so far
        {"(unknown)", "00|/00|/00", 8, false},
        {"1/2/1998", "00|/00|/00", 8, false},
        {"12-31-97", "00|/00|/00", 8, false},
        {"", "00", 8, false},
        {"12", "", 8, false},
        // Optional codes leave a character that does not fit for the next code.
        {"-12", "#00", 0, true},
        {"12", "#00", 0, true},
        {"1", "90", 0, true},
        {"x5", "c0", 0, true},
        {"5", "c0", 0, true},
        {"ab", "CC", 0, true},
        {"a1", "CC", 0, false},
        {"a1", "AA", 0, true},
        {"a-", "Aa", 0, false}, // last step consumed nothing
        {"Zq", "??", 0, true},
        {"x@", "?@", 0, true},
        {"x", "\\x", 0, true},
        {"y", "\\x0", 0, false},
        {"a", "\\", 0, false}, // escape as the last mask character
        {"a", "|", 0, false},
        {"a", "a\\", 0, true}, // the text ran out before the mask's last position
        {"x", "|y", 0, false},
        {"1", "X", 0, false},     // not a mask code
        // Mask used up: trailing blanks are fine, other text is not.
        {"12  ", "00", 0, true},
        {"12x", "00", 0, false},
        // Text used up first: -1 asks for no required code in the rest of the mask.
        {"1", "00", -1, false},
        {"1", "09", -1, true},
        {"1", "0a#c9\\x", -1, true},
        {"1", "0|x", -1, false},
        {"1", "0?", -1, false},
        {"1", "00", 0, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MatchMask(c.text, c.mask, c.max), c.fits) << '"' << c.text << "\" ~ \"" << c.mask << "\" " << c.max;
}

TEST(StrRoutines, FindPosWild)
{
    struct Case { const char *text, *pattern; int start, pos; };
    const Case cases[] = {
        {"Hello", "l?o", 1, 3},
        {"Hello", "LLO", -1, 3},
        {"Hello", "LLO", 1, 0},
        {"HELLO", "llo", -1, 3},
        {"Hello", "llo", 4, 0},
        {"Hello", "H", 2, 0},
        {"Hello", "o", 5, 5},
        {"Hello", "o", 6, 0},
        {"Hello", "Hello!", 1, 0},
        {"Hello", "?", 1, 1},
        {"a[b", "[B", -1, 2},
        {"a{b", "[B", -1, 0}, // only letters fold
        {"", "a", 1, 0},
        {"a", "", 1, 0},
        {"a", "a", 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindPosWild(c.text, c.pattern, c.start), c.pos) << c.text << " " << c.pattern << " " << c.start;
}

TEST(StrRoutines, ReplaceAll)
{
    struct Case { const char *text, *find, *repl, *result; };
    const Case cases[] = {
        {"aXa", "a", "aa", "aaXaa"}, // the inserted text is not searched again
        {"aXa", "a", "", "aXa"},
        {"aXa", "", "b", "aXa"},
        {"one two one", "one", "1", "1 two 1"},
        {"cat cot cut", "c?t", "dog", "dog dog dog"},
        {"AbA", "a", "x", "AbA"}, // case counts
        {"aaaa", "aa", "b", "bb"},
        {"", "a", "b", ""},
        {"tail a", "a", "ab", "tabil ab"},
    };
    for (const auto &c : cases) {
        QByteArray t = c.text;
        ReplaceAll(t, c.find, c.repl);
        EXPECT_EQ(t, QByteArray(c.result)) << c.text << " " << c.find << " " << c.repl;
    }
}

TEST(StrRoutines, CountCharsFromAndReplaceChar)
{
    struct Case { const char *text, *set; int start, count; };
    const Case cases[] = {
        {"a,b;c,d", ",;", 1, 3}, {"a,b;c,d", ",;", 4, 2}, {"a,b;c,d", ",;", 7, 0},
        {"a,b;c,d", ",;", 8, 0}, {"a,b;c,d", ",;", 9, 0}, {"a,b", ",", 0, 0}, {"a,b", ",", -1, 0},
        {"", ",", 1, 0}, {"a,b", "", 1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountCharsFrom(c.text, c.set, c.start), c.count) << c.text << " " << c.start;

    QByteArray t = "a\xe3" "b\xe3";
    ReplaceChar(t, '\xe3', '|');
    EXPECT_EQ(t, QByteArray("a|b|"));
    ReplaceChar(t, '|', '|');
    EXPECT_EQ(t, QByteArray("a|b|"));
}

} // namespace
