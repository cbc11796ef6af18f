// The private clipboard: named clips kept as plain files, one per clip, in the configuration's
// "clips" folder, and the tool window that lists them. From it the user copies, cuts or appends
// the active document's text into clips, pastes a clip into the active document or a new window,
// opens a clip for editing, renames and deletes clips, and drags a clip onto the document.
//
// Every transfer goes through the main window's scratch editor and the system clipboard, so each
// leaves the transferred text on the clipboard. Clip names are what the user types, but only
// plain file names inside the folder that the list shows and that open as typed are taken; a clip
// is always read and written by exactly its own file name, and one that cannot be (an older file
// whose name ends with ".") is refused with a message rather than read as another file. Rows show
// names lower-cased and keep the name as the file system has it. The window reaches the main window only through its host and hears of
// documents as a tool-window listener. User-interface thread only.
#pragma once

#include "components/coollistmodel.h"
#include "components/toolevents.h"
#include "components/toolwindow.h"
#include "components/windowmgr.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QToolButton;
class TCustomEditor;
class TMDIChild;
class TTextFileEditor;

// The main window's side. Editors handed out belong to open documents (or the scratch editor)
// and are used only during the call that asked for them.
class TPrivateClipHost
{
public:
    virtual ~TPrivateClipHost() = default;
    // The active document's pane with the focus, and its first pane; null without a document.
    virtual TTextFileEditor *ActivePane() = 0;
    virtual TTextFileEditor *ActiveDocument() = 0;
    virtual TTextFileEditor &WorkEditor() = 0;
    // The file names of the open documents, but for except (a window being destroyed).
    virtual QStringList OpenFileNames(const TMDIChild *except = nullptr) const = 0;
    // What a document window shows (during a listener call).
    virtual TDocumentFacts Facts(TMDIChild &child) const = 0;
    virtual bool LoadAFile(const QString &fileName) = 0;
    // The main window's New; the new document is then the active one. False when none was made.
    virtual bool NewDocument() = 0;
    virtual void FocusMainWindow() = 0;
    virtual void PlaySystemSound(int event) = 0;
    // True, after telling the user so, while the active document's text still loads in the
    // background: its whole text is not there yet.
    virtual bool RefusedWhileLoading() = 0;
};

// Why a typed name cannot be a clip's name, as the message that says so; empty when it can. A
// name must stay inside the folder (not empty, not "." or "..", no path separator, NUL or other
// control character), must be listed (no leading ".": such files are hidden) and must open as
// typed (no trailing ".": the editor opens a name without it).
QString ClipNameProblem(const QString &name);
inline bool ClipNameAllowed(const QString &name) { return ClipNameProblem(name).isEmpty(); }
// A listed clip can be read by its own file name: its name does not end with ".". (Files made
// before names were checked may.)
bool ClipReadableByName(const QString &name);
// A name some listed clip already has, compared without case.
bool ClipNameTaken(const QStringList &names, const QString &name);
// The row of a clip file: lower-cased name, kind icon from its first bytes, size, creation and
// last-write times; a clip that cannot be read shows "(unknown)" times. Sub-item 3 (not shown)
// keeps the name as the file system has it.
TListRow ClipRow(const QFileInfo &file);
// Places the caret so that pasted text starts on a line of its own: at the end of the last line,
// on a new line when that line holds text.
void MoveToAppendPoint(TCustomEditor &editor);

class TPrivateClip : public TToolWindow, public TToolWindowListener
{
    Q_OBJECT
public:
    static constexpr int HelpContextNumber = 1143;
    static constexpr int ShowSound = 310, PasteSound = 320, CopySound = 330, DeleteSound = 60;

    TPrivateClip(TPrivateClipHost &host, const TToolWindowState &state, QWidget *mainWindow);
    ~TPrivateClip() override;

    TCoolListView *PCList = nullptr;
    QToolButton *EditBtn = nullptr, *NewClipBtn = nullptr, *RenameBtn = nullptr, *DeleteBtn = nullptr,
                *CopyBtn = nullptr, *CutBtn = nullptr, *AppendBtn = nullptr, *PasteBtn = nullptr,
                *PasteNewbtn = nullptr, *ExitBtn = nullptr, *OptBtn = nullptr;
    QMenu *PCPopup = nullptr;
    QAction *droplast = nullptr, *dropunder = nullptr;

    // The clips folder: ConfigDir + "/clips".
    static QString ClipsFolder();
    // The full path of the selected clip; empty without a selected row.
    QString SelectedClipPath() const;

    void LoadList();
    void PCTBResize() { TBResize(); }

    // --- commands ---
    void CopyBtnClick();
    void CutBtnClick();
    void AppendBtnClick();
    void PasteBtnClick();
    void PasteNewbtnClick();
    void NewClipBtnClick();
    void EditBtnClick();
    void RenameBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();
    void droplastClick();
    void dropunderClick();
    // A clip dropped on a pane at pos (the pane's pixels): by the drop option, paste (the main
    // window's paste command) at the caret and scroll back, or at the text under the pointer;
    // neither option set pastes nothing.
    void ClipDropped(TCustomEditor &pane, const QPoint &pos, const std::function<void()> &paste);

    // --- list ---
    void PCListDblClick();

    // --- form ---
    void FormShow() override;
    void FormActivate() override;
    void FormResize() override;
    // The drag-options notice, once per configuration.
    void ShowDragOptions();

    // --- listener ---
    void DocumentChanged(TMDIChild &child) override;
    void DocumentSaved(TMDIChild &child, const QString &fileName) override;
    void DocumentRenamed(TMDIChild &child, const QString &oldName) override;
    void DocumentClosed(TMDIChild &child) override;
    void DocumentDeleted(const QString &fileName) override;
    void ButtonsUpdated() override { UpdateTB(); }

private:
    // Asks for a clip name until it is allowed and free; nullopt when cancelled. On a duplicate
    // the box comes back with retry (or the typed name when retry is unset).
    std::optional<QString> askName(const QString &caption, const QString &prompt, const QString &initial,
                                   const std::optional<QString> &retry);
    QStringList clipNames() const;
    bool selectedClipOpen() const;
    bool selectedClipBinary() const;
    void selectByName(const QString &name);
    // The text on the clipboard into a new clip (copy and cut).
    void saveNewClip();
    // Loads the selected clip into the scratch editor and puts it on the clipboard.
    bool clipToClipboard();
    // The selected clip's path when it can be read by its own name; otherwise says so and
    // returns an empty text (also without a selected row).
    QString readableClipPath();
    bool guarded(const std::function<void()> &step);
    void setDropOption(bool last);

    TPrivateClipHost &FHost;
    const TMDIChild *FClosing = nullptr;
    bool FDragOptionsPending = false;
};

// The private clipboard while it exists.
extern TPrivateClip *PrivateClip;
