// The search dialog: its checks in order with their messages, pages and focus, the histories, the
// first showing from the settings or a caller's preset, the option rules, the refusal of a second
// search while one still runs; and the "File Not Found!" dialog's preset.
#include "search_fixture.h"

#include "components/updownedit.h"
#include "tools/filefinddlg.h"
#include "tools/notfound.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QTreeView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

class PowerFinderTest : public SearchFixture
{
protected:
    std::unique_ptr<TPowerFinder> Finder = std::make_unique<TPowerFinder>();

    void fill(const QString &folders, const QString &masks, const QString &text)
    {
        Finder->Directory->setEditText(QString(folders).replace("{tmp}", dir.path()));
        Finder->Filemask->setEditText(masks);
        Finder->FindBox->setEditText(text);
    }
};

struct CheckCase
{
    const char *Name;
    const char *Folders, *Masks, *Text;
    const char *Message; // nullptr: the search starts
    int Page;
    const char *Focus;
};

class PowerFinderChecks : public PowerFinderTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PowerFinderChecks, MessagePageAndFocus)
{
    const CheckCase &c = GetParam();
    QDir().mkpath(dir.filePath("exists"));
    write("exists/a.txt", "alpha beta\n");
    const QString before = QDir::currentPath();
    Finder->show();
    Finder->Notebook1->setCurrentIndex(2);
    fill(c.Folders, c.Masks, c.Text);
    if (c.Message)
        prompts.pushButton(mbOK);
    Finder->BeginsearchClick();
    EXPECT_EQ(QDir::currentPath(), before);
    // The histories take the texts even when a check refuses them.
    EXPECT_EQ(PFindList.value(0), QString(c.Text));
    if (!c.Message) {
        ASSERT_TRUE(prompts.asked().isEmpty());
        EXPECT_FALSE(Finder->isVisible());
        ASSERT_NE(BGSearch, nullptr);
        EXPECT_TRUE(PFSearching);
        EXPECT_TRUE(waitForSearchEnd());
        return;
    }
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].Caption, "Notice");
    EXPECT_EQ(prompts.asked()[0].Text, QString(c.Message).replace("{tmp}", dir.path()));
    EXPECT_EQ(Finder->Notebook1->currentIndex(), c.Page);
    const QWidget *focus = Finder->focusWidget();
    const QWidget *expected = Finder->findChild<QWidget *>(c.Focus);
    ASSERT_NE(expected, nullptr);
    EXPECT_TRUE(focus && (focus == expected || expected->isAncestorOf(focus)));
    EXPECT_TRUE(Finder->isVisible());
    EXPECT_EQ(BGSearch, nullptr);
    EXPECT_FALSE(PFSearching);
}

const CheckCase checkCases[] = {
    {"FoldersOfOnlyCommas", ",,,", "*.txt", "alpha", "You must provide a drive or directory to search!", 1, "Directory"},
    {"SecondFolderMissing", "{tmp}/exists,{tmp}/Exists", "*.txt", "alpha", "Could not find directory: {tmp}/Exists", 1, "Directory"},
    {"BlankFolderWord", "{tmp}/exists,  ,", "*.txt", "alpha", "Could not find directory: ", 1, "Directory"},
    {"NoMask", "{tmp}/exists", "", "alpha", "You must provide a file mask. For Instance: *.*", 0, "Filemask"},
    {"BlankTerm", "{tmp}/exists", "*.txt", "alpha|   |beta", "Search Key can't be empty", 2, "FindBox"},
    {"InvalidExpression", "{tmp}/exists", "*.txt", "alpha|(open", "Invalid regular expression", 2, "FindBox"},
    {"TwoSeparatorsAreTwoTerms", "{tmp}/exists", "*.txt", "alpha||beta", nullptr, 0, ""},
    {"EmptyTextPasses", "{tmp}/exists,", "*.txt", "", nullptr, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PowerFinderChecks, ::testing::ValuesIn(checkCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(PowerFinderTest, SecondSearchRefusedWhileOneRuns)
{
    for (int i = 0; i < 5; ++i)
        write(QString("t/f%1.txt").arg(i), "needle\n");
    fill("{tmp}/t", "*.txt", "needle");
    Finder->BeginsearchClick();
    TBGSearch *first = BGSearch;
    ASSERT_NE(first, nullptr);
    // Stopped, but its thread has not ended yet: no second thread may start.
    Finder->RequestStop();
    PFSearching = false;
    prompts.pushButton(mbOK);
    Finder->BeginsearchClick();
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].Caption, "Notice");
    EXPECT_EQ(BGSearch, first);
    EXPECT_TRUE(waitForSearchEnd());
}

TEST_F(PowerFinderTest, FirstShowingFromSettingsOrPreset)
{
    PFindString = "stored";
    PMaskString = "*.pas";
    PDirString = "/stored";
    PFMatchCase = true;
    PFBoolOR = true;
    PFSkipBinaries = false;
    PFBGSearch = true;
    PFShowResults = false;
    PFOpenFirst = 35;
    PFindList = {"one", "two"};

    Finder->show();
    EXPECT_EQ(Finder->FindBox->currentText(), "stored");
    EXPECT_EQ(Finder->FindBox->count(), 2);
    EXPECT_TRUE(Finder->BoolOR->isChecked());
    EXPECT_FALSE(Finder->SkipBin->isChecked());
    EXPECT_TRUE(Finder->Openfiles->isChecked());
    EXPECT_EQ(Finder->OpenFirst->text(), "35");
    EXPECT_FALSE(Finder->FirstShow);

    TPowerFinder preset;
    preset.FindBox->setEditText("");
    preset.Filemask->setEditText("lost.txt,");
    preset.BoolOR->setChecked(false);
    preset.PresetByCaller = true;
    preset.show();
    EXPECT_EQ(preset.Filemask->currentText(), "lost.txt,");
    EXPECT_EQ(preset.FindBox->currentText(), "");
    EXPECT_FALSE(preset.BoolOR->isChecked());
    EXPECT_TRUE(preset.MatchCase->isChecked()); // not part of a preset
    EXPECT_FALSE(preset.PresetByCaller);
}

// The folder tree is read from the disk when its page first shows, not as the dialog opens: its
// reading thread's answers would otherwise reach the window while a search begun at once lists its
// hits. The user clicks the page's tab; the tree then shows the root with the current folder chosen.
TEST_F(PowerFinderTest, FolderTreeIsReadWhenItsPageFirstShows)
{
    Finder->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Finder.get()));
    auto *folders = qobject_cast<QFileSystemModel *>(Finder->DirectoryListBox1->model());
    ASSERT_NE(folders, nullptr);
    EXPECT_FALSE(Finder->FolderTreeRead);
    EXPECT_FALSE(Finder->DirectoryListBox1->rootIndex().isValid());
    QTabBar *tabs = Finder->Notebook1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(Finder->Notebook1->currentIndex(), 1);
    EXPECT_TRUE(Finder->FolderTreeRead);
    EXPECT_EQ(folders->filePath(Finder->DirectoryListBox1->rootIndex()), QDir::rootPath());
    EXPECT_EQ(folders->filePath(Finder->DirectoryListBox1->currentIndex()), QDir::currentPath());
    // Shown again, the dialog opens on its first page and the tree is not read again.
    Finder->hide();
    Finder->show();
    EXPECT_EQ(Finder->Notebook1->currentIndex(), 0);
    EXPECT_EQ(folders->filePath(Finder->DirectoryListBox1->rootIndex()), QDir::rootPath());
}

TEST_F(PowerFinderTest, OptionRules)
{
    Finder->show();
    Finder->BoolAND->click();
    EXPECT_TRUE(Finder->BoolAND->isChecked());
    Finder->BoolOR->click();
    EXPECT_TRUE(Finder->BoolOR->isChecked());
    EXPECT_FALSE(Finder->BoolAND->isChecked());
    Finder->BoolOR->click();
    EXPECT_FALSE(Finder->BoolOR->isChecked() || Finder->BoolAND->isChecked());

    // Opening the first files is offered for background searches only.
    Finder->SearchBG->setChecked(true);
    Finder->SearchBGClick();
    Finder->Openfiles->setChecked(true);
    EXPECT_TRUE(Finder->OpenFirst->isEnabled());
    Finder->SearchBG->setChecked(false);
    Finder->SearchBGClick();
    EXPECT_TRUE(Finder->ShowResults->isChecked());
    EXPECT_FALSE(Finder->Openfiles->isEnabled());
    EXPECT_FALSE(Finder->UpDown4->isEnabled());

    // The folder list always ends with a comma.
    Finder->Directory->setEditText("/a");
    Finder->DirectoryListBox1->setCurrentIndex(
        static_cast<QFileSystemModel *>(Finder->DirectoryListBox1->model())->index(dir.path()));
    Finder->Button1Click();
    EXPECT_EQ(Finder->Directory->currentText(), "/a," + dir.path() + ",");
    Finder->Button2Click();
    EXPECT_EQ(Finder->Directory->currentText(), "");
}

// The number of files to open and its arrows are one control: the arrows step from the number
// typed into the box, and a stored number beyond the arrows' range is shown as stored.
TEST_F(PowerFinderTest, OpenFirstArrowsStepFromTheNumberShown)
{
    PFBGSearch = true;
    PFShowResults = false;
    PFOpenFirst = 200;
    Finder->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Finder.get()));
    EXPECT_EQ(Finder->OpenFirst->text(), "200");

    QTabBar *tabs = Finder->Notebook1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    ASSERT_EQ(Finder->Notebook1->currentIndex(), 3);
    QTest::keyClick(Finder->UpDown4, Qt::Key_Down);
    EXPECT_EQ(Finder->OpenFirst->text(), "95");

    QTest::keyClick(Finder->OpenFirst, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Finder->OpenFirst, "30");
    ASSERT_EQ(Finder->OpenFirst->text(), "30");
    QTest::keyClick(Finder->UpDown4, Qt::Key_Up);
    EXPECT_EQ(Finder->OpenFirst->text(), "35");
    QTest::keyClick(Finder->UpDown4, Qt::Key_Down);
    QTest::keyClick(Finder->UpDown4, Qt::Key_Down);
    EXPECT_EQ(Finder->OpenFirst->text(), "25");
    Finder->ToSettings();
    EXPECT_EQ(PFOpenFirst, 25);
}

// The number of files to open shows once: in one box, with its arrows beside it. A click on the
// box's up arrow steps the number in that same box.
TEST_F(PowerFinderTest, OpenFirstIsOneBoxWithItsArrows)
{
    PFBGSearch = true;
    PFShowResults = false;
    PFOpenFirst = 20;
    Finder->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Finder.get()));
    QTabBar *tabs = Finder->Notebook1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    QWidget *page = Finder->Notebook1->currentWidget();
    ASSERT_EQ(Finder->Notebook1->currentIndex(), 3);

    QStringList shown;
    for (const QLineEdit *box : page->findChildren<QLineEdit *>())
        if (box->isVisible())
            shown << box->text();
    EXPECT_EQ(shown, QStringList{"20"}) << "boxes showing a number on the page";
    EXPECT_TRUE(Finder->UpDown4->isAncestorOf(Finder->OpenFirst)) << "the number is not in the arrows' box";

    QStyleOptionSpinBox option;
    option.initFrom(Finder->UpDown4);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                         QStyle::SC_SpinBoxEditField;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up = Finder->UpDown4->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp,
                                                              Finder->UpDown4);
    ASSERT_FALSE(up.isEmpty());
    QTest::mouseClick(Finder->UpDown4, Qt::LeftButton, {}, up.center());
    EXPECT_EQ(Finder->OpenFirst->text(), "25");
}

TEST_F(PowerFinderTest, NotFoundDialogPresetsTheSearch)
{
    TFNFDlg dialog;
    const QStringList names{"/x/one/a.txt", "/x/two/b.txt", "/x/one/c.txt"};
    // Closing with the search chosen but nothing selected is refused.
    prompts.pushModal([](QDialog &d) {
        auto &f = static_cast<TFNFDlg &>(d);
        EXPECT_TRUE(f.PFOKGrp->isVisible());
        EXPECT_FALSE(f.NoPFGrp->isVisible());
        f.accept();
        EXPECT_TRUE(f.isVisible());
        f.FList->item(0)->setSelected(true);
        f.FList->item(2)->setSelected(true);
        f.accept();
    });
    prompts.pushButton(mbOK);
    EXPECT_TRUE(dialog.ShowFilesNotFound(names, false, *Finder));
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(prompts.asked()[1].Text, "You don't have any files selected to search for!");
    EXPECT_EQ(Finder->Filemask->currentText(), "a.txt,c.txt,");
    EXPECT_EQ(Finder->Directory->currentText(), "/x/one/,");
    EXPECT_TRUE(Finder->SubDirCheck->isChecked());
    EXPECT_FALSE(Finder->SkipBin->isChecked());
    EXPECT_TRUE(Finder->PresetByCaller);

    // While a search runs, the next search is only set up; skipping changes nothing.
    Finder->PresetByCaller = false;
    prompts.pushModal([](QDialog &d) {
        auto &f = static_cast<TFNFDlg &>(d);
        EXPECT_TRUE(f.NoPFGrp->isVisible());
        EXPECT_EQ(f.Question->text(), "Didoz Azizid is busy .... what would you like to do?");
        f.Skipit2->setChecked(true);
        f.accept();
    });
    EXPECT_FALSE(dialog.ShowFilesNotFound(names, true, *Finder));
    EXPECT_FALSE(Finder->PresetByCaller);
}

} // namespace
