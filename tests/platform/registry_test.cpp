/*
 * Tests TRegIniStore, a store of keys and typed values kept in a text file whose path
 * ZORVEK_REGISTRY gives, and TRegTree, the parsed form of that file. Handles hold writes in memory
 * and save them when flushed or destroyed. The tests check that a save merges with what other
 * handles and processes wrote, leaves the file alone when nothing changed, and waits for Commit
 * inside a TBatch. They also check that a failed save names its cause once and leaves the file as
 * it was. Damaged lines, keys nested too deep and stale locks are read around rather than refused.
 */
#include "common/filesizelimit.h"
#include "common/smalldisk.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "scopedenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <sys/stat.h>
#include <fcntl.h>
#include <ctime>
#include <cstdio>

namespace {

// The key most tests open; its spelling is what the file's key header has to keep, as the case
// test checks.
const QString Cfg = QStringLiteral("Software\\Quillon Works\\ZorvekEdit32\\Configs\\ZORVEK");

// Members are initialised in declaration order, so the folder exists before file names a path in
// it and before env points ZORVEK_REGISTRY at that path. They are destroyed in reverse, so the
// variable is restored before the folder is removed. The "sub" folder is not made here, so the
// store's first save has to create it.
class RegistryTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("sub/store.reg"));
    ScopedEnv env{"ZORVEK_REGISTRY", file.toUtf8()};

    // Returns an empty array when the file is missing, so the contains() checks fail instead of
    // erroring.
    QByteArray fileText() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RegistryTest, TypedValuesSurviveTheFile)
{
    // Quote, backslash, tab, both line breaks and non-ASCII characters all have to survive the
    // file's text form.
    const QString text = QStringLiteral("quote \" back \\ tab\t line\nbreak \r é ☃ end");
    // The size is passed explicitly because the bytes begin with a NUL, which would end a plain C
    // string at once.
    const QByteArray bin("\x00\x01\xff\x7f", 4);
    {
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
        // An empty key name addresses the key the handle was opened on.
        s.WriteInteger({}, QStringLiteral("Neg"), -42);
        s.WriteInteger({}, QStringLiteral("Max"), std::numeric_limits<std::int32_t>::max());
        s.WriteBool({}, QStringLiteral("Yes"), true);
        s.WriteBool({}, QStringLiteral("No"), false);
        s.WriteString({}, QStringLiteral("Text"), text);
        s.WriteString({}, QStringLiteral("Empty"), QString());
        s.WriteFloat({}, QStringLiteral("Margin"), 0.1);
        s.WriteFloat({}, QStringLiteral("Big"), -1.5e300);
        s.WriteBinaryData(QStringLiteral("Sub\\Deeper"), QStringLiteral("Bin"), bin);
    }
    // A new handle, made after the first was destroyed and therefore saved, reads only what the
    // file holds.
    TRegIniStore r(QStringLiteral("C_USERS"), Cfg);
    EXPECT_EQ(r.ReadInteger({}, QStringLiteral("Neg"), 0), -42);
    EXPECT_EQ(r.ReadInteger({}, QStringLiteral("Max"), 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(r.ReadBool({}, QStringLiteral("Yes"), false));
    EXPECT_FALSE(r.ReadBool({}, QStringLiteral("No"), true));
    EXPECT_EQ(r.ReadString({}, QStringLiteral("Text"), {}), text);
    // An empty string is still a value: it exists and reads back as empty rather than as the
    // default.
    EXPECT_TRUE(r.ValueExists({}, QStringLiteral("Empty")));
    EXPECT_EQ(r.ReadString({}, QStringLiteral("Empty"), QStringLiteral("def")), QString());
    // The comparison is exact, so 0.1 and -1.5e300 must be stored with full double precision.
    EXPECT_EQ(r.ReadFloat({}, QStringLiteral("Margin"), 0), 0.1);
    EXPECT_EQ(r.ReadFloat({}, QStringLiteral("Big"), 0), -1.5e300);
    EXPECT_EQ(r.ReadBinaryData(QStringLiteral("Sub\\Deeper"), QStringLiteral("Bin")), bin);
}

TEST_F(RegistryTest, MissingOrMistypedValuesGiveTheDefault)
{
    {
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
        s.WriteString({}, QStringLiteral("Word"), QStringLiteral("abc"));
        s.WriteString({}, QStringLiteral("Num"), QStringLiteral("17"));
        s.WriteInteger({}, QStringLiteral("Int"), 2);
        s.WriteBinaryData({}, QStringLiteral("Short"), QByteArray(3, 'x'));
    }
    TRegIniStore r(QStringLiteral("C_USERS"), Cfg);
    // Each read falls back on its default when the value is missing, when its key is missing, or
    // when it cannot be taken as the asked type. A string of digits still counts as an integer, as
    // 17 shows, and an integer reads as a string in decimal.
    EXPECT_EQ(r.ReadInteger({}, QStringLiteral("Missing"), 7), 7);
    EXPECT_EQ(r.ReadInteger(QStringLiteral("NoSuchKey"), QStringLiteral("Int"), 7), 7);
    EXPECT_EQ(r.ReadInteger({}, QStringLiteral("Word"), 7), 7);
    EXPECT_EQ(r.ReadInteger({}, QStringLiteral("Num"), 7), 17);
    EXPECT_TRUE(r.ReadBool({}, QStringLiteral("Int"), false)); // any non-zero value is true
    // A 3-byte binary value and an integer both fail to read as a float, so each gives the default
    // 2.5.
    EXPECT_EQ(r.ReadFloat({}, QStringLiteral("Short"), 2.5), 2.5);
    EXPECT_EQ(r.ReadFloat({}, QStringLiteral("Int"), 2.5), 2.5);
    EXPECT_EQ(r.ReadString({}, QStringLiteral("Int"), {}), QStringLiteral("2"));
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    {
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
        s.WriteBool({}, QStringLiteral("BackgroundOPen"), true);
        s.WriteString(QStringLiteral("PFindList"), QStringLiteral("0"), QStringLiteral("x"));
    }
    {
        // Opened with the path in lower case, the handle still finds the key written with its
        // mixed-case spelling.
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg.toLower());
        EXPECT_TRUE(s.ReadBool({}, QStringLiteral("BackgroundOpen"), false));
        // A leading backslash makes the path start from the root rather than from the open key,
        // and every part of the path matches regardless of case.
        EXPECT_EQ(s.ReadString(QStringLiteral("\\SOFTWARE\\quillon works\\zorvekedit32\\configs\\zorvek\\PFindlist"),
                               QStringLiteral("0"), {}),
                  QStringLiteral("x"));
        // Overwrites the value under another spelling; the name keeps the spelling it was first
        // written with, as ReadSection shows below.
        s.WriteBool({}, QStringLiteral("BACKGROUNDOPEN"), false);
    }
    TRegIniStore r(QStringLiteral("C_USERS"), Cfg);
    EXPECT_FALSE(r.ReadBool({}, QStringLiteral("backgroundopen"), true));
    EXPECT_EQ(r.ReadSection({}), QStringList{QStringLiteral("BackgroundOPen")});
    EXPECT_EQ(r.GetKeyNames(), QStringList{QStringLiteral("PFindList")});
    // The header line in the file keeps the first writer's spelling, not the lower-cased path of
    // the second handle.
    EXPECT_TRUE(fileText().contains("[Software\\Quillon Works\\ZorvekEdit32\\Configs\\ZORVEK]"));
}

TEST_F(RegistryTest, KeysAndValuesKeepWrittenOrder)
{
    // Fourteen numeric names come first, then "b" and "a". Sorted order would put "10" before "2"
    // and "a" before "b", so equality with names proves that written order is kept.
    QStringList names;
    for (int i = 0; i < 14; ++i)
        names << QString::number(i);
    names << QStringLiteral("b") << QStringLiteral("a");
    {
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
        for (const QString &n : names)
            s.WriteString(QStringLiteral("List"), n, QStringLiteral("v") + n);
        // CreateKey adds these subkeys after List in creation order, not sorted.
        for (const char *k : {"Zeta", "Alpha", "Mid"})
            s.CreateKey(QString::fromLatin1(k));
        s.WriteString(QStringLiteral("List"), QStringLiteral("3"), QStringLiteral("again")); // keeps its place
    }
    TRegIniStore r(QStringLiteral("C_USERS"), Cfg);
    EXPECT_EQ(r.ReadSection(QStringLiteral("List")), names);
    // ReadSectionValues gives "name=value" strings, and the rewritten "3" is still at index 3.
    EXPECT_EQ(r.ReadSectionValues(QStringLiteral("List")).at(3), QStringLiteral("3=again"));
    EXPECT_EQ(r.GetKeyNames(), (QStringList{"List", "Zeta", "Alpha", "Mid"}));
}

TEST_F(RegistryTest, EmptyKeysExistUntilDeletedAndDeleteIsRecursive)
{
    {
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
        // A key that holds no values is still kept in the file.
        s.CreateKey(QStringLiteral("FindRep"));
        s.WriteString(QStringLiteral("Toolbars\\Positions\\TMainForm.Bar1"), QStringLiteral("Status"), QStringLiteral("1"));
        s.WriteInteger(QStringLiteral("Toolbars"), QStringLiteral("TBMode"), 1);
        s.WriteInteger({}, QStringLiteral("Gone"), 1);
    }
    {
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
        EXPECT_TRUE(s.KeyExists(QStringLiteral("FindRep")));
        // DeleteKey matches the key regardless of case and removes it with all its subkeys and
        // values. It returns false once nothing is left to delete, and DeleteValue behaves the
        // same way for a single value.
        EXPECT_TRUE(s.DeleteKey(QStringLiteral("toolbars")));
        EXPECT_FALSE(s.DeleteKey(QStringLiteral("toolbars")));
        EXPECT_TRUE(s.DeleteValue({}, QStringLiteral("gone")));
        EXPECT_FALSE(s.DeleteValue({}, QStringLiteral("gone")));
    }
    TRegIniStore r(QStringLiteral("C_USERS"), Cfg);
    EXPECT_TRUE(r.KeyExists(QStringLiteral("FindRep")));
    // Both levels under Toolbars are gone after the save, while the empty FindRep key survived it.
    EXPECT_FALSE(r.KeyExists(QStringLiteral("Toolbars\\Positions")));
    EXPECT_FALSE(r.KeyExists(QStringLiteral("Toolbars")));
    EXPECT_FALSE(r.ValueExists({}, QStringLiteral("Gone")));
}

TEST_F(RegistryTest, OpenKeyWithoutCreateLeavesTheCurrentKey)
{
    // A default-constructed handle has no current key, so CurrentPath is empty until an OpenKey
    // succeeds.
    TRegIniStore s;
    // Without create, a missing key gives false and the current key stays as it was.
    EXPECT_FALSE(s.OpenKey(QStringLiteral("Software\\Nothing"), false));
    EXPECT_EQ(s.CurrentPath(), QString());
    EXPECT_TRUE(s.OpenKey(QStringLiteral("Software\\Quillon Works"), true));
    // A path without a leading backslash is joined to the current key.
    EXPECT_TRUE(s.OpenKey(QStringLiteral("ZorvekEdit32"), true)); // relative
    EXPECT_EQ(s.CurrentPath(), QStringLiteral("Software\\Quillon Works\\ZorvekEdit32"));
    // With a leading backslash the path starts again from the root, and a key that exists opens
    // without create.
    EXPECT_TRUE(s.OpenKey(QStringLiteral("\\Software"), false)); // absolute
    EXPECT_EQ(s.CurrentPath(), QStringLiteral("Software"));
    // The root L_MACHINE is refused with an exception at construction.
    EXPECT_THROW(TRegIniStore(QStringLiteral("L_MACHINE")), ERegistryException);
}

TEST_F(RegistryTest, HandlesInOneProcessMergeTheirWrites)
{
    // Both handles load the file before either writes, so each holds only its own pending write.
    auto a = std::make_unique<TRegIniStore>(QStringLiteral("C_USERS"), Cfg);
    auto b = std::make_unique<TRegIniStore>(QStringLiteral("C_USERS"), Cfg);
    a->WriteInteger({}, QStringLiteral("FromA"), 1);
    b->WriteInteger(QStringLiteral("MRU Items"), QStringLiteral("F0"), 2);
    // Freeing a saves FromA.
    a.reset();
    {
        TRegIniStore c(QStringLiteral("C_USERS"), Cfg); // opened after a was freed: sees it
        EXPECT_EQ(c.ReadInteger({}, QStringLiteral("FromA"), 0), 1);
    }
    // b loaded the file before a saved. Its save has to merge its own write into the file as it
    // stands now, rather than write back its older copy.
    b.reset(); // must not drop a's value
    TRegIniStore r(QStringLiteral("C_USERS"), Cfg);
    EXPECT_EQ(r.ReadInteger({}, QStringLiteral("FromA"), 0), 1);
    EXPECT_EQ(r.ReadInteger(QStringLiteral("MRU Items"), QStringLiteral("F0"), 0), 2);
}

TEST_F(RegistryTest, FileIsPrivateAndOnlyWrittenWhenChanged)
{
    {
        // A handle that only reads never creates the file.
        TRegIniStore s;
        s.ReadInteger({}, QStringLiteral("x"), 0);
    }
    EXPECT_FALSE(QFile::exists(file));
    {
        TRegIniStore s;
        s.WriteInteger(QStringLiteral("K"), QStringLiteral("x"), 42);
    }
    ASSERT_TRUE(QFile::exists(file));
    const auto perms = QFile::permissions(file);
    // The file allows read and write for the owner only, with no group or other access and no
    // execute bit.
    EXPECT_TRUE(perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                          | QFileDevice::WriteOther | QFileDevice::ExeOwner));
    // Integers are written as eight hex digits: 42 is 0x2a.
    EXPECT_TRUE(fileText().contains("\"x\"=dword:0000002a"));
}

// A save that stores what the file holds already (the keys every start makes sure of, a setting
// written back with its value) leaves the file alone: no rewrite, no sync, no lock.
TEST_F(RegistryTest, ASaveOfWhatTheFileHoldsLeavesTheFileUntouched)
{
    {
        // Prepares the file with a value at the open key and, under Sub, a string that contains a
        // backslash.
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
        s.WriteInteger({}, QStringLiteral("Splash"), 1);
        s.WriteString(QStringLiteral("Sub"), QStringLiteral("Name"), QStringLiteral("a\\b"));
    }
    // Records the prepared file's inode and modification time: replacing the file by rename would
    // change the inode, and any write would change the time.
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &before), 0);
    const QByteArray text = fileText();

    struct Case
    {
        const char *what;
        std::function<void(TRegIniStore &)> save;
    };
    const Case cases[] = {
        {"keys that exist", [](TRegIniStore &s) {
             // The first path is absolute and names an ancestor of Cfg; both keys already exist.
             s.CreateKey(QStringLiteral("\\Software\\Quillon Works\\ZorvekEdit32"));
             s.CreateKey(QStringLiteral("Sub"));
         }},
        {"values as they are", [](TRegIniStore &s) {
             // The same value, written under a different case of its name.
             s.WriteInteger({}, QStringLiteral("splash"), 1);
             s.WriteString(QStringLiteral("Sub"), QStringLiteral("Name"), QStringLiteral("a\\b"));
         }},
        {"a change taken back", [](TRegIniStore &s) {
             // Changed and then changed back before the save, so nothing differs at the flush.
             s.WriteInteger({}, QStringLiteral("Splash"), 0);
             s.WriteInteger({}, QStringLiteral("Splash"), 1);
         }},
        {"a batch of them", [](TRegIniStore &s) {
             // Two handles inside one batch, both flushed, then the batch committed, still with no
             // change to store.
             TRegIniStore::TBatch batch;
             TRegIniStore inner(QStringLiteral("C_USERS"), Cfg);
             inner.WriteInteger({}, QStringLiteral("Splash"), 1);
             inner.Flush();
             s.CreateKey(QStringLiteral("Sub"));
             s.Flush();
             batch.Commit();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
            c.save(s);
            s.Flush();
        }
        struct stat after {};
        ASSERT_EQ(stat(QFile::encodeName(file).constData(), &after), 0);
        // Requires the same inode, the same modification time to the nanosecond, the same text,
        // and no lock file left beside the store.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(fileText(), text);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral(".lock")));
    }

    // A real change is still written.
    {
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
        // Checks that a real change is still saved after all the saves that left the file
        // untouched.
        s.WriteInteger({}, QStringLiteral("Splash"), 0);
    }
    EXPECT_TRUE(fileText().contains("\"Splash\"=dword:00000000"));
}

TEST_F(RegistryTest, ABatchWritesTheFileOnceAndItsHandlesSeeItsWrites)
{
    {
        // While the batch lives, neither destroying nor flushing a handle writes the file.
        TRegIniStore::TBatch batch;
        {
            TRegIniStore a(QStringLiteral("C_USERS"), Cfg);
            a.WriteInteger({}, QStringLiteral("A"), 1);
        }
        // b is opened after a was freed inside the batch, and it sees A even though nothing is on
        // disk yet.
        TRegIniStore b(QStringLiteral("C_USERS"), Cfg);
        EXPECT_EQ(b.ReadInteger({}, QStringLiteral("A"), 0), 1);
        b.WriteInteger({}, QStringLiteral("B"), 2);
        b.Flush();
        EXPECT_FALSE(QFile::exists(file));
        // Commit writes the file once, holding both values.
        batch.Commit();
        EXPECT_TRUE(QFile::exists(file));
    }
    TRegIniStore r(QStringLiteral("C_USERS"), Cfg);
    EXPECT_EQ(r.ReadInteger({}, QStringLiteral("A"), 0), 1);
    EXPECT_EQ(r.ReadInteger({}, QStringLiteral("B"), 0), 2);
}

TEST_F(RegistryTest, DamagedLinesAreSkippedAndTheRestIsKept)
{
    // The raw file is written directly here, so its folder has to be made first.
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Uses CRLF line endings and contains a line before any key, a dword with non-hex digits, a
    // name with an unclosed quote, and a key header missing its closing bracket. The value under
    // the broken header is not added to K, so ReadSection lists only Good and Str.
    f.write("garbage\r\n[K]\r\n\"Good\"=dword:00000005\r\n\"Bad\"=dword:zz\r\n\"Half=\"open\r\n"
            "\"Str\"=\"ok\"\r\n[K\\Sub\r\n\"Lost\"=\"in broken key\"\r\n");
    f.close();
    TRegIniStore r;
    EXPECT_EQ(r.ReadInteger(QStringLiteral("K"), QStringLiteral("Good"), 0), 5);
    EXPECT_EQ(r.ReadString(QStringLiteral("K"), QStringLiteral("Str"), {}), QStringLiteral("ok"));
    EXPECT_EQ(r.ReadSection(QStringLiteral("K")), (QStringList{"Good", "Str"}));
}

TEST_F(RegistryTest, StaleLockOfADeadProcessDoesNotBlock)
{
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    QFile lock(file + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The lock holds a process id, an application name and a host name, in the order QLockFile
    // writes them. The host is this machine, so the holder is judged by whether that process id
    // runs here, and the test expects that it does not.
    lock.write("2147483646\nghost\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    {
        TRegIniStore s;
        s.WriteInteger(QStringLiteral("K"), QStringLiteral("x"), 1);
        // Flush has to take the lock despite the stale lock file rather than throw.
        EXPECT_NO_THROW(s.Flush());
    }
    TRegIniStore r;
    EXPECT_EQ(r.ReadInteger(QStringLiteral("K"), QStringLiteral("x"), 0), 1);
}

// Runs itself as a second process: the child writes, the parent (which has a handle open with
// its own pending write all along) reads the child's write and keeps its own.
// A handle opened after another writer changed the file reads the change, even where the file
// kept its size and its modification time (an editor of the file, or a writer in the same tick of
// the file system's clock): the file read before is kept parsed for the handles that follow.
TEST_F(RegistryTest, AHandleReadsTheFileAsAnotherWriterLeftIt)
{
    // Each helper opens and frees its own handle, so every read and write goes through a fresh
    // handle.
    const auto setValue = [](int value) {
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
        s.WriteInteger({}, QStringLiteral("Splash"), value);
    };
    const auto read = [] {
        return TRegIniStore(QStringLiteral("C_USERS"), Cfg).ReadInteger({}, QStringLiteral("Splash"), -1);
    };
    // Returns the store file's status, failing the test if stat fails.
    const auto stamp = [this] {
        struct stat st {};
        EXPECT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
        return st;
    };
    // Kept parsed only once it is older than a few ticks of the file system's clock.
    const auto aged = [&] {
        // Polls for up to 10 seconds until the file's status-change time is more than 300 ms old.
        return QTest::qWaitFor([&] {
            timespec now {};
            clock_gettime(CLOCK_REALTIME, &now);
            const timespec changed = stamp().st_ctim;
            // Computes nanoseconds since the change. With now at 10.1 s and the change at 9.9 s,
            // this gives 1,000,000,000 − 800,000,000 = 200,000,000, which is not yet past
            // 300,000,000.
            return (now.tv_sec - changed.tv_sec) * 1'000'000'000LL + (now.tv_nsec - changed.tv_nsec) > 300'000'000LL;
        }, 10000);
    };
    // Replaces text in the file, either in place by truncating and writing, or, with replace,
    // through a new file renamed over the old one, which gives the file a new inode.
    const auto rewrite = [this](const QByteArray &from, const QByteArray &to, bool replace) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        ASSERT_TRUE(text.contains(from));
        text.replace(from, to);
        const QString target = replace ? file + QStringLiteral(".new") : file;
        QFile out(target);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(text), text.size());
        out.close();
        if (replace)
            ASSERT_EQ(::rename(QFile::encodeName(target).constData(), QFile::encodeName(file).constData()), 0);
    };
    const auto putTimesBack = [this](const struct stat &old) {
        // Puts back the access and modification times; utimensat cannot set the status-change
        // time.
        const timespec times[2] = {old.st_atim, old.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    };

    struct Case
    {
        const char *what;
        std::function<void(const struct stat &)> change;
        int expected;
    };
    const Case cases[] = {
        {"rewritten in place, same size, modification time put back",
         [&](const struct stat &old) {
             // "00000001" and "00000002" have the same length, so the file size is unchanged as
             // well.
             rewrite("dword:00000001", "dword:00000002", false);
             putTimesBack(old);
         },
         2},
        {"replaced by another file of the same size and times",
         [&](const struct stat &old) {
             rewrite("dword:00000001", "dword:00000003", true);
             putTimesBack(old);
         },
         3},
        {"removed", [this](const struct stat &) { ASSERT_TRUE(QFile::remove(file)); }, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setValue(1);
        // The file has to be old enough to be kept parsed before the two reads below.
        ASSERT_TRUE(aged());
        ASSERT_EQ(read(), 1);
        ASSERT_EQ(read(), 1); // from what the first handle read
        // The change receives the status taken just before it, so its times can be put back to
        // match.
        c.change(stamp());
        // When the file has been removed, the read gives the default -1 rather than the earlier
        // parse.
        EXPECT_EQ(read(), c.expected);
    }
}

TEST(RegistryAcrossProcesses, StoreWrittenByOneProcessIsReadByAnother)
{
    // The child branch: the same binary, started below with this variable set, writes two values
    // and ends.
    if (qEnvironmentVariableIsSet("ZOR_REGISTRY_CHILD")) {
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
        s.WriteString({}, QStringLiteral("FromChild"), QStringLiteral("hello"));
        s.WriteFloat({}, QStringLiteral("LPMarg"), 1.25);
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("store.reg"));
    ScopedEnv env("ZORVEK_REGISTRY", file.toUtf8());
    // The parent handle writes before the child starts and saves only after the child has ended.
    auto parent = std::make_unique<TRegIniStore>(QStringLiteral("C_USERS"), Cfg);
    parent->WriteInteger({}, QStringLiteral("FromParent"), 3);

    QProcess child;
    QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
    penv.insert(QStringLiteral("ZOR_REGISTRY_CHILD"), QStringLiteral("1"));
    penv.insert(QStringLiteral("ZORVEK_REGISTRY"), file);
    child.setProcessEnvironment(penv);
    // The gtest filter runs only this test in the child, and the file path reaches it through the
    // environment.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RegistryAcrossProcesses.StoreWrittenByOneProcessIsReadByAnother")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // On failure, the child's output is shown.
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();

    // This save has to keep the child's values and add FromParent.
    parent.reset();
    TRegIniStore r(QStringLiteral("C_USERS"), Cfg);
    EXPECT_EQ(r.ReadString({}, QStringLiteral("FromChild"), {}), QStringLiteral("hello"));
    EXPECT_EQ(r.ReadFloat({}, QStringLiteral("LPMarg"), 0), 1.25);
    EXPECT_EQ(r.ReadInteger({}, QStringLiteral("FromParent"), 0), 3);
}

} // namespace

TEST_F(RegistryTest, KeysNestedDeeperThanTheRegistryAllowsAreSkippedWithAWarning)
{
    // A key 100,000 levels deep once overflowed the stack when the store was freed.
    QStringList parts;
    for (int i = 0; i < 100000; ++i)
        parts << QStringLiteral("k");
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes one key header 100,000 parts deep between two ordinary keys.
    f.write("[Keep]\n\"A\"=dword:00000001\n[" + parts.join(QLatin1Char('\\')).toUtf8()
            + "]\n\"Deep\"=\"x\"\n[Keep\\Also]\n\"B\"=\"b\"\n");
    f.close();

    QStringList refused;
    // Parse skips the deep key and reports one entry in refused, and the key after it still
    // parses.
    const TRegTree tree = TRegTree::Parse(fileText(), &refused);
    EXPECT_EQ(refused.size(), 1);
    EXPECT_NE(tree.FindKey({QStringLiteral("Keep"), QStringLiteral("Also")}), nullptr);
    // No part of the deep path is created, not even its first two levels.
    EXPECT_EQ(tree.FindKey(parts.mid(0, 2)), nullptr);

    TScriptedPrompts prompts;
    // One OK press is queued for the single warning that is expected.
    prompts.pushButton(mbOK);
    TPromptsScope scope(prompts);
    {
        // The store reads the rest, says so once, and a save leaves the deep key out.
        TRegIniStore r;
        // A second handle does not warn again, so there is one question in total.
        TRegIniStore second;
        ASSERT_EQ(prompts.asked().size(), 1);
        EXPECT_EQ(prompts.asked().first().Caption, QStringLiteral("Warning!"));
        EXPECT_TRUE(prompts.asked().first().Text.contains(QStringLiteral("512")));
        EXPECT_EQ(r.ReadInteger(QStringLiteral("Keep"), QStringLiteral("A"), 0), 1);
        r.WriteString(QStringLiteral("Keep"), QStringLiteral("C"), QStringLiteral("c"));
        // A write one level past MaxKeyDepth throws instead of being stored.
        EXPECT_THROW(r.WriteString(parts.mid(0, TRegTree::MaxKeyDepth + 1).join(QLatin1Char('\\')),
                                   QStringLiteral("V"), QStringLiteral("v")),
                     ERegistryException);
    }
    // The save from these handles writes C but leaves the deep key out, and keeps Keep\Also.
    EXPECT_FALSE(fileText().contains("Deep"));
    EXPECT_TRUE(fileText().contains("[Keep\\Also]"));

    // At the limit itself a key is still fine.
    TRegIniStore r;
    const QString atLimit = parts.mid(0, TRegTree::MaxKeyDepth).join(QLatin1Char('\\'));
    // A key exactly MaxKeyDepth levels deep is written and read back.
    r.WriteInteger(atLimit, QStringLiteral("N"), 7);
    EXPECT_EQ(r.ReadInteger(atLimit, QStringLiteral("N"), 0), 7);
}

namespace {

// A store that cannot be saved: how it is made so, and the words that must name the cause.
struct StoreFault
{
    // Printed with each failing assertion or skip line.
    const char *name;
    // Makes the store at `store` unsavable; empty, or why that cannot be done here.
    std::function<std::string(TSmallDisk &disk, const QString &store, std::unique_ptr<QLockFile> &holder)> arrange;
    bool asNobody; // saved by a process without root's rights
    // The exception text the failed save is expected to give.
    std::function<QString(const QString &store)> message;
};

// Writes and flushes an initial value, so the store exists with content before the fault is set
// up; ZORVEK_REGISTRY points at it only for this call.
void writeStore(const QString &store)
{
    ScopedEnv env("ZORVEK_REGISTRY", QFile::encodeName(store));
    TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
    s.WriteInteger({}, QStringLiteral("Old"), 1);
    s.Flush();
}

const StoreFault StoreFaults[] = {
    {"full disk",
     [](TSmallDisk &disk, const QString &store, std::unique_ptr<QLockFile> &) {
         // A mount that fails returns its reason, and the fault is skipped.
         if (std::string why = disk.mount(); !why.empty())
             return why;
         writeStore(store);
         // Filled after the store is written, so the store exists but the save fails when taking
         // the lock, as the message shows.
         disk.fill();
         return std::string();
     },
     false,
     [](const QString &store) {
         return QStringLiteral("Unable to lock the registry store %1: No space left on device").arg(store);
     }},
    {"read-only file system",
     [](TSmallDisk &disk, const QString &store, std::unique_ptr<QLockFile> &) {
         if (std::string why = disk.mount(); !why.empty())
             return why;
         writeStore(store);
         // Remounted read-only after the store is written.
         return disk.remountReadOnly() ? std::string() : std::string("cannot remount the tmpfs read-only");
     },
     false,
     [](const QString &store) {
         return QStringLiteral("Unable to lock the registry store %1: Read-only file system").arg(store);
     }},
    {"folder of another user",
     [](TSmallDisk &, const QString &store, std::unique_ptr<QLockFile> &) {
         // Running the save as another user needs root; otherwise the fault is skipped.
         if (::geteuid() != 0)
             return std::string("saving as another user needs root");
         writeStore(store);
         // The folders are root's and may be entered, not written, by others.
         for (QString folder = QFileInfo(store).absolutePath(); folder != QDir::tempPath() && folder != "/";
              folder = QFileInfo(folder).absolutePath())
             ::chmod(QFile::encodeName(folder).constData(), 0755);
         ::chmod(QFile::encodeName(store).constData(), 0644);
         return std::string();
     },
     true,
     [](const QString &store) {
         return QStringLiteral("Unable to lock the registry store %1: Permission denied").arg(store);
     }},
    {"lock held by a running process",
     [](TSmallDisk &, const QString &store, std::unique_ptr<QLockFile> &holder) {
         writeStore(store);
         // The test process itself holds the lock, so the message names this process's id and
         // application name.
         holder = std::make_unique<QLockFile>(store + QStringLiteral(".lock"));
         // tryLock(0) does not wait for the lock.
         return holder->tryLock(0) ? std::string() : std::string("cannot take the lock");
     },
     false,
     [](const QString &store) {
         return QStringLiteral("Registry store is locked: %1 (held by process %2, %3)")
             .arg(store)
             .arg(QCoreApplication::applicationPid())
             .arg(QCoreApplication::applicationName());
     }},
};

// One save of a handle with a pending write: the message it threw, and what its end then asked.
QString saveOnce(const QString &store)
{
    // Points the variable at the store for this call only.
    ScopedEnv env("ZORVEK_REGISTRY", QFile::encodeName(store));
    TScriptedPrompts prompts;
    TPromptsScope scope(prompts);
    // Stays as it is when Flush succeeds, so a save that does not fail shows up in the comparison.
    QString thrown = QStringLiteral("(no failure)");
    {
        TRegIniStore s(QStringLiteral("C_USERS"), Cfg);
        // A pending write that differs from the file, so Flush really has to save.
        s.WriteInteger({}, QStringLiteral("New"), 2);
        try {
            s.Flush();
        } catch (const ERegistryException &e) {
            thrown = QString::fromLocal8Bit(e.what());
        }
    }
    // Counts the prompts shown after the throw, including any from destroying the handle with its
    // write still pending; the expected count is zero.
    return thrown + QStringLiteral(" | told again: %1").arg(prompts.asked().size());
}

TEST(RegistryStoreFaults, AFailedSaveNamesItsCauseOnceAndKeepsTheStore)
{
    for (const StoreFault &fault : StoreFaults) {
        // Each fault gets a fresh disk.
        TSmallDisk disk;
        QTemporaryDir dir;
        const QString store = disk.filePath(QStringLiteral("ZorvekEdit32.reg"));
        std::unique_ptr<QLockFile> holder;
        // A fault that cannot be set up here prints a skip line in gtest's style and is passed
        // over.
        if (const std::string why = fault.arrange(disk, store, holder); !why.empty()) {
            std::cout << "[  SKIPPED ] " << fault.name << ": " << why << "\n";
            continue;
        }
        QFile f(store);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fault.name;
        // Keeps the store's bytes from before the save, to check that the failed save left them
        // unchanged.
        const QByteArray before = f.readAll();
        f.close();

        const std::optional<QString> got =
            fault.asNobody ? RunAsUser(65534, [&] { return saveOnce(store); }) : saveOnce(store);
        ASSERT_TRUE(got.has_value()) << fault.name;
        EXPECT_EQ(*got, fault.message(store) + QStringLiteral(" | told again: 0")) << fault.name;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fault.name;
        EXPECT_EQ(f.readAll(), before) << fault.name;
    }
}

} // namespace
