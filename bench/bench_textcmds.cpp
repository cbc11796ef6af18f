// Whole-text commands as the user waits for them: a generated DOS text of 10, 100 or 200 MB opened
// in a document window of the main window, Select All and the command given with the keys (the
// sort and block-fill dialogs' buttons clicked), timed from the key until the window has painted
// again (window_ms; indent with word wrap turned off before). Replace All has a row of its own: the
// text with a word at the start of every line, the Replace dialog's Replace All button clicked
// with the caret at the start. Beside it, in the same run and on the same bytes:
// - kernel_ms: the pure transform alone on the text as a byte array (a kernel: never the wait);
// - build_ms: the same amount of text built afresh in a new paragraph list, as the window wraps it;
// - peer_ms: the peer tool as a process on the text's file (LC_ALL=C `tr a-z A-Z`, `sort -s -f`,
//   `sed 's/^/        /'` for indent, `sed 's/zorv/lurk/g'` for Replace All; none for centre,
//   flush right, wrap to paragraph and block fill);
// and the ratios: window_to_work = window_ms / (kernel_ms + build_ms) (goal at most 1.5),
// window_to_peer (goal under 1), ms_per_mb (goal: flat from 10 to 200 MB), and bytes_per_byte,
// the memory of the program after the command over the text's size, counted from before the open
// (goal at most 2.5; the empty window's own memory before the open is window_mb). The same ratios
// of processor time (*_cpu_ms, *_cpu) tell the program's work apart from waiting for a processor
// on a busy machine.
#include "bench/benchapp.h"
#include "bench/dostext.h"
#include "bench/mainwinrun.h"
#include "bench/memory.h"
#include "bench/process.h"
#include "bench/wincommands.h"
#include "engine/editorwidget.h"
#include "engine/paralist.h"
#include "engine/textfileeditor.h"
#include "engine/textsearch.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/transforms.h"
#include "mainwin/blockdlg.h"
#include "mainwin/zoreditm.h"
#include "tools/basicreplace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>
#include <map>
#include <string>

namespace {

using bench::MainWindowRun;
using bench::CpuMs;
using bench::MsSince;

// The word Replace All replaces, at the start of every line of its text, and what replaces it.
constexpr char ReplacedWord[] = "zorv";
constexpr char ReplacingWord[] = "lurk";

// The text as the commands take it, the selection of the whole text: the file's lines joined by
// CR LF, none after the last.
QByteArray selectionOf(const QString &name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = f.readAll();
    if (text.endsWith("\r\n"))
        text.chop(2);
    return text;
}

// Builds the text afresh in a new paragraph list wrapped as the window wraps it (the lists of
// the text go at the end: the figure is the building).
double buildMs(const QByteArray &text, bool wordWrap, int wrapColumn)
{
    QElapsedTimer clock;
    clock.start();
    auto list = std::make_unique<TParaList>(nullptr, false, 0);
    list->SetWrapColumn(wrapColumn);
    list->SetWordWrap(wordWrap);
    const char *s = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n;) {
        const void *lf = i < n ? std::memchr(s + i, '\n', size_t(n - i)) : nullptr;
        const qsizetype end = lf ? static_cast<const char *>(lf) - s : n;
        const qsizetype len = end > i && s[end - 1] == '\r' ? end - i - 1 : end - i;
        list->AppendPara(s + i, int(len), false);
        i = end + 1;
    }
    const double ms = MsSince(clock);
    benchmark::DoNotOptimize(list->ParaCount());
    return ms;
}

// Opens the file in the main window, made the active window, as a user's double click would;
// null (the benchmark skipped) when it did not open.
TMDIChild *openActive(MainWindowRun &run, const QString &name, benchmark::State &state)
{
    QApplication::setActiveWindow(run.Form.get());
    TMDIChild *child = run.Open(name);
    if (!child)
        state.SkipWithError("the file did not open");
    return child;
}

// The pattern block fill writes over the text, and its options as the dialog shows them.
constexpr char FillPattern[] = "-=";

// What one command through the window cost beside its kernel, the building of the same text
// afresh and the peer, wall and processor times in milliseconds.
struct TCommandTimes {
    double window = 0, kernel = 0, build = 0, peer = 0;
    double windowCpu = 0, kernelCpu = 0, buildCpu = 0, peerCpu = 0;
};

// The counters both window benchmarks print, the ratios the goals are stated in among them.
void setCommandCounters(benchmark::State &state, const TCommandTimes &t, int mb, double perByte, double windowMb)
{
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    state.counters["window_ms"] = t.window;
    state.counters["kernel_ms"] = t.kernel;
    state.counters["build_ms"] = t.build;
    state.counters["peer_ms"] = t.peer;
    // Processor time of the command (the process's, all its threads) and of the peer: on a busy
    // machine the wall times above wait for processors as well.
    state.counters["window_cpu_ms"] = t.windowCpu;
    state.counters["kernel_cpu_ms"] = t.kernelCpu;
    state.counters["build_cpu_ms"] = t.buildCpu;
    state.counters["peer_cpu_ms"] = t.peerCpu;
    state.counters["window_to_work_cpu"] = ratio(t.windowCpu, t.kernelCpu + t.buildCpu);
    state.counters["window_to_peer_cpu"] = ratio(t.windowCpu, t.peerCpu);
    state.counters["window_to_work"] = ratio(t.window, t.kernel + t.build);
    state.counters["window_to_peer"] = ratio(t.window, t.peer);
    state.counters["ms_per_mb"] = t.window / mb;
    state.counters["bytes_per_byte"] = perByte;
    state.counters["window_mb"] = windowMb;
}

// The kernel (the transform of the byte array alone) and the building of its result afresh as a
// text with the document's wrap, into t.
void timeKernelAndBuild(TCommandTimes &t, const std::function<QByteArray()> &kernel, bool wrap, int column)
{
    const double kernelCpuBefore = CpuMs(RUSAGE_SELF);
    QElapsedTimer kernelClock;
    kernelClock.start();
    const QByteArray result = kernel();
    t.kernel = MsSince(kernelClock);
    const double buildCpuBefore = CpuMs(RUSAGE_SELF);
    t.kernelCpu = buildCpuBefore - kernelCpuBefore;
    t.build = buildMs(result, wrap, column);
    t.buildCpu = CpuMs(RUSAGE_SELF) - buildCpuBefore;
}

enum TCommand { Upper, Rot13, Sort, Indent, Center, FlushRight, WrapParagraph, Fill };

// One command, once per iteration on a freshly opened text (each iteration meets the same text).
void BM_TextCommandThroughWindow(benchmark::State &state)
{
    bench::EnsureApplication();
    const auto command = TCommand(state.range(0));
    const int mb = int(state.range(1));
    const QString &name = bench::DosTextFile(mb);
    if (name.isEmpty()) {
        state.SkipWithError("the text could not be written");
        return;
    }
    const std::string file = QFile::encodeName(name).toStdString();
    const std::string out = file + ".out";
    TCommandTimes t;
    double perByte = 0, windowMb = 0;
    for (auto _ : state) {
        const size_t beforeWindow = bench::MemoryInUse();
        MainWindowRun run;
        // From the open on: the empty window's own memory (window_mb, with what the process keeps
        // once for every window, its fonts and caches) is no byte of the text's.
        const size_t before = bench::MemoryInUse();
        windowMb = double(before - std::min(before, beforeWindow)) / 1e6;
        TMDIChild *child = openActive(run, name, state);
        if (!child)
            return;
        TTextFileEditor &ed = child->Editor();
        TEditorWidget *pane = child->Editor1;
        // Indent works on text without word wrap: turned off before, not in the timed part.
        if (command == Indent)
            ed.SetWordWrap(false);
        pane->setFocus();
        QCoreApplication::processEvents();
        const qint64 bytes = QFileInfo(name).size();
        QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::processEvents();
        if (ed.GetSelTextLen() < bytes - 2) {
            state.SkipWithError("Ctrl+A did not select the text");
            return;
        }
        t.window = bench::MsUntilPainted(*pane->viewport(), [&] {
            switch (command) {
            case Upper: QTest::keyClick(pane, Qt::Key_U, Qt::AltModifier); break;
            case Rot13: QTest::keyClick(pane, Qt::Key_1, Qt::AltModifier); break;
            case Sort: bench::SortLinesAscending(run); break;
            case Indent: QTest::keyClick(pane, Qt::Key_B, Qt::AltModifier); break;
            case Center: QTest::keyClick(pane, Qt::Key_B, Qt::ControlModifier); break;
            case FlushRight: QTest::keyClick(pane, Qt::Key_Q, Qt::ControlModifier); break;
            case WrapParagraph: QTest::keyClick(pane, Qt::Key_W, Qt::ControlModifier); break;
            case Fill: bench::BlockFillThroughDialog(run, QString::fromLatin1(FillPattern)); break;
            }
        }, &t.windowCpu);
        if (!ed.GetModified()) {
            state.SkipWithError("the command did not change the text");
            return;
        }
        perByte = double(bench::MemoryInUse() - before) / double(bytes);
        const bool wrap = ed.WordWrap();
        const int column = ed.WrapColumn();

        // The same text as the command met: the kernel and the building work on it.
        const QByteArray text = selectionOf(name);
        const int tabSize = ed.TabSize();
        timeKernelAndBuild(t, [&]() -> QByteArray {
            switch (command) {
            case Upper: return UpperCaseStr(text);
            case Rot13: return Rot13Str(text);
            case Sort: return SortLines(text, true, false);
            case Indent: return IndentLines(text, tabSize);
            case Center: return CenterLines(text, column);
            case FlushRight: return FlushRightLines(text, column);
            case WrapParagraph: return WrapToParagraph(text);
            case Fill: return BlockFill(text, FillPattern, BlockDlg ? BlockDlg->Options() : TBlockFillOptions{});
            }
            return {};
        }, wrap, column);
        ed.SetModified(false); // the window closes without a question
        state.SetIterationTime(t.window / 1000.0);
    }
    switch (command) {
    case Upper: t.peer = bench::ShellMs("LC_ALL=C tr a-z A-Z < '" + file + "' > '" + out + "'", &t.peerCpu); break;
    case Rot13: t.peer = bench::ShellMs("LC_ALL=C tr A-Za-z N-ZA-Mn-za-m < '" + file + "' > '" + out + "'", &t.peerCpu); break;
    case Sort: t.peer = bench::ShellMs("LC_ALL=C sort -s -f '" + file + "' > '" + out + "'", &t.peerCpu); break;
    case Indent: t.peer = bench::ShellMs("LC_ALL=C sed 's/^/        /' '" + file + "' > '" + out + "'", &t.peerCpu); break;
    case Center:
    case FlushRight:
    case WrapParagraph:
    case Fill: break; // no peer tool does these
    }
    std::remove(out.c_str());
    setCommandCounters(state, t, mb, perByte, windowMb);
    const char *const labels[] = {"Alt+U upper case",
                                  "Alt+1 ROT-13",
                                  "Sort lines, ascending, case ignored",
                                  "Alt+B indent with tabs (peer: sed)",
                                  "Ctrl+B centre",
                                  "Ctrl+Q flush right",
                                  "Ctrl+W wrap to paragraph",
                                  "Block fill"};
    state.SetLabel(std::string(labels[command]) + "; kernel_ms is the transform alone (a kernel)");
}
BENCHMARK(BM_TextCommandThroughWindow)
    ->ArgNames({"command", "mb"})
    ->ArgsProduct({{Upper, Rot13, Sort, Indent, Center, FlushRight, WrapParagraph, Fill}, {10, 100, 200}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// Edit > Replace with the word that starts every line and a word of the same length typed in,
// and Replace All clicked with the caret at the start of the text: timed from the click until the
// window has painted again, beside a replace of every occurrence in the text as a byte array (a
// kernel), the building of the result afresh, and `sed` as the peer, as above.
void BM_ReplaceAllThroughWindow(benchmark::State &state)
{
    bench::EnsureApplication();
    const int mb = int(state.range(0));
    const QString &name = bench::DosTextFile(mb, QByteArray(ReplacedWord) + ' ');
    if (name.isEmpty()) {
        state.SkipWithError("the text could not be written");
        return;
    }
    const std::string file = QFile::encodeName(name).toStdString();
    const std::string out = file + ".out";
    TCommandTimes t;
    double perByte = 0, windowMb = 0;
    for (auto _ : state) {
        const size_t beforeWindow = bench::MemoryInUse();
        MainWindowRun run;
        // From the open on: the empty window's own memory (window_mb, with what the process keeps
        // once for every window, its fonts and caches) is no byte of the text's.
        const size_t before = bench::MemoryInUse();
        windowMb = double(before - std::min(before, beforeWindow)) / 1e6;
        TMDIChild *child = openActive(run, name, state);
        if (!child)
            return;
        TTextFileEditor &ed = child->Editor();
        TEditorWidget *pane = child->Editor1;
        pane->setFocus();
        QCoreApplication::processEvents();
        const qint64 bytes = QFileInfo(name).size();
        // The dialog opened and filled in before the click, as the user does.
        if (QAction *a = run.Form->Menus.action(QStringLiteral("Replace1")))
            a->trigger();
        QCoreApplication::processEvents();
        if (!BasicReplaceDlg || !BasicReplaceDlg->isVisible()) {
            state.SkipWithError("Edit > Replace did not open its dialog");
            return;
        }
        BasicReplaceDlg->SetFindText(QString::fromLatin1(ReplacedWord));
        BasicReplaceDlg->SetReplaceText(QString::fromLatin1(ReplacingWord));
        t.window = bench::MsUntilPainted(*pane->viewport(), [] { BasicReplaceDlg->Replaceall->click(); }, &t.windowCpu);
        int length = 0;
        const char *first = ed.GetPara(1, length);
        if (!ed.GetModified() || !QByteArrayView(first, length).startsWith(ReplacingWord)) {
            state.SkipWithError("Replace All did not change the text");
            return;
        }
        perByte = double(bench::MemoryInUse() - before) / double(bytes);

        const QByteArray text = selectionOf(name);
        timeKernelAndBuild(t, [&] {
            QByteArray result = text;
            return result.replace(ReplacedWord, ReplacingWord);
        }, ed.WordWrap(), ed.WrapColumn());
        BasicReplaceDlg->close();
        ed.SetModified(false);
        state.SetIterationTime(t.window / 1000.0);
    }
    t.peer = bench::ShellMs(std::string("LC_ALL=C sed 's/") + ReplacedWord + "/" + ReplacingWord + "/g' '" + file + "' > '" + out + "'",
                    &t.peerCpu);
    std::remove(out.c_str());
    setCommandCounters(state, t, mb, perByte, windowMb);
    state.SetLabel("Replace All of a word on every line; kernel_ms is QByteArray::replace alone (a kernel)");
}
BENCHMARK(BM_ReplaceAllThroughWindow)
    ->ArgNames({"mb"})
    ->Arg(10)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// Memory of one run of the editor after a find, a replace of every hit, upper case, a save and a
// sort of the generated 100 MB text, over the text's size, counted from before the open (goal: at
// most 2.5). The find and the replace are the editor's own calls, as the dialogs make them; upper
// case, save and sort come by their keys and the sort dialog's button.
void BM_TextCommandsSequenceMemory100MB(benchmark::State &state)
{
    bench::EnsureApplication();
    QTemporaryDir dir;
    const QString name = bench::CopyOfText(dir, QStringLiteral("sequence.txt"), bench::DosTextFile(100));
    if (name.isEmpty()) {
        state.SkipWithError("the text could not be copied");
        return;
    }
    const qint64 bytes = QFileInfo(name).size();
    double perByte = 0, afterOpen = 0;
    size_t before = 0;
    for (auto _ : state) {
        MainWindowRun run;
        before = bench::MemoryInUse(); // one iteration: the text's memory counts from the open
        TMDIChild *child = openActive(run, name, state);
        if (!child)
            return;
        afterOpen = double(bench::MemoryInUse() - before) / double(bytes);
        TTextFileEditor &ed = child->Editor();
        TEditorWidget *pane = child->Editor1;
        pane->setFocus();
        QCoreApplication::processEvents();
        ed.Search("zzq", TSearchOptions(soFromFirstLine));
        ed.Replace("abc", "xyz", TSearchOptions(soFromFirstLine | soReplaceAll));
        QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pane, Qt::Key_U, Qt::AltModifier);
        QCoreApplication::processEvents();
        int length = 0;
        const char *first = ed.GetPara(1, length);
        const QByteArray start(first, length);
        if (!ed.GetModified() || start != start.toUpper()) {
            state.SkipWithError("the replace or the upper case did not change the text");
            return;
        }
        QTest::keyClick(pane, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        if (ed.GetModified()) {
            state.SkipWithError("Ctrl+S did not save");
            return;
        }
        QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
        bench::SortLinesAscending(run);
        QCoreApplication::processEvents();
        perByte = double(bench::MemoryInUse() - before) / double(bytes);
        ed.SetModified(false);
    }
    state.counters["bytes_per_byte_after_open"] = afterOpen;
    state.counters["bytes_per_byte"] = perByte;
    state.SetLabel("find, replace all, upper case, save, sort");
}
BENCHMARK(BM_TextCommandsSequenceMemory100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
