// The mail layer with a fake "xdg-email" on the PATH that records what it was given.
#include "platform/mail.h"
#include "scopedenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A PATH holding only a fake tool that records its arguments, its process id, its attachment and
// the attachment's mode, then stays running (as the tool does while a client it started shows its
// compose window) until released or its folder goes; then it reads the attachment again (as a
// client may, late), says `message` on its error output and exits with `exitCode`.
class FakeMailTool
{
public:
    explicit FakeMailTool(int exitCode, const QByteArray &message = {})
    {
        const QString script = dir.filePath(QStringLiteral("xdg-email"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\n"
                               "printf '%s\\n' \"$@\" > '%1/args'\n"
                               "echo $$ > '%1/pid'\n"
                               "cp \"$2\" '%1/body'\n"
                               "stat -c %a \"$2\" > '%1/mode'\n"
                               "while [ ! -e '%1/release' ] && [ -d '%1' ]; do sleep 0.05; done\n"
                               "cp \"$2\" '%1/late' 2>/dev/null\n"
                               "printf '%3' >&2\n"
                               "exit %2\n")
                    .arg(dir.path())
                    .arg(exitCode)
                    .arg(QString::fromLatin1(message))
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray read(const char *name) const
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void release() const
    {
        QFile f(dir.filePath(QStringLiteral("release")));
        f.open(QIODevice::WriteOnly);
    }
    bool started() const { return !read("mode").isEmpty(); }
    bool alive() const
    {
        const int pid = read("pid").trimmed().toInt();
        return pid > 0 && ::kill(pid, 0) == 0;
    }
    QTemporaryDir dir;
};

TEST(MailTest, SendReturnsWhileTheToolRunsAndReportsWhatAFailedHandOverSaid)
{
    struct Case {
        const char *name;
        int exitCode;
        QByteArray said;
        QString expectedReason; // empty: no failure
    };
    const Case cases[] = {
        {"client takes it", 0, "", ""},
        {"client fails with its words", 3, "xdg-email: no method available for opening mailto",
         "\"xdg-email\" ended with exit code 3: xdg-email: no method available for opening mailto"},
        {"client fails silently", 1, "", "\"xdg-email\" ended with exit code 1."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeMailTool tool(c.exitCode, c.said);
        ScopedEnv path("PATH", QFile::encodeName(tool.dir.path()) + ":/bin:/usr/bin");
        ASSERT_TRUE(TMailer::Available());
        const QByteArray text("Dear \xe9mile,\r\nsecret line\r\n");
        QString written;
        {
            TMailer mailer;
            QStringList reasons;
            EXPECT_TRUE(mailer.Send(text, [&](const QString &reason) { reasons << reason; }));
            // Back while the tool still holds the compose window open.
            EXPECT_EQ(mailer.Running(), 1);
            ASSERT_EQ(mailer.TempFiles().size(), 1);
            written = mailer.TempFiles().first();
            ASSERT_TRUE(QTest::qWaitFor([&] { return tool.started(); }, 20000));
            tool.release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return mailer.Running() == 0; }, 20000));
            QCoreApplication::processEvents();
            EXPECT_EQ(reasons, c.expectedReason.isEmpty() ? QStringList() : QStringList{c.expectedReason});
            EXPECT_TRUE(QFileInfo::exists(written)); // the client may still read it
        }
        EXPECT_FALSE(QFileInfo::exists(written)); // gone with the mailer
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(written).absolutePath()));
        EXPECT_EQ(tool.read("body"), text);
        EXPECT_EQ(tool.read("mode"), QByteArray("600\n"));
        const QByteArray args = tool.read("args");
        EXPECT_TRUE(args.startsWith("--attach\n"));
        EXPECT_FALSE(args.contains("secret"));
    }
}

// A tool that says more than a message box should hold: what is shown ends after a whole word,
// with a mark that more was said, and every word shown is the tool's own.
TEST(MailTest, AToolThatSaysMuchIsShownUpToAWholeWordWithAMark)
{
    QByteArray said;
    for (int i = 0; i < 120; ++i)
        said += "xdg-email: cannot read /usr/share/applications/mimeinfo" + QByteArray::number(i) + ".cache ";
    FakeMailTool tool(2, said);
    ScopedEnv path("PATH", QFile::encodeName(tool.dir.path()) + ":/bin:/usr/bin");
    TMailer mailer;
    QStringList reasons;
    ASSERT_TRUE(mailer.Send("the text", [&](const QString &reason) { reasons << reason; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.started(); }, 20000));
    tool.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mailer.Running() == 0; }, 20000));
    QCoreApplication::processEvents();
    ASSERT_EQ(reasons.size(), 1);
    const QString head = QStringLiteral("\"xdg-email\" ended with exit code 2: ");
    const QString &reason = reasons.first();
    ASSERT_TRUE(reason.startsWith(head)) << reason.toStdString();
    ASSERT_TRUE(reason.endsWith(QChar(0x2026))) << reason.toStdString();
    const QString shown = reason.mid(head.size()).chopped(1);
    EXPECT_LE(shown.size(), 400);
    ASSERT_TRUE(QString::fromLatin1(said).startsWith(shown)) << shown.toStdString();
    EXPECT_EQ(said.at(shown.size()), ' ') << "cut inside a word: " << shown.right(40).toStdString();
}

// The tool's words for a message box, with small limits.
TEST(MailTest, ToolWordsAreShownWholeOrCutAfterAWordWithAMark)
{
    struct Case {
        const char *name;
        QByteArray output;
        bool more; // the output went on beyond what was read
        int maxChars, maxLines;
        QString shown;
    };
    const QString mark(QChar(0x2026));
    const Case cases[] = {
        {"short, whole", "  cannot open /usr/x \n", false, 40, 3, "cannot open /usr/x"},
        {"exactly the limit", "abcd efgh", false, 9, 3, "abcd efgh"},
        {"longer: after the last whole word", "one two three four", false, 12, 3, "one two" + mark},
        {"a cut at a blank drops the blank", "one two three", false, 8, 3, "one two" + mark},
        {"one long word is cut where it must", "/usr/share/applications/defaults.list", false, 10, 3,
         "/usr/share" + mark},
        {"read in part: the last word may be cut", "error in /usr/sh", true, 40, 3, "error in" + mark},
        {"read in part, one word", "/usr/share/appl", true, 40, 3, "/usr/share/appl" + mark},
        {"too many lines", "a\r\nb\r\nc\r\nd\r\n", false, 40, 2, "a\nb" + mark},
        {"nothing said", "\n", false, 40, 3, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToolWordsForMessage(c.output, c.more, c.maxChars, c.maxLines), c.shown);
    }
}

TEST(MailTest, QuittingWhileTheToolRunsLeavesTheToolAndItsFileUntilItEnds)
{
    FakeMailTool tool(0);
    ScopedEnv path("PATH", QFile::encodeName(tool.dir.path()) + ":/bin:/usr/bin");
    QStringList reasons;
    QString written;
    {
        TMailer mailer;
        ASSERT_TRUE(mailer.Send("the text", [&](const QString &reason) { reasons << reason; }));
        written = mailer.TempFiles().value(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tool.started(); }, 20000));
    } // the editor quits
    QCoreApplication::processEvents();
    EXPECT_TRUE(reasons.isEmpty());
    EXPECT_TRUE(tool.alive());
    EXPECT_TRUE(QFileInfo::exists(written));

    // The tool reads its file at its end, then the file and its folder go.
    tool.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(QFileInfo(written).absolutePath()); }, 20000));
    EXPECT_EQ(tool.read("late"), QByteArray("the text"));
}

TEST(MailTest, WithoutTheToolNothingIsOfferedAndTheReasonSaysSo)
{
    QTemporaryDir empty;
    ScopedEnv path("PATH", QFile::encodeName(empty.path()));
    EXPECT_FALSE(TMailer::Available());
    TMailer mailer;
    EXPECT_FALSE(mailer.Send("text"));
    EXPECT_TRUE(mailer.TempFiles().isEmpty());
    EXPECT_EQ(mailer.LastError(), QStringLiteral("No mail program is set up: the desktop's \"xdg-email\" was not found."));
}

} // namespace
