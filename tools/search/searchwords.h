// The words of the multi-file search's boxes and their histories: splitting a folder, mask or
// search text into words, the blank and TAB tokens of the search boxes, and the history rule
// shared by the three boxes. Pure; any thread.
#pragma once

#include <QString>
#include <QStringList>

// Splits text at sep: runs of separators count as one, empty words are dropped, and each word
// loses its leading and trailing blanks (a word of blanks only stays, as an empty word, so that
// the caller can refuse it).
QStringList SplitWords(const QString &text, QChar sep);

// "</sp>" becomes a blank and "</tb>" a TAB.
QString ConvertSpecChars(const QString &text);

// A box's history, newest first, at most 51 texts: when it holds more than 50 the last goes; the
// box's text goes on top unless the list already holds it exactly.
void UpdateHistory(QStringList &list, const QString &boxText);
