// Leaves a file as a program killed during its save leaves it: the save runs in a child process
// that ends itself with SIGKILL at a chosen step of a write in place (or runs to its end when the
// step is not reached).
#pragma once

#include "platform/safewrite.h"
#include "platform/savecopy.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace killedsave {

inline TInPlaceStep KillAt = TInPlaceStep::CopyBegun;

inline void killHere(TInPlaceStep step)
{
    if (step == KillAt)
        ::raise(SIGKILL);
}

} // namespace killedsave

enum class TSaveEnd { Killed, Finished, Failed };

// Saves text over path in a child killed at the step (nullopt: not killed).
inline TSaveEnd SaveKilledAt(std::optional<TInPlaceStep> step, const QString &path, const QByteArray &text)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return TSaveEnd::Failed;
    if (pid == 0) {
        if (step) {
            killedsave::KillAt = *step;
            InPlaceStepHook = &killedsave::killHere;
        }
        const bool ok = WriteFileSafely(path, text);
        ::_exit(ok ? 0 : 1); // no static destructors, no leak report of the parent's state
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return TSaveEnd::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TSaveEnd::Finished : TSaveEnd::Failed;
}
