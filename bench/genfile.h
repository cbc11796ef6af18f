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

// The generated 100 MB text that looks real (words from a short list, or server-log lines with
// `log`), CR LF line ends, written once per benchmark run like the one above.
inline const QString &GeneratedWordsFile(bool log)
{
    static QTemporaryDir dir;
    const auto write = [](bool logLines) {
        const QString path = dir.filePath(logLines ? "log100mb.txt" : "words100mb.txt");
        const std::string text = GenerateWordsText(GeneratedFileSize, logLines);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.data(), qint64(text.size()));
        return path;
    };
    if (log) {
        static const QString logs = write(true);
        return logs;
    }
    static const QString words = write(false);
    return words;
}

} // namespace bench
