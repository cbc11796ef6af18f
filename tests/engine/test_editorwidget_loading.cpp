// The editor window used while a loader thread appends to its text: every event the user can
// cause (wheel, scroll bars, clicks, drags, double clicks, focus changes, Enter and Tab, resizes
// that re-wrap, word-wrap changes) and the direct searches run against a text that grows on
// another thread. Any use of the list outside its lock shows up here as a crash or a
// sanitizer report.
#include "engine/editcontroller.h"
#include "engine/editorwidget.h"
#include "engine/paralist.h"
#include "engine/textreaders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

// Appends numbered lines through the loaders' sink until told to stop or the count is reached.
class Appender {
public:
    Appender(std::shared_ptr<TParaList> list, int count)
        : FSink(std::move(list), false), FThread([this, count] { run(count); })
    {
    }
    ~Appender() { Stop(); }
    void Stop()
    {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
    }
    int Appended() const { return FAppended; }
    bool Done() const { return FDone; }

private:
    void run(int count)
    {
        for (int i = 0; i < count && !FStop; ++i) {
            // Long enough to wrap, with blanks to wrap at.
            const std::string line = "line " + std::to_string(i) + " of the growing text, with words to wrap at";
            if (FSink.AppendLine(line.data(), qsizetype(line.size())) == 0)
                ++FAppended;
        }
        FDone = true;
    }

    TParaListSink FSink;
    std::atomic<bool> FStop{false};
    std::atomic<int> FAppended{0};
    std::atomic<bool> FDone{false};
    std::thread FThread;
};

void wheel(QWidget *target, int notches)
{
    const QPointF at(40, 20);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

TEST(EditorWidgetWhileLoading, EveryUserActionIsSafeWhileALoaderAppends)
{
    auto controller = CreateMainController();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *w = new TEditorWidget(&window);
    auto *other = new QLineEdit(&window);
    layout->addWidget(w);
    layout->addWidget(other);
    TCustomEditor &ed = w->Editor();
    ed.SetController(controller.get());
    ed.SetWantTab(true);
    w->SetCellMetrics({8, 16, 11});
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    w->setFocus();
    QApplication::processEvents();

    const int lines = 40000;
    Appender appender(ed.ParagraphsPtr(), lines);
    QWidget *view = w->viewport();
    int rounds = 0;
    // Bounded by the loader's end, or by a number of rounds on a slow machine.
    while (!appender.Done() && rounds < 400) {
        ++rounds;
        wheel(view, rounds % 3 == 0 ? 2 : -1);
        w->verticalScrollBar()->triggerAction(rounds % 2 ? QAbstractSlider::SliderPageStepAdd
                                                         : QAbstractSlider::SliderToMaximum);
        w->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(30 + rounds % 50, 20));
        QTest::mouseMove(view, QPoint(90, 60));
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 30)); // the margin
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Tab);
        QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
        ed.Search("line 1", soFind);
        ed.Replace("growing", "growing", soReplace);
        if (rounds % 5 == 0) {
            ed.SetWordWrap(!ed.WordWrap());
            ed.SetWrapToWindow(true);
            window.resize(380 + rounds % 40, 300);
        }
        other->setFocus();
        w->setFocus();
        QApplication::processEvents();
    }
    appender.Stop();
    QApplication::processEvents();

    // Each appended line, the empty last paragraph and the paragraphs Enter made are all there.
    EXPECT_GE(ed.ParaCount(), appender.Appended() + 1);
    EXPECT_GE(ed.LineCount(), ed.ParaCount());
}

// The window may stop a load while it holds the text (a command that closes the window): the
// loader's wait for the lock then gives up instead of holding the stop up for ever.
TEST(EditorWidgetWhileLoading, AStopWhileTheWindowHoldsTheTextEndsTheLoadersWait)
{
    auto list = std::make_shared<TParaList>(nullptr, false, 1024);
    auto keepLoading = std::make_shared<std::atomic<bool>>(true);
    TParaListSink sink(list, false, keepLoading);
    int code = 0;
    {
        const TTextLock hold(list);
        std::thread loader([&] { code = sink.AppendLine("x", 1); });
        keepLoading->store(false, std::memory_order_release);
        loader.join();
    }
    EXPECT_NE(code, 0);
    EXPECT_EQ(list->ParaCount(), 1);
}

} // namespace
