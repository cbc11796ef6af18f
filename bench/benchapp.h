#pragma once
// One application object for the whole benchmark program, made by its main(): the editor core holds
// fonts and the view benchmarks make widgets, so it is a QApplication, off-screen.
#include <QApplication>

namespace bench {

// The application lives in main() for the whole run: one left to the exit handlers would outlive
// the platform plug-in it needs and crash the program on its way out.
inline void EnsureApplication()
{
    Q_ASSERT(QCoreApplication::instance());
}

} // namespace bench
