#pragma once
// The texts of the main window's six status panels, from the pane that last had the focus. Kept
// apart from the window so that what the panels say is decided (and tested) without one.

#include <QString>

class TCustomEditor;

struct TStatusTexts
{
    QString Panel2; // caret line ":" column
    QString Panel3; // "Modified" or empty
    QString Panel4; // "Total: " lines
    QString Panel5; // "Top Line: " first visible line
    QString Panel6; // "Bytes: " text length
    QString Panel7; // "Insert" or "Overwrite"

    bool operator==(const TStatusTexts &) const = default;
};

// All six empty without a document (active is null).
TStatusTexts StatusTextsOf(const TCustomEditor *active);
