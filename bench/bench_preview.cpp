// The print preview over the generated 100 MB text (1.4 M lines): laying out every page to learn
// the page count, as the preview does when it opens (goal: under two seconds), and painting one
// page in the preview window at 100% (goal: under 20 ms).
#include "bench/benchapp.h"
#include "bench/textgen.h"
#include "engine/paralist.h"
#include "engine/textwriter.h"
#include "mainwin/print/pageevents.h"
#include "mainwin/print/preview.h"
#include "mainwin/print/printlines.h"

#include <QPrinter>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds the text once, on the first call, and every later caller gets that same read-only
// document. The full 100 MB load and split happen inside this static initializer.
std::shared_ptr<const TPreviewDocument> document()
{
    static const std::shared_ptr<const TPreviewDocument> doc = [] {
        TParaList list(nullptr, true, 8192);
        for (const auto &line : bench::SplitLines(bench::HundredMegabytes()))
            list.AppendPara(line.data(), int(line.size()), false);
        auto d = std::make_shared<TPreviewDocument>();
        // The lock is held while the line source is read, snapshotted and counted, and it is
        // released when the lambda returns.
        const auto lock = list.Locked();
        TParaListLines source(list, TParaListLines::DisplayLines);
        d->FullName = QStringLiteral("/bench/hundred.txt");
        d->Document = SnapshotLines(source, 8);
        d->DocumentLines = source.LineCount();
        d->DocumentWords = CountWordsIn(source, 0, d->DocumentLines - 1);
        return d;
    }();
    return doc;
}

TFont benchFont()
{
    TFont font;
    font.Name = QStringLiteral("DejaVu Sans Mono");
    font.Size = 10;
    font.Color = clBlack;
    return font;
}

// A preview window over the text with a header and a footer, its page information begun.
struct TBenchPreview
{
    // Members are initialised in declaration order, so the printer and the page events exist
    // before the constructor builds the form from them.
    QPrinter printer{QPrinter::HighResolution};
    TPreviewPageEvents events{document()};
    std::unique_ptr<TPreviewForm> form;

    TBenchPreview()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The decor is installed before the form is built and before BeginPrint, so the headers
        // and footers are in place when the page information is begun.
        events.ReadDecor = [] {
            TPageDecor d;
            d.EnHeaders = d.EnFooters = true;
            d.H1L = QStringLiteral("%f");
            d.H1R = QStringLiteral("%d %t");
            d.F1L = QStringLiteral("Page %p");
            d.F1R = QStringLiteral("%l lines, %w words");
            return d;
        };
        form = std::make_unique<TPreviewForm>(printer, benchFont());
        // The form hands each page it paints to the page events. The lambda captures this, and the
        // form is a member, so it never outlives the object it points into.
        form->OnPrintPage = [this](TPageInfo &info, TSpecialCanvas &canvas) {
            events.PrintPreview1PrintPage(info, canvas);
        };
        // BeginPrint needs form->Info, so it is called only after the form exists.
        events.PrintPreview1BeginPrint(form->Info);
    }
};

void BM_PreviewPaginateAll100MB(benchmark::State &state)
{
    bench::EnsureApplication();
    // Builds the document ahead of the preview, so its one-time cost falls outside the timed loop.
    document();
    TBenchPreview preview;
    for (auto _ : state) {
        // Layout and pager are reset each iteration, so that PaginateTo(-1) lays out every page
        // again instead of reusing the pages found in the previous iteration.
        preview.form->Info->ResetLayout();
        preview.form->Pager.Reset();
        preview.form->PaginateTo(-1);
    }
    state.counters["pages"] = preview.form->Pager.PageCount;
    state.counters["lines"] = double(document()->Document.Count());
}
BENCHMARK(BM_PreviewPaginateAll100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreviewPagePaint(benchmark::State &state)
{
    bench::EnsureApplication();
    TBenchPreview preview;
    preview.form->resize(648, 518);
    preview.form->show();
    preview.form->PaginateTo(-1);
    // PageCount is known only after the full pagination above. With 20,000 pages, for example,
    // this goes to page 10,000.
    preview.form->PaginateTo(preview.form->Pager.PageCount / 2);
    preview.form->SetZoom(1.0);
    for (auto _ : state) {
        // grab() renders the paint box into a pixmap, so each iteration paints the page again.
        // DoNotOptimize on its cache key keeps the result in use.
        const QPixmap page = preview.form->PaintBox1->grab();
        benchmark::DoNotOptimize(page.cacheKey());
    }
    state.counters["width"] = preview.form->PaintBox1->width();
    state.counters["height"] = preview.form->PaintBox1->height();
}
BENCHMARK(BM_PreviewPagePaint)->Unit(benchmark::kMillisecond);

} // namespace
