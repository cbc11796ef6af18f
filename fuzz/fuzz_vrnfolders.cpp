// The mail reader's folder files: any bytes list, read and pack without harm, and after a pack
// every listed message reads back whole (damaged lengths are repaired by the pack).
#include "fuzzcheck.h"
#include "tools/vrnfolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Every message of every active folder: its text, or nothing when it is damaged.
QList<std::optional<QByteArray>> readEverything(TVrnFolders &store)
{
    QList<std::optional<QByteArray>> out;
    for (const TVrnFolder &f : store.Folders()) {
        if (!f.Active)
            continue;
        for (const TVrnMessageRow &r : store.Messages(f.Id)) {
            try {
                out << store.MessageText(r.Block);
            } catch (const EVrnError &) {
                out << std::nullopt;
            }
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input is the three files one after another, cut at the lengths in its first 4 bytes.
    if (size < 4)
        return 0;
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    const int datSize = std::min<int>(uchar(all[0]) | uchar(all[1]) << 8, int(size) - 4);
    const int ndxSize = std::min<int>(uchar(all[2]) | uchar(all[3]) << 8, int(size) - 4 - datSize);
    static QTemporaryDir dir;
    put(dir.filePath("Folders.Dat"), all.mid(4, datSize));
    put(dir.filePath("Folders.Ndx"), all.mid(4 + datSize, ndxSize));
    put(dir.filePath("Folders.Msg"), all.mid(4 + datSize + ndxSize));

    TVrnFolders store(dir.path());
    if (!store.Open())
        return 0;
    try {
        readEverything(store);
        store.Close();
        if (store.Pack("Saved", 7, QDate(2000, 1, 1)) != TVrnFolders::TPackResult::Packed)
            return 0;
    } catch (const EVrnError &) {
        return 0; // a short record: reported, nothing changed
    }
    FUZZ_CHECK(store.Open());
    for (const auto &text : readEverything(store))
        FUZZ_CHECK(text.has_value());
    return 0;
}
