// The editor's public queries read the text under the list's lock, so that a loader thread that
// appends paragraphs (holding the same lock for each) never meets one half-way: while another
// thread holds the lock, each query waits for it.
#include "engine/editor.h"
#include "engine/textreaders.h"
#include "tests/engine/paras_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct QueryCase {
    const char *Name;
    std::function<void(const TCustomEditor &)> Query;
};
void PrintTo(const QueryCase &c, std::ostream *os) { *os << c.Name; }

// Holds the list's lock on a thread of its own (as the loader does) until released.
class LoaderHold {
public:
    // The thread takes the list's lock before it sets locked. Since the constructor waits for
    // locked, the lock is already held when construction ends.
    explicit LoaderHold(TParaList &list)
        : thread([this, &list] {
              std::unique_lock<TParaList::TMutex> held(list.Lock());
              std::unique_lock<std::mutex> l(m);
              locked = true;
              cv.notify_all();
              // The wait gives up m while blocked, so Release can set released. The list's lock
              // stays held until this lambda returns.
              cv.wait(l, [this] { return released; });
          })
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [this] { return locked; });
    }
    // Releases and joins the thread even when a test returns early and never calls Release.
    ~LoaderHold() { Release(); }
    void Release()
    {
        {
            std::lock_guard<std::mutex> l(m);
            released = true;
        }
        cv.notify_all();
        // Because of this check, a second Release, such as the one from the destructor after an
        // explicit call, sets the flag again and does not join twice.
        if (thread.joinable())
            thread.join();
    }

private:
    std::mutex m;
    std::condition_variable cv;
    bool locked = false;
    bool released = false;
    std::thread thread;
};

class QueryTakesTheLock : public testing::TestWithParam<QueryCase> {};

TEST_P(QueryTakesTheLock, WaitsWhileTheLoaderHoldsIt)
{
    // The wrapped first paragraph, the bookmark, the selection and the tab give each query real
    // layout and state to read.
    edtest::ParasEditor<> f({"alpha beta gamma delta", "second line", "\tthird"});
    f.E.SetWrapColumn(10);
    f.E.SetWordWrap(true);
    f.E.SetBookmark(3);
    f.Select({1, 3}, {2, 4});

    LoaderHold hold(f.E.Paragraphs());
    // Runs the query on another thread while this thread goes on; f is captured by reference, and
    // hold keeps it locked.
    auto query = std::async(std::launch::async, [&] { GetParam().Query(f.E); });
    // A query still running after 50 ms is taken as waiting on the lock; one that finished in that
    // time read without it.
    EXPECT_EQ(query.wait_for(50ms), std::future_status::timeout) << "ran without the lock";
    hold.Release();
    // Once the lock is released the query must finish; 10 s only bounds a hang.
    EXPECT_EQ(query.wait_for(10s), std::future_status::ready);
    // Rethrows anything the query threw, so an exception fails the test here.
    query.get();
}

INSTANTIATE_TEST_SUITE_P(Table, QueryTakesTheLock, testing::Values(
    QueryCase{"PointToText", [](const TCustomEditor &e) { int l, c; e.PointToText(40, 20, l, c); }},
    QueryCase{"CaretInView", [](const TCustomEditor &e) { (void)e.CaretInView(); }},
    QueryCase{"CaretDisplayColumn", [](const TCustomEditor &e) { (void)e.CaretDisplayColumn(); }},
    QueryCase{"GetSelection", [](const TCustomEditor &e) { int a, b, c, d; e.GetSelection(a, b, c, d); }},
    QueryCase{"GetSelTextLen", [](const TCustomEditor &e) { (void)e.GetSelTextLen(); }},
    QueryCase{"GetSelTextBuf", [](const TCustomEditor &e) { char b[64]; e.GetSelTextBuf(b, 64); }},
    QueryCase{"GetTextBuf", [](const TCustomEditor &e) { char b[64]; e.GetTextBuf(b, 64); }},
    QueryCase{"GetLineBuffer", [](const TCustomEditor &e) { char b[64]; e.GetLine(2, b, 63); }},
    QueryCase{"GetLine", [](const TCustomEditor &e) { (void)e.GetLine(2); }},
    QueryCase{"LineLength", [](const TCustomEditor &e) { (void)e.LineLength(2); }},
    QueryCase{"GetLineExpanded", [](const TCustomEditor &e) { char b[64]; e.GetLineExpanded(4, b, 64); }},
    QueryCase{"GetPara", [](const TCustomEditor &e) { int n; (void)e.GetPara(2, n); }},
    QueryCase{"GetWordAtCaret", [](const TCustomEditor &e) { (void)e.GetWordAtCaret(); }},
    QueryCase{"GetMousePosition", [](const TCustomEditor &e) { int l, c; e.GetMousePosition(l, c, false); }},
    QueryCase{"GetBookmark", [](const TCustomEditor &e) { int c; (void)e.GetBookmark(3, c); }},
    QueryCase{"BookmarkIsSet", [](const TCustomEditor &e) { (void)e.BookmarkIsSet(3); }},
    QueryCase{"MoveCaretToPos",
              [](const TCustomEditor &e) { const_cast<TCustomEditor &>(e).MoveCaretToPos({2, 2}); }},
    QueryCase{"CollapseSelection",
              [](const TCustomEditor &e) { const_cast<TCustomEditor &>(e).CollapseSelection(true); }},
    QueryCase{"SetBookmarkAt",
              [](const TCustomEditor &e) { const_cast<TCustomEditor &>(e).SetBookmarkAt(4, 2, 1); }},
    QueryCase{"GotoBookmark", [](const TCustomEditor &e) { const_cast<TCustomEditor &>(e).GotoBookmark(3); }}));

// A loader appending for real while the queries run: nothing read may be half-made (the
// sanitizers see the rest).
TEST(QueryTakesTheLockWhileLoading, QueriesBesideAnAppendingThread)
{
    edtest::ParasEditor<> f({"first paragraph of the text"});
    f.E.SetWrapColumn(12);
    f.E.SetWordWrap(true);
    std::atomic<bool> done{false};
    // The sink appends to the editor's own paragraph list, under the lock that the queries take.
    TParaListSink sink(f.E.ParagraphsPtr(), false);
    std::jthread loader([&] {
        const std::string line = "appended paragraph with a few words in it";
        for (int i = 0; i < 20000; ++i)
            sink.AppendLine(line.data(), qsizetype(line.size()));
        done = true;
    });
    int reads = 0;
    // Keeps reading until the loader has finished and at least 100 reads have run, even if loading
    // ends first.
    while (!done || reads < 100) {
        int length = 0;
        // Cycles through paragraphs 1..50, clamped to the current count, so early reads stay in
        // range while the list is still short.
        const int para = 1 + reads % 50;
        const char *text = f.E.GetPara(std::min(para, f.E.ParaCount()), length);
        // A null text is accepted only with a zero length.
        ASSERT_TRUE(text || length == 0);
        char buffer[80];
        f.E.GetLineExpanded(std::min(1 + reads % 7, f.E.LineCount()), buffer, 80);
        f.E.MoveCaretToPos({1 + reads % 30, 3});
        (void)f.E.CaretDisplayColumn();
        ++reads;
    }
    loader.join();
    // 20002 is the one given paragraph, the 20000 appended ones and the empty last paragraph the
    // fixture keeps.
    EXPECT_EQ(f.E.ParaCount(), 20002);
}

} // namespace
