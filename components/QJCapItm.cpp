/*
 * Implements the shared behaviour of caption-bar items: property writers, sizing, mouse handling
 * for push, toggle and static types, popup menus, and a glyph layer that hands look properties to
 * a drawing engine. A setter stores its value and then calls Remeasure or Changed, and these end
 * in the bar's UpdateFrame or AutoSizeBar. Size work runs inside a TQJBarLock scope on the bar,
 * and the bar-wide step follows once that scope has closed. Every state change goes through
 * SetState, which glyph items extend so that their engine state and frame follow.
 */
#include "components/QJCapItm.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>

#include <algorithm>

TQJCaptionBarComponent::TQJCaptionBarComponent(TQJCaptionBar &bar) : FBar(bar) {}

TQJCaptionBarComponent::~TQJCaptionBarComponent() = default;

// ---- property writers -------------------------------------------------------------------------

void TQJCaptionBarComponent::setAlign(TLeftRight v)
{
    // Each writer here touches the bar only when the value really changes, so setting the same
    // value twice costs no relayout.
    if (v != FAlign) {
        FAlign = v;
        FBar.UpdateFrame();
    }
}

void TQJCaptionBarComponent::setButtonType(TQJCaptionBarComponentButtonType v)
{
    if (v == FButtonType)
        return;
    // Only a static item can drag the bar; switching to a push or toggle type always turns
    // dragging off.
    FAllowDragging = v == cctStaticButton;
    if (FState != gsUp) {
        // Set up under the old type: a static item keeps whatever state it is given.
        SetState(gsUp);
        Repaint();
    }
    // The new type is stored only after the reset above, so the reset is judged by the old type's
    // rules.
    FButtonType = v;
}

void TQJCaptionBarComponent::setCenter(bool v)
{
    if (v != FCenter) {
        FCenter = v;
        FBar.UpdateFrame();
    }
}

void TQJCaptionBarComponent::setHeight(int v)
{
    if (v != FHeight) {
        FHeight = v;
        Remeasure();
        FBar.UpdateFrame();
    }
}

void TQJCaptionBarComponent::setWidth(int v)
{
    if (v != FWidth) {
        FWidth = v;
        Remeasure();
        FBar.UpdateFrame();
    }
}

void TQJCaptionBarComponent::setHorzGap(int v)
{
    if (v != FHorzGap) {
        FHorzGap = v;
        FBar.UpdateFrame();
    }
}

void TQJCaptionBarComponent::setVertGap(int v)
{
    if (v != FVertGap) {
        FVertGap = v;
        FBar.UpdateFrame();
    }
}

void TQJCaptionBarComponent::setVisible(bool v)
{
    if (v != FVisible) {
        FVisible = v;
        FBar.UpdateFrame();
    }
}

void TQJCaptionBarComponent::setIndex(int v)
{
    // The bar carries out the move; the item keeps no index field of its own here.
    FBar.MoveItem(this, v);
}

void TQJCaptionBarComponent::setPopupMenu(QMenu *v)
{
    if (v == FPopupMenu)
        return;
    FPopupMenu = v;
    // An item that opens a menu on press cannot drag the bar. Clearing the menu later does not
    // turn dragging back on.
    if (v)
        FAllowDragging = false;
}

void TQJCaptionBarComponent::setEnabled(bool v)
{
    if (v == Enabled())
        return;
    // Enabling always sets gsUp, so a down toggle comes back up, and Changed lets glyph items
    // redraw for the new state.
    SetState(v ? gsUp : gsDisabled);
    Changed();
}

void TQJCaptionBarComponent::setDown(bool v)
{
    if (v == Down())
        return;
    SetState(v ? gsDown : gsUp);
    Repaint();
}

void TQJCaptionBarComponent::SetState(TQJGlyphState value)
{
    // Static items ignore every state request that goes through here; only SetDefaults writes
    // FState directly.
    if (FButtonType != cctStaticButton)
        FState = value;
}

void TQJCaptionBarComponent::Repaint()
{
    FBar.RepaintItem(this);
}

void TQJCaptionBarComponent::Changed()
{
    FBar.UpdateFrame();
}

// ---- construction and size --------------------------------------------------------------------

void TQJCaptionBarComponent::SetDefaults()
{
    FAutosize = true;
    FState = gsUp;
    FButtonType = cctPushButton;
    FVisible = true;
    FAlign = taLeftJustify;
    FHorzGap = 2;
    FVertGap = 2;
    FAllowDragging = true;
    FCenter = true;
    FRepaintMark = true;
}

void TQJCaptionBarComponent::InitialSize()
{
    // With a bar height of 20 and a vertical margin of 3, the item is 14 high and 15 wide, one
    // pixel wider than high.
    const int barHeight = FBar.Height();
    int h = std::max(0, barHeight - 2 * FBar.VertMargin());
    if ((barHeight - h) % 2 != 0)
        --h;
    FHeight = h;
    FWidth = h + 1;
}

void TQJCaptionBarComponent::Remeasure()
{
    {
        TQJBarLock lock(FBar);
        // The size is worked out inside the lock; the bar autosizes itself only after the lock is
        // released.
        if (WantsAutosize())
            AdjustSize();
    }
    FBar.AutoSizeBar();
}

void TQJCaptionBarComponent::AdjustSize()
{
    const QSize s = PreferredSize();
    FWidth = s.width();
    FHeight = s.height();
}

QSize TQJCaptionBarComponent::PreferredSize()
{
    // A plain item has nothing to draw, so it asks for the smallest non-empty size.
    return QSize(1, 1);
}

// ---- mouse ------------------------------------------------------------------------------------

void TQJCaptionBarComponent::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // When the bar is inactive, the whole bar is marked active and repainted; otherwise only this
    // item is redrawn.
    SetState(gsDown);
    if (QWidget *form = Form())
        form->activateWindow();
    if (FBar.IsActive()) {
        Repaint();
    } else {
        FBar.FActiveFlag = true;
        FBar.Repaint();
    }
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
    if (HasPopup()) {
        // QMenu::popup returns at once, so the item is drawn up again while its menu is still
        // open.
        ShowPopup();
        SetState(gsUp);
        Repaint();
    }
}

void TQJCaptionBarComponent::MouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TQJCaptionBarComponent::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Only push buttons spring back on release; a toggle's final state is set in ReleaseDecision.
    if (FButtonType == cctPushButton) {
        SetState(gsUp);
        Repaint();
    }
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TQJCaptionBarComponent::PressedReentry(int, int)
{
    if (FButtonType == cctPushButton) {
        SetState(gsDown);
        Repaint();
    }
}

void TQJCaptionBarComponent::PressedLeave(int, int)
{
    if (FButtonType == cctPushButton) {
        SetState(gsUp);
        Repaint();
    }
}

void TQJCaptionBarComponent::ReleaseDecision(bool inside, TQJGlyphState stateAtPress)
{
    switch (FButtonType) {
    case cctPushButton:
        SetState(gsUp);
        break;
    case cctToggleButton:
        // A toggle that was up at press and is released inside goes down; released outside, it
        // returns to the state it had at press.
        if (inside)
            SetState(stateAtPress == gsDown ? gsUp : gsDown);
        else
            SetState(stateAtPress);
        break;
    case cctStaticButton:
        break;
    }
    Repaint();
}

bool TQJCaptionBarComponent::WantsDoubleClicks() const
{
    // Double clicks are wanted only when a handler is set, so single clicks on other items are not
    // held back.
    return bool(OnDblClick);
}

void TQJCaptionBarComponent::Click()
{
    // An item with a menu opened it at the press.
    if (HasPopup())
        return;
    if (OnClick)
        OnClick(this);
}

void TQJCaptionBarComponent::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TQJCaptionBarComponent::Paint(QPainter &) {}

bool TQJCaptionBarComponent::HasPopup() const
{
    return !FPopupMenu.isNull();
}

void TQJCaptionBarComponent::ShowPopup()
{
    QWidget *form = Form();
    if (!FPopupMenu || !form)
        return;
    const bool rightAligned = FPopupMenu->layoutDirection() == Qt::RightToLeft;
    // With FX 40, width 18, a top frame of 4 and a bar 20 high, the menu opens at (40, 24), or at
    // (58, 24) for right-to-left menus.
    const QPoint at(FX + (rightAligned ? FWidth : 0), FBar.TopFrame() + FBar.Height());
    FPopupMenu->popup(form->mapToGlobal(at));
}

// ---- glyph base -------------------------------------------------------------------------------

void TQJCaptionBarGlyphBase::SetDefaults()
{
    TQJCaptionBarComponent::SetDefaults();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    font.setBold(true);
    // The drawings leave out one exact colour; smoothed letter edges would keep a fringe of it.
    font.setStyleStrategy(QFont::NoAntialias);
    FEngine.setFont(font);
    TGlyphColors colors = TGlyphColors::FromPalette();
    // Caption text is drawn in white on the palette's other colours.
    colors.Text = Qt::white;
    FEngine.setColors(colors);
    // Cyan stays the transparent colour until a picture is set; setGlyph then takes the picture's
    // top-left pixel instead.
    FEngine.setTransparentColor(QColor(0, 255, 255));
    setAllowDragging(false);
}

void TQJCaptionBarGlyphBase::setCaption(const QString &v)
{
    if (v == FEngine.Caption())
        return;
    FEngine.setCaption(v);
    Changed();
}

void TQJCaptionBarGlyphBase::setFont(const QFont &v)
{
    FEngine.setFont(v);
    Changed();
}

void TQJCaptionBarGlyphBase::setGlyph(const QImage &v)
{
    {
        TQJBarLock lock(CaptionBar());
        FEngine.setPicture(v);
        // The number of glyphs is read from the picture itself. A null picture keeps the previous
        // transparent colour.
        FEngine.setNumGlyphs(TQJGlyphEngine::NumGlyphsFromPicture(v));
        if (!v.isNull())
            FEngine.setTransparentColor(QColor::fromRgba(v.pixel(0, 0)));
        FEngine.RefreshDrawings();
        Remeasure();
    }
    // The frame update waits until the lock above has been released.
    CaptionBar().UpdateFrame();
}

void TQJCaptionBarGlyphBase::setLayout(TButtonLayout v)
{
    if (v == FEngine.Layout())
        return;
    FEngine.setLayout(v);
    Changed();
}

void TQJCaptionBarGlyphBase::setMargin(int v)
{
    if (v == FEngine.Margin())
        return;
    FEngine.setMargin(v);
    Changed();
}

void TQJCaptionBarGlyphBase::setNumGlyphs(int v)
{
    // Unlike most writers here, this one always refreshes, even for an unchanged count.
    FEngine.setNumGlyphs(v);
    Changed();
}

void TQJCaptionBarGlyphBase::setSpacing(int v)
{
    if (v == FEngine.Spacing())
        return;
    FEngine.setSpacing(v);
    Changed();
}

void TQJCaptionBarGlyphBase::setTransparent(bool v)
{
    if (v == FEngine.Transparent())
        return;
    FEngine.setTransparent(v);
    Changed();
}

void TQJCaptionBarGlyphBase::setTransparentColor(const QColor &v)
{
    if (v == FEngine.TransparentColor())
        return;
    FEngine.setTransparentColor(v);
    Changed();
}

void TQJCaptionBarGlyphBase::setBevelWidth(int v)
{
    if (v == FEngine.BevelWidth())
        return;
    FEngine.setBevelWidth(v);
    Changed();
}

void TQJCaptionBarGlyphBase::setButtonFace(bool v)
{
    if (v == FEngine.Button())
        return;
    FEngine.setButton(v);
    Changed();
}

void TQJCaptionBarGlyphBase::Changed()
{
    {
        // Drawings are rebuilt before Remeasure, because the engine's state size decides the
        // preferred size.
        TQJBarLock lock(CaptionBar());
        FEngine.RefreshDrawings();
        Remeasure();
    }
    CaptionBar().UpdateFrame();
}

void TQJCaptionBarGlyphBase::SetState(TQJGlyphState value)
{
    // The engine keeps its own copy of the state for painting; it is updated, and the frame
    // refreshed, only when the value differs from that copy.
    const bool differs = value != FEngine.State();
    TQJCaptionBarComponent::SetState(value);
    if (differs) {
        FEngine.setState(value);
        CaptionBar().UpdateFrame();
    }
}

QSize TQJCaptionBarGlyphBase::PreferredSize()
{
    // Without the autosize option a glyph item asks for 1 by 1, so its size comes from its own
    // fields or from the same-width and same-height rules.
    return FaceAutosize() ? FEngine.StateSizeWithBevel() : QSize(1, 1);
}

void TQJCaptionBarGlyphBase::Paint(QPainter &painter)
{
    FEngine.Paint(painter, FEngine.State(), QRect(0, 0, Width(), Height()));
}

// ---- button base ------------------------------------------------------------------------------

bool TQJCaptionBarButtonBase::FaceAutosize() const
{
    return CaptionBar().Options() & cboButtonsAutosize;
}

bool TQJCaptionBarButtonBase::WantsAutosize() const
{
    // Any of the three options makes Remeasure call AdjustSize, though only cboButtonsAutosize
    // sizes a button from its content.
    return CaptionBar().Options() & (cboButtonsAutosize | cboButtonsSameWidth | cboButtonsSameHeight);
}

void TQJCaptionBarButtonBase::AdjustSize()
{
    TQJCaptionBar &bar = CaptionBar();
    const TQJCaptionBarOptions options = bar.Options();
    if (options & cboButtonsAutosize)
        TQJCaptionBarComponent::AdjustSize();
    const bool sameWidth = options & cboButtonsSameWidth;
    const bool sameHeight = options & cboButtonsSameHeight;
    if (!sameWidth && !sameHeight)
        return;
    std::vector<TQJCaptionBarButtonBase *> buttons;
    int widest = 0, tallest = 0;
    for (int i = 0; i < bar.ItemCount(); ++i)
        if (auto *button = dynamic_cast<TQJCaptionBarButtonBase *>(bar.Item(i))) {
            buttons.push_back(button);
            const QSize s = button->PreferredSize();
            widest = std::max(widest, s.width());
            tallest = std::max(tallest, s.height());
        }
    if (buttons.empty())
        return;
    TQJBarLock lock(bar);
    // Widths of 16, 20 and 18 make this button at least 20 wide; if it is already 24, every other
    // button becomes 24 too. This button only grows, while the others copy its size.
    if (sameWidth)
        FWidth = std::max(FWidth, widest);
    if (sameHeight)
        FHeight = std::max(FHeight, tallest);
    for (TQJCaptionBarButtonBase *other : buttons) {
        if (other == this)
            continue;
        if (sameWidth)
            other->FWidth = FWidth;
        if (sameHeight)
            other->FHeight = FHeight;
    }
}

// ---- push button and title --------------------------------------------------------------------

void TQJCaptionBarButton::SetDefaults()
{
    TQJCaptionBarButtonBase::SetDefaults();
    // A push button uses the plain, non-bold version of the inherited font and the palette's own
    // text colour.
    QFont font = Engine().Font();
    font.setBold(false);
    Engine().setFont(font);
    TGlyphColors colors = TGlyphColors::FromPalette();
    Engine().setColors(colors);
    SetState(gsUp);
    Engine().setTransparent(true);
    // It is drawn with a button face and a transparent background.
    Engine().setButton(true);
}

TQJCaptionBarGlyph::~TQJCaptionBarGlyph()
{
    // The bar's title pointer is cleared, so the bar is not left pointing at a destroyed item.
    if (CaptionBar().Title() == this)
        CaptionBar().setTitle(nullptr);
}

void TQJCaptionBarGlyph::setAutosize(bool v)
{
    if (v == AutosizeFlag())
        return;
    setAutosizeFlag(v);
    Changed();
}

void TQJCaptionBarGlyph::SetDefaults()
{
    TQJCaptionBarGlyphBase::SetDefaults();
    // The state is set before the item turns static; after that, SetState no longer changes
    // FState.
    SetState(gsUp);
    Engine().setTransparent(true);
    Engine().setButton(false);
    setButtonType(cctStaticButton);
    // A title has no bevel and no button face; it is only a picture and text.
    Engine().setBevelWidth(0);
}
