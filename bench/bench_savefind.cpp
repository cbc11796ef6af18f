// Save and Find through the main window on the loaded 100 MB DOS text, each beside its peer tool
// run as a process in the same iteration, the two taking turns at going first:
// - Ctrl+S, from the key until the window answers again (the save is made on the window's
//   thread), beside `cp` of the same file followed by `sync` of the copy (goal: at most 1.5x);
// - F3 (Find next) from the first line to a word that stands only on the last line, from the key
//   until the window has painted the found word, beside `grep -c` for the word in the same file,
//   with and without case (goal: at most 1.0x).
// Ratios per iteration; median and worst printed.
#include "bench/genfile.h"
#include "bench/mainwinrun.h"
#include "bench/process.h"
#include "bench/stats.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "engine/textsearch.h"
#include "mainwin/childwin.h"
#include "tools/basicfind.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>


namespace {

using bench::MainWindowRun;
using bench::PaintCounter;
using bench::runProcess;

constexpr const char *Needle = "needle-9"; // '-' and '9' never occur in the generated words

// The generated 100 MB DOS text with a last line that holds the needle, in a folder of its own.
const QString &textWithNeedle()
{
    static QTemporaryDir dir;
    static const QString name = [] {
        const QString path = dir.filePath(QStringLiteral("needle100mb.txt"));
        QFile::copy(bench::GeneratedDosFile(), path);
        QFile f(path);
        f.open(QIODevice::Append);
        f.write(QByteArray("the ") + Needle + " is here\r\n");
        return path;
    }();
    return name;
}

void activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

void BM_MainWindowSave100MB(benchmark::State &state)
{
    MainWindowRun run;
    const QString name = textWithNeedle();
    TMDIChild *child = run.Open(name);
    if (!child) {
        state.SkipWithError("the file did not open");
        return;
    }
    activate(run.Form.get());
    const std::string source = name.toStdString(), copy = source + ".cp";
    const qint64 size = QFile(name).size();
    bench::TPairedTimes times;
    bool peerFirst = false;
    for (auto _ : state) {
        double peer = 0;
        const auto peerRun = [&] {
            const bench::TRun cp = runProcess("cp", {source, copy}, {});
            const bench::TRun sync = runProcess("sync", {copy}, {});
            peer = cp.Ok && sync.Ok ? cp.WallMs + sync.WallMs : 0;
            QFile::remove(QString::fromStdString(copy));
        };
        // A character typed and taken back: the text is as it was, and modified, so it can be saved.
        QTest::keyClick(child->Editor1, Qt::Key_X);
        QTest::keyClick(child->Editor1, Qt::Key_Backspace);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        if (peerFirst)
            peerRun();
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(run.Form.get(), Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        const double save = double(clock.nsecsElapsed()) / 1e6;
        if (child->Editor().GetModified()) {
            state.SkipWithError("Ctrl+S did not save the text");
            break;
        }
        if (!peerFirst)
            peerRun();
        peerFirst = !peerFirst;
        if (peer <= 0) {
            state.SkipWithError("cp and sync did not run");
            break;
        }
        times.Add(state, save, peer);
    }
    if (QFile(name).size() != size)
        state.SkipWithError("the save did not write the text as it was");
    times.Report(state, "save", "cp_sync", "save_to_cp_sync");
    state.SetLabel("Ctrl+S through the window vs cp + sync; goal: at most 1.5x");
}
BENCHMARK(BM_MainWindowSave100MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

void BM_MainWindowFindToLastLine100MB(benchmark::State &state)
{
    const bool matchCase = state.range(0) != 0;
    MainWindowRun run;
    const QString name = textWithNeedle();
    TMDIChild *child = run.Open(name);
    if (!child || !BasicFindDlg) {
        state.SkipWithError("the file did not open");
        return;
    }
    activate(run.Form.get());
    BasicFindDlg->SetFindText(QString::fromLatin1(Needle));
    const std::uint8_t optionsBefore = FindOptions;
    FindOptions = std::uint8_t(soFind | (matchCase ? soMatchCase : 0));
    TEditorWidget *pane = child->Editor1;
    PaintCounter paints;
    pane->viewport()->installEventFilter(&paints);
    const int lastPara = child->Editor().ParaCount() - 1; // the text ends with a line end
    bench::TPairedTimes times;
    bool peerFirst = false;
    for (auto _ : state) {
        child->Editor().SetCaretPosition(1, 1);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        double peer = 0;
        const auto peerRun = [&] {
            const bench::TRun grep = runProcess("grep", {matchCase ? "-c" : "-ci", Needle, name.toStdString()}, {});
            peer = grep.Ok ? grep.WallMs : 0;
        };
        if (peerFirst)
            peerRun();
        const int before = paints.Paints;
        bench::Profiling(true);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(run.Form.get(), Qt::Key_F3);
        while (paints.Paints == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double find = double(clock.nsecsElapsed()) / 1e6;
        bench::Profiling(false);
        if (!peerFirst)
            peerRun();
        peerFirst = !peerFirst;
        if (child->Editor().CaretPara() != lastPara) {
            state.SkipWithError("F3 did not find the word on the last line");
            break;
        }
        if (peer <= 0) {
            state.SkipWithError("grep did not run");
            break;
        }
        times.Add(state, find, peer);
    }
    pane->viewport()->removeEventFilter(&paints);
    FindOptions = optionsBefore;
    times.Report(state, "find", "grep", "find_to_grep");
    state.SetLabel(matchCase ? "F3 with case vs grep -c; goal: at most 1.0x" : "F3 without case vs grep -ci; goal: at most 1.0x");
}
BENCHMARK(BM_MainWindowFindToLastLine100MB)
    ->ArgName("match_case")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

} // namespace
