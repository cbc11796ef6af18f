/*
 * Builds the toolbar builder's window: category list, palette group boxes of command buttons, the
 * list of toolbars with eye icons, and the buttons that create, rename, delete and resize
 * toolbars, plus the name dialog and the notice it opens. Every change to the toolbars goes
 * through TToolbarHost, after which FillTBListBox rebuilds the list from the host's entries.
 * Showing and hiding bracket the builder mode: FNotifiedClosed makes BuilderShown and
 * BuilderClosed alternate however often the window is shown or hidden. On the first activation
 * after each opening, the notice is shown unless the TBMsg setting says not to.
 */
#include "mainwin/ksetbar.h"

#include "components/dialogframe.h"
#include "components/dialoghelp.h"
#include "components/placement.h"
#include "platform/windowframe.h"
#include "components/zorres.h"
#include "config/settings.h"
#include "mainwin/tbbinder.h"
#include "mainwin/tbdrag.h"
#include "mainwin/tbnames.h"
#include "mainwin/tbpalette.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

// ---- TTBNameDlg -------------------------------------------------------------------------------

TTBNameDlg::TTBNameDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TBNameDlg"));
    setWindowTitle(QStringLiteral("Tool Bar Name Dialog"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter A Unique Name For Your New Toolbar"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(Edit1);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs on every showing, so the dialog starts with an empty field. Accepted is reset so that
// leaving by Cancel, Escape or the close box reports no name.
void TTBNameDlg::showEvent(QShowEvent *event)
{
    Edit1->clear();
    Accepted = false;
    Edit1->setFocus();
    QDialog::showEvent(event);
}

// An empty name closes the dialog with Accepted false, so askName returns empty and the caller
// does nothing. A name that fails InvalidToolbarNameError keeps the dialog open; any other name is
// accepted.
void TTBNameDlg::BitBtn1Click()
{
    const QString name = Edit1->text();
    // A name that can never be taken is refused here, with the dialog still open and the typed
    // name kept for correction; whether it is already taken is the caller's to say.
    if (!name.isEmpty()) {
        const QString error = InvalidToolbarNameError(name);
        if (!error.isEmpty()) {
            Prompts().messageDlg(error, mtError, mbOK, mbNone, this);
            Edit1->setFocus();
            return;
        }
    }
    Accepted = !name.isEmpty();
    accept();
}

// ---- TTBMessage -------------------------------------------------------------------------------

TTBMessage::TTBMessage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TBMessage"));
    setWindowTitle(QStringLiteral("Toolbar Builder Information"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("Notice:  The Default toolbar is fixed and cannot be edited or modified!  "
                                           "You can, however, hide it and then create your own personalized toolbars."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    TBInfoBox = new QCheckBox(QStringLiteral("Do not show this dialog again"), this);
    TBInfoBox->setObjectName(QStringLiteral("TBInfoBox"));
    // The box starts from the current TBMsg value, so reopening the notice shows what was chosen
    // last time.
    TBInfoBox->setChecked(TBMsg);
    layout->addWidget(TBInfoBox);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    layout->addWidget(OKBtn, 0, Qt::AlignHCenter);
    // clicked fires only on the user's toggling and writes the setting at once, so closing the
    // notice by its close box keeps the choice too.
    connect(TBInfoBox, &QCheckBox::clicked, this, [this] { TBInfoBoxClick(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TTBMessage::TBInfoBoxClick()
{
    TBMsg = TBInfoBox->isChecked();
}

// ---- TSetupDlg --------------------------------------------------------------------------------

namespace {

// The palette's group box: takes back toolbar controls dropped on it.
class TPaletteBox : public QGroupBox
{
public:
    // The dialog is this box's parent, so the reference outlives the box.
    TPaletteBox(const QString &caption, TSetupDlg &dlg, QWidget *parent) : QGroupBox(caption, parent), FDlg(dlg)
    {
        setAcceptDrops(true);
    }

protected:
    // Enter and move use the same test as the drop, so the cursor shows refusal wherever a drop
    // would be refused.
    void dragEnterEvent(QDragEnterEvent *e) override { accept(e); }
    void dragMoveEvent(QDragMoveEvent *e) override { accept(e); }
    void dropEvent(QDropEvent *e) override
    {
        // A drag whose data names no control gives null and is ignored.
        QWidget *control = DraggedControl(e->mimeData());
        if (control && FDlg.ButtonsDragOver(this, control)) {
            FDlg.ButtonsDragDrop(this, control);
            e->acceptProposedAction();
        } else {
            e->ignore();
        }
    }

private:
    void accept(QDragMoveEvent *e)
    {
        QWidget *control = DraggedControl(e->mimeData());
        if (control && FDlg.ButtonsDragOver(this, control))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    TSetupDlg &FDlg;
};

// A missing bitmap gives an empty icon, and the list row then shows no eye.
QIcon eyeIcon(const TResourceLib &lib, bool open)
{
    const QImage image = lib.Bitmap(QString::fromLatin1(open ? "EYESOPEN" : "EYESSHUT"));
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    // Red stands for the transparent parts.
    pixmap.setMask(pixmap.createMaskFromColor(Qt::red, Qt::MaskInColor));
    return QIcon(pixmap);
}

} // namespace

// Any size other than 'M' becomes 'S': 'X' gives the small builder, object name "SetupDlg", with
// "s_" palette buttons.
TSetupDlg::TSetupDlg(QChar size, TToolbarHost &host, TToolbarBinder &binder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint),
      FSize(size == QLatin1Char('M') ? QLatin1Char('M') : QLatin1Char('S')), FHost(host), FBinder(binder)
{
    const bool small = FSize == QLatin1Char('S');
    setObjectName(small ? QStringLiteral("SetupDlg") : QStringLiteral("SetupDlg2"));
    setWindowTitle(QStringLiteral("Customize Zorvek's Toolbars"));
    // A single border: the toolbars and buttons scroll in their lists.
    SetFixedBorder(*this);
    setModal(false);
    // Showing the builder does not take activation from the main window; the notice waits for a
    // real activation in event().
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    main->addLayout(left, 1);
    main->addLayout(right);

    auto *categoryLabel = new QLabel(QStringLiteral("Category:"), this);
    categoryLabel->setObjectName(QStringLiteral("CategoryLabel"));
    CategoryListBox = new QListWidget(this);
    CategoryListBox->setObjectName(QStringLiteral("CategoryListBox"));
    // Categories and group boxes come from the same paletteCategories() order, so list row i shows
    // GroupBoxes[i] in CategoryListBoxClick.
    for (const TPaletteCategory &c : paletteCategories())
        CategoryListBox->addItem(QString::fromLatin1(c.Item));
    CategoryListBox->setMaximumWidth(110);
    auto *top = new QHBoxLayout;
    auto *categories = new QVBoxLayout;
    categories->addWidget(categoryLabel);
    categories->addWidget(CategoryListBox);
    top->addLayout(categories);
    auto *boxes = new QVBoxLayout;
    top->addLayout(boxes, 1);
    left->addLayout(top);
    // The boxes must exist before the loop below puts them in the layout.
    buildPalette();
    for (QGroupBox *box : std::as_const(GroupBoxes))
        boxes->addWidget(box);

    auto *dragLabel = new QLabel(QStringLiteral("Drag  buttons to and from the toolbars"), this);
    dragLabel->setObjectName(QStringLiteral("DragButtonsLabel"));
    left->addWidget(dragLabel);
    Hintpanel = new QLabel(this);
    Hintpanel->setObjectName(QStringLiteral("Hintpanel"));
    QFont bold = Hintpanel->font();
    bold.setBold(true);
    Hintpanel->setFont(bold);
    Hintpanel->setFrameShape(QFrame::Panel);
    Hintpanel->setFrameShadow(QFrame::Sunken);
    left->addWidget(Hintpanel);
    auto *panel2 = new QHBoxLayout;
    auto *sizeLabel = new QLabel(QStringLiteral("Toolbar bitmap size:"), this);
    sizeLabel->setObjectName(QStringLiteral("Panel2"));
    TBToggle = new QPushButton(small ? QStringLiteral("Switch All Toolbars To Large Bitmaps")
                                     : QStringLiteral("Switch All Toolbars To Small Bitmaps"),
                               this);
    TBToggle->setObjectName(QStringLiteral("TBToggle"));
    panel2->addWidget(sizeLabel);
    panel2->addWidget(TBToggle);
    left->addLayout(panel2);

    auto *toolbarsLabel = new QLabel(QStringLiteral("Toolbars:"), this);
    toolbarsLabel->setObjectName(QStringLiteral("ToolbarsLabel"));
    ToolbarTitleListBox = new QListWidget(this);
    ToolbarTitleListBox->setObjectName(QStringLiteral("ToolbarTitleListBox"));
    ToolbarTitleListBox->setStatusTip(QStringLiteral("Double-click eyes to toggle visibility"));
    ToolbarTitleListBox->setIconSize(QSize(16, 16));
    TBRenameBtn = new QPushButton(QStringLiteral("Rename Selected Toolbar"), this);
    TBRenameBtn->setObjectName(QStringLiteral("TBRenameBtn"));
    TBDeleteBtn = new QPushButton(QStringLiteral("Delete Selected Toolbar"), this);
    TBDeleteBtn->setObjectName(QStringLiteral("TBDeleteBtn"));
    CreateNewToolbar2 = new QPushButton(QStringLiteral("Create new toolbar"), this);
    CreateNewToolbar2->setObjectName(QStringLiteral("CreateNewToolbar2"));
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    for (QWidget *w : std::initializer_list<QWidget *>{toolbarsLabel, ToolbarTitleListBox, TBRenameBtn, TBDeleteBtn,
                                                       CreateNewToolbar2, CloseBtn})
        right->addWidget(w);

    connect(CategoryListBox, &QListWidget::currentRowChanged, this, [this] { CategoryListBoxClick(); });
    connect(ToolbarTitleListBox, &QListWidget::currentRowChanged, this, [this] { UpdateTBStats(); });
    connect(ToolbarTitleListBox, &QListWidget::itemDoubleClicked, this, [this] { ToolbarTitleListBoxDblClick(); });
    connect(TBRenameBtn, &QPushButton::clicked, this, [this] { TBRenameBtnClick(); });
    connect(TBDeleteBtn, &QPushButton::clicked, this, [this] { TBDeleteBtnClick(); });
    connect(CreateNewToolbar2, &QPushButton::clicked, this, [this] { CreateNewToolbar2Click(); });
    connect(TBToggle, &QPushButton::clicked, this, [this] { ToggleSizeClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    // Comes after the connections, so selecting the first category goes through
    // CategoryListBoxClick as a click would.
    CategoryListBox->setCurrentRow(0);
}

TSetupDlg::~TSetupDlg() = default;

// Lays the buttons out in a grid of fixed cells. Small: 9 columns of 30×31. A category of 20 hints
// needs (20 + 8) / 9 = 3 rows and a box of at least 282×117. Its button 10 sits at 8 + 1·30 = 38,
// 20 + 1·31 = 51.
void TSetupDlg::buildPalette()
{
    const bool small = FSize == QLatin1Char('S');
    const QSize button = small ? QSize(24, 22) : QSize(38, 38);
    const QSize grid = small ? QSize(30, 31) : QSize(43, 43);
    const int columns = small ? 9 : 6;
    const QString prefix = small ? QStringLiteral("s_") : QStringLiteral("m_");
    const TResourceLib lib; // open while every palette button takes its glyph
    for (const TPaletteCategory &c : paletteCategories()) {
        auto *box = new TPaletteBox(QString::fromLatin1(c.GroupCaption), *this, this);
        box->setObjectName(prefix + QString::fromLatin1(c.GroupName));
        const int rows = (int(c.Hints.size()) + columns - 1) / columns;
        box->setMinimumSize(12 + columns * grid.width(), 24 + rows * grid.height());
        int i = 0;
        for (const char *hint : c.Hints) {
            auto *b = new QToolButton(box);
            // Numbered by the count so far, so numbers run on across categories instead of
            // restarting in each box.
            b->setObjectName(prefix + QStringLiteral("Palette") + QString::number(PaletteButtons.size()));
            TToolbarBinder::SetHint(b, QString::fromLatin1(hint));
            b->setProperty("NumGlyphs", paletteNumGlyphs(QString::fromLatin1(hint)));
            b->setAutoRaise(true);
            b->setFixedSize(button);
            b->setIconSize(small ? QSize(16, 16) : QSize(32, 32));
            b->move(8 + (i % columns) * grid.width(), 20 + (i / columns) * grid.height());
            FBinder.AssignOnClick(b, FSize, true, &lib);
            // Palette buttons can be dragged at any time; the predicate never refuses.
            EnableControlDrag(b, [] { return true; });
            PaletteButtons << b;
            ++i;
        }
        GroupBoxes << box;
    }
}

// With no row selected (-1), every box is hidden.
void TSetupDlg::CategoryListBoxClick()
{
    const int row = CategoryListBox->currentRow();
    for (int i = 0; i < GroupBoxes.size(); ++i)
        GroupBoxes[i]->setVisible(i == row);
}

QString TSetupDlg::selectedName() const
{
    const QListWidgetItem *item = ToolbarTitleListBox->currentItem();
    return item ? item->text() : QString();
}

void TSetupDlg::FillTBListBox()
{
    const TResourceLib lib;
    const QIcon open = eyeIcon(lib, true), shut = eyeIcon(lib, false);
    // Blocked so that clearing and refilling does not call UpdateTBStats for each passing row. It
    // is called once at the end instead.
    const QSignalBlocker block(ToolbarTitleListBox);
    ToolbarTitleListBox->clear();
    for (const TToolbarEntry &e : FHost.ToolbarEntries()) {
        auto *item = new QListWidgetItem(e.Visible ? open : shut, e.Name, ToolbarTitleListBox);
        // The state the row was built with is kept on it; a double-click asks the host for the
        // opposite.
        item->setData(Qt::UserRole, e.Visible);
        item->setSizeHint(QSize(item->sizeHint().width(), 16));
    }
    // After a double-click, the same row stays selected. After any other refill, or when that row
    // no longer exists, row 0 is selected. Example: five toolbars and row 3 double-clicked gives
    // row 3 again.
    const int row = FLastDblClickRow >= 0 && FLastDblClickRow < ToolbarTitleListBox->count() ? FLastDblClickRow : 0;
    if (ToolbarTitleListBox->count() > 0)
        ToolbarTitleListBox->setCurrentRow(row);
    UpdateTBStats();
}

void TSetupDlg::UpdateTBStats()
{
    const QString name = selectedName();
    // "Default" is fixed. With it or nothing selected, both rename and delete are disabled.
    const bool editable = !name.isEmpty() && name != QLatin1String("Default");
    TBRenameBtn->setEnabled(editable);
    TBDeleteBtn->setEnabled(editable);
}

void TSetupDlg::ToolbarTitleListBoxDblClick()
{
    const QListWidgetItem *item = ToolbarTitleListBox->currentItem();
    if (!item)
        return;
    // Set only for the refill this double-click causes, then reset, so later refills go back to
    // row 0.
    FLastDblClickRow = ToolbarTitleListBox->currentRow();
    FHost.ShowToolbar(item->text(), !item->data(Qt::UserRole).toBool());
    FillTBListBox();
    FLastDblClickRow = -1;
}

QString TSetupDlg::askName()
{
    TTBNameDlg dlg(this);
    Prompts().execModal(dlg);
    // Empty when the dialog was cancelled or left with an empty name.
    return dlg.Accepted ? dlg.Edit1->text() : QString();
}

static QStringList entryNames(const QList<TToolbarEntry> &entries)
{
    QStringList names;
    for (const TToolbarEntry &e : entries)
        names << e.Name;
    return names;
}

void TSetupDlg::CreateNewToolbar2Click()
{
    const QString name = askName();
    if (name.isEmpty())
        return;
    // The name dialog has checked only the name's form; here it is checked against the names of
    // the existing toolbars.
    const QString error = ToolbarNameError(name, entryNames(FHost.ToolbarEntries()));
    if (!error.isEmpty()) {
        Prompts().messageDlg(error, mtError, mbOK, mbNone, this);
        return;
    }
    FHost.CreateToolbar(name);
    FillTBListBox();
}

void TSetupDlg::TBDeleteBtnClick()
{
    const QString name = selectedName();
    // Repeats the buttons' enablement test, so a call made while they are disabled does nothing.
    if (name.isEmpty() || name == QLatin1String("Default"))
        return;
    // Only OK deletes; Cancel or closing the prompt keeps the toolbar.
    if (Prompts().messageDlg(QStringLiteral("Warning! Are you sure you want to delete the ") + name +
                                 QStringLiteral(" toolbar?"),
                             mtWarning, mbOKCancel, mbNone, this) != mbOK)
        return;
    FHost.DeleteToolbar(name);
    FillTBListBox();
}

void TSetupDlg::TBRenameBtnClick()
{
    const QString oldName = selectedName();
    if (oldName.isEmpty() || oldName == QLatin1String("Default"))
        return;
    const QString newName = askName();
    if (newName.isEmpty())
        return;
    // Checked before anything moves: a refused name leaves the toolbar and its position alone.
    const QString error = ToolbarNameError(newName, entryNames(FHost.ToolbarEntries()));
    if (!error.isEmpty()) {
        Prompts().messageDlg(error, mtError, mbOK, mbNone, this);
        return;
    }
    FHost.RenameToolbar(oldName, newName, FSize == QLatin1Char('S'));
    FillTBListBox();
}

// Closing first hides this builder, and hideEvent reports BuilderClosed before the host switches
// the size and shows the other builder, so one builder mode ends before the next begins.
void TSetupDlg::ToggleSizeClick()
{
    close();
    FHost.SwitchToolbarMode(FSize == QLatin1Char('S') ? QStringLiteral("M") : QStringLiteral("S"));
}

void TSetupDlg::CloseBtnClick()
{
    close();
}

// Runs after every activation. The flag is cleared before the notice opens, because closing the
// notice activates the builder again and would otherwise show it a second time.
void TSetupDlg::FormActivate()
{
    if (!FNoticeDue || TBMsg)
        return;
    FNoticeDue = false;
    TTBMessage notice(this);
    Prompts().execModal(notice);
}

bool TSetupDlg::ButtonsDragOver(QGroupBox *box, QWidget *control) const
{
    // Tool buttons and spacers are taken back. A control already in this box is refused, so
    // dropping a palette button on its own box does nothing.
    const bool ours = qobject_cast<QToolButton *>(control) || control->property("Hint").toString() == QLatin1String("Spacer");
    return ours && control->parentWidget() != box;
}

void TSetupDlg::ButtonsDragDrop(QGroupBox *box, QWidget *control)
{
    // A palette button's parent is one of GroupBoxes, so it is only hidden. Any other parent (a
    // toolbar) fails the cast or the lookup, and the control is moved into the box, hidden.
    control->hide();
    // A palette button stays where it is; one from a toolbar leaves it and is not saved again.
    if (!GroupBoxes.contains(qobject_cast<QGroupBox *>(control->parentWidget())))
        control->setParent(box);
}

bool TSetupDlg::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // disphint: the palette's hints show in the hint panel.
        Hintpanel->setText(static_cast<QStatusTipEvent *>(event)->tip());
        // Taken here, so QDialog's handling never sees the tip.
        return true;
    }
    if (event->type() == QEvent::WindowActivate) {
        // The base class handles the activation first, so the builder is active when the notice
        // opens over it.
        const bool result = QDialog::event(event);
        FormActivate();
        return result;
    }
    return QDialog::event(event);
}

void TSetupDlg::showEvent(QShowEvent *event)
{
    // A spontaneous show is the window system giving back a minimized window: no new opening.
    if (!event->spontaneous() && FNotifiedClosed) {
        FNotifiedClosed = false;
        FNoticeDue = true;
        FHost.BuilderShown();
        FillTBListBox();
        PlaceOverOwner();
    }
    QDialog::showEvent(event);
}

void TSetupDlg::PlaceOverOwner()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    // A builder with no owner keeps the position it has.
    if (!owner)
        return;
    // Until the window system has framed the builder (its first showing), it gets the frame its
    // owner has, less the owner's resize handle: a fixed border's bottom edge is as thin as its
    // sides.
    const QMargins own = FrameMarginsOf(*this);
    const QMargins ownerMargins = FrameMarginsOf(*owner);
    // Example: owner margins 8, 31, 8, 8 give the builder 8, 31, 8, 8; a bottom of 12 would still
    // give 8. isNull means all four margins are zero.
    const QMargins margins = own.isNull()
        ? QMargins(ownerMargins.left(), ownerMargins.top(), ownerMargins.right(), ownerMargins.left())
        : own;
    // Available geometry leaves out the parts of each screen the system reserves.
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    const TToolbarMetrics bar = FHost.DefaultToolbarMetrics();
    // The outer size is the client size grown by the margins chosen above.
    const QRect frame = BuilderFrame(size().grownBy(margins), OuterGeometry(*owner), bar.ControlHeight, bar.LRSpace, areas);
    // The client rectangle is what the window system is told: it puts the frame around it.
    setGeometry(ClientOfFrame(frame, margins));
}

void TSetupDlg::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide is minimizing, not closing. A hide after the builder mode has already
    // ended reports nothing twice.
    if (event->spontaneous() || FNotifiedClosed)
        return;
    FNotifiedClosed = true;
    FNoticeDue = false;
    FHost.BuilderClosed();
}

void TSetupDlg::keyPressEvent(QKeyEvent *event)
{
    // F1 opens the help for HelpContext and is not passed on. Other keys go to QDialog, where
    // Escape rejects and so hides the builder.
    if (event->key() == Qt::Key_F1) {
        ShowDialogHelp(this, HelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}
