// Asks what a selection means to Find and Replace: the text to search for, or the range to
// search in.
#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

class TAskSelected : public QDialog
{
    Q_OBJECT
public:
    explicit TAskSelected(QWidget *parent = nullptr);
    ~TAskSelected() override;

    QRadioButton *UseMarked = nullptr;
    QRadioButton *Restrict = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

extern TAskSelected *AskSelected;
