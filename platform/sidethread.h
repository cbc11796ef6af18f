#pragma once
// A thread made to run beside the thread that starts it: a warm-up while the window is built, a
// search's workers, the helpers of a whole-text command.
//
// Some kernels (those tuned to keep virtual processors few and busy) place a new thread on the
// processor of the thread that made it, and move it only at the next balancing, milliseconds
// later; until then the two take turns on one processor while the others stand idle, and the
// work meant to overlap runs one after the other. A side thread is therefore made allowed on every
// processor the process may use except its maker's current one, which puts it elsewhere from its
// first instruction, and its first act gives it back all of them, so that from then on the
// scheduler moves it as it likes. Where the kernel spreads new threads itself nothing changes.
//
// Otherwise it is a std::thread: join() or detach() before it goes, or the program ends; a thread
// the system refuses is a std::system_error; what the body throws ends the program.

#include <memory>
#include <type_traits>
#include <utility>

#include <pthread.h>

class TSideThread
{
public:
    TSideThread() noexcept = default;

    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TSideThread>>>
    explicit TSideThread(F &&body) : TSideThread(std::unique_ptr<TBody>(new TBodyOf<std::decay_t<F>>(std::forward<F>(body))))
    {
    }

    TSideThread(TSideThread &&other) noexcept;
    TSideThread &operator=(TSideThread &&other) noexcept; // ends the program when this one is joinable
    ~TSideThread();                                       // ends the program when joinable

    TSideThread(const TSideThread &) = delete;
    TSideThread &operator=(const TSideThread &) = delete;

    bool joinable() const noexcept { return FJoinable; }
    void join();
    void detach();

private:
    struct TBody
    {
        virtual ~TBody() = default;
        virtual void run() = 0;
    };
    template <typename F> struct TBodyOf final : TBody
    {
        explicit TBodyOf(F &&f) : Fn(std::move(f)) {}
        explicit TBodyOf(const F &f) : Fn(f) {}
        void run() override { Fn(); }
        F Fn;
    };

    struct TLaunch;
    explicit TSideThread(std::unique_ptr<TBody> body);
    static void *entry(void *launch) noexcept;

    pthread_t FThread{};
    bool FJoinable = false;
};
