// The caption bar's layout, hit testing, minimum size and colours, on bare forms and on the
// tool-window frame, without a window manager.
#include "windowsettle.h"

#include "components/QJCapItm.h"
#include "components/QJDsgFrm.h"
#include "components/toolwindowframe.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One caption-bar item as the tests want it: which side it packs against, its width, the
// horizontal gap before it and whether it is shown.
struct ItemShape
{
    TLeftRight Align;
    int Width;
    int Gap;
    bool Visible = true;
};

// A bare form (no border) of the given width with plain items of height 10.
struct BareBar
{
    // The form is the bar's owner-to-be and sets the width that right-aligned items count back
    // from; its height of 100 plays no part in the bar's own height.
    std::unique_ptr<QWidget> Form = std::make_unique<QWidget>();
    TQJCaptionBar *Bar = nullptr;
    std::vector<TQJCaptionBarButton *> Items;
    BareBar(int width, const std::vector<ItemShape> &shapes, int height = 16)
    {
        Form->resize(width, 100);
        Bar = new TQJCaptionBar(Form.get());
        Bar->setOptions({});
        Bar->setHeight(height);
        for (const ItemShape &s : shapes) {
            auto *item = Bar->AddItem<TQJCaptionBarButton>();
            item->setAlign(s.Align);
            item->setWidth(s.Width);
            item->setHeight(10);
            item->setHorzGap(s.Gap);
            item->setVisible(s.Visible);
            Items.push_back(item);
        }
        // Lays the items out once after all are added, so tests can read X() and VertGap()
        // straight away.
        Bar->LayoutItems();
    }
};

} // namespace

TEST(CaptionBar, LayoutPacksLeftAndRightAndSkipsInvisibleItems)
{
    const auto L = taLeftJustify, R = taRightJustify;
    struct Case {
        const char *name;
        std::vector<ItemShape> items;
        std::vector<int> x; // -1: invisible, not placed
    } cases[] = {
        {"left items follow each other", {{L, 10, 2}, {L, 20, 3}}, {2, 15}},
        {"right items from the right edge inwards", {{R, 10, 2}, {R, 20, 1}}, {188, 167}},
        {"mixed sides", {{R, 13, 2}, {L, 50, 2}, {R, 13, 1}}, {185, 2, 171}},
        {"invisible items take no room", {{R, 13, 2}, {R, 13, 1, false}, {R, 13, 1}}, {185, -1, 171}},
        {"negative gap overlaps", {{R, 10, 0}, {R, 10, -1}}, {190, 181}},
    };
    // Widths on a 200-wide bar: a right item of width 10 and gap 2 lands at 200 - 2 - 10 = 188,
    // the next with gap 1 and width 20 at 188 - 1 - 20 = 167; a gap of -1 moves the next item one
    // pixel back over the previous, 190 + 1 - 10 = 181.
    for (const Case &c : cases) {
        BareBar b(200, c.items);
        for (size_t i = 0; i < c.x.size(); ++i)
            if (c.x[i] >= 0)
                EXPECT_EQ(b.Items[i]->X(), c.x[i]) << c.name << " item " << i;
            else
                EXPECT_EQ(b.Bar->ItemAt(QPoint(b.Items[i]->X() + 1, 5)) == b.Items[i], false) << c.name;
    }
}

TEST(CaptionBar, CentredItemsStandInTheMiddleOfTheBar)
{
    struct Case { int barHeight, itemHeight; bool center; int vertGap; } cases[] = {
        {16, 12, true, 3}, {16, 13, true, 2}, {18, 17, true, 1}, {18, 14, true, 3},
        {10, 14, true, -1}, // the half drops its remainder toward zero
        {16, 12, false, 5}, // not centred: keeps its own gap
    };
    // The expected gaps fit half of bar height minus item height, dropped toward zero, plus one:
    // 16 and 13 give 3 / 2 = 1, plus 1 = 2; 10 and 14 give -4 / 2 + 1 = -1.
    for (const Case &c : cases) {
        BareBar b(100, {{taLeftJustify, 10, 2}}, c.barHeight);
        TQJCaptionBarButton *item = b.Items[0];
        item->setHeight(c.itemHeight);
        item->setCenter(c.center);
        if (!c.center)
            item->setVertGap(5);
        b.Bar->LayoutItems();
        EXPECT_EQ(item->VertGap(), c.vertGap) << c.barHeight << "/" << c.itemHeight << " " << c.center;
    }
}

TEST(CaptionBar, ItemsAreFoundWhereTheyArePainted)
{
    // The right item spans x 185 to 197 and rows top to top + 9; the left one spans x 2 to 41, so
    // x 100 lies between them.
    BareBar b(200, {{taRightJustify, 13, 2}, {taLeftJustify, 40, 2}});
    const int top = b.Items[0]->VertGap();
    EXPECT_EQ(b.Bar->ItemAt(QPoint(185, top)), b.Items[0]);
    EXPECT_EQ(b.Bar->ItemAt(QPoint(197, top + 9)), b.Items[0]);
    EXPECT_EQ(b.Bar->ItemAt(QPoint(198, top)), nullptr);     // the gap
    EXPECT_EQ(b.Bar->ItemAt(QPoint(185, top + 10)), nullptr); // below the item
    EXPECT_EQ(b.Bar->ItemAt(QPoint(2, top)), b.Items[1]);
    EXPECT_EQ(b.Bar->ItemAt(QPoint(100, top)), nullptr);
}

TEST(CaptionBar, MinimumSizeNeverBelowTheFloor)
{
    const auto R = taRightJustify;
    struct Case { const char *name; std::vector<ItemShape> items; int width; } cases[] = {
        {"no items: the floor of 60 plus 2", {}, 62},
        {"narrow items: still the floor", {{R, 13, 2}, {R, 13, 1}}, 62},
        {"items and gaps beyond the floor", {{R, 40, 2}, {R, 30, 1}, {R, 20, 3}}, 98},
        {"invisible items do not count", {{R, 40, 2}, {R, 30, 1, false}, {R, 20, 3}}, 67},
    };
    // The expected widths are the larger of 60 and the sum of visible widths and gaps, plus 2:
    // 40+2+30+1+20+3 = 96 gives 98, while dropping the invisible 30+1 gives 67.
    for (const Case &c : cases) {
        BareBar b(200, c.items);
        EXPECT_EQ(b.Bar->MinTrackSize(), QSize(c.width, 16)) << c.name;
    }
    // With the frame's border on both sides and the bar between two frame widths down.
    TToolWindowFrame frame;
    frame.AddStandardItems(QStringLiteral("Window Manager"));
    const int f = frame.FrameWidth();
    int items = 0;
    for (int i = 0; i < frame.CaptionBar()->ItemCount(); ++i)
        items += frame.CaptionBar()->Item(i)->Width() + frame.CaptionBar()->Item(i)->HorzGap();
    // This expectation adds the items' sum without the floor of 60, so it holds only while the
    // standard items of this title together exceed it.
    EXPECT_EQ(frame.minimumSize(), QSize(2 * f + items + 2, 2 * f + frame.CaptionBar()->Height()));
    // A resize below the minimum is clamped to it.
    frame.resize(10, 10);
    EXPECT_EQ(frame.size(), frame.minimumSize());
}

TEST(CaptionBar, HitTestOnASizeableFrame)
{
    TToolWindowFrame frame;
    frame.AddStandardItems(QStringLiteral("File Tracker"));
    frame.resize(200, 150);
    frame.CaptionBar()->LayoutItems();
    ASSERT_EQ(frame.FrameWidth(), 4);
    // With a frame width of 4 on a 200 by 150 frame, the bottom edge runs from y 146 and each
    // corner reaches 13 pixels along it: x 12 is still bottom-left, x 13 plain bottom, and x 187
    // (200 - 13) bottom-right; the caption starts at y 4, so an item on it still answers
    // HTCAPTION.
    struct Case { int x, y; THitTest hit; } cases[] = {
        {100, 10, HTCAPTION},                                                 // the band
        {frame.CloseBtn->X() + 2, 4 + frame.CloseBtn->VertGap() + 2, HTCAPTION}, // an item
        {5, 148, HTBOTTOMLEFT}, {12, 146, HTBOTTOMLEFT}, {13, 148, HTBOTTOM},
        {186, 148, HTBOTTOM}, {187, 148, HTBOTTOMRIGHT}, {199, 149, HTBOTTOMRIGHT},
        {100, 146, HTBOTTOM}, {100, 145, HTCLIENT},
        {1, 80, HTLEFT}, {198, 80, HTRIGHT}, {100, 1, HTTOP}, {3, 1, HTTOPLEFT}, {197, 2, HTTOPRIGHT},
        {100, 80, HTCLIENT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frame.HitTest(QPoint(c.x, c.y)), c.hit) << c.x << "," << c.y;

    // A single border is not sizeable, so points on the edges that were sizing areas become
    // client.
    frame.setBorderStyle(TFormBorderStyle::Single);
    EXPECT_EQ(frame.HitTest(QPoint(100, 149)), HTCLIENT); // no sizing edges
    EXPECT_EQ(frame.HitTest(QPoint(0, 80)), HTCLIENT);
}

TEST(CaptionBar, HeightZeroShowsNoBar)
{
    TToolWindowFrame frame;
    frame.CaptionBar()->setHeight(0);
    frame.resize(120, 80);
    frame.show();
    // With no bar height the content starts right below the top border and no point there counts
    // as caption.
    EXPECT_FALSE(frame.CaptionBar()->View()->isVisible());
    EXPECT_EQ(frame.Content()->geometry().top(), frame.FrameWidth());
    EXPECT_NE(frame.HitTest(QPoint(60, frame.FrameWidth())), HTCAPTION);
}

TEST(CaptionBar, AutosizedBarTakesTheTallestItemAndItsMargins)
{
    BareBar b(200, {{taLeftJustify, 10, 2}});
    b.Items[0]->setHeight(21);
    b.Bar->setOptions(cboCaptionBarAutosize);
    // The autosized height is twice the vertical margin plus the tallest item, with a default
    // margin of 2; changing the margin resizes the bar again.
    EXPECT_EQ(b.Bar->Height(), 2 * 2 + 21);
    b.Bar->setVertMargin(4);
    EXPECT_EQ(b.Bar->Height(), 2 * 4 + 21);
}

TEST(CaptionBar, PictureIsTiledWithItsTransparentColourInTheBand)
{
    BareBar b(20, {});
    b.Bar->setActiveColor(QColor(0, 0, 128));
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::red);
    tile.setPixelColor(1, 1, Qt::green);
    b.Bar->setTransparentColor(Qt::green);
    b.Bar->setPicture(tile);
    struct Case { int x, y; QColor colour; } cases[] = {
        {0, 0, Qt::red}, {1, 1, QColor(0, 0, 128)}, {5, 5, QColor(0, 0, 128)}, {18, 14, Qt::red}, {17, 13, QColor(0, 0, 128)},
    };
    // The 4 by 4 tile repeats across the 20 by 16 band, so its green pixel at 1,1 recurs wherever
    // x and y are 1 modulo 4, as at 5,5 and 17,13, and there the active colour shows; 18,14 falls
    // on red.
    QImage band = b.Bar->Render();
    ASSERT_EQ(band.size(), QSize(20, 16));
    for (const Case &c : cases)
        EXPECT_EQ(band.pixelColor(c.x, c.y), c.colour) << c.x << "," << c.y;
    // Not transparent: the picture as it is.
    b.Bar->setTransparent(false);
    // Once transparency is off, the green tile pixel at 5,5 is drawn as it is.
    EXPECT_EQ(b.Bar->Render().pixelColor(5, 5), QColor(Qt::green));
}

TEST(CaptionBar, ASecondBarOnOneFormIsRefused)
{
    QWidget form;
    new TQJCaptionBar(&form);
    try {
        // A second bar on a form that has one throws EComponentError, so reaching the next line
        // fails the test.
        new TQJCaptionBar(&form);
        FAIL() << "a second bar was made";
    } catch (const EComponentError &e) {
        EXPECT_STREQ(e.what(), "You only need a single Caption Bar component");
    }
}

TEST(CaptionBar, SettingAnIndexBeyondTheLastChangesNothing)
{
    BareBar b(200, {{taLeftJustify, 10, 2}, {taLeftJustify, 10, 2}, {taLeftJustify, 10, 2}});
    TQJCaptionBarButton *first = b.Items[0];
    // With three items the last index is 2, so 3 is refused; moving the first item to 2 shifts the
    // others down, the second becoming 0.
    first->setIndex(3);
    EXPECT_EQ(first->Index(), 0);
    first->setIndex(2);
    EXPECT_EQ(first->Index(), 2);
    EXPECT_EQ(b.Items[1]->Index(), 0);
}

TEST(CaptionBar, SameHeightGivesEveryButtonTheHeightOfTheOneMeasured)
{
    BareBar b(200, {{taLeftJustify, 10, 2}, {taLeftJustify, 10, 2}, {taLeftJustify, 10, 2}});
    // Once the option is set, a height given to any one button is copied to all of them, but width
    // changes stay with the button they are made on.
    b.Bar->setOptions(cboButtonsSameHeight);
    b.Items[1]->setHeight(15);
    for (TQJCaptionBarButton *item : b.Items)
        EXPECT_EQ(item->Height(), 15);
    // Widths stay their own.
    b.Items[2]->setWidth(30);
    EXPECT_EQ(b.Items[0]->Width(), 10);
}

namespace {

// A frame whose native window the test can make again, as the platform does on some changes.
class TRecreatableFrame : public TToolWindowFrame
{
public:
    void Recreate()
    {
        // Destroying and creating again gives the widget a new native window while the Qt object
        // and its bar stay the same.
        destroy();
        create();
    }
};

} // namespace

TEST(CaptionBar, BandFollowsTheRealActivationAlsoAfterANewNativeWindow)
{
    TRecreatableFrame frame;
    frame.AddStandardItems(QStringLiteral("Window Manager"));
    frame.CaptionBar()->setActiveColor(QColor(0, 0, 128));
    frame.CaptionBar()->setInactiveColor(QColor(128, 128, 128));
    frame.resize(200, 120);
    frame.show();
    ASSERT_TRUE(ActivateWindowAsUser(frame));
    EXPECT_TRUE(frame.CaptionBar()->IsActive());
    EXPECT_EQ(frame.CaptionBar()->Render().pixelColor(60, 1), QColor(0, 0, 128));

    QWidget other;
    other.show();
    ASSERT_TRUE(ActivateWindowAsUser(other));
    EXPECT_FALSE(frame.CaptionBar()->IsActive());
    // The band's colour at 60,1 shows the bar's active state: the active colour while the frame
    // has focus, the inactive one once another window takes it.
    EXPECT_EQ(frame.CaptionBar()->Render().pixelColor(60, 1), QColor(128, 128, 128));

    // A new native window while another window is active: still drawn inactive.
    frame.Recreate();
    EXPECT_FALSE(frame.isActiveWindow());
    // The new native window does not make the frame active, so the bar must keep drawing as
    // inactive.
    EXPECT_FALSE(frame.CaptionBar()->IsActive());
}
