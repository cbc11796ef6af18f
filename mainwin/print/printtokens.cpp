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
    ReplaceToken(QStringLiteral("%f"), QFileInfo(v.FullName).fileName(), s);
    ReplaceToken(QStringLiteral("%h"), v.FullName, s);
    ReplaceToken(QStringLiteral("%d"), ShortDateText(v.Now.date()), s);
    ReplaceToken(QStringLiteral("%t"), QLocale::system().toString(v.Now.time(), QLocale::LongFormat), s);
    ReplaceToken(QStringLiteral("%p"), QString::number(v.Page), s);
    ReplaceToken(QStringLiteral("%l"), v.LineCount, s);
    ReplaceToken(QStringLiteral("%w"), v.WordCount, s);
    return s;
}
