// How a running search hands its hits to the user-interface thread: in batches (a few a second,
// not one call per hit), every hit once, in the order of the walk, and a paused search shows what
// it has found so far.
#include "search_fixture.h"

#include "tools/search/resultssink.h"
#include "tools/search/searchengine.h"

#include <QDir>

#include <atomic>
#include <functional>

namespace {

// A results list that records what reaches it and when.
class TRecordingList : public TSearchResultsSink
{
public:
    QStringList Paths;
    int Batches = 0;
    // Called with each batch, while the search waits for the list to take it.
    std::function<void()> OnBatch;

    void BeginSearch() override {}
    void AddItems(const QList<TSearchHit> &hits) override
    {
        ++Batches;
        for (const TSearchHit &hit : hits)
            Paths << hit.Path;
        if (OnBatch)
            OnBatch();
    }
    void Progress(const QString &) override {}
    void SetDescription(const QString &) override {}
    int RowCount() const override { return int(Paths.size()); }
    QStringList RowPaths() const override { return Paths; }
    void ShowResults() override {}
    void CloseResults() override {}
    void UpdateTB() override {}
    void SetStopHint(const QString &) override {}
};

class SearchBatchesTest : public SearchFixture
{
protected:
    TRecordingList List;
    std::atomic<bool> StopFlag{false};

    void SetUp() override { SearchResults = &List; }
    void TearDown() override { SearchResults = nullptr; }

    TSearchRequest request() const
    {
        TSearchRequest r;
        r.SearchText = "needle";
        r.DontWarn = true;
        r.Subfolders = true;
        r.Folders = {dir.filePath("tree")};
        r.Masks = {"*.txt"};
        return r;
    }

    // The hits of the same search run on this thread, in the order it reports them.
    QStringList expectedHits() const
    {
        TSearchEngine engine(request());
        QStringList paths;
        engine.OnHit = [&](const TSearchHit &hit) { paths << hit.Path; };
        engine.Run();
        return paths;
    }
};

TEST_F(SearchBatchesTest, ManyHitsArriveInBatchesInWalkOrder)
{
    constexpr int Files = 3600;
    for (int i = 0; i < Files; ++i)
        write(QString("tree/d%1/f%2.txt").arg(i % 5).arg(i, 4, 10, QChar('0')), i % 3 == 0 ? "a needle\n" : "hay\n");
    const QStringList expected = expectedHits();
    ASSERT_EQ(expected.size(), Files / 3);

    BGSearch = TBGSearch::Create(request(), StopFlag);
    ASSERT_TRUE(waitForSearchEnd()); // at most 30 s

    EXPECT_EQ(List.Paths, expected);
    // One batch at the first hit, then one per interval of a fifth of a second at most, and the
    // rest at the end: a search that ended within the wait above made far fewer calls than hits.
    EXPECT_GE(List.Batches, 1);
    EXPECT_LT(List.Batches, expected.size() / 4);
}

// A paused search hands over the hits it holds back: while it waits, the list shows every hit
// found before the pause, and none is lost or doubled when it goes on.
TEST_F(SearchBatchesTest, PausedSearchShowsTheHitsFoundSoFar)
{
    constexpr int Files = 600;
    for (int i = 0; i < Files; ++i)
        write(QString("tree/d%1/f%2.txt").arg(i % 3).arg(i, 4, 10, QChar('0')), i % 2 == 0 ? "needle\n" : "hay\n");
    const QStringList expected = expectedHits();

    // The first hit comes at once; the search is paused as the list takes it, while the search
    // waits for the list (on a busy machine the search could otherwise end before the test
    // thread had run again to pause it).
    List.OnBatch = [] {
        if (BGSearch && !BGSearch->Paused())
            BGSearch->Pause();
    };
    BGSearch = TBGSearch::Create(request(), StopFlag);
    QDeadlineTimer deadline(30000);
    while (List.Paths.isEmpty() && BGSearch && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_NE(BGSearch, nullptr);
    ASSERT_TRUE(BGSearch->Paused());
    List.OnBatch = nullptr;
    // Whatever it found before it saw the pause reaches the list: the list stops growing at a
    // prefix of the hits, with nothing held back (the search waits at its poll point).
    qsizetype before = -1;
    while (!deadline.hasExpired() && before != List.Paths.size()) {
        before = List.Paths.size();
        pump(300);
    }
    EXPECT_EQ(List.Paths, expected.mid(0, List.Paths.size()));
    EXPECT_TRUE(BGSearch && BGSearch->Paused());
    BGSearch->Resume();
    ASSERT_TRUE(waitForSearchEnd());
    EXPECT_EQ(List.Paths, expected);
}

} // namespace
