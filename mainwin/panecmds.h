#pragma once
// The Edit, Text and Search commands as they act on one editor pane: the main window finds the
// pane (the one that last had the focus) and its hidden scratch editor and hands them here, so
// that what a command does to the text is built and tested without any window.

#include "engine/textsearch.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <optional>

class QWidget;
class TCustomEditor;

// Runs command codes in order; the changes they make are one undo step.
void RunPaneCommands(TCustomEditor &pane, std::initializer_list<int> codes);

// Opens a line after or before the caret's line. A new line is opened in overwrite mode too,
// where the new-line command alone would only move to the next line.
void InsertLineAfter(TCustomEditor &pane);
void InsertLineBefore(TCustomEditor &pane);
// Repeats the caret's display line below it; the clipboard keeps the line afterwards.
void RepeatLine(TCustomEditor &pane);

// Copies the selection; without one asks whether to copy the whole document and, on Yes, copies
// it and leaves the caret at the start. False when nothing was copied.
bool CopySelectionOrDocument(TCustomEditor &pane, QWidget *parent = nullptr);
// The first half of Copy to new window: copies the selection, or, after asking, the whole
// document (the caret then goes to its end). False when the user said No.
bool CopyForNewWindow(TCustomEditor &pane, QWidget *parent = nullptr);
// Cut & append and Copy & append: the clipboard ends holding its old text followed by the cut or
// copied one, on a new line where the rules put one. work is the scratch editor, left empty.
// False when nothing was appended (no selection to cut, or No to the question).
bool CutAppend(TCustomEditor &pane, TCustomEditor &work);
bool CopyAppend(TCustomEditor &pane, TCustomEditor &work, QWidget *parent = nullptr);

void ClearAllMarkers(TCustomEditor &pane);

// The answers of the input boxes: a number the editor accepts, or nothing.
std::optional<int> LineNumberFrom(const QString &answer, int lineCount);
std::optional<int> TabSizeFrom(const QString &answer);
std::optional<int> WrapColumnFrom(const QString &answer);

// Asks for a line and moves the caret there, column 1; false when nothing moved.
bool GotoLine(TCustomEditor &pane, QWidget *parent = nullptr);
// Ask for a new tab size or wrap column, proposing the current one; nothing when the answer was
// cancelled or is not one the editor accepts.
std::optional<int> AskTabSize(int current, QWidget *parent = nullptr);
std::optional<int> AskWrapColumn(int current, QWidget *parent = nullptr);

// Find next: clears the replace and selected-only bits of findOptions, moves past the current
// hit and searches the pane for searchText (never from the first line). typedText is the search
// text as the user typed it, for the not-found message. True when found.
bool FindNextIn(TCustomEditor &pane, const QByteArray &searchText, const QString &typedText,
                TSearchOptions &findOptions, QWidget *parent = nullptr);
