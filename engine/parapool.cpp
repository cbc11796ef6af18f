#include "engine/parapool.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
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
#include <sanitizer/lsan_interface.h>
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

constexpr size_t HugePage = size_t(2) << 20;

std::atomic<size_t> mappedBytes{0};

// How the large blocks get their memory: huge pages asked for by a hint (a 2 MB page per fault,
// but the system may stop the faulting thread to compact memory for one), plain pages one fault
// each, or plain pages all taken when the block is made (one call for the whole block). The
// benchmarks compare them through ZORVEK_POOL_PAGES ("huge", "plain", "prefault").
enum class TPageMode { Huge, Plain, Prefault };

TPageMode pageMode()
{
    const char *chosen = std::getenv("ZORVEK_POOL_PAGES");
    if (chosen && std::strcmp(chosen, "plain") == 0)
        return TPageMode::Plain;
    if (chosen && std::strcmp(chosen, "prefault") == 0)
        return TPageMode::Prefault;
    return TPageMode::Huge;
}

// Loading a large text fills hundreds of megabytes of fresh memory, and taking it one page fault
// per 4 KB page dominated the load time (more so on a thread beside the window's: each fault then
// costs the other processors' page tables too). So a large block comes straight from the system,
// aligned to huge pages, and asks for them: a 2 MB page per fault. Returns null where that is not
// to be had (the heap then serves the block as any other).
std::byte *mapLargeBlock(size_t size)
{
#if defined(__linux__)
    const TPageMode mode = pageMode();
    if (mode != TPageMode::Huge) {
        const int populate = mode == TPageMode::Prefault ? MAP_POPULATE : 0;
        void *m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
        if (m == MAP_FAILED)
            return nullptr;
#if defined(MADV_NOHUGEPAGE)
        if (!populate)
            madvise(m, size, MADV_NOHUGEPAGE); // also where the system gives huge pages unasked
#endif
#ifdef ZOR_POOL_ASAN
        __lsan_register_root_region(m, size);
#endif
        mappedBytes += size;
        return static_cast<std::byte *>(m);
    }
    // One huge page more than asked, to cut an aligned block out of it.
    const size_t span = size + HugePage;
    void *m = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return nullptr;
    auto *first = static_cast<std::byte *>(m);
    auto *block = reinterpret_cast<std::byte *>((reinterpret_cast<uintptr_t>(first) + HugePage - 1) & ~(HugePage - 1));
    if (const size_t head = size_t(block - first); head > 0)
        munmap(first, head);
    if (const size_t tail = size_t((first + span) - (block + size)); tail > 0)
        munmap(block + size, tail);
    // A hint: when the system refuses, the block has small pages.
#if defined(MADV_HUGEPAGE)
    madvise(block, size, MADV_HUGEPAGE);
#endif
#ifdef ZOR_POOL_ASAN
    __lsan_register_root_region(block, size); // the leak check looks for heap pointers in the nodes
#endif
    mappedBytes += size;
    return block;
#else
    (void)size;
    return nullptr;
#endif
}

void freeBlock(std::byte *data, size_t size, bool mapped) noexcept
{
#if defined(__linux__)
    if (mapped) {
#ifdef ZOR_POOL_ASAN
        __lsan_unregister_root_region(data, size);
#endif
        munmap(data, size);
        mappedBytes -= size;
        return;
    }
#else
    (void)size;
    (void)mapped;
#endif
    delete[] data;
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
    for (const Block &b : FBlocks) {
        // The heap's own checks must not trip over our poison when the blocks go back.
        ZOR_UNPOISON(b.Data, b.Size);
        freeBlock(b.Data, b.Size, b.Mapped);
    }
}

size_t TParaPool::MappedBytes()
{
    return mappedBytes.load(std::memory_order_relaxed);
}

void TParaPool::newBlock(size_t atLeast)
{
    const size_t size = std::max(FNextBlockSize, atLeast);
    FBlocks.reserve(FBlocks.size() + 1); // before the block is obtained: nothing is lost if it throws
    std::byte *data = size >= LargeBlock ? mapLargeBlock(size) : nullptr;
    const bool mapped = data != nullptr;
    if (!data)
        data = new std::byte[size]; // not zeroed: a piece is written before use
    FBlocks.push_back({data, size, mapped});
    FNext = data;
    FLeft = size;
    FBlockBytes += size;
    FNextBlockSize = std::min(FNextBlockSize * 2, MaxBlock);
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
