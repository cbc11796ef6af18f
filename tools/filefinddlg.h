// The multi-file search dialog ("Didoz Azizid"): collects the search text, masks, folders and
// options, keeps their histories, checks the request and starts the search thread. Each showing
// opens on its first page with the keyboard focus in the search box. Its "&Insert special
// character" button opens the special-character picker, whose text comes back into the search
// box (the picker's PowerFinder target, registered while the dialog exists). Created once by the
// main window and kept until exit in PowerFinder; user-interface thread only.
#pragma once

#include <QDialog>

#include <atomic>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeView;
struct TSearchRequest;
class TUpDownEdit;

class TPowerFinder : public QDialog
{
    Q_OBJECT
public:
    explicit TPowerFinder(QWidget *parent = nullptr);
    ~TPowerFinder() override;

    // Pages and buttons.
    QTabWidget *Notebook1 = nullptr;
    QPushButton *Beginsearch = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *HelpBtn = nullptr;
    // Page 0 "Find What".
    QComboBox *FindBox = nullptr;
    QCheckBox *MatchCase = nullptr;
    QPushButton *SpecCharBtn = nullptr;
    QCheckBox *BoolAND = nullptr;
    QCheckBox *BoolOR = nullptr;
    QComboBox *Filemask = nullptr;
    // Page 1 "Look Where".
    QComboBox *Directory = nullptr;
    QTreeView *DirectoryListBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QCheckBox *SubDirCheck = nullptr;
    // Page 2 "How to Search".
    QCheckBox *SearchBG = nullptr;
    QCheckBox *Bark = nullptr;
    QCheckBox *SkipBin = nullptr;
    QRadioButton *Suppress = nullptr;
    QRadioButton *Warn = nullptr;
    QRadioButton *dontwarn = nullptr;
    // Page 3 "Results Handling".
    QRadioButton *ShowResults = nullptr;
    QRadioButton *Openfiles = nullptr;
    // One box with its arrows: OpenFirst is the box UpDown4 shows the number in.
    QLineEdit *OpenFirst = nullptr;
    TUpDownEdit *UpDown4 = nullptr;
    QLabel *FilesWithHits = nullptr;

    // The stop request of the running search: set by whoever wants it to end (RequestStop also
    // wakes a paused search); cleared when a search begins. The search thread reads it.
    std::atomic<bool> StopSearch{false};
    bool FirstShow = true;
    bool CancelledByClose = false;
    bool PresetByCaller = false;

    // The help contexts its Help button and F1 ask the dialogs' help for.
    static constexpr int HelpContext = 1014;     // the Help button
    static constexpr int PageHelpContext = 1302; // F1 on page 0; the pages follow in order

    void FormShow();
    // The folder tree of the Look Where page is read from the disk (once, when it first shows).
    void ReadFolderTree();
    bool FolderTreeRead = false;
    // The first search's one-time work done ahead while the dialog is open: the bark's sound
    // when Bark is checked, the results window's first paint. Run once the dialog has shown;
    // PreparedForSearch says it has run since the dialog last showed.
    void PrepareForSearch();
    bool PreparedForSearch = false;
    void BeginsearchClick();
    void UpdateLists();
    void Button1Click();
    void Button2Click();
    void BoolANDClick();
    void BoolORClick();
    void SearchBGClick();
    void Notebook1Click() { SearchBGClick(); }
    void SpecCharBtnClick();
    void HelpBtnClick();
    void FormKeyDown(QKeyEvent *event);

    bool CheckDirectory(const QString &folder);
    bool CheckMask(const QString &masks);
    bool CheckExpression(const QString &term);

    // Sets StopSearch and lets a paused search see it.
    void RequestStop();
    // The controls into the settings PF* and the three lists (saved at exit).
    void ToSettings();
    // The request the controls describe.
    TSearchRequest Request() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fail(int page, QWidget *focus, const QString &text);
    QFileSystemModel *Folders = nullptr;
};

extern TPowerFinder *PowerFinder;
