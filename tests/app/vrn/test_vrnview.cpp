// The mail folders' viewer in a real main window over generated folder files: opened from the
// Tools menu, browsing, viewing as documents, moving (also by a drop on the folders), deleting,
// the folder commands, the message editor, printing, the warning, and the pack at close; each
// change checked again by a fresh read of the files.
#include "../mainwindow_fixture.h"
#include "../print/print_fixture.h"
#include "../windowsettle.h"

#include "components/coollist1.h"
#include "components/coollistmodel.h"
#include "components/toolwindow.h"
#include "platform/windowframe.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/print/printdlg.h"
#include "mainwin/print/printerservice.h"
#include "mainwin/startup.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "tools/VRNMsgMoveDlg.h"
#include "tools/cp437.h"
#include "tools/qwkview.h"
#include "tools/vrnfolders.h"
#include "tools/vrnmsg.h"
#include "tools/vrnmsgedit.h"
#include "vrnfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// A text as the message file gives it back: padded with blanks to whole blocks.
QByteArray stored(const QByteArray &text)
{
    // Encoding to message blocks and back applies the same blank padding and line-separator
    // handling as the files, so expected texts take the same path as stored ones.
    return Vrn::BodyToText(Vrn::TextToBody(text));
}

QString onScreen(const QByteArray &text)
{
    // CR LF becomes LF and the bytes are read as code page 437, which is how the preview and the
    // editor hold a text.
    return Cp437ToQString(stored(text).replace("\r\n", "\n"));
}

QByteArray readFile(const QString &p)
{
    QFile f(p);
    // "<missing>" never equals a real expected content, so an absent file fails the check it is
    // used in.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TFixtureMessage message(qint32 folder, const char *subject, const char *date, QByteArray text)
{
    // From is "From " plus the subject, so every header line names its own message.
    TFixtureMessage m;
    m.FolderId = folder;
    m.Subject = subject;
    m.Date = date;
    m.From = QByteArray("From ") + subject;
    m.Text = std::move(text);
    return m;
}

// Inbox: three messages (dates in list order) and a deleted one; Saved: one; a deleted folder
// with one message.
TFixtureSet viewerSet()
{
    // Folders are given out of alphabetical order with Old inactive, so the list's sorting and
    // filtering both show. Gone is the deleted message; Beta's 300 bytes take three body blocks.
    TFixtureSet set;
    set.LastId = 3;
    set.Folders = {{"Saved", 3, true}, {"Old", 2, false}, {"inbox", 1, true}};
    TFixtureMessage gone = message(1, "Gone", "01-01-97", "deleted");
    gone.Flag = char(0xE2);
    set.Messages = {
        message(1, "Alpha", "01-02-98", "alpha \x82 line\r\nbox \xC4\xB3 end"),
        gone,
        message(1, "Beta", "02-03-98", QByteArray(300, 'b')),
        message(2, "Orphan", "03-04-98", "in a deleted folder"),
        message(1, "Gamma", "03-04-98", "gamma"),
        message(3, "Kept", "04-05-98", "kept text"),
    };
    return set;
}

// Folder name / subject -> text of every listed message, read afresh from the files.
QMap<QByteArray, QByteArray> everything(const QString &folder)
{
    // A store of its own reads the files, not the viewer's state; if Open fails the map is empty
    // and any comparison with it fails.
    TVrnFolders store(folder);
    QMap<QByteArray, QByteArray> out;
    if (!store.Open())
        return out;
    for (const TVrnFolder &f : store.Folders())
        if (f.Active)
            for (const TVrnMessageRow &r : store.Messages(f.Id))
                out.insert(f.Name + "/" + r.Subject.trimmed(), store.MessageText(r.Block));
    return out;
}

class VrnViewTest : public MainWindowTest
{
protected:
    QString folder = dir.filePath(QStringLiteral("VRN"));

    void BeforeStart() override
    {
        // BeforeStart runs before the main window is made, so these globals are what its start-up
        // check and the viewer read.
        BackgroundOpen = false;
        WriteFixture(folder, viewerSet());
        VRNDir = folder;
        // With no auto-save folder and 0 days, a pack drops only deleted messages and the deleted
        // folder's messages.
        AutoSaveFolder.clear();
        DaysToKeepAutoSavedMessages = QStringLiteral("0");
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        settle();
        // Set after the first show so the warning dialog does not interrupt the other tests.
        VRNMsg = true; // as loaded by the first show; the warning has its own test
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        // Tearing down the main window must have released the viewer as well.
        EXPECT_EQ(ViewVRN, nullptr);
        VRNDir.clear();
    }

    TViewVRN &open()
    {
        // The handler is run by its name, as the Tools menu item would run it.
        form->RunHandler(QStringLiteral("OpenVRNQwkfolders1Click"));
        settle();
        // The viewer is made on first use and held in the global ViewVRN, which is what is
        // returned.
        EXPECT_NE(ViewVRN, nullptr);
        return *ViewVRN;
    }

    static QStringList folderNames(const TViewVRN &v)
    {
        QStringList names;
        for (int i = 0; i < v.FolderLB->count(); ++i)
            names << v.FolderLB->item(i)->text();
        return names;
    }

    static QStringList subjects(const TViewVRN &v)
    {
        QStringList s;
        // Column 3 holds the subject.
        for (int r = 0; r < v.MessageLB->Items().Count(); ++r)
            s << v.MessageLB->Items().CellText(r, 3).trimmed();
        return s;
    }

    static void selectRows(TViewVRN &v, const QList<int> &rows)
    {
        // Rows are chosen through the selection model; MessageLBClick is then called so the
        // buttons and preview follow the selection as they would after a click.
        v.MessageLB->selectionModel()->clearSelection();
        for (int r : rows)
            v.MessageLB->selectionModel()->select(v.MessageLB->Items().index(r, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        v.MessageLBClick();
    }

    static void selectFolder(TViewVRN &v, const QString &name)
    {
        // Exact matching, so each name picks only the folder listed under it.
        const QList<QListWidgetItem *> found = v.FolderLB->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        v.FolderLB->setCurrentItem(found.first());
        v.FolderLBClick();
    }
};

TEST_F(VrnViewTest, OpensFromTheToolsMenuWithFoldersMessagesAndPreview)
{
    // The check at start found the files: the Tools menu offers the viewer.
    EXPECT_TRUE(form->VRNFoldersUsable);
    QAction *item = form->Menus.action(QStringLiteral("OpenVRNQwkfolders1"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    TViewVRN &v = open();
    EXPECT_TRUE(sounds.contains(90));
    EXPECT_TRUE(v.isVisible());
    // Sorted without regard to case; the deleted folder is not listed.
    EXPECT_EQ(folderNames(v), QStringList({"inbox", "Saved"}));
    EXPECT_EQ(v.FolderLB->currentRow(), 0);
    EXPECT_EQ(subjects(v), QStringList({"Alpha", "Beta", "Gamma"}));
    // The stored 01-02-98 shows with slashes and a trailing blank.
    EXPECT_EQ(v.MessageLB->Items().CellText(0, 0), QStringLiteral("01/02/98 "));
    // The host column shows the fixture's host.
    EXPECT_EQ(v.MessageLB->Items().CellText(0, 4).trimmed(), QStringLiteral("SOMEBBS"));
    EXPECT_EQ(v.SelectedRows(), QList<int>({0}));
    // The preview holds the stored, padded text with LF for CR LF; the next check reads the
    // code-page bytes as the characters its literal spells.
    EXPECT_EQ(v.MessageText->toPlainText(), onScreen("alpha \x82 line\r\nbox \xC4\xB3 end"));
    EXPECT_TRUE(v.MessageText->toPlainText().startsWith(QString::fromUtf8("alpha \u00e9 line\nbox \u2500\u2502 end")));
    // Two active folders are counted and three inbox messages; the deleted folder and the deleted
    // message are not.
    EXPECT_EQ(v.VRNStatus->Panel(0)->text(), QStringLiteral("Folders:  2     Messages In Selected Folder:  3"));
    EXPECT_EQ(v.VRNStatus->Panel(1)->text(), QStringLiteral("Sort: Date - (0-9)"));

    selectFolder(v, QStringLiteral("Saved"));
    EXPECT_EQ(subjects(v), QStringList({"Kept"}));
    EXPECT_EQ(v.MessageText->toPlainText(), onScreen("kept text"));

    // Closed, it is only hidden; the next showing reads the files again.
    v.Button1->click();
    // Button1 hides the viewer and drops its store; NeedsReload makes the next showing read the
    // files again.
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(v.NeedsReload);
    EXPECT_EQ(v.Store(), nullptr);
    open();
    // The same viewer object comes back, with the first folder selected again.
    EXPECT_EQ(&v, ViewVRN);
    EXPECT_EQ(v.FolderLB->currentRow(), 0);
}

TEST_F(VrnViewTest, AFolderClickedOrReachedByKeyListsItsMessages)
{
    TViewVRN &v = open();
    // The viewer is activated and the list focused so real mouse and key events reach it.
    QApplication::setActiveWindow(&v);
    v.FolderLB->setFocus();
    settle();
    const QList<QListWidgetItem *> saved = v.FolderLB->findItems(QStringLiteral("Saved"), Qt::MatchExactly);
    ASSERT_EQ(saved.size(), 1);
    // A real click at the item's centre, so the list's own signals reach the viewer.
    QTest::mouseClick(v.FolderLB->viewport(), Qt::LeftButton, {}, v.FolderLB->visualItemRect(saved.first()).center());
    settle();
    // The selected record is the number stored with the item under Qt::UserRole.
    EXPECT_EQ(v.SelectedFolderRecord(), saved.first()->data(Qt::UserRole).toInt());
    EXPECT_EQ(subjects(v), QStringList({"Kept"}));
    EXPECT_EQ(v.MessageText->toPlainText(), onScreen("kept text"));
    EXPECT_TRUE(v.EditBtn->isEnabled());
    EXPECT_TRUE(v.DelFldBtn->isEnabled());
    EXPECT_EQ(v.VRNStatus->Panel(0)->text(), QStringLiteral("Folders:  2     Messages In Selected Folder:  1"));

    // Up from Saved reaches inbox, the first row, and lists its messages without a click.
    QTest::keyClick(v.FolderLB, Qt::Key_Up);
    settle();
    EXPECT_EQ(v.FolderLB->currentItem()->text(), QStringLiteral("inbox"));
    EXPECT_EQ(subjects(v), QStringList({"Alpha", "Beta", "Gamma"}));
    v.Button1->click();
}

TEST_F(VrnViewTest, MissingOrLockedFilesKeepTheViewerClosed)
{
    // Without the index file the start-up check fails.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/Folders.Ndx")));
    EXPECT_FALSE(form->Hooks.VRNFoldersCheck());
    // The warning box is answered OK.
    prompts.pushButton(mbOK);
    form->RunHandler(QStringLiteral("OpenVRNQwkfolders1Click"));
    settle();
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ(prompts.asked()[0].Text, QStringLiteral("The folder file has been locked by VRNQwk or does not exist!"));
    EXPECT_EQ(prompts.asked()[0].Type, mtWarning);
    ASSERT_NE(ViewVRN, nullptr); // made on first use, not shown
    EXPECT_FALSE(ViewVRN->isVisible());
}

TEST_F(VrnViewTest, ButtonsFollowTheSelectedRows)
{
    TViewVRN &v = open();
    struct Case
    {
        QList<int> Rows;
        bool ViewMoveDelete, PrintEditCopy;
    };
    // No row enables nothing; one row enables every button; two rows enable view, move and delete,
    // but print, edit and copy need exactly one.
    const Case cases[] = {{{}, false, false}, {{1}, true, true}, {{0, 2}, true, false}};
    for (const Case &c : cases) {
        selectRows(v, c.Rows);
        SCOPED_TRACE(c.Rows.size());
        for (QPushButton *b : {v.ViewBtn, v.MoveBtn, v.DelMsgBtn})
            EXPECT_EQ(b->isEnabled(), c.ViewMoveDelete) << b->objectName().toStdString();
        for (QPushButton *b : {v.PrintBtn, v.Editmsgbtn, v.CopyClip})
            EXPECT_EQ(b->isEnabled(), c.PrintEditCopy) << b->objectName().toStdString();
        // Several rows show no preview.
        EXPECT_EQ(v.MessageText->toPlainText().isEmpty(), c.Rows.size() != 1);
    }
}

TEST_F(VrnViewTest, ViewOpensOneDocumentPerSelectedMessageByteForByte)
{
    TViewVRN &v = open();
    // Rows 0 and 2 are Alpha and Gamma.
    selectRows(v, {0, 2});
    v.ViewBtn->click();
    settle();
    const QList<TMDIChild *> docs = form->Documents->Children();
    ASSERT_EQ(docs.size(), 2);
    const QString first = docs[0]->Editor().FileName();
    // Each message is written to a .trd file in the configuration folder and opened from there.
    EXPECT_TRUE(first.endsWith(QStringLiteral(".trd")));
    EXPECT_TRUE(QFileInfo(first).absolutePath() == QFileInfo(ConfigDir).absoluteFilePath());
    // A 72-dash rule, four labelled header lines in fixed columns, a second rule, then the stored
    // text byte for byte with its code-page bytes kept. Msg # 42 and Conf (7) are not set by
    // message(), so they come from the fixture.
    const QByteArray expected = QByteArray(72, '-') + "\r\n"
                                "Date: 01-02-98                         Msg # 42\r\n"
                                "  To: Alice                            Conf: (7) \r\n"
                                "From: From Alpha                       Stat: Public\r\n"
                                "Subj: Alpha                            \r\n"
                              + QByteArray(72, '-') + "\r\n" + stored("alpha \x82 line\r\nbox \xC4\xB3 end");
    EXPECT_EQ(readFile(first), expected);
    EXPECT_TRUE(readFile(docs[1]->Editor().FileName()).contains("Subj: Gamma"));

    // Message rows dropped on the frame open as text too.
    selectRows(v, {1});
    // The frame's drop hook exists once the viewer is open.
    ASSERT_TRUE(form->Hooks.ListDragged);
    // The hook is called with false and then with true; both accept a MessageLB drag, and after
    // them a third document holds the selected row, Beta.
    EXPECT_TRUE(form->Hooks.ListDragged(QStringLiteral("MessageLB"), false));
    EXPECT_TRUE(form->Hooks.ListDragged(QStringLiteral("MessageLB"), true));
    settle();
    ASSERT_EQ(form->Documents->Children().size(), 3);
    EXPECT_TRUE(readFile(form->Documents->Children()[2]->Editor().FileName()).contains("Subj: Beta"));
}

TEST_F(VrnViewTest, HeaderLinesTellPublicFromPrivate)
{
    // Blank and '-' read as public, '*' and '+' as private.
    const std::pair<char, const char *> cases[] = {{' ', "Public"}, {'-', "Public"}, {'*', "Private"}, {'+', "Private"}};
    for (const auto &[status, shown] : cases) {
        TFixtureMessage m;
        m.Status = status;
        TVrnHeader h;
        h.Bytes = FixtureHeaderBlock(m, 1);
        // The fourth header line is the From line, which ends with the status.
        EXPECT_TRUE(MessageHeaderLines(h)[3].endsWith(QByteArray("Stat: ") + shown)) << status;
    }
}

TEST_F(VrnViewTest, DeleteSelectsTheRowThatTakesThePlace)
{
    struct Case
    {
        QList<int> Delete;
        QStringList Left;
        int Selected;
    };
    const Case cases[] = {
        {{1}, {"Alpha", "Gamma"}, 1},   // a middle row: the next one takes its place
        {{2}, {"Alpha", "Beta"}, 1},    // the last row: the new last row
        {{0, 1}, {"Gamma"}, 0},
    };
    for (const Case &c : cases) {
        // Each case starts from fresh files; the viewer is closed at the end so the next open
        // reads them again.
        WriteFixture(folder, viewerSet());
        TViewVRN &v = open();
        selectRows(v, c.Delete);
        // Yes answers the confirmation.
        prompts.pushButton(mbYes);
        v.DelMsgBtn->click();
        EXPECT_EQ(prompts.asked().last().Caption, QStringLiteral("Delete Message"));
        // With two messages the question counts them by number.
        EXPECT_EQ(prompts.asked().last().Text,
                  c.Delete.size() == 1 ? QStringLiteral("Are you sure you want to delete the selected message?")
                                       : QStringLiteral("Are you sure you want to delete all 2 selected messages?"));
        EXPECT_EQ(subjects(v), c.Left);
        // After deleting row 1 of three, Gamma moves up to row 1 and is selected; after deleting
        // the last row, the new last row is.
        EXPECT_EQ(v.SelectedRows(), QList<int>({c.Selected}));
        // Every other message is still there.
        const auto all = everything(folder);
        // The inbox messages left plus Saved/Kept.
        EXPECT_EQ(all.size(), c.Left.size() + 1);
        for (const QString &s : c.Left)
            EXPECT_TRUE(all.contains("inbox/" + s.toLatin1()));
        // The other folder's text is untouched, padding included.
        EXPECT_EQ(all.value("Saved/Kept"), stored("kept text"));
        v.close();
    }
    // Nothing selected: a message, nothing asked.
    TViewVRN &v = open();
    selectRows(v, {});
    prompts.pushButton(mbOK);
    // Calling the handler directly reaches the no-selection message, which the disabled button
    // could not.
    v.DelMsgBtnClick();
    EXPECT_EQ(prompts.asked().last().Text, QStringLiteral("There is no message selected to delete..."));
}

TEST_F(VrnViewTest, MoveByButtonAndByDropPreselectsTheMessagesOwnFolder)
{
    TViewVRN &v = open();
    selectRows(v, {1});
    // pushModal queues a callback that receives the next modal dialog shown.
    prompts.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TMsgMoveDlg &>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Move Message(s)"));
        // Beta's own folder is preselected in both the label and the list.
        EXPECT_EQ(dlg.MsgFolder->text(), QStringLiteral("inbox"));
        EXPECT_EQ(dlg.Folderlist->currentText(), QStringLiteral("inbox"));
        EXPECT_EQ(dlg.MsgSubject->text(), QStringLiteral("Beta"));
        // The list offers only the two active folders.
        EXPECT_EQ(dlg.Folderlist->count(), 2);
        dlg.Folderlist->setCurrentIndex(dlg.Folderlist->findText(QStringLiteral("Saved")));
        dlg.OKBtn->click();
    });
    v.MoveBtn->click();
    // Beta has left the inbox list and reads back under Saved.
    EXPECT_EQ(subjects(v), QStringList({"Alpha", "Gamma"}));
    EXPECT_TRUE(everything(folder).contains("Saved/Beta"));

    // Two rows dropped on the folder list: whatever folder is under the pointer, the dialog
    // offers the first message's own folder; Cancel moves nothing.
    selectFolder(v, QStringLiteral("Saved"));
    // Saved now holds Kept and Beta; both rows are selected.
    selectRows(v, {0, 1});
    prompts.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TMsgMoveDlg &>(d);
        EXPECT_EQ(dlg.MsgFolder->text(), QStringLiteral("Saved"));
        EXPECT_EQ(dlg.MsgTo->text(), QStringLiteral("Multiple"));
        EXPECT_EQ(dlg.MsgSubject->text(), QStringLiteral("2 messages selected"));
        dlg.Folderlist->setCurrentIndex(dlg.Folderlist->findText(QStringLiteral("inbox")));
        dlg.CancelBtn->click();
    });
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-zorvek-list"), "MessageLB");
    // (5, 5) lies inside the viewport; which folder is there makes no difference to the dialog.
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v.FolderLB->viewport(), &enter);
    // A drag carrying MessageLB is accepted by the folder list.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v.FolderLB->viewport(), &drop);
    settle();
    // No callback is left queued, so the dialog did open, and Cancel left both rows in place.
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_EQ(subjects(v).size(), 2);

    // Other lists are not taken.
    QMimeData other;
    other.setData(QStringLiteral("application/x-zorvek-list"), "FTList");
    QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v.FolderLB->viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(VrnViewTest, FoldersAreAddedRenamedAndDeleted)
{
    TViewVRN &v = open();
    // The input prompt returns News.
    prompts.pushInput(QStringLiteral("News"));
    v.AddBtn->click();
    EXPECT_EQ(prompts.asked().last().Caption, QStringLiteral("Add Folder"));
    // The new folder takes its place in the case-insensitive order and the status counts 3
    // folders.
    EXPECT_EQ(folderNames(v), QStringList({"inbox", "News", "Saved"}));
    EXPECT_EQ(v.VRNStatus->Panel(0)->text().left(11), QStringLiteral("Folders:  3"));

    selectFolder(v, QStringLiteral("News"));
    prompts.pushInput(QStringLiteral("Archive"));
    v.EditBtn->click();
    // The rename prompt starts from the current name.
    EXPECT_EQ(prompts.asked().last().Value, QStringLiteral("News"));
    EXPECT_EQ(folderNames(v), QStringList({"Archive", "inbox", "Saved"}));
    EXPECT_EQ(v.FolderLB->currentItem()->text(), QStringLiteral("Archive"));

    // Cancel changes nothing.
    prompts.pushInput(std::nullopt);
    // The nullopt answer cancels the prompt.
    v.EditBtn->click();
    EXPECT_EQ(folderNames(v), QStringList({"Archive", "inbox", "Saved"}));

    selectFolder(v, QStringLiteral("Saved"));
    prompts.pushButton(mbYes);
    v.DelFldBtn->click();
    // The question puts \n\r between its two lines.
    EXPECT_EQ(prompts.asked().last().Text,
              QStringLiteral("Are you sure you want to delete the folder Saved\n\rand all of the messages it contains?"));
    EXPECT_EQ(folderNames(v), QStringList({"Archive", "inbox"}));
    // After the delete the first folder is selected.
    EXPECT_EQ(v.FolderLB->currentRow(), 0);

    // A fresh read: the new folder under its new name with the next id; Saved inactive.
    TVrnFolders store(folder);
    ASSERT_TRUE(store.Open());
    const QList<TVrnFolder> folders = store.Folders();
    // The file keeps all four records: Saved, Old and inbox in their stored order, then the new
    // one appended.
    ASSERT_EQ(folders.size(), 4);
    EXPECT_EQ(folders[3].Name, "Archive");
    // Id 4 follows LastId 3; the inactive Old's id 2 is not reused.
    EXPECT_EQ(folders[3].Id, 4);
    // Saved, first in the file, is now inactive.
    EXPECT_FALSE(folders[0].Active);
    store.Close();
    // Only inbox's three messages are left listed.
    EXPECT_EQ(everything(folder).size(), 3);

    // Without a selected folder: the messages.
    v.FolderLB->setCurrentRow(-1);
    v.FolderLB->clearSelection();
    // Two OK answers for the two messages below.
    prompts.pushButton(mbOK).pushButton(mbOK);
    v.EditBtnClick();
    v.DelFldBtnClick();
    EXPECT_EQ(prompts.asked()[prompts.asked().size() - 2].Text, QStringLiteral("There is no folder selected to edit!"));
    EXPECT_EQ(prompts.asked().last().Text, QStringLiteral("There is no folder selected to delete..."));
}

TEST_F(VrnViewTest, EditedMessageIsSavedByteForByteAndTheOthersStay)
{
    TViewVRN &v = open();
    selectRows(v, {0});
    // Code page 437 characters, a no-break space (0xFF) and a trailing blank come back as typed.
    const QByteArray edited = "new \x82\xC4\xB3\xFF text \r\nsecond ";
    prompts.pushModal([&](QDialog &d) {
        auto &ed = static_cast<TVRNEdit &>(d);
        EXPECT_EQ(ed.WhoFrom->text(), QStringLiteral("From Alpha"));
        // The editor shows the date and, after '@', a time the fixture supplies.
        EXPECT_EQ(ed.MsgDate->text(), QStringLiteral("01-02-98 @ 14:05"));
        EXPECT_EQ(ed.Folder->text(), QStringLiteral("inbox"));
        // Changed stays false and Save stays disabled until the text is edited.
        EXPECT_FALSE(ed.Changed);
        EXPECT_FALSE(ed.SaveMsg->isEnabled());
        // Alpha is the first message of inbox, the first folder, so there is no previous message
        // or folder.
        EXPECT_FALSE(ed.PrevMsg->isEnabled());
        EXPECT_TRUE(ed.NextMsg->isEnabled());
        EXPECT_FALSE(ed.prevfolder->isEnabled());
        EXPECT_TRUE(ed.Nextfolder->isEnabled());
        ed.MsgEditor->setPlainText(Cp437ToQString(QByteArray(edited).replace("\r\n", "\n")));
        EXPECT_TRUE(ed.Changed);
        EXPECT_TRUE(ed.SaveMsg->isEnabled());
        ed.NextMsg->click(); // asks, saves, then shows the next message
        EXPECT_FALSE(ed.Changed);
        // The editor now shows Beta's stored text, unchanged.
        EXPECT_EQ(ed.MsgEditor->toPlainText(), onScreen(QByteArray(300, 'b')));
        // Cancel with a change still asks; No keeps the stored text.
        ed.MsgEditor->appendPlainText(QStringLiteral("lost"));
        ed.Cancel->click();
    });
    // Yes for the save that NextMsg asks about, No for the save that Cancel asks about.
    prompts.pushButton(mbYes).pushButton(mbNo);
    v.Editmsgbtn->click();
    // Every queued answer and dialog was used.
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_EQ(prompts.asked()[1].Caption, QStringLiteral("Save Message"));
    EXPECT_EQ(prompts.asked()[2].Caption, QStringLiteral("Save Message"));

    const auto all = everything(folder);
    EXPECT_EQ(all.size(), 4);
    // Alpha's new text is stored byte for byte, 0xFF and the trailing blank included, with the
    // padding the files add.
    EXPECT_EQ(all.value("inbox/Alpha"), stored(edited));
    EXPECT_EQ(all.value("inbox/Beta"), stored(QByteArray(300, 'b')));
    EXPECT_EQ(all.value("inbox/Gamma").trimmed(), QByteArray("gamma"));
    // The row took the new header's block: the preview reads the new text.
    selectRows(v, {0});
    EXPECT_TRUE(v.MessageText->toPlainText().startsWith(QStringLiteral("new \u00e9")));
}

TEST_F(VrnViewTest, AFailedSaveKeepsTheEditorOpenAndLosesNothing)
{
    TViewVRN &v = open();
    selectRows(v, {2});
    ASSERT_NE(v.Store(), nullptr);
    const char *failAt = nullptr;
    // The viewer's own store throws EVrnError at the chosen step; with failAt null every step
    // passes.
    v.Store()->FaultPoint = [&](const char *step) {
        if (failAt && QByteArray(step) == failAt)
            throw EVrnError(std::string("stopped at ") + step);
    };
    prompts.pushModal([&](QDialog &d) {
        auto &ed = static_cast<TVRNEdit &>(d);
        ed.MsgEditor->setPlainText(QStringLiteral("changed"));
        for (const char *step : {"replace: message written", "replace: index moved"}) {
            failAt = step;
            ed.OKBtn->click(); // asks, the save fails and says so, the editor stays with its text
            EXPECT_TRUE(ed.isVisible()) << step;
            EXPECT_TRUE(ed.Changed) << step;
            EXPECT_EQ(ed.MsgEditor->toPlainText(), QStringLiteral("changed"));
            // Nothing is lost: the message reads as one of its two texts, every other stays.
            const auto all = everything(folder);
            EXPECT_EQ(all.size(), 4) << step;
            // An interrupted replace leaves Gamma with either its old or its new text.
            EXPECT_TRUE(all.value("inbox/Gamma") == stored("gamma") || all.value("inbox/Gamma") == stored("changed"));
            EXPECT_EQ(all.value("inbox/Beta"), stored(QByteArray(300, 'b')));
        }
        failAt = nullptr;
        ed.OKBtn->click();
        EXPECT_FALSE(ed.isVisible());
    });
    // For each failed save: Yes to save and OK to the error; then Yes for the last, successful
    // save.
    prompts.pushButton(mbYes).pushButton(mbOK).pushButton(mbYes).pushButton(mbOK).pushButton(mbYes);
    v.Editmsgbtn->click();
    EXPECT_EQ(prompts.pending(), 0);
    // asked()[2] is the error shown for the first failing step.
    EXPECT_TRUE(prompts.asked()[2].Text.contains(QStringLiteral("stopped at replace: message written")));
    const auto all = everything(folder);
    // The final save went through.
    EXPECT_EQ(all.value("inbox/Gamma"), stored("changed"));
    EXPECT_EQ(all.size(), 4);
}

TEST_F(VrnViewTest, CopyWithoutASelectionTakesTheWholePreview)
{
    TViewVRN &v = open();
    selectFolder(v, QStringLiteral("Saved"));
    QApplication::clipboard()->clear();
    QTest::mouseClick(v.CopyClip, Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied, v.MessageText->toPlainText());
    // "kept text" is 9 characters, padded with 119 blanks to one 128-byte block.
    EXPECT_EQ(copied, QStringLiteral("kept text") + QString(128 - 9, QLatin1Char(' ')));
    EXPECT_FALSE(v.MessageText->textCursor().hasSelection());
    // Copying the whole text leaves no selection and puts the cursor back at the start.
    EXPECT_EQ(v.MessageText->textCursor().position(), 0);
}

TEST_F(VrnViewTest, DamagedMessageGivesAMessageNotACrash)
{
    TFixtureSet set = viewerSet();
    // Messages[0] is Alpha, given a count past the file; Messages[2] is Beta, given a count of 0.
    set.Messages[0].BlocksField = "999999";
    set.Messages[2].BlocksField = "0";
    WriteFixture(folder, set);
    prompts.pushButton(mbOK);
    TViewVRN &v = open(); // the first row is previewed at once
    ASSERT_GE(prompts.asked().size(), 1);
    EXPECT_TRUE(prompts.asked().last().Text.contains(QStringLiteral("damaged")));
    // The damaged message shows no text.
    EXPECT_TRUE(v.MessageText->toPlainText().isEmpty());
    prompts.pushButton(mbOK);
    selectRows(v, {1});
    // Beta's count of 0 is damaged too and gets its own box.
    EXPECT_TRUE(prompts.asked().last().Text.contains(QStringLiteral("damaged")));
    selectRows(v, {2});
    // Gamma is 5 characters plus 123 blanks, one block.
    EXPECT_EQ(v.MessageText->toPlainText(), QStringLiteral("gamma") + QString(123, QLatin1Char(' ')));
}

// The box of a damaged message is left with the keyboard: the key that closes it is the box's,
// and its release reaching the message list previews nothing again. While the box shows, the
// status counts the folder it shows over. The viewer opens centred on the screen.
TEST_F(VrnViewTest, TheDamagedMessageBoxIsLeftWithTheKeyboard)
{
    TFixtureSet set = viewerSet();
    set.Messages[0].BlocksField = "999999"; // "Alpha", the inbox's first row
    WriteFixture(folder, set);
    QStringList statusAtBox;
    // Records the status text at the moment each box is asked, so the check can show which
    // folder's count it shows over.
    prompts.OnAsk = [&statusAtBox](const TPromptRecord &) {
        statusAtBox << (ViewVRN ? ViewVRN->VRNStatus->Panel(0)->text() : QString());
    };
    prompts.pushButton(mbOK);
    TViewVRN &v = open();
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(statusAtBox.value(0), QStringLiteral("Folders:  2     Messages In Selected Folder:  3"));

    // Centred on the screen, or at its edge where the screen is too small for it.
    const QRect screen = v.screen()->availableGeometry();
    // Unless the window is as wide as the area or wider, both margins must differ by at most 1: on
    // an area of width 1920 starting at 0, a window 800 wide at 560 has 560 on each side. A window
    // that does not fit must start at the area's edge.
    const auto centred = [](int start, int size, int areaStart, int areaSize) {
        if (size >= areaSize)
            return start == areaStart;
        return std::abs((start - areaStart) - (areaStart + areaSize - start - size)) <= 1;
    };
    // The frame the window manager settled on, as the X server has it: under load it places and
    // frames the window late, and Qt's view passes through older places on the way.
    const auto isCentred = [&] {
        const QRect frame = OuterGeometry(v);
        return centred(frame.x(), frame.width(), screen.x(), screen.width())
               && centred(frame.y(), frame.height(), screen.y(), screen.height());
    };
    EXPECT_TRUE(WaitForWindowSettled(v) && QTest::qWaitFor(isCentred, 10000))
        << "the viewer is not centred on the screen: " << OuterGeometry(v).x() << "," << OuterGeometry(v).y();

    QApplication::setActiveWindow(&v);
    const auto clickFolder = [&v](const char *name) {
        const QList<QListWidgetItem *> found = v.FolderLB->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(v.FolderLB->viewport(), Qt::LeftButton, {},
                          v.FolderLB->visualItemRect(found.first()).center());
        settle();
    };
    // Leaving for Saved shows no box; coming back to inbox previews Alpha again and shows its box.
    clickFolder("Saved");
    prompts.pushButton(mbOK);
    clickFolder("inbox");
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(statusAtBox.value(1), QStringLiteral("Folders:  2     Messages In Selected Folder:  3"))
        << "the box shows over the count of the folder left";

    for (const Qt::Key closing : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(closing == Qt::Key_Return ? "Return" : "Escape");
        v.MessageLB->setFocus();
        // Down moves to Beta, which reads without a box.
        QTest::keyClick(v.MessageLB, Qt::Key_Down);
        settle();
        EXPECT_EQ(v.SelectedRows(), QList<int>({1}));
        const qsizetype before = prompts.asked().size();
        prompts.pushButton(mbOK);
        QTest::keyClick(v.MessageLB, Qt::Key_Up); // back on the damaged message: its box
        settle();
        ASSERT_EQ(prompts.asked().size(), before + 1);
        EXPECT_TRUE(prompts.asked().last().Text.contains(QStringLiteral("damaged")));
        // The box took the press of its closing key; the release comes to the list.
        QTest::keyRelease(v.MessageLB, closing);
        settle();
        // The key release reaching the list must not preview Alpha again.
        EXPECT_EQ(prompts.asked().size(), before + 1) << "the box came back";
        EXPECT_EQ(v.VRNStatus->Panel(0)->text(), QStringLiteral("Folders:  2     Messages In Selected Folder:  3"));
    }
    // Cleared so the callback no longer refers to statusAtBox after the test.
    prompts.OnAsk = nullptr;
    v.Button1->click();
}

TEST_F(VrnViewTest, PackAtCloseKeepsEveryActiveMessage)
{
    struct Case
    {
        const char *Days;
        bool Packed;
    };
    // "x7" is no number of days, so the pack is refused with a message naming it; "0" packs.
    for (const Case c : {Case{"x7", false}, Case{"0", true}}) {
        WriteFixture(folder, viewerSet());
        const QByteArray before = readFile(folder + QStringLiteral("/Folders.Msg"));
        DaysToKeepAutoSavedMessages = QString::fromLatin1(c.Days);
        TViewVRN &v = open();
        // PackIt toggles VRNPackOnExit; it is clicked again at the end of each case to turn it
        // off.
        v.PackIt->click();
        EXPECT_TRUE(VRNPackOnExit);
        if (!c.Packed)
            prompts.pushButton(mbOK);
        // Closing the viewer runs the pack.
        v.close();
        const QByteArray after = readFile(folder + QStringLiteral("/Folders.Msg"));
        if (c.Packed) {
            // The deleted message and the deleted folder's message are gone; the rest stay.
            EXPECT_LT(after.size(), before.size());
            const auto all = everything(folder);
            EXPECT_EQ(all.keys(), QList<QByteArray>({"Saved/Kept", "inbox/Alpha", "inbox/Beta", "inbox/Gamma"}));
        } else {
            // A refused pack leaves the message file byte for byte.
            EXPECT_EQ(after, before);
            EXPECT_TRUE(prompts.asked().last().Text.contains(QStringLiteral("x7")));
        }
        v.PackIt->click();
    }
}

TEST_F(VrnViewTest, ClosingWithAutoPackOverADamagedMessageChangesNoFile)
{
    // Blocks: Alpha 0-1, Gone 2-3, Beta 4-7, Orphan 8-9, Gamma 10-11, Kept 12-13.
    struct Case {
        const char *what;
        int message;           // the message whose block count is damaged, -1 for none
        QByteArray blocksField;
        std::function<void(const QString &folder)> damageFiles;
        int damagedBlock;
    };
    // A file cut to 13 * 128 + 7 bytes leaves Kept's body block short, so the damage is reported
    // at its header, block 12.
    const Case cases[] = {
        {"count too large", 2, "999999", {}, 4},
        {"count not a number", 2, "ZZ", {}, 4},
        {"message file cut short", -1, {}, [](const QString &f) { QFile::resize(f + "/Folders.Msg", 13 * 128 + 7); }, 12},
        {"index pointing past the end", -1, {},
         [](const QString &f) {
             QFile ndx(f + "/Folders.Ndx");
             ASSERT_TRUE(ndx.open(QIODevice::Append));
             ndx.write(QByteArray("\x01\x00\x00\x00\x2C\x01\x00\x00", 8)); // inbox, block 300
         },
         300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TFixtureSet set = viewerSet();
        // Messages[2] is Beta, whose header is at block 4.
        if (c.message >= 0)
            set.Messages[c.message].BlocksField = c.blocksField;
        WriteFixture(folder, set);
        if (c.damageFiles)
            c.damageFiles(folder);
        QMap<QString, QByteArray> before;
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            before.insert(name, readFile(folder + QStringLiteral("/") + name));

        TViewVRN &v = open();
        // Alpha is intact, so opening previews it without a box.
        ASSERT_EQ(subjects(v).value(0), QStringLiteral("Alpha")); // the previewed row is intact
        QTest::mouseClick(v.PackIt, Qt::LeftButton);
        // PackIt is now on, so closing packs.
        ASSERT_TRUE(v.PackIt->isChecked());
        const qsizetype asked = prompts.asked().size();
        prompts.pushButton(mbOK);
        QTest::mouseClick(v.Button1, Qt::LeftButton);
        EXPECT_FALSE(v.isVisible());

        // Exactly one box, the error at close.
        ASSERT_EQ(prompts.asked().size(), asked + 1);
        const TPromptRecord &shown = prompts.asked().last();
        EXPECT_EQ(shown.Caption, QStringLiteral("Error"));
        EXPECT_TRUE(shown.Text.startsWith(QStringLiteral("The message at block %1 is damaged: ").arg(c.damagedBlock)))
            << shown.Text.toStdString();
        // The text says nothing was packed.
        EXPECT_TRUE(shown.Text.contains(QStringLiteral("not packed")));
        QMap<QString, QByteArray> after;
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            after.insert(name, readFile(folder + QStringLiteral("/") + name));
        EXPECT_EQ(after.keys(), before.keys());
        // No file changed and no new file appeared.
        EXPECT_TRUE(after == before) << "a folder file changed";

        v.PackIt->click(); // off again for the next case
        // PackIt off clears VRNPackOnExit for the next case.
        EXPECT_FALSE(VRNPackOnExit);
    }
}

TEST_F(VrnViewTest, WarningShowsAtEachActivationUntilTicked)
{
    TViewVRN &v = open();
    // With VRNMsg false every activation shows the warning.
    VRNMsg = false;
    prompts.pushModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Warning!"));
        static_cast<TVRNMsgDlg &>(d).OKBtn->click();
    });
    v.FormActivate();
    // OK alone leaves the warning on.
    EXPECT_FALSE(VRNMsg);
    prompts.pushModal([](QDialog &d) {
        auto &w = static_cast<TVRNMsgDlg &>(d);
        w.VRNInfoBox->click();
        w.OKBtn->click();
    });
    v.FormActivate();
    // Ticking the box before OK sets VRNMsg, so the warning stops.
    EXPECT_TRUE(VRNMsg);
    const auto asked = prompts.asked().size();
    v.FormActivate();
    // A third activation asks nothing.
    EXPECT_EQ(prompts.asked().size(), asked);
    EXPECT_EQ(VRNMsgDlg, nullptr); // released after each showing
}

TEST_F(VrnViewTest, PrintsTheMessageWithItsHeaderLines)
{
    // ASSERT_NO_FATAL_FAILURE stops the test if the PDF setup failed.
    ASSERT_NO_FATAL_FAILURE(PrintToPdf());
    const QString pdf = dir.filePath(QStringLiteral("msg.pdf"));
    TViewVRN &v = open();
    selectRows(v, {0});
    prompts.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TZorvekPrintDlg &>(d);
        // All is chosen and Selection is disabled.
        EXPECT_TRUE(dlg.All->isChecked());
        EXPECT_FALSE(dlg.selection->isEnabled());
        dlg.OKBtn->click();
    });
    // The file prompt answers with the PDF path.
    prompts.pushFiles({pdf});
    v.PrintBtn->click();
    EXPECT_TRUE(sounds.contains(210));
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    // The document name carries the sender.
    EXPECT_TRUE(PrinterService->Printer().docName().startsWith(QStringLiteral("ZorvekEdit - Message from From Alpha")));
}

TEST(VrnListRows, HostWithoutANameShowsUnknownBbs)
{
    // A host of blanks, of NULs, or of NULs then blanks counts as having no name.
    const std::pair<QByteArray, QString> cases[] = {
        {"SOMEBBS     ", QStringLiteral("SOMEBBS     ")},
        {QByteArray(12, ' '), QStringLiteral("Unknown BBS")},
        {QByteArray(12, '\0'), QStringLiteral("Unknown BBS")},
        {QByteArray("\0\0 ") + QByteArray(9, ' '), QStringLiteral("Unknown BBS")},
    };
    for (const auto &[host, shown] : cases) {
        TVrnMessageRow r;
        r.Date = "01/02/98 ";
        r.Host = host;
        r.Block = 17;
        const TListRow row = VrnListRow(r);
        EXPECT_EQ(row.SubItems.value(3), shown) << host.toHex().constData();
        // Column 4 holds the header's block number.
        EXPECT_EQ(row.SubItems.value(4), QStringLiteral("17"));
    }
}

TEST(VrnPrintText, CodePageLinesPrintAsTheirShapes)
{
    // Characters with a Latin-1 form keep it, box lines become ASCII strokes, shades and blocks
    // become '#', and the rest become '?'.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"plain", "plain"},
        {"caf\x82", "caf\xE9"},            // e acute keeps its form
        {"\xDA\xC4\xBF\xB3\xC0\xD9", "+-+|++"}, // a box
        {"\xB0\xDB", "##"},                 // shade and block
        {"\xE0", "?"},                      // alpha: no 8-bit form
    };
    for (const auto &[line, printed] : cases)
        EXPECT_EQ(Cp437LineForPrint(line), printed) << line.toHex().constData();
}

} // namespace
