/*
 * Prepares the print and preview pages of a document. TakePreviewDocument takes a locked snapshot
 * of the editor's display lines, with line and word counts for the whole text and for any
 * selection. TPreviewPageEvents then serves the page events in order. The begin event makes a
 * TNEWPageInfo and fixes the counts that the tokens print. Each page event reserves footer room,
 * lays out the header, body and footer from the decor, and records where the body stopped, so the
 * next page knows where to start. Drawing is skipped while only counting pages, but the space
 * taken is the same in every mode.
 */
#include "mainwin/print/pageevents.h"

#include "config/settings.h"
#include "engine/ansi.h"
#include "engine/editor.h"
#include "engine/paralist.h"
#include "engine/textwriter.h"
#include "mainwin/print/printcanvas.h"
#include "mainwin/print/printmetrics.h"
#include "mainwin/print/printtokens.h"
#include "mainwin/wordcount.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Lines first..last of a source, each cut at the print's line limit.
class TLineRange : public TLineSource
{
public:
    // Both ends are clamped to the source. With a 10-line source, first -1 and last 20 become 0
    // and 9, giving 10 lines; a last below first gives 0 lines.
    TLineRange(TLineSource &source, qint64 first, qint64 last)
        : Source(source), First(std::max<qint64>(first, 0)), Last(std::min(last, source.LineCount() - 1))
    {
    }
    qint64 LineCount() override { return std::max<qint64>(Last - First + 1, 0); }
    QByteArrayView Line(qint64 index) override
    {
        const QByteArrayView line = Source.Line(First + index);
        // Each line is cut to PrintLineLimit bytes, the same limit as the print, so words past the
        // limit are not counted.
        return line.first(std::min<qsizetype>(line.size(), PrintLineLimit));
    }

private:
    TLineSource &Source;
    qint64 First, Last;
};

} // namespace

// first and last are 0-based and inclusive, and are clamped by TLineRange.
qint64 CountWordsIn(TLineSource &source, qint64 first, qint64 last)
{
    TLineRange range(source, first, last);
    return CountWords(range);
}

TPreviewDocument TakePreviewDocument(const TCustomEditor &active, const QString &fullName)
{
    TPreviewDocument doc;
    doc.FullName = fullName;
    TParaList &list = active.Paragraphs();
    // The list stays locked while the lines, counts and selection are read, so they all describe
    // the same text.
    const auto lock = list.Locked();
    TParaListLines source(list, TParaListLines::DisplayLines);
    doc.Document = SnapshotLines(source, active.TabSize());
    doc.DocumentLines = source.LineCount();
    doc.DocumentWords = CountWordsIn(source, 0, doc.DocumentLines - 1);
    int s1 = 0, c1 = 0, s2 = 0, c2 = 0;
    if (active.GetSelection(s1, c1, s2, c2)) {
        doc.HasSelection = true;
        doc.Selection = SnapshotSelection(source, active.TabSize(), s1, c1, s2, c2);
        // Whole lines count, even where the selection covers only part of them.
        doc.SelectionLines = s2 - s1 + 1;
        doc.SelectionWords = CountWordsIn(source, s1 - 1, s2 - 1);
    }
    return doc;
}

TPageDecor TPageDecor::FromSettings()
{
    // Copies the current global header, footer and margin settings into a value, so one page draws
    // with one consistent set.
    TPageDecor d;
    d.H1L = ::H1L;
    d.H1R = ::H1R;
    d.H2L = ::H2L;
    d.H2R = ::H2R;
    d.F1L = ::F1L;
    d.F1R = ::F1R;
    d.F2L = ::F2L;
    d.F2R = ::F2R;
    d.HeadBold = HeaderBold;
    d.HeadItalic = HeaderItalic;
    d.HeadUnderline = HeaderUnderLine;
    d.FootBold = FooterBold;
    d.FootItalic = FooterItalic;
    d.FootUnderline = FooterUnderline;
    d.HeadBlanks = HeaderBlanks;
    d.FootBlanks = FooterBlanks;
    d.EnHeaders = ::EnHeaders;
    d.EnFooters = ::EnFooters;
    d.LeftMargin = LPMarg;
    d.TopMargin = TPMarg;
    d.RightMargin = RPMarg;
    d.BottomMargin = BPMarg;
    return d;
}

// Printing starts with the selection exactly when the snapshot has one.
TPreviewPageEvents::TPreviewPageEvents(std::shared_ptr<const TPreviewDocument> document)
    : Doc(std::move(document)), PrintSelection(Doc->HasSelection)
{
}

void TPreviewPageEvents::SetPrintSelection(bool selection)
{
    // Asking for the selection has no effect when the snapshot holds none.
    PrintSelection = selection && Doc->HasSelection;
}

void TPreviewPageEvents::PrintPreview1BeginPrint(std::unique_ptr<TPageInfo> &info)
{
    auto page = std::make_unique<TNEWPageInfo>();
    const QString name = QFileInfo(Doc->FullName).fileName();
    // When the full name has no file part, the title falls back to the full name itself.
    page->Title = QStringLiteral("ZorvekEdit - ") + (name.isEmpty() ? Doc->FullName : name);
    page->PageStart.Reset();
    info = std::move(page);
    // The counts are turned into text once per print and reused by every page's tokens.
    PrintLineCount = QString::number(PrintSelection ? Doc->SelectionLines : Doc->DocumentLines);
    PrintWordCount = QString::number(PrintSelection ? Doc->SelectionWords : Doc->DocumentWords);
}

void TPreviewPageEvents::PrintPreview1EndPrint(std::unique_ptr<TPageInfo> &info)
{
    info.reset();
}

QString TPreviewPageEvents::ExpandPrintTokens(const QString &text, int page) const
{
    TPrintTokenValues v;
    v.FullName = Doc->FullName;
    // Within a page event Now is fixed, so every token on that page shows the same time; outside
    // one, the clock is read on each call.
    v.Now = Now.isValid() ? Now : Clock();
    v.Page = page;
    v.LineCount = PrintLineCount;
    v.WordCount = PrintWordCount;
    return ::ExpandPrintTokens(text, v);
}

namespace {

TFont styled(TFont font, bool bold, bool italic, bool underline)
{
    font.Bold = bold;
    font.Italic = italic;
    font.Underline = underline;
    return font;
}

// One header or footer line: the left text at x, the right text ending at the right edge.
void drawSides(TSpecialCanvas &canvas, const QString &left, const QString &right, int x, int y, int rightEdge)
{
    if (!left.isEmpty())
        canvas.TextOut(x, y, QStringToAnsi(left));
    if (!right.isEmpty()) {
        const QByteArray text = QStringToAnsi(right);
        // The right text ends at rightEdge. For example, with rightEdge 1000 and a text width of
        // 120, it starts at 880.
        canvas.TextOut(rightEdge - canvas.TextWidth(text), y, text);
    }
}

} // namespace

void TPreviewPageEvents::PrintPreview1PrintPage(TPageInfo &info, TSpecialCanvas &canvas)
{
    auto *pageInfo = dynamic_cast<TNEWPageInfo *>(&info);
    // Only the info made by the begin event carries the page starts and flags this method needs,
    // so any other kind is refused with an exception.
    if (!pageInfo)
        throw PrintException("The page information was not made by the begin event!");
    TNEWPageInfo &pi = *pageInfo;
    const int page = pi.PageNumber;
    const TPageDecor d = ReadDecor();
    // The time is read once for the whole page; it is cleared again at the end of the method.
    Now = Clock();

    TPrintMetrics m;
    m.PageWidth = canvas.PageWidth;
    m.PageHeight = canvas.PageHeight;
    m.OffX = canvas.NoPrintLeft;
    m.OffY = canvas.NoPrintTop;
    m.XRes = canvas.XRes;
    m.YRes = canvas.YRes;
    // The preview draws the whole physical page; paper starts at the printable area.
    TPageFrame frame = PageFrameFor(m, d.LeftMargin, d.TopMargin, d.RightMargin, d.BottomMargin,
                                    canvas.Mode == TSpecialCanvas::cmPreview);

    const TFont font = canvas.Font();
    const int th = canvas.TextHeight();

    // Footer room.
    QString f1l, f1r, f2l, f2r;
    bool foot1 = false, foot2 = false;
    // Footer room is reserved in every mode, before the body is laid out, so counting pages breaks
    // them where preview and print do. For example, with a text height of 20, both lines present
    // and one blank line, Bottom rises by 60.
    if (d.EnFooters) {
        f1l = ExpandPrintTokens(d.F1L, page);
        f1r = ExpandPrintTokens(d.F1R, page);
        f2l = ExpandPrintTokens(d.F2L, page);
        f2r = ExpandPrintTokens(d.F2R, page);
        foot1 = !f1l.isEmpty() || !f1r.isEmpty();
        foot2 = !f2l.isEmpty() || !f2r.isEmpty();
        if (foot1)
            frame.Bottom -= th;
        if (foot2)
            frame.Bottom -= th;
        if (foot1 || foot2)
            frame.Bottom -= th * d.FootBlanks;
    }

    const int x = frame.Left;
    int y = frame.Top;

    // Header and footer draw nothing while only counting pages: their styles need not be set.
    const bool draws = canvas.Mode != TSpecialCanvas::cmPaginate;

    // Header.
    if (d.EnHeaders) {
        if (draws)
            canvas.SetFont(styled(font, d.HeadBold, d.HeadItalic, d.HeadUnderline));
        const QString h1l = ExpandPrintTokens(d.H1L, page);
        const QString h1r = ExpandPrintTokens(d.H1R, page);
        const QString h2l = ExpandPrintTokens(d.H2L, page);
        const QString h2r = ExpandPrintTokens(d.H2R, page);
        if (draws)
            drawSides(canvas, h1l, h1r, x, y, frame.Right);
        // y moves on even while nothing is drawn, so the body starts at the same height in every
        // mode.
        if (!h1l.isEmpty() || !h1r.isEmpty())
            y += th;
        if (draws)
            drawSides(canvas, h2l, h2r, x, y, frame.Right);
        // The blank lines follow the second line only.
        if (!h2l.isEmpty() || !h2r.isEmpty())
            y += th + th * d.HeadBlanks;
        if (draws)
            canvas.SetFont(font);
    }

    // Body.
    const TPrintLines &text = lines();
    TPageBody body;
    // A page can be laid out only once its start is known from the page before it.
    if (pi.PageStart.Known(page)) {
        body = LayOutBody(canvas, text, pi.PageStart.Start(page), TPageFrame{x, y, frame.Right, frame.Bottom});
        // When the page is not the last and its body did not advance, nothing fit. The page is
        // then marked NoRoom and made the last, so the next page does not start at the same place
        // again.
        if (!body.LastPage && body.Next == body.First) {
            pi.NoRoom = true;
            body.LastPage = true;
        }
    } else {
        // Not laid out in order: nothing to show.
        body.LastPage = true;
    }

    // Footer.
    if (d.EnFooters && draws) {
        y = frame.Bottom;
        canvas.SetFont(styled(font, d.FootBold, d.FootItalic, d.FootUnderline));
        if (foot1 || foot2)
            y += th * d.FootBlanks;
        drawSides(canvas, f1l, f1r, x, y, frame.Right);
        if (foot1)
            y += th;
        drawSides(canvas, f2l, f2r, x, y, frame.Right);
        canvas.SetFont(font);
    }

    pi.LastPage = body.LastPage;
    // Records where this page's body stopped, so the next page number has a known start.
    pi.PageStart.Record(page, body);
    // Clearing Now lets token expansion outside a page event read the clock again.
    Now = QDateTime();
}
