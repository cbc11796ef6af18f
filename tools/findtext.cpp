/*
 * Turns the Find and Replace dialogs' texts and choices into what a search takes. The space and
 * tab tokens become real characters, and histories keep recent texts newest first. The option byte
 * is built from the check boxes and split back into them, with ChoiceBits shared by both builders.
 */
#include "tools/findtext.h"

QString ConvertSpecChars(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("</sp>"), QStringLiteral(" "));
    out.replace(QStringLiteral("</tb>"), QStringLiteral("\t"));
    return out;
}

void UpdateHistory(QStringList &history, const QString &text)
{
    const qsizetype at = history.indexOf(text);
    if (at >= 0) {
        // A listed text moves rather than being added again, so a history holds no duplicates and
        // keeps its size.
        history.move(at, 0);
        return;
    }
    // A loop, so a list already over the limit is cut back too: at 51 texts one is dropped, and
    // the new text makes 51 again.
    while (history.size() >= HistoryLimit)
        history.removeLast();
    history.prepend(text);
}

TSearchOptions ChoiceBits(const TFindChoices &c)
{
    TSearchOptions bits = 0;
    if (c.Backward)
        bits |= soBackward;
    if (c.MatchCase)
        bits |= soMatchCase;
    if (c.WholeWord)
        bits |= soWholeWord;
    if (c.SelectedOnly)
        bits |= soSelectedOnly;
    if (c.FromFirstLine)
        bits |= soFromFirstLine;
    return bits;
}

TSearchOptions SearchOptionsFor(const TFindChoices &choices)
{
    return TSearchOptions(soFind | ChoiceBits(choices));
}

TSearchOptions ReplaceOptionsFor(TSearchOptions current, const TFindChoices &choices)
{
    // Only replace all is kept from the current byte; the find bit and the old choice bits are
    // dropped.
    const TSearchOptions base = (current & soReplaceAll) ? soReplaceAll : soReplace;
    return TSearchOptions(base | ChoiceBits(choices));
}

TFindChoices ChoicesOf(TSearchOptions o)
{
    TFindChoices c;
    c.Backward = (o & soBackward) != 0;
    c.MatchCase = (o & soMatchCase) != 0;
    c.WholeWord = (o & soWholeWord) != 0;
    c.SelectedOnly = (o & soSelectedOnly) != 0;
    c.FromFirstLine = (o & soFromFirstLine) != 0;
    return c;
}
