/*
 * Drives the document commands of Docs, the object the DocumentsTest fixture provides, and checks
 * what lands on disk, in window titles and in the fixture's records. Covered here are untitled
 * numbering, the save question on close, export as Unix text, binary views, save all, rename and
 * delete. Each prompt the code will raise gets its answer queued in Script first, in the order the
 * prompts come: pushButton for a message, pushFiles for a file dialog (an empty list is Cancel)
 * and pushInput for a typed name. Script.asked() then lists the prompts that were raised. Every
 * close() is followed by flush() before its effects are checked.
 */
#include "documents_fixture.h"

#include "common/unprivileged.h"

#include <QDirIterator>
#include <QFileInfo>

#include <stdexcept>

namespace {

TEST_F(DocumentsTest, UntitledNumbersAcrossNewSaveAndClose)
{
    // The first three new windows take the numbers 1, 2 and 3 in order.
    Docs->New1Click();
    Docs->New1Click();
    Docs->New1Click();
    EXPECT_EQ(titles(), (QStringList{"noname1", "noname2", "noname3"}));

    // Closing an untitled window frees its number.
    Docs->Children()[1]->close();
    // The close is flushed before the next New, so that number 2 is already free when the new
    // window asks for one.
    flush();
    // New takes the lowest free number, so this window is noname2 again and not noname4.
    Docs->New1Click();
    EXPECT_EQ(titles().last(), "noname2");

    // Saving under a name frees it too; the proposal is the default mask.
    TMDIChild *first = Docs->Children().first();
    // type() puts the text into the editor and marks it modified.
    type(first, "hello");
    const QString saved = path("hello.txt");
    Script.pushFiles({saved});
    // Save1Click acts on the window in front, so the first window is brought forward before it.
    Docs->BringForward(*first);
    Docs->Save1Click();
    // This is an ASSERT, so the File fields below are only read when the last prompt really was a
    // save dialog.
    ASSERT_EQ(Script.asked().last().Kind, TPromptKind::SaveFile);
    EXPECT_EQ(Script.asked().last().File.FileName, "*.txt");
    EXPECT_EQ(Script.asked().last().File.DefaultExt, "txt");
    // The untitled text is written with a CRLF line end.
    EXPECT_EQ(read(saved), "hello\r\n");
    // A window with a file name holds number 0.
    EXPECT_EQ(first->NonameNumber, 0);
    Docs->New1Click();
    // Number 1 was freed by the save, while 2 and 3 are still held by open windows, so the lowest
    // free number is 1.
    EXPECT_EQ(titles().last(), "noname1");
    EXPECT_TRUE(Script.errors().isEmpty()) << Script.errors().join('\n').toStdString();
}

TEST_F(DocumentsTest, TheLastSharedNumberIsFreedOnlyWithItsLastWindow)
{
    // After 256 new windows the last one is titled noname1, sharing number 1 with the first
    // window.
    for (int i = 1; i <= 256; ++i)
        Docs->New1Click();
    EXPECT_EQ(titles().last(), "noname1");
    Docs->Children().last()->close();
    flush();
    EXPECT_TRUE(Numbers.test(1)); // window 1 is still open
    Docs->Children().first()->close();
    flush();
    // The number is only cleared in Numbers once the second holder of 1 has closed as well.
    EXPECT_FALSE(Numbers.test(1));
}

// ---- the close question -----------------------------------------------------------------------------

struct CloseCase
{
    const char *name;
    bool untitled;
    // These answers are queued for the save question, in order.
    QList<TMsgDlgBtn> buttons;
    bool saveAsAnswered; // an untitled window's Save As: a name (true) or Cancel (false)
    // Expected: whether the window is gone once the close has been flushed.
    bool closes;
    // Expected: whether the new text reaches the file, which is the named file or, for an untitled
    // window, target.
    bool written;
};

// Runs SaveQuestion once for each CloseCase given in INSTANTIATE_TEST_SUITE_P below.
class CloseTable : public DocumentsTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(CloseTable, SaveQuestion)
{
    const CloseCase &c = GetParam();
    // The named case loads doc.txt holding "old". The untitled case saves to target.txt only when
    // Save As gets a name.
    const QString p = write("doc.txt", "old\r\n");
    const QString target = path("target.txt");
    if (c.untitled)
        Docs->New1Click();
    else
        Docs->LoadAFile(p);
    QPointer<TMDIChild> child = Docs->Children().first();
    type(child, "new ");
    for (TMsgDlgBtn b : c.buttons)
        Script.pushButton(b);
    // Only an untitled window answered Yes opens a Save As dialog. An empty file list answers it
    // with Cancel.
    if (c.untitled && c.buttons.first() == mbYes)
        Script.pushFiles(c.saveAsAnswered ? QStringList{target} : QStringList{});
    int histories = 0;
    // Counts each call of SaveAttributes, which the checks below treat as one history line
    // written.
    Docs->Services.SaveAttributes = [&](TMDIChild &) { ++histories; };

    child->close();
    flush();
    // The QPointer becomes null once the window is deleted, so this tells whether the close went
    // through.
    EXPECT_EQ(child.isNull(), c.closes);
    if (!child.isNull()) {
        EXPECT_TRUE(child->Editor().GetModified()); // the text is all still there
    }
    const QString file = c.untitled ? target : p;
    if (c.written)
        EXPECT_TRUE(read(file).startsWith(c.untitled ? "new " : "new old")) << read(file).toStdString();
    else if (c.untitled)
        EXPECT_FALSE(QFileInfo::exists(target));
    else
        EXPECT_EQ(read(p), "old\r\n");
    // The history line is written for every named file that really closes, answer No included
    // (an untitled text saved from the question has a name by then).
    EXPECT_EQ(histories, (c.closes && (!c.untitled || c.written)) ? 1 : 0);
    ASSERT_FALSE(Script.asked().isEmpty());
    // The first prompt in every case is the save question, whatever the answer given to it.
    EXPECT_TRUE(Script.asked().first().Text.endsWith(" has changed, do you wish to save?"));
    EXPECT_TRUE(Script.errors().isEmpty()) << Script.errors().join('\n').toStdString();
}

// The lambda turns each case's name into the test's name, for example
// CloseTable.SaveQuestion/Cases.Yes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseTable,
    ::testing::Values(CloseCase{"Yes", false, {mbYes}, false, true, true},
                      CloseCase{"No", false, {mbNo}, false, true, false},
                      CloseCase{"Cancel", false, {mbCancel}, false, false, false},
                      CloseCase{"UntitledYesSaveAs", true, {mbYes}, true, true, true},
                      CloseCase{"UntitledYesSaveAsCancelled", true, {mbYes}, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// An exception thrown while the history line is written is shown as a message, and the window
// still closes.
TEST_F(DocumentsTest, HistoryErrorNeverBlocksClosing)
{
    const QString p = write("h.txt", "x\r\n");
    Docs->LoadAFile(p);
    QPointer<TMDIChild> child = Docs->Children().first();
    Docs->Services.SaveAttributes = [](TMDIChild &) { throw std::runtime_error("history file is locked"); };
    // The window was loaded but never typed into, so there is no save question. The only prompt is
    // the error, and it is acknowledged with OK.
    Script.pushButton(mbOK); // the error is shown
    child->close();
    flush();
    EXPECT_TRUE(child.isNull());
    ASSERT_EQ(Script.asked().size(), 1);
    EXPECT_EQ(Script.asked().first().Text, "history file is locked");
    // The closed file is still added to the recent list despite the history error.
    EXPECT_EQ(RecentAdded, QStringList{p});
}

TEST_F(DocumentsTest, FailedWriteKeepsTheWindowOpen)
{
    const QString p = write("w.txt", "x\r\n");
    Docs->LoadAFile(p);
    QPointer<TMDIChild> child = Docs->Children().first();
    type(child, "changed ");
    QDir().rmdir(path("gone")); // nothing
    // Renaming to a path in a folder that does not exist makes the write on close fail.
    child->Editor().SetFileName(path("gone/w.txt")); // a folder that does not exist
    // Yes answers the save question and OK acknowledges the write error.
    Script.pushButton(mbYes).pushButton(mbOK);
    child->close();
    flush();
    ASSERT_FALSE(child.isNull());
    // The text stays marked modified, so nothing is lost when the write fails.
    EXPECT_TRUE(child->Editor().GetModified());
    EXPECT_EQ(Script.asked().last().Caption, "Error");
}

// ---- export ------------------------------------------------------------------------------------------

TEST_F(DocumentsTest, ExportAsUnixWritesLfAndTheCaptionFollows)
{
    const QString p = write("dos.txt", "a\r\nb\r\n");
    Docs->LoadAFile(p);
    TMDIChild *child = Docs->Children().first();

    // Cancelled: the kind stays.
    Script.pushFiles({});
    // With the dialog cancelled, IsDos stays set and the title keeps " [DOS] ".
    Docs->AsUnixText1Click();
    EXPECT_TRUE(child->Editor().IsDos);
    EXPECT_TRUE(child->windowTitle().contains(" [DOS] "));

    const QString out = path("unix.txt");
    Script.pushFiles({out});
    Docs->AsUnixText1Click();
    // The export turns CRLF into LF in the new file.
    EXPECT_EQ(read(out), "a\nb\n");
    EXPECT_TRUE(child->Editor().IsUnix);
    // The title takes the form "name [KIND] folder", with the folder in native separators.
    EXPECT_EQ(child->windowTitle(), "unix.txt [UNIX] " + QDir::toNativeSeparators(Dir.path()));
    // The export leaves the source file byte for byte as it was.
    EXPECT_EQ(read(p), "a\r\nb\r\n");

    // Later saves keep the new kind.
    type(child, "c");
    // The editor's file is now the exported file, so a plain Save writes there and in Unix form:
    // "c" typed in front gives "ca\nb\n".
    Docs->Save1Click();
    EXPECT_EQ(read(out), "ca\nb\n");
}

TEST_F(DocumentsTest, RefusalsOfBinaryViews)
{
    // Ten bytes with an embedded NUL. The explicit length keeps the bytes after the NUL, and the
    // Yes answer opens the file for viewing.
    const QString p = write("bin.dat", QByteArray("ab\0cd efgh", 10));
    Script.pushButton(mbYes); // view it
    Docs->LoadAFile(p);
    ASSERT_EQ(Docs->Children().size(), 1);
    Script.pushButton(mbOK);
    Docs->Save1Click();
    EXPECT_EQ(Script.asked().last().Text, "You cannot save a binary file opened for viewing only!");
    Script.pushButton(mbOK);
    Docs->SaveAs1Click();
    EXPECT_EQ(Script.asked().last().Text, "You cannot save a binary file opened for viewing only!");
    // Both commands used their one OK and neither asked for a file name, so the queue is empty.
    EXPECT_EQ(Script.pending(), 0);
    EXPECT_EQ(read(p), QByteArray("ab\0cd efgh", 10));
}

// ---- save all ---------------------------------------------------------------------------------------

TEST_F(DocumentsTest, SaveAllSavesEveryWindowAndComesBack)
{
    const QString a = write("a.txt", "a\r\n");
    const QString b = write("b.txt", "b\r\n");
    Docs->LoadAFile(a);
    Docs->LoadAFile(b);
    Docs->New1Click();
    TMDIChild *untitled = Docs->Children().last();
    for (TMDIChild *child : Docs->Children())
        type(child, "+");
    // The first window goes in front before the command, and the check after it expects that
    // window to be active again.
    Docs->BringForward(*Docs->Children().first());
    const QString named = path("c.txt");
    // Only the untitled window asks for a name, so one file answer is enough for all three
    // windows.
    Script.pushFiles({named});
    Docs->Saveall1Click();
    EXPECT_EQ(read(a), "+a\r\n");
    EXPECT_EQ(read(b), "+b\r\n");
    // The untitled text "+" is written with a CRLF line end, like the named DOS files.
    EXPECT_EQ(read(named), "+\r\n");
    EXPECT_EQ(untitled->windowTitle(), "c.txt [DOS] " + QDir::toNativeSeparators(Dir.path()));
    EXPECT_EQ(Docs->ActiveChild(), Docs->Children().first());
    for (TMDIChild *child : Docs->Children())
        EXPECT_FALSE(child->Editor().GetModified());
}

// ---- rename -------------------------------------------------------------------------------------------

TEST_F(DocumentsTest, RenameOntoAnExistingNameChangesNothing)
{
    const QString p = write("mine.txt", "mine\r\n");
    const QString other = write("other.txt", "other\r\n");
    Docs->LoadAFile(p);
    TMDIChild *child = Docs->Children().first();
    type(child, "edit ");
    // The typed name is other.txt, and OK acknowledges the refusal message.
    Script.pushInput(QStringLiteral("other.txt")).pushButton(mbOK);
    Docs->Renamecurrentfile1Click();
    EXPECT_EQ(Script.asked().last().Text, "A file named other.txt already exists!");
    EXPECT_EQ(read(p), "mine\r\n"); // not written either
    EXPECT_EQ(read(other), "other\r\n");
    // The editor keeps its old path and its modified state.
    EXPECT_EQ(child->Editor().FileName(), p);
    EXPECT_TRUE(child->Editor().GetModified());
}

TEST_F(DocumentsTest, RenameWritesThenMovesWithinTheFolder)
{
    const QString p = write("old.txt", "text\r\n");
    Docs->LoadAFile(p);
    TMDIChild *child = Docs->Children().first();
    type(child, "more ");
    // No OK is queued, because a rename that succeeds shows no message.
    Script.pushInput(QStringLiteral("new.txt"));
    Docs->Renamecurrentfile1Click();
    const QString renamed = path("new.txt");
    EXPECT_FALSE(QFileInfo::exists(p));
    // The modified text is saved first and then the file is moved, so the new name holds the
    // edited text.
    EXPECT_EQ(read(renamed), "more text\r\n");
    EXPECT_EQ(child->Editor().FileName(), renamed);
    EXPECT_TRUE(child->windowTitle().startsWith("new.txt [DOS] "));
    // The old path leaves the recent list and is reported to Rows as renamed.
    EXPECT_EQ(RecentRemoved, QStringList{p});
    EXPECT_EQ(Rows.Renamed, QStringList{p});
}

TEST_F(DocumentsTest, RenameRefusesNamesThatLeaveTheFolder)
{
    const QString p = write("stay.txt", "x\r\n");
    Docs->LoadAFile(p);
    // A parent-relative name, a name with a subfolder, ".." and the empty name each get the same
    // message.
    for (const char *bad : {"../escape.txt", "sub/x.txt", "..", ""}) {
        Script.pushInput(QString::fromLatin1(bad)).pushButton(mbOK);
        Docs->Renamecurrentfile1Click();
        EXPECT_EQ(Script.asked().last().Text, "Unable to rename current file!") << bad;
    }
    EXPECT_TRUE(QFileInfo::exists(p));
    // No file was created next to the test directory.
    EXPECT_FALSE(QFileInfo::exists(QDir(Dir.path()).filePath("../escape.txt")));
}

TEST_F(DocumentsTest, RenameAndDeleteOfUntitledAreRefused)
{
    Docs->New1Click();
    type(Docs->Children().first(), "unsaved");
    Docs->Renamecurrentfile1Click();
    Docs->Deletecurrentfile1Click();
    // An untitled window has no file, so both commands return without any prompt.
    EXPECT_TRUE(Script.asked().isEmpty());
    EXPECT_EQ(Docs->Children().size(), 1);
    EXPECT_TRUE(QDir(Dir.path()).entryList({"noname*"}).isEmpty());
}

// ---- delete -------------------------------------------------------------------------------------------

TEST_F(DocumentsTest, DeleteSendsTheFileToTheTrash)
{
    UseRecycle = true;
    const QString p = write("trash.txt", "bye\r\n");
    Docs->LoadAFile(p);
    QPointer<TMDIChild> child = Docs->Children().first();
    type(child, "last ");

    // The delete asks for confirmation. Answering No leaves both the file and the window.
    Script.pushButton(mbNo); // declined: the file and its window stay
    Docs->Deletecurrentfile1Click();
    EXPECT_FALSE(child.isNull());
    EXPECT_TRUE(QFileInfo::exists(p));

    Script.pushButton(mbYes);
    Docs->Deletecurrentfile1Click();
    flush();
    EXPECT_TRUE(child.isNull());
    EXPECT_FALSE(QFileInfo::exists(p));
    QStringList trashed;
    // Expects exactly one trash.txt somewhere below the data folder of the test directory.
    QDirIterator it(Dir.filePath("data"), {"trash.txt"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        trashed << it.next();
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_EQ(read(trashed.first()), "last bye\r\n"); // written before it went
    // The deleted path is dropped from the recent list and reported to Rows as deleted, and no
    // rows remain.
    EXPECT_EQ(RecentRemoved, QStringList{p});
    EXPECT_EQ(Rows.Deleted, QStringList{p});
    EXPECT_TRUE(Rows.Rows.isEmpty());
    EXPECT_TRUE(Sounds.contains(60));
}

TEST_F(DocumentsTest, FailedDeleteIsReportedAndTheFileStaysListed)
{
    // With no trash and no confirmation, the delete removes the file from disk without asking.
    UseRecycle = false;
    AskMe = false;
    const QString p = write("locked/stays.txt", "x\r\n");
    Docs->LoadAFile(p);
    QPointer<TMDIChild> child = Docs->Children().first();
    // The folder loses its write permission, so the file in it cannot be removed.
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    RunUnprivileged({Dir.path()}, [&] {
        QFile probe(path("locked/probe"));
        // The probe confirms that the folder really refuses new files. If it does not, the test
        // stops here instead of checking a delete that could succeed.
        ASSERT_FALSE(probe.open(QIODevice::WriteOnly)) << "the folder takes new files";
        Script.pushButton(mbOK);
        Docs->Deletecurrentfile1Click();
        flush();
        EXPECT_FALSE(child.isNull());
        EXPECT_TRUE(QFileInfo::exists(p));
        ASSERT_FALSE(Script.asked().isEmpty());
        EXPECT_EQ(Script.asked().last().Text, "Unable to delete " + p + "!");
        EXPECT_TRUE(RecentRemoved.isEmpty());
    });
    // Write permission comes back so that the file is still there and the temporary directory can
    // be removed.
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QFileInfo::exists(p));
}

TEST_F(DocumentsTest, DeleteOptionsChooseTrashOrDisk)
{
    UseRecycle = false;
    AskMe = true;
    const QString p = write("ask.txt", "x\r\n");
    Docs->LoadAFile(p);
    QPointer<TMDIChild> child = Docs->Children().first();
    // The choices are taken in order: the first delete is cancelled and the second removes the
    // file.
    QList<TDeleteChoice> choices{TDeleteChoice::Cancel, TDeleteChoice::Delete};
    Docs->Services.AskDeleteOption = [&](const QString &name) {
        // The option callback receives the full path of the file.
        EXPECT_EQ(name, p);
        return choices.takeFirst();
    };
    Docs->Deletecurrentfile1Click();
    EXPECT_TRUE(QFileInfo::exists(p));
    Docs->Deletecurrentfile1Click();
    flush();
    EXPECT_FALSE(QFileInfo::exists(p));
    EXPECT_TRUE(child.isNull());
}

} // namespace
