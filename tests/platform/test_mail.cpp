// The mail layer with a fake "xdg-email" on the PATH that records what it was given.
#include "platform/mail.h"
#include "scopedenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A PATH holding only a fake tool that copies its attachment and arguments, and exits with code.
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
    QTemporaryDir dir;
};

TEST(MailTest, TheTextTravelsInAnOwnerOnlyFileNeverOnTheCommandLine)
{
    struct Case { const char *name; int exitCode; bool sent; };
    const Case cases[] = {{"client takes it", 0, true}, {"client fails", 3, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeMailTool tool(c.exitCode);
        ScopedEnv path("PATH", QFile::encodeName(tool.dir.path()) + ":/bin:/usr/bin");
        ASSERT_TRUE(TMailer::Available());
        const QByteArray text("Dear \xe9mile,\r\nsecret line\r\n");
        QString written;
        {
            TMailer mailer;
            EXPECT_EQ(mailer.Send(text), c.sent);
            ASSERT_EQ(mailer.TempFiles().size(), 1);
            written = mailer.TempFiles().first();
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
