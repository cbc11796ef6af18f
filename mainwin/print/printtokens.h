// The tokens of header and footer texts: "%f" file name, "%h" file name with its folder, "%d" date,
// "%t" time (without a time zone), "%p" page, "%l" line count, "%w" word count. Pure: the page layout gives the values of
// the page it lays out. Each token is replaced once (its first occurrence, case-sensitive), in that
// order, so a token that a replacement brings in is expanded by a later step.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

struct TPrintTokenValues
{
    QString FullName;  // the document's file name with its folder
    QDateTime Now;     // when the page is laid out
    int Page = 1;
    QString LineCount; // decimal texts, counted once per run
    QString WordCount;
};

// A time in the locale's long time format without its time zone (the printed page's "%t").
QString LongTimeText(const QTime &time, const QLocale &locale = QLocale());

// Replaces the first occurrence of token in text, if any.
void ReplaceToken(const QString &token, const QString &replacement, QString &text);

QString ExpandPrintTokens(const QString &text, const TPrintTokenValues &values);
