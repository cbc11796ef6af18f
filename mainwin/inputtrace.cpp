#include "mainwin/inputtrace.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace {

QString nameOf(const QObject *o)
{
    if (!o)
        return QStringLiteral("-");
    QString title;
    WId id = 0;
    if (const auto *w = qobject_cast<const QWidget *>(o)) {
        title = w->windowTitle();
        id = w->internalWinId();
    } else if (const auto *w = qobject_cast<const QWindow *>(o)) {
        title = w->title();
        if (w->handle())
            id = w->winId();
    }
    return QStringLiteral("%1(%2)\"%3\"#%4")
        .arg(QString::fromLatin1(o->metaObject()->className()), o->objectName(), title)
        .arg(id);
}

class TInputTrace : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit TInputTrace(const QString &fileName) : QObject(qApp), FFile(fileName)
    {
        FClock.start();
        if (!FFile.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        // Written out a few times a second rather than line by line: a write at each event would
        // slow the very handling the log is there to watch.
        auto *flush = new QTimer(this);
        connect(flush, &QTimer::timeout, this, [this] { FFile.flush(); });
        flush->start(200);
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                [this](QWindow *w) { line(QStringLiteral("focus window ") + nameOf(w)); });
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            line(QStringLiteral("focus widget ") + nameOf(now));
        });
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }

    // The X events as the user-interface thread takes them, before Qt acts on them: the order of
    // focus changes and keys there is what decides where a key goes.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (!FFile.isOpen() || eventType != "xcb_generic_event_t")
            return false;
        const auto *b = static_cast<const unsigned char *>(message);
        const auto u32 = [b](int at) {
            quint32 v;
            memcpy(&v, b + at, 4);
            return v;
        };
        switch (b[0] & 0x7f) {
        case 2: // KeyPress: detail = keycode, time at 4, event window at 12
        case 3: // KeyRelease
        case 4: // ButtonPress
            // The server's time tells a key the server repeats (the repeats come half a second and
            // more after the press, each after a release of its own time) from a key handed on
            // twice (the same time twice); "sent" marks an event a client sent, as the keys handed
            // back after a dialog came up.
            line(QStringLiteral("x %1 code %2 window %3 state %4 time %5%6")
                     .arg(b[0] & 0x7f).arg(b[1]).arg(u32(12)).arg(b[28] | (b[29] << 8)).arg(u32(4))
                     .arg((b[0] & 0x80) ? QStringLiteral(" sent") : QString()));
            break;
        case 7: // EnterNotify: detail, time at 4, event window at 12, state at 28, mode at 30
        case 8: // LeaveNotify (mode 1: the pointer grabbed, 2: let go)
            line(QStringLiteral("x %1 window %2 detail %3 mode %4 state %5 time %6")
                     .arg(b[0] & 0x7f).arg(u32(12)).arg(b[1]).arg(b[30]).arg(b[28] | (b[29] << 8)).arg(u32(4)));
            break;
        case 35: // GenericEvent: extension, event type at 8, time at 12; the pointer's, through
                 // the input extension: for a press its button at 16 and effective modifiers at
                 // 72, for a crossing its mode at 18
            // (motion left out: it would drown the rest)
            if (const int type = b[8] | (b[9] << 8); type == 4 || type == 5 || type == 7 || type == 8)
                line(QStringLiteral("x ge %1 type %2 window %3 detail %4 mode %5 time %6")
                         .arg(b[1]).arg(type).arg(u32(24)).arg(u32(16)).arg(b[18]).arg(u32(12)));
            break;
        case 9:  // FocusIn: detail, event window at 4, mode at 8
        case 10: // FocusOut
            line(QStringLiteral("x %1 window %2 detail %3 mode %4").arg(b[0] & 0x7f).arg(u32(4)).arg(b[1]).arg(b[8]));
            break;
        case 18: // UnmapNotify: window at 8
        case 19: // MapNotify
            line(QStringLiteral("x %1 window %2").arg(b[0] & 0x7f).arg(u32(8)));
            break;
        case 33: // ClientMessage: window at 4, type at 8, data at 12
            line(QStringLiteral("x 33 window %1 type %2 data %3 %4").arg(u32(4)).arg(u32(8)).arg(u32(12)).arg(u32(16)));
            break;
        default:
            break;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!FFile.isOpen())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(event);
            // Each key reaches the window first, then the widget with the focus: the window's
            // delivery is the one to log.
            if (watched->isWindowType())
                line(QStringLiteral("key %1 mods %2 to %3")
                         .arg(k->key(), 0, 16)
                         .arg(int(k->modifiers()), 0, 16)
                         .arg(nameOf(watched)));
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched->isWindowType())
                line(QStringLiteral("mouse %1 to %2").arg(int(event->type())).arg(nameOf(watched)));
            break;
        case QEvent::WindowBlocked:
        case QEvent::WindowUnblocked:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::Show:
        case QEvent::Hide:
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow())
                line(QStringLiteral("%1 %2").arg(int(event->type())).arg(nameOf(w)));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void line(const QString &what)
    {
        const QString text = QStringLiteral("%1 %2 | modal %3 active %4 focus %5\n")
                                 .arg(FClock.elapsed())
                                 .arg(what, nameOf(QGuiApplication::modalWindow()),
                                      nameOf(QApplication::activeWindow()), nameOf(QGuiApplication::focusWindow()));
        FFile.write(text.toUtf8());
    }

    QFile FFile;
    QElapsedTimer FClock;
};

} // namespace

namespace InputTrace {

void Install()
{
    const QString file = qEnvironmentVariable("ZORVEK_INPUT_TRACE");
    if (!file.isEmpty())
        new TInputTrace(file);
}

} // namespace InputTrace
