// The multi-file search beside `grep -rl` and ripgrep (`rg -l`, its default threads) on generated
// trees of 20,000 files, about 500 MB of text each with some binary files among them. All three
// get the same tree (no hidden or special files, so every walk sees the same file list), skip the
// binary files and must name the same files: a run whose hit lists differ fails.
//
// Two trees: "Realistic", English-like prose whose filler holds the words the queries are made of
// (harbor and master beside harbormaster, years beside dates), and "Plain", an older tree of twenty
// words that never hold the rare word's letters. Per query each iteration times the search, grep
// and rg one after the other; the counters give each one's time and the search's time as a share
// of grep's and rg's (median over the iterations). Goal: no slower than either.
// Without rg on the machine the rg columns are left out and the label says so.
#include "tools/search/searchengine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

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

struct Query
{
    const char *Name;
    const QString &(*Tree)();
    const char *Text; // the search text; with And, terms joined by "|"
    bool And;
    const char *Grep; // the same question for grep, %1 the tree
    const char *Rg;   // and for rg
};

#define RG "rg --no-config --no-ignore "
const Query Queries[] = {
    {"Realistic_RareWord", realisticTree, "harbormaster", false, "grep -rlI harbormaster '%1'", RG "-l harbormaster '%1'"},
    {"Realistic_AndOfTwoWords", realisticTree, "copperplate|saddlebag", true,
     "grep -rlIZ copperplate '%1' | xargs -0 -r grep -lI saddlebag",
     RG "-l0 copperplate '%1' | xargs -0 -r " RG "-l saddlebag"},
    {"Realistic_Expression", realisticTree, "19[0-9][0-9]-1[0-9]", false, "grep -rlIE '19[0-9][0-9]-1[0-9]' '%1'",
     RG "-l '19[0-9][0-9]-1[0-9]' '%1'"},
    {"Realistic_CommonWord", realisticTree, "thistle", false, "grep -rlI thistle '%1'", RG "-l thistle '%1'"},
    {"Plain_RareWord", plainTree, "zephyrine", false, "grep -rlI zephyrine '%1'", RG "-l zephyrine '%1'"},
    {"Plain_AndOfTwoWords", plainTree, "quixotic|zephyrine", true,
     "grep -rlIZ quixotic '%1' | xargs -0 -r grep -lI zephyrine", RG "-l0 quixotic '%1' | xargs -0 -r " RG "-l zephyrine"},
    {"Plain_Expression", plainTree, "19[0-9][0-9]-1[0-9]", false, "grep -rlIE '19[0-9][0-9]-1[0-9]' '%1'",
     RG "-l '19[0-9][0-9]-1[0-9]' '%1'"},
};
#undef RG

QSet<QString> engineHits(const Query &q)
{
    TSearchRequest r;
    r.SearchText = q.Text;
    r.And = q.And;
    r.Terms = r.SearchText.split('|');
    r.MatchCase = true;
    r.SkipBinaries = true;
    r.Subfolders = true;
    r.Folders = {q.Tree()};
    r.Masks = {"*"};
    TSearchEngine engine(r);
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

void BM_SearchBesideGrepAndRg(benchmark::State &state)
{
    const Query &q = Queries[state.range(0)];
    const bool haveGrep = !QStandardPaths::findExecutable("grep").isEmpty();
    const bool haveRg = !QStandardPaths::findExecutable("rg").isEmpty();
    const QString root = q.Tree();
    const QString grep = QString(q.Grep).arg(root), rg = QString(q.Rg).arg(root);
    // One untimed round so that every tool starts from the same warm file cache.
    engineHits(q);
    if (haveGrep)
        shellHits(grep);
    if (haveRg)
        shellHits(rg);

    std::vector<double> searchMs, grepMs, rgMs, toGrep, toRg;
    QSet<QString> hits;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        hits = engineHits(q);
        const double search = double(clock.nsecsElapsed()) / 1e6;
        searchMs.push_back(search);
        state.SetIterationTime(search / 1000.0);
        if (haveGrep) {
            clock.restart();
            const QSet<QString> grepped = shellHits(grep);
            grepMs.push_back(double(clock.nsecsElapsed()) / 1e6);
            toGrep.push_back(search / grepMs.back());
            if (grepped != hits) {
                state.SkipWithError("the search and grep found different files");
                return;
            }
        }
        if (haveRg) {
            clock.restart();
            const QSet<QString> found = shellHits(rg);
            rgMs.push_back(double(clock.nsecsElapsed()) / 1e6);
            toRg.push_back(search / rgMs.back());
            if (found != hits) {
                state.SkipWithError("the search and rg found different files");
                return;
            }
        }
    }
    state.counters["files"] = double(hits.size());
    state.counters["search_ms"] = median(searchMs);
    QString label = q.Text;
    if (haveGrep) {
        state.counters["grep_ms"] = median(grepMs);
        state.counters["to_grep"] = median(toGrep);
    } else {
        label += " (grep not found: no grep comparison)";
    }
    if (haveRg) {
        state.counters["rg_ms"] = median(rgMs);
        state.counters["to_rg"] = median(toRg);
    } else {
        label += " (rg not found: no ripgrep comparison; install the package ripgrep)";
    }
    state.SetLabel(label.toStdString());
}

const bool Registered = [] {
    for (size_t i = 0; i < std::size(Queries); ++i)
        benchmark::RegisterBenchmark((std::string("BM_SearchBesideGrepAndRg/") + Queries[i].Name).c_str(),
                                     &BM_SearchBesideGrepAndRg)
            ->Arg(int(i))
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    return true;
}();

} // namespace
