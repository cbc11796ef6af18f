#pragma once
// One application object for the whole benchmark program, made on first use: the editor core holds
// fonts and the view benchmarks make widgets, so it is a QApplication, off-screen.
#include <QApplication>

namespace bench {

inline void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "zor_bench";
    static char *argv[] = {arg0, nullptr};
    static QApplication app(argc, argv);
}

} // namespace bench
