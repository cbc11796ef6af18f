// The editor's resident memory as a user meets it: each round a fresh process with the main window
// (bench/fresh/memsession.cpp) on the generated 100 MB text of words, its resident memory read from
// /proc of that process (VmRSS now, VmHWM its peak) beside the program's own counters; medians of
// the rounds, with the machine's load (/proc/loadavg, 1 minute) beside them: other programs slow a
// round down, but they do not change what it holds. ZORVEK_BENCH_MEMORY_TEXT names another text
// to use (one written by ../shared/bench/gen_text.py, say).
//
// BM_OpenCloseOpen100MB: the text opened, its load waited for, closed with Ctrl+F4, three times.
//   load<N>_mb: resident after the Nth load; closed<N>_mb right after its window went;
//   settled<N>_mb SETTLE_MS later (the program's own event loop running). Goals: each close gives
//   the text's memory back, settled<N> at most 64 MB above the resident size before that open
//   (worst_close_kept_mb, the worst of the three, median over rounds); a text loaded again takes
//   no more than the first time, load3 at most 32 MB above load1 (load3_over_load1_mb). The
//   program's own counters beside: pool_mb, the large blocks the text's pools hold at the third
//   load, spare_mb, the blocks kept for the next load at the end (their pages given back, so they
//   do not count in VmRSS), and ready_spare_mb, those prepared ahead that are resident, after the
//   third load (none: what the load did not take went back).
// BM_SortPeakFresh100MB: the empty editor, the text opened, Ctrl+A, Text > Sort lines (ascending):
//   peak_bytes_per_byte = (VmHWM - the empty editor's VmRSS) / the text's bytes (budget 2.5, goal
//   at most 2.35); open_bytes_per_byte the resident size after the open, counted the same way.
#include "bench/genfile.h"
#include "bench/process.h"
#include "bench/stats.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using bench::Median;
using bench::Worst;

constexpr int SettleMs = 3000;

double loadAverage()
{
    std::ifstream f("/proc/loadavg");
    double load = -1;
    f >> load;
    return load;
}

// The text the rows open: the generated words text unless the environment names another.
QString textFile()
{
    const QString other = qEnvironmentVariable("ZORVEK_BENCH_MEMORY_TEXT");
    return other.isEmpty() ? bench::GeneratedWordsFile(false) : other;
}

std::string helper()
{
    return QCoreApplication::applicationDirPath().toStdString() + "/zor_fresh_memory";
}

// The step's value number `index` (0 VmRSS, 1 VmHWM, 2 the pools' blocks, 3 the spares, 4 the spares
// prepared ahead) in MB, or
// -1 when the step was not printed.
double mb(const bench::TRun &run, const std::string &step, size_t index)
{
    const auto it = run.Values.find(step);
    if (it == run.Values.end() || it->second.size() <= index)
        return -1;
    return double(it->second[index]) / 1024.0;
}

void BM_OpenCloseOpen100MB(benchmark::State &state)
{
    if (access(helper().c_str(), X_OK) != 0) {
        state.SkipWithError(("missing " + helper()).c_str());
        return;
    }
    const std::string file = textFile().toStdString();
    std::map<std::string, std::vector<double>> rows;
    std::vector<double> loads, kept, regrowth;
    for (auto _ : state) {
        loads.push_back(loadAverage());
        const bench::TRun run = bench::runProcess(helper(), {"cycle", file, std::to_string(SettleMs)}, {});
        if (!run.Ok || mb(run, "settled3", 0) < 0) {
            state.SkipWithError("the editor's process did not go through its steps");
            return;
        }
        double worstKept = 0;
        double before = mb(run, "empty", 0);
        rows["empty_mb"].push_back(before);
        for (int n = 1; n <= 3; ++n) {
            const std::string i = std::to_string(n);
            rows["load" + i + "_mb"].push_back(mb(run, "loaded" + i, 0));
            rows["closed" + i + "_mb"].push_back(mb(run, "closed" + i, 0));
            rows["settled" + i + "_mb"].push_back(mb(run, "settled" + i, 0));
            worstKept = std::max(worstKept, mb(run, "settled" + i, 0) - before);
            before = mb(run, "settled" + i, 0);
        }
        kept.push_back(worstKept);
        regrowth.push_back(mb(run, "loaded3", 0) - mb(run, "loaded1", 0));
        rows["pool_mb"].push_back(mb(run, "loaded3", 2));
        rows["spare_mb"].push_back(mb(run, "settled3", 3));
        rows["ready_spare_mb"].push_back(mb(run, "loaded3", 4));
        state.SetIterationTime(run.WallMs / 1e3);
    }
    for (const auto &[name, values] : rows)
        state.counters[name] = Median(values);
    state.counters["worst_close_kept_mb"] = Median(kept);
    state.counters["load3_over_load1_mb"] = Median(regrowth);
    state.counters["load_avg"] = Median(loads);
    state.counters["worst_load_avg"] = Worst(loads);
    state.SetLabel(QFileInfo(textFile()).fileName().toStdString() + ", fresh processes, VmRSS from /proc; goals: worst_close_kept_mb <= 64 (" +
                   std::to_string(SettleMs / 1000) + " s after each close), load3_over_load1_mb <= 32");
}
BENCHMARK(BM_OpenCloseOpen100MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_SortPeakFresh100MB(benchmark::State &state)
{
    if (access(helper().c_str(), X_OK) != 0) {
        state.SkipWithError(("missing " + helper()).c_str());
        return;
    }
    const QString name = textFile();
    const std::string file = name.toStdString();
    const double bytes = double(QFileInfo(name).size());
    std::vector<double> peak, opened, loads;
    for (auto _ : state) {
        loads.push_back(loadAverage());
        const bench::TRun run = bench::runProcess(helper(), {"sort", file}, {});
        if (!run.Ok || mb(run, "sorted", 1) < 0) {
            state.SkipWithError("the editor's process did not go through its steps");
            return;
        }
        const double empty = mb(run, "empty", 0) * 1024 * 1024;
        peak.push_back((mb(run, "sorted", 1) * 1024 * 1024 - empty) / bytes);
        opened.push_back((mb(run, "loaded", 0) * 1024 * 1024 - empty) / bytes);
        state.SetIterationTime(run.WallMs / 1e3);
    }
    state.counters["peak_bytes_per_byte"] = Median(peak);
    state.counters["worst_peak_bytes_per_byte"] = Worst(peak);
    state.counters["open_bytes_per_byte"] = Median(opened);
    state.counters["load_avg"] = Median(loads);
    state.counters["worst_load_avg"] = Worst(loads);
    state.SetLabel(QFileInfo(textFile()).fileName().toStdString() + ", open + Ctrl+A + Sort lines, fresh processes, VmHWM over the empty editor's VmRSS; "
                   "goal: peak_bytes_per_byte <= 2.35 (budget 2.5)");
}
BENCHMARK(BM_SortPeakFresh100MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
