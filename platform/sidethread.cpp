#include "platform/sidethread.h"

#include <cerrno>
#include <exception>
#include <system_error>

#include <sched.h>

namespace {

// Fills attr with the maker's processors less its current one; false when there is no other (one
// processor, or a set too large for a cpu_set_t), and the new thread goes where the kernel puts it.
bool besideTheMaker(pthread_attr_t &attr, cpu_set_t &allowed)
{
    CPU_ZERO(&allowed);
    if (pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed) != 0)
        return false;
    const int current = sched_getcpu();
    if (current < 0 || current >= CPU_SETSIZE || CPU_COUNT(&allowed) < 2)
        return false;
    cpu_set_t others = allowed;
    CPU_CLR(current, &others);
    return CPU_COUNT(&others) > 0 && pthread_attr_setaffinity_np(&attr, sizeof others, &others) == 0;
}

} // namespace

// What the new thread needs at its start: its body, and the processors to give back to it.
struct TSideThread::TLaunch
{
    std::unique_ptr<TBody> Body;
    cpu_set_t Allowed;
    bool GiveBack = false;
};

void *TSideThread::entry(void *p) noexcept
{
    const std::unique_ptr<TLaunch> launch(static_cast<TLaunch *>(p));
    if (launch->GiveBack)
        (void)pthread_setaffinity_np(pthread_self(), sizeof launch->Allowed, &launch->Allowed);
    launch->Body->run(); // what escapes ends the program, as with std::thread
    return nullptr;
}

TSideThread::TSideThread(std::unique_ptr<TBody> body)
{
    auto launch = std::make_unique<TLaunch>();
    launch->Body = std::move(body);

    pthread_attr_t attr;
    if (int error = pthread_attr_init(&attr); error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_attr_init");
    launch->GiveBack = besideTheMaker(attr, launch->Allowed);

    int error = pthread_create(&FThread, &attr, &TSideThread::entry, launch.get());
    if (error == EINVAL && launch->GiveBack) {
        // A processor set the system will not take: start it where the kernel likes.
        pthread_attr_destroy(&attr);
        pthread_attr_init(&attr);
        launch->GiveBack = false;
        error = pthread_create(&FThread, &attr, &TSideThread::entry, launch.get());
    }
    pthread_attr_destroy(&attr);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_create");
    launch.release(); // the thread owns it now
    FJoinable = true;
}

TSideThread::TSideThread(TSideThread &&other) noexcept
    : FThread(other.FThread), FJoinable(std::exchange(other.FJoinable, false))
{
}

TSideThread &TSideThread::operator=(TSideThread &&other) noexcept
{
    if (FJoinable)
        std::terminate();
    FThread = other.FThread;
    FJoinable = std::exchange(other.FJoinable, false);
    return *this;
}

TSideThread::~TSideThread()
{
    if (FJoinable)
        std::terminate();
}

void TSideThread::join()
{
    if (!FJoinable)
        throw std::system_error(std::make_error_code(std::errc::invalid_argument), "join");
    if (pthread_equal(FThread, pthread_self()))
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur), "join");
    if (const int error = pthread_join(FThread, nullptr); error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_join");
    FJoinable = false;
}

void TSideThread::detach()
{
    if (!FJoinable)
        throw std::system_error(std::make_error_code(std::errc::invalid_argument), "detach");
    if (const int error = pthread_detach(FThread); error != 0)
        throw std::system_error(error, std::generic_category(), "pthread_detach");
    FJoinable = false;
}
