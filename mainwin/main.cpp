// zorvek32: the editor program's entry.

#include "config/settings.h"
#include "mainwin/startup.h"
#include "platform/paths.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ApplyApplicationDefaults();
    const QStringList args = QCoreApplication::arguments().mid(1);

    TSingleInstance instance;
    try {
        if (instance.CheckSingleInstance(args, QDir::currentPath()) == TStartResult::End)
            return 0;
        if (SelectConfiguration(args, Paths::IsNetworkStart()) == TStartResult::End)
            return 0;
        EnsureConfigurationKeys();

        // The splash window is shown here when Splash is on, and stays at least SplashMinimumMs.
        bool splashShown = false;
        const QDeadlineTimer splashDeadline(SplashMinimumMs);

        // The main window is created here.

        if (splashShown)
            WaitForSplashDeadline(splashDeadline);
    } catch (const std::exception &e) {
        // The start-up lock goes with `instance`.
        Prompts().messageBox(QStringLiteral("Error"), QString::fromLocal8Bit(e.what()), mtError, mbOK);
        return 1;
    }
    instance.MainWindowCreated();

    // The dialogs that live until exit are created here, then the splash closes and the message
    // loop runs.
    std::printf("%s: configuration %s in %s; the main window is not built yet.\n",
                qPrintable(ApplicationTitle), qPrintable(ConfigName), qPrintable(ConfigDir));
    return 0;
}
