// Options > Configuration driven through the main window with real document windows: OK gives
// the settings to every open document and the tool windows, Cancel changes nothing.
#include "config_fixture.h"

#include "components/toolevents.h"
#include "config/configdlg.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/toolwindows.h"
#include "mainwin/zoreditm.h"
#include "components/MRUList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Counts the tool windows' SettingsWritten notifications. The test expects zero after Cancel and
// exactly one after OK, so a single OK must notify the listeners once, however many documents it
// updates.
class SettingsHeard : public TToolWindowListener
{
public:
    void SettingsWritten() override { ++Count; }
    int Count = 0;
};

class ConfigWindowsTest : public ConfigFixture
{
protected:
    // The form is held by a unique_ptr so that TearDown can destroy it at a chosen moment, between
    // the two flushes of deferred deletes.
    std::unique_ptr<TMainForm> form;
    SettingsHeard heard;

    void SetUp() override
    {
        QDir().mkpath(ConfigDir + QStringLiteral("/clips"));
        // Maximize is cleared before the form is built, so the resize to 800 by 600 below takes
        // effect.
        Maximize = false;
        form = std::make_unique<TMainForm>();
        form->InstallDocuments();
        form->InstallCommands();
        // Both sound hooks, the form's and the documents' services, are replaced with no-ops, so
        // no system sound plays while the handlers run.
        form->Hooks.PlaySystemSound = [](int) {};
        form->Documents->Services.PlaySystemSound = [](int) {};
        // Paired with the Remove in TearDown. Members are destroyed in reverse order, so heard is
        // gone before form; it must leave the tool windows' listener list first.
        ToolWindowsOf(*form)->Listeners.Add(&heard);
        form->resize(800, 600);
        form->show();
        QApplication::setActiveWindow(form.get());
        // The form must be the active window, because the handlers and ActiveChild below act on
        // whatever window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        ToolWindowsOf(*form)->Listeners.Remove(&heard);
        // Every document is marked unmodified before Closeall1Click runs.
        for (TMDIChild *child : form->Documents->Children())
            child->Editor().SetModified(false);
        form->Documents->Closeall1Click();
        // Deferred deletes are flushed once after the children close and again after the form is
        // destroyed. Objects queued with deleteLater are then gone before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Any error that the prompt script recorded during the test fails the test here, with the
        // errors joined one per line.
        EXPECT_TRUE(Script.errors().isEmpty()) << Script.errors().join('\n').toStdString();
    }

    // Runs the New handler and processes events so the new child can become active. Returns
    // ActiveChild, which is null if no document window is active.
    TMDIChild *newDocument()
    {
        form->RunHandler(QStringLiteral("New1Click"));
        QCoreApplication::processEvents();
        return form->ActiveChild();
    }

    // A linear search of the dialog's bindings by setting name. A missing name throws
    // runtime_error carrying the name, so the failure says which setting was looked for.
    static const TConfigDialog::TBinding &binding(const TConfigDialog &d, const char *name)
    {
        for (const auto &b : d.Bindings())
            if (qstrcmp(b.Setting, name) == 0)
                return b;
        throw std::runtime_error(name);
    }
};

TEST_F(ConfigWindowsTest, OkAppliesToEveryOpenDocumentAndCancelToNone)
{
    const QAction *item = form->Menus.action(QStringLiteral("Configuration1"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    TMDIChild *first = newDocument();
    TMDIChild *second = newDocument();
    ASSERT_TRUE(first && second);
    const QColor before = first->Editor().Color();
    const TColor navy = 0x800000;

    // Cancel: the colour, backup flag and tab size stay.
    Script.pushModal([&](QDialog &dlg) {
        auto &d = static_cast<TConfigDialog &>(dlg);
        binding(d, "BackGroundColor").Enter(int(navy));
        binding(d, "CreateBackup").Enter(!CreateBackup);
        binding(d, "TabSize").Enter(3);
        // BitBtn2 is the Cancel button. The pushed script runs inside the modal dialog that
        // Configuration1Click opens on the next line.
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    });
    form->RunHandler(QStringLiteral("Configuration1Click"));
    EXPECT_EQ(first->Editor().Color(), before);
    EXPECT_NE(BackGroundColor, navy);
    // The tab size is still 8, the value it held before the dialog, even though 3 was entered.
    EXPECT_EQ(TabSize, 8);
    EXPECT_EQ(heard.Count, 0);

    // The inverse of the current flag, so that OK visibly changes it.
    const bool backup = !CreateBackup;
    Script.pushModal([&](QDialog &dlg) {
        auto &d = static_cast<TConfigDialog &>(dlg);
        binding(d, "BackGroundColor").Enter(int(navy));
        binding(d, "CreateBackup").Enter(backup);
        binding(d, "TabSize").Enter(3);
        binding(d, "FilesToTrack").Enter(15);
        // The stored font string carries size 15. FontGlobal is checked so the font reaches every
        // open document, which the loop below checks on both children.
        binding(d, "DefFont").Enter(QStringLiteral("Monospace,clWindowText,15,f,"));
        d.FontGlobal->setChecked(true);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    form->RunHandler(QStringLiteral("Configuration1Click"));
    for (TMDIChild *child : {first, second}) {
        EXPECT_EQ(child->Editor().Color(), ColorToQColor(navy));
        EXPECT_EQ(child->Editor().MakeBackup(), backup);
        EXPECT_EQ(child->DocumentFont.Size, 15);
    }
    EXPECT_EQ(form->DefaultTabSize, 3);
    EXPECT_EQ(form->MRUFileList1->Maximum(), 15);
    // OK sends exactly one notification to the tool windows, not one per document.
    EXPECT_EQ(heard.Count, 1);
}

} // namespace
