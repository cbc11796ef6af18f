// Copy, cut and paste between an editor and the system clipboard (offscreen, one process).
#include "engine/clipboard.h"
#include "engine/editor.h"
#include "engine/textpieces.h"
#include "tests/engine/paras_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using EditorFixture = edtest::ParasEditor<TSystemClipboardView>;

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

struct CopyCase {
    const char *name;
    TTextPos from, to;
    QString clip;
};
void PrintTo(const CopyCase &c, std::ostream *os) { *os << c.name; }

class CopyTable : public testing::TestWithParam<CopyCase> {};

// Copying must leave the paragraphs untouched; the fixture's Text() ends each paragraph with '|'.
TEST_P(CopyTable, PutsPiecesJoinedByCrLf)
{
    EditorFixture f({"ab", "c\xE9", "ef"});
    f.Select(GetParam().from, GetParam().to);
    QGuiApplication::clipboard()->setText("old");
    f.E.CopyToClipboard();
    EXPECT_EQ(clipboardText(), GetParam().clip);
    EXPECT_EQ(f.Text(), "ab|c\xE9|ef|");
}

// Positions are {paragraph, position}, 1-based; a selection ending at position 1 of paragraph 3
// takes paragraph 2's line end but nothing of paragraph 3, and an empty selection leaves "old" on
// the clipboard.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyTable,
    testing::Values(CopyCase{"InsideParagraph", {1, 2}, {1, 3}, "b"},
                    CopyCase{"AcrossParagraphs", {1, 2}, {3, 2}, QString::fromUtf8("b\r\ncé\r\ne")},
                    CopyCase{"EndingAtColumnOneHasOneCrLf", {1, 1}, {3, 1}, QString::fromUtf8("ab\r\ncé\r\n")},
                    CopyCase{"WholeParagraphWithoutLineEnd", {2, 1}, {2, 3}, QString::fromUtf8("cé")},
                    CopyCase{"NoSelectionLeavesClipboard", {2, 2}, {2, 2}, "old"}),
    [](const testing::TestParamInfo<CopyCase> &i) { return std::string(i.param.name); });

// Cutting {1,5} to {2,3} removes "two", the line end and "th", joining "one " with "ree"; one Undo
// restores both paragraphs.
TEST(EditorClipboard, CutMovesSelectionToClipboard)
{
    EditorFixture f({"one two", "three"});
    f.Select({1, 5}, {2, 3});
    f.E.CutToClipboard();
    EXPECT_EQ(clipboardText(), "two\r\nth");
    EXPECT_EQ(f.Text(), "one ree|");
    f.E.Undo();
    EXPECT_EQ(f.Text(), "one two|three|");
}

// A read-only editor changes neither the clipboard on cut nor the text on paste, yet copy still
// works.
TEST(EditorClipboard, ReadOnlyEditorCopiesButNeitherCutsNorPastes)
{
    EditorFixture f({"one two"});
    f.E.SetReadOnly(true);
    f.Select({1, 1}, {1, 4});
    QGuiApplication::clipboard()->setText("x");
    f.E.CutToClipboard();
    EXPECT_EQ(clipboardText(), "x");
    f.E.PasteFromClipboard();
    EXPECT_EQ(f.Text(), "one two|");
    f.E.CopyToClipboard();
    EXPECT_EQ(clipboardText(), "one");
}

// Pasting two lines over "two" splits the paragraph, turns the character with no 8-bit form into
// '?', leaves the caret after "zwei ?" at {2,7}, and one Undo undoes both the deletion and the
// insert.
TEST(EditorClipboard, PasteReplacesSelectionInOneUndoStep)
{
    EditorFixture f({"one two"});
    f.Select({1, 5}, {1, 8});
    QGuiApplication::clipboard()->setText(QString::fromUtf8("2\r\nzwei 中"));
    f.E.PasteFromClipboard();
    EXPECT_EQ(f.Text(), "one 2|zwei ?|");
    EXPECT_EQ(f.E.CaretPos(), (TTextPos{2, 7}));
    f.E.Undo();
    EXPECT_EQ(f.Text(), "one two|");
}

// "abc" plus "xyz" would be 6 bytes, over the limit of 5, so the paste is refused, the code goes
// to OnError and the text stays.
TEST(EditorClipboard, PasteErrorIsReported)
{
    EditorFixture f({"abc"});
    f.E.SetParaLengthLimit(5);
    std::vector<int> reported;
    f.E.OnError = [&](TCustomEditor *, uint16_t &code) { reported.push_back(code); };
    QGuiApplication::clipboard()->setText("xyz");
    f.E.PasteFromClipboard();
    EXPECT_EQ(reported, std::vector<int>{ecParaTooLarge});
    EXPECT_EQ(f.Text(), "abc|");
}

// The count of 2 expected below matches one OnChange for each of the two edits, cut and paste, and
// none for copy; the paste at {1,2} lands between 'b' and 'c'.
TEST(EditorClipboard, CommandsCopyCutAndPaste)
{
    EditorFixture f({"abc"});
    int changes = 0;
    f.E.OnChange = [&](TCustomEditor *) { ++changes; };
    f.Select({1, 1}, {1, 2});
    EXPECT_TRUE(f.E.ProcessCommand(ccCopy));
    EXPECT_EQ(clipboardText(), "a");
    EXPECT_TRUE(f.E.ProcessCommand(ccCut));
    EXPECT_EQ(f.Text(), "bc|");
    f.E.MoveCaretToPos({1, 2});
    EXPECT_TRUE(f.E.ProcessCommand(ccPaste));
    EXPECT_EQ(f.Text(), "bac|");
    EXPECT_EQ(changes, 2);
}

// 100,000 bytes of 79-character lines, so that piece ends fall inside lines unless patched.
std::string longText(std::initializer_list<std::pair<int, char>> patches)
{
    std::string s;
    for (int n = 0; s.size() < 100000; ++n) {
        std::string line = "line " + std::to_string(n) + " ";
        line.resize(79, char('a' + n % 26));
        // Each line is 79 characters plus CR LF, 81 bytes; the cut to 100,000 may end the last
        // line mid-text.
        s += line + "\r\n";
    }
    s.resize(100000);
    for (const auto &[at, c] : patches)
        s[size_t(at)] = c;
    return s;
}

struct LongPasteCase {
    const char *name;
    std::string text;
};
void PrintTo(const LongPasteCase &c, std::ostream *os) { *os << c.name; }

class EditorLongPasteTable : public testing::TestWithParam<LongPasteCase> {};

// The same text pasted through the clipboard must give what one direct InsertParaText gives on a
// second editor, with the caret where that insert leaves para and pos, and a single Undo must
// clear it.
TEST_P(EditorLongPasteTable, EqualsOneInsertAndOneUndoRemovesIt)
{
    const QByteArray text = QByteArray::fromStdString(GetParam().text);
    EditorFixture f({"head tail"});
    f.E.SetUndoBufferSize(65535);
    f.E.MoveCaretToPos({1, 6});
    ASSERT_TRUE(TAnsiClipboard::SetText(text));
    f.E.PasteFromClipboard();

    EditorFixture whole({"head tail"});
    int para = 1, pos = 6;
    // InsertParaText moves para and pos to the end of the inserted text; they become the expected
    // caret.
    ASSERT_EQ(whole.E.Paragraphs().InsertParaText(nullptr, para, text.constData(), int(text.size()), pos), 0);
    // (compared as a flag: a failure would print 100,000 bytes)
    EXPECT_TRUE(f.Text() == whole.Text());
    EXPECT_EQ(f.E.ParaCount(), whole.E.ParaCount());
    EXPECT_EQ(f.E.CaretPos(), (TTextPos{para, pos}));

    f.E.Undo();
    EXPECT_EQ(f.Text(), "head tail|");
    // Nothing remains to undo, so the whole paste formed one undo step.
    EXPECT_FALSE(f.E.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorLongPasteTable,
    testing::Values(LongPasteCase{"CrLfLines", longText({})},
                    LongPasteCase{"CrLfAcrossPieceEnd", longText({{61439, '\r'}, {61440, '\n'}})},
                    LongPasteCase{"LoneCrAtPieceEnd", longText({{61439, '\r'}, {61440, 'x'}})}),
    [](const testing::TestParamInfo<LongPasteCase> &i) { return std::string(i.param.name); });

} // namespace
