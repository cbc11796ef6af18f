// The editor widget driven as a user would: real key and mouse events on the offscreen platform,
// with injected cell metrics (8 x 16) so that positions do not depend on the machine's fonts.
#include "engine/editcontroller.h"
#include "engine/editorwidget.h"
#include "engine/markerglyphs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <memory>

namespace {

constexpr int Cw = 8;
constexpr int Lh = 16;
constexpr int Margin = 15;

class EditorWidgetTest : public ::testing::Test {
protected:
    std::unique_ptr<QWidget> window;
    TEditorWidget *w = nullptr;
    QLineEdit *other = nullptr;
    std::unique_ptr<TEditController> controller = CreateMainController();

    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        w = new TEditorWidget(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(w);
        layout->addWidget(other);
        w->Editor().SetBorderStyle(bsNone);
        w->SetCellMetrics({Cw, Lh, 11});
        w->Editor().SetController(controller.get());
        w->Editor().SetWantTab(true);
        // 40 columns and 10 rows of text area, bars aside.
        window->resize(Margin + 5 + 40 * Cw + 30, 10 * Lh + other->sizeHint().height() + 30);
        window->show();
        QApplication::setActiveWindow(window.get());
        w->setFocus();
        settle();
    }
    void TearDown() override { window.reset(); }

    static void settle() { QApplication::processEvents(); QApplication::processEvents(); }

    TCustomEditor &ed() { return w->Editor(); }
    void setText(const QByteArray &text)
    {
        ed().InsertText(text);
        ed().SetCaretPosition(1, 1);
        settle();
    }
    // Client point of the boundary before display column col of a visible row.
    QPoint at(int line, int col) const
    {
        return {Margin + (col - 1) * Cw + 1, (line - w->Editor().TopLine()) * Lh + Lh / 2};
    }
    QWidget *vp() const { return w->viewport(); }
    std::pair<int, int> caret()
    {
        int col = 0;
        const int line = ed().GetCaretPosition(col);
        return {line, col};
    }
    // The selection as start line, start column, end line, end column (all 0 when none).
    std::array<int, 4> sel()
    {
        std::array<int, 4> r{};
        ed().GetSelection(r[0], r[1], r[2], r[3]);
        return r;
    }
    using Sel = std::array<int, 4>;
};

TEST_F(EditorWidgetTest, TypingAndArrowKeysThroughKeyEvents)
{
    setText("first\r\nsecond line");
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClicks(w, "ly");
    EXPECT_EQ(ed().GetLine(1), "firstly");
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClicks(w, "X");
    EXPECT_EQ(ed().GetLine(2), "seconXd line");
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_EQ(caret(), std::make_pair(1, 7));  // the same display column
    QTest::keyClick(w, Qt::Key_Home);
    QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(ed().GetSelText(), "fi");
    QTest::keyClicks(w, "Z");
    EXPECT_EQ(ed().GetLine(1), "Zrstly");
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(ed().LineCount(), 3);
    EXPECT_EQ(ed().GetLine(2), "rstly");
    QTest::keyClick(w, Qt::Key_Backspace);
    EXPECT_EQ(ed().GetLine(1), "Zrstly");
    // Ins switches to overwrite: typing replaces.
    QTest::keyClick(w, Qt::Key_Insert);
    QTest::keyClicks(w, "QQ");
    EXPECT_EQ(ed().GetLine(1), "ZQQtly");
}

// Ctrl+C and Ctrl+V exchange Windows-1252 text with the system clipboard's Unicode; pasting stops
// at a zero character and takes "?" for one with no Windows-1252 form.
TEST_F(EditorWidgetTest, CopyAndPasteThroughTheSystemClipboard)
{
    setText("caf\xE9 \x80");
    QTest::keyClick(w, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\u00E9 \u20AC"));

    QTest::keyClick(w, Qt::Key_End);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u4E00z") + QChar(u'\0') + QStringLiteral("tail"));
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ed().GetLine(1), "caf\xE9 \x80?z");
}

TEST_F(EditorWidgetTest, WantTabAndWantEnter)
{
    setText("ab");
    QTest::keyClick(w, Qt::Key_Tab);
    EXPECT_EQ(ed().GetLine(1), "\tab");
    EXPECT_TRUE(w->hasFocus());

    // Without WantTab the key moves the focus and leaves the text alone.
    ed().SetWantTab(false);
    QTest::keyClick(w, Qt::Key_Tab);
    EXPECT_EQ(ed().GetLine(1), "\tab");
    EXPECT_TRUE(other->hasFocus());

    // Without WantEnter and with no command bound to plain Enter, the key is left to the window.
    w->setFocus();
    ed().SetWantEnter(false);
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(ed().LineCount(), 1);
    QTest::keyClick(w, Qt::Key_Return, Qt::ControlModifier);  // Ctrl+Enter is a command
    EXPECT_EQ(ed().LineCount(), 2);
}

TEST_F(EditorWidgetTest, BackspaceDoesNotTypeItsCharacter)
{
    setText("abc");
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClick(w, Qt::Key_Backspace);
    EXPECT_EQ(ed().GetLine(1), "ab");
    EXPECT_EQ(ed().TextLength(), 2);
}

TEST_F(EditorWidgetTest, ClickPlacesTheCaretOnTheNearestBoundary)
{
    setText("0123456789\r\nabcdefghij");
    struct Case {
        QPoint pt;
        int line, col;
    };
    const Case cases[] = {
        {{Margin + 3 * Cw + 1, Lh + 3}, 2, 4},           // just right of a boundary
        {{Margin + 3 * Cw + Cw - 2, Lh + 3}, 2, 5},      // nearer the next boundary
        {{Margin + 30 * Cw, 3}, 1, 11},                   // past the line's end
        {{Margin + 2 * Cw, 5 * Lh}, 2, 3},                // below the text: the last line
    };
    for (const Case &c : cases) {
        QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, c.pt);
        EXPECT_EQ(caret(), std::make_pair(c.line, c.col)) << c.pt.x() << "," << c.pt.y();
        EXPECT_FALSE(ed().HasSelection());
    }
}

TEST_F(EditorWidgetTest, DragAndShiftClickSelectTheRightText)
{
    setText("alpha beta\r\ngamma delta\r\nepsilon");
    QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, at(1, 7));
    QTest::mouseMove(vp(), at(2, 3));
    QTest::mouseMove(vp(), at(2, 6));
    QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, at(2, 6));
    EXPECT_EQ(sel(), (Sel{1, 7, 2, 6}));
    EXPECT_EQ(caret(), std::make_pair(2, 6));

    // Dragging back above the start turns the selection around the press point.
    QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, at(2, 3));
    QTest::mouseMove(vp(), at(1, 9));
    QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, at(1, 9));
    EXPECT_EQ(sel(), (Sel{1, 9, 2, 3}));
    EXPECT_EQ(caret(), std::make_pair(1, 9));

    // Shift+click extends from the caret's anchor.
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, at(3, 1));
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::ShiftModifier, at(3, 4));
    EXPECT_EQ(ed().GetSelText(), "eps");
}

TEST_F(EditorWidgetTest, MarginClickSelectsLinesAndDragExtendsThem)
{
    setText("one\r\ntwo\r\nthree\r\nfour");
    const QPoint margin2(4, Lh + 4);
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, margin2);
    EXPECT_EQ(sel(), (Sel{2, 1, 3, 1}));

    QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, margin2);
    QTest::mouseMove(vp(), QPoint(4, 2 * Lh + 4));
    EXPECT_EQ(sel(), (Sel{2, 1, 4, 1}));
    QTest::mouseMove(vp(), QPoint(4, 3 * Lh + 4));  // the last line: up to the end of the text
    EXPECT_EQ(sel(), (Sel{2, 1, 4, 5}));
    QTest::mouseMove(vp(), QPoint(4, 4));  // above the clicked line: the clicked line stays in
    QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(sel(), (Sel{1, 1, 3, 1}));
    EXPECT_EQ(caret(), std::make_pair(1, 1));

    // The margin shows its own cursor.
    QTest::mouseMove(vp(), QPoint(4, 4));
    EXPECT_TRUE(w->InMargin());
    QTest::mouseMove(vp(), at(1, 2));
    EXPECT_FALSE(w->InMargin());
    EXPECT_EQ(vp()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(EditorWidgetTest, MarginClickOnAWrappedLineSelectsThatDisplayLine)
{
    ed().SetWordWrap(true);
    ed().SetWrapColumn(10);
    setText("aaaa bbbb cccc dddd\r\nnext");
    ASSERT_GT(ed().LineCount(), 2);
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(4, Lh + 4));
    EXPECT_EQ(sel(), (Sel{2, 1, 3, 1}));
}

TEST_F(EditorWidgetTest, DoubleClicks)
{
    setText("call foo_bar(x)  end\r\nsecond para");
    struct Case {
        const char *what;
        QPoint pt;
        Qt::KeyboardModifiers mods;
        Sel selected;
    };
    const Case cases[] = {
        {"word and the blanks after it", at(1, 2), Qt::NoModifier, {1, 1, 1, 6}},
        {"a word runs to the next delimiter", at(1, 8), Qt::NoModifier, {1, 6, 1, 13}},
        {"a delimiter alone", at(1, 13), Qt::NoModifier, {1, 13, 1, 14}},
        {"a run of blanks", at(1, 17), Qt::NoModifier, {1, 16, 1, 18}},
        {"the margin takes the paragraph", QPoint(3, 4), Qt::NoModifier, {1, 1, 2, 1}},
    };
    for (const Case &c : cases) {
        QTest::mouseDClick(vp(), Qt::LeftButton, c.mods, c.pt);
        EXPECT_EQ(sel(), c.selected) << c.what;
    }
    // Shift grows the selection to the word double-clicked.
    QTest::mouseDClick(vp(), Qt::LeftButton, Qt::NoModifier, at(1, 2));
    QTest::mouseDClick(vp(), Qt::LeftButton, Qt::ShiftModifier, at(2, 3));
    EXPECT_EQ(sel(), (Sel{1, 1, 2, 8}));  // "second" and its blank
    QTest::mouseDClick(vp(), Qt::LeftButton, Qt::ShiftModifier, QPoint(3, Lh + 4));  // and paragraphs
    EXPECT_EQ(sel(), (Sel{1, 1, 2, 12}));
}

TEST_F(EditorWidgetTest, ThumbAtItsMaximumShowsTheLastPageOfALongText)
{
    for (int i = 1; i <= 100000; ++i)
        ed().AppendParagraph(QByteArray::number(i));
    settle();
    QScrollBar *bar = w->verticalScrollBar();
    EXPECT_LE(bar->maximum(), 32767);
    EXPECT_GT(bar->maximum(), 1);
    const int rows = ed().VisibleRows();
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum());  // a drag to the end
    bar->setSliderDown(false);
    settle();
    EXPECT_EQ(ed().TopLine(), ed().LineCount() - rows + 1);
    EXPECT_EQ(bar->value(), bar->maximum());
    // A line step from there stays within the text; a page up moves a page.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(ed().TopLine(), ed().LineCount() - rows + 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(ed().TopLine(), ed().LineCount() - 2 * rows + 1);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(ed().TopLine(), 1);
}

TEST_F(EditorWidgetTest, LeftColumnStaysRightOnLinesLongerThanTheBarRange)
{
    setText(QByteArray(2000, 'x') + "END");
    QTest::keyClick(w, Qt::Key_End);
    settle();
    const int left = ed().LeftColumn();
    QScrollBar *bar = w->horizontalScrollBar();
    ASSERT_GT(left, bar->maximum());  // the view stands right of what the bar can show
    EXPECT_EQ(bar->value(), bar->maximum());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(ed().LeftColumn(), left + 1);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(ed().LeftColumn(), left - 1);
    // Typing there keeps the caret in view and the text right.
    QTest::keyClicks(w, "!");
    EXPECT_TRUE(ed().GetLine(1).endsWith("END!"));
    EXPECT_TRUE(ed().CaretInView());
}

TEST_F(EditorWidgetTest, ScrollBarsFollowTheTextAfterThePaintNotDuringIt)
{
    QScrollBar *bar = w->verticalScrollBar();
    EXPECT_FALSE(bar->isVisible());
    QByteArray text;
    for (int i = 0; i < 50; ++i)
        text += "line\r\n";
    ed().InsertText(text);
    // Nothing applied yet: the change waits for the queued update.
    w->viewport()->repaint();
    EXPECT_EQ(bar->maximum(), 1);
    settle();
    EXPECT_EQ(bar->maximum(), ed().LineCount() - ed().VisibleRows() + 1);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(EditorWidgetTest, DragBelowTheWindowScrollsByItself)
{
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "row\r\n";
    setText(text);
    QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, at(2, 1));
    QTest::mouseMove(vp(), QPoint(Margin + 4, vp()->height() + 40));
    // The timer keeps scrolling while the mouse is held still outside the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ed().TopLine() > 3; }, 5000));
    QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(Margin + 4, vp()->height() + 40));
    const int top = ed().TopLine();
    QTest::qWait(100);
    EXPECT_EQ(ed().TopLine(), top);  // and stops with the button
    int sl = 0, sc = 0, el = 0, ec = 0;
    ASSERT_TRUE(ed().GetSelection(sl, sc, el, ec));
    EXPECT_EQ(sl, 2);
    EXPECT_GT(el, ed().VisibleRows());
}

TEST_F(EditorWidgetTest, StatusIsReportedAfterTheEventWithTheLatestPosition)
{
    setText("a\tb\r\nxyz");
    std::vector<std::pair<int, int>> reports;
    ed().OnShowStatus = [&](TCustomEditor *, int line, int col) { reports.emplace_back(line, col); };
    QTest::keyClick(w, Qt::Key_Right);
    QTest::keyClick(w, Qt::Key_Right);
    EXPECT_TRUE(reports.empty());
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back(), std::make_pair(1, 9));  // display column, past the TAB
}

TEST_F(EditorWidgetTest, InsertModeIsHandedOverWithTheFocus)
{
    auto *second = new TEditorWidget(window.get());
    window->layout()->addWidget(second);
    second->Editor().SetController(controller.get());
    second->show();
    setText("abc");
    QTest::keyClick(w, Qt::Key_Insert);
    EXPECT_FALSE(ed().InsertMode());
    second->setFocus();
    settle();
    EXPECT_FALSE(controller->InsertMode());
    EXPECT_FALSE(second->Editor().InsertMode());
}

TEST_F(EditorWidgetTest, ActivationClickIsDiscardedWhenTheControllerSaysSo)
{
    setText("abcdef");
    other->setFocus();
    controller->EatActivationClick = true;
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, at(1, 4));
    EXPECT_FALSE(w->hasFocus());
    EXPECT_EQ(caret(), std::make_pair(1, 1));
    controller->EatActivationClick = false;
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, at(1, 4));
    EXPECT_TRUE(w->hasFocus());
    EXPECT_EQ(caret(), std::make_pair(1, 4));
}

TEST_F(EditorWidgetTest, WrapToWindowFollowsTheWidth)
{
    ed().SetWordWrap(true);
    ed().SetWrapToWindow(true);
    settle();
    EXPECT_EQ(ed().VisibleCols(), (vp()->width() - Margin - 5) / Cw);
    EXPECT_EQ(ed().WrapColumn(), ed().VisibleCols() - 2);
}

// --- pixels -------------------------------------------------------------------------------------

class EditorPixels : public EditorWidgetTest {
protected:
    const QColor selBg{0, 0, 160};
    const QColor bg{Qt::white};

    void SetUp() override
    {
        EditorWidgetTest::SetUp();
        ed().SetHighlightColors({QColor(Qt::yellow), selBg});
        ed().SetColor(bg);
    }
    // The colour at the bottom pixel row of a cell, where glyphs do not reach.
    static QColor cell(const QImage &img, int row, int col)
    {
        return img.pixelColor(Margin + (col - 1) * Cw + Cw / 2, row * Lh - 1);
    }
    static int markerPixels(const QImage &img, int row)
    {
        int n = 0;
        for (int y = (row - 1) * Lh; y < row * Lh; ++y)
            for (int x = 0; x < Margin; ++x)
                n += img.pixelColor(x, y) == MarkerGlyphs::FillColor();
        return n;
    }
    QImage grabViewport() { return vp()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(EditorPixels, WrappedTextWithSelectionAndMarkers)
{
    ed().SetWordWrap(true);
    ed().SetWrapColumn(12);
    setText("alpha beta gamma delta\r\nshort\r\nlast line");
    ASSERT_EQ(ed().LineCount(), 4);  // "alpha beta " / "gamma delta" / "short" / "last line"
    ASSERT_EQ(ed().GetLine(2), "gamma delta");
    ed().SetBookmarkAt(2, 4, 1);  // on the last line
    ed().SetBookmarkAt(7, 1, 3);
    ed().SetSelection(1, 7, true, 3, 2);  // "beta " on line 1 through "ga" on line 2
    settle();
    const QImage img = grabViewport();

    // Selected cells use the highlight background; the selection continues past line 1's end.
    EXPECT_EQ(cell(img, 1, 6), bg);
    EXPECT_EQ(cell(img, 1, 7), selBg);
    EXPECT_EQ(cell(img, 1, 30), selBg);
    EXPECT_EQ(cell(img, 2, 2), selBg);
    EXPECT_EQ(cell(img, 2, 3), bg);
    EXPECT_EQ(cell(img, 3, 1), bg);
    // Markers sit in the margin of their rows only.
    EXPECT_GT(markerPixels(img, 1), 20);
    EXPECT_GT(markerPixels(img, 4), 20);
    EXPECT_EQ(markerPixels(img, 2), 0);
    EXPECT_EQ(markerPixels(img, 3), 0);
    EXPECT_EQ(markerPixels(img, 5), 0);
    // The marker on line 4 is glyph 2, not glyph 7's picture.
    const QImage &strip = MarkerGlyphs::MarkersImage();
    const int gy = 3 * Lh + (Lh - MarkerGlyphs::GlyphHeight) / 2;
    for (int y = 0; y < MarkerGlyphs::GlyphHeight; ++y)
        for (int x = 1; x < MarkerGlyphs::GlyphWidth - 1; ++x)
            ASSERT_EQ(img.pixel(1 + x, gy + y), strip.pixel(2 * MarkerGlyphs::GlyphWidth + x, y)) << x << "," << y;
    // Rows past the end of the text are background.
    EXPECT_EQ(cell(img, 7, 1), bg);

    // Without ShowBookmarks the margin is plain.
    ed().SetShowBookmarks(false);
    settle();
    EXPECT_EQ(markerPixels(grabViewport(), 1), 0);
}

TEST_F(EditorPixels, HideSelectionHidesItWithoutFocus)
{
    setText("select me");
    ed().SetSelection(1, 1, true, 7, 1);
    settle();
    EXPECT_EQ(cell(grabViewport(), 1, 2), selBg);

    other->setFocus();
    settle();
    EXPECT_EQ(cell(grabViewport(), 1, 2), bg);
    EXPECT_TRUE(ed().HasSelection());  // hidden, not lost

    ed().SetHideSelection(false);
    settle();
    EXPECT_EQ(cell(grabViewport(), 1, 2), selBg);

    ed().SetHideSelection(true);
    w->setFocus();
    settle();
    EXPECT_EQ(cell(grabViewport(), 1, 2), selBg);
}

TEST_F(EditorPixels, OnDrawLineTakesOverRowsItDraws)
{
    setText("one\r\ntwo");
    std::vector<int> lines;
    ed().OnDrawLine = [&](TCustomEditor *, QPainter *canvas, const QRect &rect, const char *s, int len, int line,
                          int, int count, int, int, int, int, bool &wasDrawn) {
        lines.push_back(line);
        EXPECT_EQ(count, ed().VisibleCols());
        if (line == 2) {
            EXPECT_EQ(QByteArray(s, len), "two");
            canvas->fillRect(rect, Qt::red);
            wasDrawn = true;
        }
    };
    w->viewport()->update();
    settle();
    const QImage img = grabViewport();
    EXPECT_EQ(cell(img, 2, 10), QColor(Qt::red));
    EXPECT_EQ(cell(img, 1, 10), bg);
    EXPECT_NE(std::find(lines.begin(), lines.end(), 1), lines.end());
}

// Down pressed at the window's bottom edge scrolls the view: the pixels the screen holds then are
// the text only, with no caret left behind on the rows it passed, whether a paint came after
// every key or the keys came faster than the paints.
TEST_F(EditorPixels, ScrollingByTheCaretLeavesNoCaretBehind)
{
    struct Case {
        const char *name;
        bool paintEachKey;
    } cases[] = {{"a paint after each key", true}, {"keys faster than the paints", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ed().Clear();
        QByteArray text;
        for (int i = 1; i <= 40; ++i)
            text += "    line " + QByteArray::number(i) + "\r\n";
        setText(text);
        const int rows = ed().VisibleRows();
        ASSERT_GT(rows, 3);
        for (int i = 0; i < rows + 4; ++i) {
            QTest::keyClick(w, Qt::Key_Down);
            if (c.paintEachKey)
                settle();
        }
        settle();
        ASSERT_GT(ed().TopLine(), 2) << "the view did not scroll";
        // What the window shows (the platform's copy of its pixels) against a fresh paint of the
        // view; the caret's own row may differ by its blink.
        const QPoint origin = vp()->mapTo(window.get(), QPoint(0, 0));
        const QImage shown = window->screen()
                                 ->grabWindow(window->winId(), origin.x(), origin.y(), vp()->width(), vp()->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage fresh = grabViewport();
        ASSERT_EQ(shown.size(), fresh.size());
        const int caretRow = caret().first - ed().TopLine();
        for (int row = 0; row < rows; ++row) {
            if (row == caretRow)
                continue;
            int differ = 0;
            for (int y = row * Lh; y < (row + 1) * Lh; ++y)
                for (int x = 0; x < fresh.width(); ++x)
                    differ += shown.pixel(x, y) != fresh.pixel(x, y);
            EXPECT_EQ(differ, 0) << "stale pixels on row " << row;
        }
    }
}

}  // namespace

namespace {

// The rightmost column of the text area in the first row that is not the background, or -1.
int RightmostInk(const QImage &img, int lineHeight, const QColor &bg)
{
    for (int x = img.width() - 1; x >= Margin; --x)
        for (int y = 0; y < lineHeight; ++y)
            if (img.pixelColor(x, y) != bg)
                return x;
    return -1;
}

} // namespace

// The editor lays text out in equal cells. Given a font that is not fixed pitch (a stored choice),
// it draws with the system's fixed-pitch font of that size and styles, so a wide letter stays in
// its cell instead of running over the next; the font it was given stays its font, as stored.
TEST_F(EditorPixels, AProportionalFontGivesWayToTheFixedPitchFontInTheCells)
{
    // scripts/deps.sh installs the DejaVu fonts.
    const struct {
        const char *what;
        QFont font;
    } cases[] = {
        {"a fixed-pitch font", QFont(QStringLiteral("DejaVu Sans Mono"), 14)},
        {"a proportional serif font", QFont(QStringLiteral("DejaVu Serif"), 14)},
        {"a proportional bold font", QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold)},
    };
    w->ClearCellMetrics();
    setText("WWWWWWWW");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFontDatabase::hasFamily(c.font.family())) << c.font.family().toStdString();
        ed().SetFixedFont(c.font);
        settle();
        const int cw = ed().CharWidth();
        const int ink = RightmostInk(grabViewport(), ed().LineHeight(), bg);
        ASSERT_GE(ink, Margin) << "nothing drawn";
        // Eight letters in eight cells; antialiasing may touch one pixel beyond.
        EXPECT_LE(ink, Margin + 8 * cw) << "cell width " << cw;
        EXPECT_EQ(ed().FixedFont(), c.font);
    }
}
