// The mail reader's folder files: reading, every change followed by a fresh read that finds the
// other messages intact, the pack, interruptions at each step, and damaged files.
#include "tools/cp437.h"
#include "tools/vrnfolders.h"
#include "vrnfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array, so a check on its content fails rather than
    // throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Three folders (one deleted) and five messages: two in Inbox, one deleted, one in the deleted
// folder, one in Saved.
TFixtureSet standardSet()
{
    // LastId 3 is the highest folder id given out; Old, id 2, is inactive. Each message is one
    // header block and whole 128-byte body blocks, so First takes 2 blocks, each 300-byte message
    // 4, and the message file holds 16 blocks in set order.
    TFixtureSet set;
    set.LastId = 3;
    set.Folders = {{"Inbox", 1, true}, {"Old", 2, false}, {"Saved", 3, true}};
    TFixtureMessage a;
    a.FolderId = 1;
    a.Subject = "First";
    a.Host = "fidonet";
    a.Text = "first line\r\nsecond \x82 line"; // 0x82: an e with acute accent in code page 437
    TFixtureMessage b;
    b.FolderId = 1;
    b.Subject = "Second";
    // Stored with dots and listed later as 12/31/99.
    b.Date = "12.31.99";
    b.Text = QByteArray(300, 'x');
    // Gone, and the orphan below, copy Second's 300-byte text and take 4 blocks each.
    TFixtureMessage gone = b;
    gone.Subject = "Gone";
    gone.Flag = char(0xE2);
    TFixtureMessage orphan = b;
    orphan.FolderId = 2;
    orphan.Subject = "In deleted folder";
    TFixtureMessage saved = a;
    saved.FolderId = 3;
    saved.Subject = "Kept";
    set.Messages = {a, b, gone, orphan, saved};
    return set;
}

// Subject -> text of every listed message of every active folder.
QMap<QByteArray, QByteArray> everything(TVrnFolders &store)
{
    // Keys join the folder name and the trimmed subject, so two messages with one subject in one
    // folder would fall into one entry; values are the stored text with its blank padding.
    QMap<QByteArray, QByteArray> out;
    for (const TVrnFolder &f : store.Folders())
        if (f.Active)
            for (const TVrnMessageRow &r : store.Messages(f.Id))
                out.insert(f.Name + "/" + r.Subject.trimmed(), store.MessageText(r.Block));
    return out;
}

class VrnFoldersTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder = dir.filePath("VRN");
    // Every test starts from freshly written files in its own temporary folder.
    void SetUp() override { WriteFixture(folder, standardSet()); }
};

} // namespace

TEST_F(VrnFoldersTest, FoldersAndMessagesReadAsStored)
{
    TVrnFolders store(folder);
    ASSERT_TRUE(store.Usable());
    ASSERT_TRUE(store.Open());
    const QList<TVrnFolder> folders = store.Folders();
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(folders[0].Name, "Inbox");
    EXPECT_FALSE(folders[1].Active);
    // The stored counter reads 3 even though folder 2 is inactive.
    EXPECT_EQ(store.LastFolderId(), 3);

    const QList<TVrnMessageRow> rows = store.Messages(1);
    ASSERT_EQ(rows.size(), 2); // the deleted header gives no row
    // First sets no date, so this comes from the fixture's default, listed with slashes and padded
    // to 9 characters.
    EXPECT_EQ(rows[0].Date, "03/07/98 ");
    EXPECT_EQ(rows[1].Date, "12/31/99 ");
    // Host is upper-cased and padded to 12 characters; To is padded to 25.
    EXPECT_EQ(rows[0].Host, "FIDONET     ");
    EXPECT_EQ(rows[0].To, QByteArray("Alice").leftJustified(25));
    // Block is the header's block number: First at 0, Second at 2 after First's two blocks.
    EXPECT_EQ(rows[0].Block, 0);
    EXPECT_EQ(rows[1].Block, 2);
    // One body block: the line separator is one byte there and CR LF here.
    EXPECT_EQ(store.MessageText(0), QByteArray("first line\r\nsecond \x82 line").leftJustified(129));
    // 300 characters need 3 blocks of 128, so the last has 84 blanks.
    EXPECT_EQ(store.MessageText(2).size(), 384); // three body blocks, blank-padded
    EXPECT_EQ(store.FolderOfMessage(2), 1);
    EXPECT_EQ(store.Header(0).ConferenceNumber(), 7);
    EXPECT_TRUE(store.Header(0).IsPublic());
    // The lookup trims the blanks around the name and ignores case.
    EXPECT_EQ(store.FindFolderByName("  saved "), 3);
    EXPECT_EQ(store.FindFolderByName("old"), -1); // deleted folders are not found
    EXPECT_EQ(store.FindFolderByName(""), -1);
}

TEST_F(VrnFoldersTest, FileNamesAreFoundWithoutRegardToCase)
{
    // Only the folder file is renamed; the store still finds it and reports the name as it is on
    // disk.
    QFile::rename(folder + "/Folders.Dat", folder + "/FOLDERS.DAT");
    TVrnFolders store(folder);
    EXPECT_EQ(QFileInfo(store.DatPath()).fileName(), "FOLDERS.DAT");
    ASSERT_TRUE(store.Open());
    EXPECT_EQ(store.Folders().size(), 3);
}

TEST_F(VrnFoldersTest, EachChangeLeavesEveryOtherMessageIntact)
{
    // Each case makes one change through a store; its check then adjusts the expected map to what
    // that change alone should do.
    struct Case {
        const char *what;
        std::function<void(TVrnFolders &)> change;
        std::function<void(TVrnFolders &, QMap<QByteArray, QByteArray> &expected)> check;
    };
    const Case cases[] = {
        {"add a folder with a 200-character name",
         [](TVrnFolders &s) { EXPECT_EQ(s.AddFolder(QByteArray(200, 'n')), 4); },
         [](TVrnFolders &s, auto &) {
             // A 200-character name is cut to 128.
             EXPECT_EQ(s.Folder(4).Name, QByteArray(128, 'n'));
             EXPECT_EQ(s.Folder(4).Id, 4); // never the deleted folder's id
             EXPECT_EQ(s.LastFolderId(), 4);
         }},
        {"rename a folder",
         [](TVrnFolders &s) { s.RenameFolder(3, "Archive"); },
         [](TVrnFolders &s, auto &expected) {
             EXPECT_EQ(s.Folder(3).Name, "Archive");
             // take moves the text under the new key, so the message must read the same under its
             // renamed folder.
             expected.insert("Archive/Kept", expected.take("Saved/Kept"));
         }},
        {"delete a folder",
         [](TVrnFolders &s) { s.DeleteFolder(3); },
         [](TVrnFolders &s, auto &expected) {
             EXPECT_FALSE(s.Folder(3).Active);
             expected.remove("Saved/Kept");
         }},
        {"delete a message", [](TVrnFolders &s) { s.DeleteMessage(2); },
         [](TVrnFolders &, auto &expected) { expected.remove("Inbox/Second"); }},
        {"move a message", [](TVrnFolders &s) { s.MoveMessages(3, {2}); },
         [](TVrnFolders &, auto &expected) { expected.insert("Saved/Second", expected.take("Inbox/Second")); }},
        {"replace a text with 200 characters",
         [](TVrnFolders &s) { EXPECT_EQ(s.ReplaceText(0, QByteArray(200, 'r')), 16); }, // after the 16 blocks
         [](TVrnFolders &s, auto &expected) {
             // The new header is appended at block 16, its count of 3 being one header and two
             // body blocks for 200 characters; the old header at 0 is flagged deleted rather than
             // overwritten.
             EXPECT_EQ(s.Header(16).BlockCount(), 3);
             EXPECT_EQ(s.Header(0).FlagByte(), Vrn::FlagDeleted);
             // Two body blocks read back as 256 characters, blank-padded.
             expected["Inbox/First"] = QByteArray(200, 'r').leftJustified(256);
         }},
        {"replace a text with nothing",
         [](TVrnFolders &s) { s.ReplaceText(2, ""); },
         [](TVrnFolders &s, auto &expected) {
             EXPECT_EQ(s.Header(16).Get(Vrn::Blocks), QByteArray("1     ")); // "4" overwritten in full
             // An empty text reads back empty, not as a blank block.
             expected["Inbox/Second"] = "";
         }},
    };
    // Every case gets fresh files; the first store is destroyed at the closing brace, so the
    // second store opens the files without the first one still holding them.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFixture(folder, standardSet());
        QMap<QByteArray, QByteArray> expected;
        {
            TVrnFolders store(folder);
            ASSERT_TRUE(store.Open());
            expected = everything(store);
            c.change(store);
        }
        TVrnFolders again(folder);
        ASSERT_TRUE(again.Open());
        c.check(again, expected);
        // Comparing the whole map shows no other message moved, lost text or changed folder.
        EXPECT_EQ(everything(again), expected);
        // The header record's own bytes are written back as they were read.
        EXPECT_TRUE(readAll(again.DatPath()).startsWith("VRNQwk folder header"));
    }
}

TEST_F(VrnFoldersTest, PackKeepsActiveMessagesInIndexOrderWithoutGaps)
{
    TFixtureSet set = standardSet();
    // A fixed day keeps the ages exact: 01-08-00 is 8 days before 2000-01-16 and 01-09-00 is 7, so
    // keeping 7 days drops the first and keeps the second.
    const QDate today(2000, 1, 16);
    TFixtureMessage eightDays = set.Messages[4];
    eightDays.Subject = "eight days";
    eightDays.Date = "01-08-00";
    TFixtureMessage sevenDays = eightDays;
    sevenDays.Subject = "seven days";
    sevenDays.Date = "01-09-00";
    TFixtureMessage badDate = eightDays;
    badDate.Subject = "bad date";
    badDate.Date = "xx-yy-zz";
    // A date that cannot be read keeps its message, as the expected keys show.
    set.Messages << eightDays << sevenDays << badDate;
    WriteFixture(folder, set);

    TVrnFolders store(folder);
    // Pack runs before any Open and works from the files; the lower-case "saved" still selects the
    // folder Saved.
    EXPECT_EQ(store.Pack("saved", 7, today), TVrnFolders::TPackResult::Packed);
    ASSERT_TRUE(store.Open());
    const QMap<QByteArray, QByteArray> after = everything(store);
    // "Saved/Kept" (from 1998) and "eight days" are past the auto-save folder's seven days.
    EXPECT_EQ(after.keys(),
              (QList<QByteArray>{"Inbox/First", "Inbox/Second", "Saved/bad date", "Saved/seven days"}));
    // The message file begins with the first kept message, and the index points at every header.
    EXPECT_EQ(store.Header(0).Get(Vrn::Subject).trimmed(), "First");
    const QByteArray ndx = readAll(store.NdxPath());
    // Four kept messages, one 8-byte index record each.
    EXPECT_EQ(ndx.size(), 4 * 8);
    // The packed message file in blocks; the kept headers' block counts must add up to it, so no
    // dropped message leaves blocks behind.
    const qint64 blocks = readAll(store.MsgPath()).size() / 128;
    qint64 sum = 0;
    for (const TVrnFolder &f : store.Folders())
        if (f.Active)
            for (const TVrnMessageRow &r : store.Messages(f.Id))
                sum += *store.Header(r.Block).BlockCount();
    EXPECT_EQ(sum, blocks);
    // Only the three folder files remain.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3); // no temporary file left
}

TEST_F(VrnFoldersTest, AnInterruptionAtAnyStepLosesNothing)
{
    // FaultPoint is called with each of these names as the step is reached; throwing at one leaves
    // the files as they are at that step.
    const char *steps[] = {"replace: message written", "replace: index moved", "pack: new files written",
                           "pack: old files kept", "pack: message file replaced", "pack: both files replaced"};
    for (const char *step : steps) {
        SCOPED_TRACE(step);
        WriteFixture(folder, standardSet());
        QMap<QByteArray, QByteArray> before;
        {
            TVrnFolders store(folder);
            ASSERT_TRUE(store.Open());
            before = everything(store);
            // Only the step under test throws; the others pass.
            store.FaultPoint = [&](const char *at) {
                if (qstrcmp(at, step) == 0)
                    throw std::runtime_error("crash");
            };
            if (QByteArray(step).startsWith("replace"))
                EXPECT_THROW(store.ReplaceText(0, "new text"), std::runtime_error);
            else
                EXPECT_THROW(store.Pack("", 0, QDate(2000, 1, 1)), std::runtime_error);
        }
        // A new store opens the files as the interrupted run left them.
        TVrnFolders again(folder);
        ASSERT_TRUE(again.Open()); // rolls an interrupted pack back
        QMap<QByteArray, QByteArray> after = everything(again);
        // The replaced message has either its old or its new text; everything else is unchanged.
        const QByteArray first = after.take("Inbox/First");
        // The new text fits one block and reads back padded to 128.
        EXPECT_TRUE(first == before["Inbox/First"] || first == QByteArray("new text").leftJustified(128)) << first.constData();
        before.remove("Inbox/First");
        EXPECT_EQ(after, before);
    }
}

TEST_F(VrnFoldersTest, DamagedFilesGiveAMessageNotACrash)
{
    struct Case {
        const char *what;
        QByteArray blocksField;
    } cases[] = {{"count 0", "0"}, {"count not a number", "abc"}, {"count past the end", "999999"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TFixtureSet set = standardSet();
        set.Messages[0].BlocksField = c.blocksField;
        WriteFixture(folder, set);
        TVrnFolders store(folder);
        ASSERT_TRUE(store.Open());
        // Only the damaged message throws; the store stays open and reads the rest.
        EXPECT_THROW(store.MessageText(0), EVrnError);
        EXPECT_EQ(store.MessageText(2).size(), 384); // the others still read
    }
    // Short files: a cut index record, a message file cut inside a header, an index past the end.
    WriteFixture(folder, standardSet());
    {
        QFile ndx(folder + "/Folders.Ndx");
        ASSERT_TRUE(ndx.open(QIODevice::Append));
        ndx.write(QByteArray("\x01\x00\x00\x00\x50\x00\x00\x00\x01\x00", 10)); // points at block 80; then 2 bytes
        // 11 * 128 + 50 bytes leave block 11 with only 50 of its 128 bytes.
        QFile::resize(folder + "/Folders.Msg", 11 * 128 + 50);
    }
    TVrnFolders store(folder);
    ASSERT_TRUE(store.Open());
    // Neither the appended record nor the cut changes Inbox's two rows.
    EXPECT_EQ(store.Messages(1).size(), 2);
    // A header running past the end of the message file throws rather than being read short.
    EXPECT_THROW(store.Header(11), EVrnError);
    // The pack meets the index record past the end: refused (the damages: the table below).
    EXPECT_EQ(store.Pack("", 0, QDate(2000, 1, 1)), TVrnFolders::TPackResult::Damaged);
}

TEST_F(VrnFoldersTest, APackThatMeetsADamagedMessageChangesNoByte)
{
    // Blocks: First 0-1, Second 2-5, Gone 6-9 (deleted), In deleted folder 10-13, Kept 14-15.
    struct Case {
        const char *what;
        std::function<void(TFixtureSet &)> damageSet;          // before the files are written
        std::function<void(const QString &folder)> damageFiles; // after
        TVrnFolders::TPackResult expected;
        int damagedBlock;
    };
    // blocks(message, field) gives a damageSet that writes one message's block-count field;
    // message indexes standardSet's list, so 1 is Second at block 2 and 4 is Kept at block 14.
    const auto blocks = [](int message, QByteArray field) {
        return [message, field](TFixtureSet &set) { set.Messages[message].BlocksField = field; };
    };
    // Kept at 14 with a count of 3 would reach block 16, one past the 16 blocks; a message file of
    // 15 * 128 + 40 bytes cuts Kept's body block; the appended index record points at block 16,
    // where nothing is.
    const Case cases[] = {
        {"count too large", blocks(1, "999999"), {}, TVrnFolders::TPackResult::Damaged, 2},
        {"count not a number", blocks(1, "ZZ"), {}, TVrnFolders::TPackResult::Damaged, 2},
        {"count 0", blocks(4, "0"), {}, TVrnFolders::TPackResult::Damaged, 14},
        {"count reaching one block too far", blocks(4, "3"), {}, TVrnFolders::TPackResult::Damaged, 14},
        {"message file cut short mid-message", {},
         [](const QString &f) { QFile::resize(f + "/Folders.Msg", 15 * 128 + 40); },
         TVrnFolders::TPackResult::Damaged, 14},
        {"index pointing past the end", {},
         [](const QString &f) {
             QFile ndx(f + "/Folders.Ndx");
             ASSERT_TRUE(ndx.open(QIODevice::Append));
             ndx.write(QByteArray("\x03\x00\x00\x00\x10\x00\x00\x00", 8)); // Saved, block 16
         },
         TVrnFolders::TPackResult::Damaged, 16},
        // What the pack drops anyway cannot lose a text: these still pack.
        {"damaged deleted message", blocks(2, "999999"), {}, TVrnFolders::TPackResult::Packed, -1},
        {"damaged message of a deleted folder", blocks(3, "ZZ"), {}, TVrnFolders::TPackResult::Packed, -1},
        {"deleted folder's index past the end", {},
         [](const QString &f) {
             QFile ndx(f + "/Folders.Ndx");
             ASSERT_TRUE(ndx.open(QIODevice::Append));
             ndx.write(QByteArray("\x02\x00\x00\x00\x50\x00\x00\x00", 8));
         },
         TVrnFolders::TPackResult::Packed, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the folder makes sure no file of the previous case, temporaries included,
        // survives into this one.
        QDir(folder).removeRecursively();
        TFixtureSet set = standardSet();
        if (c.damageSet)
            c.damageSet(set);
        WriteFixture(folder, set);
        if (c.damageFiles)
            c.damageFiles(folder);
        // Every file's bytes are kept so a refused pack can be shown to change none.
        QMap<QString, QByteArray> before;
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            before.insert(name, readAll(folder + "/" + name));

        TVrnFolders store(folder);
        // Pack opens the files itself; no Open is needed before it.
        ASSERT_EQ(store.Pack("", 0, QDate(2000, 1, 1)), c.expected);
        if (c.expected == TVrnFolders::TPackResult::Damaged) {
            EXPECT_TRUE(store.LastPackDamage().startsWith(
                QStringLiteral("The message at block %1 is damaged: ").arg(c.damagedBlock)))
                << store.LastPackDamage().toStdString();
            QMap<QString, QByteArray> after;
            for (const QString &name : QDir(folder).entryList(QDir::Files))
                after.insert(name, readAll(folder + "/" + name));
            EXPECT_EQ(after.keys(), before.keys()); // no temporary file left either
            EXPECT_TRUE(after == before) << "a folder file changed";
        } else {
            // A pack that succeeds leaves no damage text, and the deleted message and the deleted
            // folder's message are gone.
            EXPECT_TRUE(store.LastPackDamage().isEmpty());
            ASSERT_TRUE(store.Open());
            EXPECT_EQ(everything(store).keys(), (QList<QByteArray>{"Inbox/First", "Inbox/Second", "Saved/Kept"}));
        }
    }
}

TEST(Cp437, EveryByteShowsAndComesBack)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    const QString shown = Cp437ToQString(all);
    // Byte 0xB3 is shown as a box-drawing line, not as a Latin-1 letter.
    EXPECT_EQ(shown[0xB3], QChar(0x2502)); // a box-drawing line
    EXPECT_EQ(QStringToCp437(shown), all);
    // A character with no code-page byte becomes '?'.
    EXPECT_EQ(QStringToCp437(QStringLiteral("\u20AC")), "?");
}
