// A program of its own (one application object per process): widgets whose events throw, under
// the program's application object with scripted prompts. It prints each message box asked as
// "caption|text" and exits 0 when the event loop went on to its end; an exception that escaped
// would end it with std::terminate instead. Run by the platform tests.
#include "platform/guard.h"
#include "platform/prompts.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

namespace {

class TThrowingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent *) override { throw std::runtime_error("a key handler failed"); }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TGuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Backstop probe"));
    TScriptedPrompts prompts;
    prompts.pushButton(mbOK).pushButton(mbOK);
    const TPromptsScope scope(prompts);

    TThrowingWidget widget;
    widget.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&widget, &press);
    // One from inside the running event loop, then the loop must still reach its end.
    QTimer::singleShot(0, &widget, [] { throw std::runtime_error("a queued step failed"); });
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int result = app.exec();

    for (const TPromptRecord &r : prompts.asked())
        std::printf("%s|%s\n", qPrintable(r.Caption), qPrintable(r.Text));
    for (const QString &e : prompts.errors())
        std::printf("error: %s\n", qPrintable(e));
    return result;
}
