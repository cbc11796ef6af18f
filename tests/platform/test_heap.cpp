// Large buffers go back to the system when they are freed, also after a larger one was: the
// heap's own rule would raise its threshold to the larger buffer's size and keep the next ones.
#include "platform/heap.h"
#include "tests/common/asan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>

#if defined(__GLIBC__)
TEST(Heap, ABufferFreedAfterALargerOneStillGoesBackToTheSystem)
{
#if ZOR_TEST_ASAN
    GTEST_SKIP() << "the sanitizer build's heap is the sanitizer's, not the C library's";
#endif
    FixHeapThresholds();
    constexpr size_t mb = size_t(1) << 20;
    void *larger = std::malloc(24 * mb);
    ASSERT_NE(larger, nullptr);
    std::memset(larger, 1, 24 * mb);
    std::free(larger);
    const size_t mappedBefore = mallinfo2().hblkhd;
    void *next = std::malloc(4 * mb);
    ASSERT_NE(next, nullptr);
    std::memset(next, 1, 4 * mb);
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + 4 * mb) << "the buffer came from the heap's own pages";
    std::free(next);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "the freed buffer stayed with the process";
}
#endif
