// The search engine on small temporary trees: which files are hits (plain, AND, OR, binary runs,
// the tested part of a line, the kinds), what is walked (masks, hidden entries, subfolders, link
// loops, FIFOs), and the stop and pause requests.
#include "tools/search/folderwalk.h"
#include "tools/search/searchengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class SearchEngineTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString p = Dir.filePath(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }

    TSearchRequest request(const QString &text, bool andMode = false, bool orMode = false) const
    {
        TSearchRequest r;
        r.SearchText = text;
        r.And = andMode;
        r.Or = orMode;
        r.SkipBinaries = false;
        r.Folders = {Dir.path()};
        r.Masks = {"*"};
        r.Subfolders = true;
        r.Terms = text.split('|', Qt::SkipEmptyParts);
        return r;
    }

    // Names of the hits, relative to the tree.
    QStringList run(TSearchEngine &engine)
    {
        QStringList names;
        engine.OnHit = [&](const TSearchHit &hit) { names << QDir(Dir.path()).relativeFilePath(hit.Path); };
        engine.Run();
        return names;
    }

    QStringList run(const TSearchRequest &r)
    {
        TSearchEngine engine(r);
        return run(engine);
    }

    bool isHit(const QByteArray &content, const TSearchRequest &r)
    {
        const QString p = write("one/file.dat", content);
        TSearchEngine engine(r);
        TSearchHit hit;
        const bool found = engine.SearchFile(p, hit);
        QFile::remove(p);
        return found;
    }
};

// ---- which files are hits ----------------------------------------------------------------------

struct HitCase
{
    const char *Name;
    QByteArray Content;
    const char *Text;
    bool And, Or, SkipBinaries;
    bool Expected;
};

class SearchEngineHits : public SearchEngineTest, public ::testing::WithParamInterface<HitCase> {};

QByteArray nulAt(int offset, const QByteArray &tail)
{
    QByteArray b(offset, 'x');
    b += '\0';
    return b + "\r\n" + tail;
}

QByteArray lineWithWordAt(int column)
{
    QByteArray line(column - 1, '.');
    line += "target";
    line += QByteArray(300 - line.size(), '.');
    return line + "\n";
}

// Filler lines up to offset, then a line holding the word at column.
QByteArray wordAtOffset(int offset, int column)
{
    QByteArray b;
    while (b.size() + 100 < offset - column + 1)
        b += QByteArray(99, '.') + "\n";
    b += QByteArray(offset - column + 1 - b.size() - 1, '.') + "\n";
    b += QByteArray(column - 1, '-') + "target" + QByteArray(300, '-') + "\n";
    return b;
}

QByteArray manyLateThenEarly()
{
    QByteArray b;
    for (int i = 0; i < 20; ++i)
        b += lineWithWordAt(280);
    return b + "target\n";
}

const HitCase hitCases[] = {
    {"PlainWord", "one\ntwo needle\nthree\n", "needle", false, false, false, true},
    {"PlainMissing", "one\ntwo\n", "needle", false, false, false, false},
    {"PlainTextIsOneExpression", "xx cat yy\n", "cat|dog", false, false, false, true},
    {"AndNeedsEveryTerm", "only alpha here\n", "alpha|beta", true, false, false, false},
    {"AndOnDifferentLines", "alpha\nmiddle\nbeta\n", "alpha|beta", true, false, false, true},
    {"OrNeedsOneTerm", "only alpha here\n", "alpha|beta", false, true, false, true},
    {"OrNoTermMatches", "gamma\n", "alpha|beta", false, true, false, false},
    {"BlankToken", "big dog\n", "big</sp>dog", false, false, false, true},
    {"TabToken", "big\tdog\n", "big</tb>dog", false, false, false, true},
    {"MatchAtColumn250", lineWithWordAt(250), "target", false, false, false, true},
    {"MatchAtColumn280NotTested", lineWithWordAt(280), "target", false, false, false, false},
    {"WordAcrossColumn255", lineWithWordAt(252), "target", false, false, false, false},
    {"MacLinesEndAtCR", QByteArray(400, 'a') + "\rtarget\r", "target", false, false, false, true},
    {"DosLineAfterLongLine", QByteArray(400, 'a') + "\r\ntarget\r\n", "target", false, false, false, true},
    {"LastLineWithoutEnd", "a\nb\ntarget", "target", false, false, false, true},
    {"WordAcrossBufferEnd", wordAtOffset(32768 - 3, 10), "target", false, false, false, true},
    {"ExpressionAcrossBufferEnd", wordAtOffset(32768 - 3, 10), "tar.et", false, false, false, true},
    {"LateWordAcrossBufferEnd", wordAtOffset(32768 - 3, 280), "target", false, false, false, false},
    {"ManyLateCandidatesThenHit", manyLateThenEarly(), "target", false, false, false, true},
    {"ManyLateCandidatesExpression", manyLateThenEarly(), "t[a]rget", false, false, false, true},
    {"ExpressionAcrossLineEnds", "xa\rby\nxa\r\nby\n", "a.b", false, false, false, false},
    {"AndTermsOnLaterLines", QByteArray(40000, 'x') + "\nbeta\n" + QByteArray(40000, 'y') + "\nalpha\n", "alpha|beta", true, false, false, true},
    {"AnchorsPerLine", "xx\nstart here\n", "^start", false, false, false, true},
    {"AnchorAfterMidLineText", "xx target\nyy\ntarget at start\n", "^target", false, false, false, true},
    {"AnchorOnlyMidLine", "xx target\nyy target\n", "^target", false, false, false, false},
    {"AnchoredLineAfterMacLines", "a target\rtarget\r", "^target$", false, false, false, true},
    {"WordBoundaryOnLaterLine", "targets\nuntargeted\na target here\n", "\\btarget\\b", false, false, false, true},
    {"WordBoundaryNever", "targets\nuntargeted\n", "\\btarget\\b", false, false, false, false},
    {"AnchorAfterLateCandidates", manyLateThenEarly(), "^target", false, false, false, true},
    {"AndOfAnchoredTerms", "x alpha\nbeta x\nalpha\n", "^alpha|beta", true, false, false, true},
    {"NulAt254IsBinarySkipped", nulAt(254, "needle"), "needle", false, false, true, false},
    {"NulAt300IsText", nulAt(300, "needle\n"), "needle", false, false, true, true},
    {"NulAt254SearchedAsBinary", nulAt(254, "needle\n"), "needle", false, false, false, true},
    {"BinaryRunOfFive", QByteArray("\0\0abcde\0\0", 9), "abcde", false, false, false, true},
    {"BinaryRunOfFourNotTested", QByteArray("\0\0abcd\0\0", 8), "abcd", false, false, false, false},
    {"BinaryRunOpenAtEndDropped", QByteArray("\0\0abcdef", 8), "abcdef", false, false, false, false},
    {"BinaryAndAcrossRuns", QByteArray("\0alpha1\0beta22\0", 15), "alpha|beta", true, false, false, true},
};

TEST_P(SearchEngineHits, FileIsHit)
{
    const HitCase &c = GetParam();
    TSearchRequest r = request(QString::fromLatin1(c.Text), c.And, c.Or);
    r.SkipBinaries = c.SkipBinaries;
    EXPECT_EQ(isHit(c.Content, r), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchEngineHits, ::testing::ValuesIn(hitCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// An AND search starts every file afresh: terms found in the files before count for nothing. One
// engine tests the files one after another, as each of a search's workers does.
TEST_F(SearchEngineTest, AndTermsCountPerFile)
{
    const QString alpha = write("alpha.txt", "only alpha here\r\n");
    const QString beta = write("beta.txt", "only beta here\r\n");
    const QString both = write("both.txt", "alpha\r\nbeta\r\n");
    const QString binaryAlpha = write("alpha.bin", QByteArray("\0alpha1\0", 8));
    const QString binaryBeta = write("beta.bin", QByteArray("\0beta22\0", 8));
    struct
    {
        QString First, Second;
        bool SecondIsHit;
    } const cases[] = {
        {alpha, beta, false},   {beta, alpha, false},         {both, alpha, false}, {alpha, both, true},
        {binaryAlpha, binaryBeta, false}, {alpha, binaryBeta, false}, {binaryAlpha, beta, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((QFileInfo(c.First).fileName() + " then " + QFileInfo(c.Second).fileName()).toStdString());
        TSearchEngine engine(request("alpha|beta", true));
        TSearchHit hit;
        engine.SearchFile(c.First, hit);
        EXPECT_EQ(engine.SearchFile(c.Second, hit), c.SecondIsHit);
    }
    // A whole search over the files: only the one that holds both.
    QFile::remove(binaryAlpha);
    QFile::remove(binaryBeta);
    for (int i = 0; i < 6; ++i) {
        write(QStringLiteral("more/a%1.txt").arg(i), "alpha\n");
        write(QStringLiteral("more/b%1.txt").arg(i), "beta\n");
    }
    EXPECT_EQ(run(request("alpha|beta", true)), QStringList({"both.txt"}));
}

// A word that spans the end of a binary block is not found; whole inside the next block it is.
TEST_F(SearchEngineTest, BinaryBlocksCutRuns)
{
    const int block = TSearchEngine::BinaryBlock;
    QByteArray across(block - 3, '\0');
    across += "needle";
    across += QByteArray(10, '\0');
    EXPECT_FALSE(isHit(across, request("needle")));
    QByteArray inside(block + 2, '\0');
    inside += "needle";
    inside += QByteArray(10, '\0');
    EXPECT_TRUE(isHit(inside, request("needle")));
}

// A small tree searched as a user does, with masks, binaries skipped and the letters' case ignored:
// only the files that hold the word are hits, whatever files the workers read beside them.
TEST_F(SearchEngineTest, OnlyFilesHoldingTheWordAreHits)
{
    write("a.txt", "alpha and beta\r\n");
    write("b.txt", "only alpha here\n");
    write("c.log", "beta gamma\r\n");
    write("d.md", "ALPHA gamma\r\n");
    write("e.txt", "nothing to see\r\n");
    write("bin.txt", QByteArray("alpha\0beta binary\0", 19));
    write("sub/f.txt", "beta then Alpha\r\n");
    TSearchRequest r = request("alpha");
    r.Masks = {"*.txt", "*.md"};
    r.SkipBinaries = true;
    for (bool subfolders : {false, true}) {
        SCOPED_TRACE(subfolders);
        r.Subfolders = subfolders;
        QStringList hits = run(r);
        hits.sort();
        QStringList expected{"a.txt", "b.txt", "d.md"};
        if (subfolders)
            expected << "sub/f.txt";
        EXPECT_EQ(hits, expected);
    }
}

// The kind of each hit follows the first bytes: the line-end table.
TEST_F(SearchEngineTest, KindsOfHits)
{
    write("dos.txt", "w\r\nx\n");
    write("unix.txt", "w\nx\n");
    write("mac.txt", "w\rx\r");
    write("none.txt", "w");
    write("bin.txt", QByteArray("wwwww\0", 6));
    write("late.txt", QByteArray(300, 'w') + "\n" + QByteArray("\0\r", 2));
    TSearchEngine engine(request("w"));
    QMap<QString, TFileKind> kinds;
    engine.OnHit = [&](const TSearchHit &hit) { kinds[QFileInfo(hit.Path).fileName()] = hit.Kind; };
    engine.Run();
    const QMap<QString, TFileKind> expected{{"dos.txt", TFileKind::Dos},   {"unix.txt", TFileKind::Unix},
                                            {"mac.txt", TFileKind::Mac},   {"none.txt", TFileKind::Dos},
                                            {"bin.txt", TFileKind::Binary}, {"late.txt", TFileKind::Unix}};
    EXPECT_EQ(kinds, expected);
}

TEST_F(SearchEngineTest, HitRowFields)
{
    const QString p = write("sub/a.txt", "needle\n");
    TSearchEngine engine(request("needle"));
    TSearchHit hit;
    ASSERT_TRUE(engine.SearchFile(p, hit));
    EXPECT_EQ(hit.Size, 7);
    EXPECT_EQ(hit.Name(), "a.txt");
    EXPECT_EQ(hit.Folder(), QDir::toNativeSeparators(Dir.filePath("sub")));
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d (AM|PM)$").match(hit.Written).hasMatch())
        << hit.Written.toStdString();
    EXPECT_EQ(hit.Written, SearchTimeText(QFileInfo(p).lastModified()));
    EXPECT_EQ(hit.Created, SearchTimeText(QFileInfo(p).birthTime()));
    // Times around noon and midnight, on the twelve-hour clock; a time met before comes back as
    // its own text, whatever came between.
    for (const int hour : {0, 11, 12, 0, 23, 11, 12}) {
        const QDateTime when(QDate(2003, 4, 5), QTime(hour, 6, 7));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
        f.close();
        ASSERT_TRUE(engine.SearchFile(p, hit));
        EXPECT_EQ(hit.Written, SearchTimeText(when)) << hour;
    }
    EXPECT_EQ(SearchTimeText(QDateTime()), "(unknown)");
    EXPECT_EQ(SearchTimeText(QDateTime(QDate(1975, 1, 1), QTime(1, 0))), "(unknown)");
    EXPECT_EQ(SearchTimeText(QDateTime(QDate(2001, 2, 3), QTime(13, 4, 5))), "02/03/2001 01:04:05 PM");
}

// A hit's name and folder are the parts of its path as QFileInfo names them.
TEST(SearchHitParts, NameAndFolderAsTheFileInfoGivesThem)
{
    for (const char *path : {"/a/b/c.txt", "/c.txt", "/a//c.txt", "/a/./c.txt", "c.txt", "//c.txt", "/a/b/../c",
                             "/with blank/and.dots.txt", "/a/b/"}) {
        TSearchHit hit;
        hit.Path = QDir::toNativeSeparators(QString::fromLatin1(path));
        const QFileInfo info(QString::fromLatin1(path));
        EXPECT_EQ(hit.Name(), info.fileName()) << path;
        EXPECT_EQ(hit.Folder(), QDir::toNativeSeparators(info.path())) << path;
    }
}

// Files of very different sizes, tested at once by several workers, are reported as one thread
// testing them in the walk's order would: each file's status, then its hit.
TEST_F(SearchEngineTest, WorkersReportInWalkOrder)
{
    QByteArray big;
    while (big.size() < 3 * TSearchEngine::TextBuffer * 20)
        big += "filler line without the word\n";
    for (int i = 0; i < 40; ++i) {
        const QString name = QString("d%1/f%2.txt").arg(i % 3).arg(i, 2, 10, QChar('0'));
        if (i % 7 == 0)
            write(name, big + "needle\n"); // slow to test, a hit at the end
        else if (i % 3 == 0)
            write(name, "needle\n");
        else
            write(name, "nothing\n");
    }
    write("bin.dat", QByteArray("\0\0needle\0", 10));
    auto events = [&](int workers) {
        TSearchEngine engine(request("needle"));
        engine.SetWorkers(workers);
        QStringList seen;
        engine.OnStatus = [&](const QString &status) { seen << status; };
        engine.OnHit = [&](const TSearchHit &hit) { seen << "hit " + hit.Path; };
        engine.Run();
        return seen;
    };
    const QStringList one = events(1);
    ASSERT_EQ(one.filter("hit ").size(), 19);
    EXPECT_EQ(events(8), one);
}

// More files than the workers hold at once: the slots are used over again, and the hits, their
// rows and the error log stay those of one thread testing the files in order.
TEST_F(SearchEngineTest, ManyFilesReportInWalkOrder)
{
    constexpr int Count = 5000;
    for (int i = 0; i < Count; ++i)
        write(QString("d%1/f%2.txt").arg(i / 1000).arg(i, 4, 10, QChar('0')), i % 7 == 0 ? "a needle\n" : "hay\n");
    const QString unreadable = write("d3/locked.txt", "needle");
    ASSERT_EQ(::chmod(unreadable.toLocal8Bit().constData(), 0), 0);
    const bool rootReads = ::access(unreadable.toLocal8Bit().constData(), R_OK) == 0;
    auto events = [&](int workers, QStringList &errors) {
        TSearchEngine engine(request("needle"));
        engine.SetWorkers(workers);
        QStringList seen;
        engine.OnStatus = [&](const QString &status) { seen << status; };
        engine.OnHit = [&](const TSearchHit &hit) {
            seen << QString("hit %1 %2 %3 %4 %5").arg(hit.Path).arg(hit.Size).arg(int(hit.Kind)).arg(hit.Created, hit.Written);
        };
        engine.Run();
        errors = engine.Errors();
        return seen;
    };
    QStringList errorsOne, errorsMany;
    const QStringList one = events(1, errorsOne);
    ASSERT_EQ(one.size(), Count + 1 + (Count + 6) / 7 + (rootReads ? 1 : 0));
    EXPECT_EQ(events(8, errorsMany), one);
    EXPECT_EQ(errorsMany, errorsOne);
    EXPECT_EQ(errorsOne.size(), rootReads ? 0 : 1);

    // A hit found by the walk has the row that the test of that one file gives.
    TSearchEngine engine(request("needle"));
    TSearchHit alone;
    ASSERT_TRUE(engine.SearchFile(Dir.filePath("d0/f0007.txt"), alone));
    const QString row = QString("hit %1 %2 %3 %4 %5").arg(alone.Path).arg(alone.Size).arg(int(alone.Kind)).arg(alone.Created, alone.Written);
    EXPECT_TRUE(one.contains(row)) << row.toStdString();
}

// ---- what is walked ----------------------------------------------------------------------------

TEST_F(SearchEngineTest, EmptyTextListsFilesByMask)
{
    write("a.txt", "x");
    write("b.pas", "x");
    write("sub/c.txt", "x");
    write("bin.txt", QByteArray("\0", 1));
    write(".hidden.txt", "x");
    write(".hid/d.txt", "x");
    TSearchRequest r = request("");
    r.Masks = {"*.txt"};
    EXPECT_EQ(run(r), QStringList({"a.txt", "bin.txt", "sub/c.txt"}));
    r.SkipBinaries = true;
    EXPECT_EQ(run(r), QStringList({"a.txt", "sub/c.txt"}));
    r.Subfolders = false;
    EXPECT_EQ(run(r), QStringList({"a.txt"}));
    r.And = true;
    EXPECT_EQ(run(r), QStringList());
    r.And = false;
    r.Or = true;
    EXPECT_EQ(run(r), QStringList());
}

TEST_F(SearchEngineTest, FoldersThenMasksInOrder)
{
    write("one/a.pas", "x");
    write("one/b.txt", "x");
    write("two/c.txt", "x");
    TSearchRequest r = request("");
    r.Folders = {Dir.filePath("two"), Dir.filePath("one")};
    r.Masks = {"*.txt", "*.pas"};
    EXPECT_EQ(run(r), QStringList({"two/c.txt", "one/b.txt", "one/a.pas"}));
}

TEST(FileMask, Matching)
{
    struct
    {
        const char *Name, *Mask;
        bool Expected;
    } cases[] = {
        {"a.txt", "*.txt", true},    {"a.TXT", "*.txt", false}, {"README", "*.*", true},
        {"a.b.c", "*.*", true},      {"abc", "a?c", true},      {"abcd", "a?c", false},
        {"notes", "notes.*", true},  {"notes.txt", "notes.*", true}, {"other", "notes.*", false},
        // Brackets and backslashes are the name's own characters, not patterns or escapes.
        {"report[1].txt", "report[1].txt", true}, {"report1.txt", "report[1].txt", false},
        {"report[1]", "report[1].*", true},       {"a\\b.txt", "a\\b.txt", true},
        {"ab.txt", "a\\b.txt", false},           {"x]y", "x]y", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MatchFileMask(c.Name, c.Mask), c.Expected) << c.Name << " " << c.Mask;
}

TEST_F(SearchEngineTest, LinkLoopEnds)
{
    write("a/file.txt", "needle");
    ASSERT_EQ(::symlink(Dir.filePath("a").toLocal8Bit().constData(), Dir.filePath("a/loop").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink("../a", Dir.filePath("a/up").toLocal8Bit().constData()), 0);
    EXPECT_EQ(run(request("needle")), QStringList({"a/file.txt"}));
}

// Links to files are followed like the files; a link to nothing is left out without an error.
TEST_F(SearchEngineTest, LinksToFilesFollowedDanglingOnesLeftOut)
{
    write("a.txt", "needle");
    write("sub/b.txt", "needle");
    ASSERT_EQ(::symlink("sub/b.txt", Dir.filePath("link.txt").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink("nowhere.txt", Dir.filePath("dangling.txt").toLocal8Bit().constData()), 0);
    TSearchEngine engine(request("needle"));
    EXPECT_EQ(run(engine), QStringList({"a.txt", "link.txt", "sub/b.txt"}));
    EXPECT_TRUE(engine.Errors().isEmpty());
}

TEST_F(SearchEngineTest, FifoIsNeverOpened)
{
    write("a.txt", "needle");
    ASSERT_EQ(::mkfifo(Dir.filePath("pipe.txt").toLocal8Bit().constData(), 0600), 0);
    TSearchEngine engine(request("needle"));
    EXPECT_EQ(run(engine), QStringList({"a.txt"}));
    EXPECT_TRUE(engine.Errors().isEmpty());
}

// A file that cannot be opened is logged once, whatever the number of terms, and never with
// "don't warn".
TEST_F(SearchEngineTest, UnreadableFileLoggedOnce)
{
    const QString missing = Dir.filePath("gone.txt");
    TSearchRequest r = request("alpha|beta|gamma", false, true);
    TSearchEngine engine(r);
    TSearchHit hit;
    EXPECT_FALSE(engine.SearchFile(missing, hit));
    EXPECT_EQ(engine.Errors(), QStringList({"Could not access file:  " + QDir::toNativeSeparators(missing)}));
    r.DontWarn = true;
    TSearchEngine quiet(r);
    EXPECT_FALSE(quiet.SearchFile(missing, hit));
    EXPECT_TRUE(quiet.Errors().isEmpty());
}

// ---- stop and pause ----------------------------------------------------------------------------

TEST_F(SearchEngineTest, StopKeepsHitsFound)
{
    for (int i = 0; i < 20; ++i)
        write(QString("f%1.txt").arg(i, 2, 10, QChar('0')), "needle");
    TSearchEngine engine(request("needle"));
    QStringList hits;
    engine.OnHit = [&](const TSearchHit &hit) {
        hits << hit.Path;
        if (hits.size() == 3)
            engine.Stop();
    };
    engine.Run();
    EXPECT_EQ(hits.size(), 3);
}

// A stop request inside one large binary file is seen at the next block.
TEST_F(SearchEngineTest, StopSeenInsideBinaryFile)
{
    const QString p = write("big.bin", QByteArray(TSearchEngine::BinaryBlock * 40, '\0') + QByteArray("\0needle\0", 8));
    TSearchEngine engine(request("needle"));
    std::atomic<bool> stop{true};
    engine.UseStopFlag(stop);
    TSearchHit hit;
    EXPECT_FALSE(engine.SearchFile(p, hit));
    stop = false;
    EXPECT_TRUE(engine.SearchFile(p, hit));
}

// Where the read of the file at path has come in this process (the offset of the descriptor open
// on it), or -1 while none is open.
qint64 readPosition(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() != target)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : info.readAll().split('\n'))
            if (line.startsWith("pos:"))
                return line.mid(4).trimmed().toLongLong();
    }
    return -1;
}

// A stop request while the search reads one line that does not end (a text file's head, then a
// hole that reads as zeros for longer than any test runs) is seen at the next buffer, as at a
// binary file's next block, not once the line ends.
TEST_F(SearchEngineTest, StopSeenInsideOneEndlessLineOfText)
{
    QByteArray head;
    while (head.size() < 2 * TSearchEngine::HeadSize)
        head += "nothing to see here\r\n";
    const QString p = write("endless.txt", head);
    QFile file(p);
    bool endless = false;
    for (int bits = 62; bits >= 40 && !endless; bits -= 2) // as much as the file system takes
        endless = file.resize(qint64(1) << bits);
    ASSERT_TRUE(endless) << file.errorString().toStdString();

    TSearchEngine engine(request("needle"));
    std::atomic<bool> returned{false};
    std::thread reader([&] {
        TSearchHit hit;
        EXPECT_FALSE(engine.SearchFile(p, hit));
        returned = true;
    });
    // Into the line's second buffer: past the line's start and its poll (a deadline, not a pace).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (readPosition(p) < head.size() + 2 * TSearchEngine::TextBuffer && !returned
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(returned) << "the read ended before the stop";
    engine.Stop();
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!returned && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const qint64 at = readPosition(p);
    EXPECT_TRUE(returned) << "still reading the line at byte " << at << " after the stop";
    // The line ends here whatever happened, so that the reader can be joined.
    file.resize(head.size());
    reader.join();
}

TEST_F(SearchEngineTest, PauseWaitsUntilResumedOrStopped)
{
    for (int i = 0; i < 5; ++i)
        write(QString("f%1.txt").arg(i), "needle");
    for (const bool resume : {true, false}) {
        TSearchEngine engine(request("needle"));
        std::atomic<int> hits{0};
        engine.OnHit = [&](const TSearchHit &) {
            if (++hits == 1)
                engine.Pause();
        };
        // Before it waits, the searching thread says so (a caller holding hits back hands them
        // over then), once per pause, after the hits reported before the pause.
        std::atomic<int> waits{0}, hitsAtWait{-1};
        std::thread::id waitedOn;
        engine.OnWaiting = [&] {
            ++waits;
            hitsAtWait = hits.load();
            waitedOn = std::this_thread::get_id();
        };
        std::thread worker([&] { engine.Run(); });
        // Until the searching thread waits (a deadline for a broken pause, not a pace).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (waits == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(hits, 1);
        EXPECT_TRUE(engine.Paused());
        if (resume)
            engine.Resume();
        else
            engine.Stop();
        const std::thread::id searching = worker.get_id();
        worker.join();
        EXPECT_EQ(hits, resume ? 5 : 1);
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(hitsAtWait, 1);
        EXPECT_EQ(waitedOn, searching);
    }
}

} // namespace
