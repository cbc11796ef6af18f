/*
 * Builds and runs the print preview window. TPreviewForm lays out a toolbar, a scroll area holding
 * one or two white page panels (each filled by a TPreviewPaintBox), and a status row. RunPreview
 * calls the begin event, lays out every page, sets the zoom to 1 and runs the dialog modally, with
 * the end event in a guard. Pages are drawn on demand: a paint box's paint asks DisplayPage for
 * the current page plus the box's offset, and DisplayPage lays out earlier pages through
 * PaginatePage so the page event's state in Info reaches that page. Pager keeps page ends and the
 * page count. SetZoom, layOutPanels and the mouse handlers keep the panel size and scroll
 * position.
 */
#include "mainwin/print/preview.h"

#include "config/settings.h"
#include "mainwin/print/printcanvas.h"
#include "mainwin/print/printmetrics.h"
#include "mainwin/print/textmeasurer.h"
#include "mainwin/waitcursor.h"
#include "platform/prompts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

const QString PageViewHint =
    QStringLiteral("Page View.  With Zoom Tool, left or right click to zoom in/out.  "
                   "Click && drag with Hand Tool to pan.");

namespace {

// Passed to ShowHelp when F1 is pressed in the preview.
constexpr int PreviewHelpContext = 1197;
const QString NextHint = QStringLiteral("Advance to Next Page in Document");
const QString PrevHint = QStringLiteral("Move to Previous Page in Document");

// The zoom tool's cursor: a magnifying glass, its hot spot in the middle of the lens.
QCursor zoomCursor()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn twice, a wide white stroke under a narrow black one, so the glass shows on both light
    // and dark page areas.
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.end();
    return QCursor(pixmap, 12, 12);
}

QToolButton *newToolButton(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                           bool checkable = false)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    // The hint is both tooltip and status tip. Status tips reach the form's event() and show in
    // HintLabel.
    b->setStatusTip(hint);
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QPushButton *newButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    // Without this, Enter in the dialog would press a push button by default.
    b->setAutoDefault(false);
    return b;
}

QLabel *newLabel(QWidget *parent, const char *name, const QString &hint)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setToolTip(hint);
    l->setStatusTip(hint);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

} // namespace

// Copies family and style from chosen into font and keeps font's other fields. Size is taken in
// points when the QFont has a point size, otherwise as a negative pixel count; for example,
// pixelSize 16 gives Size -16. When neither is positive, the old Size stays.
TFont FontFromQFont(const QFont &chosen, TFont font)
{
    font.Name = chosen.family();
    if (chosen.pointSize() > 0)
        font.Size = chosen.pointSize();
    else if (chosen.pixelSize() > 0)
        font.Size = -chosen.pixelSize(); // a size in pixels, as font texts keep it
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    font.Underline = chosen.underline();
    font.StrikeOut = chosen.strikeOut();
    return font;
}

// ---- the paint boxes --------------------------------------------------------------------------

TPreviewPaintBox::TPreviewPaintBox(TPreviewForm &form, int offset, QWidget *parent)
    : QWidget(parent), Offset(offset), Form(form)
{
    // Offset 0 is the first page panel, which shows the current page; offset 1 is the second
    // panel, which shows the page after it in two-page view.
    setObjectName(offset == 0 ? QStringLiteral("PaintBox1") : QStringLiteral("PaintBox2"));
    setToolTip(PageViewHint);
    setStatusTip(PageViewHint);
}

void TPreviewPaintBox::paintEvent(QPaintEvent *)
{
    // No exception may leave a paint: a page that cannot be drawn stays blank.
    try {
        Form.DisplayPage(Form.CurrentPage() + Offset, *this);
    } catch (const std::exception &) {
    }
}

void TPreviewPaintBox::mousePressEvent(QMouseEvent *event)
{
    // Only the first box takes the zoom and hand tools; the second is shown only in two-page view,
    // where those tools are off.
    if (Offset == 0)
        Form.PaintBoxMouseDown(event->button(), event->position().toPoint());
}

void TPreviewPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    if (Offset == 0)
        Form.PaintBoxMouseMove(event->position().toPoint());
}

void TPreviewPaintBox::mouseReleaseEvent(QMouseEvent *)
{
    if (Offset == 0)
        Form.PaintBoxMouseUp();
}

// ---- the form ---------------------------------------------------------------------------------

TPreviewForm::TPreviewForm(QPrinter &printer, const TFont &previewFont, QWidget *parent)
    : QDialog(parent), PreviewFont(previewFont), Printer(printer),
      Measurer(std::make_unique<TDeviceMeasurer>(&printer))
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Print Preview"));
    resize(648, 518);
    // Pager calls this to lay out a page it has not yet reached; the result tells it whether that
    // page is the last.
    Pager.LayOutPage = [this](int page) { return PaginatePage(page); };

    auto *top = new QHBoxLayout;
    GridBut = newToolButton(this, "GridBut", QStringLiteral("&Grid"), QStringLiteral("Turns Grid On/Off"), true);
    ZoomCursorBut = newToolButton(this, "ZoomCursorBut", QStringLiteral("Zoom"),
                                  QStringLiteral("Selects the Zoom Tool to zoom in or out"), true);
    HandCursorBut = newToolButton(this, "HandCursorBut", QStringLiteral("Hand"),
                                  QStringLiteral("Selects the Hand Tool to pan across the Page"), true);
    // The group makes Zoom and Hand exclusive, as the views group below does for one and two
    // pages.
    auto *tools = new QButtonGroup(this);
    tools->addButton(ZoomCursorBut);
    tools->addButton(HandCursorBut);
    ZoomCursorBut->setChecked(true);
    OnePageBut = newToolButton(this, "OnePageBut", QStringLiteral("&1"), QStringLiteral("Display One page at a time"),
                               true);
    TwoPageBut = newToolButton(this, "TwoPageBut", QStringLiteral("&2"),
                               QStringLiteral("Display Two pages side by side"), true);
    auto *views = new QButtonGroup(this);
    views->addButton(OnePageBut);
    views->addButton(TwoPageBut);
    OnePageBut->setChecked(true);
    PrintBut = newButton(this, "PrintBut", QStringLiteral("&Print"), QStringLiteral("Print the Current Document"));
    NextPageBut = newButton(this, "NextPageBut", QStringLiteral("&Next"), NextHint);
    PrevPageBut = newButton(this, "PrevPageBut", QStringLiteral("Pre&v"), PrevHint);
    PrevPageBut->setEnabled(false);
    ZoomInBut = newButton(this, "ZoomInBut", QStringLiteral("Zoom &In"), QStringLiteral("Zoom In on the page"));
    ZoomOutBut = newButton(this, "ZoomOutBut", QStringLiteral("Zoom &Out"), QStringLiteral("Zoom Out of the page"));
    CloseBut = newButton(this, "CloseBut", QStringLiteral("&Close"), QStringLiteral("Close the Print Preview window"));
    PageSetBtn = newButton(this, "PageSetBtn", QStringLiteral("Page &Setup"), QStringLiteral("Show page setup dialog"));
    Button1 = newButton(this, "Button1", QStringLiteral("&Font"),
                        QStringLiteral("Change font used for preview and print"));
    for (QWidget *w : std::initializer_list<QWidget *>{PrintBut, GridBut, ZoomCursorBut, HandCursorBut, OnePageBut,
                                                       TwoPageBut, PrevPageBut, NextPageBut, ZoomInBut, ZoomOutBut,
                                                       PageSetBtn, Button1, CloseBut})
        top->addWidget(w);
    top->addStretch(1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Not resizable: layOutPanels sizes ContainPanel itself to centre the pages or make them
    // scroll.
    ScrollBox1->setWidgetResizable(false);
    ContainPanel = new QWidget;
    ContainPanel->setObjectName(QStringLiteral("ContainPanel"));
    ContainPanel->setAutoFillBackground(true);
    // A dark backdrop around the white page panels.
    QPalette shadow = ContainPanel->palette();
    shadow.setColor(QPalette::Window, shadow.color(QPalette::Dark));
    ContainPanel->setPalette(shadow);
    auto makePanel = [this](const char *name, int offset, TPreviewPaintBox *&box) {
        auto *panel = new QFrame(ContainPanel);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setAutoFillBackground(true);
        QPalette white = panel->palette();
        white.setColor(QPalette::Window, Qt::white);
        panel->setPalette(white);
        box = new TPreviewPaintBox(*this, offset, panel);
        auto *fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(box);
        return panel;
    };
    PagePanel = makePanel("PagePanel", 0, PaintBox1);
    PagePanel2 = makePanel("PagePanel2", 1, PaintBox2);
    // Hidden until two-page view; layOutPanels shows it then.
    PagePanel2->hide();
    ScrollBox1->setWidget(ContainPanel);

    auto *bottom = new QHBoxLayout;
    CurPageLabel = newLabel(this, "CurPageLabel", QStringLiteral("Displays the Current Page of the Document"));
    ZoomLabel = newLabel(this, "ZoomLabel", QStringLiteral("Displays the Current Zoom Level (100% = normal)"));
    HintLabel = newLabel(this, "HintLabel", QString());
    FirstPageSpeed = newToolButton(this, "FirstPageSpeed", QStringLiteral("|<"),
                                   QStringLiteral("Go to First Page in Document"));
    PrevPageSpeed = newToolButton(this, "PrevPageSpeed", QStringLiteral("<"), PrevHint);
    NextPageSpeed = newToolButton(this, "NextPageSpeed", QStringLiteral(">"), NextHint);
    LastPageSpeed = newToolButton(this, "LastPageSpeed", QStringLiteral(">|"),
                                  QStringLiteral("Go to Last Page in Document"));
    PageNumSpeed = newToolButton(this, "PageNumSpeed", QStringLiteral("#"),
                                 QStringLiteral("Go to Page by Page Number"));
    bottom->addWidget(CurPageLabel);
    bottom->addWidget(ZoomLabel);
    bottom->addWidget(HintLabel, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{FirstPageSpeed, PrevPageSpeed, NextPageSpeed, LastPageSpeed,
                                                       PageNumSpeed})
        bottom->addWidget(w);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ScrollBox1, 1);
    layout->addLayout(bottom);

    connect(GridBut, &QToolButton::clicked, this, [this] { GridButClick(); });
    connect(ZoomCursorBut, &QToolButton::clicked, this, [this] { updateToolCursor(); });
    connect(HandCursorBut, &QToolButton::clicked, this, [this] { updateToolCursor(); });
    connect(OnePageBut, &QToolButton::clicked, this, [this] { OnePageButClick(); });
    connect(TwoPageBut, &QToolButton::clicked, this, [this] { TwoPageButClick(); });
    connect(PrintBut, &QPushButton::clicked, this, [this] { PrintButClick(); });
    connect(NextPageBut, &QPushButton::clicked, this, [this] { NextPageButClick(); });
    connect(PrevPageBut, &QPushButton::clicked, this, [this] { PrevPageButClick(); });
    connect(ZoomInBut, &QPushButton::clicked, this, [this] { ZoomInButClick(); });
    connect(ZoomOutBut, &QPushButton::clicked, this, [this] { ZoomOutButClick(); });
    connect(CloseBut, &QPushButton::clicked, this, [this] { CloseButClick(); });
    connect(PageSetBtn, &QPushButton::clicked, this, [this] { PageSetBtnClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(FirstPageSpeed, &QToolButton::clicked, this, [this] { FirstPageSpeedClick(); });
    connect(PrevPageSpeed, &QToolButton::clicked, this, [this] { PrevPageButClick(); });
    connect(NextPageSpeed, &QToolButton::clicked, this, [this] { NextPageButClick(); });
    connect(LastPageSpeed, &QToolButton::clicked, this, [this] { LastPageSpeedClick(); });
    connect(PageNumSpeed, &QToolButton::clicked, this, [this] { PageNumSpeedClick(); });

    Metrics = MetricsOf(Printer);
    // The page panel's height at zoom 1.0: the scroll area's height less 8 pixels, at least 1.
    // FormResize recomputes it when the window is shown or resized, since the height here is not
    // yet final.
    PageHeight100 = std::max(1, ScrollBox1->height() - 8);
    updateToolCursor();
    updatePageControls();
}

TPreviewForm::~TPreviewForm() = default;

bool TPreviewForm::TwoPages() const
{
    return TwoPageBut->isChecked();
}

// Each canvas shares the form's page metrics and one text measurer for the printer, so preview and
// pagination measure text alike.
std::unique_ptr<TSpecialCanvas> TPreviewForm::newCanvas(const QString &name)
{
    return std::make_unique<TSpecialCanvas>(name, Metrics, RPMarg, *Measurer);
}

void TPreviewForm::RunPreview()
{
    if (!OnBeginPrint)
        throw PrintException("Begin Print Function Not Assigned!");
    // Fonts that do not scale smoothly are only warned about; the preview still runs with them.
    if (!QFontDatabase::isSmoothlyScalable(QFontInfo(PreviewFont.QtFont()).family()))
        Prompts().messageBox(
            QStringLiteral("Notice"),
            QStringLiteral("The font you are using in this edit window\n\ris not a TrueType font and will not "
                           "preview\n\rproperly.\n\r\n\rUse the Font button on the preview form to select\n\ra "
                           "TrueType font like Courier New or MS Line Draw \n\rfor best results!"),
            mtWarning, mbOK, mbNone, this);
    OnBeginPrint(Info);
    // On any exit from the modal run, including an exception, the owner gets its end event and the
    // page info is dropped.
    const auto end = qScopeGuard([this] {
        if (OnEndPrint)
            OnEndPrint(Info);
        Info.reset();
    });
    // Laying out to -1 goes through every page, so the page count is known before anything is
    // shown; then page 1 becomes current.
    Pager.Reset();
    Pager.CurrentPage = -1;
    PaginateTo(-1);
    PaginateTo(1);
    SetZoom(1.0);
    // After pagination, because the page event is what sets NoRoom.
    reportNoRoom();
    Prompts().execModal(*this);
}

void TPreviewForm::reportNoRoom()
{
    // Reported once per layout; relayout clears the flag so a new page setup or font can report
    // again.
    if (!Info || !Info->NoRoom || NoRoomReported)
        return;
    NoRoomReported = true;
    Prompts().messageBox(
        QStringLiteral("Notice"),
        QStringLiteral("The header, the footer and the margins leave no room for the text on the page!"), mtWarning,
        mbOK, mbNone, this);
}

void TPreviewForm::PaginateTo(int page)
{
    SetWaitCursor(true);
    // The guard restores the cursor even when the page event throws during layout.
    const auto restore = qScopeGuard([] { SetWaitCursor(false); });
    Pager.PaginateTo(page);
    updatePageControls();
}

bool TPreviewForm::PaginatePage(int page)
{
    // Showing every page number would cost more than laying the page out; a page box that lays
    // out the pages before its own may not repaint another widget from its paint.
    const bool progress = !Painting && (page == 1 || page % 64 == 0);
    if (progress) {
        HintLabel->setText(QStringLiteral("Paginating Page %1").arg(page));
        HintLabel->repaint();
    }
    if (!OnPrintPage)
        throw PrintException("Print Page Function Not Assigned!");
    if (!Info)
        throw PrintException("Begin Print Function Not Assigned!");
    // A fresh canvas in paginate mode measures without drawing. Pager.Record then keeps whether
    // this page ended the document.
    const auto canvas = newCanvas(QStringLiteral("Paginate"));
    canvas->SetPaginateMode();
    canvas->SetFont(PreviewFont);
    Info->PageNumber = page;
    Info->LastPage = false;
    OnPrintPage(*Info, *canvas);
    Pager.Record(page, Info->LastPage);
    // The hint is cleared after a shown progress text, or when the last page turns up outside a
    // paint. For example, page 128 shows "Paginating Page 128" and clears it once that page is
    // laid out.
    if (progress || (!Painting && Info->LastPage))
        HintLabel->clear();
    return Info->LastPage;
}

void TPreviewForm::DisplayPage(int page, TPreviewPaintBox &box)
{
    // Nothing is drawn once Print was pressed, before the begin event, without a page event, or
    // for a page past the end (for example, the second box when the current page is the last).
    if (PrintRequested || !Info || !OnPrintPage || page < 1 || Pager.PastTheEnd(page))
        return;
    // The page before must have been laid out to know where this one starts.
    Painting = true;
    const auto painted = qScopeGuard([this] { Painting = false; });
    // Lays out only the pages between the highest one reached and the one to draw, and only while
    // the count is unknown. For example, with HighestPage 3 and page 7, pages 4, 5 and 6 are laid
    // out.
    for (int n = std::max(Pager.HighestPage, 0) + 1; n < page && Pager.PageCount < 0; ++n)
        PaginatePage(n);
    // Laying out the pages before it may have shown the document ends before this page.
    if (Pager.PastTheEnd(page))
        return;
    const auto canvas = newCanvas(QStringLiteral("Display Page"));
    QPainter painter(&box);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The whole physical page onto the box, which has the page's own proportions.
    painter.setWindow(0, 0, canvas->PageWidth, canvas->PageHeight);
    painter.setViewport(0, 0, box.width(), box.height());
    painter.setBackgroundMode(Qt::TransparentMode);
    // The grid is drawn before the clip, so it covers the whole paper.
    if (GridBut->isChecked())
        DrawGrid(painter, *canvas);
    // Only the part of the paper the printer reaches, and nothing right of the right margin.
    painter.setClipRect(QRect(canvas->NoPrintLeft, canvas->NoPrintTop, canvas->RightLimit - canvas->NoPrintLeft,
                              canvas->PrintBottom - canvas->NoPrintTop));
    canvas->SetPreviewMode(&painter);
    canvas->SetFont(PreviewFont);
    Info->PageNumber = page;
    Info->LastPage = false;
    OnPrintPage(*Info, *canvas);
    // Records under Info->PageNumber, the number the page event leaves, so the pager learns this
    // page's end as drawn.
    Pager.Record(Info->PageNumber, Info->LastPage);
    // Only the first box updates the controls, so the second box's page never becomes the current
    // one in the labels.
    if (box.Offset == 0)
        updatePageControls();
}

void TPreviewForm::updatePageControls()
{
    const int page = Pager.CurrentPage;
    CurPageLabel->setText(QStringLiteral("Page %1").arg(page));
    const bool back = page > 1;
    // Forward stays enabled while the page count is unknown (negative), since a further page may
    // still exist.
    const bool forward = Pager.PageCount < 0 || page < Pager.PageCount;
    PrevPageBut->setEnabled(back);
    PrevPageSpeed->setEnabled(back);
    FirstPageSpeed->setEnabled(back);
    NextPageBut->setEnabled(forward);
    NextPageSpeed->setEnabled(forward);
    LastPageSpeed->setEnabled(forward);
}

void TPreviewForm::DrawGrid(QPainter &painter, const TSpecialCanvas &canvas)
{
    painter.save();
    // A grid line keeps its width in screen pixels at every zoom.
    QPen pen(ColorToQColor(GridColor));
    pen.setWidth(GridWidth);
    pen.setCosmetic(true);
    painter.setPen(pen);
    // A line every XRes units across and every YRes units down, skipped when a resolution is zero.
    // For example, PageWidth 5100 with XRes 600 draws 8 lines, at 600 to 4800.
    if (canvas.XRes > 0)
        for (int i = 1; i <= canvas.PageWidth / canvas.XRes; ++i)
            painter.drawLine(canvas.XRes * i, 0, canvas.XRes * i, canvas.PageHeight);
    if (canvas.YRes > 0)
        for (int i = 1; i <= canvas.PageHeight / canvas.YRes; ++i)
            painter.drawLine(0, canvas.YRes * i, canvas.PageWidth, canvas.YRes * i);
    painter.restore();
}

QSize TPreviewForm::PanelSize(double zoom) const
{
    const double height = PageHeight100 * zoom;
    // The paper's own proportions, in screen pixels of equal width and height.
    double ratio = 1.0;
    if (Metrics.PageHeight > 0 && Metrics.XRes > 0)
        ratio = double(Metrics.PageWidth) / Metrics.PageHeight * double(Metrics.YRes) / Metrics.XRes;
    return QSize(std::max(1, int(std::lround(height * ratio))), std::max(1, int(std::lround(height))));
}

void TPreviewForm::SetZoom(double zoom)
{
    Zoom = zoom;
    ZoomLabel->setText(ZoomText(zoom));
    // Zoom is fixed at 1.0 in two-page view, so both buttons are off there.
    ZoomInBut->setEnabled(!TwoPages() && ZoomSteps.CanZoomIn(zoom));
    ZoomOutBut->setEnabled(!TwoPages() && ZoomSteps.CanZoomOut(zoom));
    layOutPanels();
}

void TPreviewForm::layOutPanels()
{
    // Two-page view always uses zoom 1.0; the current zoom applies only to one page.
    const QSize size = PanelSize(TwoPages() ? 1.0 : Zoom);
    const QSize avail = ScrollBox1->contentsRect().size();
    // Two panels side by side with a 10-pixel gap between them.
    const int width = TwoPages() ? 2 * size.width() + 10 : size.width();
    int cw = 0, ch = 0, x = 3, y = 3;
    // A page that fits is centred with no scroll bar; otherwise the content is 3 pixels wider on
    // each side and scrolls. For example, with 800 available and a 400-wide page, 406 < 799 gives
    // a content width of 800 and x = 200.
    if (width + 6 < avail.width() - 1) {
        cw = avail.width();
        ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        x = (cw - width) / 2;
    } else {
        cw = width + 6;
        ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    if (size.height() + 6 < avail.height() - 1) {
        ch = avail.height();
        ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        y = (ch - size.height()) / 2;
    } else {
        ch = size.height() + 6;
        ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    ContainPanel->resize(cw, ch);
    PagePanel->setGeometry(x, y, size.width(), size.height());
    PagePanel2->setGeometry(x + size.width() + 10, y, size.width(), size.height());
    PagePanel2->setVisible(TwoPages());
    repaintPages();
}

void TPreviewForm::repaintPages()
{
    PaintBox1->update();
    PaintBox2->update();
}

void TPreviewForm::updateToolCursor()
{
    if (TwoPages()) {
        PaintBox1->unsetCursor();
        return;
    }
    if (HandCursorBut->isChecked())
        PaintBox1->setCursor(Qt::OpenHandCursor);
    else
        PaintBox1->setCursor(zoomCursor());
}

void TPreviewForm::ZoomInButClick()
{
    if (ZoomSteps.CanZoomIn(Zoom))
        SetZoom(ZoomSteps.ZoomIn(Zoom));
}

void TPreviewForm::ZoomOutButClick()
{
    if (ZoomSteps.CanZoomOut(Zoom))
        SetZoom(ZoomSteps.ZoomOut(Zoom));
}

void TPreviewForm::GridButClick()
{
    repaintPages();
}

void TPreviewForm::OnePageButClick()
{
    OnePageBut->setChecked(true);
    PaintBox1->setEnabled(true);
    ZoomCursorBut->setEnabled(true);
    HandCursorBut->setEnabled(true);
    SetZoom(1.0);
    updateToolCursor();
}

void TPreviewForm::TwoPageButClick()
{
    TwoPageBut->setChecked(true);
    // The tools and the first box's mouse are off in two-page view, where the zoom cannot change.
    PaintBox1->setEnabled(false);
    ZoomCursorBut->setEnabled(false);
    HandCursorBut->setEnabled(false);
    SetZoom(1.0);
    updateToolCursor();
}

void TPreviewForm::NextPageButClick()
{
    PaginateTo(Pager.CurrentPage + 1);
    repaintPages();
}

void TPreviewForm::PrevPageButClick()
{
    // Never goes below page 1.
    PaginateTo(std::max(1, Pager.CurrentPage - 1));
    repaintPages();
}

void TPreviewForm::FirstPageSpeedClick()
{
    PaginateTo(1);
    repaintPages();
}

void TPreviewForm::LastPageSpeedClick()
{
    // -1 lays out every page and makes the last one current.
    PaginateTo(-1);
    repaintPages();
}

void TPreviewForm::PageNumSpeedClick()
{
    TGoPageForm go(this);
    go.PageNum->setValue(Pager.CurrentPage);
    if (Prompts().execModal(go) != QDialog::Accepted)
        return;
    // -1 would mean "every page" to the layout; any page below 1 shows the first.
    PaginateTo(std::max(1, go.PageNum->value()));
    repaintPages();
}

void TPreviewForm::relayout()
{
    // The current page is saved because the layout starts again from page 1 and then returns to
    // it.
    const int page = Pager.CurrentPage;
    // Page setup or a new font can change the page, so metrics, pager, the no-room report and the
    // owner's layout state all start over.
    Metrics = MetricsOf(Printer);
    Pager.Reset();
    NoRoomReported = false;
    if (Info) {
        Info->ResetLayout();
        Info->NoRoom = false;
    }
    PaginateTo(-1);
    PaginateTo(page);
    layOutPanels();
    reportNoRoom();
}

void TPreviewForm::PageSetBtnClick()
{
    if (ShowPageSetup)
        ShowPageSetup();
    relayout();
}

void TPreviewForm::Button1Click()
{
    QFont font = PreviewFont.QtFont();
    if (!Prompts().getFont(font, QStringLiteral("Font"), false, this))
        return;
    PreviewFont = FontFromQFont(font, PreviewFont);
    relayout();
}

void TPreviewForm::PrintButClick()
{
    // Execute reads this after the dialog closes to start printing; it also stops DisplayPage from
    // drawing.
    PrintRequested = true;
    accept();
}

void TPreviewForm::CloseButClick()
{
    reject();
}

void TPreviewForm::FormResize()
{
    // Keeps zoom 1.0 as tall as the scroll area whenever the window's size changes.
    PageHeight100 = std::max(1, ScrollBox1->height() - 8);
    layOutPanels();
}

void TPreviewForm::PaintBoxMouseDown(Qt::MouseButton button, QPoint pos)
{
    if (TwoPages())
        return;
    if (HandCursorBut->isChecked()) {
        PanStart = pos;
        Dragging = true;
        PaintBox1->setCursor(Qt::ClosedHandCursor);
        return;
    }
    const QSize before = PagePanel->size();
    if (button == Qt::LeftButton)
        ZoomInButClick();
    else if (button == Qt::RightButton)
        ZoomOutButClick();
    else
        return;
    // The clicked point moves to the middle of the view.
    const QSize after = PagePanel->size();
    // The clicked point, scaled from the old panel size to the new one and offset by the panel's
    // place in the content, is put in the middle of the view. For example, a click at (100, 200)
    // on a 400 by 500 panel zoomed to 800 by 1000 becomes (200, 400) plus the panel's position.
    const int x = PagePanel->x() + int(std::lround(double(pos.x()) * after.width() / std::max(1, before.width())));
    const int y = PagePanel->y() + int(std::lround(double(pos.y()) * after.height() / std::max(1, before.height())));
    const QSize view = ScrollBox1->viewport()->size();
    ScrollBox1->horizontalScrollBar()->setValue(x - view.width() / 2);
    ScrollBox1->verticalScrollBar()->setValue(y - view.height() / 2);
}

void TPreviewForm::PaintBoxMouseMove(QPoint pos)
{
    if (!Dragging)
        return;
    // The box moves with the scroll, so the pressed point comes back under the mouse.
    const QPoint delta = PanStart - pos;
    ScrollBox1->horizontalScrollBar()->setValue(ScrollBox1->horizontalScrollBar()->value() + delta.x());
    ScrollBox1->verticalScrollBar()->setValue(ScrollBox1->verticalScrollBar()->value() + delta.y());
}

void TPreviewForm::PaintBoxMouseUp()
{
    if (!Dragging)
        return;
    Dragging = false;
    updateToolCursor();
}

bool TPreviewForm::event(QEvent *event)
{
    // The preview shows the hints of its own controls while it is up.
    if (event->type() == QEvent::StatusTip) {
        HintLabel->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void TPreviewForm::keyPressEvent(QKeyEvent *event)
{
    // F1 is taken by the preview even when no help is assigned.
    if (event->key() == Qt::Key_F1) {
        if (ShowHelp)
            ShowHelp(PreviewHelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The size is final only once the window is shown, so panel height and layout are computed
    // again here.
    FormResize();
    updateToolCursor();
}
