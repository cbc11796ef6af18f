// The notice that a file was changed by another editor since its history line was written, so
// its markers and caret are not restored. Ticking SkipMsg silences it for the rest of the run.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TModDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TModDlg(QWidget *parent = nullptr);
    ~TModDlg() override;

    QLabel *Label1 = nullptr; // the file name
    QCheckBox *SkipMsg = nullptr;
    QPushButton *OKBtn = nullptr;
};

extern TModDlg *ModDlg;

// Shows the notice for fileName unless it was silenced in this run; the choice outlives the form
// only as long as the form is kept (it is hidden, never freed, between uses).
void ShowModifiedNotice(QWidget &owner, const QString &fileName);
