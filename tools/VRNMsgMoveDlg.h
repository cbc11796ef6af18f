// The dialog "Move Message(s)": what is being moved (To, From, Subject and the folder it is in)
// and the folder to move it to, from a sorted list of the active folders, each with its id. The
// mail folders' viewer fills and reads it. Made on first use, kept until the viewer goes.
// User-interface thread only.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TMsgMoveDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TMsgMoveDlg(QWidget *parent = nullptr);
    ~TMsgMoveDlg() override;

    QLineEdit *MsgTo = nullptr;
    QLineEdit *MsgFrom = nullptr;
    QLineEdit *MsgSubject = nullptr;
    QLineEdit *MsgFolder = nullptr;
    QComboBox *Folderlist = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // An entry in name order (without regard to case), carrying its folder id.
    void AddFolder(const QString &name, qint32 id);
    // The entry of a folder id, or -1.
    int IndexOfId(qint32 id) const;
    // The chosen folder's id, or -1 when none is chosen.
    qint32 ChosenId() const;
};

extern TMsgMoveDlg *MsgMoveDlg;
