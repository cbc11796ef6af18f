// The thirteen date and time texts of the date dialog, for fixed moments.
#include "mainwin/datepicture.h"
#include "mainwin/dtformat.h"

#include <gtest/gtest.h>

namespace {

// Checks the date dialog's texts for fixed moments: DateTimeTexts gives all thirteen pictures of
// one afternoon in order, FormatTimePicture gives twelve- and twenty-four-hour times, and
// FormatDatePicture pads names only when its third argument is false.
TEST(DateTimeTexts, ThirteenPicturesOfAnAfternoon)
{
    // The time 14:07:09 is past noon, so the twelve-hour pictures must show 02 with PM while the
    // last two keep 14.
    const QStringList texts = DateTimeTexts(QDateTime(QDate(1997, 3, 5), QTime(14, 7, 9)));
    const QStringList expected = {"03/05/1997",
                                  "Wednesday, March 05, 1997",
                                  "05 March, 1997",
                                  "March 05, 1997",
                                  "05-Mar-97",
                                  "March, 97",
                                  "Mar-97",
                                  "03/05/97 02:07 PM",
                                  "03/05/97 02:07:09 PM",
                                  "02:07 PM",
                                  "02:07:09 PM",
                                  "14:07",
                                  "14:07:09"};
    EXPECT_EQ(texts, expected);
}

struct TimeCase
{
    QTime time;
    const char *twelve;     // "hh:mm tt"
    const char *twentyfour; // "hh:mm"
};

TEST(DateTimeTexts, HoursAroundMidnightAndNoon)
{
    // Midnight shows as 12 AM and noon as 12 PM, while the twenty-four-hour picture keeps 00 and
    // 12.
    const TimeCase cases[] = {{QTime(0, 5), "12:05 AM", "00:05"},
                              {QTime(11, 59), "11:59 AM", "11:59"},
                              {QTime(12, 0), "12:00 PM", "12:00"},
                              {QTime(23, 1), "11:01 PM", "23:01"}};
    for (const TimeCase &c : cases) {
        EXPECT_EQ(FormatTimePicture(QStringLiteral("hh:mm tt"), c.time, true), QLatin1String(c.twelve));
        EXPECT_EQ(FormatTimePicture(QStringLiteral("hh:mm"), c.time, true), QLatin1String(c.twentyfour));
    }
}

TEST(DatePicture, NamesArePaddedOnlyWithoutPacking)
{
    const QDate may(2001, 5, 1); // a Tuesday
    // A run of w or n is that many places wide: Tuesday fills 7 of 10, leaving 3 spaces; May fills
    // 3 of 11, leaving 8.
    const QString picture = QStringLiteral("wwwwwwwwww|nnnnnnnnnnn|");
    EXPECT_EQ(FormatDatePicture(picture, may, true), QStringLiteral("Tuesday|May|"));
    EXPECT_EQ(FormatDatePicture(picture, may, false), QStringLiteral("Tuesday   |May        |"));
    // The year's last two digits keep their zero.
    EXPECT_EQ(FormatDatePicture(QStringLiteral("dd-nnn-yy"), QDate(2005, 9, 30), true), QStringLiteral("30-Sep-05"));
}

} // namespace
