// The settings of a configuration: process-wide fields named like their registry values, the
// descriptor table that maps each to its value (name, kind, default, capacity), and the load and
// save of a whole configuration (see kconfig.h for TConfigBox::LoadConfig/SaveConfig).
//
// Strings are QString; texts that are editor bytes (find and replace texts) hold one character
// per byte (Windows-1252 mapped through engine/ansi by the callers).
#pragma once

#include "components/zorvekvar.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

class TRegIniStore;

// ---- Registry layout --------------------------------------------------------------------------

inline const QString AppKey = QStringLiteral("Software\\Quillon Works\\ZorvekEdit32");
inline const QString ConfigsKey = QStringLiteral("Software\\Quillon Works\\ZorvekEdit32\\Configs");
// "\" + the configurations key + "\" + name: an absolute key path for TRegIniStore.
QString ConfigKeyPath(const QString &configName);
// A configuration exists once its key has the subkey "FindRep".
bool ConfigExists(const QString &configName);
// The default configuration, compared without case.
bool IsDefaultConfig(const QString &configName);

// ---- Process-wide settings --------------------------------------------------------------------

// Main window and general
extern int LastX, LastY, LastCX, LastCY; // LastCX/LastCY are the RIGHT and BOTTOM edges
extern bool StartMaximized, StartMinimized, Splash;
extern QString LastPath;
extern int DoBark;
extern bool UseSounds, UseMRUList;
extern int FilesToTrack;
extern bool ReloadLastOpenFiles;
// Editor defaults
extern bool WordWrap;
extern int WrapColumn, TabType, TabSize;
extern bool AutoIndentDefault, CreateBackup, Maximize;
extern int DefUndoBufSize;
extern TColor BackGroundColor;
extern QString DefFont;
extern bool InsertCrLf, TrimOnSave, BackgroundOpen;
extern int AutoScrollSpeed;
// File handling
extern QString DefaultFileMask, DefaultOfDefaultFileMask, SystemOther1, SystemOther2;
extern bool UseRecycle, AskMe, Killem;
// Page setup and printing (held here; the page-setup dialog binds its controls to them)
extern QString PrinterFont;
extern QString H1L, H2L, H1R, H2R, F1L, F2L, F1R, F2R;
extern double LPMarg, RPMarg, TPMarg, BPMarg;
extern int HeaderBlanks, FooterBlanks;
extern bool EnHeaders, EnFooters, UseEditFont, UseSelFont;
extern bool HeaderBold, HeaderItalic, HeaderUnderLine, FooterBold, FooterItalic, FooterUnderline;
// Block fill
extern bool Blockfill, AbsPattern;
// Tool-window state: column widths (9999 = not set), edges and flags, per window prefix.
// PCCol[4] is kept only so that a clone copies it.
extern int WMCol[4], FTCol[5], PCCol[5], PFCol[5];
extern int WMLastX, WMLastY, WMLastCX, WMLastCY, FTLastX, FTLastY, FTLastCX, FTLastCY;
extern int PCLastX, PCLastY, PCLastCX, PCLastCY, PFLastX, PFLastY, PFLastCX, PFLastCY;
extern bool WMVisible, WMRolledUp, WMOnTop, FTVisible, FTRolledUp, FTOnTop;
extern bool PCVisible, PCRolledUp, PCOnTop, PFVisible, PFRolledUp, PFOnTop;
// Button size of the tool windows' toolbars, "S" or "M" (subkey "Toolbars", default "S"); read
// before the tool windows are made and written when they close at exit.
extern QString WMTBMode, FTTBMode, PCTBMode;
void LoadToolWindowModes();
void SaveToolWindowModes();
// Didoz Azizid options
extern bool PFBoolAND, PFBoolOR, PFMatchCase, PFBGSearch, PFBark, PFSuppress, PFWarn, PFDontWarn;
extern bool PFSkipBinaries, PFSearchSub, PFShowResults;
extern int PFOpenFirst;
extern QString PFindString, PMaskString, PDirString;
// Notices, private clipboard, folder viewer
extern bool TBMsg, QPMsg, PCMsg, VRNMsg, PCDropUnder, PCDropLast, VRNPackOnExit;
// Find and replace (subkey "FindRep")
extern QString FindString, ReplaceString;
extern bool FindMatchCase, FindWholeWord, FindForward, FindSelected, FindFromCursor;
// Fast file finder (subkey "Grep")
extern QString Expression, FileMask, StartDir;
extern bool CaseSensitive, UseSubDirs;

// The six lists (subkeys of numbered values).
extern QStringList LastFind, LastReplace, PFindList, PFileMask, PDirectoryList, Lastfiles;

// Built by LoadConfig from DefFont and PrinterFont.
extern TFont EditorFont, PrintFont;
// Always false: the program never runs on the old platform that needed program groups.
extern bool IsNT351;
// Search option bits: 2 backward, 4 match case, 8 from the first line, 0x40 whole word.
extern std::uint8_t FindOptions;

// The key of the configuration password cipher (two letters, six digits). Cipher texts stored
// by older versions can only be read with it.
inline const QString DefaultCipherKey = QStringLiteral("QW460719");
extern QString CipherKey;

// ---- The descriptor table --------------------------------------------------------------------

enum class TSettingKind { Bool, Int, Str, Float };

// Where an entry is written by SaveConfig (in table order within each step).
enum class TSaveStep : std::uint8_t {
    Windows,     // colour, main placement, WM/FT/PF window state
    PowerFinder, // only when the Didoz Azizid dialog was shown in this run
    Main,        // PC state, editor defaults, masks, fonts, page setup, system files
    AfterLists,  // ReloadLastOpenFiles, BackgroundOpen, AutoScrollSpeed, LastPath
    Late,        // after the password: sounds, notices, delete options, block fill...
    FindRep,
    Grep,
    CloneOnly,   // only copied by a clone (PCCol4)
};

struct TSettingDesc
{
    const char *Name;     // as SaveConfig writes it
    const char *ReadName; // as LoadConfig reads it (the same value: names compare without case)
    TSettingKind Kind;
    TSaveStep Step;
    int Capacity; // strings: longer stored texts are cut to it at load; 0 = no limit
    bool Loaded;  // false for values LoadConfig does not read (Splash, PCCol4)
    std::variant<bool *, int *, QString *, double *> Field;
    std::variant<bool, int, QString, double> Default;
    const char *Section() const; // "" (configuration key), "FindRep" or "Grep"
};

// Every setting value in the order SaveConfig writes it.
const std::vector<TSettingDesc> &SettingsTable();
const TSettingDesc *FindSetting(const QString &name); // by either spelling, without case

// The built-in file-mask list: description and mask pairs, each item followed by 0xE3.
QString BuiltInFileMasks();
// Sets every field to its default (LastPath to ProgramDir) and empties the lists.
void ResetSettings();

// ---- Lists ------------------------------------------------------------------------------------

// Turns every "name=value" line into the text after its first "=".
void StripValueNames(QStringList &lines);
// Reads a list subkey of the store's current key (created when missing).
QStringList LoadList(TRegIniStore &store, const QString &subKey);
// Deletes the subkey, creates it again and writes the entries as "0", "1", ...
void SaveList(TRegIniStore &store, const QString &subKey, const QStringList &list);

// Copies every table value (PCCol4 and Splash included) from the source store's current key to
// the target's, each from the source's own value or its default; for the configuration clone.
void CloneSettingValues(const TRegIniStore &source, TRegIniStore &target);

// ---- Hooks of long-lived windows ----------------------------------------------------------------

// Forms that keep settings in their controls register here; unset hooks are skipped.
struct TConfigHooks
{
    std::function<void()> PageSetupFromSettings; // after load: fill the page-setup controls
    std::function<void()> PageSetupToSettings;   // before save: read them back
    std::function<void()> BlockFillFromSettings;
    std::function<void()> BlockFillToSettings;
    std::function<bool()> PowerFinderShown;      // the Didoz Azizid dialog was shown in this run
    std::function<void()> PowerFinderToSettings; // its controls into PF* and the three lists
    std::function<void()> PrivateClipToSettings; // set while the private clipboard exists
    std::function<void()> ViewVRNToSettings;     // set while the folder viewer exists
    std::function<int()> MRUMaxFiles;            // the recent-files list's current maximum
};
extern TConfigHooks ConfigHooks;

// ---- Load and save ----------------------------------------------------------------------------

// Load every setting of ConfigName (defaults for missing values) and create missing list,
// "FindRep" and "Grep" subkeys. Throws ERegistryException when the store cannot be written.
void LoadConfigSettings();
// Save every setting of ConfigName, the password (as a digest) included. Throws
// ERegistryException; values after a failure stay unsaved.
void SaveConfigSettings();
