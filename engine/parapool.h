// Memory for the paragraph nodes of one list, and for its index. Nodes are carved from large
// blocks, so loading a text costs no heap allocation per paragraph; a released node's memory is
// kept by size and handed out again for a node of the same size. Blocks go only with the pool;
// its largest ones then give their pages back to the system and keep their addresses as spares
// for the next pool (up to SpareLimit bytes in all).
// Not thread-safe: the list's lock covers every use (the spares have their own).
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

class TParaPool {
public:
    TParaPool() = default;
    // A pool whose blocks grow to maxBlock bytes at the most (a short-lived pool whose use goes up
    // and down holds less unused memory in smaller blocks). Its blocks go back to the system with
    // it: they are no text's, and kept as spares they would stay with the process unused.
    explicit TParaPool(size_t maxBlock) : FMaxBlock(maxBlock), FKeepsSpares(false) {}
    // Every allocation must have been released (checked in debug builds).
    ~TParaPool();
    TParaPool(const TParaPool &) = delete;
    TParaPool &operator=(const TParaPool &) = delete;

    // Memory for `bytes` (a multiple of 8), 8-aligned. Throws std::bad_alloc.
    void *Allocate(size_t bytes);
    // Gives back what Allocate returned for the same `bytes`.
    void Release(void *p, size_t bytes) noexcept;

    // While one lives, pieces released that lie next to one another join into stretches (in
    // whatever order they went), and requests that no released piece of their size serves are cut
    // from the stretches in turn, in the order of their addresses, as from a new block. A text replaced by one of other paragraph lengths
    // (all longer by an indent, say) then takes the old text's memory, which pieces kept by their
    // size would keep for paragraphs of the old lengths only.
    class TJoinReleases
    {
    public:
        explicit TJoinReleases(TParaPool &pool) noexcept;
        ~TJoinReleases();
        TJoinReleases(const TJoinReleases &) = delete;
        TJoinReleases &operator=(const TJoinReleases &) = delete;

    private:
        TParaPool &FPool;
        bool FWasJoining;
    };

    // Bytes requests can still be cut from without a new block: what is left of the area they are
    // cut from and the joined stretches waiting (released pieces kept by size not counted).
    size_t CutRoom() const { return FLeft + FStretchBytes; }
    // Gives the pages of the block requests are being cut from back to the system from the first
    // page not yet handed out on (they were touched in advance for a load that has ended, see
    // TPrepareAhead). The pool hands them out again as before: their next touch finds fresh pages.
    void GiveBackUnusedPages() noexcept;
    // Allocations not yet released.
    size_t LiveCount() const { return FLive; }
    // Bytes of the blocks obtained from the heap (not counting large allocations).
    size_t BlockBytes() const { return FBlockBytes; }
    // Bytes of the blocks that all pools hold straight from the system, outside the heap
    // (not counting the spares).
    static size_t MappedBytes();
    // Bytes of the large blocks kept for the next pool that grows: those of the pools of texts that
    // went (addresses only, their pages given back) and those prepared ahead of a load.
    static size_t SpareBytes();
    // Of SpareBytes, the bytes prepared ahead of a load that runs: resident, at most the preparing
    // thread's distance ahead of the pools; none once no load runs.
    static size_t ReadySpareBytes();
    // Gives the spares back to the system.
    static void ReleaseSpares();

    // While one lives, the large blocks that a pool growing from empty takes next get their pages
    // touched on a thread of its own, at most `ahead` bytes before what the pools have taken and
    // `limit` bytes in all, and are kept as spares for them: the spares of closed texts first, new
    // mappings only beyond them. A large load spends a third of its time on the first touch of
    // fresh pages, which the system (or the host of a virtual machine, clearing memory it had
    // been given back) makes dear at times; the thread pays for them beside the loader instead
    // of in its way. Blocks left over when it goes give their pages back and stay as ordinary
    // spares: nothing prepared stays resident after the load.
    class TPrepareAhead
    {
    public:
        explicit TPrepareAhead(size_t limit, size_t ahead = DefaultAhead) noexcept;
        // What a load of a file of `fileBytes` may have prepared: its text's nodes take about twice
        // the file's size when its lines are of usual lengths (shorter lines take more; the loader
        // then faults in the rest itself).
        static size_t LimitForFile(long long fileBytes) noexcept
        {
            return fileBytes > 0 ? size_t(fileBytes) * 2 : 0;
        }
        ~TPrepareAhead(); // stops the thread and waits for it
        TPrepareAhead(const TPrepareAhead &) = delete;
        TPrepareAhead &operator=(const TPrepareAhead &) = delete;
        // Bytes prepared so far.
        size_t PreparedBytes() const noexcept;
        struct State;

    private:
        std::unique_ptr<State> FState;
    };

    static constexpr size_t Grain = 8;
    // How many size classes above its own a request may take a released piece from.
    static constexpr size_t LargerClasses = 3;
    // Larger requests go to the heap one by one (they are rare and would fragment the blocks),
    // except while joined memory waits to be used (see TJoinReleases): they are cut from it then.
    static constexpr size_t MaxPooled = 8192;
    // The address space kept for the blocks of closed texts (their pages go back to the system):
    // a text loaded again takes the old text's blocks instead of new mappings; above this the
    // blocks are unmapped at once.
    static constexpr size_t SpareLimit = size_t(512) << 20;

private:
    static constexpr size_t FirstBlock = 4096; // small lists (dialogs, scratch editors) stay small
    static constexpr size_t MaxBlock = size_t(8) << 20;
    // Three of the largest blocks: some 50 ms of a large load's appends.
    static constexpr size_t DefaultAhead = 3 * MaxBlock;
    // From here on blocks come straight from the system and are kept as spares when the pool goes.
    // The heap would serve them too, but a loader's thread has a heap of its own that gives such
    // blocks back to the system between loads: each load would take them afresh, a page fault
    // per 4 KB.
    static constexpr size_t MappedBlock = size_t(128) << 10;

    void newBlock(size_t atLeast);
    // Lists a released piece by its size.
    void listFree(void *p, size_t bytes) noexcept;
    // Lists a poisoned stretch (`bytes` with the gap behind its end) as pieces of at most
    // MaxPooled bytes.
    void listStretch(std::byte *p, size_t bytes) noexcept;
    // Makes the next stretch of at least `need` bytes where requests are cut from; false when
    // there is none. What is left where they were cut from before is listed.
    bool nextStretch(size_t need);
    // Ends the run of joined pieces: a stretch, joined to those next to it when the releases end.
    void endRun() noexcept;
    // With stretches to use, puts what is left where requests were cut from behind them: memory
    // already used once serves before a block's untouched rest.
    void parkArea() noexcept;

    struct Block {
        std::byte *Data;
        size_t Size;
        bool Mapped; // obtained from the system directly, not from the heap
        unsigned char Pages; // how a mapped block takes its pages (see parapool.cpp)
    };
    std::vector<Block> FBlocks;
    std::byte *FNext = nullptr;
    size_t FLeft = 0;
    size_t FNextBlockSize = FirstBlock;
    size_t FMaxBlock = MaxBlock;
    bool FKeepsSpares = true; // its blocks are kept for the next pool when it goes
    size_t FBlockBytes = 0;
    // Heads of the released-memory lists by size / Grain; each free piece holds the next's address.
    std::vector<void *> FFree;
    size_t FLive = 0;
    // Joined releases (see TJoinReleases): the run being joined, and the stretches made of runs,
    // used from FNextStretch on.
    struct Stretch {
        std::byte *Data;
        size_t Size; // with the gap behind its last piece
    };
    bool FJoining = false;
    std::byte *FRun = nullptr;
    size_t FRunBytes = 0;
    size_t FRunPieces = 0;
    std::vector<Stretch> FStretches;
    size_t FNextStretch = 0;
    size_t FStretchBytes = 0; // of the stretches from FNextStretch on
    bool FInStretch = false; // the area requests are cut from was one of the stretches
};

// A standard allocator over a pool, for the containers that live and die with the pool's list
// (the index of its nodes), so that filling a large text takes their memory from the pool's
// prepared blocks as well. Containers using it must go before the pool.
template <typename T>
class TPoolAllocator
{
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    explicit TPoolAllocator(TParaPool &pool) noexcept : FPool(&pool) {}
    template <typename U>
    TPoolAllocator(const TPoolAllocator<U> &other) noexcept : FPool(&other.Pool())
    {
    }

    T *allocate(size_t n) { return static_cast<T *>(FPool->Allocate(bytesFor(n))); }
    void deallocate(T *p, size_t n) noexcept { FPool->Release(p, bytesFor(n)); }
    TParaPool &Pool() const noexcept { return *FPool; }

    template <typename U>
    bool operator==(const TPoolAllocator<U> &other) const noexcept
    {
        return FPool == &other.Pool();
    }

private:
    static size_t bytesFor(size_t n)
    {
        const size_t bytes = n * sizeof(T);
        return (bytes + TParaPool::Grain - 1) / TParaPool::Grain * TParaPool::Grain;
    }

    TParaPool *FPool;
};
