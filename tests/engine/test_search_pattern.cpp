// Boyer-Moore-Horspool matching of one search text inside a stretch of bytes.
#include "engine/searchpattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

struct PatternCase {
    const char *name;
    std::string text;
    std::string pattern;
    bool matchCase;
    int from, to;  // -1 for `to` means the whole text
    int first, last;
};
void PrintTo(const PatternCase &c, std::ostream *os) { *os << c.name; }

class SearchPatternTable : public testing::TestWithParam<PatternCase> {};

TEST_P(SearchPatternTable, FindsFirstAndLastMatchInStretch)
{
    const PatternCase &c = GetParam();
    const TSearchPattern p(c.pattern, c.matchCase);
    const int to = c.to < 0 ? int(c.text.size()) : c.to;
    EXPECT_EQ(p.FindFirst(c.text.data(), c.from, to), c.first);
    EXPECT_EQ(p.FindLast(c.text.data(), c.from, to), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchPatternTable,
    testing::Values(
        PatternCase{"Plain", "hello world", "world", true, 0, -1, 6, 6},
        PatternCase{"CaseDiffersWithMatchCase", "Hello World", "world", true, 0, -1, -1, -1},
        PatternCase{"CaseIgnored", "Hello World", "wORLD", false, 0, -1, 6, 6},
        PatternCase{"AccentedUpperFindsLower", "un caf\xE9 noir", "CAF\xC9", false, 0, -1, 3, 3},
        PatternCase{"AccentedLowerFindsUpper", "UN CAF\xC9", "caf\xE9", false, 0, -1, 3, 3},
        PatternCase{"AccentedKeptApartWithMatchCase", "UN CAF\xC9", "CAF\xE9", true, 0, -1, -1, -1},
        PatternCase{"ScaronAndYdiaeresis", "\x8A" "A\x9F", "\x9A" "a\xFF", false, 0, -1, 0, 0},
        PatternCase{"OELigature", "c\x8C" "ur", "C\x9C" "UR", false, 0, -1, 0, 0},
        PatternCase{"SharpSHasNoUpperForm", "STRASSE", "stra\xDF" "e", false, 0, -1, -1, -1},
        PatternCase{"Repeated", "abcabcabc", "abc", true, 0, -1, 0, 6},
        PatternCase{"Overlapping", "aaaa", "aa", true, 0, -1, 0, 2},
        PatternCase{"SelfOverlappingPattern", "aababab", "abab", true, 0, -1, 1, 3},
        PatternCase{"ShiftByRepeatedLetter", "xabxaabxab", "aab", true, 0, -1, 4, 4},
        PatternCase{"StartsAtFrom", "abcabc", "abc", true, 1, -1, 3, 3},
        PatternCase{"MustEndByTo", "abcabc", "abc", true, 0, 5, 0, 0},
        PatternCase{"ExactStretch", "xxabcxx", "abc", true, 2, 5, 2, 2},
        PatternCase{"StretchTooShort", "xxabcxx", "abc", true, 2, 4, -1, -1},
        PatternCase{"PatternLongerThanText", "ab", "abc", true, 0, -1, -1, -1},
        PatternCase{"HighBytesInShiftTable", "\xFF\xFE\xFD\xFF\xFE", "\xFE\xFD\xFF", true, 0, -1, 1, 1},
        PatternCase{"TabsAndBlanks", "a\t b\t c", "\t c", true, 0, -1, 4, 4},
        // Stretches long enough to be scanned sixteen starts at a time.
        PatternCase{"LongStretchCaseIgnored", std::string(40, 'x') + "NeEdLe" + std::string(10, 'x'), "needle", false, 0, -1, 40, 40},
        PatternCase{"LongStretchScaron", std::string(33, 'a') + "\x8A" "ab\x9F" + std::string(20, 'b'), "\x9A" "AB\xFF", false, 0, -1, 33, 33},
        PatternCase{"LongStretchMatchAtLastStart", std::string(30, '-') + "ab9", "ab9", true, 0, -1, 30, 30},
        PatternCase{"LongStretchMatchReachingTo", std::string(30, '-') + "ab9", "ab9", true, 0, 32, -1, -1},
        PatternCase{"LongStretchNearMisses", std::string(20, 'a') + "ab-ab9-ab-" + std::string(20, 'b') + "ab9", "ab9", true, 0, -1, 23, 50},
        PatternCase{"LongStretchFromInside", "ab9" + std::string(40, '-') + "ab9", "ab9", true, 1, -1, 43, 43}),
    [](const testing::TestParamInfo<PatternCase> &i) { return std::string(i.param.name); });

// A stretch is scanned in blocks of starts, the last block overlapping the one before, and starts
// too few for a block one by one: every stretch length around the block sizes, with the search
// text (in the other case where case is ignored) at every start, `from` and `to` inside the
// stretch, and probe bytes that stand alone as decoys, must give what comparing at every start
// gives, with either block size.
TEST(SearchPattern, EveryStretchAndStartAgreesWithComparingEverywhere)
{
    struct Text {
        std::string pattern, planted; // `planted` is what is put in the stretch
        bool matchCase;
    };
    const Text texts[] = {
        {"needle-9", "needle-9", true},
        {"needle-9", "NeEdLe-9", false},
        {"ab", "AB", false},                  // the probes are letters: two raw forms each
        {"\x9A" "a\xFF", "\x8A" "A\x9F", false}, // accented probes, one of them upper case in the text
        {"q", "q", true},                     // one character: both probes
        {"q", "Q", false},
    };
    const auto naive = [](const TSearchPattern &p, const std::string &s, int from, int to, bool last) {
        int found = -1;
        for (int w = std::max(from, 0); w + p.Length() <= to; ++w)
            if (p.Equals(s.data() + w, p.Length())) {
                found = w;
                if (!last)
                    break;
            }
        return found;
    };
    for (const bool narrow : {false, true})
        for (const Text &t : texts) {
            TSearchPattern p(t.pattern, t.matchCase);
            if (narrow)
                p.UseNarrowBlocks();
            const int k = p.Length();
            for (int length = 0; length <= 72; ++length)
                for (int at = -1; at + k <= length; ++at) {
                    // Filler with decoys: the search text's last and first characters alone, and
                    // beside the search text a near miss that holds the probes (one character in
                    // the middle differs).
                    std::string s(size_t(length), 'x');
                    for (int i = 3; i < length; i += 7)
                        s[size_t(i)] = t.planted.back();
                    for (int i = 5; i < length; i += 11)
                        s[size_t(i)] = t.planted.front();
                    std::string nearMiss = t.planted;
                    nearMiss[size_t(k / 2)] = 'x';
                    for (const int miss : {at - k - 1, at + k + 1})
                        if (k >= 3 && at >= 0 && miss >= 0 && miss + k <= length)
                            s.replace(size_t(miss), size_t(k), nearMiss);
                    if (at >= 0)
                        s.replace(size_t(at), size_t(k), t.planted);
                    for (const int from : {0, 1, 17})
                        for (const int to : {length, length - 1}) {
                            if (from > length || to < 0)
                                continue;
                            const auto where = [&] {
                                return testing::Message() << "pattern \"" << t.pattern << "\" narrow " << narrow << " length "
                                                          << length << " at " << at << " from " << from << " to " << to;
                            };
                            ASSERT_EQ(p.FindFirst(s.data(), from, to), naive(p, s, from, to, false)) << where();
                            ASSERT_EQ(p.FindLast(s.data(), from, to), naive(p, s, from, to, true)) << where();
                        }
                }
        }
}

// A stretch that spans several texts is scanned as one; a filter decides which starts may hold a
// match. Starts reach it in order, and the first match it allows is the one found, however many
// it turned down before, in a block or in the block that ends the stretch.
TEST(SearchPattern, FindFirstWhereTakesTheFirstMatchTheFilterAllows)
{
    struct Only final : TSearchPattern::TStartFilter {
        int First = 0; // the first match allowed, by number
        int Last = -1;
        bool Ordered = true;
        bool Allows(int start) override
        {
            Ordered = Ordered && start > Last;
            Last = start;
            return start >= 2 + 10 * First && (start - 2) % 10 == 0;
        }
    };
    std::string s;
    for (int i = 0; i < 40; ++i)
        s += i % 2 ? "..NEEDLE-9" : "..needle-9"; // matches at 2, 12, 22, ...
    for (const bool narrow : {false, true}) {
        TSearchPattern p("needle-9", false);
        if (narrow)
            p.UseNarrowBlocks();
        for (const int first : {0, 1, 3, 17, 38, 39, 40}) {
            Only only;
            only.First = first;
            EXPECT_EQ(p.FindFirstWhere(s.data(), 0, int(s.size()), only), first < 40 ? 2 + 10 * first : -1)
                << "narrow " << narrow << " first " << first;
            EXPECT_TRUE(only.Ordered);
        }
    }
}

TEST(SearchPattern, TextIsCutAt255Characters)
{
    const std::string longText(300, 'a');
    const TSearchPattern p(longText, true);
    EXPECT_EQ(p.Length(), MaxSearchTextLength);
    // 255 a's match a run of 255 even though the text asked for 300.
    const std::string run(255, 'a');
    EXPECT_EQ(p.FindFirst(run.data(), 0, int(run.size())), 0);
}

TEST(SearchPattern, EmptyPatternFindsNothing)
{
    const TSearchPattern p("", true);
    EXPECT_EQ(p.FindFirst("abc", 0, 3), -1);
}

TEST(SearchPattern, EqualsFollowsTheCaseRule)
{
    EXPECT_TRUE(TSearchPattern("Caf\xE9", false).Equals("CAF\xC9", 4));
    EXPECT_FALSE(TSearchPattern("Caf\xE9", true).Equals("CAF\xC9", 4));
    EXPECT_TRUE(TSearchPattern("Caf\xE9", true).Equals("Caf\xE9", 4));
    EXPECT_FALSE(TSearchPattern("abc", false).Equals("abcd", 4));
}

} // namespace
