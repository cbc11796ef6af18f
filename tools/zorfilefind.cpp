/*
 * The Fast File Finder tool window: the user gives a folder, a file mask and an optional regular
 * expression, and Begin Search checks them, copies them into the shared search settings and starts
 * a background walk whose callbacks update the status line and the result list. When the walk's
 * thread finishes, a queued call to walkEnded takes the walk's found list, rebuilds the result
 * list from it and restores the buttons. Open Selected hands the selected rows to the host to
 * load. FileFinder points to the live window and FFSearching is true while a walk runs; closing
 * during a walk asks first and stops the walk.
 */
#include "tools/zorfilefind.h"
#include "platform/windowframe.h"

#include "config/settings.h"
#include "platform/grep.h"
#include "platform/prompts.h"
#include "tools/fastfind.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

// Set by the constructor; the destructor clears it only while it still points to the window being
// destroyed.
TFileFinder *FileFinder = nullptr;
// True from a walk's start until walkEnded runs or the window is destroyed.
bool FFSearching = false;

namespace {

// Names a widget and returns it, so creating and naming fit in one expression.
template <class T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Right and bottom are clamped before left and top, so a rectangle larger than the screen keeps
// its top left on it: width 1200 on a screen 0..999 centred at 500 gives left -100 and right 1099;
// moveRight to 999 makes left -200, and moveLeft then puts left at 0.
QPoint CentredOn(QSize size, const QRect &over, const QRect &screen)
{
    QRect r(QPoint(0, 0), size);
    r.moveCenter(over.center());
    // Kept on the screen, its top left corner first, where the caption is.
    r.moveRight(std::min(r.right(), screen.right()));
    r.moveBottom(std::min(r.bottom(), screen.bottom()));
    r.moveLeft(std::max(r.left(), screen.left()));
    r.moveTop(std::max(r.top(), screen.top()));
    return r.topLeft();
}

// ---- result list ----------------------------------------------------------------------------------

TGrepList::TGrepList(QWidget *parent) : QListWidget(parent)
{
    // Multi-selection plus the mouse handlers below make each click toggle one row.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setSortingEnabled(true);
}

// Probes at x = 4 so only the height decides the row; -1 when y is below the last row, and
// item(-1) is then null.
int TGrepList::GetItemFromY(int y) const
{
    const QModelIndex index = indexAt(QPoint(4, y));
    return index.isValid() ? index.row() : -1;
}

void TGrepList::mousePressEvent(QMouseEvent *event)
{
    // Only left and right presses are taken over; other buttons keep the list's own handling.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QListWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // The base handler is never called for these presses, so only the row under the pointer
    // changes; a press below the rows toggles nothing. NoUpdate moves the current row without
    // touching the selection.
    const int row = GetItemFromY(event->position().toPoint().y());
    if (QListWidgetItem *it = item(row)) {
        it->setSelected(!it->isSelected());
        setCurrentItem(it, QItemSelectionModel::NoUpdate);
    }
}

// A double click follows a press that has already toggled the row: the row stays selected and the
// window hears of it, which opens the selection. (The list's own handling would take it for a
// press on a row it never saw pressed, and toggle the row once more.)
void TGrepList::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    // Double clicks with other buttons are swallowed and do nothing.
    if (event->button() != Qt::LeftButton)
        return;
    QListWidgetItem *it = item(GetItemFromY(event->position().toPoint().y()));
    if (!it)
        return;
    it->setSelected(true);
    setCurrentItem(it, QItemSelectionModel::NoUpdate);
    emit itemDoubleClicked(it);
}

void TGrepList::mouseReleaseEvent(QMouseEvent *event)
{
    // Release is swallowed so the list's own selection handling never sees the end of a press
    // handled above.
    event->accept();
}

void TGrepList::mouseMoveEvent(QMouseEvent *event)
{
    // Move is swallowed for the same reason: dragging with a button held does not extend the
    // selection.
    event->accept();
}

// ---- window -----------------------------------------------------------------------------------

TFileFinder::TFileFinder(TFileFinderHost &host, QWidget *mainWindow) : TToolWindowFrame(mainWindow), FHost(host)
{
    // Registers the window in the global while it exists.
    FileFinder = this;
    setObjectName(QStringLiteral("FileFinder"));
    setWindowTitle(QStringLiteral("Fast File Finder"));
    AddStandardItems(QStringLiteral("Fast File Finder"), false, false);

    auto *grid = new QGridLayout(Content());
    Directory = named(new QLineEdit, "Directory");
    Filemask = named(new QLineEdit, "Filemask");
    Expression = named(new QLineEdit, "Expression");
    auto label = [](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromLatin1(text));
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("&Directory", Directory), 0, 0);
    grid->addWidget(Directory, 0, 1);
    grid->addWidget(label("&File Mask", Filemask), 1, 0);
    grid->addWidget(Filemask, 1, 1);
    grid->addWidget(label("&Expression", Expression), 2, 0);
    grid->addWidget(Expression, 2, 1);
    CaseCheck = named(new QCheckBox(QStringLiteral("C&ase sensitive")), "CaseCheck");
    SubDirCheck = named(new QCheckBox(QStringLiteral("&Search subdirectories")), "SubDirCheck");
    auto *checks = new QHBoxLayout;
    checks->addWidget(CaseCheck);
    checks->addWidget(SubDirCheck);
    checks->addStretch(1);
    grid->addLayout(checks, 3, 0, 1, 2);

    // The folder tree spans rows 0 to 4 of the third column; its model is attached on the first
    // showing.
    DirectoryListBox1 = named(new QTreeView, "DirectoryListBox1");
    DirectoryListBox1->setHeaderHidden(true);
    grid->addWidget(DirectoryListBox1, 0, 2, 5, 1);

    GrepList = named(new TGrepList, "GrepList");
    grid->addWidget(GrepList, 4, 0, 1, 2);
    StatusText = named(new QLineEdit, "StatusText");
    StatusText->setReadOnly(true);
    StatusText->setFocusPolicy(Qt::NoFocus);
    StatusText->setStyleSheet(QStringLiteral("background: silver"));
    grid->addWidget(StatusText, 5, 0, 1, 3);

    auto *buttons = new QHBoxLayout;
    Beginsearch = named(new QPushButton(QStringLiteral("Begin Search")), "Beginsearch");
    StopBtn = named(new QPushButton(QStringLiteral("Stop Search")), "StopBtn");
    OpenSelected = named(new QPushButton(QStringLiteral("Open Selected")), "OpenSelected");
    Cancel = named(new QPushButton(QStringLiteral("&Close")), "Cancel");
    HelpBtn = named(new QPushButton(QStringLiteral("Help")), "HelpBtn");
    for (QPushButton *b : {Beginsearch, StopBtn, OpenSelected, Cancel, HelpBtn})
        buttons->addWidget(b);
    grid->addLayout(buttons, 6, 0, 1, 3);
    grid->setRowStretch(4, 1);
    // Stop is enabled only while a walk runs; BeginsearchClick and walkEnded swap the two buttons.
    StopBtn->setEnabled(false);
    // Return in the boxes begins the search (keyPressEvent); the button shows it.
    Beginsearch->setDefault(true);

    connect(Beginsearch, &QPushButton::clicked, this, [this] { BeginsearchClick(); });
    connect(StopBtn, &QPushButton::clicked, this, [this] { StopBtnClick(); });
    connect(OpenSelected, &QPushButton::clicked, this, [this] { OpenSelectedClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    // A double click opens the selected rows, as the Open Selected button does.
    connect(GrepList, &QListWidget::itemDoubleClicked, this, [this] { OpenSelectedClick(); });

    resize(540, 407 + CaptionHeight);
    Expression->setFocus();
}

TFileFinder::~TFileFinder()
{
    // The callbacks capture this window, so they are cleared before the walk is stopped and
    // joined; FFSearching is reset here because walkEnded will not run.
    if (FWalk) {
        FWalk->OnStatus = nullptr;
        FWalk->OnFound = nullptr;
        FWalk->OnUnreadable = nullptr;
        FWalk->StopAndJoin();
        FWalk.reset();
        FFSearching = false;
    }
    if (FileFinder == this)
        FileFinder = nullptr;
}

// Copies the boxes into the shared settings; ::Expression is the setting, while the member
// Expression is the box.
void TFileFinder::GetControlData()
{
    ::Expression = Expression->text();
    FileMask = Filemask->text();
    StartDir = Directory->text();
    CaseSensitive = CaseCheck->isChecked();
    UseSubDirs = SubDirCheck->isChecked();
}

void TFileFinder::SetControlData()
{
    // The expression box is filled from the setting only when empty, so text already typed
    // survives another showing.
    if (Expression->text().isEmpty())
        Expression->setText(::Expression);
    Filemask->setText(FileMask);
    Directory->setText(StartDir);
    CaseCheck->setChecked(CaseSensitive);
    SubDirCheck->setChecked(UseSubDirs);
}

// Rebuilds the list from Results; with sorting enabled the rows appear sorted.
void TFileFinder::FillBox()
{
    GrepList->clear();
    GrepList->addItems(Results);
}

// True, after a notice and focusing the box, when its text is longer than limit; text of exactly
// limit characters passes.
bool TFileFinder::refuseLong(QLineEdit *box, int limit, const QString &what)
{
    if (box->text().size() <= limit)
        return false;
    Prompts().messageBox(QStringLiteral("Notice"),
                         what + QStringLiteral(" may hold at most ") + QString::number(limit) +
                             QStringLiteral(" characters!"),
                         mtInformation, mbOK, mbNone, this);
    box->setFocus();
    return true;
}

void TFileFinder::BeginsearchClick()
{
    // A second walk would clear the list under the running one.
    if (FWalk)
        return;
    // Cleared before the checks, so a refused search still leaves an empty list.
    Results.clear();
    GrepList->clear();
    // The boxes are checked in this order and only the first too long one is reported.
    if (refuseLong(Directory, StartDirLimit, QStringLiteral("The directory"))
        || refuseLong(Filemask, FileMaskLimit, QStringLiteral("The file mask"))
        || refuseLong(Expression, ExpressionLimit, QStringLiteral("The expression")))
        return;
    GetControlData();

    // The folder is used as typed: names on this system have their case.
    if (StartDir.isEmpty() || !QFileInfo(StartDir).isDir()) {
        Prompts().messageBox(QStringLiteral("Notice"), QStringLiteral("Could not find directory: ") + StartDir,
                             mtInformation, mbOK, mbNone, this);
        Directory->setFocus();
        return;
    }
    if (FileMask.isEmpty()) {
        Prompts().messageBox(QStringLiteral("Notice"), QStringLiteral("You must provide a file mask. For Instance: *.*"),
                             mtInformation, mbOK, mbNone, this);
        Filemask->setFocus();
        return;
    }
    // An empty expression skips the check; a nonzero result from the trial compile means the
    // pattern is refused.
    if (!::Expression.isEmpty()) {
        TGrepPattern check;
        if (check.SCompileRGrep(FastFindPattern(::Expression), 0) != 0) {
            Prompts().messageBox(QStringLiteral("Notice"), QStringLiteral("Invalid regular expression"), mtInformation,
                                 mbOK, mbNone, this);
            Expression->setFocus();
            return;
        }
    }

    // Writes the checked settings back, so the boxes show exactly what is searched.
    SetControlData();
    StatusText->setText(QStringLiteral("Searching..."));
    FFSearching = true;
    StopBtn->setEnabled(true);
    Beginsearch->setEnabled(false);

    TFastFindRequest request;
    request.Folder = StartDir;
    request.Mask = FileMask;
    request.Expression = ::Expression;
    request.CaseSensitive = CaseSensitive;
    request.Subfolders = UseSubDirs;
    FWalk = std::make_unique<TFastFindThread>(request);
    // Paths are shown with native separators in both the status line and the list.
    FWalk->OnStatus = [this](const QString &path) { StatusText->setText(QDir::toNativeSeparators(path)); };
    FWalk->OnFound = [this](const QString &path) { GrepList->addItem(QDir::toNativeSeparators(path)); };
    FWalk->OnUnreadable = [this](const QString &path) {
        Prompts().messageBox(QStringLiteral("Fast Finder Error"),
                             QStringLiteral("Unable to open ") + QDir::toNativeSeparators(path) + QStringLiteral("!"),
                             mtWarning, mbOK, mbNone, this);
    };
    // Queued, so walkEnded runs from the event loop after the finished signal has been delivered,
    // not during it.
    connect(FWalk.get(), &QThread::finished, this, [this] { walkEnded(); }, Qt::QueuedConnection);
    FWalk->start();
}

void TFileFinder::walkEnded()
{
    // Nothing to do when no walk is held.
    if (!FWalk)
        return;
    // Waits for the thread to end fully before its Found list is read and the object destroyed.
    FWalk->wait();
    // The rows added during the walk are replaced by the walk's Found list through FillBox.
    Results = FWalk->Found;
    FWalk.reset();
    FFSearching = false;
    StopBtn->setEnabled(false);
    Beginsearch->setEnabled(true);
    FillBox();
    StatusText->setText(QStringLiteral("Number found: ") + QString::number(Results.size()));
    // A rolled up window is unrolled so the count and results can be seen.
    if (RolledUp())
        SetRolledUp(false);
    FHost.PlaySystemSound(DoneSound);
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

// Stop only asks the walk to end; the buttons are restored when walkEnded runs.
void TFileFinder::StopBtnClick()
{
    if (FWalk)
        FWalk->Stop();
}

void TFileFinder::OpenSelectedClick()
{
    // Rows the host fails to load are collected and reported together, once.
    QStringList notFound;
    for (QListWidgetItem *it : GrepList->selectedItems())
        if (!FHost.LoadAFile(it->text()))
            notFound << it->text();
    if (!notFound.isEmpty())
        FHost.ShowFilesNotFound(notFound);
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TFileFinder::HelpBtnClick()
{
    FHost.Help(HelpContextNumber, this);
}

// Writes the current folder's native path into the Directory box; nothing happens before the model
// exists.
void TFileFinder::DirectoryListBox1Change()
{
    if (FFolders)
        Directory->setText(QDir::toNativeSeparators(FFolders->filePath(DirectoryListBox1->currentIndex())));
}

// True when no walk runs; otherwise shows the window and asks, and on Yes asks the walk to stop
// and lets the window close.
bool TFileFinder::FormCloseQuery()
{
    if (!FWalk)
        return true;
    show();
    if (Prompts().messageBox(QStringLiteral("Error"),
                             QStringLiteral("Fast File Finder is doing a search!\rDo you want to cancel searching and close?"),
                             mtWarning, mbYesNo, mbNone, this)
        == mbNo)
        return false;
    FWalk->Stop();
    return true;
}

void TFileFinder::FormShow()
{
    if (!FFolders) {
        // The folder tree is read on the first showing only.
        FFolders = new QFileSystemModel(this);
        // Only folders are listed, without "." and "..".
        FFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
        DirectoryListBox1->setModel(FFolders);
        // Every column but the name is hidden.
        for (int c = 1; c < FFolders->columnCount(); ++c)
            DirectoryListBox1->hideColumn(c);
        DirectoryListBox1->setRootIndex(FFolders->setRootPath(QDir::rootPath()));
        // Starts on StartDir when it is an existing folder, else on the current directory.
        const QString start = !StartDir.isEmpty() && QFileInfo(StartDir).isDir() ? StartDir : QDir::currentPath();
        DirectoryListBox1->setCurrentIndex(FFolders->index(start));
        connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { DirectoryListBox1Change(); });
        // A StartDir that is not a folder is replaced in the box by the folder the tree starts on.
        if (!StartDir.isEmpty() && !QFileInfo(StartDir).isDir())
            Directory->setText(QDir::toNativeSeparators(start));
    }
    SetControlData();
    // Centred on the main window and kept on its screen, only while the main window is visible.
    if (const QWidget *main = MainForm(); main && main->isVisible())
        move(CentredOn(OuterGeometry(*this).size(), OuterGeometry(*main), main->screen()->availableGeometry()));
    Expression->setFocus(Qt::OtherFocusReason);
}

void TFileFinder::showEvent(QShowEvent *event)
{
    TToolWindowFrame::showEvent(event);
    // Only shows the program asks for run FormShow; spontaneous ones from the window system do
    // not.
    if (!event->spontaneous())
        FormShow();
}

void TFileFinder::closeEvent(QCloseEvent *event)
{
    // A refused close leaves the window open and the walk running.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TFileFinder::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        HelpBtnClick();
        return;
    }
    // Return, as in a dialog: a focused button is pressed; in the result list it opens the rows
    // chosen there (as a double click does); anywhere else it is Begin Search's, the default
    // button (the boxes and the folder list leave Return to the window).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Any modifier but the keypad one leaves the key to the base handler, so Shift+Return does
    // none of this.
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget *focus = focusWidget();
        if (auto *button = qobject_cast<QPushButton *>(focus)) {
            if (button->isEnabled())
                button->click();
        } else if (focus == GrepList && !GrepList->selectedItems().isEmpty()) {
            OpenSelectedClick();
        } else if (Beginsearch->isEnabled()) {
            Beginsearch->click();
        }
        // Return is consumed even when nothing was done, as with a disabled button or while a
        // search runs.
        return;
    }
    TToolWindowFrame::keyPressEvent(event);
}
