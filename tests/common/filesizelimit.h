// Makes a write fail the way a full disk does, without root: the writer runs in a child process
// whose files may not grow past `limit` bytes (RLIMIT_FSIZE) with SIGXFSZ ignored, so the write
// that crosses the limit fails with EFBIG at the same flush a full disk would.
#pragma once

#include "common/childprocess.h"

#include <QString>

#include <functional>
#include <optional>

#include <signal.h>
#include <sys/resource.h>

// Runs body in a child with the limit; its result (the message the writer gave, empty for a write
// reported as done) comes back through a pipe. nullopt when the child did not end normally within
// the deadline (it is then killed).
inline std::optional<QString> RunWithFileSizeLimit(rlim_t limit, const std::function<QString()> &body,
                                                   int deadlineMs = 60000)
{
    const std::optional<QByteArray> out = RunInChild(
        [&]() -> QByteArray {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
                ::_exit(2);
            return body().toUtf8();
        },
        deadlineMs);
    if (!out)
        return std::nullopt;
    return QString::fromUtf8(*out);
}
