// Per-file state through the document windows: closing records the file's line in the
// configuration's history file, opening applies it; the notice for a file changed since.
#include "documents_fixture.h"

#include "tools/filestate.h"
#include "mainwin/modwarn.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// History points at the same file the document windows use, found from ConfigDir and ConfigName,
// so the tests read what closing a window wrote.
class FileStateWindowsTest : public DocumentsTest
{
protected:
    TFileHistory History{TFileHistory::FileNameFor(ConfigDir, ConfigName)};

    QList<TFileHistoryLine> lines() const
    {
        QList<TFileHistoryLine> all;
        // A failed load marks the test as failed but still returns whatever lines were read.
        EXPECT_TRUE(History.Load(all));
        return all;
    }

    TMDIChild *open(const QString &p)
    {
        Docs->LoadAFile(p);
        // open returns the first window showing the path, or nullptr when loading made none.
        return Docs->FindChildren(p).isEmpty() ? nullptr : Docs->FindChildren(p).first();
    }

    void close(TMDIChild *child)
    {
        child->close();
        flush();
    }

    // Answers the changed-file notice, ticking its box when asked to.
    void answerNotice(bool skip, QString *label)
    {
        Script.pushModal([skip, label](QDialog &d) {
            auto &dlg = static_cast<TModDlg &>(d);
            *label = dlg.Label1->text();
            dlg.SkipMsg->setChecked(skip);
            dlg.OKBtn->click();
        });
    }
};

TEST_F(FileStateWindowsTest, ReopeningAFileRestoresWhatItsWindowHadAtClosing)
{
    const QString p = write("Report.txt", "one\r\ntwo\r\nthree\r\nfour\r\n");
    TMDIChild *child = open(p);
    ASSERT_TRUE(child);
    TTextFileEditor &e = child->Editor();
    e.SetTabType(ttFixed);
    e.SetTabSize(3);
    e.SetAutoIndent(true);
    e.SetBookmarkAt(5, 3, 2);
    e.SetCaretPosition(4, 3);
    child->DocumentFont.Name = "Courier New";
    child->DocumentFont.Color = TColor(0x000080);
    child->DocumentFont.Size = 13;
    child->DocumentFont.Italic = true;
    const TFont chosen = child->DocumentFont;
    close(child);

    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].FName, p);
    EXPECT_EQ(lines()[0].FileType, "DOS");

    child = open(p);
    ASSERT_TRUE(child);
    EXPECT_TRUE(Script.asked().isEmpty());
    EXPECT_EQ(child->Editor().TabType(), ttFixed);
    EXPECT_EQ(child->Editor().TabSize(), 3);
    EXPECT_TRUE(child->Editor().AutoIndent());
    int col = 0;
    EXPECT_EQ(child->Editor().GetBookmark(5, col), 3);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(child->Editor().GetCaretPosition(col), 4);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(child->DocumentFont, chosen);
    // The restored colour reaches the editor widget as well as DocumentFont.
    EXPECT_EQ(child->Editor1->FontColor(), ColorToQColor(chosen.Color));

    // Closing again leaves one line for the file, at the end.
    const QString other = write("other.txt", "x\r\n");
    close(open(other));
    close(child);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[1].FName, p);
}

TEST_F(FileStateWindowsTest, AChangedFileShowsTheNoticeUntilItIsSkipped)
{
    const QString p = write("notes.txt", "alpha\r\nbeta\r\n");
    TMDIChild *child = open(p);
    ASSERT_TRUE(child);
    child->Editor().SetTabSize(6);
    child->Editor().SetBookmarkAt(1, 2, 2);
    child->Editor().SetCaretPosition(2, 3);
    close(child);

    // Changed elsewhere: the notice names the file, markers and caret stay where the load put them.
    write("notes.txt", "alpha\r\nbeta\r\ngamma\r\n");
    QString label;
    answerNotice(false, &label);
    child = open(p);
    ASSERT_TRUE(child);
    EXPECT_EQ(Script.pending(), 0);
    // The label shows the bare file name, without its folder.
    EXPECT_EQ(label, "notes.txt");
    EXPECT_EQ(child->Editor().TabSize(), 6);
    EXPECT_FALSE(child->Editor().BookmarkIsSet(1));
    int col = 0;
    EXPECT_EQ(child->Editor().GetCaretPosition(col), 1);
    close(child);

    // Changed again: shown once more, this time ticked ...
    write("notes.txt", "alpha\r\n");
    answerNotice(true, &label);
    close(open(p));
    EXPECT_EQ(Script.pending(), 0);

    // ... and not shown again in this run.
    write("notes.txt", "a\r\n");
    // The prompt count is taken before opening. An unchanged count afterwards shows the ticked box
    // kept the notice away for this run, while the tab size is still restored.
    const int asked = int(Script.asked().size());
    child = open(p);
    ASSERT_TRUE(child);
    EXPECT_EQ(Script.asked().size(), asked);
    EXPECT_EQ(child->Editor().TabSize(), 6);
    EXPECT_TRUE(Script.errors().isEmpty());
}

TEST_F(FileStateWindowsTest, WindowsWithoutAFileOfTheirOwnWriteNoLine)
{
    // A clip in the clips folder, a temporary file and an untitled window each close without
    // writing a history line.
    QDir().mkpath(ConfigDir + "/clips");
    const QString clip = write("home/ZORVEK/clips/clip1.txt", "clip\r\n");
    close(open(clip));
    const QString view = NewTempFileName();
    {
        QFile f(view);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("view\r\n");
    }
    close(open(view));
    Docs->New1Click();
    TMDIChild *untitled = Docs->Children().last();
    close(untitled);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(Script.errors().isEmpty());
}

} // namespace
