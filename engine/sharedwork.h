#pragma once
// Work shared out over threads for the length of one call: whole-text commands (a sort, a search
// over a long range) on several processors. Header only; any thread may call it.

#include "platform/sidethread.h"

#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

// Runs work on the calling thread and on up to count - 1 threads beside it, and returns when all
// are done. work takes its tasks from a counter they share until none are left, so that fewer
// threads (the system may refuse one) still do all of it. What a thread throws (memory running
// out) comes out of the call once every thread has ended, rather than ending the program.
template <typename F> void RunShared(size_t count, const F &work)
{
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto guarded = [&] {
        try {
            work();
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<TSideThread> threads;
    try {
        threads.reserve(count > 0 ? count - 1 : 0);
        for (size_t i = 1; i < count; ++i)
            threads.emplace_back(guarded);
    } catch (const std::system_error &) {
        // Fewer threads: those there are take the rest.
    } catch (const std::bad_alloc &) {
    }
    guarded();
    for (TSideThread &t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}
