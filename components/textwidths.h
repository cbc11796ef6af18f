// The widths of many short texts in one font, as a list's column fitting needs them: at least as
// wide as the font's metrics measure each text, at the cost of a table look-up per character.
// Measuring each text through the font shapes it (thousands of rows a search, five cells each),
// which costs far more than the rows themselves. A text of characters 32 to 255 is the sum of its
// characters' advances, each asked of the font once; kerning only narrows such a text, so the sum
// is never less than the shaped width. Other texts (control characters, characters past Latin-1)
// are measured through the font. User-interface thread (fonts).
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

#include <array>

class TTextWidths
{
public:
    // lowerCase: texts are measured as shown lower-cased.
    TTextWidths(const QFont &font, bool lowerCase);

    int Width(const QString &text);
    // The width the font's metrics give the text as shown (what Width never falls below).
    int ExactWidth(const QString &text) const;

private:
    QFontMetrics Metrics;
    QFontMetricsF MetricsF;
    bool Lower;
    std::array<qreal, 256> Advances;
    std::array<bool, 256> Known{};
};
