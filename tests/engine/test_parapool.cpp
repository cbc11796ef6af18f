#include "engine/paralist.h"
#include "engine/parapool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define POOL_TEST_ASAN 1
#endif

namespace {

TEST(ParaPool, ReleasedMemoryServesTheSameSizeOnly)
{
    TParaPool pool;
    void *a = pool.Allocate(96);
    void *b = pool.Allocate(96);
    std::memset(a, 1, 96);
    std::memset(b, 2, 96);
    EXPECT_NE(a, b);
    pool.Release(a, 96);
    void *c = pool.Allocate(104); // another size: fresh memory
    EXPECT_NE(c, a);
    void *d = pool.Allocate(96);  // the released piece again
    EXPECT_EQ(d, a);
    EXPECT_EQ(pool.LiveCount(), 3u);
    for (void *p : {b, d})
        pool.Release(p, 96);
    pool.Release(c, 104);
    EXPECT_EQ(pool.LiveCount(), 0u);
}

TEST(ParaPool, ManyPiecesAndLargeOnesStayApartAndIntact)
{
    TParaPool pool;
    // Enough to run through several blocks of growing size, and some beyond the pooled sizes.
    std::vector<std::pair<char *, size_t>> pieces;
    for (int i = 0; i < 20000; ++i) {
        const size_t bytes = i % 500 == 0 ? TParaPool::MaxPooled + 8 * size_t(1 + i % 7) : 8 * size_t(1 + i % 40);
        auto *p = static_cast<char *>(pool.Allocate(bytes));
        std::memset(p, char(i), bytes);
        pieces.emplace_back(p, bytes);
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto [p, bytes] = pieces[i];
        ASSERT_EQ(p[0], char(i)) << i;
        ASSERT_EQ(p[bytes - 1], char(i)) << i;
    }
    EXPECT_GT(pool.BlockBytes(), 0u);
    for (const auto &[p, bytes] : pieces)
        pool.Release(p, bytes);
    EXPECT_EQ(pool.LiveCount(), 0u);
}

#ifdef POOL_TEST_ASAN
// Under the address checker a released node and the gap behind every piece are off limits, so
// a use after release or a write past a node's text is reported as with heap memory.
TEST(ParaPool, ReleasedAndUnusedMemoryIsPoisoned)
{
    TParaPool pool;
    auto *a = static_cast<char *>(pool.Allocate(64));
    EXPECT_FALSE(__asan_region_is_poisoned(a, 64));
    EXPECT_TRUE(__asan_address_is_poisoned(a + 64));
    pool.Release(a, 64);
    EXPECT_TRUE(__asan_address_is_poisoned(a));
    EXPECT_TRUE(__asan_address_is_poisoned(a + 63));
}
#endif

// Nodes move between the list and the undo records and back; whichever place drops one gives it
// back to the list's pool, and the list can be destroyed in any state of the history.
TEST(ParaPool, ListNodesSurviveUndoRedoAndHistoryDrops)
{
    for (int undoSize : {0, 200, 8192}) {
        SCOPED_TRACE(undoSize);
        TParaList list(nullptr, true, undoSize);
        for (int i = 0; i < 300; ++i) {
            const std::string t = "paragraph " + std::to_string(i) + std::string(size_t(i % 90), 'x');
            ASSERT_EQ(list.AppendPara(t.data(), int(t.size()), false), 0);
        }
        const std::string before = list.Text();
        // Deleted paragraphs go to the records; a small buffer drops the oldest meanwhile.
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(list.DeletePara(nullptr, 1 + (i * 7) % list.ParaCount()), 0);
        int para = 0, pos = 0;
        while (list.CanUndo())
            ASSERT_EQ(list.UndoGroup(nullptr, para, pos), 0);
        if (undoSize == 8192) {
            EXPECT_EQ(list.Text(), before);
        }
        for (int i = 0; i < 20 && list.CanRedo(); ++i)
            ASSERT_EQ(list.RedoGroup(nullptr, para, pos), 0);
        // Inserted paragraphs undone are owned by redo records, which a new edit discards.
        ASSERT_EQ(list.InsertParaAfter(nullptr, 2, 3, "new"), 0);
        ASSERT_EQ(list.UndoGroup(nullptr, para, pos), 0);
        ASSERT_EQ(list.InsertText(nullptr, 1, 1, "k", 1), 0);
        list.SetUndoBufferSize(undoSize + 1); // a new history frees what the old one held
    }
}

// A text large enough (some 7 MB) that its nodes and index fill blocks obtained from the system, edited where
// the index must split and drop its chunks, stays the text a plain list of strings says.
TEST(ParaPool, LargeTextSurvivesEditsAcrossItsIndex)
{
    TParaList list(nullptr, true, 0);
    std::vector<std::string> model;
    for (int i = 0; i < 60000; ++i) {
        model.push_back("line " + std::to_string(i) + std::string(size_t(40 + i % 100), char('a' + i % 26)));
        ASSERT_EQ(list.AppendPara(model.back().data(), int(model.back().size()), false), 0);
    }
    // Inserts crowd one chunk until it splits; deletes empty another one entirely.
    std::vector<std::string> inserted;
    for (int i = 0; i < 1100; ++i) {
        inserted.push_back("inserted " + std::to_string(i));
        ASSERT_EQ(list.InsertParaAfter(nullptr, 30000, int(inserted.back().size()), inserted.back().data()), 0);
    }
    for (int i = 0; i < 1100; ++i)
        ASSERT_EQ(list.DeletePara(nullptr, 100), 0);
    model.insert(model.begin() + 30000, inserted.rbegin(), inserted.rend());
    model.erase(model.begin() + 99, model.begin() + 99 + 1100);
    ASSERT_EQ(list.ParaCount(), int(model.size()) + 1); // the list keeps an empty last paragraph
    for (int n : {1, 99, 100, 101, 28899, 28900, 29999, 30000, 31000, int(model.size())}) {
        const TParaNode *node = list.FindPara(n);
        ASSERT_NE(node, nullptr) << n;
        EXPECT_EQ(std::string(node->Text(), size_t(node->Length())), model[size_t(n - 1)]) << n;
    }
}

} // namespace
