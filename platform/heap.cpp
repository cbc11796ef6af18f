#include "platform/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void FixHeapThresholds()
{
#if defined(__GLIBC__)
    constexpr int threshold = 1 << 20;
    // Either may fail only for a value out of range; the heap then keeps its own.
    (void)mallopt(M_MMAP_THRESHOLD, threshold);
    (void)mallopt(M_TRIM_THRESHOLD, threshold);
#endif
}
