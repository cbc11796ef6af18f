// The message editor "Edit Message": the text of the message selected in the mail folders' viewer
// in an editor of its own, saved back as a new message text (the viewer's store keeps the old one
// until a pack). Its buttons step through the viewer's messages and folders, saving a changed
// text first. Shown modally by the viewer, which fills it; kept until the viewer goes.
// User-interface thread only.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TViewVRN;

class TVRNEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TVRNEdit(TViewVRN &viewer);
    ~TVRNEdit() override;

    QLineEdit *WhoTo = nullptr;
    QLineEdit *WhoFrom = nullptr;
    QLineEdit *Subject = nullptr;
    QLineEdit *MsgDate = nullptr;
    QLineEdit *Folder = nullptr;
    QPlainTextEdit *MsgEditor = nullptr;
    QPushButton *prevfolder = nullptr;
    QPushButton *Nextfolder = nullptr;
    QPushButton *PrevMsg = nullptr;
    QPushButton *NextMsg = nullptr;
    QPushButton *SaveMsg = nullptr;
    QPushButton *CopyMsg = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *Cancel = nullptr;

    // The editor's text differs from the stored message.
    bool Changed = false;
    // The viewer is filling the editor: that is no change.
    bool Loading = false;

    // Fills the editor without counting it as a change.
    void Fill(const QString &text);
    // The editor's text exactly as typed (no character folded into another).
    QString Text() const;

    void UpdateButtons();
    void MsgEditorChange();
    void PrevMsgClick();
    void NextMsgClick();
    void prevfolderClick();
    void NextfolderClick();
    void SaveMsgClick();
    // OK, Cancel and the close box: a changed text is offered for saving first. False, and the
    // editor stays open with its text, when that save failed.
    bool FormClose();

    void done(int result) override;

private:
    void stepMessage(int by);
    void stepFolder(int by);

    TViewVRN &FViewer;
};

extern TVRNEdit *VRNEdit;
