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
// Per query each iteration times the search as the user waits for it (window_ms: in a running main
// window, the click on the dialog's Begin Search to the filled results window answering again),
// the engine alone in this process without windows (engine_ms, a kernel figure only), grep and rg as processes, one
// after the other; the counters give the medians and the window's time as a share of grep's and
// rg's (to_grep, to_rg; to_rg_worst the worst iteration). Goal: to_rg at most 1.0.
// BM_SearchDialogToFilledWindow does the same on one folder of 10,000 small files with 10 and with
// 10,000 hits and on one of 100,000 files all hit (goal: to_rg at most 0.8), then writes and reads
// "last search results.ser".
// BM_SearchWorkers times the engine alone with 1, 2, 4, 8 and 16 workers (rg with as many threads):
// more workers must never be slower than fewer. BM_SearchFolderWalk times the walk alone.
// The machine's other work shows in every column alike: the tools run side by side.
// Without rg on the machine the rg columns are left out and the label says so.
#include "bench/mainwinrun.h"
#include "bench/windowsearch.h"
#include "components/coollist1.h"
#include "tools/filefinddlg.h"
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
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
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

// The engine alone on this thread with `workers` (0: its default): a kernel figure.
QSet<QString> engineHits(const QString &text, bool matchAll, bool matchCase, const QString &folder,
                         const QString &mask, int workers = 0)
{
    TSearchRequest r;
    r.SearchText = text;
    r.And = matchAll;
    r.Terms = text.split('|');
    r.MatchCase = matchCase;
    r.SkipBinaries = true;
    r.Subfolders = true;
    r.Folders = {folder};
    r.Masks = {mask};
    TSearchEngine engine(r);
    if (workers > 0)
        engine.SetWorkers(workers);
    QSet<QString> hits;
    engine.OnHit = [&](const TSearchHit &hit) { hits.insert(hit.Path); };
    engine.Run();
    return hits;
}

QSet<QString> engineHits(const Query &q, int workers = 0)
{
    return engineHits(q.Text, q.And, q.MatchCase, q.Tree(), "*", workers);
}

using bench::haveTool;
using bench::msSince;
using bench::searchThroughWindow;
using bench::shellHits;
using bench::timedShell;
using bench::WindowSearch;

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Where the search and a peer named different files.
QString differ(const char *peer, const QSet<QString> &ours, const QSet<QString> &theirs)
{
    return QString("the search and %1 found different files (%2 and %3)").arg(peer).arg(ours.size()).arg(theirs.size());
}

// Runs a peer after the search that took `search` ms and found `found`: its time and the search's
// share of it are kept; false (the benchmark skipped) when the peer named other files.
bool runPeer(benchmark::State &state, const char *peer, const QString &script, const QSet<QString> &found,
             double search, std::vector<double> &peerMs, std::vector<double> &ratio)
{
    QSet<QString> theirs;
    peerMs.push_back(timedShell(script, theirs));
    ratio.push_back(search / peerMs.back());
    if (theirs == found)
        return true;
    state.SkipWithError(differ(peer, found, theirs).toStdString().c_str());
    return false;
}

// The iterations of one search in a running main window beside grep and rg (empty: not run).
class SideBySide
{
public:
    SideBySide(const WindowSearch &search, const QString &grep, const QString &rg)
        : Search(search), Grep(grep), Rg(rg)
    {
    }

    // One untimed round so that every tool starts from the same warm file cache, and the results
    // window has been shown once. False (the benchmark skipped) when the search failed.
    bool WarmUp(benchmark::State &state, bench::MainWindowRun &run)
    {
        QString error;
        if (searchThroughWindow(run, Search, Listed, error) < 0) {
            state.SkipWithError(error.toStdString().c_str());
            return false;
        }
        for (const QString &peer : {Grep, Rg})
            if (!peer.isEmpty())
                shellHits(peer);
        return true;
    }

    // One iteration: the search through the window, the engine alone (it must name the files the
    // window lists), then grep and rg (they too). False (the benchmark skipped) on a failure.
    bool Round(benchmark::State &state, bench::MainWindowRun &run)
    {
        QString error;
        const double window = searchThroughWindow(run, Search, Listed, error);
        if (window < 0) {
            state.SkipWithError(error.toStdString().c_str());
            return false;
        }
        WindowMs.push_back(window);
        state.SetIterationTime(window / 1000.0);
        QElapsedTimer clock;
        clock.start();
        const QSet<QString> alone = engineHits(Search.Text, Search.And, Search.MatchCase, Search.Folder, Search.Mask);
        EngineMs.push_back(msSince(clock));
        if (alone != Listed) {
            state.SkipWithError(differ("the engine alone", Listed, alone).toStdString().c_str());
            return false;
        }
        if (!Grep.isEmpty() && !runPeer(state, "grep", Grep, Listed, window, GrepMs, ToGrep))
            return false;
        return Rg.isEmpty() || runPeer(state, "rg", Rg, Listed, window, RgMs, ToRg);
    }

    // The counters of the iterations, and what the label says of them.
    QString Report(benchmark::State &state) const
    {
        state.counters["window_ms"] = median(WindowMs);
        state.counters["window_worst_ms"] = worst(WindowMs);
        state.counters["engine_ms"] = median(EngineMs);
        QString label = "window_ms: Begin Search to the filled, answering results window; engine_ms: kernel alone";
        if (!Grep.isEmpty()) {
            state.counters["grep_ms"] = median(GrepMs);
            state.counters["to_grep"] = median(ToGrep);
        } else {
            label += " (grep not found: no grep comparison)";
        }
        if (!Rg.isEmpty()) {
            state.counters["rg_ms"] = median(RgMs);
            state.counters["to_rg"] = median(ToRg);
            state.counters["to_rg_worst"] = worst(ToRg);
            label += QString("; goal: to_rg at most %1").arg(Goal, 0, 'f', 1);
        } else {
            label += " (rg not found: no ripgrep comparison; install the package ripgrep)";
        }
        return label;
    }

    const QSet<QString> &Files() const { return Listed; }

    double Goal = 1.0; // the to_rg the label names as the goal

private:
    WindowSearch Search;
    QString Grep, Rg;
    QSet<QString> Listed;
    std::vector<double> WindowMs, EngineMs, GrepMs, RgMs, ToGrep, ToRg;
};

// ---- the queries beside grep and rg -------------------------------------------------------------

// One query through the main window, beside grep and rg run as processes in the same iteration.
// to_rg and to_grep are the window's time over theirs; engine_ms is the engine alone in this
// process without windows (a kernel figure: not what the user waits for).
void BM_SearchBesideGrepAndRg(benchmark::State &state)
{
    const Query &q = Queries[state.range(0)];
    const QString root = q.Tree();
    SideBySide tools({q.Text, q.And, q.MatchCase, root}, haveTool("grep") ? QString(q.Grep).arg(root) : QString(),
                     haveTool("rg") ? QString(q.Rg).arg(root, QString()) : QString());
    bench::MainWindowRun run;
    if (!tools.WarmUp(state, run))
        return;
    for (auto _ : state)
        if (!tools.Round(state, run))
            return;
    state.counters["files"] = double(tools.Files().size());
    QString label = q.Text;
    if (!q.MatchCase)
        label += " (ignore case)";
    if (q.And)
        label += " (AND)";
    state.SetLabel((label + "; " + tools.Report(state)).toStdString());
}

// The engine alone with 1, 2, 4, 8 and 16 workers beside rg with as many threads: more workers
// must never be slower than fewer. A kernel figure (no window, no thread hand-over).
void BM_SearchWorkers(benchmark::State &state)
{
    const Query &q = Queries[state.range(0)];
    const int workers = int(state.range(1));
    const bool haveRg = haveTool("rg");
    const QString rg = QString(q.Rg).arg(q.Tree(), QString("-j%1").arg(workers));
    engineHits(q, workers);
    if (haveRg)
        shellHits(rg);
    std::vector<double> searchMs, rgMs, toRg;
    QSet<QString> hits;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        hits = engineHits(q, workers);
        searchMs.push_back(msSince(clock));
        state.SetIterationTime(searchMs.back() / 1000.0);
        if (haveRg && !runPeer(state, "rg", rg, hits, searchMs.back(), rgMs, toRg))
            return;
    }
    state.counters["files"] = double(hits.size());
    state.counters["engine_ms"] = median(searchMs);
    if (haveRg) {
        state.counters["rg_ms"] = median(rgMs);
        state.counters["engine_to_rg"] = median(toRg);
    }
    state.SetLabel(std::string(q.Text) + "; engine alone: a kernel figure, not the user's wait"
                   + (haveRg ? "" : " (rg not found: no ripgrep comparison)"));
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
// it rg listing the same tree (`rg --files`, default threads). A kernel figure.
void BM_SearchFolderWalk(benchmark::State &state)
{
    const QString root = state.range(0) == 0 ? realisticTree() : realTree();
    const bool haveRg = haveTool("rg");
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
    state.SetLabel("the walk alone: a kernel figure");
}

// ---- few and many hits through the results window -----------------------------------------------

using bench::FewHits;
using bench::HugeHits;
using bench::ManyHits;
using bench::manyHitsTree;

// A foreground search of a folder of 10,000 small files with 10 or with 10,000 hits, and of one of
// 100,000 files all hit, from the dialog's Begin Search to the filled, answering results window,
// beside `rg -l` as a process in the same iteration (goal: to_rg at most 0.8). With many hits the
// list is then written to "last search results.ser" as at exit, and read back as at the next start
// (save_ms, load_ms).
void BM_SearchDialogToFilledWindow(benchmark::State &state)
{
    const int expected = int(state.range(0));
    const QString root = manyHitsTree(expected);
    const char *word = expected == FewHits ? "lodestar" : "needle";
    SideBySide tools(
        {word, false, true, root, "*.txt"}, haveTool("grep") ? QString("grep -rlI %1 '%2'").arg(word, root) : QString(),
        haveTool("rg") ? QString("rg --no-config --no-ignore --no-unicode --encoding none -l %1 '%2'").arg(word, root)
                       : QString());
    tools.Goal = 0.8;
    bench::MainWindowRun run;
    if (!tools.WarmUp(state, run))
        return;
    std::vector<double> saveMs, loadMs;
    for (auto _ : state) {
        if (!tools.Round(state, run))
            return;
        if (tools.Files().size() != expected) {
            state.SkipWithError(QString("the results window lists %1 files, not %2")
                                    .arg(tools.Files().size())
                                    .arg(expected)
                                    .toStdString()
                                    .c_str());
            return;
        }
        if (expected != FewHits) {
            TFinderResults *results = FinderResults;
            QElapsedTimer clock;
            clock.start();
            results->SaveLastResults();
            saveMs.push_back(msSince(clock));
            clock.restart();
            results->LoadList(QString::fromLatin1(LastResultsName));
            loadMs.push_back(msSince(clock));
            if (results->RowCount() != expected) {
                state.SkipWithError("the last search results did not read back");
                return;
            }
        }
    }
    state.counters["rows"] = double(tools.Files().size());
    if (expected != FewHits) {
        state.counters["save_ms"] = median(saveMs);
        state.counters["load_ms"] = median(loadMs);
    }
    state.SetLabel((QString::number(expected) + " hits in " + QString::number(expected == HugeHits ? HugeHits : ManyHits)
                    + " files; " + tools.Report(state))
                       .toStdString());
}

const bool Registered = [] {
    benchmark::RegisterBenchmark("BM_SearchDialogToFilledWindow", &BM_SearchDialogToFilledWindow)
        ->Arg(FewHits)
        ->Arg(ManyHits)
        ->Arg(HugeHits)
        ->ArgName("hits")
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(9);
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
    return true;
}();

} // namespace
