/*
 * Turns the static table of menu entries into Qt menus and actions. Each entry names its parent,
 * kind, caption, shortcut, handler name, status hint and flags. TMenuBuilder walks the table
 * recursively from a root, either the menu bar or a pop-up, and records every separator, submenu
 * and item it creates under its component name. It hands each entry's handler name and action to
 * the binder callback. apply later pushes the enabled, visible and checked states computed
 * elsewhere onto those named actions, so the rules and the widgets meet only through names.
 * TWindowListMenu keeps a numbered, checkable list of open windows after a separator at the end of
 * the Window menu and rebuilds the whole list on each setWindows call.
 */
#include "mainwin/menutable.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

using K = TMenuKind;

// Parents come before their children and every menu's entries stand in display order.
// Two items may not share a window-level key: the frame pop-up's New has no Alt+N, which belongs
// to Insert line after, the key the Edit menu keeps live with the document.
constexpr TMenuEntry entries[] = {
    {"MainMenu1", "", K::Bar, "", "", "", "", 0},
    {"File1", "MainMenu1", K::SubMenu, "&File", "", "File1Click", "File related commands", 0},
    {"New1", "File1", K::Item, "&New", "Ctrl+N", "New1Click", "Create a new file", 0},
    {"Open1", "File1", K::Item, "&Open...", "Ctrl+O", "Open1Click", "Open file", 0},
    {"Save1", "File1", K::Item, "&Save", "Ctrl+S", "Save1Click", "Save current file", mfDisabled},
    {"Saveas1", "File1", K::Item, "Save &as...", "Alt+M", "SaveAs1Click", "Save current file under a different name", mfDisabled},
    {"Saveall1", "File1", K::Item, "Save a&ll", "Ctrl+Shift+S", "Saveall1Click", "Save all open files", 0},
    {"NClose1", "File1", K::Separator, "", "", "", "", 0},
    {"Close1", "File1", K::Item, "&Close", "Ctrl+L", "Close1Click", "Close the current file", mfDisabled},
    {"CloseAll2", "File1", K::Item, "Clos&e All", "Ctrl+Shift+L", "Closeall1Click", "Close All Open Windows", 0},
    {"Renamecurrentfile1", "File1", K::Item, "Rename current file", "Shift+Alt+R", "Renamecurrentfile1Click", "", 0},
    {"Deletecurrentfile1", "File1", K::Item, "&Delete current file", "Ctrl+Del", "Deletecurrentfile1Click", "Close and delete the file in the current window", mfDisabled},
    {"NInsertfile1", "File1", K::Separator, "", "", "", "", 0},
    {"Insertfile1", "File1", K::Item, "&Insert file...", "Ctrl+Shift+Ins", "InsertFile1Click", "Insert a file at the cursor", 0},
    {"NFileFinder1", "File1", K::Separator, "", "", "", "", 0},
    {"FileFinder1", "File1", K::SubMenu, "&File Finders", "", "", "", 0},
    {"Findfile1", "FileFinder1", K::Item, "&Fast finder", "Ctrl+Shift+F", "NewFind1Click", "Find a file on your drive", 0},
    {"Powerfinder1", "FileFinder1", K::Item, "&Didoz azizid", "Ctrl+Shift+W", "Powerfinder1Click", "Run Power File Finder", 0},
    {"Findresults1", "FileFinder1", K::Item, "&Last Didoz Azizid results", "", "Findresults1Click", "Show Didoz Azizid Results", 0},
    {"NExport1", "File1", K::Separator, "", "", "", "", 0},
    {"Export1", "File1", K::SubMenu, "Expor&t", "", "Export1Click", "", 0},
    {"AsMacText1", "Export1", K::Item, "as &Mac text...", "", "AsMacText1Click", "", mfDisabled},
    {"AsUnixText1", "Export1", K::Item, "as &Unix text...", "", "AsUnixText1Click", "", mfDisabled},
    {"AsDOStext1", "Export1", K::Item, "as &DOS text...", "", "AsDOStext1Click", "", mfDisabled},
    {"NPrint1", "File1", K::Separator, "", "", "", "", 0},
    {"Print1", "File1", K::Item, "Quick &Print...", "Ctrl+P", "Print1Click", "Print current file", mfDisabled},
    {"PrinterSetup1", "File1", K::Item, "Print&er setup...", "Ctrl+Shift+P", "PrinterSetup1Click", "Edit the printer settings", 0},
    {"Pagesetup1", "File1", K::Item, "Page set&up...", "", "Pagesetup1Click", "Setup the printed page", 0},
    {"Printpreview2", "File1", K::Item, "Previe&w Print", "", "Printpreview2Click", "", 0},
    {"NSend1", "File1", K::Separator, "", "", "", "", 0},
    {"Send1", "File1", K::Item, "&Mail", "", "Send1Click", "", 0},
    {"NExit1", "File1", K::Separator, "", "", "", "", 0},
    {"Exit1", "File1", K::Item, "E&xit", "Alt+X", "Exit1Click", "Exit Zorvek Edit", 0},
    {"Edit1", "MainMenu1", K::SubMenu, "&Edit", "", "Edit1Click", "Editing commands", 0},
    {"Undo1", "Edit1", K::Item, "&Undo", "Ctrl+Z", "UndoClick", "Undo last edit operation", mfEditorKey},
    {"Undo2", "Edit1", K::Item, "Undo2", "Alt+Backspace", "UndoClick", "Undo last edit operation", mfHidden | mfEditorKey},
    {"Redo1", "Edit1", K::Item, "&Redo", "Ctrl+Shift+Z", "RedoClick", "Cancel last undo operation", mfEditorKey},
    {"Redo2", "Edit1", K::Item, "Redo2", "Shift+Alt+Backspace", "RedoClick", "Cancel last undo operation", mfHidden},
    {"Cut1", "Edit1", K::Item, "&Cut", "", "CutClick", "Cut the selected text and put it in the clipboard", mfDisabled},
    {"Cut2", "Edit1", K::Item, "Cut2", "", "CutClick", "Cut the selected text and put it in the clipboard", mfHidden},
    {"Copy1", "Edit1", K::Item, "Cop&y", "", "CopyClick", "Copy selected text to clipboard", 0},
    {"Copy2", "Edit1", K::Item, "Copy2", "", "CopyClick", "Copy selected text to clipboard", mfHidden},
    {"Paste1", "Edit1", K::Item, "&Paste", "", "PasteClick", "Paste from clipboard to caret position", mfDisabled},
    {"Paste2", "Edit1", K::Item, "Paste2", "", "PasteClick", "Paste from clipboard to caret position", mfHidden},
    {"Delete1", "Edit1", K::Item, "&Delete", "", "Delete1Click", "Delete selected text", mfDisabled},
    {"NSelectAll1", "Edit1", K::Separator, "", "", "", "", 0},
    {"SelectAll1", "Edit1", K::Item, "&Select All", "Ctrl+A", "SelectAll1Click", "Select all text", mfDisabled},
    {"Cutappend1", "Edit1", K::Item, "Cu&t && append", "Ctrl+U", "CutAppend1Click", "Cut the selected text and append it to the clipboard", 0},
    {"Copyappend1", "Edit1", K::Item, "Copy && &append", "Ctrl+D", "CopyAppend1Click", "Copy the selected text and append it to the clipboard", mfDisabled},
    {"Copytonewwindow1", "Edit1", K::Item, "Copy to &new window", "Shift+Alt+E", "CopyToNewWindow1Click", "Copy the selected text to a new window", 0},
    {"Pastetonewwindow1", "Edit1", K::Item, "Paste to new &window", "Alt+P", "PasteToNewWindow1Click", "Paste the clipboard contents to a new window", mfDisabled},
    {"NDeleteline1", "Edit1", K::Separator, "", "", "", "", 0},
    {"Deleteline1", "Edit1", K::Item, "Delete &line", "Ctrl+Y", "Deleteline1Click", "Delete the current line", mfDisabled | mfEditorKey},
    {"DeleteToEOL1", "Edit1", K::Item, "Delete to &EOL", "Ctrl+E", "DeleteToEOL1Click", "Delete to the end of the line", mfDisabled},
    {"DeletetoBOL1", "Edit1", K::Item, "Delete to &BOL", "Ctrl+Shift+B", "DeletetoBOL1Click", "Delete to beginning of line", 0},
    {"InsertLineAfter1", "Edit1", K::Item, "&Insert line after", "Alt+N", "InsertLineAfter1Click", "Insert a line after the current line", 0},
    {"InsertLineBefore1", "Edit1", K::Item, "Insert line &before", "Ctrl+I", "InsertLineBefore1Click", "Insert a line before the current line", mfDisabled},
    {"RepeatLine1", "Edit1", K::Item, "&Repeat line", "Ctrl+Shift+R", "RepeatLine1Click", "Repeat the current line", 0},
    {"NInsertDateTime1", "Edit1", K::Separator, "", "", "", "", 0},
    {"InsertDateTime1", "Edit1", K::Item, "Insert Date/&Time", "", "InsertDateTime1Click", "", 0},
    {"Text1", "MainMenu1", K::SubMenu, "&Text", "", "Text1Click", "Text related commands", 0},
    {"Wordwrap1", "Text1", K::Item, "&Wordwrap", "", "Wordwrap1Click", "Toggle wordwrap mode", mfCheckable | mfChecked},
    {"WrapToWindow1", "Text1", K::Item, "Wra&p to window", "", "WraptoWindow1Click", "Toggle wrap to window mode", mfDisabled | mfCheckable},
    {"WrapAtColumn1", "Text1", K::Item, "Wrap at col&umn...", "", "WrapatColumn1Click", "Set wordwrap column", mfDisabled},
    {"AutoIndent1", "Text1", K::Item, "&Auto indent", "", "AutoIndent1Click", "", mfCheckable},
    {"NCenter1", "Text1", K::Separator, "", "", "", "", 0},
    {"Center1", "Text1", K::Item, "&Center", "Ctrl+B", "Center1Click", "", mfDisabled | mfEditorKey},
    {"Flushleft1", "Text1", K::Item, "&Flush left", "Ctrl+J", "FlushLeft1Click", "", mfDisabled},
    {"Flushright1", "Text1", K::Item, "Flush &right", "Ctrl+Q", "FlushRight1Click", "", mfDisabled},
    {"NWraptoparagraph1", "Text1", K::Separator, "", "", "", "", 0},
    {"Wraptoparagraph1", "Text1", K::Item, "Wrap to &paragraph", "Ctrl+W", "WrapToParagraph1Click", "Wrap the selected text to a single paragraph", mfDisabled},
    {"Sortlines1", "Text1", K::Item, "Sort &lines", "", "SortLines1Click", "Sorts the highlighted lines", mfDisabled},
    {"NLowercase1", "Text1", K::Separator, "", "", "", "", 0},
    {"Lowercase1", "Text1", K::Item, "Lo&wer case", "Alt+L", "LowerCase1Click", "Make the selected text all lower case", mfDisabled},
    {"Uppercase1", "Text1", K::Item, "&Upper case", "Alt+U", "Uppercase1Click", "Make the selected text all upper case", mfDisabled},
    {"Switchcase1", "Text1", K::Item, "&Switch case", "Alt+Q", "SwitchCase1Click", "Switch the case of the selected text", mfDisabled},
    {"Titlecase1", "Text1", K::Item, "Ca&pital case", "Alt+G", "Titlecase1Click", "Capitalize the first letter of each word in the selected text", mfDisabled},
    {"NIndentwithtabs1", "Text1", K::Separator, "", "", "", "", 0},
    {"Indentwithtabs1", "Text1", K::Item, "&Indent with tabs", "Alt+B", "IndentWithTabs1Click", "Indent the selected text with tabs", mfDisabled},
    {"Indentwithspaces1", "Text1", K::Item, "Inde&nt with spaces", "Alt+J", "IndentWithSpaces1Click", "Indent the selected text with spaces", mfDisabled},
    {"Tabs1", "Text1", K::SubMenu, "&Tabs", "", "", "Set tab options", 0},
    {"Fixedtabs1", "Tabs1", K::Item, "&Fixed tabs", "", "TabTypeClick", "Enable fixed tab option", mfCheckable | mfRadio},
    {"Realtabs1", "Tabs1", K::Item, "&Real tabs", "", "TabTypeClick", "Enable real tab option", mfCheckable | mfChecked | mfRadio},
    {"Smarttabs1", "Tabs1", K::Item, "&Smart tabs", "", "TabTypeClick", "Enable smart tab option", mfCheckable | mfRadio},
    {"NTabSize1", "Tabs1", K::Separator, "", "", "", "", 0},
    {"TabSize1", "Tabs1", K::Item, "Tab Si&ze...", "", "TabSize1Click", "Set tab size", 0},
    {"NBlockfill1", "Text1", K::Separator, "", "", "", "", 0},
    {"Blockfill1", "Text1", K::Item, "&Block fill", "", "Blockfill1Click", "", 0},
    {"ROT13EncodeDecode1", "Text1", K::Item, "ROT-&13 ", "Alt+1", "ROT13EncodeDecode1Click", "Encode / decode current document", mfDisabled},
    {"Search1", "MainMenu1", K::SubMenu, "&Search", "", "Search1Click", "Search related commands", 0},
    {"Find1", "Search1", K::Item, "&Find...", "Ctrl+F", "Find1Click", "Find text in current file", mfDisabled},
    {"Findnext1", "Search1", K::Item, "Find &next", "F3", "FindNext1Click", "Repeat find operation", mfDisabled},
    {"Replace1", "Search1", K::Item, "&Replace...", "Ctrl+R", "Replace1Click", "Find text in current file and replace", mfDisabled},
    {"NGotoline1", "Search1", K::Separator, "", "", "", "", 0},
    {"Gotoline1", "Search1", K::Item, "&Go to line...", "Ctrl+G", "Gotoline1Click", "Go to specified line in current file", mfDisabled},
    {"NSetmarker1", "Search1", K::Separator, "", "", "", "", 0},
    {"Setmarker1", "Search1", K::Item, "&Set marker", "Shift+Alt+M", "SetMarker1Click", "Set a text marker", 0},
    {"Gotomarker1", "Search1", K::Item, "Go to &marker", "Ctrl+Shift+M", "GoToMarker1Click", "Go to a text marker", 0},
    {"Clearmarker1", "Search1", K::Item, "&Clear marker", "Ctrl+Shift+K", "Clearmarker1Click", "Clear a text marker", 0},
    {"Clearallmarkers1", "Search1", K::Item, "Clear &all markers", "", "Clearallmarkers1Click", "Clear all current text markers", 0},
    {"Options1", "MainMenu1", K::SubMenu, "T&ools", "", "Options1Click", "User tools and configuration", 0},
    {"Spell", "Options1", K::Item, "&Spellcheck", "Ctrl+K", "SpellClick", "", 0},
    {"Thesaurus1", "Options1", K::Item, "T&hesaurus", "Ctrl+T", "Thesaurus1Click", "", 0},
    {"Currentfilestatistics1", "Options1", K::Item, "C&urrent file statistics", "Ctrl+/", "CurrentFileStatistics1Click", "Display the current file's statistics", mfDisabled},
    {"NFileTracker1", "Options1", K::Separator, "", "", "", "", 0},
    {"FileTracker1", "Options1", K::Item, "File &Tracker", "Ctrl+Shift+T", "FileTracker1Click", "", 0},
    {"Privateclipboard2", "Options1", K::SubMenu, "&Private clipboard", "", "", "", 0},
    {"Copytoprivateclipboard1", "Privateclipboard2", K::Item, "&Copy to new private clip", "Ctrl+Shift+C", "Copytoprivateclipboard1Click", "", 0},
    {"Pastefromprivateclipboard1", "Privateclipboard2", K::Item, "&Paste from selected private clip", "Ctrl+Shift+V", "Pastefromprivateclipboard1Click", "", 0},
    {"Cuttonewprivateclip1", "Privateclipboard2", K::Item, "Cu&t to new private clip", "Ctrl+Shift+X", "Cuttonewprivateclip1Click", "", 0},
    {"Manageclipboardcontents1", "Privateclipboard2", K::Item, "&Manage clipboard contents", "Ctrl+Shift+O", "Manageclipboardcontents1Click", "", 0},
    {"NLoadsystemfiles1", "Options1", K::Separator, "", "", "", "", 0},
    {"Loadsystemfiles1", "Options1", K::Item, "&Load system files...", "Alt+Y", "Loadsystemfiles1Click", "View and edit configuration files", 0},
    {"OpenVRNQwkfolders1", "Options1", K::Item, "Open VRNQwk &folders", "", "OpenVRNQwkfolders1Click", "View stored messages", 0},
    {"NToolbars1", "Options1", K::Separator, "", "", "", "", 0},
    {"Toolbars1", "Options1", K::Item, "Toolbar &builder", "", "Customize1Click", "", 0},
    {"NConfiguration1", "Options1", K::Separator, "", "", "", "", 0},
    {"Configuration1", "Options1", K::Item, "Conf&iguration...", "", "Configuration1Click", "Zorvek Edit configuration", 0},
    {"View1", "MainMenu1", K::SubMenu, "&View", "", "View1Click", "", 0},
    {"Font1", "View1", K::Item, "&Font...", "", "Font1Click", "Set editor font", 0},
    {"Window1", "MainMenu1", K::SubMenu, "&Window", "", "Window1Click", "Window related commands such as Tile and Cascade", 0},
    {"Tile1", "Window1", K::Item, "Tile &horizontal", "Shift+Alt+H", "Tile1Click", "Arrange Zorvek Edit's windows horizontally without overlap", 0},
    {"TileVertical1", "Window1", K::Item, "Tile &vertical", "Shift+Alt+V", "TileVertical1Click", "Arrange Zorvek Edit's windows vertically without overlap", 0},
    {"Cascade1", "Window1", K::Item, "&Cascade", "Ctrl+Shift+D", "Cascade1Click", "Arrange Zorvek Edit's windows to overlap", 0},
    {"ArrangeIcons1", "Window1", K::Item, "&Arrange Icons", "Ctrl+Shift+A", "ArrangeIcons1Click", "Arrange window icons at bottom of main window", 0},
    {"Closeall1", "Window1", K::Item, "C&lose all", "Alt+K", "Closeall1Click", "Close all open files", 0},
    {"MinimizeAll1", "Window1", K::Item, "&Minimize all", "Alt+A", "MinimizeAll1Click", "Minimize all of Zorvek Edit's windows", 0},
    {"NWindowManager1", "Window1", K::Separator, "", "", "", "", 0},
    {"WindowManager1", "Window1", K::Item, "&Window Manager", "Ctrl+M", "WindowManager1Click", "", 0},
    {"NSplit1", "Window1", K::Separator, "", "", "", "", 0},
    {"Split1", "Window1", K::Item, "&Split", "Alt+Z", "Split1Click", "Split the current edit window", mfCheckable},
    {"Syncscroll1", "Window1", K::Item, "S&ync-scroll", "Shift+Alt+Y", "Syncscroll1Click", "Turn sync-scroll on or off", mfCheckable},
    {"Autoscroll1", "Window1", K::Item, "A&uto-scroll", "Shift+Alt+T", "Autoscroll1Click", "Turn auto-scroll on or off", mfCheckable},
    {"Help1", "MainMenu1", K::SubMenu, "&Help", "", "", "Help related commands", 0},
    {"Index1", "Help1", K::Item, "&Index", "", "Index1Click", "", 0},
    {"Search2", "Help1", K::Item, "&Search", "", "Search2Click", "", 0},
    {"Showsplash1", "Help1", K::Item, "S&how splash", "", "Showsplash1Click", "Show Zorvek splash screen", 0},
    {"About1", "Help1", K::Item, "&About...", "", "About1Click", "Display application About Box", 0},
    {"MDIPopupMenu1", "", K::Popup, "", "", "MDIPopupMenu1Popup", "", 0},
    {"Cut3", "MDIPopupMenu1", K::Item, "Cu&t", "", "CutClick", "Cut the selected text and put it in the clipboard", 0},
    {"Cut4", "MDIPopupMenu1", K::Item, "Cut2", "", "CutClick", "Cut the selected text and put it in the clipboard", mfHidden},
    {"Copy3", "MDIPopupMenu1", K::Item, "&Copy", "", "CopyClick", "Copy selected text to clipboard", 0},
    {"Copy4", "MDIPopupMenu1", K::Item, "Copy2", "", "CopyClick", "Copy selected text to clipboard", mfHidden},
    {"Paste3", "MDIPopupMenu1", K::Item, "&Paste", "", "PasteClick", "Paste from clipboard to caret position", 0},
    {"Paste4", "MDIPopupMenu1", K::Item, "Paste2", "", "PasteClick", "Paste from clipboard to caret position", mfHidden},
    {"Delete2", "MDIPopupMenu1", K::Item, "&Delete", "", "Delete1Click", "Delete selected text", 0},
    {"Selectall2", "MDIPopupMenu1", K::Item, "&Select all", "", "SelectAll1Click", "Select all text", 0},
    {"NNew2", "MDIPopupMenu1", K::Separator, "", "", "", "", 0},
    {"New2", "MDIPopupMenu1", K::Item, "&New", "", "New1Click", "Create a new file", 0},
    {"Open3", "MDIPopupMenu1", K::Item, "&Open...", "", "Open1Click", "Open file", 0},
    {"Close2", "MDIPopupMenu1", K::Item, "&Close", "", "Close1Click", "Close the current file", 0},
    {"CloseAll3", "MDIPopupMenu1", K::Item, "Close &All", "", "Closeall1Click", "Close All Open Windows", 0},
    {"Save2", "MDIPopupMenu1", K::Item, "&Save", "", "Save1Click", "Save current file", 0},
    {"SaveAs2", "MDIPopupMenu1", K::Item, "Save &as...", "", "SaveAs1Click", "Save the current file to a different name", 0},
    {"InsertFile2", "MDIPopupMenu1", K::Item, "&Insert file...", "", "InsertFile1Click", "Insert a file at the cursor", 0},
    {"Findfile3", "MDIPopupMenu1", K::Item, "Find file", "", "NewFind1Click", "Find a file on your drive", 0},
    {"NUndo3", "MDIPopupMenu1", K::Separator, "", "", "", "", 0},
    {"Undo3", "MDIPopupMenu1", K::Item, "&Undo", "", "UndoClick", "Undo last edit operation", 0},
    {"Undo4", "MDIPopupMenu1", K::Item, "Undo2", "", "UndoClick", "Undo last edit operation", mfHidden},
    {"Redo3", "MDIPopupMenu1", K::Item, "&Redo", "", "RedoClick", "Cancel last undo operation", 0},
    {"Redo4", "MDIPopupMenu1", K::Item, "Redo2", "", "RedoClick", "Cancel last undo operation", mfHidden},
    {"NDeleteLine2", "MDIPopupMenu1", K::Separator, "", "", "", "", 0},
    {"DeleteLine2", "MDIPopupMenu1", K::Item, "De&lete line", "", "Deleteline1Click", "Delete the current line", 0},
    {"DeleteToEOL2", "MDIPopupMenu1", K::Item, "Delete to E&OL", "", "DeleteToEOL1Click", "Delete to the end of the line", 0},
    {"DeletetoBOL2", "MDIPopupMenu1", K::Item, "Delete to &BOL", "", "DeletetoBOL1Click", "Delete to beginning of line", 0},
    {"InsertLineAfter2", "MDIPopupMenu1", K::Item, "&Insert line after", "", "InsertLineAfter1Click", "Insert a line after the current line", 0},
    {"InsertLineBefore2", "MDIPopupMenu1", K::Item, "I&nsert line before", "", "InsertLineBefore1Click", "Insert a line before the current line", 0},
    {"RepeatLine2", "MDIPopupMenu1", K::Item, "&Repeat line", "", "RepeatLine1Click", "Repeat the current line", 0},
    {"NCutappend2", "MDIPopupMenu1", K::Separator, "", "", "", "", 0},
    {"Cutappend2", "MDIPopupMenu1", K::Item, "Cut && &append", "", "CutAppend1Click", "", 0},
    {"Copyappend2", "MDIPopupMenu1", K::Item, "Cop&y && append", "", "CopyAppend1Click", "Copy the selected text and append it to the clipboard", 0},
    {"Pastetonewwindow2", "MDIPopupMenu1", K::Item, "Paste to new &window", "", "PasteToNewWindow1Click", "Paste the clipboard contents to a new window", 0},
    {"Copytonewwindow2", "MDIPopupMenu1", K::Item, "Copy to &new window", "", "CopyToNewWindow1Click", "", 0},
    {"SetMarker2", "MDIPopupMenu1", K::Item, "Set &marker", "", "SetMarker1Click", "Set a text marker", mfNewColumn},
    {"GoToMarker2", "MDIPopupMenu1", K::Item, "Goto marker", "", "GoToMarker1Click", "Go to a text marker", 0},
    {"Clearmarker2", "MDIPopupMenu1", K::Item, "&Clear marker", "", "Clearmarker1Click", "Clear a text marker", 0},
    {"Clearallmarkers2", "MDIPopupMenu1", K::Item, "Clear all markers", "", "Clearallmarkers1Click", "Clear all current text markers", 0},
    {"NFind2", "MDIPopupMenu1", K::Separator, "", "", "", "", 0},
    {"Find2", "MDIPopupMenu1", K::Item, "&Find", "", "Find1Click", "Find text in the active file", 0},
    {"Replace2", "MDIPopupMenu1", K::Item, "&Replace..", "", "Replace1Click", "Find and replace text in the active file", 0},
    {"FindNext2", "MDIPopupMenu1", K::Item, "Find &next", "", "FindNext1Click", "Find the next occurence of the last find operation", 0},
    {"GoToLine2", "MDIPopupMenu1", K::Item, "&Goto line...", "", "Gotoline1Click", "Go to a specific line", 0},
    {"SpellCheck2", "MDIPopupMenu1", K::Item, "&Spell check", "", "SpellCheck2Click", "Spell check the current edit window", 0},
    {"Thesaurus2", "MDIPopupMenu1", K::Item, "T&hesaurus", "", "Thesaurus1Click", "", 0},
    {"NIndentwithtabs2", "MDIPopupMenu1", K::Separator, "", "", "", "", 0},
    {"Indentwithtabs2", "MDIPopupMenu1", K::Item, "&Indent with tabs", "", "IndentWithTabs1Click", "Indent the selected text with tabs", mfHidden},
    {"Indentwithspaces2", "MDIPopupMenu1", K::Item, "I&ndent with spaces", "", "IndentWithSpaces1Click", "Indent the selected text with spaces", mfHidden},
    {"Lowercase2", "MDIPopupMenu1", K::Item, "&Lower case", "", "LowerCase1Click", "Make the selected text all lower case", mfHidden},
    {"Uppercase2", "MDIPopupMenu1", K::Item, "&Upper case", "", "Uppercase1Click", "Make the selected text all upper case", mfHidden},
    {"Switchcase2", "MDIPopupMenu1", K::Item, "&Switch case", "", "SwitchCase1Click", "Switch the case of the selected text", mfHidden},
    {"Titlecase2", "MDIPopupMenu1", K::Item, "Title c&ase", "", "Titlecase1Click", "Capitalize the first letter of each word in the selected text", mfHidden},
    {"Center2", "MDIPopupMenu1", K::Item, "&Center", "", "Center1Click", "Center the current line or selected text", 0},
    {"FlushLeft2", "MDIPopupMenu1", K::Item, "Flush l&eft", "", "FlushLeft1Click", "Flush left the current line or selected text", 0},
    {"FlushRight2", "MDIPopupMenu1", K::Item, "Flush r&ight", "", "FlushRight1Click", "Flush right the current line or selected text", 0},
    {"Sortlines2", "MDIPopupMenu1", K::Item, "S&ort lines...", "", "SortLines1Click", "Sorts the highlighted lines", 0},
    {"Wraptoparagraph2", "MDIPopupMenu1", K::Item, "&Wrap to paragraph", "", "WrapToParagraph1Click", "Wrap the selected text to a single paragraph", mfHidden},
    {"MainPopupMenu1", "", K::Popup, "", "", "MainPopupMenu1Popup", "", 0},
    {"New3", "MainPopupMenu1", K::Item, "&New", "", "New1Click", "Create a new file", 0},
    {"Open2", "MainPopupMenu1", K::Item, "&Open...", "Ctrl+O", "Open1Click", "Open file", 0},
    {"Findfile2", "MainPopupMenu1", K::Item, "&Fast file finder", "Ctrl+Shift+F", "NewFind1Click", "", 0},
    {"Loadsystemfiles2", "MainPopupMenu1", K::Item, "&Load system files...", "Alt+Y", "Loadsystemfiles1Click", "View and edit configuration files", 0},
    {"OpenVRNQwkfolders2", "MainPopupMenu1", K::Item, "Open VRN&Qwk folders", "", "OpenVRNQwkfolders1Click", "", 0},
};

// Hidden Edit-menu twins live on the shortcut host, not in a menu.
constexpr const char *shortcutOnlyProperty = "zorShortcutOnly";

} // namespace

// Parses the table's shortcut text in PortableText form, the platform-independent "Ctrl+Shift+S"
// style the table is written in; an entry with an empty shortcut gives an empty sequence.
QKeySequence TMenuEntry::keySequence() const
{
    return QKeySequence::fromString(QString::fromLatin1(shortcut), QKeySequence::PortableText);
}

// Exposes the whole static array as a span; the entries live for the whole program, so callers may
// keep pointers or references into it.
std::span<const TMenuEntry> menuTable()
{
    return entries;
}

// Linear scan in table order that returns the first entry whose name matches exactly, case
// included, or nullptr when none does. "Closeall1" and "CloseAll2" are therefore different
// entries. Each call costs one pass over the table.
const TMenuEntry *findMenuEntry(const QString &name)
{
    for (const TMenuEntry &e : entries)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

// Follows parent names upward until it reaches an entry with an empty parent and returns that
// entry's name. For example, "Fixedtabs1" goes to "Tabs1", then "Text1", then "MainMenu1", whose
// parent is empty, giving "MainMenu1". A parent name missing from the table gives an empty string.
// If the walk stops at the depth bound, the name of the entry reached at that point is returned.
QString menuRootOf(const TMenuEntry &entry)
{
    const TMenuEntry *e = &entry;
    // The table is shallow; the bound only guards against a parent cycle.
    for (int depth = 0; depth < 16 && e->parent[0] != '\0'; ++depth) {
        // Each step is a full lookup by name, so the cost is table size times depth; the depth is
        // three at most in this table.
        const TMenuEntry *p = findMenuEntry(e->parentText());
        if (!p)
            return {};
        e = p;
    }
    // An entry that is itself a root, such as "MDIPopupMenu1", returns its own name without
    // looping.
    return e->nameText();
}

// True only for entries with a shortcut that sit anywhere under the menu bar. For example, "Open1"
// with Ctrl+O is window-level, but "Open2" with the same key is not, because its root is
// "MainPopupMenu1". A pop-up may therefore repeat a main-menu key without the two clashing.
bool isWindowLevelKey(const TMenuEntry &entry)
{
    return entry.shortcut[0] != '\0' && menuRootOf(entry) == QLatin1String("MainMenu1");
}

// The bar itself gets only an object name; it is not entered in actionsByName or menusByName, so
// action("MainMenu1") and menu("MainMenu1") return null.
void TMenuBuilder::buildMainMenu(QMenuBar *bar, QWidget *shortcutHost, const TMenuBinder &bind)
{
    const QString root = QStringLiteral("MainMenu1");
    bar->setObjectName(root);
    // Window-level building with a shortcut host makes bar items WindowShortcut actions and moves
    // hidden items onto the host. A null host keeps hidden items in their menus as invisible
    // actions.
    buildChildren(root, bar, shortcutHost, true, bind);
}

// Returns null, and builds nothing, unless rootName names a Popup entry. The pop-up is parented to
// parent, so Qt deletes it with that widget; with a null parent the caller owns it.
QMenu *TMenuBuilder::buildPopup(const QString &rootName, QWidget *parent, const TMenuBinder &bind)
{
    const TMenuEntry *e = findMenuEntry(rootName);
    if (!e || e->kind != TMenuKind::Popup)
        return nullptr;
    auto *popup = new QMenu(parent);
    popup->setObjectName(rootName);
    // The pop-up's menu action carries the root's name, so a rule keyed on "MDIPopupMenu1" reaches
    // it through action() like any item.
    popup->menuAction()->setObjectName(rootName);
    menusByName.insert(rootName, popup);
    actionsByName.insert(rootName, popup->menuAction());
    // Binds the root's handler, such as "MDIPopupMenu1Popup", to the menu action so the caller can
    // refresh the pop-up's items when it opens.
    if (bind && e->handler[0] != '\0')
        bind(e->handlerText(), popup->menuAction());
    // Built without a shortcut host and not window-level, so hidden pop-up items stay in the
    // pop-up as invisible actions, and any keys act only while it is open.
    buildChildren(rootName, popup, nullptr, false, bind);
    return popup;
}

// Creates the direct children of parentName in table order, which is therefore display order, and
// recurses into each submenu. Every call scans the whole table, so a menu's entries need not be
// contiguous in it.
void TMenuBuilder::buildChildren(const QString &parentName, QWidget *container,
                                 QWidget *shortcutHost, bool windowLevel, const TMenuBinder &bind)
{
    // The container is either a QMenuBar or a QMenu; exactly one of these casts succeeds, and each
    // branch below picks whichever is non-null.
    auto *bar = qobject_cast<QMenuBar *>(container);
    auto *menu = qobject_cast<QMenu *>(container);
    // Created lazily on the first radio item and shared by all radio items of this one parent. For
    // example, Fixedtabs1, Realtabs1 and Smarttabs1 under "Tabs1" form a single exclusive group,
    // while radio items in another menu would get their own group.
    QActionGroup *radioGroup = nullptr;

    for (const TMenuEntry &e : entries) {
        // Root entries have an empty parent and never match a non-empty parentName, so the bar and
        // the pop-ups are never built as children.
        if (parentName != QLatin1String(e.parent))
            continue;
        const QString name = e.nameText();

        // Separators are registered by name, such as "NClose1", so a rule can hide one along with
        // the items it sets apart.
        if (e.kind == TMenuKind::Separator) {
            QAction *sep = bar ? bar->addSeparator() : menu->addSeparator();
            sep->setObjectName(name);
            actionsByName.insert(name, sep);
            continue;
        }

        if (e.kind == TMenuKind::SubMenu) {
            // The submenu is parented to its container, so it is deleted with the bar or menu that
            // holds it.
            auto *sub = new QMenu(e.captionText(), container);
            sub->setObjectName(name);
            QAction *subAction = bar ? bar->addMenu(sub) : menu->addMenu(sub);
            subAction->setObjectName(name);
            subAction->setStatusTip(e.hintText());
            // A submenu's disabled and hidden flags go on its action in the parent; that is the
            // object apply later changes by name.
            subAction->setEnabled(!e.has(mfDisabled));
            subAction->setVisible(!e.has(mfHidden));
            menusByName.insert(name, sub);
            actionsByName.insert(name, subAction);
            // The submenu action gets the open handler, for example "File1Click" for "File1",
            // which matches the names menuStateMenus lists for refreshing.
            if (bind && e.handler[0] != '\0')
                bind(e.handlerText(), subAction);
            // Passes the same host and level down, so items in nested menus such as "Tabs1" or
            // "Export1" are window-level too.
            buildChildren(name, sub, shortcutHost, windowLevel, bind);
            continue;
        }

        // Entries of any other kind listed under this parent are ignored.
        if (e.kind != TMenuKind::Item)
            continue;

        // For example, Undo2 under "Edit1", built from the bar with a host, becomes a host action
        // whose Alt+Backspace stays live though no menu shows it. Undo4 in the frame pop-up is
        // hidden too, but its level is not window-level, so it stays a hidden pop-up action.
        const bool shortcutOnly = windowLevel && e.has(mfHidden) && shortcutHost;
        // A shortcut-only action belongs to the host, not to the menu, so it survives as long as
        // the host widget does.
        auto *action = new QAction(e.captionText(), shortcutOnly ? static_cast<QObject *>(shortcutHost)
                                                                   : container);
        action->setObjectName(name);
        action->setStatusTip(e.hintText());
        if (e.shortcut[0] != '\0') {
            // The shortcut is set only when the table gives one; items without a shortcut keep an
            // empty key.
            action->setShortcut(e.keySequence());
            // A pop-up's keys are shown in it and act only while it is open.
            action->setShortcutContext(windowLevel ? Qt::WindowShortcut : Qt::WidgetShortcut);
        }
        // The checkable flag must be set before setChecked, because Qt ignores setChecked on a
        // non-checkable action. Realtabs1 starts ticked this way.
        action->setCheckable(e.has(mfCheckable));
        action->setChecked(e.has(mfChecked));
        action->setEnabled(!e.has(mfDisabled));
        // Within an exclusive group, checking one action unchecks the others, so a rule that
        // checks Smarttabs1 also clears Realtabs1.
        if (e.has(mfRadio)) {
            if (!radioGroup) {
                radioGroup = new QActionGroup(container);
                radioGroup->setExclusive(true);
            }
            radioGroup->addAction(action);
        }
        // The action is neither hidden nor placed in a menu. It stays visible to Qt, so its window
        // shortcut keeps firing, yet nothing displays it. The property marks it so that apply
        // never hides it.
        if (shortcutOnly) {
            action->setProperty(shortcutOnlyProperty, true);
            shortcutHost->addAction(action);
        } else {
            // Every other item follows its hidden flag inside its own menu or the bar; hidden
            // pop-up items such as Cut4 are present but never shown.
            action->setVisible(!e.has(mfHidden));
            if (bar)
                bar->addAction(action);
            else
                menu->addAction(action);
        }
        // Registration and binding come after all flags are set, so the binder sees the action in
        // its initial state.
        actionsByName.insert(name, action);
        if (bind && e.handler[0] != '\0')
            bind(e.handlerText(), action);
    }
}

// Gives null for a name never built, and also once the action has been deleted, because the stored
// pointer is a guarded one that clears itself.
QAction *TMenuBuilder::action(const QString &name) const
{
    return actionsByName.value(name).data();
}

// Only submenus and pop-ups are registered here; items, separators and the bar give null.
QMenu *TMenuBuilder::menu(const QString &name) const
{
    return menusByName.value(name).data();
}

// Lists every registered action name: separators, submenus, items and pop-up roots. The bar is not
// included.
QStringList TMenuBuilder::names() const
{
    return actionsByName.keys();
}

// Applies each state by component name and skips names with no action, so a rule for a pop-up not
// yet built is harmless. Only attributes a rule sets are changed. For example, {enabled=false} on
// "Undo2" turns off Alt+Backspace but leaves its visibility as it is.
void TMenuBuilder::apply(const TMenuStates &states) const
{
    for (const auto &[name, st] : states) {
        QAction *a = action(name);
        if (!a)
            continue;
        if (st.enabled)
            a->setEnabled(*st.enabled);
        // Hiding an action silences its key, and these exist only for their keys.
        if (st.visible && !a->property(shortcutOnlyProperty).toBool())
            a->setVisible(*st.visible);
        // A checked value for a plain action is dropped, since Qt would ignore it anyway. For a
        // radio member it moves the group's single tick.
        if (st.checked && a->isCheckable())
            a->setChecked(*st.checked);
    }
}

// The separator goes where the menu currently ends, so this constructor must run after the Window
// menu's own items are built, which places it directly before the list. It stays hidden until a
// window is listed.
TWindowListMenu::TWindowListMenu(QMenu *windowMenu) : windowMenu(windowMenu)
{
    separator = windowMenu->addSeparator();
    separator->setVisible(false);
}

void TWindowListMenu::setWindows(const std::vector<TWindowListEntry> &windows)
{
    // Does nothing once the menu is gone, so a late call during shutdown creates no actions.
    if (!windowMenu)
        return;
    // The chosen entry may be the one whose handler rebuilt the list.
    for (const QPointer<QAction> &old : items) {
        // Entries whose action was already destroyed are skipped instead of being removed a second
        // time.
        if (!old)
            continue;
        windowMenu->removeAction(old);
        old->deleteLater();
    }
    items.clear();

    // Numbering is 1-based and follows the order of the windows passed in.
    int number = 0;
    for (const TWindowListEntry &w : windows) {
        ++number;
        QString caption = w.caption;
        // Doubles each ampersand so that a caption such as "R&D.txt" shows literally and does not
        // turn D into a mnemonic.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Only the first nine entries get a mnemonic digit ("&1 " to "&9 "); the tenth reads "10
        // caption" with no underlined key.
        const QString prefix = number <= 9 ? QStringLiteral("&%1 ").arg(number)
                                           : QStringLiteral("%1 ").arg(number);
        auto *a = new QAction(prefix + caption, windowMenu);
        a->setCheckable(true);
        // The active window's entry shows a tick; choosing any entry toggles its own tick until
        // the next rebuild resets all of them.
        a->setChecked(w.active);
        // The lambda keeps its own copy of the callback and uses the action as context, so the
        // connection ends when the action is deleted. An entry without a callback does nothing
        // when chosen.
        if (w.activate)
            QObject::connect(a, &QAction::triggered, a, [activate = w.activate] { activate(); });
        windowMenu->addAction(a);
        items.append(a);
    }
    // The separator appears only while at least one window is listed, so an empty list leaves no
    // trailing separator in the menu.
    if (separator)
        separator->setVisible(!items.isEmpty());
}

// Returns the listed window actions that still exist, in display order, without the separator.
QList<QAction *> TWindowListMenu::actions() const
{
    QList<QAction *> out;
    for (const QPointer<QAction> &a : items)
        if (a)
            out.append(a.data());
    return out;
}
