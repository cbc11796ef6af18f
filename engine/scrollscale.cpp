#include "engine/scrollscale.h"

#include <algorithm>

namespace ScrollScale {

int TopLines(int lineCount, int visibleRows)
{
    const long long n = static_cast<long long>(lineCount) - visibleRows + 1;
    return n < 1 ? 1 : static_cast<int>(n);
}

int Scale(int topLines)
{
    return topLines <= 32767 ? 1 : (topLines >> 15) * 2;
}

TRange VertRange(bool hasBar, bool always, int lineCount, int visibleRows)
{
    if (!hasBar)
        return {0, 0};
    const int n = TopLines(lineCount, visibleRows);
    int max = n / Scale(n);
    if (max < 1)
        max = 1;
    if (always && max < 2)
        max = 2;
    return {1, max};
}

int VertThumb(int topLine, int lineCount, int visibleRows)
{
    const int n = TopLines(lineCount, visibleRows);
    return std::max(1, topLine / Scale(n));
}

int LineOfThumb(int thumb, int lineCount, int visibleRows)
{
    const int n = TopLines(lineCount, visibleRows);
    const int scale = Scale(n);
    const int max = std::max(1, n / scale);
    if (thumb <= 1)
        return 1;
    if (thumb >= max)
        return n;
    return std::clamp(thumb * scale, 1, n);
}

int MaxLeftColumn(bool wordWrap, int wrapColumn, int paraLengthLimit, bool always)
{
    int m = std::min(wordWrap ? wrapColumn : paraLengthLimit, 512);
    if (always)
        m = std::max(m, 1);
    return std::max(m, 0);
}

TRange HorzRange(bool hasBar, bool always, int maxLeftColumn, int visibleCols)
{
    if (!hasBar || (!always && maxLeftColumn <= visibleCols))
        return {0, 0};
    return {0, maxLeftColumn};
}

int HorzThumb(int leftColumn, const TRange &range)
{
    return std::clamp(leftColumn, range.Min, range.Max);
}

int VertDelta(TAction action, int visibleRows)
{
    switch (action) {
    case saLineBack: return -1;
    case saLineForward: return 1;
    case saPageBack: return -std::max(1, visibleRows);
    case saPageForward: return std::max(1, visibleRows);
    default: return 0;
    }
}

int HorzDelta(TAction action, int visibleCols)
{
    const int page = std::max(1, visibleCols - 1);
    switch (action) {
    case saLineBack: return -1;
    case saLineForward: return 1;
    case saPageBack: return -page;
    case saPageForward: return page;
    default: return 0;
    }
}

}  // namespace ScrollScale
