/*
 * Writes, reads and orders the lists' date texts by fixed byte positions, never through a locale.
 * parseWallClock is the one reader: ParseListDate, IsDateField and CompareListTexts all go through
 * it, so a text one accepts as a date the others accept too. FormatCreated reduces the time and
 * hands it to FormatListDate, whose output parseWallClock reads back to the same date and time.
 */
#include "components/listdates.h"

namespace ListDates {

namespace {

void appendTwoDigits(QByteArray &out, int v)
{
    out.append(char('0' + (v / 10) % 10));
    out.append(char('0' + v % 10));
}

// Reads exactly `n` decimal digits at `pos`; -1 when any is not a digit.
int digitsAt(QByteArrayView s, qsizetype pos, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

struct WallClock {
    QDate date;
    QTime time;
};

// Parses the wall-clock value without involving a time zone, so that texts inside a daylight-saving
// gap still order by what they say.
std::optional<WallClock> parseWallClock(QByteArrayView s)
{
    // 0123456789012345678901
    // mm/dd/yyyy hh:mm:ss AM
    if (s.size() != 22)
        return std::nullopt;
    // Checked before any digit is read, so digitsAt's indexes stay inside the 22 bytes.
    if (s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' || s[16] != ':' || s[19] != ' '
        || s[21] != 'M' || (s[20] != 'A' && s[20] != 'P'))
        return std::nullopt;
    const int month = digitsAt(s, 0, 2), day = digitsAt(s, 3, 2), year = digitsAt(s, 6, 4);
    const int hour12 = digitsAt(s, 11, 2), minute = digitsAt(s, 14, 2), second = digitsAt(s, 17, 2);
    if (month < 0 || day < 0 || year < 0 || hour12 < 1 || hour12 > 12 || minute < 0 || second < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    // 12 AM gives hour 0, 12 PM gives 12, 01 PM gives 13.
    const int hour = hour12 % 12 + (s[20] == 'P' ? 12 : 0);
    const QTime time(hour, minute, second);
    // Minutes or seconds of 60 and more, and impossible dates such as 02/30, are rejected here
    // rather than by the digit checks.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return WallClock{date, time};
}

} // namespace

QByteArray FormatListDate(const QDateTime &t)
{
    if (!t.isValid())
        return QByteArray(Unknown);
    const QDateTime local = t.toLocalTime();
    const QDate d = local.date();
    const QTime tm = local.time();
    // Outside years 1-9999 the four year digits could not hold the year.
    if (d.year() < 1 || d.year() > 9999)
        return QByteArray(Unknown);
    QByteArray out;
    out.reserve(22);
    appendTwoDigits(out, d.month());
    out.append('/');
    appendTwoDigits(out, d.day());
    out.append('/');
    appendTwoDigits(out, d.year() / 100);
    appendTwoDigits(out, d.year() % 100);
    out.append(' ');
    // Hour 0 shows as 12 AM and hour 12 as 12 PM; 14:05:09 gives "02:05:09 PM".
    const int h12 = tm.hour() % 12 == 0 ? 12 : tm.hour() % 12;
    appendTwoDigits(out, h12);
    out.append(':');
    appendTwoDigits(out, tm.minute());
    out.append(':');
    appendTwoDigits(out, tm.second());
    out.append(tm.hour() < 12 ? " AM" : " PM");
    return out;
}

QByteArray FormatCreated(const QDateTime &t)
{
    if (!t.isValid())
        return QByteArray(Unknown);
    const QDateTime local = t.toLocalTime();
    const int year = local.date().year();
    if (year < 1980 || year > 2107)
        return QByteArray(Unknown);
    const QTime tm = local.time();
    // Odd seconds go down to the even one below: 14:05:09 becomes 14:05:08.
    const QDateTime reduced(local.date(), QTime(tm.hour(), tm.minute(), tm.second() - tm.second() % 2));
    return FormatListDate(reduced);
}

std::optional<QDateTime> ParseListDate(QByteArrayView text)
{
    const auto wc = parseWallClock(text);
    if (!wc)
        return std::nullopt;
    return QDateTime(wc->date, wc->time);
}

bool IsDateField(QByteArrayView text)
{
    return text == QByteArrayView(Unknown) || parseWallClock(text).has_value();
}

int CompareListTexts(QByteArrayView a, QByteArrayView b)
{
    const auto wa = parseWallClock(a), wb = parseWallClock(b);
    // Dates decide before times because the text's field order does not sort: as text "01/01/2000"
    // would come before "02/01/1999".
    if (wa && wb) {
        if (wa->date != wb->date)
            return wa->date < wb->date ? -1 : 1;
        if (wa->time != wb->time)
            return wa->time < wb->time ? -1 : 1;
        return 0;
    }
    // Date order needs both to be dates; a date against any other text, "(unknown)" included,
    // compares byte by byte without regard to ASCII case.
    return qstrnicmp(a.data(), a.size(), b.data(), b.size());
}

} // namespace ListDates
