// The configuration dialog's editor of one file mask: a description and its mask.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFileMaskDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TFileMaskDlg(QWidget *parent = nullptr);
    ~TFileMaskDlg() override;

    QLineEdit *DlgDesc = nullptr;
    QLineEdit *DlgMask = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TFileMaskDlg *FileMaskDlg;
