// The main window's Edit, Text, Search, View and Window commands, its status panels and the
// refresh that keeps every menu item (and so every shortcut key) in line with the active
// document. The commands act on the pane that last had the focus unless they name Editor1.
#include "mainwin/zoreditm.h"

#include "config/settings.h"
#include "engine/clipboard.h"
#include "engine/editcommands.h"
#include "engine/editorwidget.h"
#include "engine/textfileeditor.h"
#include "mainwin/childwin.h"
#include "mainwin/configcmds.h"
#include "mainwin/documents.h"
#include "mainwin/findcmds.h"
#include "mainwin/maintoolbar.h"
#include "mainwin/finderscmds.h"
#include "mainwin/toolbarcmds.h"
#include "mainwin/helpcmds.h"
#include "mainwin/panecmds.h"
#include "mainwin/print/printcmds.h"
#include "mainwin/print/previewcmds.h"
#include "mainwin/searchcmds.h"
#include "mainwin/spellcmds.h"
#include "mainwin/statustexts.h"
#include "mainwin/textcmds.h"
#include "mainwin/toolwindows.h"
#include "mainwin/vrncmds.h"
#include "platform/prompts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>

#include <algorithm>

namespace {

// Double clicks on the status panels, which are plain labels.
class PanelClicks : public QObject
{
public:
    // The form becomes the filter's parent, so Qt deletes the filter with the window and the
    // reference it keeps never outlives the form.
    PanelClicks(TMainForm &form) : QObject(&form), form(form) {}

protected:
    // Only a double click on Panel2, Panel3 or Panel7 is routed to the form's handler. Every other
    // event and label goes through untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (watched == form.Panel2)
                form.Panel2DblClick();
            else if (watched == form.Panel3)
                form.Panel3DblClick();
            else if (watched == form.Panel7)
                form.Panel7DblClick();
        }
        // The filter only observes: it hands every event on, the double click included, so the
        // labels behave as they would without it.
        return QObject::eventFilter(watched, event);
    }

private:
    // The form this filter reports to. The filter is its child and so lives no longer than it.
    TMainForm &form;
};

// The scratch editor's clipboard is the system's, so what it builds lands where every pane finds it.
TSystemClipboardView workClipboard;

// A name the menu table does not hold reads as unchecked instead of failing, so the Text commands
// fall back to their defaults.
bool isChecked(const TMenuBuilder &menus, const char *name)
{
    const QAction *a = menus.action(QString::fromLatin1(name));
    return a && a->isChecked();
}

} // namespace

// Binds the window's own commands by their menu-table names, then lets every command module bind
// its own. It also hooks clipboard and focus changes to UpdateButtons and builds the Window list.
// The BindingBatch count opened here and endBindingBatch at the end enclose all of it, so the
// hundreds of bindings cost one menu refresh in total, not one each.
void TMainForm::InstallCommands()
{
    // This must come before the first BindHandler below. Without it, each binding would apply the
    // whole menu table again.
    ++BindingBatch;
    // The scratch editor sits on the system clipboard view, so the texts that CutAppend and
    // CopyAppend build there are what any pane pastes. It must exist before any handler runs,
    // because those two commands dereference it.
    WorkEditor = std::make_shared<TTextFileEditor>(&workClipboard);
    WorkEditor->SetWordWrap(false);
    WorkEditor->SetAutoIndent(false);

    using M = void (TMainForm::*)();
    // Each name is the handler name the menu table gives the item. An item whose name is never
    // bound stays disabled.
    const std::pair<const char *, M> commands[] = {
        {"UndoClick", &TMainForm::UndoClick},
        {"RedoClick", &TMainForm::RedoClick},
        {"CutClick", &TMainForm::CutClick},
        {"CopyClick", &TMainForm::CopyClick},
        {"PasteClick", &TMainForm::PasteClick},
        {"Delete1Click", &TMainForm::Delete1Click},
        {"Deleteline1Click", &TMainForm::Deleteline1Click},
        {"DeleteToEOL1Click", &TMainForm::DeleteToEOL1Click},
        {"DeletetoBOL1Click", &TMainForm::DeletetoBOL1Click},
        {"InsertLineAfter1Click", &TMainForm::InsertLineAfter1Click},
        {"InsertLineBefore1Click", &TMainForm::InsertLineBefore1Click},
        {"RepeatLine1Click", &TMainForm::RepeatLine1Click},
        {"SelectAll1Click", &TMainForm::SelectAll1Click},
        {"CutAppend1Click", &TMainForm::CutAppend1Click},
        {"CopyAppend1Click", &TMainForm::CopyAppend1Click},
        {"CopyToNewWindow1Click", &TMainForm::CopyToNewWindow1Click},
        {"PasteToNewWindow1Click", &TMainForm::PasteToNewWindow1Click},
        {"Clearallmarkers1Click", &TMainForm::Clearallmarkers1Click},
        {"Gotoline1Click", &TMainForm::Gotoline1Click},
        {"TabTypeClick", &TMainForm::TabTypeClick},
        {"TabSize1Click", &TMainForm::TabSize1Click},
        {"Wordwrap1Click", &TMainForm::Wordwrap1Click},
        {"WraptoWindow1Click", &TMainForm::WraptoWindow1Click},
        {"WrapatColumn1Click", &TMainForm::WrapatColumn1Click},
        {"AutoIndent1Click", &TMainForm::AutoIndent1Click},
        {"Font1Click", &TMainForm::Font1Click},
        {"Split1Click", &TMainForm::Split1Click},
        {"Autoscroll1Click", &TMainForm::Autoscroll1Click},
        {"Syncscroll1Click", &TMainForm::Syncscroll1Click},
        {"Cascade1Click", &TMainForm::Cascade1Click},
        {"Tile1Click", &TMainForm::Tile1Click},
        {"TileVertical1Click", &TMainForm::TileVertical1Click},
        {"ArrangeIcons1Click", &TMainForm::ArrangeIcons1Click},
        {"MinimizeAll1Click", &TMainForm::MinimizeAll1Click},
    };
    // Every command runs through the same wrapper: the member, then UpdateButtons. The
    // init-capture copies the structured binding, because a lambda cannot capture one directly in
    // C++17.
    for (const auto &[name, member] : commands)
        BindHandler(QString::fromLatin1(name), [this, member = member] {
            (this->*member)();
            // A command may change what every other item may do; keys follow at once.
            UpdateButtons();
        });

    // A query installed earlier by someone else is kept. This one reads the field at call time, so
    // later toggles of ToolbarBuilderMode are seen without binding again.
    if (Documents && !Documents->Services.ToolbarBuilderMode)
        Documents->Services.ToolbarBuilderMode = [this] { return ToolbarBuilderMode; };

    // The state the items show also changes outside any command: the clipboard, and the focus
    // moving between the panes of a split window.
    if (QClipboard *clip = QGuiApplication::clipboard())
        connect(clip, &QClipboard::dataChanged, this, [this] { UpdateButtons(); });
    // Only focus that lands inside this window refreshes the items. Focus moving into dialogs or
    // other top-level windows is ignored, because isAncestorOf does not reach across windows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isAncestorOf(now))
            UpdateButtons();
    });

    // The list is rebuilt each time the Window menu opens instead of following each window's
    // opening and closing. Without a Window1 menu, WindowList stays null and RefreshWindowList
    // returns at once.
    if (QMenu *window = Menus.menu(QStringLiteral("Window1"))) {
        WindowList = std::make_shared<TWindowListMenu>(window);
        connect(window, &QMenu::aboutToShow, this, [this] { RefreshWindowList(); });
    }
    InstallPrintCommands(*this);
    InstallToolWindows(*this);
    InstallFindCommands(*this);
    InstallPreviewCommands(*this);
    UpdateButtons();
    InstallSearchCommands(*this);
    InstallTransformCommands(*this);
    InstallConfigCommands(*this);
    InstallSpellCommands(*this);
    InstallHelpCommands(*this);
    InstallMainToolbar(*this);
    InstallVRNCommands(*this);
    InstallFileFinders(*this);
    InstallToolbarCommands(*this);
    // This closes the batch opened at the top. The bindings made by every Install call in between
    // are covered by the single refresh that ends it.
    endBindingBatch();
}

// Null before the document manager is installed, and whenever no document window is active.
TMDIChild *TMainForm::ActiveChild() const
{
    return Documents ? Documents->ActiveChild() : nullptr;
}

// In toolbar builder mode every command that asks for a target finds none, so clicks made while
// the toolbar is arranged leave the documents untouched.
TMDIChild *TMainForm::commandTarget() const
{
    if (ToolbarBuilderMode)
        return nullptr;
    return ActiveChild();
}

// Each entry pairs a window's title with whether it is the active one. The action holds a
// QPointer, so picking a window that closed while the menu was open does nothing instead of
// touching a freed window.
void TMainForm::RefreshWindowList()
{
    if (!WindowList || !Documents)
        return;
    std::vector<TWindowListEntry> entries;
    TMDIChild *active = ActiveChild();
    for (TMDIChild *child : Documents->Children()) {
        QPointer<TMDIChild> target(child);
        entries.push_back({child->windowTitle(), child == active, [this, target] {
                               if (target && Documents)
                                   Documents->BringForward(*target);
                           }});
    }
    WindowList->setWindows(entries);
}

// ---- Status panels ----------------------------------------------------------------------------

void TMainForm::installPanelClicks()
{
    // One filter serves all three clickable labels. The form owns it, so it is never deleted by
    // hand.
    auto *clicks = new PanelClicks(*this);
    for (QLabel *panel : {Panel2, Panel3, Panel7})
        panel->installEventFilter(clicks);
    // Each number is stored as the label's "HelpContext" property. Panel3 is given none.
    const std::pair<QLabel *, int> contexts[] = {{Panel2, 1025}, {Panel4, 1024}, {Panel5, 1024},
                                                 {Panel6, 1026}, {Panel7, 1027}};
    for (const auto &[panel, context] : contexts)
        panel->setProperty("HelpContext", context);
}

// This returns early until BuildStatusBar has made the panels, as in an AfterCommands start. With
// no document, the texts come from StatusTextsOf given null.
void TMainForm::UpdateStatusBar()
{
    if (!Panel2)
        return;
    TMDIChild *child = ActiveChild();
    const TStatusTexts t = StatusTextsOf(child ? &child->Active() : nullptr);
    // The caret position and the top line show at once when they change; a panel whose text
    // stays is not painted again (a background load refreshes the status while both stay).
    const auto showNow = [](QLabel *panel, const QString &text) {
        // Comparing first means an unchanged text costs no paint. repaint() draws at once, not at
        // the next event-loop pass, so the caret position shows even while work keeps the loop
        // busy.
        if (panel->text() == text)
            return;
        panel->setText(text);
        panel->repaint();
    };
    showNow(Panel2, t.Panel2);
    // These panels take a normal, deferred update. Only Panel2 and Panel5 are forced to paint at
    // once.
    Panel3->setText(t.Panel3);
    Panel4->setText(t.Panel4);
    showNow(Panel5, t.Panel5);
    Panel6->setText(t.Panel6);
    Panel7->setText(t.Panel7);
    // The Edit menu follows every status refresh (its keys act at once); the state just applied
    // is not applied again.
    refreshMenuState(false);
}

// This goes through the handler name, so it runs the bound Go to line command together with its
// UpdateButtons wrapper.
void TMainForm::Panel2DblClick()
{
    if (ActiveChild())
        RunHandler(QStringLiteral("Gotoline1Click"));
}

// Only a modified document is saved. Save1Click is looked up by name, so the double click does
// nothing until that handler is bound.
void TMainForm::Panel3DblClick()
{
    if (TMDIChild *child = ActiveChild(); child && child->Editor().GetModified())
        RunHandler(QStringLiteral("Save1Click"));
}

// ccIns goes straight to the pane, not through the handler table, so this method refreshes the
// panels itself to show the change.
void TMainForm::Panel7DblClick()
{
    if (TMDIChild *child = ActiveChild()) {
        child->Active().ProcessCommand(ccIns);
        UpdateStatusBar();
    }
}

// ---- Edit -------------------------------------------------------------------------------------

void TMainForm::UndoClick()
{
    // The pattern of the Edit commands that follow: no target (no document, or builder mode) means
    // no effect. Otherwise the command reaches the pane that last had the focus.
    if (TMDIChild *child = commandTarget())
        child->Active().ProcessCommand(ccUndo);
}

void TMainForm::RedoClick()
{
    if (TMDIChild *child = commandTarget())
        child->Active().ProcessCommand(ccRedo);
}

void TMainForm::CutClick()
{
    if (TMDIChild *child = commandTarget())
        child->Active().ProcessCommand(ccCut);
}

void TMainForm::PasteClick()
{
    if (TMDIChild *child = commandTarget())
        child->Active().ProcessCommand(ccPaste);
}

// Copy is not a pane command like Cut and Paste. It goes through CopySelectionOrDocument, which is
// given the window as well.
void TMainForm::CopyClick()
{
    if (TMDIChild *child = commandTarget())
        CopySelectionOrDocument(child->Active(), this);
}

void TMainForm::Delete1Click()
{
    if (TMDIChild *child = commandTarget())
        child->Active().ProcessCommand(ccDel);
}

void TMainForm::Deleteline1Click()
{
    if (TMDIChild *child = commandTarget())
        child->Active().ProcessCommand(ccDelLine);
}

void TMainForm::DeleteToEOL1Click()
{
    if (TMDIChild *child = commandTarget())
        child->Active().ProcessCommand(ccDelEol);
}

void TMainForm::DeletetoBOL1Click()
{
    if (TMDIChild *child = commandTarget())
        child->Active().ProcessCommand(ccDelBol);
}

void TMainForm::InsertLineAfter1Click()
{
    if (TMDIChild *child = commandTarget())
        InsertLineAfter(child->Active());
}

void TMainForm::InsertLineBefore1Click()
{
    if (TMDIChild *child = commandTarget())
        InsertLineBefore(child->Active());
}

void TMainForm::RepeatLine1Click()
{
    if (TMDIChild *child = commandTarget())
        RepeatLine(child->Active());
}

// Refused while the document is still loading in the background. A non-null commandTarget implies
// that Documents and ActiveChild are both non-null, so neither is checked again.
void TMainForm::SelectAll1Click()
{
    if (!commandTarget() || Documents->LoadingInBackground())
        return;
    ActiveChild()->Active().SelectAll(true);
}

void TMainForm::CutAppend1Click()
{
    if (TMDIChild *child = commandTarget())
        CutAppend(child->Active(), *WorkEditor);
}

void TMainForm::CopyAppend1Click()
{
    if (TMDIChild *child = commandTarget())
        CopyAppend(child->Active(), *WorkEditor, this);
}

// The sound plays even when the copy then fails. The made != child test keeps the text from being
// pasted back into the source window when New1Click did not make a new active window.
void TMainForm::CopyToNewWindow1Click()
{
    TMDIChild *child = commandTarget();
    if (!child)
        return;
    playSound(160);
    if (!CopyForNewWindow(child->Active(), this))
        return;
    Documents->New1Click();
    if (TMDIChild *made = ActiveChild(); made && made != child) {
        made->Active().ProcessCommand(ccPaste);
        made->Active().CollapseSelection(true);
    }
}

// This does not need an open document, only text on the clipboard. No window is made when the
// clipboard holds none.
void TMainForm::PasteToNewWindow1Click()
{
    if (ToolbarBuilderMode || !Documents)
        return;
    playSound(150);
    if (!TAnsiClipboard::HasText())
        return;
    Documents->New1Click();
    if (TMDIChild *made = ActiveChild())
        made->Active().ProcessCommand(ccPaste);
}

// The whole view is invalidated so that every marker already drawn is painted away.
void TMainForm::Clearallmarkers1Click()
{
    if (TMDIChild *child = commandTarget()) {
        ClearAllMarkers(child->Active());
        child->Active().View().InvalidateAll();
    }
}

// ---- Search -----------------------------------------------------------------------------------

void TMainForm::Gotoline1Click()
{
    if (TMDIChild *child = commandTarget())
        GotoLine(child->Active(), this);
}

// ---- Text -------------------------------------------------------------------------------------

void TMainForm::TabTypeClick()
{
    // The items form an exclusive group: the clicked one is already the checked one.
    TMDIChild *child = ActiveChild();
    if (!child)
        return;
    TTabType type = ttReal;
    if (isChecked(Menus, "Fixedtabs1"))
        type = ttFixed;
    else if (isChecked(Menus, "Smarttabs1"))
        type = ttSmart;
    child->Editor().SetTabType(type);
    child->MatchSplitPane();
}

// With no document, the answer becomes the default for later windows. For example, with no window
// and DefaultTabSize 8, entering 4 sets DefaultTabSize to 4. A cancelled prompt changes nothing.
void TMainForm::TabSize1Click()
{
    TMDIChild *child = ActiveChild();
    const int current = child ? child->Editor().TabSize() : DefaultTabSize;
    const std::optional<int> size = AskTabSize(current, this);
    if (!size)
        return;
    if (child) {
        child->Editor().SetTabSize(*size);
        child->Editor().View().InvalidateAll();
    } else {
        DefaultTabSize = *size;
    }
}

// Qt has already toggled the check mark when this runs, so the editor simply takes the mark's new
// state.
void TMainForm::Wordwrap1Click()
{
    TMDIChild *child = ActiveChild();
    if (!child)
        return; // only the check mark, which the next refresh sets from the setting again
    playSound(220);
    child->Editor().SetWordWrap(isChecked(Menus, "Wordwrap1"));
    child->ApplySettings();
}

// Turning wrap-to-window off also sets the editor's wrap column back to WrapColumn before the
// settings are applied.
void TMainForm::WraptoWindow1Click()
{
    TMDIChild *child = ActiveChild();
    if (!child)
        return;
    TTextFileEditor &ed = child->Editor();
    const bool on = isChecked(Menus, "WrapToWindow1");
    ed.SetWrapToWindow(on);
    if (!on)
        ed.SetWrapColumn(WrapColumn);
    child->ApplySettings();
}

// The prompt starts from the editor's current column. A cancel leaves it unchanged.
void TMainForm::WrapatColumn1Click()
{
    TMDIChild *child = ActiveChild();
    if (!child)
        return;
    const std::optional<int> column = AskWrapColumn(child->Editor().WrapColumn(), this);
    if (!column)
        return;
    child->Editor().SetWrapColumn(*column);
    child->ApplySettings();
}

void TMainForm::AutoIndent1Click()
{
    if (TMDIChild *child = ActiveChild()) {
        child->Editor().SetAutoIndent(isChecked(Menus, "AutoIndent1"));
        child->MatchSplitPane();
    }
}

// ---- View -------------------------------------------------------------------------------------

void TMainForm::Font1Click()
{
    // The dialog starts from the editor's fixed font and the document's colour. A cancel leaves
    // everything, FontChanged included, as it was.
    TMDIChild *child = commandTarget();
    if (!child)
        return;
    TFont chosen = child->DocumentFont;
    QFont font = child->Editor().FixedFont();
    const QColor before = ColorToQColor(chosen.Color);
    QColor color = before;
    if (!Prompts().getFontWithColor(font, color, QStringLiteral("Font"), true, this))
        return;
    FontChanged = true;
    // The document font is what the history line records, so it takes every choice made here.
    chosen.Name = font.family();
    // QFont::pointSize() returns -1 for a font sized in pixels. In that case the recorded size is
    // kept.
    if (font.pointSize() > 0)
        chosen.Size = font.pointSize();
    chosen.Bold = font.bold();
    chosen.Italic = font.italic();
    chosen.Underline = font.underline();
    chosen.StrikeOut = font.strikeOut();
    if (color != before) // an unchanged colour keeps its name ("clWindowText")
        chosen.Color = QColorToColor(color);
    child->DocumentFont = chosen;
    child->Editor().SetFixedFont(font);
    child->Editor1->SetFontColor(color);
    // A split pane gets the same font and colour, so both panes match.
    if (TTextFileEditor *split = child->Split()) {
        split->SetFixedFont(font);
        child->SplitEditor->SetFontColor(color);
    }
}

// ---- Window -----------------------------------------------------------------------------------

void TMainForm::Split1Click()
{
    if (TMDIChild *child = commandTarget())
        child->ToggleSplit();
}

void TMainForm::Autoscroll1Click()
{
    if (TMDIChild *child = commandTarget())
        child->DoAutoScroll();
}

void TMainForm::Syncscroll1Click()
{
    // In builder mode the check mark may change, but the setting does not.
    if (ToolbarBuilderMode)
        return;
    SyncScrollOn = isChecked(Menus, "Syncscroll1");
}

// The frame's client area as it is once the arrangement leaves nothing outside it: the scroll
// bars an overflowing window showed are gone then.
static QRect arrangeArea(const QMdiArea &area)
{
    // The origin is 0,0 because subwindow geometry is given in the area's own coordinates.
    return QRect(QPoint(0, 0), area.contentsRect().size());
}

// Hidden windows are never arranged. minimized chooses between the icons and all the other
// windows, maximized ones included.
QList<QMdiSubWindow *> TMainForm::arrangedWindows(bool minimized) const
{
    QList<QMdiSubWindow *> out;
    // Oldest activation first, so the active window is cascaded last, in front.
    for (QMdiSubWindow *w : MDIArea->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (w->isVisible() && w->isMinimized() == minimized)
            out << w;
    return out;
}

// The active window is remembered before any maximized window is restored, and it is activated
// again at the end. The step is one title bar plus one frame width; for example, 22 plus 4 gives
// 26 pixels.
void TMainForm::Cascade1Click()
{
    playSound(130);
    const QList<QMdiSubWindow *> windows = arrangedWindows(false);
    if (windows.isEmpty())
        return;
    QMdiSubWindow *active = MDIArea->activeSubWindow();
    for (QMdiSubWindow *w : windows)
        if (w->isMaximized())
            w->showNormal();
    const int step = windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first())
                     + windows.first()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, windows.first());
    const QList<QRect> rects = CascadeRects(arrangeArea(*MDIArea), int(windows.size()), step);
    for (int i = 0; i < windows.size(); ++i) {
        // Raising in activation order leaves the most recently active window on top.
        windows[i]->setGeometry(rects[i]);
        windows[i]->raise();
    }
    if (active)
        MDIArea->setActiveSubWindow(active);
}

// Maximized windows are shown normal first, so the geometry set afterwards takes effect.
void TMainForm::tile()
{
    QList<QMdiSubWindow *> windows = arrangedWindows(false);
    if (windows.isEmpty())
        return;
    // The active window takes the first place.
    std::reverse(windows.begin(), windows.end());
    for (QMdiSubWindow *w : windows)
        if (w->isMaximized())
            w->showNormal();
    const QList<QRect> rects = TileRects(arrangeArea(*MDIArea), int(windows.size()), TileMode);
    for (int i = 0; i < windows.size(); ++i)
        windows[i]->setGeometry(rects[i]);
}

// The chosen mode is kept in TileMode, which tile() reads.
void TMainForm::Tile1Click()
{
    TileMode = TTileMode::Horizontal;
    playSound(120);
    tile();
}

void TMainForm::TileVertical1Click()
{
    TileMode = TTileMode::Vertical;
    playSound(120);
    tile();
}

// Every icon is laid out using the first icon's size.
void TMainForm::ArrangeIcons1Click()
{
    playSound(140);
    const QList<QMdiSubWindow *> icons = arrangedWindows(true);
    if (icons.isEmpty())
        return;
    const QList<QRect> rects = IconRects(arrangeArea(*MDIArea), int(icons.size()), icons.first()->size());
    for (int i = 0; i < icons.size(); ++i)
        icons[i]->setGeometry(rects[i]);
}

// Each document window is minimized, from the last in Children() order to the first.
void TMainForm::MinimizeAll1Click()
{
    if (ToolbarBuilderMode || !Documents)
        return;
    const QList<TMDIChild *> children = Documents->Children();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        (*it)->showMinimized();
}
