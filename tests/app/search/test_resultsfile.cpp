// Results files: the written form of three rows, reading it back, and the files that are refused
// or read only in part.
#include "tools/resultsfile.h"

#include <gtest/gtest.h>

namespace {

// Builds a row with its name and folder read as UTF-8 and its two time texts as Latin-1.
TResultRow row(const char *name, const char *folder, int kind, qint64 size, const char *created,
               const char *written)
{
    return TResultRow{QString::fromUtf8(name), QString::fromUtf8(folder), kind, size, QString::fromLatin1(created),
                      QString::fromLatin1(written)};
}

// The three rows set the column widths the next test expects: "My File.bin" gives the name width
// 11, "/data/with blank" the path width 16 and 77777 the size width 5.
const QList<TResultRow> Three = {
    row("Alpha.txt", "/data/Notes", 0, 1234, "03/07/1998 02:05:09 PM", "03/08/1998 10:00:00 AM"),
    row("b.pas", "/", 2, 5, "(unknown)", "12/31/2001 11:59:58 PM"),
    row("My File.bin", "/data/with blank", 3, 77777, "01/01/2000 12:00:00 AM", "(unknown)"),
};

TEST(ResultsFile, ThreeRowsAreNineLinesInColumns)
{
    const QByteArray text = FormatResultsFile(Three, QStringLiteral("Filemask:  *.txt    Expression:  x"));
    const QList<QByteArray> lines = text.split('\n');
    // Splitting on LF leaves one empty piece after the last line break, hence ten pieces for nine
    // lines.
    ASSERT_EQ(lines.size(), 10); // nine lines, each ended by CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    // The count comes first, followed by two blanks.
    EXPECT_EQ(lines[0], "3  files were found that matched your search criteria!\r");
    EXPECT_EQ(lines[1], " \r");
    EXPECT_EQ(lines[2], "Filemask:  *.txt    Expression:  x\r");
    EXPECT_EQ(lines[3], " \r");
    // Name width 11, path 16, size 5, both times 22: "Creation Date" centred with 4 and 5 blanks.
    EXPECT_EQ(lines[4], "File Name  \tType    \tPath            \t Size\t      Creation Date     \t"
                        "  Last Modified Date  \r");
    EXPECT_EQ(lines[5], " \r");
    // Sizes are right-aligned in their column (" 1234"), and each creation time carries two blanks
    // before its 22-wide cell, matching the six leading blanks of the centred heading.
    EXPECT_EQ(lines[6], "Alpha.txt  \tDOS     \t/data/Notes     \t 1234\t  03/07/1998 02:05:09 PM\t03/08/1998 10:00:00 AM\r");
    EXPECT_EQ(lines[7], "b.pas      \tUNIX    \t/               \t    5\t  (unknown)             \t12/31/2001 11:59:58 PM\r");
    EXPECT_EQ(lines[8], "My File.bin\tBINARY  \t/data/with blank\t77777\t  01/01/2000 12:00:00 AM\t(unknown)\r");
}

TEST(ResultsFile, WrittenRowsReadBackTheSameAnyNumberOfTimes)
{
    // Each round formats the rows it has just parsed, so any drift between writing and reading
    // would show up by the second or third round.
    QByteArray text = FormatResultsFile(Three, QStringLiteral("desc"));
    for (int round = 0; round < 3; ++round) {
        const TResultsFileContent content = ParseResultsFile(text);
        ASSERT_EQ(content.Status, TResultsFileContent::Ok);
        EXPECT_EQ(content.Count, 3);
        EXPECT_EQ(content.Description, "desc");
        EXPECT_EQ(content.Rows, Three);
        // Path() joins the folder and the name without doubling the slash of the root folder.
        EXPECT_EQ(content.Rows[1].Path(), "/b.pas");
        text = FormatResultsFile(content.Rows, content.Description);
    }
}

struct ReadCase
{
    const char *Name;
    QByteArray Text;
    TResultsFileContent::TStatus Status;
    // The number of rows expected to be kept, even when the status is not Ok.
    int Rows;
    // The text expected in BadText, the part of the file that could not be read.
    const char *Bad;
};

// The count line claims two files; the UnixLineEndsAndRunsOfTabs case reads one row and is still
// Ok, so the count is not checked against the rows.
const QByteArray Head = "2  files were found that matched your search criteria!\r\n \r\nd\r\n \r\n";
// The heading is not padded to any width, so the reader matches heading words, not column
// positions.
const QByteArray Heading = "File Name\tType    \tPath\tSize\t  Creation Date\tLast Modified Date\r\n \r\n";

class ResultsFileRead : public ::testing::TestWithParam<ReadCase>
{};

TEST_P(ResultsFileRead, StatusAndRows)
{
    const ReadCase &c = GetParam();
    const TResultsFileContent content = ParseResultsFile(c.Text);
    EXPECT_EQ(content.Status, c.Status);
    EXPECT_EQ(content.Rows.size(), c.Rows);
    EXPECT_EQ(content.BadText, QString::fromLatin1(c.Bad));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultsFileRead,
    ::testing::Values(
        ReadCase{"UnknownKindWordGivesNoKind",
                 Head + Heading + "a\tTEXT    \t/x\t1\t  (unknown)\t(unknown)\r\nb\tMAC\t/x\t2\t  (unknown)\t(unknown)\r\n",
                 TResultsFileContent::Ok, 2, ""},
        ReadCase{"BadSizeKeepsTheRowsBeforeIt",
                 Head + Heading + "a\tDOS\t/x\t1\t  (unknown)\t(unknown)\r\nb\tDOS\t/x\t1k\t  (unknown)\t(unknown)\r\n"
                     + "c\tDOS\t/x\t3\t  (unknown)\t(unknown)\r\n",
                 TResultsFileContent::BadNumber, 1, "1k"},
        ReadCase{"HeadingOfAnotherWord", Head + "Name\tType\tPath\tSize\t  Creation Date\tLast\r\n \r\n",
                 TResultsFileContent::NotValid, 0, ""},
        ReadCase{"SixthHeadingWordNotCreation", Head + "File Name\tType\tPath\tSize\t  Created\tLast\r\n \r\n",
                 TResultsFileContent::NotValid, 0, ""},
        ReadCase{"CountNotANumber", "many files\r\n \r\nd\r\n \r\n" + Heading, TResultsFileContent::BadCount, 0,
                 "many"},
        ReadCase{"EmptyFile", QByteArray(), TResultsFileContent::BadCount, 0, ""},
        ReadCase{"UnixLineEndsAndRunsOfTabs", QByteArray(Head + Heading).replace("\r", "") + "a\t\tDOS\t/x\t\t1\t(unknown)\t(unknown)\n",
                 TResultsFileContent::Ok, 1, ""}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(ResultsFile, UnknownKindReadsAsNoKindAndWritesBlank)
{
    const TResultsFileContent content = ParseResultsFile(
        Head + Heading + "a\tTEXT    \t/x\t1\t  (unknown)\t(unknown)\r\n");
    ASSERT_EQ(content.Rows.size(), 1);
    // A kind word that is not known reads as kind -1.
    EXPECT_EQ(content.Rows[0].Kind, -1);
    // Written again, the blank kind column keeps the fields in their places.
    const TResultsFileContent again = ParseResultsFile(FormatResultsFile(content.Rows, content.Description));
    ASSERT_EQ(again.Status, TResultsFileContent::Ok);
    EXPECT_EQ(again.Rows, content.Rows);
}

TEST(ResultsFile, NamesThatCannotReadBackAreFound)
{
    struct Case
    {
        TResultRow Row;
        bool Problem;
    };
    const Case cases[] = {
        {row("plain name.txt", "/a b/c", 0, 1, "", ""), false},
        {row("tab\there.txt", "/a", 0, 1, "", ""), true},
        {row(" lead.txt", "/a", 0, 1, "", ""), true},
        {row("trail.txt ", "/a", 0, 1, "", ""), true},
        {row("ok.txt", "/folder ", 0, 1, "", ""), true},
        {row("line\nbreak", "/a", 0, 1, "", ""), true},
        // An empty cell would vanish between two TABs (found by fuzzing).
        {row("nofolder.txt", "", 0, 1, "", ""), true},
    };
    for (const Case &c : cases) {
        // The good row Three[0] comes first, so the result must name only the bad row, by its full
        // path; an empty result means no problem.
        const QString problem = ResultsNameProblem({Three[0], c.Row});
        EXPECT_EQ(problem.isEmpty(), !c.Problem) << c.Row.Name.toStdString();
        if (c.Problem) {
            EXPECT_EQ(problem, c.Row.Path());
        }
    }
}

TEST(ResultsFile, KindWordsBothWays)
{
    // Every kind from -1 to 3 survives the trip to a word and back.
    for (int k = -1; k < 4; ++k)
        EXPECT_EQ(KindOfWord(KindWord(k)), k);
    // Lower-case "dos" is not read as a kind, so words are matched case-sensitively.
    EXPECT_EQ(KindOfWord(QStringLiteral("dos")), -1);
}

} // namespace
