// The rules of the file tracker and the private clipboard without their windows: the rows' paths,
// the deletion of selected files over a fake disk with scripted answers, clip names, the line on
// which appended text starts, the kind of a clip file and the drop options.
#include "engine/clipboard.h"
#include "engine/editcommands.h"
#include "engine/textfileeditor.h"
#include "components/deletedlg.h"
#include "components/pfdelete.h"
#include "platform/prompts.h"
#include "tests/engine/editor_fixture.h"
#include "tools/filedeletion.h"
#include "tools/tracker.h"
#include "tools/zorclip.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// ---- tracker rows -------------------------------------------------------------------------------

struct PathCase
{
    // The path is the stored full name. The folder is what TrackerFolder must return. The caption
    // and shownFolder are the lower-cased name and folder that the row displays.
    const char *path;
    const char *folder;
    const char *caption;
    const char *shownFolder;
};

// Each path goes into a history line, becomes a row and must come back unchanged, so the
// lower-casing done for display must not reach the stored name: "/Docs/Notes.TXT" shows as
// "notes.txt" in "/docs", yet TrackerRowPath still returns "/Docs/Notes.TXT".
TEST(TrackerRows, FolderNameAndFullPathRebuilt)
{
    const PathCase cases[] = {
        {"/x", "/", "x", "/"},                                 // the root is not doubled
        {"/Docs/Notes.TXT", "/Docs", "notes.txt", "/docs"},    // shown lower-cased, kept as it is
        {"/a/b/c.d.txt", "/a/b", "c.d.txt", "/a/b"},
    };
    for (const PathCase &c : cases) {
        TFileHistoryLine line;
        line.FName = QString::fromLatin1(c.path);
        // With this file type the row is expected to use image 2, and the size column must show
        // the number as plain text.
        line.FileType = "UNIX";
        line.FileSize = 42;
        const TListRow row = TrackerRow(line);
        EXPECT_EQ(TrackerFolder(line.FName), QString::fromLatin1(c.folder)) << c.path;
        EXPECT_EQ(row.Caption, QString::fromLatin1(c.caption)) << c.path;
        EXPECT_EQ(row.SubItems.value(0), QString::fromLatin1(c.shownFolder)) << c.path;
        EXPECT_EQ(row.SubItems.value(1), QStringLiteral("42")) << c.path;
        EXPECT_EQ(row.ImageIndex, 2) << c.path;
        // The row's caption and folder column are lower-cased, so the path is rebuilt from
        // something that kept the original case.
        EXPECT_EQ(TrackerRowPath(row), line.FName) << c.path;
    }
    // A folder given with its trailing separator keeps one.
    EXPECT_EQ(TrackerFullPath(QStringLiteral("/a/"), QStringLiteral("b")), QStringLiteral("/a/b"));
    // The root folder gives "/b", not "//b", for the same reason as the trailing-separator case
    // above.
    EXPECT_EQ(TrackerFullPath(QStringLiteral("/"), QStringLiteral("b")), QStringLiteral("/b"));
}

// ---- deleting selected files --------------------------------------------------------------------

class FakeDisk : public TFileDeletionHost
{
public:
    // These sets name the paths whose operation the fake reports as failed. Each list records
    // successful calls in the order they came, and the test compares them with that order.
    QSet<QString> FailTrash, FailRemove, FailSave;
    QStringList Trashed, Removed, Closed, Forgotten;
    QList<int> Sounds;

    bool MoveToTrash(const QString &p) override
    {
        if (FailTrash.contains(p))
            return false;
        Trashed << p;
        return true;
    }
    bool RemoveFile(const QString &p) override
    {
        if (FailRemove.contains(p))
            return false;
        Removed << p;
        return true;
    }
    // Each call is recorded with "saved" or "unsaved", so a case can check whether the plan asked
    // for a save. Only a save of a path in FailSave fails; closing without saving always succeeds.
    bool CloseDocuments(const QString &p, bool save) override
    {
        Closed << p + (save ? " saved" : " unsaved");
        return !(save && FailSave.contains(p));
    }
    void Forget(const QString &p) override { Forgotten << p; }
    // Every sound is recorded, and the test counts the number 60 once per attempt to trash or
    // remove a file.
    void PlaySystemSound(int n) override { Sounds << n; }
};

// These are the four ways the first deletion dialog can be answered.
enum class Choice { Cancel, AskEach, TrashAll, DeleteAll };

struct DeletionCase
{
    const char *name;
    Choice choice;
    QList<TMsgDlgBtn> buttons;      // the "delete all" confirmation
    QList<int> perFile;             // AskEach: 0 Cancel, 1 trash, 2 delete, per file
    // The fail lists configure the fake disk; the lists after them are the expected results, each
    // in call order.
    QStringList failTrash, failRemove, failSave;
    QStringList trashed, removed, closed, forgotten, failed;
    // This is the number of "Unable to delete" boxes expected; each one is answered with OK.
    int errorBoxes = 0;
};

// This queues the answer to the first deletion dialog. Before choosing, it checks that the label
// carries the file count and that asking about each file is the preselected choice.
void pushChoice(TScriptedPrompts &script, Choice choice, int count)
{
    script.pushModal([choice, count](QDialog &d) {
        auto &dlg = static_cast<TPFDelDlg &>(d);
        EXPECT_EQ(dlg.Label1->text(), QStringLiteral("You have selected %1 files for deletion!").arg(count));
        EXPECT_TRUE(dlg.Askall->isChecked());
        if (choice == Choice::Cancel) {
            dlg.reject();
            return;
        }
        (choice == Choice::TrashAll    ? dlg.Recycleall
         : choice == Choice::DeleteAll ? dlg.DeleteAll
                                       : dlg.Askall)
            ->setChecked(true);
        dlg.accept();
    });
}

TEST(FileDeletion, PlanAsksFirstAndKeepsWhatFailed)
{
    const QStringList files = {"/d/a", "/d/b", "/d/c"};
    // In "delete all from disk", every document is closed unsaved, /d/b cannot be removed, and so
    // it stays in Failed with one error box. In "cannot be saved", /d/c is never trashed and no
    // box appears. In "each file asked", answers 1, 0 and 2 trash a, skip b entirely and remove c.
    const DeletionCase cases[] = {
        {"cancel deletes nothing", Choice::Cancel, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {"delete all declined", Choice::DeleteAll, {mbCancel}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {"delete all from disk, unsaved",
         Choice::DeleteAll,
         {mbOK},
         {},
         {},
         {"/d/b"},
         {},
         {},
         {"/d/a", "/d/c"},
         {"/d/a unsaved", "/d/b unsaved", "/d/c unsaved"},
         {"/d/a", "/d/c"},
         {"/d/b"},
         1},
        {"a failed trash keeps the file listed",
         Choice::TrashAll,
         {},
         {},
         {"/d/a"},
         {},
         {},
         {"/d/b", "/d/c"},
         {},
         {"/d/a saved", "/d/b saved", "/d/c saved"},
         {"/d/b", "/d/c"},
         {"/d/a"},
         1},
        {"a document that cannot be saved keeps its file",
         Choice::TrashAll,
         {},
         {},
         {},
         {},
         {"/d/c"},
         {"/d/a", "/d/b"},
         {},
         {"/d/a saved", "/d/b saved", "/d/c saved"},
         {"/d/a", "/d/b"},
         {"/d/c"},
         0},
        {"each file asked, only the chosen go",
         Choice::AskEach,
         {},
         {1, 0, 2},
         {},
         {},
         {},
         {"/d/a"},
         {"/d/c"},
         {"/d/a saved", "/d/c unsaved"},
         {"/d/a", "/d/c"},
         {},
         0},
    };
    for (const DeletionCase &c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedPrompts script;
        // Every prompt DeleteSelectedFiles raises is expected to be answered from this script and
        // recorded in its asked() list.
        TPromptsScope scope(script);
        FakeDisk disk;
        for (const QString &p : c.failTrash)
            disk.FailTrash << p;
        for (const QString &p : c.failRemove)
            disk.FailRemove << p;
        for (const QString &p : c.failSave)
            disk.FailSave << p;
        // Answers are queued in the order the deletion asks: the choice dialog, the "delete all"
        // confirmation, the per-file dialogs and then the failure boxes.
        pushChoice(script, c.choice, int(files.size()));
        for (TMsgDlgBtn b : c.buttons)
            script.pushButton(b);
        for (int answer : c.perFile)
            script.pushModal([answer](QDialog &d) {
                auto &dlg = static_cast<TDelFileDlg &>(d);
                if (answer == 0) {
                    dlg.reject();
                    return;
                }
                (answer == 1 ? dlg.RecBtn : dlg.DelBtn)->setChecked(true);
                dlg.accept();
            });
        // Answers for the failure boxes.
        for (int i = 0; i < c.errorBoxes; ++i)
            script.pushButton(mbOK);
        QWidget owner;
        // The owner widget only gives the dialogs a parent window.
        const TDeletionOutcome outcome = DeleteSelectedFiles(files, disk, &owner);
        EXPECT_EQ(disk.Trashed, c.trashed);
        EXPECT_EQ(disk.Removed, c.removed);
        EXPECT_EQ(disk.Closed, c.closed);
        EXPECT_EQ(disk.Forgotten, c.forgotten);
        // A file counts as deleted exactly when the host was told to forget it.
        EXPECT_EQ(outcome.Deleted, c.forgotten);
        EXPECT_EQ(outcome.Failed, c.failed);
        // The sound plays once per attempt, whether or not it succeeds. In "delete all from disk",
        // 2 removed plus 1 failed removal gives 3. In "cannot be saved", /d/c is never attempted,
        // so the count is 2.
        EXPECT_EQ(disk.Sounds.count(60), int(c.trashed.size() + c.removed.size() + c.failTrash.size() +
                                             c.failRemove.size()));
        int errors = 0;
        for (const TPromptRecord &r : script.asked())
            if (r.Kind == TPromptKind::Message && r.Text.startsWith(QStringLiteral("Unable to delete ")))
                ++errors;
        EXPECT_EQ(errors, c.errorBoxes);
        // No answer may be left over, so a plan that asks fewer questions than scripted also fails
        // here.
        EXPECT_EQ(script.pending(), 0);
        EXPECT_TRUE(script.errors().isEmpty()) << script.errors().join('\n').toStdString();
        if (c.choice == Choice::DeleteAll && !c.buttons.isEmpty()) {
            // Index 0 is the choice dialog, so the confirmation is the second prompt asked.
            const TPromptRecord &confirm = script.asked().at(1);
            EXPECT_EQ(confirm.Text, QStringLiteral("Are you sure you want to delete all 3 files from disk?"));
        }
    }
}

// ---- clip names ---------------------------------------------------------------------------------

TEST(ClipNames, OnlyPlainNamesInsideTheFolderThatOpenAsTyped)
{
    // Refused are empty names, names starting or ending with a dot, names with a slash or
    // backslash, and names with control characters. "../ZorBar.dat" falls under both the leading
    // dot and the slash.
    const std::pair<const char *, bool> cases[] = {
        {"notes", true},          {"My Clip.txt", true},  {"a.b.c", true},
        {"..hidden-ish", false},  {".todo", false},       {"x.", false},
        {"Regards.", false},      {"x..", false},
        {"", false},              {".", false},           {"..", false},
        {"../ZorBar.dat", false}, {"sub/clip", false},    {"back\\slash", false},
        {"tab\there", false},     {"line\nbreak", false}, {"del\x7f", false},
    };
    for (const auto &[name, allowed] : cases)
        EXPECT_EQ(ClipNameAllowed(QString::fromLatin1(name)), allowed) << name;
    // A NUL cannot sit inside a C string literal read with fromLatin1, so this name is built from
    // a QChar.
    EXPECT_FALSE(ClipNameAllowed(QString(QChar(0)) + QStringLiteral("x")));
}

// Names compare without case. The name being renamed is not excluded, so renaming a clip to itself
// counts as taken.
TEST(ClipNames, DuplicatesIgnoreCaseAndIncludeTheOwnName)
{
    const QStringList names = {"Greeting", "two"};
    EXPECT_TRUE(ClipNameTaken(names, QStringLiteral("greeting")));
    EXPECT_TRUE(ClipNameTaken(names, QStringLiteral("Greeting"))); // renaming to itself is refused
    EXPECT_TRUE(ClipNameTaken(names, QStringLiteral("TWO")));
    EXPECT_FALSE(ClipNameTaken(names, QStringLiteral("three")));
}

// ---- append ---------------------------------------------------------------------------------------

TEST(ClipAppend, AppendedTextStartsOnALineOfItsOwn)
{
    QTemporaryDir dir;
    // Each case writes the clip's bytes, pastes "new\r\n" at the append point and saves. The
    // expected bytes show the pasted line always ends with a break.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"abc\r\n", "abc\r\nnew\r\n"},         // last line empty: no blank line
        {"abc", "abc\r\nnew\r\n"},             // last line holds text: a new line first
        {"a\r\n\r\n", "a\r\n\r\nnew\r\n"},     // a blank line stays one
        {"", "new\r\n"},
        {"u1\nu2", "u1\nu2\nnew\n"},           // a Unix clip stays Unix
    };
    for (const auto &[before, after] : cases) {
        const QString path = dir.filePath(QStringLiteral("clip"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(before);
        f.close();
        // The pasted text carries CRLF, yet the last case expects LF in the result: the saved file
        // keeps the clip's own line breaks.
        QGuiApplication::clipboard()->setText(QStringLiteral("new\r\n"));
        // The editor is given a view of the system clipboard, so ccPaste reads the text set just
        // above.
        TSystemClipboardView view;
        TTextFileEditor work(&view);
        work.SetWordWrap(false);
        work.LoadFromFile(path);
        // This moves the caret to where appended text must begin: a new line after a last line
        // holding text, the end otherwise.
        MoveToAppendPoint(work);
        work.ProcessCommand(ccPaste);
        work.SaveToFile(path);
        // The same QFile is reused, now to read back what the editor saved.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), after) << before.toStdString();
        f.close();
    }
}

// ---- clip rows ------------------------------------------------------------------------------------

TEST(ClipRows, KindFromTheFirstBytesAndUnknownWhenUnreadable)
{
    QTemporaryDir dir;
    // The kinds are 0 for CRLF, 1 for CR, 2 for LF and 3 for a NUL, and an empty file counts as 0.
    // Only the first 255 bytes are tested for NUL: 254 x's plus NUL puts it at index 254, so the
    // file is binary. In the next case the NUL sits at index 255, just past the test, and the "\n"
    // makes it kind 2.
    const std::pair<QByteArray, int> cases[] = {
        {"a\r\nb\r\n", 0},
        {"a\rb\r", 1},
        {"a\nb\n", 2},
        {QByteArray("text") + '\0' + "more\r\n", 3},
        {QByteArray(254, 'x') + '\0', 3},        // the last byte of the binary test
        {QByteArray(250, 'x') + "\n" + QByteArray(4, 'y') + '\0', 2}, // a NUL after it is not binary
        {"", 0},
    };
    // n already counts past the current file once its name is built, so the checks below use n -
    // 1. The caption is lower-cased, while sub-item 3 keeps the file name as written.
    int n = 0;
    for (const auto &[bytes, kind] : cases) {
        const QString path = dir.filePath(QStringLiteral("Clip%1").arg(n++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const TListRow row = ClipRow(QFileInfo(path));
        EXPECT_EQ(row.ImageIndex, kind) << n;
        EXPECT_EQ(row.Caption, QStringLiteral("clip%1").arg(n - 1));
        // The first sub-item is the size in bytes. For a readable file, sub-item 2 must hold a
        // real value rather than "(unknown)".
        EXPECT_EQ(row.SubItems.value(0), QString::number(bytes.size()));
        EXPECT_NE(row.SubItems.value(2), QStringLiteral("(unknown)"));
        EXPECT_EQ(row.SubItems.value(3), QStringLiteral("Clip%1").arg(n - 1));
    }
    // A clip gone between the listing and its reading.
    const TListRow gone = ClipRow(QFileInfo(dir.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(gone.SubItems.value(1), QStringLiteral("(unknown)"));
    EXPECT_EQ(gone.SubItems.value(2), QStringLiteral("(unknown)"));
}

} // namespace
