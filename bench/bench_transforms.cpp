// The Text menu's transforms over the whole generated 100 MB text taken as a selection (lines
// joined by CR LF): upper case, and sorting its 1.4 million lines. Goals: each well under two
// seconds; at the peak, the text and everything the transform holds under 3 bytes per byte of text.
#include "bench/textgen.h"
#include "mainwin/transforms.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// The selection form of the 100 MB text, made once.
const QByteArray &selection()
{
    static const QByteArray text = [] {
        const std::string &lf = bench::HundredMegabytes();
        QByteArray out;
        out.reserve(qsizetype(lf.size() + lf.size() / 40));
        for (char c : lf) {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        out.chop(2); // no line end after the last line
        return out;
    }();
    return text;
}

// Resident memory of the process in kB, now or at its peak since the last reset.
long statusKb(const char *field)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0)
            kb = std::atol(line + n + 1);
    std::fclose(f);
    return kb;
}

// Starts a new peak: the next VmHWM is measured from the resident size now.
bool resetPeak()
{
    FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// Runs the transform; the figure is (text + what the transform holds at its peak) per byte of text.
void run(benchmark::State &state, const std::function<QByteArray(const QByteArray &)> &transform)
{
    const QByteArray &text = selection();
    double perByte = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool peakKnown = resetPeak();
        const long base = statusKb("VmRSS:");
        state.ResumeTiming();
        QByteArray out = transform(text);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        if (peakKnown && base >= 0)
            perByte = (double(text.size()) + double(statusKb("VmHWM:") - base) * 1024.0) / double(text.size());
        out = QByteArray();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["bytes_per_byte_at_peak"] = perByte;
}

void BM_UpperCaseHundredMegabytes(benchmark::State &state)
{
    run(state, [](const QByteArray &t) { return UpperCaseStr(t); });
}
BENCHMARK(BM_UpperCaseHundredMegabytes)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SortHundredMegabyteLines(benchmark::State &state)
{
    run(state, [](const QByteArray &t) { return SortLines(t, true, false); });
    state.counters["lines"] = double(selection().count('\n') + 1);
}
BENCHMARK(BM_SortHundredMegabyteLines)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
