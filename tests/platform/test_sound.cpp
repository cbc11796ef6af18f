#include "platform/sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class SoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        wav = dir.filePath("bell.wav");
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    QTemporaryDir dir;
    QString wav;
    TRecordingSoundOutput output;
    TSoundOutputScope scope{output};
};

TEST_F(SoundTest, PlaysOnlyWhenThereIsSomethingToPlayAndNothingPlaying)
{
    const struct {
        const char *name;
        bool existingFile;
        bool emptyName;
        bool available;
        bool playing;
        bool starts;
    } cases[] = {
        {"plays", true, false, true, false, true},
        {"missing file is silent", false, false, true, false, false},
        {"empty name is silent", false, true, true, false, false},
        {"no audio output is silent", true, false, false, false, false},
        {"a sound already playing is not interrupted", true, false, true, true, false},
    };
    for (const auto &c : cases) {
        output.Started.clear();
        output.Available = c.available;
        output.Playing = c.playing;
        output.Stops = 0;
        const QString name = c.emptyName ? QString() : c.existingFile ? wav : dir.filePath("none.wav");
        EXPECT_EQ(PlaySound(name), c.starts) << c.name;
        EXPECT_EQ(output.Started, c.starts ? QStringList{wav} : QStringList{}) << c.name;
        EXPECT_EQ(output.Stops, 0) << c.name; // never stops the sound that plays
    }
}

TEST_F(SoundTest, SecondSoundInQuickSuccessionIsDroppedUntilTheFirstEnds)
{
    EXPECT_TRUE(PlaySound(wav));
    EXPECT_FALSE(PlaySound(wav));
    output.finish();
    EXPECT_TRUE(PlaySound(wav));
    StopSound();
    EXPECT_FALSE(output.isPlaying());
    EXPECT_TRUE(PlaySound(wav));
    EXPECT_EQ(output.Started.size(), 3);
}

// The real output on a machine that may have no audio at all: never an error, never stuck.
TEST(SoundDevice, UnplayableFileIsSilentWithOrWithoutAudio)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString junk = dir.filePath("junk.wav");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a wave file");
    f.close();
    TQtSoundOutput output;
    TSoundOutputScope scope(output);
    EXPECT_FALSE(PlaySound(dir.filePath("missing.wav")));
    EXPECT_EQ(PlaySound(junk), output.available());
    StopSound();
}

bool multimediaMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

// Runs itself as a fresh process (nothing played there before): the audio libraries are not in
// the process until its first sound asks whether there is an output.
TEST(SoundDevice, TheAudioLibrariesLoadAtTheFirstSound)
{
    if (qEnvironmentVariableIsSet("ZOR_SOUND_CHILD")) {
        if (multimediaMapped() || TQtSoundOutput::Loaded()) {
            std::puts("loaded before the first sound");
            std::exit(3);
        }
        QTemporaryDir dir;
        const QString wav = dir.filePath("bell.wav");
        QFile f(wav);
        if (!f.open(QIODevice::WriteOnly) || f.write("RIFF") != 4)
            std::exit(4);
        f.close();
        TQtSoundOutput output;
        TSoundOutputScope scope(output);
        PlaySound(wav);
        StopSound();
        std::exit(TQtSoundOutput::Loaded() && multimediaMapped() ? 0 : 5);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZOR_SOUND_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SoundDevice.TheAudioLibrariesLoadAtTheFirstSound")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString()
                                   << child.readAllStandardError().toStdString();
}

} // namespace
