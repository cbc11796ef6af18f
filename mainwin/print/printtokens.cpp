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
    step(QStringLiteral("%t"), [&] { return QLocale::system().toString(v.Now.time(), QLocale::LongFormat); });
    step(QStringLiteral("%p"), [&] { return QString::number(v.Page); });
    step(QStringLiteral("%l"), [&] { return v.LineCount; });
    step(QStringLiteral("%w"), [&] { return v.WordCount; });
    return s;
}
