// The Edit and Search commands on one pane, without a window: the text before, the command, and
// the text and clipboard after. '|' marks the caret and '[' the other end of a selection.
#include "mainwin/panecmds.h"

#include "engine/clipboard.h"
#include "engine/editor.h"
#include "platform/prompts.h"
#include "tests/engine/editor_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace {

// The editor under test comes with a second editor, work, that CutAppend and CopyAppend receive as
// scratch space.
struct Pane
{
    TSystemClipboardView view;
    TCustomEditor editor{&view};
    TSystemClipboardView workView;
    TCustomEditor work{&workView};

    explicit Pane(const std::string &marked, int wrapColumn = 0)
    {
        // Fixed metrics keep display lines and wrapping independent of fonts; a wrapColumn above 0
        // turns word wrap on at that column.
        editor.SetMetrics(8, 16, 800, 600);
        if (wrapColumn > 0) {
            editor.SetWrapColumn(wrapColumn);
            editor.SetWordWrap(true);
        }
        edtest::Load(editor, marked);
    }
};

void setClipboard(const char *text)
{
    // The text is set through Qt's clipboard and read back through TAnsiClipboard; the expected
    // strings show "\r\n" line ends there, while the editor's text uses "\n".
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
}

std::string clipboard()
{
    return TAnsiClipboard::Text().toStdString();
}

enum class Cmd { LineAfter, LineBefore, Repeat, Copy, CopyForNew, CutAppend, CopyAppend };

struct PaneCase
{
    const char *name;
    const char *before;
    const char *clipBefore;
    Cmd cmd;
    std::optional<TMsgDlgBtn> answer; // the whole-document question, when it is asked
    const char *after;
    const char *clipAfter;
    // This is what the command returns; it is false where nothing was copied or cut.
    bool result = true;
    bool overwrite = false;
    int wrapColumn = 0;
};
void PrintTo(const PaneCase &c, std::ostream *os) { *os << c.name; }

// The line commands return nothing and count as success; the others pass on their own result.
bool run(Cmd cmd, Pane &p)
{
    switch (cmd) {
    case Cmd::LineAfter: InsertLineAfter(p.editor); return true;
    case Cmd::LineBefore: InsertLineBefore(p.editor); return true;
    case Cmd::Repeat: RepeatLine(p.editor); return true;
    case Cmd::Copy: return CopySelectionOrDocument(p.editor);
    case Cmd::CopyForNew: return CopyForNewWindow(p.editor);
    case Cmd::CutAppend: return CutAppend(p.editor, p.work);
    case Cmd::CopyAppend: return CopyAppend(p.editor, p.work);
    }
    // Reached only for a value outside the enum.
    return false;
}

class PaneCommandTable : public testing::TestWithParam<PaneCase> {};

TEST_P(PaneCommandTable, BeforeCommandAfter)
{
    const PaneCase &c = GetParam();
    TScriptedPrompts prompts;
    const TPromptsScope scope(prompts);
    // An answer is queued only when the question is expected; an unused answer would leave
    // pending() above 0, and an unexpected question would change asked().size().
    if (c.answer)
        prompts.pushButton(*c.answer);

    Pane p(c.before, c.wrapColumn);
    // Each case sets insert or overwrite mode, and the command must leave that mode as it found
    // it.
    p.editor.SetInsertMode(!c.overwrite);
    setClipboard(c.clipBefore);
    // The text is kept so that the single undo step can be checked against it.
    const std::string textBefore = edtest::Text(p.editor);

    EXPECT_EQ(run(c.cmd, p), c.result);
    EXPECT_EQ(edtest::Show(p.editor), c.after);
    EXPECT_EQ(clipboard(), c.clipAfter);
    EXPECT_EQ(prompts.asked().size(), c.answer ? 1 : 0);
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join('\n').toStdString();
    EXPECT_EQ(p.editor.InsertMode(), !c.overwrite) << "the mode is given back";
    // The scratch editor is left empty for the next use.
    EXPECT_EQ(p.work.TextLength(), 0);

    // Whatever a command changed goes back in one undo step.
    if (edtest::Text(p.editor) != textBefore) {
        // One Undo must give back the whole change, so a command that edits in several steps must
        // group them into one.
        p.editor.Undo();
        EXPECT_EQ(edtest::Text(p.editor), textBefore);
    }
}

// In the rows, RepeatLine puts the line on the clipboard; a whole-document copy turns "\n" into
// "\r\n" and moves the caret to the start, but to the end for a new window; CutAppend adds "\r\n"
// before the text unless the cut starts in column one, even on an empty clipboard, while
// CopyAppend adds none to an empty clipboard or after one that already ends with a line end.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaneCommandTable,
    testing::Values(
        PaneCase{"InsertLineAfter", "ab|c\nde", "", Cmd::LineAfter, {}, "abc\n|\nde", ""},
        PaneCase{"InsertLineAfterInOverwriteMode", "ab|c\nde", "", Cmd::LineAfter, {}, "abc\n|\nde", "", true, true},
        PaneCase{"InsertLineAfterOnTheLastLine", "ab|c", "", Cmd::LineAfter, {}, "abc\n|", ""},
        PaneCase{"InsertLineBeforeKeepsTheCaretOnItsLine", "x\nab|c", "", Cmd::LineBefore, {}, "x\n\n|abc", ""},
        PaneCase{"InsertLineBeforeInOverwriteMode", "x\nab|c", "", Cmd::LineBefore, {}, "x\n\n|abc", "", true, true},
        PaneCase{"RepeatLineKeepsItOnTheClipboard", "x\nab|c\ny", "old", Cmd::Repeat, {}, "x\nabc\nabc|\ny", "abc"},
        PaneCase{"RepeatLineInOverwriteMode", "ab|c\ny", "", Cmd::Repeat, {}, "abc\nabc|\ny", "abc", true, true},
        // Only the caret's display line of a wrapped paragraph is repeated.
        PaneCase{"RepeatLineOfAWrappedParagraph", "one two| three", "", Cmd::Repeat, {}, "one two\ntwo| three", "two", true, false, 5},
        PaneCase{"CopySelection", "a[bc|d", "old", Cmd::Copy, {}, "a[bc|d", "bc"},
        PaneCase{"CopyWholeDocumentOnYes", "ab|c\nd", "old", Cmd::Copy, mbYes, "|abc\nd", "abc\r\nd"},
        PaneCase{"CopyNothingOnNo", "ab|c\nd", "old", Cmd::Copy, mbNo, "ab|c\nd", "old", false},
        PaneCase{"CopyForNewWindowSelection", "a[bc|d", "", Cmd::CopyForNew, {}, "a[bc|d", "bc"},
        PaneCase{"CopyForNewWindowWholeDocumentEndsAtTheEnd", "ab|c\nd", "", Cmd::CopyForNew, mbYes, "abc\nd|", "abc\r\nd"},
        PaneCase{"CopyForNewWindowNo", "ab|c", "old", Cmd::CopyForNew, mbNo, "ab|c", "old", false},
        PaneCase{"CutAppendOnANewLine", "x\na[bc|d", "old", Cmd::CutAppend, {}, "x\na|d", "old\r\nbc"},
        PaneCase{"CutAppendFromColumnOneJoins", "x\n|ab[c", "old", Cmd::CutAppend, {}, "x\n|c", "oldab"},
        PaneCase{"CutAppendToAnEmptyClipboard", "a[bc|d", "", Cmd::CutAppend, {}, "a|d", "\r\nbc"},
        PaneCase{"CutAppendWithoutSelectionKeepsTheClipboard", "ab|c", "old", Cmd::CutAppend, {}, "ab|c", "old", false},
        PaneCase{"CopyAppendOnANewLine", "a[bc|d", "old", Cmd::CopyAppend, {}, "a[bc|d", "old\r\nbc"},
        PaneCase{"CopyAppendAfterALineEnd", "a[bc|d", "old\r\n", Cmd::CopyAppend, {}, "a[bc|d", "old\r\nbc"},
        PaneCase{"CopyAppendToAnEmptyClipboard", "a[bc|d", "", Cmd::CopyAppend, {}, "a[bc|d", "bc"},
        PaneCase{"CopyAppendWholeDocumentOnYes", "ab|c", "old", Cmd::CopyAppend, mbYes, "|abc", "old\r\nabc"},
        PaneCase{"CopyAppendNothingOnNo", "ab|c", "old", Cmd::CopyAppend, mbNo, "ab|c", "old", false}));

TEST(PaneCommands, WholeDocumentQuestionsAreConfirmations)
{
    struct Q
    {
        Cmd cmd;
        const char *text;
    };
    for (const Q &q : {Q{Cmd::Copy, "Do you want to copy the entire document to the clipboard?"},
                       Q{Cmd::CopyForNew, "Do you want to copy the entire document to a new window?"},
                       Q{Cmd::CopyAppend, "Do you want to append the entire document to the clipboard?"}}) {
        TScriptedPrompts prompts;
        const TPromptsScope scope(prompts);
        prompts.pushButton(mbNo);
        Pane p("ab|c");
        // The result is ignored; only the question that was asked is checked.
        run(q.cmd, p);
        ASSERT_EQ(prompts.asked().size(), 1);
        EXPECT_EQ(prompts.asked()[0].Text, QString::fromLatin1(q.text));
        EXPECT_EQ(prompts.asked()[0].Type, mtConfirmation);
        EXPECT_EQ(prompts.asked()[0].Buttons, mbYesNo);
    }
}

TEST(PaneCommands, ClearAllMarkersClearsEveryOne)
{
    Pane p("a\nb\nc|");
    for (int n = 0; n <= 9; ++n)
        p.editor.SetBookmarkAt(n, 1 + n % 3, 1);
    ClearAllMarkers(p.editor);
    for (int n = 0; n <= 9; ++n)
        EXPECT_FALSE(p.editor.BookmarkIsSet(n)) << n;
}

// ---- numbers from the input boxes --------------------------------------------------------------

struct NumberCase
{
    const char *answer;
    std::optional<int> line;  // with 5 lines
    std::optional<int> tab;
    std::optional<int> wrap;
};
void PrintTo(const NumberCase &c, std::ostream *os) { *os << '"' << c.answer << '"'; }

class InputNumberTable : public testing::TestWithParam<NumberCase> {};

TEST_P(InputNumberTable, OnlyValuesTheEditorAccepts)
{
    const NumberCase &c = GetParam();
    const QString answer = QString::fromLatin1(c.answer);
    // The 5 is the line count, so only 1 to 5 is accepted as a line; "6" is refused here but taken
    // as a tab size and a wrap column.
    EXPECT_EQ(LineNumberFrom(answer, 5), c.line);
    EXPECT_EQ(TabSizeFrom(answer), c.tab);
    EXPECT_EQ(WrapColumnFrom(answer), c.wrap);
}

// Blanks around the number are allowed; a tab size must be 1 to 255 and a wrap column 1 to 32767,
// and zero, negative numbers, fractions, trailing letters and overflowing input give no value.
INSTANTIATE_TEST_SUITE_P(
    Answers, InputNumberTable,
    testing::Values(NumberCase{"1", 1, 1, 1}, NumberCase{"5", 5, 5, 5}, NumberCase{" 3 ", 3, 3, 3},
                    NumberCase{"6", {}, 6, 6}, NumberCase{"0", {}, {}, {}},
                    NumberCase{"-2", {}, {}, {}}, NumberCase{"", {}, {}, {}},
                    NumberCase{"abc", {}, {}, {}}, NumberCase{"3x", {}, {}, {}},
                    NumberCase{"2.5", {}, {}, {}}, NumberCase{"255", {}, 255, 255},
                    NumberCase{"256", {}, {}, 256}, NumberCase{"32767", {}, {}, 32767},
                    NumberCase{"32768", {}, {}, {}},
                    NumberCase{"99999999999", {}, {}, {}}));

struct GotoCase
{
    const char *name;
    std::optional<const char *> answer; // nullopt: Cancel
    const char *after;
};
void PrintTo(const GotoCase &c, std::ostream *os) { *os << c.name; }

class GotoLineTable : public testing::TestWithParam<GotoCase> {};

TEST_P(GotoLineTable, MovesOnlyToALineOfTheText)
{
    const GotoCase &c = GetParam();
    TScriptedPrompts prompts;
    const TPromptsScope scope(prompts);
    prompts.pushInput(c.answer ? std::optional<QString>(QString::fromLatin1(*c.answer)) : std::nullopt);
    Pane p("one\ntw|o\nthree");
    GotoLine(p.editor);
    EXPECT_EQ(edtest::Show(p.editor), c.after);
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].Caption, "Go to Line Number");
    // The question names the text's line count, which is 3 here, and proposes 1.
    EXPECT_EQ(prompts.asked()[0].Text, "Enter Line Number (1 to 3)");
    EXPECT_EQ(prompts.asked()[0].Value, "1");
    EXPECT_TRUE(prompts.errors().isEmpty());
}

// An answer outside 1 to 3, one that is not a number, and Cancel all leave the caret where it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, GotoLineTable,
    testing::Values(GotoCase{"First", "1", "|one\ntwo\nthree"},
                    GotoCase{"Last", "3", "one\ntwo\n|three"},
                    GotoCase{"AboveTheCount", "4", "one\ntw|o\nthree"},
                    GotoCase{"Zero", "0", "one\ntw|o\nthree"},
                    GotoCase{"NotANumber", "x", "one\ntw|o\nthree"},
                    GotoCase{"Cancelled", std::nullopt, "one\ntw|o\nthree"}));

TEST(PaneCommands, TabSizeAndWrapColumnQuestionsProposeTheCurrentValue)
{
    TScriptedPrompts prompts;
    const TPromptsScope scope(prompts);
    // The four answers are used in order: 4, then 300, which is above the tab limit of 255, then
    // 72, then Cancel.
    prompts.pushInput(QStringLiteral("4")).pushInput(QStringLiteral("300")).pushInput(QStringLiteral("72"))
        .pushInput(std::nullopt);
    EXPECT_EQ(AskTabSize(8), 4);
    // The rejected 300 gives nullopt and the question is not asked again, as the count of four
    // questions shows.
    EXPECT_EQ(AskTabSize(8), std::nullopt);
    EXPECT_EQ(AskWrapColumn(80), 72);
    EXPECT_EQ(AskWrapColumn(80), std::nullopt);
    ASSERT_EQ(prompts.asked().size(), 4);
    EXPECT_EQ(prompts.asked()[0].Caption, "Tab Size");
    EXPECT_EQ(prompts.asked()[0].Text, "Enter Tab Size");
    // The question proposes the value passed in.
    EXPECT_EQ(prompts.asked()[0].Value, "8");
    EXPECT_EQ(prompts.asked()[2].Caption, "Word Wrap Column");
    EXPECT_EQ(prompts.asked()[2].Text, "Word Wrap at Column:");
    EXPECT_EQ(prompts.asked()[2].Value, "80");
}

// ---- find next ---------------------------------------------------------------------------------

struct FindNextCase
{
    const char *name;
    const char *before;
    const char *search;
    TSearchOptions options;
    const char *after;
    bool found;
    TSearchOptions optionsAfter;
};
void PrintTo(const FindNextCase &c, std::ostream *os) { *os << c.name; }

class FindNextTable : public testing::TestWithParam<FindNextCase> {};

TEST_P(FindNextTable, SearchesOnPastTheLastHit)
{
    const FindNextCase &c = GetParam();
    TScriptedPrompts prompts;
    const TPromptsScope scope(prompts);
    // A search that finds nothing shows an information box, which is answered with OK.
    if (!c.found)
        prompts.pushButton(mbOK);
    Pane p(c.before);
    TSearchOptions options = c.options;
    // "typed" is the text that the not-found message quotes, separate from the search string.
    EXPECT_EQ(FindNextIn(p.editor, c.search, QStringLiteral("typed"), options), c.found);
    EXPECT_EQ(edtest::Show(p.editor), c.after);
    EXPECT_EQ(options, c.optionsAfter);
    // The text is compared with a fresh pane built from the same input, which shows the search
    // changed nothing.
    EXPECT_EQ(edtest::Text(p.editor), edtest::Text(Pane(c.before).editor)) << "never replaces";
    if (!c.found) {
        ASSERT_EQ(prompts.asked().size(), 1);
        EXPECT_EQ(prompts.asked()[0].Text, "Search string 'typed' not found");
        EXPECT_EQ(prompts.asked()[0].Type, mtInformation);
    } else {
        EXPECT_TRUE(prompts.asked().isEmpty());
    }
}

// The search starts past the selected hit, and a backward hit puts the caret at its start; the
// replace bits and selected-only are removed from the options; a search that finds nothing drops
// the selection and leaves the caret where it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindNextTable,
    testing::Values(
        FindNextCase{"ForwardPastTheSelectedHit", "[ab| ab ab", "ab", soFind, "ab [ab| ab", true, soFind},
        FindNextCase{"BackwardPastTheSelectedHit", "ab ab [ab|", "ab", soFind | soBackward, "ab |ab[ ab", true, soFind | soBackward},
        FindNextCase{"ReplaceBitsAreCleared", "[ab| ab", "ab", soFind | soReplace | soReplaceAll, "ab [ab|", true, soFind},
        FindNextCase{"SelectedOnlyIsCleared", "[ab| x ab", "ab", soFind | soSelectedOnly, "ab x [ab|", true, soFind},
        // From-the-first-line stays in the options but Find next never starts over.
        FindNextCase{"NeverFromTheFirstLine", "ab [ab|", "ab", soFind | soFromFirstLine, "ab ab|", false, soFind | soFromFirstLine},
        FindNextCase{"NotFound", "a|bc", "zz", soFind, "a|bc", false, soFind}));

} // namespace
