#include "components/toolwindow.h"

#include "components/coollist1.h"
#include "components/listrowdelegate.h"
#include "components/placement.h"
#include "components/speedsearch.h"
#include "components/toolglyphs.h"
#include "platform/windowframe.h"
#include "components/zorres.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

std::function<void(int context, QWidget *owner)> ToolWindowHelp;

QRect PlaceOnScreen(QRect stored, const QList<QRect> &screens, const QSize &defaultSize)
{
    if (stored.width() <= 0 || stored.height() <= 0)
        stored.setSize(defaultSize);
    if (screens.isEmpty())
        return stored;
    // A window partly on a screen stays where the user left it, unless it is larger than that
    // screen or its caption (the only handle it has) is above the screen's top.
    const QRect area = AreaOf(stored, screens);
    if (area.intersects(stored) && stored.width() <= area.width() && stored.height() <= area.height()) {
        if (stored.top() < area.top())
            stored.moveTop(area.top());
        return stored;
    }
    return FitInside(stored, area.intersects(stored) ? area : screens.first());
}

int ColumnWidthFromSetting(int value)
{
    return StoredColumnWidth(value);
}

TStatusPanels::TStatusPanels(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(QFontMetrics(font()).height() + 8);
}

QLabel *TStatusPanels::AddPanel(int width)
{
    auto *panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("Panel%1").arg(FPanels.size()));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    FPanels << panel;
    FWidths << width;
    arrange();
    return panel;
}

void TStatusPanels::SetPanelWidth(int panel, int width)
{
    // The same width again changes nothing: arranging measures every panel's text anew.
    if (panel < 0 || panel >= FWidths.size() || FWidths[panel] == width)
        return;
    FWidths[panel] = width;
    arrange();
}

void TStatusPanels::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

bool TStatusPanels::event(QEvent *event)
{
    // A panel given a new text asks for room (it has no layout of its own to ask).
    if (event->type() == QEvent::LayoutRequest)
        arrange();
    return QWidget::event(event);
}

int TStatusPanels::PanelNeed(int panel) const
{
    const QLabel *label = FPanels.value(panel);
    if (!label || label->text().isEmpty())
        return 0;
    // The text after its indent (a framed label's own: half an "x") and as much room after it, the
    // label's sunken frame, and the gap between two panels.
    const QMargins m = label->contentsMargins();
    const QFontMetrics metrics = label->fontMetrics();
    const int indent = label->indent() >= 0 ? label->indent()
                                            : (label->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    return metrics.horizontalAdvance(label->text()) + 2 * indent + m.left() + m.right() + 2;
}

QList<int> PanelWidths(const QList<int> &given, const QList<int> &needs, int barWidth)
{
    QList<int> widths;
    int taken = 0;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const int need = needs.value(i);
        widths << (i + 1 == given.size() ? std::max({given[i], need, barWidth - taken}) : std::max(given[i], need));
        taken += widths.last();
    }
    // Too wide for the bar: the room beyond the texts goes first, the other panels' (blank) before
    // the first one's (a hint, or the selected row); then the first panel's text is cut, never the
    // others' (a count, the sort).
    int excess = taken - barWidth;
    const auto give = [&](qsizetype i, int keep) {
        const int cut = std::min(std::max(0, widths[i] - keep), excess);
        widths[i] -= cut;
        excess -= cut;
    };
    for (qsizetype i = 1; i < widths.size(); ++i)
        give(i, needs.value(i));
    if (!widths.isEmpty()) {
        give(0, needs.value(0));
        give(0, 0);
    }
    return widths;
}

void TStatusPanels::arrange()
{
    QList<int> needs;
    for (int i = 0; i < FPanels.size(); ++i)
        needs << PanelNeed(i);
    const QList<int> widths = PanelWidths(FWidths, needs, width());
    int x = 0;
    for (int i = 0; i < FPanels.size(); ++i) {
        FPanels[i]->setGeometry(x, 1, std::max(0, widths[i] - 2), height() - 2);
        x += widths[i];
    }
}

TToolWindow::TToolWindow(const QString &name, const QString &title, const TToolWindowState &state,
                         QWidget *mainWindow)
    : TToolWindowFrame(mainWindow), State(state)
{
    setObjectName(name);
    setWindowTitle(title);
    resize(DefaultWidth, DefaultHeight);

    AddStandardItems(title);
    RollupBtn->OnBeforeRollUp = [this](TQJCaptionBarComponent *) { RollupBtnBeforeRollUp(); };
    TBSizeBtn->OnClick = [this](TQJCaptionBarComponent *) { TBSizeBtnClick(); };

    auto *outer = new QVBoxLayout(Content());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    FBody = new QWidget(Content());
    outer->addWidget(FBody);
    FBodyLayout = new QVBoxLayout(FBody);
    FBodyLayout->setContentsMargins(0, 0, 0, 0);
    FBodyLayout->setSpacing(0);

    // The list and its speed search stand between the four dock areas.
    FListHolder = new QWidget;
    FListLayout = new QVBoxLayout(FListHolder);
    FListLayout->setContentsMargins(0, 0, 0, 0);
    FListLayout->setSpacing(0);
    FDockSite = new TDockSite(FBody, FListHolder);
    FBodyLayout->addWidget(FDockSite, 1);
    ToolBar = new TDToolBar(this);
    ToolBar->Options().DockOptions = AllDockOptions & ~DockOptionBit(doAllowFloat);
    ToolBar->setLRSpace(3);
    ToolBar->setTBSpace(3);
    ToolBar->setControlHeight(24);

    StatusBar = new TStatusPanels(FBody);
    FBodyLayout->addWidget(StatusBar);

    // The form sees F1 before any of its controls.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { Help(); });
}

TToolWindow::~TToolWindow() = default;

void TToolWindow::SetList(TCoolListView *list, int rightAligned)
{
    List = list;
    list->setParent(FListHolder);
    RowDelegate = new TListRowDelegate(rightAligned, list);
    list->setItemDelegate(RowDelegate);
    list->Items().SetSmallImages(KindIcons());
    FListLayout->insertWidget(0, list, 1);
    SpeedSearch = new TSpeedSearch(*list, FListHolder);
    FListLayout->insertWidget(1, SpeedSearch);
    list->OnSpeedSearch = [this](QChar typed) { SpeedSearch->Open(typed); };
    list->OnKeyDown = [this](QKeyEvent *event) { return listKeyDown(event); };
    list->OnChange = [this] { ListChange(); };
    list->OnAfterSort = [this] { ShowSortText(); };
    list->setFocus();
    // Rows shown after the window opened may make columns wider than it.
    connect(list->header(), &QHeaderView::sectionResized, this, [this] { followColumns(); });
}

void TToolWindow::WidenColumnsTogether(const std::function<void()> &setWidths)
{
    if (FColumnsChanging) {
        setWidths();
        return;
    }
    {
        const QScopedValueRollback<bool> changing(FColumnsChanging, true);
        setWidths();
    }
    followColumns();
}

void TToolWindow::followColumns()
{
    if (FColumnsChanging)
        return;
    if (!FFitWidth || !OpenWideForColumns || !isVisible() || RolledUp() ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    // A window made narrower since it was given its width is the user's: it keeps it.
    if (width() < FFitWidth) {
        FFitWidth = 0;
        return;
    }
    const int wanted = ColumnsWidth();
    if (wanted <= width())
        return;
    const QScreen *screen = QGuiApplication::screenAt(OuterGeometry(*this).center());
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect outer = OuterGeometry(*this);
    const int frame = outer.width() - width();
    const int newWidth = std::min(wanted, area.width() - frame);
    if (newWidth <= width())
        return;
    // Wider to the right; moved left as far as the screen's edge needs.
    const int shift = std::max(0, outer.left() + newWidth + frame - 1 - area.right());
    FFitWidth = newWidth;
    setGeometry(QRect(geometry().topLeft() - QPoint(std::min(shift, outer.left() - area.left()), 0),
                      QSize(newWidth, height())));
}

bool TToolWindow::listKeyDown(QKeyEvent *event)
{
    const int key = event->key() == Qt::Key_Enter ? int(Qt::Key_Return) : event->key();
    for (const TListKey &listKey : std::as_const(ListKeys)) {
        if (listKey.Key != key)
            continue;
        if (listKey.Run && (!listKey.NeedsRow || List->SelectedRow() >= 0))
            listKey.Run();
        UpdateTB();
        return true;
    }
    return false;
}

void TToolWindow::SetButtonHint(QToolButton *button, const QString &hint)
{
    button->setProperty("Hint", hint);
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    button->setToolTip(bar < 0 ? hint : hint.left(bar));
    button->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

void TToolWindow::AddButtons(const QList<TToolButtonSpec> &buttons)
{
    for (const TToolButtonSpec &spec : buttons) {
        QToolButton *button = addButton(QString::fromLatin1(spec.Name), QString::fromLatin1(spec.Hint), spec);
        if (spec.Field)
            *spec.Field = button;
    }
}

QToolButton *TToolWindow::AddButton(const QString &name, const QString &hint, std::function<void()> click)
{
    TToolButtonSpec spec;
    spec.Click = std::move(click);
    return addButton(name, hint, spec);
}

QToolButton *TToolWindow::addButton(const QString &name, const QString &hint, const TToolButtonSpec &spec)
{
    auto *button = new QToolButton(ToolBar);
    button->setObjectName(name);
    button->setAutoRaise(true);
    SetButtonHint(button, hint);
    button->setText(button->toolTip());
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [click = spec.Click] {
        if (click)
            click();
    });
    FButtons << button;
    FSpecs << spec;
    sizeButton(button, nullptr);
    ToolBar->AddControl(button);
    return button;
}

void TToolWindow::AddPanels(const QList<int> &widths)
{
    for (int width : widths)
        Panels << StatusBar->AddPanel(width);
}

void TToolWindow::SetSortTexts(int panel, const char *const (*texts)[2], int count)
{
    FSortPanel = panel;
    FSortTexts = texts;
    FSortTextCount = count;
}

// ---- the list -----------------------------------------------------------------------------------

void TToolWindow::UpdateTB()
{
    for (qsizetype i = 0; i < FButtons.size(); ++i)
        FButtons[i]->setEnabled(!FSpecs[i].Enabled || FSpecs[i].Enabled());
}

void TToolWindow::ListChange()
{
    if (Panels.size() < 2)
        return;
    Panels[0]->setText(SelectedCaption());
    List->Resort();
    UpdateTB();
}

void TToolWindow::ShowSortText()
{
    if (List && FSortTexts)
        ::ShowSortText(Panels.value(FSortPanel), *List, FSortTexts, FSortTextCount);
}

QString TToolWindow::SelectedCaption() const
{
    const int row = List ? List->SelectedRow() : -1;
    return row < 0 ? QString() : List->Items().Row(row).Caption;
}

QList<int> TToolWindow::SelectedRows() const
{
    QList<int> rows;
    if (!List)
        return rows;
    for (const QModelIndex &index : List->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TToolWindow::SelectFirstRow()
{
    if (List && List->Items().Count() > 0 && List->SelectedRow() < 0 && !List->currentIndex().isValid())
        List->SelectRow(0);
}

// ---- toolbar size -----------------------------------------------------------------------------

QChar TToolWindow::Mode() const
{
    return State.TBMode && *State.TBMode == QLatin1String("S") ? QLatin1Char('S') : QLatin1Char('M');
}

QString TToolWindow::GlyphKey(const QString &hint) const
{
    for (const TToolButtonSpec &spec : FSpecs)
        if (*spec.Glyph && hint == QLatin1String(spec.Hint))
            return QString::fromLatin1(spec.Glyph);
    return {};
}

void TToolWindow::AssignGlyph(QToolButton *button, const TResourceLib *lib)
{
    const QString key = GlyphKey(button->property("Hint").toString());
    if (key.isEmpty())
        return;
    const QIcon glyph = glyphFor(key, Mode(), lib);
    if (!glyph.isNull()) {
        button->setIcon(glyph);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void TToolWindow::sizeButton(QToolButton *button, const TResourceLib *lib)
{
    const QSize size = Mode() == QLatin1Char('S') ? QSize(24, 22) : QSize(38, 38);
    AssignGlyph(button, lib);
    button->setIconSize(Mode() == QLatin1Char('S') ? QSize(16, 16) : QSize(32, 32));
    button->setFixedHeight(size.height());
    // A button without its picture shows its tool tip, as wide as that needs; the window may
    // still be made as narrow as the pictures would allow.
    if (button->icon().isNull()) {
        button->setMinimumWidth(size.width());
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        button->resize(std::max(size.width(), button->sizeHint().width()), size.height());
    } else {
        button->setFixedWidth(size.width());
    }
}

void TToolWindow::PlaceToolBar()
{
    if (ToolBar->IsLoaded())
        return;
    // The main window's toolbar pop-up (its docking items) serves this toolbar too.
    if (QWidget *main = MainForm())
        ToolBar->setPopUpMenu(main->findChild<QMenu *>(QStringLiteral("PMFilebar")));
    ToolBar->SetParent(this);
}

void TToolWindow::TBResize()
{
    setUpdatesEnabled(false);
    const TResourceLib lib; // the bundle stays open while every button takes its glyph
    ToolBar->DisableAlign();
    for (QToolButton *button : std::as_const(FButtons))
        sizeButton(button, &lib);
    ToolBar->setControlHeight(Mode() == QLatin1Char('S') ? 24 : 38);
    ToolBar->EnableAlign();
    setUpdatesEnabled(true);
}

void TToolWindow::TBSizeBtnClick()
{
    if (State.TBMode)
        *State.TBMode = *State.TBMode == QLatin1String("S") ? QStringLiteral("M") : QStringLiteral("S");
    TBResize();
}

// ---- placement ------------------------------------------------------------------------------------

bool TToolWindow::ApplicationMinimized() const
{
    return MainForm() && MainForm()->window()->isMinimized();
}

void TToolWindow::PlaceFromSettings()
{
    if (!State.LastX || !State.LastY || !State.LastCX || !State.LastCY)
        return;
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    // The window is never smaller than its parts need: the place is found for the size it takes.
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    int defaultWidth = DefaultWidth;
    if (OpenWideForColumns) {
        ApplyColumnWidths();
        defaultWidth = std::max(defaultWidth, ColumnsWidth());
    }
    const QSize defaultSize = QSize(defaultWidth, DefaultHeight).expandedTo(least);
    // Edges it could not be used at (no size, beyond any screen, too small for its list and
    // buttons) count as none stored, like the settings' defaults: the window was never placed.
    const std::optional<QRect> stored =
        UsableStoredEdges(*State.LastX, *State.LastY, *State.LastCX, *State.LastCY, least);
    const bool neverPlaced = !stored || *stored == QRect(0, 0, DefaultWidth, DefaultHeight);
    // Rather than the screen's corner, where it would cover the main window's caption and menu
    // bar, a window never placed opens near the main window, beside the other tool windows
    // already open rather than over them.
    const QWidget *owner = MainForm() ? MainForm()->window() : nullptr;
    if (neverPlaced && owner && owner->isVisible() && !screens.isEmpty()) {
        QList<QRect> taken;
        for (const QWidget *other : QApplication::topLevelWidgets())
            if (other != this && other->isVisible() && qobject_cast<const TToolWindowFrame *>(other))
                taken << OuterGeometry(*other);
        setGeometry(NearOwner(defaultSize, OuterGeometry(*owner), taken, screens));
        FFitWidth = OpenWideForColumns ? width() : 0;
        return;
    }
    FFitWidth = 0;
    QRect r = PlaceOnScreen(stored.value_or(QRect(QPoint(0, 0), defaultSize)), screens, defaultSize);
    if (r.width() < least.width() || r.height() < least.height())
        r = PlaceOnScreen(QRect(r.topLeft(), r.size().expandedTo(least)), screens, least);
    setGeometry(r);
}

int TToolWindow::ColumnsWidth() const
{
    if (!List)
        return 0;
    int columns = 0;
    for (int i = 0; i < List->header()->count(); ++i)
        if (!List->isColumnHidden(i))
            columns += List->columnWidth(i);
    // The window's frame and the list's, and room for the list's vertical scroll bar.
    return columns + 2 * FrameWidth() + 2 * List->frameWidth() +
           List->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, List);
}

void TToolWindow::KeepRectangle()
{
    // A window never shown has no place of the user's: its stored one stays as it was (the
    // defaults, for a window never placed).
    if (!State.LastX || !State.LastY || !State.LastCX || !State.LastCY || !FShown)
        return;
    const QRect r = geometry();
    *State.LastX = r.left();
    *State.LastY = r.top();
    *State.LastCX = r.left() + r.width();
    *State.LastCY = r.top() + r.height();
}

void TToolWindow::ApplyColumnWidths()
{
    if (!List || !State.Cols)
        return;
    for (int i = 0; i < State.ColCount; ++i)
        List->setColumnWidth(i, ColumnWidthFromSetting(State.Cols[i]));
}

void TToolWindow::KeepWindowState(bool withVisible)
{
    if (!ApplicationMinimized() && !RolledUp())
        KeepRectangle();
    if (State.RolledUp)
        *State.RolledUp = RolledUp();
    if (withVisible && State.Visible)
        *State.Visible = isVisible();
    if (State.OnTop)
        *State.OnTop = OnTop();
    if (List && State.Cols)
        for (int i = 0; i < State.ColCount; ++i)
            State.Cols[i] = List->columnWidth(i);
}

void TToolWindow::BringForward()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void TToolWindow::Help()
{
    if (ToolWindowHelp)
        ToolWindowHelp(HelpContext, this);
}

// ---- form events ----------------------------------------------------------------------------------

void TToolWindow::FormShow()
{
    PlaceFromSettings();
    if (State.RolledUp)
        SetRolledUp(*State.RolledUp);
    if (State.OnTop)
        SetOnTop(*State.OnTop);
    TBResize();
    ApplyColumnWidths();
}

bool TToolWindow::FormCloseQuery()
{
    KeepWindowState(true);
    return true;
}

void TToolWindow::FormClose()
{
    KeepWindowState(false);
}

void TToolWindow::RollupBtnBeforeRollUp()
{
    if (!ApplicationMinimized())
        KeepRectangle();
}

void TToolWindow::showhints(const QString &hint)
{
    if (!Panels.isEmpty())
        Panels.first()->setText(!hint.isEmpty() ? hint : SelectedCaption());
}

bool TToolWindow::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        showhints(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return TToolWindowFrame::event(event);
}

void TToolWindow::showEvent(QShowEvent *event)
{
    TToolWindowFrame::showEvent(event);
    PlaceToolBar();
    if (!event->spontaneous()) {
        FormShow();
        FShown = true;
    }
}

void TToolWindow::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TToolWindow::resizeEvent(QResizeEvent *event)
{
    TToolWindowFrame::resizeEvent(event);
    FormResize();
}

void TToolWindow::changeEvent(QEvent *event)
{
    TToolWindowFrame::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void ShowSortText(QLabel *panel, const TCoolListView &list, const char *const (*texts)[2], int count)
{
    const int column = list.LastSortColumn;
    if (!panel || column < 0 || column >= count)
        return;
    panel->setText(QString::fromLatin1(texts[column][list.SortAscending ? 0 : 1]));
}
