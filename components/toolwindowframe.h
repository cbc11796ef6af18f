// TToolWindowFrame: the window every tool window is built in. A parentless frameless window with
// a drawn border, a caption bar (QJDsgFrm.h) along its top and a content area below it, which the
// tool window fills. It moves by its caption and sizes by its edges like any window: the window
// system does it (QWindow::startSystemMove / startSystemResize) and, where the system refuses
// (offscreen), the frame follows the pointer itself.
//
// The standard items of a tool window (AddStandardItems), from the right: close, maximize,
// roll-up "RollupBtn", the text button "TB" "TBSizeBtn", on-top "OnTopBtn"; from the left the
// title glyph. Roll-up hides the content and fixes the height to the caption; on-top makes the
// main window the frame's transient parent (above the main window, never above other programs).
//
// Having no parent, the frame goes with the main window as an owned window would: minimized with
// it and brought back when it is restored.
//
// Owns its caption bar and content (Qt children). User-interface thread only.
#pragma once

#include "components/QJCapBtn.h"
#include "components/QJDsgFrm.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

// Where a drag of the frame (a move, or a size by the given edges) puts it: the start rectangle
// with the pointer's travel applied to the dragged edges, never smaller than minSize (the edge
// being dragged stops; the opposite edge stays).
QRect DragGeometry(const QRect &start, Qt::Edges edges, QPoint travel, QSize minSize);
// The edges a hit-test answer sizes (none for the caption and the client).
Qt::Edges EdgesOfHit(THitTest hit);

class TToolWindowFrame : public QWidget, public TQJCaptionForm
{
    Q_OBJECT
public:
    // The bar is as high as the title's letters need on this system's fonts; buttons fit their
    // pictures with the bevel.
    static constexpr int CaptionHeight = 18;
    static constexpr int ButtonWidth = 16, ButtonHeight = 14;

    // mainForm: the window that on-top keeps this one above (may be set later).
    explicit TToolWindowFrame(QWidget *mainForm = nullptr,
                              TFormBorderStyle borderStyle = TFormBorderStyle::Sizeable);
    ~TToolWindowFrame() override;

    TQJCaptionBar *CaptionBar() const { return FBar; }
    QWidget *Content() const { return FContent; }
    void setMainForm(QWidget *mainForm);
    void setBorderStyle(TFormBorderStyle style);

    // The standard items: close, maximize (withMaximize), roll-up, "TB" (withToolbarSize),
    // on-top and the title with its caption. Each stays reachable through the members below.
    void AddStandardItems(const QString &title, bool withMaximize = true, bool withToolbarSize = true);
    TQJCaptionBarSystemButton *CloseBtn = nullptr;
    TQJCaptionBarSystemButton *MaximizeBtn = nullptr;
    TQJCaptionBarRollupButton *RollupBtn = nullptr;
    TQJCaptionBarButton *TBSizeBtn = nullptr;
    TQJCaptionBarOnTopButton *OnTopBtn = nullptr;
    TQJCaptionBarGlyph *TitleGlyph = nullptr;

    // Roll-up and on-top through their buttons (false without them).
    bool RolledUp() const { return RollupBtn && RollupBtn->RolledUp(); }
    void SetRolledUp(bool value);
    bool OnTop() const { return OnTopBtn && OnTopBtn->OnTop(); }
    void SetOnTop(bool value);

    // Where a window point lies: the caption, an edge or corner, or the client.
    THitTest HitTest(QPoint windowPos) const;
    // A drag the frame follows itself (the window system refused it).
    bool ManualDrag() const { return FDragging; }

    // ---- TQJCaptionForm ----
    TFormBorderStyle BorderStyle() const override { return FBorderStyle; }
    int FrameWidth() const override;
    QWidget *ClientArea() const override { return FContent; }
    QWidget *MainForm() const override { return FMainForm; }
    void FrameChanged() override;
    void StartMove(QPoint globalPos) override;
    void DragTo(QPoint globalPos) override;
    void EndDrag() override;
    void CaptionDoubleClick() override;
    void SysCommand(TSysCommand command) override;

    // Sizing from an edge as a press there does it.
    void StartSize(Qt::Edges edges, QPoint globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;

private:
    void beginManual(Qt::Edges edges, QPoint globalPos);

    TQJCaptionBar *FBar = nullptr;
    QWidget *FContent = nullptr;
    QPointer<QWidget> FMainForm;
    TFormBorderStyle FBorderStyle;
    bool FMinimizedWithMain = false;
    bool FDragging = false;
    Qt::Edges FDragEdges;
    QPoint FDragStart;
    QRect FDragRect;
};
