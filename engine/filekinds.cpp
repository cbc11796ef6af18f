#include "engine/filekinds.h"
#include "engine/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

TFileKind DetectKind(QByteArrayView head)
{
    const qsizetype n = std::min(head.size(), KindProbeSize);
    if (n == 0)
        return TFileKind::Dos;
    const char *p = head.data();
    if (std::memchr(p, 0, std::min(n, BinaryProbeSize)) != nullptr)
        return TFileKind::Binary;
    // A NUL after the binary prefix ends what decides the line ends.
    const void *nul = std::memchr(p, 0, n);
    const qsizetype end = nul ? static_cast<const char *>(nul) - p : n;
    const bool hasCr = std::memchr(p, '\r', end) != nullptr;
    const bool hasLf = std::memchr(p, '\n', end) != nullptr;
    if (hasLf && !hasCr)
        return TFileKind::Unix;
    if (hasCr && !hasLf)
        return TFileKind::Mac;
    return TFileKind::Dos;
}

QString KindTag(TFileKind kind)
{
    switch (kind) {
    case TFileKind::Dos: return QStringLiteral(" [DOS] ");
    case TFileKind::Mac: return QStringLiteral(" [MAC] ");
    case TFileKind::Unix: return QStringLiteral(" [UNIX] ");
    case TFileKind::Binary: return QStringLiteral(" [BINARY] ");
    }
    return {};
}

QByteArray KindLineEnd(TFileKind kind)
{
    switch (kind) {
    case TFileKind::Dos: return QByteArrayLiteral("\r\n");
    case TFileKind::Mac: return QByteArrayLiteral("\r");
    case TFileKind::Unix: return QByteArrayLiteral("\n");
    case TFileKind::Binary: break;
    }
    return {};
}

TFileProbe ProbeFile(const QString &fileName)
{
    // A pipe, device or socket is refused before anything opens it.
    if (const TFileNode node = FileNodeOf(fileName); IsSpecialNode(node))
        throw ETextFileError(NotRegularFileText(fileName, node).toStdString());
    QFile f(fileName);
    if (QString error; !OpenRegularFile(f, error))
        throw ETextFileError(error.toStdString());
    TFileProbe probe;
    probe.Size = f.size();
    const QByteArray head = f.read(KindProbeSize);
    if (f.error() != QFileDevice::NoError)
        throw ETextFileError(QStringLiteral("Unable to read %1: %2").arg(fileName, f.errorString()).toStdString());
    probe.Kind = DetectKind(head);
    // The owner's write bit stands for the read-only attribute; a file this user cannot write
    // counts as read-only as well.
    const QFileInfo info(fileName);
    probe.ReadOnlyAttr = !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
    return probe;
}
