// The shared word count over lines, and the statistics texts.
#include "mainwin/statdlg.h"
#include "mainwin/wordcount.h"

#include "engine/textwriter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Serves fixed lines to CountWords through TLineSource. Line returns a view into the stored array,
// so it holds only while this object lives.
class Lines : public TLineSource
{
public:
    explicit Lines(std::vector<QByteArray> l) : lines(std::move(l)) {}
    qint64 LineCount() override { return qint64(lines.size()); }
    QByteArrayView Line(qint64 index) override { return lines[size_t(index)]; }

private:
    std::vector<QByteArray> lines;
};

struct CountCase
{
    const char *name;
    std::vector<QByteArray> lines;
    int words;
};
// Makes a failing case print its name instead of its raw bytes.
void PrintTo(const CountCase &c, std::ostream *os) { *os << c.name; }

class WordCountTable : public testing::TestWithParam<CountCase> {};

TEST_P(WordCountTable, RunsOfNonBlanks)
{
    Lines lines(GetParam().lines);
    EXPECT_EQ(CountWords(lines), GetParam().words);
}

// A tab is not a blank ("one\ttwo three" gives 2), and punctuation between spaces counts as a word
// ("a , b" gives 3). Test names are taken from the case names.
INSTANTIATE_TEST_SUITE_P(
    Table, WordCountTable,
    testing::Values(CountCase{"no_lines", {}, 0},
                    CountCase{"blank_lines", {"", "   "}, 0},
                    CountCase{"blanks_around", {"  one  two  "}, 2},
                    CountCase{"tab_does_not_split", {"one\ttwo three"}, 2},
                    CountCase{"punctuation_is_part_of_a_word", {"a , b"}, 3},
                    CountCase{"each_line_apart", {"one", "two three"}, 3},
                    CountCase{"long_line_counted_whole", {QByteArray(2000, 'x') + " y"}, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StatLines, ModifiedTextsKeepTheirBlanks)
{
    TFileStats s;
    s.Chars = 7;
    s.Words = 3;
    s.Lines = 2;
    s.Modified = true;
    const QStringList yes = StatLines(s);
    EXPECT_EQ(yes, (QStringList{"Current File Statistics", "", "Chars: 7", "Words: 3", "Lines: 2", "Modified:  Yes"}));
    s.Modified = false;
    // Both answers are padded to the same length: two spaces before "Yes", three before "No".
    EXPECT_EQ(StatLines(s).last(), QStringLiteral("Modified:   No"));
}

} // namespace
