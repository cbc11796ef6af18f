// The main window's toolbars: the fixed "Default" toolbar with its eight buttons, the user
// toolbars (ZorTB) built from the layout file "ZorBar.dat" and written back at exit, their button
// size, the toolbar pop-up menu PMFilebar, drops of buttons while a toolbar builder is open, and
// the two builders themselves (TToolbarHost). InstallToolbarCommands makes one TMainToolbars
// owned by the main window and plugs it into the main window's hooks and handlers.
// User-interface thread only.
#pragma once

#include "mainwin/ksetbar.h"
#include "mainwin/tbmodes.h"
#include "mainwin/zorbar.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QAbstractButton;
class QAction;
class QMenu;
class QToolButton;
class TDToolBar;
class TMainForm;
class TResourceLib;
class TToolbarBinder;
class ZorTB;
struct TMenuDocState;

class TMainToolbars : public QObject, public TToolbarHost
{
    Q_OBJECT
public:
    explicit TMainToolbars(TMainForm &form);
    ~TMainToolbars() override;

    // The configuration's values, read by GetTBMode and written by SaveTBMode.
    TTBModes Modes;
    TToolbarBinder *Binder = nullptr;
    TDToolBar *Default = nullptr;
    QMenu *PMFilebar = nullptr;
    QAction *Top1 = nullptr, *Bottom1 = nullptr, *Left1 = nullptr, *Right1 = nullptr, *Float1 = nullptr,
            *Hide1 = nullptr, *Showcaption1 = nullptr, *Hidecaption1 = nullptr, *N22 = nullptr, *Customize1 = nullptr;
    QPointer<TSetupDlg> SetupDlg;
    QPointer<TSetupDlg> SetupDlg2;

    QString LayoutFileName() const; // ConfigDir + "/ZorBar.dat"
    // The user toolbars in creation order (deleted ones left out).
    QList<ZorTB *> UserToolbars() const;
    ZorTB *UserToolbar(const QString &name) const;

    void GetTBMode();
    void SaveTBMode();
    // The fixed toolbar's caption and visibility from Modes, its size, then the user toolbars.
    void ApplyModesAndLoad();
    void LoadTB();
    // Writes the user toolbars to the layout file; false, after telling the user why in a message
    // box owned by owner (the main window when null), when the file could not be written.
    bool SaveTB(QWidget *owner = nullptr);
    void FBResize();
    void TBResize();
    // UpdateButtons' share: the fixed toolbar's rules, then (unless a builder is open) the user
    // toolbars' rules.
    void UpdateButtons(const TMenuDocState &state);
    void UpdateToolbarButtons(const TMenuDocState &state);
    void EnableAllToolbarButtons();
    void Customize1Click();
    // The builder on screen, or null.
    TSetupDlg *OpenBuilder() const;
    // The builder goes when the main window closes.
    void CloseBuilder();
    // The minimize handler's step: every toolbar's visibility kept in memory and, unless the
    // program was started minimized, in the "Toolbars\VisArray" subkey; the fixed toolbar's
    // visibility kept for SaveTBMode.
    void MinimizeToolbars(bool startedMinimized);
    // The restore handler's step: visibility from memory, or after a minimized exit from the
    // subkey and the fixed toolbar's values.
    void RestoreToolbars();
    void PMFilebarPopup(TDToolBar *bar);
    // A control dropped on a user toolbar at pos (toolbar coordinates); false when refused.
    bool FilebarDragOver(ZorTB *bar, QWidget *control) const;
    bool FilebarDragDrop(ZorTB *bar, QWidget *control, QPoint pos);

    // TToolbarHost
    QList<TToolbarEntry> ToolbarEntries() const override;
    void CreateToolbar(const QString &name) override;
    void DeleteToolbar(const QString &name) override;
    void RenameToolbar(const QString &oldName, const QString &newName, bool makeVisible) override;
    void ShowToolbar(const QString &name, bool visible) override;
    void SwitchToolbarMode(const QString &mode) override;
    void BuilderShown() override;
    void BuilderClosed() override;
    TToolbarMetrics DefaultToolbarMetrics() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDefault();
    void buildPopup();
    ZorTB *makeToolbar(const QString &name, bool captionDefault);
    QToolButton *makeButton(QWidget *bar, const QString &hint, int numGlyphs, const TResourceLib &lib);
    QWidget *makeSpacer(QWidget *bar);
    void sizeControl(QWidget *control, const TResourceLib &lib);
    TTBRec recordOf(ZorTB *bar);
    void freeHiddenControls(TDToolBar *bar);
    void showBuilder();
    QPointer<TDToolBar> FPopupBar;
    TMainForm &Form;
    bool LayoutReadable = false;
    // Visibility kept at the last minimize, in the order of TDToolBar::ToolbarsOf.
    QList<bool> FVisMemory;
    std::optional<bool> FDefaultVisMemory;
};

// The main window's toolbars, or null before InstallToolbarCommands.
TMainToolbars *MainToolbars(const TMainForm &form);

void InstallToolbarCommands(TMainForm &form);
