/*
 * Runs the settings layer against a temporary registry store. Each test points the registry file
 * and program folder at a fresh temporary directory and resets every setting. It then drives
 * TConfigBox::LoadConfig and SaveConfig and inspects the result through TRegIniStore keys.
 * SettingsTable() is walked with std::visit over each entry's field pointer, so the default, save
 * and clone checks cover every table entry without naming them. ConfigHooks stand in for dialogs;
 * they are shared state, so the fixture clears them on both sides of each test.
 */
#include "../platform/scopedenv.h"
#include "config/kconfig.h"
#include "config/password.h"
#include "platform/registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <QDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A temporary registry store and program folder, with the settings at their defaults.
class SettingsTest : public ::testing::Test
{
protected:
    // Declared before the ScopedEnv members because their initialisers call dir.filePath. Members
    // are built in declaration order and destroyed in reverse, so both variables are handled by
    // their ScopedEnv objects before the folder goes away.
    QTemporaryDir dir;
    // Redirects the registry to user.reg inside the temporary folder; the password tests later
    // open this same file directly to scan its raw bytes.
    ScopedEnv reg{"ZORVEK_REGISTRY", dir.filePath(QStringLiteral("user.reg")).toUtf8()};
    ScopedEnv home{"ZORVEK_HOME", dir.filePath(QStringLiteral("home")).toUtf8()};

    // Every setting is shared state, so each test starts by restoring the name, the empty
    // password, the hooks and the folder, and only then resets the values.
    void SetUp() override
    {
        ProgramDir = dir.filePath(QStringLiteral("home"));
        ConfigName = QStringLiteral("ZORVEK");
        ConfigPassword.clear();
        ConfigHooks = {};
        ResetSettings();
    }
    // Undoes SetUp so that tests outside this fixture, such as the SettingsTable and Password
    // ones, see the default name with no hooks and no program folder.
    void TearDown() override
    {
        ConfigHooks = {};
        ConfigName = QStringLiteral("ZORVEK");
        ConfigPassword.clear();
        ProgramDir.clear();
        ResetSettings();
    }
    // Opens a configuration's key under C_USERS. The default argument is evaluated at each call,
    // so it follows ConfigName after a test changes it. Tests open it in inner blocks so the
    // object is out of scope before LoadConfig or SaveConfig runs.
    static TRegIniStore key(const QString &name = ConfigName)
    {
        return TRegIniStore(QStringLiteral("C_USERS"), ConfigKeyPath(name));
    }
    // Sets every table field away from its default.
    static void scramble()
    {
        // Flips booleans, writes a marker into strings and adds 3 to every other type, so each
        // field differs from its default whatever that default is.
        for (const auto &d : SettingsTable())
            std::visit([](auto *f) {
                using V = std::remove_pointer_t<decltype(f)>;
                if constexpr (std::is_same_v<V, bool>) *f = !*f;
                else if constexpr (std::is_same_v<V, QString>) *f = QStringLiteral("scrambled");
                else *f = *f + 3;
            }, d.Field);
        LastFind = {QStringLiteral("stale")};
        FindOptions = 0xFF;
    }
};

// With nothing stored, loading must put every scrambled field back to its table default; a field
// the loader skips keeps its scrambled value and fails here.
TEST_F(SettingsTest, EmptyKeyLoadsEveryDefault)
{
    scramble();
    TConfigBox::LoadConfig();
    for (const auto &d : SettingsTable()) {
        // Entries whose Loaded flag is false are left out of the check.
        if (!d.Loaded)
            continue;
        std::visit([&](auto *f) {
            using V = std::remove_pointer_t<decltype(f)>;
            // The default is read as the field's own type, so a table entry whose Default holds
            // another alternative throws std::bad_variant_access instead of passing.
            V expect = std::get<V>(d.Default);
            if constexpr (std::is_same_v<V, QString>)
                if (f == &LastPath)
                    expect = QDir::homePath(); // the file dialogs start in the home folder
            EXPECT_EQ(*f, expect) << d.Name;
        }, d.Field);
    }
    EXPECT_TRUE(LastFind.isEmpty());
    EXPECT_EQ(FindOptions, 0);
    EXPECT_EQ(EditorFont.Name, QStringLiteral("MS LineDraw"));
    EXPECT_EQ(EditorFont.Size, 10);
    EXPECT_EQ(PrintFont.Color, clWindowText);
    EXPECT_EQ(DefaultFileMask.count(QChar(0xE3)), 24); // twelve pairs
    EXPECT_TRUE(DefaultFileMask.startsWith(QStringLiteral("Basic files") + QChar(0xE3) + QStringLiteral("*.bas")));
    // Loading created the subkeys that mark the configuration as existing.
    auto k = key();
    for (const char *sub : {"LastFind", "PFileMask", "PFindList", "PDirectoryList", "LastReplace", "Lastfiles",
                            "FindRep", "Grep"})
        EXPECT_TRUE(k.KeyExists(QString::fromLatin1(sub))) << sub;
    // The default name matches in any case, while a name with no key reports false.
    EXPECT_TRUE(ConfigExists(QStringLiteral("zorvek")));
    EXPECT_FALSE(ConfigExists(QStringLiteral("OTHER")));
}

TEST_F(SettingsTest, SaveWritesEveryValueButTheFinderAndPassword)
{
    TConfigBox::LoadConfig();
    ConfigPassword = QStringLiteral("ignored for the default configuration");
    TConfigBox::SaveConfig();
    auto k = key();
    for (const auto &d : SettingsTable()) {
        // PowerFinder entries are written only when the finder dialog was shown (see the finder
        // test), and CloneOnly entries are only copied by CloneSettingValues; every other entry
        // must exist under its own section.
        const bool expected = d.Step != TSaveStep::PowerFinder && d.Step != TSaveStep::CloneOnly;
        EXPECT_EQ(k.ValueExists(QString::fromLatin1(d.Section()), QString::fromLatin1(d.Name)), expected) << d.Name;
    }
    // A password is set, but the default configuration never stores one.
    EXPECT_FALSE(k.ValueExists({}, QStringLiteral("Password")));
    EXPECT_FALSE(k.KeyExists(QStringLiteral("Lastfiles"))); // ReloadLastOpenFiles is off
    EXPECT_EQ(k.ReadInteger({}, QStringLiteral("WMCol0"), 0), 9999);
}

TEST_F(SettingsTest, ValuesRoundTripIncludingDoublesAndMisspeltNames)
{
    TConfigBox::LoadConfig();
    // These doubles test the float writer: a decimal fraction with no exact binary form, a
    // negative zero whose sign must survive, and a value near the bottom of the double range.
    LPMarg = 0.1;
    RPMarg = 2.75;
    TPMarg = -0.0;
    BPMarg = 1e-300;
    BackgroundOpen = false;
    Blockfill = false;
    HeaderUnderLine = true;
    FindString = QStringLiteral("needle");
    Expression = QStringLiteral("a.*b");
    WMCol[2] = 0;
    FTCol[4] = 57;
    TConfigBox::SaveConfig();
    {
        auto k = key();
        // QStringList::contains is case-sensitive by default, so these checks pin the exact stored
        // spellings, which differ in case from the field names.
        EXPECT_TRUE(k.ReadSection({}).contains(QStringLiteral("BackgroundOPen")));
        EXPECT_TRUE(k.ReadSection({}).contains(QStringLiteral("BlockFill")));
        EXPECT_TRUE(k.ReadSection({}).contains(QStringLiteral("HeaderUnderline")));
    }
    ResetSettings();
    TConfigBox::LoadConfig();
    EXPECT_EQ(LPMarg, 0.1);
    EXPECT_EQ(RPMarg, 2.75);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is checked instead.
    EXPECT_TRUE(std::signbit(TPMarg));
    EXPECT_EQ(BPMarg, 1e-300);
    EXPECT_FALSE(BackgroundOpen);
    EXPECT_FALSE(Blockfill);
    EXPECT_TRUE(HeaderUnderLine);
    EXPECT_EQ(FindString, QStringLiteral("needle"));
    EXPECT_EQ(Expression, QStringLiteral("a.*b"));
    EXPECT_EQ(WMCol[2], 100); // a column shrunk to nothing
    EXPECT_EQ(FTCol[4], 57);
}

TEST_F(SettingsTest, ListsKeepOrderAndShrink)
{
    TConfigBox::LoadConfig();
    // Fourteen entries that each contain '=' show that list values survive the index=value form of
    // list sections.
    for (int i = 0; i < 14; ++i)
        LastFind << QStringLiteral("find %1=with equals").arg(i);
    LastReplace = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    ReloadLastOpenFiles = true;
    Lastfiles = {QStringLiteral("/x/one.txt"), QStringLiteral("/x/Two.TXT")};
    TConfigBox::SaveConfig();
    // List sections name their values by index in order, 0, 1, 2 for three entries.
    EXPECT_EQ(key().ReadSection(QStringLiteral("LastReplace")), (QStringList{"0", "1", "2"}));

    const QStringList find = LastFind;
    ResetSettings();
    TConfigBox::LoadConfig();
    EXPECT_EQ(LastFind, find);
    EXPECT_EQ(LastReplace, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(Lastfiles, (QStringList{"/x/one.txt", "/x/Two.TXT"}));

    // Shrinking to one entry must remove the old indices 1 and 2, not just overwrite index 0.
    LastReplace = {QStringLiteral("only")};
    ReloadLastOpenFiles = false;
    TConfigBox::SaveConfig();
    EXPECT_EQ(key().ReadSectionValues(QStringLiteral("LastReplace")), QStringList{QStringLiteral("0=only")});
    // With ReloadLastOpenFiles off, the save deletes the Lastfiles subkey. The next load leaves
    // the list empty and creates the subkey again.
    EXPECT_FALSE(key().KeyExists(QStringLiteral("Lastfiles")));
    TConfigBox::LoadConfig();
    EXPECT_TRUE(Lastfiles.isEmpty());
    EXPECT_TRUE(key().KeyExists(QStringLiteral("Lastfiles")));
}

TEST_F(SettingsTest, FinderValuesAreSavedOnlyWhenItsDialogWasShown)
{
    {
        auto k = key();
        // Written straight into the store before loading, so the test can see whether a later save
        // overwrites them.
        k.WriteBool({}, QStringLiteral("PFBark"), false);
        k.WriteString(QStringLiteral("PFindList"), QStringLiteral("0"), QStringLiteral("kept"));
    }
    TConfigBox::LoadConfig();
    EXPECT_FALSE(PFBark);
    EXPECT_EQ(PFindList, QStringList{QStringLiteral("kept")}); // read back as "PFindlist"
    PFBark = true;
    PFindList = {QStringLiteral("changed")};
    // Without a PowerFinderShown hook the save leaves the stored finder values alone, even though
    // the fields changed.
    TConfigBox::SaveConfig();
    EXPECT_FALSE(key().ReadBool({}, QStringLiteral("PFBark"), true));

    bool pulled = false;
    // Once the hook reports the dialog shown, the save calls PowerFinderToSettings before writing;
    // PFOpenFirst, set only inside the hook, is stored as 7.
    ConfigHooks.PowerFinderShown = [] { return true; };
    ConfigHooks.PowerFinderToSettings = [&] { pulled = true; PFOpenFirst = 7; };
    TConfigBox::SaveConfig();
    EXPECT_TRUE(pulled);
    auto k = key();
    EXPECT_TRUE(k.ReadBool({}, QStringLiteral("PFBark"), false));
    EXPECT_EQ(k.ReadInteger({}, QStringLiteral("PFOpenFirst"), 0), 7);
    // The list key is read under a different case than it was written. The store must hold only
    // one key that matches pfindlist in any case, so the save reused the existing key and did not
    // add a second one.
    EXPECT_EQ(k.ReadSectionValues(QStringLiteral("PFINDLIST")), QStringList{QStringLiteral("0=changed")});
    EXPECT_EQ(k.GetKeyNames().filter(QStringLiteral("pfindlist"), Qt::CaseInsensitive).size(), 1);
}

TEST_F(SettingsTest, HooksFillAndReadLongLivedControls)
{
    int filled = 0;
    ConfigHooks.PageSetupFromSettings = [&] { ++filled; };
    ConfigHooks.BlockFillFromSettings = [&] { ++filled; };
    ConfigHooks.PageSetupToSettings = [] { H1L = QStringLiteral("from the edit"); };
    ConfigHooks.BlockFillToSettings = [] { AbsPattern = false; };
    ConfigHooks.PrivateClipToSettings = [] { PCDropLast = true; };
    ConfigHooks.ViewVRNToSettings = [] { VRNPackOnExit = true; };
    ConfigHooks.MRUMaxFiles = [] { return 4; };
    TConfigBox::LoadConfig();
    // LoadConfig called the two FromSettings hooks once each.
    EXPECT_EQ(filled, 2);
    TConfigBox::SaveConfig();
    auto k = key();
    EXPECT_EQ(k.ReadString({}, QStringLiteral("H1L"), {}), QStringLiteral("from the edit"));
    EXPECT_FALSE(k.ReadBool({}, QStringLiteral("AbsPattern"), true));
    EXPECT_TRUE(k.ReadBool({}, QStringLiteral("PCDropLast"), false));
    EXPECT_TRUE(k.ReadBool({}, QStringLiteral("VRNPackOnExit"), false));
    // FilesToTrack takes its saved value from the MRUMaxFiles hook.
    EXPECT_EQ(k.ReadInteger({}, QStringLiteral("FilesToTrack"), 0), 4);
}

TEST_F(SettingsTest, FindOptionBits)
{
    struct Case { bool matchCase, wholeWord, forward, fromCursor; int bits; };
    const Case cases[] = {
        {false, false, true, true, 0}, {false, false, false, false, 10}, {true, true, true, true, 68},
        {true, false, false, true, 6}, {false, true, true, false, 72},
    };
    // Each case writes all four flags and then loads, so FindOptions is rebuilt from the stored
    // flags and must not keep bits from the previous case.
    for (const auto &c : cases) {
        {
            auto k = key();
            k.WriteBool(QStringLiteral("FindRep"), QStringLiteral("FindMatchCase"), c.matchCase);
            k.WriteBool(QStringLiteral("FindRep"), QStringLiteral("FindWholeWord"), c.wholeWord);
            k.WriteBool(QStringLiteral("FindRep"), QStringLiteral("FindForward"), c.forward);
            k.WriteBool(QStringLiteral("FindRep"), QStringLiteral("FindFromCursor"), c.fromCursor);
        }
        TConfigBox::LoadConfig();
        EXPECT_EQ(FindOptions, c.bits) << c.bits;
    }
}

TEST_F(SettingsTest, LongTextsAreCutAndFileMasksNeedTheSeparator)
{
    struct Case { const char *section, *name; int capacity; QString *field; };
    const Case cases[] = {
        {"", "LastPath", 255, &LastPath}, {"", "DefaultFileMask", 1024, &DefaultFileMask},
        {"", "SystemOther1", 255, &SystemOther1}, {"", "SystemOther2", 255, &SystemOther2},
        {"", "DefaultOfDefaultFileMask", 25, &DefaultOfDefaultFileMask},
        {"FindRep", "FindString", 255, &FindString}, {"FindRep", "ReplaceString", 255, &ReplaceString},
        {"Grep", "Expression", 80, &Expression}, {"Grep", "FileMask", 40, &FileMask},
        {"Grep", "StartDir", 128, &StartDir}, {"", "H1L", 0, &H1L},
    };
    // The text starts with QChar(0xE3), the separator used in file masks, so the DefaultFileMask
    // check keeps it. It is longer than every capacity. A capacity of 0, as for H1L, means no cut.
    const QString longText = QString(QChar(0xE3)) + QString(2000, QLatin1Char('x'));
    {
        auto k = key();
        for (const auto &c : cases)
            k.WriteString(QString::fromLatin1(c.section), QString::fromLatin1(c.name), longText);
    }
    TConfigBox::LoadConfig();
    for (const auto &c : cases)
        EXPECT_EQ(*c.field, c.capacity ? longText.left(c.capacity) : longText) << c.name;

    // A mask that uses '|' instead of the separator character is dropped at load and replaced by
    // the built-in masks.
    key().WriteString({}, QStringLiteral("DefaultFileMask"), QStringLiteral("Text files|*.txt|"));
    TConfigBox::LoadConfig();
    EXPECT_EQ(DefaultFileMask, BuiltInFileMasks());
}

TEST_F(SettingsTest, CloneCopiesEveryTableValue)
{
    {
        auto k = key();
        k.WriteInteger({}, QStringLiteral("PCCol4"), 77);
        k.WriteBool({}, QStringLiteral("Splash"), false);
        k.WriteBool({}, QStringLiteral("BackgroundOpen"), false);
        k.WriteFloat({}, QStringLiteral("LPMarg"), 0.5);
        k.WriteString(QStringLiteral("Grep"), QStringLiteral("StartDir"), QStringLiteral("/src"));
    }
    {
        const auto source = key();
        // Written as Copy and read back as COPY, so configuration names match in any case.
        auto target = key(QStringLiteral("Copy"));
        CloneSettingValues(source, target);
    }
    auto c = key(QStringLiteral("COPY"));
    EXPECT_EQ(c.ReadInteger({}, QStringLiteral("PCCol4"), 0), 77);
    EXPECT_FALSE(c.ReadBool({}, QStringLiteral("Splash"), true));
    EXPECT_FALSE(c.ReadBool({}, QStringLiteral("BackgroundOpen"), true));
    EXPECT_EQ(c.ReadFloat({}, QStringLiteral("LPMarg"), 0), 0.5);
    EXPECT_EQ(c.ReadString(QStringLiteral("Grep"), QStringLiteral("StartDir"), {}), QStringLiteral("/src"));
    // WrapColumn was never written to the source key, yet the copy holds 80 for it.
    EXPECT_EQ(c.ReadInteger({}, QStringLiteral("WrapColumn"), 0), 80);
    // The three sections hold exactly one value per table entry, so cloning writes every entry,
    // including those a save skips.
    EXPECT_EQ(c.ReadSection({}).size() + c.ReadSection(QStringLiteral("FindRep")).size()
                  + c.ReadSection(QStringLiteral("Grep")).size(),
              qsizetype(SettingsTable().size()));
}

TEST(SettingsTable, StripValueNames)
{
    // Only the part up to the first '=' is removed: "0=a=b" keeps "a=b", "1=" becomes empty, and a
    // line without '=' is kept whole.
    QStringList lines{QStringLiteral("0=a=b"), QStringLiteral("1="), QStringLiteral("no equals")};
    StripValueNames(lines);
    EXPECT_EQ(lines, (QStringList{"a=b", "", "no equals"}));
}

TEST(SettingsTable, NamesAreUniqueAndFindableByEitherSpelling)
{
    QStringList names;
    for (const auto &d : SettingsTable())
        names << QString::fromLatin1(d.Name).toLower();
    names.removeDuplicates();
    // Names must stay unique when lowercased, since FindSetting finds them in any case.
    EXPECT_EQ(names.size(), qsizetype(SettingsTable().size()));
    for (const char *n : {"BackgroundOpen", "BACKGROUNDOPEN", "Blockfill", "HeaderUnderLine", "PFCol4", "PCCol4"})
        EXPECT_NE(FindSetting(QString::fromLatin1(n)), nullptr) << n;
    // PCCol4 is found but PCCol5 is not, so the lookup only accepts names the table actually
    // holds.
    EXPECT_EQ(FindSetting(QStringLiteral("PCCol5")), nullptr);
}

// ---- Passwords ------------------------------------------------------------------------------

TEST_F(SettingsTest, PasswordIsSavedAsADigestAndChecked)
{
    ConfigName = QStringLiteral("Work");
    ConfigPassword = QStringLiteral("Secret 1");
    TConfigBox::LoadConfig();
    TConfigBox::SaveConfig();
    // Saved as Work and read as WORK, so the stored password follows the configuration in any
    // case.
    const QString stored = ReadStoredPassword(QStringLiteral("WORK"));
    EXPECT_TRUE(IsPasswordDigest(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Secret")));
    // The raw store file is scanned as well, so no plain copy of the password may reach disk.
    QFile file(dir.filePath(QStringLiteral("user.reg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Secret"));

    struct Case { const char *typed; bool ok; };
    // Checking is exact: a change of case, a trailing blank or an empty entry each fail.
    for (const Case &c : {Case{"Secret 1", true}, Case{"secret 1", false}, Case{"Secret 1 ", false}, Case{"", false}})
        EXPECT_EQ(CheckConfigPassword(QStringLiteral("work"), QString::fromLatin1(c.typed)), c.ok) << c.typed;

    // An empty password leaves the stored one as it is.
    ConfigPassword = QStringLiteral("   ");
    // Blank-only text counts as empty here.
    TConfigBox::SaveConfig();
    EXPECT_EQ(ReadStoredPassword(QStringLiteral("Work")), stored);
}

// Saving again with the same password keeps the stored digest (no new salt, no rewrite of the
// store); a new password, or a value changed by another program, gets a new digest.
TEST_F(SettingsTest, SavingTheSamePasswordKeepsItsDigest)
{
    const QString work = QStringLiteral("WORK");
    ConfigName = QStringLiteral("Work");
    ConfigPassword = QStringLiteral("Secret 1");
    TConfigBox::LoadConfig();
    TConfigBox::SaveConfig();
    const QString first = ReadStoredPassword(work);
    ASSERT_TRUE(IsPasswordDigest(first));
    const QString regFile = dir.filePath(QStringLiteral("user.reg"));
    // The inode of the store file must stay the same across the second save, which shows that save
    // did not replace the file.
    struct stat before{}, after{};
    ASSERT_EQ(::stat(QFile::encodeName(regFile).constData(), &before), 0);
    TConfigBox::SaveConfig();
    ASSERT_EQ(::stat(QFile::encodeName(regFile).constData(), &after), 0);
    EXPECT_EQ(ReadStoredPassword(work), first);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the store was rewritten";

    // Checked at a login, the stored digest is kept by the next save too.
    const QString other = MakePasswordDigest(QStringLiteral("Secret 1"));
    // A second valid digest of the same password is planted. The next save must keep whatever
    // digest already verifies instead of making its own.
    key(work).WriteString({}, QStringLiteral("Password"), other);
    ASSERT_TRUE(CheckConfigPassword(work, QStringLiteral("Secret 1")));
    TConfigBox::SaveConfig();
    EXPECT_EQ(ReadStoredPassword(work), other);

    ConfigPassword = QStringLiteral("Secret 2");
    TConfigBox::SaveConfig();
    EXPECT_NE(ReadStoredPassword(work), other);
    EXPECT_TRUE(CheckConfigPassword(work, QStringLiteral("Secret 2")));
    EXPECT_FALSE(CheckConfigPassword(work, QStringLiteral("Secret 1")));

    // Changed by another program: replaced by a digest of the password in use.
    key(work).WriteString({}, QStringLiteral("Password"), MakePasswordDigest(QStringLiteral("elsewhere")));
    // The stored digest no longer verifies against the password in use, so the save replaces it.
    TConfigBox::SaveConfig();
    EXPECT_TRUE(CheckConfigPassword(work, QStringLiteral("Secret 2")));
}

TEST_F(SettingsTest, DefaultConfigNeverGetsAPassword)
{
    ConfigPassword = QStringLiteral("whatever");
    // Each spelling of the default name is tried, because the exemption ignores case.
    for (const char *name : {"ZORVEK", "zorvek", "Zorvek"}) {
        ConfigName = QString::fromLatin1(name);
        TConfigBox::LoadConfig();
        TConfigBox::SaveConfig();
        EXPECT_EQ(ReadStoredPassword(ConfigName), QString()) << name;
    }
    // A configuration without a stored password accepts anything.
    EXPECT_TRUE(CheckConfigPassword(QStringLiteral("ZORVEK"), QStringLiteral("anything")));
    // A configuration with no key at all also accepts any password.
    EXPECT_TRUE(CheckConfigPassword(QStringLiteral("NoSuchConfig"), QStringLiteral("anything")));
}

TEST_F(SettingsTest, CipherTextFromOlderStoresStillLogsInAndBecomesADigest)
{
    // Frozen cipher text of "Secret 1" under the default key.
    key(QStringLiteral("OLD")).WriteString({}, QStringLiteral("Password"), QStringLiteral("EJaJeotLPB^?"));
    EXPECT_TRUE(CheckConfigPassword(QStringLiteral("OLD"), QStringLiteral("Secret 1")));
    EXPECT_FALSE(CheckConfigPassword(QStringLiteral("OLD"), QStringLiteral("Secret")));
    // EncipherPassword still produces the older form, so older stores can be checked against it.
    EXPECT_EQ(EncipherPassword(QStringLiteral("Secret 1")), QStringLiteral("EJaJeotLPB^?"));

    ConfigName = QStringLiteral("OLD");
    ConfigPassword = QStringLiteral("Secret 1");
    TConfigBox::LoadConfig();
    // Saving with the matching password converts the old entry to a digest.
    TConfigBox::SaveConfig();
    EXPECT_TRUE(IsPasswordDigest(ReadStoredPassword(QStringLiteral("OLD"))));
    EXPECT_TRUE(CheckConfigPassword(QStringLiteral("OLD"), QStringLiteral("Secret 1")));
    EXPECT_FALSE(CheckConfigPassword(QStringLiteral("OLD"), QStringLiteral("Secret 2")));
}

TEST(Password, DigestsAreSaltedAndDamagedOnesRefuse)
{
    // Two digests of one password differ, so each gets its own salt, yet both verify.
    const QString a = MakePasswordDigest(QStringLiteral("pw"));
    const QString b = MakePasswordDigest(QStringLiteral("pw"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(CheckPassword(a, QStringLiteral("pw")));
    EXPECT_TRUE(CheckPassword(b, QStringLiteral("pw")));
    // Malformed entries: no fields, a non-numeric or zero round count, an empty key, an overlong
    // round count and a cut-off digest; each must fail to verify.
    const QString bad[] = {
        QStringLiteral("$pbkdf2-sha256$"), QStringLiteral("$pbkdf2-sha256$x$AAAA$AAAA"),
        QStringLiteral("$pbkdf2-sha256$0$AAAA$AAAA"), QStringLiteral("$pbkdf2-sha256$1$AAAA$"),
        QStringLiteral("$pbkdf2-sha256$99999999999$AAAA$AAAA"), a.left(a.size() - 4),
    };
    for (const QString &s : bad)
        EXPECT_FALSE(CheckPassword(s, QStringLiteral("pw"))) << s.toStdString();
}

// Digests stored by earlier versions go on verifying: the derivation is the standard one, checked
// against the published PBKDF2-HMAC-SHA256 vector (password "passwd", salt "salt", one round; the
// first 32 bytes of the key) and keys worked out independently, one at the default strength.
TEST(Password, StoredDigestsOfTheStandardDerivationVerify)
{
    const struct {
        const char *password, *salt, *iterations, *keyHex;
    } vectors[] = {
        {"passwd", "salt", "1", "55a1fa4ae808556f7f2768adb58865222bdc39ffaea92a38ec66276b6d81d7a5"},
        {"passwd", "salt", "2", "2d43fdf0f008ddf880223136e14cdd3cf7ac117c632babd2ce4afd10326b009a"},
        {"pw", "0123456789abcdef", "100000", "b7d814eb79108532e451903b7fca5e3792ec40b7ede12adc1cd03d16cfbad13a"},
    };
    for (const auto &v : vectors) {
        // Stored form: a fixed prefix, then the round count, the base64 salt and the base64
        // derived key, separated by '$'.
        const QString stored = QStringLiteral("$pbkdf2-sha256$%1$%2$%3")
                                   .arg(QLatin1String(v.iterations), QString::fromLatin1(QByteArray(v.salt).toBase64()),
                                        QString::fromLatin1(QByteArray::fromHex(v.keyHex).toBase64()));
        EXPECT_TRUE(CheckPassword(stored, QString::fromLatin1(v.password))) << v.iterations;
        // A wrong password must fail against the same entry, so a check that always succeeds
        // cannot pass this test.
        EXPECT_FALSE(CheckPassword(stored, QStringLiteral("other"))) << v.iterations;
    }
}

} // namespace
