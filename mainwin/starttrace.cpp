#include "mainwin/starttrace.h"

#include "engine/textfileeditor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

bool waitingForLoad = false;

void finish()
{
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// Removes itself at the first paint of the window it watches.
class TFirstPaintWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Stamped when the frame this paint starts has been drawn and handed to the window
            // system: the queued call runs after this paint and its children's.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("paint %lld\n", StartTrace::NowNs());
                    if (!waitingForLoad)
                        finish();
                    else
                        std::fflush(stdout);
                },
                Qt::QueuedConnection);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

bool StartTrace::Enabled()
{
    static const bool on = qEnvironmentVariableIsSet("ZORVEK_START_TRACE");
    return on;
}

long long StartTrace::NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void StartTrace::Install(QWidget &mainWindow, bool waitForLoad)
{
    if (!Enabled())
        return;
    waitingForLoad = waitForLoad;
    mainWindow.installEventFilter(new TFirstPaintWatch(&mainWindow));
}

void StartTrace::LoadEnded(const TCustomTextFileEditor &editor)
{
    if (!Enabled() || !waitingForLoad)
        return;
    waitingForLoad = false;
    std::printf("loaded %lld %d %d\n", NowNs(), editor.WordWrap() ? 1 : 0, editor.WrapColumn());
    finish();
}
