#pragma once
// The toolbar command table: for every command key a toolbar button can carry as its hint, the
// main-window handler it runs, the key of its glyph in the resource bundle ("S_" / "M_" + key) and
// the rule that enables it on a user toolbar. The rules read the same TMenuDocState as the menu
// rules (menustate.h), so a button and its menu item cannot disagree about the document.
//
// Pure data and functions: no widget, any thread. The binder (tbbinder.h) applies them to buttons.

#include "mainwin/menustate.h"

#include <QString>

#include <optional>
#include <span>

// The conditions a toolbar rule reads, as bits.
enum TToolbarFlag : unsigned {
    tfA = 1u << 0,  // at least one document window is open
    tfT = 1u << 1,  // the active document has text
    tfR = 1u << 2,  // the active document holds a file opened read-only
    tfS = 1u << 3,  // the focused pane of the active document has a selection
    tfK = 1u << 4,  // a marker of the active document's focused pane is set
    tfU = 1u << 5,  // the active document can undo
    tfD = 1u << 6,  // the active document can redo
    tfM = 1u << 7,  // the active document is modified
    tfW = 1u << 8,  // some open document is modified
    tfC = 1u << 9,  // the clipboard holds text
    tfP = 1u << 10, // a multi-file search runs
    tfQ = 1u << 11, // the mail reader's folder files can be opened
    tfH = 1u << 12, // the thesaurus file exists
};

// Enabled when every flag of Need is set and none of Forbid; Keep leaves the button alone.
struct TToolbarRule
{
    unsigned Need = 0;
    unsigned Forbid = 0;
    bool Keep = false;

    bool operator==(const TToolbarRule &) const = default;
};

struct TToolbarCommand
{
    const char *Hint;
    const char *AltHint; // the hint of the matching button of the fixed toolbar, or empty
    const char *Handler; // TMainForm handler name as the menu table gives it; empty: none
    const char *Glyph;   // glyph key in the resource bundle
    TToolbarRule Rule;

    QString HintText() const { return QString::fromLatin1(Hint); }
    QString AltHintText() const { return QString::fromLatin1(AltHint); }
    QString HandlerText() const { return QString::fromLatin1(Handler); }
    QString GlyphText() const { return QString::fromLatin1(Glyph); }
    // Whether a palette button of the builder is given this command too, not only its glyph.
    bool BindsOnPalette() const;
};

// Every row, in table order.
std::span<const TToolbarCommand> toolbarCommands();

// The row whose hint or second hint equals hint exactly (case counts), or null. "Spacer" and
// unknown hints have none.
const TToolbarCommand *findToolbarCommand(const QString &hint);

// The flags of a document state; without an active document T, S, U and D are clear.
unsigned toolbarFlags(const TMenuDocState &state);

// Whether a button with this hint is enabled in this state; nullopt when the update leaves it as
// it is (unknown hints, spacers and the rows that keep their state).
std::optional<bool> toolbarButtonEnabled(const QString &hint, const TMenuDocState &state);

// The buttons of the fixed "Default" toolbar in their order: component name and hint.
struct TDefaultButton
{
    const char *Name;
    const char *Hint;
};
std::span<const TDefaultButton> defaultToolbarButtons();

// Whether a button of the fixed toolbar is enabled in this state (its own rules, not the user
// toolbars' table); nullopt for the buttons that always stay as they are (Open, Help, Exit).
std::optional<bool> defaultButtonEnabled(const QString &name, const TMenuDocState &state);

// Whether a main-window handler acts while a toolbar builder is open. Commands do nothing then
// (pressing a toolbar button to drag it must run nothing); menus still open and fill their items,
// and the few commands that only set view, tab or page options, show a box, or work the private
// clipboard still act. The main window asks this once for every handler it runs.
bool RunsWhileBuilderOpen(const QString &handler);
