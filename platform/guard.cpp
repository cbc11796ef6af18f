/*
 * Turns an exception that escapes a command step or an event into an error box and a false result,
 * so the caller and Qt's event loop carry on.
 */
#include "platform/guard.h"

#include "platform/prompts.h"

#include <QCoreApplication>

void ShowException(const std::exception &e, QWidget *parent)
{
    Prompts().messageBox(QCoreApplication::applicationName(), QString::fromLocal8Bit(e.what()), mtError, mbOK,
                         mbNone, parent);
}

bool RunGuarded(const std::function<void()> &step, QWidget *parent)
{
    try {
        step();
        return true;
    } catch (const std::exception &e) {
        ShowException(e, parent);
        return false;
    }
}

bool TGuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        // Showing the box must not throw out of here either.
        try {
            ShowException(e);
        } catch (...) {
        }
        // The event counts as unhandled; a failure of the box itself is swallowed just above.
        return false;
    }
}
