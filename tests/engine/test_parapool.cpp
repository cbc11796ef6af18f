#include "engine/paralist.h"
#include "engine/parapool.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#endif

#include "tests/common/asan.h"
#if ZOR_TEST_ASAN
#include <sanitizer/asan_interface.h>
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

// Pieces released together while joined: those that lie next to one another serve later requests
// of any size, cut one after another; a piece still in use between them stays as it is.
TEST(ParaPool, JoinedReleasesServeRequestsOfOtherSizes)
{
    struct Case
    {
        const char *name;
        size_t oldBytes;  // the size of the pieces released
        size_t keepEvery; // every keepEvery-th piece stays in use (0: none)
        size_t newBytes;  // the size of the pieces asked for afterwards
        size_t newCount;
        bool joined;
        bool fresh; // whether the new pieces needed more blocks
    };
    const Case cases[] = {
        {"longer pieces from joined shorter ones", 80, 0, 88, 900, true, false},
        {"the same without joining take fresh memory", 80, 0, 88, 900, false, true},
        {"pieces in use split the stretches", 80, 10, 96, 700, true, false},
        {"much larger pieces from many small ones", 64, 0, 1024, 70, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TParaPool pool;
        std::vector<char *> pieces;
        for (int i = 0; i < 1000; ++i) {
            pieces.push_back(static_cast<char *>(pool.Allocate(c.oldBytes)));
            std::memset(pieces.back(), 'k', c.oldBytes);
        }
        const size_t blocks = pool.BlockBytes();
        std::vector<char *> kept;
        {
            std::optional<TParaPool::TJoinReleases> join;
            if (c.joined)
                join.emplace(pool);
            for (size_t i = 0; i < pieces.size(); ++i)
                if (c.keepEvery && i % c.keepEvery == c.keepEvery / 2)
                    kept.push_back(pieces[i]);
                else
                    pool.Release(pieces[i], c.oldBytes);
        }
        std::vector<char *> made;
        for (size_t i = 0; i < c.newCount; ++i) {
            made.push_back(static_cast<char *>(pool.Allocate(c.newBytes)));
            std::memset(made.back(), char('a' + i % 26), c.newBytes);
        }
        EXPECT_EQ(pool.BlockBytes() > blocks, c.fresh);
        for (size_t i = 0; i < made.size(); ++i) {
            ASSERT_EQ(made[i][0], char('a' + i % 26)) << i;
            ASSERT_EQ(made[i][c.newBytes - 1], char('a' + i % 26)) << i;
        }
        for (char *p : kept)
            ASSERT_EQ(std::string(p, c.oldBytes), std::string(c.oldBytes, 'k'));
        for (char *p : made)
            pool.Release(p, c.newBytes);
        for (char *p : kept)
            pool.Release(p, c.oldBytes);
        EXPECT_EQ(pool.LiveCount(), 0u);
    }
}

// A piece above the pooled size comes from joined memory while there is some, else from the heap;
// either goes back where it came from.
TEST(ParaPool, LargePiecesTakeJoinedMemory)
{
    for (const bool joined : {true, false}) {
        SCOPED_TRACE(joined ? "joined" : "not joined");
        TParaPool pool;
        std::vector<char *> pieces;
        for (int i = 0; i < 1000; ++i)
            pieces.push_back(static_cast<char *>(pool.Allocate(80)));
        {
            std::optional<TParaPool::TJoinReleases> join;
            if (joined)
                join.emplace(pool);
            for (char *p : pieces)
                pool.Release(p, 80);
        }
        const size_t large = TParaPool::MaxPooled + 8;
        auto *p = static_cast<char *>(pool.Allocate(large));
        std::memset(p, 'x', large);
        EXPECT_EQ(std::find(pieces.begin(), pieces.end(), p) != pieces.end(), joined);
        pool.Release(p, large);
        // Given back, it serves pooled requests again.
        auto *q = static_cast<char *>(pool.Allocate(TParaPool::MaxPooled));
        EXPECT_EQ(q == p, joined);
        pool.Release(q, TParaPool::MaxPooled);
        EXPECT_EQ(pool.LiveCount(), 0u);
    }
}

// CutRoom counts the memory requests can be cut from without a new block: the joined releases
// waiting, less what was cut from them. The paragraph placing after a sort keeps releasing old
// memory while it is short: counted wrongly, the pool takes a fresh block beside the old memory.
// A pool with a cap on its blocks grows by blocks no larger.
TEST(ParaPool, CutRoomCountsJoinedReleasesAndBlocksKeepTheirCap)
{
    TParaPool pool(size_t(64) << 10);
    std::vector<void *> pieces;
    for (int i = 0; i < 4000; ++i)
        pieces.push_back(pool.Allocate(80));
    EXPECT_LE(pool.BlockBytes(), 4000 * (80 + 64) + (size_t(64) << 10));
    const size_t before = pool.CutRoom();
    {
        const TParaPool::TJoinReleases join(pool);
        for (int i = 1000; i < 2000; ++i)
            pool.Release(pieces[size_t(i)], 80);
    }
    const size_t joined = pool.CutRoom() - before;
    EXPECT_GE(joined, 1000u * 80);
    const size_t blocks = pool.BlockBytes();
    std::vector<void *> more;
    for (int i = 0; i < 500; ++i)
        more.push_back(pool.Allocate(96)); // another size: only the joined memory serves it
    EXPECT_EQ(pool.BlockBytes(), blocks);
    EXPECT_LE(pool.CutRoom(), before + joined - 500 * 96);
    for (void *p : more)
        pool.Release(p, 96);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (i < 1000 || i >= 2000)
            pool.Release(pieces[i], 80);
    EXPECT_EQ(pool.LiveCount(), 0u);
}

#ifdef __linux__
// Pieces of the largest pooled size until the pool holds at least `mapped` bytes of large blocks
// (those a pool takes straight from the system); returns the pieces in order. With `firstMapped`,
// the index of the first piece in a large block (those before are in the heap's).
std::vector<char *> growPool(TParaPool &pool, size_t mapped, size_t *firstMapped = nullptr)
{
    std::vector<char *> pieces;
    const size_t before = TParaPool::MappedBytes();
    while (TParaPool::MappedBytes() - before < mapped) {
        const bool inHeap = TParaPool::MappedBytes() == before;
        pieces.push_back(static_cast<char *>(pool.Allocate(TParaPool::MaxPooled)));
        if (firstMapped && inHeap && TParaPool::MappedBytes() != before)
            *firstMapped = pieces.size() - 1;
    }
    return pieces;
}

void releaseAll(TParaPool &pool, const std::vector<char *> &pieces)
{
    for (char *p : pieces)
        pool.Release(p, TParaPool::MaxPooled);
}

// Loading a large text after closing one takes the closed text's memory again, already mapped,
// instead of fresh pages; a pool that asks for its pages another way gets fresh ones, and the
// spares it cannot use go back to the system.
TEST(ParaPool, ClosedPoolsBlocksServeTheNextPool)
{
    struct Case
    {
        const char *secondPages; // how the second pool takes its pages (null: as the first)
        bool reused;
    };
    for (const Case c : {Case{nullptr, true}, Case{"huge", false}}) {
        SCOPED_TRACE(c.secondPages ? c.secondPages : "same pages");
        TParaPool::ReleaseSpares();
        const size_t mappedBefore = TParaPool::MappedBytes();
        std::vector<char *> firstPieces;
        {
            TParaPool first;
            firstPieces = growPool(first, size_t(16) << 20);
            releaseAll(first, firstPieces);
        }
        EXPECT_EQ(TParaPool::MappedBytes(), mappedBefore);
        const size_t kept = TParaPool::SpareBytes();
        EXPECT_GE(kept, size_t(16) << 20);

        if (c.secondPages)
            setenv("ZORVEK_POOL_PAGES", c.secondPages, 1);
        {
            TParaPool second;
            std::vector<char *> pieces = growPool(second, size_t(16) << 20);
            // The pieces hold what is written to them, whatever their memory held before.
            for (size_t i = 0; i < pieces.size(); ++i)
                std::memset(pieces[i], int(i % 251), TParaPool::MaxPooled);
            for (size_t i = 0; i < pieces.size(); ++i) {
                ASSERT_EQ(pieces[i][0], char(i % 251)) << i;
                ASSERT_EQ(pieces[i][TParaPool::MaxPooled - 1], char(i % 251)) << i;
            }
            // The last piece is the first of the newest large block.
            const bool sameMemory = std::find(firstPieces.begin(), firstPieces.end(), pieces.back()) != firstPieces.end();
            EXPECT_EQ(sameMemory, c.reused);
            EXPECT_EQ(TParaPool::SpareBytes(), c.reused ? kept - (TParaPool::MappedBytes() - mappedBefore) : 0u);
            releaseAll(second, pieces);
        }
        unsetenv("ZORVEK_POOL_PAGES");
    }
    TParaPool::ReleaseSpares();
    EXPECT_EQ(TParaPool::SpareBytes(), 0u);
}

// Closing a text larger than the spares may hold keeps no more than that, and the rest goes back.
TEST(ParaPool, SparesStayWithinTheirLimit)
{
    TParaPool::ReleaseSpares();
    const size_t mappedBefore = TParaPool::MappedBytes();
    {
        TParaPool pool;
        releaseAll(pool, growPool(pool, TParaPool::SpareLimit + (size_t(32) << 20)));
    }
    EXPECT_EQ(TParaPool::MappedBytes(), mappedBefore);
    EXPECT_LE(TParaPool::SpareBytes(), TParaPool::SpareLimit);
    EXPECT_GT(TParaPool::SpareBytes(), TParaPool::SpareLimit / 2);
    TParaPool::ReleaseSpares();
}

// A short-lived pool with capped blocks (the text set aside while a sort moves the paragraphs)
// gives its blocks back when it goes: no text's pool could use them, and kept they would stay
// with the process.
TEST(ParaPool, ACappedPoolKeepsNoSpares)
{
    TParaPool::ReleaseSpares();
    const size_t mappedBefore = TParaPool::MappedBytes();
    {
        TParaPool pool(size_t(256) << 10);
        releaseAll(pool, growPool(pool, size_t(4) << 20));
    }
    EXPECT_EQ(TParaPool::MappedBytes(), mappedBefore);
    EXPECT_EQ(TParaPool::SpareBytes(), 0u);
}

// Page faults the calling thread took so far.
long threadFaults()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

// The memory of a large load made ready on a thread of its own: a pool growing from empty writes
// its pieces into pages already there, not pages it must fault in one by one, and gets what is
// written; the thread prepares no more than it was allowed, in all and ahead of the pools (a
// pool growing beyond that takes its pages itself), and what it prepared and nobody took stays as
// spares that go back to the system with the others.
TEST(ParaPool, MemoryPreparedAheadServesAGrowingPool)
{
    constexpr size_t KB = 1024;
    const size_t grown = 16 * 1024 * KB - 128 * KB; // the large blocks of 128 KB up to 8 MB
    struct Case
    {
        const char *name;
        size_t limit;    // how much the thread may prepare in all (0: no thread)
        size_t prepared; // what it has prepared once it waits for the pool
        bool poolFaults; // the pool still faults in pages of its own
    };
    const Case cases[] = {
        {"taking its pages itself", 0, 0, true},
        {"prepared ahead", size_t(1) << 30, grown, false},
        {"prepared up to a limit", 4 * 1024 * KB, 4 * 1024 * KB - 128 * KB, true}, // 128 KB .. 2 MB
    };
    long faultsUnprepared = -1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setenv("ZORVEK_POOL_PAGES", "plain", 1);
        TParaPool::ReleaseSpares();
        const size_t mappedBefore = TParaPool::MappedBytes();
        {
            std::optional<TParaPool::TPrepareAhead> prepare;
            if (c.limit > 0) {
                prepare.emplace(c.limit, size_t(24) << 20);
                const QDeadlineTimer deadline(60000);
                while (prepare->PreparedBytes() < c.prepared && !deadline.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ASSERT_GE(prepare->PreparedBytes(), c.prepared);
            }
            long faults = 0;
            {
                TParaPool pool;
                const long before = threadFaults();
                const std::vector<char *> pieces = growPool(pool, grown);
                for (size_t i = 0; i < pieces.size(); ++i)
                    std::memset(pieces[i], int(i % 251), TParaPool::MaxPooled);
                faults = threadFaults() - before;
                for (size_t i = 0; i < pieces.size(); ++i) {
                    ASSERT_EQ(pieces[i][0], char(i % 251)) << i;
                    ASSERT_EQ(pieces[i][TParaPool::MaxPooled - 1], char(i % 251)) << i;
                }
                releaseAll(pool, pieces);
            }
            if (!prepare) {
                faultsUnprepared = faults;
                EXPECT_GT(faults, long(grown / 4096 / 4)); // the measure sees fresh pages
            } else {
                EXPECT_LE(prepare->PreparedBytes(), std::min(c.limit, grown + (size_t(24) << 20)));
                if (c.poolFaults) {
                    EXPECT_GT(faults, faultsUnprepared / 4);
                    EXPECT_LT(faults, faultsUnprepared);
                } else {
                    EXPECT_LT(faults, faultsUnprepared / 4);
                }
            }
        }
        EXPECT_EQ(TParaPool::MappedBytes(), mappedBefore);
        EXPECT_LE(TParaPool::SpareBytes(), grown + (size_t(24) << 20));
        TParaPool::ReleaseSpares();
        EXPECT_EQ(TParaPool::SpareBytes(), 0u);
    }
    unsetenv("ZORVEK_POOL_PAGES");
}

// The process's memory as the system counts it, from /proc/self/smaps_rollup (read from the page
// tables, so exact at the moment of the call): resident bytes, and of them the bytes marked free
// that the system takes back only when it runs short of memory.
struct TResident
{
    long long Rss = -1;
    long long LazyFree = -1;
};

TResident residentNow()
{
    TResident r;
    FILE *f = std::fopen("/proc/self/smaps_rollup", "r");
    if (!f)
        return r;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        long long kb = 0;
        if (std::sscanf(line, "Rss: %lld kB", &kb) == 1)
            r.Rss = kb * 1024;
        else if (std::sscanf(line, "LazyFree: %lld kB", &kb) == 1)
            r.LazyFree = kb * 1024;
    }
    std::fclose(f);
    return r;
}

// The memory of a text that went, and of blocks prepared ahead of a load that no pool took, goes
// back to the system at once: the process's resident size falls back to what it was before, and
// none of it waits as lazily freed pages (which the system leaves with the process, and counts in
// its resident size, until memory runs short). What stays is the blocks' addresses, for the next
// load.
TEST(ParaPool, MemoryNoTextUsesGoesBackToTheSystem)
{
    constexpr size_t MB = size_t(1) << 20;
    constexpr size_t held = 96 * MB;
    // Under the address checker the poison of the blocks kept takes resident memory of its own (an
    // eighth of theirs).
    constexpr long long slack = 24 * MB;
    setenv("ZORVEK_POOL_PAGES", "plain", 1);
    enum TWay { ClosedPool, PreparedUnused };
    for (const TWay way : {ClosedPool, PreparedUnused}) {
        SCOPED_TRACE(way == ClosedPool ? "a closed pool's blocks" : "blocks prepared ahead, unused");
        TParaPool::ReleaseSpares();
        const TResident before = residentNow();
        ASSERT_GE(before.Rss, 0) << "no /proc/self/smaps_rollup";
        TResident holding;
        if (way == ClosedPool) {
            TParaPool pool;
            const std::vector<char *> pieces = growPool(pool, held);
            for (char *p : pieces)
                std::memset(p, 1, TParaPool::MaxPooled);
            holding = residentNow();
            releaseAll(pool, pieces);
        } else {
            const TParaPool::TPrepareAhead prepare(held, held);
            // Everything it may prepare: the sizes a growing pool takes, up to the limit.
            size_t all = 0;
            for (size_t size = 128 * 1024; all + size <= held; size = std::min(size * 2, 8 * MB))
                all += size;
            const QDeadlineTimer deadline(60000);
            while (prepare.PreparedBytes() < all && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_EQ(prepare.PreparedBytes(), all);
            EXPECT_EQ(TParaPool::ReadySpareBytes(), all);
            holding = residentNow();
        }
        // The measure sees the memory while it is used.
        EXPECT_GE(holding.Rss - before.Rss, (long long)(held * 3 / 4));
        EXPECT_GE(TParaPool::SpareBytes(), held * 3 / 4); // kept for the next load
        EXPECT_EQ(TParaPool::ReadySpareBytes(), 0u);
        const TResident after = residentNow();
        EXPECT_LT(after.Rss - before.Rss, slack) << "resident before " << before.Rss / 1024 << " kB, while held "
                                                 << holding.Rss / 1024 << " kB, after " << after.Rss / 1024 << " kB";
        if (after.LazyFree >= 0)
            EXPECT_LT(after.LazyFree - before.LazyFree, slack);
        TParaPool::ReleaseSpares();
    }
    unsetenv("ZORVEK_POOL_PAGES");
}

// At the end of a load the block the loader was filling was touched in advance to its end: what
// the load did not take of it goes back to the system, and the pool still hands it out, intact
// for what is written to it.
TEST(ParaPool, TheRestOfTheBlockALoadEndedInGoesBack)
{
    constexpr size_t MB = size_t(1) << 20;
    setenv("ZORVEK_POOL_PAGES", "plain", 1);
    TParaPool::ReleaseSpares();
    {
        TParaPool pool;
        std::vector<char *> pieces;
        {
            const TParaPool::TPrepareAhead prepare(64 * MB, 64 * MB);
            const size_t all = 64 * MB - 128 * 1024; // 128 KB .. 8 MB, then 8 MB blocks
            const QDeadlineTimer deadline(60000);
            while (prepare.PreparedBytes() < all && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_EQ(prepare.PreparedBytes(), all);
            pieces = growPool(pool, 32 * MB); // the last piece starts a prepared block of 8 MB
        }
        const size_t mapped = TParaPool::MappedBytes();
        const TResident before = residentNow();
        pool.GiveBackUnusedPages();
        const TResident after = residentNow();
        EXPECT_GE(before.Rss - after.Rss, (long long)(6 * MB));
        // The rest of the block serves the next requests.
        while (TParaPool::MappedBytes() == mapped && pool.CutRoom() >= TParaPool::MaxPooled + 16)
            pieces.push_back(static_cast<char *>(pool.Allocate(TParaPool::MaxPooled)));
        EXPECT_EQ(TParaPool::MappedBytes(), mapped);
        for (size_t i = 0; i < pieces.size(); ++i)
            std::memset(pieces[i], int(i % 251), TParaPool::MaxPooled);
        for (size_t i = 0; i < pieces.size(); ++i)
            ASSERT_EQ(pieces[i][TParaPool::MaxPooled - 1], char(i % 251)) << i;
        releaseAll(pool, pieces);
    }
    TParaPool::ReleaseSpares();
    unsetenv("ZORVEK_POOL_PAGES");
}

// A text loaded after one of the same size was closed takes the closed text's blocks, also with
// the thread preparing ahead of it: the thread touches the kept blocks' pages again before it maps
// new ones, and the pool takes every kept block before one mapped new. The process then holds no
// more for the second text than for the first, and keeps no more for the next.
TEST(ParaPool, ALoadAfterACloseTakesTheClosedTextsBlocks)
{
    constexpr size_t MB = size_t(1) << 20;
    constexpr size_t ahead = 24 * MB;
    setenv("ZORVEK_POOL_PAGES", "plain", 1);
    TParaPool::ReleaseSpares();
    const size_t mappedBefore = TParaPool::MappedBytes();
    std::vector<char *> first;
    size_t fromSystem = 0; // the pieces before are in the heap's blocks, at addresses of its choice
    {
        TParaPool pool;
        first = growPool(pool, 48 * MB, &fromSystem);
        releaseAll(pool, first);
    }
    const size_t kept = TParaPool::SpareBytes();
    ASSERT_GE(kept, 48 * MB);
    std::vector<char *> second;
    {
        const TParaPool::TPrepareAhead prepare(size_t(1) << 30, ahead);
        // The thread first goes as far ahead as it may (the blocks of 128 KB to 8 MB, and one more
        // of 8 MB), so that the pool meets what it prepared.
        const size_t farAhead = 24 * MB - 128 * 1024;
        const QDeadlineTimer deadline(60000);
        while (prepare.PreparedBytes() < farAhead && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(prepare.PreparedBytes(), farAhead);
        TParaPool pool;
        second = growPool(pool, 48 * MB);
        for (size_t i = 0; i < second.size(); ++i)
            std::memset(second[i], int(i % 251), TParaPool::MaxPooled);
        for (size_t i = 0; i < second.size(); ++i)
            ASSERT_EQ(second[i][TParaPool::MaxPooled - 1], char(i % 251)) << i;
        releaseAll(pool, second);
    }
    ASSERT_EQ(first.size(), second.size());
    first.erase(first.begin(), first.begin() + std::ptrdiff_t(fromSystem));
    second.erase(second.begin(), second.begin() + std::ptrdiff_t(fromSystem));
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_TRUE(first == second) << "the second text's pieces are not the first's memory";
    EXPECT_EQ(TParaPool::MappedBytes(), mappedBefore);
    // What the thread prepared beyond the text's needs, at most its distance ahead.
    EXPECT_LE(TParaPool::SpareBytes(), kept + ahead);
    EXPECT_EQ(TParaPool::ReadySpareBytes(), 0u);
    TParaPool::ReleaseSpares();
    unsetenv("ZORVEK_POOL_PAGES");
}
#endif

#if ZOR_TEST_ASAN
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
    // Joined into a stretch, and cut again for a piece of another size.
    auto *b = static_cast<char *>(pool.Allocate(64));
    auto *c = static_cast<char *>(pool.Allocate(64));
    {
        const TParaPool::TJoinReleases join(pool);
        pool.Release(b, 64);
        pool.Release(c, 64);
    }
    EXPECT_TRUE(__asan_region_is_poisoned(b, 64) == b);
    auto *d = static_cast<char *>(pool.Allocate(96));
    EXPECT_EQ(d, b);
    EXPECT_FALSE(__asan_region_is_poisoned(d, 96));
    EXPECT_TRUE(__asan_address_is_poisoned(d + 96));
    pool.Release(d, 96);
}

#ifdef __linux__
// A closed pool's blocks stay mapped as spares: a node used after its list went is still caught.
TEST(ParaPool, SpareBlocksArePoisoned)
{
    TParaPool::ReleaseSpares();
    std::vector<char *> pieces;
    {
        TParaPool pool;
        pieces = growPool(pool, size_t(8) << 20);
        releaseAll(pool, pieces);
    }
    ASSERT_GT(TParaPool::SpareBytes(), 0u);
    EXPECT_TRUE(__asan_address_is_poisoned(pieces.back()));
    TParaPool::ReleaseSpares();
}
#endif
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
