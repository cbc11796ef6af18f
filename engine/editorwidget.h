// The editor window: a scroll area that shows a TCustomEditor and feeds it the keyboard, the mouse,
// the focus and its cell metrics. The core decides what moves; this class turns its requests
// (invalidate, scroll, place the caret, report the status) into pixels, scroll bars and a blinking
// caret. Scroll-bar changes are never made inside a paint: they are collected and applied by one
// queued call right after. Every event it handles (its own, its viewport's, its scroll bars'
// actions) runs under the text's lock (TTextLock): a loader thread may be appending to the text.
#pragma once

#include "engine/editor.h"
#include "engine/editorview.h"
#include "engine/linepainter.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QImage>
#include <memory>
#include <optional>

class TEditorWidget : public QAbstractScrollArea, public TEditorView {
    Q_OBJECT
public:
    // editor: the core to show (a file editor, say); a plain TCustomEditor when none is given.
    explicit TEditorWidget(QWidget *parent = nullptr, std::unique_ptr<TCustomEditor> editor = {});
    ~TEditorWidget() override;

    TCustomEditor &Editor() const { return *FEditor; }

    // Colour of the text (the fixed font's colour).
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor &c);

    // Cell metrics: measured from the editor's FixedFont unless set here (tests, benchmarks).
    void SetCellMetrics(const TCellMetrics &cells);
    void ClearCellMetrics();
    const TCellMetrics &CellMetrics() const { return FCells; }

    // The marker strip (ten glyphs side by side); the program's own by default.
    void SetMarkerBitmap(const QImage &strip);
    const QImage &MarkerBitmap() const { return FMarkerBitmap; }

    // True while the mouse is over the left margin.
    bool InMargin() const { return FInMargin; }
    // Milliseconds between two drag auto-scroll passes of the timer.
    static constexpr int AutoScrollInterval = 15;

    // Paints the client area rectangle `clip` onto p: what a paint event does, callable on any
    // paint device of the viewport's size.
    void PaintView(QPainter &p, const QRect &clip);

    // Applies pending scroll-bar ranges and positions now (normally a queued call does it).
    void ApplyScrollBars();

    QSize sizeHint() const override { return {200, 150}; }

    // --- TEditorView ------------------------------------------------------------------------------
    void InvalidateLines(int first, int last) override;
    void InvalidateAll() override;
    void ScrollText(int columnDelta, int lineDelta) override;
    void UpdateNow() override;
    void ScrollBarsChanged() override;
    void StyleChanged() override;
    void PlaceCaret(int x, int y, bool visible) override;
    bool PostStatus(int line, int column) override;
    void Beep() override;
    bool HasFocus() const override;
    bool CommandsBlocked() const override;
    bool MousePosition(int &x, int &y) const override;
    bool SetClipboardText(const QByteArray &text) override;
    QByteArray ClipboardText() const override;

protected:
    bool event(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    // event() under the text's lock.
    bool lockedEvent(QEvent *e);
    // The text's lock while the editor exists (not during destruction).
    std::optional<TTextLock> lockText() const;
    void remeasure();
    void applyStyle();
    QRect textArea() const;
    QRect caretRect() const;
    bool selectionShown() const;
    void vertAction(int action);
    void horzAction(int action);
    void trackTo(const QPoint &pt, bool first);
    void selectMarginLines(int line);
    void selectWordAt(int line, int column, bool extend);
    void selectParagraphAt(int line, bool extend);
    TTextPos lineColToPos(int line, int column) const;
    void updateCursor(const QPoint &pt);
    void restartBlink();
    bool textEmpty() const;

    std::unique_ptr<TCustomEditor> FEditor;
    TCellMetrics FCells;
    bool FCellsInjected = false;
    QColor FFontColor = Qt::black;
    QImage FMarkerBitmap;
    std::vector<char> FLineBuf;
    std::unique_ptr<TLinePainter> FPainter;  // made again when the font or the cell changes

    // pending work
    bool FInvalidatePending = false;
    bool FBarsPending = false;
    bool FBarsQueued = false;
    bool FStatusQueued = false;
    int FStatusLine = 0;
    int FStatusColumn = 0;
    bool FSyncingBars = false;

    // caret
    QPoint FCaretPos{32767, 32767};
    bool FCaretInView = false;
    bool FBlinkOn = true;
    QBasicTimer FBlinkTimer;

    // mouse
    bool FInMargin = false;
    bool FTracking = false;
    bool FTrackMargin = false;
    bool FTrackShift = false;
    bool FTrackFirstDone = false;
    int FMarginAnchor = 1;
    QPoint FTrackPoint;
    QElapsedTimer FSinceAction;
    QBasicTimer FTrackTimer;
};
