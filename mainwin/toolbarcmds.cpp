/*
 * Owns the main window's toolbars: the fixed default toolbar, the user toolbars kept in a layout
 * file in the configuration directory, their shared pop-up menu, drag-and-drop placement while a
 * builder dialog is open, and the hooks the main window calls to load, save, minimize and restore
 * them. InstallToolbarCommands makes one TMainToolbars as a child of the form and wires the hooks,
 * and MainToolbars finds it again by object name. Loading runs GetTBMode and then
 * ApplyModesAndLoad, which resizes the default toolbar and builds each user toolbar from its
 * record. Saving turns each user toolbar back into a record. Toolbars captioned "Deleted" are left
 * out of every user-toolbar list.
 */
#include "mainwin/toolbarcmds.h"

#include "components/DToolBar.h"
#include "components/IEButton.h"
#include "components/zorres.h"
#include "components/zorvekvar.h"
#include "mainwin/menustate.h"
#include "mainwin/tbbinder.h"
#include "mainwin/tbcommands.h"
#include "mainwin/tbdrag.h"
#include "mainwin/maintoolbar.h"
#include "mainwin/tbnames.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "platform/registry.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QMdiArea>
#include <QMenu>
#include <QToolButton>
#include <QtGlobal>

#include <algorithm>

namespace {

// Updates of the main window held back while toolbars are rebuilt.
class TUpdateLock
{
public:
    // The destructor restores the earlier setting rather than switching updates on, so a lock
    // taken while updates are already off leaves them off.
    explicit TUpdateLock(QWidget &w) : FWidget(w), FWas(w.updatesEnabled()) { w.setUpdatesEnabled(false); }
    ~TUpdateLock() { FWidget.setUpdatesEnabled(FWas); }

private:
    QWidget &FWidget;
    bool FWas;
};

bool isSpacer(const QWidget *control)
{
    // Spacers are recognised only by their Hint property, not by their type.
    return control->property("Hint").toString() == QLatin1String("Spacer");
}

bool isPaletteButton(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    // A palette button is a tool button in a group box inside a TSetupDlg window. FilebarDragDrop
    // copies such a button rather than moving it.
    return qobject_cast<const QToolButton *>(control) && qobject_cast<const QGroupBox *>(parent) &&
           qobject_cast<const TSetupDlg *>(parent->window());
}

} // namespace

TMainToolbars::TMainToolbars(TMainForm &form) : QObject(&form), Form(form)
{
    setObjectName(QStringLiteral("MainToolbars"));
    // The binder runs a button's handler through the form by handler name.
    Binder = new TToolbarBinder([&form](const QString &handler) { form.RunHandler(handler); }, this);
    // The pop-up is built before the default toolbar, which takes PMFilebar as its menu.
    buildPopup();
    buildDefault();
}

TMainToolbars::~TMainToolbars()
{
    delete SetupDlg;
    delete SetupDlg2;
}

QString TMainToolbars::LayoutFileName() const
{
    return QDir(ConfigDir).filePath(QStringLiteral("ZorBar.dat"));
}

QList<ZorTB *> TMainToolbars::UserToolbars() const
{
    QList<ZorTB *> bars;
    for (TDToolBar *b : TDToolBar::ToolbarsOf(&Form))
        if (auto *z = qobject_cast<ZorTB *>(b); z && z->Caption() != QLatin1String("Deleted"))
            bars << z;
    return bars;
}

ZorTB *TMainToolbars::UserToolbar(const QString &name) const
{
    // The object name must match exactly, case included. The result is null when no toolbar
    // matches.
    for (ZorTB *b : UserToolbars())
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// ---- the fixed toolbar and the pop-up -----------------------------------------------------------

void TMainToolbars::buildDefault()
{
    // The dock site and the fixed toolbar are made by InstallMainToolbar; its buttons come from
    // the command table.
    Default = MainToolbar(Form);
    if (!Default)
        return;
    Default->setControlPlaceMent(-1);
    const TResourceLib lib;
    // Every default button gets two glyphs and its object name from the table. UpdateButtons later
    // finds these buttons by that name.
    for (const TDefaultButton &b : defaultToolbarButtons()) {
        QToolButton *button = makeButton(Default, QString::fromLatin1(b.Hint), 2, lib);
        button->setObjectName(QString::fromLatin1(b.Name));
        Default->AddControl(button);
    }
    Default->setPopUpMenu(PMFilebar);
}

void TMainToolbars::buildPopup()
{
    PMFilebar = new QMenu(&Form);
    PMFilebar->setObjectName(QStringLiteral("PMFilebar"));
    const auto add = [this](QAction *&action, const char *name, const char *caption, auto handler) {
        action = PMFilebar->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, handler] {
            // Each handler acts on the toolbar that opened the menu last. PMFilebarPopup sets
            // FPopupBar, so a trigger before any showing does nothing.
            if (FPopupBar)
                handler(FPopupBar);
        });
    };
    add(Top1, "Top1", "Top", [](TDToolBar *b) { b->setDockStatus(dsTop); });
    add(Bottom1, "Bottom1", "Bottom", [](TDToolBar *b) { b->setDockStatus(dsBottom); });
    add(Left1, "Left1", "Left", [](TDToolBar *b) { b->setDockStatus(dsLeft); });
    add(Right1, "Right1", "Right", [](TDToolBar *b) { b->setDockStatus(dsRight); });
    add(Float1, "Float1", "Float", [](TDToolBar *b) { b->setDockStatus(dsFloat); });
    add(Hide1, "Hide1", "Hide", [](TDToolBar *b) { b->setVisible(false); });
    add(Showcaption1, "Showcaption1", "Show float caption",
        [](TDToolBar *b) { b->Options().FloatOptions.setCaptionType(ctDefault); });
    add(Hidecaption1, "Hidecaption1", "Hide float caption",
        [](TDToolBar *b) { b->Options().FloatOptions.setCaptionType(ctNone); });
    // Hide is a one-shot command, so it carries no check mark.
    Hide1->setCheckable(false);
    N22 = PMFilebar->addSeparator();
    N22->setObjectName(QStringLiteral("N22"));
    Customize1 = PMFilebar->addAction(QStringLiteral("Customize..."));
    Customize1->setObjectName(QStringLiteral("Customize1"));
    connect(Customize1, &QAction::triggered, this, [this] { Form.RunHandler(QStringLiteral("Customize1Click")); });
    // Every toolbar that carries this menu names itself before it opens it.
    connect(PMFilebar, &QMenu::aboutToShow, this, [this] {
        // The opening toolbar must have set the PopupComponent property to itself; otherwise the
        // menu keeps the previous toolbar's state.
        if (auto *bar = qobject_cast<TDToolBar *>(PMFilebar->property("PopupComponent").value<QObject *>()))
            PMFilebarPopup(bar);
    });
}

void TMainToolbars::PMFilebarPopup(TDToolBar *bar)
{
    FPopupBar = bar;
    static const QStringList toolWindowBars{QStringLiteral("WMTBSmall"), QStringLiteral("FTTBSmall"),
                                            QStringLiteral("PCTBSmall"), QStringLiteral("PFTBSmall")};
    // The four small tool-window bars get only the docking sides: floating, the caption choices,
    // Customize and Hide are hidden for them.
    const bool full = !toolWindowBars.contains(bar->objectName());
    for (QAction *a : {Float1, Showcaption1, Hidecaption1, N22, Customize1, Hide1})
        a->setVisible(full);
    const std::pair<QAction *, TDockStatus> places[] = {
        {Top1, dsTop}, {Left1, dsLeft}, {Bottom1, dsBottom}, {Right1, dsRight}, {Float1, dsFloat}};
    for (const auto &[action, status] : places)
        action->setChecked(bar->DockStatus() == status);
    const bool floating = bar->DockStatus() == dsFloat;
    // Caption choices are shown only for a floating full toolbar, which overrides the visibility
    // the loop above set.
    Showcaption1->setVisible(full && floating);
    Hidecaption1->setVisible(full && floating);
    Showcaption1->setChecked(bar->Options().FloatOptions.CaptionType() == ctDefault);
    Hidecaption1->setChecked(bar->Options().FloatOptions.CaptionType() != ctDefault);
}

// ---- controls -------------------------------------------------------------------------------------

QToolButton *TMainToolbars::makeButton(QWidget *bar, const QString &hint, int numGlyphs, const TResourceLib &lib)
{
    auto *button = new QToolButton(bar);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    TToolbarBinder::SetHint(button, hint);
    // Only the low seven bits of the glyph count are kept, as in recordOf, so the stored and the
    // shown values agree.
    button->setProperty("NumGlyphs", numGlyphs & 0x7F);
    sizeControl(button, lib);
    return button;
}

QWidget *TMainToolbars::makeSpacer(QWidget *bar)
{
    auto *spacer = new TIEButton(bar);
    spacer->setProperty("Hint", QStringLiteral("Spacer"));
    const TTBModeSizes sizes = TBModeSizes(Modes.TBMode);
    spacer->setFixedSize(sizes.Spacer);
    return spacer;
}

void TMainToolbars::sizeControl(QWidget *control, const TResourceLib &lib)
{
    const TTBModeSizes sizes = TBModeSizes(Modes.TBMode);
    if (auto *button = qobject_cast<QToolButton *>(control)) {
        button->setFixedSize(sizes.Button);
        button->setIconSize(sizes.Glyph);
        // The button is rebound with the glyph mode of the current toolbar mode, so resizing after
        // a mode change also passes the new glyph mode.
        Binder->AssignOnClick(button, TBGlyphMode(Modes.TBMode), false, &lib);
    } else {
        control->setFixedSize(sizes.Spacer);
    }
}

void TMainToolbars::freeHiddenControls(TDToolBar *bar)
{
    // Hidden buttons and spacers are deleted outright. findChildren returns a copied list, so
    // deleting during the loop leaves the iteration intact.
    for (QWidget *w : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isHidden() && (qobject_cast<QToolButton *>(w) || isSpacer(w)))
            delete w;
}

ZorTB *TMainToolbars::makeToolbar(const QString &name, bool captionDefault)
{
    ReleaseToolbarFormHook();
    auto *bar = new ZorTB(&Form);
    // Each toolbar stores its position below the configuration's positions key, the same key that
    // MoveToolbarPosition and DeleteToolbarPosition work on.
    bar->Options().storeSaveFile(TBPositionsKey(ConfigName));
    bar->setObjectName(name);
    bar->Options().FloatOptions.setCaption(name);
    bar->Options().FloatOptions.setCaptionType(captionDefault ? ctDefault : ctNone);
    bar->setControlPlaceMent(-1);
    bar->setLRSpace(4);
    bar->setTBSpace(4);
    bar->setAcceptDrops(true);
    bar->setPopUpMenu(PMFilebar);
    // This manager filters the toolbar's drag and drop events in eventFilter.
    bar->installEventFilter(this);
    return bar;
}

// ---- modes, load and save ---------------------------------------------------------------------------

void TMainToolbars::GetTBMode()
{
    Modes = ReadTBModes(ConfigName);
}

void TMainToolbars::SaveTBMode()
{
    if (Default) {
        // Any caption type other than ctNone counts as shown.
        Modes.DefCaptionType = Default->Options().FloatOptions.CaptionType() != ctNone ? 1 : 0;
        // While minimized, what the minimize handler kept.
        if (!Form.isMinimized())
            Modes.DefVisible = Default->UserVisible() ? 1 : 0;
        else if (FDefaultVisMemory)
            Modes.DefVisible = *FDefaultVisMemory ? 1 : 0;
    }
    WriteTBModes(ConfigName, Modes);
}

void TMainToolbars::ApplyModesAndLoad()
{
    if (Default) {
        Default->Options().FloatOptions.setCaptionType(Modes.DefCaptionType != 0 ? ctDefault : ctNone);
        Default->setVisible(Modes.DefVisible != 0);
    }
    FBResize();
    // Mode "M" keeps the height FBResize just set, while every other mode fixes the height at 24.
    if (Default && Modes.TBMode != QLatin1String("M"))
        Default->setControlHeight(24);
    LoadTB();
}

void TMainToolbars::LoadTB()
{
    // The flag is cleared first, so a missing configuration directory or an unreadable file also
    // keeps SaveTB from overwriting the layout.
    LayoutReadable = false;
    if (ConfigDir.isEmpty())
        return;
    const TLayoutFileRead read = ReadLayoutFile(LayoutFileName());
    if (!read.Error.isEmpty()) {
        qWarning("The toolbar layout %s cannot be read: %s", qUtf8Printable(LayoutFileName()),
                 qUtf8Printable(read.Error));
        return;
    }
    LayoutReadable = true;
    // A newly created layout file marks this run as the first.
    if (read.Created)
        Form.FirstRun = true;
    if (!read.Skipped.isEmpty())
        qWarning("The toolbar layout %s holds toolbars that were left out: %s", qUtf8Printable(LayoutFileName()),
                 qUtf8Printable(read.Skipped.join(QStringLiteral("; "))));

    // Updates stay off until the function returns, when the lock goes out of scope.
    TUpdateLock lock(Form);
    const TResourceLib lib;
    for (const TTBRec &rec : read.Records) {
        ZorTB *bar = makeToolbar(QString::fromLatin1(rec.Name), rec.CaptionDefault);
        // Alignment is held while the controls go to their saved positions. The toolbar is given
        // to the form and shown only afterwards.
        bar->DisableAlign();
        for (const TTBControl &c : rec.Controls) {
            // A hint of "Spacer" makes a spacer. Any other hint becomes a button with the stored
            // glyph count.
            QWidget *control = c.Hint == "Spacer" ? makeSpacer(bar)
                                                  : makeButton(bar, QString::fromLatin1(c.Hint), c.NumGlyphs, lib);
            control->move(c.Left, c.Top);
            EnableControlDrag(control, [this] { return Form.ToolbarBuilderMode; });
            control->show();
        }
        bar->EnableAlign();
        bar->SetParent(&Form);
        bar->setVisible(rec.Visible);
    }
}

TTBRec TMainToolbars::recordOf(ZorTB *bar)
{
    // Hidden controls are dropped and the rest realigned first, so the record lists only the
    // remaining controls in their on-screen order.
    freeHiddenControls(bar);
    bar->Realign(); // the reading order of what is left
    TTBRec rec;
    rec.Name = bar->objectName().toLatin1();
    for (QWidget *w : bar->ControlOrder()) {
        TTBControl c;
        c.Hint = w->property("Hint").toString().toLatin1();
        c.Width = w->width();
        c.Height = w->height();
        c.Left = w->x();
        c.Top = w->y();
        // Spacers store zero glyphs.
        c.NumGlyphs = isSpacer(w) ? 0 : (w->property("NumGlyphs").toInt() & 0x7F);
        rec.Controls << c;
    }
    rec.Visible = !bar->isHidden();
    rec.CaptionDefault = bar->Options().FloatOptions.CaptionType() == ctDefault;
    return rec;
}

bool TMainToolbars::SaveTB(QWidget *owner)
{
    // A layout that could not be read is left as it is rather than replaced by what is on screen.
    if (!LayoutReadable || ConfigDir.isEmpty())
        return true;
    QList<TTBRec> records;
    QStringList refused;
    for (ZorTB *bar : UserToolbars()) {
        TTBRec rec = recordOf(bar);
        // A toolbar that cannot be stored is reported; the others are kept.
        const QString error = TBRecError(rec);
        if (!error.isEmpty()) {
            refused << error;
            continue;
        }
        records << rec;
    }
    const QString error = WriteLayoutFile(LayoutFileName(), records);
    // A save with no write error and no refusals is silent. Otherwise one message shows the write
    // error, if any, followed by each refusal.
    if (error.isEmpty() && refused.isEmpty())
        return true;
    QString text = error.isEmpty() ? QStringLiteral("Some toolbars could not be saved to ") + LayoutFileName() + QStringLiteral(":")
                                   : QStringLiteral("Unable to save the toolbars to ") + LayoutFileName() + QStringLiteral("!\n\n") + error;
    for (const QString &r : std::as_const(refused))
        text += QStringLiteral("\n") + r;
    Prompts().messageDlg(text, mtError, mbOK, mbNone, owner ? owner : &Form);
    // Refusals alone still count as saved, because the file was written. Only a write error
    // returns false, and on false RenameToolbar keeps its toolbars.
    return error.isEmpty();
}

void TMainToolbars::FBResize()
{
    if (!Default)
        return;
    TUpdateLock lock(Form);
    const TResourceLib lib;
    Default->setControlHeight(TBModeSizes(Modes.TBMode).ControlHeight);
    freeHiddenControls(Default);
    Default->DisableAlign();
    // Only tool buttons are resized here, so spacers on the default toolbar keep their size.
    for (QWidget *w : Default->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        sizeControl(w, lib);
    Default->EnableAlign();
}

void TMainToolbars::TBResize()
{
    // FBResize takes and releases its own lock before this one is taken.
    FBResize();
    TUpdateLock lock(Form);
    const TResourceLib lib;
    for (ZorTB *bar : UserToolbars()) {
        bar->DisableAlign();
        freeHiddenControls(bar);
        for (QWidget *w : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<QToolButton *>(w) || isSpacer(w))
                sizeControl(w, lib);
        bar->EnableAlign();
    }
}

// ---- enable rules ---------------------------------------------------------------------------------

void TMainToolbars::UpdateButtons(const TMenuDocState &state)
{
    // A button for which defaultButtonEnabled has no rule keeps its current state.
    if (Default)
        for (QToolButton *b : Default->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            if (const std::optional<bool> on = defaultButtonEnabled(b->objectName(), state))
                b->setEnabled(*on);
    // While a builder is open, user-toolbar buttons stay enabled, as BuilderShown left them.
    if (!Form.ToolbarBuilderMode)
        UpdateToolbarButtons(state);
}

void TMainToolbars::UpdateToolbarButtons(const TMenuDocState &state)
{
    for (ZorTB *bar : UserToolbars())
        for (QAbstractButton *b : bar->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            TToolbarBinder::ApplyRule(b, state);
}

void TMainToolbars::EnableAllToolbarButtons()
{
    for (ZorTB *bar : UserToolbars())
        for (QWidget *w : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            w->setEnabled(true);
}

// ---- drops ------------------------------------------------------------------------------------------

bool TMainToolbars::FilebarDragOver(ZorTB *bar, QWidget *control) const
{
    // Drops are accepted only in builder mode, and only of tool buttons or spacers.
    if (!Form.ToolbarBuilderMode || !control)
        return false;
    if (!qobject_cast<QToolButton *>(control) && !isSpacer(control))
        return false;
    // A record holds at most this many controls.
    return control->parentWidget() == bar || bar->ControlOrder().size() < ZorBar::MaxControls;
}

bool TMainToolbars::FilebarDragDrop(ZorTB *bar, QWidget *control, QPoint pos)
{
    if (!FilebarDragOver(bar, control))
        return false;
    const TResourceLib lib;
    bar->DisableAlign();
    QWidget *placed = control;
    // A palette button is copied onto the bar with its hint and glyph count, and the copy is made
    // draggable. A control from another toolbar is moved by reparenting it.
    if (isPaletteButton(control)) {
        placed = makeButton(bar, TToolbarBinder::HintOf(static_cast<QToolButton *>(control)),
                            control->property("NumGlyphs").toInt(), lib);
        EnableControlDrag(placed, [this] { return Form.ToolbarBuilderMode; });
    } else if (control->parentWidget() != bar) {
        control->setParent(bar);
    }
    // A docked bar moves the control only along its length: x for top and bottom, y for left and
    // right. A floating bar takes the whole drop point.
    const TDockStatus status = bar->DockStatus();
    if (status == dsTop || status == dsBottom)
        placed->move(pos.x(), placed->y());
    else if (status == dsLeft || status == dsRight)
        placed->move(placed->x(), pos.y());
    else
        placed->move(pos);
    placed->show();
    bar->EnableAlign();
    // Realigning after alignment is re-enabled settles the dropped control into the bar's order.
    bar->Realign();
    return true;
}

bool TMainToolbars::eventFilter(QObject *watched, QEvent *event)
{
    auto *bar = qobject_cast<TDToolBar *>(watched);
    if (!bar)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        auto *user = qobject_cast<ZorTB *>(bar);
        if (user && FilebarDragOver(user, DraggedControl(e->mimeData())))
            e->acceptProposedAction();
        else
            e->ignore();
        // Drag events on a watched toolbar are always consumed here. A toolbar that is no ZorTB
        // ignores the drag.
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        auto *user = qobject_cast<ZorTB *>(bar);
        if (user && FilebarDragDrop(user, DraggedControl(e->mimeData()), e->position().toPoint()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    default:
        return false;
    }
}

// ---- the builders -------------------------------------------------------------------------------------

void TMainToolbars::Customize1Click()
{
    if (Form.ToolbarBuilderMode)
        return;
    // Both builders are made on first use and kept. Which one is shown depends on the toolbar mode
    // at each showBuilder call.
    if (!SetupDlg)
        SetupDlg = new TSetupDlg(QLatin1Char('S'), *this, *Binder, &Form);
    if (!SetupDlg2)
        SetupDlg2 = new TSetupDlg2(*this, *Binder, &Form);
    showBuilder();
}

void TMainToolbars::showBuilder()
{
    // Mode "M" uses SetupDlg2, and any other mode uses SetupDlg.
    TSetupDlg *dlg = Modes.TBMode == QLatin1String("M") ? SetupDlg2.data() : SetupDlg.data();
    if (!dlg)
        return;
    // The builder takes the keyboard when it opens: its notice and its keys (Escape) need it, and a
    // window manager does not always hand it to a window shown while the main window is active.
    dlg->show();
    dlg->raise();
    dlg->activateWindow();
}

TSetupDlg *TMainToolbars::OpenBuilder() const
{
    // The first visible builder wins, with SetupDlg checked before SetupDlg2.
    for (TSetupDlg *dlg : {SetupDlg.data(), SetupDlg2.data()})
        if (dlg && dlg->isVisible())
            return dlg;
    return nullptr;
}

void TMainToolbars::CloseBuilder()
{
    if (TSetupDlg *dlg = OpenBuilder())
        dlg->close();
}

// ---- minimize and restore -----------------------------------------------------------------------------

void TMainToolbars::MinimizeToolbars(bool startedMinimized)
{
    const QList<TDToolBar *> bars = TDToolBar::ToolbarsOf(&Form);
    // After a minimized start the toolbars still wait for the visibility of the last run.
    if (!startedMinimized) {
        // Visibility is remembered by each toolbar's position in ToolbarsOf, and RestoreToolbars
        // indexes by the same order.
        FVisMemory.clear();
        QList<std::optional<bool>> values;
        for (TDToolBar *bar : bars) {
            FVisMemory << bar->UserVisible();
            // Deleted toolbars are written as empty entries, so the indices of the others stay
            // aligned.
            values << (bar->Caption() == QLatin1String("Deleted") ? std::nullopt
                                                                   : std::optional<bool>(bar->UserVisible()));
        }
        if (!ConfigName.isEmpty())
            WriteVisArray(ConfigName, values);
    }
    // The default toolbar's visibility is kept apart, for SaveTBMode to use while the window is
    // minimized.
    if (Default)
        FDefaultVisMemory = Default->UserVisible();
}

void TMainToolbars::RestoreToolbars()
{
    const QList<TDToolBar *> bars = TDToolBar::ToolbarsOf(&Form);
    // The save hook sets ByPassVisArray when the window was minimized at save. Restore then reads
    // the registry instead of memory, and clears the flag so that later restores use memory.
    if (!Modes.ByPassVisArray) {
        // Only as many toolbars as both lists cover are touched.
        for (int i = 0; i < std::min(bars.size(), FVisMemory.size()); ++i)
            bars[i]->setVisible(FVisMemory[i]);
        return;
    }
    // The last run ended minimized: its toolbars' visibility is in the registry.
    if (!ConfigName.isEmpty()) {
        // ReadVisArray is asked for one value per current toolbar, and the loop reads that many.
        const QList<bool> visible = ReadVisArray(ConfigName, int(bars.size()));
        for (int i = 0; i < bars.size(); ++i)
            bars[i]->setVisible(visible[i]);
    }
    if (Default) {
        Default->Options().FloatOptions.setCaptionType(Modes.DefCaptionType != 0 ? ctDefault : ctNone);
        Default->setVisible(Modes.DefVisible != 0);
    }
    Modes.ByPassVisArray = false;
}

QList<TToolbarEntry> TMainToolbars::ToolbarEntries() const
{
    QList<TToolbarEntry> entries;
    if (Default)
        entries << TToolbarEntry{Default->objectName(), !Default->isHidden()};
    for (ZorTB *bar : UserToolbars())
        entries << TToolbarEntry{bar->objectName(), !bar->isHidden()};
    // The stable sort keeps names that are equal apart from case in their listed order, with the
    // default toolbar first among them.
    std::stable_sort(entries.begin(), entries.end(), [](const TToolbarEntry &a, const TToolbarEntry &b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

void TMainToolbars::CreateToolbar(const QString &name)
{
    const TResourceLib lib;
    ZorTB *bar = makeToolbar(name, true);
    // A new toolbar starts with one draggable placeholder button that carries one glyph.
    QToolButton *placeholder = makeButton(bar, QStringLiteral("Grrrr!"), 1, lib);
    EnableControlDrag(placeholder, [this] { return Form.ToolbarBuilderMode; });
    bar->AddControl(placeholder);
    bar->SetParent(&Form);
    bar->setVisible(true);
}

void TMainToolbars::DeleteToolbar(const QString &name)
{
    ZorTB *bar = UserToolbar(name);
    if (!bar)
        return;
    // The "Deleted" caption removes the toolbar from every user-toolbar list before its position
    // section is deleted and the toolbar is freed.
    bar->setCaption(QStringLiteral("Deleted"));
    {
        // The store lives only in this block, so it is gone before the toolbar is deleted.
        TRegIniStore store;
        DeleteToolbarPosition(store, TBPositionsKey(ConfigName), name);
    }
    delete bar;
}

void TMainToolbars::RenameToolbar(const QString &oldName, const QString &newName, bool makeVisible)
{
    ZorTB *bar = UserToolbar(oldName);
    if (!bar)
        return;
    {
        TRegIniStore store;
        MoveToolbarPosition(store, TBPositionsKey(ConfigName), oldName, newName);
    }
    // Freed without writing its position under the old name.
    bar->setObjectName(newName);
    bar->Options().FloatOptions.setCaption(newName);
    if (makeVisible)
        bar->setVisible(true);
    // The toolbars are rebuilt from the file: one that was not written must not free them.
    if (!SaveTB(OpenBuilder()))
        return;
    SaveTBMode();
    const QList<ZorTB *> bars = UserToolbars();
    for (ZorTB *b : bars)
        delete b; // each writes its position
    // The modes just saved are read back, and the toolbars are rebuilt from the layout file, which
    // now holds the new name.
    GetTBMode();
    ApplyModesAndLoad();
}

void TMainToolbars::ShowToolbar(const QString &name, bool visible)
{
    // The default toolbar is matched by name first, so a user toolbar with the same name is never
    // reached here.
    if (Default && name == Default->objectName()) {
        Default->setVisible(visible);
        return;
    }
    if (ZorTB *bar = UserToolbar(name))
        bar->setVisible(visible);
}

void TMainToolbars::SwitchToolbarMode(const QString &mode)
{
    // The new mode resizes every control at once, and showBuilder then shows the builder that
    // matches that mode.
    Modes.TBMode = mode;
    TBResize();
    showBuilder();
}

void TMainToolbars::BuilderShown()
{
    // Every user-toolbar control is enabled while the builder is open. BuilderClosed lets
    // UpdateButtons apply the enable rules again.
    Form.ToolbarBuilderMode = true;
    EnableAllToolbarButtons();
}

void TMainToolbars::BuilderClosed()
{
    Form.ToolbarBuilderMode = false;
    Form.UpdateButtons();
}

TToolbarMetrics TMainToolbars::DefaultToolbarMetrics() const
{
    return Default ? Default->Metrics() : TToolbarMetrics{};
}

TMainToolbars *MainToolbars(const TMainForm &form)
{
    // TMainToolbars is found by the object name set in its constructor, among the form's direct
    // children only.
    return form.findChild<TMainToolbars *>(QStringLiteral("MainToolbars"), Qt::FindDirectChildrenOnly);
}

void InstallToolbarCommands(TMainForm &form)
{
    auto *toolbars = new TMainToolbars(form);
    form.Hooks.LoadToolbars = [toolbars] {
        toolbars->GetTBMode();
        toolbars->ApplyModesAndLoad();
    };
    form.Hooks.SaveToolbars = [&form, toolbars] {
        toolbars->CloseBuilder();
        // Records whether the window was minimized at save, so that the next restore reads
        // visibility from the registry.
        toolbars->Modes.ByPassVisArray = form.isMinimized();
        toolbars->SaveTB();
        toolbars->SaveTBMode();
    };
    form.Hooks.MinimizeToolbars = [toolbars](bool startedMinimized) { toolbars->MinimizeToolbars(startedMinimized); };
    form.Hooks.RestoreToolbars = [toolbars] { toolbars->RestoreToolbars(); };
    form.BindHandler(QStringLiteral("Customize1Click"), [toolbars] { toolbars->Customize1Click(); });
}
