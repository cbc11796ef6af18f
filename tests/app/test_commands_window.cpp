// The main window's Edit, Text, Search and Window commands with real document windows: menu
// state that follows the active document without any menu being opened, shortcut keys pressed in
// the editor, the status panels, the pane that last had the focus, and the window arrangements.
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
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// Fixture that drives a real main form through its handlers, menu actions and keys, and calls
// settle after each step so that queued events and menu updates land before the next check.
class CommandsWindowTest : public MainWindowTest
{
protected:
    CommandsWindowTest() { ExpectAllAnswered = false; }

    // An empty clipboard at the start is what keeps Pastetonewwindow1 disabled in the first menu
    // check.
    void BeforeStart() override
    {
        SyncScrollOn = false;
        QGuiApplication::clipboard()->clear();
    }

    // Opens a document through the New handler, optionally loads marked text where | is the caret
    // and [ is the selection anchor, clears the modified flag so that loading is not counted as an
    // edit, and focuses Editor1. It returns null, with a failure recorded, if no child appeared.
    TMDIChild *newDocument(const std::string &marked = {})
    {
        form->RunHandler(QStringLiteral("New1Click"));
        TMDIChild *child = form->ActiveChild();
        EXPECT_NE(child, nullptr);
        if (child && !marked.empty()) {
            edtest::Load(child->Editor(), marked);
            child->Editor().SetModified(false);
        }
        focus(child ? child->Editor1 : nullptr);
        return child;
    }

    // A null pane is ignored. settle lets the focus change reach the form before anything is
    // checked.
    void focus(QWidget *pane)
    {
        if (!pane)
            return;
        pane->setFocus();
        settle();
    }

    // The action is looked up by its object name, so a misspelt or unknown name reads as disabled
    // rather than crashing.
    bool enabled(const char *name) const
    {
        const QAction *a = form->Menus.action(QString::fromLatin1(name));
        return a && a->isEnabled();
    }

    void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(target, k, mods);
        settle();
    }
};

// ---- the menus follow the document at once ----------------------------------------------------

TEST_F(CommandsWindowTest, ItemsFollowTheActiveDocumentWithoutOpeningAMenu)
{
    struct Expect
    {
        const char *item;
        bool on;
    };
    // Each failure is tagged with the step name, so it is clear which document state broke which
    // item.
    auto check = [this](const char *step, std::initializer_list<Expect> items) {
        for (const Expect &e : items)
            EXPECT_EQ(enabled(e.item), e.on) << step << ": " << e.item;
    };

    check("no document", {{"SelectAll1", false}, {"Copy1", false}, {"Pastetonewwindow1", false},
                          {"InsertLineAfter1", false}, {"Tile1", false}, {"Gotoline1", false}});
    // Paste to new window needs only clipboard text, while Paste1 also needs a document to paste
    // into.
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    settle();
    check("clipboard filled", {{"Pastetonewwindow1", true}, {"Paste1", false}});

    TMDIChild *first = newDocument();
    // An empty document already enables Copy1 and the edit items, but Select All and Go to line
    // wait for text.
    check("empty document", {{"SelectAll1", false}, {"Copy1", true}, {"Paste1", true},
                             {"InsertLineAfter1", true}, {"Undo1", false}, {"Gotoline1", false},
                             {"Tile1", true}});

    QTest::keyClicks(first->Editor1, QStringLiteral("abc"));
    settle();
    check("typed", {{"SelectAll1", true}, {"Undo1", true}, {"Undo2", true}, {"Gotoline1", true},
                    {"Cut1", false}});

    // Shift+Left selects the one character before the caret, which is what enables Cut.
    key(first->Editor1, Qt::Key_Left, Qt::ShiftModifier);
    check("selected", {{"Cut1", true}, {"Cutappend1", true}});

    TMDIChild *second = newDocument();
    check("second, empty", {{"SelectAll1", false}, {"Undo1", false}, {"Cut1", false}});

    // Switching documents must restore the first document's item states without any menu being
    // opened.
    form->MDIArea->setActiveSubWindow(first);
    settle();
    check("first again", {{"SelectAll1", true}, {"Undo1", true}, {"Cut1", true}});

    // UpdateButtons is called explicitly because setting ReadOnlyFile alone triggers no refresh.
    // Reading and navigating items stay on, editing items go off, and the flag is restored
    // afterwards.
    first->Editor().ReadOnlyFile = true;
    form->UpdateButtons();
    check("read-only view", {{"Copy1", true}, {"Gotoline1", true}, {"Cut1", false}, {"Paste1", false},
                             {"Deleteline1", false}, {"InsertLineAfter1", false}});
    first->Editor().ReadOnlyFile = false;
    (void)second;
}

// Items whose command is not bound stay disabled whatever the document allows.
TEST_F(CommandsWindowTest, ItemsWithoutTheirCommandStayDisabled)
{
    newDocument("one two\nthr|ee");
    key(form->ActiveChild()->Editor1, Qt::Key_Left, Qt::ShiftModifier);
    for (const char *item : {"SelectAll1", "Print1", "Printpreview2", "Cut1", "Copyappend1", "RepeatLine1",
                             "Gotoline1", "Split1", "Cascade1", "Wordwrap1", "TabSize1", "WindowManager1", "Spell"})
        EXPECT_TRUE(enabled(item)) << item;

    // Every item has its command by now, so a window is made with the document commands only.
    for (TMDIChild *child : form->Documents->Children())
        child->Editor().SetModified(false);
    // Because every modified flag is cleared, Close all can finish without a save question.
    form->Documents->Closeall1Click();
    settle();
    // The form is replaced by one with only the document commands installed; it is shown,
    // activated and awaited, so that keys reach its editor.
    form = std::make_unique<TMainForm>();
    form->InstallDocuments();
    form->resize(800, 600);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    newDocument("one two\nthr|ee");
    key(form->ActiveChild()->Editor1, Qt::Key_Left, Qt::ShiftModifier);
    // Even with text and a selection, these items stay off on the replacement form.
    for (const char *item : {"Spell", "SelectAll1", "Cut1", "Gotoline1", "Print1"})
        EXPECT_FALSE(enabled(item)) << item;
}

// ---- keys pressed in the editor ---------------------------------------------------------------

struct KeyCase
{
    const char *name;
    const char *before;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char *after;
};
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

// Key cases reuse the window fixture, so each case starts from a fresh document holding its before
// text.
class CommandKeys : public CommandsWindowTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(CommandKeys, ActOnTheFocusedPane)
{
    const KeyCase &c = GetParam();
    TMDIChild *child = newDocument(c.before);
    ASSERT_TRUE(child);
    child->Editor().SetModified(false);
    settle();
    key(child->Editor1, c.key, c.mods);
    EXPECT_EQ(edtest::Show(child->Editor()), c.after);
}

// Shorthands for the modifier combinations used in the key table and the undo test.
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Alt = Qt::AltModifier;
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers AltShift = Qt::AltModifier | Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandKeys,
    testing::Values(
        KeyCase{"InsertLineAfterAltN", "ab|c\nde", Qt::Key_N, Alt, "abc\n|\nde"},
        KeyCase{"InsertLineBeforeCtrlI", "x\nab|c", Qt::Key_I, Ctrl, "x\n\n|abc"},
        KeyCase{"DeleteLineCtrlY", "one\ntw|o\nthree", Qt::Key_Y, Ctrl, "one\n|three"},
        KeyCase{"DeleteToEolCtrlE", "ab|cd\ne", Qt::Key_E, Ctrl, "ab|\ne"},
        KeyCase{"DeleteToBolCtrlShiftB", "ab|cd\ne", Qt::Key_B, CtrlShift, "|cd\ne"},
        KeyCase{"RepeatLineCtrlShiftR", "ab|c\nd", Qt::Key_R, CtrlShift, "abc\nabc|\nd"},
        KeyCase{"SelectAllCtrlA", "ab|c\nd", Qt::Key_A, Ctrl, "[abc\nd|"},
        // Center's enabled item wins the key the editor's table gives to delete-to-start.
        KeyCase{"CtrlBCentresTheLine", "ab|cd", Qt::Key_B, Ctrl,
                "|                                      abcd"},
        KeyCase{"AltUUpperCasesTheSelection", "a[bc|d", Qt::Key_U, Alt, "aBC|d"}));

// Ctrl+Y deletes the only line. Alt+Backspace and Alt+Shift+Backspace undo and redo through the
// hidden Undo2 and Redo2 items, then Ctrl+Z and Ctrl+Shift+Z do the same through the visible ones.
TEST_F(CommandsWindowTest, UndoKeysOfTheHiddenTwinsWork)
{
    TMDIChild *child = newDocument("ab|c");
    key(child->Editor1, Qt::Key_Y, Ctrl);
    EXPECT_EQ(edtest::Text(child->Editor()), "");
    ASSERT_TRUE(enabled("Undo2"));
    key(child->Editor1, Qt::Key_Backspace, Alt);
    EXPECT_EQ(edtest::Text(child->Editor()), "abc");
    ASSERT_TRUE(enabled("Redo2"));
    key(child->Editor1, Qt::Key_Backspace, AltShift);
    EXPECT_EQ(edtest::Text(child->Editor()), "");
    key(child->Editor1, Qt::Key_Z, Ctrl);
    EXPECT_EQ(edtest::Text(child->Editor()), "abc");
    key(child->Editor1, Qt::Key_Z, CtrlShift);
    EXPECT_EQ(edtest::Text(child->Editor()), "");
}

// With the window split, the commands act on the pane that last had the focus.
TEST_F(CommandsWindowTest, CommandsActOnThePaneThatLastHadTheFocus)
{
    TMDIChild *child = newDocument("one\ntwo\nthr|ee");
    key(child->Editor1, Qt::Key_Z, Alt); // Split
    ASSERT_TRUE(child->SplitOn);
    ASSERT_TRUE(child->SplitEditor);
    focus(child->SplitEditor);
    // Focusing the split pane is what makes it ActiveEditor, the pane that later commands address.
    ASSERT_EQ(child->ActiveEditor, child->SplitEditor);
    child->Split()->SetCaretPosition(1, 2);

    // Queues the answer that the Go to line prompt will read.
    prompts.pushInput(QStringLiteral("2"));
    key(child->SplitEditor, Qt::Key_G, Ctrl); // Go to line
    int column = 0;
    EXPECT_EQ(child->Split()->GetCaretPosition(column), 2);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(child->Editor().GetCaretPosition(column), 3) << "the lower pane stays";

    key(child->SplitEditor, Qt::Key_N, Alt); // Insert line after, in the upper pane
    EXPECT_EQ(edtest::Text(child->Editor()), "one\ntwo\n\nthree");
    EXPECT_EQ(child->Split()->GetCaretPosition(column), 3);

    // Mouse focus back to the lower pane: its status shows.
    focus(child->Editor1);
    EXPECT_EQ(form->Panel2->text(), "4:4");
}

// ---- status panels ----------------------------------------------------------------------------

TEST_F(CommandsWindowTest, StatusPanelsShowTheActivePane)
{
    // With no document open, every status panel is blank.
    for (QLabel *p : {form->Panel2, form->Panel3, form->Panel4, form->Panel5, form->Panel6, form->Panel7})
        EXPECT_TRUE(p->text().isEmpty()) << p->objectName().toStdString();

    TMDIChild *child = newDocument();
    QTest::keyClicks(child->Editor1, QStringLiteral("ab"));
    key(child->Editor1, Qt::Key_Return, Ctrl);
    QTest::keyClicks(child->Editor1, QStringLiteral("c"));
    settle();
    EXPECT_EQ(form->Panel2->text(), "2:2");
    EXPECT_EQ(form->Panel3->text(), "Modified");
    EXPECT_EQ(form->Panel4->text(), "Total: 2");
    EXPECT_EQ(form->Panel5->text(), "Top Line: 1");
    EXPECT_EQ(form->Panel6->text(), "Bytes: 5");
    EXPECT_EQ(form->Panel7->text(), "Insert");

    // Double-clicking the insert panel toggles overwrite in the active pane and updates its text.
    QTest::mouseDClick(form->Panel7, Qt::LeftButton);
    settle();
    EXPECT_EQ(form->Panel7->text(), "Overwrite");
    EXPECT_FALSE(child->Active().InsertMode());

    // Double-clicking the position panel asks exactly one Go to Line question; answering 1 moves
    // the caret to 1:1.
    prompts.pushInput(QStringLiteral("1"));
    QTest::mouseDClick(form->Panel2, Qt::LeftButton);
    settle();
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].Caption, "Go to Line Number");
    EXPECT_EQ(form->Panel2->text(), "1:1");
}

// ---- text settings ----------------------------------------------------------------------------

TEST_F(CommandsWindowTest, TabSizeTakesOnlyWhatTheEditorAccepts)
{
    // With no document open, the answer goes to DefaultTabSize; the prompt offered 8 as its
    // starting value.
    prompts.pushInput(QStringLiteral("5"));
    form->RunHandler(QStringLiteral("TabSize1Click"));
    EXPECT_EQ(form->DefaultTabSize, 5);
    EXPECT_EQ(prompts.asked().last().Value, "8");

    TMDIChild *child = newDocument("a|");
    EXPECT_EQ(child->Editor().TabSize(), TabSize) << "new documents take the setting";
    // Zero, 256, non-numbers and negatives are refused, and the document's tab size stays as it
    // was.
    for (const char *refused : {"0", "256", "x", "-3"}) {
        prompts.pushInput(QString::fromLatin1(refused));
        form->RunHandler(QStringLiteral("TabSize1Click"));
        EXPECT_EQ(child->Editor().TabSize(), TabSize) << refused;
    }
    prompts.pushInput(QStringLiteral("3"));
    form->RunHandler(QStringLiteral("TabSize1Click"));
    // With a document open, an accepted size changes only that document; DefaultTabSize stays 5.
    EXPECT_EQ(child->Editor().TabSize(), 3);
    EXPECT_EQ(form->DefaultTabSize, 5);

    // Wrap at column is enabled only while word wrap is on, so wrap is set first and the buttons
    // are refreshed.
    child->Editor().SetWordWrap(true);
    form->UpdateButtons();
    ASSERT_TRUE(enabled("WrapAtColumn1"));
    const int column = child->Editor().WrapColumn();
    // Zero, non-numbers and 40000 are refused; the wrap column keeps its value.
    for (const char *refused : {"0", "x", "40000"}) {
        prompts.pushInput(QString::fromLatin1(refused));
        form->RunHandler(QStringLiteral("WrapatColumn1Click"));
        EXPECT_EQ(child->Editor().WrapColumn(), column) << refused;
    }
    prompts.pushInput(QStringLiteral("12"));
    form->RunHandler(QStringLiteral("WrapatColumn1Click"));
    EXPECT_EQ(child->Editor().WrapColumn(), 12);
}

TEST_F(CommandsWindowTest, TabTypeAndWordWrapItemsSetEditor1)
{
    TMDIChild *child = newDocument("a|");
    // The two tab types behave as a pair: choosing fixed checks Fixedtabs1.
    form->Menus.action(QStringLiteral("Smarttabs1"))->trigger();
    EXPECT_EQ(child->Editor().TabType(), ttSmart);
    form->Menus.action(QStringLiteral("Fixedtabs1"))->trigger();
    EXPECT_EQ(child->Editor().TabType(), ttFixed);
    EXPECT_TRUE(form->Menus.action(QStringLiteral("Fixedtabs1"))->isChecked());

    const bool wrap = child->Editor().WordWrap();
    // The toggle flips whatever wrap state the editor had, so the test holds whatever the starting
    // setting is, and the check mark follows it.
    form->Menus.action(QStringLiteral("Wordwrap1"))->trigger();
    EXPECT_EQ(child->Editor().WordWrap(), !wrap);
    EXPECT_EQ(form->Menus.action(QStringLiteral("Wordwrap1"))->isChecked(), !wrap);
    EXPECT_TRUE(sounds.contains(220));
}

// ---- copy and paste to new windows -------------------------------------------------------------

TEST_F(CommandsWindowTest, CopyAndPasteToNewWindows)
{
    TMDIChild *source = newDocument("a[bc|d");
    // The selection bc moves into a new window with the caret at its end and is also placed on the
    // clipboard.
    form->RunHandler(QStringLiteral("CopyToNewWindow1Click"));
    TMDIChild *made = form->ActiveChild();
    ASSERT_NE(made, source);
    EXPECT_EQ(edtest::Show(made->Editor()), "bc|");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "bc");
    EXPECT_TRUE(sounds.contains(160));

    // The copy is modified, so an answer of No is queued for its save question; the test calls
    // Close all twice, settling after each, before it asserts that no child remains.
    form->Documents->Closeall1Click();
    prompts.pushButton(mbNo); // the copy's save question
    settle();
    form->Documents->Closeall1Click();
    settle();
    ASSERT_EQ(form->ActiveChild(), nullptr);
    // Fresh prompts, so that no leftover answer or record carries into the paste half.
    prompts = TScriptedPrompts();

    // With no document open, clipboard text alone enables Paste to new window, which opens a
    // window holding that text.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    settle();
    ASSERT_TRUE(enabled("Pastetonewwindow1"));
    form->Menus.action(QStringLiteral("Pastetonewwindow1"))->trigger();
    settle();
    ASSERT_NE(form->ActiveChild(), nullptr);
    EXPECT_EQ(edtest::Text(form->ActiveChild()->Editor()), "pasted");
}

// ---- window arrangements ----------------------------------------------------------------------

TEST_F(CommandsWindowTest, TileAndCascadeGeometry)
{
    // Large enough that no tile is below a sub-window's smallest size.
    form->resize(1400, 1000);
    settle();
    // The third new document is the active one when the arrangements begin.
    for (int i = 0; i < 3; ++i)
        newDocument();
    QMdiSubWindow *active = form->MDIArea->activeSubWindow();

    // The activation history is reversed so the most recently active window comes first, matching
    // the order in which the expected rectangles are listed.
    auto order = [this] {
        QList<QMdiSubWindow *> w = form->MDIArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        std::reverse(w.begin(), w.end());
        return w;
    };

    enum class Kind { Horizontal, Vertical, Cascade };
    struct ArrangeCase
    {
        const char *key;
        Kind kind;
        int sound;
    };
    // The cascade step is the title bar height plus the frame width taken from the active
    // sub-window's style, so the expected geometry holds under any style.
    const int step = active->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, active)
                     + active->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, active);
    for (const ArrangeCase &c : {ArrangeCase{"Shift+Alt+H", Kind::Horizontal, 120},
                                 ArrangeCase{"Shift+Alt+V", Kind::Vertical, 120},
                                 ArrangeCase{"Ctrl+Shift+D", Kind::Cascade, 130}}) {
        sounds.clear();
        // Sub-window geometry is in the MDI area's own coordinates, so the expected area starts at
        // 0,0 with the contents size.
        const QRect area(QPoint(0, 0), form->MDIArea->contentsRect().size());
        // The key sequences are sent to the editor, so they reach the commands as shortcuts.
        QTest::keySequence(form->ActiveChild()->Editor1, QKeySequence(QString::fromLatin1(c.key)));
        settle();
        QList<QRect> rects;
        if (c.kind == Kind::Cascade) {
            rects = CascadeRects(area, 3, step);
            std::reverse(rects.begin(), rects.end()); // the active one is in front, last
        } else {
            rects = TileRects(area, 3, c.kind == Kind::Horizontal ? TTileMode::Horizontal : TTileMode::Vertical);
        }
        const QList<QMdiSubWindow *> windows = order();
        ASSERT_EQ(windows.size(), 3);
        EXPECT_EQ(windows.first(), active) << c.key;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(windows[i]->geometry(), rects[i]) << c.key << " window " << i;
        // Each arrangement plays exactly one sound: 120 for either tiling and 130 for the cascade.
        EXPECT_EQ(sounds, QList<int>{c.sound}) << c.key;
    }
    // TileMode keeps the last tiling direction; the cascade that followed did not reset it.
    EXPECT_EQ(form->TileMode, TTileMode::Vertical);

    form->RunHandler(QStringLiteral("MinimizeAll1Click"));
    settle();
    for (QMdiSubWindow *w : form->MDIArea->subWindowList())
        EXPECT_TRUE(w->isMinimized());
    form->RunHandler(QStringLiteral("ArrangeIcons1Click"));
    settle();
    // QRect::bottom is top plus height minus 1, hence the minus 1 when every icon sits on the
    // area's last row.
    const int bottom = form->MDIArea->contentsRect().height() - 1;
    for (QMdiSubWindow *w : form->MDIArea->subWindowList())
        EXPECT_EQ(w->geometry().bottom(), bottom) << "one row along the bottom";
}

// In builder mode the line commands leave the text untouched, but the tab size prompt is still
// applied; the flag is cleared before the test ends.
TEST_F(CommandsWindowTest, BuilderModeStopsDocumentCommandsButNotTabSettings)
{
    TMDIChild *child = newDocument("ab|c");
    form->ToolbarBuilderMode = true;
    form->RunHandler(QStringLiteral("Deleteline1Click"));
    form->RunHandler(QStringLiteral("InsertLineAfter1Click"));
    EXPECT_EQ(edtest::Text(child->Editor()), "abc");
    prompts.pushInput(QStringLiteral("4"));
    form->RunHandler(QStringLiteral("TabSize1Click"));
    EXPECT_EQ(child->Editor().TabSize(), 4);
    form->ToolbarBuilderMode = false;
}

} // namespace
