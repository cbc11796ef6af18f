// The safe write routine and the platform's writers over it: a write that fails (as on a full disk)
// is reported and keeps the old file byte for byte with no temporary file left, and a saved file
// keeps its identity (inode where it must, owner, group, mode, ACL, extended attributes, links).
#include "common/filesizelimit.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "platform/safewrite.h"
#include "platform/shelllink.h"
#include "platform/spell.h"
#include "filebytes.h"
#include "scopedenv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace {

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The files in the places a copy of the old text may go besides the file's folder: the temporary
// folder and the program's data folder.
QStringList tempEntries()
{
    QStringList found;
    for (const QString &dir : {QDir::tempPath(), qEnvironmentVariable("ZORVEK_HOME")}) {
        QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
    }
    return found;
}

// ---- a failing write, for each writer and content size ----------------------------------------

// One writer of the platform: writes a payload of about `size` bytes to `path` and returns the
// message the user would get (empty when it reports success).
struct Writer
{
    const char *name;
    std::function<QString(const QString &path, const QByteArray &payload)> write;
};

QByteArray payloadOf(qsizetype size, char fill)
{
    QByteArray p(size, fill);
    for (qsizetype i = 0; i < size; i += 64)
        p[i] = char('A' + (i / 64) % 26);
    return p;
}

// What a writer that reports by exception tells the user: empty when it threw nothing.
QString messageOf(const std::function<void()> &write)
{
    try {
        write();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    return QString();
}

const Writer Writers[] = {
    {"one-shot",
     [](const QString &path, const QByteArray &payload) {
         QString error;
         return WriteFileSafely(path, payload, &error) ? QString() : error;
     }},
    {"streaming in pieces",
     [](const QString &path, const QByteArray &payload) {
         TSafeFileWriter w(path);
         if (!w.Open())
             return w.ErrorString();
         for (qsizetype at = 0; at < payload.size(); at += 1000)
             if (!w.Write(QByteArrayView(payload).sliced(at, qMin<qsizetype>(1000, payload.size() - at))))
                 return w.ErrorString();
         return w.Commit() ? QString() : w.ErrorString();
     }},
    {"INI file",
     [](const QString &path, const QByteArray &payload) {
         TIniFile ini(path);
         ini.WriteString(QStringLiteral("Section"), QStringLiteral("Key"), QString::fromLatin1(payload));
         return ini.UpdateFile() ? QString() : ini.ErrorString();
     }},
    {"registry store",
     [](const QString &path, const QByteArray &payload) {
         ScopedEnv env("ZORVEK_REGISTRY", QFile::encodeName(path));
         // The store's own last try, at its end, tells the user too: answered here.
         TScriptedPrompts prompts;
         TPromptsScope scope(prompts);
         return messageOf([&] {
             TRegIniStore store;
             // The store's lock file must fit under the limit too: the old store is made larger.
             store.WriteString(QStringLiteral("Software\\Test"), QStringLiteral("Filler"), QString(400, QLatin1Char('f')));
             store.WriteString(QStringLiteral("Software\\Test"), QStringLiteral("Value"), QString::fromLatin1(payload));
             store.Flush();
         });
     }},
    {"desktop shortcut",
     [](const QString &path, const QByteArray &payload) {
         TZQShellLink link;
         link.Description = QString::fromLatin1(payload);
         link.Target = QStringLiteral("/opt/zorvek/zorvek32");
         link.SetFileName(path);
         return messageOf([&] { link.Save(); });
     }},
    {"speller word list",
     [](const QString &path, const QByteArray &payload) {
         TSpellDictionaries d;
         d.AddToFile = path;
         TSpellChecker speller(d);
         return speller.Add(QString::fromLatin1(payload)) ? QString() : QStringLiteral("Add refused");
     }},
};

// Where the file lies: alone (replaced atomically) or with a second link (rewritten in place).
enum class Placement { Alone, HardLinked };

struct FailCase
{
    const Writer *writer;
    qsizetype size;
    Placement placement;
};

std::string failCaseName(const ::testing::TestParamInfo<FailCase> &info)
{
    std::string n = info.param.writer->name;
    for (char &c : n)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n + "_" + std::to_string(info.param.size) + (info.param.placement == Placement::Alone ? "_alone" : "_linked");
}

std::vector<FailCase> failCases()
{
    std::vector<FailCase> cases;
    for (const Writer &w : Writers)
        for (qsizetype size : {qsizetype(40), qsizetype(10 * 1024), qsizetype(100 * 1024)})
            for (Placement p : {Placement::Alone, Placement::HardLinked})
                cases.push_back({&w, size, p});
    return cases;
}

class FailingWrite : public ::testing::TestWithParam<FailCase>
{
protected:
    // A temporary folder of the test's own: a safe copy left behind is this writer's, never one of
    // another test running beside it.
    QTemporaryDir FTemp, FHome;
    ScopedEnv FTempEnv{"TMPDIR", QFile::encodeName(FTemp.path())};
    ScopedEnv FHomeEnv{"ZORVEK_HOME", QFile::encodeName(FHome.path())};
};

TEST_P(FailingWrite, IsReportedAndKeepsTheOldFileWithNoTemporaryLeft)
{
    const FailCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target.desktop")); // the shortcut wants this ending
    // The old file: what the writer makes of a short payload.
    ASSERT_EQ(c.writer->write(path, payloadOf(8, 'o')), QString());
    const QByteArray old = readAll(path);
    if (c.placement == Placement::HardLinked) {
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("other.name")).constData()), 0);
    }
    const QStringList before = entries(dir.path());
    const QStringList tempBefore = tempEntries();

    const QByteArray payload = payloadOf(c.size, 'n');
    // Room for the old file (and its safe copy), not for the new one.
    const rlim_t limit = rlim_t(old.size() + c.size / 2);
    ASSERT_GT(qsizetype(limit), old.size());
    const std::optional<QString> message = RunWithFileSizeLimit(limit, [&] { return c.writer->write(path, payload); });
    ASSERT_TRUE(message.has_value()) << "the writer's process did not end normally";

    if (std::string(c.writer->name) == "speller word list") {
        EXPECT_EQ(*message, QStringLiteral("Add refused"));
    } else {
        EXPECT_TRUE(message->contains(QStringLiteral("File too large"))) << message->toStdString();
    }
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(entries(dir.path()), before);
    EXPECT_EQ(tempEntries(), tempBefore);
    if (c.placement == Placement::HardLinked) {
        EXPECT_EQ(readAll(dir.filePath("other.name")), old);
    }
}

INSTANTIATE_TEST_SUITE_P(WritersSizes, FailingWrite, ::testing::ValuesIn(failCases()), failCaseName);

TEST(SafeWrite, FailedWritesNameTheFileAndTheCause)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.txt"));
    writeRaw(path, "old");
    const auto message = RunWithFileSizeLimit(10, [&] {
        QString error;
        WriteFileSafely(path, QByteArray(40, 'x'), &error);
        return error;
    });
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, QStringLiteral("Unable to write %1: File too large").arg(path));

    QString error;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    EXPECT_FALSE(WriteFileSafely(dir.filePath(QStringLiteral("folder")), "x", &error));
    EXPECT_EQ(error, QStringLiteral("Unable to create %1: Is a directory").arg(dir.filePath(QStringLiteral("folder"))));
}

// A save onto a named pipe: with no program reading it, the open of the pipe would wait for a
// reader for good (and the program with it); it fails at once with a message. With a reader, the
// reader gets the bytes.
TEST(SafeWrite, APipeTakesTheTextOnlyWhenAProgramReadsIt)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    QString error;
    EXPECT_FALSE(WriteFileSafely(pipe, "text", &error));
    EXPECT_EQ(error, QStringLiteral("Unable to write %1: no program is reading from this pipe").arg(pipe));

    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    error.clear();
    EXPECT_TRUE(WriteFileSafely(pipe, "text", &error)) << error.toStdString();
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 4);
    EXPECT_STREQ(got, "text");
    ::close(reader);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("pipe")}); // no copy or temporary file left
}

// ---- a saved file keeps its identity -----------------------------------------------------------

// An access ACL as the kernel stores it: version 2, then (tag, permissions, id) entries in order.
QByteArray aclGivingUserReadWrite(uid_t user)
{
    QByteArray acl;
    auto u32 = [&](quint32 v) { acl.append(reinterpret_cast<const char *>(&v), 4); };
    auto entry = [&](quint16 tag, quint16 perm, quint32 id) {
        acl.append(reinterpret_cast<const char *>(&tag), 2);
        acl.append(reinterpret_cast<const char *>(&perm), 2);
        u32(id);
    };
    u32(2);
    entry(0x01, 6, quint32(-1)); // owner rw
    entry(0x02, 6, user);        // the named user rw
    entry(0x04, 4, quint32(-1)); // group r
    entry(0x10, 6, quint32(-1)); // mask rw
    entry(0x20, 0, quint32(-1)); // others nothing
    return acl;
}

std::optional<QByteArray> xattrOf(const QString &path, const char *name)
{
    char buf[1024];
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, buf, sizeof buf);
    if (n < 0)
        return std::nullopt;
    return QByteArray(buf, n);
}

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
constexpr gid_t Staff = 50;

struct Identity
{
    ino_t inode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    std::optional<QByteArray> acl, note;
};

Identity identityOf(const QString &path)
{
    Identity id;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.inode = st.st_ino;
    id.uid = st.st_uid;
    id.gid = st.st_gid;
    id.mode = st.st_mode & 07777;
    id.links = st.st_nlink;
    id.acl = xattrOf(path, "system.posix_acl_access");
    id.note = xattrOf(path, "user.zorvek.note");
    return id;
}

// Who saves: the test's own user, or "nobody" (with the "staff" group as a member) in a child.
enum class Saver { Self, NobodyInStaff };

struct IdentityCase
{
    const char *name;
    // Makes the file (and whatever it needs) in the folder; returns the name to save, or a reason
    // to skip in `skip`.
    std::function<QString(const QString &dir, std::string &skip)> arrange;
    Saver saver;
    bool needsRoot;
    bool inPlace; // the save must keep the inode
};

QString makeFile(const QString &dir, const QString &name, mode_t mode)
{
    const QString path = dir + QLatin1Char('/') + name;
    writeRaw(path, "old text\r\n");
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

const IdentityCase IdentityCases[] = {
    {"plain", [](const QString &d, std::string &) { return makeFile(d, "plain.txt", 0640); }, Saver::Self, false, false},
    {"two_hard_links",
     [](const QString &d, std::string &) {
         const QString p = makeFile(d, "linked.txt", 0644);
         ::link(QFile::encodeName(p).constData(), QFile::encodeName(d + "/second.txt").constData());
         return p;
     },
     Saver::Self, false, true},
    {"another_owner",
     [](const QString &d, std::string &) {
         const QString p = makeFile(d, "theirs.txt", 0640);
         EXPECT_EQ(::chown(QFile::encodeName(p).constData(), Nobody, NoGroup), 0);
         return p;
     },
     Saver::Self, true, false},
    {"shared_group_saved_by_a_member",
     [](const QString &d, std::string &) {
         const QString p = makeFile(d, "shared.txt", 0664);
         EXPECT_EQ(::chown(QFile::encodeName(p).constData(), 0, Staff), 0);
         return p;
     },
     Saver::NobodyInStaff, true, true},
    {"an_acl",
     [](const QString &d, std::string &skip) {
         const QString p = makeFile(d, "acl.txt", 0640);
         const QByteArray acl = aclGivingUserReadWrite(Nobody);
         if (::setxattr(QFile::encodeName(p).constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
             skip = std::string("the file system takes no ACL: ") + strerror(errno);
         return p;
     },
     Saver::Self, false, false},
    {"an_extended_attribute",
     [](const QString &d, std::string &skip) {
         const QString p = makeFile(d, "noted.txt", 0644);
         if (::setxattr(QFile::encodeName(p).constData(), "user.zorvek.note", "kept", 4, 0) != 0)
             skip = std::string("the file system takes no user attribute: ") + strerror(errno);
         return p;
     },
     Saver::Self, false, false},
    {"folder_without_write_permission",
     [](const QString &d, std::string &) {
         const QString sub = d + "/locked";
         QDir().mkdir(sub);
         const QString p = makeFile(sub, "inside.txt", 0666);
         ::chmod(QFile::encodeName(sub).constData(), 0555);
         return p;
     },
     // The super-user writes any folder: the case needs a user the folder refuses.
     Saver::NobodyInStaff, true, true},
    {"name_of_255_bytes",
     [](const QString &d, std::string &) { return makeFile(d, QString(251, QLatin1Char('n')) + ".txt", 0644); },
     Saver::Self, false, true},
    {"symbolic_link",
     [](const QString &d, std::string &) {
         const QString p = makeFile(d, "real.txt", 0600);
         QFile::link(p, d + "/alias.txt");
         return d + "/alias.txt";
     },
     Saver::Self, false, false},
};

class SavedFile : public ::testing::TestWithParam<IdentityCase>
{
protected:
    // A copy that fits nowhere beside the file goes to the program's data folder: the test's own.
    QTemporaryDir FHome;
    ScopedEnv FHomeEnv{"ZORVEK_HOME", QFile::encodeName(FHome.path())};
};

// Saves in a child process as "nobody" with "staff" as a supplementary group; the message or "".
std::optional<QString> saveAsNobody(const QString &path, const QByteArray &text)
{
    return RunWithFileSizeLimit(RLIM_INFINITY, [&] {
        const gid_t groups[] = {Staff};
        if (::setgroups(1, groups) != 0 || ::setgid(NoGroup) != 0 || ::setuid(Nobody) != 0)
            return QStringLiteral("cannot become nobody");
        QString error;
        return WriteFileSafely(path, text, &error) ? QString() : error;
    });
}

TEST_P(SavedFile, KeepsItsIdentity)
{
    const IdentityCase &c = GetParam();
    const bool root = ::geteuid() == 0;
    if (c.needsRoot && !root)
        GTEST_SKIP() << c.name << " needs root to arrange (chown) or to save as another user";
    QTemporaryDir dir;
    // "nobody" must reach the files.
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    std::string skip;
    const QString path = c.arrange(dir.path(), skip);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    const QString real = QFileInfo(path).canonicalFilePath();
    const Identity before = identityOf(real);
    const QStringList listing = entries(QFileInfo(real).absolutePath());
    const QByteArray text = "new text, longer than the old one\r\n";

    if (c.saver == Saver::NobodyInStaff) {
        const auto message = saveAsNobody(path, text);
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(*message, QString());
    } else {
        TSafeFileWriter w(path);
        ASSERT_TRUE(w.Open()) << w.ErrorString().toStdString();
        EXPECT_EQ(w.WritesInPlace(), c.inPlace);
        ASSERT_TRUE(w.Write(text));
        ASSERT_TRUE(w.Commit()) << w.ErrorString().toStdString();
    }

    const Identity after = identityOf(real);
    EXPECT_EQ(readAll(path), text);
    if (c.inPlace) {
        EXPECT_EQ(after.inode, before.inode);
    }
    EXPECT_EQ(after.uid, before.uid);
    EXPECT_EQ(after.gid, before.gid);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.links, before.links);
    EXPECT_EQ(after.acl, before.acl);
    EXPECT_EQ(after.note, before.note);
    EXPECT_EQ(entries(QFileInfo(real).absolutePath()), listing); // no temporary or copy left
    if (std::string(c.name) == "two_hard_links") {
        EXPECT_EQ(readAll(dir.filePath("second.txt")), text);
    }
    if (std::string(c.name) == "symbolic_link") {
        EXPECT_TRUE(QFileInfo(path).isSymLink());
    }
    ::chmod(QFile::encodeName(QFileInfo(real).absolutePath()).constData(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Files, SavedFile, ::testing::ValuesIn(IdentityCases),
                         [](const ::testing::TestParamInfo<IdentityCase> &info) { return std::string(info.param.name); });

TEST(SafeWrite, InPlaceSaveKeepsTheBackupAsACopyAndTheLinkSeesTheNewText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.txt");
    writeRaw(path, "old\r\n");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("alias.txt")).constData()), 0);
    TSafeFileWriter w(path);
    w.SetBackupName(dir.filePath("doc.BAK"));
    ASSERT_TRUE(w.Open());
    EXPECT_TRUE(w.WritesInPlace());
    ASSERT_TRUE(w.Write("new\r\n"));
    ASSERT_TRUE(w.Commit()) << w.ErrorString().toStdString();
    EXPECT_EQ(readAll(path), "new\r\n");
    EXPECT_EQ(readAll(dir.filePath("alias.txt")), "new\r\n");
    EXPECT_EQ(readAll(dir.filePath("doc.BAK")), "old\r\n");
    EXPECT_EQ(entries(dir.path()), (QStringList{"alias.txt", "doc.BAK", "doc.txt"}));
}

} // namespace

namespace {

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

} // namespace

// Replacing a large file lets go of the old one after the rename, on a thread of its own: the new
// text is in place at once, and no descriptor of an old file stays open.
TEST(SafeWrite, ReplacingLargeFilesLeavesNoOldFileOpen)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("large.txt"));
    const int before = openDescriptors();
    for (char fill : {'a', 'b', 'c'}) {
        const QByteArray text(qsizetype(9) << 20, fill);
        QString error;
        ASSERT_TRUE(WriteFileSafely(name, text, &error)) << error.toStdString();
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.size(), text.size());
        EXPECT_EQ(f.read(4), QByteArray(4, fill));
    }
    const QDeadlineTimer deadline(10000);
    while (openDescriptors() > before && !deadline.hasExpired())
        QThread::msleep(5);
    EXPECT_EQ(openDescriptors(), before);
}
