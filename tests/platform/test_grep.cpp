// The pattern layer: plain words and expressions over 8-bit text, case folding of the Latin-1
// letters, texts ending at a zero byte, and patterns that are refused.
#include "platform/grep.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct GrepCase
{
    const char *Name;
    QByteArray Pattern;
    int MatchCase;
    QByteArray Text;
    bool Expected;
};

class GrepMatch : public ::testing::TestWithParam<GrepCase> {};

TEST_P(GrepMatch, MatchesLikeTheExpression)
{
    const GrepCase &c = GetParam();
    TGrepPattern p;
    ASSERT_EQ(p.SCompileRGrep(c.Pattern, c.MatchCase), 0);
    EXPECT_EQ(p.SRGrep(c.Text) != 0, c.Expected);
}

const GrepCase grepCases[] = {
    {"WordInside", "needle", 0, "hay needle hay", true},
    {"WordMissing", "needle", 0, "hay needl hay", false},
    {"CaseIgnored", "NeEdLe", 0, "a needle", true},
    {"CaseMatters", "NeEdLe", 1, "a needle", false},
    {"CaseMatchesExactly", "needle", 1, "a needle", true},
    {"AccentFoldsIgnoringCase", "\xc9t\xc9", 0, "l'\xe9t\xe9", true},
    {"AccentKeptMatchingCase", "\xc9t\xc9", 1, "l'\xe9t\xe9", false},
    {"MultiplySignIsNoLetter", "\xd7", 0, "\xf7", false},
    {"HighBytesLiteral", "\x80\x9f", 1, "x\x80\x9fy", true},
    {"WordAtTextEnd", "end", 0, "the end", true},
    {"WordAtTextStart", "zebra", 1, "zebra crossing", true},
    {"RareByteRepeated", "aqa", 1, "qqaqqaqa", true},
    {"RareByteOnlyPartly", "aqz", 1, "aqaqaz", false},
    {"OneCharacter", "q", 1, "abcq", true},
    {"LongerThanText", "longword", 0, "long", false},
    {"ZeroByteEndsText", "after", 0, QByteArray("before\0after", 12), false},
    {"Alternation", "cat|dog", 0, "hot dog", true},
    {"AnchorStart", "^abc", 0, "xabc", false},
    {"AnchorEnd", "abc$", 0, "xxabc", true},
    {"CharacterClass", "b[0-9]+x", 0, "ab123x", true},
    {"DotAnyCharacter", "a.c", 0, "a\xff" "c", true},
    {"ExpressionCaseIgnored", "hel+o", 0, "HELLO", true},
    {"ExpressionAccentFolds", "\xe9t[\xe9]", 0, "\xc9T\xc9", true},
    {"SharpSOnlyItself", "stra\xdf" "e", 0, "STRA\xdf" "E", true},
    {"EmptyTextEmptyMatch", "^$", 0, "", true},
    {"RequiredTextFoldsCase", "HEL+O w", 0, "say hello world", true},
    {"RequiredTextMissing", "ab+c[0-9]", 1, "abbbd1", false},
    {"OptionalCharacterNotRequired", "colou?r", 1, "color", true},
    {"CountedRepeatNotText", "x{2}yz", 1, "xxyz", true},
    {"GroupNotRequired", "a(bc)?de", 1, "ade", true},
    {"EscapedDotRequired", "v1\\.2", 1, "v1x2 v1.2", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, GrepMatch, ::testing::ValuesIn(grepCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// The plain characters an expression's matches must hold: only a quick first test, so a wrong
// (too long) text would lose matches, and none at all is always safe.
TEST(Grep, RequiredText)
{
    const std::pair<const char *, const char *> cases[] = {
        {"19[0-9][0-9]-1[0-9]", "19"}, {"ab+c", "ab"},   {"abc?d", "ab"},     {"a{2}bcd", "bcd"},
        {"x(abc)yz", "yz"},            {"foo|bar", ""},  {"(?i)abcd", ""},    {"a\\.bcd", "bcd"},
        {"[abc]de", "de"},             {"[]x]yz", "yz"}, {"(a|b)cd", "cd"},   {"ab*", "a"},
    };
    for (const auto &[pattern, required] : cases) {
        TGrepPattern p;
        ASSERT_EQ(p.SCompileRGrep(pattern, 1), 0) << pattern;
        EXPECT_EQ(p.RequiredText(), QByteArray(required)) << pattern;
    }
}

// The plain search looks first for the needle's bytes that the sampled text holds least: whichever
// two bytes it picks, it finds what a plain search finds, at the same place.
TEST(Grep, TunedFinderFindsTheSamePlace)
{
    const QByteArray texts[] = {"the needle in the haystack, needles and needle", "aaaaaaaaab", "abababababc",
                                "qqaqqaqa", "x", "zz zzz zzzz", QByteArray("nee\0dle needle", 14)};
    const QByteArray needles[] = {"needle", "ab", "aab", "abc", "aqa", "zzz", "x", "dle", "absent"};
    for (const QByteArray &needle : needles)
        for (qsizetype rare = 0; rare < needle.size(); ++rare)
            for (qsizetype next = 0; next < needle.size(); ++next) {
                TByteCounts counts;
                counts.fill(1000);
                counts[static_cast<unsigned char>(needle[next])] = 1;
                counts[static_cast<unsigned char>(needle[rare])] = 0;
                TBytesFinder finder;
                finder.Set(needle, true);
                finder.Tune(counts);
                for (const QByteArray &text : texts)
                    EXPECT_EQ(finder.Find(text.constData(), text.size()), text.indexOf(needle))
                        << needle.constData() << " in " << text.constData() << " rare " << rare << " next " << next;
            }
}

// Without case, the plain search finds the first place where the text equals the needle letter
// for letter in either case (A-Z and the accented Latin-1 letters), whichever two bytes it looks
// for first and wherever the match lies against the 16-byte steps of the vector scan: the same
// place as a search of the folded text.
TEST(Grep, FinderWithoutCaseFindsTheFoldedPlace)
{
    auto fold = [](QByteArray text) {
        for (char &c : text) {
            const auto u = static_cast<unsigned char>(c);
            if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
                c = static_cast<char>(u + 32);
        }
        return text;
    };
    struct Case
    {
        const char *Name;
        QByteArray Needle;
        QByteArray Placed; // the needle as the text holds it
        QByteArray Filler; // repeated before the needle: near misses
    };
    const Case cases[] = {
        {"LowerInUpper", "needle", "NEEDLE", "needl NEEDLx "},
        {"MixedInMixed", "NeEdLe", "nEeDlE", "Needl neEdl "},
        {"OneLetter", "q", "Q", "abcdefgh"},
        {"OneLetterLower", "Q", "q", "ABCDEFGH"},
        {"Accented", "\xc9t\xc9", "\xe9T\xe9", "\xe9t \xc9x\xe9 "},
        {"MultiplySignNoLetter", "a\xd7", "A\xd7", "a\xf7 A\xf7 "},
        {"DigitsAndLetters", "x86-64", "X86-64", "x86_64 X86-6 "},
        {"RepeatedLetter", "aaab", "AaAB", "aaaAAAaa"},
        {"LongNeedle", "the quick brown fox jumps", "THE Quick BROWN fox JUMPS", "the quick brown fox jump "},
    };
    for (const Case &c : cases) {
        const QByteArray &needle = c.Needle;
        for (int before = 0; before <= 40; ++before) {
            QByteArray text = c.Filler.repeated(4).left(before) + c.Placed + c.Filler.left(before % 7);
            for (qsizetype rare = 0; rare < needle.size(); rare += std::max<qsizetype>(1, needle.size() / 4)) {
                TByteCounts counts;
                counts.fill(1000);
                counts[static_cast<unsigned char>(needle[rare])] = 0;
                TBytesFinder finder;
                finder.Set(needle, false);
                finder.Tune(counts);
                const qsizetype expected = fold(text).indexOf(fold(needle));
                EXPECT_EQ(finder.Find(text.constData(), text.size()), expected)
                    << c.Name << " after " << before << " rare " << rare;
                // Cut one byte short of the match: nothing there.
                if (expected >= 0) {
                    EXPECT_EQ(finder.Find(text.constData(), expected + needle.size() - 1),
                              fold(text.left(expected + needle.size() - 1)).indexOf(fold(needle)))
                        << c.Name << " cut after " << before;
                }
            }
        }
    }
}

// With case, the plain search finds the first place of the needle wherever it lies against the
// 16- and 32-byte steps of the vector scans, and whichever two of its bytes it looks for first,
// past near misses that hold those two bytes in place: the place a plain search of the text finds.
TEST(Grep, FinderWithCaseFindsTheFirstPlace)
{
    struct Case
    {
        const char *Name;
        QByteArray Needle;
        QByteArray Filler; // repeated before and after the needle
    };
    const Case cases[] = {
        {"Word", "strlcpy", "strlcp strlcpx trlcpy "},
        {"TwoBytes", "zq", "z q qz "},
        {"CaseCounts", "Needle", "needle NEEDLE Needl "},
        {"Repeated", "aaab", "aaaaaaa"},
        {"LongNeedle", "pthread_mutex_lock(", "pthread_mutex_lock pthread_mutex_unlock( "},
    };
    for (const Case &c : cases) {
        const QByteArray &needle = c.Needle;
        for (int before = 0; before <= 100; ++before) {
            const QByteArray text = c.Filler.repeated(100 / c.Filler.size() + 1).left(before) + needle + c.Filler;
            for (qsizetype rare = 0; rare < needle.size(); ++rare) {
                TByteCounts counts;
                counts.fill(1000);
                counts[static_cast<unsigned char>(needle[(rare + 1) % needle.size()])] = 1;
                counts[static_cast<unsigned char>(needle[rare])] = 0;
                TBytesFinder finder;
                finder.Set(needle, true);
                finder.Tune(counts);
                const qsizetype expected = text.indexOf(needle);
                EXPECT_EQ(finder.Find(text.constData(), text.size()), expected)
                    << c.Name << " after " << before << " rare " << rare;
                EXPECT_EQ(finder.Find(text.constData(), expected + needle.size() - 1), -1)
                    << c.Name << " cut after " << before << " rare " << rare;
            }
        }
    }
}

// Lines without an expression's required text are passed over by where that text next occurs.
TEST(Grep, NextCandidateIsTheRequiredText)
{
    const QByteArray text = "1987 and 2001-11, then 1999-12 here";
    TGrepPattern p;
    ASSERT_EQ(p.SCompileRGrep("19[0-9][0-9]-1[0-9]", 1), 0);
    ASSERT_TRUE(p.HasCandidates());
    EXPECT_EQ(p.NextCandidate(text.constData(), text.size(), 0), 0);
    EXPECT_EQ(p.NextCandidate(text.constData(), text.size(), 1), text.indexOf("1999"));
    EXPECT_EQ(p.NextCandidate(text.constData(), text.size(), text.indexOf("1999") + 1), -1);
    TGrepPattern none;
    ASSERT_EQ(none.SCompileRGrep("foo|bar", 1), 0);
    EXPECT_FALSE(none.HasCandidates());
}

TEST(Grep, RefusedPatternsMatchNothing)
{
    for (const QByteArray &bad : {QByteArray("(open"), QByteArray("[abc"), QByteArray("a{2,1}"), QByteArray("*lead")}) {
        TGrepPattern p;
        EXPECT_NE(p.SCompileRGrep(bad, 0), 0) << bad.constData();
        EXPECT_FALSE(p.Accepted());
        EXPECT_EQ(p.SRGrep(QByteArray("(open [abc *lead")), 0);
    }
}

// Each object holds its own pattern: one compile never changes another's answers, also while
// both are tested on two threads at once.
TEST(Grep, PatternsAreIndependentAcrossThreads)
{
    TGrepPattern a, b;
    ASSERT_EQ(a.SCompileRGrep("alpha[0-9]", 1), 0);
    ASSERT_EQ(b.SCompileRGrep("beta", 0), 0);
    int wrong = 0;
    std::thread other([&] {
        for (int i = 0; i < 2000; ++i)
            wrong += b.SRGrep(QByteArray("x BETA y")) ? 0 : 1;
    });
    for (int i = 0; i < 2000; ++i)
        wrong += (a.SRGrep(QByteArray("alpha7")) && !a.SRGrep(QByteArray("beta"))) ? 0 : 1;
    other.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
