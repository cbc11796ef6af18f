/*
 * Implements the caption bar: it keeps an owned list of items, lays them out along the caption
 * rectangle, renders the band into an image that its child view paints, and turns the view's mouse
 * events into item presses, clicks and double clicks. Changes end in UpdateFrame, which takes the
 * frame width from the host, lays out the items, places the view and sets the form's minimum size
 * before it repaints. A TQJBarLock held over a batch (inserting an item, re-measuring, a system
 * command) blocks UpdateFrame and Repaint until the caller runs one update at the end. A press
 * captures an item; moves track whether the pointer is still over it; the release sets the item's
 * state and either clicks at once or starts the single-shot timer so that a double click can take
 * the click's place.
 */
#include "components/QJDsgFrm.h"

#include "components/QJCapBtn.h"
#include "components/QJCapItm.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolTip>

#include <algorithm>
#include <cmath>

// One flag for the whole program, shared by every bar, since only one press can be in progress at
// a time.
bool TQJCaptionBar::PressedInside = false;

// Locks nest: UpdateFrame and Repaint do nothing while the count is above zero.
TQJBarLock::TQJBarLock(TQJCaptionBar &bar) : FBar(bar) { ++FBar.FLockCount; }
TQJBarLock::~TQJBarLock() { --FBar.FLockCount; }

TQJCaptionBar::TQJCaptionBar(QWidget *form)
    : TQJFormSubclass(form)
{
    // Scans the form's children for another caption bar, skipping itself; throwing here means a
    // second bar is never built.
    for (QObject *sibling : form->children())
        if (sibling != this && qobject_cast<TQJCaptionBar *>(sibling))
            throw EComponentError("You only need a single Caption Bar component");
    setObjectName(QStringLiteral("QJCaptionBar1"));
    // Null when the form does not implement TQJCaptionForm; then BorderStyle is None, the frame
    // width is 0 and UpdateFrame keeps the view hidden.
    FHost = dynamic_cast<TQJCaptionForm *>(form);
    const QPalette pal = QApplication::palette();
    FActiveColor = pal.color(QPalette::Active, QPalette::Highlight);
    FInactiveColor = pal.color(QPalette::Inactive, QPalette::Dark);
    FTransparentColor = FActiveColor;
    FClickTimer.setSingleShot(true);
    FClickTimer.setInterval(ClickDelay);
    connect(&FClickTimer, &QTimer::timeout, this, &TQJCaptionBar::ClickDispatch);
    FView = new TQJCaptionBarView(*this, form);
    SetActive(true);
    UpdateFrame();
}

TQJCaptionBar::~TQJCaptionBar()
{
    // Set first, so that UpdateFrame, Repaint and setPicture do nothing while the items and the
    // view go away.
    FDestroying = true;
    FClickTimer.stop();
    FCaptured = nullptr;
    // Items are destroyed from the last added to the first.
    while (!FItems.empty())
        FItems.pop_back();
    // The QPointer is null if the form has already deleted its child view, and deleting null does
    // nothing.
    delete FView.data();
}

// ---- properties -----------------------------------------------------------------------------

void TQJCaptionBar::setActiveColor(const QColor &v)
{
    if (v != FActiveColor) {
        FActiveColor = v;
        UpdateFrame();
    }
}

void TQJCaptionBar::setInactiveColor(const QColor &v)
{
    if (v != FInactiveColor) {
        FInactiveColor = v;
        UpdateFrame();
    }
}

void TQJCaptionBar::setHeight(int v)
{
    if (v != FHeight) {
        // A negative height is stored as 0.
        FHeight = std::max(0, v);
        UpdateFrame();
    }
}

void TQJCaptionBar::setOptions(TQJCaptionBarOptions v)
{
    if (v == FOptions)
        return;
    FOptions = v;
    // Button sizes depend on the options, so every item is re-measured before the bar's height is
    // taken from them.
    remeasureAll();
    AutoSizeBar();
    UpdateFrame();
}

void TQJCaptionBar::setPicture(const QImage &v)
{
    FPicture = v;
    // A new picture changes no geometry, so a repaint is enough.
    if (!FDestroying)
        Repaint();
}

void TQJCaptionBar::setTransparent(bool v)
{
    if (v != FTransparent) {
        FTransparent = v;
        UpdateFrame();
    }
}

void TQJCaptionBar::setTransparentColor(const QColor &v)
{
    if (v != FTransparentColor) {
        FTransparentColor = v;
        UpdateFrame();
    }
}

void TQJCaptionBar::setVertMargin(int v)
{
    if (v != FVertMargin) {
        FVertMargin = v;
        AutoSizeBar();
        UpdateFrame();
    }
}

TFormBorderStyle TQJCaptionBar::BorderStyle() const
{
    return FHost ? FHost->BorderStyle() : TFormBorderStyle::None;
}

// ---- items ------------------------------------------------------------------------------------

void TQJCaptionBar::insertItem(std::unique_ptr<TQJCaptionBarComponent> item)
{
    // The pointer is kept before ownership moves into the list.
    TQJCaptionBarComponent *raw = item.get();
    // Stops AutoSizeBar while the new item re-measures, so the bar's height is taken once, after
    // the lock ends.
    FConstructingItem = true;
    {
        TQJBarLock lock(*this);
        FItems.push_back(std::move(item));
        raw->SetDefaults();
        raw->InitialSize();
        raw->Remeasure();
    }
    FConstructingItem = false;
    AutoSizeBar();
    UpdateFrame();
}

void TQJCaptionBar::RemoveItem(TQJCaptionBarComponent *item)
{
    // An item that is not in this bar is ignored.
    const int index = IndexOf(item);
    if (index < 0)
        return;
    item->BeforeRemove();
    // Dropping the capture and stopping the timer keeps a pending click from reaching the item
    // being destroyed.
    if (FCaptured == item) {
        FCaptured = nullptr;
        FClickTimer.stop();
        SetCapture(false);
    }
    // The item leaves the list before its destructor runs, so IndexOf returns -1 during that
    // destruction.
    std::unique_ptr<TQJCaptionBarComponent> gone = std::move(FItems[index]);
    FItems.erase(FItems.begin() + index);
    gone.reset();
    if (!FDestroying) {
        remeasureAll();
        UpdateFrame();
    }
}

TQJCaptionBarComponent *TQJCaptionBar::Item(int index) const
{
    return index >= 0 && index < ItemCount() ? FItems[index].get() : nullptr;
}

int TQJCaptionBar::IndexOf(const TQJCaptionBarComponent *item) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (FItems[i].get() == item)
            return i;
    return -1;
}

void TQJCaptionBar::MoveItem(TQJCaptionBarComponent *item, int index)
{
    const int from = IndexOf(item);
    // The index is the item's final position: with four items, moving the first to 3 erases it and
    // then inserts it at the end, so it ends at index 3.
    if (from < 0 || index < 0 || index >= ItemCount() || index == from)
        return;
    std::unique_ptr<TQJCaptionBarComponent> moving = std::move(FItems[from]);
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + index, std::move(moving));
    UpdateFrame();
}

void TQJCaptionBar::remeasureAll()
{
    // Each item's Remeasure would resize the bar; the flag leaves that to the caller, who does it
    // once.
    FRemeasuringAll = true;
    {
        TQJBarLock lock(*this);
        for (const auto &item : FItems)
            item->Remeasure();
    }
    FRemeasuringAll = false;
}

void TQJCaptionBar::AutoSizeBar()
{
    // Example: a vertical margin of 2 and a tallest item of 14 give a height of 18. Invisible
    // items count too. The height is set directly, and callers follow with UpdateFrame.
    if (!(FOptions & cboCaptionBarAutosize) || FConstructingItem || FRemeasuringAll || FItems.empty())
        return;
    int tallest = 0;
    for (const auto &item : FItems)
        tallest = std::max(tallest, item->Height());
    FHeight = 2 * FVertMargin + tallest;
}

// ---- geometry ---------------------------------------------------------------------------------

void TQJCaptionBar::measureFrame()
{
    // One width is used for every side, which is why RightFrame returns the left value.
    FLeftFrame = FTopFrame = FHost ? FHost->FrameWidth() : 0;
}

QRect TQJCaptionBar::CaptionRect() const
{
    const int width = Form() ? Form()->width() : 0;
    // Example: a form 200 wide with a 3-pixel frame gives (3, 3, 194, height). The width is never
    // negative.
    return QRect(FLeftFrame, FTopFrame, std::max(0, width - 2 * FLeftFrame), FHeight);
}

void TQJCaptionBar::LayoutItems()
{
    const QRect caption = CaptionRect();
    // Two cursors close in from both ends. Right-aligned items are placed in list order, so the
    // first one is rightmost: with right = 197, width 16 and gap 2 it gets X 179, and the next
    // gets 161.
    int left = caption.left();
    int right = caption.left() + caption.width();
    for (const auto &item : FItems) {
        if (!item->Visible())
            continue;
        if (item->Align() == taRightJustify) {
            item->FX = right - item->Width() - item->HorzGap();
            right = item->FX;
        } else {
            item->FX = left + item->HorzGap();
            left = item->FX + item->Width();
        }
        // The half drops its remainder toward zero.
        if (item->Center())
            item->FVertGap = (FHeight - item->Height()) / 2 + 1;
    }
}

// The vertical gap is measured from the top of the caption rectangle, not from the window's top.
QRect TQJCaptionBar::ItemRect(const TQJCaptionBarComponent *item) const
{
    return QRect(item->X(), CaptionRect().top() + item->VertGap(), item->Width(), item->Height());
}

TQJCaptionBarComponent *TQJCaptionBar::ItemAt(QPoint windowPos) const
{
    // Lays out first so that positions match the current size; when items overlap, the first in
    // list order wins.
    const_cast<TQJCaptionBar *>(this)->LayoutItems();
    for (const auto &item : FItems)
        if (item->Visible() && ItemRect(item.get()).contains(windowPos))
            return item.get();
    return nullptr;
}

THitTest TQJCaptionBar::HitTest(QPoint windowPos) const
{
    QWidget *form = Form();
    // A minimized form answers nothing.
    if (!form || form->isMinimized())
        return HTNOWHERE;
    // A bar of height 0 never reports HTCAPTION.
    if (FHeight > 0 && CaptionRect().contains(windowPos))
        return HTCAPTION;
    const TFormBorderStyle style = BorderStyle();
    // The bottom sizing strip is as tall as the frame. Example: a 200x150 form with a 4-pixel
    // frame gives y from 146 to 149; x below 13 is the left corner, x from 187 up is the right
    // corner.
    if (style == TFormBorderStyle::Sizeable && windowPos.y() >= form->height() - FTopFrame &&
        windowPos.y() < form->height() && windowPos.x() >= 0 && windowPos.x() < form->width()) {
        if (windowPos.x() < CornerZone)
            return HTBOTTOMLEFT;
        if (windowPos.x() >= form->width() - CornerZone)
            return HTBOTTOMRIGHT;
        return HTBOTTOM;
    }
    return HTNOWHERE;
}

QSize TQJCaptionBar::MinTrackSize() const
{
    // Example: a 3-pixel frame and visible items taking 40 pixels give a width of 3+3+60+2 = 68
    // and, with height 18, a height of 24.
    int items = 0;
    for (const auto &item : FItems)
        if (item->Visible())
            items += item->Width() + item->HorzGap();
    return QSize(FLeftFrame + RightFrame() + std::max(items, MinItemsWidth) + 2, 2 * FTopFrame + FHeight);
}

// ---- painting and frame -----------------------------------------------------------------------

void TQJCaptionBar::UpdateFrame()
{
    // Without a form nothing can be laid out; while locked the caller updates later.
    if (FLockCount > 0 || FDestroying || !Form())
        return;
    measureFrame();
    LayoutItems();
    if (FView) {
        FView->setGeometry(CaptionRect());
        // Without a host the border style is None, so the view stays hidden.
        FView->setVisible(FHeight > 0 && BorderStyle() != TFormBorderStyle::None);
    }
    if (FHost) {
        const QSize min = MinTrackSize();
        // When the form's height is fixed (minimum equals maximum), only the minimum width is
        // changed, so that fixed height is kept.
        if (Form()->minimumSize() != min && Form()->minimumHeight() != Form()->maximumHeight())
            Form()->setMinimumSize(min);
        else if (Form()->minimumWidth() != min.width())
            Form()->setMinimumWidth(min.width());
        FHost->FrameChanged();
    }
    Repaint();
}

void TQJCaptionBar::Repaint()
{
    // Only schedules a repaint; the drawing happens in the view's paintEvent through Render.
    if (FLockCount > 0 || FDestroying || !FView)
        return;
    FView->update();
}

void TQJCaptionBar::RepaintItem(TQJCaptionBarComponent *item)
{
    // The whole view is scheduled, and the item's mark is raised only around that call.
    item->FRepaintMark = true;
    Repaint();
    item->FRepaintMark = false;
}

QImage TQJCaptionBar::Render()
{
    LayoutItems();
    const QRect caption = CaptionRect();
    // At least 1x1, so a zero-height bar still gives a valid image; it starts filled with the band
    // colour.
    QImage buffer(caption.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    const QColor band = BandColor();
    buffer.fill(band);
    QPainter p(&buffer);
    if (!FPicture.isNull() && FPicture.width() > 0 && FPicture.height() > 0) {
        QImage tile = FPicture.convertToFormat(QImage::Format_ARGB32);
        // Pixels that exactly match the key's ARGB value take the band colour, so the band shows
        // through the picture.
        if (FTransparent) {
            const QRgb key = FTransparentColor.rgba();
            for (int y = 0; y < tile.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(tile.scanLine(y));
                for (int x = 0; x < tile.width(); ++x)
                    if (line[x] == key)
                        line[x] = band.rgba();
            }
        }
        // One extra tile covers the rounding: a band 194 wide with 32-pixel tiles gives
        // round(6.06)+1 = 7 tiles, 224 pixels; the painter drops what lies past the buffer.
        const int cols = int(std::lround(double(buffer.width()) / tile.width())) + 1;
        const int rows = int(std::lround(double(buffer.height()) / tile.height())) + 1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                p.drawImage(c * tile.width(), r * tile.height(), tile);
    }
    // Items are painted in list order, so later ones lie over earlier ones.
    for (const auto &item : FItems) {
        if (!item->Visible())
            continue;
        p.save();
        // The buffer's origin is the caption's top-left corner, so X is shifted by the caption's
        // left edge while the vertical gap is used as it is.
        p.translate(item->X() - caption.left(), item->VertGap());
        p.setClipRect(0, 0, item->Width(), item->Height());
        // An opaque item gets plain band colour beneath it, which hides the tiled picture there.
        if (!item->IsTransparent())
            p.fillRect(0, 0, item->Width(), item->Height(), band);
        item->Paint(p);
        p.restore();
    }
    return buffer;
}

void TQJCaptionBar::setActiveFlag(bool active)
{
    if (active == FActiveFlag)
        return;
    FActiveFlag = active;
    Repaint();
}

bool TQJCaptionBar::WndProc(QEvent *event)
{
    // Every event is only observed: false is returned in each case.
    switch (event->type()) {
    case QEvent::ActivationChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // The activation is read from the form rather than from the event's type.
        if (Form())
            setActiveFlag(Form()->isActiveWindow());
        break;
    case QEvent::Resize:
    case QEvent::Show:
        UpdateFrame();
        break;
    case QEvent::WindowStateChange:
        // The maximize buttons' pictures are reloaded before the layout.
        ReloadMaximizeGlyphs();
        UpdateFrame();
        break;
    default:
        break;
    }
    return false;
}

void TQJCaptionBar::CheckRecreated()
{
    // A new native window: draw by the real activation, and the on-top owner goes with the old
    // window, so it is given again.
    if (Form())
        FActiveFlag = Form()->isActiveWindow();
    for (const auto &item : FItems)
        if (auto *onTop = dynamic_cast<TQJCaptionBarOnTopButton *>(item.get()))
            onTop->Apply(onTop->OnTop());
    UpdateFrame();
}

// ---- mouse ------------------------------------------------------------------------------------

bool TQJCaptionBar::MouseDown(QPoint globalPos)
{
    // Returns false (the form drags) when there is no form, no item under the pointer, or the item
    // allows dragging. FCaptured is set before those checks.
    QWidget *form = Form();
    if (!form)
        return false;
    TQJCaptionBarComponent *item = ItemAt(form->mapFromGlobal(globalPos));
    if (!item)
        return false;
    FCaptured = item;
    try {
        if (!item->Enabled())
            return true; // a disabled item takes the press and does nothing, not even a drag
        if (item->AllowDragging())
            return false;
        SetCapture(true);
        // The state at the press, which ReleaseDecision receives later.
        FCapturedState = item->State();
        PressedInside = true;
        item->MouseDown(Qt::LeftButton, Qt::NoModifier, globalPos.x(), globalPos.y());
    } catch (...) {
        FCaptured = nullptr;
        SetCapture(false);
    }
    return true;
}

void TQJCaptionBar::MouseMove(QPoint globalPos)
{
    QWidget *form = Form();
    if (!form)
        return;
    const QPoint at = form->mapFromGlobal(globalPos);
    try {
        // While an item holds the capture, only crossings of its edge are reported, each once,
        // with PressedInside remembering the side.
        if (Capture() && FCaptured) {
            const bool over = ItemRect(FCaptured).contains(at);
            if (over && !PressedInside) {
                FCaptured->PressedReentry(globalPos.x(), globalPos.y());
                PressedInside = true;
            } else if (!over && PressedInside) {
                FCaptured->PressedLeave(globalPos.x(), globalPos.y());
                PressedInside = false;
            }
            return;
        }
        // Hover moves pause while a click waits on the timer.
        if (!FClickTimer.isActive())
            if (TQJCaptionBarComponent *item = ItemAt(at))
                item->MouseMove(Qt::NoModifier, globalPos.x(), globalPos.y());
    } catch (...) {
        FCaptured = nullptr;
    }
}

bool TQJCaptionBar::MouseUp(QPoint globalPos)
{
    QWidget *form = Form();
    // Without a capture (no press on an item, or one that was cancelled) there is nothing to
    // release.
    if (!form || !Capture())
        return false;
    SetCapture(false);
    TQJCaptionBarComponent *item = FCaptured;
    if (!item)
        return false;
    const QPoint at = form->mapFromGlobal(globalPos);
    try {
        item->MouseUp(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
        const bool inside = ItemRect(item).contains(at);
        item->ReleaseDecision(inside, TQJGlyphState(FCapturedState));
        // A release outside the item, or on a draggable one, gives no click.
        if (!inside || item->AllowDragging())
            return false;
        // For an item that counts double clicks the click waits 100 ms; a double click that
        // arrives first goes through DoubleClick, which dispatches at once and stops the timer.
        if (item->WantsDoubleClicks()) {
            FDblClickPending = false;
            FClickTimer.start();
        } else {
            ClickDispatch();
        }
    } catch (...) {
        FCaptured = nullptr;
    }
    return true;
}

void TQJCaptionBar::ClickDispatch()
{
    // The pending flag is read and cleared before the handler runs, so a handler that starts a new
    // press sees a clean state.
    FClickTimer.stop();
    const bool dbl = FDblClickPending;
    FDblClickPending = false;
    TQJCaptionBarComponent *item = FCaptured;
    if (!item)
        return;
    if (dbl)
        item->DblClick();
    else
        item->Click();
}

bool TQJCaptionBar::DoubleClick(QPoint globalPos)
{
    QWidget *form = Form();
    if (!form)
        return false;
    // The double click replaces the second press, since the view does not forward it as a press;
    // the item that receives it is the captured one, through ClickDispatch.
    TQJCaptionBarComponent *item = ItemAt(form->mapFromGlobal(globalPos));
    if (!item || item->AllowDragging())
        return false;
    // A disabled item swallows the double click, so the form does not maximize.
    if (!item->Enabled())
        return true;
    FDblClickPending = true;
    ClickDispatch();
    return true;
}

void TQJCaptionBar::CancelMode()
{
    // Only the capture is dropped; a later release then fails the capture check in MouseUp, and no
    // click follows.
    if (Capture())
        SetCapture(false);
    UpdateFrame();
}

// ---- keys and commands ------------------------------------------------------------------------

bool TQJCaptionBar::SystemMenuKey()
{
    // The first visible system-menu button in list order opens its menu.
    for (const auto &item : FItems)
        if (auto *button = dynamic_cast<TQJCaptionBarSystemButton *>(item.get()))
            if (button->Kind() == sbkSystemMenu && button->Visible()) {
                button->ShowPopup();
                return true;
            }
    return false;
}

void TQJCaptionBar::SendSysCommand(TSysCommand command)
{
    QWidget *form = Form();
    if (!form)
        return;
    {
        // The lock keeps the host's reactions and the glyph reloads from updating the frame in
        // between; one UpdateFrame follows.
        TQJBarLock lock(*this);
        if (FHost) {
            FHost->SysCommand(command);
        } else {
            switch (command) {
            case SC_CLOSE: form->close(); break;
            case SC_MAXIMIZE: form->showMaximized(); break;
            case SC_MINIMIZE: form->showMinimized(); break;
            case SC_RESTORE: form->showNormal(); break;
            // Without a host, move and size do nothing.
            case SC_MOVE:
            case SC_SIZE: break;
            }
        }
        if (command == SC_MAXIMIZE || command == SC_RESTORE)
            ReloadMaximizeGlyphs();
    }
    UpdateFrame();
}

void TQJCaptionBar::ReloadMaximizeGlyphs()
{
    for (const auto &item : FItems)
        if (auto *button = dynamic_cast<TQJCaptionBarSystemButton *>(item.get()))
            if (button->Kind() == sbkMaximize)
                button->LoadGlyph();
}

// ---- the view ---------------------------------------------------------------------------------

TQJCaptionBarView::TQJCaptionBarView(TQJCaptionBar &bar, QWidget *form)
    : QWidget(form), FBar(bar)
{
    setObjectName(QStringLiteral("QJCaptionBarView"));
    // Render fills every pixel of the view, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive without a button held, so items see the pointer hovering.
    setMouseTracking(true);
}

bool TQJCaptionBarView::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // The items are drawn, not widgets: the tip is the one of the item under the pointer.
    const auto *help = static_cast<QHelpEvent *>(event);
    QWidget *form = FBar.Form();
    // ItemAt works in window coordinates, so the view's point is mapped to the form.
    TQJCaptionBarComponent *item = form ? FBar.ItemAt(mapTo(form, help->pos())) : nullptr;
    const QString tip = item ? item->ToolTip() : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QRect area = FBar.ItemRect(item);
    // The item's rectangle, mapped back to view coordinates, makes the tip disappear when the
    // pointer leaves that item.
    area.moveTopLeft(mapFrom(form, area.topLeft()));
    QToolTip::showText(help->globalPos(), tip, this, area);
    return true;
}

void TQJCaptionBarView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The band is rendered afresh on every paint.
    p.drawImage(0, 0, FBar.Render());
}

void TQJCaptionBarView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // A press the bar declines becomes a move of the form through the host.
    FFormDrag = !FBar.MouseDown(global);
    if (FFormDrag && FBar.Host())
        FBar.Host()->StartMove(global);
}

void TQJCaptionBarView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    // During a form drag, moves go to the host only while the left button is held.
    if (FFormDrag && (event->buttons() & Qt::LeftButton)) {
        if (FBar.Host())
            FBar.Host()->DragTo(global);
        return;
    }
    FBar.MouseMove(global);
}

void TQJCaptionBarView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (FFormDrag) {
        FFormDrag = false;
        if (FBar.Host())
            FBar.Host()->EndDrag();
        return;
    }
    FBar.MouseUp(event->globalPosition().toPoint());
}

void TQJCaptionBarView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A double click the bar declines goes to the host (maximize or restore).
    if (!FBar.DoubleClick(event->globalPosition().toPoint()) && FBar.Host())
        FBar.Host()->CaptionDoubleClick();
}
