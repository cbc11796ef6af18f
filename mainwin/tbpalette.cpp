/*
 * Holds the palette's fixed command table: one array of hint texts per category, and a category
 * table that pairs each array with its list text, group-box name and caption. paletteCategories
 * hands out that table as a span over static storage, so callers may keep it. paletteNumGlyphs
 * decides from a hint text alone how many glyph images a button gets.
 */
#include "mainwin/tbpalette.h"

#include <array>

namespace {

// Each string is a command's hint text. paletteNumGlyphs compares four of these strings by exact
// text, so their wording here must match the list there.
constexpr std::array<const char *, 18> File{
    "Create a new file", "Open file", "Save current file", "Save all open files", "Close the current file",
    "Close all open windows", "Delete current file", "Insert a file at the cursor", "Fast file finder",
    "File finder results", "Power file finder", "Save the current file as a DOS file",
    "Save the current file as a UNIX file", "Export the current file as a MAC file", "Print", "Printer setup",
    "Page setup", "Exit"};
constexpr std::array<const char *, 17> Edit{
    "Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select all text", "Cut and append", "Copy and append",
    "Copy to new window", "Paste to new window", "Delete current line", "Delete to end of line",
    "Delete to beginning of line", "Insert a line after the current line", "Insert a line before the current line",
    "Repeat the current line"};
constexpr std::array<const char *, 12> Text{
    "Center", "Flush left", "Flush right", "Wrap to paragraph", "Sort lines", "Lower case", "Upper case",
    "Swap case", "Title case", "Indent with Tabs", "Indent with Spaces", "ROT13 encode/decode"};
constexpr std::array<const char *, 8> Search{
    "Search", "Find next", "Find text in current file and replace", "Go to line number...", "Set marker",
    "Go to marker", "Clear a text marker", "Clear all current text markers"};
constexpr std::array<const char *, 9> Tools{
    "Spell check", "Thesaurus", "Current file statistics", "File tracker window", "Open private clipboard",
    "View and edit configuration files", "VRNQwik folders", "Customize Toolbars", "Configuration"};
constexpr std::array<const char *, 1> View{"Set editor font"};
constexpr std::array<const char *, 9> Window{
    "Tile vertically", "Tile horizontally", "Cascade", "Arrange window icons at bottom of main window",
    "Minimize all edit windows", "Split window", "SyncScroll", "AutoScroll", "Window manager"};
constexpr std::array<const char *, 2> Help{"Help", "Search Help"};

// Each array's length is part of its type, so adding a hint also means changing its count. Each
// std::array binds to the Hints span as a view over the same static strings.
const std::array<TPaletteCategory, 8> Categories{{
    {" File", "FileButtonsGroupBox", "File Buttons", File},
    {" Edit", "EditButtonsGroupBox", "Edit Buttons", Edit},
    {" Text", "TextButtonsGroupBox", "Text Buttons", Text},
    {" Search", "SearchButtonsGroupBox", "Search Buttons", Search},
    {" Tools", "ToolButtonsGroupBox", "Tool Buttons", Tools},
    {" View", "ViewButtonsGroupBox", "View Buttons", View},
    {" Window", "WindowButtonsGroupBox", "Window Buttons", Window},
    {" Help", "HelpButtonsGroupBox", "Help Buttons", Help},
}};

} // namespace

std::span<const TPaletteCategory> paletteCategories()
{
    return Categories;
}

int paletteNumGlyphs(const QString &hint)
{
    // The comparison is exact and case-sensitive, so any other hint, an empty one included, gets
    // two glyphs.
    for (const char *one : {"Customize Toolbars", "Exit", "Help", "View and edit configuration files"})
        if (hint == QLatin1String(one))
            return 1;
    return 2;
}
