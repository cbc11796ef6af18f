/*
 * Tests the event sounds that each configuration binds to files: the table of events, playing a
 * bound sound through the configuration box, and the sound page model behind the settings dialog.
 * Each test runs in a fresh start environment with a recording sound output, so checks look at
 * which files were started and how many stops came, not at audio. Bindings are stored under the
 * configuration name, so tests switch ConfigName to show whose value is read. The page model takes
 * working copies at Init, and SaveSounds writes every row back.
 */
#include "startenv.h"

#include "config/kconfig.h"
#include "config/sounds.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "platform/sound.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

class SoundsTest : public testing::Test {
protected:
    // The globals are reset here because tests change ConfigName, UseSounds and LastPath.
    void SetUp() override
    {
        ASSERT_TRUE(env.valid());
        ConfigName = "WORK";
        UseSounds = true;
        LastPath = env.Dir.path();
    }

    // Writes a small file only when it is absent, so asking twice for one name returns the same
    // path and leaves the file unchanged.
    QString wav(const char *name)
    {
        const QString path = env.Dir.filePath(name);
        QFile f(path);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write("RIFF");
        return path;
    }

    // True once the sounds subkey of the current configuration exists in the store.
    bool soundsKeyExists()
    {
        TRegIniStore store;
        return store.KeyExists(SoundsKeyPath());
    }

    TStartEnv env;
    TRecordingSoundOutput output;
    // Declared after output, so the scope that sends playback to output is built after it and
    // destroyed before it.
    TSoundOutputScope outputScope{output};
};

TEST_F(SoundsTest, EventTable)
{
    const auto events = EventSounds();
    // Index i holds number 10*(i+1), so the 34 entries run 10, 20, …, 340.
    ASSERT_EQ(events.size(), 34u);
    QSet<QString> names;
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].Number, int(10 * (i + 1)));
        names.insert(QString::fromUtf8(events[i].Name));
    }
    EXPECT_EQ(names.size(), 34);
    EXPECT_EQ(EventSoundName(100), "Zorvek start");
    EXPECT_EQ(EventSoundName(340), "Last search results");
    // 15 falls between two event numbers, so it has no name.
    EXPECT_EQ(EventSoundName(15), "");
    EXPECT_EQ(EventSoundValueName(10), "Sound10");
    EXPECT_EQ(EventSoundValueName(340), "Sound340");
}

TEST_F(SoundsTest, PlaySystemSound)
{
    enum class Bound { Missing, Empty, NoSuchFile, File };
    const struct {
        const char *name;
        bool useSounds;
        Bound bound;
        bool busy; // a sound still plays
        bool plays;
    } cases[] = {
        {"Bound", true, Bound::File, false, true},
        {"SoundsOff", false, Bound::File, false, false},
        {"MissingValue", true, Bound::Missing, false, false},
        {"EmptyValue", true, Bound::Empty, false, false},
        {"FileGone", true, Bound::NoSuchFile, false, false},
        {"AnotherStillPlays", true, Bound::File, true, false},
    };
    for (const auto &c : cases) {
        // Each case gets its own configuration, so a binding written by an earlier case cannot
        // leak in; MissingValue reads C_MissingValue, where nothing was ever written.
        ConfigName = QString("C_") + c.name;
        const QString file = wav("bark.wav");
        if (c.bound == Bound::Empty)
            WriteEventSound(40, "");
        else if (c.bound == Bound::NoSuchFile)
            WriteEventSound(40, env.Dir.filePath("gone.wav"));
        else if (c.bound == Bound::File)
            WriteEventSound(40, file);
        UseSounds = c.useSounds;
        output.Started.clear();
        // With busy set, the call must start nothing and must not stop the sound already playing.
        output.Playing = c.busy;

        TConfigBox::PlaySystemSound(40);

        EXPECT_EQ(output.Started, c.plays ? QStringList{file} : QStringList()) << c.name;
        EXPECT_EQ(output.Stops, 0) << c.name;
        if (c.useSounds) { // the subkey is there after a read, even for a missing value
            EXPECT_TRUE(soundsKeyExists()) << c.name;
        }
    }
}

TEST_F(SoundsTest, BindingsBelongToTheConfigurationAndAreReadAtEveryCall)
{
    const QString a = wav("a.wav"), b = wav("b.wav");
    ConfigName = "OTHER";
    WriteEventSound(10, a);
    ConfigName = "WORK";
    // A binding written under OTHER does not reach WORK.
    TConfigBox::PlaySystemSound(10);
    EXPECT_TRUE(output.Started.isEmpty());

    WriteEventSound(10, a);
    TConfigBox::PlaySystemSound(10);
    // Ends the first sound, so the second play is not refused as busy, as in AnotherStillPlays.
    output.finish();
    WriteEventSound(10, b);
    TConfigBox::PlaySystemSound(10);
    EXPECT_EQ(output.Started, (QStringList{a, b}));

    // Names of configurations compare without case, like their registry keys.
    ConfigName = "work";
    EXPECT_EQ(ReadEventSound(10), b);
}

TEST_F(SoundsTest, SoundPageRowsAndPlay)
{
    const QString open = wav("open.wav"), box = wav("box.wav");
    WriteEventSound(10, open);
    WriteEventSound(200, box);
    UseSounds = false;

    TSoundPageModel page;
    page.Init();
    EXPECT_TRUE(output.Started.isEmpty()); // the dialog's own event follows UseSounds

    const auto &rows = page.rows();
    ASSERT_EQ(rows.size(), 34u);
    // Strictly increasing under a case-blind compare, so names are sorted and unique.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].Name.compare(rows[i].Name, Qt::CaseInsensitive), 0) << i;
    EXPECT_EQ(rows.front().Name, "Arrange icons");

    const int fileOpen = page.rowOf(10), fileSave = page.rowOf(40);
    ASSERT_GE(fileOpen, 0);
    EXPECT_EQ(page.CurrPathText(fileOpen), open);
    EXPECT_TRUE(page.CanPlay(fileOpen));
    EXPECT_EQ(page.CurrPathText(fileSave), "<None>");
    EXPECT_FALSE(page.CanPlay(fileSave));

    // An unbound row plays nothing.
    page.Play(fileSave);
    EXPECT_TRUE(output.Started.isEmpty());
    page.Play(fileOpen); // Play does not ask UseSounds
    EXPECT_EQ(output.Started, QStringList{open});
    TSoundPageModel::Stop();
    EXPECT_EQ(output.Stops, 1);
    EXPECT_FALSE(output.Playing);

    UseSounds = true;
    output.Started.clear();
    TSoundPageModel again;
    // Event 200 is bound to box, so it is the only file started.
    again.Init(); // plays "Config box" first
    EXPECT_EQ(output.Started, QStringList{box});
    TSoundPageModel::EnableSounds(false);
    EXPECT_FALSE(UseSounds);
}

TEST_F(SoundsTest, SoundPageBrowseClearAndSave)
{
    const QString old = wav("old.wav");
    QDir().mkpath(env.Dir.filePath("chosen"));
    const QString chosen = env.Dir.filePath("chosen/new.wav");
    wav("chosen/new.wav");
    WriteEventSound(30, old);
    WriteEventSound(60, old);

    TScriptedPrompts prompts;
    TPromptsScope scope(prompts);
    // Answers in order: pick chosen, cancel with an empty list, then pick chosen again.
    prompts.pushFiles({chosen}).pushFiles({}).pushFiles({chosen});

    TSoundPageModel page;
    page.Init();
    const int fileNew = page.rowOf(50), fileClose = page.rowOf(30), fileDelete = page.rowOf(60);

    LastPath = "/last/folder";
    EXPECT_TRUE(page.Browse(fileNew));
    EXPECT_FALSE(page.Browse(fileClose)); // cancelled: unchanged
    EXPECT_TRUE(page.Browse(fileClose));
    ASSERT_EQ(prompts.asked().size(), 3);
    const TFileDialogParams &first = prompts.asked()[0].File;
    EXPECT_EQ(first.Title, "Select a WAV file for the File new Event");
    EXPECT_EQ(first.Filter, "Wav files|*.wav");
    EXPECT_EQ(first.InitialDir, "/last/folder"); // no sound yet: LastPath
    EXPECT_TRUE(first.Options.testFlag(ofFileMustExist));
    // fileClose is still bound to old here, so the dialog opens in old's folder rather than
    // LastPath.
    EXPECT_EQ(prompts.asked()[1].File.InitialDir, env.Dir.path()); // the bound file's folder
    EXPECT_EQ(LastPath, env.Dir.filePath("chosen"));
    EXPECT_EQ(page.CurrPathText(fileNew), chosen);

    // A choice waits for the dialog's close; Clear is stored at once.
    EXPECT_EQ(ReadEventSound(50), "");
    page.Clear(fileDelete);
    EXPECT_EQ(page.CurrPathText(fileDelete), "<None>");
    EXPECT_EQ(ReadEventSound(60), "");
    EXPECT_EQ(ReadEventSound(30), old);

    // Closing by Cancel stores the working copies too.
    page.SaveSounds();
    // Saving also drops the working rows.
    EXPECT_TRUE(page.rows().empty());
    EXPECT_EQ(ReadEventSound(50), chosen);
    EXPECT_EQ(ReadEventSound(30), chosen);
    EXPECT_EQ(ReadEventSound(60), "");
    EXPECT_EQ(ReadEventSound(10), "");
    TRegIniStore store;
    EXPECT_TRUE(store.ValueExists(SoundsKeyPath(), "Sound340")); // every row written, empty or not
}

} // namespace
