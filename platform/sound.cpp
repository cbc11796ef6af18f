#include "platform/sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

TSoundOutput *&currentOutput()
{
    static TSoundOutput *current = nullptr;
    return current;
}

QUrl soundUrl(const QString &fileName)
{
    if (fileName.startsWith(QLatin1String(":/")))
        return QUrl(QStringLiteral("qrc") + fileName);
    return QUrl::fromLocalFile(fileName);
}

} // namespace

bool TQtSoundOutput::available() const
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

bool TQtSoundOutput::isPlaying() const
{
    return Effect && (Effect->isPlaying() || Effect->status() == QSoundEffect::Loading);
}

void TQtSoundOutput::start(const QString &fileName)
{
    if (!Effect)
        Effect = new QSoundEffect(QCoreApplication::instance());
    Effect->setSource(soundUrl(fileName));
    Effect->play(); // plays once loaded; an unplayable file ends in the error state, silently
}

void TQtSoundOutput::stop()
{
    if (Effect)
        Effect->stop();
}

bool PlaySound(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    TSoundOutput &output = SoundOutput();
    if (output.isPlaying() || !output.available())
        return false;
    output.start(fileName);
    return true;
}

void StopSound()
{
    SoundOutput().stop();
}

TSoundOutput &SoundOutput()
{
    static TQtSoundOutput standard;
    TSoundOutput *current = currentOutput();
    return current ? *current : standard;
}

TSoundOutputScope::TSoundOutputScope(TSoundOutput &output) : Previous(currentOutput())
{
    currentOutput() = &output;
}

TSoundOutputScope::~TSoundOutputScope()
{
    currentOutput() = Previous;
}
