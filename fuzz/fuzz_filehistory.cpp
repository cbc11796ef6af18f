// Lines of the file-history file: any bytes parse without harm; a line that parses writes back
// to a line that parses to the same values (a long face name is cut once), and writes the same.
#include "fuzzcheck.h"
#include "tools/filehistory.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &line : bytes.split('\n')) {
        const auto parsed = TFileHistoryLine::Parse(line);
        if (!parsed)
            continue;
        const auto written = parsed->ToLine();
        FUZZ_CHECK(written.has_value());
        const auto again = TFileHistoryLine::Parse(*written);
        FUZZ_CHECK(again.has_value());
        // Writing cuts a long face name (on purpose); every other value must come back as read,
        // and a second write must give the same text.
        TFileHistoryLine a = *again, p = *parsed;
        a.FontAttr = p.FontAttr = {};
        FUZZ_CHECK(a == p);
        FUZZ_CHECK(again->ToLine() == written);
    }
    return 0;
}
