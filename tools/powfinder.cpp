/*
 * Runs the multi-file search's results window: a sortable list of hit files with open, delete,
 * clear, load, save and stop/resume buttons, plus count and progress lines. FinderRow stores rows
 * with the name and folder lowercased for sorting and the real ones in hidden subitems, which
 * FinderResultRow reads back. A running search feeds the window through BeginSearch, AddItems and
 * Progress. Results are written to and read from .ser files, with the last search under a fixed
 * name that the first showing loads. Column widths only grow, from widths remembered per column.
 */
#include "tools/powfinder.h"

#include "platform/safewrite.h"

#include "components/coollist1.h"
#include "components/listrowdelegate.h"
#include "components/mProgressForm.h"
#include "components/speedsearch.h"
#include "components/textwidths.h"
#include "config/settings.h"
#include "engine/pacer.h"
#include "engine/regularfile.h"
#include "components/pfresultsdlg.h"
#include "platform/prompts.h"
#include "tools/listdrag.h"
#include "tools/search/bgsearch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TFinderResults *FinderResults = nullptr;

namespace {

// Captions for each sort column, ascending then descending, handed to SetSortTexts.
const char *const SortTexts[][2] = {
    {"Sort: Name - (A-Z)", "Sort: Name - (Z-A)"},
    {"Sort: Path - (A-Z)", "Sort: Path - (Z-A)"},
    {"Sort: Size - (0-9)", "Sort: Size - (9-0)"},
    {"Sort: Creation Date - (0-9)", "Sort: Creation Date - (9-0)"},
    {"Sort: Edited Date - (0-9)", "Sort: Edited Date - (9-0)"},
};

// A hint holds a short and a long text split by '|'. GlyphKey compares against ResumeHint to keep
// the stop picture.
const QString StopHint = QStringLiteral("Stop|Stop current search");
const QString ResumeHint = QStringLiteral("Resume|Resume current search");
const QString ErrorCaption = QStringLiteral("Didoz Azizid Error");
const QString SaveErrorCaption = QStringLiteral("Results File Save Error!");

// SubItems indexes of the folder and name as found, after the four shown subitems (path, size and
// two dates).
constexpr int RealFolderItem = 4;
constexpr int RealNameItem = 5;

QString resultsFolder()
{
    return QDir(ConfigDir).filePath(QStringLiteral("searchresults"));
}

// The class library's conversion error.
void reportNotANumber(const QString &text, QWidget *parent)
{
    Prompts().messageBox(QStringLiteral("Error"), QStringLiteral("'%1' is not a valid integer value").arg(text),
                         mtError, mbOK, mbNone, parent);
}

// Sets the wait cursor for its scope and restores it on every return path, the early error returns
// included.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TListRow FinderRow(const TResultRow &r)
{
    QString folder = QDir::toNativeSeparators(r.Folder);
    TListRow row;
    // The name and path are shown lowercased, so sorting by them ignores case; the size is kept as
    // decimal text.
    row.Caption = r.Name.toLower();
    row.ImageIndex = r.Kind;
    // The last two subitems are no columns: they keep the native-separator folder and the name as
    // found, for FinderResultRow.
    row.SubItems = {folder.toLower(), QString::number(r.Size), r.Created, r.Written, folder, r.Name};
    return row;
}

TResultRow FinderResultRow(const TListRow &row)
{
    TResultRow r;
    // value() gives an empty text for a missing subitem, and a size that is not a number reads as
    // 0.
    r.Name = row.SubItems.value(RealNameItem);
    r.Folder = row.SubItems.value(RealFolderItem);
    r.Kind = row.ImageIndex;
    r.Size = row.SubItems.value(1).toLongLong();
    r.Created = row.SubItems.value(2);
    r.Written = row.SubItems.value(3);
    return r;
}

TFinderResults::TFinderResults(TFinderResultsHost &host, const TToolWindowState &state, QWidget *mainWindow)
    : TToolWindow(QStringLiteral("FinderResults"), QStringLiteral("Didoz Azizid Results"), state, mainWindow),
      FHost(host)
{
    // The destructor clears this pointer only while it still points here.
    FinderResults = this;
    HelpContext = HelpContextNumber;
    resize(472, 276);
    ToolBar->setObjectName(QStringLiteral("PFTBSmall"));

    // Enable conditions per button: open and delete need a selected row; clear and save need rows
    // and no running search; stop needs a running search.
    const auto selected = [this] { return PFList->SelectedRow() >= 0; };
    const auto rows = [this] { return PFList->Items().Count() > 0; };
    AddButtons({
        {&OpenBtn, "OpenBtn", "Open selected|Open selected files", "FILEOPEN", [this] { OpenBtnClick(); }, selected},
        {&DeleteBtn, "DeleteBtn", "Delete selected|Delete selected files", "DELETECURRENTFILE",
         [this] { DeleteBtnClick(); }, selected},
        {&ClearBtn, "ClearBtn", "Clear list|Clear Didoz Azizid Results list", "CLEARTRACKER",
         [this] { ClearBtnClick(); }, [rows] { return rows() && !PFSearching; }},
        {&OpenListBtn, "OpenListBtn", "Load|Load saved results list", "OPENLIST", [this] { OpenListBtnClick(); },
         [] { return !PFSearching; }},
        {&SaveListBtn, "SaveListBtn", "Save|Save results list to *.SER file", "SAVE", [this] { SaveListBtnClick(); },
         [rows] { return !PFSearching && rows(); }},
        {&StopGoBtn, "StopGoBtn", "Stop|Stop current search", "STOP", [this] { StopGoBtnClick(); },
         [] { return PFSearching; }},
        {&ExitBtn, "ExitBtn", "Close|Close Didoz Azizid Results", "EXIT", [this] { ExitBtnClick(); }, {}},
    });
    // The filter catches right presses on the stop button, which open the search menu instead of
    // clicking.
    StopGoBtn->installEventFilter(this);

    PFList = new TCoolListView(this);
    PFList->setObjectName(QStringLiteral("PFList"));
    PFList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    PFList->AutoSort = true;
    PFList->Items().SetColumns({QStringLiteral("Filename"), QStringLiteral("Path"), QStringLiteral("Size on Disk"),
                                QStringLiteral("Creation Date"), QStringLiteral("Last Edited")});
    SetList(PFList, 2);
    // Its paths are long: at its first showing it opens wide enough for every column.
    OpenWideForColumns = true;
    for (int column : {2, 3, 4})
        PFList->Items().SetHeaderAlignment(column, Qt::AlignCenter);
    PFList->OnSpeedSearch = [this](QChar c) { PFListKeyPress(c); };
    PFList->OnDblClick = [this] { PFListDblClick(); };
    // Enter and Delete do what the Open and Delete buttons do for the selected files.
    ListKeys = {{Qt::Key_Return, [this] { OpenBtnClick(); }}, {Qt::Key_Delete, [this] { DeleteBtnClick(); }}};
    EnableListDrag(*PFList);
    // Viewport resizes reach eventFilter, which widens cut columns.
    PFList->viewport()->installEventFilter(this);

    StatusBar->setObjectName(QStringLiteral("PFinderstatus"));
    AddPanels({236, 118, 118});
    SetSortTexts(2, SortTexts, int(std::size(SortTexts)));
    // A second panel row under the status bar holds the description or progress text. It is added
    // only when the body uses a vertical layout.
    ProgressLine = new TStatusPanels(StatusBar->parentWidget());
    ProgressLine->setObjectName(QStringLiteral("Progress"));
    ProgressLine->AddPanel(236);
    if (auto *body = qobject_cast<QVBoxLayout *>(StatusBar->parentWidget()->layout()))
        body->addWidget(ProgressLine);

    // FormCreate.
    ApplyColumnWidths();
    // Sorting starts on the name column, ascending, the order SaveResults also writes.
    PFList->LastSortColumn = 0;
    PFList->SortAscending = true;
    UpdateTB();
}

TFinderResults::~TFinderResults()
{
    // A search still running reaches no window from now on.
    if (SearchResults == this)
        SearchResults = nullptr;
    PFList->OnChange = nullptr;
    PFList->Items().Clear();
    if (FinderResults == this)
        FinderResults = nullptr;
}

bool TFinderResults::searchRuns() const
{
    // A search runs while its object exists. PFSearching can stay set after a background search
    // object is gone, until ProcessFinishedSearch handles it.
    return BGSearch != nullptr;
}

// ---- rows ---------------------------------------------------------------------------------------

int TFinderResults::rowOf(const QString &path) const
{
    // Both sides pass through cleanPath, so redundant separators and '.' or '..' parts do not
    // block a match; case counts, and the first matching row wins.
    const QString wanted = QDir::cleanPath(QDir::toNativeSeparators(path));
    const TCoolListModel &items = PFList->Items();
    for (int r = 0; r < items.Count(); ++r)
        if (QDir::cleanPath(FinderResultRow(items.Row(r)).Path()) == wanted)
            return r;
    return -1;
}

void TFinderResults::AddItem(const TResultRow &row)
{
    PFList->Items().AddRow(FinderRow(row));
    const int last = PFList->Items().Count() - 1;
    fitColumns(last, last);
    UpdateTB();
}

void TFinderResults::fitColumns(int first, int last)
{
    const TCoolListModel &items = PFList->Items();
    const int columns = items.columnCount();
    // An empty or out-of-range span measures nothing; loading an empty file calls this with 0 and
    // -1.
    if (first < 0 || last < first || last >= items.Count())
        return;
    // Widths are measured as the delegate draws, lowercased when it lowers the text.
    TTextWidths widths(PFList->font(), RowDelegate && RowDelegate->LowerCase);
    const int iconWidth = PFList->iconSize().isValid() ? PFList->iconSize().width() : 19;
    // Rows from the first on: the list was empty before, the widths of earlier rows are gone.
    if (first == 0)
        FTextWidths.clear();
    // Remembered widths only grow, so new rows never narrow a column that earlier rows widened.
    FTextWidths.resize(columns, 0);
    for (int column = 0; column < columns; ++column) {
        int needed = 0, widest = first;
        // The quick measure finds each column's widest cell, and only that cell is measured
        // exactly: one exact measure per column for the whole batch.
        for (int row = first; row <= last; ++row) {
            const int width = widths.Width(items.CellText(row, column));
            if (width > needed) {
                needed = width;
                widest = row;
            }
        }
        // The widest text as the font measures it, should the sum of its characters fall short.
        needed = std::max(needed, widths.ExactWidth(items.CellText(widest, column)));
        // The delegate's margins round the text, and the kind icon before the name.
        needed += 8 + (column == 0 ? iconWidth : 0);
        // A name needing 120 pixels with 16-pixel icons is stored as 120 + 8 + 16 = 144, unless an
        // earlier row needed more.
        FTextWidths[column] = std::max(FTextWidths[column], needed);
    }
    widenColumns();
}

void TFinderResults::widenColumns()
{
    // Columns are capped at the viewport's width, but at no less than 100 pixels, so one long path
    // cannot push the others out of view.
    const int widest = std::max(100, PFList->viewport()->width());
    // A name or path column made wider gets room for a few characters more: the rows of a search
    // differ in length by a digit or two of a folder's or file's name, and each widening grows the
    // window, which lays it out and paints it whole again.
    const int room = NameRoomChars * PFList->fontMetrics().averageCharWidth();
    WidenColumnsTogether([this, widest, room] {
        for (int column = 0; column < int(FTextWidths.size()); ++column) {
            // Only widening: a column already wider than its text, dragged wider by the user, for
            // example, keeps its width.
            const int needed = std::min(FTextWidths[column], widest);
            // The extra room is capped too: a needed 300 with room 40 on a 320-pixel viewport
            // gives min(340, 320) = 320.
            if (needed > PFList->columnWidth(column))
                PFList->setColumnWidth(column, std::min(needed + (column <= 1 ? room : 0), widest));
        }
    });
}

void TFinderResults::fitCountPanel()
{
    QLabel *panel = Panels.value(1);
    if (!panel)
        return;
    // Text width plus both frames and an 8-pixel margin; the panel never drops below its starting
    // width of 118.
    const int needed = panel->fontMetrics().horizontalAdvance(panel->text()) + 2 * panel->frameWidth() + 8;
    StatusBar->SetPanelWidth(1, std::max(118, needed));
}

void TFinderResults::AddItems(const QList<TSearchHit> &hits)
{
    // An empty batch changes nothing, not even the buttons.
    if (hits.isEmpty())
        return;
    QList<TListRow> rows;
    rows.reserve(hits.size());
    for (const TSearchHit &hit : hits) {
        TResultRow row;
        row.Name = hit.Name();
        row.Folder = hit.Folder();
        row.Kind = int(hit.Kind);
        row.Size = hit.Size;
        row.Created = hit.Created;
        row.Written = hit.Written;
        rows << FinderRow(row);
    }
    // Earlier rows were measured already, so only the new ones are fitted.
    const int first = PFList->Items().Count();
    PFList->Items().AddRows(std::move(rows));
    fitColumns(first, PFList->Items().Count() - 1);
    UpdateTB();
}

void TFinderResults::DeleteItem(const QString &path)
{
    const int row = rowOf(path);
    // A path not listed leaves the rows as they are but still refreshes the buttons and count.
    if (row >= 0)
        PFList->Items().RemoveRow(row);
    UpdateTB();
}

QList<TResultRow> TFinderResults::Rows() const
{
    QList<TResultRow> rows;
    const TCoolListModel &items = PFList->Items();
    for (int r = 0; r < items.Count(); ++r)
        rows << FinderResultRow(items.Row(r));
    return rows;
}

int TFinderResults::RowCount() const
{
    return PFList->Items().Count();
}

QStringList TFinderResults::RowPaths() const
{
    QStringList paths;
    for (const TResultRow &row : Rows())
        paths << row.Path();
    return paths;
}

QStringList TFinderResults::SelectedPaths() const
{
    QStringList paths;
    for (int r : SelectedRows())
        paths << FinderResultRow(PFList->Items().Row(r)).Path();
    return paths;
}

void TFinderResults::setProgressText(const QString &text)
{
    if (QLabel *line = ProgressLine->Panel(0))
        line->setText(text);
}

// ---- results files ------------------------------------------------------------------------------

void TFinderResults::LoadList(const QString &fileName)
{
    const QString path = ResultsFilePath(fileName);
    // A missing file is no error: the first showing loads the last results, which may not exist
    // yet.
    if (!QFileInfo::exists(path))
        return;
    // Anything that is not a regular file is refused before an open is tried.
    if (const TFileNode node = FileNodeOf(path); IsSpecialNode(node)) {
        Prompts().messageBox(ErrorCaption, NotRegularFileText(path, node), mtWarning, mbOK, mbNone, this);
        return;
    }
    TWaitCursor wait;
    QFile file(path);
    if (QString error; !OpenRegularFile(file, error)) {
        Prompts().messageBox(ErrorCaption, UnableToOpenText(path, error), mtWarning, mbOK, mbNone, this);
        return;
    }
    const TResultsFileContent content = ParseResultsFile(file.readAll());
    file.close();
    // A bad count returns before the list is cleared, so it keeps what it held.
    if (content.Status == TResultsFileContent::BadCount) {
        reportNotANumber(content.BadText, this);
        return;
    }
    if (content.Status == TResultsFileContent::NotValid) {
        Prompts().messageBox(QStringLiteral("File Load Error!"),
                             QFileInfo(path).fileName() + QStringLiteral(" is not a valid search results file!"),
                             mtInformation, mbOK, mbNone, this);
        return;
    }

    TmProgressWnd progress(this);
    const QString caption = QStringLiteral("Loading last search results file");
    // Only a list longer than BigList shows the progress window.
    if (content.Count > BigList) {
        progress.Max = content.Count;
        progress.setCaption(caption);
        progress.Show();
    }
    Description = content.Description;
    setProgressText(Description);
    // Painting is off during the rebuild, and the old rows are cleared only now, once the file has
    // proved valid.
    PFList->setUpdatesEnabled(false);
    PFList->Items().Clear();
    // The rows go in as one insertion: one by one, each would re-sort the list.
    QList<TListRow> rows;
    rows.reserve(content.Rows.size());
    int line = 0;
    TPacer pacer; // the progress window is drawn a few times a second, not for every line
    for (const TResultRow &row : content.Rows) {
        ++line;
        // The last line always updates the window, so it ends at its maximum even between pacer
        // ticks.
        if (progress.Shown() && (pacer.Due(50) || line == int(content.Rows.size()))) {
            progress.setCaption(caption + QStringLiteral("... Lines: ") + QString::number(line));
            progress.SetPosition(line);
        }
        rows << FinderRow(row);
    }
    PFList->Items().AddRows(std::move(rows));
    // The batch went in as read; one resort puts it in the list's current order.
    PFList->Resort();
    fitColumns(0, PFList->Items().Count() - 1);
    PFList->setUpdatesEnabled(true);
    progress.Hide();
    // The rows read before a bad number stay.
    if (content.Status == TResultsFileContent::BadNumber)
        reportNotANumber(content.BadText, this);
    SelectFirstRow();
    UpdateTB();
}

bool TFinderResults::SaveResults(const QString &fileName, bool tellLeftOut)
{
    if (PFList->Items().Count() == 0)
        return false;
    TWaitCursor wait;
    // Saving always sorts by name ascending and shows that sort, so the file is written in name
    // order.
    PFList->SortColumn(0, true);
    PFList->LastSortColumn = 0;
    PFList->SortAscending = true;
    ShowSortText();

    // A row written anyway would read back as another file. The others are written all the same,
    // even none of them at exit: the file of an earlier search must not come back as the last.
    QList<TResultRow> rows;
    QStringList leftOut;
    for (const TResultRow &row : Rows()) {
        if (ResultRowWritable(row))
            rows << row;
        else
            leftOut << row.Path();
    }
    if (tellLeftOut && !leftOut.isEmpty()) {
        // At most ten names are listed: 13 left out show ten and "... and 3 more".
        constexpr qsizetype Shown = 10;
        QString names = leftOut.mid(0, Shown).join(QLatin1Char('\n'));
        if (leftOut.size() > Shown)
            names += QStringLiteral("\n... and %1 more").arg(leftOut.size() - Shown);
        Prompts().messageBox(SaveErrorCaption,
                             (rows.isEmpty() ? QStringLiteral("The results list can not be saved: the name or folder of "
                                                              "every file holds a TAB, a line break or blanks at its "
                                                              "ends:\n\n")
                                             : QStringLiteral("These files were left out of the results file, because "
                                                              "their name or folder holds a TAB, a line break or "
                                                              "blanks at its ends:\n\n"))
                                 + names,
                             mtInformation, mbOK, mbNone, this);
        // Only when the user is told; at exit an empty file is written anyway, as the comment
        // above explains.
        if (rows.isEmpty())
            return false;
    }
    // A long list shows the "Loading" box while it is written.
    struct TWaitBox
    {
        // Shows the shared wait box, making it on first need; the destructor closes it on every
        // return from SaveResults.
        explicit TWaitBox(QWidget *owner, bool big)
        {
            if (!big)
                return;
            if (!PFMsg)
                PFMsg = new TPFMsg(owner);
            PFMsg->Label1->setText(QStringLiteral("Saving last search results file"));
            PFMsg->show();
            // Drawn at once, since the write that follows keeps the event loop from painting.
            PFMsg->repaint();
        }
        ~TWaitBox()
        {
            if (PFMsg && PFMsg->isVisible()) {
                PFMsg->Label1->clear();
                PFMsg->close();
            }
        }
    } box(this, rows.size() > BigList);
    const QString path = ResultsFilePath(fileName);
    // The folder is made first, so the first save into a new configuration folder does not fail on
    // it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (QString error; !WriteFileSafely(path, FormatResultsFile(rows, Description), &error)) {
        Prompts().messageBox(ErrorCaption, UnableToOpenText(path, error), mtWarning, mbOK, mbNone, this);
        return false;
    }
    // After a save the rows are kept only once the user has saved a list in this run; otherwise
    // the list is emptied.
    if (!SavedByUser)
        PFList->Items().Clear();
    UpdateTB();
    return true;
}

void TFinderResults::SaveLastResults()
{
    // Written even after a save by the user: the searches made since then would be lost.
    SaveResults(QString::fromLatin1(LastResultsName));
}

// ---- buttons ------------------------------------------------------------------------------------

QString TFinderResults::GlyphKey(const QString &hint) const
{
    // A paused search keeps the stop picture; only the hint says Resume.
    if (hint == ResumeHint)
        return QStringLiteral("STOP");
    return TToolWindow::GlyphKey(hint);
}

void TFinderResults::UpdateTB()
{
    TToolWindow::UpdateTB();
    if (Panels.size() > 1)
        Panels[1]->setText(QStringLiteral("Files With Hits: ") + QString::number(PFList->Items().Count()));
    fitCountPanel();
}

void TFinderResults::SetStopHint(const QString &hint)
{
    SetButtonHint(StopGoBtn, hint);
}

void TFinderResults::OpenBtnClick()
{
    const QStringList paths = SelectedPaths();
    if (paths.isEmpty())
        return;
    OpenListedFiles(paths, FHost, this);
    BringForward();
}

void TFinderResults::DeleteBtnClick()
{
    const QStringList paths = SelectedPaths();
    if (paths.isEmpty())
        return;
    DeleteSelectedFiles(paths, FHost, this);
    UpdateTB();
    BringForward();
}

void TFinderResults::ClearBtnClick()
{
    if (PFSearching)
        return;
    if (Prompts().messageDlg(QStringLiteral("Are you sure you want to clear the search results list?"),
                             mtConfirmation, mbYesNo, mbNone, this)
        != mbYes)
        return;
    PFList->Items().Clear();
    Description.clear();
    setProgressText(QString());
    UpdateTB();
}

void TFinderResults::OpenListBtnClick()
{
    if (PFSearching)
        return;
    TFileDialogParams params;
    params.Parent = this;
    params.InitialDir = resultsFolder();
    params.Filter = QStringLiteral("Search results files(*.ser)|*.ser");
    params.DefaultExt = QStringLiteral("ser");
    params.Options = ofFileMustExist | ofHideReadOnly;
    const TFileDialogResult chosen = Prompts().getOpenFileNames(params);
    if (chosen.accepted())
        LoadList(chosen.file());
}

void TFinderResults::SaveListBtnClick()
{
    if (PFSearching || PFList->Items().Count() == 0)
        return;
    TFileDialogParams params;
    params.Parent = this;
    params.Title = QStringLiteral("Save Search Results List As");
    params.InitialDir = resultsFolder();
    params.FileName = QStringLiteral("*.ser");
    params.Filter = QStringLiteral("Search Results Files(*.ser)|*.ser");
    params.DefaultExt = QStringLiteral("ser");
    params.Options = ofOverwritePrompt | ofNoChangeDir | ofHideReadOnly;
    const TFileDialogResult chosen = Prompts().getSaveFileName(params);
    if (!chosen.accepted())
        return;
    const QFileInfo info(chosen.file());
    // The extension is checked after the dialog: a name like "x.txt" is refused, not renamed.
    if (info.suffix().compare(QLatin1String("ser"), Qt::CaseInsensitive) != 0) {
        Prompts().messageBox(SaveErrorCaption, QStringLiteral("You must use a file name extension of SER!"),
                             mtInformation, mbOK, mbNone, this);
        return;
    }
    // The fixed last-results name is kept for SaveLastResults alone.
    if (info.fileName() == QLatin1String(LastResultsName)) {
        Prompts().messageBox(SaveErrorCaption, QStringLiteral("You cannot overwrite the last search results.ser file!"),
                             mtInformation, mbOK, mbNone, this);
        return;
    }
    // Set before the save, so this save and the later ones keep the rows.
    SavedByUser = true;
    SaveResults(chosen.file(), true);
}

void TFinderResults::StopGoBtnClick()
{
    if (!searchRuns())
        return;
    // A paused search is resumed without a question; a running one is stopped only after Yes.
    if (FHost.SearchPaused()) {
        FHost.ResumeSearch();
        return;
    }
    if (Prompts().messageBox(QStringLiteral("Error"),
                             QStringLiteral("Power File Finder is doing a search!\rDo you want to stop this search?"),
                             mtWarning, mbYesNo, mbNone, this)
        == mbNo)
        return;
    FHost.RequestStop();
    // The hint returns to Stop, since the search now ends instead of pausing.
    SetStopHint(StopHint);
}

void TFinderResults::StopGoBtnMouseDown(Qt::MouseButton button)
{
    // The menu opens at the button's top-left corner, for the right button only.
    if (button == Qt::RightButton)
        FHost.ShowSearchPopup(StopGoBtn->mapToGlobal(QPoint(0, 0)));
}

bool TFinderResults::eventFilter(QObject *watched, QEvent *event)
{
    // A list grown wider (the window maximized or sized) gives cut columns the room they lacked.
    if (PFList && watched == PFList->viewport() && event->type() == QEvent::Resize)
        widenColumns();
    if (watched == StopGoBtn && event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::RightButton) {
            StopGoBtnMouseDown(button);
            // Consumed, so the button itself never sees the right press.
            return true;
        }
    }
    return TToolWindow::eventFilter(watched, event);
}

// ---- list ---------------------------------------------------------------------------------------

void TFinderResults::PFListKeyPress(QChar typed)
{
    // Rows are being added: a search among them would jump about.
    if (PFSearching)
        return;
    SpeedSearch->Open(typed);
}

void TFinderResults::ListChange()
{
    if (Panels.size() < 3)
        return;
    const int selected = int(PFList->selectionModel()->selectedRows().size());
    // No text for none, the selected file's caption for one, and a count for more, such as "3
    // Files Selected".
    Panels[0]->setText(selected == 0   ? QString()
                       : selected == 1 ? SelectedCaption()
                                       : QString::number(selected) + QStringLiteral(" Files Selected"));
    PFList->Resort();
    UpdateTB();
}

void TFinderResults::PFListDblClick()
{
    if (PFList->SelectedRow() >= 0)
        OpenBtnClick();
}

// ---- form ---------------------------------------------------------------------------------------

void TFinderResults::FormShow()
{
    TToolWindow::FormShow();
    // The last results load only at the first showing, and not while a search fills the list.
    if (FirstShow && !PFSearching)
        LoadList(QString::fromLatin1(LastResultsName));
    FirstShow = false;
    FHost.PlaySystemSound(ShowSound);
    SelectFirstRow();
    UpdateTB();
    ShowSortText();
}

void TFinderResults::FormActivate()
{
    SelectFirstRow();
    UpdateTB();
    ShowSortText();
}

bool TFinderResults::FormCloseQuery()
{
    if (searchRuns()) {
        if (Prompts().messageBox(QStringLiteral("Error"),
                                 QStringLiteral("Power File Finder is doing a search!\rDo you want to cancel this search?"),
                                 mtWarning, mbYesNo, mbNone, this)
            == mbNo) {
            FHost.FocusMainWindow();
            return false;
        }
        // The search ends before the window goes, so that no hit arrives for a closed list and
        // the finished search is handled once.
        const bool background = BGSearch->Request().Background;
        // FClosing keeps ShowResults from showing the window again while the loop below delivers
        // the search's last events.
        FClosing = true;
        FHost.SetCancelledByClose();
        FHost.RequestStop();
        // A paused search is resumed, so it can see the stop request and end, which the loop waits
        // for.
        if (FHost.SearchPaused())
            FHost.ResumeSearch();
        // Events other than user input are processed until the search object is gone, each pass
        // for at most 20 milliseconds.
        while (BGSearch)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        FClosing = false;
        // A background search that left PFSearching set is handled here, once.
        if (background && PFSearching)
            FHost.ProcessFinishedSearch();
        FHost.FocusMainWindow();
    }
    return TToolWindow::FormCloseQuery();
}

void TFinderResults::FormResize()
{
    if (Panels.size() < 3)
        return;
    // Before the status bar has a width, the window's width is used.
    const int w = StatusBar->width() > 0 ? StatusBar->width() : width();
    // The first panel takes half the width and the second a quarter, rounded: 472 pixels give 236
    // and 118.
    StatusBar->SetPanelWidth(0, int(std::nearbyint(w / 2.0)));
    StatusBar->SetPanelWidth(1, int(std::nearbyint(w / 4.0)));
}

// ---- the search's results list ------------------------------------------------------------------

void TFinderResults::BeginSearch()
{
    PFList->Items().Clear();
    Description.clear();
    // Ends the first-showing state, so FormShow will not load the last results over the new hits.
    FirstShow = false;
    UpdateTB();
}

void TFinderResults::Progress(const QString &text)
{
    setProgressText(text);
}

// A window once shown and then hidden hears of no close from the window system: while a search
// runs it is asked here as its closing would ask it, so that the search is cancelled or kept.
void TFinderResults::CloseResults()
{
    // A visible window, or one with no search running, closes the usual way; otherwise only the
    // close question is asked and the window stays hidden.
    if (isVisible() || !searchRuns()) {
        close();
        return;
    }
    FormCloseQuery();
}

void TFinderResults::PrepareFirstPaint()
{
    // Shown once, its paints have done this work already.
    if (FFirstPaintPrepared || isVisible())
        return;
    FFirstPaintPrepared = true;
    // The first paint of a window in a run lays it out, styles it, loads its fonts and draws each
    // character for the first time: drawn once off-screen here, the window as it will show and
    // the characters and icons its rows will need. Nothing on the screen changes.
    QImage scratch(size().expandedTo(QSize(64, 64)), QImage::Format_RGB32);
    scratch.fill(palette().color(QPalette::Base));
    render(&scratch);
    QString characters;
    // Codes 32 to 255, skipping 127 to 159.
    for (char16_t c = 0x20; c <= 0xff; ++c)
        if (c < 0x7f || c >= 0xa0)
            characters += QChar(c);
    QPainter painter(&scratch);
    painter.setPen(palette().color(QPalette::Text));
    // In each font of the window: the rows', the header's, the progress line's and the panels'.
    QList<QFont> fonts{font()};
    // Each distinct font of the window's widgets is drawn once.
    for (const QWidget *part : findChildren<QWidget *>())
        if (!fonts.contains(part->font()))
            fonts << part->font();
    for (const QFont &f : std::as_const(fonts)) {
        painter.setFont(f);
        painter.drawText(scratch.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, characters);
    }
    TTextWidths widths(PFList->font(), RowDelegate && RowDelegate->LowerCase);
    // Measures every character once in the rows' font, as fitColumns will.
    widths.Width(characters);
    const QRect iconArea(QPoint(0, 0), PFList->iconSize().isValid() ? PFList->iconSize() : QSize(19, 16));
    // Kind icons are painted in order until the model returns a null icon.
    for (int kind = 0; !PFList->Items().SmallImage(kind).isNull(); ++kind)
        PFList->Items().SmallImage(kind).paint(&painter, iconArea);
}

void TFinderResults::ShowResults()
{
    // While the window is closing, hits arriving during the wait do not show it again.
    if (FClosing)
        return;
    show();
    // A rolled-up window is unrolled so its list can be seen.
    if (RolledUp())
        SetRolledUp(false);
    raise();
    activateWindow();
    SelectFirstRow();
    UpdateTB();
}
