// A document saved with Ctrl+S onto a file system that is full: the user is told why, the file
// keeps its bytes, and the document stays modified, so closing it asks. Runs on a small tmpfs it
// mounts (needs root); where it cannot mount, the case is skipped and says why.
#include "app/mainform_run.h"
#include "common/smalldisk.h"

#include "engine/editorwidget.h"
#include "mainwin/childwin.h"

#include <QFile>
#include <QTest>

namespace {

class FullDiskTest : public MainFormRunTest
{
protected:
    TSmallDisk disk; // unmounted after the window is gone (TearDown runs before members go)
};

TEST_F(FullDiskTest, CtrlSOnAFullDiskSaysSoKeepsTheFileAndTheDocumentModified)
{
    if (const std::string why = disk.mount(); !why.empty())
        GTEST_SKIP() << why;
    const QString name = disk.filePath(QStringLiteral("doc.txt"));
    const QByteArray old = "forty bytes of text that must survive!\r\n";
    ASSERT_EQ(old.size(), 40);
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    disk.fill();

    TMainForm &f = start();
    TMDIChild *child = openAndType(name, QStringLiteral("xy"));
    ASSERT_NE(child, nullptr);
    QWidget *editor = child->Editor1->viewport();
    ASSERT_TRUE(child->Editor().GetModified());

    prompts.pushButton(mbOK);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    settle();
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked().last().Text, QStringLiteral("Unable to write %1: No space left on device").arg(name));
    QFile kept(name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"doc.txt", "filler"}));
    EXPECT_TRUE(child->Editor().GetModified());
    EXPECT_EQ(f.Panel3->text(), QStringLiteral("Modified"));

    // Closing asks before the text is lost.
    prompts.pushButton(mbCancel);
    QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
    settle();
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(prompts.asked().last().Text, QStringLiteral("%1 has changed, do you wish to save?").arg(name));
    EXPECT_EQ(f.Documents->ActiveChild(), child);
}

} // namespace
