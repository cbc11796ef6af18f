#include "mainwin/formats.h"

#include <QLocale>

const TFormatSettings FormatSettings;

void ApplyFixedFormats()
{
    // English (United States) writes "." for decimals and "," between thousands.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

QString ShortDateText(const QDate &date)
{
    return date.toString(QStringLiteral("MMddyy"));
}
