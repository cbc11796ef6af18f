// The "File Not Found!" dialog: lists files that failed to open and offers to search for the
// selected ones with the multi-file search (or to set its next search up while one runs).
// Created once by the main window; user-interface thread only.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class TPowerFinder;

class TFNFDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TFNFDlg(QWidget *parent = nullptr);
    ~TFNFDlg() override;

    QListWidget *FList = nullptr;
    QLabel *Question = nullptr;
    QGroupBox *PFOKGrp = nullptr;
    QRadioButton *PowFind = nullptr;
    QRadioButton *Skipit = nullptr;
    QGroupBox *NoPFGrp = nullptr;
    QRadioButton *PowFind2 = nullptr;
    QRadioButton *Skipit2 = nullptr;

    // The main window's use: fills the list, shows the group that fits (a search running or
    // not), and presets the search dialog for the chosen files (none when the user cancels).
    // True when the dialog is to be shown for them now.
    bool ShowFilesNotFound(const QStringList &names, bool searching, TPowerFinder &finder);
    // The search dialog set up to look for the selected files by name below their folders.
    void Preset(TPowerFinder &finder) const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TFNFDlg *FNFDlg;
