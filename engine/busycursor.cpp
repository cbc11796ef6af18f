/*
 * Sets the wait cursor for a guard's lifetime when a GUI application exists; the destructor
 * restores only what it set.
 */
#include "engine/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

TBusyCursor::TBusyCursor() : FShown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (FShown)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TBusyCursor::~TBusyCursor()
{
    if (FShown)
        QGuiApplication::restoreOverrideCursor();
}
