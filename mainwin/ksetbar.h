// The toolbar builder "Customize Zorvek's Toolbars": a palette of every toolbar command by
// category (buttons dragged from it onto user toolbars, and back onto it to remove them), the
// list of toolbars with their visibility, and the commands that create, rename and delete user
// toolbars and switch every toolbar between small and large buttons. TSetupDlg shows small
// buttons, TSetupDlg2 large ones; the one matching the toolbars' size is shown.
//
// The dialogs act on the toolbars only through TToolbarHost (the main window implements it), so
// they know nothing of how toolbars are made. Also here: the name dialog TTBNameDlg and the notice
// TTBMessage. User-interface thread only.
#pragma once

#include "components/toolbargeometry.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TToolbarBinder;

// A row of the toolbar list: a toolbar's name and whether it shows.
struct TToolbarEntry
{
    QString Name;
    bool Visible = true;
    bool operator==(const TToolbarEntry &) const = default;
};

// What a builder asks of the window whose toolbars it edits.
class TToolbarHost
{
public:
    virtual ~TToolbarHost() = default;
    // ToolbarList: every toolbar, "Default" among them, sorted without regard to case.
    virtual QList<TToolbarEntry> ToolbarEntries() const = 0;
    // Makes a user toolbar of a checked name, with one placeholder button, docked.
    virtual void CreateToolbar(const QString &name) = 0;
    // Marks the toolbar deleted, removes its position key and frees it.
    virtual void DeleteToolbar(const QString &name) = 0;
    // Moves the position key, renames the toolbar, saves the layout and rebuilds the toolbars.
    // The new name is checked already.
    virtual void RenameToolbar(const QString &oldName, const QString &newName, bool makeVisible) = 0;
    virtual void ShowToolbar(const QString &name, bool visible) = 0;
    // Sets the button size ("S" or "M"), resizes every toolbar and shows the other builder.
    virtual void SwitchToolbarMode(const QString &mode) = 0;
    // A builder was shown (ToolbarBuilderMode set, every user-toolbar button enabled) or closed
    // (ToolbarBuilderMode cleared, toolbar buttons refreshed).
    virtual void BuilderShown() = 0;
    virtual void BuilderClosed() = 0;
    // The fixed "Default" toolbar's spacing: the builder opens below its row.
    virtual TToolbarMetrics DefaultToolbarMetrics() const = 0;
};

// "Tool Bar Name Dialog": asks a toolbar's name.
class TTBNameDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TTBNameDlg(QWidget *parent = nullptr);
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "&OK"
    QPushButton *CancelBtn = nullptr;
    // OK was pressed with a name.
    bool Accepted = false;
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
};

// "Toolbar Builder Information": the notice that the fixed toolbar cannot be edited.
class TTBMessage : public QDialog
{
    Q_OBJECT
public:
    explicit TTBMessage(QWidget *parent = nullptr);
    QCheckBox *TBInfoBox = nullptr;
    QPushButton *OKBtn = nullptr;
    // Sets the setting TBMsg from the check box.
    void TBInfoBoxClick();
};

class TSetupDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1173;

    // size 'S' (small buttons, TSetupDlg) or 'M' (large, TSetupDlg2).
    TSetupDlg(QChar size, TToolbarHost &host, TToolbarBinder &binder, QWidget *parent = nullptr);
    ~TSetupDlg() override;

    QChar Size() const { return FSize; }

    QListWidget *CategoryListBox = nullptr;
    QList<QGroupBox *> GroupBoxes; // one per category, in the category list's order
    QList<QToolButton *> PaletteButtons;
    QLabel *Hintpanel = nullptr;
    QPushButton *TBToggle = nullptr;
    QListWidget *ToolbarTitleListBox = nullptr;
    QPushButton *TBRenameBtn = nullptr;
    QPushButton *TBDeleteBtn = nullptr;
    QPushButton *CreateNewToolbar2 = nullptr;
    QPushButton *CloseBtn = nullptr;

    void CategoryListBoxClick();
    void FillTBListBox();
    void UpdateTBStats();
    void ToolbarTitleListBoxDblClick();
    void CreateNewToolbar2Click();
    void TBRenameBtnClick();
    void TBDeleteBtnClick();
    void ToggleSizeClick(); // LargeRadioBtnClick / SmallRadioBtnClick
    void CloseBtnClick();
    void FormActivate();
    // FormShow's placement: over the owner (the main window), below its first toolbar row.
    void PlaceOverOwner();
    // The palette's group boxes take back a dragged toolbar control: hidden, off its toolbar.
    bool ButtonsDragOver(QGroupBox *box, QWidget *control) const;
    void ButtonsDragDrop(QGroupBox *box, QWidget *control);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Every way the builder goes (Close, Escape, the close box, the window manager's close, the
    // main window closing) hides it: that ends the builder mode.
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildPalette();
    QString selectedName() const;
    // The name dialog's accepted name, or empty.
    QString askName();

    QChar FSize;
    TToolbarHost &FHost;
    TToolbarBinder &FBinder;
    int FLastDblClickRow = -1;
    bool FNotifiedClosed = true;
    // The notice is shown at the first activation after the builder opened, not again until it
    // opens anew (closing the notice activates the builder once more).
    bool FNoticeDue = false;
};

class TSetupDlg2 : public TSetupDlg
{
    Q_OBJECT
public:
    TSetupDlg2(TToolbarHost &host, TToolbarBinder &binder, QWidget *parent = nullptr)
        : TSetupDlg(QLatin1Char('M'), host, binder, parent)
    {
    }
};
