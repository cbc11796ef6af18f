// The document window: one file (or one untitled text) in a sub-window of the main window's
// frame. It holds the editor pane Editor1, an optional second pane on the same text above it, and
// the progress meter of a background load; it keeps the panes in line with the settings, reports
// their status, scrolls itself, keeps the other windows on its line while sync-scroll is on, and
// asks whether to save when it closes. Only the document manager creates these windows.
#pragma once

#include "components/zorvekvar.h"
#include "engine/pacer.h"
#include "engine/textfileeditor.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

class QProgressBar;
class QSplitter;
class TDocumentManager;
class TEditorWidget;
class TMDIChild;

// Window > Sync-scroll, and the guard that keeps one sync pass from starting another.
extern bool SyncScrollOn;
extern bool SyncScrolling;

// Names of the tool windows' lists that may be dragged onto a document.
inline const QString PCListName = QStringLiteral("PCList");
inline const QString PFListName = QStringLiteral("PFList");
inline const QString MessageLBName = QStringLiteral("MessageLB");
inline const QString FTListName = QStringLiteral("FTList");

class TMDIChild : public QMdiSubWindow, private LoaderHost
{
    Q_OBJECT
public:
    explicit TMDIChild(TDocumentManager &manager, QWidget *parent = nullptr);
    ~TMDIChild() override;

    // --- components ---
    TEditorWidget *Editor1 = nullptr;
    TEditorWidget *SplitEditor = nullptr; // the upper pane while split
    QSplitter *SplitBar = nullptr;        // holds the panes; its handle is the bar between them
    QProgressBar *Meter = nullptr;
    TEditorWidget *ActiveEditor = nullptr; // the pane that last had the focus

    // The file editors of the panes.
    TTextFileEditor &Editor() const;
    TTextFileEditor &Active() const;
    TTextFileEditor *Split() const;

    // --- state ---
    bool SplitOn = false;
    int LastClientHeight = 0;
    int NonameNumber = 0;        // the untitled number this window holds; 0 when none
    bool IsCopy = false;         // an editable copy of a read-only file, not saved under a name yet
    bool SkipFileHistory = false;
    bool FileDeleted = false;    // set just before the window of a deleted file closes
    QTimer AutoScrollTimer;

    // The text has no file of its own yet: untitled, a copy, or a temporary view.
    bool NeedsName() const;
    bool IsUntitled() const;
    // A loader thread still fills the text.
    bool LoadingInBackground() const;

    // --- per-file state (childattrs.cpp) ---
    // The document's font as chosen; its face is kept even where this machine lacks it.
    TFont DocumentFont;
    // Records the file's history line as the window closes; applies the file's lines after a load.
    void SaveAttributes();
    void GetAttributes();
    // Takes a complete font text into font; returns font either way.
    static TFont &ReadFont(QByteArrayView text, TFont &font);

    // --- settings ---
    void ConfigureEditor(TCustomTextFileEditor &pane);
    void ResetFont();
    void ApplySettings();
    // The document's own editing settings (tab type, auto indent), kept on the lower pane, given
    // to the upper one too: a key does the same in either pane.
    void MatchSplitPane();

    // --- commands ---
    void ToggleSplit();
    void DoAutoScroll();
    void TimerUpdate();

    // --- events ---
    void EditorEnter(TEditorWidget *pane);
    void EditorShowStatus();
    void Editor1Change();
    void Editor1TopLineChanged();
    // Whether a list of a tool window, by its name, may be dropped here, and the drop itself.
    bool Editor1DragOver(const QString &sourceName) const;
    void Editor1DragDrop(const QString &sourceName, const QPoint &pos);

    // The save question and the steps of a window that really closes; false refuses the close.
    bool FormCloseQuery();
    // The questions alone (save, cancel a background load), nothing closed: false keeps the
    // window. Closing the frame asks every window first, so that a refusal closes none.
    bool CloseQuestions();
    // Closes a window whose questions were answered, without asking again.
    void CloseAgreed();
    // Closes without the save question (a load that failed or was cancelled).
    void CloseUnasked();

    TDocumentManager *Manager() const { return FManager; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // LoaderHost
    QString LoaderCaption() override;
    void LoaderFinished(TCustomTextFileEditor &editor, const TLoaderOutcome &outcome) override;

    TEditorWidget *makePane(QWidget *parent);
    void bindPane(TEditorWidget *pane, bool main);
    void stopAutoScroll();
    void afterClose();

    QPointer<TDocumentManager> FManager;
    bool FUnasked = false;
    bool FAgreed = false;
    TPacer FLoadStatusPacer; // the status shown during a background load, a few times a second
    bool FClosed = false;
};
