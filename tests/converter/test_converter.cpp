// The file-history converter on tables written on the spot: lines and their fields, the order in
// which tables are found, what is deleted afterwards and what is kept when something fails.

#include "converter/Unit1.h"
#include "components/listdates.h"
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

#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Creates or replaces `path` with `bytes`. A failed open returns from this helper only; the
// calling test goes on and fails later on the missing file.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable or missing file gives an empty array, so it compares equal to an empty
// expectation.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the found paths relative to `root` so they can be compared independently of the temporary
// folder's location.
QStringList relative(const QString &root, const QStringList &paths)
{
    QStringList out;
    for (const QString &p : paths)
        out << QDir(root).relativeFilePath(p);
    return out;
}

} // namespace

// Two records are converted into a ".ft" file beside the table. Every file sharing the table's
// base name goes, whatever the case of its extension. A file with another base name stays.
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
    // Same extension as a companion but another base name, so it must survive the deletion.
    touch(dir.filePath("unrelated.px"));

    const DbConvert::TTableOutcome o = DbConvert::ConvertTable(table);
    EXPECT_EQ(o.Result, DbConvert::TTableResult::Converted);
    EXPECT_EQ(o.Lines, 2);

    // Names come out in lower case; 0xC4 becomes 0xE4, the lower-case letter in the same code
    // page. Times print as month/day/year with a 12-hour clock, so 14:05:09 reads 02:05:09 PM.
    // Invalid times print "(unknown)", logicals print T or F, fields are separated by tabs and
    // every line ends in CR LF.
    const QByteArray expected =
        "/data/notes.txt\tDOS\t2\t1234\t03/07/1998 02:05:09 PM\t12/31/1999 12:00:01 AM\t80\tT\tF\tT\t"
        "Courier New,clBlack,10,f,\t8\t0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0\t1\t1\r\n"
        "/x/\xE4rger.txt\tUNIX\t0\t1234\t(unknown)\t(unknown)\t80\tF\tT\tF\t"
        "Courier New,clBlack,10,f,\t8\t0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0\t42\t7\r\n";
    EXPECT_EQ(readAll(dir.filePath("zorvekfilehistory.ft")), expected);

    // Only the unrelated file and the output remain; the table and all four companions are gone.
    QStringList left = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, QStringList({"unrelated.px", "zorvekfilehistory.ft"}));
}

// 251 records go in; the one whose name holds a tab is counted in LeftOut rather than Lines, so
// 250 lines are written.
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
    // Inserted at index 100, it pushes "/f/100.txt" to record 101; once the tab record is left
    // out, that name is back at line index 100.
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

// The expected order puts the root's own table first, then folder "a" before "b", and b's table
// before b/deeper's. File names match whatever their case. The hidden folder, the dot file,
// "filehistory.txt" and "notes.db" are not found, and the link back to the root adds no repeats.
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
    // The callback ran once for each of the four tables found.
    EXPECT_EQ(asked, 4);
}

TEST(Converter, AFailureKeepsTheTableAndLeavesNoPartialOutput)
{
    QTemporaryDir dir;
    // Not a table at all: skipped and kept.
    const QString junk = dir.filePath("junkfilehistory.db");
    // 3000 bytes of one letter, not a table: it is not opened, stays on disk and gets no output
    // file.
    touch(junk, QByteArray(3000, 'z'));
    EXPECT_EQ(DbConvert::ConvertTable(junk).Result, DbConvert::TTableResult::NotOpened);
    EXPECT_TRUE(QFile::exists(junk));
    EXPECT_FALSE(QFile::exists(dir.filePath("junkfilehistory.ft")));

    // A table cut short, or whose header asks for more key fields than it has columns, once sent
    // the table library into an endless loop; such tables are refused as damaged.
    const QString cut = dir.filePath("cutfilehistory.db");
    ASSERT_TRUE(WriteOldHistoryTable(cut, {TOldHistoryRecord{}}));
    // Cutting the last 100 bytes off a table holding one record.
    QFile::resize(cut, QFileInfo(cut).size() - 100);
    EXPECT_EQ(DbConvert::ConvertTable(cut).Result, DbConvert::TTableResult::NotOpened);
    const QString keys = dir.filePath("keysfilehistory.db");
    ASSERT_TRUE(WriteOldHistoryTable(keys, {TOldHistoryRecord{}}));
    {
        // The scope closes the file, so the two overwritten header bytes are on disk before the
        // conversion opens it.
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
    // A folder holding the output's name makes writing the output fail after the table itself has
    // been read.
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
    // One run of the window per case: which files are present, the status line expected (empty:
    // not checked) and the caption of the one box expected.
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
        // Each case gets its own fresh data folder through the environment variable, so cases see
        // no files from each other.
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
        // An OK answer is queued only when a box is expected.
        if (!c.expectedMessage.isEmpty())
            prompts.pushButton(mbOK);
        TPromptsScope scope(prompts);
        TForm1 form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Zorvek Edit³² DB Converter"));
        EXPECT_TRUE(form.BDEPresent);
        form.Button1Click();

        // Any prompt the script could not answer is listed in errors(); the list must be empty.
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
            // first() exists here because the junk case expects exactly one box, checked by the
            // ASSERT above.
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

// Runs the built converter as its own process on a data folder whose tables have mixed-case names.
// Each folder must end with just the lower-case ".ft" file.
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
    // The offscreen platform lets the window program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(env);
    run.start(program, {});
    ASSERT_TRUE(run.waitForFinished(60000)) << run.errorString().toStdString();
    EXPECT_EQ(run.exitCode(), 0);

    EXPECT_EQ(QDir(root.filePath("WORK")).entryList(QDir::Files), QStringList{"workfilehistory.ft"});
    EXPECT_EQ(QDir(root.filePath("ZORVEK")).entryList(QDir::Files), QStringList{"zorvekfilehistory.ft"});
    // One record was written, so the output holds exactly one CR LF line.
    EXPECT_EQ(readAll(root.filePath("WORK/workfilehistory.ft")).count("\r\n"), 1);
}

// ---- merging into the history the editor keeps ----------------------------------------------------

namespace {

// A history line for `name` closed at minute `minute` after 2020-01-01 00:00 (-1: "(unknown)").
QByteArray historyLine(const QByteArray &name, int minute)
{
    // The closing time is 2020-01-01 00:00 plus `minute` minutes, formatted as
    // ListDates::FormatListDate does, so 90 gives 01:30. A negative minute gives
    // ListDates::Unknown.
    const QByteArray closed =
        minute < 0 ? QByteArray(ListDates::Unknown)
                   : ListDates::FormatListDate(QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(qint64(minute) * 60));
    // Every other field is fixed; lines differ only in name and closing time.
    return name + "\tDOS\t0\t10\t(unknown)\t" + closed + "\t80\tF\tF\tF\tCourier New,clBlack,10,f,\t8\t"
           "F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0,F,0,0\t1\t1";
}

// Splits on LF, drops the empty rest after the final line end and chops one byte from each line,
// so each line must end in CR LF.
QList<QByteArray> linesOf(const QString &path)
{
    QList<QByteArray> lines = readAll(path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &l : lines)
        l.chop(1); // the CR
    return lines;
}

// A line's name is the text before its first tab; a line with no tab gives itself whole.
QList<QByteArray> namesOf(const QList<QByteArray> &lines)
{
    QList<QByteArray> names;
    for (const QByteArray &l : lines)
        names << l.left(l.indexOf('\t'));
    return names;
}

} // namespace

// Converted lines come first and the editor's follow, each list in its own order. Over the limit,
// the lines closed longest ago go. In each case, superseded counts the converted lines missing
// from the result. For example, with limit 3, "/old/b.txt" (1) and "/Mine/D.txt" (5) drop, but
// only b counts.
TEST(ConverterMerge, ConvertedLinesJoinTheEditorsAndItsLinesWin)
{
    struct Case {
        const char *what;
        QList<QByteArray> converted;
        QList<QByteArray> editor;
        int limit;
        QList<QByteArray> expectedNames;
        int expectedSuperseded;
    };
    // Minutes: smaller is closed longer ago.
    const Case cases[] = {
        {"converted first, then the editor's",
         {historyLine("/old/a.txt", 1), historyLine("/old/b.txt", 2)},
         {historyLine("/Mine/C.txt", 50)},
         100,
         {"/old/a.txt", "/old/b.txt", "/Mine/C.txt"},
         0},
        {"a file named in both keeps the editor's line, whatever its case",
         {historyLine("/data/notes.txt", 90), historyLine("/old/a.txt", 1)},
         {historyLine("/Data/Notes.TXT", 5)},
         100,
         {"/old/a.txt", "/Data/Notes.TXT"},
         1},
        {"an empty history takes every converted line",
         {historyLine("/old/a.txt", 1)},
         {},
         100,
         {"/old/a.txt"},
         0},
        {"over the limit the lines closed longest ago drop, the editor's too",
         {historyLine("/old/a.txt", 10), historyLine("/old/b.txt", 1), historyLine("/old/c.txt", 30)},
         {historyLine("/Mine/D.txt", 5), historyLine("/Mine/E.txt", 40)},
         3,
         {"/old/a.txt", "/old/c.txt", "/Mine/E.txt"},
         1},
        {"unknown closing times drop first, the earlier line first on a tie",
         {historyLine("/old/a.txt", -1), historyLine("/old/b.txt", 7),
          historyLine("/old/c.txt", 7)},
         {historyLine("/Mine/D.txt", 8)},
         2,
         {"/old/c.txt", "/Mine/D.txt"},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int superseded = -1;
        const QList<QByteArray> merged = DbConvert::MergeHistory(c.converted, c.editor, c.limit, &superseded);
        EXPECT_EQ(namesOf(merged), c.expectedNames);
        EXPECT_EQ(superseded, c.expectedSuperseded);
    }
}

TEST(ConverterMerge, ATableConvertedBesideTheEditorsHistoryIsMergedIntoIt)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("zorvekfilehistory.db");
    const QString output = dir.filePath("zorvekfilehistory.ft");
    TOldHistoryRecord named;
    // The record is newer than the editor's line for the same file, yet the editor's line is the
    // one kept.
    named.FName = "/Data/Notes.TXT"; // the editor has its own line for it
    named.TimeDate = QDateTime(QDate(2021, 1, 1), QTime(9, 0));
    TOldHistoryRecord other;
    other.FName = "/Old/Letter.txt";
    other.TimeDate = QDateTime(QDate(1999, 5, 1), QTime(9, 0));
    ASSERT_TRUE(WriteOldHistoryTable(table, {named, other}));
    const QByteArray own = historyLine("/Data/Notes.TXT", 5);
    const QByteArray mine = historyLine("/home/ann/Mine.txt", 6);
    touch(output, own + "\r\n" + mine + "\r\n");

    const DbConvert::TTableOutcome o = DbConvert::ConvertTable(table);
    EXPECT_EQ(o.Result, DbConvert::TTableResult::Converted);
    // Of the two records, one is replaced by the editor's line (Superseded) and one is written
    // (Lines).
    EXPECT_EQ(o.Lines, 1);
    EXPECT_EQ(o.Superseded, 1);
    const QList<QByteArray> lines = linesOf(output);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("/old/letter.txt\t"));
    EXPECT_EQ(lines[1], own);
    EXPECT_EQ(lines[2], mine);
    EXPECT_FALSE(QFile::exists(table));

    // The editor's limit holds for the merged file: 150 more records leave 100 lines, the
    // editor's newer ones among them.
    QList<TOldHistoryRecord> many;
    for (int i = 0; i < 150; ++i) {
        TOldHistoryRecord r;
        r.FName = "/f/" + QByteArray::number(i) + ".txt";
        r.TimeDate = QDateTime(QDate(2010, 1, 1), QTime(0, 0)).addSecs(i);
        many << r;
    }
    // The first table was deleted by its conversion; this writes a new one at the same path.
    ASSERT_TRUE(WriteOldHistoryTable(table, many));
    EXPECT_EQ(DbConvert::ConvertTable(table).Result, DbConvert::TTableResult::Converted);
    const QList<QByteArray> capped = namesOf(linesOf(output));
    // 150 converted lines plus the three already in the file make 153; keeping 100 drops 53.
    EXPECT_EQ(capped.size(), 100);
    // Dropped: the 1999 line, then the 52 records closed first.
    EXPECT_EQ(capped.mid(98), QList<QByteArray>({"/Data/Notes.TXT", "/home/ann/Mine.txt"}));
    EXPECT_EQ(capped.first(), "/f/52.txt");
    EXPECT_FALSE(capped.contains("/old/letter.txt"));
}

namespace {

// Runs `work` in a child process whose files cannot grow past `limit` bytes: a write past it fails
// (EFBIG) at the flush, as on a full disk. The child's exit code, -1 when it did not exit.
int runWithFileSizeLimit(rlim_t limit, const std::function<int()> &work)
{
    // The child sets its own limit, so the test process keeps writing files normally.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits both set, so the child cannot raise the limit again.
        const rlimit r{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::_exit(work());
    }
    int status = 0;
    // -1 when the fork failed or the wait did not return this child.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    // A child ended by a signal also gives -1, which the caller's check of 0 rejects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(ConverterMerge, AFailedWriteKeepsTheEditorsHistoryByteForByteAndTheTable)
{
    QTemporaryDir dir;
    const QString table = dir.filePath("zorvekfilehistory.db");
    const QString output = dir.filePath("zorvekfilehistory.ft");
    // Twenty default records, enough that the merged file runs well past the limit.
    QList<TOldHistoryRecord> records(20);
    ASSERT_TRUE(WriteOldHistoryTable(table, records));
    const QByteArray before = historyLine("/home/ann/Mine.txt", 6) + "\r\n";
    touch(output, before);

    // The merged file is many times the limit; the old one fits under it.
    const int code = runWithFileSizeLimit(rlim_t(before.size() + 64), [&] {
        const DbConvert::TTableOutcome o = DbConvert::ConvertTable(table);
        if (o.Result != DbConvert::TTableResult::Failed)
            return 1;
        // The error must name the output by its native path.
        return o.Error.contains(QDir::toNativeSeparators(output)) ? 0 : 2;
    });
    EXPECT_EQ(code, 0) << "1: reported as converted; 2: the message does not name the file";
    // The editor's history must be exactly as before, not truncated or half written.
    EXPECT_EQ(readAll(output), before);
    EXPECT_TRUE(QFile::exists(table));
    // Exactly the two original files remain; no partly written output is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"zorvekfilehistory.db", "zorvekfilehistory.ft"}));
}
