// Runs a writer in a child process whose rights or limits make it fail. RunWithFileSizeLimit makes
// a write fail the way a full disk does, without root: the child's files may not grow past `limit`
// bytes (RLIMIT_FSIZE) with SIGXFSZ ignored, so the write that crosses the limit fails with EFBIG
// at the same flush a full disk would. RunAsUser takes root's rights away, so that a folder's mode
// refuses the writer as it refuses a user.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Runs body in a forked child once `prepare` (run in the child first) succeeded; body's result
// comes back through a pipe. nullopt when prepare failed or the child did not end normally within
// the deadline (it is then killed).
inline std::optional<QString> RunInChild(const std::function<bool()> &prepare, const std::function<QString()> &body,
                                         int deadlineMs = 60000)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        int code = prepare() ? 0 : 2;
        const QByteArray out = code == 0 ? body().toUtf8() : QByteArray("the child could not be prepared");
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0) {
                code = 3;
                break;
            }
            done += n;
        }
        ::close(fds[1]);
        ::_exit(code); // no static destructors, no leak report of the parent's state
    }
    ::close(fds[1]);
    QByteArray got;
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    bool ended = false;
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsed >= deadlineMs)
            break;
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, int(deadlineMs - elapsed)) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0) {
            got.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        ended = true; // end of file: the child closed its side
        break;
    }
    ::close(fds[0]);
    if (!ended)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(got);
}

// Runs body in a child with the limit; its result (the message the writer gave, empty for a write
// reported as done) comes back. nullopt when the child did not end normally within the deadline.
inline std::optional<QString> RunWithFileSizeLimit(rlim_t limit, const std::function<QString()> &body,
                                                   int deadlineMs = 60000)
{
    return RunInChild(
        [limit] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{limit, limit};
            return ::setrlimit(RLIMIT_FSIZE, &rl) == 0;
        },
        body, deadlineMs);
}

// Runs body in a child that has given up root's rights for those of `uid` (root may write
// anywhere, so a permission is only refused to another user); nullopt as RunInChild.
inline std::optional<QString> RunAsUser(uid_t uid, const std::function<QString()> &body, int deadlineMs = 60000)
{
    return RunInChild([uid] { return ::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0; }, body,
                      deadlineMs);
}
