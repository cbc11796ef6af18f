#pragma once
// Which menu items are enabled, checked or shown, as a pure function of the active document's
// state. The main window fills a TMenuDocState whenever the active document or its state changes
// and applies the result to every menu at once: a disabled action's shortcut does not fire, so
// waiting for a menu to open would leave keys dead or live by accident.

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

// The conditions the rules read. Document fields describe the active document window and are
// false without one; the caller fills them from Editor1 unless the field says ActiveEditor.
struct TMenuDocState
{
    bool doc = false;           // a document window is active
    bool text = false;          // Editor1's text length is above 0
    bool sel = false;           // ActiveEditor has a selection
    bool ro = false;            // Editor1's ReadOnlyFile (binary views and read-only files)
    bool mod = false;           // Editor1 is modified
    bool canUndo = false;       // ActiveEditor can undo
    bool canRedo = false;       // ActiveEditor can redo
    bool markers = false;       // HasMarkers: a marker of ActiveEditor is set
    bool clipFile = false;      // the document is a file of the configuration's clips folder
    bool multiLine = false;     // Editor1 holds more than one line
    bool wrapToWindow = false;  // Editor1's wrap-to-window
    bool splitOn = false;       // the window's SplitOn
    bool autoScrolling = false; // Editor1's AutoScrolling

    // Shown with or without a document: Editor1's values with one, else the settings TabType,
    // WordWrap and AutoIndentDefault.
    int tabType = 0; // 0 real, 1 fixed, 2 smart
    bool wordWrap = false;
    bool autoIndent = false;

    // Program-wide.
    bool clip = false;             // the clipboard holds text
    bool any = false;              // at least one document window is open
    bool anyMod = false;           // some open document is modified
    bool search = false;           // PFSearching
    bool mapi = false;             // the mail layer is available
    bool findBoxText = false;      // the Find dialog's search box is not empty
    bool vrnFoldersUsable = false; // VRNFoldersUsable
    bool thesaurusFile = false;    // "zorvek32.thr" exists in ProgramDir

    bool operator==(const TMenuDocState &) const = default;
};

// What a rule says about one item; an attribute no rule sets is left as it is.
struct TMenuItemState
{
    std::optional<bool> enabled;
    std::optional<bool> visible;
    std::optional<bool> checked;

    bool operator==(const TMenuItemState &) const = default;
};

// Item states by component name.
using TMenuStates = std::map<QString, TMenuItemState>;

// The menus that have rules, by the component name of the menu whose open handler refreshes
// them: "File1", "Export1", "Edit1", "Text1", "Search1", "Options1", "View1", "Window1",
// "MDIPopupMenu1", "MainPopupMenu1".
QStringList menuStateMenus();

// The states one menu's open handler sets; an unknown menu name gives none.
TMenuStates menuStateFor(const QString &menuName, const TMenuDocState &state);

// The states of every menu, for the eager refresh after any change of the active document.
TMenuStates menuState(const TMenuDocState &state);
