// Command families as tables: text and caret before, the commands, text and caret after.
#include "engine/editcommands.h"
#include "engine/editor.h"
#include "tests/engine/editor_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A command code with its character. Ch defaults to 0, so movement rows give just the code.
struct Cmd {
    int Code;
    char Ch = 0;
};

// Shorthand for typing one character.
Cmd Type(char c) { return {ccChar, c}; }

// Before and After use the fixture's notation: '|' marks the caret, '[' the other end of a
// selection, and LF separates paragraphs.
struct CommandCase {
    const char *Name;
    std::string Before;
    std::vector<Cmd> Commands;
    std::string After;  // without '|' only the text is compared
    // Options applied before the text is loaded; null keeps the defaults.
    std::function<void(TCustomEditor &)> Setup = nullptr;
};

void PrintTo(const CommandCase &c, std::ostream *os) { *os << c.Name; }

class EditorCommandTable : public testing::TestWithParam<CommandCase> {};

TEST_P(EditorCommandTable, GivesExpectedTextAndCaret)
{
    const CommandCase &c = GetParam();
    TCustomEditor e;
    // A 40-column, 10-row window.
    e.SetMetrics(8, 16, 20 + 8 * 40, 16 * 10);
    // Setup runs before Load, so options such as word wrap already apply to the loaded text.
    if (c.Setup)
        c.Setup(e);
    edtest::Load(e, c.Before);
    for (const Cmd &cmd : c.Commands)
        e.ProcessCommand(cmd.Code, cmd.Ch);
    // The caret is compared as well only when the expected string marks one.
    if (c.After.find('|') == std::string::npos)
        EXPECT_EQ(edtest::Text(e), c.After);
    else
        EXPECT_EQ(edtest::Show(e), c.After);
}

// Left or Back at a paragraph's start stays put instead of going to the line above.
const auto noWrapAtLeft = [](TCustomEditor &e) { e.SetWrapAtLeft(false); };
const auto overwrite = [](TCustomEditor &e) { e.SetInsertMode(false); };
const auto fixedTabs = [](TCustomEditor &e) { e.SetTabType(ttFixed); };
const auto smartTabs = [](TCustomEditor &e) { e.SetTabType(ttSmart); };
const auto autoIndent = [](TCustomEditor &e) { e.SetAutoIndent(true); };
const auto readOnly = [](TCustomEditor &e) { e.SetReadOnly(true); };
// Wrapping at 10 breaks 'aaaa bbbb cccc dddd' into 'aaaa bbbb ' and 'cccc dddd'.
const auto wrapAt10 = [](TCustomEditor &e) { e.SetWrapColumn(10); e.SetWordWrap(true); };

// In the tab row the tab covers columns 1 to 8, 'abc' fills 9 to 11, and the caret is at 12. Down
// keeps display column 12, which is before 'b' on the next line. In ExtendCrossesAnchor the anchor
// stays at column 3 while the caret ends at 2.
INSTANTIATE_TEST_SUITE_P(Moves, EditorCommandTable, testing::Values(
    CommandCase{"LeftInLine", "ab|c", {{ccLeft}}, "a|bc"},
    CommandCase{"LeftAtTextStart", "|abc", {{ccLeft}}, "|abc"},
    CommandCase{"LeftWrapsToLineAbove", "abc\n|def", {{ccLeft}}, "abc|\ndef"},
    CommandCase{"LeftStaysWithoutWrapAtLeft", "abc\n|def", {{ccLeft}}, "abc\n|def", noWrapAtLeft},
    CommandCase{"RightInLine", "a|bc", {{ccRight}}, "ab|c"},
    CommandCase{"RightAtEndGoesToNextLine", "abc|\ndef", {{ccRight}}, "abc\n|def"},
    CommandCase{"RightAtTextEnd", "abc\ndef|", {{ccRight}}, "abc\ndef|"},
    CommandCase{"DownClampsToShorterLine", "abc|def\nxy", {{ccDown}}, "abcdef\nxy|"},
    CommandCase{"UpKeepsColumn", "abcdef\nx|y", {{ccUp}}, "a|bcdef\nxy"},
    CommandCase{"DownOnLastLineDoesNothing", "ab\nc|d", {{ccDown}}, "ab\nc|d"},
    CommandCase{"UpOnFirstLineDoesNothing", "a|b\ncd", {{ccUp}}, "a|b\ncd"},
    CommandCase{"DownKeepsDisplayColumnAcrossTab", "\tabc|d\n0123456789abcdef", {{ccDown}},
                "\tabcd\n0123456789a|bcdef"},
    CommandCase{"Home", "ab|c", {{ccHome}}, "|abc"},
    CommandCase{"End", "a|bc\nd", {{ccEnd}}, "abc|\nd"},
    CommandCase{"WordLeftToWordStart", "foo bar|", {{ccWordLeft}}, "foo |bar"},
    CommandCase{"WordLeftSkipsDelimiters", "foo, |bar", {{ccWordLeft}}, "|foo, bar"},
    CommandCase{"WordLeftAtParaStart", "foo\n|bar", {{ccWordLeft}}, "foo|\nbar"},
    CommandCase{"WordRightOverDelimiters", "|foo, bar", {{ccWordRight}}, "foo, |bar"},
    CommandCase{"WordRightLastWord", "foo |bar", {{ccWordRight}}, "foo bar|"},
    CommandCase{"WordRightAtParaEnd", "foo|\nbar", {{ccWordRight}}, "foo\n|bar"},
    CommandCase{"FirstPage", "ab\ncd|e\nfg", {{ccFirstPage}}, "|ab\ncde\nfg"},
    CommandCase{"LastPage", "ab\ncd|e\nfg", {{ccLastPage}}, "ab\ncde\nfg|"},
    CommandCase{"ExtendRight", "ab|cd", {{ccExtendRight}}, "ab[c|d"},
    CommandCase{"ExtendBackCollapses", "ab|cd", {{ccExtendRight}, {ccExtendLeft}}, "ab|cd"},
    CommandCase{"ExtendDown", "a|b\ncd", {{ccExtendDown}}, "a[b\nc|d"},
    CommandCase{"ExtendCrossesAnchor", "ab|cd", {{ccExtendRight}, {ccExtendLeft}, {ccExtendLeft}},
                "a|b[cd"},
    CommandCase{"ExtWordRight", "|foo bar", {{ccExtWordRight}}, "[foo |bar"},
    CommandCase{"ExtendHome", "ab|c", {{ccExtendHome}}, "|ab[c"},
    CommandCase{"ExtendEnd", "a|bc", {{ccExtendEnd}}, "a[bc|"},
    CommandCase{"MoveCollapsesSelection", "a[bc|d", {{ccLeft}}, "ab|cd"},
    CommandCase{"ReadOnlyStillMoves", "ab|c", {{ccLeft}}, "a|bc", readOnly}));

// DelWordOnDelimiter removes only the comma, and DelWordOnBlanks only the blanks. In the last row
// four Rights put the caret at column 5 of the empty paragraph, and Del fills the gap with four
// blanks before joining 'abc'.
INSTANTIATE_TEST_SUITE_P(Deletes, EditorCommandTable, testing::Values(
    CommandCase{"DelChar", "a|bc", {{ccDel}}, "a|c"},
    CommandCase{"DelJoinsNext", "abc|\ndef", {{ccDel}}, "abc|def"},
    CommandCase{"DelAtTextEnd", "abc\ndef|", {{ccDel}}, "abc\ndef|"},
    CommandCase{"DelSelection", "a[bc|d", {{ccDel}}, "a|d"},
    CommandCase{"DelSelectionOverParagraphs", "a[b\ncd\ne|f", {{ccDel}}, "a|f"},
    CommandCase{"BackChar", "ab|c", {{ccBack}}, "a|c"},
    CommandCase{"BackAtTextStart", "|abc", {{ccBack}}, "|abc"},
    CommandCase{"BackJoinsPrevious", "abc\n|def", {{ccBack}}, "abc|def"},
    CommandCase{"BackAtParaStartWithoutWrapAtLeft", "abc\n|def", {{ccBack}}, "abc\n|def", noWrapAtLeft},
    CommandCase{"BackSelection", "a[bc|d", {{ccBack}}, "a|d"},
    CommandCase{"BackRightOfTextOnlyMoves", "abc|\nde", {{ccRight}, {ccRight}, {ccBack}}, "abc |\nde",
                [](TCustomEditor &e) { e.SetScrollPastEnd(true); }},
    CommandCase{"BackReadOnlyMovesOnly", "ab|c", {{ccBack}}, "a|bc", readOnly},
    CommandCase{"DelReadOnly", "a|bc", {{ccDel}}, "a|bc", readOnly},
    CommandCase{"DelBol", "abc|def", {{ccDelBol}}, "|def"},
    CommandCase{"DelBolEmptyLine", "ab\n|\ncd", {{ccDelBol}}, "ab\n|\ncd"},
    CommandCase{"DelEol", "abc|def\ngh", {{ccDelEol}}, "abc|\ngh"},
    CommandCase{"DelEolAtEnd", "abc|\ngh", {{ccDelEol}}, "abc|\ngh"},
    CommandCase{"DelLineTakesBreak", "ab\nc|d\nef", {{ccDelLine}}, "ab\n|ef"},
    CommandCase{"DelLineLastLine", "ab\nc|d", {{ccDelLine}}, "ab\n|"},
    CommandCase{"DelLineEmptyLastLine", "ab\n|", {{ccDelLine}}, "ab\n|"},
    CommandCase{"DelWordAndBlanks", "|foo bar", {{ccDelWord}}, "|bar"},
    CommandCase{"DelWordOnDelimiter", "foo|, bar", {{ccDelWord}}, "foo| bar"},
    CommandCase{"DelWordOnBlanks", "foo|   bar", {{ccDelWord}}, "foo|bar"},
    CommandCase{"DelPastEndOfEmptyParaPadsUpToCaret", "|\nabc", {{ccRight}, {ccRight}, {ccRight}, {ccRight}, {ccDel}},
                "    |abc", [](TCustomEditor &e) { e.SetScrollPastEnd(true); }}));

// Fixed stops come every 8 columns: from column 1 the next is 9 (8 blanks), and from 6 it is also
// 9 (3 blanks). Overwriting from column 2 covers 'bcdefgh'. A smart tab goes under the next word
// start above ('cd' at 7), falls back to the fixed stop when none lies ahead, and in the first
// paragraph uses the line below ('z' at 5).
INSTANTIATE_TEST_SUITE_P(Tabs, EditorCommandTable, testing::Values(
    CommandCase{"RealTab", "ab|c", {{ccTab}}, "ab\t|c"},
    CommandCase{"FixedTabAtColumn1", "|x", {{ccTab}}, "        |x", fixedTabs},
    CommandCase{"FixedTabAtColumn6", "abcde|x", {{ccTab}}, "abcde   |x", fixedTabs},
    CommandCase{"FixedTabReplacesSelection", "a[bc|d", {{ccTab}}, "a       |d", fixedTabs},
    CommandCase{"FixedTabOverwrites", "a|bcdefghijk", {{ccTab}}, "a       |ijk",
                [](TCustomEditor &e) { e.SetTabType(ttFixed); e.SetInsertMode(false); }},
    CommandCase{"SmartTabUnderNextWordAbove", "ab    cd\n|", {{ccTab}}, "ab    cd\n      |", smartTabs},
    CommandCase{"SmartTabPastEndAbove", "ab    cd\n      |", {{ccTab}}, "ab    cd\n        |", smartTabs},
    CommandCase{"SmartTabFallsBackToFixed", "ab\n   |", {{ccTab}}, "ab\n        |", smartTabs},
    CommandCase{"SmartTabUsesLineBelowInFirstPara", "|\nxy  z", {{ccTab}}, "    |\nxy  z", smartTabs},
    CommandCase{"TabReadOnly", "a|b", {{ccTab}}, "a|b", readOnly}));

// Blanks before the caret are dropped at the split. Auto indent copies leading blanks and tabs,
// but with fixed tabs a tab plus two blanks becomes 6 blanks at tab size 4. In overwrite mode
// Enter only moves to the next paragraph's start, or to the end of the last paragraph.
INSTANTIATE_TEST_SUITE_P(Enter, EditorCommandTable, testing::Values(
    CommandCase{"Splits", "ab|cd", {{ccNewLine}}, "ab\n|cd"},
    CommandCase{"AtStartOpensLineAbove", "|ab", {{ccNewLine}}, "\n|ab"},
    CommandCase{"TrimsBlanksBeforeCaret", "ab  |cd", {{ccNewLine}}, "ab\n|cd"},
    CommandCase{"AutoIndentBlanks", "    ab|", {{ccNewLine}}, "    ab\n    |", autoIndent},
    CommandCase{"AutoIndentRealTabs", "\t  ab|", {{ccNewLine}}, "\t  ab\n\t  |",
                [](TCustomEditor &e) { e.SetAutoIndent(true); e.SetTabSize(4); }},
    CommandCase{"AutoIndentFixedTabsUsesBlanks", "\t  ab|", {{ccNewLine}}, "\t  ab\n      |",
                [](TCustomEditor &e) { e.SetAutoIndent(true); e.SetTabSize(4); e.SetTabType(ttFixed); }},
    CommandCase{"AutoIndentCountsOnlyUpToCaret", "    a|b", {{ccNewLine}}, "    a\n    |b", autoIndent},
    CommandCase{"ReplacesSelection", "a[bc|d", {{ccNewLine}}, "a\n|d"},
    CommandCase{"OverwriteModeOnlyMoves", "ab|cd\nef", {{ccNewLine}}, "abcd\n|ef", overwrite},
    CommandCase{"OverwriteModeOnLastPara", "a|b\ncd", {{ccDown}, {ccNewLine}}, "ab\ncd|", overwrite}));

// InsToggles: Ins switches to overwrite so 'x' replaces 'b', then switches back so 'y' is
// inserted.
INSTANTIATE_TEST_SUITE_P(Typing, EditorCommandTable, testing::Values(
    CommandCase{"Inserts", "a|bc", {Type('x')}, "ax|bc"},
    CommandCase{"Overwrites", "a|bc", {Type('x')}, "ax|c", overwrite},
    CommandCase{"OverwriteAtEndAppends", "abc|", {Type('x')}, "abcx|", overwrite},
    CommandCase{"ReplacesSelection", "a[bc|d", {Type('x')}, "ax|d"},
    CommandCase{"ReplacesSelectionInOverwriteMode", "a[bc|d", {Type('x')}, "ax|d", overwrite},
    CommandCase{"InsToggles", "a|bc", {{ccIns}, Type('x'), {ccIns}, Type('y')}, "axy|c"},
    CommandCase{"ReadOnlyTypesNothing", "a|b", {Type('x')}, "a|b", readOnly}));

// Runs of typing or backspaces undo as one step, as does any edit that first replaces a selection,
// and a new edit after Undo discards the redo. In the wrapped rows, Undo after Del then DelLine
// restores only the deleted line 'aaa bbbb '. With DelLine first, Undo restores only the 'c' that
// Del took.
INSTANTIATE_TEST_SUITE_P(UndoRedo, EditorCommandTable, testing::Values(
    CommandCase{"TypingIsOneStep", "ab|", {Type('x'), Type('y'), Type('z'), {ccUndo}}, "ab"},
    CommandCase{"RedoTyping", "ab|", {Type('x'), Type('y'), {ccUndo}, {ccRedo}}, "abxy"},
    CommandCase{"BackspacesAreOneStep", "abcd|", {{ccBack}, {ccBack}, {ccBack}, {ccUndo}}, "abcd"},
    CommandCase{"TypingOverSelectionIsOneStep", "a[bc|d", {Type('x'), {ccUndo}}, "abcd"},
    CommandCase{"TypingOverSelectionRedo", "a[bc|d", {Type('x'), {ccUndo}, {ccRedo}}, "axd"},
    CommandCase{"TypingOverParagraphsIsOneStep", "a[b\ncd\ne|f", {Type('x'), {ccUndo}}, "ab\ncd\nef"},
    CommandCase{"TabOverSelectionIsOneStep", "a[bc|d", {{ccTab}, {ccUndo}}, "abcd", fixedTabs},
    CommandCase{"EnterIsOneStep", "ab|cd", {{ccNewLine}, {ccUndo}}, "abcd"},
    CommandCase{"EnterOverSelectionIsOneStep", "a[bc|d", {{ccNewLine}, {ccUndo}}, "abcd"},
    CommandCase{"JoinUndone", "ab\n|cd", {{ccBack}, {ccUndo}}, "ab\ncd"},
    CommandCase{"DelLineUndone", "ab\nc|d\nef", {{ccDelLine}, {ccUndo}}, "ab\ncd\nef"},
    CommandCase{"OverwriteUndone", "a|bc", {Type('x'), Type('y'), {ccUndo}}, "abc", overwrite},
    CommandCase{"UndoPutsCaretAtChange", "ab|", {Type('x'), {ccUndo}}, "ab|"},
    CommandCase{"NothingToUndo", "a|b", {{ccUndo}}, "a|b"},
    CommandCase{"ReadOnlyCannotUndo", "a|b", {{ccUndo}}, "a|b", readOnly},
    CommandCase{"NewEditAfterUndoDropsRedo", "a|", {Type('x'), {ccUndo}, Type('y'), {ccRedo}}, "ay"},
    // Delete line is a step of its own next to Del, whose records it would otherwise continue.
    CommandCase{"DelLineOnLastLineAfterDel", "ab\n|cde", {{ccDel}, {ccDelLine}, {ccUndo}}, "ab\n|de"},
    CommandCase{"DelLineOnWrappedLineAfterDel", "|aaaa bbbb cccc dddd\nx", {{ccDel}, {ccDelLine}, {ccUndo}},
                "|aaa bbbb cccc dddd\nx", wrapAt10},
    CommandCase{"DelAfterDelLineOnWrappedLine", "|aaaa bbbb cccc dddd\nx", {{ccDelLine}, {ccDel}, {ccUndo}},
                "|cccc dddd\nx", wrapAt10}));

} // namespace
