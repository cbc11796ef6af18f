/*
 * Keeps the fixed table of sound events and reads and writes each event's WAV path as the string
 * value "Sound<number>" under the configuration's Sounds key through TRegIniStore. PlaySystemSound
 * reads the binding afresh for every play. TSoundPageModel loads one row per event in Init and
 * edits the rows' optional paths in memory through Browse and Choose. SaveSounds writes all rows
 * back and then empties them; Clear is the one edit that writes at once. The row-index methods go
 * through Rows.at, so they throw std::out_of_range until Init has filled the rows.
 */
#include "config/sounds.h"

#include "config/kconfig.h"
#include "config/settings.h"
#include "platform/registry.h"
#include "platform/sound.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// The numbers rise by ten in list order; the Sound page re-sorts by name in Init, so this order is
// what EventSounds exposes.
constexpr std::array<TEventSound, 34> Events{{
    {10, "File open"},
    {20, "File open window"},
    {30, "File close"},
    {40, "File save"},
    {50, "File new"},
    {60, "File delete"},
    {70, "File finder"},
    {80, "Load system files"},
    {90, "Open VRNQwk folders"},
    {100, "Zorvek start"},
    {110, "Zorvek end"},
    {120, "Tile windows"},
    {130, "Cascade windows"},
    {140, "Arrange icons"},
    {150, "Paste to new window"},
    {160, "Copy to new window"},
    {170, "Spell check"},
    {180, "Spell error"},
    {190, "Send mail"},
    {200, "Config box"},
    {210, "Print"},
    {220, "Wordwrap"},
    {230, "ROT-13"},
    {240, "Find"},
    {250, "Find & replace"},
    {260, "Fast Finder done"},
    {270, "Minimize Zorvek"},
    {280, "Didoz Azizid"},
    {290, "Window Manager"},
    {300, "File Tracker"},
    {310, "Private Clipboard"},
    {320, "Paste from private clip"},
    {330, "Copy to private clip"},
    {340, "Last search results"},
}};

// The number of the "Config box" entry above; Init plays it when the page opens.
constexpr int ConfigBoxEvent = 200;

} // namespace

std::span<const TEventSound> EventSounds()
{
    return Events;
}

QString EventSoundName(int number)
{
    // Linear scan; a number outside the table, such as 205, falls through to an empty text.
    for (const TEventSound &e : Events)
        if (e.Number == number)
            return QString::fromUtf8(e.Name);
    return {};
}

QString EventSoundValueName(int number)
{
    // For example, 30 gives "Sound30".
    return QStringLiteral("Sound") + QString::number(number);
}

QString SoundsKeyPath()
{
    return ConfigKeyPath(ConfigName) + QStringLiteral("\\Sounds");
}

QString ReadEventSound(int number)
{
    // The whole path: a path cut short could name another file.
    TRegIniStore store(QStringLiteral("C_USERS"), SoundsKeyPath());
    return store.ReadString(QString(), EventSoundValueName(number), QString());
}

void WriteEventSound(int number, const QString &path)
{
    TRegIniStore store(QStringLiteral("C_USERS"), SoundsKeyPath());
    store.WriteString(QString(), EventSoundValueName(number), path);
    store.Flush();
}

void TConfigBox::PlaySystemSound(int event)
{
    // The UseSounds flag, which EnableSounds sets, silences every event here but not the page's
    // Play button.
    if (!UseSounds)
        return;
    // Read at every call: a binding stored by the dialog counts from the next event on.
    const QString path = ReadEventSound(event);
    // An empty stored value means no binding, so nothing plays.
    if (!path.isEmpty())
        PlaySound(path);
}

void TSoundPageModel::Init()
{
    Rows.clear();
    // The sound is chosen from the stored binding before the rows load, so unsaved page edits
    // never affect it.
    TConfigBox::PlaySystemSound(ConfigBoxEvent);
    TRegIniStore store(QStringLiteral("C_USERS"), SoundsKeyPath());
    for (const TEventSound &e : Events) {
        Row row{QString::fromUtf8(e.Name), e.Number, std::nullopt};
        const QString path = store.ReadString(QString(), EventSoundValueName(e.Number), QString());
        // An empty stored string becomes no value, so CurrPathText shows NoneText and CanPlay is
        // false for it.
        if (!path.isEmpty())
            row.Path = path;
        Rows.push_back(std::move(row));
    }
    // A sorted list box orders by its texts without regard to case.
    std::stable_sort(Rows.begin(), Rows.end(), [](const Row &a, const Row &b) {
        // The stable sort keeps event-number order between names that differ only in case.
        return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
    });
}

int TSoundPageModel::rowOf(int number) const
{
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].Number == number)
            return int(i);
    return -1;
}

QString TSoundPageModel::CurrPathText(int row) const
{
    const Row &r = Rows.at(size_t(row));
    return r.Path ? *r.Path : NoneText;
}

bool TSoundPageModel::CanPlay(int row) const
{
    return Rows.at(size_t(row)).Path.has_value();
}

void TSoundPageModel::Play(int row) const
{
    if (const auto &path = Rows.at(size_t(row)).Path)
        PlaySound(*path);
}

void TSoundPageModel::Stop()
{
    StopSound();
}

TFileDialogParams TSoundPageModel::BrowseParams(int row) const
{
    const Row &r = Rows.at(size_t(row));
    TFileDialogParams params;
    params.Title = QStringLiteral("Select a WAV file for the ") + r.Name + QStringLiteral(" Event");
    // For /snd/a.wav this is /snd; an unbound row starts in the folder of the last file chosen on
    // this page.
    params.InitialDir = r.Path ? QFileInfo(*r.Path).path() : LastPath;
    params.Filter = QStringLiteral("Wav files|*.wav");
    params.Options = ofFileMustExist;
    return params;
}

bool TSoundPageModel::Browse(int row, QWidget *parent)
{
    TFileDialogParams params = BrowseParams(row);
    params.Parent = parent;
    const TFileDialogResult chosen = Prompts().getOpenFileNames(params);
    if (!chosen.accepted())
        return false;
    // The chosen name is made absolute before it is stored in the row.
    Choose(row, QFileInfo(chosen.file()).absoluteFilePath());
    return true;
}

void TSoundPageModel::Choose(int row, const QString &path)
{
    Rows.at(size_t(row)).Path = path;
    // Remembered for the next BrowseParams of an unbound row.
    LastPath = QFileInfo(path).path();
}

void TSoundPageModel::Clear(int row)
{
    Row &r = Rows.at(size_t(row));
    r.Path.reset();
    // Unlike Choose, this writes the empty value now; SaveSounds writes it again along with the
    // other rows.
    WriteEventSound(r.Number, QString());
}

void TSoundPageModel::EnableSounds(bool on)
{
    UseSounds = on;
}

void TSoundPageModel::SaveSounds()
{
    TRegIniStore store(QStringLiteral("C_USERS"), SoundsKeyPath());
    for (const Row &r : Rows)
        store.WriteString(QString(), EventSoundValueName(r.Number), r.Path.value_or(QString()));
    store.Flush();
    // With the rows dropped, Init must run again before any row method is called.
    Rows.clear();
}
