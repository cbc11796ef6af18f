// The print preview window (TPreviewForm, captioned with the component's Title): pages drawn
// through the page events on a canvas in preview mode, whose logical units are printer pixels mapped onto a page
// panel of the paper's own proportions, so the preview breaks lines and pages exactly as the
// printout does. Zoom (buttons and the zoom tool), the hand tool, one or two pages, paging, go to
// page, grid, font and page setup, and Print, which closes the window and asks the component to
// print. Pages are laid out only as far as needed, except once at the start and after a layout
// change, to learn the page count.
//
// Made and shown modally by TPrintPreview::Execute for one run; user-interface thread.
#pragma once

#include "components/zorvekvar.h"
#include "mainwin/print/gopage.h"
#include "mainwin/print/printmetrics.h"
#include "mainwin/print/prevtype.h"

#include <QDialog>
#include <QPoint>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TSpecialCanvas;
class TTextMeasurer;
class TPreviewForm;

// The widget a page is painted in; clicks and drags go to the form's tools.
class TPreviewPaintBox : public QWidget
{
    Q_OBJECT
public:
    TPreviewPaintBox(TPreviewForm &form, int offset, QWidget *parent);
    int Offset; // 0: the current page, 1: the page after it

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TPreviewForm &Form;
};

class TPreviewForm : public QDialog
{
    Q_OBJECT
public:
    using TBeginPrint = std::function<void(std::unique_ptr<TPageInfo> &)>;
    using TPrintPage = std::function<void(TPageInfo &, TSpecialCanvas &)>;

    // printer: measured on (never printed to here); previewFont: the font the pages start in.
    TPreviewForm(QPrinter &printer, const TFont &previewFont, QWidget *parent = nullptr);
    ~TPreviewForm() override;

    // --- controls ---
    QToolButton *GridBut = nullptr, *ZoomCursorBut = nullptr, *HandCursorBut = nullptr;
    QToolButton *OnePageBut = nullptr, *TwoPageBut = nullptr;
    QPushButton *PrintBut = nullptr, *NextPageBut = nullptr, *PrevPageBut = nullptr;
    QPushButton *ZoomInBut = nullptr, *ZoomOutBut = nullptr, *CloseBut = nullptr;
    QPushButton *PageSetBtn = nullptr, *Button1 = nullptr;
    QLabel *CurPageLabel = nullptr, *ZoomLabel = nullptr, *HintLabel = nullptr;
    QToolButton *FirstPageSpeed = nullptr, *PrevPageSpeed = nullptr, *NextPageSpeed = nullptr;
    QToolButton *LastPageSpeed = nullptr, *PageNumSpeed = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *ContainPanel = nullptr;
    QFrame *PagePanel = nullptr, *PagePanel2 = nullptr;
    TPreviewPaintBox *PaintBox1 = nullptr, *PaintBox2 = nullptr;

    // --- state ---
    double Zoom = 1.0;
    int PageHeight100 = 0; // the page panel's height at 100%
    TZoomSteps ZoomSteps;
    TPreviewPager Pager;   // page count, highest page laid out, current page
    bool PrintRequested = false;
    TColor GridColor = 0xC0C0C0;
    int GridWidth = 2;
    TFont PreviewFont;
    std::unique_ptr<TPageInfo> Info; // the run's page information, from the begin to the end event
    TPrintMetrics Metrics;           // the printer's page, taken again after a page setup
    TBeginPrint OnBeginPrint, OnEndPrint;
    TPrintPage OnPrintPage;
    // Opens the help at a context (F1); nothing while unset.
    std::function<void(int context)> ShowHelp;
    // Shows the page setup modally (Page Setup button).
    std::function<void()> ShowPageSetup;

    // --- operations ---
    // Lays out every page once to learn the count, shows the first page and runs the window
    // modally; the begin and end events around it.
    void RunPreview();
    void PaginateTo(int page);
    // Lays out page without drawing; whether it is the last.
    bool PaginatePage(int page);
    void DisplayPage(int page, TPreviewPaintBox &box);
    void SetZoom(double zoom);
    void DrawGrid(QPainter &painter, const TSpecialCanvas &canvas);
    int CurrentPage() const { return Pager.CurrentPage; }

    // --- handlers ---
    void ZoomInButClick();
    void ZoomOutButClick();
    void GridButClick();
    void OnePageButClick();
    void TwoPageButClick();
    void NextPageButClick();
    void PrevPageButClick();
    void FirstPageSpeedClick();
    void LastPageSpeedClick();
    void PageNumSpeedClick();
    void PageSetBtnClick();
    void Button1Click();
    void PrintButClick();
    void CloseButClick();
    void FormResize();
    // The zoom tool (left: in, right: out, then the clicked point in the middle) and the hand tool.
    void PaintBoxMouseDown(Qt::MouseButton button, QPoint pos);
    void PaintBoxMouseMove(QPoint pos);
    void PaintBoxMouseUp();

    bool TwoPages() const;
    // The page panel's size at a zoom: the paper's own proportions.
    QSize PanelSize(double zoom) const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Lays out again from scratch after a change of font or page setup, back at the same page.
    void relayout();
    void reportNoRoom();
    void repaintPages();
    void updatePageControls();
    void layOutPanels();
    void updateToolCursor();
    std::unique_ptr<TSpecialCanvas> newCanvas(const QString &name);

    QPrinter &Printer;
    std::unique_ptr<TTextMeasurer> Measurer;
    QPoint PanStart;
    bool Dragging = false;
    bool NoRoomReported = false;
    bool Painting = false; // a page box paints
};

// A font chosen in a font dialog (or shown by an editor) as a font text's font; the colour and
// pitch stay those of font.
TFont FontFromQFont(const QFont &chosen, TFont font);

// The hint of the page boxes.
extern const QString PageViewHint;
