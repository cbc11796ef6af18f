#include "components/Animate.h"
#include "components/HotSpot.h"
#include "components/IEButton.h"
#include "components/addbtn95.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const TFlatColors Colors{QColor(255, 255, 0), QColor(128, 128, 128), QColor(192, 192, 192), QColor(250, 250, 250),
                         QColor(100, 100, 100)};

TEST(FlatButton, GreyShadeThresholds)
{
    struct Case { int sum; TGreyShade shade; } cases[] = {
        {765, TGreyShade::White}, {554, TGreyShade::White}, {553, TGreyShade::Highlight},
        {232, TGreyShade::Highlight}, {231, TGreyShade::Shadow}, {58, TGreyShade::Shadow},
        {57, TGreyShade::Black}, {0, TGreyShade::Black},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GreyShadeOf(c.sum), c.shade) << c.sum;
}

TEST(FlatButton, GreyCopyKeepsTheTransparentColour)
{
    QImage glyph(4, 1, QImage::Format_ARGB32);
    glyph.setPixel(0, 0, qRgb(0, 128, 0));    // top-left: the transparent colour
    glyph.setPixel(1, 0, qRgb(200, 200, 200)); // 600: white
    glyph.setPixel(2, 0, qRgb(0, 128, 0));    // transparent again, though dark
    glyph.setPixel(3, 0, qRgb(100, 50, 0));   // 150: shadow
    const QImage grey = GreyGlyph(glyph, Colors);
    EXPECT_EQ(QColor(grey.pixel(0, 0)), QColor(0, 128, 0));
    EXPECT_EQ(QColor(grey.pixel(1, 0)), QColor(Qt::white));
    EXPECT_EQ(QColor(grey.pixel(2, 0)), QColor(0, 128, 0));
    EXPECT_EQ(QColor(grey.pixel(3, 0)), Colors.Shadow);
}

TEST(FlatButton, ClickOnlyFromAReleaseInsideAfterAPress)
{
    struct Case {
        const char *name;
        Qt::MouseButton button;
        QPoint press, release;
        int clicks;
    } cases[] = {
        {"press and release inside", Qt::LeftButton, {10, 10}, {20, 20}, 1},
        {"release outside", Qt::LeftButton, {10, 10}, {80, 20}, 0},
        {"release just past the right edge", Qt::LeftButton, {10, 10}, {75, 10}, 0},
        {"release above", Qt::LeftButton, {10, 10}, {10, -1}, 0},
        {"release on the last pixel", Qt::LeftButton, {10, 10}, {74, 49}, 1},
        {"right button", Qt::RightButton, {10, 10}, {10, 10}, 0},
    };
    for (const Case &c : cases) {
        TIEButton b;
        b.show();
        int clicks = 0, ups = 0;
        b.OnClick = [&](QObject *) { ++clicks; };
        b.OnMouseUp = [&](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++ups; };
        QTest::mousePress(&b, c.button, {}, c.press);
        EXPECT_EQ(b.Pressed(), c.button == Qt::LeftButton) << c.name;
        QTest::mouseRelease(&b, c.button, {}, c.release);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(ups, 1) << c.name;
        EXPECT_FALSE(b.Pressed()) << c.name;
    }
}

TEST(FlatButton, DisabledButtonNeitherPressesNorClicks)
{
    TIEButton b;
    b.show();
    int clicks = 0;
    b.OnClick = [&](QObject *) { ++clicks; };
    b.setEnabled(false);
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b.Pressed());
}

TEST(FlatButton, BorderWidthAndMarginRules)
{
    struct Case { int border, margin; int wantBorder, wantMargin; } cases[] = {
        {3, -1, 3, 5},   // the margin follows a new border width
        {0, -1, 1, 5},   // outside 1..9: ignored
        {10, -1, 1, 5},
        {9, -1, 9, 11},
        {1, 2, 1, 5},    // not above border width + 1: ignored
        {1, 3, 1, 3},
        {4, 5, 4, 6},
    };
    for (const Case &c : cases) {
        TIEButton b;
        b.setBorderWidth(c.border);
        if (c.margin >= 0)
            b.setMargin(c.margin);
        EXPECT_EQ(b.BorderWidth(), c.wantBorder) << c.border << "/" << c.margin;
        EXPECT_EQ(b.Margin(), c.wantMargin) << c.border << "/" << c.margin;
    }
}

TEST(FlatButton, SpacerShowsItsBackgroundAndUnderThePointerItsFrame)
{
    TIEButton b;
    b.setColors(Colors);
    b.setColor(QColor(250, 250, 250));
    b.resize(12, 12);
    b.show();
    QImage plain = b.grab().toImage();
    for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 11; ++x)
            ASSERT_EQ(QColor(plain.pixel(x, y)), QColor(250, 250, 250)) << x << "," << y;
    EXPECT_EQ(QColor(plain.pixel(0, 0)), Colors.ButtonFace);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&b, &enter);
    EXPECT_TRUE(b.Hot());
    QImage hot = b.grab().toImage();
    EXPECT_EQ(QColor(hot.pixel(0, 5)), Colors.Highlight);
    EXPECT_EQ(QColor(hot.pixel(11, 5)), Colors.Shadow);
    EXPECT_EQ(QColor(hot.pixel(5, 5)), QColor(250, 250, 250));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &leave);
    EXPECT_FALSE(b.Hot());
}

TEST(FlatButton, GlyphIsGreyUntilThePointerIsOver)
{
    QImage glyph(8, 8, QImage::Format_ARGB32);
    glyph.fill(Qt::white);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            glyph.setPixel(x, y, qRgb(200, 0, 0));  // 200: shadow in grey
    TIEButton b;
    b.setColors(Colors);
    b.setGlyph(glyph);
    b.resize(24, 22);
    b.show();
    const QPoint at = b.GlyphPosition() + QPoint(3, 3);
    EXPECT_EQ(b.GlyphPosition(), QPoint(8, 7));
    EXPECT_EQ(QColor(b.grab().toImage().pixel(at)), Colors.Shadow);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&b, &enter);
    EXPECT_EQ(QColor(b.grab().toImage().pixel(at)), QColor(200, 0, 0));
    // Pressed: moved right and down by the border width.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(QColor(b.grab().toImage().pixel(at + QPoint(1, 1))), QColor(200, 0, 0));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(3, 3));
}

TEST(FrameAnimation, RunsWithAndWithoutLoop)
{
    struct Case {
        const char *name;
        int frames;
        bool loop, reverse;
        int start, maxTicks;
        int changes, finalFrame;
        bool playing;
    } cases[] = {
        {"17 frames once", 17, false, false, 0, 40, 16, 16, false},
        {"9 frames looping wraps 8 to 0", 9, true, false, 8, 1, 1, 0, true},
        {"9 frames looping, full round", 9, true, false, 0, 9, 9, 0, true},
        {"reverse once stops at 0", 5, false, true, 3, 40, 3, 0, false},
        {"reverse looping wraps 0 to last", 5, true, true, 0, 1, 1, 4, true},
    };
    for (const Case &c : cases) {
        TAnimated a;
        a.setFrameCount(c.frames);
        a.setFrame(c.start);
        a.setLoop(c.loop);
        a.setReverse(c.reverse);
        a.setInterval(100);
        a.setPlay(true);
        int changes = 0;
        a.OnChangeFrame = [&](QObject *) { ++changes; };
        for (int i = 0; i < c.maxTicks && a.Play(); ++i)
            a.Step();
        EXPECT_EQ(changes, c.changes) << c.name;
        EXPECT_EQ(a.Frame(), c.finalFrame) << c.name;
        EXPECT_EQ(a.Play(), c.playing) << c.name;
        EXPECT_EQ(a.TimerActive(), c.playing) << c.name;
    }
}

TEST(FrameAnimation, TimerStopsItselfAtTheLastFrame)
{
    TAnimated a;
    a.setFrameCount(17);
    a.setLoop(false);
    a.setInterval(1);
    int changes = 0;
    a.OnChangeFrame = [&](QObject *) { ++changes; };
    a.setPlay(true);
    EXPECT_TRUE(a.TimerActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !a.Play(); }, 5000));
    EXPECT_FALSE(a.TimerActive());
    EXPECT_EQ(a.Frame(), 16);
    EXPECT_EQ(changes, 16);
    // Playing again from the start works with the same timer.
    a.setFrame(0);
    a.setPlay(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !a.Play(); }, 5000));
    EXPECT_EQ(a.Frame(), 16);
}

TEST(FrameAnimation, FrameValuesWrap)
{
    struct Case { int set, frame; } cases[] = {{-1, 8}, {-7, 8}, {9, 0}, {20, 2}, {4, 4}};
    for (const Case &c : cases) {
        TAnimated a;
        a.setFrameCount(9);
        a.setFrame(c.set);
        EXPECT_EQ(a.Frame(), c.frame) << c.set;
    }
    TAnimated a;
    a.setFrameCount(0);
    EXPECT_EQ(a.FrameCount(), 1);
    a.setFrame(5);
    EXPECT_EQ(a.Frame(), 0);
}

TEST(FrameAnimation, ZeroIntervalPlaysWithoutTimer)
{
    TAnimated a;
    a.setPlay(true);
    EXPECT_FALSE(a.TimerActive());
    a.setInterval(50);
    EXPECT_TRUE(a.TimerActive());
    a.setPlay(false);
    EXPECT_FALSE(a.TimerActive());
}

TEST(FrameAnimation, StripSetsHeightAndTransparentColourShowsTheBackground)
{
    QImage strip(3 * 10, 12, QImage::Format_ARGB32);
    strip.fill(Qt::green);
    strip.setPixel(15, 5, qRgb(1, 2, 3));
    TAnimated a;
    a.resize(10, 30);
    a.setBitMap(strip);
    EXPECT_EQ(a.height(), 12);
    EXPECT_EQ(a.width(), 10);
    a.setFrameCount(3);
    a.setFrame(1);
    a.setColor(QColor(9, 9, 9));
    a.setTransparentColor(Qt::green);
    QImage f = a.CurrentFrameImage();
    EXPECT_EQ(QColor(f.pixel(0, 0)), QColor(9, 9, 9));
    EXPECT_EQ(QColor(f.pixel(5, 5)), QColor(1, 2, 3));
    a.setTransparentColor(QColor());
    EXPECT_EQ(QColor(a.CurrentFrameImage().pixel(0, 0)), QColor(Qt::green));
    a.setBitMap(QImage());
    EXPECT_EQ(a.height(), 30);
}

TEST(Hotspot, ClicksAndDoubleClicks)
{
    QWidget parent;
    parent.resize(100, 100);
    auto *h = new THotspot(&parent);
    h->move(26, 92 - 60);
    parent.show();
    EXPECT_EQ(h->size(), QSize(25, 25));
    int clicks = 0, doubles = 0;
    h->OnClick = [&](QObject *) { ++clicks; };
    h->OnDblClick = [&](QObject *) { ++doubles; };
    QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(clicks, 1);
    QTest::mouseDClick(h, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(doubles, 1);
    const int before = clicks;
    QTest::mousePress(h, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(40, 3));
    EXPECT_EQ(clicks, before);
}

TEST(Buttons95, StyleBitsFollowTheValues)
{
    using namespace ButtonStyleBits;
    struct Case {
        const char *name;
        TButton95Options o;
        std::uint32_t style;
    } cases[] = {
        {"defaults", {}, BS_CHECKBOX_BASE | BS_TOP | BS_LEFT},
        {"word wrap", {taLeftJustify, taLeftJustify, false, vaTop, true}, BS_CHECKBOX_BASE | BS_TOP | BS_LEFT | BS_MULTILINE},
        {"box right", {taLeftJustify, taRightJustify, false, vaTop, false}, BS_CHECKBOX_BASE | BS_TOP | BS_LEFT | BS_LEFTTEXT},
        {"centred both ways", {taCenter, taLeftJustify, false, vaCenter, false}, BS_CHECKBOX_BASE | BS_VCENTER | BS_CENTER},
        {"right, bottom, push", {taRightJustify, taLeftJustify, true, vaBottom, false},
         BS_CHECKBOX_BASE | BS_BOTTOM | BS_RIGHT | BS_PUSHLIKE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.o.Style(BS_CHECKBOX_BASE), c.style) << c.name;
    // Bits of the base that the values decide are cleared first.
    EXPECT_EQ(TButton95Options{}.Style(BS_CHECKBOX_BASE | BS_CENTER | BS_VCENTER | BS_LEFTTEXT),
              BS_CHECKBOX_BASE | BS_TOP | BS_LEFT);
}

TEST(Buttons95, WordWrapReLaysTheControlOut)
{
    using namespace ButtonStyleBits;
    TCheckBox95 box(QStringLiteral("A long caption that cannot stand on one short line"));
    box.show();
    const int oneLine = box.heightForWidth(80);
    EXPECT_FALSE(box.hasHeightForWidth());
    box.setWordWrap(true);
    EXPECT_TRUE(box.WindowStyle() & BS_MULTILINE);
    EXPECT_TRUE(box.hasHeightForWidth());
    EXPECT_GT(box.heightForWidth(80), oneLine);

    TRadioButton95 radio(QStringLiteral("Right"));
    radio.setAlignmentBtn(taRightJustify);
    EXPECT_EQ(radio.WindowStyle(), BS_RADIOBUTTON_BASE | BS_TOP | BS_LEFT | BS_LEFTTEXT);
}

TEST(Buttons95, AClickOnTheTextTogglesTheBox)
{
    QWidget parent;
    auto *box = new TCheckBox95(QStringLiteral("Check me"), &parent);
    box->setAlignmentBtn(taRightJustify);
    box->resize(200, 24);
    auto *r1 = new TRadioButton95(QStringLiteral("One"), &parent);
    auto *r2 = new TRadioButton95(QStringLiteral("Two"), &parent);
    r1->move(0, 30);
    r2->move(0, 60);
    parent.show();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(r1, Qt::LeftButton, {}, QPoint(r1->width() - 2, 5));
    QTest::mouseClick(r2, Qt::LeftButton, {}, QPoint(r2->width() - 2, 5));
    EXPECT_FALSE(r1->isChecked());
    EXPECT_TRUE(r2->isChecked());
}

} // namespace
