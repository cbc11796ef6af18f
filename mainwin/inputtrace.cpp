#include "mainwin/inputtrace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

QString nameOf(const QObject *o)
{
    if (!o)
        return QStringLiteral("-");
    QString title;
    if (const auto *w = qobject_cast<const QWidget *>(o))
        title = w->windowTitle();
    else if (const auto *w = qobject_cast<const QWindow *>(o))
        title = w->title();
    return QStringLiteral("%1(%2)\"%3\"")
        .arg(QString::fromLatin1(o->metaObject()->className()), o->objectName(), title);
}

class TInputTrace : public QObject
{
public:
    explicit TInputTrace(const QString &fileName) : QObject(qApp), FFile(fileName)
    {
        FClock.start();
        if (!FFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                [this](QWindow *w) { line(QStringLiteral("focus window ") + nameOf(w)); });
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            line(QStringLiteral("focus widget ") + nameOf(now));
        });
        qApp->installEventFilter(this);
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
