// zor_fresh_widgets: the least a Qt Widgets program does before its first paint (an application
// object, one main window of the editor's size, shown), the peer of the editor's own start in the
// start-up benchmark (with --text, one that shows a menu title and a status message). Prints the
// monotonic clock in nanoseconds when the window's first frame has been painted and handed to the
// window system ("paint NS"), as the editor's start trace does, and quits.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

class TWindow : public QMainWindow
{
protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !FPainted) {
            FPainted = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    timespec t{};
                    clock_gettime(CLOCK_MONOTONIC, &t);
                    std::printf("paint %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
                    std::fflush(stdout);
                    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                },
                Qt::QueuedConnection);
        }
        return QMainWindow::event(e);
    }

private:
    bool FPainted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TWindow window;
    // With --text the window shows one menu title and one status message: the least text a
    // window draws, which brings up the font system (its configuration read, a font loaded).
    if (QCoreApplication::arguments().contains(QStringLiteral("--text"))) {
        window.menuBar()->addMenu(QStringLiteral("&File"));
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    }
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
