#pragma once
// The date and number formats the program fixes at start, whatever the user's regional settings:
// dates month-day-year with "/" (the short date has no separators: "mmddyy"), "." before the
// decimals and "," between thousands.

#include <QChar>
#include <QDate>
#include <QString>

struct TFormatSettings {
    QChar DateSeparator = QLatin1Char('/');
    QString ShortDateFormat = QStringLiteral("mmddyy");
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
};

extern const TFormatSettings FormatSettings;

// Makes Qt's default locale format numbers with those separators, so that QLocale().toString()
// does not follow the user's locale.
void ApplyFixedFormats();

// A date in the short date format: six digits, e.g. "031598" for 15 March 1998.
QString ShortDateText(const QDate &date);
