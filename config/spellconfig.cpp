/*
 * Reads and writes a SpellConfig as one section of the speller.cfg INI file, using numbered keys
 * per dictionary plus counts, and builds defaults when the section is absent. The editing methods
 * keep AddToIndex on an enabled user dictionary with a .udt or .dic extension, or at -1. Every
 * user-list edit either ends in FixAddTo or moves the index with its entry. Save and Erase open
 * the file, change the section and write it back through UpdateFile.
 */
#include "config/spellconfig.h"

#include "platform/inifile.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

// For example, key("Main", 2) gives "Main2".
QString key(const char *base, int i)
{
    return QString::fromLatin1(base) + QString::number(i);
}

// The system's hunspell dictionary for the locale, else en_US; empty when neither is installed.
QString systemDictionary()
{
    const QStringList dirs{QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts")};
    // The locale name comes first: for de_DE both folders are searched before en_US is tried. A
    // .dic counts only when its .aff lies beside it.
    const QStringList names{QLocale::system().name(), QStringLiteral("en_US")};
    for (const QString &name : names)
        for (const QString &dir : dirs) {
            const QString dic = dir + QLatin1Char('/') + name + QStringLiteral(".dic");
            if (QFileInfo::exists(dic) && QFileInfo::exists(dir + QLatin1Char('/') + name + QStringLiteral(".aff")))
                return dic;
        }
    return {};
}

SpellConfig defaults(const QString &configName)
{
    SpellConfig c;
    const QString dic = systemDictionary();
    if (!dic.isEmpty())
        c.Main.push_back(SpellConfig::MainEntry(dic));
    const QString folder = Paths::ConfigFolder(configName);
    // With no configuration folder there is no user dictionary, and AddToIndex stays -1.
    if (!folder.isEmpty()) {
        // For configuration ZORVEK this is zorvek.udt in its folder, enabled and made the add-to
        // target at index 0, the only user entry.
        c.User.push_back({folder + QLatin1Char('/') + configName.toLower() + QStringLiteral(".udt"), true});
        c.AddToIndex = 0;
    }
    return c;
}

} // namespace

QString SpellConfig::FilePath()
{
    return Paths::ProgramDir() + QStringLiteral("/speller.cfg");
}

TSpellMainDict SpellConfig::MainEntry(const QString &fileName)
{
    // completeBaseName drops only the last suffix, so /d/en_US.dic gives Name en_US.
    return {fileName, QFileInfo(fileName).completeBaseName(), true};
}

SpellConfig SpellConfig::Load(const QString &configName)
{
    const TIniFile ini(FilePath());
    return LoadFrom(ini, configName);
}

SpellConfig SpellConfig::LoadFrom(const TIniFile &ini, const QString &configName)
{
    // A section that exists but holds no keys still takes this path and yields empty lists rather
    // than the defaults.
    if (!ini.SectionExists(configName))
        return defaults(configName);
    SpellConfig c;
    // Negative counts are clamped to zero. Entries with an empty file name are skipped, so a later
    // entry's list index can be lower than its key number.
    const int mains = std::max(0, ini.ReadInteger(configName, QStringLiteral("MainCount"), 0));
    for (int i = 0; i < mains; ++i) {
        const QString file = ini.ReadString(configName, key("Main", i), {});
        if (file.isEmpty())
            continue;
        TSpellMainDict d = MainEntry(file);
        // Name and Enabled fall back to the file's base name and to true when their keys are
        // absent.
        d.Name = ini.ReadString(configName, key("MainName", i), d.Name);
        d.Enabled = ini.ReadBool(configName, key("MainEnabled", i), true);
        c.Main.push_back(d);
    }
    const int users = std::max(0, ini.ReadInteger(configName, QStringLiteral("UserCount"), 0));
    for (int i = 0; i < users; ++i) {
        const QString file = ini.ReadString(configName, key("User", i), {});
        if (file.isEmpty())
            continue;
        c.User.push_back({file, ini.ReadBool(configName, key("UserEnabled", i), true)});
    }
    // The stored index is read unchecked; FixAddTo below moves an index that is not a candidate to
    // the first candidate, or to -1.
    c.AddToIndex = ini.ReadInteger(configName, QStringLiteral("AddTo"), -1);
    // Only the low 16 bits are kept; a missing key keeps the default options.
    c.Options = static_cast<std::uint16_t>(ini.ReadInteger(configName, QStringLiteral("Options"), c.Options) & 0xFFFF);
    c.FixAddTo();
    return c;
}

void SpellConfig::SaveTo(TIniFile &ini, const QString &configName) const
{
    // Erasing first drops the keys of entries that no longer exist, such as Main3 after the list
    // shrank to two.
    ini.EraseSection(configName);
    for (size_t i = 0; i < Main.size(); ++i) {
        ini.WriteString(configName, key("Main", int(i)), Main[i].FileName);
        ini.WriteString(configName, key("MainName", int(i)), Main[i].Name);
        ini.WriteBool(configName, key("MainEnabled", int(i)), Main[i].Enabled);
    }
    ini.WriteInteger(configName, QStringLiteral("MainCount"), int(Main.size()));
    for (size_t i = 0; i < User.size(); ++i) {
        ini.WriteString(configName, key("User", int(i)), User[i].FileName);
        ini.WriteBool(configName, key("UserEnabled", int(i)), User[i].Enabled);
    }
    ini.WriteInteger(configName, QStringLiteral("UserCount"), int(User.size()));
    ini.WriteInteger(configName, QStringLiteral("AddTo"), AddToIndex);
    ini.WriteInteger(configName, QStringLiteral("Options"), Options);
}

bool SpellConfig::Save(const QString &configName, QString *error) const
{
    // The program folder is created first, so the first save succeeds even when that folder is
    // missing.
    QDir().mkpath(Paths::ProgramDir());
    TIniFile ini(FilePath());
    SaveTo(ini, configName);
    if (ini.UpdateFile())
        return true;
    // The error text comes from the INI file object only when UpdateFile fails.
    if (error)
        *error = ini.ErrorString();
    return false;
}

bool SpellConfig::Erase(const QString &configName)
{
    TIniFile ini(FilePath());
    // A missing section counts as success, and the file is not rewritten.
    if (!ini.SectionExists(configName))
        return true;
    ini.EraseSection(configName);
    return ini.UpdateFile();
}

std::vector<int> SpellConfig::AddToCandidates() const
{
    std::vector<int> out;
    for (size_t i = 0; i < User.size(); ++i) {
        // Only the last suffix counts, compared lower-cased: words.UDT qualifies, words.txt does
        // not.
        const QString ext = QFileInfo(User[i].FileName).suffix().toLower();
        if (User[i].Enabled && (ext == QLatin1String("udt") || ext == QLatin1String("dic")))
            out.push_back(int(i));
    }
    return out;
}

void SpellConfig::FixAddTo()
{
    const std::vector<int> c = AddToCandidates();
    // A target that is still a candidate stays, even when an earlier candidate exists.
    if (std::find(c.begin(), c.end(), AddToIndex) != c.end())
        return;
    AddToIndex = c.empty() ? -1 : c.front();
}

void SpellConfig::SetOption(TSpellOption bit, bool on)
{
    // Clearing masks with the complement: Options 20 with soReCheck (16) turned off gives 4.
    Options = on ? std::uint16_t(Options | bit) : std::uint16_t(Options & ~bit);
}

bool SpellConfig::MoveMain(int i, bool up)
{
    const int j = up ? i - 1 : i + 1;
    // Moving the first entry up or the last entry down puts j out of range, returns false and
    // changes nothing.
    if (i < 0 || j < 0 || i >= int(Main.size()) || j >= int(Main.size()))
        return false;
    std::swap(Main[i], Main[j]);
    return true;
}

bool SpellConfig::MoveUser(int i, bool up)
{
    const int j = up ? i - 1 : i + 1;
    if (i < 0 || j < 0 || i >= int(User.size()) || j >= int(User.size()))
        return false;
    std::swap(User[i], User[j]);
    // The target follows its file: when entry 2 moves up, AddToIndex 2 becomes 1 and AddToIndex 1
    // becomes 2.
    if (AddToIndex == i)
        AddToIndex = j;
    else if (AddToIndex == j)
        AddToIndex = i;
    return true;
}

bool SpellConfig::RemoveMain(int i)
{
    if (i < 0 || i >= int(Main.size()))
        return false;
    Main.erase(Main.begin() + i);
    return true;
}

bool SpellConfig::RemoveUser(int i)
{
    if (i < 0 || i >= int(User.size()))
        return false;
    User.erase(User.begin() + i);
    // Removing the target clears it so FixAddTo picks the first candidate. A target after the
    // removed entry shifts down by one and still names the same file.
    if (AddToIndex == i)
        AddToIndex = -1;
    else if (AddToIndex > i)
        --AddToIndex;
    FixAddTo();
    return true;
}

void SpellConfig::AddUser(const QString &fileName)
{
    // The new entry becomes the target only when no candidate was set before.
    User.push_back({fileName, true});
    FixAddTo();
}

void SpellConfig::SetUserEnabled(int i, bool on)
{
    if (i < 0 || i >= int(User.size()))
        return;
    User[i].Enabled = on;
    // Disabling the target moves the index to the first remaining candidate. Enabling an entry
    // keeps an existing valid target.
    FixAddTo();
}

QStringList SpellConfig::EnabledMainFiles() const
{
    QStringList out;
    for (const auto &d : Main)
        if (d.Enabled)
            out << d.FileName;
    return out;
}

QStringList SpellConfig::EnabledUserFiles() const
{
    QStringList out;
    for (const auto &d : User)
        if (d.Enabled)
            out << d.FileName;
    return out;
}

QString SpellConfig::AddToFile() const
{
    // The range check gives an empty text for -1 as well as for an index beyond the list.
    return AddToIndex >= 0 && AddToIndex < int(User.size()) ? User[AddToIndex].FileName : QString();
}
