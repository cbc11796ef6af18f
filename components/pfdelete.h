// Asks how several selected files are to be deleted: one by one, all to the trash, or all from
// disk. The opener shows one of the two groups and fills its count text.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TPFDelDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TPFDelDlg(QWidget *parent = nullptr);
    ~TPFDelDlg() override;

    QGroupBox *Group95 = nullptr;
    QLabel *Label1 = nullptr;
    QRadioButton *Askall = nullptr;
    QRadioButton *Recycleall = nullptr;
    QRadioButton *DeleteAll = nullptr;
    QGroupBox *Group351 = nullptr;
    QLabel *Label3 = nullptr;
    QRadioButton *Confirm = nullptr;
    QRadioButton *DelAll = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // Every showing starts from asking about each file, whatever was chosen last time.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TPFDelDlg *PFDelDlg;
