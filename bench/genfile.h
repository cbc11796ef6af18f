#pragma once
// The generated 100 MB text with DOS line ends, written once per benchmark run to a temporary file
// that the load and main-window benchmarks share.
#include "bench/textgen.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace bench {

inline constexpr qint64 GeneratedFileSize = 100LL * 1000 * 1000;

inline const QString &GeneratedDosFile()
{
    static QTemporaryDir dir;
    static const QString name = [] {
        const QString path = dir.filePath("text100mb.txt");
        const std::string text = GenerateText(GeneratedFileSize);
        QByteArray dos;
        dos.reserve(static_cast<qsizetype>(text.size() + text.size() / 30));
        for (char c : text) {
            if (c == '\n')
                dos += '\r';
            dos += c;
        }
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(dos);
        return path;
    }();
    return name;
}

} // namespace bench
