// The main window's spell check, thesaurus and mail commands (SpellClick, SpellCheck2Click,
// Thesaurus1Click, Send1Click) and the speller they share.
//
// The speller is made when the main window starts (its dictionaries are read at the first check)
// and freed when the window closes; the ignore-all and change-all lists last that long. Its
// dictionaries and options are the configuration's section of "speller.cfg" (SpellConfig); a
// check after the configuration dialog changed them reads the dictionaries again.
// Owned by the main window (a child object); user-interface thread only.
#pragma once

#include "config/spellconfig.h"
#include "mainwin/spellcheck.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class TMailer;
class TMainForm;
class TSpellChecker;
class TThesaurus;
struct TSpellDictionaries;

class TSpellCommands : public QObject
{
    Q_OBJECT
public:
    explicit TSpellCommands(TMainForm &form);
    ~TSpellCommands() override;

    void SpellClick();
    void Thesaurus1Click();
    void Send1Click();
    // The spell component's completion: event sound 180.
    void SpellComplete();

    // The run's speller, made on first use; null before CreateSpeller and after FreeSpeller.
    TSpellChecker *Speller();
    void CreateSpeller();
    void FreeSpeller();
    static TSpellDictionaries Dictionaries(const SpellConfig &config);

    // Suggestions are offered (the option "Generate Automatically").
    bool AutoSuggest = true;
    // Tags, addresses and re-checking, from the configuration's options (set with the speller).
    TSpellTextOptions TextOptions;
    // Questions; by default the modal dialogs shown through the prompts service.
    TSpellAsk Ask;
    // The chosen replacement for a looked-up word, or nothing.
    std::function<std::optional<QString>(const QString &word)> ChooseSynonym;
    std::unique_ptr<TMailer> Mailer;

private:
    TMainForm &FForm;
    bool FCreated = false;
    std::unique_ptr<TSpellChecker> FSpeller;
    SpellConfig FConfig; // what FSpeller was made from
    std::unique_ptr<TThesaurus> FThesaurus;
};

// Makes the commands and binds them; call once, after the document manager exists.
TSpellCommands &InstallSpellCommands(TMainForm &form);
// The main window's spell commands, once installed.
TSpellCommands *SpellCommandsOf(const TMainForm &form);

// The text the mail command hands over: every paragraph followed by CR LF.
QByteArray MailBody(const TCustomEditor &editor);
