#include "platform/filetable.h"

#if defined(__linux__)
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

bool UsePrivateFileTable()
{
#if defined(__linux__) && defined(SYS_close_range) && defined(CLOSE_RANGE_UNSHARE)
    // Unsharing with every descriptor from 3 up closed makes the new table without copying the
    // process's descriptors (only the three below). Called through syscall(): the C library's
    // wrapper is younger than some systems this builds on.
    return ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_UNSHARE) == 0;
#else
    return false;
#endif
}
