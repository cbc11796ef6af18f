// What the main window paints while a large file loads in the background: a few passes a second
// that show the progress and the text arriving, never a pass per block of the file or several per
// status refresh; and the status panels that are painted at once only when their text changes.
#include "longload.h"
#include "mainwindow_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Counts the paint passes of one window (each synchronous repaint and each batched update is one)
// and the paints of chosen widgets, keeping the text a label showed when it was painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *window) : Window(window) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    int Passes = 0;
    std::map<QObject *, int> Paints;
    std::map<QObject *, std::set<QString>> PaintedTexts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == Window)
            ++Passes;
        if (event->type() == QEvent::Paint) {
            ++Paints[watched];
            if (auto *label = qobject_cast<QLabel *>(watched))
                PaintedTexts[watched].insert(label->text());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *Window;
};

class LoadPaintsTest : public MainWindowTest
{
protected:
    QString writeLines(const char *name, int count)
    {
        QByteArray text;
        text.reserve(count * 56);
        for (int i = 0; i < count; ++i)
            text += QByteArray::number(i + 1).rightJustified(7, '0') + " a line of text in a large file\r\n";
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

TEST_F(LoadPaintsTest, LoadPaintsAFewPassesASecondAndShowsItsProgress)
{
    BackgroundOpen = true;
    const int lines = 400000;
    const QString name = writeLines("big.txt", lines);
    const qint64 size = QFileInfo(name).size();
    // The load waits at a third of the file until a status interval has passed, then at two
    // thirds: the steps on the way certainly show the progress, on any machine.
    TLoadGate gate;
    gate.HoldAt(size / 3);

    PaintWatch watch(form.get());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(form->Documents->LoadAFile(name));
    TMDIChild *child = form->ActiveChild();
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->LoadingInBackground());
    QList<int> meter;
    QObject scope; // the connection goes with the test, also when a check ends it early
    QObject::connect(child->Meter, &QProgressBar::valueChanged, &scope, [&](int v) { meter << v; });

    ASSERT_TRUE(WaitUntilHeld(gate));
    // The user moves the caret down a line while the text grows.
    QTest::keyClick(child->Editor1, Qt::Key_Down);
    // What the window waits for before it shows the status again: the interval, nothing else.
    QElapsedTimer held;
    held.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.elapsed() > 250; }));
    // Still held there: the interval passed during the load, not after it.
    const QByteArray text = readFile(name);
    ASSERT_TRUE(child->LoadingInBackground());
    ASSERT_TRUE(gate.Held());
    ASSERT_LE(child->Editor().ParaCount(), ParasBeforeGate(text, size / 3)) << "the load went past the gate";
    gate.HoldAt(size * 2 / 3);
    ASSERT_TRUE(WaitUntilHeld(gate));
    settle(); // the window paints what the last status showed
    // What was painted so far was painted during the load: it still waits at the gate.
    ASSERT_TRUE(child->LoadingInBackground()) << "the load ended before its progress was painted";
    ASSERT_TRUE(gate.Held());
    ASSERT_LE(child->Editor().ParaCount(), ParasBeforeGate(text, size * 2 / 3)) << "the load went past the gate";
    const std::set<QString> totalsWhileLoading = watch.PaintedTexts[form->Panel4];
    const QList<int> meterWhileLoading = meter;
    gate.Release();
    ASSERT_TRUE(WaitForLoadEnd(child));
    const qint64 elapsed = clock.elapsed();
    settle();

    // A status refresh at most every 250 ms and a caret blink every half second, each one pass,
    // besides the passes of opening the window, the first lines, the key and the end. Something
    // that comes every P ms comes at most elapsed / P + 1 times in `elapsed` (once at each end
    // of it when it fits exactly). A pass per loader report, or several per status refresh,
    // would be many more.
    const qint64 allowed = (elapsed / 250 + 1) + (elapsed / 500 + 1) + 12;
    EXPECT_LE(watch.Passes, allowed) << elapsed << " ms";

    // The progress showed while loading: the meter, and the line total growing in the status bar,
    // both as they were while the load was held.
    ASSERT_FALSE(meterWhileLoading.isEmpty());
    EXPECT_GT(meterWhileLoading.first(), 0);
    EXPECT_LT(meterWhileLoading.last(), 100);
    const QString final = QStringLiteral("Total: %1").arg(child->Editor().LineCount());
    EXPECT_TRUE(std::any_of(totalsWhileLoading.begin(), totalsWhileLoading.end(), [&](const QString &t) {
        return t.startsWith(QStringLiteral("Total: ")) && t != final;
    })) << "no total painted before the end";
    const std::set<QString> &totals = watch.PaintedTexts[form->Panel4];
    EXPECT_TRUE(totals.count(final)) << final.toStdString();

    // The caret and the view are where the user left them.
    EXPECT_EQ(child->Editor().CaretLine(), 2);
    EXPECT_EQ(child->Editor().TopLine(), 1);
    EXPECT_EQ(form->Panel2->text(), QStringLiteral("2:1"));
    EXPECT_EQ(child->Editor().GetLine(lines), QByteArray("0400000 a line of text in a large file"));
    EXPECT_FALSE(child->windowTitle().contains(QStringLiteral("Loaded")));
}

// The caret panel is painted at once when the caret moves, and not again for a status refresh that
// leaves it as it was.
TEST_F(LoadPaintsTest, CaretPanelPaintsAtOnceOnlyWhenItChanges)
{
    TMDIChild *child = newDocument("|abc\ndef");
    ASSERT_TRUE(child);
    child->Editor1->setFocus();
    settle();
    int refreshes = 0;
    const auto refresh = form->Documents->Services.UpdateButtons;
    form->Documents->Services.UpdateButtons = [&] {
        ++refreshes;
        refresh();
    };
    PaintWatch watch(form.get());
    // The pane reports its caret once the key is done; the window's batched paint comes later.
    const auto keyAndStatus = [&](Qt::Key key) {
        QTest::keyClick(child->Editor1, key);
        QCoreApplication::sendPostedEvents(child->Editor1, QEvent::MetaCall);
    };

    keyAndStatus(Qt::Key_Home); // the status is refreshed, the caret stays
    EXPECT_GE(refreshes, 1);
    EXPECT_EQ(form->Panel2->text(), QStringLiteral("1:1"));
    EXPECT_EQ(watch.Paints[form->Panel2], 0);

    keyAndStatus(Qt::Key_Right);
    EXPECT_EQ(form->Panel2->text(), QStringLiteral("1:2"));
    EXPECT_GE(watch.Paints[form->Panel2], 1);
    form->Documents->Services.UpdateButtons = refresh;
}

} // namespace
