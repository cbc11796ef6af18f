// Dockable toolbars: TDToolBar (a panel of buttons and spacers that docks in one of four dock
// areas around its owner form's client, or floats as a small window with a drawn caption and a
// close box), TMDocklist (a dock area: toolbars in rows) and TDockSite (the four areas around a
// client widget). The geometry and drag rules are in toolbargeometry.h and toolbardrag.h; this
// unit applies them to widgets.
//
// Use: make the toolbar (no parent), give it an object name, add its controls as children
// (new TIEButton(bar) ...), then SetParent(form): it takes the look of the form's other
// toolbars, reads its saved position, finds or makes the form's dock site and areas, and docks
// (or floats). Adding, removing, showing or hiding a control later re-arranges it.
// The owner form may hold a TDockSite (the main window makes one around its MDI area);
// otherwise one filling the form is made.
//
// Saved positions: one registry section "<owner class>.<name>" below Options().SaveFile, seven
// values written as decimal text when the toolbar is destroyed (unless SavePos is off or its
// Caption is "Deleted"), read once in SetParent.
//
// Process-wide: one drag at a time, and one owner form hooked (the form's activation reaches its
// toolbars). User-interface thread only.
#pragma once

#include "components/toolbargeometry.h"
#include "components/toolbartypes.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class TDToolBar;
class TMDocklist;

// The floating caption's settings.
class TFloatOptions
{
public:
    explicit TFloatOptions(TDToolBar *owner);
    QString Caption() const { return FCaption; }
    void setCaption(const QString &value);
    bool CloseBox() const { return FCloseBox; }
    void setCloseBox(bool value);
    // Default "Arial", bold, half the system caption height capped at 8 points.
    QFont Font() const;
    void setFont(const QFont &value); // turns ParentFont off
    bool ParentFont() const { return FParentFont; }
    void setParentFont(bool value);
    // With ParentFont, ctDefault reads as ctSmall.
    TCaptionType CaptionType() const;
    void setCaptionType(TCaptionType value);

private:
    TDToolBar *FOwner;
    QString FCaption;
    bool FCloseBox = true;
    QFont FFont;
    bool FParentFont = false;
    TCaptionType FCaptionType = ctDefault;
};

// Docking and saving options.
class TOptions
{
public:
    explicit TOptions(TDToolBar *owner) : FloatOptions(owner), FOwner(owner) {}
    TDockOptions DockOptions = AllDockOptions;
    TFloatOptions FloatOptions;
    bool SavePos = true;
    QString SaveFile() const { return FSaveFile; }
    // Copied to every toolbar of the owner form and made the key in effect.
    void setSaveFile(const QString &value);
    void storeSaveFile(const QString &value) { FSaveFile = value; }

private:
    TDToolBar *FOwner;
    QString FSaveFile;
};

class TDToolBar : public QWidget
{
    Q_OBJECT
public:
    // The registry key of the saved positions of a configuration.
    static QString PositionsKey(const QString &configName);
    // Names whose key gets the configuration name on loading: "Default" and the tool windows'.
    static bool IsFixedName(const QString &name);
    // Process-wide look: new unless the old look is chosen.
    static bool NewLookToolbars();
    static bool Win31LookToolbars() { return !NewLookToolbars(); }

    explicit TDToolBar(QWidget *owner = nullptr);
    ~TDToolBar() override;

    // --- placing -------------------------------------------------------------------------
    // The first parent: loads the toolbar onto form (see the top of this header). Later calls
    // with another form move it there.
    void SetParent(QWidget *form);
    QWidget *OwnerForm() const { return FOwnerForm; }
    QString OwnerClassName() const { return FOwnerClassName; }
    bool IsLoaded() const { return FLoaded; }

    // --- properties ----------------------------------------------------------------------
    int FloatIndex() const { return FFloatIndex; }
    void setFloatIndex(int value) { FFloatIndex = value; }
    bool Ctl3DLines() const { return FCtl3DLines; }
    void setCtl3DLines(bool value);
    QColor ColorDockArea() const { return FColorDockArea; }
    void setColorDockArea(const QColor &value);
    int ControlHeight() const { return FMetrics.ControlHeight; }
    void setControlHeight(int value);
    int ControlPlaceMent() const { return FMetrics.ControlPlaceMent; }
    void setControlPlaceMent(int value);
    TDockStatus DockStatus() const { return FDockStatus; }
    // A different value moves the toolbar at once (snapped to a row when docking).
    void setDockStatus(TDockStatus value);
    int LRSpace() const { return FMetrics.LRSpace; }
    void setLRSpace(int value);
    TOptions &Options() { return *FOptions; }
    const TOptions &Options() const { return *FOptions; }
    TToolbarStyle Style() const { return FStyle; }
    void setStyle(TToolbarStyle value);
    int TBSpace() const { return FMetrics.TBSpace; }
    void setTBSpace(int value);
    bool UseControlWidth() const { return FMetrics.UseControlWidth; }
    void setUseControlWidth(bool value);
    // The panel's caption: "Deleted" marks a toolbar that must not save its position.
    QString Caption() const { return FCaption; }
    void setCaption(const QString &value) { FCaption = value; }
    // Shown or hidden by the user (a floating toolbar hidden with its form keeps this).
    void setVisible(bool visible) override;
    // The user's visibility: a floating toolbar hidden only with its form still counts as shown.
    bool UserVisible() const { return FUserVisible; }
    // The pop-up a right click opens, over the toolbar or any of its controls (disabled ones
    // too). Before it opens, the menu's property "PopupComponent" names this toolbar, so that
    // one menu can serve many toolbars.
    QMenu *PopUpMenu() const;
    void setPopUpMenu(QMenu *menu);

    // --- state ---------------------------------------------------------------------------
    QRect HorzRect() const { return FHorzRect; }
    QRect VertRect() const { return FVertRect; }
    QRect FloatRect() const { return FFloatRect; }
    TDockStatus LastDockedStatus() const { return FLastDockedStatus; }
    TDockStatus PrevDockStatus() const { return FPrevDockStatus; }
    int CaptionHeight() const { return FMetrics.CaptionHeight; }
    int FrameWidth() const { return FMetrics.FrameWidth; }
    int Border() const;
    int MaxControlWidth() const { return FMaxControlWidth; }
    bool FormActive() const { return FFormActive; }
    void setFormActive(bool value);
    // Visible controls in reading order.
    QList<QWidget *> ControlOrder() const { return FControlOrder; }
    QList<QSize> FloatSizes() const { return FFloatSizes; }
    TMDocklist *DockArea() const { return FDockArea; }
    TMDocklist *TopDockArea() const { return FAreas[dsTop]; }
    TMDocklist *BottomDockArea() const { return FAreas[dsBottom]; }
    TMDocklist *LeftDockArea() const { return FAreas[dsLeft]; }
    TMDocklist *RightDockArea() const { return FAreas[dsRight]; }
    // The owner form was hidden or shown: a floating toolbar goes and comes back with it. Every
    // toolbar watches its own form for this (a tool window's floating toolbar too).
    void OwnerFormShown(bool shown);
    const TToolbarMetrics &Metrics() const { return FMetrics; }
    // The close box in window coordinates (empty when none).
    QRect CloseBoxRect() const;
    bool Dragging() const;

    // --- operations ----------------------------------------------------------------------
    // Adds a control after the last one in reading order (a child placed by hand goes where its
    // position puts it) and re-arranges.
    void AddControl(QWidget *control);
    // Re-orders and re-arranges the controls and recomputes the sizes.
    void Realign();
    void DisableAlign() { ++FAlignLock; }
    void EnableAlign();
    // Floating <-> docked as a double click does.
    void ToggleDock();
    void LoadPosition();
    void SavePosition();
    virtual void InitBar();
    virtual void SaveBar();

    // --- events --------------------------------------------------------------------------
    std::function<void(TDToolBar *Sender, TDockStatus PrevDockStatus)> OnChangeStatus;
    std::function<void(TDToolBar *Sender, int &FloatIndex, int &FloatLeft, int &FloatTop, TDockStatus &LastDockStatus,
                       TDockStatus &DockStatus, int &Left, int &Top)>
        OnInitBar;
    std::function<void(TDToolBar *Sender, int FloatIndex, int FloatLeft, int FloatTop, TDockStatus LastDockStatus,
                       TDockStatus DockStatus, int Left, int Top)>
        OnSaveBar;

    // The toolbars of a form (placed in its dock areas or floating from them).
    static QList<TDToolBar *> ToolbarsOf(const QWidget *form);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
    void contextMenuEvent(QContextMenuEvent *) override;

private:
    friend class TFloatOptions;
    friend class TOptions;
    friend class TMDocklist;
    void copyLookFrom(const TDToolBar *other);
    template <typename F> void forSiblings(F f);
    void computeCaptionHeight();
    void orderControls();
    void buildFloatSizes();
    void chooseFloatSize();
    void computeDockedSizes();
    void findDockAreas();
    void applyStatusRect();
    void arrangeControls();
    void enterArea();
    void leaveArea();
    void makeFloating(bool floating);
    // A floating toolbar shows while its form does and the user has not hidden it; mayWait: while
    // the form's own window is not yet on the screen, it waits for it.
    void showWithForm(bool mayWait);
    void showForStatus();
    void moveToStatus(TDockStatus status, bool snap, const QRect *outlineInArea);
    void finishStatusChange(TDockStatus previous);
    QRect &dockedRect(TDockStatus side);
    void endDrag(bool apply);
    void updateTrackingHeight();
    QList<QSize> controlSizes() const;
    void popUp(const QPoint &globalPos);

    QWidget *FOwnerForm = nullptr;
    QString FOwnerClassName;
    bool FLoaded = false;
    int FFloatIndex = 0;
    bool FCtl3DLines = true;
    QColor FColorDockArea;
    TToolbarMetrics FMetrics;
    TDockStatus FDockStatus = dsTop;
    TDockStatus FLastDockedStatus = dsTop;
    TDockStatus FPrevDockStatus = dsTop;
    TToolbarStyle FStyle = tsAutoDetect;
    std::unique_ptr<TOptions> FOptions;
    QString FCaption;
    QRect FHorzRect, FVertRect, FFloatRect;
    QPointer<TMDocklist> FAreas[4];
    QPointer<TMDocklist> FDockArea;
    int FMaxControlWidth = 0;
    bool FFormActive = false;
    QList<QWidget *> FControlOrder;
    QList<QSize> FFloatSizes;
    bool FUserVisible = true;
    bool FVisibleBeforeHide = false;
    int FAlignLock = 0;
    bool FInRealign = false;
    bool FRealignPending = false;
    bool FInternalVisibility = false;
    bool FCheckFloatPlace = false; // shown floating: the system's first word on its place is checked
    void floatMoved(bool bySystem);
    QPointer<QWidget> FPopUpMenu; // a QMenu
    // press state
    bool FClosePressed = false;
    bool FCloseShownPressed = false;
    int FEdgeMode = 0;
};

// A user's own toolbar: told apart from the fixed ones by its class.
class ZorTB : public TDToolBar
{
    Q_OBJECT
public:
    explicit ZorTB(QWidget *owner = nullptr) : TDToolBar(owner) {}
};

// A dock area along one side of a form: its docked, visible toolbars in rows.
class TMDocklist : public QWidget
{
    Q_OBJECT
public:
    TMDocklist(TDockStatus side, QWidget *parent);
    // Frees its toolbars first, while its rows still exist.
    ~TMDocklist() override;
    TDockStatus Side() const { return FSide; }
    bool Horizontal() const { return FSide == dsTop || FSide == dsBottom; }
    const TDockRows &Rows() const { return FRows; }
    // Thickness across (0 without toolbars).
    int Thickness() const { return FThickness; }
    QColor Color() const { return FColor; }
    void setColor(const QColor &c);
    // Enter (joining the row at the toolbar's own across position, or a new row there); enter
    // by snapping (a drop or a command); leave; re-arrange after a size change.
    void EnterBar(TDToolBar *bar, const QRect &rect);
    void EnterBarSnapped(TDToolBar *bar, const QRect &rect);
    void LeaveBar(TDToolBar *bar);
    void ArrangeBars();
    int Length() const;
    QList<TDToolBar *> Bars() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void place();
    friend class TDockSite;
    bool FDying = false;
    TDockStatus FSide;
    TDockRows FRows;
    int FThickness = 0;
    QColor FColor;
    bool FPlacing = false;
};

// The four dock areas around a client widget (the main window's MDI area, a tool window's list
// area). The areas stand in the order top, bottom (full width), then left, right between them.
class TDockSite : public QWidget
{
    Q_OBJECT
public:
    explicit TDockSite(QWidget *parent, QWidget *client = nullptr);
    QWidget *Client() const { return FClient; }
    void setClient(QWidget *client);
    // The area of a side, made when missing.
    TMDocklist *Area(TDockStatus side);
    TMDocklist *ExistingArea(TDockStatus side) const { return FAreas[side == dsFloat ? 0 : side]; }
    // The site of a form: its first TDockSite, else one made to fill it.
    static TDockSite *Of(QWidget *form);
    void Relayout();

protected:
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QPointer<QWidget> FClient;
    TMDocklist *FAreas[4] = {nullptr, nullptr, nullptr, nullptr};
    bool FFillsForm = false;
};

// Gives up the hook on the owner form (a new toolbar takes it when its parent is set).
void ReleaseToolbarFormHook();
