// A long text (a paste) goes to the list in pieces yet gives the paragraphs and the single undo
// step of one insert.
#include "engine/editerrors.h"
#include "engine/paralist.h"
#include "engine/textpieces.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Ignores every change notification so the lists can be driven without an editor.
class NullListener : public TParaListListener {
public:
    void ParaListChanged(const TParaChange &, bool) override {}
    void ParaListRewrapped() override {}
};

struct PieceEndCase {
    const char *name;
    int size;
    std::function<void(std::string &)> patch;
    int from;
    int end;
};
void PrintTo(const PieceEndCase &c, std::ostream *os) { *os << c.name; }

class PieceEndTable : public testing::TestWithParam<PieceEndCase> {};

// InsertPieceEnd returns the end offset of the piece that starts at from; the text is all 'a'
// except where the case patches it.
TEST_P(PieceEndTable, PieceEndsOutsideALineEnd)
{
    const PieceEndCase &c = GetParam();
    std::string text(size_t(c.size), 'a');
    if (c.patch)
        c.patch(text);
    EXPECT_EQ(InsertPieceEnd(text.data(), int(text.size()), c.from), c.end);
}

// Writes n bytes from at, alternating first and second, starting with first.
void alternate(std::string &s, int at, int n, char first, char second)
{
    for (int i = 0; i < n; ++i)
        s[size_t(at + i)] = i % 2 ? second : first;
}

// A text no longer than InsertPieceSize is one piece; otherwise the end is from plus
// InsertPieceSize, moved forward over a CR LF or run of line ends that straddles it, or back
// before a lone CR; a long run is cut at most InsertPieceOverrun further and never right after a
// CR.
INSTANTIATE_TEST_SUITE_P(
    Cases, PieceEndTable,
    testing::Values(
        PieceEndCase{"ShortTextIsOnePiece", 100, nullptr, 0, 100},
        PieceEndCase{"ExactlyOnePiece", InsertPieceSize, nullptr, 0, InsertPieceSize},
        PieceEndCase{"PlainCut", 70000, nullptr, 0, InsertPieceSize},
        PieceEndCase{"CutCountsFromPieceStart", 70000, nullptr, 10, InsertPieceSize + 10},
        PieceEndCase{"CrLfKeptTogether", 70000, [](std::string &s) { s[61439] = '\r'; s[61440] = '\n'; }, 0, 61441},
        PieceEndCase{"RunOfLineEndsTaken", 70000,
                     [](std::string &s) { s[61439] = '\n'; s[61440] = '\r'; s[61441] = '\n'; }, 0, 61442},
        PieceEndCase{"LoneCrLeftToNextPiece", 70000, [](std::string &s) { s[61439] = '\r'; }, 0, 61439},
        PieceEndCase{"LongRunEndsAfterLf", 80000, [](std::string &s) { alternate(s, 61438, 6000, '\r', '\n'); },
                     0, InsertPieceSize + InsertPieceOverrun},
        PieceEndCase{"LongRunNeverEndsOnCr", 80000, [](std::string &s) { alternate(s, 61439, 6000, '\r', '\n'); },
                     0, InsertPieceSize + InsertPieceOverrun - 1}),
    [](const testing::TestParamInfo<PieceEndCase> &i) { return std::string(i.param.name); });

// 100,000 bytes of 79-character lines, so that piece ends fall inside lines unless patched.
std::string longText(const char *lineEnd)
{
    std::string s;
    for (int n = 0; s.size() < 100000; ++n) {
        std::string line = "line " + std::to_string(n) + " ";
        line.resize(79, char('a' + n % 26));
        // Lines of 79 characters plus the given line end; the last line may be cut by the resize.
        s += line + lineEnd;
    }
    s.resize(100000);
    return s;
}

struct PasteCase {
    const char *name;
    std::string text;
    const char *before;  // paragraph the text goes into, at position 3
};
void PrintTo(const PasteCase &c, std::ostream *os) { *os << c.name; }

class LongPasteTable : public testing::TestWithParam<PasteCase> {};

// Both lists start with the same paragraph; one takes the text in pieces, the other in a single
// InsertParaText, and every observable result, including the final paragraph and position, must
// match.
TEST_P(LongPasteTable, EqualsOneInsertAndUndoesInOneStep)
{
    const PasteCase &c = GetParam();
    NullListener e1, e2;
    TParaList pieces(&e1, false, 65535), whole(&e2, false, 65535);
    const std::string before = c.before;
    pieces.AppendPara(before.data(), int(before.size()), false);
    whole.AppendPara(before.data(), int(before.size()), false);
    // An empty paragraph only has position 1; otherwise the text goes in after "he" of "head
    // tail".
    const int startPos = before.empty() ? 1 : 3;

    // para and pos are passed by reference and advanced to the end of the inserted text.
    int para1 = 1, pos1 = startPos, para2 = 1, pos2 = startPos;
    ASSERT_EQ(InsertTextInPieces(pieces, &e1, para1, pos1, c.text.data(), int(c.text.size())), 0);
    ASSERT_EQ(whole.InsertParaText(&e2, para2, c.text.data(), int(c.text.size()), pos2), 0);
    // (compared as a flag: a failure would print 100,000 bytes)
    EXPECT_TRUE(pieces.Text("|") == whole.Text("|"));
    EXPECT_EQ(pieces.ParaCount(), whole.ParaCount());
    EXPECT_EQ(pieces.ByteCount(), whole.ByteCount());
    EXPECT_EQ(para1, para2);
    EXPECT_EQ(pos1, pos2);

    int para = 0, pos = 0;
    // One UndoGroup must remove every piece and leave nothing more to undo.
    pieces.UndoGroup(&e1, para, pos);
    EXPECT_EQ(pieces.Text("|"), before + "|");
    EXPECT_FALSE(pieces.CanUndo());
}

std::string patched(std::string s, std::initializer_list<std::pair<int, char>> bytes)
{
    for (const auto &[at, c] : bytes)
        s[size_t(at)] = c;
    return s;
}

// The patched cases place line-end bytes at 61438 to 61440, around where the first piece would
// end, to check that cutting into pieces does not change which bytes form line ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongPasteTable,
    testing::Values(
        PasteCase{"CrLfLinesIntoEmptyText", longText("\r\n"), ""},
        PasteCase{"CrLfLinesIntoAParagraph", longText("\r\n"), "head tail"},
        PasteCase{"LfLines", longText("\n"), "head tail"},
        PasteCase{"CrLfAcrossPieceEnd", patched(longText("\r\n"), {{61439, '\r'}, {61440, '\n'}}), ""},
        PasteCase{"CrCrLfAcrossPieceEnd", patched(longText("\r\n"), {{61438, '\r'}, {61439, '\r'}, {61440, '\n'}}),
                  "head tail"},
        PasteCase{"LoneCrAtPieceEnd", patched(longText("\r\n"), {{61439, '\r'}, {61440, 'x'}}), ""}),
    [](const testing::TestParamInfo<PasteCase> &i) { return std::string(i.param.name); });

TEST(LongPaste, StopsAtFirstErrorOfAPiece)
{
    NullListener e;
    TParaList list(&e, false, 65535);
    // The limit of 70,000 lies between one piece and the full 100,000 bytes.
    list.SetByteLimit(70000);
    const std::string text = longText("\r\n");
    int para = 1, pos = 1;
    // The error is ecTextTooLarge and the insert stops there.
    EXPECT_EQ(InsertTextInPieces(list, &e, para, pos, text.data(), int(text.size())), ecTextTooLarge);
    // The first piece went in; the second was refused whole.
    EXPECT_LE(list.ByteCount(), 70000);
    EXPECT_GT(list.ByteCount(), InsertPieceSize - 100);
}

} // namespace
