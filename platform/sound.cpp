#include "platform/sound.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>

#include <atomic>
#include <thread>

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
    // Reads the module's libraries ahead of the first sound (prepare); the loads on the calling
    // thread then find them in. Joined before the module is loaded there, and before the
    // application object goes.
    std::thread Reader;
    std::atomic<bool> Read{false};
    QString Pending; // the file to make ready once the libraries are in
    ~TSoundModule() { JoinReader(); }
    void JoinReader()
    {
        if (Reader.joinable())
            Reader.join();
    }
};

TSoundModule &soundModule()
{
    static TSoundModule module;
    return module;
}

QString modulePath()
{
    return Paths::ModuleFile(QStringLiteral("zorsoundqt"));
}

void joinReader()
{
    soundModule().JoinReader();
}

// Checks now and then on the calling thread's event loop whether the libraries are in; then opens
// the audio system and makes the pending file ready.
void openWhenRead()
{
    QTimer::singleShot(5, QCoreApplication::instance(), [] {
        TSoundModule &module = soundModule();
        if (!module.Read.load()) {
            openWhenRead();
            return;
        }
        module.JoinReader();
        TQtSoundOutput output;
        if (!output.isPlaying() && output.available())
            output.prepare(module.Pending);
    });
}

} // namespace

TSoundOutput *TQtSoundOutput::device()
{
    TSoundModule &module = soundModule();
    if (module.Tried)
        return module.Output;
    module.Tried = true;
    module.JoinReader();
    const QString path = modulePath();
    if (path.isEmpty())
        return nullptr;
    // Kept loaded to the end of the process: the effect it makes lives until then.
    QLibrary library(path);
    using TMake = TSoundOutput *(*)();
    if (const auto make = reinterpret_cast<TMake>(library.resolve("zorSoundOutput")))
        module.Output = make();
    else
        qWarning("Sounds are off: %s", qPrintable(library.errorString()));
    return module.Output;
}

void TQtSoundOutput::prepare(const QString &fileName)
{
    TSoundModule &module = soundModule();
    if (module.Tried) {
        if (TSoundOutput *out = module.Output; out && !out->isPlaying() && out->available())
            out->prepare(fileName);
        return;
    }
    module.Pending = fileName;
    const QString path = modulePath();
    if (module.Reader.joinable() || path.isEmpty())
        return;
    module.Reader = std::thread([path, &module] {
        // A library that cannot be loaded says so at the load on the calling thread, as without
        // this read.
        QLibrary(path).load();
        module.Read = true;
    });
    static const bool joinedAtTheEnd = (qAddPostRoutine(joinReader), true);
    (void)joinedAtTheEnd;
    openWhenRead();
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

void PrepareSound(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    TSoundOutput &output = SoundOutput();
    if (!output.isPlaying())
        output.prepare(fileName);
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
