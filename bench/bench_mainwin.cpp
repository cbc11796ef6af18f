// The generated 100 MB file opened through a document window of the main window, as a user opens
// it (a background load): the time to the first painted screen (goal: under 100 ms) and to the end
// of the load (goal: at most 1.2 times the engine's own load of the same file in every one of ten
// loads, each measured beside an engine load in the same iteration), with the widget paints and the
// paint passes of the whole main window during the open (window_paints, paint_passes: the passes a
// few a second, never one per block nor several per status refresh); then, with that file open,
// one typed character from the key event to the painted screen, status panels and menu state
// included (goal: under 2 ms).
#include "bench/benchapp.h"
#include "bench/genfile.h"
#include "bench/mainwinrun.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "engine/textfileeditor.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

namespace {

using bench::MainWindowRun;
using bench::PaintCounter;

// The process's processor time (user and kernel, ms) and minor page faults, to tell a stall of
// the system during a load from work of the program.
struct TUsage
{
    double UserMs = 0, SysMs = 0, Faults = 0;
    static TUsage Now()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        return {ms(u.ru_utime), ms(u.ru_stime), double(u.ru_minflt)};
    }
    TUsage operator-(const TUsage &o) const { return {UserMs - o.UserMs, SysMs - o.SysMs, Faults - o.Faults}; }
};

// The processors the calling thread may run on; a thread it starts inherits them. A virtual
// machine's processors need not be alike: on ours the same engine load takes half as long again
// on some as on others, every time. A pair whose two loads ran on different processors would
// measure the machine, not the program.
class TThreadCpus
{
public:
    TThreadCpus() { FValid = pthread_getaffinity_np(pthread_self(), sizeof FAll, &FAll) == 0; }
    ~TThreadCpus() { Restore(); }
    TThreadCpus(const TThreadCpus &) = delete;
    TThreadCpus &operator=(const TThreadCpus &) = delete;

    // One processor to pin the loads to, and one at least to leave for the rest: the processor the
    // thread runs on now (or ZORVEK_BENCH_CPU), -1 when the thread has only one.
    int LoadCpu() const
    {
        if (!FValid || CPU_COUNT(&FAll) < 2 || qEnvironmentVariableIsSet("ZORVEK_BENCH_UNPINNED"))
            return -1;
        bool chosen = false;
        const int asked = qEnvironmentVariableIntValue("ZORVEK_BENCH_CPU", &chosen);
        const int cpu = chosen ? asked : sched_getcpu();
        return cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &FAll) ? cpu : -1;
    }
    void Only(int cpu) const
    {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        set(one);
    }
    void AllBut(int cpu) const
    {
        cpu_set_t rest = FAll;
        CPU_CLR(cpu, &rest);
        set(rest);
    }
    void Restore() const
    {
        if (FValid)
            set(FAll);
    }

private:
    static void set(const cpu_set_t &cpus) { pthread_setaffinity_np(pthread_self(), sizeof cpus, &cpus); }
    cpu_set_t FAll{};
    bool FValid = false;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The engine's own load of the file, with the wrap the document window uses, on the processor
// `cpu` when it is one.
double engineLoadMs(const QString &name, bool wordWrap, int wrapColumn, const TThreadCpus &cpus, int cpu)
{
    if (cpu >= 0)
        cpus.Only(cpu);
    const auto restore = qScopeGuard([&] { cpus.Restore(); });
    auto editor = std::make_unique<TTextFileEditor>();
    editor->SetTrimWhiteSpace(false);
    editor->SetWrapColumn(wrapColumn);
    editor->SetWordWrap(wordWrap);
    QElapsedTimer clock;
    clock.start();
    editor->LoadFromFile(name);
    return double(clock.nsecsElapsed()) / 1e6;
}

// Each iteration pairs a load in the window with an engine load, taking turns at going first (from
// the second pair on, with the wrap of the window before), so that neither always meets the memory
// and caches the other left; the ratio is taken per pair.
//
// The argument picks how the paragraph pools take their memory (huge pages, plain pages, plain
// pages taken per block): each is run for ten pairs, and the worst pair counts as much as the
// median (worst_to_engine, worst_load_ms), since a stall of the system in one load is what a user
// notices. The first load of each kind of pages takes all its memory fresh from the system, later
// ones reuse what the closed texts left; so one engine load before the pairs (first_load_ms, with
// its kernel time first_load_sys_ms) lets both loads of every pair start alike.
//
// Both loads of a pair run on one processor, the same in every pair (the processor the benchmark
// starts on, or ZORVEK_BENCH_CPU; ZORVEK_BENCH_UNPINNED lets the system place them): the window's
// loader thread is started there and keeps it, while the window's own thread is kept off it, as a
// loader has a processor of its own beside the window's on any machine with two.
//
// A second engine load in every iteration is the control: the worst ratio of two engine loads of
// the same file (engine_noise_worst) is how far this machine alone spreads the same work, the floor
// under which the window's worst pair cannot be judged.
void BM_MainWindowOpen100MB(benchmark::State &state)
{
    bench::EnsureApplication();
    const char *const modes[] = {"huge", "plain", "prefault"};
    const QByteArray before = qgetenv("ZORVEK_POOL_PAGES");
    qputenv("ZORVEK_POOL_PAGES", modes[state.range(0)]);
    const QString &name = bench::GeneratedDosFile();
    bool wrap = true; // the wrap the document window gave the text, for the engine loads
    int column = 0;
    const TThreadCpus cpus;
    const int loadCpu = cpus.LoadCpu();
    const TUsage firstBefore = TUsage::Now();
    const double firstLoad = engineLoadMs(name, wrap, column, cpus, loadCpu);
    const TUsage firstUse = TUsage::Now() - firstBefore;
    std::vector<double> firstPaints, loads, engines, ratios, paints, passes, loadSys, engineSys, noise;
    const bool tracePairs = qEnvironmentVariableIsSet("ZORVEK_BENCH_PAIRS");
    bool engineFirst = false;
    for (auto _ : state) {
        double firstPaint = 0, load = 0, engine = 0;
        int windowPaints = 0, windowPasses = 0;
        TUsage loadUse, engineUse;
        const auto engineRun = [&] {
            const TUsage before = TUsage::Now();
            engine = engineLoadMs(name, wrap, column, cpus, loadCpu);
            engineUse = TUsage::Now() - before;
        };
        if (engineFirst)
            engineRun();
        {
            MainWindowRun run;
            if (loadCpu >= 0) {
                cpus.Only(loadCpu);
                run.OnLoadStarted = [&] { cpus.AllBut(loadCpu); };
            }
            const TUsage before = TUsage::Now();
            TMDIChild *child = run.Open(name, &firstPaint, &load, &windowPaints, &windowPasses);
            loadUse = TUsage::Now() - before;
            cpus.Restore();
            if (!child) {
                state.SkipWithError("the file did not open");
                return;
            }
            wrap = child->Editor().WordWrap();
            column = child->Editor().WrapColumn();
        }
        if (!engineFirst)
            engineRun();
        const double control = engineLoadMs(name, wrap, column, cpus, loadCpu);
        if (tracePairs)
            std::fprintf(stderr, "pair %s: window %.0f ms (user %.0f sys %.0f faults %.0f)  engine %.0f ms (user %.0f sys %.0f faults %.0f)  ratio %.2f  control %.0f ms\n",
                         engineFirst ? "engine first" : "window first", load, loadUse.UserMs, loadUse.SysMs,
                         loadUse.Faults, engine, engineUse.UserMs, engineUse.SysMs, engineUse.Faults,
                         engine > 0 ? load / engine : 0, control);
        engineFirst = !engineFirst;
        loadSys.push_back(loadUse.SysMs);
        engineSys.push_back(engineUse.SysMs);
        state.SetIterationTime(load / 1000.0);
        firstPaints.push_back(firstPaint);
        loads.push_back(load);
        engines.push_back(engine);
        ratios.push_back(engine > 0 ? load / engine : 0);
        if (engine > 0 && control > 0)
            noise.push_back(std::max(engine, control) / std::min(engine, control));
        paints.push_back(windowPaints);
        passes.push_back(windowPasses);
    }
    if (before.isEmpty())
        qunsetenv("ZORVEK_POOL_PAGES");
    else
        qputenv("ZORVEK_POOL_PAGES", before);
    state.counters["first_paint_ms"] = median(firstPaints);
    state.counters["load_ms"] = median(loads);
    state.counters["engine_load_ms"] = median(engines);
    state.counters["load_to_engine"] = median(ratios);
    state.counters["worst_to_engine"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["worst_load_ms"] = loads.empty() ? 0 : *std::max_element(loads.begin(), loads.end());
    state.counters["worst_engine_ms"] = engines.empty() ? 0 : *std::max_element(engines.begin(), engines.end());
    state.counters["engine_noise_worst"] = noise.empty() ? 0 : *std::max_element(noise.begin(), noise.end());
    state.counters["first_load_ms"] = firstLoad;
    state.counters["first_load_sys_ms"] = firstUse.SysMs;
    // Kernel time of the process during the loads: where a stall of the system shows.
    state.counters["load_sys_ms"] = median(loadSys);
    state.counters["worst_load_sys_ms"] = loadSys.empty() ? 0 : *std::max_element(loadSys.begin(), loadSys.end());
    state.counters["engine_sys_ms"] = median(engineSys);
    state.counters["window_paints"] = median(paints);
    state.counters["paint_passes"] = median(passes);
    const char *const labels[] = {"huge pages", "plain pages", "plain pages taken per block"};
    state.counters["load_cpu"] = loadCpu;
    state.SetLabel(std::string(labels[state.range(0)]) + "; goal: every pair within 1.2x");
}
BENCHMARK(BM_MainWindowOpen100MB)
    ->ArgName("pages")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_MainWindowKeystroke100MB(benchmark::State &state)
{
    bench::EnsureApplication();
    MainWindowRun run;
    TMDIChild *child = run.Open(bench::GeneratedDosFile());
    if (!child) {
        state.SkipWithError("the file did not open");
        return;
    }
    TEditorWidget *pane = child->Editor1;
    pane->setFocus();
    PaintCounter paints;
    pane->viewport()->installEventFilter(&paints);
    bool erase = false;
    for (auto _ : state) {
        // A character and its Backspace by turns, so the line stays as it is.
        const int key = erase ? Qt::Key_Backspace : Qt::Key_X;
        const QString text = erase ? QStringLiteral("\b") : QStringLiteral("x");
        erase = !erase;
        const int before = paints.Paints;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(pane, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(pane, &release);
        while (paints.Paints == before)
            QCoreApplication::processEvents();
    }
    pane->viewport()->removeEventFilter(&paints);
    child->Editor().SetModified(false);
}
BENCHMARK(BM_MainWindowKeystroke100MB)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
