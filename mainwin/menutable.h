#pragma once
// The main window's menus as one table: the menu bar MainMenu1, the document pop-up MDIPopupMenu1
// and the frame pop-up MainPopupMenu1. The builder turns the table into QMenu/QAction trees whose
// objectNames are the component names, and hands every handler name to a binder, so that the main
// window connects its handlers by name and refreshes the items by name (see menustate.h).

#include "mainwin/menustate.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

enum class TMenuKind {
    Bar,       // a menu bar (MainMenu1)
    Popup,     // a pop-up menu of its own (MDIPopupMenu1, MainPopupMenu1)
    SubMenu,   // a menu inside a bar or another menu; its handler is its open handler
    Item,      // a command
    Separator, // a line; named "N" + the name of the entry it stands before
};

enum TMenuFlag : unsigned {
    mfDisabled = 1u << 0,  // starts disabled
    mfHidden = 1u << 1,    // starts hidden
    mfCheckable = 1u << 2, // has a check mark; Qt toggles it before the handler runs
    mfChecked = 1u << 3,   // starts checked
    mfRadio = 1u << 4,     // one of an exclusive group: the radio items of one menu
    mfNewColumn = 1u << 5, // starts a new column (Qt lays out menu columns by itself)
    mfEditorKey = 1u << 6, // the editor's own key table claims this key too; while the item is
                           // enabled the item wins, while it is disabled the key reaches the editor
};

struct TMenuEntry
{
    const char *name;     // component name, also the objectName
    const char *parent;   // component name of the containing menu; empty for a bar or pop-up
    TMenuKind kind;
    const char *caption;  // with "&" before the access letter
    const char *shortcut; // QKeySequence portable text, empty when none
    const char *handler;  // click handler, or open handler of a menu; empty when none
    const char *hint;     // status-bar hint, empty when none
    unsigned flags;       // TMenuFlag bits

    QString nameText() const { return QString::fromLatin1(name); }
    QString parentText() const { return QString::fromLatin1(parent); }
    QString captionText() const { return QString::fromLatin1(caption); }
    QString handlerText() const { return QString::fromLatin1(handler); }
    QString hintText() const { return QString::fromLatin1(hint); }
    QKeySequence keySequence() const;
    bool has(TMenuFlag f) const { return (flags & f) != 0; }
};

// Every entry, parents before their children, in menu order.
std::span<const TMenuEntry> menuTable();

// The entry of a component name, or null.
const TMenuEntry *findMenuEntry(const QString &name);

// The bar or pop-up an entry belongs to ("MainMenu1", "MDIPopupMenu1", "MainPopupMenu1").
QString menuRootOf(const TMenuEntry &entry);

// Whether the entry's key works anywhere in the main window without its menu being open: keys of
// the menu bar do; keys of the pop-ups are shown in them and act only while they are open.
bool isWindowLevelKey(const TMenuEntry &entry);

using TMenuBinder = std::function<void(const QString &handlerName, QAction *action)>;

// Builds menus from the table and finds their actions by component name afterwards. The widgets
// own what is built; this object only indexes it.
class TMenuBuilder
{
public:
    // Builds MainMenu1 into the bar. The hidden twins of the Edit menu exist only for their
    // second keys, and Qt silences the keys of invisible actions, so they are attached to
    // shortcutHost (the main window) instead of a menu; without a host their keys are dead.
    void buildMainMenu(QMenuBar *bar, QWidget *shortcutHost, const TMenuBinder &bind);

    // Builds one of the pop-ups, owned by parent; its open handler is bound to its menuAction().
    QMenu *buildPopup(const QString &rootName, QWidget *parent, const TMenuBinder &bind);

    // Items, separators and the menuAction() of menus, by component name; null when not built.
    QAction *action(const QString &name) const;
    // Menus and pop-ups by component name; null when not built.
    QMenu *menu(const QString &name) const;
    // Component names of everything built so far.
    QStringList names() const;

    // Applies rule results to the built items; names not built are skipped.
    void apply(const TMenuStates &states) const;

private:
    void buildChildren(const QString &parentName, QWidget *container, QWidget *shortcutHost,
                       bool windowLevel, const TMenuBinder &bind);

    QHash<QString, QPointer<QAction>> actionsByName;
    QHash<QString, QPointer<QMenu>> menusByName;
};

// The list of open document windows at the end of the Window menu, filled by the main window.
struct TWindowListEntry
{
    QString caption;
    bool active = false;
    std::function<void()> activate;
};

class TWindowListMenu
{
public:
    explicit TWindowListMenu(QMenu *windowMenu);

    // Replaces the listed windows: "&1 caption" to "&9 caption", then unnumbered access letters
    // ("10 caption", ...); the active one is checked; choosing one runs its activate.
    void setWindows(const std::vector<TWindowListEntry> &windows);
    QList<QAction *> actions() const;

private:
    QPointer<QMenu> windowMenu;
    QPointer<QAction> separator;
    QList<QPointer<QAction>> items;
};
