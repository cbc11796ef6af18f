// The items of a caption bar: plain objects that the bar lays out, paints and hands the mouse to
// (QJDsgFrm.h). TQJCaptionBarComponent holds placement, size, visibility and the three button
// types; TQJCaptionBarGlyphBase draws its face with a glyph engine (QJGlyph.h);
// TQJCaptionBarButtonBase gives buttons uniform sizes; TQJCaptionBarButton is a free push or
// toggle button (the tool windows' "TB"); TQJCaptionBarGlyph is the title (icon and name, by which
// the window is dragged). The system, on-top and roll-up buttons are in QJCapBtn.h.
//
// Items are made and owned by their bar (TQJCaptionBar::AddItem); their events are public
// std::function members. User-interface thread only.
#pragma once

#include "components/QJDsgFrm.h"
#include "components/QJGlyph.h"
#include "components/addbtn95.h"

#include <QFont>
#include <QPointer>
#include <QString>

#include <functional>

#include <QMenu>

enum TQJCaptionBarComponentButtonType { cctPushButton, cctToggleButton, cctStaticButton };

class TQJCaptionBarComponent
{
public:
    explicit TQJCaptionBarComponent(TQJCaptionBar &bar);
    virtual ~TQJCaptionBarComponent();
    TQJCaptionBarComponent(const TQJCaptionBarComponent &) = delete;
    TQJCaptionBarComponent &operator=(const TQJCaptionBarComponent &) = delete;

    QString Name;
    // The tool tip over the item (none when empty).
    QString Hint;
    virtual QString ToolTip() const { return Hint; }

    TQJCaptionBar &CaptionBar() const { return FBar; }
    QWidget *Form() const { return FBar.Form(); }

    // ---- properties ----
    TLeftRight Align() const { return FAlign; }
    void setAlign(TLeftRight v);
    bool AllowDragging() const { return FAllowDragging; }
    void setAllowDragging(bool v) { FAllowDragging = v; }
    TQJCaptionBarComponentButtonType ButtonType() const { return FButtonType; }
    void setButtonType(TQJCaptionBarComponentButtonType v);
    bool Center() const { return FCenter; }
    void setCenter(bool v);
    int Height() const { return FHeight; }
    void setHeight(int v);
    int Width() const { return FWidth; }
    void setWidth(int v);
    int HorzGap() const { return FHorzGap; }
    void setHorzGap(int v);
    int VertGap() const { return FVertGap; }
    void setVertGap(int v);
    bool Visible() const { return FVisible; }
    void setVisible(bool v);
    int Index() const { return FBar.IndexOf(this); }
    void setIndex(int v);
    QMenu *PopupMenu() const { return FPopupMenu; }
    void setPopupMenu(QMenu *v);
    bool Enabled() const { return FState != gsDisabled; }
    void setEnabled(bool v);
    bool Down() const { return FState == gsDown; }
    void setDown(bool v);
    TQJGlyphState State() const { return FState; }

    // Left edge within the window (set by the bar's layout).
    int X() const { return FX; }
    bool RepaintMark() const { return FRepaintMark; }

    std::function<void(TQJCaptionBarComponent *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)> OnMouseDown;
    std::function<void(TQJCaptionBarComponent *Sender, Qt::KeyboardModifiers, int X, int Y)> OnMouseMove;
    std::function<void(TQJCaptionBarComponent *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)> OnMouseUp;
    std::function<void(TQJCaptionBarComponent *Sender)> OnClick;
    std::function<void(TQJCaptionBarComponent *Sender)> OnDblClick;

    // ---- operations the bar calls ----
    // Screen coordinates for down and move, window coordinates for up.
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void PressedReentry(int x, int y);
    virtual void PressedLeave(int x, int y);
    // After the release: the new state from the button type, whether the release was over the
    // item, and the state at the press.
    virtual void ReleaseDecision(bool inside, TQJGlyphState stateAtPress);
    virtual bool WantsDoubleClicks() const;
    virtual void Click();
    virtual void DblClick();
    virtual void Paint(QPainter &painter);
    virtual bool IsTransparent() const { return true; }
    virtual bool HasPopup() const;
    virtual void ShowPopup();
    // Set by AddItem after construction, in this order.
    virtual void SetDefaults();
    void InitialSize();
    // Sizes the item to its face when it wants to, then the bar to its items.
    void Remeasure();
    // The item's leave-taking before the bar destroys it (not when the form goes).
    virtual void BeforeRemove() {}

    virtual void SetState(TQJGlyphState value);
    void Repaint();

protected:
    virtual bool WantsAutosize() const { return FAutosize; }
    virtual void AdjustSize();
    virtual QSize PreferredSize();
    // The item's face changed: the bar lays out and repaints.
    virtual void Changed();
    void setAutosizeFlag(bool v) { FAutosize = v; }
    bool AutosizeFlag() const { return FAutosize; }

    friend class TQJCaptionBar;
    TQJCaptionBar &FBar;
    bool FAutosize = true;
    TLeftRight FAlign = taLeftJustify;
    bool FAllowDragging = true;
    TQJCaptionBarComponentButtonType FButtonType = cctPushButton;
    bool FCenter = true;
    int FHeight = 0;
    int FHorzGap = 2;
    int FVertGap = 2;
    bool FVisible = true;
    int FWidth = 0;
    TQJGlyphState FState = gsUp;
    int FX = 0;
    bool FRepaintMark = true;
    QPointer<QMenu> FPopupMenu;
};

// An item whose face is drawn by a glyph engine.
class TQJCaptionBarGlyphBase : public TQJCaptionBarComponent
{
public:
    explicit TQJCaptionBarGlyphBase(TQJCaptionBar &bar) : TQJCaptionBarComponent(bar) {}

    TQJGlyphEngine &Engine() { return FEngine; }

    QString Caption() const { return FEngine.Caption(); }
    void setCaption(const QString &v);
    QFont Font() const { return FEngine.Font(); }
    void setFont(const QFont &v);
    QImage Glyph() const { return FEngine.Picture(); }
    // Copies the picture; its cell count and transparent colour (its top-left pixel) follow.
    void setGlyph(const QImage &v);
    TButtonLayout Layout() const { return FEngine.Layout(); }
    void setLayout(TButtonLayout v);
    int Margin() const { return FEngine.Margin(); }
    void setMargin(int v);
    int NumGlyphs() const { return FEngine.NumGlyphs(); }
    void setNumGlyphs(int v);
    int Spacing() const { return FEngine.Spacing(); }
    void setSpacing(int v);
    bool Transparent() const { return FEngine.Transparent(); }
    void setTransparent(bool v);
    QColor TransparentColor() const { return FEngine.TransparentColor(); }
    void setTransparentColor(const QColor &v);
    int BevelWidth() const { return FEngine.BevelWidth(); }
    void setBevelWidth(int v);
    bool ButtonFace() const { return FEngine.Button(); }
    void setButtonFace(bool v);

    void SetDefaults() override;
    void SetState(TQJGlyphState value) override;
    void Paint(QPainter &painter) override;
    bool IsTransparent() const override { return FEngine.Transparent(); }

protected:
    QSize PreferredSize() override;
    // Sized to the face: the engine's size with its bevel (buttons: by the bar's options).
    virtual bool FaceAutosize() const { return AutosizeFlag(); }
    // The engine's drawings are refreshed, the item re-measured and the frame updated.
    void Changed() override;

private:
    TQJGlyphEngine FEngine;
};

// Buttons: sized alike by the bar's options.
class TQJCaptionBarButtonBase : public TQJCaptionBarGlyphBase
{
public:
    using TQJCaptionBarGlyphBase::TQJCaptionBarGlyphBase;

protected:
    bool WantsAutosize() const override;
    void AdjustSize() override;
    bool FaceAutosize() const override;
};

// A free push (or toggle) button, such as the tool windows' "TB".
class TQJCaptionBarButton : public TQJCaptionBarButtonBase
{
public:
    using TQJCaptionBarButtonBase::TQJCaptionBarButtonBase;
    void SetDefaults() override;
};

// The title: icon and name, by which the window is dragged.
class TQJCaptionBarGlyph : public TQJCaptionBarGlyphBase
{
public:
    using TQJCaptionBarGlyphBase::TQJCaptionBarGlyphBase;
    ~TQJCaptionBarGlyph() override;
    bool Autosize() const { return AutosizeFlag(); }
    void setAutosize(bool v);
    void SetDefaults() override;
};
