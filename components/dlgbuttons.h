// Controls the small shared dialogs all make alike, so their buttons behave the same everywhere.
#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QRadioButton;
class QWidget;

// A control's object name and caption.
struct TControlName {
    const char *Name;
    const char *Caption;
};

// The default button: Enter presses it, and it accepts the dialog.
QPushButton *NewOKButton(QDialog &dialog, TControlName name = {"OKBtn", "OK"});

struct TOKCancelButtons {
    QPushButton *OK;
    QPushButton *Cancel;
    QDialogButtonBox *Box; // holds both, in the platform's order
};

// The default OK button (accepts) and a Cancel button (rejects), made in that order.
TOKCancelButtons NewOKCancelButtons(QDialog &dialog, TControlName ok = {"OKBtn", "OK"},
                                    TControlName cancel = {"CancelBtn", "Cancel"});

QRadioButton *NewRadioButton(QWidget *parent, TControlName name);
