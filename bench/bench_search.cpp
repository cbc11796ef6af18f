// The multi-file search beside `grep -rl` and ripgrep (`rg -l`, its default threads), all three
// asked the same question on the same tree: they skip the binary files and must name the same
// files (a run whose hit lists differ fails).
//
// Trees: "Generated", 20,000 files of English-like prose (about 500 MB) whose filler holds the
// words the queries are made of (harbor and master beside harbormaster, years beside dates), with
// every 25th file binary; "Real", a copy of what the machine has under /usr/share and /usr/include
// (tens of thousands of small files of every kind in deep folders, a few large ones, binaries),
// made once into the build folder (bench-trees/) so that all three tools see one file list: regular
// files only (no links, hidden names or special files), long lines broken after 200 characters and
// files with a zero byte only past their first 255 bytes left out (where the three tools' rules on
// binary files and long lines differ). "Plain" is an older generated tree of twenty words.
//
// Per query each iteration times the search, grep and rg one after the other; the counters give
// each one's time and the search's as a share of grep's and rg's (median over the iterations).
// Goal: to_rg at most 1.0 with the default workers. BM_SearchWorkers gives the same for 1, 2, 4, 8
// and 16 workers (rg with as many threads): more workers must never be slower than fewer.
// BM_SearchResultsWindow10000Hits times a search of 10,000 files that all hold the word through
// the results window of a running main window, to the end of the search (goal: 2 s), then the
// writing and reading of "last search results.ser".
// Without rg on the machine the rg columns are left out and the label says so.
#include "bench/mainwinrun.h"
#include "tools/powfinder.h"
#include "tools/resultsfile.h"
#include "tools/search/bgsearch.h"
#include "tools/search/folderwalk.h"
#include "tools/search/searchengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr int Files = 20000;
constexpr int FilesPerFolder = 250;
constexpr qint64 TreeBytes = 500LL * 1000 * 1000;

// Writes Files files in folders of FilesPerFolder; every 25th is binary (a NUL in its first bytes
// and after each line). line(rng, text) appends one line.
template <typename Line>
QString writeTree(QTemporaryDir &dir, unsigned seed, Line line)
{
    std::mt19937 rng(seed);
    const qint64 perFile = TreeBytes / Files;
    QByteArray text;
    for (int i = 0; i < Files; ++i) {
        const QString folder = dir.filePath(QString("d%1/s%2").arg(i / (FilesPerFolder * 8)).arg(i / FilesPerFolder));
        if (i % FilesPerFolder == 0)
            QDir().mkpath(folder);
        text.clear();
        const bool binary = i % 25 == 7;
        if (binary)
            text += QByteArray("\x7f" "ELF\0\0\0", 7);
        const qint64 size = perFile / 2 + qint64(rng() % perFile);
        while (text.size() < size) {
            line(rng, text);
            if (binary)
                text += '\0';
        }
        QFile f(folder + QString("/f%1.txt").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    return dir.path();
}

// Twenty words; the rare words and the numbers appear in few files.
const QString &plainTree()
{
    static const char *const words[] = {"alpha", "river", "stone", "maple", "cloud", "ember", "north",
                                        "quill", "tiger", "velvet", "harbor", "linen", "copper", "meadow",
                                        "signal", "orchard", "lantern", "pepper", "saddle", "thistle"};
    static QTemporaryDir dir;
    static const QString root = writeTree(dir, 1234, [](std::mt19937 &rng, QByteArray &text) {
        // Lines of 40 to 120 characters.
        const int count = 6 + int(rng() % 14);
        for (int w = 0; w < count; ++w) {
            const unsigned r = rng() % 100000;
            if (r < 3)
                text += "zephyrine";
            else if (r < 6)
                text += "quixotic";
            else if (r < 9)
                text += QByteArray::number(1900 + int(rng() % 200)) + "-" + QByteArray::number(10 + rng() % 90);
            else
                text += words[rng() % std::size(words)];
            text += w + 1 < count ? ' ' : '\n';
        }
    });
    return root;
}

// English-like prose: common words by a Zipf law, holding the pieces of the words searched for,
// capitals and punctuation, years and dates.
const QString &realisticTree()
{
    static const char *const words[] = {
        "the", "of", "and", "to", "a", "in", "is", "it", "that", "was", "for", "on", "are", "with",
        "as", "his", "they", "be", "at", "one", "have", "this", "from", "or", "had", "by", "word",
        "but", "what", "some", "we", "can", "out", "other", "were", "all", "there", "when", "up",
        "use", "your", "how", "said", "an", "each", "she", "which", "do", "their", "time", "if",
        "will", "way", "about", "many", "then", "them", "write", "would", "like", "so", "these",
        "her", "long", "make", "thing", "see", "him", "two", "has", "look", "more", "day", "could",
        "go", "come", "did", "number", "sound", "no", "most", "people", "my", "over", "know",
        "water", "than", "call", "first", "who", "may", "down", "side", "been", "now", "find",
        "harbor", "master", "arbor", "mast", "copper", "plate", "saddle", "bag", "thistly", "this",
        "tile", "whistle", "castle", "thirst", "listen", "ship", "sail", "quay", "pier", "dock",
        "station", "platform", "stable", "horse", "rider", "bridle", "leather", "metal", "brass",
        "engraving", "printer", "press", "paper", "ink", "garden", "flower", "weed", "field",
        "meadow", "hedge", "river", "bridge", "road", "town", "market", "square", "church",
        "school", "office", "letter", "report", "year", "month", "season", "winter", "summer",
        "spring", "autumn", "morning", "evening", "night", "quiet", "quick", "jazz", "puzzle",
        "zone", "size", "frozen", "lazy", "maze", "breeze", "fizz", "zeal", "quiz", "exact",
        "next", "box", "tax", "fix", "jump", "joke", "major", "object", "subject", "journey"};
    static const std::vector<double> cumulative = [] {
        std::vector<double> c;
        double sum = 0;
        for (size_t i = 0; i < std::size(words); ++i)
            c.push_back(sum += 1.0 / double(i + 1));
        return c;
    }();
    static QTemporaryDir dir;
    static const QString root = writeTree(dir, 4321, [](std::mt19937 &rng, QByteArray &text) {
        std::uniform_real_distribution<double> any(0, cumulative.back());
        const int count = 6 + int(rng() % 14);
        for (int w = 0; w < count; ++w) {
            const unsigned r = rng() % 1000000;
            QByteArray word;
            if (r < 3)
                word = "harbormaster";
            else if (r < 15)
                word = "copperplate";
            else if (r < 27)
                word = "saddlebag";
            else if (r < 777)
                word = "thistle";
            else if (r < 1000)
                word = QByteArray::number(1900 + int(rng() % 200)) + "-" + QByteArray::number(1 + rng() % 12).rightJustified(2, '0');
            else if (r < 11000)
                word = QByteArray::number(1800 + int(rng() % 300));
            else
                word = words[std::lower_bound(cumulative.begin(), cumulative.end(), any(rng)) - cumulative.begin()];
            if (w == 0 && !word.isEmpty())
                word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
            text += word;
            if (w + 1 == count)
                text += ".\n";
            else
                text += rng() % 12 == 0 ? ", " : " ";
        }
    });
    return root;
}

// ---- the real-shaped tree ------------------------------------------------------------------------

// True when a name can be listed by every tool alike: not hidden, no control characters.
bool plainName(const QByteArray &name)
{
    if (name.isEmpty() || name[0] == '.')
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == '\\')
            return false;
    return true;
}

// The bytes of a source file as the copy holds them, or nothing when it is left out.
bool copyBytes(const QByteArray &in, QByteArray &out)
{
    const qsizetype nul = in.indexOf('\0');
    if (nul >= 0) {
        // Binary for all three when the zero byte comes first thing; a match before it would be
        // found by one tool and not by another.
        if (nul >= 255 || nul > 6)
            return false;
        out = in;
        return true;
    }
    out.clear();
    out.reserve(in.size() + in.size() / 200);
    int column = 0;
    for (char c : in) {
        if (c == '\n' || c == '\r') {
            column = 0;
        } else if (++column > 200) {
            out += '\n';
            column = 1;
        }
        out += c;
    }
    return true;
}

void copyTree(const QByteArray &from, const QByteArray &to)
{
    QDir().mkpath(QFile::decodeName(to));
    DIR *dir = ::opendir(from.constData());
    if (!dir)
        return;
    std::vector<QByteArray> names;
    while (const dirent *e = ::readdir(dir))
        if (plainName(e->d_name))
            names.emplace_back(e->d_name);
    ::closedir(dir);
    for (const QByteArray &name : names) {
        struct stat st;
        const QByteArray source = from + '/' + name, target = to + '/' + name;
        if (::lstat(source.constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            copyTree(source, target);
        } else if (S_ISREG(st.st_mode)) {
            QFile in(QFile::decodeName(source));
            if (!in.open(QIODevice::ReadOnly))
                continue;
            QByteArray bytes;
            if (!copyBytes(in.readAll(), bytes))
                continue;
            QFile out(QFile::decodeName(target));
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        }
    }
}

const QString &realTree()
{
    static const QString root = [] {
        const QString base = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../bench-trees/real");
        const QString done = base + "/.complete";
        if (!QFileInfo::exists(done)) {
            QDir(base).removeRecursively();
            for (const char *from : {"/usr/share", "/usr/include"})
                copyTree(from, QFile::encodeName(base) + from);
            QFile marker(done);
            marker.open(QIODevice::WriteOnly);
        }
        return QDir::cleanPath(base);
    }();
    return root;
}

// ---- the queries ------------------------------------------------------------------------------

struct Query
{
    const char *Name;
    const QString &(*Tree)();
    const char *Text;   // the search text; with And, terms joined by "|"
    bool And;
    bool MatchCase;
    const char *Grep;   // the same question for grep, %1 the tree
    const char *Rg;     // and for rg, %1 the tree, %2 its thread option
};

// rg as grep is asked: no configuration, no ignore files, bytes compared as bytes (case folded
// for A-Z only, as grep in the C locale).
#define RG "rg --no-config --no-ignore --no-unicode --encoding none %2 "
const Query Queries[] = {
    {"Generated_RareWord", realisticTree, "harbormaster", false, true, "grep -rlI harbormaster '%1'",
     RG "-l harbormaster '%1'"},
    {"Generated_WholeWord", realisticTree, "\\bmaster\\b", false, true, "grep -rlIw master '%1'",
     RG "-lw master '%1'"},
    {"Generated_IgnoreCase", realisticTree, "HarborMaster", false, false, "grep -rlIi HarborMaster '%1'",
     RG "-li HarborMaster '%1'"},
    {"Generated_Expression", realisticTree, "19[0-9][0-9]-1[0-9]", false, true,
     "grep -rlIE '19[0-9][0-9]-1[0-9]' '%1'", RG "-l '19[0-9][0-9]-1[0-9]' '%1'"},
    {"Generated_AndOfTwoWords", realisticTree, "copperplate|saddlebag", true, true,
     "grep -rlIZ copperplate '%1' | xargs -0 -r grep -lI saddlebag",
     RG "-l0 copperplate '%1' | xargs -0 -r " RG "-l saddlebag"},
    {"Generated_CommonWord", realisticTree, "thistle", false, true, "grep -rlI thistle '%1'", RG "-l thistle '%1'"},
    {"Plain_RareWord", plainTree, "zephyrine", false, true, "grep -rlI zephyrine '%1'", RG "-l zephyrine '%1'"},
    {"Real_RareWord", realTree, "strlcpy", false, true, "grep -rlI strlcpy '%1'", RG "-l strlcpy '%1'"},
    {"Real_WholeWord", realTree, "\\bvolatile\\b", false, true, "grep -rlIw volatile '%1'", RG "-lw volatile '%1'"},
    {"Real_IgnoreCase", realTree, "Copyright", false, false, "grep -rlIi Copyright '%1'", RG "-li Copyright '%1'"},
    {"Real_IgnoreCaseRare", realTree, "Strlcpy", false, false, "grep -rlIi Strlcpy '%1'", RG "-li Strlcpy '%1'"},
    {"Real_Expression", realTree, "[0-9]+\\.[0-9]+\\.[0-9]+-[a-z]", false, true,
     "grep -rlIE '[0-9]+\\.[0-9]+\\.[0-9]+-[a-z]' '%1'", RG "-l '[0-9]+\\.[0-9]+\\.[0-9]+-[a-z]' '%1'"},
    {"Real_AndOfTwoWords", realTree, "malloc|pthread", true, true,
     "grep -rlIZ malloc '%1' | xargs -0 -r grep -lI pthread",
     RG "-l0 malloc '%1' | xargs -0 -r " RG "-l pthread"},
    {"Real_CommonWord", realTree, "the", false, true, "grep -rlI the '%1'", RG "-l the '%1'"},
};
#undef RG

QSet<QString> engineHits(const Query &q, int workers = 0)
{
    TSearchRequest r;
    r.SearchText = q.Text;
    r.And = q.And;
    r.Terms = r.SearchText.split('|');
    r.MatchCase = q.MatchCase;
    r.SkipBinaries = true;
    r.Subfolders = true;
    r.Folders = {q.Tree()};
    r.Masks = {"*"};
    TSearchEngine engine(r);
    if (workers > 0)
        engine.SetWorkers(workers);
    QSet<QString> hits;
    engine.OnHit = [&](const TSearchHit &hit) { hits.insert(hit.Path); };
    engine.Run();
    return hits;
}

QSet<QString> shellHits(const QString &script)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    p.setProcessEnvironment(env);
    p.start("/bin/sh", {"-c", script});
    p.waitForFinished(-1);
    QSet<QString> hits;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            hits.insert(QFile::decodeName(line));
    return hits;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// One query: the search with `workers` (0: its default), grep, and rg with as many threads.
void runBeside(benchmark::State &state, const Query &q, int workers)
{
    const bool haveGrep = !QStandardPaths::findExecutable("grep").isEmpty();
    const bool haveRg = !QStandardPaths::findExecutable("rg").isEmpty();
    const QString root = q.Tree();
    const QString threads = workers > 0 ? QString("-j%1").arg(workers) : QString();
    const QString grep = QString(q.Grep).arg(root), rg = QString(q.Rg).arg(root, threads);
    // One untimed round so that every tool starts from the same warm file cache.
    engineHits(q, workers);
    if (haveGrep && workers == 0)
        shellHits(grep);
    if (haveRg)
        shellHits(rg);

    std::vector<double> searchMs, grepMs, rgMs, toGrep, toRg;
    QSet<QString> hits;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        hits = engineHits(q, workers);
        const double search = msSince(clock);
        searchMs.push_back(search);
        state.SetIterationTime(search / 1000.0);
        if (haveGrep && workers == 0) {
            clock.restart();
            const QSet<QString> grepped = shellHits(grep);
            grepMs.push_back(msSince(clock));
            toGrep.push_back(search / grepMs.back());
            if (grepped != hits) {
                state.SkipWithError(QString("the search and grep found different files (%1 and %2)")
                                        .arg(hits.size()).arg(grepped.size()).toStdString().c_str());
                return;
            }
        }
        if (haveRg) {
            clock.restart();
            const QSet<QString> found = shellHits(rg);
            rgMs.push_back(msSince(clock));
            toRg.push_back(search / rgMs.back());
            if (found != hits) {
                state.SkipWithError(QString("the search and rg found different files (%1 and %2)")
                                        .arg(hits.size()).arg(found.size()).toStdString().c_str());
                return;
            }
        }
    }
    state.counters["files"] = double(hits.size());
    state.counters["search_ms"] = median(searchMs);
    QString label = q.Text;
    if (!q.MatchCase)
        label += " (ignore case)";
    if (q.And)
        label += " (AND)";
    if (haveGrep && workers == 0) {
        state.counters["grep_ms"] = median(grepMs);
        state.counters["to_grep"] = median(toGrep);
    } else if (!haveGrep) {
        label += " (grep not found: no grep comparison)";
    }
    if (haveRg) {
        state.counters["rg_ms"] = median(rgMs);
        state.counters["to_rg"] = median(toRg);
    } else {
        label += " (rg not found: no ripgrep comparison; install the package ripgrep)";
    }
    state.SetLabel(label.toStdString().c_str());
}

void BM_SearchBesideGrepAndRg(benchmark::State &state)
{
    runBeside(state, Queries[state.range(0)], 0);
}

// The same query with 1, 2, 4, 8 and 16 workers, rg with as many threads.
void BM_SearchWorkers(benchmark::State &state)
{
    runBeside(state, Queries[state.range(0)], int(state.range(1)));
}

int queryIndex(const char *name)
{
    for (size_t i = 0; i < std::size(Queries); ++i)
        if (std::strcmp(Queries[i].Name, name) == 0)
            return int(i);
    return 0;
}

// ---- the folder walk alone ----------------------------------------------------------------------

// The walk of a search without testing a file: the part of the search that one thread does. Beside
// it rg listing the same tree (`rg --files`, default threads).
void BM_SearchFolderWalk(benchmark::State &state)
{
    const QString root = state.range(0) == 0 ? realisticTree() : realTree();
    const bool haveRg = !QStandardPaths::findExecutable("rg").isEmpty();
    const QString rg = QString("rg --no-config --no-ignore --files '%1'").arg(root);
    std::vector<double> walkMs, rgMs;
    qint64 files = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TFolderWalk walk;
        walk.Subfolders = true;
        files = 0;
        walk.OnFile = [&](const QString &) { ++files; };
        walk.Walk(root, "*");
        walkMs.push_back(msSince(clock));
        state.SetIterationTime(walkMs.back() / 1000.0);
        if (haveRg) {
            clock.restart();
            shellHits(rg);
            rgMs.push_back(msSince(clock));
        }
    }
    state.counters["files"] = double(files);
    state.counters["walk_ms"] = median(walkMs);
    if (haveRg)
        state.counters["rg_files_ms"] = median(rgMs);
}

// ---- many hits through the results window -------------------------------------------------------

constexpr int ManyHits = 10000;

const QString &manyHitsTree()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        for (int i = 0; i < ManyHits; ++i) {
            const QString folder = dir.filePath(QString("f%1").arg(i / 250));
            if (i % 250 == 0)
                QDir().mkpath(folder);
            QFile f(folder + QString("/hit%1.txt").arg(i, 5, 10, QChar('0')));
            f.open(QIODevice::WriteOnly);
            f.write("A line before.\nThe needle is here.\nA line after.\n");
        }
        return QDir::cleanPath(dir.path());
    }();
    return root;
}

// A foreground search in a running main window, as the search dialog starts it, to its end step:
// every hit listed in the results window. Then the list written to "last search results.ser" as at
// exit, and read back as at the next start.
void BM_SearchResultsWindow10000Hits(benchmark::State &state)
{
    bench::EnsureApplication();
    const QString root = manyHitsTree();
    const bool haveGrep = !QStandardPaths::findExecutable("grep").isEmpty();
    const bool haveRg = !QStandardPaths::findExecutable("rg").isEmpty();
    const QString grep = QString("grep -rlI needle '%1'").arg(root);
    const QString rg = QString("rg --no-config --no-ignore --no-unicode --encoding none -l needle '%1'").arg(root);
    shellHits(grep);
    std::vector<double> searchMs, saveMs, loadMs, grepMs, rgMs, toGoal;
    int rows = 0;
    for (auto _ : state) {
        bench::MainWindowRun run;
        TFinderResults *results = FinderResults;
        if (!results || !SearchResults) {
            state.SkipWithError("the main window made no results window");
            return;
        }
        TSearchRequest r;
        r.SearchText = "needle";
        r.DontWarn = true;
        r.SkipBinaries = true;
        r.Subfolders = true;
        r.FolderText = root;
        r.MaskText = "*.txt";
        r.Folders = {root};
        r.Masks = {"*.txt"};
        static std::atomic<bool> stop;
        stop = false;
        QElapsedTimer clock;
        clock.start();
        PFSearching = true;
        SearchResults->BeginSearch();
        SearchResults->ShowResults();
        BGSearch = TBGSearch::Create(r, stop);
        while (BGSearch)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        const double search = msSince(clock);
        searchMs.push_back(search);
        toGoal.push_back(search / 2000.0);
        state.SetIterationTime(search / 1000.0);
        rows = results->RowCount();
        if (rows != ManyHits) {
            state.SkipWithError(QString("the results window lists %1 files, not %2").arg(rows).arg(ManyHits).toStdString().c_str());
            return;
        }
        clock.restart();
        results->SaveLastResults();
        saveMs.push_back(msSince(clock));
        clock.restart();
        results->LoadList(QString::fromLatin1(LastResultsName));
        loadMs.push_back(msSince(clock));
        if (results->RowCount() != ManyHits) {
            state.SkipWithError("the last search results did not read back");
            return;
        }
        PFSearching = false;
        if (haveGrep) {
            clock.restart();
            shellHits(grep);
            grepMs.push_back(msSince(clock));
        }
        if (haveRg) {
            clock.restart();
            shellHits(rg);
            rgMs.push_back(msSince(clock));
        }
    }
    state.counters["rows"] = rows;
    state.counters["search_ms"] = median(searchMs);
    state.counters["to_goal"] = median(toGoal);
    state.counters["save_ms"] = median(saveMs);
    state.counters["load_ms"] = median(loadMs);
    if (haveGrep)
        state.counters["grep_ms"] = median(grepMs);
    if (haveRg)
        state.counters["rg_ms"] = median(rgMs);
    state.SetLabel("10,000 hits through the results window; goal: search_ms at most 2000 (to_goal 1.0)");
}

const bool Registered = [] {
    for (size_t i = 0; i < std::size(Queries); ++i)
        benchmark::RegisterBenchmark((std::string("BM_SearchBesideGrepAndRg/") + Queries[i].Name).c_str(),
                                     &BM_SearchBesideGrepAndRg)
            ->Arg(int(i))
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    for (const char *name : {"Generated_RareWord", "Real_RareWord", "Real_IgnoreCase"}) {
        auto *b = benchmark::RegisterBenchmark((std::string("BM_SearchWorkers/") + name).c_str(), &BM_SearchWorkers);
        for (int workers : {1, 2, 4, 8, 16})
            b->Args({queryIndex(name), workers});
        b->ArgNames({"query", "workers"})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
    }
    benchmark::RegisterBenchmark("BM_SearchFolderWalk/Generated", &BM_SearchFolderWalk)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    benchmark::RegisterBenchmark("BM_SearchFolderWalk/Real", &BM_SearchFolderWalk)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    benchmark::RegisterBenchmark("BM_SearchResultsWindow10000Hits", &BM_SearchResultsWindow10000Hits)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    return true;
}();

} // namespace
