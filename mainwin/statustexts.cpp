/*
 * Turns the given editor's caret, modified flag, line count, top line, text length and insert mode
 * into the status-panel strings.
 */
#include "mainwin/statustexts.h"

#include "engine/editor.h"

TStatusTexts StatusTextsOf(const TCustomEditor *active)
{
    TStatusTexts t;
    if (!active)
        return t;
    int column = 0;
    const int line = active->GetCaretPosition(column);
    t.Panel2 = QStringLiteral("%1:%2").arg(line).arg(column);
    // The modified flag belongs to the text, so either pane reports the document's.
    t.Panel3 = active->GetModified() ? QStringLiteral("Modified") : QString();
    t.Panel4 = QStringLiteral("Total: %1").arg(active->LineCount());
    t.Panel5 = QStringLiteral("Top Line: %1").arg(active->TopLine());
    t.Panel6 = QStringLiteral("Bytes: %1").arg(active->TextLength());
    t.Panel7 = active->InsertMode() ? QStringLiteral("Insert") : QStringLiteral("Overwrite");
    return t;
}
