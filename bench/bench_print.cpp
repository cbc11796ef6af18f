// Printing the generated 100 MB text (1.4 M lines): taking the snapshot of its lines, and laying
// out every page in paginate mode with the printer's own metrics, as a preview does to learn the
// page count (goal: under two seconds).
#include "bench/benchapp.h"
#include "bench/textgen.h"
#include "engine/paralist.h"
#include "engine/textwriter.h"
#include "mainwin/print/pagination.h"
#include "mainwin/print/printcanvas.h"
#include "mainwin/print/printlines.h"
#include "mainwin/print/textmeasurer.h"

#include <QPrinter>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Returns a reference to the static owner, and the paragraph list is built on the first call only.
std::unique_ptr<TParaList> &document()
{
    static std::unique_ptr<TParaList> list = [] {
        auto l = std::make_unique<TParaList>(nullptr, true, 8192);
        for (const auto &line : bench::SplitLines(bench::HundredMegabytes()))
            l->AppendPara(line.data(), int(line.size()), false);
        return l;
    }();
    return list;
}

// The snapshot is taken once, under the list's lock, so BM_PaginateAll100MB times pagination
// alone.
const TPrintLines &snapshot()
{
    static const TPrintLines lines = [] {
        const auto lock = document()->Locked();
        TParaListLines source(*document(), TParaListLines::DisplayLines);
        return SnapshotLines(source, 8);
    }();
    return lines;
}

void BM_PrintSnapshot100MB(benchmark::State &state)
{
    TParaList &list = *document();
    for (auto _ : state) {
        // The lock and the line source are made inside the loop, so each iteration's time includes
        // taking the lock and building the source.
        const auto lock = list.Locked();
        TParaListLines source(list, TParaListLines::DisplayLines);
        const TPrintLines lines = SnapshotLines(source, 8);
        benchmark::DoNotOptimize(lines.Count());
    }
    state.counters["lines"] = double(list.LineCount());
}
BENCHMARK(BM_PrintSnapshot100MB)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PaginateAll100MB(benchmark::State &state)
{
    bench::EnsureApplication();
    const TPrintLines &lines = snapshot();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    TDeviceMeasurer measurer(&printer);
    const TPrintMetrics metrics = MetricsOf(printer);
    TFont font;
    font.Name = QStringLiteral("DejaVu Sans Mono");
    font.Size = 10;
    int pages = 0;
    for (auto _ : state) {
        // A fresh canvas each iteration, switched to paginate mode and given the font before any
        // layout, keeps state from carrying over between iterations.
        TSpecialCanvas canvas(QStringLiteral("Paginate"), metrics, 1.0, measurer);
        canvas.SetPaginateMode();
        canvas.SetFont(font);
        const TPageFrame frame = PageFrameFor(metrics, 1.0, 1.0, 1.0, 1.0, false);
        TPageStarts starts;
        // The loop runs while PageCount() is negative. Each pass lays out page `page` from the
        // start recorded for it and records what LayOutBody returns, so the count becomes known
        // only through Record.
        for (int page = 1; starts.PageCount() < 0; ++page)
            starts.Record(page, LayOutBody(canvas, lines, starts.Start(page), frame));
        // Only the last iteration's count reaches the pages counter.
        pages = starts.PageCount();
    }
    state.counters["pages"] = pages;
    state.counters["lines"] = double(lines.Count());
}
BENCHMARK(BM_PaginateAll100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
