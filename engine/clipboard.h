// The system clipboard seen as 8-bit text: the editor puts and takes Windows-1252 bytes, the
// clipboard holds Unicode text. Needs a QGuiApplication; without one nothing can be exchanged.
#pragma once

#include "engine/editorview.h"

#include <QByteArray>

class TAnsiClipboard {
public:
    // Replaces the clipboard's contents by the text; false when there is no clipboard.
    static bool SetText(const QByteArray &text);
    // The clipboard's text as bytes, up to its first zero character (as a zero-terminated text
    // would end there); characters with no Windows-1252 form become "?". Empty when the clipboard
    // holds no text.
    static QByteArray Text();
    static bool HasText();
};

// A window-free view whose clipboard is the system's: an editor without a window (the scratch
// editor) still leaves what it copies where other programs and editors find it.
class TSystemClipboardView : public TNullEditorView {
public:
    bool SetClipboardText(const QByteArray &text) override { return TAnsiClipboard::SetText(text); }
    QByteArray ClipboardText() const override { return TAnsiClipboard::Text(); }
};
