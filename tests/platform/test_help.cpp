// The help window over the shipped pages: every mapped context opens its page from the one
// absolute help folder; an unknown context says that there is no page.
#include "platform/help.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(HelpTest, EveryMappedContextOpensAnExistingPage)
{
    ASSERT_TRUE(QDir::isAbsolutePath(HelpDir()));
    QWidget owner;
    THelpWindow &help = THelpWindow::Instance(&owner);
    for (int context : HelpContexts()) {
        SCOPED_TRACE(context);
        const QString page = QDir(HelpDir()).filePath(HelpPageOf(context));
        EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
        help.ShowContext(context);
        EXPECT_EQ(help.PageFile, page);
        EXPECT_FALSE(help.Browser->toPlainText().isEmpty());
    }
    EXPECT_EQ(&THelpWindow::Instance(&owner), &help); // one window for the run
}

TEST(HelpTest, UnknownContextSaysSo)
{
    QWidget owner;
    THelpWindow &help = THelpWindow::Instance(&owner);
    help.ShowContext(4242);
    EXPECT_TRUE(help.PageFile.isEmpty());
    EXPECT_TRUE(help.Browser->toPlainText().contains(QStringLiteral("no help page for topic 4242")));
    help.ShowSearch(QString());
    EXPECT_EQ(help.Context, HelpContentsContext);
    EXPECT_TRUE(help.SearchBox->text().isEmpty());
}

TEST(HelpTest, SearchFindsEveryPageHoldingTheWordsInTheirText)
{
    QTemporaryDir dir;
    const auto page = [&](const char *name, const char *html) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    };
    page("index.html", "<html><head><title>Contents</title></head><body>Open a <b>file</b>.</body></html>");
    page("a.html", "<html><head><title>Markers</title></head><body>Set a marker in a file.</body></html>");
    page("b.html", "<html><body><p>Block   fill</p><a href=\"marker.html\">x</a></body></html>");
    page("notes.txt", "file");
    struct Case
    {
        const char *name;
        const char *key;
        std::vector<THelpHit> hits;
    };
    const std::vector<Case> cases = {
        {"contents_first_then_by_name", "FILE", {{"index.html", "Contents"}, {"a.html", "Markers"}}},
        {"words_across_markup_and_blanks", "a file", {{"index.html", "Contents"}, {"a.html", "Markers"}}},
        {"blanks_as_one", "block fill", {{"b.html", "b.html"}}},
        {"link_targets_are_not_text", "marker.html", {}},
        {"nothing", "zebra", {}},
        {"empty_key", "  ", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HelpSearch(dir.path(), QString::fromLatin1(c.key)), c.hits);
    }
}

// A row of the hit list, clicked as the window system delivers it (a blocked window drops it).
void clickHit(THelpWindow &help, int row)
{
    QListWidgetItem *item = help.SearchHits->item(row);
    ASSERT_NE(item, nullptr);
    const QPoint at = help.SearchHits->viewport()->mapTo(&help, help.SearchHits->visualItemRect(item).center());
    QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, at);
}

TEST(HelpTest, SearchListsEveryPageAndAClickedOneOpensFromUnderAModalDialog)
{
    QWidget owner;
    owner.show();
    THelpWindow &help = THelpWindow::Instance(&owner);
    QDialog dialog(&owner);
    dialog.setWindowModality(Qt::ApplicationModal); // as exec() shows it
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    help.ShowSearch(QString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_EQ(help.parentWidget(), &dialog);
    help.SearchBox->setText(QStringLiteral("marker"));
    QTest::keyClick(help.SearchBox, Qt::Key_Return);
    ASSERT_TRUE(help.SearchHits->isVisible());
    ASSERT_GE(help.SearchHits->count(), 2); // the contents, the markers page and more
    EXPECT_EQ(help.PageFile, QDir(HelpDir()).filePath(help.SearchHits->item(0)->data(Qt::UserRole).toString()));
    EXPECT_TRUE(help.Browser->textCursor().hasSelection()); // the words are marked on the page

    clickHit(help, 1);
    EXPECT_EQ(help.SearchHits->currentRow(), 1);
    EXPECT_EQ(help.PageFile, QDir(HelpDir()).filePath(help.SearchHits->item(1)->data(Qt::UserRole).toString()));

    // The dialog closes: the window goes back to its owner and stays open.
    dialog.hide();
    EXPECT_EQ(help.parentWidget(), &owner);
    EXPECT_TRUE(help.isVisible());
    clickHit(help, 0);
    EXPECT_EQ(help.SearchHits->currentRow(), 0);
    help.close();
}

} // namespace
