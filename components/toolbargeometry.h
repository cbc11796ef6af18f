// Toolbar geometry: where a toolbar's controls stand and how large the toolbar is docked and
// floating, and how docked toolbars share a dock area in rows. Pure functions and one value
// class over plain rectangles: no widget, so every rule is tested by tables. TDToolBar and
// TMDocklist (DToolBar.h) only apply the results. Any thread; no shared state.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// The spacing a toolbar lays its controls out with.
struct TToolbarMetrics
{
    int LRSpace = 6;           // gap before each control and at the row ends
    int TBSpace = 4;           // gap above and below each row
    int ControlHeight = 25;    // height of one row (a column's width when docked at a side)
    int ControlPlaceMent = -1; // extra distance after each control (negative overlaps)
    // The old look, or the custom style with a single border: both docked rectangles grow by 2.
    bool GrowDocked = false;
    bool UseControlWidth = false;
    // Floating only: the frame around the window and the caption strip above the controls.
    int FrameWidth = 4;
    int CaptionHeight = 0;
};

namespace ToolbarGeometry {

// Indices of the controls (their rectangles as placed) in reading order: a control goes before
// the first listed one whose bottom (+ controlPlaceMent) lies below its top, then after every
// control of that row that starts left of it.
QList<int> ReadingOrder(const QList<QRect> &controls, int controlPlaceMent);

// The widest control + ControlPlaceMent (0 without controls).
int MaxControlWidth(const QList<QSize> &controls, int controlPlaceMent);

// Flow layout over width (the toolbar's whole width): top-left of each control, in order.
// Floating places the controls inside the frame and below the caption.
QList<QPoint> Arrange(const QList<QSize> &controls, int width, const TToolbarMetrics &m, bool floating);

// One (width, height) of the client area per distinct layout, from one long row (k = 0) to one
// column; without controls the one layout ControlHeight by ControlHeight.
QList<QSize> FloatSizes(const QList<QSize> &controls, const TToolbarMetrics &m);

// Docked at the top or bottom / at a side. lastFloat: the last floating layout (UseControlWidth).
QSize HorzSize(const QList<QSize> &controls, const TToolbarMetrics &m);
QSize VertSize(const QList<QSize> &controls, const TToolbarMetrics &m, const QSize *lastFloat = nullptr);

// The floating window's outer size for a layout: the frame on all sides and the caption.
QSize FloatOuterSize(QSize layout, const TToolbarMetrics &m);

// The floating layout in use: floatIndex -1 with layouts picks the middle one (count / 2);
// otherwise it is clamped to the last layout. Returns floatIndex when there are no layouts.
int ChooseFloatIndex(int floatIndex, int layoutCount);

// A first floating rectangle of size outer centred on the screen, moved so that its left and
// top are not negative.
QRect CentredFloatRect(QSize outer, const QRect &screen);

// A saved floating rectangle that meets none of the screens is moved onto the first one.
QRect OntoScreen(QRect r, const QList<QRect> &screens);

} // namespace ToolbarGeometry

// The rows of one dock area. Along: the direction of the rows (x in the top and bottom areas,
// y in the side areas); across: the other one. Each entry is one docked, visible toolbar; rows
// are numbered from 1 and renumbered at every Arrange. Every toolbar of a row stands at the
// row's position across; along a row toolbars keep their start but are pushed along (they
// overlap by the border) and pulled back to end inside the area.
class TDockRows
{
public:
    struct Entry
    {
        const void *Bar = nullptr; // the toolbar (only compared)
        int Row = 1;
        int Place = 0;      // order in the row
        int Start = 0;      // along
        int Length = 0;     // along
        int Thickness = 0;  // across
        int Across = 0;     // position across, set by Arrange
    };

    // base: the first row's position before the border; border: the toolbars' border.
    TDockRows(int base = 2, int border = 2) : FBase(base), FBorder(border) {}
    void SetBase(int base) { FBase = base; }
    void SetBorder(int border) { FBorder = border; }
    int Border() const { return FBorder; }

    const std::vector<Entry> &Entries() const { return FEntries; }
    const Entry *Find(const void *bar) const;
    bool Contains(const void *bar) const { return Find(bar) != nullptr; }
    int RowCount() const;
    // Positions across of rows 1..RowCount (index 0 is row 1).
    QList<int> RowPositions() const;
    // The first row's position: base less the border.
    int FirstRowPosition() const { return FBase - FBorder; }

    // Joins the row at position across, else opens a new row there (rows farther out move
    // outward by one row). Then arranges.
    void Enter(const void *bar, int across, int start, int length, int thickness, int areaLength);
    // Joins row `row` (newRow false) or opens a new row at that number, moving that row and all
    // later ones outward (newRow true). Then arranges.
    void EnterRow(const void *bar, int row, bool newRow, int start, int length, int thickness, int areaLength);
    // Leaves the area; rows behind an emptied row move back.
    void Leave(const void *bar, int areaLength);
    // Changes a toolbar's size or start and arranges.
    void Update(const void *bar, int start, int length, int thickness, int areaLength);
    // Renumbers rows, places them across and resolves overlaps along.
    void Arrange(int areaLength);
    // The farthest edge across (0 without entries).
    int FarEdge() const;

private:
    int FBase;
    int FBorder;
    std::vector<Entry> FEntries;
};
