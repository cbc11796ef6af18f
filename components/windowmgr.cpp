/*
 * A tool window lists each open document window in one row and lets the user act on the selected
 * one through the host. The constructor builds the buttons, the list and the status panels, then
 * fills the list from the host. The listener calls add, refresh or drop single rows, and a reload
 * rebuilds them all. Each row keeps its window pointer as its key. That pointer is only compared
 * with the host's current Documents() before it is used, so a row left behind by a closed window
 * is never acted on. While a window is being closed, FClosing keeps it out of the open count and
 * out of the lookups.
 */
#include "components/windowmgr.h"

#include "components/coollist1.h"
#include "components/speedsearch.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

#include <cmath>

// Set by the constructor; the destructor clears it only while it still points at that window.
TWinMgr *WinMgr = nullptr;

namespace {

// The sort texts of panel 2 by column: ascending, descending.
const char *const SortTexts[][2] = {
    {"Sort: Name - (A-Z)", "Sort: Name - (Z-A)"},
    {"Sort: Path - (A-Z)", "Sort: Path - (Z-A)"},
    {"Sort: Size - (0-9)", "Sort: Size - (9-0)"},
    {"Sort: Mod? - (A-Z)", "Sort: Mod? - (Z-A)"},
};

// The save button's enable check compares column 3 with Yes, so these exact strings are what marks
// a row as modified.
const QString Yes = QStringLiteral("yes");
const QString No = QStringLiteral(" no");

} // namespace

TListRow WinMgrRow(const TDocumentFacts &facts, const TMDIChild *key)
{
    const QString name = QDir::toNativeSeparators(facts.FileName);
    // For "/a.txt", cut is 0: the folder becomes the root separator and the caption "a.txt". For
    // "noname1", cut is -1: the folder is empty and mid(0) keeps the whole name.
    const qsizetype cut = name.lastIndexOf(QDir::separator());
    QString folder = cut < 0 ? QString() : name.left(cut);
    if (cut == 0)
        folder = QDir::separator(); // the root keeps its separator
    TListRow row;
    row.Caption = name.mid(cut + 1).toLower();
    row.ImageIndex = facts.Kind;
    row.SubItems = {folder.toLower(), QString::number(facts.TextLength), facts.Modified ? Yes : No};
    // Rows are found again by this pointer through FindData.
    row.Data = key;
    return row;
}

TWinMgr::TWinMgr(TWinMgrHost &host, const TToolWindowState &state, QWidget *mainWindow)
    : TToolWindow(QStringLiteral("WinMgr"), QStringLiteral("Window Manager"), state, mainWindow), FHost(host)
{
    WinMgr = this;
    HelpContext = HelpContextNumber;
    resize(360, 276);
    // Its four columns are wider together than that: a window never placed shows them whole.
    OpenWideForColumns = true;
    ToolBar->setObjectName(QStringLiteral("WMTBSmall"));

    const auto anyOpen = [this] { return openCount() > 0; };
    const auto selected = [this] { return WMList->SelectedRow() >= 0; };
    AddButtons({
        {&OpenBtn, "OpenBtn", "Open|Open file", "FILEOPEN", [this] { OpenBtnClick(); }, {}},
        {&SaveBtn, "SaveBtn", "Save selected|Save selected file", "SAVE", [this] { SaveBtnClick(); },
         [this] {
             const int row = WMList->SelectedRow();
             // This reads the row as it was last built and does not ask the document.
             return row >= 0 && WMList->Items().CellText(row, 3) == Yes;
         }},
        {&s_SaveAllBtn, "s_SaveAllBtn", "Save all|Save all open files", "SAVEALL", [this] { s_SaveAllBtnClick(); },
         anyOpen},
        {&s_CloseBtn, "s_CloseBtn", "Close selected|Close the selected file", "CLOSECURRENTFILE",
         [this] { s_CloseBtnClick(); }, selected},
        {&s_CloseAllBtn, "s_CloseAllBtn", "Close all|Close all open windows", "CLOSEALL",
         [this] { s_CloseAllBtnClick(); }, anyOpen},
        {&ExitBtn, "ExitBtn", "Close|Close Window Manager", "EXIT", [this] { ExitBtnClick(); }, {}},
    });

    WMList = new TCoolListView(this);
    WMList->setObjectName(QStringLiteral("WMList"));
    WMList->AutoSort = true;
    WMList->Items().SetColumns({QStringLiteral("Filename"), QStringLiteral("Path"), QStringLiteral("Size (bytes)"),
                                QStringLiteral("Mod?")});
    SetList(WMList, 2);
    WMList->OnDblClick = [this] { WMListDblClick(); };
    ListKeys = {{Qt::Key_Return, [this] { activateSelected(); }},
                {Qt::Key_Delete, [this] { s_CloseBtnClick(); }},
                {Qt::Key_Insert, [this] { OpenBtnClick(); }, false}};

    StatusBar->setObjectName(QStringLiteral("WinMgrStatus"));
    AddPanels({180, 80, 90});
    SetSortTexts(2, SortTexts, int(std::size(SortTexts)));

    // FormCreate: the list sorts by name until the user clicks another header, from its first
    // rows on (the status line names that order at once).
    WMList->LastSortColumn = 0;
    WMList->SortAscending = true;
    LoadList();
    WMList->Resort();
    ApplyColumnWidths();
}

TWinMgr::~TWinMgr()
{
    // The list's notices must not reach a half-destroyed window.
    WMList->OnChange = nullptr;
    WMList->Items().Clear();
    // A newer manager that has already replaced the global keeps it.
    if (WinMgr == this)
        WinMgr = nullptr;
}

// ---- rows ---------------------------------------------------------------------------------------

bool TWinMgr::isOpen(const TMDIChild *child) const
{
    // The host's list is searched by pointer alone, so a pointer from a stale row is never
    // dereferenced.
    return child && child != FClosing && FHost.Documents().contains(const_cast<TMDIChild *>(child));
}

TMDIChild *TWinMgr::documentOfRow(int row) const
{
    if (row < 0 || row >= WMList->Items().Count())
        return nullptr;
    // Data holds the key set by WinMgrRow; isOpen checks it before anything uses it.
    auto *child = static_cast<TMDIChild *>(const_cast<void *>(WMList->Items().Row(row).Data));
    return isOpen(child) ? child : nullptr;
}

TMDIChild *TWinMgr::SelectedDocument() const
{
    return documentOfRow(WMList->SelectedRow());
}

void TWinMgr::LoadList()
{
    TCoolListModel &items = WMList->Items();
    // Repaints are held back while every row is removed and added again.
    WMList->setUpdatesEnabled(false);
    items.Clear();
    const QList<TMDIChild *> documents = FHost.Documents();
    // Rows are added from the last document of the host's list to the first; Resort then applies
    // the chosen sort order.
    for (qsizetype i = documents.size() - 1; i >= 0; --i)
        items.AddRow(WinMgrRow(FHost.Facts(*documents[i]), documents[i]));
    WMList->Resort();
    WMList->setUpdatesEnabled(true);
    UpdateTB();
    ShowSortText();
}

void TWinMgr::AddItem(TMDIChild &child)
{
    // A window that is already closing, no longer listed by the host, or already given a row gets
    // no second row.
    if (!isOpen(&child) || WMList->Items().FindData(&child) >= 0)
        return;
    WMList->Items().AddRow(WinMgrRow(FHost.Facts(child), &child));
    UpdateTB();
}

void TWinMgr::UpdateItem(TMDIChild &child)
{
    const int row = WMList->Items().FindData(&child);
    if (row < 0 || !isOpen(&child))
        return;
    WMList->Items().SetRow(row, WinMgrRow(FHost.Facts(child), &child));
}

void TWinMgr::DeleteItem(TMDIChild &child)
{
    // The window may still be listed by the frame while it is destroyed: it no longer counts.
    FClosing = &child;
    WMList->Items().RemoveRow(WMList->Items().FindData(&child));
    // Runs while FClosing is still set, so the "Files Open" count already leaves out the closing
    // window.
    ListChange();
    FClosing = nullptr;
}

int TWinMgr::openCount() const
{
    const QList<TMDIChild *> documents = FHost.Documents();
    // If the host still lists three windows and one of them is closing, the count is 2.
    return int(documents.size()) - (FClosing && documents.contains(const_cast<TMDIChild *>(FClosing)) ? 1 : 0);
}

// ---- buttons ------------------------------------------------------------------------------------

void TWinMgr::activateSelected()
{
    if (TMDIChild *child = SelectedDocument()) {
        FHost.Activate(*child);
        FHost.FocusMainWindow();
    }
    UpdateTB();
}

void TWinMgr::OpenBtnClick()
{
    FHost.Open();
}

void TWinMgr::SaveBtnClick()
{
    TMDIChild *child = SelectedDocument();
    if (!child)
        return;
    FHost.Save(*child);
    // The mark comes from the document once the save has run: a cancelled or refused save keeps
    // "yes".
    if (isOpen(child))
        UpdateItem(*child);
    UpdateTB();
    FHost.FocusMainWindow();
}

void TWinMgr::s_SaveAllBtnClick()
{
    FHost.SaveAll();
    // SaveAll can change the mark of any row, so every row is rebuilt instead of just one.
    LoadList();
    UpdateTB();
    FHost.FocusMainWindow();
}

void TWinMgr::s_CloseBtnClick()
{
    if (TMDIChild *child = SelectedDocument())
        FHost.CloseDocument(*child);
    UpdateTB();
    FHost.FocusMainWindow();
}

void TWinMgr::s_CloseAllBtnClick()
{
    FHost.CloseAll();
    UpdateTB();
    FHost.FocusMainWindow();
}

void TWinMgr::ExitBtnClick()
{
    close();
}

// ---- list ---------------------------------------------------------------------------------------

void TWinMgr::ListChange()
{
    // Until AddPanels has run there are no panels to write to.
    if (Panels.size() < 3)
        return;
    Panels[0]->setText(SelectedCaption());
    Panels[1]->setText(QStringLiteral("Files Open: ") + QString::number(openCount()));
    WMList->Resort();
    UpdateTB();
}

void TWinMgr::WMListDblClick()
{
    activateSelected();
}

// ---- form ---------------------------------------------------------------------------------------

void TWinMgr::FormShow()
{
    TToolWindow::FormShow();
    FHost.PlaySystemSound(ShowSound);
    LoadList();
    // A fresh load drops the selection, so the first row is chosen again.
    SelectFirstRow();
    UpdateTB();
}

void TWinMgr::FormActivate()
{
    SelectFirstRow();
    UpdateTB();
    ShowSortText();
}

void TWinMgr::FormResize()
{
    if (Panels.size() < 3)
        return;
    // Rounded to the nearest whole pixel, halves to even.
    const double width = this->width(); // the status bar spans the window
    // With a window 361 pixels wide, 180.5 rounds to 180 and 90.25 rounds to 90.
    StatusBar->SetPanelWidth(0, int(std::nearbyint(width / 2)));
    StatusBar->SetPanelWidth(1, int(std::nearbyint(width / 4)));
}
