// Loading a generated 100 MB DOS text from disk into an editor with word wrap on: speed (MB/s)
// and the memory the loaded text takes per byte of file (goals: 100 MB/s, 2.5 bytes per byte).
#include "bench/benchapp.h"
#include "bench/genfile.h"
#include "bench/memory.h"
#include "engine/textfileeditor.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>


namespace {

const QString &generatedFile()
{
    return bench::GeneratedDosFile();
}


void BM_LoadDosFileWordWrap(benchmark::State &state)
{
    bench::EnsureApplication();
    const QString &name = generatedFile();
    const qint64 size = QFileInfo(name).size();
    double bytesPerByte = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = bench::MemoryInUse();
        auto editor = std::make_unique<TTextFileEditor>();
        editor->SetTrimWhiteSpace(false);
        editor->SetWrapColumn(80);
        editor->SetWordWrap(true);
        state.ResumeTiming();
        editor->LoadFromFile(name);
        state.PauseTiming();
        bytesPerByte = static_cast<double>(bench::MemoryInUse() - before) / static_cast<double>(size);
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

