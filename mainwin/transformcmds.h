#pragma once
// The Text menu's transforms, block fill and sort as they act on one editor pane: the main window
// finds the pane (the one that last had the focus), asks its questions, and hands the pane here.
// Each command builds the new text with the pure transforms (mainwin/transforms) and puts it back
// as one change, so that one undo restores the text: the case commands, ROT13 and block fill
// change the bytes where they are held; centre, flush, indent of whole lines and wrap to paragraph
// make each new paragraph from the old ones as they are read, the old ones' memory going to the
// new (no copy of the whole text is made); the rest replace the selection by the new text. Each
// holds the text's lock throughout (a loader thread may be appending).
// A replacement the text store would refuse (paragraph length, paragraph count, text size) is
// reported through the pane's error event before anything is deleted.
// User-interface thread only.

#include "mainwin/transforms.h"

#include <QByteArray>
#include <QByteArrayView>

class TCustomEditor;

// The selected text: the selected part of each paragraph, joined by CR LF with none after the
// last (no line break is added behind a selection of several paragraphs). Empty without one.
QByteArray SelectedText(const TCustomEditor &pane);

// The same, line by line: the selected part of each paragraph, valid while the text stays as it is
// (the caller holds the text's lock).
TLines SelectedLines(const TCustomEditor &pane);

// Extends the selection to whole lines of the file (paragraphs, never display lines of wrapped
// text): the start moves to the start of its paragraph; a selection that ends at the start of a
// paragraph gives up that paragraph; the end moves to the end of its paragraph (however long).
void SelectWholeLines(TCustomEditor &pane);

// 0 when text may replace the selection (or be inserted at the caret), else the error code the
// text store would answer after having deleted the selection.
int ReplacementRefusal(const TCustomEditor &pane, QByteArrayView text);

// Replaces the selection by text as one undo step. When the text store would refuse it, reports
// the code through the pane's error event and changes nothing; false then, and on a read-only pane.
bool ReplaceSelection(TCustomEditor &pane, const QByteArray &text);

// ROT13 of the selection extended to whole lines, or of the whole text without a selection.
void Rot13Text(TCustomEditor &pane);

enum class TCaseChange { Lower, Upper, Switch, Capital };
// Changes the case of the selection as selected; nothing without a selection.
void ChangeCase(TCustomEditor &pane, TCaseChange change);

// Indents the selection as selected by count blanks per line. False without a selection.
bool IndentSelection(TCustomEditor &pane, int count);

enum class TAlignment { Center, FlushLeft, FlushRight };
// Centre and flush the selected lines (the selection extended to whole paragraphs), or the
// caret's paragraph without a selection (an empty one is left alone), at the pane's wrap column;
// the caret ends at the start of the paragraph it was on. Lines are paragraphs, also where word
// wrap shows several display lines for one.
void AlignLines(TCustomEditor &pane, TAlignment alignment);

// Joins the selection, extended to whole lines, into one paragraph; nothing without a selection.
void WrapSelectionToParagraph(TCustomEditor &pane);

// Fills the selection as selected with the pattern; nothing without a selection or pattern.
void BlockFillSelection(TCustomEditor &pane, QByteArrayView pattern, TBlockFillOptions options);

// Sorts the selected lines (the selection extended to whole paragraphs); the caret ends at the
// start of the first sorted paragraph. Nothing without a selection.
void SortSelectedLines(TCustomEditor &pane, bool ascending, bool caseSensitive);
