// Pagination, the snapshot of lines, the job plan and the page arithmetic, without a printer.
#include "mainwin/print/jobplan.h"
#include "mainwin/print/pagesetup.h"
#include "mainwin/print/pagination.h"
#include "mainwin/print/printcanvas.h"
#include "mainwin/print/printlines.h"
#include "mainwin/print/printmetrics.h"
#include "mainwin/print/printtokens.h"
#include "engine/textwriter.h"
#include "tests/app/print/fake_measurer.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Lines as a source; "." stands for an empty line in the tables.
class TListSource : public TLineSource
{
public:
    explicit TListSource(std::vector<std::string> lines) : Lines(std::move(lines)) {}
    qint64 LineCount() override { return qint64(Lines.size()); }
    QByteArrayView Line(qint64 index) override
    {
        const std::string &s = Lines[size_t(index)];
        // "." comes back as an empty view, so the snapshot sees an empty line.
        return s == "." ? QByteArrayView() : QByteArrayView(s.data(), qsizetype(s.size()));
    }
    std::vector<std::string> Lines;
};

TPrintLines linesOf(const std::vector<std::string> &text)
{
    TListSource source(text);
    // The second argument is the tab width, 8 here.
    return SnapshotLines(source, 8);
}

std::vector<std::string> texts(const TPrintLines &lines)
{
    std::vector<std::string> out;
    for (qint64 i = 0; i < lines.Count(); ++i)
        out.emplace_back(lines.Line(i).data(), size_t(lines.Line(i).size()));
    return out;
}

// ---- quick print pages ------------------------------------------------------------------------

struct PagesCase
{
    const char *name;
    std::vector<std::string> lines;
    int perPage;
    std::vector<TPageSpan> pages;
};
// Gives gtest the case name to show for a failing parameter.
void PrintTo(const PagesCase &c, std::ostream *os) { *os << c.name; }

class QuickPages : public testing::TestWithParam<PagesCase> {};

TEST_P(QuickPages, PagesHoldAtMostLLinesAndBeginWithText)
{
    const PagesCase &c = GetParam();
    // Each span is a page's first and last line index, both inclusive; four lines at 3 per page
    // give {0,2} and {3,3}.
    EXPECT_EQ(PaginateLines(linesOf(c.lines), c.perPage), c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuickPages,
    testing::Values(
        PagesCase{"exactly_L_lines_one_page", {"a", "b", "c"}, 3, {{0, 2}}},
        PagesCase{"L_lines_and_the_loaded_texts_empty_end_one_page", {"a", "b", "c", "."}, 3, {{0, 2}}},
        PagesCase{"L_plus_1_lines_two_pages", {"a", "b", "c", "d"}, 3, {{0, 2}, {3, 3}}},
        PagesCase{"empty_lines_at_a_page_top_skipped", {"a", "b", "c", ".", ".", "d", "."}, 3, {{0, 2}, {5, 6}}},
        PagesCase{"empty_lines_inside_a_page_kept", {"a", ".", "b", "c"}, 3, {{0, 2}, {3, 3}}},
        PagesCase{"leading_empty_lines_skipped", {".", ".", "a"}, 3, {{2, 2}}},
        PagesCase{"only_empty_lines_no_page", {".", "."}, 3, {}},
        PagesCase{"no_room_no_page", {"a"}, 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the snapshot -----------------------------------------------------------------------------

TEST(PrintSnapshot, SelectionKeepsItsPlaceAndEndsBeforeTheEndColumn)
{
    std::vector<std::string> text;
    for (int i = 1; i <= 13; ++i)
        text.push_back("line" + std::to_string(i) + "xyz");
    TListSource source(text);
    // From column 5 of line 10 to column 3 of line 12.
    const TPrintLines sel = SnapshotSelection(source, 8, 10, 5, 12, 3);
    EXPECT_EQ(texts(sel), (std::vector<std::string>{"    10xyz", "line11xyz", "li"}));
}

TEST(PrintSnapshot, TabsExpandAndLongLinesAreCut)
{
    const std::string longLine(1500, 'x');
    TListSource source({"a\tb", "\t\tc", longLine});
    const TPrintLines lines = SnapshotLines(source, 4);
    EXPECT_EQ(texts(lines)[0], "a   b");
    EXPECT_EQ(texts(lines)[1], "        c");
    // The 1500-character line is cut to PrintLineLimit characters.
    EXPECT_EQ(lines.Line(2).size(), PrintLineLimit);
    // A selection column counts characters of the line as typed: after the TAB is column 2.
    TListSource tabbed({"\tabc"});
    // With a tab width of 4, the tab before column 2 becomes four blanks, and the selection stops
    // before column 4, so "ab" remains.
    EXPECT_EQ(texts(SnapshotSelection(tabbed, 4, 1, 2, 1, 4)), (std::vector<std::string>{"    ab"}));
}

// ---- the job plan -----------------------------------------------------------------------------

struct PlanCase
{
    const char *name;
    // Table order: from, to, copies, collated, reversed, as the case names show.
    TPrintRequest request;
    // Each inner list is one job with its pages in printing order.
    TJobPlan jobs;
};
void PrintTo(const PlanCase &c, std::ostream *os) { *os << c.name; }

class JobPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(JobPlan, PagesAndJobs)
{
    EXPECT_EQ(MakeJobPlan(GetParam().request), GetParam().jobs);
}

// Uncollated copies repeat each page within one job (3 3 2 2). Collated copies make one job per
// copy (3 2, then 3 2). A To below From gives no job.
INSTANTIATE_TEST_SUITE_P(
    Table, JobPlan,
    testing::Values(PlanCase{"pages_2_3_reversed_2_copies_uncollated", {2, 3, 2, false, true}, {{3, 3, 2, 2}}},
                    PlanCase{"pages_2_3_reversed_2_copies_collated", {2, 3, 2, true, true}, {{3, 2}, {3, 2}}},
                    PlanCase{"pages_4_to_2_reversed_collated", {2, 4, 2, true, true}, {{4, 3, 2}, {4, 3, 2}}},
                    PlanCase{"all_forwards_one_copy", {1, 3, 1, true, false}, {{1, 2, 3}}},
                    PlanCase{"to_below_from_nothing", {3, 2, 1, true, false}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- page arithmetic --------------------------------------------------------------------------

TEST(PrintGeometry, MarginsGiveTheQuickPrintFrame)
{
    const TPrintMetrics m = TPrintMetrics::Letter600();
    // Letter600 is 5100 by 6600 pixels at 600 per inch, with a 150-pixel strip, and the frame is
    // relative to the printable area. Left is 600 - 150 = 450, right is 5100 - 600 - 150 = 4350,
    // and the 6600 - 1200 = 5400 pixels hold 54 lines of 100.
    const TQuickPrintGeometry g = QuickPrintGeometry(m, 1.0, 1.0, 1.0, 1.0, 100);
    EXPECT_EQ(g.Left, 450);
    EXPECT_EQ(g.Top, 450);
    EXPECT_EQ(g.Right, 5100 - 600 - 150);
    EXPECT_EQ(g.LinesPerPage, (6600 - 1200) / 100);
    // Halves round to even: 0.0025 inch at 600 dpi is 1.5 pixels.
    EXPECT_EQ(InchesToPixels(0.0025, 600), 2);
    EXPECT_EQ(InchesToPixels(0.0075, 200), 2);
    // A font taller than the room, or margins that meet, leave no line.
    EXPECT_LE(QuickPrintGeometry(m, 1.0, 5.5, 1.0, 5.5, 100).LinesPerPage, 0);
    EXPECT_LE(QuickPrintGeometry(m, 1.0, 1.0, 1.0, 1.0, 6000).LinesPerPage, 0);
    EXPECT_LE(QuickPrintGeometry(m, 4.5, 1.0, 4.5, 1.0, 100).LinesPerPage, 0);
}

TEST(PrintGeometry, MarginLimitsKeepOutOfTheUnprintableStrip)
{
    const TPrintMetrics m = TPrintMetrics::Letter600(); // 0.25 inch strip, 8 by 10.5 inches printable
    const TMarginLimits l = MarginLimitsOf(m);
    // The minimums equal the 0.25-inch strip. The maximums are the paper less the far strip: 8.5 -
    // 0.25 = 8.25 across and 11 - 0.25 = 10.75 down.
    EXPECT_DOUBLE_EQ(l.LeftMin, 0.25);
    EXPECT_DOUBLE_EQ(l.LeftMax, 8.25);
    EXPECT_DOUBLE_EQ(l.RightMin, 0.25);
    EXPECT_DOUBLE_EQ(l.RightMax, 8.25);
    EXPECT_DOUBLE_EQ(l.TopMin, 0.25);
    EXPECT_DOUBLE_EQ(l.BottomMax, 10.75);
    EXPECT_TRUE(MarginsLeaveRoom(m, 1, 1, 1, 1));
    // Margins that exactly fill the paper leave no room: 4.25 + 4.25 = 8.5 across, or 6 + 5 = 11
    // down.
    EXPECT_FALSE(MarginsLeaveRoom(m, 4.25, 1, 4.25, 1));
    EXPECT_FALSE(MarginsLeaveRoom(m, 1, 6, 1, 5));
}

// A margin read back from the store may be any double at all; the page arithmetic never
// overflows on it (the sanitizers stop the test at the first overflow), and a margin wider than
// the paper leaves no room to print.
TEST(PrintGeometry, StoredMarginsOfAnySizeNeverOverflow)
{
    const TPrintMetrics m = TPrintMetrics::Letter600();
    const double inf = std::numeric_limits<double>::infinity();
    // 4e6 inches at 600 pixels per inch is 2.4e9 pixels, past the largest int, 2147483647.
    const struct { const char *Name; double Margin; bool Huge; } cases[] = {
        {"huge", 1e300, true},           {"largest", std::numeric_limits<double>::max(), true},
        {"infinite", inf, true},         {"past_int", 4e6, true},
        {"huge_negative", -1e300, false}, {"negative_infinite", -inf, false},
        {"not_a_number", std::nan(""), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const double d = c.Margin;
        const bool room = MarginsLeaveRoom(m, d, d, d, d);
        const TQuickPrintGeometry g = QuickPrintGeometry(m, d, d, d, d, 100);
        const TPageFrame frame = PageFrameFor(m, d, d, d, d, false);
        // Only the huge margins have results to check. The negative and NaN cases pass as long as
        // the arithmetic runs without overflow.
        if (c.Huge) {
            EXPECT_FALSE(room);
            EXPECT_LE(g.LinesPerPage, 0);
            EXPECT_LT(frame.Right, frame.Left);
        }
    }
}

TEST(PrintFontText, NameColourSizePitchAndStyles)
{
    // The name is cut to its first 31 characters. The size, bold and underline come from the
    // chosen font, the colour from the old text, and the old italic is dropped.
    QFont chosen(QStringLiteral("A Font Name Of Exactly 31 Chars plus more"), 10);
    chosen.setBold(true);
    chosen.setUnderline(true);
    // No such face: the proportional face shown in its place sets the pitch.
    EXPECT_EQ(PrintFontText(chosen, QStringLiteral("Old,clBlack,12,f,i")),
              QStringLiteral("A Font Name Of Exactly 31 Chars,clBlack,10,d,bu"));
}

// ---- the canvas and the preview's page body ---------------------------------------------------

TEST(PageBody, PaginatesLazilyAndSkipsEmptyLinesAtThePageTop)
{
    // The first argument is the character width and the second the line height, as the later cases
    // show.
    TFixedMeasurer measurer(10, 10);
    TSpecialCanvas canvas(QStringLiteral("Paginate"), TPrintMetrics::Letter600(), 1.0, measurer);
    canvas.SetPaginateMode();
    // Three lines fit between top 0 and bottom 25 (a line prints while its top is above bottom).
    const TPrintLines lines = linesOf({"a", "b", "c", ".", "d", "e", "f", "g", "."});
    const TPageFrame frame{0, 0, 1000, 25};
    TPageStarts starts;
    // PageCount stays negative until the layout reaches the last line, and each pass records where
    // the next page starts. Lines are 10 high, so tops 0, 10 and 20 lie above 25 and three lines
    // fit; pages start at 0, 3 and 7.
    for (int page = 1; starts.PageCount() < 0; ++page)
        starts.Record(page, LayOutBody(canvas, lines, starts.Start(page), frame));
    EXPECT_EQ(starts.PageCount(), 3);
    EXPECT_EQ(starts.Start(2), 3);
    EXPECT_EQ(LayOutBody(canvas, lines, starts.Start(2), frame).First, 4); // the empty line is skipped
    EXPECT_EQ(starts.Start(3), 7);
}

TEST(PageBody, PaginateModeDrawsNothingButMeasuresOnThePrinter)
{
    TFixedMeasurer measurer(10, 12);
    QImage image(200, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TSpecialCanvas canvas(QStringLiteral("Paginate"), TPrintMetrics::Letter600(), 1.0, measurer);
    canvas.SetPrintMode(&painter);
    // Paginate mode set after print mode draws nothing, so the image stays white, while the
    // measurer still gives a height of 12 and a width of 3 × 10 = 30 for "abc".
    canvas.SetPaginateMode();
    canvas.TextOut(0, 0, "XXXX");
    canvas.MoveTo(0, 0);
    canvas.LineTo(100, 40);
    painter.end();
    EXPECT_EQ(canvas.TextHeight(), 12);
    EXPECT_EQ(canvas.TextWidth("abc"), 30);
    QImage white(200, 50, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
}

TEST(PageBody, PrintModeCutsALineAtTheRightEdge)
{
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Measures on the image itself.
    TDeviceMeasurer measurer(&image);
    QPainter painter(&image);
    TSpecialCanvas canvas(QStringLiteral("Print"), TPrintMetrics::Letter600(), 1.0, measurer);
    canvas.SetPrintMode(&painter);
    TFont font;
    font.Color = clBlack;
    font.Size = 20;
    canvas.SetFont(font);
    const TPrintLines lines = linesOf({std::string(80, 'M')});
    // The frame runs from x 10 to 150. Ink inside it and none from 150 on shows that the line
    // stops at the right edge.
    LayOutBody(canvas, lines, 0, TPageFrame{10, 5, 150, 60});
    painter.end();
    auto inkIn = [&](int x0, int x1) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(10, 150));
    EXPECT_FALSE(inkIn(150, 400));
}

TEST(PageBody, AFontWithoutHeightIsRefused)
{
    TFixedMeasurer measurer(10, 0);
    TSpecialCanvas canvas(QStringLiteral("Paginate"), TPrintMetrics::Letter600(), 1.0, measurer);
    canvas.SetPaginateMode();
    // With a line height of zero no line would ever move down the page, so the layout throws
    // instead.
    EXPECT_THROW(LayOutBody(canvas, linesOf({"a"}), 0, TPageFrame{0, 0, 100, 100}), PreviewException);
}

} // namespace

namespace {

// ---- header and footer tokens -----------------------------------------------------------------

struct TokenCase
{
    const char *name;
    const char *text;
    const char *expanded;
};
void PrintTo(const TokenCase &c, std::ostream *os) { *os << c.name; }

class PrintTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(PrintTokens, FirstOccurrenceOfEachTokenInOrder)
{
    // Supplies a value for every token the table uses.
    TPrintTokenValues v;
    v.FullName = QStringLiteral("/home/ann/%dnotes.txt");
    v.Now = QDateTime(QDate(1998, 3, 15), QTime(14, 5, 9));
    v.Page = 7;
    v.LineCount = QStringLiteral("2");
    v.WordCount = QStringLiteral("7");
    EXPECT_EQ(ExpandPrintTokens(QString::fromLatin1(GetParam().text), v), QString::fromLatin1(GetParam().expanded));
}

// Tokens expand in a fixed order, the name before the date, and only their first occurrence. The
// %d that the name brings in is replaced, so a %d typed later stays as written, and tokens in
// capitals are not expanded.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintTokens,
    testing::Values(TokenCase{"page_twice_only_the_first_replaced", "%p of %p", "7 of %p"},
                    TokenCase{"counts", "%l lines, %w words", "2 lines, 7 words"},
                    // The name brings a "%d" in, which the date step then expands.
                    TokenCase{"name_then_its_token_expanded", "%f", "031598notes.txt"},
                    TokenCase{"path_brings_the_first_date_token", "%h %d", "/home/ann/031598notes.txt %d"},
                    TokenCase{"case_sensitive", "%P %F", "%P %F"},
                    TokenCase{"no_tokens", "plain", "plain"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrintTokenTime, LongTimeWithoutItsZone)
{
    const QTime t(14, 5, 9);
    const std::pair<QLocale, const char *> cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "2:05:09 PM"},
        {QLocale(QLocale::German, QLocale::Germany), "14:05:09"},
        {QLocale::c(), "14:05:09"},
    };
    for (const auto &[locale, expected] : cases) {
        SCOPED_TRACE(locale.name().toStdString());
        const QString shown = LongTimeText(t, locale);
        // simplified() folds the space that some locales put before the AM/PM marker into one
        // plain space before comparing; no zone may appear.
        EXPECT_EQ(shown.simplified(), QString::fromUtf8(expected)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("UTC")));
    }
}

TEST(PageBody, FrameOnPaperAndOnTheWholePage)
{
    const TPrintMetrics m = TPrintMetrics::Letter600();
    // On the paper the 150-pixel strip is subtracted: left 600 - 150 = 450, top 300 - 150 = 150,
    // right 5100 - 600 - 150 = 4350, bottom 6600 - 600 - 150. On the whole page it is not
    // subtracted: left 600, bottom 6000.
    const TPageFrame paper = PageFrameFor(m, 1.0, 0.5, 1.0, 1.0, false);
    EXPECT_EQ(paper.Left, 450);
    EXPECT_EQ(paper.Top, 150);
    EXPECT_EQ(paper.Right, 4350);
    EXPECT_EQ(paper.Bottom, 6000 - 150);
    const TPageFrame whole = PageFrameFor(m, 1.0, 0.5, 1.0, 1.0, true);
    EXPECT_EQ(whole.Left, 600);
    EXPECT_EQ(whole.Bottom, 6000);
}

} // namespace

namespace {

TEST(PageBody, PreviewPlacesEachCharacterAtItsPrinterWidth)
{
    // A printer of 72 dots per inch, so the screen's units and the printer's pixels are alike
    // here; the measurer says every character is 20 pixels wide, far wider than the glyphs.
    TPrintMetrics m = TPrintMetrics::Letter600();
    m.XRes = m.YRes = 72;
    TFixedMeasurer measurer(20, 12);
    QImage image(120, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TSpecialCanvas canvas(QStringLiteral("Display Page"), m, 1.0, measurer);
    canvas.SetPreviewMode(&painter);
    TFont font;
    font.Color = clBlack;
    font.Size = 10;
    const int fontsBefore = measurer.FontsSet;
    canvas.SetFont(font);
    EXPECT_GT(measurer.FontsSet, fontsBefore); // a style or font change reaches the measurer at once
    canvas.TextOut(0, 0, "ili");
    painter.end();
    auto inkIn = [&](int x0, int x1) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    // Widths come from the measurer, 3 × 20 = 60. Each glyph starts at its own 20-pixel slot, so
    // ink lies in 0-12, 20-32 and 40-52, with none in the gap or past 60.
    EXPECT_EQ(canvas.TextWidth("ili"), 60);
    EXPECT_TRUE(inkIn(0, 12));
    EXPECT_TRUE(inkIn(20, 32));
    EXPECT_TRUE(inkIn(40, 52));
    EXPECT_FALSE(inkIn(12, 20)); // the glyphs do not run on at the screen font's own widths
    EXPECT_FALSE(inkIn(60, 120));
}

} // namespace
