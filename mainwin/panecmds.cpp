/*
 * Carries out the pane-level Edit, Text and Search commands on a TCustomEditor. Text-changing
 * sequences run under the pane's text lock, wrapped in an UndoGroup so each command is one undo
 * step. ForcedInsert forces insert mode where a new line must be opened. The append commands paste
 * the old clipboard into the scratch editor, put the new text on the clipboard, paste that after
 * the old text and copy the whole back. The input-box answers go through numberFrom and a range
 * check, so a cancel and an unacceptable answer both come back as nothing.
 */
#include "mainwin/panecmds.h"

#include "engine/editcommands.h"
#include "engine/editor.h"
#include "engine/paranode.h"
#include "platform/prompts.h"


namespace {

// One undo step for the changes made while it lives.
class UndoGroup
{
public:
    // Whatever BeginGroup returned is handed back to EndGroup in the destructor, so the group
    // closes on every way out of the scope, early returns included.
    explicit UndoGroup(TCustomEditor &e) : list(e.Paragraphs()), previous(list.BeginGroup()) {}
    ~UndoGroup() { list.EndGroup(previous); }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    TParaList &list;
    bool previous;
};

// Insert mode for the life of the scope, restored after.
class ForcedInsert
{
public:
    // The earlier mode is saved before insert mode is forced, and it is put back at scope end even
    // if the pane was already in insert mode.
    explicit ForcedInsert(TCustomEditor &e) : editor(e), was(e.InsertMode()) { e.SetInsertMode(true); }
    ~ForcedInsert() { editor.SetInsertMode(was); }
    ForcedInsert(const ForcedInsert &) = delete;
    ForcedInsert &operator=(const ForcedInsert &) = delete;

private:
    TCustomEditor &editor;
    bool was;
};

bool askWhole(const char *question, QWidget *parent)
{
    return Prompts().messageDlg(QString::fromLatin1(question), mtConfirmation, mbYesNo, mbNone, parent)
           == mbYes;
}

// Selects the whole text, copies it and reduces the selection to one end.
void copyWhole(TCustomEditor &pane, bool toEnd)
{
    // Holds the lock across select, copy and collapse, so the text cannot change between them.
    // toEnd chooses where the caret lands: the start of the text for a plain copy, the end for a
    // copy to a new window.
    const auto guard = pane.LockText();
    pane.SelectAll(true);
    pane.ProcessCommand(ccCopy);
    pane.CollapseSelection(toEnd);
}

// The scratch editor ends by putting its whole text on the clipboard and emptying itself.
void workToClipboard(TCustomEditor &work)
{
    // Work already holds the old clipboard text, so pasting the new clipboard text appends it.
    // Selecting everything and copying then puts both on the clipboard as one text.
    work.ProcessCommand(ccPaste);
    work.SelectAll(true);
    work.ProcessCommand(ccCopy);
    work.Clear();
}

std::optional<int> numberFrom(const QString &answer)
{
    bool ok = false;
    // Surrounding blanks are trimmed first, so " 12 " gives 12. "12a" and an empty answer both
    // give nothing.
    const int n = answer.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

void RunPaneCommands(TCustomEditor &pane, std::initializer_list<int> codes)
{
    const auto guard = pane.LockText();
    const UndoGroup group(pane);
    for (int code : codes)
        pane.ProcessCommand(code);
}

void InsertLineAfter(TCustomEditor &pane)
{
    const ForcedInsert insert(pane);
    // End then new line opens an empty line below the caret's line; InsertLineBefore uses Home
    // instead, which pushes the caret's line down.
    RunPaneCommands(pane, {ccEnd, ccNewLine});
}

void InsertLineBefore(TCustomEditor &pane)
{
    const ForcedInsert insert(pane);
    RunPaneCommands(pane, {ccHome, ccNewLine});
}

void RepeatLine(TCustomEditor &pane)
{
    const auto guard = pane.LockText();
    // The line is copied and the selection collapsed to its end before any edit. The paste after
    // the new line then writes the same text, and the copy stays on the clipboard afterwards.
    pane.ProcessCommand(ccHome);
    pane.ProcessCommand(ccExtendEnd);
    pane.ProcessCommand(ccCopy);
    pane.CollapseSelection(true);
    const ForcedInsert insert(pane);
    RunPaneCommands(pane, {ccEnd, ccNewLine, ccPaste});
}

bool CopySelectionOrDocument(TCustomEditor &pane, QWidget *parent)
{
    if (pane.HasSelection()) {
        pane.ProcessCommand(ccCopy);
        return true;
    }
    // Without a selection nothing is copied until the user answers Yes; No leaves both the
    // clipboard and the caret untouched.
    if (!askWhole("Do you want to copy the entire document to the clipboard?", parent))
        return false;
    copyWhole(pane, false);
    return true;
}

bool CopyForNewWindow(TCustomEditor &pane, QWidget *parent)
{
    if (pane.HasSelection()) {
        pane.ProcessCommand(ccCopy);
        return true;
    }
    if (!askWhole("Do you want to copy the entire document to a new window?", parent))
        return false;
    copyWhole(pane, true);
    return true;
}

bool CutAppend(TCustomEditor &pane, TCustomEditor &work)
{
    // Without a selection the cut leaves the clipboard alone, and appending it to itself would
    // double it.
    const auto guard = pane.LockText();
    // Returns before touching work, so on this path the clipboard and the scratch editor stay as
    // they were.
    if (!pane.HasSelection() || pane.ReadOnly())
        return false;
    work.Clear();
    work.ProcessCommand(ccPaste);
    int column = 1;
    // The pane's caret column before the cut decides the joint. When it is not column 1, work's
    // last line is ended first, so the cut text starts on a line of its own.
    pane.GetCaretPosition(column);
    pane.ProcessCommand(ccCut);
    if (column != 1) {
        work.SetCaretPosition(work.LineCount(), 1);
        work.ProcessCommand(ccEnd);
        work.ProcessCommand(ccNewLine);
    }
    workToClipboard(work);
    return true;
}

bool CopyAppend(TCustomEditor &pane, TCustomEditor &work, QWidget *parent)
{
    work.Clear();
    work.ProcessCommand(ccPaste);
    if (pane.HasSelection()) {
        pane.ProcessCommand(ccCopy);
    } else {
        // Work already holds the old clipboard, so a No empties it again to leave the scratch
        // editor empty, as on every other way out.
        if (!askWhole("Do you want to append the entire document to the clipboard?", parent)) {
            work.Clear();
            return false;
        }
        copyWhole(pane, false);
    }
    int column = 1;
    // The caret column in work after pasting the old clipboard shows whether that text ended with
    // a line break. For example, "abc" leaves the caret at column 4, so a new line is added; "abc"
    // plus a line break leaves it at column 1, so nothing is added.
    work.GetCaretPosition(column);
    if (column != 1)
        work.ProcessCommand(ccNewLine);
    workToClipboard(work);
    return true;
}

void ClearAllMarkers(TCustomEditor &pane)
{
    // Clears the ten markers numbered 0 to 9.
    for (int n = 0; n <= 9; ++n)
        pane.ClearBookmark(n);
}

std::optional<int> LineNumberFrom(const QString &answer, int lineCount)
{
    const std::optional<int> n = numberFrom(answer);
    // For example, with 50 lines, "0" and "51" give nothing and "50" gives 50.
    if (!n || *n < 1 || *n > lineCount)
        return std::nullopt;
    return n;
}

std::optional<int> TabSizeFrom(const QString &answer)
{
    // The editor keeps tab stops of 1 to 255 columns and ignores any other size.
    const std::optional<int> n = numberFrom(answer);
    if (!n || *n < 1 || *n > 255)
        return std::nullopt;
    return n;
}

std::optional<int> WrapColumnFrom(const QString &answer)
{
    // No paragraph is longer than MaxParaLength, so a wider column could never wrap.
    const std::optional<int> n = numberFrom(answer);
    if (!n || *n < 1 || *n > MaxParaLength)
        return std::nullopt;
    return n;
}

bool GotoLine(TCustomEditor &pane, QWidget *parent)
{
    const int lines = pane.LineCount();
    QString answer = QStringLiteral("1");
    if (!Prompts().inputNumber(QStringLiteral("Go to Line Number"), QStringLiteral("Enter Line Number (1 to %1)").arg(lines), answer,
                   parent))
        return false;
    const auto guard = pane.LockText();
    // The prompt ran before the lock was taken, so the line count is read again under the lock
    // rather than reusing the count shown in the question.
    const std::optional<int> line = LineNumberFrom(answer, pane.LineCount());
    if (!line)
        return false;
    pane.SetCaretPosition(*line, 1);
    return true;
}

std::optional<int> AskTabSize(int current, QWidget *parent)
{
    QString answer = QString::number(current);
    if (!Prompts().inputNumber(QStringLiteral("Tab Size"), QStringLiteral("Enter Tab Size"), answer, parent))
        return std::nullopt;
    // A cancel and an out-of-range answer both come back as nothing, so the caller keeps the
    // current size in either case.
    return TabSizeFrom(answer);
}

std::optional<int> AskWrapColumn(int current, QWidget *parent)
{
    QString answer = QString::number(current);
    if (!Prompts().inputNumber(QStringLiteral("Word Wrap Column"), QStringLiteral("Word Wrap at Column:"), answer, parent))
        return std::nullopt;
    return WrapColumnFrom(answer);
}

bool FindNextIn(TCustomEditor &pane, const QByteArray &searchText, const QString &typedText,
                TSearchOptions &findOptions, QWidget *parent)
{
    // The replace and selected-only bits are cleared in the caller's own options, so they stay
    // cleared for later searches. The from-first-line bit is dropped only for this search.
    findOptions &= TSearchOptions(~(soReplace | soReplaceAll | soSelectedOnly));
    // Past the current hit, in the direction of the search. The pane searched is the one whose
    // selection is reduced, or a split window's other pane would find the same hit again.
    {
        const auto guard = pane.LockText();
        pane.CollapseSelection((findOptions & soBackward) == 0);
        const TSearchOptions nextOptions = TSearchOptions(findOptions & ~soFromFirstLine);
        if (pane.Search(searchText, nextOptions))
            return true;
    }
    // The braces released the text lock before this modal message opens.
    Prompts().messageDlg(QStringLiteral("Search string '") + typedText + QStringLiteral("' not found"),
                         mtInformation, mbOK, mbNone, parent);
    return false;
}
