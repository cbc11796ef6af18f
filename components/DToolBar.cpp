/*
 * Dockable toolbars that either sit in one of four dock areas around a form's client or float as
 * frameless tool windows above the form. SetParent loads a bar: it reads the saved position,
 * measures the controls, finds the form's dock site and enters the bar into an area; status
 * changes, drags and full layout act only after that. All bars share file-level state: the list of
 * placed bars, the position key in effect, the look flag, one drag with its outline window, and
 * one activation hook on an owner form. A drag computes hot zones at the press, follows the mouse
 * with the outline and applies its target at the release through moveToStatus. Dock areas keep
 * bars in rows, place them and ask their dock site to lay out again when their thickness changes.
 */
#include "components/DToolBar.h"

#include "components/placement.h"
#include "components/toolbardrag.h"
#include "components/zorvekvar.h"
#include "platform/registry.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Shared by every bar: SetParent and setStyle set it to true for any style but tsWin31, and
// borders, painting and area thickness read it.
bool gNewLook = true;
// Every placed toolbar, in the order they were placed.
QList<TDToolBar *> gBars;
// The first part of every bar's position section. SetParent and setSaveFile both set it, so the
// last bar to set it decides it for all bars.
QString gKeyInEffect;

int systemCaptionHeight()
{
    // The title bar height of the current style; the float font size and the caption height are
    // derived from it.
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}
constexpr int SystemBorderHeight = 1;
constexpr int SystemFrameWidth = 4;

QList<QRect> screenRects()
{
    // Available geometry leaves out space the system reserves, so OntoScreen brings a floating bar
    // onto usable space.
    QList<QRect> rects;
    for (const QScreen *s : QGuiApplication::screens())
        rects << s->availableGeometry();
    return rects;
}

// The outline drawn while a toolbar is dragged: a window of its own above everything, which
// lets the mouse through (drawing inverted on the screen has no counterpart under X servers
// with compositors or on the offscreen platform).
class TDragOutline : public QWidget
{
public:
    TDragOutline()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setObjectName(QStringLiteral("ToolbarDragOutline"));
    }
    void Show(const QRect &r, int rings)
    {
        // At least one ring is drawn. A floating outline asks for FrameWidth - 1 rings, which is 3
        // with the frame width of 4.
        FRings = std::max(1, rings);
        setGeometry(r);
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QPen pen(Qt::black, 1, Qt::DotLine);
        for (int i = 0; i < FRings; ++i) {
            p.setPen(pen);
            // Ring i is inset by i pixels on each side; the extra -1 keeps the right and bottom
            // lines inside the widget.
            p.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            p.setPen(pen);
        }
    }

private:
    int FRings = 1;
};

// The one drag in progress for the whole program. It is reset to a default value whenever a drag
// ends or is cancelled. Bar is a QPointer, so it becomes null if the bar is deleted.
struct TDragState
{
    QPointer<TDToolBar> Bar;
    bool Pressed = false;
    bool Drawn = false;
    QRect Outline;
    // Whether the outline is drawn as a floating frame with several rings.
    bool FloatStyle = false;
    TDockStatus Target = dsTop;
    QPoint Press;
    // Where the press sits within each of the three shapes the bar can take, so that the outline
    // keeps the cursor at the same relative place in whichever shape it shows.
    QPoint GrabHorz, GrabVert, GrabFloat;
    // Worked out once at the press from the areas' screen rectangles.
    ToolbarDrag::THotZones Zones;
    QRect ResizeStart;
    // The float layout an edge resize has chosen; endDrag applies it only for a resize.
    int FloatIndex = 0;
};
TDragState gDrag;
TDragOutline *gOutline = nullptr;

void hideOutline()
{
    if (gOutline)
        gOutline->hide();
    // With Drawn false, the next mouse move draws the outline even when its rectangle is
    // unchanged.
    gDrag.Drawn = false;
}

// The one hook on an owner form: its activation reaches its toolbars.
class TFormHook : public QObject
{
public:
    QPointer<QWidget> Form;
    QPointer<TDToolBar> Holder;
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Returns false in every case, so the form still gets all of its events.
        if (watched != Form)
            return false;
        switch (e->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate: {
            const bool active = e->type() == QEvent::WindowActivate;
            // Every bar of the form hears of activation, so floating captions switch between
            // active and inactive colours.
            for (TDToolBar *bar : TDToolBar::ToolbarsOf(Form))
                bar->setFormActive(active);
            break;
        }
        default:
            break;
        }
        return false;
    }
};
TFormHook *gHook = nullptr;

void takeHook(TDToolBar *bar, QWidget *form)
{
    // While the hooked form still exists, any call does nothing. The hook object is made once and
    // reused afterwards.
    if (gHook && gHook->Form)
        return;
    if (!gHook)
        gHook = new TFormHook;
    gHook->Form = form;
    gHook->Holder = bar;
    form->installEventFilter(gHook);
}

} // namespace

void ReleaseToolbarFormHook()
{
    // The hook object is kept; clearing Form lets the next takeHook hook another form.
    if (!gHook)
        return;
    if (gHook->Form)
        gHook->Form->removeEventFilter(gHook);
    gHook->Form = nullptr;
    gHook->Holder = nullptr;
}

// ---------------------------------------------------------------------------------------------

TFloatOptions::TFloatOptions(TDToolBar *owner) : FOwner(owner)
{
    // Bold Arial at half the title bar height, clamped from 1 to 8 points: a 22-pixel title bar
    // gives 8, and a 12-pixel one gives 6.
    FFont = QFont(QStringLiteral("Arial"));
    FFont.setBold(true);
    FFont.setPointSize(std::max(1, std::min(8, systemCaptionHeight() / 2)));
}

void TFloatOptions::setCaption(const QString &value)
{
    FCaption = value;
    FOwner->update();
}

void TFloatOptions::setCloseBox(bool value)
{
    FCloseBox = value;
    FOwner->update();
}

QFont TFloatOptions::Font() const
{
    // With ParentFont, the owner bar's font is used; setFont turns ParentFont off.
    return FParentFont ? FOwner->font() : FFont;
}

void TFloatOptions::setFont(const QFont &value)
{
    FFont = value;
    FParentFont = false;
    FOwner->update();
}

void TFloatOptions::setParentFont(bool value)
{
    FParentFont = value;
    // The caption height depends on the font, so it is worked out again.
    FOwner->computeCaptionHeight();
    FOwner->update();
}

TCaptionType TFloatOptions::CaptionType() const
{
    // A parent font with the default caption type reads as a small caption.
    return FParentFont && FCaptionType == ctDefault ? ctSmall : FCaptionType;
}

void TFloatOptions::setCaptionType(TCaptionType value)
{
    FCaptionType = value;
    FOwner->computeCaptionHeight();
    // A loaded floating bar changes its outer size with the caption, so it is laid out again.
    if (FOwner->DockStatus() == dsFloat && FOwner->IsLoaded())
        FOwner->Realign();
    FOwner->update();
}

void TOptions::setSaveFile(const QString &value)
{
    FSaveFile = value;
    // The key takes effect for every bar at once. Siblings store the value directly, so this
    // setter is not entered again for them.
    gKeyInEffect = value;
    FOwner->forSiblings([&](TDToolBar *b) { b->Options().storeSaveFile(value); });
}

// ---------------------------------------------------------------------------------------------

QString TDToolBar::PositionsKey(const QString &configName)
{
    // Bars with a fixed name keep their positions under the section of their own configuration,
    // named by configName.
    return QStringLiteral("Software\\Quillon Works\\ZorvekEdit32\\Configs\\") + configName +
           QStringLiteral("\\Toolbars\\Positions");
}

bool TDToolBar::IsFixedName(const QString &name)
{
    static const QStringList fixed = {QStringLiteral("Default"), QStringLiteral("WMTBSmall"), QStringLiteral("FTTBSmall"),
                                      QStringLiteral("PCTBSmall"), QStringLiteral("PFTBSmall")};
    // SetParent gives bars with these names the save file from PositionsKey, which overrides any
    // save file they were given.
    return fixed.contains(name);
}

bool TDToolBar::NewLookToolbars()
{
    return gNewLook;
}

TDToolBar::TDToolBar(QWidget *owner) : QWidget(owner), FOptions(std::make_unique<TOptions>(this))
{
    FColorDockArea = palette().color(QPalette::Button);
    FMetrics.FrameWidth = SystemFrameWidth;
    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(false);
    // The width is left to Realign, which sets it once the controls are measured.
    resize(0, 33);
    if (owner) {
        // Kept out of sight on its owner until it is placed.
        FInternalVisibility = true;
        QWidget::setVisible(false);
        FInternalVisibility = false;
    }
}

TDToolBar::~TDToolBar()
{
    // A drag held by this bar would otherwise leave the outline on screen and the drag state
    // pointing at nothing.
    if (gDrag.Bar == this) {
        hideOutline();
        gDrag = TDragState();
    }
    if (FLoaded) {
        // Only loaded bars save, and they do so before leaving their area, while the handler and
        // the store still see this bar's own rectangles.
        SaveBar();
        SavePosition();
    }
    gBars.removeAll(this);
    leaveArea();
    // The hook passes to the first other loaded bar of the same form, so activation keeps reaching
    // that form's bars after this one is gone.
    if (gHook && gHook->Holder == this) {
        QWidget *form = gHook->Form;
        ReleaseToolbarFormHook();
        if (form)
            for (TDToolBar *other : ToolbarsOf(form))
                if (other != this && other->FLoaded) {
                    takeHook(other, form);
                    break;
                }
    }
}

QList<TDToolBar *> TDToolBar::ToolbarsOf(const QWidget *form)
{
    QList<TDToolBar *> bars;
    for (TDToolBar *b : gBars)
        if (form && b->FOwnerForm == form)
            bars << b;
    return bars;
}

template <typename F> void TDToolBar::forSiblings(F f)
{
    if (!FOwnerForm)
        return;
    for (TDToolBar *b : ToolbarsOf(FOwnerForm))
        if (b != this)
            f(b);
}

int TDToolBar::Border() const
{
    // Dock rows and drag hot zones use this border width.
    if (gNewLook)
        return 2;
    return 1;
}

void TDToolBar::copyLookFrom(const TDToolBar *other)
{
    FMetrics.TBSpace = other->FMetrics.TBSpace;
    FMetrics.LRSpace = other->FMetrics.LRSpace;
    FMetrics.ControlHeight = other->FMetrics.ControlHeight;
    FColorDockArea = other->FColorDockArea;
    FStyle = other->FStyle;
    // storeSaveFile is used instead of setSaveFile, so the shared key in effect is left as it is.
    FOptions->storeSaveFile(other->Options().SaveFile());
    resize(width(), other->height());
}

void TDToolBar::SetParent(QWidget *form)
{
    if (!form)
        return;
    // A loaded bar moved to another form first leaves its area and unhooks its old form; moving it
    // to the same form does nothing.
    if (FLoaded) {
        if (form == FOwnerForm)
            return;
        leaveArea();
        if (FOwnerForm)
            FOwnerForm->removeEventFilter(this);
        FOwnerForm = nullptr;
    }
    // A toolbar made by code takes the look of the form's first other toolbar.
    for (TDToolBar *other : ToolbarsOf(form))
        if (other != this) {
            copyLookFrom(other);
            break;
        }
    // Realign waits until EnableAlign at the end, so the bar is not laid out while only half set
    // up.
    DisableAlign();
    // The style of the bar being loaded sets the look for all bars.
    gNewLook = FStyle != tsWin31;
    FMetrics.GrowDocked = !gNewLook;
    if (IsFixedName(objectName()))
        FOptions->storeSaveFile(PositionsKey(ConfigName));
    if (FOptions->SavePos) {
        gKeyInEffect = FOptions->SaveFile();
        // With no save file, the key comes from the program file name, searched case-sensitively:
        // "EDITEXE" gives "EDITINI", while "edit.exe" holds no "EXE" and gives just "INI".
        if (gKeyInEffect.isEmpty()) {
            // The program's name cut before its first "EXE", followed by "INI".
            const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
            const qsizetype exe = program.indexOf(QLatin1String("EXE"));
            gKeyInEffect = (exe < 0 ? QString() : program.left(exe)) + QStringLiteral("INI");
        }
    }
    FOwnerForm = form;
    // eventFilter passes the form's own shows and hides on to OwnerFormShown.
    form->installEventFilter(this); // its show and hide
    FOwnerClassName = QString::fromLatin1(form->metaObject()->className());
    FFormActive = form->isActiveWindow();
    computeCaptionHeight();
    orderControls();

    // The order matters. The saved position is read first. OnInitBar may then override it. The
    // sizes come next, and chooseFloatSize needs FFloatIndex for them. The areas must be found
    // before FDockArea can be chosen.
    LoadPosition();
    InitBar();
    buildFloatSizes();
    chooseFloatSize();
    computeDockedSizes();
    findDockAreas();
    // FLoaded is set before the area is chosen and entered, because enterArea, makeFloating and
    // arrangeControls check it.
    FLoaded = true;
    if (!gBars.contains(this))
        gBars << this;
    // A floating bar takes the top area, at index 0, as the parent of its window.
    FDockArea = FAreas[FDockStatus == dsFloat ? 0 : int(FDockStatus)];
    makeFloating(FDockStatus == dsFloat);
    applyStatusRect();
    if (FDockStatus != dsFloat && FUserVisible)
        enterArea();
    FPrevDockStatus = FDockStatus;
    showForStatus();
    EnableAlign();
    // The hook is taken last, once the bar is fully placed.
    takeHook(this, form);
}

// --- property setters --------------------------------------------------------------------------

void TDToolBar::setCtl3DLines(bool value)
{
    FCtl3DLines = value;
    // Siblings get the field directly, so there is no recursion. The areas belong to the form's
    // dock site and are shared, so rearranging them covers the siblings too.
    forSiblings([&](TDToolBar *b) { b->FCtl3DLines = value; });
    for (auto &a : FAreas)
        if (a)
            a->ArrangeBars();
}

void TDToolBar::setColorDockArea(const QColor &value)
{
    FColorDockArea = value;
    forSiblings([&](TDToolBar *b) { b->FColorDockArea = value; });
    for (auto &a : FAreas)
        if (a)
            a->setColor(value);
}

void TDToolBar::setControlHeight(int value)
{
    const auto apply = [value](TDToolBar *b) {
        b->FMetrics.ControlHeight = value;
        // The height follows from the spacing: TBSpace 3 and ControlHeight 22 give 28 with the new
        // look and 30 with the old one.
        b->resize(b->width(), 2 * b->FMetrics.TBSpace + value + (gNewLook ? 0 : 2));
        b->Realign();
    };
    apply(this);
    forSiblings(apply);
}

void TDToolBar::setTBSpace(int value)
{
    const auto apply = [value](TDToolBar *b) {
        b->FMetrics.TBSpace = value;
        b->resize(b->width(), 2 * value + b->FMetrics.ControlHeight + (gNewLook ? 0 : 2));
        b->Realign();
    };
    apply(this);
    forSiblings(apply);
}

void TDToolBar::setLRSpace(int value)
{
    const auto apply = [value](TDToolBar *b) {
        b->FMetrics.LRSpace = value;
        b->Realign();
    };
    apply(this);
    forSiblings(apply);
}

void TDToolBar::setControlPlaceMent(int value)
{
    FMetrics.ControlPlaceMent = value;
    Realign();
}

void TDToolBar::setStyle(TToolbarStyle value)
{
    const auto apply = [value](TDToolBar *b) {
        b->FStyle = value;
        b->Realign();
    };
    // gNewLook changes before any Realign runs, so every bar is laid out with the new look.
    gNewLook = value != tsWin31;
    FMetrics.GrowDocked = !gNewLook;
    apply(this);
    forSiblings([&](TDToolBar *b) {
        b->FMetrics.GrowDocked = !gNewLook;
        apply(b);
    });
}

void TDToolBar::setUseControlWidth(bool value)
{
    FMetrics.UseControlWidth = value;
    Realign();
}

void TDToolBar::setFormActive(bool value)
{
    // Only a floating bar paints a caption in the active or inactive colours, so only it repaints.
    if (FFormActive == value)
        return;
    FFormActive = value;
    if (FDockStatus == dsFloat)
        update();
}

void TDToolBar::setVisible(bool visible)
{
    if (FInternalVisibility) {
        QWidget::setVisible(visible);
        return;
    }
    FUserVisible = visible;
    // A docked bar gives up its row space when hidden and takes it again when shown; floating bars
    // are not in any row.
    if (FLoaded && FDockStatus != dsFloat) {
        if (visible)
            enterArea();
        else
            leaveArea();
    }
    QWidget::setVisible(visible);
}

void TDToolBar::OwnerFormShown(bool shown)
{
    // Only floating bars, which are windows of their own, follow the form's show and hide; docked
    // bars are children inside the form.
    if (FDockStatus != dsFloat || !FLoaded)
        return;
    if (shown) {
        showWithForm(true);
        return;
    }
    FVisibleBeforeHide = FUserVisible;
    // The hiding is internal, so FUserVisible keeps the user's wish for when the form shows again.
    FInternalVisibility = true;
    QWidget::setVisible(false);
    FInternalVisibility = false;
}

// Shows the bar as its status wants: a floating bar with its form, a docked one as the user left it.
void TDToolBar::showForStatus()
{
    if (FDockStatus == dsFloat) {
        showWithForm(true);
    } else {
        FInternalVisibility = true;
        QWidget::setVisible(FUserVisible);
        FInternalVisibility = false;
    }
}

void TDToolBar::showWithForm(bool mayWait)
{
    // The bar is shown only if the user wants it and the form, if there is one, is visible.
    const bool wanted = FUserVisible && (!FOwnerForm || FOwnerForm->isVisible());
    QWindow *formWindow = FOwnerForm ? FOwnerForm->window()->windowHandle() : nullptr;
    if (wanted && mayWait && FOwnerForm && (!formWindow || !formWindow->isVisible())) {
        // The form is on its way to the screen (this runs in its show event): its own window goes
        // first, or the window system would take the toolbar for a window of its own and stack
        // the form over it, where a click on the form no longer brings the toolbar up.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The queued call checks again because the status may have changed meanwhile;
                // passing false keeps it from queueing once more.
                if (FDockStatus == dsFloat && FLoaded)
                    showWithForm(false);
            },
            Qt::QueuedConnection);
        return;
    }
    if (wanted && formWindow) {
        // Kept above its form by the window system, as a form's own tool window.
        create();
        if (QWindow *own = windowHandle(); own && own->transientParent() != formWindow)
            own->setTransientParent(formWindow);
    }
    FInternalVisibility = true;
    QWidget::setVisible(wanted);
    FInternalVisibility = false;
}

// --- layout ------------------------------------------------------------------------------------

QList<QSize> TDToolBar::controlSizes() const
{
    QList<QSize> sizes;
    for (QWidget *w : FControlOrder)
        sizes << w->size();
    return sizes;
}

void TDToolBar::computeCaptionHeight()
{
    FMetrics.FrameWidth = SystemFrameWidth;
    const QFont f = FOptions->FloatOptions.Font();
    FMetrics.CaptionHeight = ToolbarDrag::CaptionHeightFor(FOptions->FloatOptions.CaptionType(), systemCaptionHeight(),
                                                           SystemBorderHeight, std::max(1, f.pointSize()));
}

void TDToolBar::orderControls()
{
    QList<QWidget *> controls;
    QList<QRect> rects;
    for (QObject *o : children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // Top-level windows and hidden children are left out of the layout.
        if (!w || w->isWindow() || w->isHidden())
            continue;
        controls << w;
        rects << w->geometry();
    }
    FControlOrder.clear();
    for (int i : ToolbarGeometry::ReadingOrder(rects, FMetrics.ControlPlaceMent)) {
        FControlOrder << controls[i];
        // Raising in reading order makes the child stacking follow the reading order too.
        controls[i]->raise(); // the child order is the reading order
    }
    FMaxControlWidth = ToolbarGeometry::MaxControlWidth(controlSizes(), FMetrics.ControlPlaceMent);
}

void TDToolBar::buildFloatSizes()
{
    FFloatSizes = ToolbarGeometry::FloatSizes(controlSizes(), FMetrics);
}

void TDToolBar::chooseFloatSize()
{
    if (FFloatSizes.isEmpty())
        return;
    // An index of -1 means no saved layout: the chosen size is then centred on the primary screen.
    // Otherwise the saved corner is kept and only the size changes.
    const bool unsaved = FFloatIndex == -1;
    FFloatIndex = ToolbarGeometry::ChooseFloatIndex(FFloatIndex, int(FFloatSizes.size()));
    const QSize outer = ToolbarGeometry::FloatOuterSize(FFloatSizes[FFloatIndex], FMetrics);
    if (unsaved) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        FFloatRect = ToolbarGeometry::CentredFloatRect(outer, screen ? screen->availableGeometry() : QRect());
    } else {
        FFloatRect.setSize(outer);
    }
}

void TDToolBar::computeDockedSizes()
{
    const QList<QSize> sizes = controlSizes();
    FHorzRect.setSize(ToolbarGeometry::HorzSize(sizes, FMetrics));
    // The current float layout, with its index clamped into range, or null when there are no
    // layouts.
    const QSize *last = FFloatSizes.isEmpty() ? nullptr : &FFloatSizes[std::clamp<int>(FFloatIndex, 0, int(FFloatSizes.size()) - 1)];
    FVertRect.setSize(ToolbarGeometry::VertSize(sizes, FMetrics, last));
}

QRect &TDToolBar::dockedRect(TDockStatus side)
{
    return side == dsLeft || side == dsRight ? FVertRect : FHorzRect;
}

void TDToolBar::applyStatusRect()
{
    if (FDockStatus == dsFloat) {
        // The floating rectangle is brought onto the screens and kept that way in FFloatRect.
        FFloatRect = ToolbarGeometry::OntoScreen(FFloatRect, screenRects());
        setGeometry(FFloatRect);
    } else {
        setGeometry(dockedRect(FDockStatus));
    }
    arrangeControls();
}

void TDToolBar::arrangeControls()
{
    const bool floating = FDockStatus == dsFloat && FLoaded;
    int w = width();
    // A bar docked at the side lays out within its vertical width.
    if (FDockStatus == dsLeft || FDockStatus == dsRight)
        w = FVertRect.width();
    const QList<QPoint> at = ToolbarGeometry::Arrange(controlSizes(), w, FMetrics, floating);
    // Arrange returns one point per control, in the same order as controlSizes.
    for (int i = 0; i < FControlOrder.size(); ++i)
        FControlOrder[i]->move(at[i]);
}

void TDToolBar::AddControl(QWidget *control)
{
    DisableAlign();
    int x = 0, y = 0;
    if (!FControlOrder.isEmpty()) {
        const QRect last = FControlOrder.last()->geometry();
        // The new control goes just past the right edge of the last control in the current order,
        // on that control's top line.
        x = last.right() + 1;
        y = last.top();
    }
    control->setParent(this);
    control->move(x, y);
    control->show();
    EnableAlign();
}

void TDToolBar::Realign()
{
    // A Realign asked for while the lock is held or one is already running is only marked as
    // pending.
    if (FAlignLock > 0 || FInRealign) {
        FRealignPending = true;
        return;
    }
    FInRealign = true;
    FRealignPending = false;
    orderControls();
    if (FLoaded) {
        buildFloatSizes();
        chooseFloatSize();
    }
    computeDockedSizes();
    if (FLoaded) {
        applyStatusRect();
        // A docked bar that is in a row enters it again with its new size, so the area rearranges
        // the row.
        if (FDockArea && FDockStatus != dsFloat && FDockArea->Rows().Contains(this))
            FDockArea->EnterBar(this, dockedRect(FDockStatus));
    } else {
        arrangeControls();
    }
    FInRealign = false;
}

void TDToolBar::EnableAlign()
{
    // The lock never goes below 0. Reaching 0 runs Realign whether or not one was pending.
    if (FAlignLock > 0)
        --FAlignLock;
    if (FAlignLock == 0)
        Realign();
}

// --- dock areas ----------------------------------------------------------------------------------

void TDToolBar::findDockAreas()
{
    // TDockSite::Of makes the form's site if there is none; all four areas exist after the first
    // bar loads.
    TDockSite *site = TDockSite::Of(FOwnerForm);
    static const TDockStatus sides[4] = {dsTop, dsLeft, dsBottom, dsRight};
    for (TDockStatus side : sides) {
        TMDocklist *area = site->Area(side);
        area->setColor(FColorDockArea);
        FAreas[side] = area;
    }
}

void TDToolBar::enterArea()
{
    if (!FDockArea || FDockStatus == dsFloat || !FLoaded)
        return;
    FDockArea->EnterBar(this, dockedRect(FDockStatus));
}

void TDToolBar::leaveArea()
{
    if (FDockArea && FDockArea->Rows().Contains(this))
        FDockArea->LeaveBar(this);
}

void TDToolBar::makeFloating(bool floating)
{
    // Both ways the bar is a child of an area: when floating, as a frameless tool window over it;
    // when docked, as a plain child widget.
    TMDocklist *area = FDockStatus == dsFloat ? FAreas[0] : FAreas[FDockStatus];
    if (!area)
        return;
    const bool hook = gHook && gHook->Holder == this;
    // Reparenting hides the widget; the internal flag keeps that out of FUserVisible.
    FInternalVisibility = true;
    if (floating)
        QWidget::setParent(area, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    else
        QWidget::setParent(area, Qt::Widget);
    setAttribute(Qt::WA_ShowWithoutActivating, floating);
    FInternalVisibility = false;
    FDockArea = area;
    if (hook && gHook->Form)
        takeHook(this, gHook->Form);
}

void TDToolBar::moveToStatus(TDockStatus status, bool snap, const QRect *outlineInArea)
{
    const TDockStatus previous = FDockStatus;
    const bool wasFloating = previous == dsFloat;
    DisableAlign();
    // Reparenting can move the focus, so the focused widget is put back afterwards.
    QWidget *focused = QApplication::focusWidget();
    leaveArea();
    FDockStatus = status;
    if (status == dsFloat) {
        if (!wasFloating)
            makeFloating(true);
        applyStatusRect();
    } else {
        FLastDockedStatus = status;
        QRect &r = dockedRect(status);
        // A drop from a drag uses the outline's corner in area coordinates; otherwise the
        // remembered docked place is used.
        if (outlineInArea)
            r.moveTopLeft(outlineInArea->topLeft());
        makeFloating(false); // into the side's area
        setGeometry(r);
        arrangeControls();
        if (FUserVisible) {
            TMDocklist *area = FDockArea;
            // A drop or setDockStatus snaps the bar to a row; ToggleDock and an unsnapped call
            // enter it at its rectangle as it is.
            if (snap)
                area->EnterBarSnapped(this, r);
            else
                area->EnterBar(this, r);
        }
    }
    showForStatus();
    EnableAlign();
    if (focused && focused != this)
        focused->setFocus();
    if (status != previous)
        finishStatusChange(previous);
}

void TDToolBar::finishStatusChange(TDockStatus previous)
{
    // FPrevDockStatus holds the old status only while OnChangeStatus runs.
    FPrevDockStatus = previous;
    if (OnChangeStatus)
        OnChangeStatus(this, previous);
    FPrevDockStatus = FDockStatus;
}

void TDToolBar::setDockStatus(TDockStatus value)
{
    if (value == FDockStatus)
        return;
    // Before the bar is loaded the status is only recorded; SetParent applies it.
    if (!FLoaded) {
        FDockStatus = value;
        if (value != dsFloat)
            FLastDockedStatus = value;
        return;
    }
    moveToStatus(value, true, nullptr);
}

void TDToolBar::ToggleDock()
{
    if (!FLoaded)
        return;
    // A double click takes the bar between floating and the side it was last docked on.
    moveToStatus(FDockStatus == dsFloat ? FLastDockedStatus : dsFloat, false, nullptr);
}

// --- saved positions -----------------------------------------------------------------------------

namespace {

int readNumber(const TRegIniStore &store, const QString &section, const QString &name, int def)
{
    const QString text = store.ReadString(section, name, QString()).trimmed();
    if (text.isEmpty())
        return def;
    bool ok = false;
    int value = 0;
    // Hex is read as unsigned and then cast, so "0xFFFFFFFF" gives -1. Surrounding spaces are
    // trimmed, and any text that does not parse gives the default.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = int(text.mid(2).toUInt(&ok, 16));
    else
        value = text.toInt(&ok);
    return ok ? value : def;
}

QString sectionOf(const TDToolBar *bar)
{
    // For example, key "APPINI", class "TMainForm" and name "Bar1" give the section
    // "APPINI\TMainForm.Bar1".
    return gKeyInEffect + QLatin1Char('\\') + bar->OwnerClassName() + QLatin1Char('.') + bar->objectName();
}

} // namespace

void TDToolBar::LoadPosition()
{
    // Without a name there is no section to keep a position in.
    if (!FOptions->SavePos || objectName().isEmpty()) {
        FFloatIndex = -1;
        return;
    }
    const TRegIniStore store;
    const QString section = sectionOf(this);
    int index = readNumber(store, section, QStringLiteral("FloatIndex"), -1);
    FFloatIndex = index;
    // A missing or stored -1 FloatIndex stops here, so an empty section leaves every other default
    // in place.
    if (index == -1)
        return;
    // A stored index below -1 would index out of range: the middle layout is used instead.
    if (index < -1)
        FFloatIndex = -1;
    // Positions are clamped before any arithmetic: the store may hold any number at all.
    FFloatRect.moveTopLeft(QPoint(StoredNumber(readNumber(store, section, QStringLiteral("FloatLeft"), 0)),
                                  StoredNumber(readNumber(store, section, QStringLiteral("FloatTop"), 0))));
    const int last = readNumber(store, section, QStringLiteral("LastDockedStatus"), 0);
    // Only the four sides are accepted; any other stored number falls back to the top.
    FLastDockedStatus = last >= dsTop && last <= dsRight ? TDockStatus(last) : dsTop;
    FDockStatus = DockStatusFrom(readNumber(store, section, QStringLiteral("Status"), FDockStatus), FDockStatus);
    QRect &r = dockedRect(FLastDockedStatus);
    r.moveTopLeft(QPoint(StoredNumber(readNumber(store, section, QStringLiteral("DockLeft"), 0)),
                         StoredNumber(readNumber(store, section, QStringLiteral("DockTop"), 0))));
}

void TDToolBar::SavePosition()
{
    if (!FOptions->SavePos || FCaption == QLatin1String("Deleted") || FOwnerClassName.isEmpty() || objectName().isEmpty())
        return;
    // Store errors only warn, because this runs from the destructor, and an exception leaving a
    // destructor would end the program.
    try {
        TRegIniStore store;
        const QString section = sectionOf(this);
        const QRect &r = dockedRect(FLastDockedStatus);
        const auto put = [&](const char *name, int value) {
            store.WriteString(section, QString::fromLatin1(name), QString::number(value));
        };
        put("FloatIndex", FFloatIndex);
        put("FloatLeft", FFloatRect.left());
        put("FloatTop", FFloatRect.top());
        put("LastDockedStatus", FLastDockedStatus);
        put("Status", FDockStatus);
        put("DockLeft", r.left());
        put("DockTop", r.top());
        store.Flush();
    } catch (const std::exception &e) {
        qWarning("Toolbar position not saved: %s", e.what());
    }
}

void TDToolBar::InitBar()
{
    if (!OnInitBar)
        return;
    int index = FFloatIndex, left = FFloatRect.left(), top = FFloatRect.top();
    TDockStatus last = FLastDockedStatus, status = FDockStatus;
    QRect &r = dockedRect(FLastDockedStatus);
    int dl = r.left(), dt = r.top();
    OnInitBar(this, index, left, top, last, status, dl, dt);
    // The handler's values replace the loaded ones. An index below -1 becomes -1, and -1 leaves
    // the other values as they were loaded.
    FFloatIndex = index < -1 ? -1 : index;
    if (FFloatIndex == -1)
        return;
    FFloatRect.moveTopLeft(QPoint(left, top));
    // dsFloat is no side to dock on, so it keeps the previous last docked side.
    FLastDockedStatus = last == dsFloat ? FLastDockedStatus : last;
    FDockStatus = status;
    dockedRect(FLastDockedStatus).moveTopLeft(QPoint(dl, dt));
}

void TDToolBar::SaveBar()
{
    if (!OnSaveBar)
        return;
    const QRect &r = dockedRect(FLastDockedStatus);
    OnSaveBar(this, FFloatIndex, FFloatRect.left(), FFloatRect.top(), FLastDockedStatus, FDockStatus, r.left(), r.top());
}

// --- mouse ---------------------------------------------------------------------------------------

QRect TDToolBar::CloseBoxRect() const
{
    if (FDockStatus != dsFloat)
        return {};
    return ToolbarDrag::CloseBoxRect(width(), FMetrics.FrameWidth, FMetrics.CaptionHeight, FOptions->FloatOptions.CloseBox(),
                                     FOptions->FloatOptions.CaptionType(), gNewLook);
}

bool TDToolBar::Dragging() const
{
    return gDrag.Bar == this && gDrag.Pressed;
}

void TDToolBar::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        // A press of any other button cancels this bar's drag.
        if (gDrag.Pressed && gDrag.Bar == this) {
            hideOutline();
            gDrag = TDragState();
        }
        QWidget::mousePressEvent(e);
        return;
    }
    // Moving and the close box need a loaded bar whose dock options allow moving.
    if (!FLoaded || !HasDockOption(FOptions->DockOptions, doAllowMove))
        return;
    const QPoint pos = e->position().toPoint();
    if (FDockStatus == dsFloat) {
        raise();
        // A press on the close box starts no drag; the release decides whether the bar closes.
        if (CloseBoxRect().contains(pos)) {
            FClosePressed = true;
            FCloseShownPressed = true;
            update();
            return;
        }
    }
    gDrag = TDragState();
    gDrag.Bar = this;
    gDrag.Pressed = true;
    gDrag.Press = e->globalPosition().toPoint();
    gDrag.FloatStyle = FDockStatus == dsFloat;
    gDrag.Target = FDockStatus;
    gDrag.FloatIndex = FFloatIndex;
    gDrag.GrabHorz = ToolbarDrag::GrabPoint(pos, size(), FHorzRect.size());
    gDrag.GrabVert = ToolbarDrag::GrabPoint(pos, size(), FVertRect.size());
    gDrag.GrabFloat = ToolbarDrag::GrabPoint(pos, size(), FFloatRect.size());
    std::array<QRect, 4> areas;
    static const TDockStatus order[4] = {dsTop, dsBottom, dsLeft, dsRight};
    for (int i = 0; i < 4; ++i) {
        TMDocklist *a = FAreas[order[i]];
        if (a)
            areas[i] = QRect(a->mapToGlobal(QPoint(0, 0)), a->size());
    }
    gDrag.Zones = ToolbarDrag::HotZones(areas, Border(), FHorzRect.size(), gDrag.GrabHorz, FVertRect.size(), gDrag.GrabVert);
    // The edge mode comes from hovering before the press: a resize keeps the starting geometry,
    // and anything else is a move.
    if (FDockStatus == dsFloat && FEdgeMode != ToolbarDrag::emMove && FFloatSizes.size() > 0)
        gDrag.ResizeStart = geometry();
    else
        FEdgeMode = ToolbarDrag::emMove;
}

void TDToolBar::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint global = e->globalPosition().toPoint();
    if (!(gDrag.Pressed && gDrag.Bar == this)) {
        // Hovering over a floating bar picks the edge mode and shows the matching resize cursor.
        if (FDockStatus == dsFloat && !FClosePressed && FLoaded) {
            FEdgeMode = ToolbarDrag::EdgeModeAt(e->position().toPoint(), size(), FMetrics.FrameWidth);
            switch (FEdgeMode) {
            case ToolbarDrag::emTop:
            case ToolbarDrag::emBottom: setCursor(Qt::SizeVerCursor); break;
            case ToolbarDrag::emLeft:
            case ToolbarDrag::emRight: setCursor(Qt::SizeHorCursor); break;
            default: unsetCursor(); break;
            }
        }
        return;
    }
    // No outline appears until the mouse leaves the press point, so a plain click leaves Drawn
    // false and its release changes nothing.
    if (global == gDrag.Press)
        return;
    QRect outline = gDrag.Outline;
    bool floatStyle = gDrag.FloatStyle;
    if (FEdgeMode == ToolbarDrag::emMove) {
        const auto target = ToolbarDrag::MoveTarget(global, gDrag.Zones, FOptions->DockOptions, FHorzRect.size(), gDrag.GrabHorz,
                                                     FVertRect.size(), gDrag.GrabVert, FFloatRect.size(), gDrag.GrabFloat);
        // Where there is no target, the last outline stays.
        if (!target)
            return;
        outline = target->Rect;
        floatStyle = target->FloatStyle;
        gDrag.Target = target->Target;
    } else {
        const auto r = ToolbarDrag::EdgeResize(ToolbarDrag::TEdgeMode(FEdgeMode), gDrag.ResizeStart, global - gDrag.Press,
                                               FFloatSizes, FMetrics.FrameWidth, FMetrics.CaptionHeight);
        outline = r.Outline;
        floatStyle = true;
        gDrag.Target = dsFloat;
        gDrag.FloatIndex = r.FloatIndex;
    }
    if (outline == gDrag.Outline && gDrag.Drawn)
        return;
    gDrag.Outline = outline;
    gDrag.FloatStyle = floatStyle;
    if (!gOutline)
        gOutline = new TDragOutline;
    // A floating outline gets FrameWidth - 1 rings; a docked one gets a single ring.
    gOutline->Show(outline, floatStyle ? FMetrics.FrameWidth - 1 : 1);
    gDrag.Drawn = true;
}

void TDToolBar::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    if (FClosePressed) {
        // A release outside the box cancels the close. One inside hides the bar through
        // setVisible, which records it as hidden by the user.
        const bool inside = CloseBoxRect().contains(e->position().toPoint());
        FClosePressed = false;
        FCloseShownPressed = false;
        update();
        if (inside)
            setVisible(false);
        return;
    }
    if (gDrag.Bar != this || !gDrag.Pressed)
        return;
    // The drag is applied only if an outline was drawn.
    endDrag(gDrag.Drawn);
}

void TDToolBar::endDrag(bool apply)
{
    // The state is copied and reset first, so events raised while the bar moves see no drag.
    const TDragState drag = gDrag;
    hideOutline();
    gDrag = TDragState();
    const int mode = FEdgeMode;
    FEdgeMode = ToolbarDrag::emMove;
    unsetCursor();
    if (!apply)
        return;
    if (drag.Target == dsFloat) {
        const TDockStatus previous = FDockStatus;
        // Only an edge resize changes the float layout; a move keeps it.
        if (mode != ToolbarDrag::emMove)
            FFloatIndex = drag.FloatIndex;
        FFloatRect = drag.Outline;
        if (previous != dsFloat) {
            moveToStatus(dsFloat, false, nullptr);
        } else {
            Realign();
        }
        return;
    }
    TMDocklist *area = FAreas[drag.Target];
    if (!area)
        return;
    // The outline is turned from screen coordinates into the target area's coordinates.
    const QRect inArea(area->mapFromGlobal(drag.Outline.topLeft()), drag.Outline.size());
    moveToStatus(drag.Target, true, &inArea);
}

void TDToolBar::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && FLoaded) {
        if (gDrag.Bar == this) {
            hideOutline();
            gDrag = TDragState();
        }
        ToggleDock();
        return;
    }
    QWidget::mouseDoubleClickEvent(e);
}

void TDToolBar::contextMenuEvent(QContextMenuEvent *e)
{
    if (!FPopUpMenu) {
        QWidget::contextMenuEvent(e);
        return;
    }
    popUp(e->globalPos());
}

QMenu *TDToolBar::PopUpMenu() const
{
    return static_cast<QMenu *>(FPopUpMenu.data());
}

void TDToolBar::setPopUpMenu(QMenu *menu)
{
    FPopUpMenu = menu;
}

void TDToolBar::popUp(const QPoint &globalPos)
{
    if (gDrag.Bar == this) {
        hideOutline();
        gDrag = TDragState();
    }
    QMenu *menu = PopUpMenu();
    // The property lets the menu's handlers tell which bar opened it.
    menu->setProperty("PopupComponent", QVariant::fromValue<QObject *>(this));
    menu->popup(globalPos);
}

// --- events and painting -------------------------------------------------------------------------

bool TDToolBar::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ChildAdded: {
        auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(e)->child());
        if (w) {
            // New child widgets are watched for context menus, showing, hiding and resizing, and
            // the bar is laid out again.
            w->installEventFilter(this);
            Realign();
        }
        break;
    }
    case QEvent::ChildRemoved:
        // The removed child leaves the order before Realign, which would otherwise move it.
        FControlOrder.removeAll(static_cast<QWidget *>(static_cast<QChildEvent *>(e)->child()));
        Realign();
        break;
    case QEvent::WindowActivate:
        setFormActive(true);
        break;
    case QEvent::Show:
        // Only a floating window that has just been shown checks its first move from the system.
        FCheckFloatPlace = FDockStatus == dsFloat && isWindow();
        break;
    case QEvent::Hide:
        FCheckFloatPlace = false;
        break;
    case QEvent::Move:
        // Spontaneous moves come from the window system.
        floatMoved(e->spontaneous());
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// A floating bar keeps its place in FFloatRect, whoever moved it.
void TDToolBar::floatMoved(bool bySystem)
{
    if (FDockStatus != dsFloat || !FLoaded || !isWindow() || !isVisible())
        return;
    if (bySystem && FCheckFloatPlace) {
        FCheckFloatPlace = false;
        if (pos() != FFloatRect.topLeft()) {
            // Shown again, a frameless window is framed anew by the window manager, and the first
            // place X reports can be read inside the new frame (its corner) instead of on the
            // screen. The bar itself stays where it was put: asking for that place again makes
            // the system confirm it, so clicks and drags on it work from the right place.
            move(FFloatRect.topLeft());
            return;
        }
    }
    // Every other move is taken as the bar's new place.
    FFloatRect.moveTopLeft(pos());
}

bool TDToolBar::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == FOwnerForm) {
        // A show or hide the window system makes (minimizing) is not the form's own.
        if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && !e->spontaneous())
            OwnerFormShown(e->type() == QEvent::Show);
        return false;
    }
    // Only the bar's direct child widgets are handled here.
    if (watched->parent() == this && watched->isWidgetType()) {
        switch (e->type()) {
        case QEvent::ContextMenu:
            // Seen here before a disabled control would swallow it.
            if (FPopUpMenu) {
                popUp(static_cast<QContextMenuEvent *>(e)->globalPos());
                return true;
            }
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            Realign();
            break;
        case QEvent::Resize:
            // Resizes that Realign itself makes are ignored, so the layout does not start over in
            // a loop.
            if (!FInRealign)
                Realign();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TDToolBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor shadow = pal.color(QPalette::Dark);
    const QColor light = pal.color(QPalette::Light);
    const int w = width(), h = height();
    p.fillRect(rect(), face);
    if (FDockStatus != dsFloat || !FLoaded) {
        // The old look draws only a black frame.
        if (!gNewLook) {
            p.setPen(Qt::black);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            return;
        }
        const auto pair = [&](QLine a, QLine b) {
            p.setPen(shadow);
            p.drawLine(a);
            p.setPen(light);
            p.drawLine(b);
        };
        // New look, docked: a groove of a shadow line and a light line along each edge.
        pair(QLine(0, 0, w - 1, 0), QLine(0, 1, w - 1, 1));
        pair(QLine(0, h - 2, w - 1, h - 2), QLine(0, h - 1, w - 1, h - 1));
        pair(QLine(w - 2, 2, w - 2, h - 2), QLine(w - 1, 2, w - 1, h - 2));
        pair(QLine(0, 2, 0, h - 2), QLine(1, 2, 1, h - 2));
        return;
    }
    // Floating: frame, caption strip, caption text, close box.
    const int fw = FMetrics.FrameWidth, ch = FMetrics.CaptionHeight;
    if (gNewLook) {
        p.setPen(light);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(shadow);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.drawLine(0, h - 1, w - 1, h - 1);
    } else {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawRect(rect().adjusted(fw - 1, fw - 1, -fw, -fw));
    }
    if (ch <= 0)
        return;
    // The caption strip sits inside the frame, along the top.
    const QRect caption(fw, fw, w - 2 * fw, ch);
    const QPalette::ColorGroup group = FFormActive ? QPalette::Active : QPalette::Inactive;
    p.fillRect(caption, pal.color(group, QPalette::Highlight));
    p.setPen(shadow);
    p.drawLine(fw, fw + ch, w - fw - 1, fw + ch);
    const QRect box = CloseBoxRect();
    QRect textArea = caption.adjusted(2, 0, -2, 0);
    if (!box.isEmpty()) {
        // The text keeps clear of the close box by the caption height plus 2 pixels; the new look
        // reserves this on both sides, the old look only on the left.
        if (gNewLook)
            textArea.adjust(ch + 2, 0, -(ch + 2), 0);
        else
            textArea.adjust(ch + 2, 0, 0, 0);
    }
    QFont f = FOptions->FloatOptions.Font();
    if (FOptions->FloatOptions.CaptionType() != ctFont)
        f.setPixelSize(std::max(1, std::min(ch - 2, 11)));
    p.setFont(f);
    p.setPen(pal.color(group, QPalette::HighlightedText));
    p.drawText(textArea, Qt::AlignVCenter | Qt::TextSingleLine | (gNewLook ? Qt::AlignLeft : Qt::AlignHCenter),
               FOptions->FloatOptions.Caption());
    if (box.isEmpty())
        return;
    if (gNewLook) {
        // The inset is a tenth of the caption height, rounded: 14 gives 1, and 15 gives 2.
        const int inset = int(std::lround(ch / 10.0));
        const QRect b = box.adjusted(inset, inset, -inset, -inset);
        p.fillRect(b, face);
        p.setPen(FCloseShownPressed ? shadow : light);
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(FCloseShownPressed ? light : shadow);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
        // When pressed, the cross moves one pixel down and right.
        const int d = FCloseShownPressed ? 1 : 0;
        const QRect x = b.adjusted(3 + d, 3 + d, -3 + d, -3 + d);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.bottomLeft(), x.topRight());
    } else {
        // The old look draws a bar 3 pixels tall across the middle of the box.
        const int y = box.center().y();
        const QRect bar(box.left() + 2, y - 1, box.width() - 4, 3);
        p.fillRect(bar, FCloseShownPressed ? Qt::black : Qt::gray);
        p.setPen(Qt::black);
        p.drawLine(bar.left(), y, bar.right(), y);
        p.setPen(Qt::white);
        p.drawLine(bar.left(), y + 1, bar.right(), y + 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Dock areas.

TMDocklist::TMDocklist(TDockStatus side, QWidget *parent) : QWidget(parent), FSide(side)
{
    // Names are picked by side, so side must be one of the four sides; Area maps dsFloat to the
    // top before it gets here.
    static const char *names[] = {"TopDockArea", "LeftDockArea", "BottomDockArea", "RightDockArea"};
    setObjectName(QString::fromLatin1(names[side]));
    FColor = palette().color(QPalette::Button);
    show();
}

TMDocklist::~TMDocklist()
{
    // FDying stops place() while the bars' destructors call LeaveBar.
    FDying = true;
    // Toolbars leave the rows while they still exist.
    const QList<TDToolBar *> bars = findChildren<TDToolBar *>(Qt::FindDirectChildrenOnly);
    // Deleting the bars runs their destructors, which save positions and leave the rows while this
    // area still exists.
    qDeleteAll(bars);
}

void TMDocklist::setColor(const QColor &c)
{
    FColor = c;
    update();
}

int TMDocklist::Length() const
{
    return Horizontal() ? width() : height();
}

QList<TDToolBar *> TMDocklist::Bars() const
{
    QList<TDToolBar *> bars;
    // Rows hold bars as untyped pointers; only toolbars are ever entered.
    for (const auto &e : FRows.Entries())
        bars << static_cast<TDToolBar *>(const_cast<void *>(e.Bar));
    return bars;
}

namespace {
int alongOf(const QRect &r, bool horizontal)
{
    return horizontal ? r.left() : r.top();
}
int acrossOf(const QRect &r, bool horizontal)
{
    return horizontal ? r.top() : r.left();
}
int lengthOf(const QRect &r, bool horizontal)
{
    return horizontal ? r.width() : r.height();
}
int thicknessOf(const QRect &r, bool horizontal)
{
    return horizontal ? r.height() : r.width();
}
} // namespace

void TMDocklist::EnterBar(TDToolBar *bar, const QRect &rect)
{
    const bool h = Horizontal();
    FRows.SetBorder(bar->Border());
    const bool lines = bar->Ctl3DLines();
    const bool newLook = TDToolBar::NewLookToolbars();
    // The base offset is 0 with the old look. With the new look it is 2 at the top, 0 on the left,
    // and 2 at the bottom or right only with 3D lines.
    FRows.SetBase(!newLook ? 0 : FSide == dsTop ? 2 : FSide == dsLeft ? 0 : (lines ? 2 : 0));
    // A bar already in a row is updated in place and keeps its row; a new bar is entered at its
    // position across the area.
    if (FRows.Contains(bar))
        FRows.Update(bar, alongOf(rect, h), lengthOf(rect, h), thicknessOf(rect, h), Length());
    else
        FRows.Enter(bar, acrossOf(rect, h), alongOf(rect, h), lengthOf(rect, h), thicknessOf(rect, h), Length());
    place();
}

void TMDocklist::EnterBarSnapped(TDToolBar *bar, const QRect &rect)
{
    const bool h = Horizontal();
    FRows.SetBorder(bar->Border());
    // The bar leaves first, so its own entry does not count when the row spans are measured.
    FRows.Leave(bar, Length());
    QList<ToolbarDrag::TRowSpan> spans;
    const QList<int> positions = FRows.RowPositions();
    for (int r = 0; r < positions.size(); ++r) {
        int far = positions[r];
        for (const auto &e : FRows.Entries())
            if (e.Row == r + 1)
                far = std::max(far, e.Across + e.Thickness);
        spans << ToolbarDrag::TRowSpan{positions[r], far};
    }
    // SnapToRow picks an existing row or a new one from the rectangle's position across the area
    // and the control height.
    const ToolbarDrag::TSnap snap = ToolbarDrag::SnapToRow(spans, acrossOf(rect, h), bar->ControlHeight());
    FRows.EnterRow(bar, snap.Row, snap.NewRow, alongOf(rect, h), lengthOf(rect, h), thicknessOf(rect, h), Length());
    place();
}

void TMDocklist::LeaveBar(TDToolBar *bar)
{
    FRows.Leave(bar, Length());
    if (!FDying)
        place();
}

void TMDocklist::ArrangeBars()
{
    FRows.Arrange(Length());
    place();
}

void TMDocklist::place()
{
    // This guard stops re-entry when the bars' setGeometry calls lead back into place.
    if (FPlacing)
        return;
    FPlacing = true;
    const bool h = Horizontal();
    for (const auto &e : FRows.Entries()) {
        auto *bar = static_cast<TDToolBar *>(const_cast<void *>(e.Bar));
        const QRect r = h ? QRect(e.Start, e.Across, e.Length, e.Thickness) : QRect(e.Across, e.Start, e.Thickness, e.Length);
        (h ? bar->FHorzRect : bar->FVertRect).moveTopLeft(r.topLeft());
        bar->setGeometry(r);
    }
    int thickness = 0;
    if (!FRows.Entries().empty()) {
        // The thickness is the rows' far edge, adjusted for the look. The old look adds the
        // border, plus 2 for tsCustom. The new look subtracts it on the right, and at the top or
        // left without 3D lines: border 2 and far edge 30 on the right give 28.
        thickness = FRows.FarEdge();
        const auto *first = static_cast<const TDToolBar *>(FRows.Entries().front().Bar);
        const int border = first->Border();
        if (!TDToolBar::NewLookToolbars())
            thickness += border + (first->Style() == tsCustom ? 2 : 0);
        else if (((FSide == dsTop || FSide == dsLeft || FSide == dsRight) && !first->Ctl3DLines()) ||
                 (FSide == dsRight && first->Ctl3DLines()))
            thickness -= border;
    }
    FPlacing = false;
    // The site lays out again only when the thickness changes; an area with no bars gets 0 and
    // takes no space.
    if (thickness != FThickness) {
        FThickness = thickness;
        if (auto *site = qobject_cast<TDockSite *>(parentWidget()))
            site->Relayout();
    }
    update();
}

void TMDocklist::resizeEvent(QResizeEvent *)
{
    // A resize rearranges the rows to the new length, but not one that place itself causes.
    if (!FRows.Entries().empty() && !FPlacing)
        ArrangeBars();
}

void TMDocklist::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FColor);
    if (!TDToolBar::NewLookToolbars() || height() <= 0 || width() <= 0)
        return;
    const QColor shadow = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
    const int w = width(), h = height();
    const bool any = !FRows.Entries().empty();
    // The first bar's 3D lines setting stands for the whole area.
    const bool lines = any && static_cast<const TDToolBar *>(FRows.Entries().front().Bar)->Ctl3DLines();
    const auto hpair = [&](int y) {
        p.setPen(shadow);
        p.drawLine(0, y, w - 1, y);
        p.setPen(light);
        p.drawLine(0, y + 1, w - 1, y + 1);
    };
    const auto vpair = [&](int x) {
        p.setPen(shadow);
        p.drawLine(x, 0, x, h - 1);
        p.setPen(light);
        p.drawLine(x + 1, 0, x + 1, h - 1);
    };
    switch (FSide) {
    case dsTop:
        hpair(0);
        if (lines)
            hpair(h - 2);
        break;
    case dsBottom:
        if (lines)
            hpair(0);
        hpair(h - 2);
        break;
    case dsLeft:
        if (lines)
            vpair(w - 2);
        break;
    case dsRight:
        if (lines)
            vpair(0);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Dock site.

TDockSite::TDockSite(QWidget *parent, QWidget *client) : QWidget(parent)
{
    setObjectName(QStringLiteral("DockSite"));
    setClient(client);
}

void TDockSite::setClient(QWidget *client)
{
    FClient = client;
    if (client) {
        client->setParent(this);
        client->show();
    }
    Relayout();
}

TMDocklist *TDockSite::Area(TDockStatus side)
{
    // dsFloat shares the top area's slot.
    const int i = side == dsFloat ? 0 : int(side);
    if (!FAreas[i]) {
        FAreas[i] = new TMDocklist(side == dsFloat ? dsTop : side, this);
        Relayout();
    }
    return FAreas[i];
}

TDockSite *TDockSite::Of(QWidget *form)
{
    // One site per form. A site made here fills the form, lies under the form's other children and
    // follows the form's resizes through its event filter.
    if (auto *site = form->findChild<TDockSite *>())
        return site;
    auto *site = new TDockSite(form);
    site->FFillsForm = true;
    site->setGeometry(form->rect());
    site->lower();
    site->show();
    form->installEventFilter(site);
    return site;
}

bool TDockSite::eventFilter(QObject *watched, QEvent *e)
{
    if (FFillsForm && watched == parentWidget() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, e);
}

void TDockSite::resizeEvent(QResizeEvent *)
{
    Relayout();
}

void TDockSite::Relayout()
{
    const int w = width(), h = height();
    // An area that does not exist counts as 0 thick.
    const auto thick = [this](int i) { return FAreas[i] ? FAreas[i]->Thickness() : 0; };
    const int top = thick(dsTop), bottom = thick(dsBottom), left = thick(dsLeft), right = thick(dsRight);
    if (FAreas[dsTop])
        FAreas[dsTop]->setGeometry(0, 0, w, top);
    if (FAreas[dsBottom])
        FAreas[dsBottom]->setGeometry(0, h - bottom, w, bottom);
    // The top and bottom areas span the full width, the side areas fill the height between them,
    // and the client takes the middle; the sizes are clamped at 0.
    const int middle = std::max(0, h - top - bottom);
    if (FAreas[dsLeft])
        FAreas[dsLeft]->setGeometry(0, top, left, middle);
    if (FAreas[dsRight])
        FAreas[dsRight]->setGeometry(w - right, top, right, middle);
    if (FClient)
        FClient->setGeometry(left, top, std::max(0, w - left - right), middle);
}
