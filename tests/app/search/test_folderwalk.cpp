// The folder walk with folders listed ahead on helper threads: on a tree of many folders at many
// depths (names that sort differently by bytes than by letters, hidden entries, links to folders
// and link loops, FIFOs, dangling links) it reports the files a plain one-thread walk reports, in
// the same order, with any number of helpers, and stops where it is asked to.
#include "tools/search/folderwalk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The walk as one thread does it, folder by folder as it enters them: the order to compare with.
void referenceWalk(const std::string &folder, std::vector<std::pair<dev_t, ino_t>> &path, bool subfolders,
                   QStringList &out)
{
    struct stat self;
    if (::stat(folder.c_str(), &self) != 0)
        return;
    if (std::find(path.begin(), path.end(), std::make_pair(self.st_dev, self.st_ino)) != path.end())
        return;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> files, folders;
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        struct stat st;
        if (::stat((folder + e->d_name).c_str(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode))
            files.emplace_back(e->d_name);
        else if (S_ISDIR(st.st_mode))
            folders.emplace_back(e->d_name);
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const std::string &f : files)
        out << QFile::decodeName(QByteArray::fromStdString(folder + f));
    if (!subfolders)
        return;
    path.emplace_back(self.st_dev, self.st_ino);
    for (const std::string &f : folders)
        referenceWalk(folder + f + "/", path, subfolders, out);
    path.pop_back();
}

class FolderWalkTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;

    std::string root() const { return QFile::encodeName(Dir.path()).toStdString() + "/"; }

    void file(const std::string &path)
    {
        QFile f(QFile::decodeName(QByteArray::fromStdString(path)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    // Folders down to five deep, up to six subfolders and four files each, with names whose byte
    // order differs from their letter order, and the entries the walk must leave out or guard
    // against: hidden files and folders, FIFOs, dangling links, links to folders elsewhere and
    // links to the folder itself or back up (loops).
    void makeTree()
    {
        static const char *const names[] = {"a", "B", "a-b", "a.b", "a_b", "Z9", "z10", "\xc3\xa9t\xc3\xa9", "m m", "0"};
        std::mt19937 rng(52);
        std::vector<std::pair<std::string, int>> todo{{root(), 0}};
        int folders = 0;
        while (!todo.empty()) {
            const auto [folder, depth] = todo.back();
            todo.pop_back();
            ++folders;
            for (unsigned i = 0, n = rng() % 5; i < n; ++i)
                file(folder + names[rng() % std::size(names)] + ".txt");
            if (rng() % 9 == 0)
                file(folder + ".hidden.txt");
            if (rng() % 13 == 0)
                ::mkfifo((folder + "pipe.txt").c_str(), 0600);
            if (rng() % 11 == 0)
                ::symlink("nowhere", (folder + "dangling.txt").c_str());
            if (depth > 0 && rng() % 7 == 0)
                ::symlink("..", (folder + "up").c_str()); // a loop
            if (rng() % 17 == 0)
                ::symlink(".", (folder + "self").c_str()); // a loop
            if (depth > 1 && rng() % 30 == 0)
                ::symlink((root() + "a").c_str(), (folder + "elsewhere").c_str());
            if (depth >= 5)
                continue;
            for (unsigned i = 0, n = depth == 0 ? 6 : rng() % 7; i < n; ++i) {
                const std::string sub = folder + names[(i * 3 + rng() % 3) % std::size(names)] + "/";
                if (::mkdir(sub.c_str(), 0700) == 0)
                    todo.emplace_back(sub, depth + 1);
            }
            if (rng() % 15 == 0 && ::mkdir((folder + ".hid").c_str(), 0700) == 0)
                file(folder + ".hid/inside.txt");
        }
        ASSERT_GT(folders, 300) << "the tree is meant to have many folders";
    }

    QStringList reference(bool subfolders = true) const
    {
        std::vector<std::pair<dev_t, ino_t>> path;
        QStringList out;
        referenceWalk(root(), path, subfolders, out);
        return out;
    }
};

TEST_F(FolderWalkTest, ReadAheadKeepsTheOrderOfOneThread)
{
    makeTree();
    const QStringList expected = reference();
    ASSERT_FALSE(expected.isEmpty());
    for (const int listers : {0, 1, 2, 3, 8}) {
        for (int round = 0; round < 3; ++round) {
            TFolderWalk walk;
            walk.Subfolders = true;
            walk.Listers = listers;
            QStringList seen;
            walk.OnFile = [&](const QString &path) { seen << path; };
            walk.Walk(Dir.path(), "*");
            ASSERT_EQ(seen, expected) << listers << " listers, round " << round;
            // Handed over a folder at a time: the same files in the same order, no folder
            // without files, each path as the system spells it.
            TFolderWalk byFolder;
            byFolder.Subfolders = true;
            byFolder.Listers = listers;
            QStringList batched;
            bool emptyListing = false;
            byFolder.OnFiles = [&](std::shared_ptr<const TFolderLister::TListing> files) {
                emptyListing = emptyListing || files->FileCount() == 0;
                for (size_t i = 0; i < files->FileCount(); ++i) {
                    batched << files->FileName(i);
                    EXPECT_EQ(QByteArray(files->FilePath(i)), QFile::encodeName(batched.last()));
                }
            };
            byFolder.Walk(Dir.path(), "*");
            EXPECT_FALSE(emptyListing);
            ASSERT_EQ(batched, expected) << listers << " listers, round " << round << ", by folder";
        }
    }
    // Without subfolders the root's files alone.
    TFolderWalk flat;
    QStringList seen;
    flat.OnFile = [&](const QString &path) { seen << path; };
    flat.Walk(Dir.path(), "*");
    EXPECT_EQ(seen, reference(false));
}

// Threads with nothing else to do list folders ahead of the walk while it runs (as the search's
// idle workers do): the walk still reports every file once, in the order of one thread, whether
// it runs to its end or is stopped, and no one lists for it once it has returned.
TEST_F(FolderWalkTest, HelpersFromOutsideKeepTheOrder)
{
    makeTree();
    const QStringList expected = reference();
    for (const int listers : {1, 3}) {
        for (const int stopAfter : {-1, 40}) {
            TFolderWalk walk;
            walk.Subfolders = true;
            walk.Listers = listers;
            QStringList seen;
            walk.OnFiles = [&](std::shared_ptr<const TFolderLister::TListing> files) {
                for (size_t i = 0; i < files->FileCount(); ++i)
                    seen << files->FileName(i);
            };
            if (stopAfter >= 0)
                walk.Stopped = [&] { return seen.size() >= stopAfter; };
            std::atomic<bool> done{false};
            std::atomic<int> helped{0};
            std::vector<std::thread> helpers;
            for (int t = 0; t < 4; ++t)
                helpers.emplace_back([&] {
                    while (!done.load())
                        if (walk.HelpAhead())
                            ++helped;
                });
            walk.Walk(Dir.path(), "*");
            EXPECT_FALSE(walk.HelpAhead());
            done = true;
            for (std::thread &t : helpers)
                t.join();
            if (stopAfter < 0) {
                EXPECT_EQ(seen, expected) << listers << " listers, helped " << helped.load();
            } else {
                // Stopped before a folder: what came is where a one-thread walk begins.
                ASSERT_GE(seen.size(), stopAfter);
                EXPECT_EQ(seen, expected.mid(0, seen.size())) << listers << " listers";
                EXPECT_LT(seen.size(), expected.size());
            }
        }
    }
}

// A stop request before a file or a subfolder ends the walk there: the files before it are
// those a one-thread walk reports first, and nothing comes after.
TEST_F(FolderWalkTest, StopEndsTheWalkWhereAsked)
{
    makeTree();
    const QStringList expected = reference();
    struct
    {
        int Listers;
        int StopAfter; // files reported before the stop
    } cases[] = {{3, 0}, {3, 1}, {3, 17}, {1, 150}, {8, 151}, {2, int(expected.size()) - 1}};
    for (const auto &c : cases) {
        TFolderWalk walk;
        walk.Subfolders = true;
        walk.Listers = c.Listers;
        QStringList seen;
        bool calledAfterStop = false;
        walk.OnFile = [&](const QString &path) {
            calledAfterStop = calledAfterStop || seen.size() >= c.StopAfter;
            seen << path;
        };
        walk.Stopped = [&] { return seen.size() >= c.StopAfter; };
        walk.Walk(Dir.path(), "*");
        EXPECT_FALSE(calledAfterStop) << c.Listers << " listers, stop after " << c.StopAfter;
        EXPECT_EQ(seen, expected.mid(0, c.StopAfter)) << c.Listers << " listers, stop after " << c.StopAfter;
    }
}

// A folder removed after the walk began: the files outside it all come in their order; of its own
// files those listed before it went may come, in their places, and nothing else.
TEST_F(FolderWalkTest, FolderRemovedDuringTheWalk)
{
    makeTree();
    const QStringList before = reference();
    // The root's last folder: the walk enters it last, after the removal.
    const QStringList subs = QDir(Dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_FALSE(subs.isEmpty());
    QString last = subs.first();
    for (const QString &s : subs)
        if (QFile::encodeName(s) > QFile::encodeName(last))
            last = s;
    const QString gone = Dir.filePath(last);
    auto outside = [&](const QStringList &paths) {
        QStringList kept;
        for (const QString &p : paths)
            if (!p.startsWith(gone + "/"))
                kept << p;
        return kept;
    };
    const QStringList after = outside(before);
    ASSERT_NE(after, before);
    for (const int listers : {0, 1, 3}) {
        QTemporaryDir away;
        const QString moved = away.filePath("moved");
        TFolderWalk walk;
        walk.Subfolders = true;
        walk.Listers = listers;
        QStringList seen;
        walk.OnFile = [&](const QString &path) {
            if (seen.isEmpty()) {
                EXPECT_TRUE(QDir().rename(gone, moved));
            }
            seen << path;
        };
        walk.Walk(Dir.path(), "*");
        EXPECT_EQ(outside(seen), after) << listers << " listers";
        // What came of the removed folder is in the order and places of the whole tree.
        qsizetype at = 0;
        for (const QString &p : std::as_const(seen)) {
            at = before.indexOf(p, at);
            ASSERT_GE(at, 0) << p.toStdString() << " out of order, " << listers << " listers";
            ++at;
        }
        ASSERT_TRUE(QDir().rename(moved, gone));
    }
}

} // namespace
