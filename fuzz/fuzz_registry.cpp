// The registry store's file text: any bytes parse without harm, and what the store writes reads
// back as the same tree (writing it again gives the same text).
#include "fuzzcheck.h"
#include "platform/registry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const TRegTree tree = TRegTree::Parse(text);
    const QByteArray once = tree.Serialize();
    const QByteArray twice = TRegTree::Parse(once).Serialize();
    FUZZ_CHECK(once == twice);
    return 0;
}
