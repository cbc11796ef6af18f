#include "components/listcompare.h"

#include "engine/ansi.h"
#include "components/listdates.h"
#include "components/strroutines.h"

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

int CompareText(const QString &a, const QString &b)
{
    const QByteArray x = QStringToAnsi(a), y = QStringToAnsi(b);
    const qsizetype n = std::min(x.size(), y.size());
    int tie = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto cx = static_cast<unsigned char>(AnsiUpper(x[i]));
        const auto cy = static_cast<unsigned char>(AnsiUpper(y[i]));
        if (cx != cy)
            return cx < cy ? -1 : 1;
        if (tie == 0 && x[i] != y[i]) {
            // Same letter in another case: the lower-case one goes first, unless a later
            // character decides.
            tie = x[i] != AnsiUpper(x[i]) ? -1 : 1;
        }
    }
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return tie;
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
