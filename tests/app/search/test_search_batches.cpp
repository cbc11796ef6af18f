// How a running search hands its hits to the user-interface thread: in batches (a few a second,
// not one call per hit), every hit once, in the order of the walk, and a paused search shows what
// it has found so far.
#include "search_fixture.h"

#include "tools/search/resultssink.h"
#include "tools/search/searchengine.h"

#include <QDir>
#include <QElapsedTimer>

#include <atomic>
#include <functional>

namespace {

// A results list that records what reaches it and when.
class TRecordingList : public TSearchResultsSink
{
public:
    QStringList Paths;
    int Batches = 0;
    // The rows when the search's end step described the list (-1: it has not), and how often.
    qsizetype RowsAtEnd = -1;
    int Ends = 0;
    // Called with each batch as it arrives.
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
    void SetDescription(const QString &) override
    {
        RowsAtEnd = Paths.size();
        ++Ends;
    }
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
    void TearDown() override
    {
        SearchResults = nullptr;
        TSearchEngine::PauseAtFirstHit = false;
    }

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

    // files files in `folders` folders of the tree; every every-th one holds the word (none for 0).
    void writeTree(int files, int folders, int every)
    {
        for (int i = 0; i < files; ++i)
            write(QString("tree/d%1/f%2.txt").arg(i % folders).arg(i, 4, 10, QChar('0')),
                  every > 0 && i % every == 0 ? "a needle\n" : "hay\n");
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
    writeTree(Files, 5, 3);
    const QStringList expected = expectedHits();
    ASSERT_EQ(expected.size(), Files / 3);

    QElapsedTimer clock;
    clock.start();
    BGSearch = TBGSearch::Create(request(), StopFlag);
    ASSERT_TRUE(waitForSearchEnd()); // at most 30 s
    const qint64 took = clock.elapsed();

    EXPECT_EQ(List.Paths, expected);
    // One batch at the first hit, then at most one per twentieth of a second, and the rest at
    // the end, whatever the number of hits.
    EXPECT_GE(List.Batches, 1);
    EXPECT_LE(List.Batches, 2 + took / 50);
}

// A paused search hands over the hits it holds back: while it waits, the list shows every hit
// found before the pause, and none is lost or doubled when it goes on.
TEST_F(SearchBatchesTest, PausedSearchShowsTheHitsFoundSoFar)
{
    constexpr int Files = 600;
    writeTree(Files, 3, 2);
    const QStringList expected = expectedHits();

    // The search pauses itself at its first hit, on its own thread: it is still on then, however
    // fast the machine.
    TSearchEngine::PauseAtFirstHit = true;
    BGSearch = TBGSearch::Create(request(), StopFlag);
    QDeadlineTimer deadline(30000);
    while (List.Paths.isEmpty() && BGSearch && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_NE(BGSearch, nullptr);
    ASSERT_TRUE(BGSearch->Paused());
    // Whatever it found before it saw the pause reaches the list: the list stops growing at a
    // prefix of the hits, with nothing held back (the search waits at its poll point).
    qsizetype before = -1;
    while (!deadline.hasExpired() && before != List.Paths.size()) {
        before = List.Paths.size();
        pump(300);
    }
    EXPECT_EQ(List.Paths, expected.mid(0, List.Paths.size()));
    EXPECT_LT(List.Paths.size(), expected.size());
    ASSERT_NE(BGSearch, nullptr) << "the paused search ended";
    EXPECT_TRUE(BGSearch->Paused());
    BGSearch->Resume();
    ASSERT_TRUE(waitForSearchEnd());
    EXPECT_EQ(List.Paths, expected);
}

// The hits found after the last batch went over reach the list before the search's end step
// describes it: the end step sees every hit, in the order of the walk, each once.
TEST_F(SearchBatchesTest, TheLastBatchArrivesBeforeTheEndStep)
{
    constexpr int Files = 2000;
    writeTree(Files, 4, 2);
    const QStringList expected = expectedHits();

    BGSearch = TBGSearch::Create(request(), StopFlag);
    ASSERT_TRUE(waitForSearchEnd());

    EXPECT_EQ(List.Ends, 1);
    EXPECT_EQ(List.RowsAtEnd, expected.size());
    EXPECT_EQ(List.Paths, expected);
}

// A search without a hit hands over no batch at all, and still ends with its end step.
TEST_F(SearchBatchesTest, NoHitsNoBatchAndTheSearchEnds)
{
    writeTree(50, 3, 0);

    BGSearch = TBGSearch::Create(request(), StopFlag);
    ASSERT_TRUE(waitForSearchEnd());

    EXPECT_EQ(List.Batches, 0);
    EXPECT_TRUE(List.Paths.isEmpty());
    EXPECT_EQ(List.Ends, 1);
    EXPECT_EQ(List.RowsAtEnd, 0);
}

// Stopped while a batch is being listed: the hits found before the stop still arrive, in the order
// of the walk with none doubled or skipped (a leading part of the hits), and the search ends once.
TEST_F(SearchBatchesTest, StoppedDuringABatchKeepsTheHitsFoundInOrder)
{
    constexpr int Files = 3000;
    writeTree(Files, 6, 3);
    const QStringList expected = expectedHits();

    List.OnBatch = [this] {
        if (BGSearch)
            BGSearch->Wake();
        StopFlag = true;
    };
    BGSearch = TBGSearch::Create(request(), StopFlag);
    ASSERT_TRUE(waitForSearchEnd());

    ASSERT_FALSE(List.Paths.isEmpty());
    EXPECT_EQ(List.Paths, expected.mid(0, List.Paths.size()));
    EXPECT_EQ(List.Ends, 1);
    EXPECT_EQ(List.RowsAtEnd, List.Paths.size());
}

} // namespace
