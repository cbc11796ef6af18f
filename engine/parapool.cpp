#include "engine/parapool.h"

#include "platform/sidethread.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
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

// How the large blocks get their memory: plain pages one fault each (the default), huge pages asked
// for by a hint (a 2 MB page per fault, but the system may stop the faulting thread to compact
// memory for one), or plain pages all taken when the block is made (one call for the whole block).
// The benchmarks compare them through ZORVEK_POOL_PAGES ("plain", "huge", "prefault").
//
// Plain pages by default: a huge page is cut only from a large free block, and a virtual machine
// that reports its free memory to the host hands exactly those back; the first touch of such a
// page then waits for the host to find and clear memory again. Fresh editor processes loading
// 100 MB on huge pages spread from 0.3 to 1.6 s by what ran before them; on plain pages the kernel
// time of a load stays within a factor of two, at the price of more, cheaper faults.
enum class TPageMode { Huge, Plain, Prefault };

TPageMode pageMode()
{
    const char *chosen = std::getenv("ZORVEK_POOL_PAGES");
    if (chosen && std::strcmp(chosen, "huge") == 0)
        return TPageMode::Huge;
    if (chosen && std::strcmp(chosen, "prefault") == 0)
        return TPageMode::Prefault;
    return TPageMode::Plain;
}

// Loading a large text fills hundreds of megabytes of fresh memory. A large block comes straight
// from the system (kept as a spare when its pool goes); in the huge page mode it is aligned to huge
// pages and asks for them: a 2 MB page per fault. A block smaller than a huge page is mapped as it
// is. Returns null where that is not to be had (the heap then serves the block as any other).
std::byte *mapLargeBlock(size_t size, TPageMode mode)
{
#if defined(__linux__)
    if (mode != TPageMode::Huge || size < HugePage) {
        const int populate = mode == TPageMode::Prefault ? MAP_POPULATE : 0;
        void *m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
        if (m == MAP_FAILED)
            return nullptr;
#if defined(MADV_NOHUGEPAGE)
        if (mode == TPageMode::Plain)
            madvise(m, size, MADV_NOHUGEPAGE); // also where the system gives huge pages unasked
#endif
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
    return block;
#else
    (void)size;
    (void)mode;
    return nullptr;
#endif
}

void unmapLargeBlock(std::byte *data, size_t size) noexcept
{
#if defined(__linux__)
    ZOR_UNPOISON(data, size); // the next mapping at this address is someone else's memory
    munmap(data, size);
#else
    (void)data;
    (void)size;
#endif
}

// Has the system find, clear and map every page of a block now, for writing. One call for the
// whole block costs much less than a fault a page: on a virtual machine each fault is a trip
// through the host. A block others may use meanwhile (`shared`) is left alone on a system without
// the call: the write a page it would take instead could overwrite what they wrote.
void populate(std::byte *data, size_t size, bool shared = false) noexcept
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Short of memory, the pages are left to the loader's own touches.
    if (madvise(data, size, MADV_POPULATE_WRITE) == 0 || errno != EINVAL)
        return;
#endif
    if (shared)
        return;
    for (size_t at = 0; at < size; at += 4096) // a system without the call: a write a page
        static_cast<volatile std::byte *>(data)[at] = std::byte{0};
}

// Gives a block's pages back to the system now, keeping its addresses: the next touch of a page
// finds a fresh one, as in a new mapping. Marking them free instead (MADV_FREE) leaves them counted
// in the process's resident memory until the system runs short, so a closed text would seem to
// stay with the editor, and the next load would add its own pages on top.
void releasePages(std::byte *data, size_t size) noexcept
{
#if defined(__linux__)
    ZOR_UNPOISON(data, size);
    madvise(data, size, MADV_DONTNEED);
    ZOR_POISON(data, size);
#else
    (void)data;
    (void)size;
#endif
}

// The large blocks of pools that went, kept for the next pool that grows, and the blocks prepared
// ahead of a load (see TPrepareAhead). A closed pool's block keeps its addresses and gives its pages
// back (releasePages), so that it holds no memory of the process's; the next load takes it again
// instead of a new mapping, and the thread preparing ahead of a load touches its pages again
// before it maps any new block. Only prepared blocks are resident ("ready"), at most the thread's
// distance ahead of the pools, and they give their pages back when the load ends. A loader fills
// a pool and the window's thread drops it, so the spares have their own lock.
class TSpareBlocks
{
public:
    // A kept block of exactly this size and page mode, or null; `ready` says whether its pages are
    // there. A ready one first, and the one kept longest among equals: a load after a close takes
    // every block of the closed text before one that was mapped new beside them. Blocks of another
    // page mode are given back: the mode changed, and they would only take room from this one's.
    std::byte *Take(size_t size, TPageMode mode, bool &ready)
    {
        std::byte *data = nullptr;
        ready = false;
        std::vector<TSpare> others;
        {
            const std::lock_guard<std::mutex> guard(FLock);
            bool dropOthers = true;
            try {
                others.reserve(FBlocks.size());
            } catch (const std::bad_alloc &) {
                dropOthers = false; // kept until a later call: nothing may get lost on the way
            }
            auto chosen = FBlocks.end();
            for (auto b = FBlocks.begin(); b != FBlocks.end(); ++b)
                if (b->Mode == mode && b->Size == size && (chosen == FBlocks.end() || (b->Ready && !chosen->Ready)))
                    chosen = b;
            if (chosen != FBlocks.end()) {
                data = chosen->Data;
                ready = chosen->Ready;
                forget(*chosen);
            }
            const auto gone = std::remove_if(FBlocks.begin(), FBlocks.end(), [&](const TSpare &b) {
                if (b.Data == data || (b.Mode != mode && dropOthers)) {
                    if (b.Data != data) {
                        others.push_back(b); // reserved above: does not throw
                        forget(b);
                    }
                    return true;
                }
                return false;
            });
            FBlocks.erase(gone, FBlocks.end());
        }
        FRoom.notify_all();
        for (const TSpare &b : others)
            unmapLargeBlock(b.Data, b.Size);
        return data;
    }

    // What the thread preparing ahead does next, once a block of `size` more ready bytes stays
    // within `ahead` or `stop` is set (under this object's lock, see Stop): Stopped; Reuse of a
    // kept block of the size and mode, whose pages it is to touch (`data`; counted as ready from
    // here on, and a pool may take it meanwhile); or MapNew when there is none.
    enum class TPrepare { Stopped, Reuse, MapNew };
    TPrepare NextToPrepare(size_t size, TPageMode mode, size_t ahead, const bool &stop, std::byte *&data)
    {
        std::unique_lock<std::mutex> lock(FLock);
        FRoom.wait(lock, [&] { return stop || FReadyBytes + size <= ahead; });
        if (stop)
            return TPrepare::Stopped;
        for (TSpare &b : FBlocks)
            if (!b.Ready && b.Size == size && b.Mode == mode) {
                b.Ready = true;
                FReadyBytes += size;
                data = b.Data;
                return TPrepare::Reuse;
            }
        return TPrepare::MapNew;
    }

    // A kept block whose pages the thread touched: ready again if it is still here (a pool that
    // took it and went meanwhile gave it back as not ready, with its pages there again).
    void Prepared(std::byte *data) noexcept
    {
        const std::lock_guard<std::mutex> guard(FLock);
        for (TSpare &b : FBlocks)
            if (b.Data == data && !b.Ready) {
                b.Ready = true;
                FReadyBytes += b.Size;
            }
    }

    // Keeps a new block prepared ahead of a load (mapped, its pages touched): the next pool that
    // grows takes it without a fault. False (nothing kept) when no room was to be had.
    bool KeepReady(std::byte *data, size_t size, TPageMode mode) noexcept
    {
        ZOR_POISON(data, size);
        const std::lock_guard<std::mutex> guard(FLock);
        try {
            FBlocks.push_back({data, size, mode, true});
        } catch (const std::bad_alloc &) {
            return false;
        }
        FBytes += size;
        FReadyBytes += size;
        return true;
    }

    void Stop(bool &stop)
    {
        {
            const std::lock_guard<std::mutex> guard(FLock);
            stop = true;
        }
        FRoom.notify_all();
    }

    // The load ended: the prepared blocks nobody took give their pages back and stay as kept
    // blocks. Left resident, they would be memory the text never used (as much as the thread's
    // distance ahead) for as long as the text is open.
    void SettleReady() noexcept
    {
        const std::lock_guard<std::mutex> guard(FLock);
        for (TSpare &b : FBlocks)
            if (b.Ready) {
                releasePages(b.Data, b.Size);
                b.Ready = false;
            }
        FReadyBytes = 0;
        FRoom.notify_all();
    }

    // Keeps the block of a pool that goes, its pages given back; false (and nothing kept) when
    // the spares are full.
    bool Keep(std::byte *data, size_t size, TPageMode mode) noexcept
    {
        if (Bytes() + size > TParaPool::SpareLimit)
            return false;
        // Before the block can be taken again: a page written after this call stays written.
        releasePages(data, size);
        const std::lock_guard<std::mutex> guard(FLock);
        if (FBytes + size > TParaPool::SpareLimit) // another pool's blocks came first
            return false;
        try {
            FBlocks.push_back({data, size, mode});
        } catch (const std::bad_alloc &) {
            return false;
        }
        FBytes += size;
        return true;
    }

    void ReleaseAll() noexcept
    {
        std::vector<TSpare> blocks;
        {
            const std::lock_guard<std::mutex> guard(FLock);
            blocks.swap(FBlocks);
            FBytes = 0;
            FReadyBytes = 0;
        }
        FRoom.notify_all();
        for (const TSpare &b : blocks)
            unmapLargeBlock(b.Data, b.Size);
    }

    size_t Bytes() const
    {
        const std::lock_guard<std::mutex> guard(FLock);
        return FBytes;
    }

    size_t ReadyBytes() const
    {
        const std::lock_guard<std::mutex> guard(FLock);
        return FReadyBytes;
    }

private:
    struct TSpare
    {
        std::byte *Data;
        size_t Size;
        TPageMode Mode;
        bool Ready = false; // prepared ahead (or being prepared): its pages there, counted in FReadyBytes
    };

    // Takes the entry's bytes off the counts (under the lock); the caller removes it.
    void forget(const TSpare &b) noexcept
    {
        FBytes -= b.Size;
        if (b.Ready)
            FReadyBytes -= b.Size;
    }

    mutable std::mutex FLock;
    std::condition_variable FRoom; // a block was taken or settled
    std::vector<TSpare> FBlocks;
    size_t FBytes = 0;
    size_t FReadyBytes = 0;
};

// Never destroyed: a pool may go during the program's exit, after any static object.
TSpareBlocks &spares()
{
    static auto *const blocks = new TSpareBlocks;
    return *blocks;
}

void freeBlock(std::byte *data, size_t size, bool mapped, TPageMode mode, bool keep) noexcept
{
    if (mapped) {
        mappedBytes -= size;
#ifdef ZOR_POOL_ASAN
        __lsan_unregister_root_region(data, size);
#endif
        if (!keep || !spares().Keep(data, size, mode))
            unmapLargeBlock(data, size);
        return;
    }
    // The heap's own checks must not trip over our poison when the block goes back.
    ZOR_UNPOISON(data, size);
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
    for (const Block &b : FBlocks)
        freeBlock(b.Data, b.Size, b.Mapped, TPageMode(b.Pages), FKeepsSpares);
}

size_t TParaPool::MappedBytes()
{
    return mappedBytes.load(std::memory_order_relaxed);
}

size_t TParaPool::SpareBytes()
{
    return spares().Bytes();
}

size_t TParaPool::ReadySpareBytes()
{
    return spares().ReadyBytes();
}

void TParaPool::ReleaseSpares()
{
    spares().ReleaseAll();
}

struct TParaPool::TPrepareAhead::State
{
    size_t Limit = 0;
    size_t Ahead = 0;
    bool Stop = false; // under the spares' lock
    std::atomic<size_t> Prepared{0};
    TSideThread Thread;

    void Run() noexcept
    {
        const TPageMode mode = pageMode();
        // The sizes a pool growing from empty takes from the system, in its order. A kept block of
        // the size serves first: a text loaded again takes the memory of the one closed before,
        // and the process grows only where the new text is the larger.
        for (size_t size = MappedBlock; Prepared + size <= Limit; size = std::min(size * 2, MaxBlock)) {
            std::byte *data = nullptr;
            const auto next = spares().NextToPrepare(size, mode, Ahead, Stop, data);
            if (next == TSpareBlocks::TPrepare::Stopped)
                return;
            if (next == TSpareBlocks::TPrepare::Reuse) {
                // A pool may take the block meanwhile: touching its pages changes none of its bytes.
                populate(data, size, true);
                spares().Prepared(data);
            } else {
                data = mapLargeBlock(size, mode);
                if (!data)
                    return;
                populate(data, size);
                if (!spares().KeepReady(data, size, mode)) {
                    unmapLargeBlock(data, size);
                    return;
                }
            }
            Prepared += size;
        }
    }
};

TParaPool::TPrepareAhead::TPrepareAhead(size_t limit, size_t ahead) noexcept
{
    if (limit < MappedBlock)
        return; // nothing a thread would prepare
    try {
        FState = std::make_unique<State>();
        FState->Limit = limit;
        FState->Ahead = ahead;
        FState->Thread = TSideThread([state = FState.get()] { state->Run(); });
    } catch (const std::exception &) {
        FState.reset(); // no thread to be had: the loader takes its pages itself
    }
}

TParaPool::TPrepareAhead::~TPrepareAhead()
{
    if (!FState)
        return;
    spares().Stop(FState->Stop);
    FState->Thread.join();
    spares().SettleReady();
}

size_t TParaPool::TPrepareAhead::PreparedBytes() const noexcept
{
    return FState ? FState->Prepared.load() : 0;
}

void TParaPool::newBlock(size_t atLeast)
{
    const size_t size = std::max(FNextBlockSize, atLeast);
    FBlocks.reserve(FBlocks.size() + 1); // before the block is obtained: nothing is lost if it throws
    std::byte *data = nullptr;
    const TPageMode mode = pageMode();
    if (size >= MappedBlock) {
        bool ready = false;
        data = spares().Take(size, mode, ready);
        if (data && !ready && mode == TPageMode::Prefault)
            populate(data, size, true); // as a new mapping in this mode would come (poisoned yet: no writes)
        if (!data)
            data = mapLargeBlock(size, mode);
    }
    const bool mapped = data != nullptr;
    if (mapped) {
#ifdef ZOR_POOL_ASAN
        __lsan_register_root_region(data, size); // the leak check looks for heap pointers in the nodes
#endif
        mappedBytes += size;
    } else {
        data = new std::byte[size]; // not zeroed: a piece is written before use
    }
    FBlocks.push_back({data, size, mapped, static_cast<unsigned char>(mode)});
    listStretch(FNext, FLeft); // the rest of the last block serves smaller requests
    FNext = data;
    FLeft = size;
    FInStretch = false;
    FBlockBytes += size;
    FNextBlockSize = std::min(FNextBlockSize * 2, FMaxBlock);
    ZOR_POISON(FNext, FLeft);
}

void TParaPool::GiveBackUnusedPages() noexcept
{
#if defined(__linux__)
    // Only a block of the pool's own from the system, of which nothing after FNext was handed out
    // yet (a stretch of released pieces lies between pieces in use).
    if (FInStretch || FLeft == 0 || FBlocks.empty() || !FBlocks.back().Mapped)
        return;
    const Block &b = FBlocks.back();
    if (FNext < b.Data || FNext + FLeft != b.Data + b.Size)
        return;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    auto *from = reinterpret_cast<std::byte *>((reinterpret_cast<uintptr_t>(FNext) + page - 1) & ~(page - 1));
    if (from < b.Data + b.Size)
        releasePages(from, size_t(b.Data + b.Size - from));
#endif
}

void *TParaPool::Allocate(size_t bytes)
{
    assert(bytes > 0 && bytes % Grain == 0);
    if (bytes > MaxPooled) {
        // While joined memory waits to be used, a large request is cut from it too: a text made
        // anew of long paragraphs (wrapped to paragraphs) takes the memory its short ones left.
        // The stretch requests are cut from counts as well, also once it is the last: a text
        // rewritten a part at a time takes each part's memory in turn.
        const size_t need = bytes + RedZone;
        if ((FNextStretch < FStretches.size() || (FInStretch && FLeft >= need)) && (FLeft >= need || nextStretch(need))) {
            void *p = FNext;
            FNext += need;
            FLeft -= need;
            ZOR_UNPOISON(p, bytes);
            ++FLive;
            return p;
        }
        void *p = ::operator new(bytes);
        ++FLive;
        return p;
    }
    const size_t cls = bytes / Grain;
    void *p = nullptr;
    // A released piece of the size, or a little larger: when a whole text is made anew with
    // paragraphs of other lengths, the old ones' memory serves, not fresh blocks beside it. The
    // piece is released later by its new size; the few bytes beyond stay unused.
    for (size_t c = cls; c < std::min(FFree.size(), cls + 1 + LargerClasses) && !p; ++c)
        if (FFree[c])
            p = popFree(FFree[c]);
    if (!p) {
        const size_t need = bytes + RedZone;
        if (FLeft < need && !nextStretch(need))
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
        const auto *piece = static_cast<const std::byte *>(p);
        const bool inBlock = std::any_of(FBlocks.begin(), FBlocks.end(), [piece](const Block &b) {
            return piece >= b.Data && piece < b.Data + b.Size;
        });
        if (!inBlock) {
            ::operator delete(p);
            return;
        }
        if (!FJoining) {
            ZOR_POISON(p, bytes);
            listStretch(static_cast<std::byte *>(p), bytes + RedZone); // cut to sizes the lists take
            return;
        }
    }
    if (!FJoining) {
        listFree(p, bytes);
        return;
    }
    ZOR_POISON(p, bytes);
    auto *piece = static_cast<std::byte *>(p);
    if (FRunBytes > 0 && piece == FRun + FRunBytes) {
        FRunBytes += bytes + RedZone;
        ++FRunPieces;
        return;
    }
    endRun();
    FRun = piece;
    FRunBytes = bytes + RedZone;
    FRunPieces = 1;
}

void TParaPool::listFree(void *p, size_t bytes) noexcept
{
    const size_t cls = bytes / Grain;
    if (cls >= FFree.size()) {
        try {
            FFree.resize(cls + 1, nullptr);
        } catch (const std::bad_alloc &) {
            ZOR_POISON(p, bytes); // no room to list it: the piece is only lost until the pool goes
            return;
        }
    }
    ZOR_UNPOISON(p, sizeof(void *));
    std::memcpy(p, &FFree[cls], sizeof(void *));
    FFree[cls] = p;
    ZOR_POISON(p, bytes);
}

void TParaPool::listStretch(std::byte *p, size_t bytes) noexcept
{
    // Each piece keeps the gap behind it; a rest too small for a piece stays unused.
    while (bytes >= Grain + RedZone) {
        const size_t piece = std::min(bytes - RedZone, MaxPooled);
        listFree(p, piece);
        p += piece + RedZone;
        bytes -= piece + RedZone;
    }
}

void TParaPool::endRun() noexcept
{
    if (FRunBytes == 0)
        return;
    try {
        FStretches.push_back({FRun, FRunBytes});
        FStretchBytes += FRunBytes;
    } catch (const std::bad_alloc &) {
        listStretch(FRun, FRunBytes);
    }
    FRunBytes = 0;
    FRunPieces = 0;
}

namespace {

template <typename TStretches>
void joinStretches(TStretches &stretches, size_t from) noexcept
{
    // Runs that met only in other orders of release (an index's arrays between paragraphs) meet
    // here: in the order of their addresses, a run that starts where the one before ends joins it.
    const auto first = stretches.begin() + std::ptrdiff_t(from);
    std::sort(first, stretches.end(), [](const auto &a, const auto &b) { return a.Data < b.Data; });
    auto out = first;
    for (auto in = first; in != stretches.end(); ++in) {
        if (out != first && (out - 1)->Data + (out - 1)->Size == in->Data)
            (out - 1)->Size += in->Size;
        else
            *out++ = *in;
    }
    stretches.erase(out, stretches.end());
}

} // namespace

bool TParaPool::nextStretch(size_t need)
{
    while (FNextStretch < FStretches.size()) {
        const Stretch s = FStretches[FNextStretch++];
        FStretchBytes -= s.Size;
        if (s.Size < need) {
            listStretch(s.Data, s.Size); // it serves smaller requests
            continue;
        }
        listStretch(FNext, FLeft);
        FNext = s.Data;
        FLeft = s.Size;
        FInStretch = true;
        if (FNextStretch == FStretches.size()) {
            FStretches.clear();
            FNextStretch = 0;
        }
        return true;
    }
    FStretches.clear();
    FNextStretch = 0;
    FStretchBytes = 0;
    return false;
}

TParaPool::TJoinReleases::TJoinReleases(TParaPool &pool) noexcept : FPool(pool), FWasJoining(pool.FJoining)
{
    FPool.FJoining = true;
}

TParaPool::TJoinReleases::~TJoinReleases()
{
    if (FWasJoining)
        return;
    FPool.endRun();
    FPool.FJoining = false;
    joinStretches(FPool.FStretches, FPool.FNextStretch);
    FPool.parkArea();
}

void TParaPool::parkArea() noexcept
{
    if (FNextStretch == FStretches.size() || FLeft == 0)
        return;
    try {
        FStretches.push_back({FNext, FLeft});
        FStretchBytes += FLeft;
    } catch (const std::bad_alloc &) {
        listStretch(FNext, FLeft);
    }
    FNext = nullptr;
    FLeft = 0;
    FInStretch = false;
}
