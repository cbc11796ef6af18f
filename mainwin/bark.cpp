/*
 * Plays the bundle's bark sound and keeps the resource library alive while it sounds. PlayBark
 * loads the library, starts the sound and hands the library to a TBarkHold. The holder polls the
 * sound output every 100 ms and deletes itself, and with it the library, once nothing plays.
 */
#include "mainwin/bark.h"

#include "components/zorres.h"
#include "platform/sound.h"

#include <QTimer>

#include <memory>

namespace {

// Holds the bundle until the sound has ended.
class TBarkHold : public QObject
{
public:
    TBarkHold(QObject *owner, std::unique_ptr<TResourceLib> lib) : QObject(owner), Lib(std::move(lib))
    {
        Poll.setInterval(100);
        connect(&Poll, &QTimer::timeout, this, [this] {
            if (!SoundOutput().isPlaying()) {
                Poll.stop();
                // deleteLater, not delete, because the holder is still running inside its own
                // timer's slot.
                deleteLater();
            }
        });
        Poll.start();
    }

private:
    std::unique_ptr<TResourceLib> Lib;
    QTimer Poll;
};

} // namespace

bool PlayBark(QObject *owner)
{
    auto lib = std::make_unique<TResourceLib>();
    if (!lib->Loaded())
        return false;
    const QString sound = lib->SoundName(QStringLiteral("BARKSOUND"));
    if (sound.isEmpty() || !PlaySound(sound))
        return false;
    // Parented to owner, so holder and library also go if owner is destroyed first.
    new TBarkHold(owner, std::move(lib));
    return true;
}
