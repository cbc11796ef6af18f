/*
 * Builds the multi-file search dialog and turns its controls into a started search. The
 * constructor lays out four tab pages and connects each control to a plain handler method. Each
 * showing runs FormShow: on the first showing it loads the PF* settings and histories, and on
 * every showing it opens page 0 and queues PrepareForSearch. BeginsearchClick saves the histories,
 * refuses while an earlier search object remains, and checks the folders, the mask and each search
 * term; on the first failure fail shows a notice and moves to the offending control. It then
 * closes the old results, creates the search with StopSearch, prepares the host and results
 * windows, and closes the dialog; ToSettings copies the controls back to the settings.
 */
#include "tools/filefinddlg.h"

#include "components/updownedit.h"

#include "components/dialoghelp.h"
#include "config/settings.h"
#include "engine/ansi.h"
#include "platform/grep.h"
#include "platform/prompts.h"
#include "tools/basicfind.h"
#include "tools/kcharmap.h"
#include "tools/search/bgsearch.h"
#include "tools/search/resultssink.h"
#include "tools/search/searchwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

// Set by the constructor and cleared by the destructor, the latter only while it still points to
// that instance.
TPowerFinder *PowerFinder = nullptr;

namespace {

// Returns the same pointer, so that a widget can be created and named in one expression.
template <class T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// NoInsert keeps Qt from adding typed text to the list; the history lists are kept by UpdateLists
// instead.
QComboBox *historyBox(const char *name)
{
    auto *box = named(new QComboBox, name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr); // what is typed is what is searched for, as in the Find boxes
    return box;
}

QCheckBox *check(const char *name, const char *caption)
{
    return named(new QCheckBox(QString::fromUtf8(caption)), name);
}

QRadioButton *radio(const char *name, const char *caption)
{
    return named(new QRadioButton(QString::fromUtf8(caption)), name);
}

} // namespace

TPowerFinder::TPowerFinder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PowerFinder"));
    setWindowTitle(QStringLiteral("Didoz Azizid"));
    setModal(true);

    Notebook1 = named(new QTabWidget, "Notebook1");

    // Page 0: what to find.
    auto *page0 = new QWidget;
    auto *l0 = new QVBoxLayout(page0);
    l0->addWidget(new QLabel(QStringLiteral("For boolean searches enter multiple expressions separated by the | character")));
    FindBox = historyBox("FindBox");
    // Search text is limited to 255 characters.
    FindBox->lineEdit()->setMaxLength(255);
    l0->addWidget(FindBox);
    MatchCase = check("MatchCase", "&Match case");
    SpecCharBtn = named(new QPushButton(QStringLiteral("&Insert special character")), "SpecCharBtn");
    auto *row = new QHBoxLayout;
    row->addWidget(MatchCase);
    row->addStretch();
    row->addWidget(SpecCharBtn);
    l0->addLayout(row);
    BoolAND = check("BoolAND", "Boolean &AND (Must match all)");
    BoolOR = check("BoolOR", "Boolean &OR (Match any)");
    l0->addWidget(BoolAND);
    l0->addWidget(BoolOR);
    Filemask = historyBox("Filemask");
    l0->addWidget(Filemask);
    l0->addWidget(new QLabel(QStringLiteral("Examples:  *.txt,*.pas,*.bat  (separated by commas)")));
    l0->addStretch();
    Notebook1->addTab(page0, QStringLiteral("Find &What"));

    // Page 1: where to look.
    auto *page1 = new QWidget;
    auto *l1 = new QVBoxLayout(page1);
    Directory = historyBox("Directory");
    l1->addWidget(Directory);
    auto *folderLabel = new QLabel(QStringLiteral("Dri&ve/Directory list - separated with commas (c:,d:\\samples)"));
    folderLabel->setBuddy(Directory);
    l1->addWidget(folderLabel);
    l1->addWidget(new QLabel(QStringLiteral("Double-click on a drive or directory and then click the Add button to add it")));
    // Only directories, without "." and "..", are listed. The model is attached to the tree in
    // FormShow, and its root path is set only in ReadFolderTree.
    Folders = new QFileSystemModel(this);
    Folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    DirectoryListBox1 = named(new QTreeView, "DirectoryListBox1");
    DirectoryListBox1->setHeaderHidden(true);
    l1->addWidget(DirectoryListBox1, 1);
    Button1 = named(new QPushButton(QStringLiteral("&Add to drive/directory list")), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("C&lear drive/directory list")), "Button2");
    auto *row1 = new QHBoxLayout;
    row1->addWidget(Button1);
    row1->addWidget(Button2);
    l1->addLayout(row1);
    SubDirCheck = check("SubDirCheck", "&Search subdirectories");
    l1->addWidget(SubDirCheck);
    Notebook1->addTab(page1, QStringLiteral("&Look Where"));

    // Page 2: how to search.
    auto *page2 = new QWidget;
    auto *l2 = new QVBoxLayout(page2);
    SearchBG = check("SearchBG", "Search in back&ground thread");
    Bark = check("Bark", "&Bark when finished searching");
    SkipBin = check("SkipBin", "&Skip binary files");
    // A default only: on the first showing the setting replaces it unless the caller preset the
    // options.
    SkipBin->setChecked(true);
    l2->addWidget(SearchBG);
    l2->addWidget(Bark);
    l2->addWidget(SkipBin);
    auto *errors = new QGroupBox(QStringLiteral("Error handling:"));
    auto *le = new QVBoxLayout(errors);
    Suppress = radio("Suppress", "Suppress file &open errors (but log them)");
    Warn = radio("Warn", "&Warn about file open errors when done (and log them)");
    dontwarn = radio("dontwarn", "&Don't warn about or log file open errors");
    le->addWidget(Suppress);
    le->addWidget(Warn);
    le->addWidget(dontwarn);
    l2->addWidget(errors);
    l2->addStretch();
    Notebook1->addTab(page2, QStringLiteral("&How to Search"));

    // Page 3: what to do with the results.
    auto *page3 = new QWidget;
    auto *l3 = new QGridLayout(page3);
    ShowResults = radio("ShowResults", "&Show results list window when finished");
    Openfiles = radio("Openfiles", "&Open up to");
    UpDown4 = named(new TUpDownEdit(5, 100, 5), "UpDown4");
    OpenFirst = named(UpDown4->Edit(), "OpenFirst");
    // An initial value that the first showing replaces with PFOpenFirst.
    OpenFirst->setText(QStringLiteral("20"));
    FilesWithHits = new QLabel(QStringLiteral("files with hits"));
    l3->addWidget(ShowResults, 0, 0);
    // "Open up to [n] files with hits" reads as one line.
    auto *openRow = new QHBoxLayout;
    openRow->addWidget(Openfiles);
    openRow->addWidget(UpDown4);
    openRow->addWidget(FilesWithHits);
    openRow->addStretch();
    l3->addLayout(openRow, 1, 0);
    l3->setRowStretch(2, 1);
    Notebook1->addTab(page3, QStringLiteral("&Results Handling"));

    Beginsearch = named(new QPushButton(QStringLiteral("Begin Search")), "Beginsearch");
    Beginsearch->setDefault(true);
    Cancel = named(new QPushButton(QStringLiteral("&Close")), "Cancel");
    HelpBtn = named(new QPushButton(QStringLiteral("Help")), "HelpBtn");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Beginsearch);
    buttons->addWidget(Cancel);
    buttons->addWidget(HelpBtn);
    auto *main = new QVBoxLayout(this);
    main->addWidget(Notebook1);
    main->addLayout(buttons);

    // The handlers are plain methods rather than slots, so each connection calls one through a
    // lambda.
    connect(Beginsearch, &QPushButton::clicked, this, [this] { BeginsearchClick(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(BoolAND, &QCheckBox::clicked, this, [this] { BoolANDClick(); });
    connect(BoolOR, &QCheckBox::clicked, this, [this] { BoolORClick(); });
    connect(SearchBG, &QCheckBox::clicked, this, [this] { SearchBGClick(); });
    // Each change of page runs SearchBGClick again, so page 3 reflects the SearchBG setting.
    connect(Notebook1, &QTabWidget::currentChanged, this, [this] { Notebook1Click(); });
    connect(SpecCharBtn, &QPushButton::clicked, this, [this] { SpecCharBtnClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    // A double-click makes the folder current, and Button1 adds the current folder.
    connect(DirectoryListBox1, &QTreeView::doubleClicked, DirectoryListBox1, &QTreeView::setCurrentIndex);
    // The filter sees the tree's Show event, which triggers the folder reading (see eventFilter).
    DirectoryListBox1->installEventFilter(this);
    // A bark the user chooses in the dialog is made ready at once: the first sound of a run loads
    // the audio libraries, which must not fall between the search's end and its results.
    connect(Bark, &QCheckBox::clicked, this, [](bool on) {
        if (on && SearchHost)
            SearchHost->PrepareBark();
    });

    // The picker's text replaces the search box's text. The destructor removes this receiver by
    // registering an empty function.
    SetCharMapReceiver(TCharMapTarget::PowerFinder, [this](const QString &text) { FindBox->setEditText(text); });
    PowerFinder = this;
}

TPowerFinder::~TPowerFinder()
{
    SetCharMapReceiver(TCharMapTarget::PowerFinder, {});
    if (PowerFinder == this)
        PowerFinder = nullptr;
}

void TPowerFinder::showEvent(QShowEvent *event)
{
    // The controls are filled before the base class shows the dialog.
    FormShow();
    QDialog::showEvent(event);
}

void TPowerFinder::FormShow()
{
    // The model is attached only once. Every column after the first is hidden, so the tree shows
    // only folder names.
    if (!DirectoryListBox1->model()) {
        DirectoryListBox1->setModel(Folders);
        for (int c = 1; c < Folders->columnCount(); ++c)
            DirectoryListBox1->hideColumn(c);
    }
    // Settings are loaded only on the first showing; later showings keep whatever the user left in
    // the controls.
    if (FirstShow) {
        FirstShow = false;
        RefillFindBox(FindBox, PFindList);
        RefillFindBox(Filemask, PFileMask);
        RefillFindBox(Directory, PDirectoryList);
        MatchCase->setChecked(PFMatchCase);
        // A caller that filled the text and options before showing sets PresetByCaller. Their
        // values survive this first load, and the flag is reset just below, so it applies to one
        // showing only.
        if (!PresetByCaller) {
            FindBox->setEditText(PFindString);
            Filemask->setEditText(PMaskString);
            Directory->setEditText(PDirString);
            BoolAND->setChecked(PFBoolAND);
            BoolOR->setChecked(PFBoolOR);
            SkipBin->setChecked(PFSkipBinaries);
            SubDirCheck->setChecked(PFSearchSub);
        }
        SearchBG->setChecked(PFBGSearch);
        Bark->setChecked(PFBark);
        Suppress->setChecked(PFSuppress);
        Warn->setChecked(PFWarn);
        dontwarn->setChecked(PFDontWarn);
        ShowResults->setChecked(PFShowResults);
        Openfiles->setChecked(!PFShowResults);
        OpenFirst->setText(QString::number(PFOpenFirst));
    }
    PresetByCaller = false;
    // Brings the enabled state of page 3 in line with the SearchBG value just restored.
    SearchBGClick();
    // Typing goes straight into the search text.
    Notebook1->setCurrentIndex(0);
    FindBox->setFocus(Qt::OtherFocusReason);
    // While the user fills the dialog, not between Begin Search and the results: once the dialog
    // has painted.
    PreparedForSearch = false;
    // A zero-delay timer runs only after the show has been processed. PreparedForSearch stays
    // false until it has run.
    QTimer::singleShot(0, this, [this] { PrepareForSearch(); });
}

void TPowerFinder::ReadFolderTree()
{
    // Read when its page first shows, never at start-up nor while a search runs: the reading
    // thread's answers would reach this thread while it lists the hits.
    if (FolderTreeRead)
        return;
    FolderTreeRead = true;
    // The tree's root is the filesystem root, and its current item is the process's current
    // folder.
    DirectoryListBox1->setRootIndex(Folders->setRootPath(QDir::rootPath()));
    DirectoryListBox1->setCurrentIndex(Folders->index(QDir::currentPath()));
}

void TPowerFinder::PrepareForSearch()
{
    // If the dialog closed before the timer fired, nothing is prepared and PreparedForSearch stays
    // false.
    if (!isVisible())
        return;
    if (Bark->isChecked() && SearchHost)
        SearchHost->PrepareBark();
    if (SearchResults)
        SearchResults->PrepareFirstPaint();
    PreparedForSearch = true;
}

void TPowerFinder::ToSettings()
{
    PFindString = FindBox->currentText();
    PMaskString = Filemask->currentText();
    PDirString = Directory->currentText();
    PFMatchCase = MatchCase->isChecked();
    PFBoolAND = BoolAND->isChecked();
    PFBoolOR = BoolOR->isChecked();
    PFSkipBinaries = SkipBin->isChecked();
    PFSearchSub = SubDirCheck->isChecked();
    PFBGSearch = SearchBG->isChecked();
    PFBark = Bark->isChecked();
    PFSuppress = Suppress->isChecked();
    PFWarn = Warn->isChecked();
    PFDontWarn = dontwarn->isChecked();
    PFShowResults = ShowResults->isChecked();
    bool ok = false;
    // A box text that is not a number, e.g. "" or "abc", leaves PFOpenFirst as it was.
    const int openFirst = OpenFirst->text().toInt(&ok);
    if (ok)
        PFOpenFirst = openFirst;
}

void TPowerFinder::SearchBGClick()
{
    const bool bg = SearchBG->isChecked();
    // Opening files directly is offered only for a background search.
    for (QWidget *w : {static_cast<QWidget *>(Openfiles), static_cast<QWidget *>(UpDown4),
                       static_cast<QWidget *>(FilesWithHits)})
        w->setEnabled(bg);
    ShowResults->setEnabled(true);
    // A foreground search always shows the results window: unchecking SearchBG while "Open up to"
    // is selected switches to ShowResults.
    if (!bg)
        ShowResults->setChecked(true);
}

void TPowerFinder::BoolANDClick()
{
    // Checking one Boolean box unchecks the other; both may be unchecked, but both can never stay
    // checked.
    if (BoolAND->isChecked())
        BoolOR->setChecked(false);
}

void TPowerFinder::BoolORClick()
{
    if (BoolOR->isChecked())
        BoolAND->setChecked(false);
}

void TPowerFinder::Button1Click()
{
    // With no current folder, filePath gives an empty string and nothing is added.
    QString folder = QDir::toNativeSeparators(Folders->filePath(DirectoryListBox1->currentIndex()));
    if (folder.isEmpty())
        return;
    QString text = Directory->currentText();
    // Each folder is appended with a trailing comma. For example, "c:\a" plus the folder "d:\b"
    // gives "c:\a,d:\b,".
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(',')))
        text += QLatin1Char(',');
    Directory->setEditText(text + folder + QLatin1Char(','));
}

void TPowerFinder::Button2Click()
{
    // Empties the typed folder list only; the history in the drop-down stays.
    Directory->setEditText(QString());
}

// Only the grid's size changes (to 10 points); the picker keeps its own font.
void TPowerFinder::SpecCharBtnClick()
{
    CharMapToPowerFinder = true;
    // ActivePane is checked as a callable before it is called, so a missing callback counts as no
    // document open.
    const bool documentOpen = FindDocument.ActivePane && FindDocument.ActivePane();
    RunCharMap(this, FindBox->currentText(), documentOpen, nullptr);
}

void TPowerFinder::HelpBtnClick()
{
    ShowDialogHelp(this, HelpContext);
}

// F1 opens the help of the page shown.
void TPowerFinder::FormKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F1)
        return;
    // The page index is added to PageHelpContext, e.g. page 2 asks for 1304. A current index of -1
    // (no page) is raised to 0.
    ShowDialogHelp(this, PageHelpContext + std::max(0, Notebook1->currentIndex()));
    event->accept();
}

bool TPowerFinder::eventFilter(QObject *watched, QEvent *event)
{
    // This is the only caller of ReadFolderTree, so the disk is first read when the Look Where
    // page shows the tree.
    if (watched == DirectoryListBox1 && event->type() == QEvent::Show)
        ReadFolderTree();
    return QDialog::eventFilter(watched, event);
}

void TPowerFinder::keyPressEvent(QKeyEvent *event)
{
    // The event is ignored first so that FormKeyDown's accept shows it took the key. Any other key
    // goes on to QDialog, which handles Esc and Enter.
    event->ignore();
    FormKeyDown(event);
    if (!event->isAccepted())
        QDialog::keyPressEvent(event);
}

void TPowerFinder::RequestStop()
{
    StopSearch = true;
    // A search waiting in a pause would not read the flag until it is woken.
    if (BGSearch)
        BGSearch->Wake();
}

void TPowerFinder::UpdateLists()
{
    // Pairs each box with its history list. After UpdateHistory, the box is refilled so that its
    // drop-down shows the updated list.
    const std::pair<QComboBox *, QStringList *> boxes[] = {
        {FindBox, &PFindList}, {Filemask, &PFileMask}, {Directory, &PDirectoryList}};
    for (const auto &[box, list] : boxes) {
        UpdateHistory(*list, box->currentText());
        RefillFindBox(box, *list);
    }
}

void TPowerFinder::fail(int page, QWidget *focus, const QString &text)
{
    Prompts().messageBox(QStringLiteral("Notice"), text, mtInformation, mbOK, mbNone, this);
    // A page of -1 leaves the current page; the focus still moves to the control after the notice
    // is closed.
    if (page >= 0)
        Notebook1->setCurrentIndex(page);
    focus->setFocus();
}

// The folder as typed; the process's current folder is never changed (other threads use it).
bool TPowerFinder::CheckDirectory(const QString &folder)
{
    // An empty or missing folder fails; the notice shows the folder as typed and opens the Look
    // Where page.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return true;
    fail(1, Directory, QStringLiteral("Could not find directory: ") + folder);
    return false;
}

bool TPowerFinder::CheckMask(const QString &masks)
{
    if (!masks.isEmpty())
        return true;
    fail(0, Filemask, QStringLiteral("You must provide a file mask. For Instance: *.*"));
    return false;
}

bool TPowerFinder::CheckExpression(const QString &term)
{
    // A term of blanks only is refused before any compiling.
    if (term.trimmed().isEmpty()) {
        fail(-1, FindBox, QStringLiteral("Search Key can't be empty"));
        return false;
    }
    TGrepPattern pattern;
    // The term is compiled the way the search will see it, after special-character conversion and
    // ANSI encoding. Any non-zero result counts as invalid; the compiled pattern is then dropped.
    if (pattern.SCompileRGrep(QStringToAnsi(ConvertSpecChars(term)), 0) != 0) {
        fail(-1, FindBox, QStringLiteral("Invalid regular expression"));
        return false;
    }
    return true;
}

TSearchRequest TPowerFinder::Request() const
{
    TSearchRequest r;
    r.Background = SearchBG->isChecked();
    r.Bark = Bark->isChecked();
    r.Warn = Warn->isChecked();
    r.DontWarn = dontwarn->isChecked();
    r.And = BoolAND->isChecked();
    r.Or = BoolOR->isChecked();
    r.SkipBinaries = SkipBin->isChecked();
    r.MatchCase = MatchCase->isChecked();
    r.Subfolders = SubDirCheck->isChecked();
    r.SearchText = FindBox->currentText();
    r.FolderText = Directory->currentText();
    r.MaskText = Filemask->currentText();
    // Masks and folders split at commas, terms at '|'.
    r.Masks = SplitWords(r.MaskText, QLatin1Char(','));
    r.Folders = SplitWords(r.FolderText, QLatin1Char(','));
    r.Terms = SplitWords(r.SearchText, QLatin1Char('|'));
    return r;
}

void TPowerFinder::BeginsearchClick()
{
    // Runs before any check, so the typed texts enter the histories even when the search is
    // refused.
    UpdateLists();
    // A search that was asked to stop may still be ending: two threads would feed one list and
    // the first could no longer be stopped.
    if (BGSearch) {
        Prompts().messageBox(QStringLiteral("Notice"),
                             QStringLiteral("The last search is still ending. Please try again in a moment."),
                             mtInformation, mbOK, mbNone, this);
        return;
    }
    // Both flags are reset only once no earlier search object remains.
    StopSearch = false;
    CancelledByClose = false;

    const TSearchRequest request = Request();
    // With no folder after splitting, the user is sent to the Look Where page.
    if (request.Folders.isEmpty()) {
        fail(1, Directory, QStringLiteral("You must provide a drive or directory to search!"));
        return;
    }
    // Checking stops at the first bad folder; any later folders are not reported.
    for (const QString &folder : request.Folders)
        if (!CheckDirectory(folder))
            return;
    if (!CheckMask(request.MaskText))
        return;
    // Each term is compiled separately, so "foo|ba(r" fails on its second term.
    for (const QString &term : request.Terms)
        if (!CheckExpression(term))
            return;

    // The previous results are closed before the new search is marked as running.
    if (SearchResults)
        SearchResults->CloseResults();
    PFSearching = true;
    // The search starts before the windows are made ready for it, so that its threads start and
    // walk while the results list empties and shows: what it reports waits in this thread's
    // queue until this handler has returned, after the list was emptied.
    BGSearch = TBGSearch::Create(request, StopSearch);
    if (SearchHost && request.Bark)
        SearchHost->PrepareBark(); // made ready when the dialog opened, unless Bark came on unseen
    if (SearchHost)
        SearchHost->UpdateButtons();
    if (SearchResults) {
        SearchResults->UpdateTB();
        SearchResults->BeginSearch();
    }
    // A background search closes the dialog and shows the host's busy state. A foreground search
    // shows the results window at once.
    if (request.Background) {
        if (SearchHost)
            SearchHost->BusyStart();
    } else if (SearchResults) {
        SearchResults->ShowResults();
    }
    // The dialog closes in both cases; the search keeps running on its own thread.
    accept();
}
