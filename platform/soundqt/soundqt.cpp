// The sound output over Qt Multimedia, built as a module of its own that the program loads at its
// first sound (platform/sound.cpp). Qt Multimedia brings the sound server's client library and a
// dozen codec libraries with it; linked into the program, every start would load them all, for
// sounds that most runs never play.
#include "platform/sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

QUrl soundUrl(const QString &fileName)
{
    if (fileName.startsWith(QLatin1String(":/")))
        return QUrl(QStringLiteral("qrc") + fileName);
    return QUrl::fromLocalFile(fileName);
}

class TMultimediaOutput : public TSoundOutput
{
public:
    bool available() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    bool isPlaying() const override
    {
        return Effect && (Effect->isPlaying() || Effect->status() == QSoundEffect::Loading);
    }

    void start(const QString &fileName) override
    {
        prepare(fileName);
        Effect->play(); // plays once loaded; an unplayable file ends in the error state, silently
    }

    void prepare(const QString &fileName) override
    {
        if (!Effect)
            Effect = new QSoundEffect(QCoreApplication::instance());
        // The same file again keeps what was read of it.
        const QUrl url = soundUrl(fileName);
        if (Effect->source() != url)
            Effect->setSource(url);
    }

    void stop() override
    {
        if (Effect)
            Effect->stop();
    }

private:
    // Owned by the application object, so it goes before the audio system does.
    QPointer<QSoundEffect> Effect;
};

} // namespace

extern "C" Q_DECL_EXPORT TSoundOutput *zorSoundOutput()
{
    static TMultimediaOutput output;
    return &output;
}
