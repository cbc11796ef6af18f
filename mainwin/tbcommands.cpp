/*
 * Holds the fixed toolbar command table and the default toolbar, and answers lookups on them.
 * findToolbarCommand scans the table for a hint. toolbarButtonEnabled turns a TMenuDocState into
 * flag bits with toolbarFlags and tests the found row's rule against them. The default toolbar's
 * buttons use defaultButtonEnabled instead of the table's rules. RunsWhileBuilderOpen decides from
 * a short list and the menu table which handlers still act while a toolbar builder is open.
 */
#include "mainwin/tbcommands.h"

#include "mainwin/menutable.h"

#include <array>

namespace {

// Enables its button when all bits of need are set and none of forbid; forbid defaults to none, so
// when(tfA) only asks for an open window.
constexpr TToolbarRule when(unsigned need, unsigned forbid = 0)
{
    return TToolbarRule{need, forbid, false};
}
// Keep is set, so toolbarButtonEnabled returns nullopt for these rows and an update never changes
// their buttons' enabled state.
constexpr TToolbarRule unchanged{0, 0, true};

// The hints are the buttons' stored command keys (layout files hold them): never reword them.
constexpr std::array<TToolbarCommand, 77> Commands{{
    {"Arrange window icons at bottom of main window", "", "ArrangeIcons1Click", "ARRANGEICONS", when(tfA)},
    {"AutoScroll", "", "Autoscroll1Click", "AUTOSCROLL", when(tfA)},
    {"Power file finder", "", "Powerfinder1Click", "BACKGROUNDFIND", when(0, tfP)},
    {"Cascade", "", "Cascade1Click", "CASCADE", when(tfA)},
    {"Center", "", "Center1Click", "CENTER", when(tfT, tfR)},
    {"Clear a text marker", "", "Clearmarker1Click", "CLEARMARKER", when(tfK | tfA)},
    {"Clear all current text markers", "", "Clearallmarkers1Click", "CLEARALLMARKERS", when(tfK | tfA)},
    {"Close all open windows", "", "Closeall1Click", "CLOSEALL", when(tfA)},
    {"Close the current file", "", "Close1Click", "CLOSECURRENTFILE", when(tfA)},
    {"VRNQwik folders", "", "OpenVRNQwkfolders1Click", "VRNQWIKFOLDERS", when(tfQ)},
    {"Configuration", "", "Configuration1Click", "CONFIGTABS", unchanged},
    {"Copy", "Copy|Copy selected text to clipboard", "CopyClick", "COPY", when(tfS | tfA)},
    {"Copy and append", "", "CopyAppend1Click", "COPYAPPEND", when(tfA)},
    {"Copy to new window", "", "CopyToNewWindow1Click", "COPYTONEWWINDOW", when(tfA)},
    {"Cut", "Cut|Cut selected text to clipboard", "CutClick", "CUT", when(tfS, tfR)},
    {"Cut and append", "", "CutAppend1Click", "CUTAPPEND", when(tfS, tfR)},
    {"Customize Toolbars", "", "Customize1Click", "CUSTOMIZETOOLBAR", unchanged},
    {"Delete", "", "Delete1Click", "DELETE", when(tfS, tfR)},
    {"Delete current file", "", "Deletecurrentfile1Click", "DELETECURRENTFILE", when(tfA)},
    {"Delete current line", "", "Deleteline1Click", "DELETELINE", when(tfT, tfR)},
    {"Delete to end of line", "", "DeleteToEOL1Click", "DELETETOEOL", when(tfT, tfR)},
    {"Delete to beginning of line", "", "DeletetoBOL1Click", "DELETETOBOL", when(tfT, tfR)},
    {"Exit", "Exit|Exit application", "Exit1Click", "EXIT", unchanged},
    {"Fast file finder", "", "NewFind1Click", "FILEFIND", when(0, tfP)},
    {"Grrrr!", "", "", "ZORVEK", unchanged},
    {"Current file statistics", "", "CurrentFileStatistics1Click", "FILEINFORMATION", when(tfA)},
    {"Open file", "Open|Open file", "Open1Click", "FILEOPEN", unchanged},
    {"Search", "", "Find1Click", "FIND", when(tfT)},
    {"File tracker window", "", "FileTracker1Click", "FILETRACKER", unchanged},
    {"File finder results", "", "Findresults1Click", "FINDRESULTS", when(0, tfP)},
    {"Find next", "", "FindNext1Click", "FINDNEXT", when(tfT)},
    {"Flush left", "", "FlushLeft1Click", "FLUSHLEFT", when(tfT, tfR)},
    {"Flush right", "", "FlushRight1Click", "FLUSHRIGHT", when(tfT, tfR)},
    {"Go to line number...", "", "Gotoline1Click", "GOTOLINENUMBER", when(tfA)},
    {"Go to marker", "", "GoToMarker1Click", "GOTOMARKER", when(tfK | tfA)},
    {"Help", "", "Index1Click", "HELP", unchanged},
    {"Insert a file at the cursor", "", "InsertFile1Click", "INSERTFILE", when(tfA, tfR)},
    {"Insert a line after the current line", "", "InsertLineAfter1Click", "INSERTLINEAFTER", when(tfA, tfR)},
    {"Insert a line before the current line", "", "InsertLineBefore1Click", "INSERTLINEBEFORE", when(tfA, tfR)},
    {"Indent with Spaces", "", "IndentWithSpaces1Click", "INDENT_W_SPACES", when(tfS, tfR)},
    {"Indent with Tabs", "", "IndentWithTabs1Click", "INDENT_W_TABS", when(tfS, tfR)},
    {"Lower case", "", "LowerCase1Click", "LOWERCASE", when(tfS, tfR)},
    {"Minimize all edit windows", "", "MinimizeAll1Click", "MINIMIZEALL", when(tfA)},
    {"Create a new file", "", "New1Click", "NEW", unchanged},
    {"View and edit configuration files", "", "Loadsystemfiles1Click", "OPENSYSTEMFILES", unchanged},
    {"Page setup", "", "Pagesetup1Click", "PAGESETUP", unchanged},
    {"Paste", "Paste|Paste from clipboard at caret position", "PasteClick", "PASTE", when(tfC | tfA, tfR)},
    {"Paste to new window", "", "PasteToNewWindow1Click", "PASTETONEWWINDOW", when(tfC)},
    {"Print", "", "Print1Click", "PRINT", when(tfA | tfT)},
    {"Printer setup", "", "PrinterSetup1Click", "PRINTSETUP", unchanged},
    {"Open private clipboard", "", "Manageclipboardcontents1Click", "PRIVATECLIPBOARD", unchanged},
    {"Redo", "", "RedoClick", "REDO", when(tfD)},
    {"Repeat the current line", "", "RepeatLine1Click", "REPEATLINE", when(tfA | tfT, tfR)},
    {"Find text in current file and replace", "", "Replace1Click", "REPLACE", when(tfT, tfR)},
    {"ROT13 encode/decode", "", "ROT13EncodeDecode1Click", "ROT13", when(tfT, tfR)},
    {"Save current file", "Save|Save current file", "Save1Click", "SAVE", when(tfT | tfM, tfR)},
    {"Save all open files", "", "Saveall1Click", "SAVEALL", when(tfA | tfW)},
    {"Save the current file as a DOS file", "", "AsDOStext1Click", "SAVEASDOS", when(tfT)},
    {"Save the current file as a UNIX file", "", "AsUnixText1Click", "SAVEASUNIX", when(tfT)},
    {"Export the current file as a MAC file", "", "AsMacText1Click", "SAVEASMAC", when(tfT)},
    {"Search Help", "", "Search2Click", "SEARCHHELP", unchanged},
    {"Select all text", "", "SelectAll1Click", "SELECTALL", when(tfT)},
    {"Set editor font", "", "Font1Click", "FONTS", when(tfA)},
    {"Set marker", "", "SetMarker1Click", "SETMARKER", when(tfT)},
    {"Sort lines", "", "SortLines1Click", "SORTLINES", when(tfS, tfR)},
    {"Spell check", "", "SpellClick", "SPELLCHECK", when(tfT, tfR)},
    {"Split window", "", "Split1Click", "SPLITWINDOW", when(tfA)},
    {"Swap case", "", "SwitchCase1Click", "SWAPCASE", when(tfS, tfR)},
    {"SyncScroll", "", "Syncscroll1Click", "SYNCSCROLL", when(tfA)},
    {"Thesaurus", "", "Thesaurus1Click", "THESAURUS", when(tfH | tfT)},
    {"Tile horizontally", "", "Tile1Click", "TILEHORIZ", when(tfA)},
    {"Tile vertically", "", "TileVertical1Click", "TILEVERT", when(tfA)},
    {"Title case", "", "Titlecase1Click", "TITLECASE", when(tfS, tfR)},
    {"Undo", "", "UndoClick", "UNDO", when(tfU)},
    {"Upper case", "", "Uppercase1Click", "UPPERCASE", when(tfS, tfR)},
    {"Window manager", "", "WindowManager1Click", "WINDOWMANAGER", unchanged},
    {"Wrap to paragraph", "", "WrapToParagraph1Click", "WRAPTOPARAGRAPH", when(tfS, tfR)},
}};
// Every row filled: a missing row would leave a zero row at the end.
static_assert(Commands.back().Hint != nullptr);

// Each hint here finds a row: "Print" and "Help" match a row's Hint, and the other six match a
// row's AltHint, which SetHint splits at the bar into tool tip and status text.
constexpr std::array<TDefaultButton, 8> DefaultButtons{{
    {"OpenBtn", "Open|Open file"},
    {"SaveBtn", "Save|Save current file"},
    {"PrintBtn", "Print"},
    {"CutBtn", "Cut|Cut selected text to clipboard"},
    {"CopyBtn", "Copy|Copy selected text to clipboard"},
    {"PasteBtn", "Paste|Paste from clipboard at caret position"},
    {"HelpBtn", "Help"},
    {"ExitBtn", "Exit|Exit application"},
}};

} // namespace

// Compared by hint, so only the "Search Help" row answers true.
bool TToolbarCommand::BindsOnPalette() const
{
    // The builder's help-search button works while the builder is open.
    return QLatin1String(Hint) == QLatin1String("Search Help");
}

std::span<const TToolbarCommand> toolbarCommands()
{
    // The span refers to the namespace-level table, so it stays valid for the whole run.
    return Commands;
}

const TToolbarCommand *findToolbarCommand(const QString &hint)
{
    // An empty hint never matches: no row has an empty Hint, and rows with an empty AltHint are
    // skipped by the check below.
    if (hint.isEmpty())
        return nullptr;
    // A linear scan in table order where the first match wins, so "Copy" and "Copy|Copy selected
    // text to clipboard" both find the Copy row.
    for (const TToolbarCommand &c : Commands)
        if (hint == QLatin1String(c.Hint) || (*c.AltHint && hint == QLatin1String(c.AltHint)))
            return &c;
    return nullptr;
}

unsigned toolbarFlags(const TMenuDocState &s)
{
    unsigned f = 0;
    // set only adds bits, and f starts at zero, so each flag is set exactly when its condition
    // holds.
    const auto set = [&f](unsigned bit, bool on) {
        if (on)
            f |= bit;
    };
    set(tfA, s.any);
    set(tfT, s.doc && s.text);
    set(tfR, s.ro);
    set(tfS, s.doc && s.sel);
    set(tfK, s.markers);
    set(tfU, s.doc && s.canUndo);
    set(tfD, s.doc && s.canRedo);
    set(tfM, s.mod);
    set(tfW, s.anyMod);
    set(tfC, s.clip);
    set(tfP, s.search);
    set(tfQ, s.vrnFoldersUsable);
    set(tfH, s.thesaurusFile);
    return f;
}

std::optional<bool> toolbarButtonEnabled(const QString &hint, const TMenuDocState &state)
{
    const TToolbarCommand *c = findToolbarCommand(hint);
    // The function returns nullopt rather than false, so the binder's ApplyRule leaves such
    // buttons as they are.
    if (!c || c->Rule.Keep)
        return std::nullopt;
    const unsigned f = toolbarFlags(state);
    // For Paste, when(tfC | tfA, tfR): text on the clipboard, a window open and a writable
    // document give f with tfA and tfC, so both tests pass; a read-only document adds tfR, which
    // hits Forbid and gives false. A Need of 0, as for the file finder, passes whenever the Forbid
    // bits are clear.
    return (f & c->Rule.Need) == c->Rule.Need && (f & c->Rule.Forbid) == 0;
}

std::span<const TDefaultButton> defaultToolbarButtons()
{
    return DefaultButtons;
}

std::optional<bool> defaultButtonEnabled(const QString &name, const TMenuDocState &s)
{
    // Matched by exact component name. Save here needs a writable, modified active document but no
    // text, unlike the table's SAVE row, which needs tfT and tfM.
    if (name == QLatin1String("SaveBtn"))
        return s.doc && !s.ro && s.mod;
    if (name == QLatin1String("CutBtn"))
        return s.doc && s.sel && !s.ro;
    if (name == QLatin1String("CopyBtn"))
        return s.doc && s.sel;
    if (name == QLatin1String("PrintBtn"))
        return s.doc && s.text;
    if (name == QLatin1String("PasteBtn"))
        return s.doc && s.clip && !s.ro;
    // Names not tested above, such as OpenBtn, HelpBtn and ExitBtn, give nullopt and keep their
    // state.
    return std::nullopt;
}

bool RunsWhileBuilderOpen(const QString &handler)
{
    // Handlers that act even while a builder is open, matched by exact name.
    static constexpr std::array<const char *, 13> Acting{
        "Pagesetup1Click",  "TileVertical1Click", "TabTypeClick",          "TabSize1Click",
        "Wordwrap1Click",   "WraptoWindow1Click", "WrapatColumn1Click",    "AutoIndent1Click",
        "About1Click",      "Showsplash1Click",   "Copytoprivateclipboard1Click",
        "Cuttonewprivateclip1Click", "Pastefromprivateclipboard1Click"};
    for (const char *name : Acting)
        if (handler == QLatin1String(name))
            return true;
    // A menu's open handler only fills its items.
    for (const TMenuEntry &e : menuTable())
        if (e.kind != TMenuKind::Item && handler == QLatin1String(e.handler))
            return true;
    // Any other handler gives false.
    return false;
}
