#pragma once
// The login dialog: asks for a configuration name and its password. The start-up uses it to
// choose and check the run's configuration; cloning and deleting a configuration use it too.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog's result: set true by the caller before each showing, cleared by Cancel.
extern bool LoginAccepted;

class TZorvekLogin : public QDialog {
    Q_OBJECT
public:
    explicit TZorvekLogin(QWidget *parent = nullptr);

    QLabel *Label2 = nullptr;
    QLineEdit *Config = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Pass = nullptr;
    QLabel *Msg = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // Closes accepted only when both fields hold text; otherwise stays open, saying nothing.
    void OKBtnClick();
    void CancelBtnClick();

    // Esc and the title bar's close box count as Cancel: a dialog closed that way must not let
    // the caller go on with whatever the fields hold.
    void reject() override;
};

// The callers' protocol in one call: set LoginAccepted, show the dialog with config, pass and
// message, read the fields back into config and pass, and return LoginAccepted. Goes through the
// prompts service, so tests answer it with a script.
bool ExecuteLogin(QString &config, QString &pass, const QString &message, QWidget *parent = nullptr);
