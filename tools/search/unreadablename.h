// File names Qt cannot carry. Qt holds a file name as text decoded from the file system's bytes
// (UTF-8); a name whose bytes are not UTF-8 ("caf\xe9.txt") decodes to another name
// ("caf\uFFFD.txt") that names no file, and every open, save or delete by that text fails or
// reaches the wrong file. The program does not support such names. The multi-file search still
// finds those files by their bytes, so the path it reports carries a mark: the results row shows
// that the name is not readable, a saved results list keeps the mark, and opening the row says
// why it cannot be opened instead of naming a file that does not exist.
#pragma once

#include <QString>

// Appended to a path whose bytes do not survive the round trip through Qt's text.
extern const QString UnreadableNameMark;

// The path of the file system's bytes as the search shows it: decoded, with native separators,
// and marked when decoding it back does not give the same bytes.
QString SearchPathOf(const char *path);
// A path that SearchPathOf marked (also when read back from a saved list).
bool IsUnreadableName(const QString &path);
// Why such a file cannot be opened.
QString UnreadableNameCause();
