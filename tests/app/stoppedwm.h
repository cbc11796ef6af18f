// The window manager of the X window tests stopped, as a busy one that has not come to its events
// yet. It goes on when told (at once or after a delay), and at the latest when this ends, whatever
// the test did.
#pragma once

#include <chrono>
#include <thread>

#include <signal.h>
#include <sys/types.h>

class TStoppedWindowManager
{
    const pid_t Pid; // first: Stopped is made from it

public:
    explicit TStoppedWindowManager(pid_t pid) : Pid(pid) {}
    ~TStoppedWindowManager() { Resume(); }
    TStoppedWindowManager(const TStoppedWindowManager &) = delete;
    TStoppedWindowManager &operator=(const TStoppedWindowManager &) = delete;

    const bool Stopped = ::kill(Pid, SIGSTOP) == 0;

    void Resume()
    {
        if (Resumer.joinable())
            Resumer.join();
        ::kill(Pid, SIGCONT);
    }
    // Goes on after `delay`, from another thread: the caller may be waiting for it meanwhile.
    void ResumeAfter(std::chrono::milliseconds delay)
    {
        Resumer = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            ::kill(Pid, SIGCONT);
        });
    }

private:
    std::thread Resumer;
};
