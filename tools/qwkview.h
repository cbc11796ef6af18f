// The mail folders' viewer "ViewVRN": the folders of the mail reader (tools/vrnfolders.h) in a
// sorted list, the active messages of the selected folder in a sortable list, a preview of the
// selected message, and the commands on them: view as documents, print, copy, move, delete, edit
// (tools/vrnmsgedit.h), add, rename and delete folders, and the pack when the window closes.
//
// Texts are code page 437: shown through tools/cp437.h and written back byte for byte. Each
// command that reads or writes the folder files runs in a guard that shows a failure in a message
// box and leaves the lists as they were read last. The folder files stay open from a load until
// the window closes; closing only hides it, and the next showing reads the files again.
//
// A frameless tool-window frame with close, roll-up and on-top buttons; the main window's side is
// reached through TViewVRNHost. User-interface thread only.
#pragma once

#include "components/toolwindowframe.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TCoolListView;
class TStatusPanels;
class TVrnFolders;
struct TListRow;
struct TVrnHeader;
struct TVrnMessageRow;

// The main window's side.
class TViewVRNHost
{
public:
    virtual ~TViewVRNHost() = default;
    // The mail reader's folder directory and the pack's two values, as read at start.
    virtual QString FolderDir() const = 0;
    virtual QByteArray AutoSaveFolder() const = 0;
    virtual QString DaysToKeep() const = 0;
    virtual bool LoadAFile(const QString &fileName) = 0;
    virtual void PlaySystemSound(int event) = 0;
    // Prints the lines (the print canvas's 8-bit text) with the print range dialog; the job's
    // title as given.
    virtual void PrintLines(const QList<QByteArray> &lines, const QString &jobTitle) = 0;
};

// The file a message is viewed in: the six header lines, each ending in CR LF, then the text.
QByteArray MessageViewText(const TVrnHeader &header, const QByteArray &text);
// The six header lines of a message, without line ends.
QList<QByteArray> MessageHeaderLines(const TVrnHeader &header);
// A code page 437 line as the printer's 8-bit text: characters it has keep their form, box lines
// become "-", "|" and "+", shades and blocks "#", anything else "?".
QByteArray Cp437LineForPrint(const QByteArray &line);
// The message list's row of a store row; its last column ("Number") is the header block. A host
// field of blanks or NULs shows "Unknown BBS".
TListRow VrnListRow(const TVrnMessageRow &row);

class TViewVRN : public TToolWindowFrame
{
    Q_OBJECT
public:
    static constexpr int HelpContextNumber = 1352;
    static constexpr int NumberColumn = 5;

    TViewVRN(TViewVRNHost &host, QWidget *mainWindow);
    ~TViewVRN() override;

    // --- parts ---
    QListWidget *FolderLB = nullptr; // entries carry their record number (Qt::UserRole)
    QPushButton *AddBtn = nullptr, *EditBtn = nullptr, *DelFldBtn = nullptr;
    TStatusPanels *VRNStatus = nullptr;
    TCoolListView *MessageLB = nullptr;
    QPushButton *ViewBtn = nullptr, *PrintBtn = nullptr, *MoveBtn = nullptr, *Editmsgbtn = nullptr,
                *DelMsgBtn = nullptr, *CopyClip = nullptr, *Button1 = nullptr, *Readbtn = nullptr;
    QCheckBox *PackIt = nullptr;
    QPlainTextEdit *MessageText = nullptr;

    // The next showing reads the folder files again.
    bool NeedsReload = true;
    // The store while the files are open (null otherwise).
    TVrnFolders *Store() const { return FStore.get(); }

    // --- form ---
    void FormShow();
    void FormActivate();
    // Closes the folder files, marks the next showing for a reload and packs when PackIt is on.
    void FormCloseQuery();
    // Runs the pack; true when the files were packed.
    bool PackFolders();

    // --- lists ---
    void FolderLBClick();
    void MessageLBClick();
    void Preview();
    void UpdateStatus();
    void UpdateMessageEditor();
    void MessageLBAfterSort();
    // The header blocks of the selected rows, in list order.
    QList<qint32> SelectedNumbers() const;
    QList<int> SelectedRows() const;
    // The "Folders.Dat" record of the selected folder, or -1.
    int SelectedFolderRecord() const;

    // --- commands ---
    void MessageLBDblClick();
    void PrintBtnClick();
    void CopyClipClick();
    void MoveBtnClick();
    void DelMsgBtnClick();
    void AddBtnClick();
    void EditBtnClick();
    void DelFldBtnClick();
    void EditmsgbtnClick();
    void PackItClick();
    void Button1Click();
    void ReadbtnClick();
    // The message editor's save: the selected row's message takes text; true when saved.
    bool SaveMessageText(const QString &text);

    // Runs a step; a failure of the folder files is shown, never thrown on.
    void Guarded(const std::function<void()> &step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void listFolders();
    void listMessages();
    void selectRow(int row);
    void insertFolder(const QString &name, int record, bool select);
    qint32 folderIdOf(int record);

    TViewVRNHost &FHost;
    std::unique_ptr<TVrnFolders> FStore;
    bool FSuppressActivate = false;
    bool FPlaced = false; // shown once: centred then, kept where the user leaves it after
    QSet<int> FKeysDown;  // keys pressed while the message list had the focus
};

extern TViewVRN *ViewVRN;
