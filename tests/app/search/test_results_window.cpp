// The results window in a running main window: rows arriving from a search, opening and deleting
// from the list, saving and loading results files with their refusals and the rows left out,
// what a running search refuses, closing during a search, and the last results carried over a
// restart (never those of an older search).
#include "../mainwindow_fixture.h"
#include "search_fixture.h"

#include "components/coollist1.h"
#include "components/speedsearch.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "components/pfdelete.h"
#include "components/pfresultsdlg.h"
#include "mainwin/searchcmds.h"
#include "mainwin/zoreditm.h"
#include "tools/filefinddlg.h"
#include "tools/powfinder.h"
#include "tools/resultsfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

class ResultsWindowTest : public MainWindowTest, protected TSearchRun
{
protected:
    void BeforeStart() override { BackgroundOpen = false; }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        afterOpen();
        write("tree/Mixed.txt", "a needle here\n");
        write("tree/b.txt", "needle\r\n");
        write("tree/c.txt", "nothing\n");
        write("tree/sub/d.txt", "needle\n");
    }

    // The main window of the next run.
    void makeForm()
    {
        openWindow();
        afterOpen();
    }

    void afterOpen()
    {
        settle(); // the first paint makes the results window
        ASSERT_NE(FinderResults, nullptr);
        ASSERT_NE(SearchIndicator, nullptr);
        SearchIndicator->BarkSound = [] {};
        SearchIndicator->PrepareBarkSound = [] {};
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        EXPECT_EQ(FinderResults, nullptr);
    }

    void startSearch(bool background)
    {
        prompts.pushModal([=, this](QDialog &d) {
            auto &f = static_cast<TPowerFinder &>(d);
            FillSearchDialog(f, dir.filePath("tree"), background);
            f.dontwarn->setChecked(true);
            f.Bark->setChecked(false);
            f.Beginsearch->click();
        });
        form->RunHandler("Powerfinder1Click");
    }

    static TCoolListModel &rows() { return FinderResults->PFList->Items(); }
    static int rowOf(const QString &path) { return int(FinderResults->RowPaths().indexOf(path)); }
    static QString lastResults() { return ResultsFilePath(QString::fromLatin1(LastResultsName)); }
    QString serFile(const QString &name) const { return ConfigDir + "/searchresults/" + name; }
    static TResultsFileContent readResults(const QString &path)
    {
        QFile f(path);
        return ParseResultsFile(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
};

TEST_F(ResultsWindowTest, SearchRowsOpenDeleteAndReturnAfterARestart)
{
    const QString mixed = dir.filePath("tree/Mixed.txt");
    const QString b = dir.filePath("tree/b.txt");
    startSearch(false);
    ASSERT_TRUE(waitForSearchEnd());
    ASSERT_EQ(FinderResults->RowCount(), 3);
    EXPECT_TRUE(FinderResults->isVisible());
    // Shown lower-cased, kept as the file system has it.
    const TListRow row = rows().Row(rowOf(mixed));
    EXPECT_EQ(row.Caption, "mixed.txt");
    EXPECT_EQ(row.SubItems.value(0), dir.filePath("tree").toLower());
    EXPECT_EQ(row.SubItems.value(1), "14");
    EXPECT_EQ(row.ImageIndex, 2);
    EXPECT_EQ(rows().Row(rowOf(b)).ImageIndex, 0);
    EXPECT_EQ(FinderResults->Panels[1]->text(), "Files With Hits: 3");
    EXPECT_TRUE(FinderResults->ClearBtn->isEnabled());
    EXPECT_TRUE(FinderResults->SaveListBtn->isEnabled());
    EXPECT_FALSE(FinderResults->StopGoBtn->isEnabled());
    EXPECT_TRUE(FinderResults->ProgressLine->Panel(0)->text().startsWith("Filemask:  *.txt"));

    // Open the selected row: the real file opens.
    FinderResults->PFList->SelectRow(rowOf(mixed));
    FinderResults->OpenBtn->click();
    settle();
    EXPECT_EQ(form->Documents->FindChildren(mixed).size(), 1);

    // Delete the selected row's file from disk: it leaves the disk and the list.
    FinderResults->PFList->SelectRow(rowOf(b));
    prompts.pushModal([](QDialog &d) {
        auto &dialog = static_cast<TPFDelDlg &>(d);
        dialog.DeleteAll->setChecked(true);
        dialog.accept();
    });
    prompts.pushButton(mbOK);
    FinderResults->DeleteBtn->click();
    settle();
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(rowOf(b), -1);
    EXPECT_EQ(FinderResults->RowCount(), 2);

    // Exit writes the last results; the next run shows them again.
    const QString description = FinderResults->Description;
    for (TMDIChild *child : form->Documents->Children())
        child->Editor().SetModified(false);
    ASSERT_TRUE(form->close());
    settle();
    const TResultsFileContent saved = ParseResultsFile([&] {
        QFile f(lastResults());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    ASSERT_EQ(saved.Status, TResultsFileContent::Ok);
    ASSERT_EQ(saved.Rows.size(), 2);
    EXPECT_EQ(saved.Rows[1].Path(), mixed); // by name: d.txt, then mixed.txt
    form.reset();
    settle();

    sounds.clear();
    makeForm();
    // Open at the last exit, it is shown again and reads the last results at that first showing.
    EXPECT_TRUE(FinderResults->isVisible());
    FinderResults->close();
    form->RunHandler("Findresults1Click");
    settle();
    EXPECT_TRUE(FinderResults->isVisible());
    EXPECT_TRUE(sounds.contains(TFinderResults::ShowSound));
    ASSERT_EQ(FinderResults->RowCount(), 2);
    EXPECT_EQ(FinderResults->Description, description);
    EXPECT_NE(rowOf(mixed), -1);
    EXPECT_EQ(FinderResults->PFList->SelectedRow(), 0);
}

// A file whose name is not UTF-8 ("caf\xe9.txt"): the search finds it by its bytes, but Qt's text
// of the name ("caf\uFFFD.txt") names no file. Its row says that the name is not readable, the
// saved results keep that, and opening the row (Return in the list) says why it cannot be opened
// instead of listing a file that does not exist.
TEST_F(ResultsWindowTest, ANameThatIsNotUtf8IsMarkedAndOpeningItSaysWhy)
{
    {
        const QByteArray bytes = QFile::encodeName(dir.filePath("tree")) + "/caf\xe9.txt";
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "needle\n", 7), 7);
        ::close(fd);
    }
    startSearch(false);
    ASSERT_TRUE(waitForSearchEnd());
    ASSERT_EQ(FinderResults->RowCount(), 4);
    const QString name = QString::fromUtf8("caf\uFFFD.txt [name not readable]");
    const QString path = dir.filePath("tree/") + name;
    const int row = rowOf(path);
    ASSERT_GE(row, 0) << FinderResults->RowPaths().join('|').toStdString();
    EXPECT_EQ(rows().Row(row).Caption.toStdString(), name.toStdString());

    const qsizetype asked = prompts.asked().size();
    const int documents = int(form->Documents->Children().size());
    prompts.pushButton(mbOK);
    FinderResults->PFList->SelectRow(row);
    FinderResults->PFList->setFocus();
    QTest::keyClick(FinderResults->PFList, Qt::Key_Return);
    settle();
    QStringList said;
    for (const TPromptRecord &r : prompts.asked().mid(asked))
        said << r.Text;
    EXPECT_EQ(said.join('|').toStdString(),
              QStringLiteral("Unable to open %1!\n\nThe file's name is not valid UTF-8: such names are not supported.")
                  .arg(path)
                  .toStdString());
    EXPECT_EQ(form->Documents->Children().size(), documents);

    // The last results as saved (the list is then handed over to the file).
    FinderResults->SaveLastResults();
    QStringList saved;
    for (const TResultRow &r : readResults(lastResults()).Rows)
        saved << r.Name;
    EXPECT_TRUE(saved.contains(name)) << saved.join('|').toStdString();
}

TEST_F(ResultsWindowTest, SaveRefusalsLoadAndTheLastResultsAfterAUserSave)
{
    FinderResults->show();
    settle();
    const QList<TResultRow> three = {
        {"b.txt", dir.filePath("tree"), 0, 8, "(unknown)", "(unknown)"},
        {"Mixed.txt", dir.filePath("tree"), 2, 14, "(unknown)", "(unknown)"},
        {"d.txt", dir.filePath("tree/sub"), 1, 7, "(unknown)", "(unknown)"},
    };
    for (const TResultRow &r : three)
        FinderResults->AddItem(r);
    FinderResults->Description = "mine";

    struct Refusal
    {
        QString Chosen;
        const char *Message;
    };
    const Refusal refusals[] = {
        {serFile("list.txt"), "You must use a file name extension of SER!"},
        {serFile("last search results.ser"), "You cannot overwrite the last search results.ser file!"},
    };
    for (const Refusal &r : refusals) {
        prompts.pushFiles({r.Chosen});
        prompts.pushButton(mbOK);
        FinderResults->SaveListBtn->click();
        EXPECT_EQ(prompts.asked().last().Caption, "Results File Save Error!");
        EXPECT_EQ(prompts.asked().last().Text, r.Message);
        EXPECT_FALSE(QFileInfo::exists(r.Chosen));
    }
    EXPECT_EQ(prompts.asked()[0].File.Title, "Save Search Results List As");
    EXPECT_EQ(prompts.asked()[0].File.InitialDir, ConfigDir + "/searchresults");

    // A user's save keeps the list.
    prompts.pushFiles({serFile("mine.ser")});
    FinderResults->SaveListBtn->click();
    ASSERT_TRUE(QFileInfo::exists(serFile("mine.ser")));
    EXPECT_TRUE(FinderResults->SavedByUser);
    EXPECT_EQ(FinderResults->RowCount(), 3);
    EXPECT_EQ(FinderResults->PFList->Items().Row(0).Caption, "b.txt"); // sorted by name

    // Clear, then load it back.
    prompts.pushButton(mbYes);
    FinderResults->ClearBtn->click();
    EXPECT_EQ(FinderResults->RowCount(), 0);
    EXPECT_TRUE(FinderResults->Description.isEmpty());
    prompts.pushFiles({serFile("mine.ser")});
    FinderResults->OpenListBtn->click();
    ASSERT_EQ(FinderResults->RowCount(), 3);
    EXPECT_EQ(FinderResults->Description, "mine");
    EXPECT_NE(rowOf(dir.filePath("tree/Mixed.txt")), -1);

    // A row whose name would not read back is left out of the file, and the user is told which;
    // the list keeps it.
    const QString tabbed = dir.filePath("tree") + "/tab\tname";
    FinderResults->AddItem(TResultRow{"tab\tname", dir.filePath("tree"), 0, 1, "(unknown)", "(unknown)"});
    prompts.pushFiles({serFile("tab.ser")});
    prompts.pushButton(mbOK);
    QTest::mouseClick(FinderResults->SaveListBtn, Qt::LeftButton);
    EXPECT_EQ(prompts.asked().last().Caption, "Results File Save Error!");
    EXPECT_EQ(prompts.asked().last().Text, "These files were left out of the results file, because their name or folder "
                                          "holds a TAB, a line break or blanks at its ends:\n\n" + tabbed);
    EXPECT_EQ(readResults(serFile("tab.ser")).Rows.size(), 3);
    EXPECT_EQ(FinderResults->RowCount(), 4);
    // With no row that can be written, nothing is.
    prompts.pushButton(mbYes);
    QTest::mouseClick(FinderResults->ClearBtn, Qt::LeftButton);
    FinderResults->AddItem(TResultRow{"tab\tname", dir.filePath("tree"), 0, 1, "(unknown)", "(unknown)"});
    prompts.pushFiles({serFile("none.ser")});
    prompts.pushButton(mbOK);
    QTest::mouseClick(FinderResults->SaveListBtn, Qt::LeftButton);
    EXPECT_TRUE(prompts.asked().last().Text.startsWith("The results list can not be saved"));
    EXPECT_FALSE(QFileInfo::exists(serFile("none.ser")));
    FinderResults->DeleteItem(tabbed);
    prompts.pushFiles({serFile("mine.ser")});
    FinderResults->OpenListBtn->click();
    EXPECT_EQ(FinderResults->RowCount(), 3);

    // After the user's save the exit still writes the last results.
    ASSERT_TRUE(form->close());
    settle();
    EXPECT_TRUE(QFileInfo::exists(lastResults()));
}

// At exit the rows that can be written are, even none: the file of an earlier search never
// comes back as the last one.
TEST_F(ResultsWindowTest, TheLastResultsAreAlwaysThoseOfTheLastList)
{
    const TResultRow good{"good.txt", dir.filePath("tree"), 0, 5, "(unknown)", "(unknown)"};
    const TResultRow bad{" lead.txt", dir.filePath("tree"), 0, 5, "(unknown)", "(unknown)"};
    const TResultRow old{"old.txt", dir.filePath("elsewhere"), 0, 5, "(unknown)", "(unknown)"};
    struct Case
    {
        const char *Name;
        QList<TResultRow> List;
        QList<TResultRow> Written;
    };
    const Case cases[] = {
        {"one row cannot be written", {good, bad}, {good}},
        {"no row can be written", {bad}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        if (!form)
            makeForm();
        FinderResults->show();
        settle();
        if (FinderResults->RowCount() > 0) { // the rows loaded at this start
            prompts.pushButton(mbYes);
            QTest::mouseClick(FinderResults->ClearBtn, Qt::LeftButton);
        }
        // The file an earlier run left.
        write("home/ZORVEK/searchresults/last search results.ser", FormatResultsFile({old}, "an older search"));
        for (const TResultRow &r : c.List)
            FinderResults->AddItem(r);
        FinderResults->Description = "this search";
        const qsizetype asked = prompts.asked().size();
        ASSERT_TRUE(form->close());
        settle();
        EXPECT_EQ(prompts.asked().size(), asked); // nothing asked at exit
        const TResultsFileContent saved = readResults(lastResults());
        ASSERT_EQ(saved.Status, TResultsFileContent::Ok);
        EXPECT_EQ(saved.Rows, c.Written);
        EXPECT_EQ(saved.Description, "this search");
        form.reset();
        settle();

        // The next run shows this search's rows, not the older ones.
        makeForm();
        form->RunHandler("Findresults1Click");
        settle();
        EXPECT_EQ(FinderResults->Rows(), c.Written);
        EXPECT_EQ(FinderResults->Description, "this search");
        ASSERT_TRUE(form->close());
        form.reset();
        settle();
    }
}

// More than 300 rows are written under the wait box and read under the progress window.
TEST_F(ResultsWindowTest, ALongListGoesThereAndBack)
{
    FinderResults->show();
    settle();
    for (int i = 0; i < 301; ++i)
        FinderResults->AddItem(TResultRow{QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')), dir.path(), i % 4,
                                          i, "(unknown)", "01/02/2003 04:05:06 AM"});
    prompts.pushFiles({serFile("long.ser")});
    FinderResults->SaveListBtn->click();
    EXPECT_FALSE(PFMsg && PFMsg->isVisible());
    prompts.pushButton(mbYes);
    FinderResults->ClearBtn->click();
    ASSERT_EQ(FinderResults->RowCount(), 0);
    prompts.pushFiles({serFile("long.ser")});
    FinderResults->OpenListBtn->click();
    ASSERT_EQ(FinderResults->RowCount(), 301);
    EXPECT_EQ(FinderResults->PFList->Items().Row(300).Caption, "f300.txt");
    EXPECT_EQ(FinderResults->PFList->Items().Row(300).ImageIndex, 0);
    EXPECT_TRUE(FinderResults->isEnabled());
}

TEST_F(ResultsWindowTest, ARunningSearchRefusesChangesAndClosingStopsItFirst)
{
    startSearch(true);
    ASSERT_NE(BGSearch, nullptr);
    SearchIndicator->Pause1Click();
    FinderResults->show();
    settle();
    EXPECT_FALSE(FinderResults->ClearBtn->isEnabled());
    EXPECT_FALSE(FinderResults->OpenListBtn->isEnabled());
    EXPECT_FALSE(FinderResults->SaveListBtn->isEnabled());
    EXPECT_TRUE(FinderResults->StopGoBtn->isEnabled());
    EXPECT_EQ(FinderResults->StopGoBtn->toolTip(), "Resume");
    const int asked = int(prompts.asked().size());
    FinderResults->ClearBtnClick();
    FinderResults->OpenListBtnClick();
    FinderResults->PFListKeyPress(QLatin1Char('m'));
    EXPECT_EQ(prompts.asked().size(), asked);
    EXPECT_FALSE(FinderResults->SpeedSearch->isVisible());

    // No keeps the window and the search; Yes stops the search and waits for its end.
    prompts.pushButton(mbNo);
    EXPECT_FALSE(FinderResults->close());
    EXPECT_NE(BGSearch, nullptr);
    EXPECT_TRUE(FinderResults->isVisible());
    prompts.pushButton(mbYes);
    EXPECT_TRUE(FinderResults->close());
    EXPECT_EQ(BGSearch, nullptr);
    EXPECT_FALSE(PFSearching);
    EXPECT_TRUE(PowerFinder->CancelledByClose);
    EXPECT_FALSE(FinderResults->isVisible());
    EXPECT_FALSE(form->Panel9->isVisible());
    EXPECT_TRUE(form->Menus.action("Powerfinder1")->isEnabled());
}

} // namespace
