/*
 * Splits text at a separator into words, trimming only spaces (not tabs) from each word's ends.
 */
#include "tools/search/searchwords.h"

namespace {

QString trimBlanks(const QString &word)
{
    qsizetype from = 0, to = word.size();
    while (from < to && word[from] == QLatin1Char(' '))
        ++from;
    while (to > from && word[to - 1] == QLatin1Char(' '))
        --to;
    return word.mid(from, to - from);
}

} // namespace

QStringList SplitWords(const QString &text, QChar sep)
{
    QStringList words;
    // Empty pieces are skipped before trimming, so "a| |b" still yields an empty middle word.
    for (const QString &piece : text.split(sep, Qt::SkipEmptyParts))
        words << trimBlanks(piece);
    return words;
}

