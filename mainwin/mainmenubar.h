#pragma once
// The main window's menu bar and its keyboard state.
//
// Alt pressed and released alone, or F10, hands the keyboard to the menu bar: its first title is
// drawn highlighted, Left and Right move between the titles, Down, Up, Return or a title's access
// letter opens its menu, and Escape, Alt or F10 again, or a click elsewhere give the keys back to
// the widget that had them. Qt's bar has the state itself (for Alt) but the style the program runs
// with draws a current title only while its menu is open, so the state was there and unseen; and
// nothing in Qt reacts to F10.
//
// A key the bar has no use for in that state (a letter that is no title's access letter, Home,
// Delete...) ends it and then acts where the keyboard goes back to, as if the bar had never had it:
// nothing typed is lost.
//
// User-interface thread only; owned by its main window like any Qt menu bar.

#include <QMenuBar>

class TMainMenuBar : public QMenuBar
{
public:
    explicit TMainMenuBar(QWidget *parent);

    // F10: the bar takes the keys with its first title highlighted, or gives them back when it
    // has them. Nothing happens while the bar is hidden or a menu is open.
    void ToggleKeyboardState();

    // The bar has the keys for its titles, with no menu open.
    bool InKeyboardState() const;

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
    void keyPressEvent(QKeyEvent *event) override;
};
