#include "engine/textwriter.h"

#include "engine/filekinds.h"
#include "engine/paralist.h"
#include "platform/safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace {

[[noreturn]] void fail(const QString &what, const QString &fileName, const QString &why)
{
    throw ETextFileError(QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(fileName), why).toStdString());
}

// Each line is copied once, into this buffer, which goes to the file whenever a line would not fit:
// few, large writes.
constexpr size_t WriteBuffer = size_t(1) << 20;

// Moves the existing file aside to its backup name; returns the backup's name, or empty when no
// backup was made (no file, or the backup name is the file's own).
QString moveToBackup(const QString &fileName, const QString &ext)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return {};
    const QString backup = BackupFileName(fileName, ext);
    if (backup == fileName)
        return {};
    if (QFileInfo::exists(backup) || QFileInfo(backup).isSymLink()) {
        QFile old(backup);
        if (!old.remove())
            fail(QStringLiteral("Unable to delete the old backup"), backup, old.errorString());
    }
    if (info.isSymLink()) {
        // Renaming the link would leave it pointing at the rewritten target; copy the target instead.
        QFile src(fileName);
        if (!src.copy(backup))
            fail(QStringLiteral("Unable to make the backup"), backup, src.errorString());
        QFile::setPermissions(backup, info.permissions());
        return backup;
    }
    QFile src(fileName);
    if (!src.rename(backup))
        fail(QStringLiteral("Unable to make the backup"), backup, src.errorString());
    return backup;
}

} // namespace

qint64 TParaListLines::LineCount()
{
    return unit_ == Paragraphs ? list_.ParaCount() : list_.LineCount();
}

QByteArrayView TParaListLines::Line(qint64 index)
{
    const int n = static_cast<int>(index) + 1;
    if (unit_ == Paragraphs) {
        const TParaNode *node = node_ && index == nodeIndex_ + 1 ? node_->Next : list_.FindPara(n);
        node_ = node;
        nodeIndex_ = node ? index : -1;
        return node ? QByteArrayView(node->Text(), node->Length()) : QByteArrayView();
    }
    const char *text = nullptr;
    int length = 0;
    return list_.FindLine(n, text, length) ? QByteArrayView(text, length) : QByteArrayView();
}

QString BackupFileName(const QString &fileName, const QString &ext)
{
    const qsizetype sep = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype nameStart = sep + 1;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = (dot > nameStart) ? fileName.left(dot) : fileName;
    return base + QLatin1Char('.') + ext;
}

void MakeBackupFile(const QString &fileName, const QString &ext)
{
    moveToBackup(fileName, ext);
}

QByteArrayView TrimLineEnd(QByteArrayView line)
{
    qsizetype n = line.size();
    while (n > 0 && static_cast<unsigned char>(line[n - 1]) <= 32)
        --n;
    return line.first(n);
}

void WriteTextFile(const QString &fileName, TLineSource &lines, const TSaveOptions &options)
{
    TSafeFileWriter out(fileName);
    // The backup is made only once the new text was written in full.
    if (options.MakeBackup)
        out.SetBackupName(BackupFileName(fileName, options.BackupExt));
    if (!out.Open())
        throw ETextFileError(out.ErrorString().toStdString());

    const std::unique_ptr<char[]> buffer(new char[WriteBuffer]);
    size_t used = 0;
    const auto flush = [&] {
        if (!out.Write(QByteArrayView(buffer.get(), qsizetype(used))))
            throw ETextFileError(out.ErrorString().toStdString());
        used = 0;
    };
    const auto put = [&](QByteArrayView bytes) {
        if (size_t(bytes.size()) > WriteBuffer - used) {
            flush();
            if (size_t(bytes.size()) > WriteBuffer) { // longer than any paragraph; written as it is
                if (!out.Write(bytes))
                    throw ETextFileError(out.ErrorString().toStdString());
                return;
            }
        }
        std::memcpy(buffer.get() + used, bytes.data(), size_t(bytes.size()));
        used += size_t(bytes.size());
    };
    const QByteArrayView lineEnd(options.LineEnd);
    qint64 count = lines.LineCount();
    if (count > 0 && lines.Line(count - 1).isEmpty())
        --count;
    for (qint64 i = 0; i < count; ++i) {
        QByteArrayView line = lines.Line(i);
        if (options.TrimLines)
            line = TrimLineEnd(line);
        put(line);
        put(lineEnd);
    }
    flush();
    if (!out.Commit())
        throw ETextFileError(out.ErrorString().toStdString());
}
