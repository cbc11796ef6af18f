#include "mainwin/mainmenubar.h"

#include "engine/keytables.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionMenuItem>

TMainMenuBar::TMainMenuBar(QWidget *parent) : QMenuBar(parent) {}

bool TMainMenuBar::InKeyboardState() const
{
    return isVisible() && hasFocus() && activeAction() && !QApplication::activePopupWidget();
}

void TMainMenuBar::ToggleKeyboardState()
{
    if (!isVisible() || QApplication::activePopupWidget())
        return;
    if (InKeyboardState()) {
        // As the user's Escape: the bar hands the focus back to the widget it took it from.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QMenuBar::keyPressEvent(&escape);
        return;
    }
    // Qt keeps the keyboard state to itself and enters it only at Alt pressed and released alone,
    // which it follows in the key events that reach the bar's window: that window is told of such
    // a press and release. Sent, not typed: no other window and no window-system queue sees them.
    QWidget *owner = parentWidget();
    if (!owner)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(owner, &press);
    QCoreApplication::sendEvent(owner, &release);
}

void TMainMenuBar::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenuBar::initStyleOption(option, action);
    // The current title of a bar that has the keys is drawn as an open title is: the style draws a
    // selected title only while it is pressed, and the user would not see which title the arrows
    // and Return act on, nor that the keys have left the text.
    if ((option->state & QStyle::State_Selected) && hasFocus())
        option->state |= QStyle::State_Sunken;
}

void TMainMenuBar::keyPressEvent(QKeyEvent *event)
{
    const bool hadKeys = InKeyboardState();
    QMenuBar::keyPressEvent(event);
    if (!hadKeys || event->isAccepted() || IsModifierKey(event->key()) || !InKeyboardState())
        return;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QMenuBar::keyPressEvent(&escape);
    QWidget *back = QApplication::focusWidget();
    if (!back || back == this)
        return;
    // The key acts where the keyboard went back to, in its turn: sent now, before the next key is
    // read.
    QKeyEvent again(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
                    event->isAutoRepeat(), ushort(event->count()));
    QCoreApplication::sendEvent(back, &again);
    event->accept();
}
