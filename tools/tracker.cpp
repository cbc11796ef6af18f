/*
 * Builds the tracker window's list from the configuration's history file and keeps it in step with
 * that file. TrackerRow makes each row from one history line: lower-cased texts for display, plus
 * the real folder and name in hidden sub-items. TrackerRowPath rebuilds the real path from those
 * hidden sub-items, and rowOf matches rows by the PathKey of that path, never by the lower-cased
 * texts. LoadList replaces every row, while AddItem, DeleteRow and HistoryWritten change single
 * rows as listener events arrive. The global Filetracker points at the window from construction
 * until its destructor clears it.
 */
#include "tools/tracker.h"

#include "components/coollist1.h"
#include "components/speedsearch.h"
#include "platform/prompts.h"
#include "tools/listdrag.h"
#include "tools/trackerfile.h"

#include <QDir>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

TFiletracker *Filetracker = nullptr;

namespace {

// The sort texts of panel 1 by column: ascending, descending.
const char *const SortTexts[][2] = {
    {"Sort: Name - (A-Z)", "Sort: Name - (Z-A)"},
    {"Sort: Path - (A-Z)", "Sort: Path - (Z-A)"},
    {"Sort: Size - (0-9)", "Sort: Size - (9-0)"},
    {"Sort: Creation Date - (0-9)", "Sort: Creation Date - (9-0)"},
    {"Sort: Edited Date - (0-9)", "Sort: Edited Date - (9-0)"},
};

// These are indices into SubItems and must follow the order in which TrackerRow fills them: shown
// folder, size, created, edited, then the real folder and the real name.
constexpr int RealFolderItem = 4; // hidden sub-items: folder and name as the file system has them
constexpr int RealNameItem = 5;

} // namespace

// With '/' as the separator, "/home/a/x.txt" gives "/home/a", "/x.txt" gives "/", and "x.txt",
// which has no separator, gives an empty folder.
QString TrackerFolder(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    const qsizetype cut = native.lastIndexOf(QDir::separator());
    if (cut < 0)
        return {};
    if (cut == 0)
        return QString(QDir::separator()); // the root keeps its separator
    return native.left(cut);
}

// Folder "/" and name "x" give "/x", not "//x". Folder "/home/a" gives "/home/a/x".
QString TrackerFullPath(const QString &folder, const QString &name)
{
    QString f = QDir::toNativeSeparators(folder);
    if (f.endsWith(QDir::separator()))
        f.chop(1);
    return f + QDir::separator() + name;
}

TListRow TrackerRow(const TFileHistoryLine &line)
{
    const QString path = QDir::toNativeSeparators(line.FName);
    const QString folder = TrackerFolder(path);
    // A path without a separator makes lastIndexOf return -1, so mid(0) keeps the whole path as
    // the name.
    const QString name = path.mid(path.lastIndexOf(QDir::separator()) + 1);
    TListRow row;
    row.Caption = name.toLower();
    // A negative KindIndex is clamped to image 0.
    row.ImageIndex = std::max(0, TFileHistoryLine::KindIndex(line.FileType));
    // The first four sub-items fill the columns after the caption. The last two lie beyond the
    // five columns and keep the original case for TrackerRowPath.
    row.SubItems = {folder.toLower(),
                    QString::number(line.FileSize),
                    QString::fromLatin1(line.Created),
                    QString::fromLatin1(line.TimeDate),
                    folder,
                    name};
    return row;
}

QString TrackerRowPath(const TListRow &row)
{
    return TrackerFullPath(row.SubItems.value(RealFolderItem), row.SubItems.value(RealNameItem));
}

TFiletracker::TFiletracker(TFiletrackerHost &host, const TToolWindowState &state, QWidget *mainWindow)
    : TToolWindow(QStringLiteral("Filetracker"), QStringLiteral("File Tracker"), state, mainWindow), FHost(host)
{
    Filetracker = this;
    HelpContext = HelpContextNumber;
    resize(522, 276);
    // Five columns: a window never placed shows them whole.
    OpenWideForColumns = true;
    ToolBar->setObjectName(QStringLiteral("FTTBSmall"));

    // These are the enabled-state predicates: Open and Delete need a selected row, Clear needs at
    // least one row, and Exit has none.
    const auto selected = [this] { return FTList->SelectedRow() >= 0; };
    AddButtons({
        {&OpenBtn, "OpenBtn", "Open selected|Open selected file", "FILEOPEN", [this] { OpenBtnClick(); }, selected},
        {&DeleteBtn, "DeleteBtn", "Delete selected|Delete selected file", "DELETECURRENTFILE",
         [this] { DeleteBtnClick(); }, selected},
        {&ClearBtn, "ClearBtn", "Clear list|Clear Tracker database", "CLEARTRACKER", [this] { ClearBtnClick(); },
         [this] { return FTList->Items().Count() > 0; }},
        {&ExitBtn, "ExitBtn", "Close|Close File Tracker", "EXIT", [this] { ExitBtnClick(); }, {}},
    });

    FTList = new TCoolListView(this);
    FTList->setObjectName(QStringLiteral("FTList"));
    FTList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTList->AutoSort = true;
    FTList->Items().SetColumns({QStringLiteral("Filename"), QStringLiteral("Path"), QStringLiteral("Size on disk"),
                                QStringLiteral("Creation Date"), QStringLiteral("Last Edited in Zorvek")});
    SetList(FTList, 2);
    for (int column : {2, 3, 4})
        FTList->Items().SetHeaderAlignment(column, Qt::AlignCenter);
    FTList->OnDblClick = [this] { FTListDblClick(); };
    // Return and Delete pressed in the list act like the Open and Delete buttons.
    ListKeys = {{Qt::Key_Return, [this] { OpenBtnClick(); }}, {Qt::Key_Delete, [this] { DeleteBtnClick(); }}};
    EnableListDrag(*FTList);

    StatusBar->setObjectName(QStringLiteral("TrackerStatus"));
    AddPanels({214, 200});
    SetSortTexts(1, SortTexts, int(std::size(SortTexts)));

    // FormCreate: the list sorts by name until the user clicks another header, from its first
    // rows on (the status line names that order at once; the history file holds the files as
    // they were last edited).
    FTList->LastSortColumn = 0;
    FTList->SortAscending = true;
    LoadList();
    FTList->Resort();
    ApplyColumnWidths();
}

TFiletracker::~TFiletracker()
{
    // The change handler is dropped before the rows are cleared, so clearing them calls nothing in
    // a window that is being destroyed.
    FTList->OnChange = nullptr;
    FTList->Items().Clear();
    if (Filetracker == this)
        Filetracker = nullptr;
}

// ---- rows ---------------------------------------------------------------------------------------

int TFiletracker::rowOf(const QString &path) const
{
    // An empty path never matches, so DeleteRow with an empty name does nothing.
    if (path.isEmpty())
        return -1;
    // This is a linear scan. Each row's real path is keyed the same way as the argument, and the
    // first matching row is returned.
    const QString key = TFileHistory::PathKey(path);
    const TCoolListModel &items = FTList->Items();
    for (int r = 0; r < items.Count(); ++r)
        if (TFileHistory::PathKey(TrackerRowPath(items.Row(r))) == key)
            return r;
    return -1;
}

QStringList TFiletracker::SelectedPaths() const
{
    QStringList paths;
    for (int r : SelectedRows())
        paths << TrackerRowPath(FTList->Items().Row(r));
    return paths;
}

void TFiletracker::LoadList()
{
    TFileHistory history = ConfigFileHistory();
    QList<TFileHistoryLine> lines;
    // With no history file name, lines stays empty and the list is cleared. If the file cannot be
    // created or loaded, the warning is shown and the current rows stay.
    if (!history.FileName().isEmpty()) {
        if (!history.EnsureExists() || !history.Load(lines)) {
            // The list stays as it was.
            ReportHistoryFailure(history, this);
            UpdateTB();
            return;
        }
    }
    TCoolListModel &items = FTList->Items();
    // Repaints are off while the rows are rebuilt and resorted, and on again afterwards.
    FTList->setUpdatesEnabled(false);
    items.Clear();
    for (const TFileHistoryLine &line : std::as_const(lines))
        items.AddRow(TrackerRow(line));
    FTList->Resort();
    FTList->setUpdatesEnabled(true);
    SelectFirstRow();
    UpdateTB();
}

void TFiletracker::AddItem(const TFileHistoryLine &line)
{
    // The file's old row is removed first, so a file whose line is rewritten still has only one
    // row.
    DeleteRow(line.FName);
    FTList->Items().AddRow(TrackerRow(line));
    FTList->Resort();
    UpdateTB();
}

void TFiletracker::DeleteRow(const QString &path)
{
    const int row = rowOf(path);
    if (row < 0)
        return;
    FTList->Items().RemoveRow(row);
    UpdateTB();
}

void TFiletracker::DeleteItem(const QString &path)
{
    DeleteRow(path);
    // The row is removed even when forgetting the history lines fails; ForgetTrackedFile shows
    // that failure itself.
    ForgetTrackedFile(path, this);
    UpdateTB();
}

void TFiletracker::HistoryWritten(const QString &fileName, const QString &dropped)
{
    // Both the written file and any dropped file lose their rows. The written file gets its row
    // back from its last line in the history, so a file that has no lines left stays out.
    DeleteRow(fileName);
    if (!dropped.isEmpty())
        DeleteRow(dropped);
    QList<TFileHistoryLine> lines;
    if (ConfigFileHistory().LinesOf(fileName, lines) && !lines.isEmpty())
        AddItem(lines.last());
}

// ---- buttons ------------------------------------------------------------------------------------

void TFiletracker::OpenBtnClick()
{
    const QStringList paths = SelectedPaths();
    if (paths.isEmpty())
        return;
    // Opening goes through the host, not straight to the main window.
    OpenListedFiles(paths, FHost, this);
    BringForward();
}

void TFiletracker::DeleteBtnClick()
{
    const QStringList paths = SelectedPaths();
    if (paths.isEmpty())
        return;
    DeleteSelectedFiles(paths, FHost, this);
    UpdateTB();
    BringForward();
}

void TFiletracker::ClearBtnClick()
{
    // Only an explicit Yes clears. Any other answer leaves both the file and the list as they are.
    if (Prompts().messageDlg(QStringLiteral("Are you sure you want to clear the file history database?"),
                             mtConfirmation, mbYesNo, mbNone, this) != mbYes)
        return;
    TFileHistory history = ConfigFileHistory();
    // Without a history file nothing is cleared on disk, but LoadList still empties the list.
    // After a failed Clear, LoadList reloads whatever the file still holds.
    if (!history.FileName().isEmpty() && !history.Clear())
        ReportHistoryFailure(history, this);
    LoadList();
    UpdateTB();
}

void TFiletracker::ExitBtnClick()
{
    close();
}

// ---- list ---------------------------------------------------------------------------------------

void TFiletracker::FTListDblClick()
{
    // A double-click with no selected row does nothing.
    if (FTList->SelectedRow() >= 0)
        OpenBtnClick();
}

// ---- form ---------------------------------------------------------------------------------------

void TFiletracker::FormShow()
{
    // The base class's show handling runs before the first row is selected.
    TToolWindow::FormShow();
    SelectFirstRow();
    FHost.PlaySystemSound(ShowSound);
    UpdateTB();
    ShowSortText();
}

void TFiletracker::FormActivate()
{
    SelectFirstRow();
    UpdateTB();
    ShowSortText();
}

void TFiletracker::FormResize()
{
    // Resize events that come before both status panels exist are ignored.
    if (Panels.size() < 2)
        return;
    // Half the bar each, rounded to the nearest whole pixel, halves to even.
    const int half = int(std::nearbyint(this->width() / 2.0));
    StatusBar->SetPanelWidth(0, half);
    StatusBar->SetPanelWidth(1, half);
}
