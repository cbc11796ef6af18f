// The commands that change line lengths as the user waits for them, beside `awk` doing the same to
// the same file: a generated DOS text of 10 or 100 MB opened in the main window, Select All, the
// command's key, timed until the pane has painted (window_ms); then the peer as a whole process
// (peer_ms) and window_to_peer (goal: at most 1). equal_to_peer is 1 when the editor's text, as
// it would be saved, is byte for byte the peer's output. `after` 1: the same after Upper case,
// Lower case and ROT-13 twice through their keys, which leave the generated text (lower-case
// letters, blanks, TABs) as it was, so the peer's input is still the file; `after` 2: after Sort
// lines (ascending, case ignored) and a save, the peer reading the saved file. Memory: bytes_per_byte
// is what the program holds after the command, peak_bytes_per_byte its highest resident memory
// during the command, both over the text's size and counted from before the open (goal: at most
// 2.5). kernel_ms, the transform alone on the text as a byte array, stands beside, never for the
// wait.
//
// The peers follow the editor's rules: a line's trim removes characters of codes 1 to 32 (an awk
// pattern cannot name code 0; the generated text has none), the wrap column is 80.
// - centre: an empty or all-blank line becomes empty; else trimmed, and when shorter than 80
//   behind (80 - length) div 2 blanks;
// - flush right: the same, behind 80 - length blanks (an all-blank line becomes 80 blanks);
// - indent with tabs: eight blanks in front of every line;
// - wrap to paragraph: the lines and every run of blanks become one blank each, a CR LF follows a
//   blank that makes the result (line ends counted) 32000 longer than at the last break, and the
//   leading characters of codes 1 to 32 go; the text's last line end stays after it.
//
// BM_LineCommandsSessionMemory100MB: the peak of one session's memory, step by step.
//
// Two peaks: peak_bytes_per_byte of resident memory (the system's high-water mark, which also
// keeps memory freed but not given back, so a step never reads below the one before it), and
// peak_in_use_bytes_per_byte of what the heap and the paragraph pools hold, read every millisecond.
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
#include "mainwin/transforms.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {

using bench::MainWindowRun;
using bench::MsSince;

// Resident memory of the process now and at its highest since the last ResetPeak, in bytes.
size_t residentKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return size_t(std::strtoull(line.c_str() + key.size(), nullptr, 10));
    return 0;
}
size_t resident() { return residentKb("VmRSS") * 1024; }
size_t peakResident() { return residentKb("VmHWM") * 1024; }
// From here on the peak counts anew (the kernel sets it to what is resident now).
void resetPeak()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// What the process holds before a text is opened: nothing a former text left behind (the spare
// blocks of closed texts, the heap's free top), so that a resident figure counts this text's
// memory only.
size_t residentBaseline()
{
    TParaPool::ReleaseSpares();
    malloc_trim(0);
    return resident();
}

// The highest MemoryInUse seen since the last Take, read every millisecond on a thread of its
// own: what the allocator and the pools hold at the peak, beside the resident peak (which also
// counts memory freed but not given back to the system).
class TInUseSampler
{
public:
    TInUseSampler()
        : FThread([this] {
              while (!FStop.load()) {
                  const size_t now = bench::MemoryInUse();
                  size_t seen = FPeak.load();
                  while (now > seen && !FPeak.compare_exchange_weak(seen, now)) {
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~TInUseSampler()
    {
        FStop = true;
        FThread.join();
    }
    // The peak since the last call (at least what is in use now), and from now on anew.
    size_t Take() { return std::max(FPeak.exchange(bench::MemoryInUse()), bench::MemoryInUse()); }

private:
    std::atomic<bool> FStop{false};
    std::atomic<size_t> FPeak{0};
    std::thread FThread;
};

std::string quoted(const std::string &s) { return "'" + s + "'"; }

// The awk programs (mawk or any POSIX awk that takes a regular expression as RS).
constexpr char AwkTrim[] = "function trim(s) { sub(/^[\\001- ]+/, \"\", s); sub(/[\\001- ]+$/, \"\", s); return s } "
                           "BEGIN { RS = \"\\r\\n\"; ORS = \"\\r\\n\"; W = 80; "
                           "B = sprintf(\"%80s\", \"\") } ";
const std::string AwkCentre = std::string(AwkTrim) +
                              "{ s = trim($0); n = length(s); if (n > 0 && n < W) s = substr(B, 1, int((W - n) / 2)) s; print s }";
const std::string AwkFlushRight = std::string(AwkTrim) +
                                  "{ s = trim($0); n = length(s); if ($0 != \"\" && n < W) s = substr(B, 1, W - n) s; print s }";
const std::string AwkIndent = "{ print \"        \" $0 }";
// Per line: a blank for the line end before it (none before the first), its runs of blanks
// become one blank each; then, while the result reaches the next break, the first blank at or
// after it is followed by a CR LF. The leading trim holds back what is written until a character
// above code 32 comes. The text's last line end stays after it (Select All and the wrap leave the
// empty line behind it).
const std::string AwkWrap =
    "BEGIN { RS = \"\\r\\n\"; E = 32000; nb = E; total = 0; blank = 0; started = 0 } "
    "function emit(s) { if (!started) { sub(/^[\\001- ]+/, \"\", s); if (s == \"\") return; started = 1 } "
    "printf \"%s\", s } "
    "{ t = $0; gsub(/\\r/, \" \", t); if (NR > 1) t = \" \" t; gsub(/  +/, \" \", t); "
    "if (blank && substr(t, 1, 1) == \" \") t = substr(t, 2); "
    "if (t != \"\") blank = substr(t, length(t)) == \" \"; "
    "while (total + length(t) >= nb) { need = nb - total; if (need < 1) need = 1; "
    "p = index(substr(t, need), \" \"); if (p == 0) break; pos = need + p - 1; "
    "emit(substr(t, 1, pos) \"\\r\\n\"); total += pos + 2; nb += E; t = substr(t, pos + 1) } "
    "emit(t); total += length(t) } "
    "END { printf \"\\r\\n\" }";

std::string awkCommand(const std::string &program, const std::string &file, const std::string &out)
{
    return "LC_ALL=C awk " + quoted(program) + " " + quoted(file) + " > " + quoted(out);
}

// Where the text and the file's bytes first differ: -1 when they are the same.
long long firstDifference(const std::string &text, const std::string &file)
{
    std::ifstream f(file, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    const std::string other = s.str();
    if (other == text)
        return -1;
    const size_t n = std::min(other.size(), text.size());
    size_t i = 0;
    while (i < n && other[i] == text[i])
        ++i;
    return static_cast<long long>(i);
}

enum TLineCommand { Centre, FlushRight, IndentTabs, Wrap };
enum TBefore { Fresh, AfterOthers, AfterSort };

// Selects the whole text with Ctrl+A; false when it did not.
bool selectAll(TEditorWidget *pane, TTextFileEditor &ed, qint64 bytes)
{
    QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    return ed.GetSelTextLen() >= bytes - 2;
}

// Presses the key on the pane and waits until its viewport has painted: the wall time in ms.
double keyUntilPainted(TEditorWidget *pane, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return bench::MsUntilPainted(*pane->viewport(), [&] { QTest::keyClick(pane, key, modifiers); });
}

void BM_LineCommandThroughWindow(benchmark::State &state)
{
    bench::EnsureApplication();
    const auto command = TLineCommand(state.range(0));
    const int after = int(state.range(1));
    const int mb = int(state.range(2));
    // After a sort the text is saved sorted, in a copy of its own: the peer reads what the
    // command met.
    QTemporaryDir dir;
    const QString name = after == AfterSort ? dir.filePath(QStringLiteral("sorted.txt")) : bench::DosTextFile(mb);
    if (bench::DosTextFile(mb).isEmpty() || (after == AfterSort && !QFile::copy(bench::DosTextFile(mb), name))) {
        state.SkipWithError("the text could not be written");
        return;
    }
    const std::string file = QFile::encodeName(name).toStdString();
    const std::string out = file + ".out";
    const qint64 bytes = QFileInfo(name).size();
    double window = 0, kernel = 0, peer = 0, perByte = 0, peakPerByte = 0, peakInUsePerByte = 0;
    bool equal = false;
    long long difference = -1;
    for (auto _ : state) {
        const size_t baseline = residentBaseline();
        const size_t before = bench::MemoryInUse();
        MainWindowRun run;
        QApplication::setActiveWindow(run.Form.get());
        TMDIChild *child = run.Open(name);
        if (!child) {
            state.SkipWithError("the file did not open");
            return;
        }
        TTextFileEditor &ed = child->Editor();
        TEditorWidget *pane = child->Editor1;
        if (command == IndentTabs)
            ed.SetWordWrap(false); // indent asks to turn word wrap off: done before, untimed
        pane->setFocus();
        QCoreApplication::processEvents();
        if (after == AfterSort) {
            if (!selectAll(pane, ed, bytes)) {
                state.SkipWithError("Ctrl+A did not select the text");
                return;
            }
            bench::SortLinesAscending(run);
            QApplication::setActiveWindow(run.Form.get()); // the dialog has gone
            pane->setFocus();
            // Save is offered once the menus have caught up with the change.
            QAction *save = run.Form->Menus.action(QStringLiteral("Save1"));
            QElapsedTimer waited;
            waited.start();
            while (save && !save->isEnabled() && waited.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QTest::keyClick(pane, Qt::Key_S, Qt::ControlModifier);
            QCoreApplication::processEvents();
            if (ed.GetModified()) {
                state.SkipWithError("the sorted text was not saved");
                return;
            }
            QApplication::setActiveWindow(run.Form.get());
            pane->setFocus();
            QCoreApplication::processEvents();
        }
        if (after == AfterOthers) {
            // Commands that change every letter where it is and leave the generated text as it was.
            for (const auto &key : {std::pair{Qt::Key_U, Qt::AltModifier}, std::pair{Qt::Key_L, Qt::AltModifier},
                                    std::pair{Qt::Key_1, Qt::AltModifier}, std::pair{Qt::Key_1, Qt::AltModifier}}) {
                if (!selectAll(pane, ed, bytes)) {
                    state.SkipWithError("Ctrl+A did not select the text");
                    return;
                }
                QTest::keyClick(pane, key.first, key.second);
                QCoreApplication::processEvents();
            }
        }
        if (!selectAll(pane, ed, bytes)) {
            state.SkipWithError("Ctrl+A did not select the text");
            return;
        }
        resetPeak();
        TInUseSampler inUse;
        inUse.Take();
        switch (command) {
        case Centre: window = keyUntilPainted(pane, Qt::Key_B, Qt::ControlModifier); break;
        case FlushRight: window = keyUntilPainted(pane, Qt::Key_Q, Qt::ControlModifier); break;
        case IndentTabs: window = keyUntilPainted(pane, Qt::Key_B, Qt::AltModifier); break;
        case Wrap: window = keyUntilPainted(pane, Qt::Key_W, Qt::ControlModifier); break;
        }
        peakPerByte = double(peakResident() - std::min(peakResident(), baseline)) / double(bytes);
        const size_t inUsePeak = inUse.Take();
        peakInUsePerByte = double(inUsePeak - std::min(inUsePeak, before)) / double(bytes);
        perByte = double(bench::MemoryInUse() - std::min(bench::MemoryInUse(), before)) / double(bytes);
        if (!ed.GetModified()) {
            state.SkipWithError("the command did not change the text");
            return;
        }
        const int column = ed.WrapColumn();
        const int tabSize = ed.TabSize();
        {
            // The editor's text as a save writes it, beside the peer's output.
            const std::string text = ed.Paragraphs().Text();
            switch (command) {
            case Centre: peer = bench::ShellMs(awkCommand(AwkCentre, file, out)); break;
            case FlushRight: peer = bench::ShellMs(awkCommand(AwkFlushRight, file, out)); break;
            case IndentTabs: peer = bench::ShellMs(awkCommand(AwkIndent, file, out)); break;
            case Wrap: peer = bench::ShellMs(awkCommand(AwkWrap, file, out)); break;
            }
            difference = firstDifference(text, out);
            equal = column == 80 && tabSize == 8 && difference < 0;
        }
        std::remove(out.c_str());
        ed.SetModified(false);

        QFile f(name);
        QByteArray selection = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        selection.chop(2); // the last line end: the commands leave the empty line after it
        QElapsedTimer clock;
        clock.start();
        QByteArray result;
        switch (command) {
        case Centre: result = CenterLines(selection, column); break;
        case FlushRight: result = FlushRightLines(selection, column); break;
        case IndentTabs: result = IndentLines(selection, tabSize); break;
        case Wrap: result = WrapToParagraph(selection); break;
        }
        kernel = MsSince(clock);
        benchmark::DoNotOptimize(result.size());
        state.SetIterationTime(window / 1000.0);
    }
    state.counters["window_ms"] = window;
    state.counters["peer_ms"] = peer;
    state.counters["window_to_peer"] = peer > 0 ? window / peer : 0;
    state.counters["equal_to_peer"] = equal ? 1 : 0;
    if (difference >= 0)
        state.counters["first_difference_at"] = double(difference);
    state.counters["kernel_ms"] = kernel;
    state.counters["bytes_per_byte"] = perByte;
    state.counters["peak_bytes_per_byte"] = peakPerByte;
    state.counters["peak_in_use_bytes_per_byte"] = peakInUsePerByte;
    const char *const labels[] = {"Ctrl+B centre (peer: awk)", "Ctrl+Q flush right (peer: awk)",
                                  "Alt+B indent with tabs (peer: awk)", "Ctrl+W wrap to paragraph (peer: awk)"};
    const char *const states[] = {", fresh text", ", after other commands", ", after a sort (saved)"};
    state.SetLabel(std::string(labels[command]) + states[after] +
                   "; kernel_ms is the transform alone (a kernel)");
}
BENCHMARK(BM_LineCommandThroughWindow)
    ->ArgNames({"command", "after", "mb"})
    ->ArgsProduct({{Centre, FlushRight, IndentTabs, Wrap}, {Fresh, AfterOthers, AfterSort}, {10, 100}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// One session on the generated 100 MB text: find, replace all, upper case, save, sort, ROT-13,
// centre, wrap to paragraph, save. Each step's peak of resident memory over the text's size,
// counted from the empty editor before the open (peak_<step>), the highest of them
// (peak_bytes_per_byte; goal: at most 2.35, budget 2.5), and what the program holds at the end
// (bytes_per_byte). The empty window's own memory (window_mb, with what the process keeps once for
// every window, its fonts and caches) is no byte of the text's.
void BM_LineCommandsSessionMemory100MB(benchmark::State &state)
{
    bench::EnsureApplication();
    QTemporaryDir dir;
    const QString name = bench::CopyOfText(dir, QStringLiteral("session.txt"), bench::DosTextFile(100));
    if (name.isEmpty()) {
        state.SkipWithError("the text could not be copied");
        return;
    }
    const qint64 bytes = QFileInfo(name).size();
    std::map<std::string, double> peaks, inUsePeaks;
    double perByte = 0, windowMb = 0;
    for (auto _ : state) {
        const size_t beforeWindow = residentBaseline();
        MainWindowRun run;
        QApplication::setActiveWindow(run.Form.get());
        QTest::qWait(200); // the empty editor as it idles
        const size_t baseline = resident();
        const size_t before = bench::MemoryInUse();
        windowMb = double(baseline - std::min(baseline, beforeWindow)) / 1e6;
        resetPeak();
        TInUseSampler inUse;
        inUse.Take();
        TMDIChild *child = run.Open(name);
        if (!child) {
            state.SkipWithError("the file did not open");
            return;
        }
        const auto peak = [&](const std::string &step) {
            QCoreApplication::processEvents();
            peaks["peak_" + step] = double(peakResident() - std::min(peakResident(), baseline)) / double(bytes);
            const size_t inUsePeak = inUse.Take();
            inUsePeaks["peak_in_use_" + step] = double(inUsePeak - std::min(inUsePeak, before)) / double(bytes);
            resetPeak();
        };
        peak("0_open");
        TTextFileEditor &ed = child->Editor();
        TEditorWidget *pane = child->Editor1;
        int lastError = 0;
        ed.OnError = [&lastError, previous = ed.OnError](TCustomEditor *sender, uint16_t &code) {
            if (code)
                lastError = code;
            if (previous)
                previous(sender, code);
        };
        pane->setFocus();
        QCoreApplication::processEvents();
        ed.Search("zzq", TSearchOptions(soFromFirstLine));
        peak("1_find");
        ed.Replace("abc", "xyz", TSearchOptions(soFromFirstLine | soReplaceAll));
        peak("2_replace_all");
        const auto keyOnAll = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const std::string &step) {
            QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(pane, key, modifiers);
            peak(step);
        };
        keyOnAll(Qt::Key_U, Qt::AltModifier, "3_upper_case");
        QTest::keyClick(pane, Qt::Key_S, Qt::ControlModifier);
        peak("4_save");
        if (ed.GetModified()) {
            state.SkipWithError("Ctrl+S did not save");
            return;
        }
        QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
        bench::SortLinesAscending(run);
        peak("5_sort");
        // The sort's dialog has closed: the keys go to the document window again, as the user's do.
        QApplication::setActiveWindow(run.Form.get());
        pane->setFocus();
        QCoreApplication::processEvents();
        int length = 0;
        const QByteArray sortedFirst(ed.GetPara(1, length), length);
        keyOnAll(Qt::Key_1, Qt::AltModifier, "6_rot13");
        if (QByteArray(ed.GetPara(1, length), length) != Rot13Str(sortedFirst)) {
            state.SkipWithError("Alt+1 did not change the text");
            return;
        }
        keyOnAll(Qt::Key_B, Qt::ControlModifier, "7_centre");
        keyOnAll(Qt::Key_W, Qt::ControlModifier, "8_wrap_to_paragraph");
        QTest::keyClick(pane, Qt::Key_S, Qt::ControlModifier);
        peak("9_save");
        if (ed.Paragraphs().ParaCount() > 10000) {
            state.SkipWithError(("the wrap did not happen: " + std::to_string(ed.Paragraphs().ParaCount()) +
                                 " paragraphs, error " + std::to_string(lastError))
                                    .c_str());
            return;
        }
        if (ed.GetModified()) {
            state.SkipWithError("the last Ctrl+S did not save");
            return;
        }
        perByte = double(bench::MemoryInUse() - std::min(bench::MemoryInUse(), before)) / double(bytes);
    }
    double highest = 0;
    for (const auto &[step, value] : peaks) {
        state.counters[step] = value;
        highest = std::max(highest, value);
    }
    state.counters["peak_bytes_per_byte"] = highest;
    double highestInUse = 0;
    for (const auto &[step, value] : inUsePeaks) {
        state.counters[step] = value;
        highestInUse = std::max(highestInUse, value);
    }
    state.counters["peak_in_use_bytes_per_byte"] = highestInUse;
    state.counters["bytes_per_byte"] = perByte;
    state.counters["window_mb"] = windowMb;
    state.SetLabel("find, replace all, upper case, save, sort, ROT-13, centre, wrap to paragraph, save; over the "
                   "empty editor; goal: peak_bytes_per_byte <= 2.35 (budget 2.5)");
}
BENCHMARK(BM_LineCommandsSessionMemory100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
