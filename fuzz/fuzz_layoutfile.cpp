// Records of the toolbar layout file: any bytes are refused or read without harm, and a record
// that reads can be stored again and reads back as the same toolbar.
#include "fuzzcheck.h"
#include "mainwin/zorbar.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // A record has a fixed size: short inputs are padded with zeros, long ones cut.
    bytes = bytes.leftJustified(ZorBar::RecordSize, '\0', true);
    const std::optional<TTBRec> rec = DecodeTBRec(bytes);
    if (!rec)
        return 0;
    FUZZ_CHECK(TBRecError(*rec).isEmpty());
    const std::optional<QByteArray> stored = EncodeTBRec(*rec);
    FUZZ_CHECK(stored.has_value() && stored->size() == ZorBar::RecordSize);
    const std::optional<TTBRec> again = DecodeTBRec(*stored);
    FUZZ_CHECK(again.has_value() && *again == *rec);
    return 0;
}
