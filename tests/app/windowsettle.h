// Waits for the window manager to be done with a shown top-level window.
#pragma once

#include "components/windowrect.h"
#include "platform/windowframe.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Until the window is shown (or minimized), framed (its frame told, unless it has none) and the rectangle Qt reports is
// the one the X server has on the screen. Under load the window manager answers a show, a move or
// a resize late, and Qt's view passes through the older places on the way: checks of a place read
// before this are read too early. Off X there is nothing to wait for.
inline bool WaitForWindowSettled(QWidget &w, int timeoutMs = 10000)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return QTest::qWaitFor(
        [&] {
            QGuiApplication::sync(); // every event the server sent so far is in
            QCoreApplication::processEvents();
            if (w.isMinimized())
                return true; // not on the screen: nothing to settle
            const QWindow *handle = w.windowHandle();
            if (!handle || !handle->isExposed())
                return false;
            const bool framed = w.windowFlags().testFlag(Qt::FramelessWindowHint) || WindowFrameExtents(*handle);
            const std::optional<QRect> onScreen = WindowOnScreen(*handle);
            return framed && onScreen && *onScreen == w.geometry();
        },
        timeoutMs);
}
