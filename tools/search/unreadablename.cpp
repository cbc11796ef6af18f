/*
 * Builds the path a search shows for a found file and marks it when Qt's decoding cannot give back
 * the original bytes. The mark is a text suffix, so IsUnreadableName finds it in any later copy of
 * the path.
 */
#include "tools/search/unreadablename.h"

#include <QDir>
#include <QFile>

#include <cstring>

const QString UnreadableNameMark = QStringLiteral(" [name not readable]");

QString SearchPathOf(const char *path)
{
    const QString decoded = QFile::decodeName(path);
    QString shown = QDir::toNativeSeparators(decoded);
    // The name is decoded and encoded again, and the result is compared with the raw bytes; any
    // difference marks the name.
    if (QFile::encodeName(decoded) != QByteArrayView(path, qsizetype(std::strlen(path))))
        shown += UnreadableNameMark;
    return shown;
}

bool IsUnreadableName(const QString &path)
{
    return path.endsWith(UnreadableNameMark);
}

QString UnreadableNameCause()
{
    return QStringLiteral("The file's name is not valid UTF-8: such names are not supported.");
}
