#include "platform/sound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace {

TSoundOutput *&currentOutput()
{
    static TSoundOutput *current = nullptr;
    return current;
}

struct TSoundModule
{
    bool Tried = false;
    TSoundOutput *Output = nullptr;
};

TSoundModule &soundModule()
{
    static TSoundModule module;
    return module;
}

} // namespace

TSoundOutput *TQtSoundOutput::device()
{
    TSoundModule &module = soundModule();
    if (module.Tried)
        return module.Output;
    module.Tried = true;
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (dir.isEmpty())
        return nullptr;
    // Kept loaded to the end of the process: the effect it makes lives until then.
    QLibrary library(dir + QStringLiteral("/zorsoundqt"));
    using TMake = TSoundOutput *(*)();
    if (const auto make = reinterpret_cast<TMake>(library.resolve("zorSoundOutput")))
        module.Output = make();
    else
        qWarning("Sounds are off: %s", qPrintable(library.errorString()));
    return module.Output;
}

bool TQtSoundOutput::Loaded()
{
    return soundModule().Output != nullptr;
}

bool TQtSoundOutput::available() const
{
    TSoundOutput *out = device();
    return out && out->available();
}

bool TQtSoundOutput::isPlaying() const
{
    const TSoundOutput *out = soundModule().Output;
    return out && out->isPlaying();
}

void TQtSoundOutput::start(const QString &fileName)
{
    if (TSoundOutput *out = device())
        out->start(fileName);
}

void TQtSoundOutput::stop()
{
    if (TSoundOutput *out = soundModule().Output)
        out->stop();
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
