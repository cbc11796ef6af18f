#include "components/textwidths.h"

#include <cmath>

TTextWidths::TTextWidths(const QFont &font, bool lowerCase) : Metrics(font), MetricsF(font), Lower(lowerCase) {}

int TTextWidths::ExactWidth(const QString &text) const
{
    return Metrics.horizontalAdvance(Lower ? text.toLower() : text);
}

int TTextWidths::Width(const QString &text)
{
    qreal width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 32 || u > 255)
            return ExactWidth(text);
        // Per character as typed, the advance of the character as shown: a Latin-1 letter
        // lower-cases to a Latin-1 letter, one character for one.
        if (!Known[u]) {
            Advances[u] = MetricsF.horizontalAdvance(QChar(Lower ? QChar::toLower(u) : u));
            Known[u] = true;
        }
        width += Advances[u];
    }
    return int(std::ceil(width));
}
