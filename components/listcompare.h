// The sortable list's comparison of two rows by one column: numbers as numbers, list dates as
// dates, everything else as text. Pure functions of the texts, so every tool window's list sorts
// the same way and the rules are testable without a window. Any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ListCompare {

// A decimal whole number, optionally signed, that fits 64 bits; "-999" is not a number (it is the
// fall-back value of the number test, so the list has always treated it as text).
std::optional<qint64> NumberValue(const QString &text);

// Text order: letters without regard to case first, then a lower-case letter before its upper
// case ("apple" < "Apple" < "banana"). <0, 0 or >0.
int CompareText(const QString &a, const QString &b);

// The first eight characters have the form "00/00/00" (two digits, "/", two digits, "/", two
// digits).
bool HasDatePicture(const QString &text);

// Two cell texts of one column: as numbers when both are numbers; as dates and times when both
// have the date picture and both read as list dates ("mm/dd/yyyy hh:mm:ss AM/PM"); else as text.
// Numbers compare as 64-bit values, never by subtraction. Captions skip the date rule.
int CompareCells(const QString &a, const QString &b, bool dates);

// Rows by column 0 (the captions) or column n >= 1 (sub-item n-1). A row lacking the sub-item
// comes first ascending and last descending. A negative column compares equal.
int CompareRows(const QString &captionA, const QStringList &subItemsA, const QString &captionB,
                const QStringList &subItemsB, int column, bool ascending);

} // namespace ListCompare
