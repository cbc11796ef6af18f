// A side thread runs its body like any thread, ends with every processor its maker may use, and
// behaves as a std::thread where its ownership moves.
#include "platform/sidethread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <sched.h>

namespace {

cpu_set_t ownProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(pthread_getaffinity_np(pthread_self(), sizeof set, &set), 0);
    return set;
}

// Runs on a side thread made by the calling thread, and answers with the processors the side
// thread's body may use.
cpu_set_t processorsOfASideThread()
{
    cpu_set_t seen;
    CPU_ZERO(&seen);
    TSideThread side([&] { seen = ownProcessors(); });
    side.join();
    return seen;
}

} // namespace

TEST(SideThread, TheBodyRunsWithEveryProcessorOfItsMaker)
{
    const cpu_set_t mine = ownProcessors();
    const cpu_set_t seen = processorsOfASideThread();
    EXPECT_TRUE(CPU_EQUAL(&mine, &seen)) << CPU_COUNT(&mine) << " processors here, " << CPU_COUNT(&seen)
                                         << " in the side thread";
}

TEST(SideThread, AMakerHeldToOneProcessorStillStartsOneOnIt)
{
    const cpu_set_t mine = ownProcessors();
    int only = 0;
    while (only < CPU_SETSIZE && !CPU_ISSET(only, &mine))
        ++only;
    ASSERT_LT(only, CPU_SETSIZE);

    // A thread of its own is held to one processor, so the test's thread keeps all of them.
    cpu_set_t one, seen;
    CPU_ZERO(&one);
    CPU_SET(only, &one);
    std::thread maker([&] {
        ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);
        seen = processorsOfASideThread();
    });
    maker.join();
    EXPECT_TRUE(CPU_EQUAL(&one, &seen));
}

TEST(SideThread, OwnershipMovesAsAStdThreadDoes)
{
    std::atomic<int> ran{0};
    std::vector<TSideThread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { ran.fetch_add(1); }); // the vector moves them as it grows
    TSideThread moved(std::move(threads.front()));
    EXPECT_FALSE(threads.front().joinable());
    EXPECT_TRUE(moved.joinable());
    moved.join();
    for (size_t i = 1; i < threads.size(); ++i)
        threads[i].join();
    EXPECT_EQ(ran.load(), 8);

    TSideThread none;
    EXPECT_FALSE(none.joinable());
    EXPECT_THROW(none.join(), std::system_error);
    EXPECT_THROW(moved.join(), std::system_error); // joined already

    // A move-only body is kept by the thread.
    auto value = std::make_unique<int>(42);
    int got = 0;
    TSideThread takesIt([v = std::move(value), &got] { got = *v; });
    takesIt.join();
    EXPECT_EQ(got, 42);
}
