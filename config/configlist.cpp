/*
 * Lists, clones and deletes configurations, and writes or removes the desktop shortcut that starts
 * one. A configuration lives in a registry key below ConfigsKey and in the folder from
 * Paths::ConfigFolder. Cloning, deleting and writing a shortcut check names with
 * Paths::IsSafeConfigName before they touch anything. Every question and warning goes through
 * Prompts with parent as owner. CloneConfig runs the login dialog, then CloneConfigAs copies the
 * key's values, lists and folder files, and then a shortcut is offered. DeleteConfig asks first,
 * checks any stored password, and then removes the key, the folders, the speller section and the
 * shortcuts.
 */
#include "config/configlist.h"

#include "components/zorres.h"
#include "components/zorvekvar.h"
#include "config/login.h"
#include "config/password.h"
#include "config/settings.h"
#include "config/spellconfig.h"
#include "config/cmdline.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "platform/shelllink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Only ever compared with upper-cased names, so the default configuration is refused in any
// spelling of its case.
const QString DefaultName = QStringLiteral("ZORVEK");
const QString ShortcutCaption = QStringLiteral("Create Zorvek Shortcut?");
// Both ConfigShortcutFile and WriteConfigShortcut build the shortcut's file name from this text.
// If it changes, RemoveConfigShortcuts looks for the new name and no longer finds shortcuts
// written under the old one.
const QString ProductText = QString::fromUtf8("Zorvek Edit\u00B3\u00B2 1.9");
const QString Manually = QStringLiteral("You will have to ");
// Puts the second sentence of each warning below the first.
const QString LfCr = QStringLiteral("\n\r");

// A single OK button; the answer is not used.
void warn(const QString &text, QWidget *parent)
{
    Prompts().messageDlg(text, mtWarning, mbOK, mbNone, parent);
}

// True only for an answer of Yes; any other result counts as No.
bool yes(const QString &text, QWidget *parent)
{
    return Prompts().messageDlg(text, mtConfirmation, mbYesNo, mbNone, parent) == mbYes;
}

// Stored values copied as text, in the source's order.
void copyValuesAsText(const TRegIniStore &src, TRegIniStore &dst, const QString &section)
{
    for (const QString &name : src.ReadSection(section))
        dst.WriteString(section, name, src.ReadString(section, name, QString()));
}

void copyFile(const QString &from, const QString &to, const QString &shownFolder, const QString &name, QWidget *parent)
{
    // QFile::copy does not overwrite an existing file, so the target is removed first. Without
    // this, cloning onto a folder that still holds files would fail for each of them.
    QFile::remove(to);
    // A failed copy is only reported; the caller goes on with the remaining files.
    if (!QFile::copy(from, to))
        warn(QStringLiteral("Could not copy file ") + shownFolder + QLatin1Char('/') + name + QLatin1Char('!') + LfCr
             + Manually + QStringLiteral("copy this file manually!"),
             parent);
}

void copySubfolder(const QString &srcDir, const QString &dstDir, const QString &sub, QWidget *parent)
{
    const QString from = srcDir + QLatin1Char('/') + sub;
    const QString to = dstDir + QLatin1Char('/') + sub;
    // The target subfolder is made even when the source has none, because entryList of a missing
    // folder is simply empty.
    QDir().mkpath(to);
    // Only files one level down are copied; folders nested inside the subfolder are not.
    for (const QString &f : QDir(from).entryList(QDir::Files | QDir::Hidden))
        copyFile(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f, from, f, parent);
}

// Removes the folder's files, then the folder; each failure reported, the delete goes on.
void removeFolder(const QString &dir, QWidget *parent)
{
    // A missing path, or a file, is skipped without a warning, so a configuration that never had
    // the folder deletes quietly.
    if (!QFileInfo(dir).isDir())
        return;
    // System files are listed as well so that the folder can be emptied. Subfolders are not
    // removed here, and rmdir removes only an empty folder. A subfolder the user chose to keep in
    // DeleteConfig therefore makes the last step warn.
    for (const QString &f : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!QFile::remove(dir + QLatin1Char('/') + f))
            warn(QStringLiteral("Could not delete file ") + dir + QLatin1Char('/') + f + QLatin1Char('!') + LfCr
                 + Manually + QStringLiteral("remove this file manually!"),
                 parent);
    }
    if (!QDir().rmdir(dir))
        warn(QStringLiteral("Could not remove directory ") + dir + QLatin1Char('!') + LfCr + Manually
             + QStringLiteral("remove this directory manually!"),
             parent);
}

bool keyExists(const QString &name)
{
    // KeyExists asks for a child key of ConfigsKey with this name.
    TRegIniStore store(QStringLiteral("C_USERS"), ConfigsKey);
    return store.KeyExists(name);
}

} // namespace

QStringList ConfigNames()
{
    TRegIniStore store(QStringLiteral("C_USERS"), ConfigsKey);
    QStringList names;
    // Upper-casing matches the form used by DefaultName and CanDeleteConfig, so a key stored as
    // "work" is listed as "WORK".
    for (const QString &n : store.GetKeyNames())
        names << n.toUpper();
    return names;
}

bool CanDeleteConfig(const QString &name)
{
    const QString upper = name.toUpper();
    // Example: with ConfigName "Work", the name "work" upper-cases to "WORK", which matches the
    // running configuration and gives false. An empty name is also false.
    return !upper.isEmpty() && upper != DefaultName && upper != ConfigName.toUpper();
}

bool ConfigHasPassword(const QString &name)
{
    if (IsDefaultConfig(name))
        return false;
    // Any stored value counts, whether a digest or an older enciphered text, without checking what
    // it holds.
    if (!ReadStoredPassword(name).isEmpty())
        return true;
    // Covers a running configuration whose typed password is not yet saved. For example, running
    // "work" with ConfigPassword "x" and no stored value gives true.
    return name.compare(ConfigName, Qt::CaseInsensitive) == 0 && !ConfigPassword.isEmpty();
}

QStringList ConfigShortcutArguments(const QString &name, bool hasPassword)
{
    if (IsDefaultConfig(name))
        return {};
    return {hasPassword ? ConfigSwitchArgument(name) : ConfigSwitchArgument(name) + QLatin1Char(':')};
}

QString ConfigShortcutFile(const QString &name)
{
    // The link only resolves the name in the desktop folder; nothing is saved.
    TZQShellLink link;
    link.SetShellFolder(TShellFolder::sfDesktop);
    // Must build exactly the name used when writing, or removal would miss the file.
    link.SetFileName(ProductText + QLatin1Char(' ') + name + QStringLiteral(" Config"));
    return link.FileName();
}

void RemoveConfigShortcuts(const QString &name)
{
    const QFileInfo wanted(ConfigShortcutFile(name));
    QDir desktop = wanted.dir();
    // Every entry whose name matches without regard to case is removed, not just the first. A
    // failed removal is ignored because the result of remove is not checked.
    for (const QString &file : desktop.entryList(QDir::Files | QDir::Hidden))
        if (file.compare(wanted.fileName(), Qt::CaseInsensitive) == 0)
            desktop.remove(file);
}

void WriteConfigShortcut(const QString &name, bool hasPassword)
{
    // The check comes before anything is built, so an unsafe name writes no file.
    // OfferConfigShortcutFor turns the throw into an error message.
    if (!Paths::IsSafeConfigName(name))
        throw EZQShellLink("The configuration's name cannot be part of a shortcut.");
    TZQShellLink link;
    link.Description = ProductText + name + QStringLiteral(" Config");
    link.Target = QCoreApplication::applicationFilePath();
    link.WorkingDir = Paths::ProgramDir();
    link.IconFile = ProgramIconFile(Paths::ProgramDir());
    link.Arguments = ConfigShortcutArguments(name, hasPassword);
    link.SetShellFolder(TShellFolder::sfDesktop);
    link.SetFileName(ProductText + QLatin1Char(' ') + name + QStringLiteral(" Config"));
    link.Save();
}

QString ShortcutQuestion(const QString &name)
{
    return QStringLiteral("Would you like to create a Desktop Icon to run the ") + name + QStringLiteral(" config?");
}

bool OfferConfigShortcutFor(const QString &name, bool hasPassword, const QString &question, QWidget *parent)
{
    // Any answer but Yes returns false and writes nothing.
    if (Prompts().messageBox(ShortcutCaption, question, mtConfirmation, mbYesNo, mbNone, parent) != mbYes)
        return false;
    try {
        WriteConfigShortcut(name, hasPassword);
    } catch (const EZQShellLink &e) {
        Prompts().messageDlg(QString::fromUtf8(e.what()), mtError, mbOK, mbNone, parent);
        return false;
    }
    return true;
}

QString CloneConfig(const QString &source, QWidget *parent)
{
    // The name field starts with the source's name. If the user keeps it and the source exists,
    // CloneConfigAs refuses it as existing.
    QString name = source;
    QString pass;
    // Cancel, Esc or closing the dialog gives an empty result, and nothing is created.
    if (!ExecuteLogin(name, pass, QStringLiteral("Enter a name and password for the new config!"), parent))
        return {};
    if (!CloneConfigAs(source, name, pass, parent))
        return {};
    // The shortcut asks for a password only for a non-default name with a typed password. Its
    // result does not change what CloneConfig returns.
    OfferConfigShortcutFor(name, !IsDefaultConfig(name) && !pass.isEmpty(), ShortcutQuestion(name), parent);
    return name;
}

bool CloneConfigAs(const QString &source, const QString &newName, const QString &newPassword, QWidget *parent)
{
    // Both names become folder paths and key paths, so both are checked.
    if (!Paths::IsSafeConfigName(newName) || !Paths::IsSafeConfigName(source)) {
        Prompts().messageDlg(QStringLiteral("Error!  Invalid Config Name!  Please try again!"), mtError, mbOK, mbNone, parent);
        return false;
    }
    const QString newDir = Paths::ConfigFolder(newName);
    // Keys compare without case: a clone onto an existing key would overwrite that configuration.
    if (QFileInfo::exists(newDir) || keyExists(newName)) {
        Prompts().messageDlg(QStringLiteral("The config named ") + newName + QStringLiteral(" already exists!"), mtError, mbOK,
                             mbNone, parent);
        return false;
    }

    // The lists and Lastfiles are read from the source before anything is written to the new key.
    TRegIniStore src(QStringLiteral("C_USERS"), ConfigKeyPath(source));
    const QStringList listNames{QStringLiteral("LastFind"), QStringLiteral("PFindList"), QStringLiteral("PFileMask"),
                                QStringLiteral("PDirectoryList"), QStringLiteral("LastReplace")};
    QList<QStringList> lists;
    for (const QString &l : listNames)
        lists << LoadList(src, l);
    const QStringList lastfiles = src.ReadSectionValues(QStringLiteral("Lastfiles"));
    // Makes these sections exist in the source key; the Flush of src further down keeps them.
    for (const QString &s : {QStringLiteral("FindRep"), QStringLiteral("Grep"), QStringLiteral("Toolbars"),
                             QStringLiteral("MRU Items"), QStringLiteral("Sounds")})
        src.CreateKey(s);

    TRegIniStore dst(QStringLiteral("C_USERS"), ConfigKeyPath(newName));
    CloneSettingValues(src, dst);
    const QString tb = QStringLiteral("Toolbars");
    // A mode missing from the source is written as "S", so the clone always holds an explicit
    // value.
    for (const char *mode : {"TBMode", "WMTBMode", "FTTBMode", "PCTBMode", "PFTBMode"})
        dst.WriteString(tb, QString::fromLatin1(mode), src.ReadString(tb, QString::fromLatin1(mode), QStringLiteral("S")));
    for (const char *v : {"DefCaptionType", "DefVisible"})
        dst.WriteInteger(tb, QString::fromLatin1(v), src.ReadInteger(tb, QString::fromLatin1(v), 1));
    dst.WriteBool(tb, QStringLiteral("ByPassVisArray"), src.ReadBool(tb, QStringLiteral("ByPassVisArray"), false));
    const QString positions = QStringLiteral("Toolbars\\Positions");
    // Copies one level of subkeys below Toolbars\Positions, with each value written as text.
    for (const QString &sub : src.GetKeyNames(positions))
        copyValuesAsText(src, dst, positions + QLatin1Char('\\') + sub);

    const QString mru = QStringLiteral("MRU Items");
    // Emptied first so the clone holds only the source's items. Entries are renumbered in source
    // order: two values become F0 and F1.
    dst.DeleteKey(mru);
    dst.CreateKey(mru);
    int n = 0;
    for (const QString &v : src.ReadSection(mru))
        dst.WriteString(mru, QStringLiteral("F") + QString::number(n++), src.ReadString(mru, v, QString()));
    // No password for the default name in any case spelling, nor for an empty one.
    if (newName.toLower() != QLatin1String("zorvek") && !newPassword.isEmpty())
        SetConfigPassword(dst, newPassword);
    const QString sounds = QStringLiteral("Sounds");
    dst.DeleteKey(sounds);
    dst.CreateKey(sounds);
    copyValuesAsText(src, dst, sounds);
    // Lastfiles is carried over only when the source reopens its last files. Otherwise the key is
    // deleted.
    if (src.ReadBool(QString(), QStringLiteral("ReloadLastOpenFiles"), false)) {
        QStringList files = lastfiles;
        StripValueNames(files);
        SaveList(dst, QStringLiteral("Lastfiles"), files);
    } else {
        dst.DeleteKey(QStringLiteral("Lastfiles"));
    }
    // lists[i] was loaded for listNames[i], so the same index writes each list back under its own
    // name.
    for (int i = 0; i < listNames.size(); ++i)
        SaveList(dst, listNames[i], lists[i]);
    dst.CreateKey(QStringLiteral("FindRep"));
    dst.CreateKey(QStringLiteral("Grep"));
    // Both stores are written out before any folder work begins.
    dst.Flush();
    src.Flush();

    // A missing source folder leaves the clone with empty folders, never half made.
    const QString srcDir = Paths::ConfigFolder(source);
    QDir().mkpath(newDir);
    for (const QString &f : QDir(srcDir).entryList(QDir::Files | QDir::Hidden)) {
        // ZorBar.dat keeps its name, in any case spelling. Every other file is renamed after the
        // new configuration: with newName "Work", "a.hst" becomes "workfilehistory.hst".
        const QString target = f.compare(QStringLiteral("ZorBar.dat"), Qt::CaseInsensitive) == 0
            ? f
            : newName.toLower() + QStringLiteral("filehistory.") + QFileInfo(f).suffix();
        copyFile(srcDir + QLatin1Char('/') + f, newDir + QLatin1Char('/') + target, srcDir, f, parent);
    }
    copySubfolder(srcDir, newDir, QStringLiteral("clips"), parent);
    copySubfolder(srcDir, newDir, QStringLiteral("searchresults"), parent);
    // Still true when some file copies failed; each failure was already reported.
    return true;
}

bool DeleteConfig(const QString &name, QWidget *parent)
{
    // Both refusals happen before any question is asked.
    if (!CanDeleteConfig(name) || !Paths::IsSafeConfigName(name))
        return false;
    if (!yes(QStringLiteral("Are you sure you want to delete the ") + name + QStringLiteral(" configuration?"), parent))
        return false;
    // The login step runs only when a password is stored.
    const QString stored = ReadStoredPassword(name);
    if (!stored.isEmpty()) {
        QString config = name;
        QString pass;
        // Only the typed password is used; a name changed in the dialog is ignored.
        if (!ExecuteLogin(config, pass, QStringLiteral("You must enter a password to delete this config!"), parent))
            return false;
        // CheckPassword accepts both the digest form and the older enciphered form.
        if (!CheckPassword(stored, pass)) {
            warn(QStringLiteral("Error!  Invalid Password!  Please try again!"), parent);
            return false;
        }
    }
    {
        // The block ends the store's lifetime, after its Flush, before any folders are removed.
        TRegIniStore store(QStringLiteral("C_USERS"), ConfigsKey);
        const QString positions = name + QStringLiteral("\\Toolbars\\Positions");
        // The Positions subkeys are deleted before the configuration's own key.
        for (const QString &sub : store.GetKeyNames(positions))
            store.DeleteKey(positions + QLatin1Char('\\') + sub);
        store.DeleteKey(name);
        store.Flush();
    }
    const QString dir = Paths::ConfigFolder(name);
    // Each subfolder is asked about separately. Answering No keeps it, and the removal of the
    // folder below then warns because the folder is not empty.
    for (const QString &sub : {QStringLiteral("clips"), QStringLiteral("searchresults")})
        if (yes(QStringLiteral("Are you sure you want to delete the ") + sub + QStringLiteral(" directory for the ") + name
                + QStringLiteral(" configuration?"),
                parent))
            removeFolder(dir + QLatin1Char('/') + sub, parent);
    removeFolder(dir, parent);
    // This runs even when a folder removal only warned, so the result stays true once the key is
    // gone.
    SpellConfig::Erase(name);
    RemoveConfigShortcuts(name);
    Prompts().messageDlg(QStringLiteral("The config named ") + name + QStringLiteral(" has been removed!"), mtInformation, mbOK,
                         mbNone, parent);
    return true;
}
