// The keys pressed in a document window reach the pane that has the caret, split or not: Tab and
// Shift+Tab with the document's tab type, Enter with its auto indent, the menu keys that act on
// the text, and the window switcher's keys, which leave the keyboard where it was. Clicks and
// keys go to the main window as the window system hands them over (the shortcut map first, then
// the focused widget), never straight to a pane. Also while the file still loads in the
// background, where the tab type of the file's history arrives at the load's end.
#include "longload.h"
#include "mainwindow_fixture.h"

#include "engine/loaderthread.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QKeyCombination>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>

namespace {

// The document the keys are tried on: the caret goes to the end of line 3, where "Q", the key and
// "Y" are typed. Line 2 gives smart tabs a word to line up with; line 3's blank, an indent.
const std::string Lines = "abc1\nabc2 xxxxxx yy\n abc3\nabc4\n";

enum class Pane { Unsplit, Upper, Lower };

const char *nameOf(Pane p)
{
    return p == Pane::Unsplit ? "unsplit" : p == Pane::Upper ? "upper" : "lower";
}

struct KeyCase
{
    const char *name;
    QKeyCombination key;
    const char *item;     // a menu item chosen before the keys (a tab type, Auto indent), or none
    std::string expected; // the whole text after
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class SplitPaneKeysTest : public MainWindowTest, public ::testing::WithParamInterface<KeyCase>
{
protected:
    SplitPaneKeysTest() { ExpectAllAnswered = false; }

    // A click into the pane, as the user's: through the main window at the pane's place.
    void clickInto(TEditorWidget *pane)
    {
        const QPoint at = pane->viewport()->mapTo(form.get(), QPoint(pane->viewport()->width() / 2, 5));
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }

    void choose(const char *item)
    {
        form->UpdateButtons(); // the check marks of the document in front
        QAction *a = form->Menus.action(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
        settle();
    }

    static TEditorWidget *paneOf(TMDIChild &child, Pane p)
    {
        return p == Pane::Upper ? child.SplitEditor : child.Editor1;
    }
};

TEST_P(SplitPaneKeysTest, ReachesThePaneWithTheCaret)
{
    const KeyCase &c = GetParam();
    for (const Pane p : {Pane::Unsplit, Pane::Upper, Pane::Lower}) {
        SCOPED_TRACE(nameOf(p));
        TMDIChild *child = newDocument(Lines);
        ASSERT_TRUE(child);
        ASSERT_TRUE(child->Editor().WordWrap()); // as it is by default
        if (p != Pane::Unsplit) {
            press(QKeyCombination(Qt::AltModifier, Qt::Key_Z)); // Window > Split
            ASSERT_TRUE(child->SplitEditor);
        }
        // Chosen once the window is split: the upper pane follows the document's setting.
        if (c.item)
            choose(c.item);
        TEditorWidget *pane = paneOf(*child, p);
        clickInto(pane);
        ASSERT_EQ(QApplication::focusWidget(), pane);
        press(QKeyCombination(Qt::ControlModifier, Qt::Key_Home));
        press(QKeyCombination(Qt::Key_Down));
        press(QKeyCombination(Qt::Key_Down));
        press(QKeyCombination(Qt::Key_End));
        type('Q');
        press(c.key);
        type('Y');
        EXPECT_EQ(edtest::Text(child->Editor()), c.expected);
        EXPECT_EQ(QApplication::focusWidget(), pane) << "the keyboard left the pane";
        EXPECT_EQ(child->ActiveEditor, pane);
        child->Editor().SetModified(false);
        child->close();
        settle();
    }
}

using K = QKeyCombination;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier, Alt = Qt::AltModifier, Shift = Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, SplitPaneKeysTest,
    ::testing::Values(
        // Fixed tabs are the setting's default: blanks to the next stop of 8.
        KeyCase{"TabFixed", K(Qt::Key_Tab), nullptr, "abc1\nabc2 xxxxxx yy\n abc3Q  Y\nabc4\n"},
        KeyCase{"ShiftTabFixed", K(Shift, Qt::Key_Backtab), nullptr, "abc1\nabc2 xxxxxx yy\n abc3Q  Y\nabc4\n"},
        KeyCase{"TabReal", K(Qt::Key_Tab), "Realtabs1", "abc1\nabc2 xxxxxx yy\n abc3Q\tY\nabc4\n"},
        KeyCase{"ShiftTabReal", K(Shift, Qt::Key_Backtab), "Realtabs1", "abc1\nabc2 xxxxxx yy\n abc3Q\tY\nabc4\n"},
        // Smart tabs: up to the start of the line above's next word.
        KeyCase{"TabSmart", K(Qt::Key_Tab), "Smarttabs1", "abc1\nabc2 xxxxxx yy\n abc3Q      Y\nabc4\n"},
        KeyCase{"EnterAutoIndent", K(Qt::Key_Return), "AutoIndent1", "abc1\nabc2 xxxxxx yy\n abc3Q\n Y\nabc4\n"},
        KeyCase{"Enter", K(Qt::Key_Return), nullptr, "abc1\nabc2 xxxxxx yy\n abc3Q\nY\nabc4\n"},
        // The window switcher's keys (taken before the editor, as the system's document-window
        // keys always were) leave the keyboard and the caret in the pane.
        KeyCase{"CtrlTab", K(Ctrl, Qt::Key_Tab), nullptr, "abc1\nabc2 xxxxxx yy\n abc3QY\nabc4\n"},
        KeyCase{"CtrlShiftTab", K(Ctrl | Shift, Qt::Key_Backtab), nullptr, "abc1\nabc2 xxxxxx yy\n abc3QY\nabc4\n"},
        // Menu keys act on the pane the user typed in.
        KeyCase{"InsertLineAfter", K(Alt, Qt::Key_N), nullptr, "abc1\nabc2 xxxxxx yy\n abc3Q\nY\nabc4\n"},
        KeyCase{"InsertLineBefore", K(Ctrl, Qt::Key_I), nullptr, "abc1\nabc2 xxxxxx yy\n\nY abc3Q\nabc4\n"},
        KeyCase{"DeleteLine", K(Ctrl, Qt::Key_Y), nullptr, "abc1\nabc2 xxxxxx yy\nYabc4\n"}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// ---- after another document came in front ------------------------------------------------------

// How the user sends the split document behind another one and brings it back.
enum class Return { CtrlTabTwice, CtrlShiftTabTwice, WindowMenu, CloseTheOneAbove };

struct ReturnCase
{
    const char *name;
    Return how;
    Pane pane;
};

void PrintTo(const ReturnCase &c, std::ostream *os) { *os << c.name; }

// Document windows maximized, where Qt's sub-window hands its keyboard to a child of its own
// choosing when it comes back: the keys typed after the return land at the caret of the pane
// the user left, never at the other pane's.
class SplitPaneReturnTest : public MainWindowTest, public ::testing::WithParamInterface<ReturnCase>
{
protected:
    SplitPaneReturnTest() { ExpectAllAnswered = false; }

    // The Window menu's entry of the document, by its number in the list.
    void fromWindowMenu(char number)
    {
        press(QKeyCombination(Qt::AltModifier, Qt::Key_W));
        QMenu *window = form->Menus.menu(QStringLiteral("Window1"));
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
        type(number);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    }

    // The user's way to the other document (`there`) or back from it.
    void go(bool there)
    {
        switch (GetParam().how) {
        case Return::CtrlTabTwice:
            press(QKeyCombination(Qt::ControlModifier, Qt::Key_Tab));
            break;
        case Return::CtrlShiftTabTwice:
            press(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Backtab));
            break;
        case Return::WindowMenu:
            fromWindowMenu(there ? '2' : '1');
            break;
        case Return::CloseTheOneAbove:
            // There: a new document over both; back: File > Close on it, unchanged.
            press(QKeyCombination(Qt::ControlModifier, there ? Qt::Key_N : Qt::Key_L));
            break;
        }
    }

    void away(TMDIChild *other)
    {
        go(true);
        if (GetParam().how == Return::CloseTheOneAbove) {
            ASSERT_EQ(form->Documents->Children().size(), 3);
            return;
        }
        ASSERT_EQ(form->ActiveChild(), other);
    }

    void back() { go(false); }
};

TEST_P(SplitPaneReturnTest, KeysGoToThePaneThatHadThem)
{
    const ReturnCase &c = GetParam();
    TMDIChild *doc = newDocument("abc1\nabc2\nabc3\nabc4\nabc5\nabc6\nabc7\nabc8\nabc9\nabc10\nabc11\nabc12\n");
    ASSERT_TRUE(doc);
    // Maximized as by a double click on its title; the windows opened after it follow.
    doc->showMaximized();
    settle();
    doc->Editor().SetModified(false);
    // As the user found it: a second document, Ctrl+Tab back, then the split.
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_N));
    TMDIChild *other = form->ActiveChild();
    ASSERT_NE(other, doc);
    ASSERT_TRUE(other->isMaximized());
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_Tab));
    ASSERT_EQ(form->ActiveChild(), doc);
    press(QKeyCombination(Qt::AltModifier, Qt::Key_Z)); // Window > Split
    ASSERT_TRUE(doc->SplitEditor);
    ASSERT_TRUE(doc->isMaximized());

    TEditorWidget *pane = c.pane == Pane::Upper ? doc->SplitEditor : doc->Editor1;
    const QPoint at = pane->viewport()->mapTo(form.get(), QPoint(pane->viewport()->width() / 2, 5));
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), pane);
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_Home));
    for (int i = 0; i < 4; ++i)
        press(QKeyCombination(Qt::Key_Down));
    press(QKeyCombination(Qt::Key_End));
    type('Q');
    away(other);
    back();
    ASSERT_EQ(form->ActiveChild(), doc);
    type('Y');
    EXPECT_EQ(doc->Editor().GetLine(5), QByteArray("abc5QY"));
    EXPECT_EQ(doc->Editor().GetLine(1), QByteArray("abc1"));
    EXPECT_EQ(QApplication::focusWidget(), pane) << "the keyboard left the pane";
    EXPECT_EQ(doc->ActiveEditor, pane);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SplitPaneReturnTest,
    ::testing::Values(ReturnCase{"CtrlTabTwiceUpper", Return::CtrlTabTwice, Pane::Upper},
                      ReturnCase{"CtrlTabTwiceLower", Return::CtrlTabTwice, Pane::Lower},
                      ReturnCase{"CtrlShiftTabTwiceUpper", Return::CtrlShiftTabTwice, Pane::Upper},
                      ReturnCase{"CtrlShiftTabTwiceLower", Return::CtrlShiftTabTwice, Pane::Lower},
                      ReturnCase{"WindowMenuUpper", Return::WindowMenu, Pane::Upper},
                      ReturnCase{"WindowMenuLower", Return::WindowMenu, Pane::Lower},
                      ReturnCase{"CloseTheOneAboveUpper", Return::CloseTheOneAbove, Pane::Upper},
                      ReturnCase{"CloseTheOneAboveLower", Return::CloseTheOneAbove, Pane::Lower}),
    [](const ::testing::TestParamInfo<ReturnCase> &info) { return std::string(info.param.name); });

// ---- while the file loads ---------------------------------------------------------------------------

using SplitPaneKeysLoadingTest = BackgroundOpenTest;

TEST_F(SplitPaneKeysLoadingTest, TabInTheUpperPaneOfALoadingFileStaysThereAndTakesTheFilesTabType)
{
    const QString file = write(QStringLiteral("big.txt"), LongLoadingText(10'000'000));
    // Real tabs for this file, kept in its history line when its window closes.
    ASSERT_TRUE(form->Documents->LoadAFile(file));
    TMDIChild *first = form->ActiveChild();
    ASSERT_TRUE(first && WaitForLoadEnd(first));
    form->UpdateButtons();
    QAction *real = form->Menus.action(QStringLiteral("Realtabs1"));
    ASSERT_TRUE(real);
    real->trigger();
    ASSERT_EQ(first->Editor().TabType(), ttReal);
    first->close();
    settle();
    ASSERT_TRUE(form->Documents->Children().isEmpty());

    // Opened again: the load is held part of the way in while the user splits and types.
    TLoadGate gate;
    gate.HoldAt(1'000'000);
    ASSERT_TRUE(form->Documents->LoadAFile(file));
    TMDIChild *child = form->ActiveChild();
    ASSERT_TRUE(child && child->LoadingInBackground());
    ASSERT_TRUE(WaitUntilHeld(gate));
    QDeadlineTimer deadline(30000);
    while (child->Editor().LineCount() < 100 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(child->LoadingInBackground());
    ASSERT_TRUE(child->Editor().WordWrap());
    child->Editor1->setFocus();
    press(Qt::AltModifier | Qt::Key_Z); // Window > Split
    ASSERT_TRUE(child->SplitEditor);
    TEditorWidget *upper = child->SplitEditor;
    const QPoint at = upper->viewport()->mapTo(form.get(), QPoint(upper->viewport()->width() / 2, 5));
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), upper);
    for (const QKeyCombination k : {QKeyCombination(Qt::Key_Tab), QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab)}) {
        press(k);
        EXPECT_EQ(QApplication::focusWidget(), upper) << "the keyboard left the upper pane";
        EXPECT_EQ(child->ActiveEditor, upper);
    }
    ASSERT_TRUE(child->LoadingInBackground()) << "the load ended before the keys";
    EXPECT_FALSE(child->Editor().GetModified()) << "the text changed while it loaded";

    gate.Release();
    ASSERT_TRUE(WaitForLoadEnd(child));
    settle();
    ASSERT_EQ(child->Editor().TabType(), ttReal); // from the file's history
    ASSERT_EQ(QApplication::focusWidget(), upper);
    press(Qt::ControlModifier | Qt::Key_Home);
    press(Qt::Key_End);
    type('Q');
    press(Qt::Key_Tab);
    type('Y');
    EXPECT_EQ(child->Editor().GetLine(1), QByteArray("a line of text that repeats and repeatsQ\tY"));
    EXPECT_EQ(QApplication::focusWidget(), upper);
}

} // namespace
