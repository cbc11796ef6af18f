// The generated 100 MB file opened through a document window of the main window, as a user opens
// it (a background load): the time to the first painted screen (goal: under 100 ms) and to the end
// of the load (goal: at most 1.2 times the engine's own load of the same file, the median of five
// loads, each measured beside an engine load in the same iteration), with the widget paints and the
// paint passes of the whole main window during the open (window_paints, paint_passes: the passes a
// few a second, never one per block nor several per status refresh); then, with that file open,
// one typed character from the key event to the painted screen, status panels and menu state
// included (goal: under 2 ms).
#include "bench/benchapp.h"
#include "bench/genfile.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "engine/textfileeditor.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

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

    // Opens the file and runs the event loop until the load ends; the times are in ms.
    TMDIChild *Open(const QString &name, double *firstPaintMs = nullptr, double *loadMs = nullptr,
                    int *windowPaints = nullptr, int *windowPasses = nullptr)
    {
        WindowPaintCounter windowPaintCounter(Form.get());
        QElapsedTimer clock;
        clock.start();
        Form->LoadAFile(name);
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

    QTemporaryDir Dir;
    TScriptedPrompts Prompts;
    TPromptsScope Scope{Prompts};
    std::unique_ptr<TMainForm> Form;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The engine's own load of the file, with the wrap the document window uses.
double engineLoadMs(const QString &name, bool wordWrap, int wrapColumn)
{
    auto editor = std::make_unique<TTextFileEditor>();
    editor->SetTrimWhiteSpace(false);
    editor->SetWrapColumn(wrapColumn);
    editor->SetWordWrap(wordWrap);
    QElapsedTimer clock;
    clock.start();
    editor->LoadFromFile(name);
    return double(clock.nsecsElapsed()) / 1e6;
}

// Each iteration pairs a load in the window with an engine load, taking turns at going first (from
// the second pair on, with the wrap of the window before), so that neither always meets the memory
// and caches the other left; the ratio is taken per pair.
void BM_MainWindowOpen100MB(benchmark::State &state)
{
    bench::EnsureApplication();
    const QString &name = bench::GeneratedDosFile();
    bool wrap = true; // the wrap the document window gave the text, for the engine loads
    int column = 0;
    std::vector<double> firstPaints, loads, engines, ratios, paints, passes;
    bool engineFirst = false;
    for (auto _ : state) {
        double firstPaint = 0, load = 0, engine = 0;
        int windowPaints = 0, windowPasses = 0;
        if (engineFirst)
            engine = engineLoadMs(name, wrap, column);
        {
            MainWindowRun run;
            TMDIChild *child = run.Open(name, &firstPaint, &load, &windowPaints, &windowPasses);
            if (!child) {
                state.SkipWithError("the file did not open");
                return;
            }
            wrap = child->Editor().WordWrap();
            column = child->Editor().WrapColumn();
        }
        if (!engineFirst)
            engine = engineLoadMs(name, wrap, column);
        engineFirst = !engineFirst;
        state.SetIterationTime(load / 1000.0);
        firstPaints.push_back(firstPaint);
        loads.push_back(load);
        engines.push_back(engine);
        ratios.push_back(engine > 0 ? load / engine : 0);
        paints.push_back(windowPaints);
        passes.push_back(windowPasses);
    }
    state.counters["first_paint_ms"] = median(firstPaints);
    state.counters["load_ms"] = median(loads);
    state.counters["engine_load_ms"] = median(engines);
    state.counters["load_to_engine"] = median(ratios);
    state.counters["window_paints"] = median(paints);
    state.counters["paint_passes"] = median(passes);
}
BENCHMARK(BM_MainWindowOpen100MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_MainWindowKeystroke100MB(benchmark::State &state)
{
    bench::EnsureApplication();
    MainWindowRun run;
    TMDIChild *child = run.Open(bench::GeneratedDosFile());
    if (!child) {
        state.SkipWithError("the file did not open");
        return;
    }
    TEditorWidget *pane = child->Editor1;
    pane->setFocus();
    PaintCounter paints;
    pane->viewport()->installEventFilter(&paints);
    bool erase = false;
    for (auto _ : state) {
        // A character and its Backspace by turns, so the line stays as it is.
        const int key = erase ? Qt::Key_Backspace : Qt::Key_X;
        const QString text = erase ? QStringLiteral("\b") : QStringLiteral("x");
        erase = !erase;
        const int before = paints.Paints;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(pane, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(pane, &release);
        while (paints.Paints == before)
            QCoreApplication::processEvents();
    }
    pane->viewport()->removeEventFilter(&paints);
    child->Editor().SetModified(false);
}
BENCHMARK(BM_MainWindowKeystroke100MB)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
