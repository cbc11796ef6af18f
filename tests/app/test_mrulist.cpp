/*
 * Tests TMRUFileList against a small Open/Save/Exit menu. makeList sets up a list with a "&Reopen"
 * submenu placed before Save, autosave off, and the key Key. Tests add and remove files, then
 * check the list order, the menu captions and what a click does. Later tests save to and load from
 * the registry through the list and read the stored section directly with TRegIniStore.
 */
#include "testhome.h"

#include "components/MRUList.h"
#include "platform/registry.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Key each list saves under unless a test changes AutoSaveName.
const QString Key = QStringLiteral("\\Software\\Quillon Works\\ZorvekEdit32\\Configs\\ZORVEK");

// A File menu with Open, Save and Exit, and a list set up as the main window's.
class MRUListTest : public ::testing::Test
{
protected:
    TTestHome testHome;
    QMenu file;
    // Members are built in declaration order, so the menu exists before these actions are added;
    // Open, Save, Exit is the baseline that captions are compared against.
    QAction *open = file.addAction(QStringLiteral("&Open..."));
    QAction *save = file.addAction(QStringLiteral("&Save"));
    QAction *exit = file.addAction(QStringLiteral("E&xit"));

    // With AutoSave off, nothing is written unless a test calls SaveToRegistry or turns it on.
    // With RemoveOnClick off, a click keeps the entry. setFileMenu(save) places the Reopen submenu
    // before Save.
    std::unique_ptr<TMRUFileList> makeList()
    {
        auto list = std::make_unique<TMRUFileList>();
        list->AutoSave = false;
        list->RemoveOnClick = false;
        list->setUseSubmenu(true);
        list->setSubmenuName(QStringLiteral("&Reopen"));
        list->AutoSaveName = Key;
        list->setFileMenu(save);
        return list;
    }
    QStringList captions(const QMenu &menu) const
    {
        QStringList out;
        for (QAction *a : menu.actions())
            out << a->text();
        return out;
    }
    // Finds the submenu by its caption; returns null while the list is empty, since Reopen is then
    // absent.
    QMenu *reopenMenu() const
    {
        for (QAction *a : file.actions())
            if (a->text() == QLatin1String("&Reopen"))
                return a->menu();
        return nullptr;
    }
};

// One case: the maximum, the files added in order, and the expected list, newest first.
struct AddCase
{
    const char *name;
    int maximum;
    QStringList adds;
    QStringList expected;
};

class MRUAddTest : public MRUListTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(MRUAddTest, KeepsMostRecentFirst)
{
    const AddCase &c = GetParam();
    auto list = makeList();
    list->setMaximum(std::uint8_t(c.maximum));
    for (const QString &name : c.adds)
        list->AddFile(name);
    EXPECT_EQ(list->Items(), c.expected);
}

// Cases: the oldest entry drops past the maximum; a re-add that reaches the same file through "./"
// moves the first spelling to the top; names that differ only in case count as different files.
// With a maximum of 3, adding a, b, c gives c, b, a, and re-adding a gives a, c, b, with nothing
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, MRUAddTest,
    ::testing::Values(
        AddCase{"SixthAddDropsOldest", 5, {"/a", "/b", "/c", "/d", "/e", "/f"}, {"/f", "/e", "/d", "/c", "/b"}},
        AddCase{"ReaddMovesToTopKeepingItsSpelling", 5, {"/x/One.txt", "/b", "/c", "/x/./One.txt"}, {"/x/One.txt", "/c", "/b"}},
        AddCase{"OtherCaseIsAnotherFile", 5, {"/d/Notes.txt", "/b", "/d/notes.txt"}, {"/d/notes.txt", "/b", "/d/Notes.txt"}},
        AddCase{"ReaddOfTopChangesNothing", 5, {"/a", "/b", "/b"}, {"/b", "/a"}},
        AddCase{"ReaddAtFullListDropsNothing", 3, {"/a", "/b", "/c", "/a"}, {"/a", "/c", "/b"}},
        AddCase{"MaximumZeroKeepsNothing", 0, {"/a"}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Adding and then removing the only file must take the Reopen submenu away again.
TEST_F(MRUListTest, EmptyListShowsNoReopen)
{
    auto list = makeList();
    EXPECT_EQ(captions(file), (QStringList{"&Open...", "&Save", "E&xit"}));
    list->AddFile(QStringLiteral("/a"));
    list->RemoveFile(QStringLiteral("/a"));
    EXPECT_EQ(captions(file), (QStringList{"&Open...", "&Save", "E&xit"}));
}

// Items are newest first and numbered &1, &2, with any '&' in a path doubled.
TEST_F(MRUListTest, ReopenStandsBeforeSaveWithNumberedNamesShownLiterally)
{
    auto list = makeList();
    list->AddFile(QStringLiteral("/docs/a.txt"));
    list->AddFile(QStringLiteral("/docs/R&D notes.txt"));
    EXPECT_EQ(captions(file), (QStringList{"&Open...", "&Reopen", "&Save", "E&xit"}));
    QMenu *reopen = reopenMenu();
    ASSERT_NE(reopen, nullptr);
    EXPECT_EQ(captions(*reopen), (QStringList{"&1 /docs/R&&D notes.txt", "&2 /docs/a.txt"}));
}

// Without a submenu, items go into the file menu before Save. Pointing setFileMenu at a submenu's
// menuAction moves them inside that submenu, and nullptr removes them.
TEST_F(MRUListTest, WithoutSubmenuItemsGoBeforeTheFileMenuItemOrIntoItsOwnMenu)
{
    auto list = makeList();
    list->setUseSubmenu(false);
    list->AddFile(QStringLiteral("/a"));
    list->AddFile(QStringLiteral("/b"));
    EXPECT_EQ(captions(file), (QStringList{"&Open...", "&1 /b", "&2 /a", "&Save", "E&xit"}));

    QMenu sub(QStringLiteral("Recent"));
    list->setFileMenu(sub.menuAction());
    EXPECT_EQ(captions(file), (QStringList{"&Open...", "&Save", "E&xit"}));
    EXPECT_EQ(captions(sub), (QStringList{"&1 /b", "&2 /a"}));
    list->setFileMenu(nullptr);
    EXPECT_TRUE(sub.actions().isEmpty());
}

// The list is newest first, so index 1 is "/a". The click reports its name; the item is removed
// only once RemoveOnClick is on.
TEST_F(MRUListTest, ChoosingAnItemReportsItsNameAndRemovesItOnlyWhenAsked)
{
    auto list = makeList();
    QStringList chosen;
    list->OnMRUItemClick = [&](QObject *, const QString &name) { chosen << name; };
    list->AddFile(QStringLiteral("/a"));
    list->AddFile(QStringLiteral("/b"));

    reopenMenu()->actions().at(1)->trigger();
    EXPECT_EQ(chosen, QStringList{"/a"});
    EXPECT_EQ(list->Items(), (QStringList{"/b", "/a"}));

    list->RemoveOnClick = true;
    reopenMenu()->actions().at(0)->trigger();
    EXPECT_EQ(chosen, (QStringList{"/a", "/b"}));
    EXPECT_EQ(list->Items(), QStringList{"/a"});
}

// Lowering the maximum drops entries from the oldest end, in the list and in the menu.
TEST_F(MRUListTest, SmallerMaximumTrimsTheEnd)
{
    auto list = makeList();
    for (const char *n : {"/a", "/b", "/c", "/d"})
        list->AddFile(QString::fromLatin1(n));
    list->setMaximum(2);
    EXPECT_EQ(list->Items(), (QStringList{"/d", "/c"}));
    EXPECT_EQ(captions(*reopenMenu()).size(), 2);
}

// names runs from file11 down to file0. Adding them in reverse makes the list equal to names,
// stored as F0 to F11 in list order; "F10" at index 10 shows the values come back in numeric
// order.
TEST_F(MRUListTest, TwelveStoredEntriesComeBackInWrittenOrderUntrimmed)
{
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << QStringLiteral("/f/file%1.txt").arg(11 - i);
    {
        auto writer = makeList();
        writer->setMaximum(12);
        for (auto it = names.crbegin(); it != names.crend(); ++it)
            writer->AddFile(*it);
        ASSERT_TRUE(writer->SaveToRegistry());
    }
    TRegIniStore store(QStringLiteral("C_USERS"), Key);
    const QStringList values = store.ReadSection(QStringLiteral("MRU Items"));
    ASSERT_EQ(values.size(), 12);
    EXPECT_EQ(values.at(0), QStringLiteral("F0"));
    EXPECT_EQ(values.at(10), QStringLiteral("F10"));
    EXPECT_EQ(store.ReadString(QStringLiteral("MRU Items"), QStringLiteral("F0"), {}), names.first());

    // The reader keeps the default maximum of 5 yet loads all twelve entries; the next add trims
    // to the new file plus the first four.
    auto reader = makeList();
    ASSERT_TRUE(reader->LoadFromRegistry());
    EXPECT_EQ(reader->Items(), names); // not cut to the maximum of 5
    EXPECT_EQ(captions(*reopenMenu()).size(), 12);
    reader->AddFile(QStringLiteral("/new"));
    EXPECT_EQ(reader->Items(), (QStringList{"/new"} + names.mid(0, 4)));
}

// A name containing '=' must come back from a save and load unchanged.
TEST_F(MRUListTest, StoredNamesKeepEqualsSigns)
{
    {
        auto writer = makeList();
        writer->AddFile(QStringLiteral("/x/a=b.txt"));
        writer->SaveToRegistry();
    }
    auto reader = makeList();
    reader->LoadFromRegistry();
    EXPECT_EQ(reader->Items(), QStringList{"/x/a=b.txt"});
}

// The second save replaces the section instead of adding to it. After every file is removed, the
// section still exists but is empty.
TEST_F(MRUListTest, SavingReplacesTheKeyAndAnEmptyListLeavesAnEmptyKey)
{
    {
        auto writer = makeList();
        for (const char *n : {"/a", "/b", "/c"})
            writer->AddFile(QString::fromLatin1(n));
        writer->SaveToRegistry();
        writer->RemoveFile(QStringLiteral("/a"));
        writer->RemoveFile(QStringLiteral("/b"));
        writer->RemoveFile(QStringLiteral("/c"));
        writer->SaveToRegistry();
    }
    TRegIniStore store(QStringLiteral("C_USERS"), Key);
    EXPECT_TRUE(store.KeyExists(QStringLiteral("MRU Items")));
    EXPECT_TRUE(store.ReadSection(QStringLiteral("MRU Items")).isEmpty());
}

// With AutoSave on, each list writes to its own AutoSaveName when it is destroyed at the end of
// the block; reading each key back gives only its own file.
TEST_F(MRUListTest, EachConfigurationHasItsOwnListAndAutoSaveWritesOnDestruction)
{
    {
        auto zorvek = makeList();
        zorvek->AutoSave = true;
        zorvek->AddFile(QStringLiteral("/z"));
        auto other = makeList();
        other->AutoSaveName = QStringLiteral("\\Software\\Quillon Works\\ZorvekEdit32\\Configs\\WORK");
        other->AutoSave = true;
        other->AddFile(QStringLiteral("/w"));
    }
    auto reader = makeList();
    reader->LoadFromRegistry();
    EXPECT_EQ(reader->Items(), QStringList{"/z"});
    reader->AutoSaveName = QStringLiteral("\\Software\\Quillon Works\\ZorvekEdit32\\Configs\\WORK");
    reader->LoadFromRegistry();
    EXPECT_EQ(reader->Items(), QStringList{"/w"});
}

// With AutoSaveKey cleared, both save and load return false and the items stay as they were. The
// last check looks up Key without its leading backslash under the root and finds nothing written
// there.
TEST_F(MRUListTest, EmptyKeyNamesNeitherLoadNorSave)
{
    auto list = makeList();
    list->AddFile(QStringLiteral("/a"));
    list->AutoSaveKey.clear();
    EXPECT_FALSE(list->SaveToRegistry());
    EXPECT_FALSE(list->LoadFromRegistry());
    EXPECT_EQ(list->Items(), QStringList{"/a"});
    EXPECT_FALSE(TRegIniStore(QStringLiteral("C_USERS"), QString()).KeyExists(Key.mid(1)));
}

} // namespace
