// The print range dialog "Print": which pages, how many copies, collated or not, reversed or not.
// Quick print, the preview's print and the mail folders' print set it up and read its controls.
// Made on first use, kept (hidden) until exit; ZorvekPrintDlg points at it.
#pragma once

#include "mainwin/print/jobplan.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TZorvekPrintDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TZorvekPrintDlg(QWidget *parent = nullptr);
    ~TZorvekPrintDlg() override;

    QLabel *CurrPrinter = nullptr;
    QRadioButton *All = nullptr;
    QRadioButton *Pages = nullptr;
    QRadioButton *selection = nullptr;
    QSpinBox *frompage = nullptr;
    QSpinBox *topage = nullptr;
    QSpinBox *copies = nullptr;
    QCheckBox *collate = nullptr;
    QCheckBox *reverse = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void FormShow();
    void AllClick();
    void PagesClick();
    void selectionClick();
    void OKBtnClick();

    // The pages to print as chosen: All and selection give 1..pageCount of their own pages.
    TPrintRequest Request(int pageCount) const;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TZorvekPrintDlg *ZorvekPrintDlg;
// ZorvekPrintDlg, made when missing (owned by owner, which lives until exit).
TZorvekPrintDlg &PrintDialog(QWidget *owner);
