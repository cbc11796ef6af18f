#pragma once
// Escape in a pull-down menu of the menu bar closes the menu and gives the keys back to the window
// that had them before it opened. Left alone, the menu bar would keep the keyboard for its own
// title-to-title navigation once the menu closed, with no title drawn highlighted: Home and the
// arrows would seem dead in the text (Down opened the menu again) until a second Escape or a
// click. A user who presses Escape expects the next keys to act on the text.

#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;

class TMenuEscape : public QObject
{
public:
    // Watches the menus of the bar's titles; menus added to the bar later are not watched.
    explicit TMenuEscape(QMenuBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QMenuBar> FBar;
    bool FInEscape = false;
};
