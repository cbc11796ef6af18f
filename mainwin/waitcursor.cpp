/*
 * Shows or clears the application's busy cursor with one flag, so at most one override from here
 * is on the stack; without a GUI application it does nothing.
 */
#include "mainwin/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
bool waitCursorShown = false;
}

void SetWaitCursor(bool busy)
{
    if (busy == waitCursorShown || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    waitCursorShown = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}
