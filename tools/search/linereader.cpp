/*
 * Splits input into lines in one pass per buffer: Feed copies each line's kept bytes into Line and
 * hands them over at its end, carrying a half-read line or a trailing CR into the next call;
 * Finish hands over a last line that has no line end.
 */
#include "tools/search/linereader.h"

#include <algorithm>
#include <cstring>

bool TLineSplitter::Feed(const char *data, qsizetype n, const TOnLine &onLine)
{
    const char *p = data;
    const char *const end = data + std::max<qsizetype>(n, 0);
    if (p == end)
        return false;
    // An LF that completes a CR ending the previous buffer is dropped, so a CR LF split across
    // buffers gives one line rather than an extra empty one.
    if (SkipLF && *p == '\n')
        ++p;
    SkipLF = false;
    // The next CR and LF at or after p, each found once per buffer rather than once per line.
    const char *nextCR = nullptr, *nextLF = nullptr;
    while (p < end) {
        if (!nextCR || nextCR < p) {
            nextCR = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
            if (!nextCR)
                nextCR = end;
        }
        if (!nextLF || nextLF < p) {
            nextLF = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!nextLF)
                nextLF = end;
        }
        const char *eol = std::min(nextCR, nextLF);
        // Bytes past Limit are dropped: with Limit 4, "abcdef\n" hands over "abcd".
        const qsizetype take = std::min<qsizetype>(eol - p, Limit - Line.size());
        if (take > 0)
            Line.append(p, take);
        if (eol == end) {
            InLine = true; // goes on in the next buffer
            return false;
        }
        const bool stop = onLine(Line.constData(), Line.size());
        Line.clear();
        InLine = false;
        p = eol + 1;
        if (*eol == '\r') {
            if (p < end && *p == '\n')
                ++p;
            else if (p == end)
                SkipLF = true;
        }
        if (stop)
            return true;
    }
    return false;
}

bool TLineSplitter::Finish(const TOnLine &onLine)
{
    SkipLF = false;
    // An input that ends in a line end leaves InLine false, so no empty last line is handed over.
    if (!InLine)
        return false;
    InLine = false;
    const bool stop = onLine(Line.constData(), Line.size());
    Line.clear();
    return stop;
}
