/*
 * Holds a configuration's settings as process-wide fields and drives their reset, load, save and
 * clone from one descriptor table that SettingsTable builds once. Each entry ties a value name
 * (plus the spelling used when reading) to a field pointer, a kind, a default, an optional string
 * cap and a save step. readInto and writeFrom turn one entry into a single store read or write,
 * and writeStep writes every entry of one step in table order. SaveConfigSettings first lets
 * registered window hooks copy control state into the fields, then writes steps and list subkeys
 * in a fixed sequence, with the password between AfterLists and Late. LoadConfigSettings reads the
 * lists, then the main key's entries, then the FindRep and Grep subkeys, and derives FindOptions
 * from the find flags.
 */
#include "config/settings.h"

#include <QDir>

#include "config/password.h"
#include "platform/paths.h"
#include "platform/registry.h"

// ---- Fields (values are set by ResetSettings / LoadConfigSettings) ------------------------------

int LastX, LastY, LastCX = 600, LastCY = 450;
bool StartMaximized, StartMinimized, Splash = true;
QString LastPath;
int DoBark = 1;
bool UseSounds = true, UseMRUList = true;
int FilesToTrack = 10;
bool ReloadLastOpenFiles;
bool WordWrap = true;
int WrapColumn = 80, TabType = 1, TabSize = 8;
bool AutoIndentDefault, CreateBackup, Maximize;
int DefUndoBufSize = 32000;
TColor BackGroundColor = 16777215;
QString DefFont;
bool InsertCrLf, TrimOnSave, BackgroundOpen = true;
int AutoScrollSpeed = 500;
QString DefaultFileMask, DefaultOfDefaultFileMask, SystemOther1, SystemOther2;
bool UseRecycle, AskMe = true, Killem;
QString PrinterFont;
QString H1L, H2L, H1R, H2R, F1L, F2L, F1R, F2R;
double LPMarg = 1.0, RPMarg = 1.0, TPMarg = 1.0, BPMarg = 1.0;
int HeaderBlanks = 1, FooterBlanks = 1;
bool EnHeaders, EnFooters, UseEditFont = true, UseSelFont;
bool HeaderBold, HeaderItalic, HeaderUnderLine, FooterBold, FooterItalic, FooterUnderline;
bool Blockfill = true, AbsPattern = true;
// PCCol has a fifth slot that only the clone-only entry PCCol4 refers to; the PC tool window
// itself registers four columns.
int WMCol[4], FTCol[5], PCCol[5], PFCol[5];
int WMLastX, WMLastY, WMLastCX, WMLastCY, FTLastX, FTLastY, FTLastCX, FTLastCY;
int PCLastX, PCLastY, PCLastCX, PCLastCY, PFLastX, PFLastY, PFLastCX, PFLastCY;
bool WMVisible, WMRolledUp, WMOnTop, FTVisible, FTRolledUp, FTOnTop;
bool PCVisible, PCRolledUp, PCOnTop, PFVisible, PFRolledUp, PFOnTop;
// The toolbar modes are outside the table; only LoadToolWindowModes, SaveToolWindowModes and
// ResetSettings touch them.
QString WMTBMode = QStringLiteral("S");
QString FTTBMode = QStringLiteral("S");
QString PCTBMode = QStringLiteral("S");
QString PFTBMode = QStringLiteral("S");
bool PFBoolAND, PFBoolOR, PFMatchCase, PFBGSearch, PFBark = true, PFSuppress, PFWarn = true, PFDontWarn;
bool PFSkipBinaries = true, PFSearchSub, PFShowResults;
int PFOpenFirst = 20;
QString PFindString, PMaskString, PDirString;
bool TBMsg, QPMsg, PCMsg, VRNMsg, PCDropUnder, PCDropLast, VRNPackOnExit;
QString FindString, ReplaceString;
bool FindMatchCase, FindWholeWord, FindForward = true, FindSelected, FindFromCursor = true;
QString Expression, FileMask, StartDir;
bool CaseSensitive, UseSubDirs;

QStringList LastFind, LastReplace, PFindList, PFileMask, PDirectoryList, Lastfiles;
TFont EditorFont, PrintFont;
bool IsNT351 = false;
// Rebuilt by LoadConfigSettings from the four Find* flags; zero also matches the flag defaults
// (forward, from the cursor, no case, no whole word).
std::uint8_t FindOptions = 0;
QString CipherKey = DefaultCipherKey;
// Every hook stays empty until a window registers one; call() and the finder check skip unset
// hooks.
TConfigHooks ConfigHooks;

// ---- Layout helpers ---------------------------------------------------------------------------

QString ConfigKeyPath(const QString &configName)
{
    // For example, the name "Work" gives "\" + ConfigsKey + "\Work".
    return QLatin1Char('\\') + ConfigsKey + QLatin1Char('\\') + configName;
}

bool ConfigExists(const QString &configName)
{
    TRegIniStore store;
    // Existence is tested by the FindRep subkey, which both LoadConfigSettings and
    // SaveConfigSettings create, so a key that holds only list subkeys does not count.
    return store.KeyExists(ConfigKeyPath(configName) + QStringLiteral("\\FindRep"));
}

bool IsDefaultConfig(const QString &configName)
{
    // Lower-casing first makes any letter case of the default name match; SaveConfigSettings
    // writes no password for it.
    return configName.toLower() == QLatin1String("zorvek");
}

QString BuiltInFileMasks()
{
    static const char *const pairs[][2] = {
        {"Basic files", "*.bas"}, {"Pascal files", "*.pas"}, {"Text files", "*.txt"}, {"All files", "*.*"},
        {"INI files", "*.ini"}, {"DOC files", "*.doc"}, {"C files", "*.C"}, {"HTM files", "*.htm"},
        {"HTML files", "*.html"}, {"SHTML files", "*.shtml"}, {"LOG files", "*.log"}, {"Readme files", "read*.*"},
    };
    // The separator follows every description and every mask, so the twelve pairs give 24 items:
    // "Basic files", sep, "*.bas", sep, and so on. LoadConfigSettings checks for this character to
    // accept a stored mask list.
    const QChar sep(0xE3);
    QString out;
    for (const auto &p : pairs)
        out += QLatin1String(p[0]) + sep + QLatin1String(p[1]) + sep;
    return out;
}

// ---- The table --------------------------------------------------------------------------------

namespace {

using S = TSaveStep;
using K = TSettingKind;
// Shared default of DefFont and PrinterFont, later parsed into TFonts by FontFromString.
const QString FontDefault = QStringLiteral("MS LineDraw,clWindowText,10,d,");

// Each helper stores Default in the same variant alternative as Field, which setField and readInto
// rely on. readName defaults to the name and is passed only where the read spelling differs in
// letter case.
TSettingDesc B(const char *n, bool *f, bool d, S s, const char *readName = nullptr)
{
    return {n, readName ? readName : n, K::Bool, s, 0, true, f, d};
}
TSettingDesc I(const char *n, int *f, int d, S s)
{
    return {n, n, K::Int, s, 0, true, f, d};
}
TSettingDesc T(const char *n, QString *f, QString d, S s, int cap = 0)
{
    return {n, n, K::Str, s, cap, true, f, std::move(d)};
}
TSettingDesc F(const char *n, double *f, double d, S s)
{
    return {n, n, K::Float, s, 0, true, f, d};
}

// Names like "WMLastX" need storage that outlives the table.
const char *keep(const QByteArray &name)
{
    // Each name gets its own heap block, so constData stays valid when the vector reallocates;
    // nothing is ever removed, so the table's raw pointers live for the whole process.
    static std::vector<std::unique_ptr<QByteArray>> names;
    names.push_back(std::make_unique<QByteArray>(name));
    return names.back()->constData();
}

// Pointers to one tool window's fields, grouped so addToolWindow can emit the same value set for
// each prefix.
struct ToolWindow
{
    const char *Prefix;
    int *Cols;
    int ColCount;
    int *X, *Y, *CX, *CY;
    bool *Visible, *RolledUp, *OnTop;
};

// For "PF" with five columns this adds PFCol0..PFCol4 (default 9999), then LastX, LastY, LastCX
// (360), LastCY (276) and three false flags, twelve entries in all, each with step Windows.
void addToolWindow(std::vector<TSettingDesc> &t, const ToolWindow &w)
{
    const QByteArray p(w.Prefix);
    for (int c = 0; c < w.ColCount; ++c)
        t.push_back(I(keep(p + "Col" + QByteArray::number(c)), &w.Cols[c], 9999, S::Windows));
    t.push_back(I(keep(p + "LastX"), w.X, 0, S::Windows));
    t.push_back(I(keep(p + "LastY"), w.Y, 0, S::Windows));
    t.push_back(I(keep(p + "LastCX"), w.CX, 360, S::Windows));
    t.push_back(I(keep(p + "LastCY"), w.CY, 276, S::Windows));
    t.push_back(B(keep(p + "Visible"), w.Visible, false, S::Windows));
    t.push_back(B(keep(p + "RolledUp"), w.RolledUp, false, S::Windows));
    t.push_back(B(keep(p + "OnTop"), w.OnTop, false, S::Windows));
}

// Order matters: writeStep walks the table from the start, so entries within one step are saved in
// the order they are pushed here.
std::vector<TSettingDesc> buildTable()
{
    std::vector<TSettingDesc> t;
    // Step 2 of the save: colour, main placement, WM, FT and PF windows.
    t.push_back(I("BackGroundColor", &BackGroundColor, 16777215, S::Windows));
    t.push_back(I("LastX", &LastX, 0, S::Windows));
    t.push_back(I("LastY", &LastY, 0, S::Windows));
    t.push_back(I("LastCX", &LastCX, 600, S::Windows));
    t.push_back(I("LastCY", &LastCY, 450, S::Windows));
    addToolWindow(t, {"WM", WMCol, 4, &WMLastX, &WMLastY, &WMLastCX, &WMLastCY, &WMVisible, &WMRolledUp, &WMOnTop});
    addToolWindow(t, {"FT", FTCol, 5, &FTLastX, &FTLastY, &FTLastCX, &FTLastCY, &FTVisible, &FTRolledUp, &FTOnTop});
    addToolWindow(t, {"PF", PFCol, 5, &PFLastX, &PFLastY, &PFLastCX, &PFLastCY, &PFVisible, &PFRolledUp, &PFOnTop});
    // Step 3: the Didoz Azizid options.
    t.push_back(B("PFBoolAND", &PFBoolAND, false, S::PowerFinder));
    t.push_back(B("PFBoolOR", &PFBoolOR, false, S::PowerFinder));
    t.push_back(B("PFMatchCase", &PFMatchCase, false, S::PowerFinder));
    t.push_back(B("PFBGSearch", &PFBGSearch, false, S::PowerFinder));
    t.push_back(B("PFBark", &PFBark, true, S::PowerFinder));
    t.push_back(B("PFSuppress", &PFSuppress, false, S::PowerFinder));
    t.push_back(B("PFWarn", &PFWarn, true, S::PowerFinder));
    t.push_back(B("PFDontWarn", &PFDontWarn, false, S::PowerFinder));
    t.push_back(B("PFSkipBinaries", &PFSkipBinaries, true, S::PowerFinder));
    t.push_back(B("PFSearchSub", &PFSearchSub, false, S::PowerFinder));
    t.push_back(B("PFShowResults", &PFShowResults, false, S::PowerFinder));
    t.push_back(I("PFOpenFirst", &PFOpenFirst, 20, S::PowerFinder));
    t.push_back(T("PFindString", &PFindString, {}, S::PowerFinder));
    t.push_back(T("PMaskString", &PMaskString, {}, S::PowerFinder));
    t.push_back(T("PDirString", &PDirString, {}, S::PowerFinder));
    // Step 4.
    {
        // Built in a separate vector because addToolWindow stamps Windows; restamped Main so the
        // PC state is saved in step 4. Only four columns are listed; PCCol[4] is added at the end
        // as CloneOnly.
        std::vector<TSettingDesc> pc;
        addToolWindow(pc, {"PC", PCCol, 4, &PCLastX, &PCLastY, &PCLastCX, &PCLastCY, &PCVisible, &PCRolledUp, &PCOnTop});
        for (auto &d : pc)
            d.Step = S::Main;
        t.insert(t.end(), pc.begin(), pc.end());
    }
    t.push_back(B("StartMaximized", &StartMaximized, false, S::Main));
    t.push_back(B("AutoIndentDefault", &AutoIndentDefault, false, S::Main));
    t.push_back(B("CreateBackup", &CreateBackup, false, S::Main));
    t.push_back(B("WordWrap", &WordWrap, true, S::Main));
    t.push_back(I("WrapColumn", &WrapColumn, 80, S::Main));
    t.push_back(I("TabType", &TabType, 1, S::Main));
    t.push_back(I("TabSize", &TabSize, 8, S::Main));
    t.push_back(B("Maximize", &Maximize, false, S::Main));
    {
        TSettingDesc splash = B("Splash", &Splash, true, S::Main);
        splash.Loaded = false; // read by the start-up before the main window exists
        t.push_back(splash);
    }
    // A stored list longer than 1024 characters is cut at load, and one without the separator is
    // then replaced by the built-in list.
    t.push_back(T("DefaultFileMask", &DefaultFileMask, BuiltInFileMasks(), S::Main, 1024));
    t.push_back(T("DefFont", &DefFont, FontDefault, S::Main));
    t.push_back(T("PrinterFont", &PrinterFont, FontDefault, S::Main));
    // Each name and field pair becomes a string entry with an empty default and no cap.
    for (auto [n, f] : {std::pair{"H1L", &H1L}, {"H2L", &H2L}, {"H1R", &H1R}, {"H2R", &H2R}, {"F1L", &F1L},
                        {"F2L", &F2L}, {"F1R", &F1R}, {"F2R", &F2R}})
        t.push_back(T(n, f, {}, S::Main));
    t.push_back(B("EnHeaders", &EnHeaders, false, S::Main));
    t.push_back(B("EnFooters", &EnFooters, false, S::Main));
    t.push_back(B("UseEditFont", &UseEditFont, true, S::Main));
    t.push_back(B("UseSelFont", &UseSelFont, false, S::Main));
    t.push_back(B("HeaderBold", &HeaderBold, false, S::Main));
    t.push_back(B("HeaderItalic", &HeaderItalic, false, S::Main));
    // Written as HeaderUnderline but read as HeaderUnderLine; per the header, store names compare
    // without case, so both reach the same value.
    t.push_back(B("HeaderUnderline", &HeaderUnderLine, false, S::Main, "HeaderUnderLine"));
    t.push_back(B("FooterBold", &FooterBold, false, S::Main));
    t.push_back(B("FooterItalic", &FooterItalic, false, S::Main));
    t.push_back(B("FooterUnderline", &FooterUnderline, false, S::Main));
    t.push_back(F("LPMarg", &LPMarg, 1.0, S::Main));
    t.push_back(F("RPMarg", &RPMarg, 1.0, S::Main));
    t.push_back(F("TPMarg", &TPMarg, 1.0, S::Main));
    t.push_back(F("BPMarg", &BPMarg, 1.0, S::Main));
    t.push_back(I("HeaderBlanks", &HeaderBlanks, 1, S::Main));
    t.push_back(I("FooterBlanks", &FooterBlanks, 1, S::Main));
    t.push_back(T("SystemOther1", &SystemOther1, {}, S::Main, 255));
    t.push_back(T("SystemOther2", &SystemOther2, {}, S::Main, 255));
    // Step 6 (after the lists).
    t.push_back(B("ReloadLastOpenFiles", &ReloadLastOpenFiles, false, S::AfterLists));
    t.push_back(B("BackgroundOPen", &BackgroundOpen, true, S::AfterLists, "BackgroundOpen"));
    t.push_back(I("AutoScrollSpeed", &AutoScrollSpeed, 500, S::AfterLists));
    // The empty table default is replaced by the home folder in defaultOf.
    t.push_back(T("LastPath", &LastPath, {}, S::AfterLists, 255)); // default: the home folder
    // Step 8 (after the password).
    t.push_back(I("DoBark", &DoBark, 1, S::Late));
    t.push_back(B("UseSounds", &UseSounds, true, S::Late));
    t.push_back(T("DefaultOfDefaultFileMask", &DefaultOfDefaultFileMask, QStringLiteral("*.txt"), S::Late, 25));
    t.push_back(B("UseMRUList", &UseMRUList, true, S::Late));
    t.push_back(I("FilesToTrack", &FilesToTrack, 10, S::Late));
    t.push_back(B("InsertCrLf", &InsertCrLf, false, S::Late));
    t.push_back(B("TrimOnSave", &TrimOnSave, false, S::Late));
    t.push_back(B("VRNPackOnExit", &VRNPackOnExit, false, S::Late));
    t.push_back(B("StartMinimized", &StartMinimized, false, S::Late));
    t.push_back(B("VRNMsg", &VRNMsg, false, S::Late));
    t.push_back(B("TBMsg", &TBMsg, false, S::Late));
    t.push_back(B("QPMsg", &QPMsg, false, S::Late));
    t.push_back(B("PCMsg", &PCMsg, false, S::Late));
    t.push_back(B("PCDropLast", &PCDropLast, false, S::Late));
    t.push_back(B("PCDropUnder", &PCDropUnder, false, S::Late));
    t.push_back(B("UseRecycle", &UseRecycle, false, S::Late));
    t.push_back(B("AskMe", &AskMe, true, S::Late));
    t.push_back(B("Killem", &Killem, false, S::Late));
    t.push_back(B("BlockFill", &Blockfill, true, S::Late, "Blockfill"));
    t.push_back(B("AbsPattern", &AbsPattern, true, S::Late));
    t.push_back(I("DefUndoBufSize", &DefUndoBufSize, 32000, S::Late));
    // Subkey "FindRep".
    t.push_back(T("FindString", &FindString, {}, S::FindRep, 255));
    t.push_back(B("FindMatchCase", &FindMatchCase, false, S::FindRep));
    t.push_back(B("FindWholeWord", &FindWholeWord, false, S::FindRep));
    t.push_back(B("FindForward", &FindForward, true, S::FindRep));
    t.push_back(B("FindSelected", &FindSelected, false, S::FindRep));
    t.push_back(B("FindFromCursor", &FindFromCursor, true, S::FindRep));
    t.push_back(T("ReplaceString", &ReplaceString, {}, S::FindRep, 255));
    // Subkey "Grep".
    t.push_back(T("Expression", &Expression, {}, S::Grep, 80));
    t.push_back(T("FileMask", &FileMask, {}, S::Grep, 40));
    t.push_back(T("StartDir", &StartDir, {}, S::Grep, 128));
    t.push_back(B("CaseSensitive", &CaseSensitive, false, S::Grep));
    t.push_back(B("UseSubDirs", &UseSubDirs, false, S::Grep));
    // Copied by a clone only.
    {
        // Step CloneOnly is never passed to writeStep, and Loaded is false, so only
        // CloneSettingValues and ResetSettings touch this value.
        TSettingDesc pc4 = I("PCCol4", &PCCol[4], 9999, S::CloneOnly);
        pc4.Loaded = false;
        t.push_back(pc4);
    }
    return t;
}

bool isColumnWidth(const TSettingDesc &d)
{
    // For example, "WMCol3" has six characters with "Col" at positions 2 to 4, so it matches, as
    // does "PCCol4"; "LastCX" also has six but holds "stC" there, so it does not.
    return QByteArrayView(d.Name).size() == 6 && QByteArrayView(d.Name).sliced(2, 3) == "Col";
}

std::variant<bool, int, QString, double> defaultOf(const TSettingDesc &d)
{
    // The file dialogs start here: the user's home folder (the program folder is a hidden data
    // folder on this system).
    if (auto *s = std::get_if<QString *>(&d.Field); s && *s == &LastPath)
        return QDir::homePath();
    return d.Default;
}

void setField(const TSettingDesc &d, const std::variant<bool, int, QString, double> &v)
{
    // std::get throws if v's alternative differs from the field's type; defaults from defaultOf
    // match because each helper builds Field and Default from one type.
    std::visit([&](auto *field) { *field = std::get<std::remove_pointer_t<decltype(field)>>(v); }, d.Field);
}

void readInto(const TRegIniStore &store, const TSettingDesc &d)
{
    // Section is empty for entries that live in the configuration key itself.
    const QString section = QString::fromLatin1(d.Section());
    const QString name = QString::fromLatin1(d.ReadName);
    const auto def = defaultOf(d);
    switch (d.Kind) {
    case K::Bool: *std::get<bool *>(d.Field) = store.ReadBool(section, name, std::get<bool>(def)); break;
    case K::Int: *std::get<int *>(d.Field) = store.ReadInteger(section, name, std::get<int>(def)); break;
    case K::Float: *std::get<double *>(d.Field) = store.ReadFloat(section, name, std::get<double>(def)); break;
    case K::Str: {
        QString s = store.ReadString(section, name, std::get<QString>(def));
        // The cap applies only on read. For example, a 100-character stored Expression (cap 80)
        // keeps its first 80 characters; a capacity of 0 keeps everything.
        if (d.Capacity > 0 && s.size() > d.Capacity)
            s.truncate(d.Capacity);
        *std::get<QString *>(d.Field) = s;
        break;
    }
    }
}

void writeFrom(TRegIniStore &store, const TSettingDesc &d)
{
    const QString section = QString::fromLatin1(d.Section());
    const QString name = QString::fromLatin1(d.Name);
    switch (d.Kind) {
    case K::Bool: store.WriteBool(section, name, *std::get<bool *>(d.Field)); break;
    case K::Int: {
        int v = *std::get<int *>(d.Field);
        // Only column-width entries get this; other ints are written as they are, zero included.
        if (v == 0 && isColumnWidth(d))
            v = 100; // a column shrunk to nothing comes back usable
        // When the hook is set, FilesToTrack is saved from the recent-files list's current
        // maximum, and the field itself is left unchanged.
        if (std::get<int *>(d.Field) == &FilesToTrack && ConfigHooks.MRUMaxFiles)
            v = ConfigHooks.MRUMaxFiles();
        store.WriteInteger(section, name, v);
        break;
    }
    case K::Float: store.WriteFloat(section, name, *std::get<double *>(d.Field)); break;
    case K::Str: store.WriteString(section, name, *std::get<QString *>(d.Field)); break;
    }
}

void writeStep(TRegIniStore &store, TSaveStep step)
{
    // Scanning the whole table per step keeps table order within the step.
    for (const auto &d : SettingsTable())
        if (d.Step == step)
            writeFrom(store, d);
}

void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

} // namespace

const char *TSettingDesc::Section() const
{
    // Only FindRep and Grep map to subkeys; every other step, CloneOnly included, resolves to the
    // configuration key itself.
    return Step == TSaveStep::FindRep ? "FindRep" : Step == TSaveStep::Grep ? "Grep" : "";
}

const std::vector<TSettingDesc> &SettingsTable()
{
    // Built once on first use; the function-local static makes references and FindSetting's
    // pointers valid for the rest of the process.
    static const std::vector<TSettingDesc> table = buildTable();
    return table;
}

const TSettingDesc *FindSetting(const QString &name)
{
    // Returns the first entry, in table order, that matches either spelling with case ignored, or
    // nullptr when none does.
    for (const auto &d : SettingsTable())
        if (name.compare(QLatin1String(d.Name), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String(d.ReadName), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

void ResetSettings()
{
    // Uses the same defaults as load, including Splash and PCCol4, which load does not read.
    for (const auto &d : SettingsTable())
        setField(d, defaultOf(d));
    for (QStringList *l : {&LastFind, &LastReplace, &PFindList, &PFileMask, &PDirectoryList, &Lastfiles})
        l->clear();
    // Fonts are rebuilt after the fields because they are parsed from the just-reset DefFont and
    // PrinterFont.
    EditorFont = TFont();
    FontFromString(DefFont, EditorFont);
    PrintFont = TFont();
    FontFromString(PrinterFont, PrintFont);
    FindOptions = 0;
    WMTBMode = QStringLiteral("S");
    FTTBMode = QStringLiteral("S");
    PCTBMode = QStringLiteral("S");
    PFTBMode = QStringLiteral("S");
}

// ---- Lists ------------------------------------------------------------------------------------

void StripValueNames(QStringList &lines)
{
    for (QString &line : lines) {
        // Only the first "=" counts, so "3=a=b" becomes "a=b"; a line without "=" is kept whole.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0)
            line = line.mid(eq + 1);
    }
}

QStringList LoadList(TRegIniStore &store, const QString &subKey)
{
    // Creating the subkey first means a missing list reads as empty and exists for later saves.
    store.CreateKey(subKey);
    QStringList lines = store.ReadSectionValues(subKey);
    StripValueNames(lines);
    return lines;
}

void SaveList(TRegIniStore &store, const QString &subKey, const QStringList &list)
{
    // Deleting before rewriting drops stale entries: shrinking a five-entry list to three would
    // otherwise leave "3" and "4" behind. An empty list leaves an empty subkey.
    store.DeleteKey(subKey);
    store.CreateKey(subKey);
    for (int i = 0; i < list.size(); ++i)
        store.WriteString(subKey, QString::number(i), list[i]);
}

void CloneSettingValues(const TRegIniStore &source, TRegIniStore &target)
{
    // Reads each value by its read spelling and writes it by its save name, using defaultOf for
    // missing values (the home folder for LastPath). Lists and the password are not copied here.
    for (const auto &d : SettingsTable()) {
        const QString section = QString::fromLatin1(d.Section());
        const QString readName = QString::fromLatin1(d.ReadName);
        const QString name = QString::fromLatin1(d.Name);
        const auto def = defaultOf(d);
        switch (d.Kind) {
        case K::Bool: target.WriteBool(section, name, source.ReadBool(section, readName, std::get<bool>(def))); break;
        case K::Int: target.WriteInteger(section, name, source.ReadInteger(section, readName, std::get<int>(def))); break;
        case K::Float: target.WriteFloat(section, name, source.ReadFloat(section, readName, std::get<double>(def))); break;
        case K::Str: target.WriteString(section, name, source.ReadString(section, readName, std::get<QString>(def))); break;
        }
    }
}

// ---- Load and save ----------------------------------------------------------------------------

void LoadConfigSettings()
{
    IsNT351 = false;
    TRegIniStore store(QStringLiteral("C_USERS"), ConfigKeyPath(ConfigName));

    // Lists are read before the table entries, and Lastfiles further below.
    LastFind = LoadList(store, QStringLiteral("LastFind"));
    PFileMask = LoadList(store, QStringLiteral("PFileMask"));
    PFindList = LoadList(store, QStringLiteral("PFindlist"));
    PDirectoryList = LoadList(store, QStringLiteral("PDirectoryList"));
    LastReplace = LoadList(store, QStringLiteral("LastReplace"));

    // FindRep and Grep entries are skipped here because they live in subkeys read further below;
    // Loaded false leaves Splash and PCCol4 untouched.
    for (const auto &d : SettingsTable())
        if (d.Loaded && d.Step != TSaveStep::FindRep && d.Step != TSaveStep::Grep)
            readInto(store, d);
    EditorFont = TFont();
    FontFromString(DefFont, EditorFont);
    PrintFont = TFont();
    FontFromString(PrinterFont, PrintFont);
    // The hooks run after the fields are filled, so the page-setup and block-fill controls see the
    // loaded values.
    call(ConfigHooks.PageSetupFromSettings);
    call(ConfigHooks.BlockFillFromSettings);
    if (!DefaultFileMask.contains(QChar(0xE3)))
        DefaultFileMask = BuiltInFileMasks();

    Lastfiles = LoadList(store, QStringLiteral("Lastfiles"));

    store.CreateKey(QStringLiteral("FindRep"));
    for (const auto &d : SettingsTable())
        if (d.Step == TSaveStep::FindRep)
            readInto(store, d);
    // For example, FindMatchCase true and FindForward false, with the other flags at their
    // defaults, give 4 + 2 = 6.
    FindOptions = 0;
    if (FindMatchCase)
        FindOptions += 4;
    if (FindWholeWord)
        FindOptions += 0x40;
    if (!FindForward)
        FindOptions += 2;
    if (!FindFromCursor)
        FindOptions += 8;

    store.CreateKey(QStringLiteral("Grep"));
    for (const auto &d : SettingsTable())
        if (d.Step == TSaveStep::Grep)
            readInto(store, d);
    // Flush pushes out the subkeys created above along with any other pending store changes.
    store.Flush();
}

void SaveConfigSettings()
{
    TRegIniStore store(QStringLiteral("C_USERS"), ConfigKeyPath(ConfigName));
    // Long-lived windows put their controls' state into the settings first.
    call(ConfigHooks.PageSetupToSettings);
    call(ConfigHooks.BlockFillToSettings);
    call(ConfigHooks.PrivateClipToSettings);
    call(ConfigHooks.ViewVRNToSettings);
    // Evaluated once and false when the hook is unset; it gates both the PowerFinder step and its
    // three lists, so those stored values stay as they were when it is false.
    const bool finderShown = ConfigHooks.PowerFinderShown && ConfigHooks.PowerFinderShown();
    if (finderShown)
        call(ConfigHooks.PowerFinderToSettings);

    writeStep(store, TSaveStep::Windows);
    if (finderShown)
        writeStep(store, TSaveStep::PowerFinder);
    writeStep(store, TSaveStep::Main);

    // The open-files list is kept only while reloading is enabled; otherwise the subkey is removed
    // and the next load yields an empty list.
    if (ReloadLastOpenFiles)
        SaveList(store, QStringLiteral("Lastfiles"), Lastfiles);
    else
        store.DeleteKey(QStringLiteral("Lastfiles"));
    SaveList(store, QStringLiteral("LastFind"), LastFind);
    if (finderShown) {
        SaveList(store, QStringLiteral("PFindList"), PFindList);
        SaveList(store, QStringLiteral("PFileMask"), PFileMask);
        SaveList(store, QStringLiteral("PDirectoryList"), PDirectoryList);
    }
    SaveList(store, QStringLiteral("LastReplace"), LastReplace);

    writeStep(store, TSaveStep::AfterLists);
    // The password goes after AfterLists and before Late. It is skipped for the default
    // configuration and for blank or whitespace-only passwords, leaving any stored value as it is.
    if (!IsDefaultConfig(ConfigName) && !ConfigPassword.trimmed().isEmpty())
        SetConfigPassword(store, ConfigPassword);
    writeStep(store, TSaveStep::Late);
    // Each subkey is created before its step writes into it.
    store.CreateKey(QStringLiteral("FindRep"));
    writeStep(store, TSaveStep::FindRep);
    store.CreateKey(QStringLiteral("Grep"));
    writeStep(store, TSaveStep::Grep);
    store.Flush();
}

// ---- Tool-window toolbar modes ------------------------------------------------------------------

void LoadToolWindowModes()
{
    TRegIniStore store(QStringLiteral("C_USERS"), ConfigKeyPath(ConfigName));
    // Creating the subkey first lets missing values fall back to "S".
    store.CreateKey(QStringLiteral("Toolbars"));
    WMTBMode = store.ReadString(QStringLiteral("Toolbars"), QStringLiteral("WMTBMode"), QStringLiteral("S"));
    FTTBMode = store.ReadString(QStringLiteral("Toolbars"), QStringLiteral("FTTBMode"), QStringLiteral("S"));
    PCTBMode = store.ReadString(QStringLiteral("Toolbars"), QStringLiteral("PCTBMode"), QStringLiteral("S"));
    PFTBMode = store.ReadString(QStringLiteral("Toolbars"), QStringLiteral("PFTBMode"), QStringLiteral("S"));
}

void SaveToolWindowModes()
{
    TRegIniStore store(QStringLiteral("C_USERS"), ConfigKeyPath(ConfigName));
    // The four modes are written to the Toolbars subkey, then flushed.
    store.WriteString(QStringLiteral("Toolbars"), QStringLiteral("WMTBMode"), WMTBMode);
    store.WriteString(QStringLiteral("Toolbars"), QStringLiteral("FTTBMode"), FTTBMode);
    store.WriteString(QStringLiteral("Toolbars"), QStringLiteral("PCTBMode"), PCTBMode);
    store.WriteString(QStringLiteral("Toolbars"), QStringLiteral("PFTBMode"), PFTBMode);
    store.Flush();
}
