/*
 * Tests one paragraph node: how it wraps its text into display lines at a wrap column and tab
 * width, and how inserting, deleting and replacing text change its text, length, buffer size and
 * line table. Two helpers copy a node's line starts and line texts into vectors, so each check
 * compares plain values. The random test keeps a std::string model beside each node, applies the
 * same edit to both, and after every step compares the text and the line starts with those of a
 * node freshly built from the model. Nodes come either from new or from a pool, and the pool's
 * live count shows they were returned.
 */
#include "engine/ansi.h"
#include "engine/paranode.h"
#include "engine/parapool.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<int> starts(const TParaNode &n)
{
    return std::vector<int>(n.LineStarts(), n.LineStarts() + n.LineCount());
}

// Lines are numbered from 1, and each is copied by the length GetLine reports.
std::vector<std::string> lines(const TParaNode &n)
{
    std::vector<std::string> out;
    for (int k = 1; k <= n.LineCount(); ++k) {
        int len;
        const char *s = n.GetLine(k, len);
        out.emplace_back(s, size_t(len));
    }
    return out;
}

struct WrapCase {
    const char *name;
    std::string text;
    int wrap;
    int tab;
    std::vector<std::string> expected;
};

// Worked case: "aa bb cc dd" at column 6 breaks after the second blank because "aa bb " fills
// exactly six columns. With tab width 8, "\t\tab cd" reaches column 16 after the two TABs, so "ab"
// ends at column 18 and its blank stays on that line.
TEST(ParaNodeWrap, EdgeCases)
{
    const std::string w80(80, 'x');
    const std::vector<WrapCase> cases = {
        {"exactly W letters stay one line", w80, 80, 8, {w80}},
        {"W+1 letters cut after W", w80 + "y", 80, 8, {w80, "y"}},
        {"hyphen stays on its line", "abc- def", 3, 8, {"abc- ", "def"}},
        {"blanks at the wrap column stay behind", "abc    def", 3, 8, {"abc    ", "def"}},
        {"trailing blanks make no empty line", "abc def   ", 5, 8, {"abc ", "def   "}},
        {"leading blanks then a long word", "   abcdefgh", 5, 8, {"   ", "abcde", "fgh"}},
        {"break at the last blank that fits", "aa bb cc dd", 6, 8, {"aa bb ", "cc dd"}},
        {"TAB crossing the wrap column stays", "abcdef\tgh", 7, 8, {"abcdef\t", "gh"}},
        {"TABs count to the next stop", "\t\tab cd", 18, 8, {"\t\tab ", "cd"}},
        {"empty paragraph", "", 5, 8, {""}},
        {"no wrap keeps one line", std::string(32767, 'z'), NoWrapColumn, 8, {std::string(32767, 'z')}},
        {"wrap at 32767 keeps a full paragraph", std::string(32767, 'z'), 32767, 8, {std::string(32767, 'z')}},
        {"column 1 one character per line", "ab c", 1, 8, {"a", "b ", "c"}},
    };
    for (const auto &c : cases) {
        TParaNode n(c.text.data(), int(c.text.size()), c.wrap, c.tab);
        EXPECT_EQ(lines(n), c.expected) << c.name;
    }
}

TEST(ParaNode, InsertBeyondEndPadsWithBlanks)
{
    TParaNode n("abc", 3, 80, 8);
    int f, l;
    // Position 10 lies six past the end of "abc", so six blanks fill positions 4 to 9 before "XY",
    // which gives 11 characters; 0 is success.
    ASSERT_EQ(n.InsertText("XY", 2, 10, 80, 8, f, l), 0);
    EXPECT_EQ(std::string(n.Text()), "abc      XY");
    EXPECT_EQ(n.Length(), 11);
}

TEST(ParaNode, LengthCannotPassTheHardLimitNorWrap16Bits)
{
    std::string big(32760, 'a');
    TParaNode n(big.data(), int(big.size()), 80, 8);
    int f, l;
    // Padding alone would take the paragraph past the limit.
    EXPECT_EQ(n.InsertText("x", 1, 40000, 80, 8, f, l), 268);
    EXPECT_EQ(n.InsertText("xxxxxxxx", 8, 1, 80, 8, f, l), 268);
    EXPECT_EQ(n.Length(), 32760);
    EXPECT_EQ(n.InsertText("xxxxxxx", 7, 1, 80, 8, f, l), 0);
    EXPECT_EQ(n.Length(), 32767);
}

// A node made alone and one made in a pool (text in the node's own piece) grow the same way.
TParaNodePtr makeNode(TParaPool *pool, const char *text, int n, int wrap, int tab)
{
    return pool ? TParaNode::Create(pool, text, n, wrap, tab) : TParaNodePtr(new TParaNode(text, n, wrap, tab));
}

// Expected sizes below assume room for a terminating zero: "abcdefgh" needs 9 bytes and gets 16,
// and "abc" needs 4 and gets 8.
TEST(ParaNode, GrowthSteps)
{
    TParaPool pool;
    for (TParaPool *from : {static_cast<TParaPool *>(nullptr), &pool}) {
        SCOPED_TRACE(from ? "pooled" : "alone");
        const TParaNodePtr empty = makeNode(from, nullptr, 0, 80, 8);
        EXPECT_EQ(empty->TextSize(), 0);
        EXPECT_STREQ(empty->Text(), "");
        const TParaNodePtr n = makeNode(from, "abcdefgh", 8, 80, 8);
        EXPECT_EQ(n->TextSize(), 16); // smallest multiple of 8 above 8
        const TParaNodePtr m = makeNode(from, "abc", 3, 80, 8);
        EXPECT_EQ(m->TextSize(), 8);
        int f, l;
        m->InsertText("defg", 4, 4, 80, 8, f, l); // 7 chars + zero still fit
        EXPECT_EQ(m->TextSize(), 8);
        m->InsertText("h", 1, 8, 80, 8, f, l); // 9 bytes: next multiple of 16
        EXPECT_EQ(m->TextSize(), 16);
        EXPECT_STREQ(m->Text(), "abcdefgh");
        int e, k;
        empty->InsertText("xy", 2, 1, 80, 8, e, k); // a node without text gets its first buffer
        EXPECT_EQ(empty->TextSize(), 16);
        EXPECT_STREQ(empty->Text(), "xy");
        if (from) {
            // Only the three nodes made in this pass come from the pool; nodes made with new never
            // show in its count.
            EXPECT_EQ(pool.LiveCount(), 3u);
        }
    }
    EXPECT_EQ(pool.LiveCount(), 0u); // every node went back to the pool it came from
}

TEST(ParaNode, DeletingAWordLetsTheNextMoveUp)
{
    const std::string t = "aaaa bbbb cccc dddd eeee";
    TParaNode n(t.data(), int(t.size()), 10, 8);
    ASSERT_EQ(lines(n), (std::vector<std::string>{"aaaa bbbb ", "cccc dddd ", "eeee"}));
    int f, l;
    n.DeleteText(6, 5, 10, 8, f, l); // "bbbb " at the end of line 1
    EXPECT_EQ(lines(n), (std::vector<std::string>{"aaaa cccc ", "dddd eeee"}));
    EXPECT_EQ(f, 1);
}

TEST(ParaNode, TrimAndTrailingBlanksAndLookups)
{
    TParaNode n("ab \t ", 5, 80, 8);
    EXPECT_EQ(n.CountTrailingBlanks(3), 1);
    // The trim removes the blank, the TAB and the blank after "ab", three characters in all.
    EXPECT_EQ(n.TrimTrailing(), 3);
    EXPECT_STREQ(n.Text(), "ab");
    int len;
    // Line numbers outside the table, 0 or past the last line, give an empty string rather than
    // failing.
    EXPECT_STREQ(n.GetLine(0, len), "");
    EXPECT_EQ(len, 0);
    EXPECT_STREQ(n.GetLine(2, len), "");

    const std::string t = "aaaa bbbb cccc";
    TParaNode w(t.data(), int(t.size()), 5, 8);
    int col;
    EXPECT_EQ(w.PosToLine(1, col), 1);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(w.PosToLine(6, col), 2);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(w.PosToLine(15, col), 3); // behind the end
    EXPECT_EQ(col, 5);
}

// The incremental re-wrap after any edit must give the line table of a full wrap.
TEST(ParaNodeRewrap, MatchesFullWrapAfterRandomEdits)
{
    // Columns 1 and 32767 are the extremes. The seed depends only on wrap and tabs, so every run
    // replays the same edits.
    for (int wrap : {1, 3, 80, 32767}) {
        for (bool tabs : {false, true}) {
            std::mt19937 rng(unsigned(wrap * 7 + tabs));
            const char alphabet[] = "abcdefg  --\t";
            // The alphabet's TAB is its twelfth character, so taking eleven leaves TABs out.
            const int alpha = tabs ? 12 : 11;
            auto randomText = [&](int n) {
                std::string s;
                for (int i = 0; i < n; ++i)
                    s += alphabet[rng() % unsigned(alpha)];
                return s;
            };
            TParaPool pool;
            for (int round = 0; round < 40; ++round) {
                std::string model = randomText(int(rng() % 200));
                const int tab = 1 + int(rng() % 8);
                // Every other node keeps its first text inside its own piece, as the list's do.
                const TParaNodePtr node = makeNode(round % 2 ? &pool : nullptr, model.data(), int(model.size()), wrap, tab);
                TParaNode &n = *node;
                for (int step = 0; step < 60; ++step) {
                    int f, l;
                    const int len = int(model.size());
                    // Positions can reach two past the end. The model pads with blanks as the node
                    // does for an insert, and a delete starting past the end leaves the model
                    // unchanged.
                    const int p = 1 + int(rng() % unsigned(len + 3));
                    const std::string ins = randomText(1 + int(rng() % (rng() % 4 == 0 ? 40 : 3)));
                    switch (rng() % 3) {
                    case 0:
                        ASSERT_EQ(n.InsertText(ins.data(), int(ins.size()), p, wrap, tab, f, l), 0);
                        if (p - 1 > len)
                            model.append(size_t(p - 1 - len), ' ');
                        model.insert(size_t(p - 1), ins);
                        break;
                    case 1: {
                        const int cnt = 1 + int(rng() % 12);
                        n.DeleteText(p, cnt, wrap, tab, f, l);
                        if (p <= len)
                            model.erase(size_t(p - 1), size_t(cnt));
                        break;
                    }
                    default: {
                        // Replace starts no later than one past the end, and std::string::replace
                        // cuts an old count that runs past the end short.
                        const int pp = std::min(p, len + 1);
                        const int old = int(rng() % 6);
                        ASSERT_EQ(n.ReplaceText(pp, old, ins.data(), int(ins.size()), wrap, tab, f, l), 0);
                        model.replace(size_t(pp - 1), size_t(old), ins);
                        break;
                    }
                    }
                    ASSERT_EQ(std::string(n.Text(), size_t(n.Length())), model);
                    // A node built from the model in one full wrap gives the line table the edited
                    // node must match.
                    TParaNode full(model.data(), int(model.size()), wrap, tab);
                    ASSERT_EQ(starts(n), starts(full)) << "wrap " << wrap << " tab " << tab << " text [" << model << "]";
                    ASSERT_GE(f, 1);
                    ASSERT_LE(f, std::max(l, 1));
                }
            }
        }
    }
}

} // namespace
