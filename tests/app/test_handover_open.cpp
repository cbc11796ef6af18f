// A later start's file name, handed to the running window through its socket, is opened as the
// first start opens its own: the words joined into one name, relative to the later start's
// folder, a missing file made; or the user is told why it cannot be.
#include "app/mainform_run.h"
#include "app/startenv.h"

#include "mainwin/childwin.h"
#include "mainwin/startup.h"

namespace {

class HandOverOpenTest : public MainFormRunTest
{
};

TEST_F(HandOverOpenTest, ASecondStartsNameOpensAsAtAFirstStartOrSaysWhyNot)
{
    TMainForm &f = start();
    TFirstInstance first(dir.filePath(QStringLiteral("run")), "handover-open-test");
    ASSERT_TRUE(first.Start(dir.path(), [&f](const QString &name) { f.HandOver(name); }));
    // The second start runs in another folder than the first.
    const QString there = dir.filePath(QStringLiteral("etc"));
    ASSERT_TRUE(QDir().mkpath(there));
    write(QStringLiteral("etc/fstab"), "fstab\n");
    write(QStringLiteral("etc/protocols"), "protocols\n");

    const struct {
        const char *what;
        QStringList args;
        QString opened;    // the document that opens; empty: none
        QString said;      // the message shown; empty: none
    } cases[] = {
        {"two words name one file, made there", {"fstab", "protocols"}, there + QStringLiteral("/fstab protocols"), {}},
        {"an existing file", {"fstab"}, there + QStringLiteral("/fstab"), {}},
        {"a new file in one new folder", {"new/notes.txt"}, there + QStringLiteral("/new/notes.txt"), {}},
        {"a deeper missing folder is told", {"no/such/notes.txt"}, {},
         QStringLiteral("Unable to create directory ") + there + QStringLiteral("/no/such!")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype asked = shown().size();
        if (!c.said.isEmpty())
            prompts.pushButton(mbOK);
        EXPECT_EQ(SecondStart(c.args, there), TStartResult::End);
        settle();
        const QStringList said = shown().mid(asked);
        EXPECT_EQ(said, c.said.isEmpty() ? QStringList() : QStringList{c.said});
        if (!c.opened.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.opened).isFile());
            EXPECT_EQ(f.Documents->FindChildrenNamed(c.opened).size(), 1);
        }
    }
    EXPECT_EQ(f.Documents->Children().size(), 3);
    InstanceReceiver = {};
}

} // namespace
