// Shortcut files: the Exec= quoting, the file-name rules and the written file.
#include "platform/shelllink.h"
#include "scopedenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks how shortcut files are built: quoting one Exec argument at a time through a table of
// cases, joining a target and its arguments into a whole Exec line, turning a given name and an
// optional shell folder into the shortcut's file name, and the text and permissions Save writes.
// Each quoting case either gives the exact expected text or expects nullopt, meaning refused. The
// Exec-line test reuses the same refusals: one refused argument refuses the whole line. Save is
// also checked to throw EZQShellLink, without leaving a file, when an argument cannot be carried
// or no name was set.
struct QuoteCase
{
    const char *Name;
    const char *Arg;
    std::optional<const char *> Expected; // nullopt: refused
};

class QuoteExec : public ::testing::TestWithParam<QuoteCase>
{
};

TEST_P(QuoteExec, QuotesAndEscapesForTheKeyFile)
{
    const QuoteCase &c = GetParam();
    // The argument is decoded as UTF-8, so the non_ascii case hands over two accented characters
    // rather than their four bytes, and they come back unchanged.
    const auto got = QuoteExecArgument(QString::fromUtf8(c.Arg));
    if (!c.Expected) {
        EXPECT_FALSE(got.has_value());
        return;
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->toStdString(), std::string(*c.Expected));
}

// The expected texts are C++ literals, so read them once unescaped. A dollar comes back as two
// backslashes before it, and one backslash comes back as four. A percent is doubled whether or not
// the argument is quoted. A blank, semicolon or single quote only adds the surrounding double
// quotes.
INSTANTIATE_TEST_SUITE_P(
    Arguments, QuoteExec,
    ::testing::Values(QuoteCase{"plain", "-i:WORK", "-i:WORK"},
                      QuoteCase{"trailing_colon", "-i:WORK:", "-i:WORK:"},
                      QuoteCase{"blank", "-i:MY WORK", "\"-i:MY WORK\""},
                      QuoteCase{"empty", "", "\"\""},
                      QuoteCase{"double_quote", "-i:A\"B", "\"-i:A\\\\\"B\""},
                      QuoteCase{"dollar", "-i:$HOME", "\"-i:\\\\$HOME\""},
                      QuoteCase{"backtick", "-i:`id`", "\"-i:\\\\`id\\\\`\""},
                      QuoteCase{"backslash", "-i:A\\B", "\"-i:A\\\\\\\\B\""},
                      QuoteCase{"percent_field_code", "-i:%f", "-i:%%f"},
                      QuoteCase{"percent_in_quotes", "-i:50% off", "\"-i:50%% off\""},
                      QuoteCase{"semicolon", "-i:a;rm", "\"-i:a;rm\""},
                      QuoteCase{"single_quote", "-i:it's", "\"-i:it's\""},
                      QuoteCase{"non_ascii", "-i:\xC3\xA9t\xC3\xA9", "-i:\xC3\xA9t\xC3\xA9"},
                      QuoteCase{"newline", "-i:A\nExec=evil", std::nullopt},
                      QuoteCase{"carriage_return", "-i:A\rB", std::nullopt},
                      QuoteCase{"tab", "-i:A\tB", std::nullopt}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(ShellLink, ExecLineJoinsTargetAndArgumentsAndRefusesWhatCannotBeCarried)
{
    // Only a target with a blank is put in quotes; an argument such as -i:WORK: passes as it is.
    // With no arguments the line is the bare target.
    EXPECT_EQ(BuildExecLine(QStringLiteral("/opt/zor dir/zorvek32"), {QStringLiteral("-i:WORK:")}),
              QStringLiteral("\"/opt/zor dir/zorvek32\" -i:WORK:"));
    EXPECT_EQ(BuildExecLine(QStringLiteral("/usr/bin/zorvek32"), {}), QStringLiteral("/usr/bin/zorvek32"));
    EXPECT_FALSE(BuildExecLine(QStringLiteral("/usr/bin/zorvek32"), {QStringLiteral("a\nb")}).has_value());
}

TEST(ShellLink, FileNameGetsOneExtensionAndItsFolder)
{
    QTemporaryDir dir;
    // XDG_DATA_HOME points into the temporary folder, so a shortcut in sfPrograms lands under
    // data/applications there.
    ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    struct Case
    {
        const char *Given;
        QString Expected;
    } cases[] = {
        {"/tmp/x/My Config", QStringLiteral("/tmp/x/My Config.desktop")},
        {"/tmp/x/Shout.DESKTOP", QStringLiteral("/tmp/x/Shout.DESKTOP")},
        {".desktop", QString()},
        {"/tmp/x/.Desktop", QString()},
    };
    for (const Case &c : cases) {
        TZQShellLink link;
        link.SetFileName(QString::fromUtf8(c.Given));
        EXPECT_EQ(link.FileName(), c.Expected) << c.Given;
    }
    TZQShellLink inFolder;
    inFolder.SetShellFolder(TShellFolder::sfPrograms);
    // With a shell folder set, only the last part of the given path is kept, under that folder.
    inFolder.SetFileName(QStringLiteral("/elsewhere/Zorvek"));
    EXPECT_EQ(inFolder.FileName(), dir.filePath(QStringLiteral("data/applications/Zorvek.desktop")));
    // A folder set after the name moves it.
    TZQShellLink moved;
    moved.SetFileName(QStringLiteral("/elsewhere/Zorvek"));
    moved.SetShellFolder(TShellFolder::sfPrograms);
    EXPECT_EQ(moved.FileName(), dir.filePath(QStringLiteral("data/applications/Zorvek.desktop")));
}

TEST(ShellLink, SaveWritesAnExecutableEntryAndRefusesBeforeWriting)
{
    QTemporaryDir dir;
    TZQShellLink link;
    // The non-ASCII description must reach the Name line unchanged as UTF-8.
    link.Description = QString::fromUtf8("Zorvek Edit\u00B3\u00B2 1.9WORK Config");
    link.Target = QStringLiteral("/opt/zorvek/zorvek32");
    link.WorkingDir = QStringLiteral("/home/me/zor");
    link.Arguments = {QStringLiteral("-i:WORK")};
    link.SetFileName(dir.filePath(QStringLiteral("Work Config")));
    link.Save();

    QFile f(link.FileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("\nName=Zorvek Edit\u00B3\u00B2 1.9WORK Config\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=/opt/zorvek/zorvek32 -i:WORK\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nPath=/home/me/zor\n")));
    // No Icon line is written when no icon was given.
    EXPECT_FALSE(text.contains(QStringLiteral("Icon=")));
    // The masked permissions must be exactly: read, write and execute for the owner, and read and
    // execute for group and others.
    EXPECT_EQ(QFileInfo(link.FileName()).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                  | QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                  | QFileDevice::ReadOther | QFileDevice::ExeOther);

    TZQShellLink bad;
    bad.Target = QStringLiteral("/opt/zorvek/zorvek32");
    bad.Arguments = {QStringLiteral("-i:X\nExec=/bin/evil")};
    bad.SetFileName(dir.filePath(QStringLiteral("Bad")));
    // Save checks the arguments before it writes, so nothing exists at the file name afterwards.
    EXPECT_THROW(bad.Save(), EZQShellLink);
    EXPECT_FALSE(QFileInfo::exists(bad.FileName()));

    TZQShellLink unnamed;
    EXPECT_THROW(unnamed.Save(), EZQShellLink);
}

} // namespace
