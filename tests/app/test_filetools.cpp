// The file tracker and the private clipboard in a real main window, driven through the menu
// commands, their buttons and scripted answers: rows that follow closed, missing and deleted
// files, opening and deleting from the tracker, clearing the history; clips made by copy and cut,
// pasted, appended, renamed and dropped, and the drag-options notice.
#include "mainwindow_fixture.h"
#include "longload.h"
#include "components/coollist1.h"
#include "config/settings.h"
#include "engine/clipboard.h"
#include "engine/editcommands.h"
#include "engine/editorwidget.h"
#include "engine/loaderthread.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "components/pfdelete.h"
#include "mainwin/toolwindows.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "tools/pcmessage.h"
#include "tools/tracker.h"
#include "components/listdates.h"
#include "tools/trackerfile.h"
#include "tools/zorclip.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FileToolsTest : public MainWindowTest
{
protected:
    ScopedEnv data{"XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8()};
    QStringList notFound;

    FileToolsTest() { ExpectAllAnswered = false; }

    void BeforeStart() override
    {
        QDir().mkpath(dir.filePath(QStringLiteral("data")));
        SyncScrollOn = false;
        BackgroundOpen = false;
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        form->Hooks.ShowFilesNotFound = [this](const QStringList &names) { notFound << names; };
        settle(); // the first paint makes the tool windows
        ASSERT_NE(Filetracker, nullptr);
        ASSERT_NE(PrivateClip, nullptr);
        PCMsg = true; // as loaded by the first show; the drag-options notice has its own test
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        EXPECT_EQ(Filetracker, nullptr);
        EXPECT_EQ(PrivateClip, nullptr);
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString p = dir.filePath(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return p;
    }

    static QByteArray read(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    TMDIChild *open(const QString &p)
    {
        EXPECT_TRUE(form->LoadAFile(p));
        settle();
        return form->Documents->FindChildren(p).value(0);
    }

    void close(TMDIChild *child)
    {
        child->Editor().SetModified(false);
        child->close();
        settle();
    }

    static TCoolListModel &trackerRows() { return Filetracker->FTList->Items(); }
    static int trackerRow(const QString &path)
    {
        for (int r = 0; r < trackerRows().Count(); ++r)
            if (TrackerRowPath(trackerRows().Row(r)) == path)
                return r;
        return -1;
    }
    static QStringList historyNames()
    {
        QList<TFileHistoryLine> lines;
        ConfigFileHistory().Load(lines);
        QStringList names;
        for (const TFileHistoryLine &l : lines)
            names << l.FName;
        return names;
    }

    static TCoolListModel &clipRows() { return PrivateClip->PCList->Items(); }
    static QStringList clipCaptions()
    {
        QStringList captions;
        for (int r = 0; r < clipRows().Count(); ++r)
            captions << clipRows().Row(r).Caption;
        captions.sort();
        return captions;
    }
    static QString clip(const QString &name) { return QDir(ConfigDir + QStringLiteral("/clips")).filePath(name); }
    static void selectClip(const QString &caption)
    {
        for (int r = 0; r < clipRows().Count(); ++r)
            if (clipRows().Row(r).Caption == caption)
                PrivateClip->PCList->SelectRow(r);
    }
    static std::string clipboardText() { return TAnsiClipboard::Text().toStdString(); }
};

// ---- file tracker -------------------------------------------------------------------------------

TEST_F(FileToolsTest, TrackerRowsFollowClosedAndMissingFilesAndOpenThemAgain)
{
    const QString a = write("Docs/Alpha.txt", "alpha\n");
    const QString b = write("Docs/beta.txt", "beta\r\n");
    close(open(a));
    close(open(b));
    ASSERT_EQ(trackerRows().Count(), 2);
    const TListRow row = trackerRows().Row(trackerRow(a));
    EXPECT_EQ(row.Caption, "alpha.txt");
    EXPECT_EQ(row.SubItems.value(0), QDir::toNativeSeparators(dir.filePath("Docs")).toLower());
    EXPECT_EQ(row.SubItems.value(1), "6");
    EXPECT_EQ(row.ImageIndex, 2);
    EXPECT_EQ(historyNames(), (QStringList{a, b}));

    // Closing again keeps one row and one line.
    close(open(a));
    EXPECT_EQ(trackerRows().Count(), 2);
    EXPECT_EQ(historyNames(), (QStringList{b, a}));

    // Open the selection: the missing one goes to the not-found list and leaves the history.
    QFile::remove(b);
    Filetracker->FTList->selectAll();
    ASSERT_TRUE(Filetracker->OpenBtn->isEnabled());
    Filetracker->OpenBtn->click();
    settle();
    EXPECT_EQ(form->Documents->FindChildren(a).size(), 1);
    EXPECT_EQ(notFound, QStringList{b});
    EXPECT_EQ(trackerRow(b), -1);
    EXPECT_EQ(historyNames(), QStringList{a});

    // The list dropped on the frame opens the selection too; other lists are not taken there.
    close(form->Documents->FindChildren(a).value(0));
    Filetracker->FTList->SelectRow(trackerRow(a));
    ASSERT_TRUE(form->Hooks.ListDragged);
    EXPECT_FALSE(form->Hooks.ListDragged(QStringLiteral("WMList"), false));
    EXPECT_TRUE(form->Hooks.ListDragged(FTListName, false));
    EXPECT_TRUE(form->Documents->FindChildren(a).isEmpty());
    form->Hooks.ListDragged(FTListName, true);
    settle();
    EXPECT_EQ(form->Documents->FindChildren(a).size(), 1);

    // The menu command shows the window with its sound.
    form->RunHandler(QStringLiteral("FileTracker1Click"));
    settle();
    EXPECT_TRUE(Filetracker->isVisible());
    EXPECT_TRUE(sounds.contains(TFiletracker::ShowSound));
}

TEST_F(FileToolsTest, AtTheLimitTheOldestRowGoesEvenFromTheRoot)
{
    // 100 tracked files; the one closed longest ago lies in the root folder.
    QList<TFileHistoryLine> lines;
    for (int n = 0; n < TFileHistory::Limit; ++n) {
        TFileHistoryLine l;
        l.FontAttr = "Courier New,clWindowText,10,f,";
        l.FName = n == 7 ? QStringLiteral("/x") : dir.filePath(QStringLiteral("f%1.txt").arg(n));
        l.TimeDate = ListDates::FormatListDate(QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(n == 7 ? 0 : 60 + n));
        lines << l;
    }
    TFileHistory history = ConfigFileHistory();
    ASSERT_TRUE(history.WriteAll(lines));
    Filetracker->LoadList();
    ASSERT_EQ(trackerRows().Count(), TFileHistory::Limit);
    ASSERT_NE(trackerRow(QStringLiteral("/x")), -1);

    const QString p = write("new.txt", "n\r\n");
    close(open(p));
    EXPECT_EQ(trackerRows().Count(), TFileHistory::Limit);
    EXPECT_EQ(trackerRow(QStringLiteral("/x")), -1);
    EXPECT_NE(trackerRow(p), -1);
    EXPECT_FALSE(historyNames().contains(QStringLiteral("/x")));
    EXPECT_EQ(historyNames().size(), TFileHistory::Limit);
}

TEST_F(FileToolsTest, TrackerDeletionAsksBeforeItSavesAndTrashesTheEdits)
{
    const QString p = write("keep.txt", "text\r\n");
    close(open(p));
    TMDIChild *child = open(p);
    ASSERT_TRUE(child);
    child->Editor().SetCaretPosition(1, 1);
    child->Editor().InsertText("edited ");
    ASSERT_TRUE(child->Editor().GetModified());
    Filetracker->FTList->SelectRow(trackerRow(p));

    // Cancelled: nothing is written and the window stays as it was.
    prompts.pushModal([](QDialog &d) { d.reject(); });
    Filetracker->DeleteBtn->click();
    settle();
    EXPECT_EQ(read(p), "text\r\n");
    ASSERT_EQ(form->Documents->FindChildren(p).size(), 1);
    EXPECT_TRUE(child->Editor().GetModified());
    EXPECT_NE(trackerRow(p), -1);

    // All to the trash: the edits go with the file.
    prompts.pushModal([](QDialog &d) {
        static_cast<TPFDelDlg &>(d).Recycleall->setChecked(true);
        d.accept();
    });
    Filetracker->FTList->SelectRow(trackerRow(p));
    Filetracker->DeleteBtn->click();
    settle();
    EXPECT_FALSE(QFileInfo::exists(p));
    EXPECT_TRUE(form->Documents->FindChildren(p).isEmpty());
    QStringList trashed;
    QDirIterator it(dir.filePath("data"), {"keep.txt"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        trashed << it.next();
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_EQ(read(trashed.first()), "edited text\r\n");
    EXPECT_EQ(trackerRow(p), -1);
    EXPECT_FALSE(historyNames().contains(p));
    EXPECT_TRUE(sounds.contains(60));
}

TEST_F(FileToolsTest, ClearAsksAndEmptiesTheHistory)
{
    close(open(write("one.txt", "1\r\n")));
    ASSERT_TRUE(Filetracker->ClearBtn->isEnabled());
    prompts.pushButton(mbNo);
    Filetracker->ClearBtn->click();
    EXPECT_EQ(trackerRows().Count(), 1);
    EXPECT_EQ(prompts.asked().last().Text, "Are you sure you want to clear the file history database?");
    prompts.pushButton(mbYes);
    Filetracker->ClearBtn->click();
    EXPECT_EQ(trackerRows().Count(), 0);
    EXPECT_TRUE(historyNames().isEmpty());
    EXPECT_FALSE(Filetracker->ClearBtn->isEnabled());
    EXPECT_FALSE(Filetracker->OpenBtn->isEnabled());
    EXPECT_FALSE(Filetracker->DeleteBtn->isEnabled());
}

// After a restart the tracker and the private clipboard list their rows in the order their status
// line names (by name, A to Z), not in the order their store keeps them (the history: as last
// edited; the clips folder: none); a click on a row changes nothing of the order.
TEST_F(FileToolsTest, AfterARestartTheListsFollowTheSortTheirStatusLineNames)
{
    // Newest last in the history, and clips made in an order of their own.
    QList<TFileHistoryLine> lines;
    int minute = 0;
    for (const char *name : {"cherry.txt", "apple.txt", "banana.txt"}) {
        TFileHistoryLine l;
        l.FontAttr = "Courier New,clWindowText,10,f,";
        l.FName = write(QString::fromLatin1(name), "x\r\n");
        l.TimeDate = ListDates::FormatListDate(QDateTime(QDate(2021, 3, 4), QTime(10, ++minute)));
        lines << l;
    }
    ASSERT_TRUE(ConfigFileHistory().WriteAll(lines));
    QDir().mkpath(clip(QString()));
    for (const char *name : {"kiwi", "fig", "lime", "date"}) {
        QFile f(clip(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("clip"), 4);
    }
    closeWindow();
    openWindow();
    settle();
    ASSERT_NE(Filetracker, nullptr);
    ASSERT_NE(PrivateClip, nullptr);
    PCMsg = true; // the drag-options notice has its own test

    struct Case
    {
        const char *what;
        TToolWindow *window;
        TCoolListView *list;
        QStringList shown;
        QString status;
    };
    const Case cases[] = {
        {"file tracker", Filetracker, Filetracker->FTList, {"apple.txt", "banana.txt", "cherry.txt"},
         "Sort: Name - (A-Z)"},
        {"private clipboard", PrivateClip, PrivateClip->PCList, {"date", "fig", "kiwi", "lime"},
         "Sort: Clip Name - (A-Z)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window));
        settle();
        // The rows as the view shows them, top to bottom.
        const auto shown = [&] {
            QStringList captions;
            for (int r = 0; r < c.list->model()->rowCount(); ++r)
                captions << c.list->model()->index(r, 0).data().toString();
            return captions;
        };
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(c.window->Panels.last()->text(), c.status);
        const QRect last = c.list->visualRect(c.list->model()->index(c.list->model()->rowCount() - 1, 0));
        QTest::mouseClick(c.list->viewport(), Qt::LeftButton, {}, last.center());
        settle();
        EXPECT_EQ(shown(), c.shown) << "a click on a row sorted the list";
        c.window->hide();
    }
}

// ---- private clipboard --------------------------------------------------------------------------

TEST_F(FileToolsTest, ClipsMadeByCopyAndCutThenPastedAndAppended)
{
    TMDIChild *child = open(write("source.txt", "hello world\r\nsecond\r\n"));
    ASSERT_TRUE(child);
    TTextFileEditor &ed = child->Active();
    ed.SetSelection(1, 1, true, 6, 1); // "hello"

    // Copy: a refused name, a duplicate, then a free one.
    const QString layout = ConfigDir + QStringLiteral("/ZorBar.dat");
    const QByteArray layoutBefore = read(layout);
    prompts.pushInput(QStringLiteral("../ZorBar.dat")).pushButton(mbOK);
    prompts.pushInput(QStringLiteral("first")).pushButton(mbOK);
    write("home/ZORVEK/clips/First", "old\r\n");
    PrivateClip->LoadList();
    prompts.pushInput(QStringLiteral("greeting"));
    form->RunHandler(QStringLiteral("Copytoprivateclipboard1Click"));
    settle();
    EXPECT_EQ(read(layout), layoutBefore); // the refused name wrote nothing outside the clips
    EXPECT_EQ(read(clip("greeting")), "hello\r\n"); // saved with its line end
    EXPECT_EQ(clipCaptions(), (QStringList{"first", "greeting"}));
    EXPECT_TRUE(sounds.contains(TPrivateClip::CopySound));
    const QList<TPromptRecord> &asked = prompts.asked();
    EXPECT_EQ(asked.at(3).Text, "A clip named first already exists!");
    EXPECT_EQ(asked.at(4).Value, "first"); // asked again with the typed name

    // Cut: the selection leaves the document.
    ed.SetSelection(2, 1, true, 7, 2); // "second"
    prompts.pushInput(QStringLiteral("cut"));
    form->RunHandler(QStringLiteral("Cuttonewprivateclip1Click"));
    EXPECT_EQ(read(clip("cut")), "second\r\n");
    EXPECT_EQ(ed.GetLine(2), "");

    // Paste the selected clip at the caret.
    selectClip(QStringLiteral("greeting"));
    ed.SetCaretPosition(2, 1);
    form->RunHandler(QStringLiteral("Pastefromprivateclipboard1Click"));
    EXPECT_EQ(ed.GetLine(2), "hello");
    EXPECT_EQ(ed.GetLine(3), "");
    EXPECT_EQ(clipboardText(), "hello\r\n"); // left on the clipboard

    // Append the document's whole text after a question.
    selectClip(QStringLiteral("first"));
    ed.CollapseSelection(true);
    ASSERT_TRUE(PrivateClip->AppendBtn->isEnabled());
    prompts.pushButton(mbYes);
    PrivateClip->AppendBtn->click();
    EXPECT_EQ(read(clip("First")), "old\r\nhello world\r\nhello\r\n\r\n");
    EXPECT_EQ(prompts.asked().last().Text, "Do you want to append the entire document to the selected clip?");

    // Copy with no selection and No changes nothing.
    const QStringList before = clipCaptions();
    prompts.pushButton(mbNo);
    PrivateClip->CopyBtn->click();
    EXPECT_EQ(clipCaptions(), before);
}

TEST_F(FileToolsTest, RenameRefusesEveryListedNameAndOpenClipsStayPut)
{
    write("home/ZORVEK/clips/alpha", "a\r\n");
    write("home/ZORVEK/clips/beta", "b\r\n");
    PrivateClip->LoadList();
    selectClip(QStringLiteral("alpha"));

    // Its own name counts as taken; the box comes back with the old name.
    prompts.pushInput(QStringLiteral("ALPHA")).pushButton(mbOK).pushInput(QStringLiteral("Gamma"));
    PrivateClip->RenameBtn->click();
    EXPECT_EQ(prompts.asked().at(1).Text, "A clip named ALPHA already exists!");
    EXPECT_EQ(prompts.asked().at(2).Value, "alpha");
    EXPECT_TRUE(QFileInfo::exists(clip("Gamma")));
    EXPECT_EQ(clipCaptions(), (QStringList{"beta", "gamma"}));

    // An open clip is neither renamed nor deleted; closing it gives the buttons back.
    selectClip(QStringLiteral("gamma"));
    PrivateClip->EditBtn->click();
    settle();
    TMDIChild *child = form->Documents->FindChildren(clip("Gamma")).value(0);
    ASSERT_TRUE(child);
    selectClip(QStringLiteral("gamma"));
    PrivateClip->UpdateTB();
    EXPECT_FALSE(PrivateClip->RenameBtn->isEnabled());
    EXPECT_FALSE(PrivateClip->DeleteBtn->isEnabled());
    EXPECT_FALSE(PrivateClip->AppendBtn->isEnabled());
    close(child);
    selectClip(QStringLiteral("gamma"));
    EXPECT_TRUE(PrivateClip->RenameBtn->isEnabled());
    EXPECT_TRUE(PrivateClip->DeleteBtn->isEnabled());

    // Deleted from disk after the options dialog.
    AskMe = true;
    prompts.pushModal([](QDialog &d) {
        d.findChild<QRadioButton *>(QStringLiteral("DelBtn"))->setChecked(true);
        d.accept();
    });
    PrivateClip->DeleteBtn->click();
    EXPECT_FALSE(QFileInfo::exists(clip("Gamma")));
    EXPECT_EQ(clipCaptions(), QStringList{"beta"});
}

TEST_F(FileToolsTest, ClipsAreReadAndWrittenOnlyByTheirOwnNames)
{
    TMDIChild *child = open(write("source.txt", "hello\r\n"));
    ASSERT_TRUE(child);
    TTextFileEditor &ed = child->Active();
    form->RunHandler(QStringLiteral("Manageclipboardcontents1Click"));
    settle();
    ASSERT_TRUE(PrivateClip->isVisible());
    write("home/ZORVEK/clips/x", "AAA\r\n");
    PrivateClip->LoadList();

    // Names the list would not show, or that would open another file, are refused as typed and
    // asked again with the typed name.
    ed.SetSelection(1, 1, true, 6, 1); // "hello"
    const qsizetype first = prompts.asked().size();
    prompts.pushInput(QStringLiteral("x.")).pushButton(mbOK);
    prompts.pushInput(QStringLiteral(".todo")).pushButton(mbOK);
    prompts.pushInput(QStringLiteral("greeting"));
    QTest::mouseClick(PrivateClip->CopyBtn, Qt::LeftButton);
    settle();
    const QList<TPromptRecord> &asked = prompts.asked();
    ASSERT_EQ(asked.size(), first + 5);
    EXPECT_EQ(asked.at(first + 1).Text, "\"x.\" cannot be a clip name: a name that ends with \".\" could not be opened "
                                        "as typed!");
    EXPECT_EQ(asked.at(first + 2).Value, "x.");
    EXPECT_EQ(asked.at(first + 3).Text, "\".todo\" cannot be a clip name: a name that begins with \".\" is hidden and "
                                        "would not be listed!");
    EXPECT_FALSE(QFileInfo::exists(clip("x.")));
    EXPECT_FALSE(QFileInfo::exists(clip(".todo")));
    EXPECT_EQ(read(clip("greeting")), "hello\r\n");
    EXPECT_EQ(read(clip("x")), "AAA\r\n");
    EXPECT_EQ(clipCaptions(), (QStringList{"greeting", "x"}));

    // Renaming to such a name is refused the same way.
    selectClip(QStringLiteral("x"));
    prompts.pushInput(QStringLiteral("x.")).pushButton(mbOK).pushInput(std::nullopt);
    QTest::mouseClick(PrivateClip->RenameBtn, Qt::LeftButton);
    EXPECT_TRUE(prompts.asked().at(prompts.asked().size() - 2).Text.startsWith("\"x.\" cannot be a clip name"));
    EXPECT_EQ(clipCaptions(), (QStringList{"greeting", "x"}));

    // A clip file made elsewhere whose name ends with "." is never read as "x": pasting, appending
    // and editing it say so and change nothing.
    write("home/ZORVEK/clips/x.", "BBB\r\n");
    PrivateClip->LoadList();
    const QByteArray text = ed.GetText();
    const QString refusal = "The clip x. can not be opened by its name, which ends with \".\": rename it first!";
    for (QToolButton *button : {PrivateClip->PasteBtn, PrivateClip->AppendBtn, PrivateClip->EditBtn,
                                PrivateClip->PasteNewbtn}) {
        selectClip(QStringLiteral("x."));
        ed.CollapseSelection(true);
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        prompts.pushButton(mbOK); // before anything is asked or copied
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_EQ(prompts.asked().last().Text, refusal) << button->objectName().toStdString();
    }
    EXPECT_EQ(ed.GetText(), text);
    EXPECT_EQ(read(clip("x.")), "BBB\r\n");
    EXPECT_EQ(read(clip("x")), "AAA\r\n");
    EXPECT_EQ(form->Documents->Children().size(), 1);

    // Renamed to a name that opens as typed, its own text is pasted.
    selectClip(QStringLiteral("x."));
    prompts.pushInput(QStringLiteral("kept"));
    QTest::mouseClick(PrivateClip->RenameBtn, Qt::LeftButton);
    EXPECT_EQ(read(clip("kept")), "BBB\r\n");
    selectClip(QStringLiteral("kept"));
    ed.SetCaretPosition(1, 1);
    QTest::mouseClick(PrivateClip->PasteBtn, Qt::LeftButton);
    EXPECT_EQ(ed.GetLine(1), "BBB");
    EXPECT_EQ(ed.GetLine(2), "hello");
}

TEST_F(FileToolsTest, BinaryClipsCannotBeAppendedTo)
{
    write("home/ZORVEK/clips/bin", QByteArray("ab") + '\0' + "cd");
    write("home/ZORVEK/clips/text", "t\r\n");
    PrivateClip->LoadList();
    open(write("doc.txt", "x\r\n"));
    selectClip(QStringLiteral("bin"));
    EXPECT_EQ(clipRows().Row(PrivateClip->PCList->SelectedRow()).ImageIndex, 3);
    EXPECT_FALSE(PrivateClip->AppendBtn->isEnabled());
    EXPECT_TRUE(PrivateClip->PasteBtn->isEnabled());
    selectClip(QStringLiteral("text"));
    EXPECT_TRUE(PrivateClip->AppendBtn->isEnabled());
}

TEST_F(FileToolsTest, DropOptionsDecideWhereAClipGoes)
{
    write("home/ZORVEK/clips/drop", "DROP");
    PrivateClip->LoadList();
    selectClip(QStringLiteral("drop"));
    TMDIChild *child = open(write("target.txt", "line one\r\nline two\r\n"));
    ASSERT_TRUE(child);
    TTextFileEditor &ed = child->Active();
    int pastes = 0;
    const auto paste = [&] {
        ++pastes;
        form->RunHandler(QStringLiteral("Pastefromprivateclipboard1Click"));
    };

    // Neither option: nothing is pasted.
    PrivateClip->droplast->setChecked(false);
    PrivateClip->dropunder->setChecked(false);
    PrivateClip->ClipDropped(ed, QPoint(1, 1), paste);
    EXPECT_EQ(pastes, 0);
    const QByteArray untouched = ed.GetText();
    PrivateClip->ClipDropped(ed, QPoint(1, 1), paste);
    EXPECT_EQ(ed.GetText(), untouched);

    // At the caret.
    PrivateClip->droplast->trigger();
    EXPECT_TRUE(PCDropLast);
    EXPECT_FALSE(PrivateClip->dropunder->isChecked());
    ed.SetCaretPosition(2, 6);
    PrivateClip->ClipDropped(ed, QPoint(1, 1), paste);
    EXPECT_EQ(pastes, 1);
    // A loaded clip ends with its line end.
    EXPECT_EQ(ed.GetLine(2), "line DROP");
    EXPECT_EQ(ed.GetLine(3), "two");

    // The list's drop through the document window takes the same path.
    PrivateClip->dropunder->trigger();
    EXPECT_TRUE(PCDropUnder);
    EXPECT_FALSE(PrivateClip->droplast->isChecked());
    ed.SetCaretPosition(2, 1);
    child->Editor1DragDrop(PCListName, QPoint(1, 1)); // the top left cell: line 1, column 1
    EXPECT_EQ(ed.GetLine(1), "DROP");
    EXPECT_EQ(ed.GetLine(2), "line one");
}

TEST_F(FileToolsTest, WholeDocumentIsNotTakenIntoAClipWhileItStillLoads)
{
    write("home/ZORVEK/clips/notes", "kept\r\n");
    PrivateClip->LoadList();
    selectClip(QStringLiteral("notes"));
    BackgroundOpen = true;
    const QByteArray text = LongLoadingText();
    TLoadGate gate;
    gate.HoldAt(text.size() / 2);
    const QString big = write("big.txt", text);
    ASSERT_TRUE(form->LoadAFile(big));
    TMDIChild *doc = form->ActiveChild();
    ASSERT_TRUE(doc);
    const auto stopLoading = qScopeGuard([doc] { doc->Editor().StopLoading(); });
    ASSERT_TRUE(WaitUntilHeld(gate));
    form->UpdateButtons();
    ASSERT_TRUE(PrivateClip->CopyBtn->isEnabled());
    ASSERT_TRUE(PrivateClip->AppendBtn->isEnabled());

    // No selection: the whole text would be taken, and only part of it is there yet.
    prompts.pushButton(mbOK).pushButton(mbOK);
    const QString refusal =
        QStringLiteral("This function can not be performed while this file is loading in the background!");
    QTest::mouseClick(PrivateClip->CopyBtn, Qt::LeftButton);
    QTest::mouseClick(PrivateClip->AppendBtn, Qt::LeftButton);
    ASSERT_TRUE(doc->LoadingInBackground()) << "the load ended during the clicks";
    ASSERT_EQ(prompts.asked().size(), 2);
    for (const TPromptRecord &r : prompts.asked())
        EXPECT_EQ(r.Text, refusal);
    EXPECT_EQ(clipCaptions(), QStringList{"notes"});
    EXPECT_EQ(read(clip("notes")), "kept\r\n");

    // A selection is there in full: it still goes into a clip.
    doc->Editor1->setFocus();
    QTest::keyClick(doc->Editor1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(doc->Editor1, Qt::Key_End, Qt::ShiftModifier);
    prompts.pushInput(QStringLiteral("first line"));
    QTest::mouseClick(PrivateClip->CopyBtn, Qt::LeftButton);
    EXPECT_EQ(read(clip("first line")), "a line of text that repeats and repeats\r\n");
}

TEST_F(FileToolsTest, DragOptionsNoticeShownOnceAndItsChoiceKept)
{
    PCMsg = false;
    prompts.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TPCMsgDlg &>(d);
        EXPECT_EQ(dlg.windowTitle(), "Private Clipboard Drag Options");
        EXPECT_TRUE(dlg.droplast->isChecked());
        dlg.dropunder->setChecked(true);
        dlg.accept();
    });
    PrivateClip->FormActivate();
    PrivateClip->FormActivate(); // asked once however often it activates
    settle();
    EXPECT_TRUE(PCMsg);
    EXPECT_TRUE(PCDropUnder);
    EXPECT_TRUE(PrivateClip->dropunder->isChecked());
    EXPECT_FALSE(PrivateClip->droplast->isChecked());
    EXPECT_EQ(PCMsgDlg, nullptr);
    PrivateClip->FormActivate();
    settle();
    EXPECT_EQ(prompts.pending(), 0);
}

} // namespace
