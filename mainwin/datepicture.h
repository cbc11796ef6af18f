// Date and time pictures, with English month and day names whatever the machine's language.
// Window-free and stateless.
//
// Date pictures: a run of "m" is the month, of "d" the day and of "y" the year, as numbers of the
// run's width with leading zeros ("yy" the last two digits); a run of "n" is the month's name
// and of "w" the weekday's name, cut to the run's width. Time pictures: runs of "h", "m" and "s"
// are the hour, minute and second with leading zeros; "tt" is "AM" or "PM" (a single "t" "A" or
// "P") and makes the hours count 1 to 12. Any other character stands for itself. Without
// packing, names shorter than their run are padded with blanks to it; with packing they are not.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

QString FormatDatePicture(const QString &picture, const QDate &date, bool packBlanks);
QString FormatTimePicture(const QString &picture, const QTime &time, bool packBlanks);
