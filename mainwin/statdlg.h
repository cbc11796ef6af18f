// The "File Statistics" dialog: the active document's name, size in characters, words, display
// lines and modified flag. Made for one use by the statistics command and released after it.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QTextEdit;
class QPushButton;

// What the dialog shows.
struct TFileStats
{
    QString FileName; // full name
    int Chars = 0;    // each paragraph counts its length plus 2
    int Words = 0;
    int Lines = 0;    // display lines
    bool Modified = false;
};

// The lines of the Stats memo.
QStringList StatLines(const TFileStats &stats);

class TStatDialog : public QDialog
{
    Q_OBJECT
public:
    TStatDialog(const TFileStats &stats, QWidget *parent = nullptr);

    QLabel *FName = nullptr;
    QTextEdit *Stats = nullptr;
    QPushButton *OKBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    TFileStats FStats;
};
