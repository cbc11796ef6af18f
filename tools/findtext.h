// The texts and options of the Find and Replace dialogs, without any window: the two tokens that
// stand for a blank and a TAB in a one-line box, the histories of search and replacement texts,
// and the search option byte composed from the dialogs' choices. Called on the user-interface
// thread by the dialogs and by Find next.
#pragma once

#include "engine/textsearch.h"

#include <QString>
#include <QStringList>

// "</sp>" becomes one blank, then "</tb>" one TAB; any other text, a token without its closing
// ">" included, stays as it is.
QString ConvertSpecChars(const QString &text);

// A history keeps at most this many texts, newest first.
inline constexpr int HistoryLimit = 51;

// Puts text at the top of a history. A text already listed (compared exactly, case counts) moves
// to the top; a new one drops the oldest when the list is full.
void UpdateHistory(QStringList &history, const QString &text);

// The choices of a dialog that the option byte records.
struct TFindChoices
{
    bool Backward = false;
    bool MatchCase = false;
    bool WholeWord = false;
    bool SelectedOnly = false;
    bool FromFirstLine = false;
};

// The bits the choices add to the byte: backward 2, match case 4, whole word 64, selected text
// only 128, from the first line 8.
TSearchOptions ChoiceBits(const TFindChoices &choices);
// A search: find (1) plus the choices.
TSearchOptions SearchOptionsFor(const TFindChoices &choices);
// A replacement: replace (16), or replace all (32) when the current byte asks for it, plus the
// choices.
TSearchOptions ReplaceOptionsFor(TSearchOptions current, const TFindChoices &choices);
// The choices a dialog shows for a byte (it keeps its own start position).
TFindChoices ChoicesOf(TSearchOptions options);
