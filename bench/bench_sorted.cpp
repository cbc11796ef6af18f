// Sort lines through the main window, and every command after it, as the user waits for them, on
// the generated 100 MB DOS text:
// - BM_CommandAfterSort: each text command and Save (the key, or the dialog's button, until the
//   window has painted again; Save until the key's events are done) on a freshly opened text and
//   on the same text after Select All + Sort lines, in alternating order over a few rounds:
//   fresh_ms, sorted_ms and their ratio sorted_to_fresh (goal at most 1.2; median and worst of the
//   rounds' ratios).
// - BM_SortLinesAgainstSortTool: Select All + Sort lines (ascending, case ignored) beside
//   `sort -s -f` with its default threads as a whole process on the same file, in the same rounds
//   and alternating which goes first: window_to_sort (goal at most 0.8); beside it, for reading
//   only, `sort --parallel=1` and the keyed `sort` whose order is the editor's. outputs_equal
//   tells whether the saved sorted text equals byte for byte the output of
//   `LC_ALL=C sort -s -f -t CR -k1,1` (the line before its CR as the key: plain `sort` compares the
//   CR as well, which puts a line before one it is a prefix of when a TAB follows the prefix, where
//   the editor puts the shorter line first; plain_equal shows whether that happened in this text).
//   bytes_per_byte_peak: the highest memory in use during the sort (read every millisecond) over
//   the text's size, counted from before the open (goal at most 2.5), beside bytes_per_byte_open
//   after the open.
//   In the C locale `sort -f` folds only the 26 ASCII letters, the editor the whole upper half of
//   the 8-bit code too: the generated text has no bytes above 127.
//   Rows on the random letters at 100 MB, and on the words text (lines made of a short list of
//   words, sharing their first words, so that comparisons reach far into the lines) at 50 and
//   100 MB: goal at most 0.5 there, and the 100 MB row's window_ms at most 2.3 times the 50 MB
//   row's; the same goal on log lines at 100 MB. BM_CommandAfterSort also saves the words text
//   and the log lines after a sort, and centres the words text after one (five rounds each).
// - BM_SaveAfterSort50MB: open + Select All + Sort lines + Ctrl+S against open + Ctrl+S at 50 MB of
//   words and of log lines, the save's wall and processor time (goal sorted_to_fresh at most 1.2).
#include "bench/benchapp.h"
#include "bench/dostext.h"
#include "bench/mainwinrun.h"
#include "bench/memory.h"
#include "bench/process.h"
#include "bench/stats.h"
#include "bench/wincommands.h"
#include "engine/editorwidget.h"
#include "engine/paralist.h"
#include "engine/textfileeditor.h"
#include "mainwin/blockdlg.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::MainWindowRun;
using bench::MsSince;
using bench::MsUntilPainted;
using bench::SortLinesAscending;

constexpr int TextMb = 100;

// The texts of the rows: random letters (most lines differ in their first few bytes), words from
// a short list (lines share their first words, comparisons reach far into them), and log lines
// (a date, a time and a level shared by long runs of lines, then a worker and a message).
enum TTextKind { Letters, Words, Log };

const QString &textFile(TTextKind kind, int mb)
{
    return kind == Letters ? bench::DosTextFile(mb) : bench::WordsTextFile(mb, kind == Log);
}

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A copy of the text of its own for one window (a save writes it).
QString freshCopy(TTextKind kind, int mb)
{
    const QString copy = workDir().filePath(QStringLiteral("sortbench-copy.txt"));
    QFile::remove(copy);
    return QFile::copy(textFile(kind, mb), copy) ? copy : QString();
}

// The highest memory in use while it lives, read every millisecond on a thread of its own.
class TPeakMemory
{
public:
    TPeakMemory() : FThread([this] {
        while (!FStop.load()) {
            FPeak.store(std::max(FPeak.load(), bench::MemoryInUse()));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    })
    {
    }
    ~TPeakMemory() { Stop(); }
    size_t Stop()
    {
        FStop.store(true);
        if (FThread.joinable())
            FThread.join();
        FPeak.store(std::max(FPeak.load(), bench::MemoryInUse()));
        return FPeak.load();
    }

private:
    std::atomic<bool> FStop{false};
    std::atomic<size_t> FPeak{0};
    std::thread FThread;
};

// Ctrl+A in the pane, its window active again (a dialog was in front); false when it did not
// select the text.
bool selectAll(TMDIChild &child, qint64 bytes)
{
    QApplication::setActiveWindow(child.window());
    child.Editor1->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(child.Editor1, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    return child.Editor().GetSelTextLen() >= bytes - 2;
}

enum TAfterSort { Upper, Rot13, Sort, Indent, Center, FlushRight, WrapParagraph, Fill, Save };

// What a save took beside its wall time: the processor time of the whole process and of the
// window's thread, and the page faults, over the same span.
struct TSaveCost
{
    double CpuMs = 0, ThreadCpuMs = 0, Faults = 0;
};

double minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

// One command on a freshly opened copy of the text of `mb` MB, sorted first when `sorted`: its
// time in ms, or a negative number with the reason in `error`.
double commandMs(TAfterSort command, TTextKind kind, int mb, bool sorted, std::string &error,
                 TSaveCost *cost = nullptr)
{
    MainWindowRun run;
    const QString name = freshCopy(kind, mb);
    TMDIChild *child = name.isEmpty() ? nullptr : run.OpenActive(name);
    if (!child) {
        error = "the text did not open";
        return -1;
    }
    TTextFileEditor &ed = child->Editor();
    TEditorWidget *pane = child->Editor1;
    const qint64 bytes = QFileInfo(name).size();
    if (sorted) {
        if (!selectAll(*child, bytes)) {
            error = "Ctrl+A did not select the text";
            return -1;
        }
        MsUntilPainted(*pane->viewport(), [&] { SortLinesAscending(run); });
        if (!ed.GetModified()) {
            error = "the sort did not change the text";
            return -1;
        }
    } else if (command == Save) {
        // A character typed and taken back: the text is as it was, and modified, so it can be saved.
        QTest::keyClick(pane, Qt::Key_X);
        QTest::keyClick(pane, Qt::Key_Backspace);
    }
    if (command == Indent)
        ed.SetWordWrap(false); // indent works on text without word wrap
    run.Form->activateWindow(); // the sort dialog was in front
    QApplication::setActiveWindow(run.Form.get());
    pane->setFocus();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    double ms = 0;
    if (command == Save) {
        const double cpu = bench::CpuMs(RUSAGE_SELF), threadCpu = bench::CpuMs(RUSAGE_THREAD);
        const double faults = minorFaults();
        bench::Profiling(true);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(run.Form.get(), Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        ms = MsSince(clock);
        bench::Profiling(false);
        if (cost)
            *cost = {bench::CpuMs(RUSAGE_SELF) - cpu, bench::CpuMs(RUSAGE_THREAD) - threadCpu,
                     minorFaults() - faults};
        if (ed.GetModified()) {
            error = sorted ? "Ctrl+S did not save the sorted text" : "Ctrl+S did not save the fresh text";
            return -1;
        }
        return ms;
    }
    if (!selectAll(*child, bytes)) {
        error = "Ctrl+A did not select the text";
        return -1;
    }
    if (sorted || command == Sort)
        ed.SetModified(false); // to see that the command changed the text
    ms = MsUntilPainted(*pane->viewport(), [&] {
        switch (command) {
        case Upper: QTest::keyClick(pane, Qt::Key_U, Qt::AltModifier); break;
        case Rot13: QTest::keyClick(pane, Qt::Key_1, Qt::AltModifier); break;
        case Sort: SortLinesAscending(run); break;
        case Indent: QTest::keyClick(pane, Qt::Key_B, Qt::AltModifier); break;
        case Center: QTest::keyClick(pane, Qt::Key_B, Qt::ControlModifier); break;
        case FlushRight: QTest::keyClick(pane, Qt::Key_Q, Qt::ControlModifier); break;
        case WrapParagraph: QTest::keyClick(pane, Qt::Key_W, Qt::ControlModifier); break;
        case Fill: bench::BlockFillThroughDialog(run, QStringLiteral("-=")); break;
        case Save: break;
        }
    });
    // A sort of a sorted text changes nothing.
    if (!ed.GetModified() && !(sorted && command == Sort)) {
        error = "the command did not change the text";
        return -1;
    }
    ed.SetModified(false); // the window closes without a question
    return ms;
}

// One round of a row: the command on a sorted and on a fresh copy. Which goes first takes turns
// with the rounds (`sortedFirst` flips), so that neither always runs on the memory and the disk
// the other has just left. False, with the reason in `error`, when either failed.
struct TRoundPair
{
    double Fresh = -1, Sorted = -1;
    TSaveCost FreshCost, SortedCost;
    bool SortedFirst = false;
};

bool roundPair(TAfterSort command, TTextKind kind, int mb, bool &sortedFirst, TRoundPair &pair, std::string &error)
{
    const auto one = [&](bool sorted) {
        double &ms = sorted ? pair.Sorted : pair.Fresh;
        ms = commandMs(command, kind, mb, sorted, error, sorted ? &pair.SortedCost : &pair.FreshCost);
        return ms >= 0;
    };
    pair.SortedFirst = sortedFirst;
    sortedFirst = !sortedFirst;
    return one(pair.SortedFirst) && one(!pair.SortedFirst);
}

void BM_CommandAfterSort(benchmark::State &state)
{
    bench::EnsureApplication();
    const auto command = TAfterSort(state.range(0));
    const auto kind = TTextKind(state.range(1));
    if (textFile(kind, TextMb).isEmpty()) {
        state.SkipWithError("the text could not be written");
        return;
    }
    std::vector<double> fresh, sorted, ratio;
    bool sortedFirst = false;
    for (auto _ : state) {
        std::string error;
        TRoundPair pair;
        if (!roundPair(command, kind, TextMb, sortedFirst, pair, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double f = pair.Fresh, s = pair.Sorted;
        fresh.push_back(f);
        sorted.push_back(s);
        ratio.push_back(s / f);
        state.SetIterationTime(s / 1e3);
    }
    state.counters["fresh_ms"] = bench::Median(fresh);
    state.counters["sorted_ms"] = bench::Median(sorted);
    state.counters["sorted_to_fresh"] = bench::Median(ratio);
    state.counters["worst_sorted_to_fresh"] = bench::Worst(ratio);
    const char *const labels[] = {"Alt+U upper case", "Alt+1 ROT-13", "Sort lines again", "Alt+B indent",
                                  "Ctrl+B centre", "Ctrl+Q flush right", "Ctrl+W wrap to paragraph",
                                  "Block fill", "Ctrl+S save"};
    state.SetLabel(std::string(labels[command]) + (kind == Words ? " (words text)" : "")
                   + " after Sort lines vs on a fresh text; goal at most 1.2x");
}
BENCHMARK(BM_CommandAfterSort)
    ->ArgNames({"command", "text"})
    ->ArgsProduct({benchmark::CreateDenseRange(Upper, Save, 1), {Letters}})
    ->Args({Center, Words})
    ->Args({Save, Words})
    ->Args({Save, Log})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// Ctrl+S right after Select All + Sort lines against Ctrl+S on the same text freshly opened, at
// 50 MB of words and of log lines, in one process: each round opens a fresh copy twice (taking
// turns at which goes first). Beside the wall times, what the save cost the process: processor
// time of all its threads and of the window's thread, and page faults (medians), with
// cpu_sorted_to_fresh the ratio of the processor times. About half a save's wall time is the
// wait for the device (the sync before the new file takes the old one's place), and that wait
// alone varies 90 to 230 ms between saves of the same 50 MB here: a ratio of single saves says
// more about the device than about the text's order; the processor time is the editor's own work.
// ZORVEK_BENCH_PAIRS prints every round.
void BM_SaveAfterSort50MB(benchmark::State &state)
{
    bench::EnsureApplication();
    const auto kind = TTextKind(state.range(0));
    constexpr int Mb = TextMb / 2;
    if (textFile(kind, Mb).isEmpty()) {
        state.SkipWithError("the text could not be written");
        return;
    }
    std::vector<double> fresh, sorted, ratio, cpuRatio, freshCpu, sortedCpu, freshThread, sortedThread, freshFaults,
        sortedFaults;
    bool sortedFirst = false;
    for (auto _ : state) {
        std::string error;
        TRoundPair pair;
        if (!roundPair(Save, kind, Mb, sortedFirst, pair, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double f = pair.Fresh, s = pair.Sorted;
        const TSaveCost &fc = pair.FreshCost, &sc = pair.SortedCost;
        fresh.push_back(f);
        sorted.push_back(s);
        ratio.push_back(s / f);
        cpuRatio.push_back(sc.CpuMs / std::max(fc.CpuMs, 1e-3));
        freshCpu.push_back(fc.CpuMs);
        sortedCpu.push_back(sc.CpuMs);
        freshThread.push_back(fc.ThreadCpuMs);
        sortedThread.push_back(sc.ThreadCpuMs);
        freshFaults.push_back(fc.Faults);
        sortedFaults.push_back(sc.Faults);
        if (qEnvironmentVariableIsSet("ZORVEK_BENCH_PAIRS"))
            std::fprintf(stderr, "round %zu (%s first): fresh %.1f ms (cpu %.1f) sorted %.1f ms (cpu %.1f)\n",
                         fresh.size(), pair.SortedFirst ? "sorted" : "fresh", f, fc.CpuMs, s, sc.CpuMs);
        state.SetIterationTime(s / 1e3);
    }
    state.counters["fresh_ms"] = bench::Median(fresh);
    state.counters["sorted_ms"] = bench::Median(sorted);
    state.counters["sorted_to_fresh"] = bench::Median(ratio);
    state.counters["worst_sorted_to_fresh"] = bench::Worst(ratio);
    state.counters["fresh_cpu_ms"] = bench::Median(freshCpu);
    state.counters["sorted_cpu_ms"] = bench::Median(sortedCpu);
    state.counters["fresh_thread_cpu_ms"] = bench::Median(freshThread);
    state.counters["sorted_thread_cpu_ms"] = bench::Median(sortedThread);
    state.counters["cpu_sorted_to_fresh"] = bench::Median(cpuRatio);
    state.counters["fresh_faults"] = bench::Median(freshFaults);
    state.counters["sorted_faults"] = bench::Median(sortedFaults);
    state.SetLabel(std::string(kind == Words ? "words" : "log lines")
                   + " 50 MB: Ctrl+S after Sort lines vs on the text freshly opened; goal at most 1.2x");
}
BENCHMARK(BM_SaveAfterSort50MB)
    ->ArgNames({"text"})
    ->Args({Words})
    ->Args({Log})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

// The editor's text as its save writes it (lines ended by CR LF, the last empty paragraph
// without one).
QByteArray textOf(TTextFileEditor &ed)
{
    const auto guard = ed.LockText();
    const std::string text = ed.Paragraphs().Text("\r\n");
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray fileBytes(const std::string &name)
{
    QFile f(QString::fromStdString(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_SortLinesAgainstSortTool(benchmark::State &state)
{
    bench::EnsureApplication();
    const auto kind = TTextKind(state.range(0));
    const int mb = int(state.range(1));
    const QString &name = textFile(kind, mb);
    if (name.isEmpty()) {
        state.SkipWithError("the text could not be written");
        return;
    }
    const std::string file = name.toStdString();
    const std::string out = file + ".sorted";
    const std::vector<std::string> cLocale{"LC_ALL=C"};
    const qint64 bytes = QFileInfo(name).size();
    bench::TPairedTimes times;
    std::vector<double> single, keyed;
    bool peerFirst = false, equal = true, plainEqual = true;
    double peakPerByte = 0, openPerByte = 0;
    for (auto _ : state) {
        double peer = 0;
        const auto peerRun = [&] {
            const bench::TRun sort = bench::runProcess("sort", {"-s", "-f", "-o", out, file}, cLocale);
            peer = sort.Ok ? sort.WallMs : 0;
        };
        MainWindowRun run;
        const size_t before = bench::MemoryInUse(); // the text's memory counts from the open
        TMDIChild *child = run.OpenActive(name);
        if (!child || !selectAll(*child, bytes)) {
            state.SkipWithError("the text did not open and select");
            return;
        }
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        if (peerFirst)
            peerRun();
        const double opened = double(bench::MemoryInUse() - before) / double(bytes);
        TPeakMemory peak;
        const double window = MsUntilPainted(*child->Editor1->viewport(), [&] { SortLinesAscending(run); });
        peakPerByte = std::max(peakPerByte, double(peak.Stop() - before) / double(bytes));
        openPerByte = std::max(openPerByte, opened);
        if (!peerFirst)
            peerRun();
        peerFirst = !peerFirst;
        if (peer <= 0) {
            state.SkipWithError("sort did not run");
            return;
        }
        times.Add(state, window, peer);
        const QByteArray editorText = textOf(child->Editor());
        plainEqual = plainEqual && editorText == fileBytes(out);
        const bench::TRun one = bench::runProcess("sort", {"-s", "-f", "--parallel=1", "-o", out, file}, cLocale);
        single.push_back(one.Ok ? one.WallMs : 0);
        const bench::TRun key = bench::runProcess("sort", {"-s", "-f", "-t", "\r", "-k1,1", "-o", out, file}, cLocale);
        keyed.push_back(key.Ok ? key.WallMs : 0);
        equal = equal && key.Ok && editorText == fileBytes(out);
        child->Editor().SetModified(false);
    }
    std::remove(out.c_str());
    times.Report(state, "window", "sort", "window_to_sort");
    state.counters["sort_parallel1_ms"] = bench::Median(single);
    state.counters["sort_keyed_ms"] = bench::Median(keyed);
    state.counters["outputs_equal"] = equal ? 1 : 0;
    state.counters["plain_equal"] = plainEqual ? 1 : 0;
    state.counters["bytes_per_byte_open"] = openPerByte;
    state.counters["bytes_per_byte_peak"] = peakPerByte;
    state.SetLabel(std::string(kind == Words ? "words text: " : kind == Log ? "log text: " : "")
                   + "Select All + Sort lines vs LC_ALL=C sort -s -f (default threads); goal at most "
                   + (kind == Letters ? "0.8x" : "0.5x"));
}
// On the words text, twice the text should take at most 2.3 times as long: compare window_ms of
// its two rows.
BENCHMARK(BM_SortLinesAgainstSortTool)
    ->ArgNames({"text", "mb"})
    ->Args({Letters, TextMb})
    ->Args({Words, TextMb / 2})
    ->Args({Words, TextMb})
    ->Args({Log, TextMb})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace
