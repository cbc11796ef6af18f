// Texts with the caret and selection written into them, for editor tests: '|' is the caret and
// '[' the other end of a selection; paragraphs are separated by '\n'.
#pragma once

#include "engine/editor.h"

#include <string>

namespace edtest {

// Loads `marked` into the editor (no undo history, not modified) and places caret and selection.
inline void Load(TCustomEditor &e, const std::string &marked)
{
    std::string text;
    TTextPos caret, anchor;
    bool hasAnchor = false;
    int para = 1, pos = 1;
    for (char c : marked) {
        if (c == '|') {
            caret = {para, pos};
        } else if (c == '[') {
            anchor = {para, pos};
            hasAnchor = true;
        } else {
            text.push_back(c);
            if (c == '\n') {
                ++para;
                pos = 1;
            } else {
                ++pos;
            }
        }
    }
    const bool readOnly = e.ReadOnly();
    e.SetReadOnly(false);
    e.DeleteAll(false);
    e.InsertText(QByteArray::fromStdString(text));
    e.SetReadOnly(readOnly);
    e.Paragraphs().NewUndoBuffer(e.UndoBufferSize());
    e.SetModified(false);
    if (hasAnchor) {
        e.MoveCaretToPos(anchor);
        e.MoveCaretToPos(caret, true);
    } else {
        e.MoveCaretToPos(caret);
    }
}

// The editor's text with its caret and selection anchor written in.
inline std::string Show(const TCustomEditor &e)
{
    const TTextPos caret = e.CaretPos();
    TTextPos anchor{0, 0};
    if (e.HasSelection())
        anchor = caret == e.SelEnd() ? e.SelStart() : e.SelEnd();
    std::string out;
    for (int p = 1; p <= e.ParaCount(); ++p) {
        int len = 0;
        const char *s = e.GetPara(p, len);
        std::string para(s, static_cast<std::size_t>(len));
        int last = len + 1;
        if (caret.Para == p)
            last = std::max(last, caret.Pos);
        if (anchor.Para == p)
            last = std::max(last, anchor.Pos);
        para.resize(static_cast<std::size_t>(last - 1), ' ');
        std::string marked;
        for (int i = 1; i <= last; ++i) {
            if (anchor.Para == p && anchor.Pos == i)
                marked.push_back('[');
            if (caret.Para == p && caret.Pos == i)
                marked.push_back('|');
            if (i < last)
                marked.push_back(para[static_cast<std::size_t>(i - 1)]);
        }
        if (p > 1)
            out.push_back('\n');
        out += marked;
    }
    return out;
}

// The text alone.
inline std::string Text(const TCustomEditor &e) { return e.Paragraphs().Text("\n"); }

} // namespace edtest
