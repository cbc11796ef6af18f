// The helpers every test program shares: Qt's strings printed as text in a failed assertion, and
// a check run as the user "nobody" reporting what happened in it (a failure, a skip) here.
#include "common/unprivileged.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct PrintCase
{
    const char *name;
    std::string printed;
    std::string expected;
};

void PrintTo(const PrintCase &c, std::ostream *os) { *os << c.name; }

class QtPrint : public testing::TestWithParam<PrintCase>
{
};

TEST_P(QtPrint, ShowsTheText)
{
    EXPECT_EQ(GetParam().printed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, QtPrint,
    testing::Values(
        PrintCase{"plain", testing::PrintToString(QStringLiteral("Red")), "\"Red\""},
        PrintCase{"quotes_and_line_ends",
                  testing::PrintToString(QStringLiteral("say \"hi\"\\\r\n\tend")), "\"say \\\"hi\\\"\\\\\\r\\n\\tend\""},
        PrintCase{"beyond_ascii_as_utf8", testing::PrintToString(QStringLiteral("Zorvek\u00b3\u00b2")),
                  "\"Zorvek\u00b3\u00b2\""},
        PrintCase{"a_control_character", testing::PrintToString(QString(QChar(1))), "\"\\x01\""},
        PrintCase{"empty", testing::PrintToString(QString("")), "\"\""},
        PrintCase{"null", testing::PrintToString(QString()), "null QString"},
        PrintCase{"bytes", testing::PrintToString(QByteArray("ab\r\n")), "\"ab\\r\\n\""},
        PrintCase{"bytes_beyond_ascii", testing::PrintToString(QByteArray("\xb3\xff\x7f", 3)), "\"\\xb3\\xff\\x7f\""},
        PrintCase{"a_list", testing::PrintToString(QStringList{"a", "b"}), "{ \"a\", \"b\" }"}),
    [](const testing::TestParamInfo<PrintCase> &info) { return std::string(info.param.name); });

// What a failed comparison of two strings says.
TEST(QtPrintInAFailure, ShowsBothValuesAsText)
{
    const QString shown = QStringLiteral("Rot");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(shown, QStringLiteral("Red")), "Which is: \"Rot\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QByteArray("a\tb"), QByteArray("ab")), "\"a\\tb\"");
}

struct CheckCase
{
    const char *name;
    std::function<void()> check;
    bool skip; // else a failure
    const char *message;
};

void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.name; }

class Unprivileged : public testing::TestWithParam<CheckCase>
{
};

// A check run as nobody (as root, in a child) reports here what it would report run here: a skip
// with its reason skips the case (a skip lost in the child would let the case pass unseen).
TEST_P(Unprivileged, ReportsTheCheckHere)
{
    const CheckCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testing::TestPartResultArray results;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        RunUnprivileged({dir.path()}, c.check);
    }
    ASSERT_EQ(results.size(), 1);
    const testing::TestPartResult &r = results.GetTestPartResult(0);
    EXPECT_EQ(r.skipped(), c.skip);
    EXPECT_EQ(r.failed(), !c.skip);
    EXPECT_THAT(r.message(), testing::HasSubstr(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Checks, Unprivileged,
    testing::Values(CheckCase{"a_skip", [] { GTEST_SKIP() << "nothing to see here"; },
                              true, "nothing to see here"},
                    CheckCase{"a_failure", [] { ADD_FAILURE() << "it went wrong"; },
                              false, "it went wrong"},
                    CheckCase{"a_fatal_failure", [] { FAIL() << "it went badly"; },
                              false, "it went badly"}),
    [](const testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

} // namespace
