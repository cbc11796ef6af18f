// Where windows open: pure rules over screen and workspace rectangles, so that every window the
// program places shows its caption, its edges and its buttons where the user can reach them.
//
// Rectangles are in one coordinate system (screen pixels for top-level windows, the workspace's
// own for document windows). No widget is touched here; callers apply the result.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

// Numbers read back from a store (window edges, toolbar positions, column widths) may hold anything
// a hand-edited or damaged store gives. Each is brought within +-StoredLimit before any arithmetic,
// so that sums and differences of a few of them always fit in an int; a toolbar that far off is
// then brought onto the screen like any other stored off it (a window's edges that far off are no
// stored place at all: UsableStoredEdges).
constexpr int StoredLimit = 1 << 20;
int StoredNumber(int value);
// The same for a measure kept as a double (print margins, as pixels): not a number gives 0.
double StoredNumber(double value);
// The stored edges of a window the program can place it by: none when an edge lies past
// +-StoredLimit (no screen reaches that far: the store was damaged), when the right or bottom edge
// is not past its opposite one, or when the size is below `least`, the window's smallest usable
// size (a window that small shows no usable menu or list). A window with none takes its default
// placement, as at its first start.
std::optional<QRect> UsableStoredEdges(int left, int top, int right, int bottom, QSize least);
// A stored list column width as shown: 9999 (not set) and values below zero give 100; widths
// past MaxColumnWidth are cut to it.
constexpr int MaxColumnWidth = 4096;
int StoredColumnWidth(int value);

// r moved, and shrunk where it is larger, so that it lies wholly inside area. An empty area
// leaves r as it is.
QRect FitInside(QRect r, const QRect &area);

// The area of areas that r overlaps most; the first one when it meets none; an empty rectangle
// for an empty list.
QRect AreaOf(const QRect &r, const QList<QRect> &areas);

// A top-level window's frame rectangle. Nothing stored (or a stored size of zero or less): a
// frame of defaultSize centred in the first area. Otherwise the stored frame fitted inside the
// area it overlaps most, so that its caption is never above the screen's top or off its side.
QRect PlaceFrame(const QRect *stored, const QList<QRect> &areas, QSize defaultSize);

// A window of size that has never been placed: centred on its owner's rectangle (clear of the
// owner's menu bar when it is larger than the window), fitted inside the area the owner is on.
QRect CentredOn(QSize size, const QRect &owner, const QList<QRect> &areas);

// A window of size that has never been placed, with other windows already open at taken: near
// its owner and over none of them. The first of these that lies inside the owner's area clear of
// every taken rectangle: centred on the owner, then a window's width (and 8 pixels) to the right,
// to the left, a height below, above, then the four diagonal neighbours. When every one of them
// meets a taken rectangle, the one that covers the least of them (the first of equals).
QRect NearOwner(QSize size, const QRect &owner, const QList<QRect> &taken, const QList<QRect> &areas);

// The toolbar builder's frame: centred across the owner's frame, and down from its top by half the
// difference of the two heights plus the fixed toolbar's band (controlHeight with lrSpace above and
// below) and 5 pixels, so that the owner's first toolbar row shows above it. Halves go to the even
// neighbour. The result is fitted inside the area the owner is on.
QRect BuilderFrame(QSize frame, const QRect &owner, int controlHeight, int lrSpace, const QList<QRect> &areas);

// The window system's decoration around a client rectangle (none before a window is framed).
inline QMargins MarginsOf(const QRect &frame, const QRect &client)
{
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// The client rectangle for a frame rectangle and the window system's frame margins.
inline QRect ClientOfFrame(const QRect &frame, const QMargins &margins)
{
    return frame.marginsRemoved(margins);
}
