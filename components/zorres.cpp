#include "components/zorres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QResource>

TResourceLib::TResourceLib()
    : FFile(BundleFile())
{
    FLoaded = !FFile.isEmpty() && QResource::registerResource(FFile);
}

TResourceLib::~TResourceLib()
{
    if (FLoaded)
        QResource::unregisterResource(FFile);
}

QString TResourceLib::ResourcePath(const QString &name)
{
    return QStringLiteral(":/zorres/") + name;
}

QString TResourceLib::BundleFile()
{
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString &candidate : {dir + QStringLiteral("/zorres.rcc"),
                                     dir + QStringLiteral("/../share/zorvek32/zorres.rcc")}) {
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

bool TResourceLib::Contains(const QString &name) const
{
    // A name with a separator would reach into another folder of the resource tree.
    if (!FLoaded || name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    return QResource(ResourcePath(name)).isValid();
}

QImage TResourceLib::Bitmap(const QString &name) const
{
    if (!Contains(name))
        return {};
    // The bundle's pictures are PNG. Named without a suffix, a picture would be offered to every
    // image plugin in turn (each one loaded for it) before Qt's own PNG reader: told the format,
    // the reader goes there at once. Anything else is read as before.
    const QString path = ResourcePath(name);
    static constexpr char pngSignature[] = "\x89PNG\r\n\x1a\n";
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.peek(8) == QByteArray(pngSignature, 8)) {
        QImageReader reader(&file, "png");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return QImage(path);
}

QCursor TResourceLib::Cursor(const QString &name, QPoint hotSpot) const
{
    const QImage image = Bitmap(name);
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

QString TResourceLib::SoundName(const QString &name) const
{
    return Contains(name) ? ResourcePath(name) : QString();
}

QIcon ProgramIcon()
{
    const TResourceLib lib;
    const QImage image = lib.Bitmap(QStringLiteral("MAINICON"));
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QString ProgramIconFile(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString file = QDir(folder).filePath(QStringLiteral("zorvek32.png"));
    if (QFileInfo::exists(file))
        return file;
    const TResourceLib lib;
    const QImage image = lib.Bitmap(QStringLiteral("MAINICON"));
    if (image.isNull() || !QDir().mkpath(folder) || !image.save(file, "PNG"))
        return {};
    return file;
}
