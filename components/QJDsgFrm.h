// TQJCaptionBar: the caption of a tool window, drawn by the program instead of the window
// system: a band in the active or inactive colour (optionally tiled with a picture) carrying a
// row of items (title glyph, push buttons, system, on-top and roll-up buttons; QJCapItm.h,
// QJCapBtn.h). The bar is a member of its form's hook chain (QJSubCls.h), follows the form's
// activation and state, and routes presses on its items, telling a click from a double click with
// a 100 ms timer.
//
// The bar owns its items and a child widget of the form (TQJCaptionBarView) that shows the band
// and passes the mouse to the bar. Layout, hit testing, the minimum size and the mouse logic work
// on window coordinates and screen points, so they are tested without a window manager. The form
// tells the bar its border and what to do for the window system's own handling (dragging,
// maximizing, sizing) through TQJCaptionForm; a form without it has no border and no such
// handling. At most one bar per form. User-interface thread only.
#pragma once

#include "components/QJSubCls.h"

#include <QColor>
#include <QFlags>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <vector>

class QMenu;
class TQJCaptionBar;
class TQJCaptionBarComponent;
class TQJCaptionBarGlyph;
class TQJCaptionBarView;

// Where a point of the window lies, as the window system's hit test names it.
enum THitTest {
    HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13,
    HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18
};

// The system commands an item or the system menu gives the form.
enum TSysCommand { SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE, SC_MOVE, SC_SIZE };

enum class TFormBorderStyle { None, Single, Sizeable, Dialog };

// A failure of a component's use ("You only need a single Caption Bar component").
class EComponentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What the bar needs from its form beyond being a widget. Implemented by ToolWindowFrame.
class TQJCaptionForm
{
public:
    virtual ~TQJCaptionForm() = default;
    virtual TFormBorderStyle BorderStyle() const = 0;
    // Width of the drawn border on each side (left, right, top and bottom alike).
    virtual int FrameWidth() const = 0;
    // The form's content below the bar: hidden while rolled up.
    virtual QWidget *ClientArea() const = 0;
    // The window that on-top keeps this one above (the program's main window), or null.
    virtual QWidget *MainForm() const = 0;
    // The bar changed its height or the frame must be laid out again.
    virtual void FrameChanged() = 0;
    // The window system's handling of a press on the bar (moving the form) and of a double
    // click on it (maximizing or restoring).
    virtual void StartMove(QPoint globalPos) = 0;
    // While the window system does not move the form itself: the pointer moved or was released.
    virtual void DragTo(QPoint globalPos) = 0;
    virtual void EndDrag() = 0;
    virtual void CaptionDoubleClick() = 0;
    // A system command for the form; the bar has already reacted where it must.
    virtual void SysCommand(TSysCommand command) = 0;
};

enum TQJCaptionBarOption {
    cboButtonsSameHeight = 0x01,
    cboButtonsSameWidth = 0x02,
    cboButtonsAutosize = 0x04,
    cboCaptionBarAutosize = 0x08,
    cboDesignTimeActive = 0x10,
    cboDesignTimeEnhancements = 0x20,
    cboDesignTimeTips = 0x40,
};
Q_DECLARE_FLAGS(TQJCaptionBarOptions, TQJCaptionBarOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TQJCaptionBarOptions)

// Holds the bar's update lock for a scope: painting and frame updates wait until it ends.
class TQJBarLock
{
public:
    explicit TQJBarLock(TQJCaptionBar &bar);
    ~TQJBarLock();
    TQJBarLock(const TQJBarLock &) = delete;
    TQJBarLock &operator=(const TQJBarLock &) = delete;

private:
    TQJCaptionBar &FBar;
};

class TQJCaptionBar : public TQJFormSubclass
{
    Q_OBJECT
public:
    static constexpr int ClickDelay = 100; // ms between a release and its click when double clicks count
    static constexpr int CornerZone = 13;   // bottom corners that size both ways
    static constexpr int MinItemsWidth = 60;

    // Throws EComponentError when the form has a bar already.
    explicit TQJCaptionBar(QWidget *form);
    ~TQJCaptionBar() override;

    // ---- properties ----
    QColor ActiveColor() const { return FActiveColor; }
    void setActiveColor(const QColor &v);
    QColor InactiveColor() const { return FInactiveColor; }
    void setInactiveColor(const QColor &v);
    int Height() const { return FHeight; }
    void setHeight(int v);
    TQJCaptionBarOptions Options() const { return FOptions; }
    void setOptions(TQJCaptionBarOptions v);
    QImage Picture() const { return FPicture; }
    void setPicture(const QImage &v);
    bool Transparent() const { return FTransparent; }
    void setTransparent(bool v);
    QColor TransparentColor() const { return FTransparentColor; }
    void setTransparentColor(const QColor &v);
    int VertMargin() const { return FVertMargin; }
    void setVertMargin(int v);
    TQJCaptionBarGlyph *Title() const { return FTitle; }
    void setTitle(TQJCaptionBarGlyph *v) { FTitle = v; }

    // Drawn as active (follows the form's activation).
    bool IsActive() const { return FActiveFlag; }
    TQJCaptionForm *Host() const { return FHost; }
    TFormBorderStyle BorderStyle() const;
    TQJCaptionBarView *View() const { return FView; }

    // ---- items ----
    // Makes an item of class T (constructed with the bar and args), adds it at the end of the
    // list and gives it its defaults and size. The bar owns it.
    template <class T, class... Args> T *AddItem(Args &&...args)
    {
        auto item = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T *raw = item.get();
        insertItem(std::move(item));
        return raw;
    }
    // Destroys an item (after its own leave-taking: an on-top button lets go, a roll-up button
    // rolls down).
    void RemoveItem(TQJCaptionBarComponent *item);
    int ItemCount() const { return int(FItems.size()); }
    TQJCaptionBarComponent *Item(int index) const;
    int IndexOf(const TQJCaptionBarComponent *item) const;
    // Moves an item to a position of the list (positions past the last are ignored).
    void MoveItem(TQJCaptionBarComponent *item, int index);
    // The first item other than `except` for which pred holds.
    template <class T> T *FindItem(const TQJCaptionBarComponent *except = nullptr) const
    {
        for (const auto &i : FItems)
            if (i.get() != except)
                if (auto *t = dynamic_cast<T *>(i.get()))
                    return t;
        return nullptr;
    }

    // ---- geometry (window coordinates) ----
    int LeftFrame() const { return FLeftFrame; }
    int RightFrame() const { return FLeftFrame; }
    int TopFrame() const { return FTopFrame; }
    // (left frame, top frame, window width - both frames, Height).
    QRect CaptionRect() const;
    // Places the visible items: right-aligned ones from the right edge inwards, left-aligned
    // ones from the left; centred items get their vertical gap. Invisible items take no room.
    void LayoutItems();
    // An item's rectangle in window coordinates (after LayoutItems).
    QRect ItemRect(const TQJCaptionBarComponent *item) const;
    // The visible item under a window point, or null.
    TQJCaptionBarComponent *ItemAt(QPoint windowPos) const;
    // The bar's answer for a window point: HTCAPTION on the bar (items included), the bottom
    // edge and its 13-pixel corners for a sizeable form; HTNOWHERE where the form decides.
    THitTest HitTest(QPoint windowPos) const;
    // The smallest size the form may take: the frames, the visible items with their gaps (at
    // least 60) plus 2 across; both frames and the bar down.
    QSize MinTrackSize() const;
    // Height from the items when cboCaptionBarAutosize applies.
    void AutoSizeBar();

    // ---- updates ----
    int LockCount() const { return FLockCount; }
    // Lays the frame out again (frame widths, the view, the form's minimum size) and repaints;
    // nothing while locked.
    void UpdateFrame();
    // Repaints the bar (the view), or one item.
    void Repaint();
    void RepaintItem(TQJCaptionBarComponent *item);
    // The band as painted now, the size of the caption rectangle.
    QImage Render();
    // The band colour now.
    QColor BandColor() const { return FActiveFlag ? FActiveColor : FInactiveColor; }

    // ---- mouse (screen points) ----
    // A left press on the bar; false when the form's own handling (dragging) follows.
    bool MouseDown(QPoint globalPos);
    // A move, with the button held since a press on an item or not.
    void MouseMove(QPoint globalPos);
    // A left release; false when the form's own handling follows.
    bool MouseUp(QPoint globalPos);
    // A left double click; false when the form's own handling (maximize) follows.
    bool DoubleClick(QPoint globalPos);
    // The click timer's handler: the captured item gets its click or double click.
    void ClickDispatch();
    // Cancels a press (the form lost the mouse).
    void CancelMode();
    bool ClickPending() const { return FClickTimer.isActive(); }
    TQJCaptionBarComponent *CapturedItem() const { return FCaptured; }

    // ---- keys and commands ----
    // Alt+Space: a visible system-menu button opens its menu. True when one did.
    bool SystemMenuKey();
    // Sends a system command to the form; maximize and restore reload the maximize buttons'
    // pictures.
    void SendSysCommand(TSysCommand command);
    // Each maximize button shows the maximize or restore picture by the form's state.
    void ReloadMaximizeGlyphs();

    // Whether the pointer of the current press is over its item (one value for the program).
    static bool PressedInside;

protected:
    bool WndProc(QEvent *event) override;
    void CheckRecreated() override;

private:
    friend class TQJBarLock;
    friend class TQJCaptionBarComponent;
    void insertItem(std::unique_ptr<TQJCaptionBarComponent> item);
    void measureFrame();
    void remeasureAll();
    void setActiveFlag(bool active);

    TQJCaptionForm *FHost = nullptr;
    QPointer<TQJCaptionBarView> FView;
    QColor FActiveColor;
    QColor FInactiveColor;
    int FHeight = 18;
    TQJCaptionBarOptions FOptions = cboButtonsSameHeight | cboButtonsAutosize | cboCaptionBarAutosize |
                                    cboDesignTimeEnhancements | cboDesignTimeTips;
    QImage FPicture;
    bool FTransparent = true;
    QColor FTransparentColor;
    int FVertMargin = 2;
    TQJCaptionBarGlyph *FTitle = nullptr;

    bool FActiveFlag = true;
    TQJCaptionBarComponent *FCaptured = nullptr;
    int FCapturedState = 0;
    int FLockCount = 0;
    QTimer FClickTimer;
    int FLeftFrame = 0;
    int FTopFrame = 0;
    bool FDestroying = false;
    bool FDblClickPending = false;
    bool FConstructingItem = false;
    bool FRemeasuringAll = false;
    std::vector<std::unique_ptr<TQJCaptionBarComponent>> FItems;
};

// The widget that shows the bar on its form and hands the mouse to it.
class TQJCaptionBarView : public QWidget
{
    Q_OBJECT
public:
    TQJCaptionBarView(TQJCaptionBar &bar, QWidget *form);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;

private:
    TQJCaptionBar &FBar;
    bool FFormDrag = false; // the press went to the form's own handling
};
