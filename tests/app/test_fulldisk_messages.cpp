// Failures of the program's own files reach the user once each, naming the file as the file system
// has it and the cause: on a full disk (a small tmpfs it mounts; needs root, else the case is
// skipped and says why), a folder in the place of a file, a link to nothing, a folder handed over.
#include "app/mainform_run.h"
#include "app/startenv.h"
#include "common/smalldisk.h"

#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "tools/powfinder.h"
#include "tools/resultsfile.h"

#include <QTest>

namespace {

class FullDiskMessagesTest : public MainFormRunTest
{
public:
    using MainFormRunTest::dir;
    using MainFormRunTest::settle;
    TSmallDisk disk; // unmounted after the window is gone (TearDown runs before members go)

    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Alt+X saves the tool windows, toolbars and settings: on a full disk that is one failure, told
// once with its cause, and the store keeps its bytes.
TEST_F(FullDiskMessagesTest, ExitWithTheRegistryStoreOnAFullDiskSaysWhyOnce)
{
    if (const std::string why = disk.mount(); !why.empty())
        GTEST_SKIP() << why;
    const QString store = disk.filePath(QStringLiteral("ZorvekEdit32.reg"));
    ScopedEnv registry("ZORVEK_REGISTRY", QFile::encodeName(store));
    TMainForm &f = start();
    const QByteArray before = bytesOf(store);
    ASSERT_FALSE(before.isEmpty());
    disk.fill();

    prompts.pushButton(mbOK);
    QApplication::setActiveWindow(&f);
    QTest::keyClick(&f, Qt::Key_X, Qt::AltModifier);
    settle();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Unable to lock the registry store %1: No space left on device").arg(store)});
    EXPECT_EQ(bytesOf(store), before);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "ZorvekEdit32.reg"}));
}

// The data folder full: the program's own files that a user's action writes there fail once each,
// naming the file as the file system has it (the configuration folder is upper-case) and why.
struct DataFileCase
{
    const char *name;
    QString (*file)(); // the file that cannot be written
    void (*act)(FullDiskMessagesTest &t, TMainForm &f, TMDIChild &doc);
};

const DataFileCase DataFileCases[] = {
    {"closing a document records its state in the file history",
     [] { return ConfigDir + QStringLiteral("/zorvekfilehistory.ft"); },
     [](FullDiskMessagesTest &, TMainForm &, TMDIChild &doc) {
         QTest::keyClick(doc.Editor1->viewport(), Qt::Key_L, Qt::ControlModifier);
     }},
    {"saving the last search results",
     [] { return ConfigDir + QStringLiteral("/searchresults/last search results.ser"); },
     [](FullDiskMessagesTest &t, TMainForm &f, TMDIChild &) {
         f.RunHandler(QStringLiteral("Findresults1Click"));
         t.settle();
         ASSERT_NE(FinderResults, nullptr);
         TResultRow row;
         row.Name = QStringLiteral("doc.txt");
         row.Folder = t.dir.path();
         FinderResults->AddItem(row);
         FinderResults->SaveLastResults();
     }},
};

class DataFolderFullTest : public FullDiskMessagesTest, public ::testing::WithParamInterface<DataFileCase>
{
};

TEST_P(DataFolderFullTest, TheFailureIsToldOnceWithThePathAndTheCause)
{
    if (const std::string why = disk.mount(); !why.empty())
        GTEST_SKIP() << why;
    ProgramDir = disk.filePath(QStringLiteral("home"));
    ConfigDir = ProgramDir + QStringLiteral("/ZORVEK");
    QDir().mkpath(ConfigDir + QStringLiteral("/clips"));
    QDir().mkpath(ConfigDir + QStringLiteral("/searchresults"));
    const QString name = write(QStringLiteral("doc.txt"), "text\r\n");
    TMainForm &f = start();
    TMDIChild *child = open(name);
    ASSERT_NE(child, nullptr);
    const QString file = GetParam().file();
    const QByteArray before = bytesOf(file);
    disk.fill();
    QApplication::setActiveWindow(&f);
    child->Editor1->setFocus();
    prompts.pushButton(mbOK);
    GetParam().act(*this, f, *child);
    settle();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Unable to open %1!\n\nUnable to write %1: No space left on device")
                                       .arg(file)});
    EXPECT_EQ(bytesOf(file), before);
    QFile::remove(disk.filePath(QStringLiteral("filler"))); // the program's end writes again
}

INSTANTIATE_TEST_SUITE_P(Writers, DataFolderFullTest, ::testing::ValuesIn(DataFileCases),
                         [](const auto &info) { return std::to_string(info.index); });

// A folder put in the place of an open file: Ctrl+S says why it cannot be written, and closing
// without saving asks only whether to save; nothing is said again about the folder.
TEST_F(FullDiskMessagesTest, AFolderInThePlaceOfAnOpenFileIsToldOnce)
{
    const QString name = write(QStringLiteral("doc.txt"), "text\r\n");
    TMainForm &f = start();
    TMDIChild *child = openAndType(name, QStringLiteral("xy"));
    ASSERT_NE(child, nullptr);
    QWidget *editor = child->Editor1->viewport();
    ASSERT_TRUE(QFile::remove(name));
    ASSERT_TRUE(QDir().mkpath(name));

    prompts.pushButton(mbOK);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    settle();
    prompts.pushButton(mbNo);
    QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
    settle();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Unable to create %1: Is a directory").arg(name),
                                    QStringLiteral("%1 has changed, do you wish to save?").arg(name)}));
    EXPECT_TRUE(f.Documents->Children().isEmpty());
    EXPECT_TRUE(QFileInfo(name).isDir());
}

// File > Open (Ctrl+O) of a symbolic link whose target is missing, after "Create the file?": the
// target is made and opened, as a write through the link would; where it cannot be made, the user
// is told once why.
TEST_F(FullDiskMessagesTest, OpeningADanglingLinkCreatesItsTargetOrSaysWhyNot)
{
    TMainForm &f = start();
    const struct
    {
        const char *link;
        const char *target;
        const char *cause; // nullptr: the target is made and opened
    } cases[] = {
        {"dangling.txt", "target.txt", nullptr},
        {"into-nowhere.txt", "no such folder/target.txt", "No such file or directory"},
    };
    for (const auto &c : cases) {
        const QString link = dir.filePath(QString::fromLatin1(c.link));
        const QString target = dir.filePath(QString::fromLatin1(c.target));
        ASSERT_TRUE(QFile::link(target, link)) << c.link;
        const qsizetype before = prompts.asked().size();
        prompts.pushFiles({link});
        if (c.cause)
            prompts.pushButton(mbOK);
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
        settle();
        QStringList told;
        for (const TPromptRecord &r : prompts.asked().mid(before))
            if (r.Kind == TPromptKind::Message)
                told << r.Text;
        if (c.cause) {
            EXPECT_EQ(told, QStringList{QStringLiteral("Unable to open %1!\n\n%2").arg(link, QLatin1String(c.cause))})
                << c.link;
            EXPECT_TRUE(f.Documents->FindChildrenNamed(link).isEmpty()) << c.link;
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
            EXPECT_TRUE(QFileInfo(target).isFile()) << c.link;
            EXPECT_EQ(f.Documents->FindChildrenNamed(link).size(), 1) << c.link;
        }
    }
}

// A folder named by a second start is refused with a word, as File > Open refuses it. The second
// start hands it over through the running instance's socket, as the program's entry wires it.
TEST_F(FullDiskMessagesTest, AFolderHandedOverByASecondStartIsRefusedWithAWord)
{
    TMainForm &f = start();
    TFirstInstance first(dir.filePath(QStringLiteral("run")), "handover-folder-test");
    ASSERT_TRUE(first.Start(dir.path(), [&f](const QString &name) { f.HandOver(name); }));
    const QString folder = dir.filePath(QStringLiteral("a folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    prompts.pushButton(mbOK);
    EXPECT_EQ(SecondStart({QStringLiteral("a folder")}, dir.path()), TStartResult::End);
    InstanceReceiver = {};
    settle();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Unable to open %1!\n\nIs a directory").arg(folder)});
    EXPECT_TRUE(f.Documents->Children().isEmpty());
}

} // namespace
