#pragma once
// The spell checker's configuration of one editor configuration: the main dictionaries
// (hunspell ".aff"/".dic" pairs, named by their ".dic" file), the user dictionaries (word lists,
// one word a line), the user dictionary that receives added words and a 16-bit option set.
//
// Stored in "speller.cfg" of the program folder (platform/inifile), one section per
// configuration named like the configuration (compared without case):
//
//   [ZORVEK]
//   Main0=/usr/share/hunspell/en_US.dic      ; file name
//   MainName0=en_US                          ; the dictionary's own name
//   MainEnabled0=1
//   MainCount=1
//   User0=/home/me/.local/share/zorvek32/ZORVEK/zorvek.udt
//   UserEnabled0=1
//   UserCount=1
//   AddTo=0                                  ; index into the user list, -1 for none
//   Options=20                               ; TSpellOption bits
//
// Owned by value: the configuration dialog edits a working copy and copies it back; the spell
// checker (platform/spell's caller) reads the run configuration's copy with Load. User-interface
// thread only. No operation throws; a file that cannot be written makes Save return false.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TIniFile;

// The option bits, as the "Speller &Options" page's boxes set them.
enum TSpellOption : std::uint16_t {
    soIgnoreUpCase = 1,       // words in UPPERCASE
    soIgnoreNumbers = 2,      // words containing numbers
    soAutoSuggest = 4,        // suggestions generated automatically
    soPrimaryOnly = 8,        // suggestions from the first main dictionary only
    soReCheck = 16,           // re-check replaced words
    soRepeated = 32,          // prompt on a repeated word
    soDualCaps = 64,          // prompt on DUal capitals
    soIgnoreHTML = 128,       // HTML tags
    soIgnoreInternet = 256,   // URLs and e-mail addresses
};

struct TSpellMainDict
{
    QString FileName; // the ".dic" file; its ".aff" lies beside it
    QString Name;     // the dictionary's own name (the file's base name)
    bool Enabled = true;
    bool operator==(const TSpellMainDict &) const = default;
};

struct TSpellUserDict
{
    QString FileName; // a word list
    bool Enabled = true;
    bool operator==(const TSpellUserDict &) const = default;
};

class SpellConfig
{
public:
    std::vector<TSpellMainDict> Main;
    std::vector<TSpellUserDict> User;
    int AddToIndex = -1; // index into User, -1 for none; kept valid by the operations below
    std::uint16_t Options = soAutoSuggest | soReCheck;

    bool operator==(const SpellConfig &) const = default;

    // "speller.cfg" in Paths::ProgramDir().
    static QString FilePath();
    // The configuration's section of the file; a missing section gives the defaults: the
    // system's hunspell dictionary for the locale (or en_US) when installed, and the user
    // dictionary ConfigFolder(name) + "/" + lower-cased name + ".udt" receiving added words.
    static SpellConfig Load(const QString &configName);
    static SpellConfig LoadFrom(const TIniFile &ini, const QString &configName);
    // Replaces the section; false when the file cannot be written, and error (when given) then
    // says why ("Unable to write <name>: <cause>").
    bool Save(const QString &configName, QString *error = nullptr) const;
    void SaveTo(TIniFile &ini, const QString &configName) const;
    // Removes the configuration's section (configuration delete).
    static bool Erase(const QString &configName);

    // A main dictionary entry for a ".dic" (or ".aff") file: Name is its base name.
    static TSpellMainDict MainEntry(const QString &fileName);

    // User dictionaries that may receive added words: enabled, extension ".udt" or ".dic"
    // (without case). Indexes into User, in list order.
    std::vector<int> AddToCandidates() const;
    // Keeps AddToIndex when it is still a candidate, else the first candidate, else -1.
    void FixAddTo();

    bool IsOption(TSpellOption bit) const { return (Options & bit) != 0; }
    void SetOption(TSpellOption bit, bool on);

    // Exchanges entry i with its neighbour (up: i-1, down: i+1); false when it cannot move.
    // The add-to index follows its dictionary.
    bool MoveMain(int i, bool up);
    bool MoveUser(int i, bool up);
    // Removes entry i (false when out of range); the add-to index follows (FixAddTo).
    bool RemoveMain(int i);
    bool RemoveUser(int i);
    // Appends a user dictionary and fixes the add-to index.
    void AddUser(const QString &fileName);
    // Sets a user dictionary's flag and fixes the add-to index.
    void SetUserEnabled(int i, bool on);

    // Enabled main dictionaries' files, enabled user dictionaries' files, in list order.
    QStringList EnabledMainFiles() const;
    QStringList EnabledUserFiles() const;
    // The file that receives added words, empty for none.
    QString AddToFile() const;
};
