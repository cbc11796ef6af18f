#pragma once
// The generated test text as a file with DOS line ends, as the window benchmarks open it.
#include "bench/textgen.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <utility>

namespace bench {

// The file for key, written once for the whole run into a folder of the run's: make(n), n the
// number of files written before, gives its name and its bytes. Empty when it could not be written.
template <typename Key, typename Make> const QString &WrittenOnce(const Key &key, Make make)
{
    static QTemporaryDir dir;
    static std::map<Key, QString> names;
    if (const auto it = names.find(key); it != names.end())
        return it->second;
    const auto [fileName, bytes] = make(names.size());
    const QString path = dir.filePath(fileName);
    QFile f(path);
    const auto size = qint64(bytes.size());
    const bool written = f.open(QIODevice::WriteOnly) && f.write(bytes.data(), size) == size && f.flush();
    return names.emplace(key, written ? path : QString()).first->second;
}

// The generated text of `mb` megabytes with CR LF line ends, written once per size and prefix
// for the whole run; `lineStart` goes in front of every line. Empty when it could not be written.
inline const QString &DosTextFile(int mb, const QByteArray &lineStart = {})
{
    return WrittenOnce(std::pair(mb, lineStart), [&](size_t n) {
        const std::string text = GenerateText(size_t(mb) * 1000u * 1000u);
        QByteArray dos;
        dos.reserve(qsizetype(text.size() + text.size() / 30 + (lineStart.isEmpty() ? 0 : text.size() / 10)));
        bool atLineStart = true;
        for (char c : text) {
            if (atLineStart)
                dos.append(lineStart);
            atLineStart = c == '\n';
            if (c == '\n')
                dos += '\r';
            dos += c;
        }
        return std::pair(QStringLiteral("text%1mb-%2.txt").arg(mb).arg(n), dos);
    });
}

// The generated text that looks real (GenerateWordsText) of `mb` megabytes of 2^20 bytes, as a
// file written once per size and kind for the whole run. Empty when it could not be written.
inline const QString &WordsTextFile(int mb, bool log = false)
{
    return WrittenOnce(std::pair(mb, log), [&](size_t) {
        return std::pair(QStringLiteral("%1%2mb.txt").arg(log ? "log" : "words").arg(mb),
                         GenerateWordsText(size_t(mb) << 20, log));
    });
}

// A copy of the text named fileName in dir, for a run that changes or saves it; empty when the
// copy failed.
inline QString CopyOfText(QTemporaryDir &dir, const QString &fileName, const QString &text)
{
    const QString name = dir.filePath(fileName);
    return QFile::copy(text, name) ? name : QString();
}

} // namespace bench
