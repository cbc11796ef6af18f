// Splitting the search boxes into words, the blank and TAB tokens, and the histories.
#include "tools/search/searchwords.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char *Name;
    QString Text;
    char Sep;
    QStringList Expected;
};

class SearchWordsSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SearchWordsSplit, Words)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(SplitWords(c.Text, QLatin1Char(c.Sep)), c.Expected);
}

const SplitCase splitCases[] = {
    {"OnlyCommas", ",,,", ',', {}},
    {"Empty", "", ',', {}},
    {"TwoSeparatorsInARow", "alpha||beta", '|', {"alpha", "beta"}},
    {"BlanksTrimmed", "  /tmp/a , /tmp/b  ,", ',', {"/tmp/a", "/tmp/b"}},
    {"BlankTermKeptEmpty", "alpha|   |beta", '|', {"alpha", "", "beta"}},
    {"LeadingSeparators", "||x", '|', {"x"}},
    {"InnerBlanksKept", "big dog|cat", '|', {"big dog", "cat"}},
    {"CommaInTermsKept", "a,b|c", '|', {"a,b", "c"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SearchWordsSplit, ::testing::ValuesIn(splitCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(SearchWords, SpecialCharacterTokens)
{
    EXPECT_EQ(ConvertSpecChars("a</sp>b</tb>c</sp>"), QString("a b\tc "));
    EXPECT_EQ(ConvertSpecChars("</SP>"), QString("</SP>"));
}

TEST(SearchWords, HistoryKeepsFiftyOneNewestFirst)
{
    QStringList list;
    for (int i = 0; i < 60; ++i)
        UpdateHistory(list, QString::number(i));
    ASSERT_EQ(list.size(), 51);
    EXPECT_EQ(list.first(), "59");
    EXPECT_EQ(list.last(), "9");

    // A text already held moves to the top without dropping another; a text differing only in
    // case is new.
    UpdateHistory(list, "30");
    EXPECT_EQ(list.first(), "30");
    EXPECT_EQ(list.size(), 51);
    QStringList small{"abc"};
    UpdateHistory(small, "ABC");
    EXPECT_EQ(small, QStringList({"ABC", "abc"}));
}

} // namespace
