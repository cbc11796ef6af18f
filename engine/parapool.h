// Memory for the paragraph nodes of one list. Nodes are carved from large blocks, so loading a
// text costs no heap allocation per paragraph; a released node's memory is kept by size and
// handed out again for a node of the same size. Blocks go back to the heap only with the pool.
// Not thread-safe: the list's lock covers every use.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class TParaPool {
public:
    TParaPool() = default;
    // Every allocation must have been released (checked in debug builds).
    ~TParaPool();
    TParaPool(const TParaPool &) = delete;
    TParaPool &operator=(const TParaPool &) = delete;

    // Memory for `bytes` (a multiple of 8), 8-aligned. Throws std::bad_alloc.
    void *Allocate(size_t bytes);
    // Gives back what Allocate returned for the same `bytes`.
    void Release(void *p, size_t bytes) noexcept;

    // Allocations not yet released.
    size_t LiveCount() const { return FLive; }
    // Bytes of the blocks obtained from the heap (not counting large allocations).
    size_t BlockBytes() const { return FBlockBytes; }

    static constexpr size_t Grain = 8;
    // Larger requests go to the heap one by one: they are rare and would fragment the blocks.
    static constexpr size_t MaxPooled = 8192;

private:
    static constexpr size_t FirstBlock = 4096; // small lists (dialogs, scratch editors) stay small
    static constexpr size_t MaxBlock = size_t(8) << 20;
    static constexpr size_t LargeBlock = size_t(4) << 20; // from here on blocks are prepared for filling

    void newBlock(size_t atLeast);

    struct Block {
        std::unique_ptr<std::byte[]> Data;
        size_t Size;
    };
    std::vector<Block> FBlocks;
    std::byte *FNext = nullptr;
    size_t FLeft = 0;
    size_t FNextBlockSize = FirstBlock;
    size_t FBlockBytes = 0;
    // Heads of the released-memory lists by size / Grain; each free piece holds the next's address.
    std::vector<void *> FFree;
    size_t FLive = 0;
};
