#pragma once
// The converter's one window: a status line that follows the conversion, which runs as soon as
// the window is shown; the window closes (and the program ends) when it is done.

#include "converter/dbconvert.h"

#include <QWidget>

class QLineEdit;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    static const QString Caption; // "Zorvek Edit³² DB Converter"

    explicit TForm1(QWidget *parent = nullptr);

    QLineEdit *StatusLine = nullptr;
    // The table library could be used when the window was created.
    bool BDEPresent = false;
    // Where the search starts: the editor's data folder, which holds the configuration folders
    // with their tables (ZORVEK_HOME, else $XDG_DATA_HOME/zorvek32).
    QString StartFolder;

    void FormCreate();
    void FormShow();
    void Button1Click();

    // The last run's outcome (for the status and for tests).
    TDbConverter::TReport LastReport;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool started_ = false;
};
