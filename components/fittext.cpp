/*
 * Shortens a cell text until it plus "..." fits within cellWidth - 4, trying the longest usable
 * length first. The overload taking boundOf skips exact measuring when the cheap bound already
 * fits.
 */
#include "components/fittext.h"

#include <algorithm>

QString FitTextToWidth(const QString &text, int limit, int cellWidth, const TTextWidth &widthOf,
                       const TTextWidth &boundOf)
{
    if (boundOf(text) <= cellWidth - 4)
        return text;
    return FitTextToWidth(text, limit, cellWidth, widthOf);
}

QString FitTextToWidth(const QString &text, int limit, int cellWidth, const TTextWidth &widthOf)
{
    const int room = cellWidth - 4;
    if (widthOf(text) <= room)
        return text;
    const QString dots = QStringLiteral("...");
    const int dotsWidth = widthOf(dots);
    // Lengths above limit - 3 can never be used, so they are not measured.
    for (qsizetype n = std::min<qsizetype>(text.size() - 1, limit - 3); n >= 0; --n) {
        const QString shortened = text.left(n);
        if (widthOf(shortened) + dotsWidth <= room)
            return shortened + dots;
    }
    // Even the empty prefix with "..." is too wide, or limit is below 3, so the loop never ran.
    return text;
}
