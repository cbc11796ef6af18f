// The multi-file search beside `grep -rl` on one generated tree (20,000 files, about 500 MB of
// text with some binary files among them), for one word, the AND of two words and a regular
// expression. Each pair must name the same files; the goal is no slower than grep for the word
// and within 1.5 times grep for the expression. Binary files are skipped by both (grep -I).
#include "tools/search/searchengine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int Files = 20000;
constexpr int FilesPerFolder = 250;
constexpr qint64 TreeBytes = 500LL * 1000 * 1000;

const char *const Words[] = {"alpha", "river", "stone", "maple", "cloud", "ember", "north", "quill",
                             "tiger", "velvet", "harbor", "linen", "copper", "meadow", "signal",
                             "orchard", "lantern", "pepper", "saddle", "thistle"};

// The generated tree, made once per run in a temporary folder and removed at exit.
const QString &tree()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        std::mt19937 rng(1234);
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
                // Lines of 40 to 120 characters; the rare words appear in few files.
                const int words = 6 + int(rng() % 14);
                for (int w = 0; w < words; ++w) {
                    const unsigned r = rng() % 100000;
                    if (r < 3)
                        text += "zephyrine";
                    else if (r < 6)
                        text += "quixotic";
                    else if (r < 9)
                        text += QByteArray::number(1900 + int(rng() % 200)) + "-" + QByteArray::number(10 + rng() % 90);
                    else
                        text += Words[rng() % std::size(Words)];
                    text += w + 1 < words ? ' ' : '\n';
                }
                if (binary)
                    text += '\0';
            }
            QFile f(folder + QString("/f%1.txt").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write(text);
        }
        return dir.path();
    }();
    return root;
}

QSet<QString> engineHits(const QString &text, bool andMode)
{
    TSearchRequest r;
    r.SearchText = text;
    r.And = andMode;
    r.Terms = text.split('|');
    r.MatchCase = true;
    r.SkipBinaries = true;
    r.Subfolders = true;
    r.Folders = {tree()};
    r.Masks = {"*"};
    TSearchEngine engine(r);
    QSet<QString> hits;
    engine.OnHit = [&](const TSearchHit &hit) { hits.insert(hit.Path); };
    engine.Run();
    return hits;
}

QSet<QString> grepHits(const QString &script)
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

struct Query
{
    const char *Text;
    bool And;
    const char *Grep; // %1 is the tree
};

const Query Queries[] = {
    {"zephyrine", false, "grep -rlI zephyrine '%1'"},
    {"quixotic|zephyrine", true, "grep -rlIZ quixotic '%1' | xargs -0 -r grep -lI zephyrine"},
    {"19[0-9][0-9]-1[0-9]", false, "grep -rlIE '19[0-9][0-9]-1[0-9]' '%1'"},
};

void BM_Search(benchmark::State &state)
{
    const Query &q = Queries[state.range(0)];
    const QSet<QString> expected = grepHits(QString(q.Grep).arg(tree()));
    QSet<QString> hits;
    for (auto _ : state)
        hits = engineHits(q.Text, q.And);
    if (hits != expected)
        state.SkipWithError("the search and grep found different files");
    state.counters["files"] = double(hits.size());
    state.SetLabel(q.Text);
}

void BM_GrepRl(benchmark::State &state)
{
    const Query &q = Queries[state.range(0)];
    if (QStandardPaths::findExecutable("grep").isEmpty()) {
        state.SkipWithError("grep not found");
        return;
    }
    tree();
    QSet<QString> hits;
    for (auto _ : state)
        hits = grepHits(QString(q.Grep).arg(tree()));
    state.counters["files"] = double(hits.size());
    state.SetLabel(q.Text);
}

// Side by side per query: word, AND of two words, expression.
const bool Registered = [] {
    const char *names[] = {"Word", "AndOfTwoWords", "Expression"};
    for (int i = 0; i < 3; ++i) {
        using Fn = void (*)(benchmark::State &);
        const std::pair<const char *, Fn> pair[] = {{"Search", &BM_Search}, {"GrepRl", &BM_GrepRl}};
        for (const auto &[who, fn] : pair)
            benchmark::RegisterBenchmark((std::string("BM_") + who + "_" + names[i]).c_str(), fn)
                ->Arg(i)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(3);
    }
    return true;
}();

} // namespace
