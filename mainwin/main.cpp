// zorvek32: the editor program's entry.

#include "components/dialogframe.h"
#include "config/cmdline.h"
#include "config/settings.h"
#include "mainwin/configcmds.h"
#include "mainwin/fontwarmup.h"
#include "mainwin/inputtrace.h"
#include "mainwin/Spsplshu.h"
#include "mainwin/startup.h"
#include "mainwin/starttrace.h"
#include "mainwin/zoreditm.h"
#include "platform/accesskeys.h"
#include "platform/altclick.h"
#include "platform/guard.h"
#include "platform/heap.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/typeahead.h"
#include "platform/windowremap.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char **argv)
{
    FixHeapThresholds();
    // The font configuration is read on a thread from here on, while the window is built.
    TFontDatabaseWarmUp fonts;
    TGuardedApplication app(argc, argv);
    fonts.ApplicationReady();
    const TFontDatabaseWarmUp::TFinishFirst fontsBeforeApp(fonts);
    InstallWindowRemapGuard();
    // Before the input trace, whose filter then sees each key before this one holds it.
    InstallTypeAhead();
    InstallDialogFrames();
    InstallAccessKeys();
    InstallAltClick();
    InputTrace::Install();
    ApplyApplicationDefaults();
    const QStringList args = QCoreApplication::arguments().mid(1);

    TSingleInstance instance;
    std::unique_ptr<TMainForm> mainForm;
    std::unique_ptr<TSplashForm> splash;
    try {
        if (instance.CheckSingleInstance(args, QDir::currentPath()) == TStartResult::End)
            return 0;
        InstallConfigShortcutOffer();
        if (SelectConfiguration(args, Paths::IsNetworkStart()) == TStartResult::End)
            return 0;
        EnsureConfigurationKeys();

        // The splash window is shown here when Splash is on, and stays at least SplashMinimumMs.
        if (Splash) {
            splash = std::make_unique<TSplashForm>();
            splash->show();
            QCoreApplication::processEvents();
        }
        const bool splashShown = bool(splash);
        const QDeadlineTimer splashDeadline(SplashMinimumMs);

        mainForm = std::make_unique<TMainForm>(args, nullptr, TMainForm::TStatusBarTime::AfterCommands);
        mainForm->DeferDialogs = true;
        mainForm->ReadmeFile = ShippedReadme();
        mainForm->InstallDocuments();
        mainForm->InstallCommands();
        mainForm->BuildStatusBar();
        mainForm->winId(); // a later start finds the window from here on
        InstanceReceiver.BringForward = [] { if (MainForm) MainForm->BringForward(); };
        InstanceReceiver.OpenFile = [] (const QString &name) { if (MainForm) MainForm->HandOver(name); };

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
    splash.reset();
    StartTrace::Install(*mainForm, !ParseCommandLine(args).FileName.isEmpty());
    mainForm->show();
    const int result = app.exec();
    InstanceReceiver = {};
    mainForm.reset();
    return result;
}
