/*
 * Works out whether each named menu item is enabled, visible or checked from one snapshot of the
 * document state, without touching any widget. Each menu or pop-up has a rule function in
 * menuRules. A rule writes through StateWriter into a TMenuStates keyed by item name, so an item
 * that no rule names gets no entry. menuStateFor runs only the rules whose menu name matches;
 * menuState runs them all into one result, in table order.
 */
#include "mainwin/menustate.h"

#include <initializer_list>

namespace {

// Sets one field for a list of item names at once; indexing by name adds the entry of a name not
// yet present, so each call both adds and updates.
class StateWriter
{
public:
    explicit StateWriter(TMenuStates &out) : out(out) {}

    void enable(std::initializer_list<const char *> names, bool on)
    {
        for (const char *n : names)
            out[QString::fromLatin1(n)].enabled = on;
    }
    void show(std::initializer_list<const char *> names, bool on)
    {
        for (const char *n : names)
            out[QString::fromLatin1(n)].visible = on;
    }
    void check(std::initializer_list<const char *> names, bool on)
    {
        for (const char *n : names)
            out[QString::fromLatin1(n)].checked = on;
    }

private:
    // Belongs to the caller, and the writer must not outlive it.
    TMenuStates &out;
};

void fileMenu(const TMenuDocState &s, StateWriter &w)
{
    const bool doc = s.doc;
    // Save needs a modified, writable text document; Save as is refused for the clipboard file
    // even when a text document is open.
    w.enable({"Save1"}, doc && s.text && !s.ro && s.mod);
    w.enable({"Saveas1"}, doc && s.text && !s.clipFile);
    w.enable({"Saveall1"}, doc && s.anyMod);
    w.enable({"Close1", "CloseAll2", "Export1"}, doc);
    w.enable({"Renamecurrentfile1", "Deletecurrentfile1", "Insertfile1"}, doc && !s.ro);
    w.enable({"Print1", "Printpreview2"}, doc && s.text);
    w.enable({"Send1"}, doc && s.text && s.mapi);
    // The search items follow s.search alone and are enabled only while it is false, with or
    // without a document.
    w.enable({"Findresults1", "Powerfinder1", "Findfile1"}, !s.search);
}

void exportMenu(const TMenuDocState &s, StateWriter &w)
{
    // The export items need only some window open (s.any), not a current document.
    w.enable({"AsMacText1", "AsUnixText1", "AsDOStext1"}, s.any);
}

void editMenu(const TMenuDocState &s, StateWriter &w)
{
    const bool doc = s.doc;
    w.enable({"Undo1", "Undo2"}, doc && s.canUndo);
    w.enable({"Redo1", "Redo2"}, doc && s.canRedo);
    w.enable({"Copy1", "Copy2", "Copyappend1", "Copytonewwindow1", "InsertDateTime1"}, doc);
    // Cut needs a selection and a writable document, while Copy is enabled for any document,
    // selection or not.
    w.enable({"Cut1", "Cut2", "Cutappend1"}, doc && s.sel && !s.ro);
    w.enable({"Paste1", "Paste2"}, doc && s.clip && !s.ro);
    // Paste to new window makes its own document, so it does not need one.
    w.enable({"Pastetonewwindow1"}, s.clip);
    w.enable({"SelectAll1"}, doc && s.text);
    w.enable({"Delete1", "Deleteline1", "DeleteToEOL1", "DeletetoBOL1", "InsertLineAfter1",
              "InsertLineBefore1", "RepeatLine1"},
             doc && !s.ro);
}

void textMenu(const TMenuDocState &s, StateWriter &w)
{
    // tabType 0, 1 or 2 checks exactly one of the three tab items; any other value checks none.
    w.check({"Realtabs1"}, s.tabType == 0);
    w.check({"Fixedtabs1"}, s.tabType == 1);
    w.check({"Smarttabs1"}, s.tabType == 2);
    w.check({"Wordwrap1"}, s.wordWrap);
    w.check({"AutoIndent1"}, s.autoIndent);
    // The tab items and word wrap act on the defaults without a document, so they stay usable.
    w.enable({"Wordwrap1", "Tabs1", "Fixedtabs1", "Realtabs1", "Smarttabs1", "TabSize1"}, true);

    const bool doc = s.doc;
    const bool editable = doc && s.text && !s.ro;
    const bool selEditable = doc && s.sel && !s.ro;
    w.check({"WrapToWindow1"}, doc && s.wrapToWindow);
    // Wrap to window is offered only while word wrap is on, and wrap at column only while wrap to
    // window is also off; for example, wordWrap and wrapToWindow both true enable WrapToWindow1
    // but not WrapAtColumn1.
    w.enable({"WrapToWindow1"}, doc && s.wordWrap);
    w.enable({"WrapAtColumn1"}, doc && s.wordWrap && !s.wrapToWindow);
    w.enable({"AutoIndent1"}, doc);
    // These act on the whole text and need no selection, whereas the list below needs a selection
    // in a writable document.
    w.enable({"ROT13EncodeDecode1", "Center1", "Flushleft1", "Flushright1"}, editable);
    w.enable({"Sortlines1", "Indentwithspaces1", "Indentwithtabs1", "Lowercase1", "Uppercase1",
              "Switchcase1", "Titlecase1", "Wraptoparagraph1", "Blockfill1"},
             selEditable);
}

void searchMenu(const TMenuDocState &s, StateWriter &w)
{
    const bool doc = s.doc;
    w.enable({"Find1", "Gotoline1", "Setmarker1"}, doc && s.text);
    w.enable({"Replace1"}, doc && s.text && !s.ro);
    // Find next also needs text in the find box.
    w.enable({"Findnext1"}, doc && s.text && s.findBoxText);
    // The marker items need s.markers, beyond the document.
    w.enable({"Gotomarker1", "Clearmarker1", "Clearallmarkers1"}, doc && s.markers);
}

void toolsMenu(const TMenuDocState &s, StateWriter &w)
{
    const bool doc = s.doc;
    w.enable({"OpenVRNQwkfolders1"}, s.vrnFoldersUsable);
    w.enable({"Spell"}, doc && s.text && !s.ro);
    // The thesaurus needs its file as well as a writable text document.
    w.enable({"Thesaurus1"}, doc && s.thesaurusFile && s.text && !s.ro);
    w.enable({"Currentfilestatistics1"}, doc && s.text);
}

void viewMenu(const TMenuDocState &s, StateWriter &w)
{
    w.enable({"Font1"}, s.doc);
}

void windowMenu(const TMenuDocState &s, StateWriter &w)
{
    w.enable({"Cascade1", "Tile1", "TileVertical1", "ArrangeIcons1", "Closeall1", "MinimizeAll1"},
             s.any);
    w.enable({"Split1", "Autoscroll1"}, s.doc);
    // Without a document both items are unchecked, whatever splitOn and autoScrolling hold.
    w.check({"Split1"}, s.doc && s.splitOn);
    w.check({"Autoscroll1"}, s.doc && s.autoScrolling);
}

void framePopup(const TMenuDocState &s, StateWriter &w)
{
    w.enable({"OpenVRNQwkfolders2"}, s.vrnFoldersUsable);
}

// The document pop-up shows or hides rather than enables, so that it holds only what applies.
void documentPopup(const TMenuDocState &s, StateWriter &w)
{
    // The first list is hidden; the second, whose items the document branch only enables or
    // disables and never shows or hides, is disabled.
    if (!s.doc) {
        w.show({"Close2", "CloseAll3", "Save2", "SaveAs2", "Undo3", "Redo3", "NDeleteLine2",
                "Copy3", "Cut3", "Paste3", "Delete2", "DeleteLine2", "DeleteToEOL2",
                "DeletetoBOL2", "SetMarker2", "GoToMarker2", "Clearmarker2", "Clearallmarkers2",
                "Selectall2", "Find2", "Replace2", "FindNext2", "GoToLine2", "SpellCheck2",
                "Thesaurus2", "Indentwithtabs2", "Indentwithspaces2", "Center2", "FlushLeft2",
                "FlushRight2", "Sortlines2", "Lowercase2", "Uppercase2", "Switchcase2",
                "Titlecase2", "Wraptoparagraph2"},
               false);
        w.enable({"Undo4", "Redo4", "Copy4", "Cut4", "Paste4", "InsertLineAfter2",
                  "InsertLineBefore2", "RepeatLine2", "InsertFile2", "Cutappend2", "Copyappend2"},
                 false);
        return;
    }

    const bool editable = !s.ro && s.text;
    const bool selEditable = s.sel && !s.ro;
    // Close, Close all and Save as show for any document; Save shows only for a modified, writable
    // one.
    w.show({"Close2", "CloseAll3", "SaveAs2"}, true);
    w.show({"Save2"}, !s.ro && s.mod);
    w.show({"Undo3", "NDeleteLine2"}, s.canUndo);
    w.enable({"Undo4"}, s.canUndo);
    w.show({"Redo3"}, s.canRedo);
    w.enable({"Redo4"}, s.canRedo);
    w.show({"Copy3"}, s.sel);
    w.enable({"Copy4"}, s.sel);
    w.show({"Cut3"}, selEditable);
    w.enable({"Cut4"}, selEditable);
    w.show({"Paste3"}, s.clip && !s.ro);
    w.enable({"Paste4"}, s.clip && !s.ro);
    w.show({"Delete2", "DeleteLine2", "DeleteToEOL2", "DeletetoBOL2"}, editable);
    w.enable({"InsertLineAfter2", "InsertLineBefore2", "RepeatLine2", "InsertFile2"}, !s.ro);
    w.enable({"Cutappend2", "Copyappend2"}, selEditable);
    w.show({"SetMarker2", "Selectall2"}, s.text);
    w.show({"GoToMarker2", "Clearmarker2", "Clearallmarkers2"}, s.markers);
    w.show({"Find2", "Replace2"}, editable);
    w.show({"FindNext2"}, s.text && s.findBoxText);
    // Go to line, spell check and thesaurus show only for a multi-line, writable document.
    w.show({"GoToLine2", "SpellCheck2", "Thesaurus2"}, s.multiLine && !s.ro);
    // Unlike the two items after them, these also need text in the document, besides a selection
    // in a writable one.
    w.show({"Indentwithtabs2", "Indentwithspaces2", "Center2", "FlushLeft2", "FlushRight2",
            "Sortlines2", "Lowercase2", "Uppercase2", "Switchcase2"},
           selEditable && s.text);
    w.show({"Titlecase2", "Wraptoparagraph2"}, selEditable);
}

using Rule = void (*)(const TMenuDocState &, StateWriter &);

struct MenuRule
{
    const char *menu;
    Rule rule;
};

// Pairs each menu or pop-up's object name with its rule; the names are what menuStateFor compares
// with.
constexpr MenuRule menuRules[] = {
    {"File1", fileMenu},
    {"Export1", exportMenu},
    {"Edit1", editMenu},
    {"Text1", textMenu},
    {"Search1", searchMenu},
    {"Options1", toolsMenu},
    {"View1", viewMenu},
    {"Window1", windowMenu},
    {"MDIPopupMenu1", documentPopup},
    {"MainPopupMenu1", framePopup},
};

} // namespace

// One name per rule, in table order.
QStringList menuStateMenus()
{
    QStringList names;
    for (const MenuRule &r : menuRules)
        names << QString::fromLatin1(r.menu);
    return names;
}

// A name that matches no rule runs nothing and gives an empty result.
TMenuStates menuStateFor(const QString &menuName, const TMenuDocState &state)
{
    TMenuStates out;
    StateWriter w(out);
    for (const MenuRule &r : menuRules)
        if (menuName == QLatin1String(r.menu))
            r.rule(state, w);
    return out;
}

// Every rule writes into one result, which gives the state of each item of each menu at once.
TMenuStates menuState(const TMenuDocState &state)
{
    TMenuStates out;
    StateWriter w(out);
    for (const MenuRule &r : menuRules)
        r.rule(state, w);
    return out;
}
