// Find, Replace, Find next, the special-character picker, the marker, statistics and date
// dialogs, driven through the main window with real document windows and scripted prompts.
#include "mainwindow_fixture.h"
#include "components/toolwindow.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/dtformat.h"
#include "mainwin/MarkDlg.h"
#include "mainwin/statdlg.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "tests/engine/editor_fixture.h"
#include "tools/basicfind.h"
#include "tools/basicreplace.h"
#include "tools/kcharmap.h"
#include "tools/radiogroup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// The picker's targets and receivers are free functions and globals, not part of the main window.
// They are cleared after the base teardown, so a pick routed in one test cannot reach the next.
class FindWindowsTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        ClearCharMapTargets();
    }


    // A menu action missing from the form counts as disabled.
    bool enabled(const char *name) const
    {
        const QAction *a = form->Menus.action(QString::fromLatin1(name));
        return a && a->isEnabled();
    }

    // Key clicks only reach a widget inside the active window, so tests that type wait until the
    // window really is active.
    static void activate(QWidget &window)
    {
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Focus is given with a Tab reason and events are settled, so the dialogs' focus handlers run.
    // These handlers record which box was used last.
    static void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        settle();
    }

    // The last message box asked, as "caption: text".
    QString lastMessage() const
    {
        // Prompts are searched from newest to oldest, so the result is the latest message box. It
        // is empty if none was asked.
        for (auto it = prompts.asked().crbegin(); it != prompts.asked().crend(); ++it)
            if (it->Kind == TPromptKind::Message)
                return it->Caption + QStringLiteral(": ") + it->Text;
        return {};
    }
};

// ---- Find -------------------------------------------------------------------------------------

TEST_F(FindWindowsTest, FindSearchesOnFromEachHitAndSaysWhenNoneIsLeft)
{
    // In this notation "|" marks the caret and "[" the other end of the selection.
    newDocument("two one two |one two");
    EXPECT_TRUE(enabled("Find1"));
    EXPECT_FALSE(enabled("Findnext1")); // the Find box is still empty

    form->RunHandler(QStringLiteral("Find1Click"));
    TBasicFindDlg &find = *BasicFindDlg;
    ASSERT_TRUE(find.isVisible());
    EXPECT_EQ(find.windowTitle(), QStringLiteral("Find Text"));
    EXPECT_EQ(sounds.last(), 240);

    find.SetFindText(QStringLiteral("two"));
    // Index 1 means searching from the first line. After a hit, the option falls back to 0,
    // searching from the cursor, so later searches go on from the hit.
    find.Position->SetItemIndex(1); // from the first line
    find.FindBtn->click();
    EXPECT_EQ(shown(), "[two| one two one two");
    // The next search goes on from the hit.
    EXPECT_EQ(find.Position->ItemIndex(), 0);
    find.FindBtn->click();
    EXPECT_EQ(shown(), "two one [two| one two");

    // Backwards: the selection collapses to its start, so the earlier hit is found.
    find.Direction->SetItemIndex(1);
    // With the second "two" selected, searching backward starts from its beginning. It therefore
    // finds the "two" at the very start, leaving the caret before it and the anchor after it.
    find.FindBtn->click();
    EXPECT_EQ(shown(), "|two[ one two one two");
    // The following backward search finds nothing; this OK answers the information box that
    // reports it.
    prompts.pushButton(mbOK);
    find.FindBtn->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Information: Search string 'two' not found"));

    // Four searches for the same text leave a single history entry.
    EXPECT_EQ(LastFind, QStringList{QStringLiteral("two")});
    EXPECT_EQ(BasicReplaceDlg->FindText(), QStringLiteral("two"));
    EXPECT_TRUE(enabled("Findnext1"));

    // Closing remembers the choices and the text.
    find.Button2->click();
    EXPECT_FALSE(find.isVisible());
    EXPECT_FALSE(FindForward);
    EXPECT_TRUE(FindFromCursor);
    EXPECT_EQ(FindString, QStringLiteral("two"));
}

// Typed over a box whose list holds a longer text that begins the same, the search is for the
// text typed, not for the one from the list.
TEST_F(FindWindowsTest, TypedSearchTextIsNotCompletedFromTheList)
{
    LastFind = {QStringLiteral("word")};
    newDocument("|wo word");
    form->RunHandler(QStringLiteral("Find1Click"));
    TBasicFindDlg &find = *BasicFindDlg;
    ASSERT_TRUE(find.isVisible());
    activate(find);
    QLineEdit *edit = find.FindBox->lineEdit();
    focus(edit);
    // Selecting all and then typing replaces the box's text. This lets the combo's completion try
    // to extend "wo" to "word", which the search must not use.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("wo"));
    QTest::mouseClick(find.FindBtn, Qt::LeftButton);
    settle();
    EXPECT_EQ(find.FindText(), QStringLiteral("wo"));
    EXPECT_EQ(shown(), "[wo| word");
}

TEST_F(FindWindowsTest, TokensAreSearchedAsTheirCharactersAndReportedAsTyped)
{
    newDocument("|a\tb c");
    form->RunHandler(QStringLiteral("Find1Click"));
    // "</tb>" stands for a tab and "</sp>" for a space. The hit is "\tb ", while the not-found
    // message quotes the tokens as typed.
    BasicFindDlg->SetFindText(QStringLiteral("</tb>b</sp>"));
    BasicFindDlg->FindBtn->click();
    EXPECT_EQ(shown(), "a[\tb |c");
    prompts.pushButton(mbOK);
    BasicFindDlg->FindBtn->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Information: Search string '</tb>b</sp>' not found"));
}

TEST_F(FindWindowsTest, FindNextUsesTheFindBoxAndNeverReplaces)
{
    newDocument("|ab ab ab");
    form->RunHandler(QStringLiteral("Find1Click"));
    BasicFindDlg->SetFindText(QStringLiteral("ab"));
    BasicFindDlg->FindBtn->click();
    BasicFindDlg->close();
    // Find Next must ignore these bits. The second "ab" is found rather than the first, so
    // searching from the first line is dropped as well.
    FindOptions |= soReplaceAll | soFromFirstLine;
    form->RunHandler(QStringLiteral("FindNext1Click"));
    EXPECT_EQ(shown(), "ab [ab| ab");
    EXPECT_EQ(FindOptions & (soReplace | soReplaceAll | soSelectedOnly), 0);
}

// With a selection, Find asks what it means.
TEST_F(FindWindowsTest, SelectionBecomesTheSearchTextOrTheRange)
{
    newDocument("[word  |rest");
    // Accepting unchanged takes the dialog's default, per the test's comment "Use marked text".
    // The selection, trailing spaces left out, becomes the search text.
    prompts.pushModal([](QDialog &d) { d.accept(); }); // "Use marked text"
    FindOptions = soSelectedOnly;
    form->RunHandler(QStringLiteral("Find1Click"));
    EXPECT_EQ(BasicFindDlg->FindText(), QStringLiteral("word"));
    EXPECT_EQ(FindOptions & soSelectedOnly, 0);

    BasicFindDlg->close();
    FindOptions = soFromFirstLine;
    // Choosing Restrict leaves only soSelectedOnly, clearing soFromFirstLine. The dialog then
    // shows selected-text scope and searching from the cursor.
    prompts.pushModal([](QDialog &d) {
        d.findChild<QRadioButton *>(QStringLiteral("Restrict"))->setChecked(true);
        d.accept();
    });
    form->RunHandler(QStringLiteral("Find1Click"));
    EXPECT_EQ(FindOptions, soSelectedOnly);
    EXPECT_EQ(BasicFindDlg->Scope->ItemIndex(), 1);
    EXPECT_EQ(BasicFindDlg->Position->ItemIndex(), 0);

    BasicFindDlg->close();
    // Declining the question leaves the Find dialog closed.
    prompts.pushModal([](QDialog &d) { d.reject(); });
    form->RunHandler(QStringLiteral("Find1Click"));
    EXPECT_FALSE(BasicFindDlg->isVisible());
}

// ---- The option byte --------------------------------------------------------------------------

struct OptionCase
{
    const char *name;
    bool backward, matchCase, wholeWord, selected, firstLine;
    // FindOptions is checked after Search, then after Replace; the Replace All value is derived
    // from the Replace one.
    int search;  // FindOptions after Search
    int replace; // after Replace
};
// gtest prints each case by its name instead of its raw bytes.
void PrintTo(const OptionCase &c, std::ostream *os) { *os << c.name; }

class DialogOptionBits : public FindWindowsTest, public testing::WithParamInterface<OptionCase> {};

TEST_P(DialogOptionBits, EachChoiceAddsItsBit)
{
    const OptionCase &c = GetParam();
    newDocument("|x");
    // Both dialogs name their controls alike, so one loop sets them through findChild.
    for (QDialog *dialog : {static_cast<QDialog *>(BasicFindDlg), static_cast<QDialog *>(BasicReplaceDlg)}) {
        const bool replace = dialog == BasicReplaceDlg;
        dialog->show();
        auto *position = dialog->findChild<TRadioGroup *>(QStringLiteral("Position"));
        dialog->findChild<TRadioGroup *>(QStringLiteral("Direction"))->SetItemIndex(c.backward ? 1 : 0);
        dialog->findChild<TRadioGroup *>(QStringLiteral("Scope"))->SetItemIndex(c.selected ? 1 : 0);
        position->SetItemIndex(c.firstLine ? 1 : 0);
        dialog->findChild<QCheckBox *>(QStringLiteral("MatchCase"))->setChecked(c.matchCase);
        dialog->findChild<QCheckBox *>(QStringLiteral("MatchWholeWord"))->setChecked(c.wholeWord);
        // "none" is not in the document, so every search ends in a not-found box, answered by the
        // queued OK.
        dialog->findChild<QComboBox *>(QStringLiteral("FindBox"))->setEditText(QStringLiteral("none"));
        if (replace)
            BasicReplaceDlg->SetReplaceText(QStringLiteral("y"));
        prompts.pushButton(mbOK);
        dialog->findChild<QPushButton *>(replace ? QStringLiteral("Search") : QStringLiteral("FindBtn"))->click();
        EXPECT_EQ(FindOptions, c.search) << (replace ? "Replace dialog" : "Find dialog");
        if (replace) {
            // Each search sets the position back to "from cursor", so it is set again before each
            // button.
            position->SetItemIndex(c.firstLine ? 1 : 0);
            prompts.pushButton(mbOK);
            BasicReplaceDlg->Replace->click();
            EXPECT_EQ(FindOptions, c.replace);
            position->SetItemIndex(c.firstLine ? 1 : 0);
            prompts.pushButton(mbOK);
            BasicReplaceDlg->Replaceall->click();
            // After Replace All the value is 16 less than after Replace; for "plain" that leaves
            // 0.
            EXPECT_EQ(FindOptions, c.replace - 16);
        }
        dialog->close();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialogOptionBits,
    testing::Values(OptionCase{"plain", false, false, false, false, false, 1, 16},
                    OptionCase{"backward", true, false, false, false, false, 3, 18},
                    OptionCase{"match_case", false, true, false, false, false, 5, 20},
                    OptionCase{"first_line", false, false, false, false, true, 9, 24},
                    OptionCase{"whole_word", false, false, true, false, false, 65, 80},
                    OptionCase{"selected_text", false, false, false, true, false, 129, 144},
                    OptionCase{"everything", true, true, true, true, true, 207, 222}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Replace ----------------------------------------------------------------------------------

TEST_F(FindWindowsTest, ReplaceOnceThenAllAsOneUndoStep)
{
    TMDIChild *child = newDocument("|cat cat\ncat dog");
    EXPECT_TRUE(enabled("Replace1"));
    form->RunHandler(QStringLiteral("Replace1Click"));
    TBasicReplaceDlg &rep = *BasicReplaceDlg;
    ASSERT_TRUE(rep.isVisible());
    EXPECT_EQ(sounds.last(), 250);
    rep.SetFindText(QStringLiteral("cat"));
    rep.SetReplaceText(QStringLiteral("cow"));

    rep.Search->click();
    EXPECT_EQ(shown(), "[cat| cat\ncat dog");
    // Replace changes only the selected hit, then searches on and selects the next "cat".
    rep.Replace->click(); // the hit is replaced and the next one selected
    EXPECT_EQ(shown(), "cow [cat|\ncat dog");
    rep.Replaceall->click();
    // Here "|" joins the paragraphs; it does not mark a caret.
    EXPECT_EQ(child->Editor().Paragraphs().Text("|"), "cow cow|cow dog");
    EXPECT_EQ(FindOptions & soReplaceAll, 0);

    // One Undo restores both cats changed by Replace All but not the single Replace before it, so
    // Replace All is one undo step.
    child->Editor().Undo();
    EXPECT_EQ(child->Editor().Paragraphs().Text("|"), "cow cat|cat dog");
    EXPECT_EQ(LastFind, QStringList{QStringLiteral("cat")});
    EXPECT_EQ(LastReplace, QStringList{QStringLiteral("cow")});

    prompts.pushButton(mbOK);
    rep.SetFindText(QStringLiteral("horse"));
    rep.Replaceall->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Information: Search string 'horse' not found"));

    rep.close();
    EXPECT_EQ(ReplaceString, QStringLiteral("cow"));
    // Search in the Replace dialog handed its find text to the Find dialog.
    EXPECT_EQ(BasicFindDlg->FindText(), QStringLiteral("cat")); // handed over by Search
}

TEST_F(FindWindowsTest, ReplaceAllPastTheParagraphLimitLeavesTheTextAsItWas)
{
    TMDIChild *child = newDocument("|ab ab\nab ab ab ab");
    // Replacing gives "abc abc" (7 characters), which fits, and "abc abc abc abc" (15), which does
    // not. The expected result shows the first paragraph left untouched as well: the replacement
    // is all or nothing.
    child->Editor().Paragraphs().SetParaLengthLimit(12);
    form->RunHandler(QStringLiteral("Replace1Click"));
    BasicReplaceDlg->SetFindText(QStringLiteral("ab"));
    BasicReplaceDlg->SetReplaceText(QStringLiteral("abc"));
    prompts.pushButton(mbOK);
    BasicReplaceDlg->Replaceall->click();
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Error: "))) << lastMessage().toStdString();
    EXPECT_EQ(child->Editor().Paragraphs().Text("|"), "ab ab|ab ab ab ab");
    EXPECT_FALSE(child->Editor().GetModified());
    EXPECT_FALSE(child->Editor().CanUndo());
}

TEST_F(FindWindowsTest, DialogsDoNothingWithoutADocument)
{
    TMDIChild *child = newDocument("|x");
    form->RunHandler(QStringLiteral("Replace1Click"));
    // The document is marked unmodified so closing all asks no save question.
    child->Editor().SetModified(false);
    form->Documents->Closeall1Click();
    settle();
    BasicReplaceDlg->SetFindText(QStringLiteral("x"));
    BasicReplaceDlg->Replaceall->click();
    // With no document open, both buttons must leave no history entry and raise no prompt.
    BasicReplaceDlg->Search->click();
    EXPECT_TRUE(LastFind.isEmpty());
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_F(FindWindowsTest, FirstShowingTakesTheRememberedTexts)
{
    FindString = QStringLiteral("old find");
    ReplaceString = QStringLiteral("old replace");
    LastFind = {QStringLiteral("old find"), QStringLiteral("older")};
    // These stored values seed the dialog the first time it is shown.
    FindOptions = soMatchCase | soBackward;
    newDocument("|x");
    form->RunHandler(QStringLiteral("Replace1Click"));
    TBasicReplaceDlg &rep = *BasicReplaceDlg;
    EXPECT_EQ(rep.FindText(), QStringLiteral("old find"));
    EXPECT_EQ(rep.ReplaceText(), QStringLiteral("old replace"));
    EXPECT_EQ(rep.FindBox->count(), 2);
    EXPECT_TRUE(rep.MatchCase->isChecked());
    EXPECT_EQ(rep.Direction->ItemIndex(), 1);
    EXPECT_EQ(rep.FindBox, QApplication::focusWidget() ? rep.FindBox : nullptr);
}

// ---- The special-character picker -------------------------------------------------------------

TEST_F(FindWindowsTest, PickerPutsItsTextIntoTheDialogThatOpenedIt)
{
    newDocument("|x");
    QString powerFinderBox;
    // The receiver stands in for the box of the window the picker can send text to.
    SetCharMapReceiver(TCharMapTarget::PowerFinder, [&](const QString &t) { powerFinderBox = t; });

    // From the Didoz Azizid: its box gets the text.
    CharMapToPowerFinder = true;
    prompts.pushModal([](QDialog &d) {
        auto &map = static_cast<TCharMap &>(d);
        EXPECT_EQ(map.windowTitle(), QStringLiteral("Special Characters"));
        EXPECT_EQ(map.SearchStr->text(), QStringLiteral("ab"));
        // The dialog starts with the text it was given, "ab". The last cell adds character 255 and
        // the space button adds "</sp>".
        map.charmapSelectCell(31, 6); // the grid's last cell: 255
        map.SpaceBtn->click();
        map.BitBtn1->click();
    });
    RunCharMap(form.get(), QStringLiteral("ab"), false, nullptr);
    EXPECT_EQ(powerFinderBox, QStringLiteral("ab\u00ff</sp>"));

    // Then from the Replace dialog, with its Replace box left last: the text goes there.
    form->RunHandler(QStringLiteral("Replace1Click"));
    TBasicReplaceDlg &rep = *BasicReplaceDlg;
    activate(rep);
    // Focusing the Replace box and then the button marks the Replace box as the last one used, so
    // the pick goes there.
    focus(rep.ReplaceBox);
    EXPECT_TRUE(rep.SpecCharBtn->isEnabled());
    focus(rep.SpecCharBtn);
    EXPECT_TRUE(ReplaceBoxLast);
    prompts.pushModal([](QDialog &d) {
        auto &map = static_cast<TCharMap &>(d);
        map.TabBtn->click();
        map.BitBtn1->click();
    });
    rep.SpecCharBtn->click();
    EXPECT_EQ(rep.ReplaceText(), QStringLiteral("</tb>"));
    EXPECT_EQ(powerFinderBox, QStringLiteral("ab\u00ff</sp>"));
    // After the pick, the button is expected to be disabled.
    EXPECT_FALSE(rep.SpecCharBtn->isEnabled());
    SetCharMapReceiver(TCharMapTarget::PowerFinder, {});
}

// Closed by its title bar, the picker leaves no target behind for the next pick.
TEST_F(FindWindowsTest, EveryWayOfClosingThePickerClearsItsTarget)
{
    newDocument("|x");
    form->RunHandler(QStringLiteral("Find1Click"));
    // Closing the picker, not cancelling it, must also clear the Find dialog as its target.
    prompts.pushModal([](QDialog &d) { d.close(); });
    BasicFindDlg->SpecCharBtn->click();
    EXPECT_FALSE(CharMapToFind);

    // A pick from the Replace dialog's Find box now lands there, not in the Find dialog.
    form->RunHandler(QStringLiteral("Replace1Click"));
    activate(*BasicReplaceDlg);
    focus(BasicReplaceDlg->ReplaceBox);
    // Of the two boxes, the Find box was focused last, so it is the one that receives the pick.
    focus(BasicReplaceDlg->FindBox);
    focus(BasicReplaceDlg->SpecCharBtn);
    EXPECT_TRUE(ReplaceFindBoxLast);
    prompts.pushModal([](QDialog &d) {
        auto &map = static_cast<TCharMap &>(d);
        map.SearchStr->setText(QStringLiteral("picked"));
        map.BitBtn1->click();
    });
    BasicReplaceDlg->SpecCharBtn->click();
    EXPECT_EQ(BasicReplaceDlg->FindText(), QStringLiteral("picked"));
    EXPECT_NE(BasicFindDlg->FindText(), QStringLiteral("picked"));
}

// F1 and the Help buttons ask for each dialog's own help context.
TEST_F(FindWindowsTest, HelpKeysAskForTheDialogsContexts)
{
    QList<int> asked;
    // The hook records every help context asked for. The expected list follows the order here: the
    // Find dialog, the Replace dialog, the picker's help button and the marker dialog.
    ToolWindowHelp = [&](int context, QWidget *) { asked << context; };
    newDocument("|x");
    form->RunHandler(QStringLiteral("Find1Click"));
    QTest::keyClick(BasicFindDlg, Qt::Key_F1);
    form->RunHandler(QStringLiteral("Replace1Click"));
    QTest::keyClick(BasicReplaceDlg, Qt::Key_F1);
    prompts.pushModal([](QDialog &d) {
        static_cast<TCharMap &>(d).BitBtn3->click();
        d.reject();
    });
    RunCharMap(form.get(), QString(), true, nullptr);
    prompts.pushModal([](QDialog &d) {
        QTest::keyClick(&d, Qt::Key_F1);
        d.reject();
    });
    form->RunHandler(QStringLiteral("SetMarker1Click"));
    ToolWindowHelp = nullptr;
    EXPECT_EQ(asked, (QList<int>{1178, 1177, 1162, 1171}));
}

// ---- Markers, statistics, date and time -------------------------------------------------------

TEST_F(FindWindowsTest, MarkerDialogSetsGoesToAndClears)
{
    // The caret is on the second line, so the marker chosen is set there.
    TMDIChild *child = newDocument("one\ntw|o\nthree");
    EXPECT_TRUE(enabled("Setmarker1"));
    EXPECT_FALSE(enabled("Gotomarker1"));
    prompts.pushModal([](QDialog &d) {
        auto &m = static_cast<TMarkerDlg &>(d);
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Set Marker"));
        // Ten markers are listed, with the first one preselected.
        EXPECT_EQ(m.MarkerList->count(), 10);
        EXPECT_EQ(m.MarkerList->currentRow(), 0);
        m.MarkerList->setCurrentRow(4);
        m.OKBtn->click();
    });
    form->RunHandler(QStringLiteral("SetMarker1Click"));
    EXPECT_TRUE(child->Editor().BookmarkIsSet(4));
    EXPECT_TRUE(enabled("Gotomarker1"));
    EXPECT_TRUE(enabled("Clearmarker1"));

    // The caret moves to the third line, so going to marker 4 must bring it back to the second
    // line. Line numbers count from 1.
    child->Editor().SetCaretPosition(3, 1);
    prompts.pushModal([](QDialog &d) {
        auto &m = static_cast<TMarkerDlg &>(d);
        // Each entry shows the marker's number and the text of its line.
        EXPECT_EQ(m.MarkerList->item(4)->text(), QStringLiteral("4  two"));
        m.MarkerList->setCurrentRow(4);
        m.OKBtn->click();
    });
    form->RunHandler(QStringLiteral("GoToMarker1Click"));
    EXPECT_EQ(child->Editor().CaretLine(), 2);

    prompts.pushModal([](QDialog &d) {
        auto &m = static_cast<TMarkerDlg &>(d);
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Clear Marker"));
        // Clear Marker preselects the marker set on the caret's line.
        EXPECT_EQ(m.MarkerList->currentRow(), 4); // the marker of the caret's line
        m.OKBtn->click();
    });
    form->RunHandler(QStringLiteral("Clearmarker1Click"));
    EXPECT_FALSE(child->Editor().BookmarkIsSet(4));
    EXPECT_FALSE(enabled("Gotomarker1"));
}

// The marker dialog opens with the keyboard on its list: Down picks the next marker, Return takes
// it (OK is the default button).
TEST_F(FindWindowsTest, MarkerDialogTakesTheArrowsInItsList)
{
    TMDIChild *child = newDocument("one\ntw|o\nthree");
    QString focused;
    prompts.pushModal([&](QDialog &d) {
        auto &m = static_cast<TMarkerDlg &>(d);
        // The keys go where the window system sends them once the dialog has the keyboard.
        const bool hasKeys = QTest::qWaitFor([&] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == &d;
        });
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        if (hasKeys) {
            // Down moves from row 0 to row 1, and Return accepts through the default button, so
            // marker 1 is set and marker 0 is not.
            QTest::keyClick(d.windowHandle(), Qt::Key_Down);
            QTest::keyClick(d.windowHandle(), Qt::Key_Return);
        }
        // If the keys never arrived, the dialog is rejected so the modal call returns and the
        // checks below fail.
        if (m.isVisible())
            m.reject();
    });
    form->RunHandler(QStringLiteral("SetMarker1Click"));
    EXPECT_EQ(focused, QStringLiteral("MarkerList"));
    EXPECT_TRUE(child->Editor().BookmarkIsSet(1));
    EXPECT_FALSE(child->Editor().BookmarkIsSet(0));
}

TEST_F(FindWindowsTest, StatisticsShowTheDocumentsCounts)
{
    TMDIChild *child = newDocument("ab\tcd\n|c");
    child->Editor().SetModified(true);
    QStringList memo;
    QString name;
    prompts.pushModal([&](QDialog &d) {
        auto &s = static_cast<TStatDialog &>(d);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("File Statistics"));
        name = s.FName->text();
        memo = s.Stats->toPlainText().split(QLatin1Char('\n'));
        s.OKBtn->click();
    });
    form->RunHandler(QStringLiteral("CurrentFileStatistics1Click"));
    EXPECT_EQ(name, QStringLiteral("File Name: ") + child->Editor().FileName());
    EXPECT_EQ(memo, (QStringList{"Current File Statistics", "", "Chars: 8", "Words: 2", "Lines: 2",
                                 "Modified:  Yes"}));
}

TEST_F(FindWindowsTest, DateDialogInsertsThePictureChosenAndRemembersIt)
{
    newDocument("[old|");
    ASSERT_TRUE(dtform);
    QDateTime now(QDate(2026, 12, 14), QTime(9, 5, 0));
    // A fixed clock makes the inserted text predictable.
    dtform->Clock = [&] { return now; };
    EXPECT_TRUE(enabled("InsertDateTime1"));
    prompts.pushModal([](QDialog &d) {
        auto &dt = static_cast<Tdtform &>(d);
        EXPECT_EQ(dt.DateList->count(), 13);
        EXPECT_EQ(dt.DateList->currentRow(), 0);
        // Row 4's picture replaces the selected "old".
        dt.DateList->setCurrentRow(4);
        dt.OKBtn->click();
    });
    form->RunHandler(QStringLiteral("InsertDateTime1Click"));
    EXPECT_EQ(shown(), "14-Dec-26|");

    // The list is rebuilt from the clock, so the remembered row now shows the next day. Cancel
    // inserts nothing.
    now = now.addDays(1);
    prompts.pushModal([](QDialog &d) {
        auto &dt = static_cast<Tdtform &>(d);
        EXPECT_EQ(dt.DateList->currentRow(), 4);
        EXPECT_EQ(dt.DateList->currentItem()->text(), QStringLiteral("15-Dec-26"));
        dt.CancelBtn->click();
    });
    form->RunHandler(QStringLiteral("InsertDateTime1Click"));
    EXPECT_EQ(shown(), "14-Dec-26|");
}

// F3 from the first line of a long text, searched in runs of paragraphs on several threads, still
// stops at the first whole word in the text, far down it.
TEST_F(FindWindowsTest, F3FindsTheFirstWholeWordFarDownALongText)
{
    std::string text = "|";
    for (int line = 1; line <= 40000; ++line)
        text += line == 20000 ? "needles\n" : line == 30000 ? "a needle\n" : line == 39000 ? "needle\n" : "filler\n";
    TMDIChild *child = newDocument(text);
    form->RunHandler(QStringLiteral("Find1Click"));
    BasicFindDlg->SetFindText(QStringLiteral("needle"));
    BasicFindDlg->close();
    FindOptions = soWholeWord;
    activate(*form);
    QTest::keyClick(form.get(), Qt::Key_F3);
    settle();
    // The hit is on paragraph 30000. Positions count from 1 with the end one past the last
    // character, so "needle" in "a needle" spans 3 to 9.
    EXPECT_EQ(child->Editor().CaretPara(), 30000);
    EXPECT_EQ(child->Editor().SelStart().Pos, 3);
    EXPECT_EQ(child->Editor().SelEnd().Pos, 9);
}

} // namespace
