/*
 * Exercises TParaList with Google Test: building a list, refusing edits that pass its paragraph,
 * byte and length limits, splitting, joining, pasting and deleting regions, and how bookmarks,
 * listeners, word-wrapped line mapping and the undo buffer follow each edit. The helpers read a
 * list back as a vector of paragraph strings (paras), fill one (load) and run the shared invariant
 * check. Table-driven tests build a fresh list for each case. The random undo test makes 50
 * grouped edits for each of twelve seeds, then undoes and redoes through recorded snapshots of the
 * whole text.
 */
#include "engine/editerrors.h"
#include "engine/paralist.h"
#include "tests/engine/paralist_checks.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

// Walks the Next chain from First and copies each node's text using its explicit length, so
// paragraphs compare byte for byte. A trailing empty paragraph shows up as "".
std::vector<std::string> paras(const TParaList &l)
{
    std::vector<std::string> out;
    for (const TParaNode *n = l.First(); n; n = n->Next)
        out.emplace_back(n->Text(), size_t(n->Length()));
    return out;
}

// Delegates to the shared edtest invariant check, so each test calls it after an edit through one
// short name.
void checkConsistent(TParaList &l) { edtest::CheckListInvariants(l); }

// AppendPara puts each string ahead of the list's initial empty paragraph, as NewAndAppended
// shows, which is why expected vectors after load end in "".
void load(TParaList &l, const std::vector<std::string> &text)
{
    for (const auto &p : text)
        l.AppendPara(p.data(), int(p.size()), false);
}

// Logs every change notice together with the flag saying whether this listener caused it, and
// counts rewrap notices. changes[i] and mine[i] stay paired because both are pushed in the same
// call.
struct Recorder : TParaListListener {
    std::vector<TParaChange> changes;
    std::vector<bool> mine;
    int rewraps = 0;
    void ParaListChanged(const TParaChange &c, bool byThis) override
    {
        changes.push_back(c);
        mine.push_back(byThis);
    }
    void ParaListRewrapped() override { ++rewraps; }
};

TEST(ParaList, NewAndAppended)
{
    TParaList l(nullptr, false, 8192);
    // A new list already holds one empty paragraph, which shows as one line and counts as zero
    // bytes.
    EXPECT_EQ(l.ParaCount(), 1);
    EXPECT_EQ(l.LineCount(), 1);
    EXPECT_EQ(l.ByteCount(), 0);
    l.AppendPara("a", 1, false);
    // The true flag drops the trailing blanks of "b  ", as the expected "b" shows.
    l.AppendPara("b  ", 3, true);
    EXPECT_EQ(paras(l), (std::vector<std::string>{"a", "b", ""}));
    // 6 = "a" and "b", plus a two-byte line end after each; the empty last paragraph adds nothing.
    EXPECT_EQ(l.ByteCount(), 6);
    // Appending loads text rather than editing it: it neither marks the list modified nor records
    // an undo step.
    EXPECT_FALSE(l.Modified());
    EXPECT_FALSE(l.CanUndo());
}

TEST(ParaList, LimitsAndErrorCodes)
{
    struct Case {
        const char *name;
        int paraLimit, byteLimit, lengthLimit;
        std::function<int(TParaList &)> op;
        int expected;
    };
    // Every case starts from "q" plus the empty last paragraph. Expected codes are compared as
    // plain integers. An edit aimed at paragraph 9, which does not exist, returns 0 rather than a
    // refusal.
    const std::vector<Case> cases = {
        {"third paragraph accepted with the empty last one", 2, INT_MAX, 32767,
         [](TParaList &l) { int i = 0; return l.SplitPara(nullptr, 1, false, i, 0, 2); }, 0},
        {"fourth paragraph refused", 2, INT_MAX, 32767,
         [](TParaList &l) { int i = 0; l.SplitPara(nullptr, 1, false, i, 0, 2); i = 0; return l.SplitPara(nullptr, 1, false, i, 0, 2); }, 265},
        {"insert before beyond the paragraph limit", 1, INT_MAX, 32767,
         [](TParaList &l) { return l.InsertParaBefore(nullptr, 1, 1, "y"); }, 265},
        {"text size", INT_MAX, 5, 32767, [](TParaList &l) { return l.InsertText(nullptr, 1, 3, "abc", 1); }, 267},
        {"paragraph size", INT_MAX, INT_MAX, 3, [](TParaList &l) { return l.InsertText(nullptr, 1, 3, "abc", 1); }, 268},
        {"padding counts against the paragraph size", INT_MAX, INT_MAX, 5,
         [](TParaList &l) { return l.InsertText(nullptr, 1, 1, "x", 6); }, 268},
        {"huge position does not wrap around", INT_MAX, INT_MAX, 32767,
         [](TParaList &l) { return l.InsertText(nullptr, 1, 1, "x", 70000); }, 268},
        {"join too long", INT_MAX, INT_MAX, 6,
         [](TParaList &l) { int p = 1, c = 1; l.InsertParaText(nullptr, p, "abcd\r\nefg", 9, c); return l.JoinWithNext(nullptr, 1, 5); }, 266},
        {"region whose join is too long", INT_MAX, INT_MAX, 6,
         [](TParaList &l) { int p = 1, c = 1; l.InsertParaText(nullptr, p, "abcde\r\nx\r\nfghij", 15, c); return l.DeleteRegion(nullptr, 1, 5, 3, 2); }, 266},
        {"multi-line paste over the paragraph limit", 2, INT_MAX, 32767,
         [](TParaList &l) { int p = 1, c = 1; return l.InsertParaText(nullptr, p, "a\nb\nc\n", 6, c); }, 265},
        {"nonexistent paragraph does nothing", INT_MAX, INT_MAX, 32767,
         [](TParaList &l) { return l.InsertText(nullptr, 9, 1, "x", 1); }, 0},
    };
    // Each case gets its own list, so limits and edits from one case cannot leak into the next.
    for (const auto &c : cases) {
        TParaList l(nullptr, false, 8192);
        l.SetParaLimit(c.paraLimit);
        l.SetByteLimit(c.byteLimit);
        l.SetParaLengthLimit(c.lengthLimit);
        l.AppendPara("q", 1, false); // "q" and the empty last paragraph
        const std::string before = l.Text();
        const int code = c.op(l);
        EXPECT_EQ(code, c.expected) << c.name;
        // A refused step leaves nothing half done (the join cases edit first, then refuse).
        if ((c.expected == 267 || c.expected == 268) && std::string(c.name).find("join") == std::string::npos) {
            EXPECT_EQ(l.Text(), before) << c.name;
        }
        // Consistency is checked for every case, refused or not, including the join cases whose
        // text changed before the refusal.
        checkConsistent(l);
    }
}

TEST(ParaList, EnterAtColumnOneInsertsAnEmptyParagraphAbove)
{
    TParaList l(nullptr, false, 65535);
    load(l, {"hello"});
    int indent = 4;
    // With position 1 the whole of "hello" moves down and an empty paragraph stays above it; the
    // indent of 4 is not applied to it.
    ASSERT_EQ(l.SplitPara(nullptr, 1, true, indent, 8, 1), 0);
    EXPECT_EQ(paras(l), (std::vector<std::string>{"", "hello", ""}));
}

TEST(ParaList, SplitTrimsAndIndents)
{
    TParaList l(nullptr, false, 65535);
    load(l, {"ab   cd"});
    int indent = 10;
    // Splitting at 6, the "c", leaves "ab   ", which is trimmed to "ab". With 8 as the fifth
    // argument, 10 columns of indent become one tab and two blanks, and indent comes back as 3,
    // the length of that prefix.
    ASSERT_EQ(l.SplitPara(nullptr, 1, true, indent, 8, 6), 0);
    EXPECT_EQ(paras(l), (std::vector<std::string>{"ab", "\t  cd", ""}));
    EXPECT_EQ(indent, 3);
    int p, c;
    // A single undo reverses the split, the trim and the indent together.
    l.UndoGroup(nullptr, p, c);
    EXPECT_EQ(paras(l), (std::vector<std::string>{"ab   cd", ""}));
}

TEST(ParaList, PasteWithLineEndsIsOneGroup)
{
    TParaList l(nullptr, false, 8192);
    int p = 1, c = 1;
    // "\r\n" counts as one line end: "a" stays in the first paragraph, "b" forms the second, and p
    // and c come back at the end of the pasted text, (2, 2).
    ASSERT_EQ(l.InsertParaText(nullptr, p, "a\r\nb", 4, c), 0);
    EXPECT_EQ(paras(l), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p, 2);
    EXPECT_EQ(c, 2);
    TParaList m(nullptr, false, 65535);
    load(m, {"xy"});
    p = 1, c = 2;
    // "\n", "\r\r\n" and the final lone "\r" each end a line. The pieces are "1", "2", "3" and "".
    // Splitting "xy" at 2 then gives "x1", "2", "3", "y".
    ASSERT_EQ(m.InsertParaText(nullptr, p, "1\n2\r\r\n3\r", 8, c), 0);
    EXPECT_EQ(paras(m), (std::vector<std::string>{"x1", "2", "3", "y", ""}));
    EXPECT_EQ(m.ChangedLast(), INT_MAX);
    int up, uc;
    // Each paste is one undo group: one undo restores the text from before it, in either list.
    m.UndoGroup(nullptr, up, uc);
    EXPECT_EQ(paras(m), (std::vector<std::string>{"xy", ""}));
    l.UndoGroup(nullptr, up, uc);
    EXPECT_EQ(paras(l), (std::vector<std::string>{""}));
}

TEST(ParaList, JoinDecidesEmptinessByLengthAndKeepsMarkers)
{
    struct Case {
        const char *name;
        std::vector<std::string> text;
        int pos;
        std::vector<std::string> expected;
    };
    // Position 5 on "ab" (length 2) pads two blanks so "cd" starts at 5. A position inside the
    // text still joins at its end. An empty first paragraph joined at 1 simply disappears.
    const std::vector<Case> cases = {
        {"at the end", {"ab", "cd"}, 3, {"abcd", ""}},
        {"position beyond the end pads", {"ab", "cd"}, 5, {"ab  cd", ""}},
        {"position inside the text joins at the end", {"ab", "cd"}, 1, {"abcd", ""}},
        {"empty first paragraph joined at its start goes", {"", "cd"}, 1, {"cd", ""}},
        {"empty first paragraph pads up to the position", {"", "cd"}, 3, {"  cd", ""}},
    };
    for (const auto &c : cases) {
        TParaList l(nullptr, false, 65535);
    load(l, c.text);
        l.SetBookmark(3, 2, 2); // on "d"
        ASSERT_EQ(l.JoinWithNext(nullptr, 1, c.pos), 0) << c.name;
        EXPECT_EQ(paras(l), c.expected) << c.name;
        int mp, mc;
        ASSERT_TRUE(l.GetBookmark(3, mp, mc)) << c.name;
        EXPECT_EQ(mp, 1) << c.name;
        // mc is 1-based, hence the -1. The marker must still sit on 'd' whatever padding the join
        // added.
        EXPECT_EQ(l.FindPara(1)->Text()[mc - 1], 'd') << c.name;
        checkConsistent(l);
    }
}

TEST(ParaList, DeleteRegionFromTo)
{
    struct Case {
        const char *name;
        int fa, fp, ta, tp;
        std::vector<std::string> expected;
    };
    // Traces: 1,2 to 3,3 keeps "o" of "one" and "ee" from position 3 of "three", giving "oree".
    // Backwards endpoints give the same result. 1,6 pads "one" to five bytes before "wo" joins it.
    const std::vector<Case> cases = {
        {"whole paragraphs", 2, 1, 4, 1, {"one", "four", ""}},
        {"across paragraphs", 1, 2, 3, 3, {"oree", "four", ""}},
        {"given backwards", 3, 3, 1, 2, {"oree", "four", ""}},
        {"inside one paragraph", 2, 1, 2, 3, {"one", "o", "three", "four", ""}},
        {"from past the end", 1, 6, 2, 2, {"one  wo", "three", "four", ""}},
    };
    for (const auto &c : cases) {
        TParaList l(nullptr, false, 65535);
    load(l, {"one", "two", "three", "four"});
        ASSERT_EQ(l.DeleteRegion(nullptr, c.fa, c.fp, c.ta, c.tp), 0) << c.name;
        EXPECT_EQ(paras(l), c.expected) << c.name;
        checkConsistent(l);
        int p, q;
        // Whatever the case deleted, one undo group restores all four loaded paragraphs.
        l.UndoGroup(nullptr, p, q);
        EXPECT_EQ(paras(l), (std::vector<std::string>{"one", "two", "three", "four", ""})) << c.name;
        checkConsistent(l);
    }
}

TEST(ParaList, MarkersMoveAndClear)
{
    struct Case {
        const char *name;
        std::function<void(TParaList &)> op;
        int para, pos; // expected, 0 = cleared
    };
    // Marker 3 stands on the "w" of "two" (paragraph 2, position 2).
    const std::vector<Case> cases = {
        {"insert before it", [](TParaList &l) { l.InsertText(nullptr, 2, 2, "XX", 1); }, 2, 4},
        {"insert behind it", [](TParaList &l) { l.InsertText(nullptr, 2, 1, "X", 3); }, 2, 2},
        {"delete before it", [](TParaList &l) { l.DeleteText(nullptr, 2, 1, 1); }, 2, 1},
        {"delete it", [](TParaList &l) { l.DeleteText(nullptr, 2, 2, 1); }, 0, 0},
        {"delete its paragraph", [](TParaList &l) { l.DeletePara(nullptr, 2); }, 0, 0},
        {"delete the paragraph before", [](TParaList &l) { l.DeletePara(nullptr, 1); }, 1, 2},
        {"split before it", [](TParaList &l) { int i = 2; l.SplitPara(nullptr, 2, false, i, 0, 2); }, 3, 3},
        {"split behind it", [](TParaList &l) { int i = 0; l.SplitPara(nullptr, 2, false, i, 0, 3); }, 2, 2},
        {"join into the paragraph before", [](TParaList &l) { l.JoinWithNext(nullptr, 1, 4); }, 1, 5},
        {"paste lines above", [](TParaList &l) { int p = 1, c = 1; l.InsertParaText(nullptr, p, "a\nb\n", 4, c); }, 4, 2},
        {"region covering it", [](TParaList &l) { l.DeleteRegion(nullptr, 1, 2, 2, 3); }, 0, 0},
        {"region ending before it", [](TParaList &l) { l.DeleteRegion(nullptr, 1, 2, 2, 2); }, 1, 2},
    };
    // Worked cases: splitting at 2 with indent 2 puts "  wo" in paragraph 3, so "w" is at 3,3.
    // Joining at 4, the end of "one", makes "onetwo" with "w" at 1,5. Two pasted lines above push
    // the marker to paragraph 4.
    for (const auto &c : cases) {
        TParaList l(nullptr, false, 65535);
    load(l, {"one", "two", "three"});
        l.SetBookmark(3, 2, 2);
        l.SetBookmark(10, 1, 1); // ignored
        c.op(l);
        // The cleared cases expect 0,0, so when GetBookmark returns false it must leave these at 0
        // or set them to 0.
        int p = 0, q = 0;
        const bool set = l.GetBookmark(3, p, q);
        EXPECT_EQ(set, c.para != 0) << c.name;
        EXPECT_EQ(p, c.para) << c.name;
        EXPECT_EQ(q, c.pos) << c.name;
    }
}

TEST(ParaList, EditorsLearnHowPositionsMoved)
{
    Recorder a, b;
    // a is passed as the first constructor argument and also hears changes; b is added as a second
    // listener.
    TParaList l(&a, false, 8192);
    l.AddListener(&b);
    l.InsertText(&a, 1, 3, "abc", 1);
    ASSERT_EQ(b.changes.size(), 1u);
    EXPECT_FALSE(b.mine[0]);
    EXPECT_TRUE(a.mine[0]);
    EXPECT_EQ(b.changes[0].Type, TParaChange::TextInserted);
    EXPECT_EQ(b.changes[0].Count, 3);
    int para = 1, pos = 3;
    EXPECT_TRUE(AdjustPosition({TParaChange::TextDeleted, 1, 2, 2}, para, pos, false));
    EXPECT_EQ(pos, 2); // an editor position inside deleted text moves to the deletion point
    l.SetWordWrap(true);
    EXPECT_EQ(a.rewraps, 1);
    EXPECT_EQ(b.rewraps, 1);
    // Only a real change of setting notifies listeners, so rewraps stays at 1.
    l.SetWrapColumn(80); // unchanged
    EXPECT_EQ(a.rewraps, 1);
    // With a removed, b becomes the owner.
    l.RemoveListener(&a);
    EXPECT_EQ(l.Owner(), &b);
}

TEST(ParaList, WordWrapLinesAndColumns)
{
    TParaList l(nullptr, true, 8192);
    l.SetWrapColumn(5);
    l.AppendPara("aaaa bbbb cc", 12, false);
    l.AppendPara("d\te", 3, false);
    EXPECT_EQ(l.LineCount(), 6); // "aaaa " "bbbb " "cc" "d<TAB>" "e" ""
    int offset;
    EXPECT_EQ(l.LineToPara(2, offset), 1);
    EXPECT_EQ(offset, 5);
    EXPECT_EQ(l.LineToPara(4, offset), 2);
    EXPECT_EQ(l.LineLength(2), 5);
    EXPECT_EQ(l.LineWidth(4), 8);
    EXPECT_EQ(l.ColumnOfPosition(4, 3), 9);
    EXPECT_EQ(l.PositionOfColumn(4, 5), 2);
    int col;
    EXPECT_EQ(l.ParaToLine(1, 11, col), 3);
    EXPECT_EQ(col, 1);
    l.SetBookmarkAtLine(1, 2, 3);
    int mp, mc;
    ASSERT_TRUE(l.GetBookmark(1, mp, mc));
    EXPECT_EQ(mc, 8);
    // A column near the int limit on a continuation line is refused, not wrapped negative.
    EXPECT_FALSE(l.SetBookmarkAtLine(2, 2, 2147483647));
    EXPECT_FALSE(l.GetBookmark(2, mp, mc));
    // Without wrap each paragraph is one line, so 2 text paragraphs plus the empty one give 3.
    l.SetWordWrap(false);
    EXPECT_EQ(l.LineCount(), 3);
    checkConsistent(l);
}

// Random edits, each in its own group, against a stack of whole-text snapshots.
TEST(ParaListUndo, RandomEditsUndoAndRedoThroughSnapshots)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        // Even seeds wrap and odd seeds do not. The wrap column, from 1 to 12, also comes from the
        // seed.
        TParaList l(nullptr, seed % 2 == 0, 65535);
        l.SetWrapColumn(int(1 + rng() % 12));
        for (int i = 0; i < 4; ++i) {
            const std::string s = "para " + std::to_string(i) + " text";
            l.AppendPara(s.data(), int(s.size()), false);
        }
        // pick(n) returns 1..n, or 1 when n is below 1, so the modulus never divides by zero.
        auto pick = [&](int n) { return 1 + int(rng() % unsigned(std::max(n, 1))); };
        const char *bits[] = {"x", "yz ", "a\r\nb", "\n", "q-r s", "\tt", "uvw\r\n\r\nx"};
        std::vector<std::string> snaps{l.Text()};
        for (int step = 0; step < 50; ++step) {
            const int p = pick(l.ParaCount());
            const int len = l.ParaLength(p);
            // Each step is bracketed into one undo group, and EndGroup receives the grouping state
            // that BeginGroup returned.
            const bool prev = l.BeginGroup();
            const std::string bit = bits[rng() % 7];
            // Positions drawn up to len + 3 reach past the paragraph's end, so the padding paths
            // run as well.
            switch (rng() % 8) {
            case 0: l.InsertText(nullptr, p, int(bit.size()), bit.data(), pick(len + 3)); break;
            case 1: l.DeleteText(nullptr, p, pick(4), pick(len + 1)); break;
            case 2: l.ReplaceText(nullptr, p, int(bit.size()), bit.data(), pick(3), pick(len + 1)); break;
            case 3: { int pp = p, c = pick(len + 2); l.InsertParaText(nullptr, pp, bit.data(), int(bit.size()), c); break; }
            case 4: { int i = int(rng() % 5); l.SplitPara(nullptr, p, rng() % 2, i, int(rng() % 3), pick(len + 1)); break; }
            case 5: l.JoinWithNext(nullptr, p, pick(len + 3)); break;
            case 6: l.DeleteRegion(nullptr, p, pick(len + 1), std::min(p + int(rng() % 3), l.ParaCount()), pick(4)); break;
            default: l.DeletePara(nullptr, p); break;
            }
            l.EndGroup(prev);
            checkConsistent(l);
            // Only a step that changes the text adds a snapshot, so each snapshot after the first
            // should match one undo group.
            if (l.Text() != snaps.back())
                snaps.push_back(l.Text());
            else if (l.CanUndo()) {
                // A step that changed nothing visible may still have recorded a caret: undo it.
                int a, b;
                // Undoes only when the newest recorded group has the current group number, which
                // leaves older groups in place.
                if (l.UndoBuffer().LastUndoGroup() == l.UndoBuffer().GroupNumber())
                    l.UndoGroup(nullptr, a, b);
                ASSERT_EQ(l.Text(), snaps.back());
            }
        }
        // Undo back to each earlier text, then redo forward again.
        int para, pos;
        // snaps[0] is the text as loaded, so after this loop the list should report no
        // modification.
        for (size_t i = snaps.size() - 1; i > 0; --i) {
            ASSERT_TRUE(l.CanUndo()) << "seed " << seed << " at " << i;
            ASSERT_EQ(l.UndoGroup(nullptr, para, pos), 0);
            ASSERT_EQ(l.Text(), snaps[i - 1]) << "seed " << seed << " undo to " << i - 1;
            checkConsistent(l);
        }
        EXPECT_FALSE(l.Modified());
        for (size_t i = 1; i < snaps.size(); ++i) {
            ASSERT_TRUE(l.CanRedo());
            ASSERT_EQ(l.RedoGroup(nullptr, para, pos), 0);
            ASSERT_EQ(l.Text(), snaps[i]) << "seed " << seed << " redo to " << i;
            checkConsistent(l);
        }
        EXPECT_TRUE(l.Modified());
        // Drop everything mid-history: nodes held by records must be freed exactly once.
        for (int i = 0; i < 5 && l.CanUndo(); ++i)
            l.UndoGroup(nullptr, para, pos);
        // Three endings per seed: a fresh undo buffer, an edit that overwrites the redo records,
        // or leaving the whole history to the destructor.
        if (seed % 3 == 0)
            l.NewUndoBuffer(100);
        else if (seed % 3 == 1)
            l.InsertText(nullptr, 1, 1, "z", 1); // overwrites the redo records
    }
}

TEST(ParaListUndo, ModifiedFollowsSaveState)
{
    TParaList l(nullptr, false, 65535);
    load(l, {"abc"});
    l.InsertText(nullptr, 1, 1, "x", 1);
    l.DeleteText(nullptr, 2, 1, 1);
    l.SetModified(false); // saved
    int p, c;
    l.UndoGroup(nullptr, p, c);
    EXPECT_TRUE(l.Modified());
    l.RedoGroup(nullptr, p, c);
    EXPECT_TRUE(l.Modified());
    TParaList m(nullptr, false, 65535);
    load(m, {"abc"});
    m.InsertText(nullptr, 1, 1, "x", 1);
    // Undoing the only edit returns to the text as loaded, which counts as unmodified.
    m.UndoGroup(nullptr, p, c);
    EXPECT_FALSE(m.Modified());
}

TEST(ParaListUndo, SameUndoSizeKeepsHistory)
{
    TParaList l(nullptr, false, 8192);
    l.InsertText(nullptr, 1, 1, "x", 1);
    // Setting the size the buffer already has keeps the history. A different size starts an empty
    // buffer of that size.
    l.SetUndoBufferSize(8192);
    EXPECT_TRUE(l.CanUndo());
    l.SetUndoBufferSize(4096);
    EXPECT_FALSE(l.CanUndo());
    EXPECT_EQ(l.UndoBuffer().Size(), 4096);
}

TEST(ParaListUndo, DeletedParagraphsWithoutRoomAreFreed)
{
    TParaList l(nullptr, false, 0); // no history at all
    for (int i = 0; i < 5; ++i)
        l.AppendPara("abc", 3, false);
    // Deleting from 1,1 to the start of paragraph 5 removes four paragraphs, leaving the fifth
    // "abc" and the empty last one. With a zero-size buffer nothing is recorded.
    l.DeleteRegion(nullptr, 1, 1, 5, 1);
    EXPECT_EQ(l.ParaCount(), 2);
    EXPECT_FALSE(l.CanUndo());
}

} // namespace
