#include "mainwin/toolwindows.h"

#include "components/toolwindow.h"
#include "components/windowmgr.h"
#include "config/settings.h"
#include "engine/textfileeditor.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/filetools.h"
#include "mainwin/zoreditm.h"

#include <QApplication>

namespace {

// The window manager's view of the main window.
class TMainWinMgrHost : public TWinMgrHost
{
public:
    explicit TMainWinMgrHost(TMainForm &form) : FForm(form) {}

    QList<TMDIChild *> Documents() const override
    {
        return FForm.Documents ? FForm.Documents->Children() : QList<TMDIChild *>();
    }

    TDocumentFacts Facts(TMDIChild &child) const override
    {
        const TTextFileEditor &ed = child.Editor();
        TDocumentFacts facts;
        facts.FileName = ed.FileName();
        // The first kind flag that is set decides.
        facts.Kind = ed.IsDos ? 0 : ed.IsMac ? 1 : ed.IsUnix ? 2 : ed.IsBinary ? 3 : 0;
        facts.TextLength = ed.TextLength();
        facts.Modified = ed.GetModified();
        return facts;
    }

    void Activate(TMDIChild &child) override
    {
        if (FForm.Documents)
            FForm.Documents->BringForward(child);
    }

    void Save(TMDIChild &child) override
    {
        Activate(child);
        FForm.RunHandler(QStringLiteral("Save1Click"));
    }

    void CloseDocument(TMDIChild &child) override { child.close(); }
    void Open() override { FForm.RunHandler(QStringLiteral("Open1Click")); }
    void SaveAll() override { FForm.RunHandler(QStringLiteral("Saveall1Click")); }
    void CloseAll() override { FForm.RunHandler(QStringLiteral("Closeall1Click")); }

    void FocusMainWindow() override
    {
        FForm.activateWindow();
        if (TMDIChild *child = FForm.ActiveChild())
            child->setFocus(Qt::OtherFocusReason);
    }

    void PlaySystemSound(int event) override
    {
        if (FForm.Hooks.PlaySystemSound)
            FForm.Hooks.PlaySystemSound(event);
    }

private:
    TMainForm &FForm;
};

TToolWindowState winMgrState()
{
    TToolWindowState s;
    s.Cols = WMCol;
    s.ColCount = 4;
    s.LastX = &WMLastX;
    s.LastY = &WMLastY;
    s.LastCX = &WMLastCX;
    s.LastCY = &WMLastCY;
    s.Visible = &WMVisible;
    s.RolledUp = &WMRolledUp;
    s.OnTop = &WMOnTop;
    s.TBMode = &WMTBMode;
    return s;
}

} // namespace

TToolWindows::TToolWindows(TMainForm &form)
    : QObject(&form), FForm(form), FDocuments(form.Documents.get()),
      FWinMgrHost(std::make_unique<TMainWinMgrHost>(form))
{
    setObjectName(QStringLiteral("ToolWindows"));
    if (FDocuments)
        FDocuments->Listeners = &Listeners;
    Add([this]() -> TToolWindow * { return new TWinMgr(*FWinMgrHost, winMgrState(), &FForm); }, &WMVisible);
}

TToolWindows::~TToolWindows()
{
    if (FDocuments && FDocuments->Listeners == &Listeners)
        FDocuments->Listeners = nullptr;
    // The windows go first: they use the hosts held here.
    for (TEntry &e : FEntries) {
        Listeners.Remove(e.Listener);
        delete e.Window.data();
    }
}

void TToolWindows::Add(std::function<TToolWindow *()> create, bool *visible)
{
    TEntry e;
    e.Create = std::move(create);
    e.Visible = visible;
    FEntries.push_back(std::move(e));
}

void TToolWindows::CreateToolWindows()
{
    if (!FModesRead) {
        FModesRead = true;
        LoadToolWindowModes();
    }
    for (TEntry &e : FEntries) {
        if (e.Window || !e.Create)
            continue;
        e.Window = e.Create();
        e.Listener = dynamic_cast<TToolWindowListener *>(e.Window.data());
        Listeners.Add(e.Listener);
    }
}

void TToolWindows::bringForward(TToolWindow &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

void TToolWindows::ShowToolWindowsAgain()
{
    // The windows open at the last exit come back beside the main window, which keeps the keys:
    // what the user types at start goes to the menus and the documents, not into a tool window.
    // (At the first paint the main window may not be active yet: its activation can still be on
    // its way.)
    QWidget *active = QApplication::activeWindow();
    QList<TToolWindow *> shown;
    for (TEntry &e : FEntries)
        if (e.Window && e.Visible && *e.Visible) {
            e.Window->setAttribute(Qt::WA_ShowWithoutActivating, true);
            e.Window->show();
            e.Window->setAttribute(Qt::WA_ShowWithoutActivating, false);
            shown << e.Window.data();
        }
    if (shown.isEmpty())
        return;
    // Asked after the showing, which a platform may answer by activating a new window later on.
    if ((!active || active == &FForm) && !FForm.isMinimized())
        FForm.activateWindow();
    // A window manager puts a window mapped without the focus under the active one, and raises
    // the window it activates: the tool windows are raised after both, so that a user who closed
    // none at the last exit sees them all in front. From here on the main window covers those
    // not kept on top whenever it is raised.
    for (TToolWindow *window : std::as_const(shown))
        window->raise();
}

void TToolWindows::MinimizeToolWindows()
{
    for (TEntry &e : FEntries) {
        // Only an on-top window would stay over the minimized program; it closes and comes back.
        e.Reopen = e.Window && e.Window->isVisible() && e.Window->OnTop();
        if (e.Reopen) {
            e.Window->KeepRectangle();
            e.Window->close();
        }
    }
    Listeners.MainMinimized();
}

void TToolWindows::RestoreToolWindows()
{
    for (TEntry &e : FEntries)
        if (e.Window && e.Reopen) {
            e.Reopen = false;
            bringForward(*e.Window);
        }
    Listeners.MainRestored();
}

void TToolWindows::CloseToolWindows()
{
    for (TEntry &e : FEntries) {
        if (!e.Window)
            continue;
        // Whether it is open at exit, taken here from the window itself: its own close handler
        // recorded "open" when the user closed it, and must not be the last word.
        if (e.Visible)
            *e.Visible = e.Window->isVisible();
        e.Window->close();
    }
    if (FModesRead)
        SaveToolWindowModes();
}

void TToolWindows::WindowManager1Click()
{
    if (FForm.ToolbarBuilderMode)
        return;
    CreateToolWindows();
    if (WinMgr)
        bringForward(*WinMgr);
}

TToolWindows &InstallToolWindows(TMainForm &form)
{
    auto *tools = new TToolWindows(form);
    TMainFormHooks &h = form.Hooks;
    h.CreateToolWindows = [tools] { tools->CreateToolWindows(); };
    h.ShowToolWindowsAgain = [tools] { tools->ShowToolWindowsAgain(); };
    h.MinimizeToolWindows = [tools] { tools->MinimizeToolWindows(); };
    h.RestoreToolWindows = [tools] { tools->RestoreToolWindows(); };
    h.CloseToolWindows = [tools] { tools->CloseToolWindows(); };
    form.BindHandler(QStringLiteral("WindowManager1Click"), [tools] { tools->WindowManager1Click(); });
    InstallFileTools(*tools, form);
    return *tools;
}

TToolWindows *ToolWindowsOf(const TMainForm &form)
{
    return form.findChild<TToolWindows *>(QStringLiteral("ToolWindows"), Qt::FindDirectChildrenOnly);
}
