#include "engine/editorwidget.h"

#include "engine/ansi.h"
#include "engine/caretshape.h"
#include "engine/clipboard.h"
#include "engine/editcontroller.h"
#include "engine/markerglyphs.h"
#include "engine/scrollscale.h"
#include "platform/fixedfont.h"
#include "platform/guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace {

// Windows whose being active keeps editor commands away from every editor.
bool isBlockingWindowName(const QString &name)
{
    return name == QLatin1String("WinMgr") || name == QLatin1String("Filetracker")
           || name == QLatin1String("BasicReplaceDlg") || name == QLatin1String("BasicFindDlg");
}

// Sets a bar to the editor's range and page; its thumb follows the editor's position unless the
// user is dragging it.
void syncBar(QScrollBar &bar, int min, int max, int page, int pos)
{
    bar.setRange(min, max);
    bar.setSingleStep(1);
    bar.setPageStep(std::max(1, page));
    if (!bar.isSliderDown())
        bar.setValue(ScrollScale::Thumb(pos, min, max));
}

}  // namespace

TEditorWidget::TEditorWidget(QWidget *parent, std::unique_ptr<TCustomEditor> editor)
    : QAbstractScrollArea(parent), FEditor(editor ? std::move(editor) : std::make_unique<TCustomEditor>())
{
    FMarkerBitmap = MarkerGlyphs::MarkersImage();
    // A click gives the focus in mousePressEvent, where the controller may refuse it.
    setFocusPolicy(Qt::TabFocus);
    // Every paint covers the whole client area, so the background is never erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TEditorWidget::vertAction);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &TEditorWidget::horzAction);
    resize(200, 150);
    FEditor->SetView(this);
    applyStyle();
    remeasure();
    ScrollBarsChanged();
}

TEditorWidget::~TEditorWidget()
{
    FEditor->SetView(nullptr);
    FEditor.reset();
}

void TEditorWidget::SetFontColor(const QColor &c)
{
    FFontColor = c;
    viewport()->update();
}

void TEditorWidget::SetCellMetrics(const TCellMetrics &cells)
{
    FCells = cells;
    FCellsInjected = true;
    remeasure();
}

void TEditorWidget::ClearCellMetrics()
{
    FCellsInjected = false;
    remeasure();
}

void TEditorWidget::SetMarkerBitmap(const QImage &strip)
{
    FMarkerBitmap = strip;
    viewport()->update();
}

bool TEditorWidget::textEmpty() const
{
    return FEditor->TextLength() == 0 && FEditor->LineCount() <= 1;
}

// --- measuring and style ------------------------------------------------------------------------

void TEditorWidget::remeasure()
{
    // A font that is not drawn fixed pitch (a stored choice, or a face that is not installed as
    // one) would put its wide letters over their neighbours in the cells: the system's fixed-pitch
    // font of its size and styles draws instead. The editor keeps the font it was given, so the
    // stored choice stays as the user made it.
    const QFont drawn = DrawableFixedFont(FEditor->FixedFont());
    if (!FCellsInjected)
        FCells = MeasureFont(drawn);
    FPainter = std::make_unique<TLinePainter>(drawn, FCells);
    FEditor->SetMetrics(FCells.CharWidth, FCells.LineHeight, viewport()->width(), viewport()->height());
}

void TEditorWidget::applyStyle()
{
    if (FEditor->BorderStyle() == bsSingle)
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    else
        setFrameStyle(QFrame::NoFrame);
    const TScrollStyle bars = FEditor->ScrollBars();
    const Qt::ScrollBarPolicy shown = FEditor->ScrollBarsAlways() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    setVerticalScrollBarPolicy(bars == ssVertical || bars == ssBoth ? shown : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(bars == ssHorizontal || bars == ssBoth ? shown : Qt::ScrollBarAlwaysOff);
}

void TEditorWidget::StyleChanged()
{
    applyStyle();
    remeasure();
    ScrollBarsChanged();
    restartBlink();
    InvalidateAll();
}

void TEditorWidget::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    remeasure();
}

void TEditorWidget::changeEvent(QEvent *e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange)
        InvalidateAll();
}

QRect TEditorWidget::textArea() const
{
    return {FEditor->LeftMargin(), 0, FEditor->VisibleCols() * FCells.CharWidth, viewport()->height()};
}

// --- scroll bars --------------------------------------------------------------------------------

void TEditorWidget::ScrollBarsChanged()
{
    FBarsPending = true;
    if (FBarsQueued)
        return;
    FBarsQueued = true;
    // Ranges and bar visibility change the client area, so they are never touched inside a paint.
    QMetaObject::invokeMethod(this, [this] { ApplyScrollBars(); }, Qt::QueuedConnection);
}

void TEditorWidget::ApplyScrollBars()
{
    FBarsQueued = false;
    if (!FBarsPending)
        return;
    FBarsPending = false;
    FSyncingBars = true;
    const TCustomEditor &ed = *FEditor;
    int min = 0, max = 0;
    ed.VertScrollRange(min, max);
    syncBar(*verticalScrollBar(), min, max, ed.VisibleRows() / std::max(1, ed.ScrollScale()), ed.VertScrollPos());
    ed.HorzScrollRange(min, max);
    syncBar(*horizontalScrollBar(), min, max, ed.VisibleCols() - 1, ed.LeftColumn());
    FSyncingBars = false;
}

void TEditorWidget::scrollContentsBy(int, int)
{
    // The view follows the editor's TopLine and LeftColumn, moved by the bar actions below; a bar
    // value alone (clamped, scaled) never moves it.
}

void TEditorWidget::vertAction(int action)
{
    if (FSyncingBars)
        return;
    const auto guard = FEditor->LockText();  // the bar's own events are not this widget's
    TCustomEditor &ed = *FEditor;
    QScrollBar *bar = verticalScrollBar();
    const auto a = static_cast<QAbstractSlider::SliderAction>(action);
    switch (a) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
        ed.ScrollView(0, ScrollScale::VertDelta(a, ed.VisibleRows()));
        bar->setSliderPosition(ScrollScale::Thumb(ed.VertScrollPos(), bar->minimum(), bar->maximum()));
        return;
    case QAbstractSlider::SliderToMinimum:
        ed.ScrollView(0, 1 - ed.TopLine());
        return;
    case QAbstractSlider::SliderToMaximum:
    case QAbstractSlider::SliderMove:
        ed.ScrollView(0, ed.LineOfThumb(a == QAbstractSlider::SliderMove ? bar->sliderPosition() : bar->maximum())
                             - ed.TopLine());
        return;
    default:
        return;
    }
}

void TEditorWidget::horzAction(int action)
{
    if (FSyncingBars)
        return;
    const auto guard = FEditor->LockText();
    TCustomEditor &ed = *FEditor;
    QScrollBar *bar = horizontalScrollBar();
    const auto a = static_cast<QAbstractSlider::SliderAction>(action);
    switch (a) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
        // From where the view stands, which may be right of the bar's range on a long line.
        ed.ScrollView(ScrollScale::HorzDelta(a, ed.VisibleCols()), 0);
        bar->setSliderPosition(ScrollScale::Thumb(ed.LeftColumn(), bar->minimum(), bar->maximum()));
        return;
    case QAbstractSlider::SliderToMinimum:
        ed.ScrollView(-ed.LeftColumn(), 0);
        return;
    case QAbstractSlider::SliderToMaximum:
        ed.ScrollView(bar->maximum() - ed.LeftColumn(), 0);
        return;
    case QAbstractSlider::SliderMove:
        ed.ScrollView(bar->sliderPosition() - ed.LeftColumn(), 0);
        InvalidateAll();
        return;
    default:
        return;
    }
}

void TEditorWidget::wheelEvent(QWheelEvent *e)
{
    // Three lines (or columns) a notch, in the editor's own units so the scale does not matter.
    const QPoint steps = e->angleDelta() / 40;
    if (steps.isNull()) {
        e->ignore();
        return;
    }
    if (e->modifiers() & Qt::ShiftModifier || (steps.y() == 0 && steps.x() != 0))
        FEditor->ScrollView(-(steps.x() != 0 ? steps.x() : steps.y()), 0);
    else
        FEditor->ScrollView(0, -steps.y());
    e->accept();
}

// --- invalidation and scrolling -----------------------------------------------------------------

void TEditorWidget::InvalidateAll()
{
    FInvalidatePending = true;
    viewport()->update();
}

void TEditorWidget::InvalidateLines(int first, int last)
{
    if (FInvalidatePending)
        return;
    const int lh = FCells.LineHeight;
    const int top = FEditor->TopLine();
    const int rows = FEditor->VisibleRows() + 1;
    const long long r1 = std::max<long long>(0, static_cast<long long>(first) - top);
    const long long r2 = last == INT_MAX ? rows : std::min<long long>(rows, static_cast<long long>(last) - top);
    if (r2 < r1 || r1 > rows)
        return;
    if (last == INT_MAX)
        viewport()->update(QRect(0, int(r1) * lh, viewport()->width(), viewport()->height() - int(r1) * lh));
    else
        viewport()->update(QRect(0, int(r1) * lh, viewport()->width(), int(r2 - r1 + 1) * lh));
}

void TEditorWidget::ScrollText(int columnDelta, int lineDelta)
{
    const int rows = FEditor->VisibleRows();
    const int cols = FEditor->VisibleCols();
    if (FInvalidatePending || !viewport()->isVisible() || (columnDelta != 0 && lineDelta != 0)
        || std::abs(lineDelta) >= rows || std::abs(columnDelta) >= cols) {
        InvalidateAll();
        return;
    }
    QRect area = textArea();
    if (lineDelta != 0 && FEditor->ShowBookmarks())
        area.setLeft(0);
    const int dx = -columnDelta * FCells.CharWidth;
    const int dy = -lineDelta * FCells.LineHeight;
    viewport()->scroll(dx, dy, area);
    // The caret's pixels move with the text; paint over where they land. After the scroll: the
    // scroll moves what is already marked for repainting along with the pixels, so a mark made
    // before it would land one step beyond them.
    if (FCaretInView)
        viewport()->update(caretRect().translated(dx, dy));
}

void TEditorWidget::UpdateNow()
{
    if (viewport()->isVisible())
        viewport()->repaint();
}

// --- caret and status ---------------------------------------------------------------------------

QRect TEditorWidget::caretRect() const
{
    const TEditCaret &shape = FEditor->InsertMode() ? FEditor->CaretIns() : FEditor->CaretOvr();
    return CaretRect(shape, FCaretPos.x(), FCaretPos.y(), FCells.CharWidth, FCells.LineHeight);
}

void TEditorWidget::PlaceCaret(int x, int y, bool visible)
{
    if (FCaretInView)
        viewport()->update(caretRect());
    FCaretPos = QPoint(x, y);
    FCaretInView = visible;
    if (FCaretInView) {
        FBlinkOn = true;
        viewport()->update(caretRect());
    }
    restartBlink();
}

void TEditorWidget::restartBlink()
{
    FBlinkOn = true;
    const int period = QApplication::cursorFlashTime();
    if (hasFocus() && period > 0)
        FBlinkTimer.start(period / 2, this);
    else
        FBlinkTimer.stop();
}

bool TEditorWidget::PostStatus(int line, int column)
{
    FStatusLine = line;
    FStatusColumn = column;
    if (!FStatusQueued) {
        FStatusQueued = true;
        // Reported after the current event is done, with the latest position only.
        QMetaObject::invokeMethod(
            this,
            [this] {
                FStatusQueued = false;
                FEditor->ReportStatus(FStatusLine, FStatusColumn);
            },
            Qt::QueuedConnection);
    }
    return true;
}

void TEditorWidget::Beep() { QApplication::beep(); }

bool TEditorWidget::HasFocus() const { return hasFocus(); }

bool TEditorWidget::CommandsBlocked() const
{
    const QWidget *active = QApplication::activeWindow();
    return active && isBlockingWindowName(active->objectName());
}

bool TEditorWidget::MousePosition(int &x, int &y) const
{
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    x = p.x();
    y = p.y();
    return true;
}

bool TEditorWidget::SetClipboardText(const QByteArray &text)
{
    return TAnsiClipboard::SetText(text);
}

QByteArray TEditorWidget::ClipboardText() const
{
    return TAnsiClipboard::Text();
}

// --- painting -----------------------------------------------------------------------------------

bool TEditorWidget::selectionShown() const
{
    return isEnabled() && FEditor->HasSelection() && (hasFocus() || !FEditor->HideSelection());
}

void TEditorWidget::paintEvent(QPaintEvent *e)
{
    QPainter p(viewport());
    PaintView(p, e->rect());
}

void TEditorWidget::PaintView(QPainter &p, const QRect &clip)
{
    TCustomEditor &ed = *FEditor;
    // Also called outside a paint event (tests, printing the view).
    const auto guard = ed.LockText();

    const int cw = FCells.CharWidth;
    const int lh = FCells.LineHeight;
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int leftMargin = ed.LeftMargin();
    const int cols = ed.VisibleCols();
    const int rows = ed.VisibleRows();
    const int top = ed.TopLine();
    const int lineCount = ed.LineCount();
    const int textRight = leftMargin + cols * cw;
    const QColor background = ed.Color();

    TLineColors colors;
    colors.Text = isEnabled() ? FFontColor : palette().color(QPalette::Disabled, QPalette::Text);
    colors.Background = background;
    colors.SelText = ed.HighlightColors().Text;
    colors.SelBackground = ed.HighlightColors().Background;

    // Rows touched by the clip box, and the partly shown one at the bottom.
    const int firstRow = std::max(1, clip.top() / lh + 1);
    int lastRow = (clip.bottom() + 1 + lh - 1) / lh;
    lastRow = std::min(lastRow, rows + 1);

    // The shown selection in display columns.
    int hbLine = 0, hbCol = 0, heLine = 0, heCol = 0;
    if (selectionShown()) {
        int sl = 0, sc = 0, el = 0, ec = 0;
        if (ed.GetSelection(sl, sc, el, ec)) {
            const int tab = ed.TabSize();
            const QByteArray a = ed.GetLine(sl);
            const QByteArray b = ed.GetLine(el);
            hbLine = sl;
            hbCol = ColumnOfPosition(a.constData(), int(a.size()), sc, tab);
            heLine = el;
            heCol = ColumnOfPosition(b.constData(), int(b.size()), ec, tab);
        }
    }

    // Margins.
    p.fillRect(QRect(0, 0, leftMargin, height), background);
    if (textRight < width)
        p.fillRect(QRect(textRight, 0, width - textRight, height), background);

    // Marker glyphs: for each row, the lowest-numbered marker on its line.
    const int glyphW = FMarkerBitmap.width() / MarkerGlyphs::GlyphCount;
    if (ed.ShowBookmarks() && glyphW > 0 && glyphW <= leftMargin) {
        const int glyphH = FMarkerBitmap.height();
        std::array<int, 10> markerLine{};
        for (int n = 0; n < 10; ++n) {
            int col = 0;
            markerLine[size_t(n)] = ed.BookmarkIsSet(n) ? ed.GetBookmark(n, col) : -1;
        }
        for (int r = firstRow; r <= lastRow; ++r) {
            const int line = top + r - 1;
            for (int n = 0; n < 10; ++n)
                if (markerLine[size_t(n)] == line) {
                    const int rowTop = (r - 1) * lh;
                    const int y = lh >= glyphH + 2 ? rowTop + (lh - glyphH) / 2 : rowTop;
                    p.drawImage(QPoint(1, y), FMarkerBitmap, QRect(n * glyphW, 0, glyphW, glyphH));
                    break;
                }
        }
    }

    // Text rows.
    const TLinePainter &painter = *FPainter;
    const int left = ed.LeftColumn();
    const bool handler = bool(ed.OnDrawLine);
    for (int r = firstRow; r <= lastRow; ++r) {
        const int line = top + r - 1;
        const QRect rowRect(leftMargin, (r - 1) * lh, cols * cw, lh);
        if (line > lineCount) {
            p.fillRect(rowRect, background);
            continue;
        }
        const int size = handler ? std::max(1, ed.LineLength(line)) * std::max(1, ed.TabSize()) : left + cols;
        if (int(FLineBuf.size()) < size + 1)
            FLineBuf.resize(size_t(size) + 1);
        const int len = ed.GetLineExpanded(line, FLineBuf.data(), size);
        if (handler && ed.DoOnDrawLine(&p, rowRect, FLineBuf.data(), len, line, left, cols, hbLine, hbCol,
                                       heLine, heCol))
            continue;
        painter.PaintRow(p, rowRect, FLineBuf.data(), len, left, cols,
                         RowSelection(line, hbLine, hbCol, heLine, heCol), colors);
    }
    // Below the last painted row.
    const int paintedBottom = lastRow * lh;
    if (paintedBottom < height && lastRow >= rows + 1)
        p.fillRect(QRect(leftMargin, paintedBottom, cols * cw, height - paintedBottom), background);

    // The caret, inverted over what is under it.
    if (hasFocus() && FCaretInView && FBlinkOn) {
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.fillRect(caretRect(), Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    FInvalidatePending = false;
}

// --- keyboard and focus -------------------------------------------------------------------------

std::optional<TTextLock> TEditorWidget::lockText() const
{
    std::optional<TTextLock> guard;
    if (FEditor)
        guard.emplace(FEditor->LockText());
    return guard;
}

// An edit the text refuses (a paragraph or the text past its limit, no memory) raises the
// editor's error; it is shown here, once the text's lock is released, and the event counts as
// handled: the text stays as the failed step left it and the program goes on.
bool TEditorWidget::viewportEvent(QEvent *e)
{
    try {
        const auto guard = lockText();  // paints, mouse and wheel
        return QAbstractScrollArea::viewportEvent(e);
    } catch (const std::exception &x) {
        ShowException(x, this);
        return true;
    }
}

bool TEditorWidget::event(QEvent *e)
{
    try {
        return lockedEvent(e);
    } catch (const std::exception &x) {
        ShowException(x, this);
        return true;
    }
}

bool TEditorWidget::lockedEvent(QEvent *e)
{
    // Every event of the window works on the text under its lock (keys, focus, resizes that
    // re-wrap, timers, the queued scroll-bar and status updates): a loader may be appending.
    const auto guard = lockText();
    if (e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        // TAB reaches the editor only when it wants it; otherwise it moves the focus.
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && FEditor->WantTab()
            && !(ke->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void TEditorWidget::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key() == Qt::Key_Backtab ? int(Qt::Key_Tab) : e->key();
    if (FEditor->KeyDown(key, e->modifiers(), e->text()))
        e->accept();
    else
        e->ignore();
}

void TEditorWidget::focusInEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusInEvent(e);
    FEditor->FocusIn();
    restartBlink();
    if (FCaretInView)
        viewport()->update(caretRect());
}

void TEditorWidget::focusOutEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusOutEvent(e);
    FEditor->FocusOut();
    FBlinkTimer.stop();
    if (FCaretInView)
        viewport()->update(caretRect());
}

void TEditorWidget::timerEvent(QTimerEvent *e)
{
    if (e->timerId() == FBlinkTimer.timerId()) {
        FBlinkOn = !FBlinkOn;
        if (FCaretInView)
            viewport()->update(caretRect());
        return;
    }
    if (e->timerId() == FTrackTimer.timerId()) {
        if (!FTracking) {
            FTrackTimer.stop();
            return;
        }
        // Outside the window the view scrolls by itself, faster the farther the mouse is.
        const int h = viewport()->height();
        const int y = FTrackPoint.y();
        const int distance = y < 0 ? -y : (y >= h ? y - h + 1 : 0);
        if (distance == 0)
            return;
        const int pause = 3 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) - distance;
        if (FSinceAction.elapsed() > pause) {
            trackTo(FTrackPoint, false);
            FSinceAction.restart();
        }
        return;
    }
    QAbstractScrollArea::timerEvent(e);
}

// --- mouse --------------------------------------------------------------------------------------

void TEditorWidget::updateCursor(const QPoint &pt)
{
    const bool inMargin = pt.x() < FEditor->LeftMargin();
    if (inMargin == FInMargin)
        return;
    FInMargin = inMargin;
    if (inMargin)
        viewport()->setCursor(MarginCursor());
    else
        viewport()->setCursor(Qt::IBeamCursor);
}

TTextPos TEditorWidget::lineColToPos(int line, int column) const
{
    int offset = 0;
    const int para = FEditor->Paragraphs().LineToPara(line, offset);
    return {para, offset + column};
}

void TEditorWidget::selectMarginLines(int line)
{
    TCustomEditor &ed = *FEditor;
    const int lines = ed.LineCount();
    const int a = FMarginAnchor;
    const int from = std::min(a, line);
    const int to = std::max(a, line);
    // Whole lines: up to column 1 of the line after the last one, or the end of the text.
    const int endLine = to < lines ? to + 1 : to;
    const int endCol = to < lines ? 1 : ed.LineLength(to) + 1;
    const bool down = line >= a;
    // One repaint per step rather than one per scrolled line.
    viewport()->setUpdatesEnabled(false);
    ed.SetSelection(from, 1, down, endCol, endLine);
    viewport()->setUpdatesEnabled(true);
    InvalidateAll();
}

void TEditorWidget::trackTo(const QPoint &pt, bool first)
{
    TCustomEditor &ed = *FEditor;
    int line = 1, col = 1;
    ed.PointToText(pt.x(), pt.y(), line, col);
    if (FTrackMargin) {
        selectMarginLines(line);
        return;
    }
    ed.MoveCaretToPos(lineColToPos(line, col), !first || FTrackShift);
}

void TEditorWidget::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    if (!hasFocus()) {
        const TEditController *c = FEditor->Controller();
        if (c && c->EatActivationClick)
            return;
        if (isEnabled())
            setFocus(Qt::MouseFocusReason);
    }
    if (textEmpty())
        return;
    const QPoint pt = e->position().toPoint();
    TCustomEditor &ed = *FEditor;
    FTrackMargin = pt.x() < ed.LeftMargin();
    FTrackShift = e->modifiers() & Qt::ShiftModifier;
    if (FTrackMargin) {
        int line = 1, col = 1;
        ed.PointToText(pt.x(), pt.y(), line, col);
        FMarginAnchor = line;
        int sl = 0, sc = 0, el = 0, ec = 0;
        if (FTrackShift && ed.GetSelection(sl, sc, el, ec)) {
            if (ec == 1 && el > sl)
                --el;  // a whole-line selection ends at column 1 of the next line
            FMarginAnchor = std::abs(sl - line) >= std::abs(el - line) ? sl : el;
        }
    }
    FTracking = true;
    FTrackPoint = pt;
    trackTo(pt, true);
    FSinceAction.start();
    FTrackTimer.start(AutoScrollInterval, this);
}

void TEditorWidget::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    updateCursor(pt);
    if (!FTracking || !(e->buttons() & Qt::LeftButton))
        return;
    FTrackPoint = pt;
    // Inside the window every move acts; outside, the timer paces the scrolling.
    if (pt.y() >= 0 && pt.y() < viewport()->height()) {
        trackTo(pt, false);
        FSinceAction.restart();
    }
}

void TEditorWidget::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        FTracking = false;
        FTrackTimer.stop();
    }
    QAbstractScrollArea::mouseReleaseEvent(e);
}

void TEditorWidget::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || textEmpty()) {
        QAbstractScrollArea::mouseDoubleClickEvent(e);
        return;
    }
    FTracking = false;
    FTrackTimer.stop();
    const QPoint pt = e->position().toPoint();
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    int line = 1, col = 1;
    FEditor->PointToText(pt.x(), pt.y(), line, col);
    if (pt.x() < FEditor->LeftMargin())
        selectParagraphAt(line, shift);
    else
        selectWordAt(line, col, shift);
}

void TEditorWidget::selectWordAt(int line, int column, bool extend)
{
    TCustomEditor &ed = *FEditor;
    const TTextPos at = lineColToPos(line, column);
    int len = 0;
    const char *s = ed.GetPara(at.Para, len);
    int from = at.Pos;
    int to = at.Pos;  // exclusive end
    if (at.Pos <= len) {
        const char c = s[at.Pos - 1];
        if (!IsWordDelimiter(c)) {
            const TWordBounds word = WordAround(std::string_view(s, size_t(len)), at.Pos);
            from = word.From;
            to = word.To;
            while (to <= len && IsBlank(s[to - 1]))
                ++to;
        } else if (IsBlank(c)) {
            while (from > 1 && IsBlank(s[from - 2]))
                --from;
            while (to <= len && IsBlank(s[to - 1]))
                ++to;
        } else {
            to = at.Pos + 1;
        }
    }
    TTextPos start{at.Para, from};
    TTextPos end{at.Para, to};
    bool caretAtEnd = true;
    if (extend && ed.HasSelection()) {
        caretAtEnd = end > ed.SelEnd() || start >= ed.SelStart();
        start = std::min(start, ed.SelStart());
        end = std::max(end, ed.SelEnd());
    }
    if (caretAtEnd) {
        ed.MoveCaretToPos(start, false);
        ed.MoveCaretToPos(end, true);
    } else {
        ed.MoveCaretToPos(end, false);
        ed.MoveCaretToPos(start, true);
    }
}

void TEditorWidget::selectParagraphAt(int line, bool extend)
{
    TCustomEditor &ed = *FEditor;
    int first = lineColToPos(line, 1).Para;
    int last = first;
    bool caretAtEnd = true;
    if (extend && ed.HasSelection()) {
        const TTextPos s = ed.SelStart();
        TTextPos e = ed.SelEnd();
        const int endPara = e.Pos == 1 && e.Para > s.Para ? e.Para - 1 : e.Para;
        caretAtEnd = first >= s.Para;
        first = std::min(first, s.Para);
        last = std::max(last, endPara);
    }
    const int paras = ed.ParaCount();
    int lastLen = 0;
    ed.GetPara(last, lastLen);
    const TTextPos start{first, 1};
    const TTextPos end = last < paras ? TTextPos{last + 1, 1} : TTextPos{last, lastLen + 1};
    if (caretAtEnd) {
        ed.MoveCaretToPos(start, false);
        ed.MoveCaretToPos(end, true);
    } else {
        ed.MoveCaretToPos(end, false);
        ed.MoveCaretToPos(start, true);
    }
}
