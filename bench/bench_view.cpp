// Painting the editor view: a full screen of 50 rows by 120 columns of a 1.4-million-paragraph
// text scrolled to its middle, and page-down through that text, one paint per frame.
#include "bench/benchapp.h"
#include "engine/editcommands.h"
#include "engine/editorwidget.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

namespace {

constexpr int Rows = 50;
constexpr int Cols = 120;
// One paragraph per loop pass in View, so the text has 1.4 million paragraphs before wrapping.
constexpr int Paragraphs = 1400000;

struct View {
    std::unique_ptr<TEditorWidget> w;
    QImage canvas;

    View()
    {
        w = std::make_unique<TEditorWidget>();
        TCustomEditor &ed = w->Editor();
        ed.SetBorderStyle(bsNone);
        ed.SetScrollBars(ssNone);
        // Cells 8 pixels wide and 16 high; the window size below and the 50 x 120 check rely on
        // these two numbers.
        w->SetCellMetrics({8, 16, 12});
        const QByteArray words[] = {"alpha", "beta\t", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
        for (int i = 0; i < Paragraphs; ++i) {
            QByteArray line = QByteArray::number(i) + ':';
            // Each paragraph has 6 to 22 words after its index. For i = 0, n = 6 gives "0: alpha
            // beta\t gamma delta epsilon zeta", and any paragraph with beta holds a tab.
            const int n = 6 + i % 17;
            for (int k = 0; k < n; ++k)
                line += ' ' + words[(i + k) % 8];
            ed.AppendParagraph(line);
        }
        const int width = ed.LeftMargin() + ed.RightMargin() + Cols * 8;
        // Margins plus 120 cells of 8 pixels across, and 50 rows of 16 pixels down.
        w->resize(width, Rows * 16);
        w->show();
        // Lets the show and resize be handled before the viewport size is read for the canvas.
        QApplication::processEvents();
        canvas = QImage(w->viewport()->size(), QImage::Format_RGB32);
        ed.SetTopLine(ed.LineCount() / 2);
        ed.SetCaretPosition(ed.TopLine(), 1);
        // A selection and a bookmark near the top line, so a frame draws them as well as plain
        // text.
        ed.SetSelection(ed.TopLine() + 10, 5, true, 30, ed.TopLine() + 20);
        ed.SetBookmarkAt(3, ed.TopLine() + 2, 1);
        QApplication::processEvents();
    }
    void paint()
    {
        // Painting goes into the QImage and not to the screen, so the window system is not part of
        // the time.
        QPainter p(&canvas);
        w->PaintView(p, canvas.rect());
    }
};

// Made once for both benchmarks, and gone with the application's first steps of shutting down,
// while the widgets can still be destroyed.
View &view()
{
    bench::EnsureApplication();
    static View *v = [] {
        // The routine reads v only at shutdown, long after v has been assigned the new View.
        qAddPostRoutine([] { delete v; });
        return new View;
    }();
    return *v;
}

void BM_PaintFullScreen(benchmark::State &state)
{
    View &v = view();
    // Margins or metrics that differ from those assumed would give another grid, and the figures
    // would no longer be for 50 x 120.
    if (v.w->Editor().VisibleRows() != Rows || v.w->Editor().VisibleCols() != Cols) {
        state.SkipWithError("view is not 50 x 120");
        return;
    }
    for (auto _ : state)
        v.paint();
    state.SetLabel("time per frame");
}
BENCHMARK(BM_PaintFullScreen)->Unit(benchmark::kMicrosecond);

void BM_PageDownAndPaint(benchmark::State &state)
{
    View &v = view();
    TCustomEditor &ed = v.w->Editor();
    ed.SetCaretPosition(ed.LineCount() / 2, 1);
    for (auto _ : state) {
        // Within a page of the end, the caret jumps back to the middle, so every iteration really
        // pages down through text.
        if (ed.CaretLine() + Rows >= ed.LineCount())
            ed.SetCaretPosition(ed.LineCount() / 2, 1);
        ed.ProcessCommand(ccNextPage, 0);
        v.paint();
    }
    state.SetLabel("time per frame");
}
BENCHMARK(BM_PageDownAndPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
