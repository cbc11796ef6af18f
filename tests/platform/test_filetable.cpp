// A thread with a file table of its own keeps none of the process's files open: a pipe the rest of
// the program closes is closed at once, while the thread runs.
#include "platform/filetable.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

} // namespace

TEST(PrivateFileTable, TheThreadHoldsNoneOfTheProcesssFiles)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    const int readEnd = pipeEnds[0], writeEnd = pipeEnds[1];

    const bool stdioOpen = isOpen(STDIN_FILENO) && isOpen(STDOUT_FILENO) && isOpen(STDERR_FILENO);
    std::promise<void> closed;
    std::promise<bool> sawStdio, sawProcessFile, privateTable;
    std::thread thread([&, closedFuture = closed.get_future()]() mutable {
        const bool made = UsePrivateFileTable();
        privateTable.set_value(made);
        sawStdio.set_value(isOpen(STDIN_FILENO) && isOpen(STDOUT_FILENO) && isOpen(STDERR_FILENO));
        sawProcessFile.set_value(isOpen(writeEnd));
        // Stays alive while the rest of the program closes the pipe.
        closedFuture.wait();
    });

    const bool made = privateTable.get_future().get();
    EXPECT_EQ(sawStdio.get_future().get(), stdioOpen) << "the standard files must stay usable";
    const bool sawWriteEnd = sawProcessFile.get_future().get();
    if (!made) {
        closed.set_value();
        thread.join();
        ::close(readEnd);
        ::close(writeEnd);
        GTEST_SKIP() << "this system gives a thread no file table of its own (close_range with unsharing)";
    }
    EXPECT_FALSE(sawWriteEnd) << "the thread kept a reference to a file the process had open";

    // The pipe's reader sees its end although the thread still runs.
    ::close(writeEnd);
    pollfd p{readEnd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1);
    char byte;
    EXPECT_EQ(::read(readEnd, &byte, 1), 0) << "the pipe was still open in the thread's table";

    closed.set_value();
    thread.join();
    ::close(readEnd);
}
