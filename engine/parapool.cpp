#include "engine/parapool.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

// Under AddressSanitizer free and unused pool memory is poisoned and every piece is followed by a
// poisoned gap, so a node used after its release or written past its end is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ZOR_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOR_POOL_ASAN 1
#endif
#endif

#ifdef ZOR_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define ZOR_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZOR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZOR_POISON(p, n) ((void)(p), (void)(n))
#define ZOR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

#ifdef ZOR_POOL_ASAN
constexpr size_t RedZone = 16;
#else
constexpr size_t RedZone = 0;
#endif

// Loading a large text fills hundreds of megabytes of fresh memory, and taking it one page fault
// per 4 KB page dominated the load time. A large block is filled from start to end right after it
// is obtained, so it asks for huge pages for its 2 MB-aligned part and has its pages made present
// in one call. Both are hints: when the system refuses, the pages come on first use as before.
void prepareLargeBlock(std::byte *block, size_t size)
{
#if defined(__linux__)
    const auto first = reinterpret_cast<uintptr_t>(block);
    const auto alignedRange = [first, size](uintptr_t unit) {
        const uintptr_t begin = (first + unit - 1) & ~(unit - 1);
        const uintptr_t end = (first + size) & ~(unit - 1);
        return std::pair<void *, size_t>(reinterpret_cast<void *>(begin), end > begin ? end - begin : 0);
    };
#if defined(MADV_HUGEPAGE)
    if (const auto [p, n] = alignedRange(uintptr_t(2) << 20); n > 0)
        madvise(p, n, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
    if (const auto [p, n] = alignedRange(uintptr_t(sysconf(_SC_PAGESIZE))); n > 0)
        madvise(p, n, MADV_POPULATE_WRITE);
#endif
#else
    (void)block;
    (void)size;
#endif
}

void *popFree(void *&head)
{
    void *p = head;
    ZOR_UNPOISON(p, sizeof(void *));
    std::memcpy(&head, p, sizeof(void *));
    return p;
}

} // namespace

TParaPool::~TParaPool()
{
    assert(FLive == 0 && "a paragraph node outlived its list");
#ifdef ZOR_POOL_ASAN
    // The heap's own checks must not trip over our poison when the blocks go back.
    for (const Block &b : FBlocks)
        ZOR_UNPOISON(b.Data.get(), b.Size);
#endif
}

void TParaPool::newBlock(size_t atLeast)
{
    const size_t size = std::max(FNextBlockSize, atLeast);
    // Not zeroed: a piece is written before use.
    FBlocks.push_back({std::unique_ptr<std::byte[]>(new std::byte[size]), size});
    FNext = FBlocks.back().Data.get();
    FLeft = size;
    FBlockBytes += size;
    FNextBlockSize = std::min(FNextBlockSize * 2, MaxBlock);
    if (size >= LargeBlock)
        prepareLargeBlock(FNext, size);
    ZOR_POISON(FNext, FLeft);
}

void *TParaPool::Allocate(size_t bytes)
{
    assert(bytes > 0 && bytes % Grain == 0);
    if (bytes > MaxPooled) {
        void *p = ::operator new(bytes);
        ++FLive;
        return p;
    }
    const size_t cls = bytes / Grain;
    void *p;
    if (cls < FFree.size() && FFree[cls]) {
        p = popFree(FFree[cls]);
    } else {
        const size_t need = bytes + RedZone;
        if (FLeft < need)
            newBlock(need);
        p = FNext;
        FNext += need;
        FLeft -= need;
    }
    ZOR_UNPOISON(p, bytes);
    ++FLive;
    return p;
}

void TParaPool::Release(void *p, size_t bytes) noexcept
{
    if (!p)
        return;
    assert(FLive > 0);
    --FLive;
    if (bytes > MaxPooled) {
        ::operator delete(p);
        return;
    }
    const size_t cls = bytes / Grain;
    if (cls >= FFree.size()) {
        try {
            FFree.resize(cls + 1, nullptr);
        } catch (const std::bad_alloc &) {
            ZOR_POISON(p, bytes); // no room to list it: the piece is only lost until the pool goes
            return;
        }
    }
    std::memcpy(p, &FFree[cls], sizeof(void *));
    FFree[cls] = p;
    ZOR_POISON(p, bytes);
}
