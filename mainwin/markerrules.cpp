/*
 * Reads and changes the ten numbered markers (0 to 9) of an editor pane for the marker dialog: the
 * text of its list, the item it preselects, and what OK does in each mode. The functions that read
 * or change several markers take the pane's text lock for the whole pass, so every marker in one
 * call is seen in the same text.
 */
#include "mainwin/markerrules.h"

#include "engine/ansi.h"
#include "engine/editor.h"

namespace {
// At most this many characters of a marker's expanded line go into the list; the buffer below is
// one character larger.
constexpr int MarkerLineChars = 256;
}

QStringList MarkerItems(const TCustomEditor &pane)
{
    const auto guard = pane.LockText();
    QStringList items;
    for (int n = 0; n <= 9; ++n) {
        int column = 0;
        const int line = pane.GetBookmark(n, column);
        QString text = QStringLiteral("<none set>");
        if (line > 0) {
            char buffer[MarkerLineChars + 1];
            const int length = pane.GetLineExpanded(line, buffer, MarkerLineChars);
            text = AnsiToQString(buffer, length);
        }
        items << QString::number(n) + QStringLiteral("  ") + text;
    }
    return items;
}

int HighestMarkerOnLine(const TCustomEditor &pane, int line)
{
    const auto guard = pane.LockText();
    for (int n = 9; n >= 0; --n) {
        int column = 0;
        if (pane.GetBookmark(n, column) == line)
            return n;
    }
    return -1;
}

int PreselectedMarker(const TCustomEditor &pane, TMarkerMode mode, int caretLine)
{
    // Set and GoTo modes always open on item 0, whatever lies on the caret's line.
    if (mode != TMarkerMode::Clear)
        return 0;
    const int n = HighestMarkerOnLine(pane, caretLine);
    return n < 0 ? 0 : n;
}

void ApplyMarker(TCustomEditor &pane, TMarkerMode mode, int k)
{
    // Numbers outside 0 to 9 change nothing.
    if (k < 0 || k > 9)
        return;
    const auto guard = pane.LockText();
    switch (mode) {
    case TMarkerMode::Set: {
        // Marker k leaves its old line before it is set at the caret, and the loop below clears
        // any other marker on the caret's line, so that line ends with k alone.
        if (pane.BookmarkIsSet(k))
            pane.ClearBookmark(k);
        const int line = pane.CaretLine();
        for (int n = 0; n <= 9; ++n) {
            int column = 0;
            if (n != k && pane.GetBookmark(n, column) == line)
                pane.ClearBookmark(n);
        }
        pane.SetBookmark(k);
        break;
    }
    case TMarkerMode::Clear:
        pane.ClearBookmark(k);
        break;
    case TMarkerMode::GoTo:
        pane.GotoBookmark(k);
        break;
    case TMarkerMode::None:
        break;
    }
}

bool AnyMarkerSet(const TCustomEditor &pane)
{
    for (int n = 0; n <= 9; ++n)
        if (pane.BookmarkIsSet(n))
            return true;
    return false;
}
