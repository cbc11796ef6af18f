// Asks whether one file goes to the trash or is deleted from disk.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class TDelFileDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TDelFileDlg(QWidget *parent = nullptr);
    ~TDelFileDlg() override;

    QLabel *DName = nullptr; // the file name
    QRadioButton *RecBtn = nullptr;
    QRadioButton *DelBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

extern TDelFileDlg *DelFileDlg;
