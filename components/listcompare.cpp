#include "components/listcompare.h"

#include "engine/ansi.h"
#include "components/listdates.h"
#include "components/strroutines.h"

#include <algorithm>

namespace ListCompare {

std::optional<qint64> NumberValue(const QString &text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    if (i == text.size())
        return std::nullopt;
    for (qsizetype k = i; k < text.size(); ++k)
        if (text[k] < QLatin1Char('0') || text[k] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok || value == -999)
        return std::nullopt;
    return value;
}

namespace {

// The comparison of two texts of Windows-1252 characters, x[i] and y[i] their bytes.
template <typename X, typename Y>
int compareAnsi(qsizetype xSize, X x, qsizetype ySize, Y y)
{
    const qsizetype n = std::min(xSize, ySize);
    int tie = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char bx = x(i), by = y(i);
        const auto cx = static_cast<unsigned char>(AnsiUpper(bx));
        const auto cy = static_cast<unsigned char>(AnsiUpper(by));
        if (cx != cy)
            return cx < cy ? -1 : 1;
        if (tie == 0 && bx != by) {
            // Same letter in another case: the lower-case one goes first, unless a later
            // character decides.
            tie = bx != AnsiUpper(bx) ? -1 : 1;
        }
    }
    if (xSize != ySize)
        return xSize < ySize ? -1 : 1;
    return tie;
}

// Every character is its own Windows-1252 byte (ASCII and Latin-1 past 0x9F).
bool sameInAnsi(const QString &s)
{
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && (u < 0xA0 || u > 0xFF))
            return false;
    }
    return true;
}

} // namespace

int CompareText(const QString &a, const QString &b)
{
    // Lists are sorted a batch of rows at a time while a search runs: texts that need no
    // conversion are compared where they are.
    if (sameInAnsi(a) && sameInAnsi(b))
        return compareAnsi(
            a.size(), [&a](qsizetype i) { return static_cast<char>(a[i].unicode()); }, b.size(),
            [&b](qsizetype i) { return static_cast<char>(b[i].unicode()); });
    const QByteArray x = QStringToAnsi(a), y = QStringToAnsi(b);
    return compareAnsi(
        x.size(), [&x](qsizetype i) { return x[i]; }, y.size(), [&y](qsizetype i) { return y[i]; });
}

bool HasDatePicture(const QString &text)
{
    return MatchMask(QStringToAnsi(text.left(8)), QByteArrayLiteral("00|/00|/00"), 8);
}

int CompareCells(const QString &a, const QString &b, bool dates)
{
    const auto na = NumberValue(a), nb = NumberValue(b);
    if (na && nb)
        return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    if (dates && HasDatePicture(a) && HasDatePicture(b)) {
        const auto da = ListDates::ParseListDate(QStringToAnsi(a));
        const auto db = ListDates::ParseListDate(QStringToAnsi(b));
        // A text that only looks like a date ("13/45/99 ...") compares as text.
        if (da && db)
            return *da < *db ? -1 : (*db < *da ? 1 : 0);
    }
    return CompareText(a, b);
}

int CompareRows(const QString &captionA, const QStringList &subItemsA, const QString &captionB,
                const QStringList &subItemsB, int column, bool ascending)
{
    if (column < 0)
        return 0;
    const int sign = ascending ? 1 : -1;
    if (column == 0)
        return sign * CompareCells(captionA, captionB, false);
    const int k = column - 1;
    const bool hasA = k < subItemsA.size(), hasB = k < subItemsB.size();
    if (!hasA || !hasB) {
        // Rows lacking the cell gather at the start (ascending); two such rows are equal.
        if (hasA == hasB)
            return 0;
        return sign * (hasA ? 1 : -1);
    }
    return sign * CompareCells(subItemsA[k], subItemsB[k], true);
}

} // namespace ListCompare
