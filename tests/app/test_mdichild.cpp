/*
 * Drives TMDIChild document windows through the DocumentsTest fixture, where write() makes a file
 * on disk, Docs->LoadAFile opens it and Children() lists the windows in the order they were
 * opened. The tests cover the split pane, which shares its paragraph list with Editor1, the
 * auto-scroll timer, synchronized scrolling between windows, which list drops a window accepts,
 * the global settings a new window reads, and the status callback. Global switches such as
 * SyncScrollOn and CreateBackup are shared state, so tests that change them set them back.
 * Questions are answered by buttons queued on Script before the call that asks them.
 */
#include "documents_fixture.h"
#include "longload.h"

#include <QSplitter>

namespace {

using MDIChildTest = DocumentsTest;


TEST_F(MDIChildTest, SplitPaneEditsTheSameText)
{
    // The split pane uses the same paragraph object as Editor1, so text typed in either pane shows
    // in both, and Undo through Editor1 reverts an insert made in the split pane.
    Docs->LoadAFile(write("s.txt", "line\r\n"));
    TMDIChild *child = Docs->Children().first();
    child->ToggleSplit();
    ASSERT_TRUE(child->SplitOn);
    ASSERT_NE(child->SplitEditor, nullptr);
    // Index 0 of the splitter puts the new pane above Editor1.
    EXPECT_EQ(child->SplitBar->indexOf(child->SplitEditor), 0); // above Editor1
    EXPECT_EQ(&child->Split()->Paragraphs(), &child->Editor().Paragraphs());

    // Entering the split pane makes it the active one, so Active() returns Split().
    child->EditorEnter(child->SplitEditor);
    EXPECT_EQ(&child->Active(), child->Split());
    child->Active().InsertText("up ");
    EXPECT_EQ(child->Editor().GetLine(1), "up line");
    EXPECT_TRUE(child->Editor().GetModified());
    child->Editor().Undo();
    EXPECT_EQ(child->Split()->GetLine(1), "line");

    // A second toggle removes the split pane, sets the active editor back to Editor1 and leaves
    // the text as it was.
    child->ToggleSplit();
    EXPECT_FALSE(child->SplitOn);
    EXPECT_EQ(child->SplitEditor, nullptr);
    EXPECT_EQ(child->ActiveEditor, child->Editor1);
    EXPECT_EQ(child->Editor().GetLine(1), "line");
}

TEST_F(MDIChildTest, AutoScrollStopsOnTheLastLine)
{
    Docs->LoadAFile(write("a.txt", "1\r\n2\r\n3"));
    TMDIChild *child = Docs->Children().first();
    const int last = child->Editor().LineCount();
    child->Editor().SetCaretPosition(last - 1, 1);
    child->DoAutoScroll();
    EXPECT_TRUE(child->Editor().AutoScrolling);
    EXPECT_TRUE(child->AutoScrollTimer.isActive());
    child->TimerUpdate();
    int column = 0;
    EXPECT_EQ(child->Editor().GetCaretPosition(column), last);
    child->TimerUpdate();
    EXPECT_FALSE(child->Editor().AutoScrolling);
    EXPECT_FALSE(child->AutoScrollTimer.isActive());

    // Started again on the last line it stops at the first tick.
    child->DoAutoScroll();
    child->TimerUpdate();
    EXPECT_FALSE(child->AutoScrollTimer.isActive());
}

TEST_F(MDIChildTest, SyncScrollMovesOtherWindowsAndSkipsShortOnes)
{
    Docs->LoadAFile(write("long.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n"));
    Docs->LoadAFile(write("mid.txt", "a\r\nb\r\nc\r\nd\r\n"));
    Docs->LoadAFile(write("short.txt", "x\r\n"));
    const auto kids = Docs->Children();
    kids[1]->Editor().SetCaretPosition(2, 2);
    kids[2]->Editor().SetCaretPosition(1, 1);
    kids[0]->Editor().SetCaretPosition(4, 1);

    kids[0]->Editor1TopLineChanged();
    EXPECT_EQ(kids[1]->Editor().CaretLine(), 2); // off: nothing moves

    SyncScrollOn = true;
    kids[0]->Editor1TopLineChanged();
    EXPECT_EQ(kids[1]->Editor().CaretLine(), 4);
    EXPECT_EQ(kids[1]->Editor().CaretCol(), 1);
    EXPECT_EQ(kids[2]->Editor().CaretLine(), 1);
    EXPECT_FALSE(SyncScrolling);
    SyncScrollOn = false;
}

// The file is made read-only before loading, and No is queued for the question that load asks.
// Write permission is given back afterwards so the file can be removed.
TEST_F(MDIChildTest, ToolListsDropOnlyOnTheActiveWindow)
{
    Docs->LoadAFile(write("one.txt", "1\r\n"));
    const QString ro = write("ro.txt", "2\r\n");
    QFile::setPermissions(ro, QFile::ReadOwner);
    Script.pushButton(mbNo);
    Docs->LoadAFile(ro);
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner);
    TMDIChild *first = Docs->Children().first();
    TMDIChild *readOnly = Docs->Children().last();
    Docs->BringForward(*readOnly);
    // The inactive window refuses every list, and the active read-only one takes every named list
    // except the clip list and no unknown name.
    EXPECT_FALSE(first->Editor1DragOver(PFListName));
    EXPECT_FALSE(readOnly->Editor1DragOver(PCListName)); // clips go only into editable text
    for (const QString &name : {PFListName, MessageLBName, FTListName})
        EXPECT_TRUE(readOnly->Editor1DragOver(name)) << name.toStdString();
    EXPECT_FALSE(readOnly->Editor1DragOver(QStringLiteral("WMList")));
    Docs->BringForward(*first);
    EXPECT_TRUE(first->Editor1DragOver(PCListName));
    QStringList dropped;
    Docs->Services.ListDropped = [&](const QString &source, TMDIChild &, const QPoint &) { dropped << source; };
    // Only the drop on the now active window reaches ListDropped; the drop on the read-only
    // window, no longer active, is ignored.
    first->Editor1DragDrop(PCListName, {});
    readOnly->Editor1DragDrop(FTListName, {});
    EXPECT_EQ(dropped, QStringList{PCListName});
}

// New1Click reads the global settings when it creates the window; a later change reaches it only
// through ApplySettings.
TEST_F(MDIChildTest, SettingsReachTheWindow)
{
    CreateBackup = true;
    DefUndoBufSize = 1234;
    WordWrap = false;
    TabSize = 4;
    Docs->New1Click();
    TMDIChild *child = Docs->Children().first();
    EXPECT_TRUE(child->Editor().MakeBackup());
    EXPECT_EQ(child->Editor().UndoBufferSize(), 1234);
    EXPECT_FALSE(child->Editor().WordWrap());
    EXPECT_EQ(child->Editor().TabSize(), 4);
    CreateBackup = false;
    child->ApplySettings();
    EXPECT_FALSE(child->Editor().MakeBackup());
}

TEST_F(MDIChildTest, StatusReportsReachTheMainWindow)
{
    int refreshes = 0;
    Docs->Services.UpdateButtons = [&] { ++refreshes; };
    Docs->New1Click();
    // Creating the window may already refresh the buttons, so the count starts after it.
    refreshes = 0;
    Docs->Children().first()->EditorShowStatus();
    EXPECT_EQ(refreshes, 1);
}

// With the load held halfway, No to the close question keeps the window and the load. Yes does not
// destroy the window at once; it goes away only after the load finishes and events are flushed,
// and no third question follows.
TEST_F(MDIChildTest, ClosingWhileLoadingAsksToCancel)
{
    BackgroundOpen = true;
    const QByteArray text = LongLoadingText();
    TLoadGate gate;
    gate.HoldAt(text.size() / 2); // the load stays on until it is cancelled
    Docs->LoadAFile(write("big.txt", text));
    QPointer<TMDIChild> child = Docs->Children().first();
    ASSERT_TRUE(WaitUntilHeld(gate));
    Script.pushButton(mbNo);
    child->close();
    EXPECT_FALSE(child.isNull());
    ASSERT_EQ(Script.asked().size(), 1);
    EXPECT_TRUE(Script.asked().first().Text.contains(" in the background!"));
    ASSERT_TRUE(child->LoadingInBackground()) << "No cancelled the load";
    Script.pushButton(mbYes);
    child->close();
    EXPECT_FALSE(child.isNull()); // the loader's finish step closes it
    ASSERT_TRUE(waitForLoad(child));
    flush();
    EXPECT_TRUE(child.isNull());
    EXPECT_EQ(Script.asked().size(), 2); // no save question for a cancelled load
}

} // namespace
