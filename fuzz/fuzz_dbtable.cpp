// Old history tables as the converter reads them: any bytes are refused or read without harm,
// and every record read gives a line without line breaks inside it.
#include "converter/dbconvert.h"
#include "converter/pxtable.h"
#include "fuzzcheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzzfilehistory.db"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TPxTable table;
    if (!table.Open(path))
        return 0;
    const int count = std::min(table.RecordCount(), 10000);
    for (int i = 0; i < count; ++i) {
        if (!table.ReadRecord(i))
            break;
        if (const auto line = DbConvert::HistoryLineOf(table)) {
            FUZZ_CHECK(!line->contains('\n') && !line->contains('\r'));
            FUZZ_CHECK(line->count('\t') == 14);
        }
    }
    return 0;
}
