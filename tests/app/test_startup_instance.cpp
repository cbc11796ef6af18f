#include "startenv.h"

#include "platform/prompts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <future>

namespace {

TEST(StartupInstance, SecondStartHandsOverToTheFirstAndEnds)
{
    TStartEnv env;
    ASSERT_TRUE(env.valid());
    const QString work = env.Dir.filePath("work");
    QDir().mkpath(work + "/sub dir");
    for (const char *name : {"notes.txt", "my notes.txt", "sub dir/a.txt"}) {
        QFile f(work + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    TSingleInstance first;
    ASSERT_EQ(first.CheckSingleInstance({}, work, 0), TStartResult::GoOn); // nothing runs yet
    int forwards = 0;
    QStringList opened;
    first.MainWindowCreated();
    InstanceReceiver.BringForward = [&] { ++forwards; };
    InstanceReceiver.OpenFile = [&](const QString &name) { opened << name; };

    const struct {
        QStringList args;
        QStringList opened;
    } cases[] = {
        {{}, {}},                                        // only comes forward
        {{"notes.txt"}, {work + "/notes.txt"}},          // relative to the second start's folder
        {{"my", "notes.txt"}, {work + "/my notes.txt"}}, // parts joined by one blank
        {{"notes.txt", "-C"}, {work + "/notes.txt"}},
        {{work + "/sub dir/a.txt"}, {work + "/sub dir/a.txt"}},
        {{"missing.txt"}, {work + "/missing.txt"}},      // the window makes a missing one, as a first start
        {{"-i:OTHER:pw", "notes.txt"}, {}},              // no second configuration while one runs
    };
    for (const auto &c : cases) {
        forwards = 0;
        opened.clear();
        EXPECT_EQ(SecondStart(c.args, work), TStartResult::End) << c.args.join('|').toStdString();
        EXPECT_EQ(forwards, 1) << c.args.join('|').toStdString();
        EXPECT_EQ(opened, c.opened) << c.args.join('|').toStdString();
    }
}

TEST(StartupInstance, StartWhileAnotherIsStartingEndsWithoutHandingOver)
{
    TStartEnv env;
    TSingleInstance first;
    ASSERT_EQ(first.CheckSingleInstance({}, env.Dir.path(), 0), TStartResult::GoOn);
    int calls = 0;
    InstanceReceiver.BringForward = [&] { ++calls; };
    InstanceReceiver.OpenFile = [&](const QString &) { ++calls; };

    // The first is still choosing its configuration: it holds the lock and does not listen yet.
    EXPECT_EQ(SecondStart({"/tmp/a.txt"}, env.Dir.path(), 200), TStartResult::End);
    EXPECT_EQ(calls, 0);

    // Once its main window exists, later starts reach it.
    first.MainWindowCreated();
    EXPECT_EQ(SecondStart({}, env.Dir.path()), TStartResult::End);
    EXPECT_EQ(calls, 1);
}

TEST(StartupInstance, StartFindingNoInstanceGoesOnAndLetsTheNextOneIn)
{
    TStartEnv env;
    {
        TSingleInstance only;
        EXPECT_EQ(only.CheckSingleInstance({"/tmp/a.txt"}, env.Dir.path(), 0), TStartResult::GoOn);
        EXPECT_TRUE(only.guard().holdsLock());
        only.MainWindowCreated();
        EXPECT_FALSE(only.guard().holdsLock());
        EXPECT_TRUE(only.guard().isListening());
    }
    // That run has ended: the next start is the running one again.
    TSingleInstance next;
    EXPECT_EQ(next.CheckSingleInstance({"/tmp/a.txt"}, env.Dir.path(), 0), TStartResult::GoOn);
}

TEST(StartupInstance, WithoutAPrivateFolderTheStartEndsWithAMessage)
{
    TStartEnv env;
    // The runtime folder open to others: another user could hold the lock or take the socket.
    QFile::setPermissions(env.Runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    TScriptedPrompts prompts;
    TPromptsScope scope(prompts);
    prompts.pushButton(mbOK);
    TSingleInstance start(TInstanceGuard::defaultKey(), env.Runtime);
    EXPECT_FALSE(start.guard().usable());
    EXPECT_EQ(start.CheckSingleInstance({}, env.Dir.path(), 0), TStartResult::End);
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked().first().Text, NoPrivateFolderText);
    EXPECT_FALSE(QFileInfo::exists(env.Runtime + "/startup-test.lock"));
}

} // namespace
