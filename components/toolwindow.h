// The base of every tool window (window manager, results, file tracker, private clipboard, mail
// folders): what they share, so each window only adds its list, its buttons and its commands.
//
// - Placement by settings prefix: LastX/LastY and LastCX/LastCY (right and bottom EDGES), Visible,
//   RolledUp, OnTop, the column widths (9999: not set, shows as 100) and the toolbar size mode,
//   read when the window is shown and kept when it closes and before it rolls up (once it has
//   been shown). A stored rectangle of no size or off every screen is brought back onto the
//   available screen; the defaults (0, 0, 360, 276: never placed) open it near the main window,
//   clear of the other tool windows.
// - The toolbar (a dockable toolbar in the window's own four dock areas around its list; it
//   docks on any side but does not float except by double click) of buttons whose hint is
//   their command key, sized by mode "S" (24 by 22) or "M" (38 by 38) with glyphs by key; the status panels and the hint line in panel 0; F1; the
//   speed-search panel; the list-row delegate.
// - Roll-up, on-top and the toolbar size toggle are operations here; the caption bar's "RollupBtn",
//   "OnTopBtn" and "TBSizeBtn" run them. On top means above the main window (its transient
//   child), never above every program.
//
// The window is a tool-window frame (toolwindowframe.h) with the standard caption items, its
// parts in the frame's content area; the main window is the window it stays above when on top,
// and whoever makes it frees it. Closing it only hides it. It knows nothing of the main window
// beyond that. User-interface thread only.
#pragma once

#include "components/DToolBar.h"
#include "components/toolwindowframe.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QToolButton;
class QVBoxLayout;
class TCoolListView;
class TListRowDelegate;
class TResourceLib;
class TSpeedSearch;

// The settings one tool window keeps, by its prefix ("WM", "FT", "PC", "PF"). Not owned.
struct TToolWindowState
{
    int *Cols = nullptr;
    int ColCount = 0;
    int *LastX = nullptr, *LastY = nullptr;
    int *LastCX = nullptr, *LastCY = nullptr; // right and bottom edges, not sizes
    bool *Visible = nullptr, *RolledUp = nullptr, *OnTop = nullptr;
    QString *TBMode = nullptr; // "S" or "M"
};

// The rectangle a tool window takes from its stored one: a size of zero or less becomes
// defaultSize; a rectangle that meets none of the screens' available areas moves (and shrinks
// when needed) into the first of them. An empty screen list leaves it where it is.
QRect PlaceOnScreen(QRect stored, const QList<QRect> &screens, const QSize &defaultSize);
// A stored column width as shown: 9999 (not set) gives 100.
int ColumnWidthFromSetting(int value);

// The widths of a status bar's panels on a bar this wide: each the width it was given, or what
// its text needs when that is more (needs: by panel, 0 for an empty one), the last one reaching to
// the bar's end. When they do not fit, the room beyond the texts goes first (the other panels'
// before the first one's); only the first panel's text (a hint or the selected row) is ever cut.
QList<int> PanelWidths(const QList<int> &given, const QList<int> &needs, int barWidth);

// A tool window's status bar: panels side by side at the widths they are given, widened to show
// their texts whole (PanelWidths), the last one reaching to the bar's end. Widths never widen the
// window.
class TStatusPanels : public QWidget
{
    Q_OBJECT
public:
    explicit TStatusPanels(QWidget *parent);
    QLabel *AddPanel(int width);
    void SetPanelWidth(int panel, int width);
    int PanelWidth(int panel) const { return FWidths.value(panel); }
    int Count() const { return int(FPanels.size()); }
    QLabel *Panel(int panel) const { return FPanels.value(panel); }
    // The width the panel's text needs to show whole, with its frame; 0 when it is empty.
    int PanelNeed(int panel) const;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    QList<QLabel *> FPanels;
    QList<int> FWidths;
};

// F1 in a tool window: the help at a context number (unset: F1 does nothing).
extern std::function<void(int context, QWidget *owner)> ToolWindowHelp;

// After a list was sorted: the panel shows texts[column][0] when the order is ascending, [1] when
// descending; nothing for a column past the table, or without a panel.
void ShowSortText(QLabel *panel, const TCoolListView &list, const char *const (*texts)[2], int count);

// One button of a tool window's toolbar: its object name, its hint ("tool tip|status text", also
// its command key), its glyph key, what a click runs and when it is enabled (unset: always).
// Field, when set, receives the button.
struct TToolButtonSpec
{
    QToolButton **Field = nullptr;
    const char *Name = "";
    const char *Hint = "";
    const char *Glyph = "";
    std::function<void()> Click;
    std::function<bool()> Enabled;
};

// A key the window's list answers (Return stands for Enter too): Run, when NeedsRow only while a
// row is selected. The key is taken either way.
struct TListKey
{
    int Key = 0;
    std::function<void()> Run;
    bool NeedsRow = true;
};

class TToolWindow : public TToolWindowFrame
{
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 360, DefaultHeight = 276;

    // name: the form's object name ("WinMgr"); mainWindow: the window it stays above when on top.
    TToolWindow(const QString &name, const QString &title, const TToolWindowState &state, QWidget *mainWindow);
    ~TToolWindow() override;

    TToolWindowState State;
    int HelpContext = 0;

    // --- parts ---
    // Named by each window ("WMTBSmall", ...); placed in its dock areas when first shown.
    TDToolBar *ToolBar = nullptr;
    TStatusPanels *StatusBar = nullptr;
    QList<QLabel *> Panels;
    TCoolListView *List = nullptr;
    // A window never placed opens wide enough to show its list's columns whole (a window whose
    // columns hold long texts, such as paths).
    bool OpenWideForColumns = false;
    TListRowDelegate *RowDelegate = nullptr;
    TSpeedSearch *SpeedSearch = nullptr;

    // The window's list, between the toolbar and the status bar, painted by the row delegate
    // (rightAligned: its number column) and with its speed search: typed letters open the speed
    // search, the keys of ListKeys run their handlers, a change runs ListChange, a sort shows
    // its text (SetSortTexts).
    void SetList(TCoolListView *list, int rightAligned);
    QList<TListKey> ListKeys;
    // A toolbar button; hint is "tool tip|status text" and the button's command key.
    QToolButton *AddButton(const QString &name, const QString &hint, std::function<void()> click);
    // The toolbar's buttons from the window's table, in its order.
    void AddButtons(const QList<TToolButtonSpec> &buttons);
    // A button's hint, tool tip and status text anew.
    static void SetButtonHint(QToolButton *button, const QString &hint);
    // Status panels of these widths.
    void AddPanels(const QList<int> &widths);
    // After a sort, this panel shows texts[column][0] (ascending) or [1] (descending).
    void SetSortTexts(int panel, const char *const (*texts)[2], int count);

    // --- the list ---
    // Each button enabled by its rule.
    virtual void UpdateTB();
    // The list's selection changed: panel 0 shows the selected row, the list re-sorts, the
    // buttons follow.
    virtual void ListChange();
    // The current sort's text in its panel.
    void ShowSortText();
    // The caption of the selected row; empty when none is.
    QString SelectedCaption() const;
    // The selected rows, top to bottom.
    QList<int> SelectedRows() const;
    // The first row is selected when the list has rows and no row is selected or current.
    void SelectFirstRow();

    // --- toolbar size ---
    // 'S' for mode "S", 'M' for anything else.
    QChar Mode() const;
    // Sizes the toolbar and its buttons to the mode and gives each its glyph.
    void TBResize();
    // The glyph of a button by its hint, when the window's table knows the hint (and the bundle
    // the picture); a button whose hint is not in the table keeps its glyph.
    void AssignGlyph(QToolButton *button, const TResourceLib *lib = nullptr);
    // The toolbar size button: "S" becomes "M", anything else "S"; then TBResize.
    void TBSizeBtnClick();
    // Puts the toolbar into the window's dock areas (once; its saved position is read then).
    void PlaceToolBar();
    // The glyph key of a button hint; empty when the hint is not in the window's table.
    virtual QString GlyphKey(const QString &hint) const;

    // --- roll-up and on-top (the frame's, through its buttons) ---
    // Rolling up keeps the height (after RollupBtnBeforeRollUp) and leaves only the caption;
    // rolling down gives the height back.
    using TToolWindowFrame::RolledUp;
    using TToolWindowFrame::SetRolledUp;
    using TToolWindowFrame::OnTop;
    using TToolWindowFrame::SetOnTop;

    // --- placement ---
    // Position and size from LastX..LastCY (each stored number first clamped), brought onto the
    // screen; never placed (the defaults): near the main window, clear of the other tool windows
    // (and, with OpenWideForColumns, at least as wide as its list's columns need).
    void PlaceFromSettings();
    // The window's width at which its list shows every column whole (0 without a list).
    int ColumnsWidth() const;
    // The window's rectangle into LastX..LastCY, once it has been shown (before, the stored one
    // stays as it is).
    void KeepRectangle();
    // Column widths from the settings.
    void ApplyColumnWidths();
    // Runs setWidths, which widens several of the list's columns; a window that follows its
    // columns (OpenWideForColumns) grows once for all of them, at the end, rather than once per
    // column: each growth lays the whole window out and paints it again.
    void WidenColumnsTogether(const std::function<void()> &setWidths);
    // The close-time state: the rectangle (unless minimized or rolled up), RolledUp, OnTop,
    // column widths and, when withVisible, whether the window is visible now.
    void KeepWindowState(bool withVisible);
    // The main window is minimized.
    bool ApplicationMinimized() const;

    void Help();
    // Back to the front after a command that other windows took the focus from, while shown.
    void BringForward();

    // --- form events (the window's own handlers override these) ---
    virtual void FormShow();
    virtual void FormActivate() {}
    virtual bool FormCloseQuery();
    virtual void FormClose();
    virtual void FormResize() {}
    virtual void RollupBtnBeforeRollUp();
    // The hint line: panel 0 shows the hint, or the selected row when there is none.
    virtual void showhints(const QString &hint);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void sizeButton(QToolButton *button, const TResourceLib *lib);
    QToolButton *addButton(const QString &name, const QString &hint, const TToolButtonSpec &spec);
    bool listKeyDown(QKeyEvent *event);

    QWidget *FBody = nullptr;
    QVBoxLayout *FBodyLayout = nullptr;
    TDockSite *FDockSite = nullptr;
    QWidget *FListHolder = nullptr;
    QVBoxLayout *FListLayout = nullptr;
    QList<QToolButton *> FButtons;
    QList<TToolButtonSpec> FSpecs; // by button, as FButtons
    int FSortPanel = -1;
    const char *const (*FSortTexts)[2] = nullptr;
    int FSortTextCount = 0;
    bool FShown = false; // shown at least once: its rectangle is then the user's
    // Never placed, opened at a width of its own (OpenWideForColumns): the width it was last given
    // while it follows its columns as rows come in; 0 once it no longer does (it was stored, or
    // made narrower since).
    int FFitWidth = 0;
    bool FColumnsChanging = false; // inside WidenColumnsTogether
    void followColumns();
};
