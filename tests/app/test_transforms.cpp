// The pure text transforms: one table per transform. Texts are written with '\n' between lines
// and handed over with CR LF, the form a selection is taken in.
#include "mainwin/transforms.h"

#include "engine/ansi.h"
#include "engine/sharedwork.h"

#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

QByteArray crlf(const std::string &lines)
{
    QByteArray out = QByteArray::fromStdString(lines);
    out.replace("\n", "\r\n");
    return out;
}

std::string blanks(int n) { return std::string(size_t(n), ' '); }

struct Case
{
    const char *name;
    std::string in;
    std::string out;
};

TEST(Transforms, CaseChanges)
{
    struct CaseRow
    {
        const char *name;
        QByteArray (*fn)(QByteArrayView);
        std::string in, out;
    };
    const CaseRow rows[] = {
        {"rot13", Rot13Str, "Hello, World!", "Uryyb, Jbeyq!"},
        {"rot13 back", Rot13Str, "Uryyb, Jbeyq!", "Hello, World!"},
        {"rot13 keeps digits, breaks, high bytes", Rot13Str, "a1\r\n\xe9z", "n1\r\n\xe9m"},
        {"upper", UpperCaseStr, "abc xyz\r\n\xe9\xe0!", "ABC XYZ\r\n\xe9\xe0!"},
        {"lower", LowerCaseStr, "ABC XYZ\xc9", "abc xyz\xc9"},
        {"switch keeps accented", SwapCaseStr, "aBc\xe9\xc9", "AbC\xe9\xc9"},
        {"capital after blank, not after TAB or line end", TitleCaseStr,
         "hello WORLD\tfoo bar\r\nbaz", "Hello World\tfoo Bar\r\nbaz"},
        {"capital at the start", TitleCaseStr, "x", "X"},
        {"capital of blanks only", TitleCaseStr, "  ", "  "},
    };
    for (const CaseRow &r : rows)
        EXPECT_EQ(r.fn(QByteArray::fromStdString(r.in)).toStdString(), r.out) << r.name;
}

TEST(Transforms, IndentLines)
{
    struct Row
    {
        const char *name;
        std::string in;
        int count;
        std::string out;
    };
    const Row rows[] = {
        {"one line", "abc", 8, blanks(8) + "abc"},
        {"each line, empty ones too", "a\n\nb", 3, "   a\n   \n   b"},
        {"a selection ending at column 1 leaves that line", "a\nb\n", 2, "  a\n  b\n"},
        {"below one inserts nothing", "a\nb", 0, "a\nb"},
        {"negative inserts nothing", "a", -5, "a"},
        {"at most 1024", "a", 5000, blanks(1024) + "a"},
        {"a line longer than 1024 is kept whole", std::string(3000, 'x') + "\nb", 1,
         " " + std::string(3000, 'x') + "\n b"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(IndentLines(crlf(r.in), r.count), crlf(r.out)) << r.name;
}

TEST(Transforms, CenterAndFlushAtColumn80)
{
    const std::string longLine = "  " + std::string(2000, 'y') + "  ";
    struct Row
    {
        const char *name;
        std::string in, center, left, right;
    };
    const Row rows[] = {
        {"blanks around abc", "  abc  ", blanks(38) + "abc", "abc  ", blanks(77) + "abc"},
        {"empty line stays empty", "", "", "", ""},
        {"tabs and controls trimmed", "\t\x01word\t", blanks(38) + "word", "word\t", blanks(76) + "word"},
        {"several lines", "a\n\n  bb", blanks(39) + "a\n\n" + blanks(39) + "bb", "a\n\nbb",
         blanks(79) + "a\n\n" + blanks(78) + "bb"},
        {"as long as the column: trimmed only", " " + std::string(80, 'z') + " ", std::string(80, 'z'),
         std::string(80, 'z') + " ", std::string(80, 'z')},
        {"longer than 1024 kept whole", longLine, std::string(2000, 'y'), std::string(2000, 'y') + "  ",
         std::string(2000, 'y')},
        {"blanks only", "   ", "", "", blanks(80)},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(CenterLines(crlf(r.in), 80), crlf(r.center)) << "centre: " << r.name;
        EXPECT_EQ(FlushLeftLines(crlf(r.in)), crlf(r.left)) << "flush left: " << r.name;
        EXPECT_EQ(FlushRightLines(crlf(r.in), 80), crlf(r.right)) << "flush right: " << r.name;
    }
}

TEST(Transforms, WrapToParagraph)
{
    const Case rows[] = {
        {"three lines", "one\n\ntwo  three", "one two three"},
        {"leading breaks, blanks and tabs go", "\n  \tx", "x"},
        {"tabs stay inside", "a\tb\nc", "a\tb c"},
        {"a trailing break leaves one blank", "a\n", "a "},
        {"empty", "", ""},
        {"nothing but blanks and tabs", " \t \n\t", ""},
    };
    for (const Case &r : rows)
        EXPECT_EQ(WrapToParagraph(crlf(r.in)), QByteArray::fromStdString(r.out)) << r.name;
}

// Lines handed over one by one wrap as their joined text does, handed out a paragraph at a time:
// the line end between two lines is a run like any other, also where it meets blanks or a line
// break, and the leading trim goes on through a break when the paragraph before it had nothing
// but blanks, TABs and control characters.
TEST(Transforms, ParagraphStreamTakesLinesAsTheJoinedText)
{
    const std::vector<std::vector<std::string>> rows = {
        {"one", "", "two  three"},
        {"", "  \tx", "y "},
        {"a ", " b", "", ""},
        {"word\rwith\ncontrol", "breaks"},
        {"", ""},
        {"aaaa bbbb", "cccc dddd", "eeee ffff gg", "h"},
        {"\t \t \t \t \t", "\t \t x y z"},
        {"\t \t \t \t \t", "\t"},
        {"\x01 \x02 \x03 \x04", "", "tail"},
        // Long lines, taken sixteen bytes at a time where nothing goes: runs and line-end
        // characters at every place of such a block, and breaks falling inside them.
        {std::string(40, 'a') + " " + std::string(20, 'b') + "  " + std::string(30, 'c') + " ",
         " x\ry" + std::string(33, 'd') + "\n\n" + std::string(15, 'e') + " f g h i j k l m n o p q r s t u v w",
         "abcdefghijklmno   pqrstuvwxyzabcdefghijklmnopqrstuvwxyz\r\n" + std::string(17, ' ') + "z"},
    };
    for (const auto &lines : rows) {
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i)
            joined += (i > 0 ? "\r\n" : "") + lines[i];
        for (const int breakEvery : {ParagraphBreakEvery, 37, 16, 5, 3, 1}) {
            const QByteArray expected = WrapToParagraph(QByteArray::fromStdString(joined), breakEvery);
            TParagraphStream stream(breakEvery);
            // Twice: End starts the stream again.
            for (int round = 0; round < 2; ++round) {
                std::string made;
                int paragraphs = 0;
                const auto out = [&](std::string_view p) { made += (paragraphs++ > 0 ? "\r\n" : "") + std::string(p); };
                for (const std::string &line : lines)
                    stream.Line(line, out);
                stream.End(out);
                EXPECT_EQ(QByteArray::fromStdString(made), expected) << joined << " every " << breakEvery;
                EXPECT_EQ(paragraphs, expected.count("\r\n") + 1) << joined << " every " << breakEvery;
            }
        }
    }
}

TEST(Transforms, WrapToParagraphBreaksAfterABlankEvery32000)
{
    // 70,000 characters of nine-letter words, ten to a line.
    std::string in;
    while (in.size() < 70000) {
        for (int i = 0; i < 9; ++i)
            in += "abcdefghi ";
        in += "abcdefghi\r\n";
    }
    const QByteArray out = WrapToParagraph(QByteArray::fromStdString(in));
    const QList<QByteArray> paras = out.split('\n');
    ASSERT_EQ(paras.size(), 3);
    EXPECT_EQ(paras[0].size(), 32000 + 1) << "the break follows the blank that reached 32000";
    EXPECT_TRUE(paras[0].endsWith(" \r"));
    EXPECT_EQ(paras[1].size(), 32000 + 1) << "the CR LF counts towards the next 32000";
    EXPECT_TRUE(paras[1].endsWith(" \r"));
    EXPECT_FALSE(paras[2].contains('\r'));
    for (const QByteArray &p : paras)
        EXPECT_FALSE(p.contains("  "));
}

TEST(Transforms, BlockFill)
{
    struct Row
    {
        const char *name;
        std::string in, pattern;
        TBlockFillOptions options;
        std::string out;
    };
    const TBlockFillOptions absolute{false, false}, serial{false, true}, literal{true, false},
        literalSerial{true, true};
    const Row rows[] = {
        {"absolute: each line starts the pattern", "x y\nzzzz", "ab", absolute, "aba\nabab"},
        {"serial: the pattern carries on", "x y\nzzzz", "ab", serial, "aba\nbaba"},
        {"literal keeps blanks and tabs, not advancing", "a b\tcd", "12", literal, "1 2\t12"},
        {"literal serial", "a b\nc", "123", literalSerial, "1 2\n3"},
        {"empty lines stay empty", "ab\n\ncd", "x", serial, "xx\n\nxx"},
        {"empty pattern leaves the text", "ab\ncd", "", absolute, "ab\ncd"},
        {"long line filled whole", std::string(3000, 'q'), "z", absolute, std::string(3000, 'z')},
        {"pattern used up to 1024", std::string(1030, 'q'), std::string(1024, 'a') + "bbbbbb", absolute,
         std::string(1024, 'a') + std::string(6, 'a')},
    };
    for (const Row &r : rows)
        EXPECT_EQ(BlockFill(crlf(r.in), QByteArray::fromStdString(r.pattern), r.options), crlf(r.out))
            << r.name;
}

TEST(Transforms, SortLines)
{
    struct Row
    {
        const char *name;
        std::string in;
        bool ascending, caseSensitive;
        std::string out;
    };
    const Row rows[] = {
        {"ascending, case ignored, equal lines keep their order", "b\nA\na\nC", true, false, "A\na\nb\nC"},
        {"ascending, case-sensitive", "b\nA\na\nC", true, true, "A\nC\na\nb"},
        {"descending, case ignored, equal lines keep their order", "b\nA\na\nC", false, false, "C\nb\nA\na"},
        {"empty lines first ascending", "b\n\na\n", true, true, "\n\na\nb"},
        {"empty lines last descending", "b\n\na", false, true, "b\na\n"},
        {"a prefix first", "abc\nab\nabcd", true, true, "ab\nabc\nabcd"},
        {"high bytes after ASCII", "\xe9\nz", true, true, "z\n\xe9"},
        {"case ignored for accented letters too", "\xe9x\n\xc9" "a", true, false, "\xc9" "a\n\xe9x"},
        {"one line", "x", true, true, "x"},
        {"lines longer than 1024 kept whole", std::string(2000, 'b') + "\na", true, true,
         "a\n" + std::string(2000, 'b')},
        {"long common prefix, case ignored", "abcdefghZ\nABCDEFGHa\nabcdefgh", true, false,
         "abcdefgh\nABCDEFGHa\nabcdefghZ"},
        {"long common prefix, case-sensitive", "abcdefghij\nabcdefghiJ", true, true, "abcdefghiJ\nabcdefghij"},
        {"a NUL byte sorts after the end of a line", std::string("a\0b\na", 5), true, true, std::string("a\na\0b", 5)},
    };
    for (const Row &r : rows)
        EXPECT_EQ(SortLines(crlf(r.in), r.ascending, r.caseSensitive), crlf(r.out)) << r.name;
}

// Hundreds of lines equal without case (three words, each spelled in many ways), mixed: sorted
// without case, the spellings of each word keep the order they came in, in either direction. Four
// lines would not show an unstable sort: below a library's threshold for insertion sort, any sort
// keeps the order. One word fits the first eight bytes the sort compares at once; the others go on
// past them.
TEST(Transforms, SortLinesKeepsTheOrderOfLinesEqualWithoutCase)
{
    const std::string words[] = {"kumquats", "apple pie with cream", "zebra crossing"};
    std::vector<std::string> spellings[3];
    std::string in;
    unsigned pick = 12345;
    for (int i = 0; i < 600; ++i) {
        pick = pick * 1103515245u + 12345u;
        const size_t w = (pick >> 16) % 3;
        // The next spelling of the word: its letters' case from the bits of a counter.
        std::string line = words[w];
        const size_t count = spellings[w].size();
        for (size_t b = 0; b < line.size(); ++b)
            if (((count >> b) & 1u) && line[b] != ' ')
                line[b] = char(line[b] - 'a' + 'A');
        spellings[w].push_back(line);
        in += (i > 0 ? "\n" : "") + line;
    }
    ASSERT_GT(spellings[0].size(), 150u);
    const auto joined = [&](std::initializer_list<size_t> order) {
        std::string out;
        for (const size_t w : order)
            for (const std::string &line : spellings[w])
                out += (out.empty() ? "" : "\n") + line;
        return out;
    };
    struct Row
    {
        const char *name;
        bool ascending;
        std::string out;
    };
    const Row rows[] = {
        {"ascending", true, joined({1, 0, 2})},
        {"descending", false, joined({2, 0, 1})},
    };
    for (const Row &r : rows)
        EXPECT_EQ(SortLines(crlf(in), r.ascending, false), crlf(r.out)) << r.name;
}

TEST(Transforms, SortLinesTakesAnyNumberOfLines)
{
    std::string in;
    const int count = 40000;
    for (int i = count; i > 0; --i)
        in += std::to_string(100000 + i) + (i > 1 ? "\n" : "");
    const QList<QByteArray> lines = SortLines(crlf(in), true, true).split('\n');
    ASSERT_EQ(lines.size(), count);
    EXPECT_EQ(lines.front(), "100001\r");
    EXPECT_EQ(lines.back(), QByteArray::number(100000 + count));
}

} // namespace

namespace sort_runs {

// The order a single stable sort gives, from the comparison written out plainly: byte by byte as
// unsigned values, after the 8-bit upper-case mapping when case is ignored, a prefix first.
std::vector<uint32_t> plainStableOrder(const TLines &lines, bool ascending, bool caseSensitive)
{
    std::vector<std::string> keys;
    for (std::string_view l : lines)
        keys.push_back(caseSensitive ? std::string(l) : AnsiUpperCase(std::string(l)));
    const auto less = [&](uint32_t a, uint32_t b) {
        const std::string &x = keys[a], &y = keys[b];
        const int c = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
        return c != 0 ? c < 0 : x.size() < y.size();
    };
    std::vector<uint32_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0u);
    if (ascending)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return less(b, a); });
    return order;
}

// Lines cut into parts sorted on several threads come in exactly the order of one stable sort:
// many lines equal but for case (before and after the first eight bytes, which the sort keeps in
// an integer), prefixes of each other, empty lines and high bytes, at sizes around the size where
// the text is cut into parts on its own, in both directions and both case modes; the same for
// lines read through references (as the editor's paragraphs are).
TEST(SortOrderRuns, SameOrderAsOneStableSort)
{
    const std::vector<std::string> pool = {"", "a", "A", "ab", "AB", "aB", "abcdefgh", "ABCDEFGH", "abcdefghij",
                                           "ABCDEFGHIJ", "abcdefghiJ", "abcdefghi", "b\t", "B", "\xe9t\xe9", "\xc9T\xc9",
                                           "zz", "ZZ", std::string("a\0b", 3), "abcdefghijklmnopq"};
    std::vector<std::string> texts;
    uint32_t x = 2463534242u;
    for (int i = 0; i < 8 * 16384 + 3; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        texts.push_back(pool[x % pool.size()]);
    }
    struct Row
    {
        size_t lines;
        int parts;
    };
    const Row rows[] = {{1, 0},     {2, 2},     {7, 3},     {63, 8},     {64, 8},     {65, 8},
                        {1000, 5},  {1000, 9},  {16383, 0}, {16384, 0},  {16385, 0},  {32769, 0},
                        {40000, 2}, {40000, 7}, {131075, 0}};
    for (const Row &r : rows) {
        const TLines lines(texts.begin(), texts.begin() + std::ptrdiff_t(r.lines));
        TLineRefs refs;
        refs.At = [](const void *item) { return std::string_view(*static_cast<const std::string *>(item)); };
        for (size_t i = 0; i < r.lines; ++i)
            refs.Items.push_back(&texts[i]);
        for (const bool ascending : {true, false})
            for (const bool caseSensitive : {false, true}) {
                const std::vector<uint32_t> plain = plainStableOrder(lines, ascending, caseSensitive);
                EXPECT_EQ(SortOrder(lines, ascending, caseSensitive, r.parts), plain)
                    << r.lines << " lines in " << r.parts << " parts, ascending " << ascending << ", case-sensitive "
                    << caseSensitive;
                EXPECT_EQ(SortOrder(refs, ascending, caseSensitive, r.parts), plain)
                    << r.lines << " referenced lines in " << r.parts << " parts, ascending " << ascending
                    << ", case-sensitive " << caseSensitive;
            }
    }
}

// Two long lines alike in their first bytes: the comparison reads on past the first eight, several
// bytes at a time where they are stored alike, and byte by byte where they are not. The lines
// differ at every place from the ninth byte to past the third group of eight, after a stretch that
// differs in case only (equal when case is ignored, not when it counts), or by a high byte whose
// upper case is the other's; also where one line stops there. Each pair in both orders must come
// out as the plain comparison says.
TEST(SortOrderRuns, LongLinesAlikeInTheirFirstBytes)
{
    const std::string base = "lorem ipsum dolor sit amet, consectetur";
    struct Row
    {
        const char *name;
        // Makes the two lines, both the base at first, differ at byte d.
        void (*differ)(std::string &first, std::string &second, size_t d);
    };
    static constexpr auto caseUpTo = +[](std::string &l, size_t d) {
        for (size_t i = 8; i < d; ++i)
            l[i] = AnsiUpper(l[i]);
    };
    const Row rows[] = {
        {"a later letter", [](std::string &, std::string &b, size_t d) { b[d] = 'z'; }},
        {"an earlier letter", [](std::string &, std::string &b, size_t d) { b[d] = '!'; }},
        {"case only, then a later letter",
         [](std::string &, std::string &b, size_t d) {
             caseUpTo(b, d);
             b[d] = 'z';
         }},
        {"case only, then an earlier letter",
         [](std::string &, std::string &b, size_t d) {
             caseUpTo(b, d);
             b[d] = '!';
         }},
        {"case only, up to the end",
         [](std::string &, std::string &b, size_t d) { caseUpTo(b, d + 1); }},
        {"a high byte against its upper case",
         [](std::string &a, std::string &b, size_t d) {
             a[d] = '\xe9';
             b[d] = '\xc9';
         }},
        {"a high byte against a letter",
         [](std::string &a, std::string &b, size_t d) {
             a[d] = '\xe9';
             b[d] = 'Z';
         }},
        {"the other line stops here", [](std::string &, std::string &b, size_t d) { b.resize(d); }},
    };
    for (const Row &r : rows)
        for (size_t d = 8; d < 30; ++d) {
            std::string first = base, second = base;
            r.differ(first, second, d);
            for (const bool swapped : {false, true}) {
                const TLines lines = swapped ? TLines{second, first} : TLines{first, second};
                for (const bool caseSensitive : {false, true})
                    EXPECT_EQ(SortOrder(lines, true, caseSensitive), plainStableOrder(lines, true, caseSensitive))
                        << r.name << ", differing at byte " << d << (swapped ? ", the other first" : "")
                        << ", case-sensitive " << caseSensitive;
            }
        }
}

// Lines that agree far into them, so that the sort reads them eight bytes at a time over many
// rounds: words from a short list in random case (with a TAB, a NUL and a high byte among them),
// where long stretches are equal without case and lines end at every depth; and many copies of a
// long line in two cases with its prefixes (one run of equal bytes hundreds of rounds deep).
// Whatever the number of parts, the order must be one stable sort's.
TEST(SortOrderRuns, LinesAlikeFarIntoThem)
{
    const std::vector<std::string> words = {"lorem", "ipsum", "dolor", "\tsit", std::string("a\0", 2), "\xe9t\xe9", " "};
    uint32_t x = 88172645u;
    const auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        for (uint32_t w = next() % 12; w > 0; --w)
            line += words[next() % words.size()];
        line.resize(line.size() - std::min<size_t>(line.size(), next() % 3));
        for (char &c : line)
            if (next() % 4 == 0)
                c = AnsiUpper(c);
        texts.push_back(line);
    }
    const std::string longLine(1000, 'q');
    std::vector<std::string> copies;
    for (int i = 0; i < 400; ++i) {
        const uint32_t r = next() % 4;
        copies.push_back(r == 0 ? AnsiUpperCase(longLine) : r == 1 ? longLine.substr(0, next() % 1000) : longLine);
    }
    struct Row
    {
        const char *name;
        const std::vector<std::string> &texts;
    };
    for (const Row &r : {Row{"words", texts}, Row{"copies of a long line", copies}}) {
        const TLines lines(r.texts.begin(), r.texts.end());
        for (const int parts : {1, 3, 8, 0})
            for (const bool ascending : {true, false})
                for (const bool caseSensitive : {false, true})
                    EXPECT_EQ(SortOrder(lines, ascending, caseSensitive, parts),
                              plainStableOrder(lines, ascending, caseSensitive))
                        << r.name << " in " << parts << " parts, ascending " << ascending << ", case-sensitive "
                        << caseSensitive;
    }
}

// What a thread of a shared call throws (a line that cannot be read, memory running out) fails the
// whole call, on the caller's thread, where the command's guard reports it: the program goes on.
// Which thread takes which share is the system's choice, so the shared run is first given work
// that fails on chosen threads: on the caller's alone, on every thread beside it (each of which
// takes part, as the call joins them all before it returns), and on all. Then the sort, whose
// reader of a line throws for one line at its start, in its middle and at its end.
TEST(SortOrderRuns, AFailureOnAThreadComesOutOfTheCall)
{
    struct Row
    {
        const char *name;
        bool failsOnTheCaller;
        bool failsBesideIt;
    };
    const Row rows[] = {{"on the caller's thread", true, false},
                        {"on every thread beside the caller's", false, true},
                        {"on every thread", true, true}};
    constexpr size_t threads = 4;
    for (const Row &r : rows) {
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<size_t> besideIt{0};
        const auto work = [&] {
            const bool onTheCaller = std::this_thread::get_id() == caller;
            if (!onTheCaller)
                ++besideIt;
            if (onTheCaller ? r.failsOnTheCaller : r.failsBesideIt)
                throw std::runtime_error(r.name);
        };
        EXPECT_THROW(RunShared(threads, work), std::runtime_error) << r.name;
        EXPECT_EQ(besideIt.load(), threads - 1) << r.name << ": the threads beside the caller's that ran";
    }

    static const std::string text = "line";
    static const char unreadable = 0;
    TLineRefs refs;
    refs.At = [](const void *item) {
        if (item == &unreadable)
            throw std::runtime_error("unreadable line");
        return std::string_view(*static_cast<const std::string *>(item));
    };
    refs.Items.assign(100000, &text);
    for (const size_t at : {size_t(0), size_t(70000), size_t(99999)}) {
        refs.Items[at] = &unreadable;
        EXPECT_THROW(SortOrder(refs, true, false, 8), std::runtime_error) << "line " << at;
        refs.Items[at] = &text;
    }
    EXPECT_EQ(SortOrder(refs, true, false, 8).size(), refs.Items.size());
}

} // namespace sort_runs
