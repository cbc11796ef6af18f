// The help window over the shipped pages: every mapped context opens its page from the one
// absolute help folder; an unknown context says that there is no page.
#include "platform/help.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextBrowser>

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

} // namespace
