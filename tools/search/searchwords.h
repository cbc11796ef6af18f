// The words of the multi-file search's boxes and their histories: splitting a folder, mask or
// search text into words, the blank and TAB tokens of the search boxes, and the history rule
// shared by the three boxes. Pure; any thread.
#pragma once

#include "tools/findtext.h"

#include <QString>
#include <QStringList>

// Splits text at sep: runs of separators count as one, empty words are dropped, and each word
// loses its leading and trailing blanks (a word of blanks only stays, as an empty word, so that
// the caller can refuse it).
QStringList SplitWords(const QString &text, QChar sep);

// The tokens of the search boxes ("</sp>", "</tb>") and the history rule are the Find dialog's
// own (ConvertSpecChars, UpdateHistory), shared by every search box.
