#pragma once
// Event sounds: a WAV file played in the background. A sound never interrupts one already
// playing (the new one is dropped), and a missing file, an unplayable file or a machine without
// audio plays nothing and reports nothing.

#include <QString>
#include <QStringList>


// The device side, swapped for a recording one in tests.
class TSoundOutput {
public:
    virtual ~TSoundOutput() = default;
    virtual bool available() const = 0;  // an audio output exists
    virtual bool isPlaying() const = 0;  // a sound is loading or playing
    virtual void start(const QString &fileName) = 0;
    virtual void stop() = 0;
    // The file will be played soon: whatever its start would wait for is made ready now, and
    // nothing plays. A sound that plays is left alone.
    virtual void prepare(const QString &fileName) { (void)fileName; }
};

// Over Qt Multimedia, in a module of its own ("zorsoundqt" beside the program) that is loaded at
// the first sound (or when a sound to come is made ready), so a run without sounds never loads
// the audio libraries or opens the audio system. Without the module there is no audio output.
class TQtSoundOutput : public TSoundOutput {
public:
    bool available() const override;
    bool isPlaying() const override;
    void start(const QString &fileName) override;
    void stop() override;
    // The module's libraries are read on a thread of their own, and once they are in, the audio
    // system is opened and the file made ready on this thread (its event loop running), while the
    // work that ends in the sound goes on: the first sound of a run does not wait for them.
    void prepare(const QString &fileName) override;

    // Whether the module is loaded (it is at the first sound's availability check).
    static bool Loaded();

private:
    // The module's output, loaded at first use; null when the module cannot be loaded.
    static TSoundOutput *device();
};

// Records what would have played; "playing" lasts until finish() or stop().
class TRecordingSoundOutput : public TSoundOutput {
public:
    bool available() const override { return Available; }
    bool isPlaying() const override { return Playing; }
    void start(const QString &fileName) override
    {
        Started << fileName;
        Playing = true;
    }
    void stop() override
    {
        ++Stops;
        Playing = false;
    }
    void prepare(const QString &fileName) override { Prepared << fileName; }
    void finish() { Playing = false; }

    bool Available = true;
    bool Playing = false;
    QStringList Started;
    QStringList Prepared;
    int Stops = 0;
};

// Plays fileName in the background unless a sound is playing, the name is empty, the file does
// not exist or there is no audio output. Resource names (":/...") are accepted. True when the
// sound was started.
bool PlaySound(const QString &fileName);
// Stops the sound that plays, if any.
void StopSound();
// fileName will be played soon (a search that barks when it ends): the output makes ready what
// its start would wait for. Nothing plays; an empty name or a missing file does nothing.
void PrepareSound(const QString &fileName);

// The output in use (a TQtSoundOutput unless a scope has put another in place).
TSoundOutput &SoundOutput();

class TSoundOutputScope {
public:
    explicit TSoundOutputScope(TSoundOutput &output);
    ~TSoundOutputScope();
    TSoundOutputScope(const TSoundOutputScope &) = delete;
    TSoundOutputScope &operator=(const TSoundOutputScope &) = delete;

private:
    TSoundOutput *Previous;
};
