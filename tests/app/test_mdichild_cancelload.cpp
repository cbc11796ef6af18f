// The question "cancel loading and close" answered Yes after the background load has ended while
// it was up: the window closes all the same.
#include "documents_fixture.h"
#include "longload.h"

namespace {

using CancelLoadTest = DocumentsTest;

TEST_F(CancelLoadTest, YesAfterTheLoadEndedStillCloses)
{
    BackgroundOpen = true;
    const QByteArray text = LongLoadingText();
    TLoadGate gate;
    gate.HoldAt(text.size() / 2);
    Docs->LoadAFile(write("big.txt", text));
    QPointer<TMDIChild> child = Docs->Children().first();
    ASSERT_TRUE(WaitUntilHeld(gate));
    // While the question is up the load goes on and ends (the box's own loop serves it); only
    // then does the user answer.
    bool endedFirst = false;
    Script.OnAsk = [&](const TPromptRecord &) {
        gate.Release();
        endedFirst = waitForLoad(child);
    };
    Script.pushButton(mbYes);
    ASSERT_TRUE(child->LoadingInBackground()) << "the load ended before the window was closed";
    child->close();
    Script.OnAsk = nullptr;
    ASSERT_TRUE(endedFirst);
    ASSERT_EQ(Script.asked().size(), 1);
    EXPECT_TRUE(Script.asked().first().Text.contains(QStringLiteral("cancel loading and close")));
    flush();
    EXPECT_TRUE(child.isNull()) << "Yes left the document open";
    EXPECT_TRUE(Docs->Children().isEmpty());
    EXPECT_EQ(Script.asked().size(), 1); // no save question for it
}

} // namespace
