// The main window while a large file loads in the background: every command of the Edit, Text and
// Search menus and the marker dialogs, through its keys and its menu action (run even where the
// menu state has it disabled), in both panes of a split window, with and without a selection. The
// loader keeps appending meanwhile. Nothing may crash or read a half-made text (the sanitizers
// watch), and nothing may change the text: what is saved after the load is the file plus exactly
// the edits made after it.
#include "longload.h"
#include "mainwindow_fixture.h"

#include "engine/loaderthread.h"
#include "tools/basicfind.h"
#include "tools/basicreplace.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Answers whatever a command asks, as a user clicking through would: Yes or OK to questions, a
// number to input boxes, and each dialog driven to its OK (or closed when it has none).
class TAnsweringPrompts : public TPrompts
{
public:
    QStringList Asked;

    TMsgDlgBtn messageBox(const QString &caption, const QString &text, TMsgDlgType, TMsgDlgButtons buttons,
                          TMsgDlgBtn, QWidget *) override
    {
        Asked << caption + QStringLiteral(": ") + text;
        for (TMsgDlgBtn b : {mbYes, mbOK})
            if (buttons & b)
                return b;
        return EscapeButton(buttons);
    }
    bool inputQuery(const QString &caption, const QString &, QString &value, QWidget *) override
    {
        Asked << caption;
        value = QStringLiteral("7");
        return true;
    }
    TFileDialogResult getOpenFileNames(const TFileDialogParams &) override { return {}; }
    TFileDialogResult getSaveFileName(const TFileDialogParams &) override { return {}; }
    QString getExistingDirectory(const QString &, const QString &, QWidget *) override { return {}; }
    bool getFont(QFont &, const QString &, bool, QWidget *) override { return false; }
    bool getColor(QColor &, const QString &, QWidget *) override { return false; }
    bool getFontWithColor(QFont &, QColor &, const QString &, bool, QWidget *) override { return false; }
    int execModal(QDialog &d) override
    {
        Asked << d.objectName();
        auto press = [&d](const char *name) {
            if (auto *b = d.findChild<QPushButton *>(QString::fromLatin1(name)))
                b->click();
        };
        const QString name = d.objectName();
        if (name == QLatin1String("MarkerDlg")) {
            if (auto *list = d.findChild<QListWidget *>(QStringLiteral("MarkerList")))
                list->setCurrentRow(++marker % 10);
            press("OKBtn");
        } else if (name == QLatin1String("SortLines")) {
            press("Ascending");
        } else if (name == QLatin1String("BlockDlg")) {
            if (auto *pattern = d.findChild<QLineEdit *>(QStringLiteral("FillStrg")))
                pattern->setText(QStringLiteral("ab"));
            press("OKBtn");
        } else if (name == QLatin1String("dtform")) {
            press("OKBtn");
        } else if (name == QLatin1String("AskSelected")) {
            d.accept();
        }
        if (d.isVisible())
            d.reject();
        return d.result();
    }

private:
    int marker = 0;
};

class LoadingCommandsTest : public MainWindowTestOf<TAnsweringPrompts>
{
protected:
    QByteArray original;
    QString fileName;

    void BeforeStart() override
    {
        BackgroundOpen = true; // word wrap stays on, as it is by default
    }

    void SetUp() override
    {
        MainWindowTestOf::SetUp();
        if (HasFatalFailure())
            return;

        // Short lines, many of them: the loader reports to the window every 2,000 lines
        // (startLoad) and is let take one report a command, so the load outlasts the commands
        // below (400,000 lines: 200 reports) on any machine.
        original.reserve(10'000'000);
        for (int n = 1; original.size() < 10'000'000; ++n)
            original += "line " + QByteArray::number(n).rightJustified(6, '0') + " of the text\r\n";
        ASSERT_GT(original.size(), BackgroundLoadThreshold);
        fileName = dir.filePath(QStringLiteral("big.txt"));
        QFile f(fileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }

    void TearDown() override
    {
        if (BasicFindDlg)
            BasicFindDlg->close();
        if (BasicReplaceDlg)
            BasicReplaceDlg->close();
        if (form)
            for (TMDIChild *child : form->Documents->Children())
                child->Editor().StopLoading();
        MainWindowTestOf::TearDown();
    }

    // Runs a menu item through its action, whatever the menu state says.
    void trigger(const char *item)
    {
        QAction *a = form->Menus.action(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        a->setEnabled(true);
        a->trigger();
    }

    // Windows a command opened (copy or paste to a new window) go again; the loading one is
    // active once more.
    void backTo(TMDIChild *doc)
    {
        for (TMDIChild *child : form->Documents->Children())
            if (child != doc) {
                child->Editor().SetModified(false);
                child->close();
            }
        settle();
        if (form->ActiveChild() != doc)
            doc->mdiArea()->setActiveSubWindow(doc);
    }

    // The load of doc takes at most `steps` more progress steps (negative: as many as it needs).
    static void limitLoadSteps(TMDIChild *doc, int steps)
    {
        if (TFileLoader *loader = doc->Editor().DosLoader())
            loader->LimitSteps(steps);
    }

    TMDIChild *startLoad()
    {
        EXPECT_TRUE(form->Documents->LoadAFile(fileName));
        TMDIChild *doc = form->ActiveChild();
        EXPECT_TRUE(doc);
        if (!doc)
            return nullptr;
        EXPECT_TRUE(doc->Editor().WordWrap());
        EXPECT_TRUE(doc->LoadingInBackground());
        if (TFileLoader *loader = doc->Editor().DosLoader())
            loader->SetStepInterval(0); // a report at every count, as the pace of the commands
        QDeadlineTimer deadline(30000);
        while (doc->LoadingInBackground() && doc->Editor().ParaCount() < 3000 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return doc;
    }
};

struct Command
{
    const char *Name;
    std::vector<QKeyCombination> Keys; // typed into the focused pane, as a user would
    const char *Item;                  // then the menu item's action, or none
    std::function<void()> Then;        // what a user does in a dialog the command left open
};

TEST_F(LoadingCommandsTest, CommandsDuringTheLoadLeaveTheFileAsItIs)
{
    TMDIChild *doc = startLoad();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->LoadingInBackground()) << "the load ended before the commands";

    const auto find = [] {
        if (!BasicFindDlg)
            return;
        BasicFindDlg->SetFindText(QStringLiteral("000150"));
        BasicFindDlg->FindBtn->click();
        BasicFindDlg->SetFindText(QStringLiteral("no such text"));
        BasicFindDlg->FindBtn->click();
    };
    const auto replace = [] {
        if (!BasicReplaceDlg)
            return;
        BasicReplaceDlg->SetFindText(QStringLiteral("line"));
        BasicReplaceDlg->ReplaceBox->setEditText(QStringLiteral("LINE"));
        BasicReplaceDlg->Search->click();
        BasicReplaceDlg->Replace->click();
        BasicReplaceDlg->Replaceall->click();
    };
    using K = QKeyCombination;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier;
    const Command commands[] = {
        // typing and the editor's own keys
        {"type", {K(Qt::Key_X), K(Qt::Key_Space), K(Qt::Key_Return), K(Qt::Key_Tab)}, nullptr, {}},
        {"backspace and delete", {K(Qt::Key_Backspace), K(Qt::Key_Delete)}, nullptr, {}},
        {"move", {K(ctrl, Qt::Key_End), K(Qt::Key_PageUp), K(ctrl, Qt::Key_Home), K(Qt::Key_Down)}, nullptr, {}},
        // Edit
        {"undo", {K(ctrl, Qt::Key_Z), K(alt, Qt::Key_Backspace)}, "Undo1", {}},
        {"redo", {K(ctrl | shift, Qt::Key_Z)}, "Redo1", {}},
        {"cut", {K(ctrl, Qt::Key_X), K(shift, Qt::Key_Delete)}, "Cut1", {}},
        {"copy", {K(ctrl, Qt::Key_C), K(ctrl, Qt::Key_Insert)}, "Copy1", {}},
        {"paste", {K(ctrl, Qt::Key_V), K(shift, Qt::Key_Insert)}, "Paste1", {}},
        {"delete", {}, "Delete1", {}},
        {"select all", {K(ctrl, Qt::Key_A)}, "SelectAll1", {}},
        {"cut and append", {K(ctrl, Qt::Key_U)}, "Cutappend1", {}},
        {"copy and append", {K(ctrl, Qt::Key_D)}, "Copyappend1", {}},
        {"copy to new window", {}, "Copytonewwindow1", {}},
        {"paste to new window", {}, "Pastetonewwindow1", {}},
        {"delete line", {K(ctrl, Qt::Key_Y)}, "Deleteline1", {}},
        {"delete to end of line", {K(ctrl, Qt::Key_E)}, "DeleteToEOL1", {}},
        {"delete to start of line", {K(ctrl | shift, Qt::Key_B)}, "DeletetoBOL1", {}},
        {"insert line after", {K(alt, Qt::Key_N)}, "InsertLineAfter1", {}},
        {"insert line before", {K(ctrl, Qt::Key_I)}, "InsertLineBefore1", {}},
        {"repeat line", {K(ctrl | shift, Qt::Key_R)}, "RepeatLine1", {}},
        {"insert date and time", {}, "InsertDateTime1", {}},
        // Text
        {"centre", {K(ctrl, Qt::Key_B)}, "Center1", {}},
        {"flush left", {K(ctrl, Qt::Key_J)}, "Flushleft1", {}},
        {"flush right", {K(ctrl, Qt::Key_Q)}, "Flushright1", {}},
        {"wrap to paragraph", {K(ctrl, Qt::Key_W)}, "Wraptoparagraph1", {}},
        {"sort lines", {}, "Sortlines1", {}},
        {"lower case", {K(alt, Qt::Key_L)}, "Lowercase1", {}},
        {"upper case", {K(alt, Qt::Key_U)}, "Uppercase1", {}},
        {"switch case", {K(alt, Qt::Key_Q)}, "Switchcase1", {}},
        {"capital case", {K(alt, Qt::Key_G)}, "Titlecase1", {}},
        {"indent with tabs", {K(alt, Qt::Key_B)}, "Indentwithtabs1", {}},
        {"indent with spaces", {K(alt, Qt::Key_J)}, "Indentwithspaces1", {}},
        {"block fill", {}, "Blockfill1", {}},
        {"rot-13", {K(alt, Qt::Key_1)}, "ROT13EncodeDecode1", {}},
        // Search and the marker dialogs
        {"find", {K(ctrl, Qt::Key_F)}, "Find1", find},
        {"find next", {K(Qt::Key_F3)}, "Findnext1", {}},
        {"replace", {K(ctrl, Qt::Key_R)}, "Replace1", replace},
        {"go to line", {K(ctrl, Qt::Key_G)}, "Gotoline1", {}},
        {"set marker", {K(alt | shift, Qt::Key_M)}, "Setmarker1", {}},
        {"go to marker", {K(ctrl | shift, Qt::Key_M)}, "Gotomarker1", {}},
        {"clear marker", {K(ctrl | shift, Qt::Key_K)}, "Clearmarker1", {}},
        {"clear all markers", {}, "Clearallmarkers1", {}},
    };

    // One progress step of the load a command at most, none in between.
    const auto loadSteps = [doc](int steps) { limitLoadSteps(doc, steps); };
    loadSteps(0);
    int ranDuringLoad = 0, ran = 0;
    // Each command in the lower pane, then after a split in the upper one; once on a selection
    // (that ends inside a wrapped paragraph where there is one) and once without.
    for (const bool split : {false, true}) {
        if (split) {
            trigger("Split1");
            settle();
            ASSERT_TRUE(doc->SplitEditor);
            doc->SplitEditor->setFocus();
            settle();
        }
        for (const bool selected : {true, false}) {
            for (const Command &c : commands) {
                loadSteps(1);
                TEditorWidget *pane = doc->ActiveEditor;
                pane->setFocus();
                QTest::keyClick(pane, Qt::Key_Home);
                if (selected) {
                    QTest::keyClick(pane, Qt::Key_Down, Qt::ShiftModifier);
                    QTest::keyClick(pane, Qt::Key_End, Qt::ShiftModifier);
                }
                for (QKeyCombination k : c.Keys)
                    QTest::keyClick(pane, k.key(), k.keyboardModifiers());
                if (c.Item)
                    trigger(c.Item);
                if (c.Then)
                    c.Then();
                backTo(doc);
                ++ran;
                if (doc->LoadingInBackground())
                    ++ranDuringLoad;
                // One turn of the event loop: the loader's pending report is answered and it
                // goes on appending while the next command runs.
                QCoreApplication::processEvents();
            }
        }
    }
    EXPECT_EQ(ranDuringLoad, ran) << "the load must still run while the last command runs";
    loadSteps(-1);

    ASSERT_TRUE(WaitForLoadEnd(doc));
    settle();
    TTextFileEditor &ed = doc->Editor();
    EXPECT_FALSE(ed.GetModified());
    EXPECT_TRUE(ed.Paragraphs().Text() == original.toStdString()) << "nothing changed the text during the load";

    // After the load, both panes edit: a word at the start, line 3 deleted from the upper pane.
    ASSERT_FALSE(ed.ReadOnly());
    ASSERT_FALSE(doc->Split()->ReadOnly());
    QApplication::setActiveWindow(form.get());
    doc->Editor1->setFocus();
    settle();
    QTest::keyClick(doc->Editor1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(doc->Editor1, QStringLiteral("Hello "));
    doc->SplitEditor->setFocus();
    settle();
    QTest::keyClick(doc->SplitEditor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(doc->SplitEditor, Qt::Key_Down);
    QTest::keyClick(doc->SplitEditor, Qt::Key_Down);
    QTest::keyClick(doc->SplitEditor, Qt::Key_Y, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(ed.GetModified()) << "the edits after the load were made";
    trigger("Save1");
    settle();
    EXPECT_FALSE(ed.GetModified()) << prompts.Asked.join('\n').toStdString();

    QByteArray expected = original;
    expected.insert(0, "Hello ");
    const qsizetype third = expected.indexOf("line 000003");
    expected.remove(third, expected.indexOf('\n', third) + 1 - third);
    QFile saved(fileName);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray written = saved.readAll();
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << "the saved file is the file plus the edits after the load";
}

// The pane a split adds while the file loads is as read-only as the pane that loads: what is
// typed there does not reach the text, before the load ends or through an undo after it.
TEST_F(LoadingCommandsTest, SplitPaneIsReadOnlyDuringTheLoad)
{
    TMDIChild *doc = startLoad();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->LoadingInBackground()) << "the load ended too soon";
    limitLoadSteps(doc, 4); // it goes on appending, and is still on after the typing
    trigger("Split1");
    settle();
    ASSERT_TRUE(doc->SplitEditor);
    EXPECT_TRUE(doc->Split()->ReadOnly());
    doc->SplitEditor->setFocus();
    settle();
    QTest::keyClick(doc->SplitEditor, Qt::Key_PageDown);
    QTest::keyClicks(doc->SplitEditor, QStringLiteral("typed"));
    QTest::keyClick(doc->SplitEditor, Qt::Key_Return);
    QTest::keyClick(doc->SplitEditor, Qt::Key_Backspace);
    ASSERT_TRUE(doc->LoadingInBackground()) << "the load ended before the typing";
    limitLoadSteps(doc, -1);

    ASSERT_TRUE(WaitForLoadEnd(doc));
    settle();
    EXPECT_FALSE(doc->Split()->ReadOnly()) << "editable once loaded";
    QTest::keyClick(doc->SplitEditor, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(doc->Editor().GetModified());
    EXPECT_TRUE(doc->Editor().Paragraphs().Text() == original.toStdString());
}

} // namespace
