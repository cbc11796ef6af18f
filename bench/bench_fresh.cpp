// A user starting the editor: fresh processes, each started and waited for as a user's start is.
// Twenty alternating rounds of four processes on a 100 MB DOS text (the generated one of random
// letters, or one that looks real: words from a short list, or server-log lines):
// - the editor started with the file on its command line, from its start to the end of the load
//   (editor_load_ms) and to its first paint (editor_paint_ms);
// - a process that only loads the same file with the engine, with the wrap the editor's document
//   got (engine_process_ms from its start; engine_load_ms the load alone, after its application
//   object exists);
// - the editor started empty, to its first paint (empty_start_ms);
// - a minimal Qt Widgets program, one main window of the same size, to its first paint (qt_min_ms).
// - the same minimal program showing one menu title and one status message (qt_text_ms): the
//   least a window with any text costs, the font system brought up. That is the empty editor's
//   peer, as the editor's first frame has text too: start_to_text_ratio = empty_start_ms /
//   qt_text_ms. start_ratio = empty_start_ms / qt_min_ms, against the window without text, is
//   printed for information (it counts the font system's start as the editor's own).
// A first paint is timed when its frame has been drawn and handed to the window system, not when
// the paint began: the user sees the window then.
// Goals: load_ratio = editor_load_ms / (engine_load_ms + empty_start_ms) at most 1.2, and
// start_to_text_ratio at most 1.2; both per round, median and worst printed.
// The kernel time and minor page faults of each process (from its exit status) show which paid
// the system's expensive path for fresh memory.
//
// Why a load sometimes costs twice as much kernel time for the same page faults: on a virtual
// machine that reports free memory to its host, large free blocks are handed back and the host
// must find and clear memory again on their first touch. Huge pages are cut only from such large
// blocks, so a load on huge pages pays that whenever the memory freed before it was already handed
// back, and is cheap only when it follows another process's exit closely; small pages mostly come
// from memory the machine still holds. The argument runs both loads on huge or on plain pages.
// Either way both loads have the pool's next large blocks mapped and populated ahead of them on a
// thread of the engine's (engine/parapool.cpp), so the loading thread itself no longer waits for
// a fault per fresh page; the kernel time and faults printed are the whole process's, that
// thread's included, so they still show what the fresh memory cost, beside the load's path.
//
// The editor runs with ZORVEK_START_TRACE (mainwin/starttrace.h), over a configuration of its own
// that has run before, with the splash window off (it is shown for a fixed time, on purpose). The
// processes draw where the benchmark does (off-screen unless QT_QPA_PLATFORM says otherwise).
// ZORVEK_BENCH_PAIRS prints every round.
#include "bench/genfile.h"
#include "bench/process.h"
#include "bench/stats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using bench::runProcess;
using bench::TRun;

using bench::Median;
using bench::Worst;

// A configuration folder and registry of the editor's own, that has run before, without splash.
class TEditorHome
{
public:
    explicit TEditorHome(const QString &name) : FName(name)
    {
        const QString root = FDir.path();
        for (const char *sub : {"home", "config", "data", "cache", "runtime", "zhome/ZORVEK", "windir"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile bar(root + QStringLiteral("/zhome/ZORVEK/ZorBar.dat")); // its first run opens the README
        bar.open(QIODevice::WriteOnly);
    }
    std::vector<std::string> Env() const
    {
        const std::string root = FDir.path().toStdString();
        return {"ZORVEK_START_TRACE=1", "HOME=" + root + "/home", "XDG_CONFIG_HOME=" + root + "/config",
                "XDG_DATA_HOME=" + root + "/data", "XDG_CACHE_HOME=" + root + "/cache",
                "XDG_RUNTIME_DIR=" + root + "/runtime", "ZORVEK_HOME=" + root + "/zhome",
                "ZORVEK_REGISTRY=" + root + "/config/ZorvekEdit32.reg", "ZORVEK_WINDIR=" + root + "/windir",
                "ZORVEK_INSTANCE_KEY=zorvek-bench-" + std::to_string(getpid()) + "-" + FName.toStdString(),
                "ZORVEK_THESAURUS=" + root + "/none.idx", "QT_ACCESSIBILITY=0", "NO_AT_BRIDGE=1"};
    }
    // After the first run wrote the settings: the splash window off from the next start on.
    bool TurnSplashOff() const
    {
        QFile reg(FDir.path() + QStringLiteral("/config/ZorvekEdit32.reg"));
        if (!reg.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = reg.readAll();
        reg.close();
        const QByteArray on = "\"Splash\"=dword:00000001";
        if (!text.contains(on))
            return text.contains("\"Splash\"=dword:00000000");
        text.replace(on, "\"Splash\"=dword:00000000");
        return reg.open(QIODevice::WriteOnly | QIODevice::Truncate) && reg.write(text) == text.size();
    }

private:
    QString FName;
    QTemporaryDir FDir;
};

void BM_FreshStartAndOpen100MB(benchmark::State &state)
{
    const char *const modes[] = {"huge", "plain"};
    const char *const texts[] = {"generated text", "words text", "log text"};
    const std::string pages = std::string("ZORVEK_POOL_PAGES=") + modes[state.range(0)];
    const std::string bin = QCoreApplication::applicationDirPath().toStdString();
    const std::string editor = bin + "/zorvek32", engine = bin + "/zor_fresh_engineload",
                      widgets = bin + "/zor_fresh_widgets";
    for (const std::string &p : {editor, engine, widgets})
        if (access(p.c_str(), X_OK) != 0) {
            state.SkipWithError(("missing " + p).c_str());
            return;
        }
    const int text = int(state.range(1));
    const std::string file =
        (text == 0 ? bench::GeneratedDosFile() : bench::GeneratedWordsFile(text == 2)).toStdString();
    TEditorHome withFile(QStringLiteral("file")), empty(QStringLiteral("empty"));
    // One start of each writes its settings; the rounds start from there.
    const TRun firstWithFile = runProcess(editor, {file}, withFile.Env());
    const TRun firstEmpty = runProcess(editor, {}, empty.Env());
    if (!firstWithFile.Ok || !firstEmpty.Ok || !withFile.TurnSplashOff() || !empty.TurnSplashOff()) {
        state.SkipWithError("the editor did not start and end as traced");
        return;
    }
    const std::vector<long long> shape = firstWithFile.Values.count("loaded") ? firstWithFile.Values.at("loaded")
                                                                            : std::vector<long long>{};
    const std::string wrap = shape.size() >= 2 ? std::to_string(shape[0]) : "1";
    const std::string column = shape.size() >= 2 ? std::to_string(shape[1]) : "80";

    std::vector<double> editorLoad, editorPaint, engineProcess, engineLoad, emptyStart, qtMin, qtText, loadRatio,
        startRatio, textRatio, editorSys, engineSys, editorFaults, engineFaults;
    const bool trace = qEnvironmentVariableIsSet("ZORVEK_BENCH_PAIRS");
    bool flip = false;
    for (auto _ : state) {
        TRun ed, en, em, qt, qtt;
        const auto startEditorWithFile = [&] {
            std::vector<std::string> env = withFile.Env();
            env.push_back(pages);
            ed = runProcess(editor, {file}, env);
        };
        const auto startEngine = [&] { en = runProcess(engine, {file, wrap, column}, {pages}); };
        const auto startEmptyEditor = [&] { em = runProcess(editor, {}, empty.Env()); };
        const auto startMinimalQt = [&] {
            qt = runProcess(widgets, {}, {});
            qtt = runProcess(widgets, {"--text"}, {});
        };
        // Each load follows a small start, which follows the other load (or itself, a round
        // before), by turns: fresh pages are cheap just after another process gave its memory
        // back, dear once the system handed that memory on, so neither load may always come
        // second.
        if (flip) {
            startMinimalQt();
            startEngine();
            startEmptyEditor();
            startEditorWithFile();
        } else {
            startEmptyEditor();
            startEditorWithFile();
            startMinimalQt();
            startEngine();
        }
        if (!(ed.Ok && en.Ok && em.Ok && qt.Ok && qtt.Ok) || ed.at("loaded") <= 0 || en.at("loaded") <= 0
            || em.at("paint") <= 0 || qt.at("paint") <= 0 || qtt.at("paint") <= 0) {
            state.SkipWithError("a process did not end as traced");
            return;
        }
        const double engineAlone = en.at("loaded") - en.at("ready");
        editorLoad.push_back(ed.at("loaded"));
        editorPaint.push_back(ed.at("paint"));
        engineProcess.push_back(en.at("loaded"));
        engineLoad.push_back(engineAlone);
        emptyStart.push_back(em.at("paint"));
        qtMin.push_back(qt.at("paint"));
        qtText.push_back(qtt.at("paint"));
        textRatio.push_back(em.at("paint") / qtt.at("paint"));
        loadRatio.push_back(ed.at("loaded") / (engineAlone + em.at("paint")));
        startRatio.push_back(em.at("paint") / qt.at("paint"));
        editorSys.push_back(ed.SysMs);
        engineSys.push_back(en.SysMs);
        editorFaults.push_back(ed.MinorFaults);
        engineFaults.push_back(en.MinorFaults);
        state.SetIterationTime(ed.at("loaded") / 1e3);
        if (trace)
            std::fprintf(stderr,
                         "round %s: editor load %.0f ms (paint %.0f, user %.0f sys %.0f faults %.0f)  engine %.0f ms "
                         "(load %.0f, user %.0f sys %.0f faults %.0f)  empty editor %.0f ms  qt %.0f ms  ratios %.2f %.2f\n",
                         flip ? "engine first" : "editor first", ed.at("loaded"), ed.at("paint"), ed.UserMs, ed.SysMs,
                         ed.MinorFaults, en.at("loaded"), engineAlone, en.UserMs, en.SysMs, en.MinorFaults,
                         em.at("paint"), qt.at("paint"), loadRatio.back(), startRatio.back());
        flip = !flip;
    }
    state.counters["editor_load_ms"] = Median(editorLoad);
    state.counters["worst_editor_load_ms"] = Worst(editorLoad);
    state.counters["editor_paint_ms"] = Median(editorPaint);
    state.counters["engine_process_ms"] = Median(engineProcess);
    state.counters["engine_load_ms"] = Median(engineLoad);
    state.counters["worst_engine_load_ms"] = Worst(engineLoad);
    state.counters["empty_start_ms"] = Median(emptyStart);
    state.counters["qt_min_ms"] = Median(qtMin);
    state.counters["qt_text_ms"] = Median(qtText);
    state.counters["start_to_text_ratio"] = Median(textRatio);
    state.counters["worst_start_to_text_ratio"] = Worst(textRatio);
    state.counters["load_ratio"] = Median(loadRatio);
    state.counters["worst_load_ratio"] = Worst(loadRatio);
    state.counters["start_ratio"] = Median(startRatio);
    state.counters["worst_start_ratio"] = Worst(startRatio);
    state.counters["editor_sys_ms"] = Median(editorSys);
    state.counters["engine_sys_ms"] = Median(engineSys);
    state.counters["editor_faults"] = Median(editorFaults);
    state.counters["engine_faults"] = Median(engineFaults);
    state.SetLabel(std::string(modes[state.range(0)]) + " pages, " + texts[text] +
                   "; fresh processes; goals: load_ratio <= 1.2, start_to_text_ratio <= 1.2");
}
// The first argument picks how the paragraph pools of both loads take their memory
// (engine/parapool.cpp); the second the text: the generated one of random letters, or one that
// looks real (words from a short list, server-log lines).
BENCHMARK(BM_FreshStartAndOpen100MB)
    ->ArgNames({"pages", "text"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

} // namespace
