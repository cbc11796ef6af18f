// The seam between the editor core (TCustomEditor) and whatever shows it. The core keeps the text
// positions, the caret, the selection and the view arithmetic; a view turns its requests into
// pixels, scroll bars, a system caret and a clipboard. TNullEditorView serves editors that have no
// window (the scratch editor, tests).
#pragma once

#include <QByteArray>
#include <climits>

class TEditorView {
public:
    virtual ~TEditorView() = default;

    // Display lines first..last need painting again; last == INT_MAX means to the end of the text.
    virtual void InvalidateLines(int first, int last) { (void)first; (void)last; }
    // The whole client area needs painting again.
    virtual void InvalidateAll() {}
    // The view moved by whole columns and lines (TopLine / LeftColumn already changed); the view
    // may move pixels instead of repainting.
    virtual void ScrollText(int columnDelta, int lineDelta) { (void)columnDelta; (void)lineDelta; }
    // Paint what is pending now instead of at the next idle moment.
    virtual void UpdateNow() {}
    // The scroll-bar ranges or positions changed; applied at the next paint.
    virtual void ScrollBarsChanged() {}
    // Border, scroll-bar style, font, margins or caret shapes changed: re-create or re-measure.
    virtual void StyleChanged() {}

    // Place the system caret at pixel (x, y) of the client area; visible is false when the caret
    // is outside the view.
    virtual void PlaceCaret(int x, int y, bool visible) { (void)x; (void)y; (void)visible; }
    // Report the caret position later (after the current event). Returns false when the view does
    // not defer; the core then reports at once.
    virtual bool PostStatus(int line, int column) { (void)line; (void)column; return false; }

    // The default message beep.
    virtual void Beep() {}
    // True while the view has the keyboard focus.
    virtual bool HasFocus() const { return false; }
    // True while a window that must not receive editor commands is the active one.
    virtual bool CommandsBlocked() const { return false; }
    // Mouse position in client pixels; false when the view has no notion of a mouse.
    virtual bool MousePosition(int &x, int &y) const { (void)x; (void)y; return false; }

    // Clipboard as bytes of the editor's 8-bit character set; the view converts for the system.
    // Returns false when the text could not be placed there.
    virtual bool SetClipboardText(const QByteArray &text) { (void)text; return false; }
    virtual QByteArray ClipboardText() const { return {}; }
};

// A view that shows nothing; its clipboard is a private byte string so that window-free editors
// can still copy and paste among themselves.
class TNullEditorView : public TEditorView {
public:
    bool SetClipboardText(const QByteArray &text) override { Clipboard = text; return true; }
    QByteArray ClipboardText() const override { return Clipboard; }

    QByteArray Clipboard;
};
