#include "mainwin/menuescape.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

TMenuEscape::TMenuEscape(QMenuBar *bar) : QObject(bar), FBar(bar)
{
    for (QAction *title : bar->actions())
        if (QMenu *menu = title->menu())
            menu->installEventFilter(this);
}

bool TMenuEscape::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || FInEscape || !FBar)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier))
        return QObject::eventFilter(watched, event);
    // The menu takes its Escape first, as it would alone (it closes, and a sub-menu's Escape
    // closes only that sub-menu, which never reaches here: the open sub-menu has the keys).
    FInEscape = true;
    QCoreApplication::sendEvent(watched, event);
    FInEscape = false;
    // Then the bar ends its keyboard navigation as at a second Escape, which hands the focus
    // back to the widget the bar took it from.
    if (FBar->hasFocus() && !QApplication::activePopupWidget()) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(FBar, &escape);
    }
    return true;
}
