// The texts of the find and replace boxes without a window: the blank and TAB tokens and the
// search histories.
#include "tools/findtext.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the token table: the text as typed in a box, and the text that ConvertSpecChars must
// give back for it.
struct TokenCase
{
    const char *name;
    const char *typed;
    const char *searched;
};
// Lets gtest show a failing row by its name rather than by its raw fields.
void PrintTo(const TokenCase &c, std::ostream *os) { *os << c.name; }

class SpecChars : public testing::TestWithParam<TokenCase> {};

TEST_P(SpecChars, TokensBecomeTheirCharacters)
{
    const TokenCase &c = GetParam();
    EXPECT_EQ(ConvertSpecChars(QString::fromLatin1(c.typed)), QString::fromLatin1(c.searched));
}

// Only closed lower-case tokens are replaced, anywhere in the text; for example, "a</tb>b</sp>"
// gives "a", TAB, "b", blank.
INSTANTIATE_TEST_SUITE_P(Table, SpecChars,
                         testing::Values(TokenCase{"tab_then_blank", "a</tb>b</sp>", "a\tb "},
                                         TokenCase{"two_blanks_in_a_row", "</sp></sp>", "  "},
                                         TokenCase{"unclosed_token_kept", "x</sp", "x</sp"},
                                         TokenCase{"upper_case_is_not_a_token", "</SP>", "</SP>"},
                                         TokenCase{"plain_text_unchanged", "plain", "plain"},
                                         TokenCase{"tokens_inside_words", "a</sp>b</tb>c", "a b\tc"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Builds "t0" up to "t<count-1>"; numbered(3) gives t0, t1, t2.
QStringList numbered(int count)
{
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QStringLiteral("t%1").arg(i);
    return l;
}

struct HistoryCase
{
    const char *name;
    QStringList before;
    const char *text;
    QStringList after;
};
void PrintTo(const HistoryCase &c, std::ostream *os) { *os << c.name; }

class History : public testing::TestWithParam<HistoryCase> {};

// UpdateHistory changes the list in place, so each row starts from its own copy of before.
TEST_P(History, NewestFirstWithinTheLimit)
{
    const HistoryCase &c = GetParam();
    QStringList list = c.before;
    UpdateHistory(list, QString::fromLatin1(c.text));
    EXPECT_EQ(list, c.after);
    EXPECT_LE(list.size(), HistoryLimit);
}

// With 51 entries, adding "new" keeps "new" plus t0 to t49, and t50 is dropped. Typing "t50" only
// moves it to the top, so all 51 stay. Since the size check passes, these rows expect HistoryLimit
// to be at least 51.
INSTANTIATE_TEST_SUITE_P(
    Table, History,
    testing::Values(
        HistoryCase{"new_text_on_top", {"b", "c"}, "a", {"a", "b", "c"}},
        HistoryCase{"repeat_moves_to_top", {"a", "b", "c"}, "c", {"c", "a", "b"}},
        HistoryCase{"case_counts", {"abc"}, "ABC", {"ABC", "abc"}},
        HistoryCase{"empty_text_recorded", {"a"}, "", {"", "a"}},
        HistoryCase{"full_list_drops_oldest", numbered(51), "new",
                    QStringList{"new"} + numbered(51).mid(0, 50)},
        HistoryCase{"repeat_in_full_list_drops_nothing", numbered(51), "t50",
                    QStringList{"t50"} + numbered(50)}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
