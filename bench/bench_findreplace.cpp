// Find and replace over the generated 100 MB text in an editor: Replace all of a short word that
// stands on every line, and a Find next that must cross the whole text to its last line.
#include "bench/benchapp.h"
#include "bench/textgen.h"
#include "engine/editor.h"
#include "engine/editorview.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The generated text with `word` and a blank at the start of every line.
const std::vector<std::string> &linesWithWord()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        for (std::string_view l : bench::SplitLines(bench::HundredMegabytes()))
            out.push_back("zorv " + std::string(l));
        return out;
    }();
    return lines;
}

size_t bytesOf(const std::vector<std::string> &lines)
{
    size_t n = 0;
    for (const std::string &l : lines)
        n += l.size() + 1;
    return n;
}

struct Document {
    TNullEditorView view;
    std::unique_ptr<TCustomEditor> editor;

    explicit Document(const std::vector<std::string> &lines)
    {
        bench::EnsureApplication();
        editor = std::make_unique<TCustomEditor>(&view);
        editor->SetMetrics(8, 16, 800, 600);
        editor->SetWrapColumn(80);
        editor->SetWordWrap(true);
        for (const std::string &l : lines)
            editor->AppendParagraph(l.data(), int(l.size()));
        editor->SetCaretPosition(1, 1);
    }
};

// Replace all of "zorv" (on every line) by a word of the same length, or of one more character
// (the replacement is then first tried against the limits, which costs a second search).
void BM_ReplaceAllWordOnEveryLine(benchmark::State &state)
{
    const bool longer = state.range(0) != 0;
    const auto &lines = linesWithWord();
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Document doc(lines);
        state.ResumeTiming();
        count = doc.editor->Replace("zorv", longer ? "lurkx" : "lurk", TSearchOptions(soReplaceAll | soFromFirstLine));
        benchmark::DoNotOptimize(count);
        state.PauseTiming();
        doc.editor.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytesOf(lines)));
    state.counters["replacements"] = count;
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_ReplaceAllWordOnEveryLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Find next from the first line for a text that stands only on the last line.
void BM_FindNextToTheLastLine(benchmark::State &state)
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        for (std::string_view l : bench::SplitLines(bench::HundredMegabytes()))
            out.emplace_back(l);
        out.push_back("the needle-9 is here"); // '-' and '9' never occur in the generated words
        return out;
    }();
    Document doc(lines);
    bool found = false;
    for (auto _ : state) {
        doc.editor->SetCaretPosition(1, 1);
        found = doc.editor->Search("needle-9", soFind);
        benchmark::DoNotOptimize(found);
    }
    if (!found || doc.editor->CaretPara() != int(lines.size()))
        state.SkipWithError("the last line's text was not found");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytesOf(lines)));
}
BENCHMARK(BM_FindNextToTheLastLine)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
