// What the window shows while a large file loads in the background: the status refreshes, the
// meter and the caption follow the load a few times a second, never at every report of the
// loader, and the load's end shows the exact final state.
#include "longload.h"
#include "documents_fixture.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// The document window's pace for status refreshes during a load: four a second.
constexpr qint64 RefreshIntervalMs = 250;

TEST_F(DocumentsTest, LoadRefreshesTheWindowAFewTimesASecond)
{
    BackgroundOpen = true;
    // 150,000 lines: the loader reports every 2,000 of them, 75 reports.
    QByteArray lines;
    for (int i = 0; i < 150000; ++i)
        lines += "a line of text that fills the file up to some size\r\n";
    const QString name = write("big.txt", lines);
    // The load waits at a third of the file until a status interval has passed, then goes on to
    // two thirds: the steps on the way certainly show the progress, on any machine.
    TLoadGate gate;
    gate.HoldAt(lines.size() / 3);

    TMDIChild *child = nullptr;
    int refreshes = 0, titles = 0, caretLine = 0;
    QList<int> meter;
    Docs->Services.UpdateButtons = [&] {
        ++refreshes;
        if (child)
            caretLine = child->Editor().CaretLine();
    };
    Docs->LoadAFile(name);
    child = Docs->Children().last();
    refreshes = 0; // those of opening the window
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(child->LoadingInBackground());
    // A report at every count, each waited for: the load lasts past the first status interval.
    if (TFileLoader *loader = child->Editor().DosLoader())
        loader->SetStepInterval(0);
    // The counters are this test's: the connections go with it, also when a check ends it early.
    QObject scope;
    QObject::connect(child, &QWidget::windowTitleChanged, &scope, [&] { ++titles; });
    QObject::connect(child->Meter, &QProgressBar::valueChanged, &scope, [&](int v) { meter << v; });

    ASSERT_TRUE(WaitUntilHeld(gate));
    // The user moves the caret while the text grows.
    QTest::keyClick(child->Editor1, Qt::Key_Down);
    // What the window waits for before it shows the status again: the interval, nothing else.
    QElapsedTimer held;
    held.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.elapsed() > RefreshIntervalMs; }));
    // Still held there: the interval passed during the load, not after it.
    ASSERT_TRUE(child->LoadingInBackground());
    ASSERT_TRUE(gate.Held());
    ASSERT_LE(child->Editor().ParaCount(), ParasBeforeGate(lines, lines.size() / 3)) << "the load went past the gate";
    gate.HoldAt(lines.size() * 2 / 3);
    ASSERT_TRUE(WaitUntilHeld(gate));
    // The meter is looked at while the load still waits at the gate, short of its end.
    ASSERT_TRUE(child->LoadingInBackground()) << "the load ended before the meter was looked at";
    ASSERT_LE(child->Editor().ParaCount(), ParasBeforeGate(lines, lines.size() * 2 / 3))
        << "the load went past the gate";
    ASSERT_FALSE(meter.isEmpty()) << "no progress shown during the load";
    EXPECT_GT(meter.last(), 0);
    EXPECT_LT(meter.last(), 100);
    gate.Release();
    ASSERT_TRUE(WaitForLoadEnd(child));
    const qint64 elapsed = clock.elapsed();

    // One refresh per interval at most, besides the first one and the two of the load's end.
    const qint64 allowed = elapsed / RefreshIntervalMs + 4;
    EXPECT_LE(refreshes, allowed) << elapsed << " ms";
    EXPECT_LE(titles, allowed) << elapsed << " ms";

    // The end: caption, meter and status as after any load.
    EXPECT_TRUE(child->windowTitle().startsWith("big.txt [DOS] ")) << child->windowTitle().toStdString();
    EXPECT_FALSE(child->windowTitle().contains("Loaded")) << child->windowTitle().toStdString();
    EXPECT_FALSE(child->Meter->isVisible());
    EXPECT_EQ(caretLine, 2);
    EXPECT_EQ(child->Editor().GetLine(150000), QByteArray("a line of text that fills the file up to some size"));
}

} // namespace
