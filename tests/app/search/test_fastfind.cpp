// The fast file finder: the line test of one file, and the window from the main window's command
// on a temporary tree (every file for an empty expression, hidden files left out, the expression's
// files, a stop, texts too long for their settings, opening the chosen files), opened centred with
// the expression box focused, searching the editor's 8-bit characters, and a double click on a
// result opening it.
#include "../mainwindow_fixture.h"
#include "search_fixture.h"
#include "../windowsettle.h"

#include "common/nonregularfiles.h"

#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"
#include "engine/editorwidget.h"
#include "tools/fastfind.h"
#include "tools/zorfilefind.h"

#include <QApplication>
#include <QScreen>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

class FastFindFileTest : public SearchFixture
{};

TEST_F(FastFindFileTest, LinesTested)
{
    struct Case
    {
        const char *Name;
        QByteArray Bytes;
        const char *Pattern;
        TFastFindTest Expected;
    };
    const Case cases[] = {
        {"second line", "alpha\r\nbeta needle\r\n", "needle", TFastFindTest::Match},
        {"mac lines", "alpha\rneedle\r", "^needle$", TFastFindTest::Match},
        {"last line without end", "alpha\nneedle", "needle", TFastFindTest::Match},
        {"match at column 250", QByteArray(249, 'x') + "needle\n", "needle", TFastFindTest::Match},
        {"match beyond 255", QByteArray(280, 'x') + "needle\n", "needle", TFastFindTest::NoMatch},
        {"no match", "alpha\nbeta\n", "needle", TFastFindTest::NoMatch},
        {"does not join lines", "nee\ndle\n", "needle", TFastFindTest::NoMatch},
        // The CR ends the first read buffer and its LF begins the second: one line end.
        {"CR LF across the buffers", QByteArray(FastFindBufferSize - 1, 'x') + "\r\nend\r\n", "^$",
         TFastFindTest::NoMatch},
        {"empty line after the buffers' CR LF", QByteArray(FastFindBufferSize - 1, 'x') + "\r\n\r\nend", "^$",
         TFastFindTest::Match},
    };
    const std::atomic<bool> running{false};
    for (const Case &c : cases) {
        const QString path = write(QString::fromLatin1(c.Name), c.Bytes);
        TGrepPattern pattern;
        ASSERT_EQ(pattern.SCompileRGrep(c.Pattern, 0), 0);
        EXPECT_EQ(FastFindTestFile(path, &pattern, running), c.Expected) << c.Name;
        EXPECT_EQ(FastFindTestFile(path, nullptr, running), TFastFindTest::Match) << c.Name;
    }
    TGrepPattern pattern;
    pattern.SCompileRGrep("x", 0);
    EXPECT_EQ(FastFindTestFile(dir.filePath("missing"), &pattern, running), TFastFindTest::Unreadable);
}

class FastFinderTest : public MainWindowTest, protected TSearchRun
{
protected:
    void BeforeStart() override { BackgroundOpen = false; }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        settle();
        write("tree/a.txt", "needle\n");
        write("tree/b.txt", "nothing\n");
        write("tree/c.pas", "needle\n");
        write("tree/.hidden.txt", "needle\n");
        write("tree/.hid/inside.txt", "needle\n");
        write("tree/sub/Deep.txt", "a needle\n");
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        EXPECT_EQ(FileFinder, nullptr);
        EXPECT_FALSE(FFSearching);
    }

    TFileFinder &finder()
    {
        if (!FileFinder)
            form->RunHandler("NewFind1Click");
        return *FileFinder;
    }

    void fill(const QString &folder, const QString &mask, const QString &expression, bool subdirs)
    {
        finder().Directory->setText(folder);
        finder().Filemask->setText(mask);
        finder().Expression->setText(expression);
        finder().SubDirCheck->setChecked(subdirs);
    }

    static bool waitForWalk()
    {
        QDeadlineTimer deadline(30000);
        while (FileFinder && FileFinder->Walking() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return FileFinder && !FileFinder->Walking();
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < FileFinder->GrepList->count(); ++i)
            names << QDir(dir.filePath("tree")).relativeFilePath(FileFinder->GrepList->item(i)->text());
        return names;
    }
};

TEST_F(FastFinderTest, WalksListOpenAndRefuse)
{
    // The command takes the document's selected text as the expression.
    const QString doc = write("doc.txt", "needle   \n");
    ASSERT_TRUE(form->LoadAFile(doc));
    form->ActiveChild()->Editor().SelectAll(true);
    form->RunHandler("NewFind1Click");
    ASSERT_NE(FileFinder, nullptr);
    EXPECT_TRUE(FileFinder->isVisible());
    EXPECT_TRUE(sounds.contains(70));
    EXPECT_EQ(FileFinder->Expression->text(), "needle");

    struct Case
    {
        const char *Mask;
        const char *Expression;
        bool Subdirs;
        QStringList Listed;
    };
    const Case cases[] = {
        {"*.*", "", true, {"a.txt", "b.txt", "c.pas", "sub/Deep.txt"}},
        {"*.txt", "", false, {"a.txt", "b.txt"}},
        {"*.txt", "needle", true, {"a.txt", "sub/Deep.txt"}},
        {"*.txt", "NEEDLE", true, {"a.txt", "sub/Deep.txt"}},
    };
    for (const Case &c : cases) {
        fill(dir.filePath("tree"), c.Mask, c.Expression, c.Subdirs);
        FileFinder->Beginsearch->click();
        EXPECT_TRUE(FFSearching);
        // Begin Search is off while walking, so a second click cannot clear the list under it.
        EXPECT_FALSE(FileFinder->Beginsearch->isEnabled());
        EXPECT_TRUE(FileFinder->StopBtn->isEnabled());
        ASSERT_TRUE(waitForWalk());
        EXPECT_EQ(listed(), c.Listed) << c.Mask << " " << c.Expression;
        EXPECT_EQ(FileFinder->StatusText->text(), QStringLiteral("Number found: %1").arg(c.Listed.size()));
        EXPECT_TRUE(FileFinder->Beginsearch->isEnabled());
        EXPECT_FALSE(FileFinder->StopBtn->isEnabled());
        EXPECT_TRUE(sounds.contains(TFileFinder::DoneSound));
    }
    // What was searched is what is stored.
    EXPECT_EQ(StartDir, dir.filePath("tree"));
    EXPECT_EQ(::Expression, "NEEDLE");

    // A click toggles a row without clearing the others; Open Selected opens them.
    QListWidget *list = FileFinder->GrepList;
    for (int row : {0, 1})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    EXPECT_EQ(list->selectedItems().size(), 2);
    FileFinder->OpenSelected->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Documents->FindChildren(dir.filePath("tree/a.txt")).size(), 1);
    EXPECT_EQ(form->Documents->FindChildren(dir.filePath("tree/sub/Deep.txt")).size(), 1);

    // Texts longer than their settings hold are refused, not cut.
    struct Refusal
    {
        QString Folder, Mask, Expression;
    };
    const Refusal refusals[] = {
        {dir.filePath("tree"), "*.txt", QString(TFileFinder::ExpressionLimit + 1, QLatin1Char('x'))},
        {dir.filePath("tree"), QString(TFileFinder::FileMaskLimit + 1, QLatin1Char('x')), ""},
        {dir.filePath("tree") + "/" + QString(TFileFinder::StartDirLimit, QLatin1Char('x')), "*.txt", ""},
        {dir.filePath("missing"), "*.txt", ""},
        {dir.filePath("tree"), "", ""},
        {dir.filePath("tree"), "*.txt", "(unclosed"},
    };
    for (const Refusal &r : refusals) {
        fill(r.Folder, r.Mask, r.Expression, true);
        prompts.pushButton(mbOK);
        FileFinder->Beginsearch->click();
        EXPECT_FALSE(FileFinder->Walking());
        EXPECT_EQ(prompts.asked().last().Caption, "Notice") << r.Mask.toStdString();
        // A text too long is refused before anything is stored.
        if (&r - refusals < 3) {
            EXPECT_EQ(StartDir, dir.filePath("tree"));
            EXPECT_EQ(FileMask, "*.txt");
            EXPECT_EQ(::Expression, "NEEDLE");
        }
    }
}

// Pipes, sockets and links to them or to a device lie in the searched folder: the walk passes
// them by without waiting on one, with an expression or without; a listed file that has become a
// pipe since is refused when the row is opened, with the program's message and no window.
TEST_F(FastFinderTest, PipesAndDevicesAreNeitherSearchedNorOpened)
{
    TSpecialFiles files(dir.filePath("tree"));
    files.make(TSpecialKind::Fifo, QStringLiteral("pipe.txt"));
    files.make(TSpecialKind::LinkToFifo, QStringLiteral("linked-pipe.txt"));
    files.make(TSpecialKind::Socket, QStringLiteral("socket.txt"));
    files.make(TSpecialKind::LinkToDevice, QStringLiteral("zero.txt"));
    for (const char *expression : {"", "needle"}) {
        fill(dir.filePath("tree"), QStringLiteral("*.txt"), QString::fromLatin1(expression), false);
        THangWatchdog watchdog(std::string("walk for '") + expression + "'", files.Pipes());
        FileFinder->Beginsearch->click();
        ASSERT_TRUE(waitForWalk());
        watchdog.Finish();
        EXPECT_FALSE(watchdog.Fired()) << expression;
        EXPECT_EQ(listed(), *expression ? QStringList{"a.txt"} : QStringList({"a.txt", "b.txt"})) << expression;
    }

    const QString a = dir.filePath("tree/a.txt");
    ASSERT_TRUE(QFile::remove(a));
    files.make(TSpecialKind::Fifo, a);
    FileFinder->GrepList->selectAll();
    prompts.pushButton(mbOK);
    THangWatchdog watchdog("open a listed pipe", files.Pipes());
    FileFinder->OpenSelected->click();
    settle();
    watchdog.Finish();
    EXPECT_FALSE(watchdog.Fired());
    ASSERT_FALSE(prompts.asked().isEmpty());
    EXPECT_EQ(prompts.asked().last().Text, a + QStringLiteral("\nis not a regular file (it is a named pipe) and can not be opened."));
    EXPECT_TRUE(form->Documents->Children().isEmpty());
}

// The selected text reaches the expression box as the document shows it: its Windows characters
// (quotes, dashes, the euro sign) are neither control characters nor "?" there, so the search
// finds the files that hold the selection.
TEST_F(FastFinderTest, SelectedWindowsCharactersBecomeTheExpression)
{
    write("tree/w/said.txt", "say \x93hi\x94 \x96 \x80 5\r\n");
    write("tree/w/plain.txt", "say hi - 5\r\n");
    ASSERT_TRUE(form->LoadAFile(write("doc.txt", "say \x93hi\x94 \x96 \x80 5  \r\n")));
    TMDIChild *child = form->ActiveChild();
    ASSERT_NE(child, nullptr);
    QApplication::setActiveWindow(form.get());
    child->Editor1->setFocus();
    settle();
    QTest::keyClick(child->Editor1->viewport(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(child->Editor1->viewport(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    ASSERT_NE(FileFinder, nullptr);
    ASSERT_TRUE(FileFinder->isVisible());
    EXPECT_EQ(FileFinder->Expression->text(), QStringLiteral("say \u201chi\u201d \u2013 \u20ac 5"));

    FileFinder->Directory->setText(dir.filePath("tree/w"));
    FileFinder->Filemask->setText(QStringLiteral("*.txt"));
    FileFinder->SubDirCheck->setChecked(false);
    QTest::mouseClick(FileFinder->Beginsearch, Qt::LeftButton);
    ASSERT_TRUE(waitForWalk());
    EXPECT_EQ(listed(), QStringList{"w/said.txt"});
}

TEST_F(FastFinderTest, OpensCentredForTypingSearchesWindowsCharactersAndOpensOnADoubleClick)
{
    // Shown again after being closed elsewhere: centred on the main window each time.
    form->move(20, 10);
    ASSERT_TRUE(WaitForWindowSettled(*form));
    for (int showing = 0; showing < 2; ++showing) {
        form->RunHandler("NewFind1Click");
        ASSERT_NE(FileFinder, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(FileFinder));
        // The window manager frames and places both windows in its own time: read the frames once
        // they have settled (a wrong placement never does, and fails at the deadline).
        const auto offset = [&] { return OuterGeometry(*FileFinder).center() - OuterGeometry(*form).center(); };
        (void)QTest::qWaitFor([&] { return offset().manhattanLength() <= 2; }, 10000);
        EXPECT_LE(offset().manhattanLength(), 2) << showing;
        EXPECT_EQ(QApplication::focusWidget(), FileFinder->Expression) << showing;
        FileFinder->close();
        FileFinder->move(0, 0);
    }
    form->RunHandler("NewFind1Click");
    ASSERT_TRUE(QTest::qWaitForWindowActive(FileFinder));

    write("tree/w/quote.txt", "I don\x92t know\n");
    write("tree/w/dot.txt", "a dot\n");
    write("tree/w/euro.txt", "costs \x80 5\n");
    struct Case
    {
        QString Typed;
        QStringList Listed;
    };
    const Case cases[] = {
        {QStringLiteral("don\u2019t"), {"w/quote.txt"}}, // not "don?t", which finds "dot"
        {QStringLiteral("\u20ac"), {"w/euro.txt"}},      // a plain character, not a broken expression
    };
    for (const Case &c : cases) {
        fill(dir.filePath("tree/w"), "*.txt", QString(), false);
        FileFinder->Expression->setFocus();
        // Key by key, each with its text (the typing helper takes Latin-1 only).
        for (QChar ch : c.Typed)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        EXPECT_EQ(FileFinder->Expression->text(), c.Typed);
        QTest::mouseClick(FileFinder->Beginsearch, Qt::LeftButton);
        ASSERT_TRUE(waitForWalk());
        EXPECT_EQ(listed(), c.Listed) << c.Typed.toStdString();
    }

    // A double click on a result opens it: the press selects the row, the double click opens it.
    QListWidget *list = FileFinder->GrepList;
    ASSERT_EQ(list->count(), 1);
    const QPoint row = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Documents->FindChildren(dir.filePath("tree/w/euro.txt")).size(), 1);
    EXPECT_TRUE(list->item(0)->isSelected());

    // The right button toggles a row too; a double click on no row opens nothing more.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, row);
    EXPECT_FALSE(list->item(0)->isSelected());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.x(), list->viewport()->height() - 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Documents->Children().size(), 1);
}

// Return in any of the three boxes begins the search, as the default button would; in the result
// list it opens the rows chosen there.
TEST_F(FastFinderTest, ReturnInTheBoxesBeginsTheSearchAndInTheListOpensTheChosenRows)
{
    form->RunHandler("NewFind1Click");
    ASSERT_TRUE(QTest::qWaitForWindowActive(FileFinder));
    EXPECT_TRUE(FileFinder->Beginsearch->isDefault());
    struct Case
    {
        const char *Box;
        QLineEdit *TFileFinder::*Field;
        Qt::Key Key;
    };
    const Case cases[] = {
        {"folder", &TFileFinder::Directory, Qt::Key_Return},
        {"mask", &TFileFinder::Filemask, Qt::Key_Return},
        {"expression", &TFileFinder::Expression, Qt::Key_Return},
        {"expression, keypad Enter", &TFileFinder::Expression, Qt::Key_Enter},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Box);
        FileFinder->GrepList->clear();
        fill(dir.filePath("tree"), "*.txt", "needle", false);
        QLineEdit *box = FileFinder->*c.Field;
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, c.Key, c.Key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        ASSERT_TRUE(waitForWalk());
        EXPECT_EQ(listed(), QStringList{"a.txt"});
    }

    // In the list, with its row chosen by a click: Return opens it and searches nothing anew.
    QListWidget *list = FileFinder->GrepList;
    ASSERT_EQ(list->count(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_EQ(QApplication::focusWidget(), list);
    ASSERT_TRUE(list->item(0)->isSelected());
    FileFinder->Expression->setText(QStringLiteral("nothing"));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitForWalk());
    EXPECT_EQ(form->Documents->FindChildren(dir.filePath("tree/a.txt")).size(), 1);
    EXPECT_EQ(listed(), QStringList{"a.txt"});
}

TEST_F(FastFinderTest, StopShowsTheCountSoFarAndClosingAsksDuringAWalk)
{
    for (int i = 0; i < 40; ++i)
        write(QStringLiteral("tree/many/f%1.txt").arg(i, 2, 10, QLatin1Char('0')), "x\n");
    fill(dir.filePath("tree"), "*.txt", "", true);
    FileFinder->Beginsearch->click();
    ASSERT_TRUE(FileFinder->Walking());

    // Closing during a walk asks; No keeps it walking.
    prompts.pushButton(mbNo);
    EXPECT_FALSE(FileFinder->close());
    EXPECT_TRUE(FileFinder->Walking());
    // The main window stays open during a walk.
    prompts.pushButton(mbNo);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(prompts.asked().last().Text, "Fast File Finder is doing a search!\rDo you want to cancel searching and close?");

    FileFinder->StopBtn->click();
    ASSERT_TRUE(waitForWalk());
    const int found = FileFinder->GrepList->count();
    EXPECT_LT(found, 43);
    EXPECT_EQ(FileFinder->StatusText->text(), QStringLiteral("Number found: %1").arg(found));
    EXPECT_FALSE(FFSearching);
}

} // namespace
