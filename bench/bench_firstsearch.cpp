// The first multi-file search of a newly started program, as a user meets it after a start: a
// fresh process (this benchmark program started again, its main window shown) opens the Search
// dialog and times the click on Begin Search to the filled, answering results window (the clock of
// BM_SearchDialogToFilledWindow), then searches once more in the same window. It goes at a quick
// user's pace (bench/windowsearch.h): the Search command half a second after the window showed and
// Begin Search a quarter of a second after the dialog did, the event loop running meanwhile. A
// click in the same instant as the dialog's showing is no user's, and would time as the search's
// what the program does while the user reads the dialog. Beside it in the
// same round `rg -l` as a process, taking turns at going first; both must name the same files.
// Folders: 10,000 small files with 10 and with 10,000 hits, 100,000 files all hit.
// Goal: first_to_rg (the first search's time over rg's, per round) at most 0.8 in the median.
// second_to_rg is the second search of the same process, for comparison.
#include "bench/process.h"
#include "bench/stats.h"
#include "bench/windowsearch.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Set in the started process: the word, the folder and the file for the listed paths, one a line.
constexpr const char *ChildVariable = "ZORVEK_BENCH_FIRST_SEARCH";

// In the started process: a fresh main window, two searches through it; prints
// "searched NS FIRST_US SECOND_US FILES" and writes the files the window listed.
void BM_FirstSearchChild(benchmark::State &state)
{
    const QStringList parts = qEnvironmentVariable(ChildVariable).split(QLatin1Char('\n'));
    if (parts.size() != 3) {
        state.SkipWithError("not started by the first-search benchmark");
        return;
    }
    for (auto _ : state) {
        bench::MainWindowRun run;
        QSet<QString> listed;
        QString error;
        const bench::WindowSearch search{parts[0], false, true, parts[1], QStringLiteral("*.txt"), true};
        const double first = bench::searchThroughWindow(run, search, listed, error);
        const double second = first < 0 ? -1 : bench::searchThroughWindow(run, search, listed, error);
        if (second < 0) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        QFile out(parts[2]);
        QByteArray text;
        for (const QString &path : listed)
            text += QFile::encodeName(path) + '\n';
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
            state.SkipWithError("the list of files could not be written");
            return;
        }
        std::printf("searched %lld %lld %lld %lld\n", bench::nowNs(), static_cast<long long>(first * 1e3),
                    static_cast<long long>(second * 1e3), static_cast<long long>(listed.size()));
        std::fflush(stdout);
    }
}

QSet<QString> readList(const QString &name)
{
    QSet<QString> files;
    QFile f(name);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.isEmpty())
                files.insert(QFile::decodeName(line));
    return files;
}

void BM_FirstSearchInFreshProcess(benchmark::State &state)
{
    const int expected = int(state.range(0));
    if (!bench::haveTool("rg")) {
        state.SkipWithError("rg not found: install the package ripgrep");
        return;
    }
    const QString root = bench::manyHitsTree(expected);
    const QString word = expected == bench::FewHits ? QStringLiteral("lodestar") : QStringLiteral("needle");
    const QString rg = QStringLiteral("rg --no-config --no-ignore --no-unicode --encoding none -l %1 '%2'").arg(word, root);
    QTemporaryDir scratch;
    const QString listName = scratch.filePath(QStringLiteral("listed"));
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const std::vector<std::string> args{"--benchmark_filter=^BM_FirstSearchChild/", "--benchmark_format=json"};
    const std::vector<std::string> env{std::string(ChildVariable) + "=" + (word + '\n' + root + '\n' + listName).toStdString(),
                                       "QT_QPA_PLATFORM=offscreen"};
    // One untimed round of each: the file cache is warm for both from here on.
    if (!bench::runProcess(self, args, env).Ok) {
        state.SkipWithError("the started process did not search");
        return;
    }
    bench::shellHits(rg);
    std::vector<double> first, second, rgMs, firstToRg, secondToRg;
    bool rgFirst = false;
    for (auto _ : state) {
        QSet<QString> theirs;
        double peer = 0;
        if (rgFirst)
            peer = bench::timedShell(rg, theirs);
        QFile::remove(listName);
        const bench::TRun child = bench::runProcess(self, args, env);
        if (!rgFirst)
            peer = bench::timedShell(rg, theirs);
        rgFirst = !rgFirst;
        const auto found = child.Values.find("searched");
        if (!child.Ok || found == child.Values.end() || found->second.size() < 3) {
            state.SkipWithError("the started process did not search");
            return;
        }
        const QSet<QString> ours = readList(listName);
        if (ours != theirs || ours.size() != expected) {
            state.SkipWithError(QStringLiteral("the search and rg found different files (%1 and %2, %3 expected)")
                                    .arg(ours.size())
                                    .arg(theirs.size())
                                    .arg(expected)
                                    .toStdString()
                                    .c_str());
            return;
        }
        first.push_back(double(found->second[0]) / 1e3);
        second.push_back(double(found->second[1]) / 1e3);
        rgMs.push_back(peer);
        firstToRg.push_back(first.back() / peer);
        secondToRg.push_back(second.back() / peer);
        state.SetIterationTime(first.back() / 1e3);
    }
    state.counters["first_ms"] = bench::Median(first);
    state.counters["worst_first_ms"] = bench::Worst(first);
    state.counters["second_ms"] = bench::Median(second);
    state.counters["rg_ms"] = bench::Median(rgMs);
    state.counters["first_to_rg"] = bench::Median(firstToRg);
    state.counters["worst_first_to_rg"] = bench::Worst(firstToRg);
    state.counters["second_to_rg"] = bench::Median(secondToRg);
    state.counters["files"] = double(expected);
    state.SetLabel(QStringLiteral("%1 hits in %2 files; a fresh process's first search at a user's pace, Begin "
                                  "Search to the filled window; goal: first_to_rg at most 0.8")
                       .arg(expected)
                       .arg(expected == bench::HugeHits ? bench::HugeHits : bench::ManyHits)
                       .toStdString());
}

const bool Registered = [] {
    // The started process's half runs only there.
    if (qEnvironmentVariableIsSet(ChildVariable))
        benchmark::RegisterBenchmark("BM_FirstSearchChild", &BM_FirstSearchChild)->Iterations(1);
    benchmark::RegisterBenchmark("BM_FirstSearchInFreshProcess", &BM_FirstSearchInFreshProcess)
        ->Arg(bench::FewHits)
        ->Arg(bench::ManyHits)
        ->Arg(bench::HugeHits)
        ->ArgName("hits")
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(7);
    return true;
}();

} // namespace
