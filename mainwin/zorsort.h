#pragma once
// The sort-lines dialog: made by the main window for one use, shown modally and released. Its
// two order buttons sort the selected lines of the pane it was given and close it; Cancel only
// closes it. User-interface thread only.

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;
class TCustomEditor;

class TSortLines : public QDialog
{
    Q_OBJECT
public:
    // pane is the active pane of the active document; it must outlive the dialog.
    explicit TSortLines(TCustomEditor &pane, QWidget *parent = nullptr);

    QPushButton *Ascending = nullptr;
    QPushButton *Descending = nullptr;
    QCheckBox *CaseSensitive = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // Toolbar builder mode at the moment of sorting: nothing is sorted then.
    std::function<bool()> ToolbarBuilderMode;

    void AscendingClick();
    void DescendingClick();
    void BitBtn1Click();
    void CaseSensitiveClick();
    void Sort();

private:
    TCustomEditor &FPane;
    bool FAscending = true;
    bool FCaseSensitive = false;
};
