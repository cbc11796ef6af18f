// Opening the mail reader's folder files and listing a folder of 100,000 messages.
#include "tools/vrnfolders.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Writes v as four little-endian bytes at at: 1 becomes 01 00 00 00. b must already hold at + 4
// bytes.
void put32(QByteArray &b, int at, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((quint32(v) >> (8 * i)) & 0xFF);
}

// One folder holding `count` messages of two body blocks each.
QString makeFolderSet(const QTemporaryDir &dir, int count)
{
    // Two zero-filled records. Both get id 1; the second starts with the name Inbox and has its
    // active byte set.
    QByteArray dat(2 * Vrn::FolderRecordSize, '\0');
    put32(dat, Vrn::FolderIdAt, 1);
    dat.replace(Vrn::FolderRecordSize, 5, "Inbox");
    put32(dat, Vrn::FolderRecordSize + Vrn::FolderIdAt, 1);
    dat[Vrn::FolderRecordSize + Vrn::FolderActiveAt] = 1;
    QByteArray ndx, msg;
    ndx.reserve(qsizetype(count) * 8);
    // Eight index bytes per message, and three blocks of 128 bytes each, the count the header's
    // Blocks field gives.
    msg.reserve(qsizetype(count) * 3 * 128);
    const QByteArray body = Vrn::TextToBody(QByteArray(200, 'b'));
    for (int i = 0; i < count; ++i) {
        TVrnHeader h;
        h.Set(Vrn::Date, "03-07-98");
        h.Set(Vrn::To, "Somebody");
        h.Set(Vrn::From, "Somebody else");
        h.Set(Vrn::Subject, "Subject " + QByteArray::number(i));
        h.Set(Vrn::Host, "bbs");
        h.Set(Vrn::Blocks, "3");
        h.SetFlag(Vrn::FlagActive);
        QByteArray entry(8, '\0');
        put32(entry, 0, 1);
        // The message's start as a block number, taken before the message is appended: the first
        // message starts at block 0.
        put32(entry, 4, qint32(msg.size() / 128));
        ndx += entry;
        msg += h.Bytes + body;
    }
    // Writes the three files under these names in the temporary folder.
    for (const auto &[name, bytes] : {std::pair{"/Folders.Dat", dat}, {"/Folders.Ndx", ndx}, {"/Folders.Msg", msg}}) {
        QFile f(dir.path() + QLatin1String(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    return dir.path();
}

void BM_VrnOpenAndListFolder(benchmark::State &state)
{
    // The folder and its files are removed when dir goes out of scope, after the loop.
    QTemporaryDir dir;
    const QString folder = makeFolderSet(dir, int(state.range(0)));
    for (auto _ : state) {
        // A new store per iteration, so each run includes opening and reading the files, as well
        // as listing the first folder's messages.
        TVrnFolders store(folder);
        store.Open();
        const auto folders = store.Folders();
        const auto rows = store.Messages(folders.first().Id);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetLabel("messages listed per run: " + std::to_string(state.range(0)));
}

} // namespace

// The argument reaches the benchmark as state.range(0): one folder of 100,000 messages.
BENCHMARK(BM_VrnOpenAndListFolder)->Arg(100000)->Unit(benchmark::kMillisecond);
