// The marker dialog: lists the ten markers of the active pane and sets, clears or goes to the
// chosen one, by the mode its opener gives. Made for one use by the main window's marker commands
// and released after it. User-interface thread only.
#pragma once

#include "mainwin/OkCancl2.h"
#include "mainwin/markerrules.h"

class QListWidget;
class TCustomEditor;

class TMarkerDlg : public TOKRightDlg
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1171;

    // pane: the pane the markers belong to; caretLine: the caret's line recorded for clear mode.
    TMarkerDlg(TCustomEditor &pane, TMarkerMode mode, int caretLine, QWidget *parent = nullptr);

    QListWidget *MarkerList = nullptr;
    QPushButton *HelpBtn = nullptr;

    void OKBtnClick();
    void HelpBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    TCustomEditor &FPane;
    TMarkerMode FMode;
    int FCaretLine;
};
