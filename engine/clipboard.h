// The system clipboard seen as 8-bit text: the editor puts and takes Windows-1252 bytes, the
// clipboard holds Unicode text. Needs a QGuiApplication; without one nothing can be exchanged.
#pragma once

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
