// Runs part of a test in a forked child process, for what must not touch the test program itself:
// a limit on file sizes, another user's rights. The child's answer comes back through a pipe.
#pragma once

#include <QByteArray>

#include <cerrno>
#include <functional>
#include <optional>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Runs body in a child and returns what it wrote back, or nullopt when the child did not end with
// status 0 within the deadline (it is then killed). The child ends with _exit: no static
// destructors and no leak report of the state it shares with the parent.
inline std::optional<QByteArray> RunInChild(const std::function<QByteArray()> &body, int deadlineMs = 60000)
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
        const QByteArray out = body();
        int code = 0;
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0) {
                code = 3;
                break;
            }
            done += n;
        }
        ::close(fds[1]);
        ::_exit(code);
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
    return got;
}
