#pragma once
// Date and time texts of the tool windows' lists and of the file-history file:
// "mm/dd/yyyy hh:mm:ss AM/PM", always with "/" and ":" and the English AM/PM whatever the user's
// locale, so that the texts written on one machine read back and sort the same on any other.
// QtCore only: the converter writes these texts too.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <optional>

namespace ListDates {

// The text that stands for a time that is not known.
inline constexpr char Unknown[] = "(unknown)";

// `t` as local wall-clock time, e.g. "03/07/1998 02:05:09 PM"; an invalid `t` gives "(unknown)".
QByteArray FormatListDate(const QDateTime &t);

// A file's creation time as the history keeps it: local time reduced to the two-second steps of a
// DOS date and time; "(unknown)" when it is invalid or outside what a DOS date holds (1980-2107).
QByteArray FormatCreated(const QDateTime &t);

// The local date and time of a list text; nullopt for "(unknown)" and for anything not exactly in
// the list form (wrong separators, hours outside 01-12, impossible dates, trailing text).
std::optional<QDateTime> ParseListDate(QByteArrayView text);

// True for a list date text or "(unknown)": the only forms a date field may hold.
bool IsDateField(QByteArrayView text);

// The lists' ordering of two texts: by date and time when both are list dates, otherwise as text
// without regard to case (so "(unknown)" comes before every date). <0, 0 or >0.
int CompareListTexts(QByteArrayView a, QByteArrayView b);

} // namespace ListDates
