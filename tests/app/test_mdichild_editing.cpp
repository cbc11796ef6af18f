// Editing in a real document window of the main window: keys typed over a selection that reaches
// the end of the text, Delete line as its own undo step, the hourglass of a long re-wrap started
// from the Text menu, the other pane of a split window repainting the lines an Enter moved and
// keeping its top line within the text and in place after a replace in the pane the user clicked
// into, and word wrap switched on bringing a view scrolled to the right back to the start of the lines.
#include "mainwindow_fixture.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "tests/engine/editor_fixture.h"

#include <QAction>
#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QCursor>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class MDIChildEditingTest : public MainWindowTest
{
protected:
    MDIChildEditingTest() { ExpectAllAnswered = false; }

    TMDIChild *newDocument(const std::string &marked)
    {
        form->RunHandler(QStringLiteral("New1Click"));
        TMDIChild *child = form->ActiveChild();
        EXPECT_NE(child, nullptr);
        if (!child)
            return nullptr;
        edtest::Load(child->Editor(), marked);
        child->Editor().SetModified(false);
        child->Editor1->setFocus();
        settle();
        return child;
    }

    void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(target, k, mods);
        settle();
    }

    // A new document of the lines "line 1" to "line <count>", split by Window > Split's key.
    TMDIChild *splitDocumentOfNumberedLines(int count)
    {
        std::string text;
        for (int n = 1; n <= count; ++n)
            text += "line " + std::to_string(n) + "\n";
        TMDIChild *child = newDocument(text);
        if (child)
            key(child->Editor1, Qt::Key_Z, Qt::AltModifier);
        return child;
    }
};

TEST_F(MDIChildEditingTest, KeysOverASelectionToTheEndOfTheText)
{
    TMDIChild *child = newDocument("a1\na2\na3\n|a4\na5\na6\na7\na8\na9\n");
    ASSERT_TRUE(child);
    TEditorWidget *pane = child->Editor1;
    key(pane, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(pane, QStringLiteral("X"));
    settle();
    EXPECT_EQ(edtest::Show(child->Editor()), "a1\na2\na3\nX|");

    key(pane, Qt::Key_Z, Qt::ControlModifier);
    key(pane, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    key(pane, Qt::Key_Delete);
    EXPECT_EQ(edtest::Show(child->Editor()), "a1\na2\na3\n|");

    // Del, then Delete line on the last line: two steps, undone one at a time.
    child->Editor().InsertText("cde");
    child->Editor().SetCaretPosition(4, 1);
    key(pane, Qt::Key_Delete);
    key(pane, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(edtest::Text(child->Editor()), "a1\na2\na3\n");
    key(pane, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edtest::Text(child->Editor()), "a1\na2\na3\nde");
}

TEST_F(MDIChildEditingTest, WordWrapOfALongTextShowsTheHourglass)
{
    std::string text;
    while (text.size() < 20000)
        text += "a line of words that word wrap folds at the wrap column\n";
    TMDIChild *child = newDocument(text);
    ASSERT_TRUE(child);
    // Started again by every load, as New and Open do.
    child->Editor().DeleteAll(true);
    child->Editor().InsertText(QByteArray::fromStdString(text));

    TParaList &list = child->Editor().Paragraphs();
    const auto shown = list.OnLongOperation;
    ASSERT_TRUE(shown);
    std::vector<int> shapes; // the override cursor at each report, -1 for none
    list.OnLongOperation = [&](bool busy) {
        shown(busy);
        const QCursor *c = QGuiApplication::overrideCursor();
        shapes.push_back(c ? int(c->shape()) : -1);
    };
    QAction *wrap = form->Menus.action(QStringLiteral("Wordwrap1"));
    ASSERT_TRUE(wrap);
    const bool before = child->Editor().WordWrap();
    wrap->trigger();
    settle();
    EXPECT_NE(child->Editor().WordWrap(), before);
    EXPECT_EQ(shapes, (std::vector<int>{int(Qt::WaitCursor), -1}));
}

// The parts of a pane the window system is asked to paint again.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QWidget *w) { w->installEventFilter(this); }
    QRegion Painted;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

TEST_F(MDIChildEditingTest, EnterInOnePaneRepaintsTheLinesThatMovedInTheOther)
{
    TMDIChild *child = splitDocumentOfNumberedLines(40);
    ASSERT_TRUE(child && child->SplitEditor);
    TEditorWidget *upper = child->SplitEditor;
    TEditorWidget *lower = child->Editor1;
    upper->setFocus();
    settle();
    child->Split()->SetCaretPosition(3, 5);
    settle();
    ASSERT_GE(lower->Editor().VisibleRows(), 5);
    ASSERT_EQ(lower->Editor().TopLine(), 1);

    PaintedRegion seen(lower->viewport());
    key(upper, Qt::Key_Return);
    ASSERT_EQ(edtest::Text(child->Editor()).substr(0, 28), "line 1\nline 2\nline\n 3\nline 4");

    // Every row of the lower pane from line 3 down shows other text now.
    const int lh = lower->Editor().LineHeight();
    const int rows = lower->Editor().VisibleRows();
    for (int row = 3; row <= rows; ++row) {
        const QPoint inRow(lower->Editor().LeftMargin() + 2, (row - 1) * lh + lh / 2);
        EXPECT_TRUE(seen.Painted.contains(inRow)) << "row " << row;
    }
}

TEST_F(MDIChildEditingTest, WordWrapOnScrollsBothPanesBackToTheStartOfTheLines)
{
    std::string text = "short\n";
    for (int n = 0; n < 60; ++n)
        text += "word ";
    text += "end\n";
    TMDIChild *child = newDocument(text);
    ASSERT_TRUE(child);
    QAction *wrap = form->Menus.action(QStringLiteral("Wordwrap1"));
    ASSERT_TRUE(wrap);
    if (child->Editor().WordWrap())
        wrap->trigger();
    settle();
    ASSERT_FALSE(child->Editor().WordWrap());
    child->Editor().SetWrapColumn(20); // narrower than the window
    key(child->Editor1, Qt::Key_Z, Qt::AltModifier); // Window > Split
    ASSERT_TRUE(child->SplitEditor);

    // Both panes scrolled to the end of the long line.
    for (TEditorWidget *pane : {child->Editor1, child->SplitEditor}) {
        pane->setFocus();
        settle();
        key(pane, Qt::Key_Down);
        key(pane, Qt::Key_End);
        ASSERT_GT(pane->Editor().LeftColumn(), 0);
        ASSERT_LT(pane->Editor().WrapColumn(), pane->Editor().VisibleCols());
    }

    wrap->trigger();
    settle();
    ASSERT_TRUE(child->Editor().WordWrap());
    // Every column fits now, so no bar is left to scroll back with: the view starts at column 1.
    for (TEditorWidget *pane : {child->Editor1, child->SplitEditor}) {
        EXPECT_EQ(pane->Editor().LeftColumn(), 0) << pane->objectName().toStdString();
        EXPECT_EQ(pane->horizontalScrollBar()->maximum(), 0) << pane->objectName().toStdString();
    }
}

TEST_F(MDIChildEditingTest, UpperCaseOfEveryLineInOnePaneKeepsTheOtherShowingLineOne)
{
    TMDIChild *child = newDocument("one\ntwo\nthree");
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->Editor().WordWrap());
    key(child->Editor1, Qt::Key_Z, Qt::AltModifier); // Window > Split
    ASSERT_TRUE(child->SplitEditor);

    // Each pane in turn: the user clicks into it, selects the whole text and presses Alt+U.
    const char *const cases[] = {"ONE\nTWO\nTHREE", "one\ntwo\nthree"};
    int step = 0;
    for (TEditorWidget *pane : {child->Editor1, child->SplitEditor}) {
        TEditorWidget *other = pane == child->Editor1 ? child->SplitEditor : child->Editor1;
        const std::string name = pane->objectName().toStdString();
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
        settle();
        ASSERT_EQ(child->ActiveEditor, pane) << name;
        key(pane, Qt::Key_Home, Qt::ControlModifier);
        key(pane, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(pane->Editor().HasSelection()) << name;
        // Alt+U upper-cases the first time; the second pane's Alt+L brings the text back.
        key(pane, step == 0 ? Qt::Key_U : Qt::Key_L, Qt::AltModifier);
        EXPECT_EQ(edtest::Text(child->Editor()), cases[step]) << name;
        ++step;

        // The whole text still fits the other pane: it shows it from line 1, with no bar to
        // scroll with and none needed.
        ASSERT_GE(other->Editor().VisibleRows(), 3) << name;
        EXPECT_EQ(other->Editor().TopLine(), 1) << name;
        EXPECT_EQ(other->verticalScrollBar()->maximum(), other->verticalScrollBar()->minimum()) << name;
    }
}

TEST_F(MDIChildEditingTest, UpperCaseOfTheFirstLinesOfALongTextLeavesTheOtherPaneWhereItWas)
{
    TMDIChild *child = splitDocumentOfNumberedLines(40);
    ASSERT_TRUE(child && child->SplitEditor);
    TEditorWidget *lower = child->Editor1;
    TEditorWidget *upper = child->SplitEditor;
    ASSERT_EQ(upper->Editor().TopLine(), 1);

    QTest::mouseClick(lower->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    settle();
    key(lower, Qt::Key_Home, Qt::ControlModifier);
    for (int n = 0; n < 3; ++n)
        key(lower, Qt::Key_Down, Qt::ShiftModifier);
    key(lower, Qt::Key_U, Qt::AltModifier);
    ASSERT_EQ(edtest::Text(child->Editor()).substr(0, 28), "LINE 1\nLINE 2\nLINE 3\nline 4\n");

    // The replaced lines start at the upper pane's top line: it still shows them from line 1.
    EXPECT_EQ(upper->Editor().TopLine(), 1);
    EXPECT_EQ(upper->verticalScrollBar()->value(), upper->Editor().VertScrollPos());
}

} // namespace
