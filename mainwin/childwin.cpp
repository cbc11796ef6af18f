#include "mainwin/childwin.h"

#include "components/toolevents.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "mainwin/documents.h"
#include "mainwin/starttrace.h"
#include "mainwin/waitcursor.h"
#include "platform/prompts.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QSplitter>
#include <QUrl>

#include <cmath>

bool SyncScrollOn = false;
bool SyncScrolling = false;

namespace {

constexpr int SplitBarHeight = 5;
constexpr int MeterWidth = 33;
// During a background load the status panels, the meter and the caption are refreshed at most
// once in this many milliseconds, however often the loader reports; the load's end shows the
// final state at once.
constexpr qint64 LoadStatusIntervalMs = 250;

TTextFileEditor &fileEditor(TEditorWidget *pane)
{
    return static_cast<TTextFileEditor &>(pane->Editor());
}

bool isToolList(const QString &name)
{
    return name == PCListName || name == PFListName || name == MessageLBName || name == FTListName;
}

} // namespace

TMDIChild::TMDIChild(TDocumentManager &manager, QWidget *parent)
    : QMdiSubWindow(parent), FManager(&manager)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LoadingCaption);
    setAcceptDrops(true);
    // The window's own Close takes the platform's close keys: Ctrl+W on X11 (where it has no
    // Ctrl+F4), Ctrl+F4 and Ctrl+W elsewhere. A key that two actions claim runs neither of them:
    // Ctrl+W is the Text menu's Wrap to paragraph and Ctrl+F4 File > Close's second key, so the
    // main window's menus keep both, and Ctrl+F4 closes the window in front on every platform,
    // with File > Close's questions.
    if (QMenu *menu = systemMenu()) {
        const QKeySequence menuKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)};
        for (QAction *action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            qsizetype removed = 0;
            for (const QKeySequence &key : menuKeys)
                removed += keys.removeAll(key);
            if (removed > 0)
                action->setShortcuts(keys);
        }
    }

    auto *client = new QWidget(this);
    auto *layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    SplitBar = new QSplitter(Qt::Vertical, client);
    SplitBar->setObjectName(QStringLiteral("SplitBar"));
    SplitBar->setHandleWidth(SplitBarHeight);
    SplitBar->setChildrenCollapsible(false);
    layout->addWidget(SplitBar, 1);
    Meter = new QProgressBar(client);
    Meter->setObjectName(QStringLiteral("Meter"));
    Meter->setOrientation(Qt::Vertical);
    Meter->setFixedWidth(MeterWidth);
    Meter->setRange(0, 100);
    Meter->setTextVisible(true);
    Meter->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: red; border-bottom: 2px solid maroon; }"));
    Meter->hide();
    layout->addWidget(Meter);
    setWidget(client);

    Editor1 = makePane(SplitBar);
    Editor1->setObjectName(QStringLiteral("Editor1"));
    SplitBar->addWidget(Editor1);
    ActiveEditor = Editor1;

    TTextFileEditor &ed = Editor();
    ed.SetLoaderHost(this);
    ed.SetBackupExt(QStringLiteral("BAK"));
    ed.SetByteLimit(2147483647);
    ed.SetParaLimit(2147483647);
    ed.SetParaLengthLimit(32767);
    ed.SetUndoBufferSize(DefUndoBufSize & 0xFFFF);
    ed.BackgroundLoading = false;
    ed.KeepLoading = true;
    ed.FileBytes = 0;
    ed.LoadedBytes = 0;
    ed.SetKind(TFileKind::Dos);
    ed.IsClip = false;
    ed.ReadOnlyFile = false;
    ed.SetAutoIndent(AutoIndentDefault);
    ed.SetWordWrap(WordWrap);
    ed.SetWrapColumn(WrapColumn);
    ed.SetTabType(TTabType(std::clamp(TabType, 0, 2)));
    ed.SetTabSize(TabSize);
    ed.SetOnLongOperation(SetWaitCursor); // a long re-wrap shows the hourglass
    ed.OnLoadNotice = [](TCustomTextFileEditor *, const QString &message) {
        Prompts().messageBox(QString::fromLatin1(TCustomTextFileEditor::LoadNoticeTitle), message, mtWarning, mbOK);
    };
    bindPane(Editor1, true);
    ResetFont();
    ApplySettings();

    AutoScrollTimer.setSingleShot(false);
    connect(&AutoScrollTimer, &QTimer::timeout, this, &TMDIChild::TimerUpdate);
    LastClientHeight = SplitBar->height();
}

TMDIChild::~TMDIChild()
{
    AutoScrollTimer.stop();
    if (FManager)
        FManager->ChildDestroyed(*this);
    // Panes go before the editor core they attach to; a running loader is stopped by the core.
    if (SplitEditor) {
        delete SplitEditor;
        SplitEditor = nullptr;
    }
}

TTextFileEditor &TMDIChild::Editor() const { return fileEditor(Editor1); }
TTextFileEditor &TMDIChild::Active() const { return fileEditor(ActiveEditor ? ActiveEditor : Editor1); }
TTextFileEditor *TMDIChild::Split() const { return SplitEditor ? &fileEditor(SplitEditor) : nullptr; }

bool TMDIChild::IsUntitled() const
{
    return NonameNumber > 0 || IsUntitledName(Editor().FileName());
}

bool TMDIChild::NeedsName() const
{
    return IsUntitled() || IsCopy || IsTempViewName(Editor().FileName());
}

bool TMDIChild::LoadingInBackground() const
{
    const TTextFileEditor &ed = Editor();
    return ed.DosLoader() || ed.MacLoader() || ed.UnixLoader() || ed.BinaryLoader();
}

TEditorWidget *TMDIChild::makePane(QWidget *parent)
{
    auto core = std::make_unique<TTextFileEditor>();
    auto *pane = new TEditorWidget(parent, std::move(core));
    // Both panes take the keys alike. Tab above all: a pane that did not want it would hand it to
    // Qt's focus chain, which moves the keyboard to the other pane, and what is typed next lands
    // at that pane's caret.
    TTextFileEditor &ed = fileEditor(pane);
    ed.SetBorderStyle(bsNone);
    ed.SetCaretOvr(TEditCaret{TEditCaret::csBlock, 0});
    ed.SetHideSelection(false);
    ed.SetRightMargin(5);
    ed.SetTrimWhiteSpace(false);
    ed.SetWantTab(true);
    pane->setFocusPolicy(Qt::StrongFocus);
    pane->installEventFilter(this);
    pane->viewport()->installEventFilter(this);
    return pane;
}

void TMDIChild::bindPane(TEditorWidget *pane, bool main)
{
    TTextFileEditor &ed = fileEditor(pane);
    if (FManager)
        ed.SetController(FManager->MainController);
    ed.OnShowStatus = [this](TCustomEditor *, int, int) { EditorShowStatus(); };
    if (main) {
        ed.OnChange = [this](TCustomEditor *) { Editor1Change(); };
        ed.OnTopLineChanged = [this](TCustomEditor *, int) { Editor1TopLineChanged(); };
    }
}

// ---- settings ---------------------------------------------------------------------------------

void TMDIChild::ConfigureEditor(TCustomTextFileEditor &pane)
{
    pane.SetMakeBackup(CreateBackup);
    pane.SetColor(ColorToQColor(BackGroundColor));
    pane.SetUndoBufferSize(DefUndoBufSize & 0xFFFF);
    if (pane.WrapToWindow() && pane.VisibleCols() > 2)
        pane.SetWrapColumn(pane.VisibleCols() - 2);
}

void TMDIChild::ResetFont()
{
    DocumentFont = EditorFont;
    Editor().SetFixedFont(EditorFont.QtFont());
    Editor1->SetFontColor(ColorToQColor(EditorFont.Color));
    if (SplitEditor) {
        Split()->SetFixedFont(Editor().FixedFont());
        SplitEditor->SetFontColor(Editor1->FontColor());
    }
}

void TMDIChild::ApplySettings()
{
    ConfigureEditor(Editor());
    if (SplitOn && SplitEditor)
        ConfigureEditor(*Split());
    MatchSplitPane();
}

void TMDIChild::MatchSplitPane()
{
    if (!SplitEditor)
        return;
    TTextFileEditor &upper = *Split();
    upper.SetTabType(Editor().TabType());
    upper.SetAutoIndent(Editor().AutoIndent());
}

// ---- split ------------------------------------------------------------------------------------

void TMDIChild::ToggleSplit()
{
    SplitOn = !SplitOn;
    if (!SplitOn) {
        ActiveEditor = Editor1;
        delete SplitEditor;
        SplitEditor = nullptr;
        Editor1->setFocus();
        return;
    }
    const int height = SplitBar->height();
    SplitEditor = makePane(SplitBar);
    SplitEditor->setObjectName(QStringLiteral("SplitEditor"));
    SplitBar->insertWidget(0, SplitEditor);
    TTextFileEditor &upper = *Split();
    upper.Attach(Editor());
    bindPane(SplitEditor, false);
    upper.SetFixedFont(Editor().FixedFont());
    SplitEditor->SetFontColor(Editor1->FontColor());
    ApplySettings();
    const int lower = height / 2;
    SplitBar->setSizes({std::max(1, height - lower - SplitBarHeight), std::max(1, lower)});
    SplitEditor->show();
}

// ---- auto-scroll ------------------------------------------------------------------------------

void TMDIChild::stopAutoScroll()
{
    Editor().AutoScrolling = false;
    AutoScrollTimer.stop();
}

void TMDIChild::DoAutoScroll()
{
    if (Editor().AutoScrolling) {
        stopAutoScroll();
        return;
    }
    Editor().AutoScrolling = true;
    AutoScrollTimer.start(std::max(1, AutoScrollSpeed & 0xFFFF));
}

void TMDIChild::TimerUpdate()
{
    TTextFileEditor &ed = Editor();
    int column = 1;
    const int line = ed.GetCaretPosition(column);
    if (line >= ed.LineCount()) {
        stopAutoScroll();
        return;
    }
    ed.SetCaretPosition(line + 1, column);
}

// ---- events -----------------------------------------------------------------------------------

void TMDIChild::EditorEnter(TEditorWidget *pane)
{
    if (pane == Editor1 || (pane && pane == SplitEditor))
        ActiveEditor = pane;
}

bool TMDIChild::focusNextPrevChild(bool)
{
    // Both panes take Tab themselves, so no key walks the focus chain here. Qt's sub-window does,
    // on its own: activated again after it last got the focus by a Tab (Ctrl+Tab's window switch
    // among them), it hands the keyboard to its next child, the other pane, and what the user
    // types after switching back lands at that pane's caret. The keyboard stays where it was.
    if (ActiveEditor)
        ActiveEditor->setFocus(Qt::OtherFocusReason);
    return true;
}

void TMDIChild::EditorShowStatus()
{
    TTextFileEditor &ed = Editor();
    const bool loading = ed.BackgroundLoading && ed.FileBytes > 0;
    if (loading) {
        // The loader waits for each of its reports: the panels, the meter and the caption follow
        // a few times a second whoever asks (the loader, the user's keys), so the repaints they
        // cause neither hold up the loader nor take the text's lock at every report.
        if (!FLoadStatusPacer.Due(LoadStatusIntervalMs))
            return;
    }
    if (FManager)
        FManager->UpdateButtons();
    if (!loading)
        return;
    const double done = ed.IsBinary ? double(ed.LoadedBytes) : double(ed.TextLength());
    const int percent = int(std::lround(std::min(100.0, done / double(ed.FileBytes) * 100.0)));
    // A progress bar paints a new value at once, and that paint takes everything else pending in
    // the window with it; the meter joins the window's next paint with the panels and caption.
    Meter->setUpdatesEnabled(false);
    Meter->setValue(percent);
    Meter->setUpdatesEnabled(true); // schedules the meter's paint
    setWindowTitle(FileNamePart(ed.FileName()) + KindTag(ed.Kind()) + QStringLiteral("Loaded: ") +
                   QString::number(percent) + QStringLiteral("%"));
}

void TMDIChild::Editor1Change()
{
    if (!FManager)
        return;
    if (FManager->Listeners)
        FManager->Listeners->DocumentChanged(*this);
}

void TMDIChild::Editor1TopLineChanged()
{
    if (SyncScrolling)
        return;
    SyncScrolling = true;
    if (SyncScrollOn && FManager) {
        int column = 1;
        FManager->SyncScroll(*this, Active().GetCaretPosition(column));
    }
    SyncScrolling = false;
}

bool TMDIChild::Editor1DragOver(const QString &sourceName) const
{
    if (!FManager || FManager->ActiveChild() != this || !isToolList(sourceName))
        return false;
    return sourceName != PCListName || !Editor().ReadOnly();
}

void TMDIChild::Editor1DragDrop(const QString &sourceName, const QPoint &pos)
{
    if (Editor1DragOver(sourceName) && FManager->Services.ListDropped)
        FManager->Services.ListDropped(sourceName, *this, pos);
}

void TMDIChild::dragEnterEvent(QDragEnterEvent *event)
{
    const QString source = event->source() ? event->source()->objectName() : QString();
    if (Editor1DragOver(source) || !DroppedFileNames(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMDIChild::dragMoveEvent(QDragMoveEvent *event)
{
    const QString source = event->source() ? event->source()->objectName() : QString();
    if (Editor1DragOver(source) || !DroppedFileNames(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMDIChild::dropEvent(QDropEvent *event)
{
    const QString source = event->source() ? event->source()->objectName() : QString();
    if (Editor1DragOver(source)) {
        event->acceptProposedAction();
        Editor1DragDrop(source, ActiveEditor->viewport()->mapFromGlobal(mapToGlobal(event->position().toPoint())));
        return;
    }
    const QStringList files = DroppedFileNames(event->mimeData());
    if (files.isEmpty() || !FManager) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    FManager->FilesDropped(files);
}

bool TMDIChild::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu && FManager && FManager->Services.DocumentPopup) {
        // A right click in a pane shows the document pop-up, not the frame's.
        if (watched == Editor1 || watched == Editor1->viewport())
            EditorEnter(Editor1);
        else if (SplitEditor && (watched == SplitEditor || watched == SplitEditor->viewport()))
            EditorEnter(SplitEditor);
        else
            return QMdiSubWindow::eventFilter(watched, event);
        FManager->Services.DocumentPopup(static_cast<QContextMenuEvent *>(event)->globalPos());
        event->accept();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == Editor1 || watched == Editor1->viewport())
            EditorEnter(Editor1);
        else if (SplitEditor && (watched == SplitEditor || watched == SplitEditor->viewport()))
            EditorEnter(SplitEditor);
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void TMDIChild::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    TTextFileEditor &ed = Editor();
    if (ed.WrapToWindow() && ed.WordWrap() && ed.VisibleCols() > 2)
        ed.SetWrapColumn(ed.VisibleCols() - 2);
    LastClientHeight = SplitBar->height();
}

// ---- closing ----------------------------------------------------------------------------------

bool TMDIChild::CloseQuestions()
{
    if (Editor().AutoScrolling)
        stopAutoScroll();
    TTextFileEditor &ed = Editor();
    if (FUnasked)
        return true;
    if (LoadingInBackground() && ed.KeepLoading) {
        const TMsgDlgBtn answer = Prompts().messageBox(
            QStringLiteral("Error"),
            QStringLiteral("ZorvekEdit is loading ") + QDir::toNativeSeparators(ed.FileName()) +
                QStringLiteral(" in the background!\rDo you want to cancel loading and close this file?"),
            mtWarning, mbYesNo, mbNone, this);
        if (answer != mbYes)
            return false;
        // Yes: the loader stops, and its finish step closes the window. A load that ended while
        // the question was up has no finish step left to do that: the window closes now.
        ed.KeepLoading = false;
        return !LoadingInBackground();
    }
    if (LoadingInBackground())
        return false; // cancelled, and the loader has not finished yet
    if (ed.GetModified() && ed.KeepLoading) {
        const TMsgDlgBtn answer = Prompts().messageDlg(
            QStringLiteral("%1 has changed, do you wish to save?").arg(QDir::toNativeSeparators(ed.FileName())),
            mtInformation, mbYesNoCancel, mbNone, this);
        if (answer == mbCancel)
            return false;
        if (answer == mbYes) {
            if (!FManager)
                return false;
            if (NeedsName()) {
                // A cancelled or failed Save As keeps the window and its text.
                if (!FManager->SaveAsSpecial(*this))
                    return false;
            } else {
                FManager->PlaySystemSound(40);
                if (!FManager->WriteChild(*this, ed.FileName()))
                    return false;
                Editor1Change();
            }
        }
    }
    return true;
}

bool TMDIChild::FormCloseQuery()
{
    if (!FAgreed && !CloseQuestions())
        return false;
    if (FUnasked)
        return true;
    // From here on the window really closes.
    afterClose();
    return true;
}

void TMDIChild::CloseAgreed()
{
    FAgreed = true;
    if (!close())
        FAgreed = false;
}

void TMDIChild::afterClose()
{
    if (!FManager)
        return;
    const QString name = Editor().FileName();
    SkipFileHistory = IsInClipsFolder(name, ConfigDir) || IsTempViewName(name);
    FManager->ChildClosing(*this);
    SkipFileHistory = false;
}

void TMDIChild::CloseUnasked()
{
    FUnasked = true;
    close();
}

void TMDIChild::closeEvent(QCloseEvent *event)
{
    if (FClosed) {
        event->accept();
        return;
    }
    bool allowed = false;
    try {
        allowed = FormCloseQuery();
    } catch (const std::exception &e) {
        if (FManager)
            FManager->ReportError(QString::fromUtf8(e.what()));
        allowed = false;
    }
    if (!allowed) {
        event->ignore();
        return;
    }
    FClosed = true;
    if (FManager)
        FManager->PlaySystemSound(30);
    event->accept();
    QMdiSubWindow::closeEvent(event);
}

// ---- loader -----------------------------------------------------------------------------------

QString TMDIChild::LoaderCaption()
{
    return windowTitle();
}

void TMDIChild::LoaderFinished(TCustomTextFileEditor &editor, const TLoaderOutcome &outcome)
{
    Meter->hide();
    if (outcome.Cancelled) {
        // Asked from the close query: close now, without the save question.
        CloseUnasked();
        if (FManager && FManager->Listeners && outcome.RefreshWindowList)
            FManager->Listeners->DocumentsReloaded();
        return;
    }
    if (outcome.Failed) {
        // An empty window under the file's name could overwrite the file: it closes.
        if (FManager)
            FManager->ReportError(outcome.Error);
        CloseUnasked();
        return;
    }
    setWindowTitle(outcome.Caption);
    if (IsCopy)
        setWindowFilePath(QString());
    if (FManager) {
        if (outcome.ApplyHistory && !IsCopy && FManager->Services.GetAttributes)
            FManager->Services.GetAttributes(*this);
        if (FManager->Listeners) {
            if (outcome.RefreshWindowList)
                FManager->Listeners->DocumentsReloaded();
            else
                FManager->Listeners->DocumentChanged(*this);
        }
        FManager->UpdateButtons();
    }
    StartTrace::LoadEnded(editor);
}
