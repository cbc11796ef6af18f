#pragma once
// The memory a benchmark's text takes, as the difference of two readings.
#include "engine/parapool.h"

#include <malloc.h>

#include <cstddef>

namespace bench {

// Bytes the allocator has handed out and not got back (small and mapped blocks, with their
// bookkeeping, so the figure includes the allocator's own overhead), and the large blocks the
// paragraph pools take straight from the system.
inline size_t MemoryInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + TParaPool::MappedBytes();
}

} // namespace bench
