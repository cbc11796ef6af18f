// The preview's page events, its paging and its zoom steps, without a window: pages laid out on
// a canvas of fixed character sizes, so where headers, footers and the body go is arithmetic.
#include "config/settings.h"
#include "engine/textwriter.h"
#include "mainwin/print/pageevents.h"
#include "mainwin/print/printcanvas.h"
#include "mainwin/print/printtokens.h"
#include "mainwin/print/prevtype.h"
#include "tests/app/print/fake_measurer.h"
#include "tests/engine/editor_fixture.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// ---- words --------------------------------------------------------------------------------------

struct WordCase
{
    const char *name;
    const char *line;
    qint64 words;
};
void PrintTo(const WordCase &c, std::ostream *os) { *os << c.name; }

class PreviewWords : public testing::TestWithParam<WordCase> {};

const std::string LongLine = [] {
    std::string line;
    for (int i = 0; i < 750; ++i)
        line += "x ";
    return line;
}();

// One line as a source, with lines around it that are not counted.
class TThreeLines : public TLineSource
{
public:
    explicit TThreeLines(const char *middle) : Middle(middle) {}
    qint64 LineCount() override { return 3; }
    QByteArrayView Line(qint64 index) override { return index == 1 ? QByteArrayView(Middle) : "not counted"; }
    const char *Middle;
};

TEST_P(PreviewWords, SplitAtBlanksOnly)
{
    TThreeLines source(GetParam().line);
    EXPECT_EQ(CountWordsIn(source, 1, 1), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Table, PreviewWords,
                         testing::Values(WordCase{"empty", "", 0}, WordCase{"blanks_only", "   ", 0},
                                         WordCase{"two_words", "ab cd", 2},
                                         WordCase{"tab_does_not_split", "ab\tcd", 1},
                                         WordCase{"runs_of_blanks_and_edges", "  a   b c  ", 3},
                                         WordCase{"punctuation_is_a_word", "a , b", 3},
                                         // 750 words, of which the first 1024 characters hold 512.
                                         WordCase{"read_up_to_1024_characters", LongLine.c_str(), 512}),
                         [](const auto &info) { return std::string(info.param.name); });

// A page of 1000 by 1000 printer pixels at 100 per inch, no unprintable strip, characters of 10
// by 10: with 1-inch margins the body runs from 100 to 900, eighty lines.
TPrintMetrics smallPage()
{
    TPrintMetrics m;
    m.PageWidth = m.PageHeight = 1000;
    m.HorzRes = m.VertRes = 1000;
    m.XRes = m.YRes = 100;
    return m;
}

std::string numbered(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

class PreviewPages : public testing::Test
{
protected:
    TFixedMeasurer measurer{10, 10};
    TCustomEditor editor;
    TPageDecor decor;

    std::shared_ptr<TPreviewPageEvents> eventsFor(const std::string &marked)
    {
        edtest::Load(editor, marked);
        auto doc = std::make_shared<const TPreviewDocument>(
            TakePreviewDocument(editor, QStringLiteral("/docs/%pnotes.txt")));
        auto events = std::make_shared<TPreviewPageEvents>(doc);
        events->ReadDecor = [this] { return decor; };
        events->Clock = [] { return QDateTime(QDate(1998, 3, 15), QTime(14, 5, 9)); };
        return events;
    }

    // Lays out every page in paginate mode as the preview does; the page information at the end.
    std::unique_ptr<TPageInfo> paginateAll(TPreviewPageEvents &events, TPreviewPager &pager)
    {
        std::unique_ptr<TPageInfo> info;
        events.PrintPreview1BeginPrint(info);
        pager.LayOutPage = [&](int page) {
            TSpecialCanvas canvas(QStringLiteral("Paginate"), smallPage(), 1.0, measurer);
            canvas.SetPaginateMode();
            info->PageNumber = page;
            events.PrintPreview1PrintPage(*info, canvas);
            return info->LastPage;
        };
        pager.PaginateTo(-1);
        return info;
    }

    // The lines on each page: where each page starts, as the page events recorded it.
    std::vector<qint64> starts(TPageInfo &info, int pages)
    {
        std::vector<qint64> out;
        auto &pi = dynamic_cast<TNEWPageInfo &>(info);
        for (int p = 1; p <= pages && pi.PageStart.Known(p); ++p)
            out.push_back(pi.PageStart.Start(p));
        return out;
    }
};

// ---- header and footer room --------------------------------------------------------------------

struct RoomCase
{
    const char *name;
    std::function<void(TPageDecor &)> setup;
    qint64 firstPageLines;
};
void PrintTo(const RoomCase &c, std::ostream *os) { *os << c.name; }

class PreviewRoom : public PreviewPages, public testing::WithParamInterface<RoomCase> {};

TEST_P(PreviewRoom, HeaderAndFooterTakeTheirLinesFromTheBody)
{
    GetParam().setup(decor);
    auto events = eventsFor(numbered(200));
    TPreviewPager pager;
    auto info = paginateAll(*events, pager);
    ASSERT_GE(pager.PageCount, 2);
    EXPECT_EQ(starts(*info, 2)[1], GetParam().firstPageLines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreviewRoom,
    testing::Values(
        RoomCase{"nothing_eighty_lines", [](TPageDecor &) {}, 80},
        RoomCase{"headers_disabled_take_nothing", [](TPageDecor &d) { d.H1L = "%f"; }, 80},
        // Line 2 empty: the body starts right under line 1, the blank lines do not apply.
        RoomCase{"header_line_1_only_no_blank_lines",
                 [](TPageDecor &d) {
                     d.EnHeaders = true;
                     d.H1L = "%f";
                     d.HeadBlanks = 3;
                 },
                 79},
        RoomCase{"header_line_2_brings_the_blank_lines",
                 [](TPageDecor &d) {
                     d.EnHeaders = true;
                     d.H1L = "%f";
                     d.H2R = "x";
                     d.HeadBlanks = 3;
                 },
                 75},
        RoomCase{"header_only_line_2_and_its_blank_lines",
                 [](TPageDecor &d) {
                     d.EnHeaders = true;
                     d.H2L = "x";
                     d.HeadBlanks = 1;
                 },
                 78},
        // Footer line 1 and one blank line: the body ends two lines higher.
        RoomCase{"footer_line_1_and_its_blank_line",
                 [](TPageDecor &d) {
                     d.EnFooters = true;
                     d.F1L = "%p";
                     d.FootBlanks = 1;
                 },
                 78},
        RoomCase{"footer_texts_empty_take_nothing",
                 [](TPageDecor &d) {
                     d.EnFooters = true;
                     d.FootBlanks = 5;
                 },
                 80},
        RoomCase{"both_footer_lines_and_two_blank_lines",
                 [](TPageDecor &d) {
                     d.EnFooters = true;
                     d.F1R = "a";
                     d.F2L = "b";
                     d.FootBlanks = 2;
                 },
                 76},
        // A line prints while its top lies above the bottom: 795 leaves the line at 790.
        RoomCase{"a_line_may_reach_into_the_bottom_margin", [](TPageDecor &d) { d.BottomMargin = 2.05; }, 70}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- pages --------------------------------------------------------------------------------------

TEST_F(PreviewPages, AnExactlyFullTextHasNoBlankLastPage)
{
    // 160 lines and the loaded text's empty last line: two full pages, no third.
    auto events = eventsFor(numbered(160));
    TPreviewPager pager;
    auto info = paginateAll(*events, pager);
    EXPECT_EQ(pager.PageCount, 2);
    EXPECT_EQ(starts(*info, 2), (std::vector<qint64>{0, 80}));
}

TEST_F(PreviewPages, MoreThanTenThousandPages)
{
    // One line per page: the body runs from 100 to 110.
    decor.BottomMargin = 8.9;
    auto events = eventsFor(numbered(10001));
    TPreviewPager pager;
    auto info = paginateAll(*events, pager);
    EXPECT_EQ(pager.PageCount, 10001);
    EXPECT_EQ(dynamic_cast<TNEWPageInfo &>(*info).PageStart.Start(10001), 10000);
}

TEST_F(PreviewPages, NoRoomForALineEndsTheLayoutAtOnce)
{
    // Header and footer fill the page between the margins: no page could ever take a line.
    decor.TopMargin = decor.BottomMargin = 4.9;
    decor.EnHeaders = decor.EnFooters = true;
    decor.H1L = "head";
    decor.F1L = "foot";
    auto events = eventsFor(numbered(5));
    TPreviewPager pager;
    auto info = paginateAll(*events, pager);
    EXPECT_EQ(pager.PageCount, 1);
    EXPECT_TRUE(info->NoRoom);
    // The room comes back with smaller margins: the layout starts again from page 1.
    decor.TopMargin = decor.BottomMargin = 1.0;
    info->ResetLayout();
    info->NoRoom = false;
    pager.Reset();
    pager.PaginateTo(-1);
    EXPECT_EQ(pager.PageCount, 1);
    EXPECT_FALSE(info->NoRoom);
}

TEST_F(PreviewPages, SelectionCountsWholeLinesAndAllPrintsTheDocument)
{
    // Lines of 3 and 4 words, selected from the middle of the first to the middle of the second.
    auto events = eventsFor("zero\none tw[o three\nfour five six| seven\n" + numbered(200));
    std::unique_ptr<TPageInfo> info;
    events->PrintPreview1BeginPrint(info);
    EXPECT_EQ(events->PrintLineCount, QStringLiteral("2"));
    EXPECT_EQ(events->PrintWordCount, QStringLiteral("7"));
    EXPECT_EQ(info->Title, QStringLiteral("ZorvekEdit - %pnotes.txt"));

    TPreviewPager pager;
    info = paginateAll(*events, pager);
    EXPECT_EQ(pager.PageCount, 1); // the preview shows the selection
    events->SetPrintSelection(false);
    TPreviewPager all;
    info = paginateAll(*events, all);
    EXPECT_EQ(all.PageCount, 3); // "All pages" prints the whole document
    EXPECT_EQ(events->PrintLineCount, QString::number(editor.LineCount()));
}

TEST_F(PreviewPages, APageLaidOutAgainChangesNoPageStart)
{
    auto events = eventsFor(numbered(400));
    TPreviewPager pager;
    auto info = paginateAll(*events, pager);
    const std::vector<qint64> before = starts(*info, 6);
    // A reversed print lays out pages 3 to 1, in that order.
    for (int page : {3, 2, 1}) {
        TSpecialCanvas canvas(QStringLiteral("Print"), smallPage(), 1.0, measurer);
        canvas.SetPaginateMode();
        info->PageNumber = page;
        events->PrintPreview1PrintPage(*info, canvas);
    }
    EXPECT_EQ(starts(*info, 6), before);
}

// ---- tokens ---------------------------------------------------------------------------------------

struct TokenCase
{
    const char *name;
    const char *text;
    QString expanded;
};
void PrintTo(const TokenCase &c, std::ostream *os) { *os << c.name; }

class PreviewTokens : public PreviewPages, public testing::WithParamInterface<TokenCase> {};

TEST_P(PreviewTokens, ExpandedForThePageInOrderFirstOccurrenceOnly)
{
    // Two selected lines of 3 and 4 words; the file name holds a "%p".
    auto events = eventsFor("a b [c\nd e f g|\n");
    std::unique_ptr<TPageInfo> info;
    events->PrintPreview1BeginPrint(info);
    EXPECT_EQ(events->ExpandPrintTokens(QString::fromLatin1(GetParam().text), 4), GetParam().expanded);
}

const QString Time = LongTimeText(QTime(14, 5, 9));

INSTANTIATE_TEST_SUITE_P(
    Table, PreviewTokens,
    testing::Values(TokenCase{"name", "%f", "4notes.txt"}, // the page step expands the name's "%p"
                    TokenCase{"full_name", "%h", "/docs/4notes.txt"},
                    TokenCase{"date", "%d", "031598"},
                    TokenCase{"time", "%t", Time},
                    TokenCase{"page_twice_first_only", "%p/%p", "4/%p"},
                    TokenCase{"lines_and_words", "%l:%w", "2:7"},
                    TokenCase{"name_step_first_then_page", "%p %f", "4 %pnotes.txt"},
                    TokenCase{"no_token", "plain %x", "plain %x"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- paging and zoom ------------------------------------------------------------------------------

struct GoCase
{
    const char *name;
    int page;
    int shown;
    int highest; // the highest page laid out on the way
};
void PrintTo(const GoCase &c, std::ostream *os) { *os << c.name; }

class PreviewPaging : public testing::TestWithParam<GoCase> {};

TEST_P(PreviewPaging, PaginateToClampsAndLaysOutOnlyWhatItNeeds)
{
    TPreviewPager pager;
    std::vector<int> laidOut;
    pager.LayOutPage = [&](int page) {
        laidOut.push_back(page);
        return page == 5;
    };
    pager.PaginateTo(GetParam().page);
    EXPECT_EQ(pager.CurrentPage, GetParam().shown);
    EXPECT_EQ(pager.HighestPage, GetParam().highest);
    for (size_t i = 0; i < laidOut.size(); ++i)
        EXPECT_EQ(laidOut[i], int(i) + 1); // in order, each once
}

INSTANTIATE_TEST_SUITE_P(Table, PreviewPaging,
                         testing::Values(GoCase{"all_pages", -1, 5, 5}, GoCase{"page_3", 3, 3, 2},
                                         GoCase{"past_the_end_shows_the_last", 9, 5, 5},
                                         GoCase{"zero_shows_the_first", 0, 1, -1},
                                         GoCase{"below_zero_shows_the_first", -7, 1, -1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PreviewZoom, StepsUpToTheLimitAndBack)
{
    const TZoomSteps steps = TZoomSteps::From(TZoomOptions());
    std::vector<QString> in;
    for (double z = 1.0; steps.CanZoomIn(z);) {
        z = steps.ZoomIn(z);
        in.push_back(ZoomText(z));
    }
    EXPECT_EQ(in, (std::vector<QString>{"Zoom = 150%", "Zoom = 225%", "Zoom = 338%", "Zoom = 506%", "Zoom = 759%",
                                        "Zoom = 1139%", "Zoom = 1709%"}));
    double z = 1.0;
    z = steps.ZoomOut(z);
    EXPECT_EQ(ZoomText(z), QStringLiteral("Zoom = 67%"));
    EXPECT_FALSE(steps.CanZoomOut(z)); // 44% would pass the 50% limit
    EXPECT_EQ(steps.ZoomOut(z), z);
    z = steps.ZoomIn(z);
    EXPECT_EQ(ZoomText(z), QStringLiteral("Zoom = 100%"));

    TZoomOptions options;
    options.SetMinZoom(0);
    options.SetMaxZoom(99999);
    options.SetZoomStep(-5);
    EXPECT_EQ(options.MinZoom(), 1);
    EXPECT_EQ(options.MaxZoom(), 5000);
    EXPECT_EQ(options.ZoomStep(), 0);
    EXPECT_FALSE(TZoomSteps::From(options).CanZoomIn(1.0)); // a step of 0% goes nowhere
}

} // namespace
