/*
 * Implements the tool-window frame: a frameless top-level widget that places its content area
 * inside the border and below the caption bar, paints the border by style, and turns left-button
 * presses into moves or sizes by hit-testing. A press first asks the window system to move or size
 * the window. Only when it declines does beginManual record the start rectangle and pointer; mouse
 * moves then reach DragTo, which recomputes the geometry through DragGeometry until the release
 * clears the drag. An event filter on the main form copies its minimize and restore onto frames
 * that are not on top.
 */
#include "components/toolwindowframe.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>

// Works on the four edges rather than on position and size, so one edge can move while its
// opposite stays put; each std::min/std::max stops the dragged edge at minSize from the other.
// Example: start (100,100,200,150), left edge, travel (+250,0), minimum (1,1): right = 300, left =
// min(350, 299) = 299, width 1.
QRect DragGeometry(const QRect &start, Qt::Edges edges, QPoint travel, QSize minSize)
{
    // No edges means a move: the whole rectangle shifts by the travel and keeps its size.
    if (!edges)
        return start.translated(travel);
    int left = start.left(), top = start.top();
    // These are one past the last pixel (left + width), not QRect::right(), so the width comes out
    // as right - left.
    int right = start.left() + start.width(), bottom = start.top() + start.height();
    if (edges & Qt::LeftEdge)
        left = std::min(left + travel.x(), right - minSize.width());
    if (edges & Qt::RightEdge)
        right = std::max(right + travel.x(), left + minSize.width());
    if (edges & Qt::TopEdge)
        top = std::min(top + travel.y(), bottom - minSize.height());
    if (edges & Qt::BottomEdge)
        bottom = std::max(bottom + travel.y(), top + minSize.height());
    return QRect(left, top, right - left, bottom - top);
}

// Only the eight sizing answers give edges; the caption, the client and every other answer give
// none, which StartSize then ignores.
Qt::Edges EdgesOfHit(THitTest hit)
{
    switch (hit) {
    case HTLEFT: return Qt::LeftEdge;
    case HTRIGHT: return Qt::RightEdge;
    case HTTOP: return Qt::TopEdge;
    case HTBOTTOM: return Qt::BottomEdge;
    case HTTOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case HTBOTTOMRIGHT: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

namespace {

Qt::CursorShape cursorOf(Qt::Edges edges)
{
    // The diagonal cursors need an exact pair of edges; a lone edge falls through to the
    // horizontal or vertical cursor.
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    if (edges & (Qt::TopEdge | Qt::BottomEdge))
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

} // namespace

TToolWindowFrame::TToolWindowFrame(QWidget *mainForm, TFormBorderStyle borderStyle)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), FBorderStyle(borderStyle)
{
    setMainForm(mainForm);
    setMouseTracking(true);
    FContent = new QWidget(this);
    FContent->setObjectName(QStringLiteral("ClientArea"));
    // The bar is made after the content, and FrameChanged returns early while FBar is still null.
    FBar = new TQJCaptionBar(this);
    {
        // The lock makes these bar settings apply together, before the single UpdateFrame below.
        TQJBarLock lock(*FBar);
        FBar->setHeight(CaptionHeight);
        FBar->setOptions(cboButtonsSameHeight | cboDesignTimeEnhancements);
        FBar->setTransparentColor(FBar->ActiveColor());
    }
    FBar->UpdateFrame();
    // Alt+Space opens the system menu of a bar that shows one.
    auto *systemKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    systemKey->setContext(Qt::WindowShortcut);
    connect(systemKey, &QShortcut::activated, this, [this] { FBar->SystemMenuKey(); });
}

TToolWindowFrame::~TToolWindowFrame() = default;

void TToolWindowFrame::setMainForm(QWidget *mainForm)
{
    // The filter moves from the old main form to the new one; a frame never filters itself.
    // FMainForm is a QPointer, so a destroyed main form reads as null here.
    if (FMainForm)
        FMainForm->removeEventFilter(this);
    FMainForm = mainForm;
    if (mainForm && mainForm != this)
        mainForm->installEventFilter(this);
}

bool TToolWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A window on top is the main window's transient and goes with it anyway (the program closes
    // it at a minimize); the others are minimized here and given their state back.
    if (watched == FMainForm && event->type() == QEvent::WindowStateChange) {
        if (FMainForm->isMinimized()) {
            // Hidden, already minimized or on-top frames are left alone. The flag marks only
            // frames minimized along with the main form, so a frame the user minimized is not
            // restored with it.
            if (isVisible() && !isMinimized() && !OnTop()) {
                FMinimizedWithMain = true;
                setWindowState(windowState() | Qt::WindowMinimized);
            }
        } else if (FMinimizedWithMain) {
            FMinimizedWithMain = false;
            setWindowState(windowState() & ~Qt::WindowMinimized);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TToolWindowFrame::setBorderStyle(TFormBorderStyle style)
{
    // Setting the same style again does nothing; otherwise the bar lays out the frame again and
    // the border is repainted.
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    FBar->UpdateFrame();
    update();
}

void TToolWindowFrame::AddStandardItems(const QString &title, bool withMaximize, bool withToolbarSize)
{
    TQJCaptionBar &bar = *FBar;
    CloseBtn = bar.AddItem<TQJCaptionBarSystemButton>();
    CloseBtn->Name = QStringLiteral("QJCaptionBarSystemButton1");
    CloseBtn->setKind(sbkSystemClose);
    if (withMaximize) {
        MaximizeBtn = bar.AddItem<TQJCaptionBarSystemButton>();
        MaximizeBtn->Name = QStringLiteral("QJCaptionBarSystemButton2");
        MaximizeBtn->setKind(sbkMaximize);
    }
    RollupBtn = bar.AddItem<TQJCaptionBarRollupButton>();
    RollupBtn->Name = QStringLiteral("RollupBtn");
    if (withToolbarSize) {
        TBSizeBtn = bar.AddItem<TQJCaptionBarButton>();
        TBSizeBtn->Name = QStringLiteral("TBSizeBtn");
        TBSizeBtn->setCaption(QStringLiteral("TB"));
        TBSizeBtn->setAlign(taRightJustify);
    }
    OnTopBtn = bar.AddItem<TQJCaptionBarOnTopButton>();
    OnTopBtn->Name = QStringLiteral("OnTopBtn");
    {
        TQJBarLock lock(bar);
        // Every item added so far gets the button size; the title glyph is added after this loop
        // and keeps its own size.
        for (int i = 0; i < bar.ItemCount(); ++i) {
            TQJCaptionBarComponent *item = bar.Item(i);
            item->setWidth(ButtonWidth);
            item->setHeight(ButtonHeight);
        }
        if (TBSizeBtn)
            TBSizeBtn->setWidth(std::max(ButtonWidth, TBSizeBtn->Engine().StateSizeWithBevel().width()));
    }
    // The buttons are small pictures: each says what it does under the pointer.
    CloseBtn->Hint = QStringLiteral("Close");
    if (MaximizeBtn)
        MaximizeBtn->Hint = QStringLiteral("Maximize or restore");
    RollupBtn->Hint = QStringLiteral("Roll up or down");
    if (TBSizeBtn)
        TBSizeBtn->Hint = QStringLiteral("Small or large toolbar buttons");
    OnTopBtn->Hint = QStringLiteral("Keep above the main window");
    TitleGlyph = bar.AddItem<TQJCaptionBarGlyph>();
    TitleGlyph->Name = QStringLiteral("QJCaptionBarGlyph1");
    TitleGlyph->setCaption(title);
    bar.setTitle(TitleGlyph);
    setWindowTitle(title);
}

void TToolWindowFrame::SetRolledUp(bool value)
{
    // Without a roll-up button the call is ignored, and RolledUp() keeps reading false.
    if (RollupBtn)
        RollupBtn->setRolledUp(value);
}

void TToolWindowFrame::SetOnTop(bool value)
{
    if (OnTopBtn)
        OnTopBtn->setOnTop(value);
}

int TToolWindowFrame::FrameWidth() const
{
    switch (FBorderStyle) {
    case TFormBorderStyle::Sizeable: return 4;
    case TFormBorderStyle::Dialog: return 3;
    case TFormBorderStyle::None:
    case TFormBorderStyle::Single: break;
    }
    // None and Single both reserve one pixel, although None paints no line there.
    return 1;
}

THitTest TToolWindowFrame::HitTest(QPoint p) const
{
    // The caption bar's answer comes first: its buttons and caption take precedence over the edges
    // beneath them.
    const THitTest bar = FBar->HitTest(p);
    if (bar != HTNOWHERE)
        return bar;
    if (!rect().contains(p))
        return HTNOWHERE;
    // Only a sizeable frame that is not maximized reports edges. Only the top, left and right
    // strips are tested, so points on the bottom strip answer HTCLIENT.
    if (FBorderStyle == TFormBorderStyle::Sizeable && !isMaximized()) {
        const int f = FrameWidth();
        const bool left = p.x() < f, right = p.x() >= width() - f, top = p.y() < f;
        const int corner = TQJCaptionBar::CornerZone;
        // The corners take precedence over the plain top strip: with a frame width of 4, a point
        // at (2,2) is on both the top and the left strips and answers HTTOPLEFT.
        if (top && p.x() < corner)
            return HTTOPLEFT;
        if (top && p.x() >= width() - corner)
            return HTTOPRIGHT;
        if (top)
            return HTTOP;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
    }
    return HTCLIENT;
}

void TToolWindowFrame::FrameChanged()
{
    if (!FBar) // the bar lays out the frame while it is being made
        return;
    const int f = FrameWidth();
    const int top = f + FBar->Height();
    // Example: a 360 by 276 sizeable frame with an 18-pixel bar has a content area at (4, 22)
    // measuring 352 by 250. The clamps keep a very small frame from getting a negative size.
    FContent->setGeometry(f, top, std::max(0, width() - 2 * f), std::max(0, height() - top - f));
}

void TToolWindowFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FrameChanged();
}

void TToolWindowFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (FBorderStyle == TFormBorderStyle::None) {
        p.fillRect(rect(), palette().window());
        return;
    }
    if (FBorderStyle == TFormBorderStyle::Single) {
        p.fillRect(rect(), palette().window());
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    const QBrush fill = palette().window();
    // Sizeable and Dialog frames both get a raised panel border over the window fill.
    qDrawWinPanel(&p, rect(), palette(), false, &fill);
}

// ---- moving and sizing ------------------------------------------------------------------------

void TToolWindowFrame::beginManual(Qt::Edges edges, QPoint globalPos)
{
    FDragging = true;
    FDragEdges = edges;
    FDragStart = globalPos;
    FDragRect = geometry();
}

void TToolWindowFrame::StartMove(QPoint globalPos)
{
    // A maximized frame does not move. The manual drag is the fallback only when there is no
    // native window, or when the system refuses.
    if (isMaximized())
        return;
    QWindow *w = windowHandle();
    if (w && w->startSystemMove())
        return;
    beginManual({}, globalPos);
}

void TToolWindowFrame::StartSize(Qt::Edges edges, QPoint globalPos)
{
    // A rolled-up frame has its height fixed to the caption, so any size that touches the top or
    // bottom edge is refused, corners included.
    if (!edges || isMaximized() || (RolledUp() && (edges & (Qt::TopEdge | Qt::BottomEdge))))
        return;
    QWindow *w = windowHandle();
    if (w && w->startSystemResize(edges))
        return;
    beginManual(edges, globalPos);
}

void TToolWindowFrame::DragTo(QPoint globalPos)
{
    if (!FDragging)
        return;
    QSize min = minimumSize();
    // A minimum of at least 1 by 1 keeps a drag from giving the frame a zero or negative width or
    // height.
    min = min.expandedTo(QSize(1, 1));
    setGeometry(DragGeometry(FDragRect, FDragEdges, globalPos - FDragStart, min));
}

void TToolWindowFrame::EndDrag()
{
    // The geometry reached so far stays; only the manual drag ends.
    FDragging = false;
}

void TToolWindowFrame::CaptionDoubleClick()
{
    // A double click maximizes or restores only while a visible maximize button exists.
    if (!MaximizeBtn || !MaximizeBtn->Visible())
        return;
    FBar->SendSysCommand(isMaximized() ? SC_RESTORE : SC_MAXIMIZE);
}

void TToolWindowFrame::SysCommand(TSysCommand command)
{
    switch (command) {
    // close() goes through closeEvent, so a subclass that overrides it decides what closing means.
    case SC_CLOSE: close(); break;
    case SC_MAXIMIZE: showMaximized(); break;
    case SC_MINIMIZE: showMinimized(); break;
    case SC_RESTORE: showNormal(); break;
    case SC_MOVE:
    case SC_SIZE:
        // Keyboard moving and sizing belong to the window system; it starts them only from a
        // pointer press.
        break;
    }
}

void TToolWindowFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    const THitTest hit = HitTest(event->position().toPoint());
    // A caption press moves the frame. Every other answer goes to StartSize, which ignores a
    // client press because it has no edges.
    if (hit == HTCAPTION)
        StartMove(global);
    else
        StartSize(EdgesOfHit(hit), global);
}

void TToolWindowFrame::mouseMoveEvent(QMouseEvent *event)
{
    // While a manual drag is running the frame follows the pointer. Otherwise the cursor only
    // shows which edge lies under it.
    if (FDragging && (event->buttons() & Qt::LeftButton)) {
        DragTo(event->globalPosition().toPoint());
        return;
    }
    setCursor(cursorOf(EdgesOfHit(HitTest(event->position().toPoint()))));
}

void TToolWindowFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        EndDrag();
}

void TToolWindowFrame::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only a left double click on the caption counts; double clicks elsewhere in the frame do
    // nothing here.
    if (event->button() == Qt::LeftButton && HitTest(event->position().toPoint()) == HTCAPTION)
        CaptionDoubleClick();
}
