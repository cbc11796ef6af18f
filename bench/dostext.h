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

// The generated text of `mb` megabytes with CR LF line ends, written once per size and prefix
// for the whole run; `lineStart` goes in front of every line. Empty when it could not be written.
inline const QString &DosTextFile(int mb, const QByteArray &lineStart = {})
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, QByteArray>, QString> names;
    const std::pair<int, QByteArray> key(mb, lineStart);
    auto it = names.find(key);
    if (it != names.end())
        return it->second;
    const QString path = dir.filePath(QStringLiteral("text%1mb-%2.txt").arg(mb).arg(names.size()));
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
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(dos) != dos.size() || !f.flush())
        return names.emplace(key, QString()).first->second;
    return names.emplace(key, path).first->second;
}

// The generated text that looks real (GenerateWordsText) of `mb` megabytes of 2^20 bytes, as a
// file written once per size and kind for the whole run. Empty when it could not be written.
inline const QString &WordsTextFile(int mb, bool log = false)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, bool>, QString> names;
    const std::pair<int, bool> key(mb, log);
    auto it = names.find(key);
    if (it != names.end())
        return it->second;
    const QString path = dir.filePath(QStringLiteral("%1%2mb.txt").arg(log ? "log" : "words").arg(mb));
    const std::string text = GenerateWordsText(size_t(mb) << 20, log);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), qint64(text.size())) != qint64(text.size()) || !f.flush())
        return names.emplace(key, QString()).first->second;
    return names.emplace(key, path).first->second;
}

// A copy of the text named fileName in dir, for a run that changes or saves it; empty when the
// copy failed.
inline QString CopyOfText(QTemporaryDir &dir, const QString &fileName, const QString &text)
{
    const QString name = dir.filePath(fileName);
    return QFile::copy(text, name) ? name : QString();
}

} // namespace bench
