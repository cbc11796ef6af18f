// The parts every tool window shares: fitting texts to a cell, placement on the screen and its
// round trip through the settings, the toolbar size toggle, roll-up, the speed-search rule and the
// registry of tool-window listeners.
#include "components/fittext.h"
#include "components/placement.h"
#include "components/speedsearch.h"
#include "components/toolevents.h"
#include "components/toolwindow.h"

#include "../platform/scopedenv.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>

namespace {

// ---- FitTextToWidth ------------------------------------------------------------------------------

struct FitCase
{
    const char *Name;
    QString Text;
    int Limit;
    int CellWidth;
    QString Expected;
};

// gtest prints a parameter through this PrintTo, so a failure names the case instead of dumping
// its bytes.
void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.Name;
}

class FitText : public testing::TestWithParam<FitCase> {};

TEST_P(FitText, KeepsCutsOrLeavesTheText)
{
    const FitCase &c = GetParam();
    // Every character 10 pixels wide, so "..." takes 30.
    const auto width = [](const QString &s) { return int(s.size()) * 10; };
    // "abcd" is 40 wide: it fits a 44 cell but not a 43 one, so a text needs 4 pixels spare. In 54
    // the longest cut is "ab...", at 50 + 4. At 20 even "..." with its spare (34) fails, so the
    // text comes back as it is. The limit of 256 characters keeps 253 x's and the dots, even
    // though the cell would hold more.
    EXPECT_EQ(FitTextToWidth(c.Text, c.Limit, c.CellWidth, width), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FitText,
    testing::Values(FitCase{"fits_with_four_pixels_spare", "abcd", 256, 44, "abcd"},
                    FitCase{"one_pixel_short_is_cut", "abcd", 256, 43, "..."},
                    FitCase{"cut_to_the_longest_that_fits", "abcdef", 256, 54, "ab..."},
                    FitCase{"dots_alone_when_nothing_else_fits", "abcdef", 256, 34, "..."},
                    FitCase{"too_narrow_for_dots_keeps_the_text", "abc", 256, 20, "abc"},
                    FitCase{"limit_caps_the_cut_text", QString(300, 'x'), 256, 2990,
                            QString(253, 'x') + "..."}),
    [](const testing::TestParamInfo<FitCase> &info) { return std::string(info.param.Name); });

// With a cheap bound beside the measure: the bound only spares measuring texts that fit by it; a
// text it finds too wide is fitted by the measure, as without it.
TEST(FitTextWithBound, MeasuresOnlyWhatTheBoundCannotKeep)
{
    struct Case
    {
        const char *Name;
        QString Text;
        int CellWidth;
        int Slack; // the bound's excess over the measure
        QString Expected;
        bool Measured;
    };
    const Case cases[] = {
        {"fits by the bound: not measured", "abcd", 44, 0, "abcd", false},
        {"bound too wide, measure fits: whole", "abcd", 44, 5, "abcd", true},
        {"too wide by both: cut by the measure", "abcdef", 54, 3, "ab...", true},
    };
    for (const Case &c : cases) {
        int measured = 0;
        // width counts its calls, which shows whether the measure was used at all. bound is the
        // measure plus the case's slack, so with slack 0 the bound alone decides that "abcd" fits.
        const auto width = [&](const QString &s) { ++measured; return int(s.size()) * 10; };
        const auto bound = [&](const QString &s) { return int(s.size()) * 10 + c.Slack; };
        EXPECT_EQ(FitTextToWidth(c.Text, 256, c.CellWidth, width, bound), c.Expected) << c.Name;
        EXPECT_EQ(measured > 0, c.Measured) << c.Name;
    }
}

// ---- status panels ----------------------------------------------------------------------------------

// The panels' widths on a bar: each at least what its text needs, the last to the bar's end; too
// little room is taken from the blank beyond the texts, the other panels' first, and then only
// from the first panel's text.
TEST(StatusPanelWidths, EveryTextWholeOnlyTheFirstPanelIsCut)
{
    struct Case
    {
        const char *Name;
        QList<int> Given, Needs;
        int Bar;
        QList<int> Expected;
    };
    const Case cases[] = {
        {"room for all: as given, the last to the end", {180, 90, 90}, {60, 80, 100}, 420, {180, 90, 150}},
        {"a count wider than its panel", {180, 90, 90}, {60, 101, 100}, 400, {180, 101, 119}},
        {"empty panels keep their widths", {180, 90, 90}, {0, 0, 0}, 360, {180, 90, 90}},
        {"the first panel gives way", {180, 90, 90}, {60, 101, 120}, 360, {139, 101, 120}},
        {"the others' blank goes first", {100, 150, 90}, {40, 80, 120}, 300, {100, 80, 120}},
        {"then the first panel's down to its text", {100, 150, 90}, {40, 80, 120}, 250, {50, 80, 120}},
        {"too narrow for the texts: the first panel is cut", {100, 90}, {40, 120}, 100, {0, 120}},
        {"one panel spans the bar", {214}, {50}, 300, {300}},
    };
    // With a bar of 420 the last panel takes 420 - 180 - 90 = 150. At 360, with needs of 101 and
    // 120, the first panel gets 360 - 221 = 139. At 300 the second panel's blank goes first, from
    // 150 down to its need of 80, which leaves the first panel its 100. At 250 the first panel
    // drops to 250 - 200 = 50. When the texts alone exceed the bar, the first panel gets 0 and the
    // others keep their needs, even past the bar's end.
    for (const Case &c : cases)
        EXPECT_EQ(PanelWidths(c.Given, c.Needs, c.Bar), c.Expected) << c.Name;
}

// ---- placement --------------------------------------------------------------------------------------

struct PlaceCase
{
    const char *Name;
    QRect Stored;
    QList<QRect> Screens;
    QRect Expected;
};

void PrintTo(const PlaceCase &c, std::ostream *os)
{
    *os << c.Name;
}

class PlaceOnScreenRule : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceOnScreenRule, BringsTheWindowWhereItCanBeSeen)
{
    const PlaceCase &c = GetParam();
    // 360 x 276 is the default size, used when the stored size cannot be used.
    EXPECT_EQ(PlaceOnScreen(c.Stored, c.Screens, QSize(360, 276)), c.Expected);
}

const QRect Screen(0, 0, 800, 600);
const QRect Second(800, 0, 800, 600);

// A window wholly off the screens is moved just inside, to 800 - 360 = 440 from the right or to 0
// from above. A window larger than its screen is cut to that screen and set at its origin, and the
// second screen's origin is 800, 0.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, PlaceOnScreenRule,
    testing::Values(PlaceCase{"defaults_at_top_left", QRect(0, 0, 360, 276), {Screen}, QRect(0, 0, 360, 276)},
                    PlaceCase{"partly_visible_stays", QRect(700, 500, 360, 276), {Screen}, QRect(700, 500, 360, 276)},
                    PlaceCase{"on_the_second_screen_stays", QRect(900, 10, 360, 276), {Screen, Second},
                              QRect(900, 10, 360, 276)},
                    PlaceCase{"negative_size_gets_the_default", QRect(10, 10, -5, 100), {Screen},
                              QRect(10, 10, 360, 276)},
                    PlaceCase{"off_to_the_right_comes_back", QRect(5000, 10, 360, 276), {Screen},
                              QRect(440, 10, 360, 276)},
                    PlaceCase{"off_above_left_comes_back", QRect(-1000, -1000, 360, 276), {Screen},
                              QRect(0, 0, 360, 276)},
                    PlaceCase{"larger_than_the_screen_shrinks", QRect(2000, 0, 1000, 700), {Screen},
                              QRect(0, 0, 800, 600)},
                    PlaceCase{"caption_above_the_top_comes_down", QRect(100, -50, 360, 276), {Screen},
                              QRect(100, 0, 360, 276)},
                    PlaceCase{"over_the_whole_screen_and_more_fits_it", QRect(-100, -100, 2000, 2000), {Screen},
                              QRect(0, 0, 800, 600)},
                    PlaceCase{"larger_than_the_screen_it_is_on_fits_that_one", QRect(700, 100, 900, 700),
                              {Screen, Second}, QRect(800, 0, 800, 600)}),
    [](const testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.Name); });

// ---- stored numbers --------------------------------------------------------------------------------

struct EdgesCase
{
    const char *Name;
    int Left, Top, Right, Bottom;
    std::optional<QRect> Expected; // none: the window takes its default placement
};

void PrintTo(const EdgesCase &c, std::ostream *os)
{
    *os << c.Name;
}

class UsableStoredEdgesRule : public testing::TestWithParam<EdgesCase> {};

// Whatever the store holds, the rectangle is made without overflow (the sanitizers stop the test
// at the first one); edges no screen reaches, no size or one below the window's smallest usable
// size give none.
TEST_P(UsableStoredEdgesRule, GivesARectangleOnlyForEdgesTheWindowCanBeShownAt)
{
    const EdgesCase &c = GetParam();
    // 200 x 100 is the smallest usable size: edges 20..220 and 30..130 are accepted, but one pixel
    // less in either direction is not.
    EXPECT_EQ(UsableStoredEdges(c.Left, c.Top, c.Right, c.Bottom, QSize(200, 100)), c.Expected);
}

constexpr int Min = std::numeric_limits<int>::min(), Max = std::numeric_limits<int>::max();
// StoredLimit bounds how far an edge may lie from the origin: -L is accepted and -L - 1 is not.
constexpr int L = StoredLimit;

INSTANTIATE_TEST_SUITE_P(
    Stores, UsableStoredEdgesRule,
    testing::Values(EdgesCase{"ordinary", 20, 30, 420, 330, QRect(20, 30, 400, 300)},
                    EdgesCase{"off_the_screen_is_still_a_place", -5000, 9000, -4600, 9300, QRect(-5000, 9000, 400, 300)},
                    EdgesCase{"the_smallest_usable_size", 20, 30, 220, 130, QRect(20, 30, 200, 100)},
                    EdgesCase{"narrower_than_usable", 20, 30, 219, 330, std::nullopt},
                    EdgesCase{"lower_than_usable", 20, 30, 420, 129, std::nullopt},
                    EdgesCase{"at_the_limit", -L, -L, -L + 400, -L + 300, QRect(-L, -L, 400, 300)},
                    EdgesCase{"past_the_limit", -L - 1, 0, 400, 300, std::nullopt},
                    EdgesCase{"left_min_right_max", Min, 0, Max, 276, std::nullopt},
                    EdgesCase{"top_min_bottom_max", 0, Min, 360, Max, std::nullopt},
                    EdgesCase{"all_max", Max, Max, Max, Max, std::nullopt},
                    EdgesCase{"all_min", Min, Min, Min, Min, std::nullopt},
                    EdgesCase{"right_before_left", 500, 400, 100, 50, std::nullopt},
                    EdgesCase{"right_min_left_max", Max, Max, Min, Min, std::nullopt},
                    EdgesCase{"zero", 0, 0, 0, 0, std::nullopt}),
    [](const testing::TestParamInfo<EdgesCase> &info) { return std::string(info.param.Name); });

TEST(StoredColumnWidthRule, NotSetAndNegativeShowAs100AndHugeIsCut)
{
    // 9999 and any negative value mean not set and show as 100. 0 stays 0, and values above
    // MaxColumnWidth are capped at it.
    const struct { int Stored, Shown; } cases[] = {
        {9999, 100}, {55, 55}, {0, 0}, {-1, 100}, {Min, 100}, {Max, MaxColumnWidth}, {MaxColumnWidth + 1, MaxColumnWidth}};
    for (const auto &c : cases)
        EXPECT_EQ(ColumnWidthFromSetting(c.Stored), c.Shown) << c.Stored;
}

class ToolWindowTest : public ::testing::Test
{
protected:
    // The window reads and writes these through the pointers in TToolWindowState, so the tests see
    // what it stores. x, y, cx and cy are edges, so 20, 30, 420, 330 means a 400 x 300 window.
    int cols[2] = {9999, 55};
    int x = 20, y = 30, cx = 420, cy = 330;
    bool visible = false, rolledUp = false, onTop = false;
    QString mode = "S";
    QTemporaryDir dir;
    // Members are built in declaration order, so dir exists before registry takes a path from it.
    // Members are destroyed in reverse order, so window, declared after main, is destroyed before
    // the main window that is its parent.
    ScopedEnv registry{"ZORVEK_REGISTRY", QFile::encodeName(dir.filePath(QStringLiteral("user.reg")))};
    QMainWindow main;
    std::unique_ptr<TToolWindow> window;

    void SetUp() override
    {
        main.resize(640, 480);
        main.show();
        TToolWindowState s;
        s.Cols = cols;
        s.ColCount = 2;
        s.LastX = &x;
        s.LastY = &y;
        s.LastCX = &cx;
        s.LastCY = &cy;
        s.Visible = &visible;
        s.RolledUp = &rolledUp;
        s.OnTop = &onTop;
        s.TBMode = &mode;
        window = std::make_unique<TToolWindow>("Tester", "Tester", s, &main);
        // The caption is split at '|' into the tool tip and the status tip, which
        // SizeButtonTogglesTheToolbarMode checks.
        window->AddButton("OpenBtn", "Open|Open file", {});
    }
};

TEST_F(ToolWindowTest, PlacementRoundTripsThroughTheSettings)
{
    window->show();
    EXPECT_EQ(window->geometry(), QRect(20, 30, 400, 300)); // edges, not sizes
    window->setGeometry(50, 60, 300, 200);
    window->close();
    // The stored right and bottom edges are 50 + 300 and 60 + 200.
    EXPECT_EQ(QList<int>({x, y, cx, cy}), QList<int>({50, 60, 350, 260}));
    EXPECT_TRUE(visible); // visible when the close was asked

    window->show();
    EXPECT_EQ(window->geometry(), QRect(50, 60, 300, 200));
    window->hide();
    // The window is hidden first, so it is not visible when the close is asked and visible turns
    // false.
    window->close();
    EXPECT_FALSE(visible);

    // A rectangle off every screen, or without a size, comes back onto the screen.
    x = 9000, y = 9000, cx = 9360, cy = 9276;
    window->show();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->geometry())) << window->geometry().x();
    // 9360 - 9000 and 9276 - 9000 are the default 360 x 276, so the stored size is kept while the
    // position moves.
    EXPECT_EQ(window->size(), QSize(360, 276));
}

// A window the user never saw keeps its stored place (the defaults: never placed), so that the
// next start still knows it has none of the user's.
TEST_F(ToolWindowTest, NeverShownWindowKeepsItsStoredRectangle)
{
    x = 0, y = 0, cx = 360, cy = 276;
    window->resize(522, 276); // a window's own first size
    // Closed without ever being shown, the window writes nothing back, so the stored 0, 0, 360,
    // 276 survive, both here and after the roll-up call.
    window->close();
    EXPECT_EQ(QList<int>({x, y, cx, cy}), QList<int>({0, 0, 360, 276}));
    window->RollupBtnBeforeRollUp();
    EXPECT_EQ(QList<int>({x, y, cx, cy}), QList<int>({0, 0, 360, 276}));
}

TEST_F(ToolWindowTest, RollUpKeepsTheRectangleFromBefore)
{
    window->show();
    window->setGeometry(40, 40, 300, 250);
    // Rolling up records the rectangle as it was, with 40 + 300 and 40 + 250 as edges, and then
    // shrinks the height; unrolling gives back the full 250.
    window->SetRolledUp(true);
    EXPECT_EQ(QList<int>({x, y, cx, cy}), QList<int>({40, 40, 340, 290}));
    EXPECT_LT(window->height(), 250);
    window->close(); // closing while rolled up keeps the rectangle from before the roll-up
    EXPECT_EQ(QList<int>({x, y, cx, cy}), QList<int>({40, 40, 340, 290}));
    EXPECT_TRUE(rolledUp);

    window->show();
    window->SetRolledUp(false);
    EXPECT_EQ(window->height(), 250);
}

TEST_F(ToolWindowTest, MinimizedProgramKeepsThePreviousRectangle)
{
    window->show();
    window->setGeometry(70, 80, 300, 200);
    main.showMinimized();
    ASSERT_TRUE(main.isMinimized());
    // With the main window minimized, the stored values stay the fixture's 20, 30, 420, 330, not
    // the 70, 80, 300 x 200 set just before.
    window->close();
    EXPECT_EQ(QList<int>({x, y, cx, cy}), QList<int>({20, 30, 420, 330}));
}

TEST_F(ToolWindowTest, SizeButtonTogglesTheToolbarMode)
{
    const struct { const char *From; const char *To; int Height; } cases[] = {
        {"S", "M", 38}, {"M", "S", 22}, {"x", "S", 22}};
    auto *button = window->findChild<QToolButton *>("OpenBtn");
    ASSERT_TRUE(button);
    for (const auto &c : cases) {
        // Each click swaps S and M, and any other mode goes to S. The button's maximum height
        // follows: 38 for M and 22 for S. A button with no height yet gives -1.
        mode = c.From;
        window->TBSizeBtnClick();
        EXPECT_EQ(mode, c.To) << c.From;
        EXPECT_EQ(button->height() > 0 ? button->maximumHeight() : -1, c.Height) << c.From;
    }
    EXPECT_EQ(button->toolTip(), "Open");
    EXPECT_EQ(button->statusTip(), "Open file");
}

// ---- speed search ---------------------------------------------------------------------------------

TEST(SpeedSearchRule, FirstCaptionFromTheSelectedRowWrapping)
{
    const QStringList rows = {"alpha", "beta", "bravo", "charlie"};
    // The search starts at the selected row itself, matches a prefix without regard to case and
    // wraps around. From row 3, "b" finds 1; from row 2 it finds 2 at once. A start of -1 still
    // finds "charlie" at 3, and a text longer than every row finds nothing.
    const struct { int Start; const char *Text; int Expected; } cases[] = {
        {0, "b", 1},  {2, "b", 2},  {3, "b", 1},  {3, "BR", 2},
        {-1, "c", 3}, {1, "x", -1}, {0, "alphabet", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindSpeedSearchRow(rows, c.Start, c.Text), c.Expected) << c.Start << " " << c.Text;
    EXPECT_EQ(FindSpeedSearchRow({}, 0, "a"), -1);
}

// ---- listeners ------------------------------------------------------------------------------------

TEST(ToolWindowListeners, EveryListenerOnceEvenWhenOneLeavesDuringAPass)
{
    struct Counter : TToolWindowListener
    {
        int Reloads = 0;
        std::function<void()> During;
        void DocumentsReloaded() override
        {
            ++Reloads;
            if (During)
                During();
        }
    };
    TToolWindowListeners registry;
    Counter a, b, c;
    registry.Add(&a);
    registry.Add(&b);
    // A second Add of the same listener is ignored, so b is registered only once.
    registry.Add(&b); // once only
    registry.Add(&c);
    // a runs first and removes b during the pass, so b is skipped, while c, after it, is still
    // called once.
    a.During = [&] { registry.Remove(&b); };
    registry.DocumentsReloaded();
    EXPECT_EQ(QList<int>({a.Reloads, b.Reloads, c.Reloads}), QList<int>({1, 0, 1}));
    EXPECT_FALSE(registry.Contains(&b));
}

} // namespace
