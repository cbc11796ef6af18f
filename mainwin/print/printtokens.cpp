#include "mainwin/print/printtokens.h"

#include "mainwin/formats.h"

#include <QFileInfo>
#include <QLocale>

void ReplaceToken(const QString &token, const QString &replacement, QString &text)
{
    const qsizetype at = text.indexOf(token);
    if (at >= 0)
        text.replace(at, token.size(), replacement);
}

QString LongTimeText(const QTime &time, const QLocale &locale)
{
    // The long format ends in the zone ("t" ... "tttt", outside quotes); the page prints none.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        kept += c;
    }
    return locale.toString(time, kept.trimmed());
}

QString ExpandPrintTokens(const QString &text, const TPrintTokenValues &v)
{
    QString s = text;
    // A value is made only when its token is there: pages are laid out by the ten thousand.
    auto step = [&s](const QString &token, const auto &value) {
        if (s.contains(token))
            ReplaceToken(token, value(), s);
    };
    step(QStringLiteral("%f"), [&] { return QFileInfo(v.FullName).fileName(); });
    step(QStringLiteral("%h"), [&] { return v.FullName; });
    step(QStringLiteral("%d"), [&] { return ShortDateText(v.Now.date()); });
    step(QStringLiteral("%t"), [&] { return LongTimeText(v.Now.time()); });
    step(QStringLiteral("%p"), [&] { return QString::number(v.Page); });
    step(QStringLiteral("%l"), [&] { return v.LineCount; });
    step(QStringLiteral("%w"), [&] { return v.WordCount; });
    return s;
}
