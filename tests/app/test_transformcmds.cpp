// The transforms on one editor pane: which text a command takes (as selected, whole lines, the
// caret's line, the whole text), that the result goes back as one undo step, and that a
// replacement the text store would refuse leaves the text alone. '|' is the caret and '[' the
// other end of the selection; '\n' separates paragraphs.
#include "mainwin/transformcmds.h"

#include "engine/editor.h"
#include "tests/engine/editor_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Op = std::function<void(TCustomEditor &)>;

struct Row
{
    const char *name;
    std::string before;
    Op op;
    std::string after; // with the caret (and selection) the command leaves
};

Op caseOp(TCaseChange c) { return [c](TCustomEditor &e) { ChangeCase(e, c); }; }
Op alignOp(TAlignment a) { return [a](TCustomEditor &e) { AlignLines(e, a); }; }
Op indentOp(int n) { return [n](TCustomEditor &e) { IndentSelection(e, n); }; }
Op fillOp(const char *pattern, TBlockFillOptions o)
{
    return [pattern, o](TCustomEditor &e) { BlockFillSelection(e, pattern, o); };
}
Op sortOp(bool ascending, bool caseSensitive)
{
    return [=](TCustomEditor &e) { SortSelectedLines(e, ascending, caseSensitive); };
}

std::string blanks(int n) { return std::string(size_t(n), ' '); }

class TransformPane : public ::testing::Test
{
protected:
    TCustomEditor editor;
    std::vector<int> errors;

    TransformPane()
    {
        editor.OnError = [this](TCustomEditor *, uint16_t &code) { errors.push_back(code); };
    }

    // Runs op on before, checks the result, then that one undo gives the text back.
    void check(const Row &r)
    {
        edtest::Load(editor, r.before);
        const std::string original = edtest::Text(editor);
        r.op(editor);
        EXPECT_EQ(edtest::Show(editor), r.after) << r.name;
        EXPECT_TRUE(errors.empty()) << r.name;
        if (edtest::Text(editor) != original) {
            editor.Undo();
            EXPECT_EQ(edtest::Text(editor), original) << r.name << ": one undo";
        } else {
            EXPECT_FALSE(editor.CanUndo()) << r.name << ": nothing to undo";
        }
    }
};

TEST_F(TransformPane, CommandsTakeTheirTextAndUndoInOneStep)
{
    const TBlockFillOptions absolute{false, false};
    const std::string longTail(3000, 't');
    const Row rows[] = {
        {"rot13 extends a selection to whole lines", "ab[c\nd|e\nf", Rot13Text, "nop\nqr|\nf"},
        {"rot13 ending at column 1 leaves that line", "[ab\n|cd", Rot13Text, "no|\ncd"},
        {"rot13 without a selection: the whole text", "Hello,|\nWorld!", Rot13Text, "Uryyb,\nJbeyq!|"},
        {"upper case as selected, no line break added", "a[b\ncd|e", caseOp(TCaseChange::Upper), "aB\nCD|e"},
        {"lower case", "[ABC|", caseOp(TCaseChange::Lower), "abc|"},
        {"switch case", "[aB\xe9|", caseOp(TCaseChange::Switch), "Ab\xe9|"},
        {"capital case", "[hello WORLD\tfoo|", caseOp(TCaseChange::Capital), "Hello World\tfoo|"},
        {"case without a selection does nothing", "ab|c", caseOp(TCaseChange::Upper), "ab|c"},
        {"indent every selected line", "[ab\ncd|\nef", indentOp(2), "  ab\n  cd|\nef"},
        {"indent ending at column 1 skips that line", "[ab\ncd\n|ef", indentOp(2), "  ab\n  cd\n|ef"},
        {"indent an empty line inside, not the empty last", "[ab\n\ncd\n|", indentOp(2), "  ab\n  \n  cd\n|"},
        {"indent ending inside a line", "[ab\ncd|ef", indentOp(2), "  ab\n  cd|ef"},
        {"indent a whole paragraph that is the last", "x\n[ab|", indentOp(3), "x\n   ab|"},
        {"indent begins at the selection", "x[ab\ncd|", indentOp(1), "x ab\n cd|"},
        {"centre the caret's line", "  a|bc  \nx", alignOp(TAlignment::Center), "|" + blanks(38) + "abc\nx"},
        {"centre an empty line: nothing", "|\nx", alignOp(TAlignment::Center), "|\nx"},
        {"flush right the selected lines", "[a\nb|", alignOp(TAlignment::FlushRight),
         blanks(79) + "a\n|" + blanks(79) + "b"},
        {"centre: long, tabbed, empty and last lines", "[  ab\t\n\n" + longTail + "\n\tc|",
         alignOp(TAlignment::Center), blanks(39) + "ab\n\n" + longTail + "\n|" + blanks(39) + "c"},
        {"flush right a line of blanks fills the field", "[ \t |\nx", alignOp(TAlignment::FlushRight),
         "|" + blanks(80) + "\nx"},
        {"flush left keeps a long line's tail", "  ab|" + longTail, alignOp(TAlignment::FlushLeft),
         "|ab" + longTail},
        {"wrap to paragraph", "[one\n\ntwo  thr|ee\nfour", WrapSelectionToParagraph, "one two three|\nfour"},
        {"wrap to paragraph without a selection: nothing", "on|e\ntwo", WrapSelectionToParagraph, "on|e\ntwo"},
        {"block fill as selected", "x[yz\nw|v", fillOp("ab", absolute), "xab\na|v"},
        {"block fill with an empty pattern: nothing", "[xy|", fillOp("", absolute), "[xy|"},
        {"sort whole lines from mid-line", "b[b\na|a\ncc", sortOp(true, true), "|aa\nbb\ncc"},
        {"sort ending at column 1 leaves that line", "[b\na\n|0", sortOp(true, true), "|a\nb\n0"},
        {"sort descending", "[a\n\nc|", sortOp(false, true), "|c\na\n"},
    };
    for (const Row &r : rows)
        check(r);
}

// With word wrap on, each selected paragraph is one line of the transform: rewriting the first
// does not move the lines the next ones are read from.
TEST_F(TransformPane, WrappedParagraphsAreTakenWhole)
{
    editor.SetWordWrap(true);
    editor.SetWrapColumn(10);
    edtest::Load(editor, "[aaaa bbbb cccc dddd\n   ee|");
    ASSERT_GT(editor.LineCount(), 2);
    AlignLines(editor, TAlignment::FlushLeft);
    EXPECT_EQ(edtest::Text(editor), "aaaa bbbb cccc dddd\nee");

    edtest::Load(editor, "[aaaa bbbb cccc dddd\nee|");
    AlignLines(editor, TAlignment::Center);
    EXPECT_EQ(edtest::Text(editor), "aaaa bbbb cccc dddd\n    ee");
}

// Centre and the flush commands on a selection that starts or ends at, just before or just after
// a wrap point: the paragraphs it touches are aligned whole, so no word is glued to the next and
// every blank between words stays.
TEST_F(TransformPane, AlignTakesWholeParagraphsAroundWrapPoints)
{
    const auto words = [](int from, int to) {
        std::string s;
        for (int i = from; i <= to; ++i)
            s += (i > from ? " w" : "w") + std::to_string(i);
        return s;
    };
    const std::string p1 = words(200, 229);
    const std::string p2 = words(230, 259);
    const std::string before = "  " + p1 + "  \n " + p2 + "\nend";
    struct Command
    {
        const char *name;
        TAlignment alignment;
        std::string p1, p2; // the paragraphs once aligned (both longer than the wrap column)
    };
    const Command commands[] = {
        {"centre", TAlignment::Center, p1, p2},
        {"flush left", TAlignment::FlushLeft, p1 + "  ", p2},
        {"flush right", TAlignment::FlushRight, p1, p2},
    };
    struct Place
    {
        const char *name;
        int delta; // from the wrap point's position
    };
    const Place places[] = {{"before", -1}, {"at", 0}, {"after", 1}};

    editor.SetWordWrap(true);
    editor.SetWrapColumn(20);
    edtest::Load(editor, before);
    TParaList &list = editor.Paragraphs();
    ASSERT_GT(list.FindPara(1)->LineCount(), 4);
    ASSERT_GT(list.FindPara(2)->LineCount(), 2);
    // Positions where display lines 2 and 4 of paragraph 1 and line 2 of paragraph 2 begin.
    const int startWrap = list.FindPara(1)->LineStart(1) + 1;
    const int endWrap1 = list.FindPara(1)->LineStart(3) + 1;
    const int endWrap2 = list.FindPara(2)->LineStart(1) + 1;

    for (const Command &c : commands) {
        for (const Place &from : places) {
            for (const Place &to : places) {
                for (int endPara : {1, 2}) {
                    edtest::Load(editor, before);
                    const TTextPos a{1, startWrap + from.delta};
                    const TTextPos b{endPara, (endPara == 1 ? endWrap1 : endWrap2) + to.delta};
                    editor.MoveCaretToPos(a);
                    editor.MoveCaretToPos(b, true);
                    AlignLines(editor, c.alignment);
                    const std::string expected = c.p1 + "\n" + (endPara == 2 ? c.p2 : " " + p2) + "\nend";
                    EXPECT_EQ(edtest::Text(editor), expected)
                        << c.name << ", start " << from.name << " a wrap point, end " << to.name
                        << " one in paragraph " << endPara;
                    EXPECT_TRUE(errors.empty());
                }
            }
        }
    }
}

// The whole text through each line-length command gives what the transform gives on the text
// joined, whether or not the change fits the undo buffer (a small text: one undo gives it back
// byte for byte, and redo the new text again; a large one: made a part at a time, the history
// gone), with word wrap on and off. The text has lines longer than the wrap column, TABs, empty
// and all-blank lines, and a last line without a line end.
TEST_F(TransformPane, LineCommandsOnTheWholeTextAsTheirTransforms)
{
    const auto textOf = [](int lines) {
        std::string s;
        for (int i = 0; i < lines; ++i) {
            switch (i % 6) {
            case 0: s += "  word" + std::to_string(i) + "\t"; break;
            case 1: break;
            case 2: s += std::string(90 + i % 13, 'x') + " tail of a long line " + std::string(40, 'y'); break;
            case 3: s += " \t "; break;
            case 4: s += "\tone  two   three "; break;
            case 5: s += "last" + std::to_string(i); break;
            }
            if (i + 1 < lines)
                s += "\n";
        }
        return s;
    };
    struct Command
    {
        const char *name;
        Op op;
        std::function<QByteArray(const QByteArray &)> transform;
    };
    const Command commands[] = {
        {"centre", alignOp(TAlignment::Center), [](const QByteArray &t) { return CenterLines(t, 80); }},
        {"flush left", alignOp(TAlignment::FlushLeft), [](const QByteArray &t) { return FlushLeftLines(t); }},
        {"flush right", alignOp(TAlignment::FlushRight), [](const QByteArray &t) { return FlushRightLines(t, 80); }},
        {"indent", indentOp(4), [](const QByteArray &t) { return IndentLines(t, 4); }},
        {"wrap to paragraph", WrapSelectionToParagraph, [](const QByteArray &t) { return WrapToParagraph(t); }},
    };
    for (const int lines : {60, 6000}) {
        const std::string text = textOf(lines);
        QByteArray joined = QByteArray::fromStdString(text);
        joined.replace("\n", "\r\n");
        for (const Command &c : commands) {
            for (const bool wrap : {false, true}) {
                const std::string name = std::string(c.name) + ", " + std::to_string(lines) + " lines" +
                                         (wrap ? ", word wrap" : "");
                editor.SetWordWrap(wrap);
                editor.SetWrapColumn(80);
                edtest::Load(editor, "[" + text + "|");
                c.op(editor);
                QByteArray want = c.transform(joined);
                want.replace("\r\n", "\n");
                EXPECT_EQ(edtest::Text(editor), want.toStdString()) << name;
                EXPECT_TRUE(errors.empty()) << name;
                EXPECT_TRUE(editor.GetModified()) << name;
                if (lines > 1000) {
                    EXPECT_FALSE(editor.CanUndo()) << name << ": the change could not fit the undo buffer";
                    continue;
                }
                editor.Undo();
                EXPECT_EQ(edtest::Text(editor), text) << name << ": one undo";
                EXPECT_FALSE(editor.GetModified()) << name;
                editor.Redo();
                EXPECT_EQ(edtest::Text(editor), want.toStdString()) << name << ": redo";
            }
        }
    }
    editor.SetWordWrap(false);
}

// A result the store would refuse is refused before the selection goes.
TEST_F(TransformPane, RefusedReplacementLeavesTheText)
{
    struct Case
    {
        const char *name;
        std::string before;
        Op op;
        int code;
    };
    const Case cases[] = {
        {"wrap to paragraph over the paragraph limit", "[aaaa\nbbbb\ncccc\ndddd\neeee|", WrapSelectionToParagraph,
         ecParaTooLarge},
        {"indent past the limit with the text behind the selection", "[aaaaaaaaaaaaaaa|bbbb", indentOp(3),
         ecParaTooLarge},
    };
    for (const Case &c : cases) {
        editor.SetParaLengthLimit(20);
        edtest::Load(editor, c.before);
        const std::string before = edtest::Show(editor);
        errors.clear();
        c.op(editor);
        EXPECT_EQ(edtest::Show(editor), before) << c.name;
        EXPECT_EQ(errors, std::vector<int>{c.code}) << c.name;
        EXPECT_FALSE(editor.CanUndo()) << c.name;
    }
    errors.clear();
}

// 70,000 characters become three paragraphs, each within the paragraph limit: the check before
// the replace lets them through.
TEST_F(TransformPane, WrapToParagraphNearTheLimits)
{
    std::string text = "[";
    while (text.size() < 70000)
        text += "abcdefghi\nabcdefghi ";
    text += "end|";
    edtest::Load(editor, text);
    WrapSelectionToParagraph(editor);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(editor.ParaCount(), 3);
    for (int p = 1; p <= 3; ++p)
        EXPECT_LE(editor.Paragraphs().ParaLength(p), ParagraphBreakEvery + 2) << p;
}

TEST_F(TransformPane, ReplacementRefusalCountsParagraphsAndBytes)
{
    edtest::Load(editor, "[ab|");
    editor.SetParaLimit(2);
    EXPECT_EQ(ReplacementRefusal(editor, "x\r\ny"), ecOK);
    EXPECT_EQ(ReplacementRefusal(editor, "x\r\ny\r\nz\r\nw"), ecTooManyParas);
    editor.SetParaLimit(INT_MAX);
    editor.SetByteLimit(10);
    EXPECT_EQ(ReplacementRefusal(editor, "12345"), ecOK);
    EXPECT_EQ(ReplacementRefusal(editor, "123456789012"), ecTextTooLarge);
}

TEST(TransformSelection, SelectedTextHasNoLineBreakAfterTheLastPiece)
{
    TCustomEditor e;
    edtest::Load(e, "a[b\ncd\ne|f");
    EXPECT_EQ(SelectedText(e), "b\r\ncd\r\ne");
    edtest::Load(e, "a[b\n|cd");
    EXPECT_EQ(SelectedText(e), "b\r\n");
    edtest::Load(e, "ab|c");
    EXPECT_EQ(SelectedText(e), "");
}

} // namespace
