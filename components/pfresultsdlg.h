// A small "please wait" box the results window shows, without waiting, while it reads or writes
// a results file, and closes itself when done.
#pragma once

#include <QDialog>

class QLabel;

class TPFMsg : public QDialog
{
    Q_OBJECT
public:
    explicit TPFMsg(QWidget *parent = nullptr);
    ~TPFMsg() override;

    QLabel *Label1 = nullptr; // the opener's text
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
};

extern TPFMsg *PFMsg;
