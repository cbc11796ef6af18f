#include "platform/sound.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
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

// A sound made ready ahead is not played, and is played as any other when asked; what could not be
// played is not made ready, nor is anything while a sound plays (it would be cut short).
TEST_F(SoundTest, PreparedSoundsAreNotPlayedUntilAsked)
{
    const struct {
        const char *name;
        bool existingFile;
        bool emptyName;
        bool playing;
        bool prepared;
    } cases[] = {
        {"a file is made ready", true, false, false, true},
        {"a missing file is not", false, false, false, false},
        {"an empty name is not", false, true, false, false},
        {"nothing while a sound plays", true, false, true, false},
    };
    for (const auto &c : cases) {
        output.Started.clear();
        output.Prepared.clear();
        output.Playing = c.playing;
        const QString name = c.emptyName ? QString() : c.existingFile ? wav : dir.filePath("none.wav");
        PrepareSound(name);
        EXPECT_EQ(output.Prepared, c.prepared ? QStringList{wav} : QStringList{}) << c.name;
        EXPECT_TRUE(output.Started.isEmpty()) << c.name;
        EXPECT_EQ(output.Playing, c.playing) << c.name;
    }
    output.Playing = false;
    EXPECT_TRUE(PlaySound(wav));
    EXPECT_EQ(output.Started, QStringList{wav});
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
// the process until its first sound asks whether there is an output, or until a sound to come is
// made ready; then they are read while the event loop runs, and nothing plays.
TEST(SoundDevice, TheAudioLibrariesLoadAtTheFirstSoundOrWhenOneIsPrepared)
{
    const QByteArray mode = qgetenv("ZOR_SOUND_CHILD");
    if (!mode.isEmpty()) {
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
        if (mode == "prepare") {
            PrepareSound(wav);
            QDeadlineTimer deadline(30000);
            while (!TQtSoundOutput::Loaded() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (output.isPlaying()) {
                std::puts("a prepared sound played");
                std::exit(6);
            }
        } else {
            PlaySound(wav);
            StopSound();
        }
        std::exit(TQtSoundOutput::Loaded() && multimediaMapped() ? 0 : 5);
    }
    for (const char *row : {"play", "prepare"}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOR_SOUND_CHILD"), QString::fromLatin1(row));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SoundDevice.TheAudioLibrariesLoadAtTheFirstSoundOrWhenOneIsPrepared")});
        ASSERT_TRUE(child.waitForFinished(60000)) << row;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << row;
        EXPECT_EQ(child.exitCode(), 0) << row << ": " << child.readAllStandardOutput().toStdString()
                                       << child.readAllStandardError().toStdString();
    }
}

} // namespace
