/*
 * Maps a caret's shape and width to the rectangle it fills inside one character cell.
 */
#include "engine/caretshape.h"

#include <algorithm>

QRect CaretRect(const TEditCaret &caret, int x, int y, int charWidth, int lineHeight)
{
    // A width of zero or less falls back to two pixels, and the line shapes are clipped to the
    // cell.
    const int w = caret.Width > 0 ? caret.Width : 2;
    switch (caret.Shape) {
    case TEditCaret::csVertLine:
        return {x, y, std::min(w, charWidth), lineHeight};
    case TEditCaret::csHorzLine: {
        const int h = std::min(w, lineHeight);
        return {x, y + lineHeight - h, charWidth, h};
    }
    case TEditCaret::csHalfBlock:
        // The lower half gets the odd pixel: a line height of 15 gives an offset of 7 and a height
        // of 8.
        return {x, y + lineHeight / 2, charWidth, lineHeight - lineHeight / 2};
    case TEditCaret::csBlock:
        break;
    }
    return {x, y, charWidth, lineHeight};
}
