// Loading a generated 100 MB DOS text from disk into an editor with word wrap on: speed (MB/s)
// and the memory the loaded text takes per byte of file (goals: 100 MB/s, 2.5 bytes per byte).
#include "engine/textfileeditor.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>

namespace {

constexpr qint64 FileSize = 100LL * 1000 * 1000;

// Prose-like DOS text: words of 1 to 10 letters, lines of up to 100 characters, a few blank lines.
const QString &generatedFile()
{
    static QTemporaryDir dir;
    static const QString name = [] {
        const QString path = dir.filePath("text100mb.txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        std::mt19937 rng(1234);
        QByteArray block;
        qint64 written = 0;
        while (written < FileSize) {
            block.clear();
            while (block.size() < (1 << 20)) {
                const int width = 20 + static_cast<int>(rng() % 80);
                qsizetype start = block.size();
                while (block.size() - start < width) {
                    const int len = 1 + static_cast<int>(rng() % 10);
                    for (int i = 0; i < len; ++i)
                        block += static_cast<char>('a' + rng() % 26);
                    block += ' ';
                }
                block.chop(1);
                block += "\r\n";
                if (rng() % 10 == 0)
                    block += "\r\n";
            }
            f.write(block);
            written += block.size();
        }
        return path;
    }();
    return name;
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_LoadDosFileWordWrap(benchmark::State &state)
{
    const QString &name = generatedFile();
    const qint64 size = QFileInfo(name).size();
    double bytesPerByte = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = heapInUse();
        auto editor = std::make_unique<TTextFileEditor>();
        editor->SetTrimWhiteSpace(false);
        editor->SetWrapColumn(80);
        editor->SetWordWrap(true);
        state.ResumeTiming();
        editor->LoadFromFile(name);
        state.PauseTiming();
        bytesPerByte = static_cast<double>(heapInUse() - before) / static_cast<double>(size);
        benchmark::DoNotOptimize(editor->ParaCount());
        editor.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["bytes_per_byte"] = bytesPerByte;
}
BENCHMARK(BM_LoadDosFileWordWrap)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reader alone, into a sink that keeps nothing: the share of the load that is not the store's.
void BM_ReadDosFileOnly(benchmark::State &state)
{
    struct NullSink : TLineSink
    {
        qint64 bytes = 0;
        int AppendLine(const char *, qsizetype length) override
        {
            bytes += length;
            return 0;
        }
    };
    const QString &name = generatedFile();
    const qint64 size = QFileInfo(name).size();
    for (auto _ : state) {
        QFile f(name);
        f.open(QIODevice::ReadOnly);
        NullSink sink;
        TLoadReport report;
        ReadDosMacText(f, sink, {}, report);
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadDosFileOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The editor core holds fonts, which need a GUI application; the benchmarks run off-screen.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
