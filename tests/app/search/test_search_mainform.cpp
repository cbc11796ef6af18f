// The multi-file search from the running main window: the Search dialog command (focus, picker,
// help), a foreground search delivering its hits, a background search paused, resumed and stopped
// from the busy logo, its pop-up and its panel, the results picture opening the files with hits,
// the offer for files not found, the refusal to close while a search runs, and a running search
// joined when the window goes.
#include "../mainwindow_fixture.h"
#include "search_fixture.h"

#include "components/Animate.h"
#include "components/MRUList.h"
#include "components/coollist1.h"
#include "engine/ansi.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/menutable.h"
#include "mainwin/searchcmds.h"
#include "mainwin/zoreditm.h"
#include "platform/help.h"
#include "tools/filefinddlg.h"
#include "tools/kcharmap.h"
#include "tools/notfound.h"
#include "tools/powfinder.h"
#include "tools/search/resultssink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {

class SearchMainFormTest : public MainWindowTest, protected TSearchRun
{
protected:
    int Barks = 0;
    // How often the bark's sound was made ready.
    int Prepared = 0;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        settle(); // the first paint makes the results window
        ASSERT_NE(FinderResults, nullptr);
        ASSERT_EQ(SearchResults, FinderResults);
        ASSERT_NE(SearchIndicator, nullptr);
        SearchIndicator->BarkSound = [this] { ++Barks; };
        SearchIndicator->PrepareBarkSound = [this] { ++Prepared; };
        for (int i = 0; i < 8; ++i)
            write(QString("tree/f%1.txt").arg(i), i % 3 == 0 ? "some needle here\n" : "nothing\n");
        write("tree/sub/deep.txt", "needle\n");
        write("tree/other.pas", "needle\n");
    }

    bool enabled(const char *item) const { return form->Menus.action(item)->isEnabled(); }

    // Fills the dialog shown by the Search command and begins the search.
    void startSearch(bool background, bool subfolders = true)
    {
        prompts.pushModal([=, this](QDialog &d) {
            auto &f = static_cast<TPowerFinder &>(d);
            FillSearchDialog(f, dir.filePath("tree"), background, subfolders);
            f.Warn->setChecked(true);
            f.Bark->setChecked(true);
            f.Openfiles->setChecked(background);
            f.OpenFirst->setText("5");
            f.Beginsearch->click();
        });
        form->RunHandler("Powerfinder1Click");
    }

    int hits() const { return FinderResults->RowCount(); }
};

TEST_F(SearchMainFormTest, ForegroundSearchDeliversHits)
{
    ASSERT_TRUE(enabled("Powerfinder1"));
    startSearch(false);
    EXPECT_TRUE(sounds.contains(280));
    ASSERT_NE(BGSearch, nullptr);
    EXPECT_FALSE(enabled("Powerfinder1"));
    EXPECT_FALSE(enabled("Findresults1"));
    ASSERT_TRUE(waitForSearchEnd());
    EXPECT_EQ(hits(), 4); // f0, f3, f6 and sub/deep
    // The first file's progress was shown on the logo (later ones only a few times a second).
    EXPECT_TRUE(SearchIndicator->zorvekanim->toolTip().startsWith("Searching: " + QDir::toNativeSeparators(dir.filePath("tree/"))))
        << SearchIndicator->zorvekanim->toolTip().toStdString();
    EXPECT_FALSE(PFSearching);
    EXPECT_TRUE(enabled("Powerfinder1"));
    EXPECT_EQ(Barks, 1);
    EXPECT_TRUE(FinderResults->isVisible());
    EXPECT_TRUE(FinderResults->ProgressLine->Panel(0)->text().startsWith("Filemask:  *.txt    Expression:  needle"));
    EXPECT_TRUE(QFileInfo::exists(ConfigDir + "/searchresults/search errors.err"));
    EXPECT_FALSE(form->Panel8->isVisible());
    EXPECT_FALSE(form->Panel9->isVisible());
}

// A search that barks when it ends has its sound made ready while the user fills the dialog (the
// first sound of a run loads the audio libraries, which must not fall between the search's end and
// its results): as the dialog opens with Bark checked, or as the user checks Bark. A search that
// does not bark leaves the sound alone. Bark and Begin Search are clicked as the user clicks them.
TEST_F(SearchMainFormTest, ABarkingSearchReadiesItsSoundWhileTheDialogIsOpen)
{
    struct Case
    {
        bool OpensWithBark, UserChecksBark;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        const bool bark = c.OpensWithBark || c.UserChecksBark;
        const std::string name = std::to_string(c.OpensWithBark) + std::to_string(c.UserChecksBark);
        Barks = Prepared = 0;
        PFBark = c.OpensWithBark; // the first showing takes it from the settings, later ones keep the box
        ASSERT_NE(PowerFinder, nullptr);
        PowerFinder->Bark->setChecked(c.OpensWithBark);
        int preparedBeforeClick = -1;
        prompts.pushModal([&](QDialog &d) {
            auto &f = static_cast<TPowerFinder &>(d);
            FillSearchDialog(f, dir.filePath("tree"), false);
            if (c.UserChecksBark) {
                QTabBar *tabs = f.Notebook1->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
                const QDeadlineTimer laidOut(10000);
                while ((!f.Bark->isVisible() || f.Bark->width() < 20) && !laidOut.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                QTest::mouseClick(f.Bark, Qt::LeftButton, {}, QPoint(6, f.Bark->height() / 2)); // on its box
                ASSERT_TRUE(f.Bark->isChecked());
            }
            // The user looks at the dialog meanwhile.
            const QDeadlineTimer deadline(10000);
            while (!f.PreparedForSearch && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_TRUE(f.PreparedForSearch) << name;
            preparedBeforeClick = Prepared;
            QTest::mouseClick(f.Beginsearch, Qt::LeftButton);
        });
        form->RunHandler("Powerfinder1Click");
        ASSERT_TRUE(waitForSearchEnd()) << name;
        EXPECT_EQ(hits(), 4) << name;
        EXPECT_EQ(Barks, bark ? 1 : 0) << name;
        EXPECT_EQ(preparedBeforeClick > 0, bark) << name;
        EXPECT_EQ(Prepared > 0, bark) << name;
    }
}

// A mask typed as a file's own name finds that file even when the name holds brackets: only "*"
// and "?" are wildcards.
TEST_F(SearchMainFormTest, MaskWithBracketsFindsTheFileOfThatName)
{
    write("brackets/report[1].txt", "needle\n");
    write("brackets/report1.txt", "needle\n");
    prompts.pushModal([this](QDialog &d) {
        auto &f = static_cast<TPowerFinder &>(d);
        f.SearchBG->setChecked(false);
        f.SearchBGClick();
        for (QComboBox *box : {f.FindBox, f.Filemask, f.Directory})
            box->clearEditText();
        QTest::keyClicks(f.FindBox->lineEdit(), "needle");
        QTest::keyClicks(f.Filemask->lineEdit(), "report[1].txt");
        QTest::keyClicks(f.Directory->lineEdit(), dir.filePath("brackets"));
        QTest::mouseClick(f.Beginsearch, Qt::LeftButton);
    });
    form->RunHandler("Powerfinder1Click");
    ASSERT_TRUE(waitForSearchEnd());
    EXPECT_EQ(FinderResults->RowPaths(), QStringList{QDir::toNativeSeparators(dir.filePath("brackets/report[1].txt"))});
}

// What the user types into a box is what is searched for, though the box's history holds a longer
// text that begins with it.
TEST_F(SearchMainFormTest, TypedTextIsNotCompletedFromTheHistory)
{
    prompts.pushModal([this](QDialog &d) {
        auto &f = static_cast<TPowerFinder &>(d);
        f.SearchBG->setChecked(false);
        f.SearchBGClick();
        f.FindBox->insertItem(0, "needles"); // searched for before
        f.SubDirCheck->setChecked(false);
        for (QComboBox *box : {f.FindBox, f.Filemask, f.Directory})
            box->clearEditText();
        QTest::keyClicks(f.FindBox->lineEdit(), "needle");
        QTest::keyClicks(f.Filemask->lineEdit(), "*.txt");
        QTest::keyClicks(f.Directory->lineEdit(), dir.filePath("tree"));
        EXPECT_EQ(f.FindBox->currentText().toStdString(), "needle");
        QTest::mouseClick(f.Beginsearch, Qt::LeftButton);
    });
    form->RunHandler("Powerfinder1Click");
    ASSERT_TRUE(waitForSearchEnd());
    EXPECT_EQ(hits(), 3); // f0, f3 and f6
}

// Many hits of one search begun from the dialog: the results window lists every file once, in its
// name order (case ignored), counts them, and its columns show the longest name and folder whole.
TEST_F(SearchMainFormTest, ManyHitsFillTheResultsWindowInNameOrder)
{
    QStringList names;
    for (int i = 0; i < 400; ++i) {
        names << QString("%1Hit%2.txt").arg(i % 2 ? "b" : "A").arg(i, 3, 10, QChar('0'));
        write(QString("many/d%1/%2").arg(i % 4).arg(names.last()), "a needle\n");
    }
    names << "An \u00c9tude of a much longer name.txt";
    write("many/d1/" + names.last(), "needle\n");
    write("many/d2/hay.txt", "hay\n");
    const QString deepest = dir.filePath("many/d3/a folder with a long name/and one more below it");
    names << "deep.txt";
    write("many/d3/a folder with a long name/and one more below it/deep.txt", "needle\n");
    prompts.pushModal([this](QDialog &d) {
        auto &f = static_cast<TPowerFinder &>(d);
        FillSearchDialog(f, dir.filePath("many"), false);
        QTest::mouseClick(f.Beginsearch, Qt::LeftButton);
    });
    form->Menus.action("Powerfinder1")->trigger();
    ASSERT_TRUE(waitForSearchEnd());
    settle();

    QStringList expected;
    for (const QString &name : names)
        expected << name.toLower();
    std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        return QStringToAnsi(a) < QStringToAnsi(b);
    });
    QStringList captions;
    const TCoolListModel &items = FinderResults->PFList->Items();
    for (int r = 0; r < items.Count(); ++r)
        captions << items.Row(r).Caption;
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(FinderResults->Panels.value(1)->text(), QString("Files With Hits: %1").arg(names.size()));
    EXPECT_TRUE(FinderResults->isVisible());
    const QFontMetrics metrics(FinderResults->PFList->font());
    const int room = FinderResults->PFList->viewport()->width();
    EXPECT_GE(FinderResults->PFList->columnWidth(0),
              std::min(room, metrics.horizontalAdvance(names[400].toLower()) + FinderResults->PFList->iconSize().width()));
    EXPECT_GE(FinderResults->PFList->columnWidth(1),
              std::min(room, metrics.horizontalAdvance(QDir::toNativeSeparators(deepest).toLower())));
}

// A search without a hit shows its empty results window with the count and the search described.
TEST_F(SearchMainFormTest, NoHitsShowAnEmptyResultsWindow)
{
    startSearch(false);
    ASSERT_TRUE(waitForSearchEnd());
    prompts.pushModal([](QDialog &d) {
        auto &f = static_cast<TPowerFinder &>(d);
        f.FindBox->setEditText("nowhere to be found");
        QTest::mouseClick(f.Beginsearch, Qt::LeftButton);
    });
    form->Menus.action("Powerfinder1")->trigger();
    ASSERT_TRUE(waitForSearchEnd());
    settle();
    EXPECT_EQ(hits(), 0);
    EXPECT_TRUE(FinderResults->isVisible());
    EXPECT_EQ(FinderResults->Panels.value(1)->text(), "Files With Hits: 0");
    EXPECT_TRUE(FinderResults->ProgressLine->Panel(0)->text().startsWith("Filemask:  *.txt    Expression:  nowhere to be found"))
        << FinderResults->ProgressLine->Panel(0)->text().toStdString();
}

// A search without unreadable files leaves an empty error log as it is, and empties one that holds
// the lines of an earlier search.
TEST_F(SearchMainFormTest, ErrorLogEmptiedOnceThenLeftAsItIs)
{
    const QString log = SearchErrorLogName();
    QDir().mkpath(QFileInfo(log).absolutePath());
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Could not access file:  /gone\r\n");
    }
    startSearch(false);
    ASSERT_TRUE(waitForSearchEnd());
    EXPECT_EQ(QFileInfo(log).size(), 0);
    struct stat before{}, after{};
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &before), 0);
    startSearch(false);
    ASSERT_TRUE(waitForSearchEnd());
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_FALSE(PFErrorsLogged);
}

// The error log that cannot be written (a folder in its place, or a file in its folder's place,
// where the new empty log of a search without errors cannot be made either): the warning names the
// log and says why, once.
TEST_F(SearchMainFormTest, ErrorLogThatCannotBeWrittenIsToldWithItsPathAndCause)
{
    const QString log = SearchErrorLogName();
    const QString folder = QFileInfo(log).absolutePath();
    for (const bool folderIsAFile : {false, true}) {
        if (folderIsAFile) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
            QFile f(folder);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QDir().mkpath(log));
        }
        const qsizetype askedBefore = prompts.asked().size();
        startSearch(false);
        prompts.pushButton(mbOK); // the warning comes at the search's end
        ASSERT_TRUE(waitForSearchEnd());
        settle();
        QStringList said;
        for (const TPromptRecord &r : prompts.asked().mid(askedBefore))
            if (r.Kind == TPromptKind::Message && r.Caption == QLatin1String("Didoz Azizid Error"))
                said << r.Text;
        ASSERT_EQ(said.size(), 1) << folderIsAFile << said.join(QLatin1Char('|')).toStdString();
        const QString head = QStringLiteral("Unable to open search errors log file!\n\n");
        EXPECT_TRUE(said.first().startsWith(head)) << said.first().toStdString();
        const QString cause = said.first().mid(head.size());
        EXPECT_TRUE(cause.startsWith(QStringLiteral("Unable to ")) && cause.contains(log + QStringLiteral(": ")) &&
                    !cause.endsWith(QStringLiteral(": ")))
            << said.first().toStdString();
        EXPECT_FALSE(PFErrorsLogged);
    }
}

TEST_F(SearchMainFormTest, PauseResumeAndStopFromThePopup)
{
    startSearch(true);
    ASSERT_NE(BGSearch, nullptr);
    EXPECT_TRUE(form->Panel8->isVisible());
    EXPECT_TRUE(SearchIndicator->zorvekanim->TimerActive());

    // The thread waits for its first step to be answered: pause before it goes on.
    SearchIndicator->PFPopupPopup();
    EXPECT_TRUE(SearchIndicator->Pause1->isEnabled());
    EXPECT_FALSE(SearchIndicator->Resume1->isEnabled());
    SearchIndicator->Pause1->trigger();
    EXPECT_TRUE(BGSearch->Paused());
    EXPECT_FALSE(SearchIndicator->zorvekanim->TimerActive());
    EXPECT_EQ(form->Panel8->toolTip(), "Paused ... left-click once to resume search");
    pump(150);
    ASSERT_NE(BGSearch, nullptr);
    const int whilePaused = hits();
    EXPECT_LE(whilePaused, 1);
    SearchIndicator->PFPopupPopup();
    EXPECT_FALSE(SearchIndicator->Pause1->isEnabled());
    EXPECT_TRUE(SearchIndicator->Resume1->isEnabled());

    // The window stays open while the search runs; its results window asks whether to cancel.
    prompts.pushButton(mbNo);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(prompts.asked().last().Text, "Power File Finder is doing a search!\rDo you want to cancel this search?");
    ASSERT_NE(BGSearch, nullptr);

    // A left click (press and release) on the paused logo resumes it, and does nothing more: its
    // release does not reach the panel around it, whose own click stops the search.
    QTest::mouseClick(SearchIndicator->zorvekanim, Qt::LeftButton);
    ASSERT_NE(BGSearch, nullptr);
    EXPECT_FALSE(BGSearch->Paused());
    EXPECT_FALSE(PowerFinder->StopSearch);
    EXPECT_TRUE(SearchIndicator->zorvekanim->TimerActive());
    EXPECT_FALSE(FinderResults->isVisible());
    SearchIndicator->PFPopupPopup(); // as the pop-up opens
    SearchIndicator->Pause1->trigger();
    pump(50);
    prompts.pushButton(mbYes);
    SearchIndicator->Stop1->trigger();
    ASSERT_TRUE(waitForSearchEnd());
    // Resumed, the walk may have reached its end before the second pause on a busy machine: how
    // many hits it had is not fixed here (a stop before the walk goes on is checked below).
    EXPECT_FALSE(form->Panel8->isVisible());
    EXPECT_TRUE(form->Panel9->isVisible());
    EXPECT_EQ(form->Panel9->toolTip(), QString("%1 hits found!\n\rClick to process....").arg(hits()));
    // A finished background search still waits for its picture to be clicked.
    EXPECT_TRUE(PFSearching);
    EXPECT_FALSE(enabled("Powerfinder1"));
}

// File > Exit during a background search asks, through the results window, whether to cancel it,
// also when that window has been shown and closed before.
TEST_F(SearchMainFormTest, ExitDuringABackgroundSearchAsksToCancelIt)
{
    FinderResults->ShowResults();
    settle();
    startSearch(true);
    ASSERT_NE(BGSearch, nullptr);
    EXPECT_FALSE(FinderResults->isVisible());
    SearchIndicator->Pause1->trigger();

    const qsizetype before = prompts.asked().size();
    prompts.pushButton(mbNo);
    form->Menus.action("Exit1")->trigger(); // File > Exit
    settle();
    ASSERT_EQ(prompts.asked().size(), before + 1);
    EXPECT_EQ(prompts.asked().last().Text, "Power File Finder is doing a search!\rDo you want to cancel this search?");
    EXPECT_TRUE(form->isVisible());
    ASSERT_NE(BGSearch, nullptr);

    prompts.pushButton(mbYes);
    SearchIndicator->Stop1->trigger();
    ASSERT_TRUE(waitForSearchEnd());
    // Paused before its first step was answered, the walk went no further than its first file.
    EXPECT_LE(hits(), 1);
}

TEST_F(SearchMainFormTest, ResultsPictureOpensTheFilesWithHits)
{
    startSearch(true, false);
    ASSERT_TRUE(waitForSearchEnd());
    ASSERT_EQ(hits(), 3);
    ASSERT_TRUE(form->Panel9->isVisible());
    prompts.pushButton(mbOK);
    QTest::mouseClick(SearchIndicator->Image1, Qt::LeftButton);
    ASSERT_EQ(prompts.asked().size(), 2); // the dialog, then the question
    EXPECT_EQ(prompts.asked()[1].Text, "Open 3 files with hits?");
    EXPECT_FALSE(PFSearching);
    EXPECT_FALSE(form->Panel9->isVisible());
    EXPECT_TRUE(enabled("Powerfinder1"));
    EXPECT_EQ(form->Documents->Children().size(), 3);
}

TEST_F(SearchMainFormTest, MoreHitsThanTheLimitShowTheList)
{
    startSearch(true);
    ASSERT_TRUE(waitForSearchEnd());
    PowerFinder->OpenFirst->setText("3");
    prompts.pushButton(mbOK);
    QTest::mouseClick(SearchIndicator->Image1, Qt::LeftButton);
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(prompts.asked()[1].Text, "More than 3 files with hits were found!\n\rZorvek will show you the results list");
    EXPECT_TRUE(form->Documents->Children().isEmpty());
    EXPECT_TRUE(FinderResults->isVisible());
    EXPECT_EQ(hits(), 4);
}

// The panel around the busy logo acts on its own click: the search stops and its list shows.
TEST_F(SearchMainFormTest, ThePanelAroundTheLogoStopsTheSearch)
{
    startSearch(true);
    ASSERT_NE(BGSearch, nullptr);
    SearchIndicator->PFPopupPopup();
    SearchIndicator->Pause1->trigger();
    ASSERT_TRUE(SearchIndicator->Paused());
    ASSERT_TRUE(form->Panel8->isVisible());
    // Clicked while it runs, the logo asks whether to stop; No goes on.
    QTest::mouseClick(SearchIndicator->zorvekanim, Qt::LeftButton);
    ASSERT_FALSE(SearchIndicator->Paused());
    const int asked = int(prompts.asked().size());
    prompts.pushButton(mbNo);
    QTest::mouseClick(SearchIndicator->zorvekanim, Qt::LeftButton);
    ASSERT_EQ(prompts.asked().size(), asked + 1);
    EXPECT_EQ(prompts.asked().last().Text, "Power File Finder is doing a search!\rDo you want to stop this search?");
    EXPECT_FALSE(PowerFinder->StopSearch);
    EXPECT_TRUE(PFSearching);
    EXPECT_FALSE(FinderResults->isVisible());
    SearchIndicator->PFPopupPopup();
    SearchIndicator->Pause1->trigger();

    const QPoint border(1, 1); // outside the logo, which sits 3 pixels in
    ASSERT_EQ(form->Panel8->childAt(border), nullptr);
    // A press that ends outside the panel is no click.
    QTest::mousePress(form->Panel8, Qt::LeftButton, {}, border);
    QTest::mouseRelease(form->Panel8, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(PowerFinder->StopSearch);
    QTest::mouseClick(form->Panel8, Qt::LeftButton, {}, border);
    EXPECT_TRUE(PowerFinder->StopSearch);
    EXPECT_FALSE(PFSearching);
    EXPECT_TRUE(FinderResults->isVisible());
    ASSERT_TRUE(waitForSearchEnd());
}

// The dialog opens on its first page with the focus in the search box, so typing goes there; its
// special-character picker and its Help work in the running program.
TEST_F(SearchMainFormTest, DialogOpensForTypingWithItsPickerAndHelp)
{
    const QString doc = write("doc.txt", "text\n");
    ASSERT_TRUE(form->LoadAFile(doc));
    bool ran = false;
    prompts.pushModal([&](QDialog &d) {
        auto &f = static_cast<TPowerFinder &>(d);
        ran = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_EQ(f.Notebook1->currentIndex(), 0);
        // The window's focus is in the search box: keys typed to the window land there.
        EXPECT_TRUE(f.focusWidget() == f.FindBox || f.focusWidget() == f.FindBox->lineEdit());
        f.FindBox->setEditText(QString());
        for (char c : QByteArray("ab"))
            QTest::keyClick(f.windowHandle(), c);
        EXPECT_EQ(f.FindBox->currentText(), "ab");

        // The picker takes the box's text and gives the built text back to the box.
        ASSERT_TRUE(f.SpecCharBtn->isEnabled());
        prompts.pushModal([](QDialog &m) {
            auto &map = static_cast<TCharMap &>(m);
            EXPECT_EQ(map.SearchStr->text(), "ab");
            QTest::mouseClick(map.SpaceBtn, Qt::LeftButton);
            QTest::mouseClick(map.BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(f.SpecCharBtn, Qt::LeftButton);
        EXPECT_EQ(f.FindBox->currentText(), "ab</sp>");
        EXPECT_FALSE(CharMapToPowerFinder);

        // Help opens its topic; F1 the topic of the page shown.
        ASSERT_TRUE(f.HelpBtn->isEnabled());
        QTest::mouseClick(f.HelpBtn, Qt::LeftButton);
        ASSERT_NE(THelpWindow::Existing(), nullptr);
        EXPECT_EQ(THelpWindow::Existing()->Context, TPowerFinder::HelpContext);
        QApplication::setActiveWindow(&f);
        f.Notebook1->setCurrentIndex(2);
        QTest::keyClick(&f, Qt::Key_F1);
        EXPECT_EQ(THelpWindow::Existing()->Context, TPowerFinder::PageHelpContext + 2);
        f.reject();
    });
    form->RunHandler("Powerfinder1Click");
    EXPECT_TRUE(ran);

    // Shown again after closing on another page, it opens on the search box once more.
    prompts.pushModal([](QDialog &d) {
        auto &f = static_cast<TPowerFinder &>(d);
        EXPECT_EQ(f.Notebook1->currentIndex(), 0);
        EXPECT_EQ(f.FindBox->currentText(), "ab</sp>");
        EXPECT_TRUE(f.focusWidget() == f.FindBox || f.focusWidget() == f.FindBox->lineEdit());
        f.reject();
    });
    form->RunHandler("Powerfinder1Click");
    if (THelpWindow *help = THelpWindow::Existing())
        help->close();
}

TEST_F(SearchMainFormTest, FilesNotFoundPresetTheSearch)
{
    const QString lost = dir.filePath("tree/lost.txt");
    prompts.pushModal([](QDialog &d) {
        auto &f = static_cast<TFNFDlg &>(d);
        f.FList->item(0)->setSelected(true);
        f.accept();
    });
    QString masks, folders;
    prompts.pushModal([&](QDialog &d) {
        auto &f = static_cast<TPowerFinder &>(d);
        masks = f.Filemask->currentText();
        folders = f.Directory->currentText();
        f.reject();
    });
    form->Hooks.ShowFilesNotFound({lost});
    EXPECT_EQ(masks, "lost.txt,");
    EXPECT_EQ(folders, dir.filePath("tree") + "/,");
}

// Escape and the close box cancel the offer from File > Reopen: the dialog closes whatever is
// chosen or selected, with no complaint about an empty selection and no search set up.
TEST_F(SearchMainFormTest, FilesNotFoundCancelledByEscapeOrCloseBox)
{
    const QString lost = dir.filePath("tree/lost.txt");
    // The file's entry under File > Reopen (a failed reopen may drop it from the list).
    auto reopenItem = [&]() -> QAction * {
        form->MRUFileList1->AddFile(lost);
        for (QAction *a : form->MRUFileList1->itemsMenu()->actions())
            if (a->menu() && a->text().remove('&') == "Reopen")
                for (QAction *item : a->menu()->actions())
                    if (item->text().contains("lost.txt"))
                        return item;
        return nullptr;
    };

    struct Case {
        const char *name;
        bool escape; // else the close box
        bool selected;
    };
    for (const Case &c : {Case{"escape, none selected", true, false}, Case{"escape, one selected", true, true},
                          Case{"close box, none selected", false, false}, Case{"close box, one selected", false, true}}) {
        SCOPED_TRACE(c.name);
        PowerFinder->PresetByCaller = false;
        const qsizetype before = prompts.asked().size();
        bool closed = false;
        prompts.pushModal([&](QDialog &d) {
            auto &f = static_cast<TFNFDlg &>(d);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
            EXPECT_TRUE(f.PowFind->isChecked());
            f.FList->item(0)->setSelected(c.selected);
            f.FList->setFocus();
            if (c.escape)
                QTest::keyClick(f.FList, Qt::Key_Escape);
            else
                f.close();
            closed = !f.isVisible();
        });
        QAction *reopen = reopenItem();
        ASSERT_NE(reopen, nullptr);
        reopen->trigger();
        EXPECT_TRUE(closed);
        ASSERT_EQ(prompts.asked().size(), before + 1); // the offer only: no message, no search dialog
        EXPECT_EQ(prompts.asked().back().Caption, "File Not Found!");
        EXPECT_FALSE(PowerFinder->PresetByCaller);
    }
}

// The window goes while a paused search runs: the search is stopped and joined first.
TEST_F(SearchMainFormTest, RunningSearchJoinedWhenTheWindowGoes)
{
    startSearch(true);
    ASSERT_NE(BGSearch, nullptr);
    SearchIndicator->Pause1Click();
    pump(50);
    form.reset();
    EXPECT_EQ(BGSearch, nullptr);
    EXPECT_EQ(SearchResults, nullptr);
}

// Runs the event loop when it goes: a child of a window that goes with the main window stands in
// for the loop the join of a search runs while the window goes (only when the search's thread is
// slow to end or waits on a call to this thread, so not on every run).
class TLoopWhenDestroyed : public QObject
{
public:
    using QObject::QObject;
    ~TLoopWhenDestroyed() override { QCoreApplication::processEvents(); }
};

// The window goes while a paused search runs, with the start-up's second due and the opening of a
// dropped file pending, and an event loop runs during its destruction: neither runs, as the
// window they would reach is being destroyed.
TEST_F(SearchMainFormTest, NothingOfTheWindowRunsOnceItGoes)
{
    startSearch(true);
    ASSERT_NE(BGSearch, nullptr);
    SearchIndicator->Pause1Click();
    pump(50);
    TMDIChild *child = newDocument("text|");
    ASSERT_NE(child, nullptr);
    new TLoopWhenDestroyed(child);

    QStringList opened;
    form->Hooks.LoadAFile = [&opened](const QString &name) {
        opened << name;
        return false;
    };
    write("dropped.txt", "dropped\n");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dir.filePath("dropped.txt"))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    form->FormDragDrop(&drop);
    ASSERT_TRUE(drop.isAccepted());

    int startSettingsRuns = 0;
    QObject::connect(&form->StartSettingsTimer, &QTimer::timeout, [&startSettingsRuns] { ++startSettingsRuns; });
    form->StartSettingsTimer.start(0);

    form.reset();
    EXPECT_EQ(startSettingsRuns, 0);
    EXPECT_EQ(opened, QStringList());
    EXPECT_EQ(BGSearch, nullptr);
}

} // namespace
