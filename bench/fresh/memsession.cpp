// zor_fresh_memory MODE FILE [SETTLE_MS]: a fresh process with the editor's main window (off-screen,
// over temporary folders) that does what a user does to a large text and prints its own resident
// memory, read from /proc/self/status, at each step, for the memory benchmarks
// (bench/bench_memory.cpp). Each line is "STEP NS RSS_KB HWM_KB MAPPED_KB SPARE_KB READY_KB": the
// monotonic clock, VmRSS and VmHWM, and beside them the program's own counters (the large blocks
// the text's paragraph pools hold, the blocks kept for the next load, and of those the ones
// prepared ahead of a load, whose pages are there).
//
// cycle: the empty window ("empty"), then three times: FILE opened through the window and its load
//   waited for ("loadedN"), Ctrl+F4 in its pane and the window gone ("closedN"), and SETTLE_MS of
//   the program's own event loop later ("settledN"), as a user looking at `top` sees it.
// sort:  the empty window ("empty"; the peak counts from here), FILE opened ("loaded"), Ctrl+A and
//   Text > Sort lines, ascending ("sorted"; its VmHWM is the session's peak).
#include "bench/mainwinrun.h"
#include "bench/wincommands.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "platform/heap.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::strtoll(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

void report(const std::string &step)
{
    std::printf("%s %lld %lld %lld %zu %zu %zu\n", step.c_str(), nowNs(), statusKb("VmRSS"), statusKb("VmHWM"),
                TParaPool::MappedBytes() / 1024, TParaPool::SpareBytes() / 1024, TParaPool::ReadySpareBytes() / 1024);
    std::fflush(stdout);
}

// Runs the program's event loop for ms.
void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &done, int ms = 120000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The key on the document's pane, its window active as the user's is.
void keyOnPane(TMDIChild &child, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QApplication::setActiveWindow(child.window());
    child.Editor1->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(child.Editor1, key, modifiers);
}

int cycle(bench::MainWindowRun &run, const QString &name, int settleMs)
{
    report("empty");
    for (int round = 1; round <= 3; ++round) {
        TMDIChild *child = run.OpenActive(name);
        if (!child) {
            std::fprintf(stderr, "the file did not open\n");
            return 1;
        }
        report("loaded" + std::to_string(round));
        keyOnPane(*child, Qt::Key_F4, Qt::ControlModifier);
        if (!waitFor([&] { return run.Form->Documents->Children().isEmpty(); })) {
            std::fprintf(stderr, "Ctrl+F4 did not close the document\n");
            return 1;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        report("closed" + std::to_string(round));
        runEvents(settleMs);
        report("settled" + std::to_string(round));
    }
    return 0;
}

int sort(bench::MainWindowRun &run, const QString &name)
{
    runEvents(200); // the empty window as it idles
    report("empty");
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak counts from the empty editor on
    TMDIChild *child = run.OpenActive(name);
    if (!child) {
        std::fprintf(stderr, "the file did not open\n");
        return 1;
    }
    report("loaded");
    TTextFileEditor &ed = child->Editor();
    keyOnPane(*child, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    if (ed.GetSelTextLen() < QFileInfo(name).size() - 2) {
        std::fprintf(stderr, "Ctrl+A did not select the text\n");
        return 1;
    }
    bench::MsUntilPainted(*child->Editor1->viewport(), [&] { bench::SortLinesAscending(run); });
    if (!ed.GetModified()) {
        std::fprintf(stderr, "the sort did not change the text\n");
        return 1;
    }
    QCoreApplication::processEvents();
    report("sorted");
    ed.SetModified(false); // the window goes without a question
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s cycle|sort FILE [SETTLE_MS]\n", argv[0]);
        return 2;
    }
    FixHeapThresholds(); // as the editor does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string mode = argv[1];
    const QString name = QString::fromLocal8Bit(argv[2]);
    int rc = 2;
    {
        bench::MainWindowRun run;
        if (mode == "cycle")
            rc = cycle(run, name, argc > 3 ? std::atoi(argv[3]) : 3000);
        else if (mode == "sort")
            rc = sort(run, name);
    }
    return rc;
}
