/*
 * Checks the platform path helpers: the program folder from ZORVEK_HOME and the config folders
 * beneath it, which config names may name a folder, network file system types, and how
 * drive-letter paths map into the folder ZORVEK_WINDIR names. Each variable is set through
 * ScopedEnv and gets its old value back when the test ends.
 */
#include "platform/paths.h"
#include "scopedenv.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Paths, ProgramDirFollowsTheOverrideWithoutTrailingSeparator)
{
    QTemporaryDir dir;
    // The override's trailing slash is dropped, and ConfigFolder appends the name upper-cased with
    // its spaces kept.
    ScopedEnv env("ZORVEK_HOME", (dir.path() + QStringLiteral("/home/")).toUtf8());
    EXPECT_EQ(Paths::ProgramDir(), dir.path() + QStringLiteral("/home"));
    EXPECT_EQ(Paths::ConfigFolder(QStringLiteral("Zorvek")), dir.path() + QStringLiteral("/home/ZORVEK"));
    EXPECT_EQ(Paths::ConfigFolder(QStringLiteral("my cfg")), dir.path() + QStringLiteral("/home/MY CFG"));
}

TEST(Paths, NamesThatCouldLeaveTheFolderAreRefused)
{
    struct Case { const char *name; bool safe; };
    // Among names made only of dots, just "." and ".." are refused. Separators of either kind, a
    // leading slash, control characters and DEL are refused too, and ConfigFolder returns an empty
    // string for every refused name.
    const Case cases[] = {
        {"ZORVEK", true}, {"work 2", true}, {"a.b", true}, {"...", true},
        {"", false}, {".", false}, {"..", false}, {"../up", false}, {"a/b", false}, {"a\\b", false},
        {"/abs", false}, {"tab\there", false}, {"nl\n", false}, {"del\x7f", false},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(Paths::IsSafeConfigName(name), c.safe) << c.name;
        EXPECT_EQ(Paths::ConfigFolder(name).isEmpty(), !c.safe) << c.name;
    }
    EXPECT_FALSE(Paths::IsSafeConfigName(QString(256, QLatin1Char('x'))));
    EXPECT_TRUE(Paths::IsSafeConfigName(QString(255, QLatin1Char('x'))));
    // The folder is named by the upper-cased name: U+0149 (2 bytes) upper-cases to 3 bytes.
    EXPECT_FALSE(Paths::IsSafeConfigName(QString(127, QChar(0x0149))));
    // The limit is 255 bytes after upper-casing: 85 × 3 = 255 passes, while 127 × 3 = 381 fails
    // even though its 127 × 2 = 254 bytes before upper-casing would pass.
    EXPECT_TRUE(Paths::IsSafeConfigName(QString(85, QChar(0x0149))));
}

TEST(Paths, NetworkFileSystemTypes)
{
    struct Case { const char *type; bool remote; };
    // The type match ignores case, and fuse.sshfs counts as remote while fuse.portal does not.
    const Case cases[] = {
        {"nfs", true}, {"nfs4", true}, {"cifs", true}, {"smb3", true}, {"fuse.sshfs", true}, {"9p", true},
        {"NFS", true}, {"ext4", false}, {"tmpfs", false}, {"btrfs", false}, {"fuse.portal", false}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Paths::IsNetworkFileSystemType(c.type), c.remote) << c.type;
    QTemporaryDir dir;
    EXPECT_FALSE(Paths::IsNetworkFolder(dir.path())); // test folders are local
}

TEST(Paths, WindowsPathsMapIntoThePrefix)
{
    ScopedEnv env("ZORVEK_WINDIR", "/tmp/pfx/drive_c/windows");
    EXPECT_EQ(Paths::WindowsDir(), QStringLiteral("/tmp/pfx/drive_c/windows"));
    // The drive letter picks a lower-cased drive_ folder beside the windows folder ("d:" gives
    // drive_d), and backslashes become slashes; a path already in Unix form comes back unchanged.
    EXPECT_EQ(Paths::MapWindowsPath(QStringLiteral("C:\\VRN\\Folders.Dat")), QStringLiteral("/tmp/pfx/drive_c/VRN/Folders.Dat"));
    EXPECT_EQ(Paths::MapWindowsPath(QStringLiteral("d:\\x")), QStringLiteral("/tmp/pfx/drive_d/x"));
    EXPECT_EQ(Paths::MapWindowsPath(QStringLiteral("/already/unix")), QStringLiteral("/already/unix"));
}

} // namespace
