/*
 * The startup command line is checked here. ParseCommandLine takes the first -i or -I
 * configuration switch, with a name and an optional password after a colon, and a -c or -C flag
 * for the system files, and it joins the other arguments with single blanks into a file name.
 * HandOverFileName gives the name that a second start passes on, and ConfigSwitchArgument builds a
 * switch that FindConfigSwitch reads back unchanged.
 */
#include "config/cmdline.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char *name;
    QStringList args;
    // nullopt means the line has no configuration switch.
    std::optional<TConfigSwitch> config;
    bool systemFiles;
    QString fileName;
};

// gtest prints the case by its name, both in a failure and in the test's own name.
void PrintTo(const LineCase &c, std::ostream *os) { *os << c.name; }

class CommandLine : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, ParsesSwitchesAndFileName)
{
    const LineCase &c = GetParam();
    const TCommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.ConfigSwitch, c.config);
    if (line.ConfigSwitch && c.config) { // tell absent from empty
        EXPECT_EQ(line.ConfigSwitch->Password.has_value(), c.config->Password.has_value());
    }
    EXPECT_EQ(line.LoadSystemFiles, c.systemFiles);
    EXPECT_EQ(line.FileName, c.fileName);
}

// The one-argument form leaves the password absent, and the two-argument form makes it present,
// even when it is empty.
TConfigSwitch sw(const char *name) { return {name, std::nullopt}; }
TConfigSwitch sw(const char *name, const char *password) { return {name, QString(password)}; }

// The rows show the rules: the third character of a switch is not examined; the password runs from
// the first colon after the name, colons included; "-i:" alone sets nothing; arguments that begin
// with "/" and a lone "-" are names; switches anywhere in the line drop out of the joined name.
INSTANTIATE_TEST_SUITE_P(
    Startup, CommandLine,
    testing::Values(
        LineCase{"Empty", {}, std::nullopt, false, ""},
        LineCase{"FileOnly", {"/tmp/a.txt"}, std::nullopt, false, "/tmp/a.txt"},
        LineCase{"NameWithoutPassword", {"-i:WORK"}, sw("WORK"), false, ""},
        LineCase{"NameAndPassword", {"-i:WORK:secret"}, sw("WORK", "secret"), false, ""},
        LineCase{"TrailingColonIsEmptyPassword", {"-i:WORK:"}, sw("WORK", ""), false, ""},
        LineCase{"TwoColonsKeepTheSecondInThePassword", {"-i:WORK:a:b"}, sw("WORK", "a:b"), false, ""},
        LineCase{"UpperCaseLetter", {"-I:Work:Pw"}, sw("Work", "Pw"), false, ""},
        LineCase{"ThirdCharacterNotExamined", {"-ixWORK"}, sw("WORK"), false, ""},
        LineCase{"SwitchAloneIsNoConfig", {"-i:"}, std::nullopt, false, ""},
        LineCase{"SlashIsAPathNotASwitch", {"/i:WORK"}, std::nullopt, false, "/i:WORK"},
        LineCase{"FirstConfigSwitchWins", {"-i:ONE", "-i:TWO:x"}, sw("ONE"), false, ""},
        LineCase{"SwitchBeforeFile", {"-i:W:p", "/tmp/a.txt"}, sw("W", "p"), false, "/tmp/a.txt"},
        LineCase{"SwitchAfterFileLeavesNoBlank", {"/tmp/a.txt", "-i:W:p"}, sw("W", "p"), false, "/tmp/a.txt"},
        LineCase{"PartsJoinedByOneBlank", {"-i:W", "/tmp/my", "notes.txt"}, sw("W"), false, "/tmp/my notes.txt"},
        LineCase{"PartsThenSwitch", {"/tmp/my", "notes.txt", "-C"}, std::nullopt, true, "/tmp/my notes.txt"},
        LineCase{"SystemFilesEitherCase", {"-c"}, std::nullopt, true, ""},
        LineCase{"SystemFilesLongForm", {"-Cfoo", "a"}, std::nullopt, true, "a"},
        LineCase{"OtherSwitchesIgnored", {"-x", "a", "-verbose"}, std::nullopt, false, "a"},
        LineCase{"LoneDashIsAName", {"-"}, std::nullopt, false, "-"},
        LineCase{"BlanksOfTheNameItselfStay", {"name "}, std::nullopt, false, "name "},
        LineCase{"SwitchBetweenParts", {"a", "-C", "b"}, std::nullopt, true, "a b"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLine, HandOverSendsAnAbsoluteNameUnlessTheLineStartsWithASwitch)
{
    const struct {
        QStringList args;
        const char *expected;
    } cases[] = {
        {{}, ""},
        {{"notes.txt"}, "/home/u/work/notes.txt"},
        {{"/tmp/a.txt"}, "/tmp/a.txt"},
        {{"my", "notes.txt"}, "/home/u/work/my notes.txt"},
        {{"notes.txt", "-C"}, "/home/u/work/notes.txt"},
        {{"-i:OTHER", "notes.txt"}, ""}, // a second configuration cannot start while one runs
        {{"-C"}, ""},
        {{"-"}, "/home/u/work/-"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HandOverFileName(c.args, "/home/u/work"), QString(c.expected)) << c.args.join('|').toStdString();
}

TEST(CommandLine, ShortcutArgumentReadsBackAsTheSameSwitch)
{
    for (const std::optional<QString> &password : {std::optional<QString>(), std::optional<QString>(""),
                                                   std::optional<QString>("p:w")}) {
        // The round trip is tried with an absent, an empty and a colon-holding password.
        const auto found = FindConfigSwitch({ConfigSwitchArgument("WORK", password)});
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Name, "WORK");
        EXPECT_EQ(found->Password, password);
    }
    // A null QString still makes a present password, so the argument ends with a colon.
    EXPECT_EQ(ConfigSwitchArgument("WORK", QString()), "-i:WORK:");
}

} // namespace
