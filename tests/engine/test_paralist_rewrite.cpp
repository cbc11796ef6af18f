// The paragraph list's rewrite of whole paragraphs against a replace of the same region by the
// rewritten text joined: the same paragraphs, display lines, totals, markers, end of the new text
// and change heard by the panes; one undo step back to the old text byte for byte while the undo
// buffer holds the change, the history gone when it cannot; refusals that change nothing; and,
// without a record, the old paragraphs' memory taken by the new ones instead of fresh memory.
#include "engine/editerrors.h"
#include "engine/paralist.h"
#include "tests/engine/paralist_checks.h"

#include <gtest/gtest.h>

#include "tests/common/asan.h"
#if ZOR_TEST_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <climits>
#include <tuple>
#include <functional>
#include <string>
#include <vector>

namespace paralist_rewrite {

std::vector<std::string> paras(const TParaList &l)
{
    std::vector<std::string> out;
    for (const TParaNode *n = l.First(); n; n = n->Next)
        out.emplace_back(n->Text(), size_t(n->Length()));
    return out;
}

// count paragraphs of words, some longer than the wrap column, some empty, some with TABs.
void load(TParaList &l, int count)
{
    for (int i = 0; i < count; ++i) {
        std::string s;
        for (int w = 0; w < i % 9; ++w)
            s += std::string(size_t(1 + (i + w) % 11), char('a' + (i + w) % 26)) + (w % 4 == 3 ? "\t" : " ");
        l.AppendPara(s.data(), int(s.size()), false);
    }
}

// A rewrite given as what it makes of each paragraph (several paragraphs: CR LF between them) and
// of the end; state for those that carry text from one paragraph to the next.
struct Rewrite final : TParaList::TParaRewrite {
    std::function<std::string(const std::string &para, bool last, std::string &held)> Each;
    std::function<std::string(std::string &held)> Finish;
    std::string Held; // each pass starts afresh
    std::function<void()> Watch; // called with each paragraph read
    void Begin() override { Held.clear(); }
    void Para(const char *text, int length, bool last, TParaList::TParaSink &out) override
    {
        if (Watch)
            Watch();
        write(Each(std::string(text, size_t(length)), last, Held), out);
    }
    void End(TParaList::TParaSink &out) override
    {
        if (Finish)
            write(Finish(Held), out);
    }
    // The paragraphs of a piece of text: none for a piece without characters, else split at CR LF.
    static void write(const std::string &piece, TParaList::TParaSink &out)
    {
        if (piece.empty())
            return;
        for (size_t from = 0;;) {
            const size_t end = piece.find("\r\n", from);
            out.Para(piece.data() + from, int((end == std::string::npos ? piece.size() : end) - from));
            if (end == std::string::npos)
                return;
            from = end + 2;
        }
    }
    // What the rewrite makes of the paragraphs, joined by CR LF, for ReplaceRegion.
    std::string Joined(const std::vector<std::string> &old)
    {
        struct Collect : TParaList::TParaSink {
            std::string Text;
            bool Any = false;
            void Para(const char *text, int length) override
            {
                Text += (Any ? "\r\n" : "") + std::string(text, size_t(length));
                Any = true;
            }
        } all;
        Begin();
        for (size_t i = 0; i < old.size(); ++i)
            Para(old[i].data(), int(old[i].size()), i + 1 == old.size(), all);
        End(all);
        return all.Text;
    }
};

Rewrite indent()
{
    Rewrite r;
    r.Each = [](const std::string &p, bool, std::string &) { return "        " + p + (p.empty() ? " " : ""); };
    return r;
}
Rewrite shorten()
{
    Rewrite r;
    r.Each = [](const std::string &p, bool, std::string &) { return p.size() > 3 ? p.substr(3) : "x"; };
    return r;
}
Rewrite split()
{
    Rewrite r;
    r.Each = [](const std::string &p, bool, std::string &) { return "<" + p + ">\r\n[" + p + "]"; };
    return r;
}
// Every five paragraphs, and what is left at the end, become one: a new paragraph takes several
// calls (and, at the end, the finish).
Rewrite joinFives()
{
    Rewrite r;
    r.Each = [](const std::string &p, bool, std::string &held) {
        held += p + "|";
        if (std::count(held.begin(), held.end(), '|') < 5)
            return std::string();
        std::string out;
        out.swap(held);
        return out;
    };
    r.Finish = [](std::string &held) { return held; };
    return r;
}
Rewrite nothing()
{
    Rewrite r;
    r.Each = [](const std::string &, bool, std::string &) { return std::string(); };
    return r;
}

struct Case {
    const char *name;
    int paragraphs, from, to;
    Rewrite (*make)();
};

const Case cases[] = {
    {"IndentOne", 30, 7, 7, indent},
    {"IndentMiddle", 30, 4, 20, indent},
    {"IndentWholeText", 40, 1, 40, indent},
    {"ShortenAcrossChunks", 3000, 300, 2700, shorten},
    {"SplitEachInTwo", 60, 2, 59, split},
    {"JoinFivesWithARest", 63, 1, 62, joinFives},
    {"JoinFivesOverManyStages", 20000, 3, 19990, joinFives},
    {"IndentOverManyStages", 20000, 1, 20000, indent},
    {"NothingLeavesOneEmptyParagraph", 30, 5, 9, nothing},
    {"NothingOfTheWholeText", 30, 1, 30, nothing},
};

class ParaListRewrite : public ::testing::TestWithParam<std::tuple<Case, bool, int>> {};

TEST_P(ParaListRewrite, AsTheReplaceByItsTextAndUndoneInOneStep)
{
    const auto &[c, wrap, undoSize] = GetParam();
    TParaList bulk(nullptr, wrap, undoSize), reference(nullptr, wrap, 65535);
    struct Listener : TParaListListener {
        std::vector<TParaChange> changes;
        void ParaListChanged(const TParaChange &ch, bool) override { changes.push_back(ch); }
        void ParaListRewrapped() override {}
    } heardBulk, heardReference;
    for (TParaList *l : {&bulk, &reference}) {
        l->SetWrapColumn(12);
        load(*l, c.paragraphs);
        l->SetBookmark(0, 1, 1);
        l->SetBookmark(1, c.from, 1);
        l->SetBookmark(2, c.to, 2);
        l->SetBookmark(3, std::min(l->ParaCount(), c.to + 1), 2);
        l->SetBookmark(4, (c.from + c.to) / 2, 1);
    }
    bulk.AddListener(&heardBulk);
    reference.AddListener(&heardReference);
    const std::vector<std::string> before = paras(bulk);
    Rewrite rewrite = c.make();
    const std::string text = rewrite.Joined(std::vector<std::string>(before.begin() + (c.from - 1), before.begin() + c.to));
    int endPara = 0, endPos = 0, refEndPara = 0, refEndPos = 0;
    ASSERT_EQ(reference.ReplaceRegion(nullptr, c.from, 1, c.to, int(before[size_t(c.to - 1)].size()) + 1, text.data(),
                                      int(text.size()), refEndPara, refEndPos),
              ecOK);
    ASSERT_EQ(bulk.RewriteRegion(nullptr, c.from, c.to, rewrite, endPara, endPos), ecOK);

    EXPECT_EQ(paras(bulk), paras(reference));
    EXPECT_EQ(bulk.ParaCount(), reference.ParaCount());
    EXPECT_EQ(bulk.LineCount(), reference.LineCount());
    EXPECT_EQ(bulk.ByteCount(), reference.ByteCount());
    EXPECT_EQ(endPara, refEndPara);
    EXPECT_EQ(endPos, refEndPos);
    for (int m = 0; m < 5; ++m) {
        int p1 = 0, q1 = 0, p2 = 0, q2 = 0;
        EXPECT_EQ(bulk.GetBookmark(m, p1, q1), reference.GetBookmark(m, p2, q2)) << "marker " << m;
        EXPECT_EQ(p1, p2) << "marker " << m;
        EXPECT_EQ(q1, q2) << "marker " << m;
    }
    ASSERT_EQ(heardBulk.changes.size(), 1u) << "the panes hear of one change";
    ASSERT_EQ(heardReference.changes.size(), 1u);
    const TParaChange &h = heardBulk.changes[0], &r = heardReference.changes[0];
    EXPECT_EQ(std::tie(h.Type, h.Para, h.Pos, h.EndPara, h.EndPos, h.NewEndPara, h.NewEndPos),
              std::tie(r.Type, r.Para, r.Pos, r.EndPara, r.EndPos, r.NewEndPara, r.NewEndPos));
    EXPECT_TRUE(bulk.Modified());
    edtest::CheckListInvariants(bulk);

    // A loaded list ends with an empty paragraph.
    const long long oldCount = c.to - c.from + 1;
    const long long newCount = bulk.ParaCount() - (c.paragraphs + 1) + oldCount;
    const long long records = (newCount + oldCount) * (TUndoNode::HeaderSize + 8) + 2 * TUndoNode::HeaderSize;
    if (records > undoSize) {
        EXPECT_FALSE(bulk.CanUndo()) << "the change could not fit the undo buffer";
        return;
    }
    const std::vector<std::string> after = paras(bulk);
    int para = 0, pos = 0;
    ASSERT_EQ(bulk.UndoGroup(nullptr, para, pos), ecOK);
    EXPECT_EQ(paras(bulk), before) << "one undo gives the old text back";
    EXPECT_FALSE(bulk.CanUndo());
    EXPECT_FALSE(bulk.Modified());
    edtest::CheckListInvariants(bulk);
    ASSERT_EQ(bulk.RedoGroup(nullptr, para, pos), ecOK);
    EXPECT_EQ(paras(bulk), after);
    edtest::CheckListInvariants(bulk);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParaListRewrite,
                         ::testing::Combine(::testing::ValuesIn(cases), ::testing::Bool(), ::testing::Values(0, 65535)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Wrapped" : "") +
                                    (std::get<2>(info.param) ? "Recorded" : "Unrecorded");
                         });

TEST(ParaListRewriteRegion, RefusalsChangeNothing)
{
    struct Case {
        const char *name;
        int paraLimit, byteLimit, lengthLimit;
        Rewrite (*make)();
        int code;
    };
    const Case cases[] = {
        {"TooManyParagraphs", 12, INT_MAX, MaxParaLength, split, ecTooManyParas},
        {"TextTooLarge", INT_MAX, 120, MaxParaLength, indent, ecTextTooLarge},
        {"ParagraphTooLong", INT_MAX, INT_MAX, 20, joinFives, ecParaTooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TParaList l(nullptr, true, 8192);
        load(l, 10);
        l.SetParaLimit(c.paraLimit);
        l.SetByteLimit(c.byteLimit);
        l.SetParaLengthLimit(c.lengthLimit);
        const std::vector<std::string> before = paras(l);
        Rewrite rewrite = c.make();
        int endPara = 0, endPos = 0;
        EXPECT_EQ(l.RewriteRegion(nullptr, 2, 9, rewrite, endPara, endPos), c.code);
        EXPECT_EQ(paras(l), before);
        EXPECT_FALSE(l.Modified());
        EXPECT_FALSE(l.CanUndo());
        edtest::CheckListInvariants(l);
    }
}

// Memory in use: the heap's (as the allocator counts it) and the pools' large blocks.
size_t memoryInUse()
{
#if ZOR_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes() + TParaPool::MappedBytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + TParaPool::MappedBytes();
#endif
}

// Without an undo record the old paragraphs' memory goes back as they are read, and the new ones
// are made in it, with no copy of the whole new text waiting: at its peak (read with each
// paragraph) the rewrite holds little more than the text, not a second text.
TEST(ParaListRewriteRegion, NewParagraphsTakeTheOldOnesMemory)
{
    struct Case {
        const char *name;
        Rewrite (*make)();
    };
    const Case cases[] = {{"ALittleLonger", indent}, {"Shorter", shorten}, {"FewerLonger", joinFives}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t empty = memoryInUse();
        TParaList l(nullptr, true, 0);
        load(l, 60000);
        const size_t text = memoryInUse() - empty;
        Rewrite rewrite = c.make();
        size_t peak = 0;
        rewrite.Watch = [&peak] { peak = std::max(peak, memoryInUse()); };
        int endPara = 0, endPos = 0;
        ASSERT_EQ(l.RewriteRegion(nullptr, 1, l.ParaCount(), rewrite, endPara, endPos), ecOK);
        peak = std::max(peak, memoryInUse());
        EXPECT_LT(peak - empty, text + text / 3) << "the text took " << text;
        edtest::CheckListInvariants(l);
    }
}

} // namespace paralist_rewrite
