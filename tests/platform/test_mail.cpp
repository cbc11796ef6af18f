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

namespace {

// A PATH holding only a fake tool that copies its attachment and arguments, then stays running
// (as the tool does while a client it started shows its compose window) until released, and
// exits with code.
class FakeMailTool
{
public:
    explicit FakeMailTool(int exitCode)
    {
        const QString script = dir.filePath(QStringLiteral("xdg-email"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\n"
                               "printf '%s\\n' \"$@\" > '%1/args'\n"
                               "cp \"$2\" '%1/body'\n"
                               "stat -c %a \"$2\" > '%1/mode'\n"
                               "while [ ! -e '%1/release' ]; do sleep 0.05; done\n"
                               "exit %2\n")
                    .arg(dir.path())
                    .arg(exitCode)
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
    QTemporaryDir dir;
};

TEST(MailTest, SendReturnsWhileTheToolRunsAndReportsOnlyAFailedHandOver)
{
    struct Case { const char *name; int exitCode; int failures; };
    const Case cases[] = {{"client takes it", 0, 0}, {"client fails", 3, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeMailTool tool(c.exitCode);
        ScopedEnv path("PATH", QFile::encodeName(tool.dir.path()) + ":/bin:/usr/bin");
        ASSERT_TRUE(TMailer::Available());
        const QByteArray text("Dear \xe9mile,\r\nsecret line\r\n");
        QString written;
        {
            TMailer mailer;
            int failures = 0;
            EXPECT_TRUE(mailer.Send(text, [&] { ++failures; }));
            // Back while the tool still holds the compose window open.
            EXPECT_EQ(mailer.Running(), 1);
            ASSERT_EQ(mailer.TempFiles().size(), 1);
            written = mailer.TempFiles().first();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !tool.read("mode").isEmpty(); }, 20000));
            tool.release();
            ASSERT_TRUE(QTest::qWaitFor([&] { return mailer.Running() == 0; }, 20000));
            QCoreApplication::processEvents();
            EXPECT_EQ(failures, c.failures);
            EXPECT_TRUE(QFileInfo::exists(written)); // the client may still read it
        }
        EXPECT_FALSE(QFileInfo::exists(written)); // gone with the mailer
        EXPECT_EQ(tool.read("body"), text);
        EXPECT_EQ(tool.read("mode"), QByteArray("600\n"));
        const QByteArray args = tool.read("args");
        EXPECT_TRUE(args.startsWith("--attach\n"));
        EXPECT_FALSE(args.contains("secret"));
    }
}

TEST(MailTest, AToolStillRunningAtTheEndIsNoFailure)
{
    FakeMailTool tool(0);
    ScopedEnv path("PATH", QFile::encodeName(tool.dir.path()) + ":/bin:/usr/bin");
    int failures = 0;
    {
        TMailer mailer;
        EXPECT_TRUE(mailer.Send("text", [&] { ++failures; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tool.read("mode").isEmpty(); }, 20000));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(failures, 0);
}

TEST(MailTest, WithoutTheToolNothingIsOffered)
{
    QTemporaryDir empty;
    ScopedEnv path("PATH", QFile::encodeName(empty.path()));
    EXPECT_FALSE(TMailer::Available());
    TMailer mailer;
    EXPECT_FALSE(mailer.Send("text"));
    EXPECT_TRUE(mailer.TempFiles().isEmpty());
}

} // namespace
