// A save written in place and ended on the way (the saving process killed at each step) leaves the
// old text in a copy named for what it is, which the next look finds and offers; leftovers that
// keep nothing the file lacks go without a question. Also: a failed sync is reported, and a file
// whose path is too long for a temporary name is saved in place.
#include "common/killedsave.h"
#include "platform/safewrite.h"
#include "platform/savecopy.h"
#include "filebytes.h"
#include "scopedenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

// ---- a sync that fails, for one file's descriptor ---------------------------------------------
// The test program's own fsync and fdatasync stand before the C library's (also for Qt's calls).
// They fail with EIO while FailSyncs is above zero for a descriptor whose file name FailSyncOf
// accepts; set only in a child process, so nothing else in the program ever sees a failure.

namespace savecopytest {
int FailSyncs = 0;
std::function<bool(const QString &)> FailSyncOf;

bool failThisSync(int fd)
{
    if (FailSyncs <= 0 || !FailSyncOf)
        return false;
    char name[PATH_MAX];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), name, sizeof name - 1);
    if (n <= 0 || !FailSyncOf(QFile::decodeName(QByteArray(name, n))))
        return false;
    --FailSyncs;
    errno = EIO;
    return true;
}
} // namespace

extern "C" int fsync(int fd)
{
    static auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return savecopytest::failThisSync(fd) ? -1 : real(fd);
}

extern "C" int fdatasync(int fd)
{
    static auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    return savecopytest::failThisSync(fd) ? -1 : real(fd);
}

namespace savecopytest {

// Every file below the folder, relative to it.
QStringList filesBelow(const QString &dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(dir).relativeFilePath(it.next());
    found.sort();
    return found;
}

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Texts of several write pieces, told apart at every byte.
QByteArray textOf(char fill, qsizetype size)
{
    QByteArray t(size, fill);
    for (qsizetype i = 0; i < size; i += 100)
        t[i] = '\n';
    return t;
}

// The old text's size is no multiple of a block or page, so that a put-back cut to whole blocks
// (or to the write pieces) shows.
const QByteArray OldText = textOf('o', 700 * 1024 + 1237);
const QByteArray NewText = textOf('n', 900 * 1024);

// A hard-linked file (so saved in place) in a folder of its own; the program's data folder and the
// temporary folder are the test's own too.
class InPlaceSave : public ::testing::Test
{
protected:
    QTemporaryDir FDir, FHome, FTemp;
    ScopedEnv FHomeEnv{"ZORVEK_HOME", QFile::encodeName(FHome.path())};
    ScopedEnv FTempEnv{"TMPDIR", QFile::encodeName(FTemp.path())};

    QStringList FKnown; // the test's own files

    QString makeFile(const QString &path)
    {
        writeRaw(path, OldText);
        FKnown << QDir(FDir.path()).relativeFilePath(path);
        return path;
    }
    QString makeLinked(const QString &name)
    {
        const QString path = makeFile(FDir.filePath(name));
        FKnown << QStringLiteral("alias");
        EXPECT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(FDir.filePath("alias")).constData()), 0);
        return path;
    }
    QStringList leftovers() const
    {
        QStringList all = filesBelow(FHome.path()) + filesBelow(FTemp.path());
        for (const QString &f : filesBelow(FDir.path()))
            if (!FKnown.contains(f))
                all << f;
        return all;
    }
};

// ---- the table: where the save ended × what the next look finds and does --------------------

enum class Answer { PutBack, KeepFile };

struct KillCase
{
    const char *name;
    std::optional<TInPlaceStep> step; // nullopt: the save ran to its end
    bool longName;                    // the copy does not fit beside the file
    // What the file holds when looked at again, and whether its old text is offered.
    enum Holds { Old, Mixed, New } holds;
    bool offered;
    Answer answer;
};

const KillCase KillCases[] = {
    {"while_copying", TInPlaceStep::CopyBegun, false, KillCase::Old, false, Answer::PutBack},
    {"copy_made", TInPlaceStep::CopyMade, false, KillCase::Old, false, Answer::PutBack},
    {"while_writing_put_back", TInPlaceStep::TextBegun, false, KillCase::Mixed, true, Answer::PutBack},
    {"while_writing_kept", TInPlaceStep::TextBegun, false, KillCase::Mixed, true, Answer::KeepFile},
    {"written_not_confirmed", TInPlaceStep::TextSynced, false, KillCase::New, true, Answer::PutBack},
    {"finished", std::nullopt, false, KillCase::New, false, Answer::PutBack},
    {"long_name_while_copying", TInPlaceStep::CopyBegun, true, KillCase::Old, false, Answer::PutBack},
    {"long_name_while_writing", TInPlaceStep::TextBegun, true, KillCase::Mixed, true, Answer::PutBack},
};

void PrintTo(const KillCase &c, std::ostream *os)
{
    *os << c.name;
}

class KilledSave : public InPlaceSave, public ::testing::WithParamInterface<KillCase>
{
};

TEST_P(KilledSave, NextLookOffersTheOldTextOnlyWhenTheFileLacksIt)
{
    const KillCase &c = GetParam();
    const QString name = c.longName ? QString(240, QLatin1Char('l')) + QStringLiteral(".txt") : QStringLiteral("doc.txt");
    const QString path = makeLinked(name);
    const ino_t inode = inodeOf(path);

    ASSERT_EQ(SaveKilledAt(c.step, path, NewText), c.step ? TSaveEnd::Killed : TSaveEnd::Finished);

    const QByteArray now = readAll(path);
    switch (c.holds) {
    case KillCase::Old: ASSERT_EQ(now, OldText); break;
    case KillCase::New: ASSERT_EQ(now, NewText); break;
    case KillCase::Mixed:
        // The new text's first piece over the old text: neither whole.
        ASSERT_EQ(now.size(), OldText.size());
        ASSERT_EQ(now.left(256 * 1024), NewText.left(256 * 1024));
        ASSERT_EQ(now.mid(256 * 1024), OldText.mid(256 * 1024));
        break;
    }

    const std::optional<TUnfinishedSave> found = FindUnfinishedSave(path);
    ASSERT_EQ(found.has_value(), c.offered);
    if (!found) {
        EXPECT_EQ(leftovers().join('|').toStdString(), "") << "a leftover keeps nothing the file lacks";
        EXPECT_EQ(readAll(path), now);
        return;
    }
    // It names the file and a copy beside it, or in the data folder.
    EXPECT_EQ(found->FileName, path);
    EXPECT_EQ(readAll(found->CopyName), OldText);
    if (c.longName) {
        EXPECT_EQ(QFileInfo(found->CopyName).absolutePath(), FHome.filePath("unfinished saves"));
        EXPECT_TRUE(found->CopyName.endsWith(QStringLiteral(" (old text of an unfinished save)")));
    } else {
        EXPECT_EQ(found->CopyName, path + QStringLiteral(" (old text of an unfinished save)"));
    }

    QString error;
    if (c.answer == Answer::PutBack) {
        ASSERT_TRUE(RestoreUnfinishedSave(*found, &error)) << error.toStdString();
        EXPECT_EQ(readAll(path), OldText);
        EXPECT_EQ(readAll(FDir.filePath("alias")), OldText);
        EXPECT_EQ(inodeOf(path), inode);
    } else {
        ASSERT_TRUE(DiscardUnfinishedSave(*found, &error)) << error.toStdString();
        EXPECT_EQ(readAll(path), now);
    }
    EXPECT_EQ(leftovers().join('|').toStdString(), "");
    EXPECT_FALSE(FindUnfinishedSave(path).has_value());
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledSave, ::testing::ValuesIn(KillCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A save that runs holds its copy: another look (another program opening the file meanwhile)
// offers nothing and leaves it.
TEST_F(InPlaceSave, ACopyHeldByARunningSaveIsNotOffered)
{
    const QString path = makeLinked("doc.txt");
    {
        TSaveCopy copy;
        QString why;
        ASSERT_TRUE(copy.Make(path, "another text", why)) << why.toStdString();
        EXPECT_FALSE(FindUnfinishedSave(path).has_value());
        EXPECT_EQ(readAll(copy.Name()), "another text");
    }
    // Released unfinished, it is offered.
    ASSERT_TRUE(FindUnfinishedSave(path).has_value());
}

// A copy the user has not dealt with yet is never overwritten by a later save: that save's copy
// goes elsewhere, and the first copy is still offered afterwards.
TEST_F(InPlaceSave, AnEarlierCopyOutlivesALaterSave)
{
    const QString path = makeLinked("doc.txt");
    ASSERT_EQ(SaveKilledAt(TInPlaceStep::TextBegun, path, NewText), TSaveEnd::Killed);
    const QByteArray mixed = readAll(path);
    ASSERT_EQ(SaveKilledAt(TInPlaceStep::TextBegun, path, textOf('t', 600 * 1024)), TSaveEnd::Killed);
    ASSERT_EQ(SaveKilledAt(std::nullopt, path, "fourth text"), TSaveEnd::Finished);
    const std::optional<TUnfinishedSave> first = FindUnfinishedSave(path);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(readAll(first->CopyName), OldText);
    ASSERT_TRUE(DiscardUnfinishedSave(*first));
    const std::optional<TUnfinishedSave> second = FindUnfinishedSave(path);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(readAll(second->CopyName), mixed);
    ASSERT_TRUE(DiscardUnfinishedSave(*second));
    EXPECT_FALSE(FindUnfinishedSave(path).has_value());
    EXPECT_EQ(readAll(path), "fourth text");
}

// ---- a sync that fails ------------------------------------------------------------------------

// Runs a save in a child whose syncs of the matching files fail `count` times; the message.
QString saveWithFailingSync(const QString &path, const QByteArray &text, int count,
                            std::function<bool(const QString &)> which)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        FailSyncs = count;
        FailSyncOf = std::move(which);
        QString error;
        const QByteArray out = (WriteFileSafely(path, text, &error) ? QStringLiteral("<saved>") : error).toUtf8();
        const bool sent = ::write(fds[1], out.constData(), size_t(out.size())) == out.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray got;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        got.append(buf, n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return QString::fromUtf8(got);
}

TEST_F(InPlaceSave, AFailedSyncIsReportedAndKeepsTheOldText)
{
    // Replaced atomically: the temporary file's sync fails, so it never takes the file's place.
    // (Qt makes the temporary file unnamed: any sync in the folder is its.)
    const QString alone = makeFile(FDir.filePath("alone.txt"));
    EXPECT_EQ(saveWithFailingSync(alone, NewText, 1, [&](const QString &f) { return f.startsWith(FDir.path() + '/'); }),
              QStringLiteral("Unable to write %1: Input/output error").arg(alone));
    EXPECT_EQ(readAll(alone), OldText);

    // In place: the file's sync fails, its old text goes back from the copy, which then goes.
    const QString linked = makeLinked("linked.txt");
    EXPECT_EQ(saveWithFailingSync(linked, NewText, 1, [&](const QString &f) { return f == linked; }),
              QStringLiteral("Unable to write %1: Input/output error").arg(linked));
    EXPECT_EQ(readAll(linked), OldText);
    EXPECT_EQ(leftovers().join('|').toStdString(), "");

    // Even the putting back fails: the message names the copy, which keeps the old text.
    const QString copy = linked + QStringLiteral(" (old text of an unfinished save)");
    EXPECT_EQ(saveWithFailingSync(linked, NewText, 2, [&](const QString &f) { return f == linked; }),
              QStringLiteral("Unable to write %1: Input/output error. The old text is kept in %2").arg(linked, copy));
    EXPECT_EQ(readAll(copy), OldText);
}

// ---- a path too long for a temporary name ----------------------------------------------------

// Folders below dir down to a file whose whole path is `length` bytes; the file's name.
QString pathOfLength(const QString &dir, qsizetype length)
{
    QString path = dir;
    while (length - path.size() - 1 > 250) {
        path += QLatin1Char('/') + QString(200, QLatin1Char('d'));
        if (!QDir().mkpath(path))
            return {};
    }
    return path + QLatin1Char('/') + QString(length - path.size() - 1, QLatin1Char('f'));
}

TEST_F(InPlaceSave, AFileWithTheLongestPathIsSavedInPlace)
{
    const QString path = pathOfLength(FDir.path(), 4089);
    ASSERT_EQ(QFile::encodeName(path).size(), 4089);
    makeFile(path);
    TSafeFileWriter w(path);
    ASSERT_TRUE(w.Open()) << w.ErrorString().toStdString();
    EXPECT_TRUE(w.WritesInPlace());
    ASSERT_TRUE(w.Write(NewText));
    ASSERT_TRUE(w.Commit()) << w.ErrorString().toStdString();
    EXPECT_EQ(readAll(path), NewText);
    EXPECT_EQ(leftovers().join('|').toStdString(), "");

    // Cut short, its copy is in the data folder and is found again.
    ASSERT_EQ(SaveKilledAt(TInPlaceStep::TextBegun, path, OldText), TSaveEnd::Killed);
    const std::optional<TUnfinishedSave> found = FindUnfinishedSave(path);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(QFileInfo(found->CopyName).absolutePath(), FHome.filePath("unfinished saves"));
    ASSERT_TRUE(RestoreUnfinishedSave(*found));
    EXPECT_EQ(readAll(path), NewText);
}

} // namespace
