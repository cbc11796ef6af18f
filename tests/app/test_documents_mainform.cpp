/*
 * Runs the main window's document commands by handler name, as the menu does. The fixture builds a
 * TMainForm and installs its documents. The tests check that each file command's handler exists
 * and runs through RunHandler, that untitled documents take their numbers from the form's own
 * NonameNumbers, and that the shutdown query stops at the first Cancel.
 */
#include "documents_fixture.h"

#include "mainwin/zoreditm.h"

#include <QAction>

namespace {

// The main window with its document commands bound by name.
class MainFormDocumentsTest : public DocumentsTest
{
protected:
    MainFormDocumentsTest()
    {
        Form = std::make_unique<TMainForm>();
        // The sound hook takes its number and does nothing, so no command plays a sound during the
        // tests.
        Form->Hooks.PlaySystemSound = [](int) {};
        Form->InstallDocuments();
    }
    ~MainFormDocumentsTest() override
    {
        // Every document is marked unmodified first, so closing all has no save question to ask.
        for (TMDIChild *child : Form->Documents->Children())
            child->Editor().SetModified(false);
        Form->Documents->Closeall1Click();
        flush();
        Form.reset();
    }
    std::unique_ptr<TMainForm> Form;
};

TEST_F(MainFormDocumentsTest, FileCommandsRunByHandlerName)
{
    for (const char *handler : {"New1Click", "Open1Click", "Save1Click", "SaveAs1Click", "Saveall1Click",
                                "Close1Click", "Closeall1Click", "AsUnixText1Click", "Renamecurrentfile1Click",
                                "Deletecurrentfile1Click", "Loadsystemfiles1Click", "InsertFile1Click"})
        EXPECT_TRUE(Form->HasHandler(QString::fromLatin1(handler))) << handler;
    EXPECT_TRUE(Form->Menus.action(QStringLiteral("New1"))->isEnabled());
    Form->RunHandler(QStringLiteral("New1Click"));
    Form->RunHandler(QStringLiteral("New1Click"));
    ASSERT_EQ(Form->Documents->Children().size(), 2);
    EXPECT_EQ(Form->Documents->Children().last()->windowTitle(), "noname2");
    EXPECT_TRUE(Form->NonameNumbers.test(2)); // the main window's own set

    const QString p = write("hooked.txt", "x\r\n");
    EXPECT_TRUE(Form->LoadAFile(p));
    EXPECT_EQ(Form->Documents->Children().size(), 3);
}

TEST_F(MainFormDocumentsTest, ShutdownAsksEveryDocumentAndStopsAtCancel)
{
    const QString p = write("keep.txt", "x\r\n");
    Form->LoadAFile(p);
    Form->RunHandler(QStringLiteral("New1Click"));
    type(Form->Documents->Children().first(), "changed ");
    Script.pushButton(mbCancel);
    // The changed document gets Cancel, so the query returns false and neither document closes.
    EXPECT_FALSE(Form->Hooks.DocumentsCloseQuery());
    flush();
    EXPECT_EQ(Form->Documents->Children().size(), 2); // asked first, the untitled one stays open too
    EXPECT_EQ(read(p), "x\r\n");
}

} // namespace
