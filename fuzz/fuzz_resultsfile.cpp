// Results files of the multi-file search: any bytes read without harm, and a list that reads and
// can be written writes back to a file that reads as the same list.
#include "fuzzcheck.h"
#include "tools/resultsfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TResultsFileContent read = ParseResultsFile(bytes);
    if (read.Status != TResultsFileContent::Ok || !ResultsNameProblem(read.Rows).isEmpty())
        return 0;
    const QByteArray written = FormatResultsFile(read.Rows, read.Description);
    const TResultsFileContent again = ParseResultsFile(written);
    FUZZ_CHECK(again.Status == TResultsFileContent::Ok);
    FUZZ_CHECK(again.Rows == read.Rows);
    FUZZ_CHECK(FormatResultsFile(again.Rows, again.Description) == written);
    return 0;
}
