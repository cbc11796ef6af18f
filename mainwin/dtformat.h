// The "Date and Time" dialog: lists the current date and time in thirteen pictures and inserts
// the chosen one at the caret of the active pane. One of the dialogs made at start that live
// until exit; it remembers the chosen picture between uses. User-interface thread only.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <functional>

class QListWidget;
class QPushButton;
class TCustomEditor;

// The thirteen texts of one moment, in the list's order.
QStringList DateTimeTexts(const QDateTime &when);

class Tdtform : public QDialog
{
    Q_OBJECT
public:
    explicit Tdtform(QWidget *parent = nullptr);
    ~Tdtform() override;

    QListWidget *DateList = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // The moment the list shows (tests fix it).
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };
    // The pane that takes the text; null while the toolbar builder is open or no document is.
    std::function<TCustomEditor *()> ActivePane;

    void OKBtnClick();
    void DateListDblClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
};

extern Tdtform *dtform;
