// The spell check of a document's text and the thesaurus replacement, free of dialogs: the
// questions go to a callback, so the main window's command shows its dialog and the tests answer
// with a script.
//
// SpellCheckRange walks the words of a range of an editor's text (Windows-1252 bytes, shown to
// the checker as Unicode) and asks about each unknown one. Every change of one run is a single
// undo step. The change-all and ignore-all lists live in the checker, so they hold for the rest
// of the session. User-interface thread only; the caller refuses while a file loads.
#pragma once

#include "engine/editor.h"

#include <QString>
#include <QStringList>

#include <functional>

class TSpellChecker;

enum class TSpellAction { Ignore, IgnoreAll, Change, ChangeAll, Add, Cancel };

struct TSpellAnswer
{
    TSpellAction Action = TSpellAction::Cancel;
    QString Replacement; // for Change and Change All
};

// Asked for each unknown word with the checker's suggestions.
using TSpellAsk = std::function<TSpellAnswer(const QString &word, const QStringList &suggestions)>;
// Told a failure the user must hear of (an added word that could not be written to the word list).
using TSpellTell = std::function<void(const QString &message)>;

struct TSpellRun
{
    int Asked = 0;
    int Changed = 0;
    bool Cancelled = false;
};

// How the text is walked (the speller options that concern the text rather than the words).
struct TSpellTextOptions
{
    bool SkipTags = false;     // text inside "<" ... ">" tags (a letter, "/", "!" or "?" after "<"), across lines
    bool SkipInternet = false; // URLs ("://", "www.") and e-mail addresses (name@host.domain)
    bool ReCheck = false;      // a replacement the user typed is checked again, words unknown asked about
};

// A word: a run of letters and digits, with apostrophes inside it.
bool IsSpellWordChar(char c);

// Checks from (inclusive) to to (exclusive), paragraph positions; a word that starts before `to`
// is checked whole.
TSpellRun SpellCheckRange(TCustomEditor &editor, TSpellChecker &speller, TTextPos from, TTextPos to,
                          const TSpellAsk &ask, const TSpellTextOptions &options = {}, const TSpellTell &tell = {});
// The selection when there is one, else the whole text.
TSpellRun SpellCheckEditor(TCustomEditor &editor, TSpellChecker &speller, const TSpellAsk &ask,
                           const TSpellTextOptions &options = {}, const TSpellTell &tell = {});

// The message of an added word the word list did not take.
QString SpellAddFailureText(const QString &word, const QString &error);

// The word the thesaurus looks up and the range it stands in: the selection without trailing
// blanks and control characters, or the word at the caret. Empty word: nothing to look up.
struct TThesaurusTarget
{
    QByteArray Word;
    TTextPos From, To; // To exclusive
};
TThesaurusTarget ThesaurusTargetOf(const TCustomEditor &editor);
// Puts replacement in place of the target's range (one undo step) and selects nothing.
void ReplaceTarget(TCustomEditor &editor, const TThesaurusTarget &target, const QByteArray &replacement);
