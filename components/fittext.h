// Fitting a cell text to its column for the tool windows' list rows: a text too wide for the cell
// is cut and ends in "...". The width of a text comes from the caller (the painter's font
// metrics), so the rule is testable with any measure. User-interface thread (measures use fonts).
#pragma once

#include <QString>

#include <functional>

using TTextWidth = std::function<int(const QString &)>;

// A text whose width is at most cellWidth - 4 is kept whole. Otherwise characters are dropped
// from the end one at a time; the first shortened text whose width plus the width of "..." is at
// most cellWidth - 4 and whose length plus 3 is at most limit gets "..." appended. When none fits,
// the text is kept whole (the cell clips it).
QString FitTextToWidth(const QString &text, int limit, int cellWidth, const TTextWidth &widthOf);
// The same, where boundOf is a cheap width never below widthOf's: a text that fits by boundOf is
// kept whole without being measured by widthOf (most cells' texts fit their columns).
QString FitTextToWidth(const QString &text, int limit, int cellWidth, const TTextWidth &widthOf,
                       const TTextWidth &boundOf);
