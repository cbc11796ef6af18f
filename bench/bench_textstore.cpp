// Text store: loading with word wrap, re-wrapping everything, typing in the middle of a big text.
#include "bench/memory.h"
#include "bench/textgen.h"
#include "engine/paralist.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {


// Makes a paragraph list, sets the wrap column first and then appends each line as one paragraph,
// so every paragraph is wrapped as it is added rather than in a second pass.
std::unique_ptr<TParaList> load(const std::vector<std::string_view> &lines, int wrapColumn)
{
    auto list = std::make_unique<TParaList>(nullptr, true, 8192);
    list->SetWrapColumn(wrapColumn);
    for (const auto &l : lines)
        list->AppendPara(l.data(), int(l.size()), false);
    return list;
}

// Splits the 100 MB text into lines on the first call only; all three benchmarks share these
// views, so the split is never part of a timed loop.
const std::vector<std::string_view> &lines()
{
    static const std::vector<std::string_view> l = bench::SplitLines(bench::HundredMegabytes());
    return l;
}

void BM_AppendWithWrap80(benchmark::State &state)
{
    const auto &text = bench::HundredMegabytes();
    const auto &ls = lines();
    double perByte = 0;
    for (auto _ : state) {
        const size_t before = bench::MemoryInUse();
        auto list = load(ls, 80);
        // Memory growth over the load, divided by the text size, is kept from the last iteration:
        // 250 MB of growth for 100 MB of text gives 2.5.
        perByte = double(bench::MemoryInUse() - before) / double(text.size());
        benchmark::DoNotOptimize(list->LineCount());
        // The list is freed with timing paused, so only loading is timed, and freed inside the
        // loop so the next iteration's baseline does not include it.
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["bytes_held_per_byte"] = perByte;
}
BENCHMARK(BM_AppendWithWrap80)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RewrapAllAt60(benchmark::State &state)
{
    // Loaded once, outside the loop, so only the re-wraps are timed.
    auto list = load(lines(), 80);
    int column = 60;
    for (auto _ : state) {
        list->SetWrapColumn(column); // re-wraps the whole text
        // Alternating makes every iteration ask for a column other than the current one: the first
        // goes from 80 to 60, the second from 60 back to 80.
        column = column == 60 ? 80 : 60;
        benchmark::DoNotOptimize(list->LineCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bench::HundredMegabytes().size()));
    state.counters["paragraphs"] = list->ParaCount();
}
BENCHMARK(BM_RewrapAllAt60)->Unit(benchmark::kMillisecond)->Iterations(2);

// One keystroke (one character typed) in the middle paragraph of about 1.4 million paragraphs.
void BM_TypeInMiddleParagraph(benchmark::State &state)
{
    auto list = load(lines(), 80);
    const int para = list->ParaCount() / 2;
    // One past the middle of the middle paragraph: a paragraph of length 40 gives 21.
    int pos = list->ParaLength(para) / 2 + 1;
    int typed = 0;
    for (auto _ : state) {
        if (typed == 100) { // the 100 characters are in: start over in the same paragraph
            state.PauseTiming();
            // After 100 keystrokes pos has moved 100 places, so deleting 100 characters at pos -
            // 100 removes exactly the typed run; the paragraph returns to its first length, and
            // the insert point to its first place.
            list->DeleteText(nullptr, para, 100, pos - 100);
            pos -= 100;
            typed = 0;
            state.ResumeTiming();
        }
        // The post-increment puts the next character after this one, as typing does.
        list->InsertText(nullptr, para, 1, "k", pos++);
        ++typed;
    }
    state.counters["paragraphs"] = list->ParaCount();
}
BENCHMARK(BM_TypeInMiddleParagraph)->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace

