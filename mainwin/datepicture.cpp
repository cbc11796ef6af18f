/*
 * Expands pictures by scanning runs of one repeated character. A run whose letter is one of the
 * formatter's codes becomes a field sized by the run's length, and anything else is copied as it
 * is. Numbers are zero-padded and then cut from the left; names come from fixed English tables.
 */
#include "mainwin/datepicture.h"

#include <array>
#include <cstring>

namespace {

const std::array<const char *, 12> MonthNames = {"January", "February", "March",     "April",
                                                  "May",     "June",     "July",      "August",
                                                  "September", "October", "November", "December"};
// Monday first, as QDate::dayOfWeek counts.
const std::array<const char *, 7> DayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                              "Friday", "Saturday", "Sunday"};

QString number(int value, int width)
{
    // Pads with zeros to the width, then right() keeps the last width digits: 2024 with width 2
    // gives "24", and 7 with width 3 gives "007".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')).right(width);
}

QString name(const char *text, int width, bool packBlanks)
{
    QString s = QString::fromLatin1(text).left(width);
    if (!packBlanks)
        s = s.leftJustified(width, QLatin1Char(' '));
    return s;
}

// Calls field(code, run) for every run of one letter of codes, and copies other characters.
template <class Field> QString expand(const QString &picture, const char *codes, Field field)
{
    QString out;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        qsizetype run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        // A character at or above 128 is never a code, so the char cast cannot turn it into a code
        // letter.
        if (c.unicode() < 128 && std::strchr(codes, char(c.unicode())) != nullptr)
            out += field(char(c.unicode()), int(run));
        else
            out += picture.mid(i, run);
        i += run;
    }
    return out;
}

} // namespace

QString FormatDatePicture(const QString &picture, const QDate &date, bool packBlanks)
{
    return expand(picture, "mdynw", [&](char code, int run) {
        switch (code) {
        case 'm': return number(date.month(), run);
        case 'd': return number(date.day(), run);
        // One or two y's use the year modulo 100, so a single y for 2024 gives "4".
        case 'y': return number(run <= 2 ? date.year() % 100 : date.year(), run);
        case 'n': return name(MonthNames[size_t(date.month() - 1)], run, packBlanks);
        default: return name(DayNames[size_t(date.dayOfWeek() - 1)], run, packBlanks);
        }
    });
}

QString FormatTimePicture(const QString &picture, const QTime &time, bool packBlanks)
{
    Q_UNUSED(packBlanks);
    // A t anywhere in the picture switches the hour to 12-hour form: 0 becomes 12 and 13 becomes
    // 1.
    const bool twelve = picture.contains(QLatin1Char('t'));
    return expand(picture, "hmst", [&](char code, int run) {
        switch (code) {
        case 'h': {
            int h = time.hour();
            if (twelve) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            return number(h, run);
        }
        case 'm': return number(time.minute(), run);
        case 's': return number(time.second(), run);
        default: {
            const QString half = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            return run == 1 ? half.left(1) : half;
        }
        }
    });
}
