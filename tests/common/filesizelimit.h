// Runs a writer in a child process whose rights or limits make it fail. RunWithFileSizeLimit makes
// a write fail the way a full disk does, without root: the child's files may not grow past `limit`
// bytes (RLIMIT_FSIZE) with SIGXFSZ ignored, so the write that crosses the limit fails with EFBIG
// at the same flush a full disk would. RunAsUser takes root's rights away, so that a folder's mode
// refuses the writer as it refuses a user.
#pragma once

#include "common/childprocess.h"

#include <QString>

#include <functional>
#include <optional>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

// Runs body in a forked child once `prepare` (run in the child first) succeeded; body's result
// comes back through a pipe. nullopt when prepare failed or the child did not end normally within
// the deadline (it is then killed).
inline std::optional<QString> RunPreparedChild(const std::function<bool()> &prepare,
                                               const std::function<QString()> &body, int deadlineMs = 60000)
{
    const std::optional<QByteArray> out = RunInChild(
        [&]() -> QByteArray {
            if (!prepare())
                ::_exit(2);
            return body().toUtf8();
        },
        deadlineMs);
    if (!out)
        return std::nullopt;
    return QString::fromUtf8(*out);
}

// Runs body in a child with the limit; its result (the message the writer gave, empty for a write
// reported as done) comes back. nullopt when the child did not end normally within the deadline.
inline std::optional<QString> RunWithFileSizeLimit(rlim_t limit, const std::function<QString()> &body,
                                                   int deadlineMs = 60000)
{
    return RunPreparedChild(
        [limit] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{limit, limit};
            return ::setrlimit(RLIMIT_FSIZE, &rl) == 0;
        },
        body, deadlineMs);
}

// Runs body in a child that has given up root's rights for those of `uid` (root may write
// anywhere, so a permission is only refused to another user); nullopt as RunPreparedChild.
inline std::optional<QString> RunAsUser(uid_t uid, const std::function<QString()> &body, int deadlineMs = 60000)
{
    return RunPreparedChild([uid] { return ::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0; },
                            body, deadlineMs);
}
