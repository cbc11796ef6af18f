// The file-history converter on tables written on the spot: lines and their fields, the order in
// which tables are found, what is deleted afterwards and what is kept when something fails.

#include "converter/Unit1.h"
#include "converter/dbconvert.h"
#include "platform/prompts.h"
#include "pxfixture.h"
#include "../platform/scopedenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList relative(const QString &root, const QStringList &paths)
{
    QStringList out;
    for (const QString &p : paths)
        out << QDir(root).relativeFilePath(p);
    return out;
}

} // namespace

TEST(Converter, RecordsBecomeHistoryLinesBesideTheTableAndItsFilesGo)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("zorvekfilehistory.db");
    TOldHistoryRecord a;
    a.FName = "/Data/Notes.TXT";
    a.WrapOn = true;
    a.IndentOn = true;
    a.TType = 2;
    a.Created = QDateTime(QDate(1998, 3, 7), QTime(14, 5, 9));
    a.TimeDate = QDateTime(QDate(1999, 12, 31), QTime(0, 0, 1));
    TOldHistoryRecord b;
    b.FName = "/x/\xC4rger.txt";   // Windows-1252 upper-case A umlaut
    b.FileType = "UNIX";
    b.WrapWindow = true;
    b.CursLine = 42;
    b.CursCol = 7;
    ASSERT_TRUE(WriteOldHistoryTable(table, {a, b}));
    // The table's companions, one of them with the upper-case name an old system wrote.
    for (const char *ext : {".fxp", ".PX", ".x08", ".y08"})
        touch(dir.filePath(QStringLiteral("zorvekfilehistory") + QLatin1String(ext)));
    touch(dir.filePath("unrelated.px"));

    const DbConvert::TTableOutcome o = DbConvert::ConvertTable(table);
    EXPECT_EQ(o.Result, DbConvert::TTableResult::Converted);
    EXPECT_EQ(o.Lines, 2);

    const QByteArray expected =
        "/data/notes.txt\tDOS\t2\t1234\t03/07/1998 02:05:09 PM\t12/31/1999 12:00:01 AM\t80\tT\tF\tT\t"
        "Courier New,clBlack,10,f,\t8\t0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0\t1\t1\r\n"
        "/x/\xE4rger.txt\tUNIX\t0\t1234\t(unknown)\t(unknown)\t80\tF\tT\tF\t"
        "Courier New,clBlack,10,f,\t8\t0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0\t42\t7\r\n";
    EXPECT_EQ(readAll(dir.filePath("zorvekfilehistory.ft")), expected);

    QStringList left = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, QStringList({"unrelated.px", "zorvekfilehistory.ft"}));
}

TEST(Converter, EveryRecordIsWrittenAndFieldsThatWouldBreakALineAreLeftOut)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("bigfilehistory.db");
    QList<TOldHistoryRecord> records;
    for (int i = 0; i < 250; ++i) {
        TOldHistoryRecord r;
        r.FName = "/f/" + QByteArray::number(i) + ".txt";
        records << r;
    }
    TOldHistoryRecord withTab;
    withTab.FName = "/f/a\tb.txt";
    records.insert(100, withTab);
    ASSERT_TRUE(WriteOldHistoryTable(table, records));

    const DbConvert::TTableOutcome o = DbConvert::ConvertTable(table);
    EXPECT_EQ(o.Result, DbConvert::TTableResult::Converted);
    EXPECT_EQ(o.Lines, 250);
    EXPECT_EQ(o.LeftOut, 1);
    const QList<QByteArray> lines = readAll(dir.filePath("bigfilehistory.ft")).split('\n');
    EXPECT_EQ(lines.size(), 251); // 250 lines and the empty rest after the last line end
    EXPECT_TRUE(lines[100].startsWith("/f/100.txt\t"));
}

TEST(Converter, TablesOfAFolderComeBeforeItsSubfoldersAndHiddenOnesAreNotSearched)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir(root).mkpath("b/deeper");
    QDir(root).mkpath("a");
    QDir(root).mkpath(".hidden");
    for (const char *name : {"b/deeper/onefilehistory.db", "b/twofilehistory.db", "a/THREEFILEHISTORY.DB",
                             ".hidden/fourfilehistory.db", "zzzfilehistory.db", ".dotfilehistory.db",
                             "filehistory.txt", "notes.db"})
        touch(QDir(root).filePath(QString::fromLatin1(name)));
    // A link back up the tree must not lead the search round in circles.
    ASSERT_TRUE(QFile::link(root, QDir(root).filePath("b/loop")));

    int asked = 0;
    const QStringList found = DbConvert::FindFilesRecursive(root, [&] { ++asked; return true; });
    EXPECT_EQ(relative(root, found),
              QStringList({"zzzfilehistory.db", "a/THREEFILEHISTORY.DB", "b/twofilehistory.db",
                           "b/deeper/onefilehistory.db"}));
    EXPECT_EQ(asked, 4);
}

TEST(Converter, AFailureKeepsTheTableAndLeavesNoPartialOutput)
{
    QTemporaryDir dir;
    // Not a table at all: skipped and kept.
    const QString junk = dir.filePath("junkfilehistory.db");
    touch(junk, QByteArray(3000, 'z'));
    EXPECT_EQ(DbConvert::ConvertTable(junk).Result, DbConvert::TTableResult::NotOpened);
    EXPECT_TRUE(QFile::exists(junk));
    EXPECT_FALSE(QFile::exists(dir.filePath("junkfilehistory.ft")));

    // A table cut short, or whose header asks for more key fields than it has columns, once sent
    // the table library into an endless loop; such tables are refused as damaged.
    const QString cut = dir.filePath("cutfilehistory.db");
    ASSERT_TRUE(WriteOldHistoryTable(cut, {TOldHistoryRecord{}}));
    QFile::resize(cut, QFileInfo(cut).size() - 100);
    EXPECT_EQ(DbConvert::ConvertTable(cut).Result, DbConvert::TTableResult::NotOpened);
    const QString keys = dir.filePath("keysfilehistory.db");
    ASSERT_TRUE(WriteOldHistoryTable(keys, {TOldHistoryRecord{}}));
    {
        QFile f(keys);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(0x23);
        f.write(QByteArray("\x00\x28", 2));
    }
    EXPECT_EQ(DbConvert::ConvertTable(keys).Result, DbConvert::TTableResult::NotOpened);

    // The output cannot be written (a folder stands in its place): the table and its files stay.
    const QString table = dir.filePath("goodfilehistory.db");
    ASSERT_TRUE(WriteOldHistoryTable(table, {TOldHistoryRecord{}}));
    touch(dir.filePath("goodfilehistory.px"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("goodfilehistory.ft"));
    const DbConvert::TTableOutcome o = DbConvert::ConvertTable(table);
    EXPECT_EQ(o.Result, DbConvert::TTableResult::Failed);
    EXPECT_FALSE(o.Error.isEmpty());
    EXPECT_TRUE(QFile::exists(table));
    EXPECT_TRUE(QFile::exists(dir.filePath("goodfilehistory.px")));

    // A table that went missing before its turn is passed over.
    EXPECT_EQ(DbConvert::ConvertTable(dir.filePath("gonefilehistory.db")).Result,
              DbConvert::TTableResult::Missing);
}

TEST(Converter, TheWindowConvertsEverythingAndSaysWhichTablesWereKept)
{
    struct Case {
        const char *name;
        bool withJunk;
        bool withTable;
        QString expectedStatus;
        QString expectedMessage; // empty: no box
    };
    const Case cases[] = {
        {"all converted", false, true, "All db files have been converted!", ""},
        {"one kept", true, true, "", "Warning!"},
        {"nothing found", false, false, "", "Error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The data folder the editor uses; the tables lie in its configuration folders.
        QTemporaryDir home;
        ScopedEnv homeVar("ZORVEK_HOME", QFile::encodeName(home.path()));
        ASSERT_TRUE(QDir(home.path()).mkdir("ZORVEK"));
        const QDir dir(home.filePath("ZORVEK"));
        if (c.withTable) {
            ASSERT_TRUE(WriteOldHistoryTable(dir.filePath("zorvekfilehistory.db"), {TOldHistoryRecord{}}));
            QDir(dir.path()).mkdir("sub");
            ASSERT_TRUE(WriteOldHistoryTable(dir.filePath("sub/otherfilehistory.db"), {TOldHistoryRecord{}}));
        }
        if (c.withJunk)
            touch(dir.filePath("junkfilehistory.db"), QByteArray(100, 'q'));

        TScriptedPrompts prompts;
        if (!c.expectedMessage.isEmpty())
            prompts.pushButton(mbOK);
        TPromptsScope scope(prompts);
        TForm1 form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Zorvek Edit³² DB Converter"));
        EXPECT_TRUE(form.BDEPresent);
        form.Button1Click();

        EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join("; ").toStdString();
        if (c.expectedMessage.isEmpty()) {
            EXPECT_TRUE(prompts.asked().isEmpty());
        } else {
            ASSERT_EQ(prompts.asked().size(), 1);
            EXPECT_EQ(prompts.asked().first().Caption, c.expectedMessage);
        }
        if (!c.expectedStatus.isEmpty()) {
            EXPECT_EQ(form.StatusLine->text(), c.expectedStatus);
        }
        if (c.withJunk) {
            EXPECT_TRUE(form.StatusLine->text().contains("junkfilehistory.db"));
            EXPECT_TRUE(prompts.asked().first().Text.contains("junkfilehistory.db"));
            EXPECT_TRUE(QFile::exists(dir.filePath("junkfilehistory.db")));
        }
        if (c.withTable) {
            EXPECT_TRUE(QFile::exists(dir.filePath("zorvekfilehistory.ft")));
            EXPECT_TRUE(QFile::exists(dir.filePath("sub/otherfilehistory.ft")));
            EXPECT_FALSE(QFile::exists(dir.filePath("zorvekfilehistory.db")));
        }
    }
}

TEST(Converter, TheProgramConvertsTheDataFoldersTablesUnderTheNamesTheEditorReads)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/zordbconv");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    QTemporaryDir home;
    const QDir root(home.path());
    ASSERT_TRUE(root.mkpath("WORK") && root.mkpath("ZORVEK"));
    // Tables in the spelling an old system gave them.
    ASSERT_TRUE(WriteOldHistoryTable(root.filePath("WORK/WORKFileHistory.db"), {TOldHistoryRecord{}}));
    ASSERT_TRUE(WriteOldHistoryTable(root.filePath("ZORVEK/ZorvekFILEHISTORY.DB"), {TOldHistoryRecord{}}));

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZORVEK_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(env);
    run.start(program, {});
    ASSERT_TRUE(run.waitForFinished(60000)) << run.errorString().toStdString();
    EXPECT_EQ(run.exitCode(), 0);

    EXPECT_EQ(QDir(root.filePath("WORK")).entryList(QDir::Files), QStringList{"workfilehistory.ft"});
    EXPECT_EQ(QDir(root.filePath("ZORVEK")).entryList(QDir::Files), QStringList{"zorvekfilehistory.ft"});
    EXPECT_EQ(readAll(root.filePath("WORK/workfilehistory.ft")).count("\r\n"), 1);
}
