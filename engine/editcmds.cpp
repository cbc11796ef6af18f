/*
 * Carries out editor commands on one TCustomEditor's caret, selection and paragraph list. Process
 * maps each command code to a caret move, an edit or an editor call, and raises OnChange
 * afterwards for codes that may alter text. Positions are 1-based: pos() is the caret's character
 * index in its paragraph, its line's offset plus its column, so column 3 of a wrapped line
 * starting 10 characters in gives 13. Edits go through L, then MoveCaretToPos recomputes line and
 * column, because wrapping may have moved the text.
 */
#include "engine/editcmds.h"

#include "engine/ansi.h"
#include "engine/editcommands.h"
#include "engine/editor.h"
#include "engine/textpieces.h"

#include <algorithm>
#include <optional>
#include <string>

// Holds references only, so an instance must not outlive the editor; L is the editor's own
// paragraph list.
TEditCommands::TEditCommands(TCustomEditor &editor) : E(editor), L(editor.Paragraphs()) {}

int TEditCommands::pos() const { return E.FCaretOffset + E.FCaretCol; }

int TEditCommands::paraLength(int para) const { return int(E.paraView(para).size()); }

bool TEditCommands::Process(int command, char ch)
{
    if (E.View().CommandsBlocked())
        return false;
    if (command >= ccUserFirst) {
        E.DoOnUserCommand(command);
        return true;
    }
    bool changes = false;  // raise OnChange afterwards, whether or not the text changed
    switch (command) {
    case ccBack: Backspace(); changes = true; break;
    case ccBotOfPage: BotOfPage(false); break;
    case ccCopy: E.CopyToClipboard(); break;
    case ccCtrlChar: break;
    case ccCut: E.CutToClipboard(); changes = true; break;
    case ccDel: Delete(); changes = true; break;
    case ccDelBol: DelBol(); changes = true; break;
    case ccDelEol: DelEol(); changes = true; break;
    case ccDelLine: DelLine(); changes = true; break;
    case ccDelWord: DelWord(); changes = true; break;
    case ccDown: E.moveCaret(0, 1, false, false, false); break;
    case ccEnd: End(false); break;
    case ccExtendDown: E.moveCaret(0, 1, false, true, false); break;
    case ccExtendEnd: End(true); break;
    case ccExtendHome: Home(true); break;
    case ccExtendLeft: CaretLeft(true); break;
    case ccExtendPgDn: Page(1, true); break;
    case ccExtendPgUp: Page(-1, true); break;
    case ccExtendRight: CaretRight(true); break;
    case ccExtendUp: E.moveCaret(0, -1, false, true, false); break;
    case ccExtBotOfPage: BotOfPage(true); break;
    case ccExtFirstPage: FirstPage(true); break;
    case ccExtLastPage: LastPage(true); break;
    case ccExtTopOfPage: TopOfPage(true); break;
    case ccExtWordLeft: WordLeft(true); break;
    case ccExtWordRight: WordRight(true); break;
    case ccFirstPage: FirstPage(false); break;
    case ccHome: Home(false); break;
    case ccIns: E.SetInsertMode(!E.InsertMode()); break;
    case ccLastPage: LastPage(false); break;
    case ccLeft: CaretLeft(false); break;
    // ccNewLine leaves changes unset because Enter raises OnChange itself, and only when text was
    // removed or split.
    case ccNewLine: Enter(E.InsertMode() && !E.ReadOnly()); break;
    case ccNextPage: Page(1, false); break;
    case ccPaste: E.PasteFromClipboard(); changes = true; break;
    case ccPrevPage: Page(-1, false); break;
    case ccRedo: E.Redo(); changes = true; break;
    case ccRight: CaretRight(false); break;
    case ccScrollDown: E.ScrollView(0, 1); break;
    case ccScrollUp: E.ScrollView(0, -1); break;
    case ccTab: Tab(); changes = true; break;
    case ccTopOfPage: TopOfPage(false); break;
    case ccUndo: E.Undo(); changes = true; break;
    case ccUp: E.moveCaret(0, -1, false, false, false); break;
    case ccWordLeft: WordLeft(false); break;
    case ccWordRight: WordRight(false); break;
    case ccChar: TypeChar(ch); changes = true; break;
    default:
        // Marker commands take the marker number from ch as a digit character, so '3' selects
        // marker 3.
        if (command >= ccGotoMarker0 && command <= ccGotoMarker9) {
            E.GotoBookmark(ch - '0');
            break;
        }
        if (command >= ccSetMarker0 && command <= ccSetMarker9) {
            E.SetBookmark(ch - '0');
            break;
        }
        return false;  // ccNone, the cell, date and number codes, ccRestore, ccSwallow, ...
    }
    if (changes)
        E.DoOnChange();
    return true;
}

// --- caret moves --------------------------------------------------------------------------------

void TEditCommands::CaretLeft(bool extend)
{
    // At a paragraph's start the caret goes to one past the end of the line above only when
    // WrapAtLeft is on; otherwise it stays.
    const int p = pos();
    if (p <= 1) {
        if (E.FCaretLine > 1 && E.WrapAtLeft())
            E.gotoLineCol(E.FCaretLine - 1, E.LineLength(E.FCaretLine - 1) + 1, extend);
        return;
    }
    E.MoveCaretToPos({E.FCaretPara, p - 1}, extend);
}

void TEditCommands::CaretRight(bool extend)
{
    const int p = pos();
    // The caret steps right up to one past the paragraph's end, or beyond with ScrollPastEnd.
    // Without it, a further step goes to the next line's start, and on the last line the caret
    // stays.
    if (p <= paraLength(E.FCaretPara) || E.ScrollPastEnd()) {
        E.MoveCaretToPos({E.FCaretPara, p + 1}, extend);
        return;
    }
    if (E.FCaretLine < E.LineCount())
        E.gotoLineCol(E.FCaretLine + 1, 1, extend);
}

void TEditCommands::WordLeft(bool extend)
{
    const int p = pos();
    if (p <= 1) {
        if (E.FCaretLine > 1)
            E.gotoLineCol(E.FCaretLine - 1, E.LineLength(E.FCaretLine - 1) + 1, extend);
        return;
    }
    const std::string_view s = E.paraView(E.FCaretPara);
    int q = std::min(p - 1, int(s.size()));  // the character before the caret
    // Scans back over delimiters, then over the word before them, and lands on that word's first
    // character; the min clamps a caret beyond the text to the last character.
    while (q >= 1 && IsWordDelimiter(s[q - 1]))
        --q;
    while (q >= 1 && !IsWordDelimiter(s[q - 1]))
        --q;
    E.MoveCaretToPos({E.FCaretPara, q + 1}, extend);
}

void TEditCommands::WordRight(bool extend)
{
    const std::string_view s = E.paraView(E.FCaretPara);
    const int len = int(s.size());
    int q = pos();
    if (q > len) {
        if (E.FCaretLine < E.LineCount())
            E.gotoLineCol(E.FCaretLine + 1, 1, extend);
        return;
    }
    // Skips the rest of the current word, then the delimiters after it, and stops on the next
    // word's first character or one past the paragraph's end.
    while (q <= len && !IsWordDelimiter(s[q - 1]))
        ++q;
    while (q <= len && IsWordDelimiter(s[q - 1]))
        ++q;
    E.MoveCaretToPos({E.FCaretPara, q}, extend);
}

void TEditCommands::Home(bool extend) { E.gotoLineCol(E.FCaretLine, 1, extend); }

void TEditCommands::End(bool extend)
{
    const int len = E.LineLength(E.FCaretLine);
    // A line that continues its paragraph ends on its last character: one further is the next
    // line's first.
    E.gotoLineCol(E.FCaretLine, E.lineEndsPara(E.FCaretLine) ? len + 1 : std::max(1, len), extend);
}

void TEditCommands::Page(int direction, bool extend)
{
    // Paging by one row less than the view keeps one row of overlap: 20 visible rows page by 19
    // lines, and always by at least one.
    const int page = std::max(1, E.FVisibleRows - 1);
    E.moveCaret(0, direction * page, false, extend, true);
}

void TEditCommands::TopOfPage(bool extend)
{
    // With the caret out of view, the plain command scrolls the caret's line to the top instead of
    // moving the caret, and the extending one does nothing.
    if (!E.CaretInView()) {
        if (extend)
            return;
        E.scrollTo(E.FCaretLine, E.FLeftColumn);
        E.placeCaret();
        return;
    }
    E.moveCaret(0, E.FTopLine - E.FCaretLine, false, extend, false);
}

void TEditCommands::BotOfPage(bool extend)
{
    if (!E.CaretInView()) {
        if (extend)
            return;
        E.scrollTo(std::max(1, E.FCaretLine - E.FVisibleRows + 1), E.FLeftColumn);
        E.placeCaret();
        return;
    }
    const int bottom = std::min(E.FTopLine + E.FVisibleRows - 1, E.LineCount());
    E.moveCaret(0, bottom - E.FCaretLine, false, extend, false);
}

void TEditCommands::FirstPage(bool extend) { E.gotoLineCol(1, 1, extend); }

void TEditCommands::LastPage(bool extend)
{
    const int last = E.LineCount();
    E.gotoLineCol(last, E.LineLength(last) + 1, extend);
}

// --- deleting -----------------------------------------------------------------------------------

bool TEditCommands::DeleteSelection()
{
    if (!E.HasSelection())
        return false;
    TTextPos a = E.FSelStart;
    TTextPos b = E.FSelEnd;
    // The selection may reach past a paragraph's text, so both ends are clamped to one past its
    // end. A selection lying wholly past the text then deletes nothing, but it still collapses and
    // returns true.
    a.Pos = std::min(a.Pos, paraLength(a.Para) + 1);
    b.Pos = std::min(b.Pos, paraLength(b.Para) + 1);
    int code = 0;
    if (a.Para == b.Para) {
        if (b.Pos > a.Pos)
            L.DeleteText(&E, a.Para, b.Pos - a.Pos, a.Pos);
    } else {
        // Across paragraphs the whole region is deleted at once and may fail with an error code;
        // the full view is repainted.
        code = L.DeleteRegion(&E, a.Para, a.Pos, b.Para, b.Pos);
        E.View().InvalidateAll();
    }
    E.FSelStart = E.FSelEnd = a;
    E.MoveCaretToPos(a);
    E.DoOnError(code);
    return true;
}

void TEditCommands::Delete()
{
    if (E.ReadOnly())
        return;
    if (DeleteSelection())
        return;
    const int para = E.FCaretPara;
    const int p = pos();
    // At or past the paragraph's end, Delete joins the next paragraph onto this one, and in the
    // last paragraph there is nothing to join. A failed join is reported and leaves the caret
    // where it was.
    if (p > paraLength(para)) {
        if (para >= E.ParaCount())
            return;
        const int code = L.JoinWithNext(&E, para, p);
        if (code != 0) {
            E.DoOnError(code);
            return;
        }
    } else {
        L.DeleteText(&E, para, 1, p);
    }
    E.MoveCaretToPos({para, p});
    E.View().UpdateNow();
}

void TEditCommands::Backspace()
{
    if (E.ReadOnly()) {
        CaretLeft(false);
        return;
    }
    if (E.HasSelection()) {
        Delete();
        return;
    }
    const int p = pos();
    if (p <= 1) {
        // At the start of a paragraph Backspace joins it to the one before, which needs the
        // caret to wrap to the line above; without that there is nothing to delete here.
        if (E.FCaretPara == 1 || !E.WrapAtLeft())
            return;
    } else if (p > paraLength(E.FCaretPara) + 1) {
        // Right of the text (ScrollPastEnd) there is nothing to delete: only move.
        CaretLeft(false);
        return;
    }
    // Backspace is CaretLeft then Delete: at a paragraph's start, CaretLeft wraps to one past the
    // previous paragraph's end, where Delete joins the two.
    CaretLeft(false);
    Delete();
}

void TEditCommands::DelBol()
{
    if (E.ReadOnly())
        return;
    E.collapseToCaret();
    const int len = E.LineLength(E.FCaretLine);
    if (len == 0)
        return;
    // Deletes from the line's first character up to the caret, capped at the line length, so a
    // 5-character line with the caret in column 9 loses all 5.
    const int count = std::min(E.FCaretCol - 1, len);
    const int start = E.FCaretOffset + 1;
    const int para = E.FCaretPara;
    if (count > 0)
        L.DeleteText(&E, para, count, start);
    E.MoveCaretToPos({para, start});
}

void TEditCommands::DelEol()
{
    if (E.ReadOnly())
        return;
    E.collapseToCaret();
    const int len = E.LineLength(E.FCaretLine);
    if (E.FCaretCol > len)
        return;
    const int para = E.FCaretPara;
    const int p = pos();
    // Only this displayed line is cut, not the rest of a wrapped paragraph: a 10-character line
    // with the caret in column 4 loses 7 characters.
    L.DeleteText(&E, para, len - E.FCaretCol + 1, p);
    E.MoveCaretToPos({para, p});
}

void TEditCommands::DelLine()
{
    if (E.ReadOnly())
        return;
    const int line = E.FCaretLine;
    const int para = E.FCaretPara;
    const int start = E.FCaretOffset + 1;
    const int len = E.LineLength(line);
    // One step of its own, whether it deletes characters or a paragraph break: it neither
    // continues a Del before it nor is continued by one after it.
    const TUndoGroup group(L, true);
    int code = 0;
    if (line == E.LineCount()) {
        if (len > 0)
            L.DeleteText(&E, para, len, start);
    } else if (E.lineEndsPara(line)) {
        // The line and the paragraph break after it.
        code = L.DeleteRegion(&E, para, start, para + 1, 1);
    } else {
        // A wrapped line inside a paragraph loses only its characters; no paragraph break is
        // removed.
        L.DeleteText(&E, para, len, start);
    }
    E.View().InvalidateAll();
    E.View().ScrollBarsChanged();
    E.MoveCaretToPos({para, start});
    E.DoOnError(code);
}

void TEditCommands::DelWord()
{
    if (E.ReadOnly())
        return;
    if (E.HasSelection()) {
        Delete();
        return;
    }
    const std::string_view s = E.paraView(E.FCaretPara);
    const int len = int(s.size());
    const int p = pos();
    if (p > len)
        return;
    int q = p;
    const char c = s[p - 1];
    // What goes depends on the character under the caret: a run of blanks goes alone, a single
    // delimiter goes alone, and a word goes together with the blanks after it. q ends one past the
    // last character removed.
    if (IsBlank(c)) {
        while (q <= len && IsBlank(s[q - 1]))
            ++q;
    } else if (IsWordDelimiter(c)) {
        q = p + 1;
    } else {
        while (q <= len && !IsWordDelimiter(s[q - 1]))
            ++q;
        while (q <= len && IsBlank(s[q - 1]))
            ++q;
    }
    const int para = E.FCaretPara;
    L.DeleteText(&E, para, q - p, p);
    E.MoveCaretToPos({para, p});
}

// --- typing, Tab, Enter, inserting --------------------------------------------------------------

void TEditCommands::TypeChar(char ch)
{
    if (E.ReadOnly())
        return;
    // Typing over a selection replaces it as one undo step; plain typing stays outside any group
    // so that consecutive keys merge into one record.
    std::optional<TUndoGroup> group;
    if (E.HasSelection())
        group.emplace(L);
    const bool replaced = DeleteSelection();
    const int para = E.FCaretPara;
    const int p = pos();
    const int oldLine = E.FCaretLine;
    int code;
    // A character is inserted after a replaced selection, in insert mode, or past the paragraph's
    // end; in overtype mode inside the text it replaces the character under the caret.
    if (replaced || E.InsertMode() || p > paraLength(para))
        code = L.InsertText(&E, para, 1, &ch, p);
    else
        code = L.ReplaceText(&E, para, 1, &ch, 1, p);
    if (code != 0) {
        E.DoOnError(code);
        return;
    }
    E.MoveCaretToPos({para, p + 1});
    // If the character wrapped the caret onto a later line while the view is scrolled sideways,
    // the view returns to column 0 so that the new line's start shows.
    if (E.FCaretLine > oldLine && E.FLeftColumn != 0) {
        E.scrollTo(E.FTopLine, 0);
        E.placeCaret();
    }
    E.View().UpdateNow();
}

void TEditCommands::insertBlanks(int n)
{
    if (n <= 0)
        return;
    const int para = E.FCaretPara;
    const int p = pos();
    int code = L.CheckLimits(para, 0, n);
    if (code == 0) {
        const std::string blanks(static_cast<std::size_t>(n), ' ');
        if (E.InsertMode()) {
            code = L.InsertText(&E, para, n, blanks.data(), p);
        } else {
            // In overtype mode n characters are deleted and n blanks inserted as one undo step, so
            // the blanks cover what was there.
            const TUndoGroup group(L);
            L.DeleteText(&E, para, n, p);
            code = L.InsertText(&E, para, n, blanks.data(), p);
        }
    }
    if (code != 0) {
        E.DoOnError(code);
        return;
    }
    E.MoveCaretToPos({para, p + n});
}

// Returns the display column of the next word start in the given line at or after displayCol, or 0
// when the line ends before that column.
int TEditCommands::smartTabTarget(int line, int displayCol) const
{
    const std::string_view s = E.lineView(line);
    const int tab = std::max(1, E.TabSize());
    std::string expanded;
    // Tabs are first expanded to display columns: with tab size 4, a tab after 5 characters
    // becomes 3 blanks, so the next character sits in column 9.
    for (char c : s) {
        if (c == '\t')
            expanded.append(static_cast<std::size_t>(tab - int(expanded.size()) % tab), ' ');
        else
            expanded.push_back(c);
    }
    const int n = int(expanded.size());
    if (displayCol > n)
        return 0;
    // Skips the word under the column, then the blanks after it: "if  x" from column 1 gives 5,
    // where x starts, and a line ending in a word gives one past its end.
    int i = displayCol - 1;
    while (i < n && !IsBlank(expanded[static_cast<std::size_t>(i)]))
        ++i;
    while (i < n && IsBlank(expanded[static_cast<std::size_t>(i)]))
        ++i;
    return i + 1 > displayCol ? i + 1 : 0;
}

void TEditCommands::Tab()
{
    if (E.ReadOnly())
        return;
    std::optional<TUndoGroup> group;
    if (E.HasSelection())
        group.emplace(L);
    DeleteSelection();
    const int tab = std::max(1, E.TabSize());
    const int col = E.CaretDisplayColumn();
    // Blanks needed to reach the next tab stop, with stops at 1, 1+tab, 1+2·tab: tab 4 and column
    // 6 give 3, and a caret already on a stop (column 5) gets a full 4.
    const int fixed = tab * ((col - 1) / tab + 1) - col + 1;
    switch (E.TabType()) {
    case ttReal:
        TypeChar('\t');
        break;
    case ttFixed:
        insertBlanks(fixed);
        break;
    case ttSmart: {
        // Smart tabs reach the next word start on the line above (not consulted in the first
        // paragraph), then on the line below; a target not right of the caret falls back to the
        // fixed distance.
        int target = 0;
        if (E.FCaretPara != 1)
            target = smartTabTarget(E.FCaretLine - 1, col);
        if (target == 0 && E.FCaretLine < E.LineCount())
            target = smartTabTarget(E.FCaretLine + 1, col);
        insertBlanks(target > col ? target - col : fixed);
        break;
    }
    }
}

void TEditCommands::Enter(bool split)
{
    // A selection typed over by Enter goes in the same undo step as the new paragraph.
    std::optional<TUndoGroup> group;
    if (E.HasSelection() && !E.ReadOnly())
        group.emplace(L);
    // When read-only, the selection stays. changed records whether a selection was removed, so
    // OnChange still fires if the split then fails.
    bool changed = !E.ReadOnly() && DeleteSelection();
    const int para = E.FCaretPara;
    const int p = pos();
    if (split) {
        int indent = 0;
        // With auto-indent, the new paragraph takes the width of the line's leading blanks,
        // counted only up to the caret's column and measured in display columns with tabs
        // expanded.
        if (E.AutoIndent()) {
            const std::string_view s = E.lineView(E.FCaretLine);
            const int upto = std::min(E.FCaretCol, int(s.size()));
            int run = 0;
            while (run < upto && IsBlank(s[static_cast<std::size_t>(run)]))
                ++run;
            indent = DisplayWidth(s.data(), run, E.TabSize());
        }
        int code = L.CheckLimits(para, 1, indent + 2);
        if (code == 0)
            code = L.SplitPara(&E, para, true, indent, E.TabType() == ttReal ? E.TabSize() : 0, p);
        if (code != 0) {
            E.DoOnError(code);
            if (changed)
                E.DoOnChange();
            return;
        }
        if (p <= 1)
            indent = 0;  // a split at the start only opens an empty paragraph above
        E.View().ScrollBarsChanged();
        E.View().InvalidateAll();
        E.MoveCaretToPos({para + 1, indent + 1});
        changed = true;
    } else if (para < E.ParaCount()) {
        E.MoveCaretToPos({para + 1, 1});
    } else {
        LastPage(false);
    }
    if (changed)
        E.DoOnChange();
}

// Errors come back to the caller as a code rather than through OnError, and no OnChange is raised
// here.
int TEditCommands::InsertText(const QByteArray &text)
{
    if (E.ReadOnly())
        return 0;
    // Replacing a selection is one undo step; a long text is one step of its own.
    std::optional<TUndoGroup> group;
    if (E.HasSelection())
        group.emplace(L);
    DeleteSelection();
    int para = E.FCaretPara;
    int p = pos();
    const int code = InsertTextInPieces(L, &E, para, p, text.constData(), int(text.size()));
    E.View().ScrollBarsChanged();
    E.invalidateChanged();
    E.MoveCaretToPos({para, p});
    E.View().UpdateNow();
    return code;
}
