// The paragraph list's one-pass changes of a region (replace, change in place, reorder) against
// what the step-by-step edits (delete the region, insert the text) make of the same text: the same
// paragraphs, display lines, totals and markers; one undo step that gives the old text back while
// the undo buffer can hold it, and a dropped history when it cannot.
#include "engine/editerrors.h"
#include "engine/paralist.h"
#include "engine/parapool.h"
#include "tests/engine/paralist_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

namespace paralist_regions {

std::vector<std::string> paras(const TParaList &l)
{
    std::vector<std::string> out;
    for (const TParaNode *n = l.First(); n; n = n->Next)
        out.emplace_back(n->Text(), size_t(n->Length()));
    return out;
}

void load(TParaList &l, const std::vector<std::string> &text)
{
    for (const auto &p : text)
        l.AppendPara(p.data(), int(p.size()), false);
}

// Lines of words of varying length (some longer than the wrap column), count of them.
std::vector<std::string> words(int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string s;
        for (int w = 0; w < i % 7; ++w)
            s += std::string(size_t(1 + (i + w) % 9), char('a' + (i + w) % 26)) + (w % 3 == 2 ? "-" : " ");
        out.push_back(s);
    }
    return out;
}

// The numbers 0..count-1 in a fixed shuffled order (xorshift from `seed`), as a sort's order.
std::vector<uint32_t> shuffledOrder(size_t count, uint32_t seed)
{
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    for (size_t i = order.size(); i > 1; --i) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        std::swap(order[i - 1], order[seed % i]);
    }
    return order;
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i)
        s += (i ? "\r\n" : "") + lines[i];
    return s;
}

struct Region {
    int FromPara, FromPos, ToPara, ToPos;
};

// Sets markers 0..5 around and inside the region.
void setMarkers(TParaList &l, const Region &r)
{
    l.SetBookmark(0, 1, 1);
    l.SetBookmark(1, r.FromPara, r.FromPos);
    l.SetBookmark(2, r.FromPara, std::max(1, r.FromPos - 1));
    l.SetBookmark(3, r.ToPara, r.ToPos);
    l.SetBookmark(4, std::min(l.ParaCount(), r.ToPara + 1), 2);
    l.SetBookmark(5, (r.FromPara + r.ToPara) / 2, 1);
}

// What the step-by-step edits make: the region deleted, then the text inserted where it was.
void stepByStep(TParaList &l, const Region &r, const std::string &text)
{
    const TUndoGroup group(l);
    ASSERT_EQ(l.DeleteRegion(nullptr, r.FromPara, r.FromPos, r.ToPara, r.ToPos), ecOK);
    int para = r.FromPara, pos = r.FromPos;
    ASSERT_EQ(l.InsertParaText(nullptr, para, text.data(), int(text.size()), pos), ecOK);
}

void expectSame(TParaList &bulk, TParaList &steps)
{
    EXPECT_EQ(paras(bulk), paras(steps));
    EXPECT_EQ(bulk.ParaCount(), steps.ParaCount());
    EXPECT_EQ(bulk.LineCount(), steps.LineCount());
    EXPECT_EQ(bulk.ByteCount(), steps.ByteCount());
    for (int m = 0; m < TParaList::MarkerCount; ++m) {
        int p1 = 0, q1 = 0, p2 = 0, q2 = 0;
        EXPECT_EQ(bulk.GetBookmark(m, p1, q1), steps.GetBookmark(m, p2, q2)) << "marker " << m;
        EXPECT_EQ(p1, p2) << "marker " << m;
        EXPECT_EQ(q1, q2) << "marker " << m;
    }
    edtest::CheckListInvariants(bulk);
}

struct ReplaceCase {
    const char *name;
    int paragraphs;
    Region region;
    std::string text;
};

class ParaListRegionReplace : public ::testing::TestWithParam<std::tuple<ReplaceCase, bool>> {};

TEST_P(ParaListRegionReplace, AsTheStepsMakeItAndUndoneInOneStep)
{
    const auto &[c, wrap] = GetParam();
    const std::vector<std::string> text = words(c.paragraphs);
    TParaList bulk(nullptr, wrap, 65535), steps(nullptr, wrap, 65535);
    for (TParaList *l : {&bulk, &steps}) {
        l->SetWrapColumn(12);
        load(*l, text);
        setMarkers(*l, c.region);
    }
    // The last paragraph without a line end: the loaded text's empty one goes.
    const std::vector<std::string> before = paras(bulk);
    stepByStep(steps, c.region, c.text);
    int endPara = 0, endPos = 0;
    ASSERT_EQ(bulk.ReplaceRegion(nullptr, c.region.FromPara, c.region.FromPos, c.region.ToPara, c.region.ToPos,
                                 c.text.data(), int(c.text.size()), endPara, endPos),
              ecOK);
    expectSame(bulk, steps);
    EXPECT_TRUE(bulk.Modified());

    // The end of the new text: what followed the region follows it.
    const std::vector<std::string> after = paras(bulk);
    const std::string &tail = before[size_t(c.region.ToPara - 1)];
    EXPECT_EQ(after[size_t(endPara - 1)].substr(size_t(endPos - 1)), tail.substr(std::min(tail.size(), size_t(c.region.ToPos - 1))));

    // A record for each paragraph that went and each that came, and the caret before and after.
    const int gone = c.region.ToPara - c.region.FromPara + 1;
    const int came = int(after.size()) - int(before.size()) + gone;
    if ((gone + came) * (TUndoNode::HeaderSize + 8) + 2 * TUndoNode::HeaderSize <= bulk.UndoBuffer().Size()) {
        int para = 0, pos = 0;
        ASSERT_TRUE(bulk.CanUndo());
        ASSERT_EQ(bulk.UndoGroup(nullptr, para, pos), ecOK);
        EXPECT_EQ(paras(bulk), before);
        EXPECT_FALSE(bulk.CanUndo()) << "one step";
        EXPECT_FALSE(bulk.Modified());
        EXPECT_EQ(para, c.region.FromPara);
        EXPECT_EQ(pos, c.region.FromPos);
        edtest::CheckListInvariants(bulk);
        ASSERT_EQ(bulk.RedoGroup(nullptr, para, pos), ecOK);
        EXPECT_EQ(paras(bulk), after);
        EXPECT_EQ(para, endPara);
        EXPECT_EQ(pos, endPos);
        edtest::CheckListInvariants(bulk);
    } else {
        EXPECT_FALSE(bulk.CanUndo()) << "the history goes, as records too many for the buffer make it go";
    }
}

const ReplaceCase replaceCases[] = {
    {"WholeParagraphs", 40, {3, 1, 9, 1}, "x\r\ny"},
    {"MidToMid", 40, {3, 4, 9, 3}, "one\r\ntwo\r\nthree"},
    {"MidToMidNoBreak", 40, {3, 2, 3, 5}, "plain"},
    {"JoinsByEmptyText", 40, {3, 2, 9, 3}, ""},
    {"TextEndingInLineEnd", 40, {3, 2, 9, 3}, "a\r\nb\r\n"},
    {"LoneCrEndsText", 40, {5, 1, 6, 2}, "a\r"},
    {"CrInsideKept", 40, {5, 1, 6, 2}, "a\rb\r\nc"},
    {"BlanksEndingFirstLineGo", 40, {5, 3, 6, 2}, "ab   \r\ncd  "},
    {"AllBlankFirstLineTakesHeadBlanks", 40, {2, 3, 4, 1}, "   \r\nx"},
    {"LongWrappedLines", 40, {1, 1, 40, 1}, std::string(100, 'w') + "\r\n" + std::string(50, ' ') + "z"},
    {"WholeTextWithoutLineEnd", 40, {1, 1, 41, 1}, "only\r\nthis"},
    {"AcrossChunks", 3000, {700, 3, 2500, 2}, joined(words(1800))},
    {"GrowsByChunks", 1500, {1, 1, 1501, 1}, joined(words(4000))},
    {"ShrinksChunks", 3000, {2, 1, 2999, 1}, "a\r\nb"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParaListRegionReplace,
                         ::testing::Combine(::testing::ValuesIn(replaceCases), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Wrapped" : "");
                         });

TEST(ParaListRegion, RefusalsChangeNothing)
{
    struct Case {
        const char *name;
        int paraLimit, byteLimit, lengthLimit;
        std::string text;
        int code;
    };
    const Case cases[] = {
        {"TooManyParagraphs", 11, INT_MAX, MaxParaLength, "a\r\nb\r\nc\r\nd", ecTooManyParas},
        {"TextTooLarge", INT_MAX, 60, MaxParaLength, std::string(70, 'x'), ecTextTooLarge},
        {"ParagraphTooLong", INT_MAX, INT_MAX, 20, "a\r\n" + std::string(21, 'x') + "\r\nb", ecParaTooLarge},
        {"JoinedTooLong", INT_MAX, INT_MAX, 20, std::string(18, 'x'), ecParaTooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TParaList l(nullptr, true, 8192);
        load(l, {"abcdef", "ghijkl", "mnopqr", "stuvwx", "yz", "", "", "", "", ""});
        l.SetParaLimit(c.paraLimit);
        l.SetByteLimit(c.byteLimit);
        l.SetParaLengthLimit(c.lengthLimit);
        const std::vector<std::string> before = paras(l);
        int endPara = 0, endPos = 0;
        EXPECT_EQ(l.ReplaceRegion(nullptr, 2, 3, 3, 2, c.text.data(), int(c.text.size()), endPara, endPos), c.code);
        EXPECT_EQ(paras(l), before);
        EXPECT_FALSE(l.Modified());
        EXPECT_FALSE(l.CanUndo());
    }
}

// The panes hear of one change that moves their places as the steps would have.
TEST(ParaListRegion, OneChangeMovesPlacesBehindTheRegion)
{
    struct Case {
        int para, pos, wantPara, wantPos;
    };
    const Case cases[] = {
        {1, 5, 1, 5},  // before
        {2, 2, 2, 2},  // just before the start
        {2, 3, 3, 3},  // at the start: behind the new text
        {3, 1, 3, 3},  // inside
        {4, 2, 3, 3},  // at the end: what followed stays behind the new text
        {4, 5, 3, 6},  // behind, same paragraph
        {6, 2, 5, 2},  // a later paragraph: one paragraph fewer
    };
    for (const Case &c : cases) {
        TParaList l(nullptr, false, 8192);
        load(l, {"abcdef", "ghijkl", "mnopqr", "stuvwx", "yz", "zz"});
        struct Listener : TParaListListener {
            std::vector<TParaChange> changes;
            void ParaListChanged(const TParaChange &ch, bool) override { changes.push_back(ch); }
            void ParaListRewrapped() override {}
        } listener;
        l.AddListener(&listener);
        int endPara = 0, endPos = 0;
        ASSERT_EQ(l.ReplaceRegion(nullptr, 2, 3, 4, 2, "12\r\n34", 6, endPara, endPos), ecOK);
        ASSERT_EQ(listener.changes.size(), 1u);
        EXPECT_EQ(endPara, 3);
        EXPECT_EQ(endPos, 3);
        int para = c.para, pos = c.pos;
        EXPECT_TRUE(AdjustPosition(listener.changes[0], para, pos, false));
        EXPECT_EQ(para, c.wantPara) << c.para << "," << c.pos;
        EXPECT_EQ(pos, c.wantPos) << c.para << "," << c.pos;
        l.RemoveListener(&listener);
    }
}

class ParaListRegionTransform : public ::testing::TestWithParam<std::tuple<int, bool>> {};

// Upper case in place over a region: only its bytes change, nothing moves, one undo step while
// the old bytes fit the undo buffer.
TEST_P(ParaListRegionTransform, ChangesTheBytesWhereTheyAre)
{
    // Plain names, not a structured binding: the map below captures one (clang before 16 cannot).
    const int undoSize = std::get<0>(GetParam());
    const bool keepsLines = std::get<1>(GetParam());
    TParaList l(nullptr, true, undoSize);
    l.SetWrapColumn(12);
    load(l, words(30));
    l.SetBookmark(1, 10, 3);
    const std::vector<std::string> before = paras(l);
    const Region r{4, 3, 20, 2};
    int calls = 0;
    // Without keepsLines the map may change where lines break: here blanks become hyphens.
    const auto map = [&](char *s, int n, bool first) {
        EXPECT_EQ(first, calls++ == 0);
        for (int i = 0; i < n; ++i)
            s[i] = s[i] >= 'a' && s[i] <= 'z' ? char(s[i] - 32) : keepsLines || s[i] != ' ' ? s[i] : '-';
    };
    ASSERT_FALSE(l.Modified());
    ASSERT_EQ(l.TransformRegion(nullptr, r.FromPara, r.FromPos, r.ToPara, r.ToPos, map, keepsLines), ecOK);
    EXPECT_TRUE(l.Modified()) << "bytes changed in place";
    std::vector<std::string> want = before;
    for (int p = r.FromPara; p <= r.ToPara; ++p) {
        std::string &s = want[size_t(p - 1)];
        const size_t a = p == r.FromPara ? size_t(r.FromPos - 1) : 0;
        const size_t b = p == r.ToPara ? std::min(s.size(), size_t(r.ToPos - 1)) : s.size();
        for (size_t i = a; i < b; ++i)
            s[i] = s[i] >= 'a' && s[i] <= 'z' ? char(s[i] - 32) : keepsLines || s[i] != ' ' ? s[i] : '-';
    }
    EXPECT_EQ(paras(l), want);
    edtest::CheckListInvariants(l);
    int para = 0, pos = 0;
    EXPECT_TRUE(l.GetBookmark(1, para, pos)) << "nothing moved: the marker stays";
    EXPECT_EQ(para, 10);
    EXPECT_EQ(pos, 3);
    if (undoSize < 1000) {
        EXPECT_FALSE(l.CanUndo()) << "the old bytes could not fit";
        return;
    }
    ASSERT_EQ(l.UndoGroup(nullptr, para, pos), ecOK);
    EXPECT_EQ(paras(l), before);
    EXPECT_FALSE(l.CanUndo());
    EXPECT_FALSE(l.Modified()) << "undone to the text as loaded";
    edtest::CheckListInvariants(l);
    ASSERT_EQ(l.RedoGroup(nullptr, para, pos), ecOK);
    EXPECT_EQ(paras(l), want);
    EXPECT_TRUE(l.Modified());
    edtest::CheckListInvariants(l);
}

// A change in place that finds nothing to change (upper case of a text in upper case already, or
// of a region of the last paragraph's end only) leaves the text unmodified and adds no undo step;
// one that changes the last byte of the region alone makes it modified.
TEST(ParaListRegion, TransformModifiesTheTextOnlyWhenAByteChanges)
{
    struct Case {
        const char *name;
        std::vector<std::string> text;
        Region region;
        bool modified;
    };
    const Case cases[] = {
        {"nothing to change", {"ABC DEF", "GHI"}, {1, 1, 2, 4}, false},
        {"only the region's last byte changes", {"ABC DEF", "GHi"}, {1, 1, 2, 4}, true},
        {"only the first paragraph's last byte changes", {"ABC DEf", "GHI"}, {1, 1, 2, 4}, true},
        {"a letter behind the region", {"ABC DEF", "GHi"}, {1, 1, 2, 3}, false},
        {"an empty region", {"abc"}, {1, 2, 1, 2}, false},
    };
    const auto upper = [](char *s, int n, bool) {
        for (int i = 0; i < n; ++i)
            s[i] = s[i] >= 'a' && s[i] <= 'z' ? char(s[i] - 32) : s[i];
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TParaList l(nullptr, true, 65535);
        load(l, c.text);
        ASSERT_FALSE(l.Modified());
        ASSERT_EQ(l.TransformRegion(nullptr, c.region.FromPara, c.region.FromPos, c.region.ToPara, c.region.ToPos,
                                    upper, true),
                  ecOK);
        EXPECT_EQ(l.Modified(), c.modified);
        EXPECT_EQ(l.CanUndo(), c.modified);
    }
}

INSTANTIATE_TEST_SUITE_P(UndoSizes, ParaListRegionTransform,
                         ::testing::Combine(::testing::Values(100, 65535), ::testing::Bool()));

class ParaListRegionReorder : public ::testing::TestWithParam<int> {};

// Paragraphs put in a new order move as they are; undone in one step while the undo buffer can
// hold the change.
TEST_P(ParaListRegionReorder, MovesTheParagraphs)
{
    const int count = GetParam();
    TParaList l(nullptr, true, 65535);
    l.SetWrapColumn(12);
    load(l, words(count + 10));
    const std::vector<std::string> before = paras(l);
    std::vector<uint32_t> order(static_cast<size_t>(count), 0u);
    std::iota(order.rbegin(), order.rend(), 0u); // reversed
    std::rotate(order.begin(), order.begin() + 1, order.end());
    ASSERT_EQ(l.ReorderRegion(nullptr, 5, 4 + count, order), ecOK);
    std::vector<std::string> want = before;
    for (int i = 0; i < count; ++i)
        want[size_t(4 + i)] = before[size_t(4 + order[size_t(i)])];
    EXPECT_EQ(paras(l), want);
    EXPECT_TRUE(l.Modified());
    edtest::CheckListInvariants(l);
    const bool fits = 2 * count * (TUndoNode::HeaderSize + 8) + 2 * TUndoNode::HeaderSize <= l.UndoBuffer().Size();
    EXPECT_EQ(l.CanUndo(), fits);
    if (fits) {
        int para = 0, pos = 0;
        ASSERT_EQ(l.UndoGroup(nullptr, para, pos), ecOK);
        EXPECT_EQ(paras(l), before);
        edtest::CheckListInvariants(l);
    }
    // Not a permutation: nothing happens.
    const std::vector<std::string> now = paras(l);
    EXPECT_EQ(l.ReorderRegion(nullptr, 5, 7, {0, 0, 1}), ecOK);
    EXPECT_EQ(paras(l), now);
}

INSTANTIATE_TEST_SUITE_P(Counts, ParaListRegionReorder, ::testing::Values(3, 40, 5000));

// A reorder leaves the paragraphs in memory in their new order, so that reading the text in order
// afterwards walks memory forwards as on a freshly loaded text: with an undo buffer that holds the
// change (made anew by a replace; one undo gives the text back byte for byte) and with one that
// cannot (made anew from the old paragraphs' memory as they go; the history goes). Word wrap on;
// markers before and after the region keep their text, those inside go, as for any replace.
class ParaListReorderPlacement : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ParaListReorderPlacement, NewOrderFollowsMemory)
{
    const auto [count, undoSize] = GetParam();
    TParaList l(nullptr, true, undoSize);
    l.SetWrapColumn(12);
    std::vector<std::string> text = words(count + 4);
    for (size_t i = 0; i < text.size(); i += 5)
        text[i] += std::string(40 + i % 300, char('k' + i % 7)); // wrapped over several display lines
    load(l, text);
    const std::string before = l.Text();
    const std::vector<std::string> beforeParas = paras(l);
    l.SetBookmark(1, 2, 3);             // before the region
    l.SetBookmark(2, 10, 2);            // inside
    l.SetBookmark(3, count + 3, 1);     // after
    l.SetModified(false);
    const std::vector<uint32_t> order = shuffledOrder(static_cast<size_t>(count), 88172645u);
    ASSERT_EQ(l.ReorderRegion(nullptr, 3, count + 2, order), ecOK);
    std::vector<std::string> want = beforeParas;
    for (int i = 0; i < count; ++i)
        want[size_t(2 + i)] = beforeParas[size_t(2 + order[size_t(i)])];
    EXPECT_EQ(paras(l), want);
    edtest::CheckListInvariants(l);
    EXPECT_TRUE(l.Modified());
    int para = 0, pos = 0;
    EXPECT_TRUE(l.GetBookmark(1, para, pos) && para == 2 && pos == 3);
    EXPECT_FALSE(l.GetBookmark(2, para, pos));
    EXPECT_TRUE(l.GetBookmark(3, para, pos) && para == count + 3 && pos == 1);
    // Each node lies behind the one before it, but where a stretch of memory ends.
    int backwards = 0;
    const TParaNode *n = l.FindPara(3);
    for (int i = 1; i < count; ++i, n = n->Next)
        backwards += n->Next < n ? 1 : 0;
    // A relink leaves about half of them pointing backwards. A short list's first blocks are
    // small, and the leftovers of stretches serve later nodes of their size: a few more ends.
    EXPECT_LE(backwards, count / 100 + 8) << "of " << count << " nodes";
    const bool fits = 2 * count * (TUndoNode::HeaderSize + 8) + 2 * TUndoNode::HeaderSize <= undoSize;
    ASSERT_EQ(l.CanUndo(), fits);
    if (!fits)
        return;
    ASSERT_EQ(l.UndoGroup(nullptr, para, pos), ecOK);
    EXPECT_EQ(l.Text(), before);
    EXPECT_FALSE(l.Modified());
    EXPECT_TRUE(l.GetBookmark(1, para, pos) && para == 2 && pos == 3);
    EXPECT_TRUE(l.GetBookmark(3, para, pos) && para == count + 3 && pos == 1);
    edtest::CheckListInvariants(l);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ParaListReorderPlacement,
                         ::testing::Values(std::make_tuple(300, 65535), std::make_tuple(300, 100),
                                           std::make_tuple(20000, 100), std::make_tuple(20000, 65535)));

// A sort of a whole loaded text, too large for the undo buffer, places its paragraphs and its new
// index in the memory the old ones leave: it takes no block beyond the loaded text's, even when
// the load left little room in its last one (a fiftieth of the paragraphs that fill it; the
// index alone takes about a tenth of this text's memory).
TEST(ParaListReorderMemory, TakesNoBlockBeyondTheLoadedText)
{
    const std::vector<std::string> text = words(60000);
    size_t filling = 0;
    {
        TParaList probe(nullptr, true, 100);
        size_t mapped = TParaPool::MappedBytes();
        for (size_t i = 0; i < text.size(); ++i) {
            probe.AppendPara(text[i].data(), int(text[i].size()), false);
            if (TParaPool::MappedBytes() != mapped)
                filling = i;
            mapped = TParaPool::MappedBytes();
        }
    }
    ASSERT_GT(filling, size_t(10000)) << "the text takes blocks of the system's";
    TParaList l(nullptr, true, 100);
    load(l, std::vector<std::string>(text.begin(), text.begin() + std::ptrdiff_t(filling - filling / 50)));
    const std::vector<std::string> before = paras(l);
    const std::vector<uint32_t> order = shuffledOrder(size_t(l.ParaCount()), 2463534242u);
    const size_t mapped = TParaPool::MappedBytes();
    ASSERT_EQ(l.ReorderRegion(nullptr, 1, l.ParaCount(), order), ecOK);
    EXPECT_EQ(TParaPool::MappedBytes(), mapped);
    std::vector<std::string> want(before.size());
    for (size_t i = 0; i < order.size(); ++i)
        want[i] = before[order[i]];
    EXPECT_EQ(paras(l), want);
    edtest::CheckListInvariants(l);
}

} // namespace paralist_regions
