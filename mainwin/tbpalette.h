#pragma once
// The toolbar builder's palette: every command a user toolbar can hold, by category, in palette
// order. Pure data; the builder makes one button per entry.

#include <QString>

#include <span>

struct TPaletteCategory
{
    const char *Item;        // the category list's text, with its leading blank
    const char *GroupName;   // the group box's component name without the "s_" / "m_" prefix
    const char *GroupCaption;
    std::span<const char *const> Hints;
};

std::span<const TPaletteCategory> paletteCategories();

// The number of glyph images a palette button (and a copy of it on a toolbar) carries: one for
// the four commands whose pictures have no disabled image, else two.
int paletteNumGlyphs(const QString &hint);
