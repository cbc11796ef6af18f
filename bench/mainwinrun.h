#pragma once
// A started main window over temporary folders, shown off-screen, that answers every question No,
// and the paint counters of the main-window benchmarks.
#include "bench/benchapp.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "engine/textfileeditor.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace bench {

// With ZORVEK_PERF_CTL naming the control FIFO of `perf record --control fifo:CTL -D -1`, a
// profile covers only the commands timed: enabled at the key, disabled when the window has painted.
inline void Profiling(bool on)
{
    const QByteArray fifo = qgetenv("ZORVEK_PERF_CTL");
    if (fifo.isEmpty())
        return;
    QFile f(QString::fromLocal8Bit(fifo));
    if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        f.write(on ? "enable\n" : "disable\n");
}

// Counts the paints of one widget.
class PaintCounter : public QObject
{
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(watched, event);
    }
};

// Counts the paints of every widget of one window, and its paint passes: each synchronous repaint
// and each batched update of the window is one pass, however many widgets it paints.
class WindowPaintCounter : public QObject
{
public:
    explicit WindowPaintCounter(QWidget *window) : Window(window) { qApp->installEventFilter(this); }
    ~WindowPaintCounter() override { qApp->removeEventFilter(this); }
    int Paints = 0;
    int Passes = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == Window)
            ++Passes;
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == Window)
            ++Paints;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *Window;
};

// A started main window over temporary folders, shown off-screen, that answers every question No.
class MainWindowRun
{
public:
    MainWindowRun()
    {
        bench::EnsureApplication();
        qputenv("ZORVEK_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("home"))));
        qputenv("ZORVEK_REGISTRY", QFile::encodeName(Dir.filePath(QStringLiteral("user.reg"))));
        ResetSettings();
        ProgramDir = Dir.filePath(QStringLiteral("home"));
        ConfigName = QStringLiteral("ZORVEK");
        ConfigDir = ProgramDir + QStringLiteral("/ZORVEK");
        QDir().mkpath(ConfigDir + QStringLiteral("/clips"));
        Form = std::make_unique<TMainForm>();
        Form->Hooks.PlaySystemSound = [](int) {};
        Form->InstallDocuments();
        Form->InstallCommands();
        Form->resize(1024, 768);
        Form->show();
        UseSounds = false;
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    ~MainWindowRun()
    {
        Form.reset(); // the documents go without questions
        ResetSettings();
    }

    // Opens the file with the main window made the active window and the document's pane
    // focused, as a user's double click leaves them; null when it did not open.
    TMDIChild *OpenActive(const QString &name)
    {
        QApplication::setActiveWindow(Form.get());
        TMDIChild *child = Open(name);
        if (!child)
            return nullptr;
        child->Editor1->setFocus();
        QCoreApplication::processEvents();
        return child;
    }

    // Opens the file and runs the event loop until the load ends; the times are in ms.
    TMDIChild *Open(const QString &name, double *firstPaintMs = nullptr, double *loadMs = nullptr,
                    int *windowPaints = nullptr, int *windowPasses = nullptr)
    {
        WindowPaintCounter windowPaintCounter(Form.get());
        QElapsedTimer clock;
        clock.start();
        Form->LoadAFile(name);
        if (OnLoadStarted)
            OnLoadStarted();
        TMDIChild *child = Form->Documents->ActiveChild();
        if (!child)
            return nullptr;
        PaintCounter paints;
        child->Editor1->viewport()->installEventFilter(&paints);
        TTextFileEditor &ed = child->Editor();
        // The first screen is painted once a paint has shown a screenful of text (or all of it).
        // The loop waits for events as the program's own loop does: spinning would take the
        // event queue's lock from the loader's hand-overs.
        while (firstPaintMs) {
            const int before = paints.Paints;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (paints.Paints > before && (ed.LineCount() > ed.VisibleRows() || !child->LoadingInBackground())) {
                *firstPaintMs = double(clock.nsecsElapsed()) / 1e6;
                break;
            }
        }
        while (child->LoadingInBackground())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        if (loadMs)
            *loadMs = double(clock.nsecsElapsed()) / 1e6;
        if (windowPaints)
            *windowPaints = windowPaintCounter.Paints;
        if (windowPasses)
            *windowPasses = windowPaintCounter.Passes;
        child->Editor1->viewport()->removeEventFilter(&paints);
        return child;
    }

    // Called once the open has started the file's load (its loader thread made), before the
    // events of the load run.
    std::function<void()> OnLoadStarted;

    QTemporaryDir Dir;
    TScriptedPrompts Prompts;
    TPromptsScope Scope{Prompts};
    std::unique_ptr<TMainForm> Form;
};

} // namespace bench
