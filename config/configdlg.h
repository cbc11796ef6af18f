#pragma once
// The configuration dialog: eight pages of settings, event sounds, the configuration list with
// clone, delete and shortcut, and the speller's dictionaries and options.
//
// It works on copies: a TSettingsCopy of every setting, a TSoundPageModel and a SpellConfig.
// Controls change only the copies; ApplyChanges (run by OK) writes them back, stores the sounds
// and the speller's configuration. Cancel changes nothing (the configuration list's clone and
// delete act at once, as they touch other configurations). Re-applying the settings to the open
// documents is the caller's part (mainwin/configcmds.cpp).
//
// Every control that edits a setting is one row of Bindings(): the descriptor's name and how a
// user puts a value in and how the control shows it, so that one loop covers them all.
// Created for one use; user-interface thread only.

#include "config/settingscopy.h"
#include "config/sounds.h"
#include "config/spellconfig.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TCoolColorCombo;
class TFileMaskDlg;

// ---- File masks as the list shows them ---------------------------------------------------------

// "desc" 0xE3 "mask" 0xE3 ... -> "desc-(mask)" per pair (a trailing odd item is dropped).
QStringList MaskItemsFromSetting(const QString &fileMasks);
// The items back to the setting's form: each split at its last "-(" into description and mask
// (the closing ")" removed); the text never grows beyond 1024 characters.
QString MaskSettingFromItems(const QStringList &items);
// The mask of an item (the text after its last "-(", without the closing ")"); empty without "-(".
QString MaskOfItem(const QString &item);
// The description of an item (the text before its last "-("; the whole item without one).
QString MaskDescriptionOfItem(const QString &item);
// False when a description or mask holds the list's separator 0xE3 and so could not be stored.
bool MaskTextUsable(const QString &text);

// What the speller pages need of the running spell checker; unset members mean no checker.
struct TConfigSpellerLink
{
    std::function<int()> IgnoreAllCount;
    std::function<int()> ChangeAllCount;
    std::function<void()> ResetIgnoreAll; // empties the ignore-all list
    std::function<void()> ResetChangeAll; // empties the change-all and replacement lists
};
extern TConfigSpellerLink ConfigSpellerLink;

class TConfigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TConfigDialog(QWidget *parent = nullptr);
    ~TConfigDialog() override;

    // One control bound to one setting.
    struct TBinding
    {
        const char *Setting;                              // the descriptor's name
        QWidget *Control;                                 // the control a user changes
        std::function<void(const TSettingValue &)> Enter; // as a user would put the value in
        std::function<TSettingValue()> Shown;             // the value the control shows
        std::function<TSettingValue()> Other;             // a valid value other than the shown one
    };
    const std::vector<TBinding> &Bindings() const { return FBindings; }

    TSettingsCopy Copy;          // the settings being edited
    SpellConfig Speller;         // the speller's configuration being edited
    TSoundPageModel Sounds;

    // Writes the copies back: settings (EditorFont from DefFont, the mask list's text), event
    // sounds, the speller's configuration of ConfigName. Shows the recent-files notice when
    // UseMRUList changed.
    void ApplyChanges();
    // Set by OK: the font is to go to every open document.
    bool FontToAll() const;

    // ---- controls (named as the pages' table names them) ----
    QTabWidget *ConfigurationNotebook = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;
    // Editor defaults
    QSpinBox *WrapColumnDefault = nullptr, *TabSizeDefault = nullptr, *UndoSize = nullptr,
             *AutoScrollSpeedDefault = nullptr;
    QCheckBox *DefaultWrapOnCheckBox = nullptr, *AutoIndentCheckBox = nullptr, *MaximizeChildCheckBox = nullptr;
    QRadioButton *FixedTabsRadioBtn = nullptr, *SmartTabsRadioBtn = nullptr, *RealTabsRadioBtn = nullptr;
    // File
    QLineEdit *DefaultMask = nullptr;
    QListWidget *MaskList = nullptr;
    QPushButton *AddMaskBtn = nullptr, *EditMaskBtn = nullptr, *RemoveMaskBtn = nullptr, *SetDefaultMaskBtn = nullptr;
    QCheckBox *MRUListCheckBox = nullptr, *ReloadLastOpenFilesCheckBox = nullptr, *CreateBackupCheckBox = nullptr,
              *BackgroundOpenFilesCheckBox = nullptr, *CRLFCheckBox = nullptr, *TrimLines = nullptr;
    QSpinBox *LastFilesDefault = nullptr;
    QRadioButton *UseRecycle = nullptr, *AlwaysDel = nullptr, *AlwaysAsk = nullptr;
    // Font and colour
    QFrame *Preview = nullptr;
    QLabel *Label1 = nullptr, *Label4 = nullptr;
    QPushButton *SelectEditorFontBtn = nullptr;
    TCoolColorCombo *BKColorCombo = nullptr;
    QCheckBox *FontGlobal = nullptr;
    // Bark
    QRadioButton *BarkNever = nullptr, *BarkOnce = nullptr, *BarkAlways = nullptr;
    // Sound
    QCheckBox *EnableSoundChkBox = nullptr;
    QListWidget *SoundList = nullptr;
    QLabel *CurrPath = nullptr;
    QPushButton *SoundBrowseBtn = nullptr, *SoundPlayBtn = nullptr, *SoundStopBtn = nullptr, *SoundClearBtn = nullptr;
    // General
    QComboBox *ConfigList = nullptr;
    QPushButton *CloneBtn = nullptr, *DeleteBtn = nullptr, *ShortcutBtn = nullptr;
    QCheckBox *SplashChk = nullptr;
    QLineEdit *System1 = nullptr, *System2 = nullptr;
    QPushButton *AttachedButton1 = nullptr, *AttachedButton2 = nullptr;
    // Speller dictionaries
    QListWidget *MainLB = nullptr, *UserLB = nullptr;
    QPushButton *MUp = nullptr, *MDown = nullptr, *MAdd = nullptr, *MRemove = nullptr;
    QPushButton *UUp = nullptr, *UDown = nullptr, *UAdd = nullptr, *URemove = nullptr, *UNew = nullptr;
    QComboBox *AddTo = nullptr;
    // Speller options: box and its option bit
    std::vector<std::pair<QCheckBox *, TSpellOption>> OptionBoxes;
    QPushButton *ResetIgnore = nullptr, *ResetChange = nullptr;

    // ---- handlers ----
    // Shows the mask dialog until it is cancelled or holds storable texts.
    bool askMask(TFileMaskDlg &dlg);
    void AddMaskBtnClick();
    void EditMaskBtnClick();
    void RemoveMaskBtnClick();
    void SetDefaultMaskBtnClick();
    void SelectEditorFontBtnClick();
    void AttachedButton1Click();
    void AttachedButton2Click();
    void UserListLoad(const QString &select);
    void ConfigListChange();
    void CloneBtnClick();
    void DeleteBtnClick();
    void ShortcutBtnClick();
    void FillAddToList();
    void MUpClick();
    void MDownClick();
    void UUpClick();
    void UDownClick();
    void MAddClick();
    void MRemoveClick();
    void UAddClick();
    void URemoveClick();
    void UNewClick();
    void AddToChange();
    void ResetIgnoreClick();
    void ResetChangeClick();
    void BitBtn3Click();
    // Puts a font into DefFont's copy and the samples (what the font button does on a choice).
    void ChooseFont(const TFont &font);
    // Toggles an entry's flag as a click on its box does (list: MainLB or UserLB).
    void ToggleEntry(QListWidget *list, int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildEditorPage();
    void buildFilePage();
    void buildFontPage();
    void buildBarkPage();
    void buildSoundPage();
    void buildGeneralPage();
    void buildSpellerPages();
    void bindAll();
    void showSettings();
    void fillSpellerLists();
    void showPreviewFont();
    void browseSystemFile(QLineEdit *edit, const char *setting);
    void soundRowChanged();
    QString maskSettingFromList() const;

    std::vector<TBinding> FBindings;
    bool FFilling = false;
};

// The help context of each page, in page order.
int ConfigPageHelpContext(int page);
