#pragma once
// Event sounds: a WAV file bound to each of 34 program events, kept per configuration as the
// values "Sound<n>" of its "Sounds" subkey. TConfigBox::PlaySystemSound plays an event's file; the
// Sound page of the configuration dialog edits the bindings through TSoundPageModel.

#include "platform/prompts.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

struct TEventSound {
    int Number;       // 10 to 340 in steps of 10
    const char *Name; // as the Sound page lists it
};

// The events in number order.
std::span<const TEventSound> EventSounds();
// The event's list name; empty for a number that is no event.
QString EventSoundName(int number);
// "Sound" + the number in decimal: the event's value name.
QString EventSoundValueName(int number);

// The run configuration's "Sounds" subkey, as a key path for the registry store.
QString SoundsKeyPath();

// The path bound to the event in the run's configuration, or an empty text. Creates the
// "Sounds" subkey when it is missing.
QString ReadEventSound(int number);
// Stores path (an empty text: no sound) as the event's value.
void WriteEventSound(int number, const QString &path);

// The Sound page without its widgets: one row per event, sorted by name, each with a working
// copy of its binding. Every close of the dialog (OK or Cancel) stores the copies.
class TSoundPageModel {
public:
    struct Row {
        QString Name;
        int Number = 0;
        std::optional<QString> Path; // none: no sound bound
    };

    static inline const QString NoneText = QStringLiteral("<None>");

    // Plays the "Config box" event, then fills the rows from the store, sorted by name.
    void Init();
    const std::vector<Row> &rows() const { return Rows; }
    // The row of an event number; -1 when there is none.
    int rowOf(int number) const;

    // What CurrPath shows for the row, and whether Play is enabled.
    QString CurrPathText(int row) const;
    bool CanPlay(int row) const;

    // Plays the row's file whether or not UseSounds is on; nothing for a row without sound.
    void Play(int row) const;
    // Stops the sound that plays.
    static void Stop();

    // The open dialog of "Select A Sound": its initial folder is that of the row's file, or
    // LastPath for a row without sound.
    TFileDialogParams BrowseParams(int row) const;
    // Asks for a WAV file; a chosen file replaces the row's path and its folder becomes
    // LastPath. The choice is stored only by SaveSounds. True when a file was chosen. parent
    // owns the open dialog (the configuration dialog, which stays on top).
    bool Browse(int row, QWidget *parent = nullptr);
    // Binds path to the row (the chosen file of Browse).
    void Choose(int row, const QString &path);
    // "Clear Sound": unbinds the row and stores that at once.
    void Clear(int row);
    // "Enable Sounds".
    static void EnableSounds(bool on);

    // Stores every row's binding and drops the rows.
    void SaveSounds();

private:
    std::vector<Row> Rows;
};
