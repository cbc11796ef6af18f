// Spell check, thesaurus, mail, help, about box and splash driven through the main window with
// real document windows and scripted prompts.
#include "../platform/scopedenv.h"
#include "components/dialoghelp.h"
#include "components/Animate.h"
#include "components/HotSpot.h"
#include "components/toolwindow.h"
#include "components/windowmgr.h"
#include "config/configdlg.h"
#include "config/settings.h"
#include "config/spellconfig.h"
#include "engine/editorwidget.h"
#include "mainwin/MarkDlg.h"
#include "mainwin/blockdlg.h"
#include "mainwin/Spsplshu.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/print/pagesetup.h"
#include "mainwin/spellcmds.h"
#include "mainwin/spelldlg.h"
#include "mainwin/zoranimation.h"
#include "mainwin/zoredita.h"
#include "mainwin/zoreditm.h"
#include "platform/help.h"
#include "platform/prompts.h"
#include "platform/sound.h"
#include "tests/engine/editor_fixture.h"
#include "tools/basicfind.h"
#include "tools/basicreplace.h"
#include "tools/filefinddlg.h"
#include "tools/kcharmap.h"
#include "tools/powfinder.h"
#include "tools/qwkview.h"
#include "tools/zorfilefind.h"
#include "tools/tracker.h"
#include "tools/zorclip.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SpellWindowsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ScopedEnv reg{"ZORVEK_REGISTRY", dir.filePath(QStringLiteral("user.reg")).toUtf8()};
    ScopedEnv home{"ZORVEK_HOME", dir.filePath(QStringLiteral("home")).toUtf8()};
    TScriptedPrompts prompts;
    TPromptsScope scope{prompts};
    std::unique_ptr<TMainForm> form;
    QList<int> sounds;

    void SetUp() override
    {
        ProgramDir = dir.filePath(QStringLiteral("home"));
        ConfigName = QStringLiteral("ZORVEK");
        ConfigDir = ProgramDir + QStringLiteral("/ZORVEK");
        QDir().mkpath(ConfigDir + QStringLiteral("/clips"));
        ResetSettings();
        UseSounds = false;
        Maximize = false;
        form = std::make_unique<TMainForm>();
        form->InstallDocuments();
        form->InstallCommands();
        form->Hooks.PlaySystemSound = [this](int n) { sounds << n; };
        form->Documents->Services.PlaySystemSound = [this](int n) { sounds << n; };
        form->resize(800, 600);
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        for (TMDIChild *child : form->Documents->Children())
            child->Editor().SetModified(false);
        form->Documents->Closeall1Click();
        settle();
        form.reset();
        settle();
        ResetSettings();
        ProgramDir.clear();
        ConfigDir.clear();
        EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join('\n').toStdString();
        EXPECT_EQ(prompts.pending(), 0);
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    TMDIChild *newDocument(const std::string &marked)
    {
        form->RunHandler(QStringLiteral("New1Click"));
        TMDIChild *child = form->ActiveChild();
        EXPECT_NE(child, nullptr);
        if (child) {
            edtest::Load(child->Editor(), marked);
            child->Editor1->setFocus();
        }
        settle();
        form->UpdateButtons();
        return child;
    }

    std::string shown() { return edtest::Show(form->ActiveChild()->Editor()); }
    // The text without caret and selection marks.
    std::string text()
    {
        std::string out;
        for (char c : shown())
            if (c != '|' && c != '[')
                out += c;
        return out;
    }

    QString lastMessage() const
    {
        for (auto it = prompts.asked().crbegin(); it != prompts.asked().crend(); ++it)
            if (it->Kind == TPromptKind::Message)
                return it->Caption + QStringLiteral(": ") + it->Text;
        return {};
    }

    bool enabled(const char *name) const
    {
        const QAction *a = form->Menus.action(QString::fromLatin1(name));
        return a && a->isEnabled();
    }
};

// Answers one spell question: checks the word, types the replacement and presses the button.
TScriptedPrompts::ModalScript answer(QString word, QString changeTo, const char *button)
{
    return [word, changeTo, button](QDialog &d) {
        auto &dlg = dynamic_cast<TSpellDialog &>(d);
        EXPECT_EQ(dlg.NotFound->text(), word);
        if (!changeTo.isNull())
            dlg.ChangeTo->setText(changeTo);
        dlg.findChild<QPushButton *>(QString::fromLatin1(button))->click();
    };
}

TEST_F(SpellWindowsTest, SpellCheckAsksChangesAndUndoesInOneStep)
{
    newDocument("Teh cat sat on teh mat with a zorvekish dog.\nA zorvekish day.|");
    ASSERT_TRUE(enabled("Spell"));
    prompts.pushModal(answer("Teh", "The", "ChangeBtn"))
        .pushModal(answer("teh", "the", "ChangeBtn"))
        .pushModal(answer("zorvekish", {}, "AddBtn"))
        .pushButton(mbOK);
    form->RunHandler(QStringLiteral("SpellClick"));
    EXPECT_EQ(text(), "The cat sat on the mat with a zorvekish dog.\nA zorvekish day.");
    EXPECT_EQ(lastMessage(), QStringLiteral("Information: Spell Check Complete!"));
    EXPECT_EQ(sounds.mid(sounds.size() - 2), (QList<int>{170, 180}));
    // The added word went to the configuration's user dictionary.
    QFile udt(ConfigDir + QStringLiteral("/zorvek.udt"));
    ASSERT_TRUE(udt.open(QIODevice::ReadOnly));
    EXPECT_EQ(udt.readAll(), QByteArray("zorvekish\n"));

    form->RunHandler(QStringLiteral("UndoClick"));
    EXPECT_EQ(text(), "Teh cat sat on teh mat with a zorvekish dog.\nA zorvekish day.");

    // The pop-up item runs the same check; cancelling it shows no completion message.
    prompts.pushModal(answer("Teh", {}, "CancelBtn"));
    form->RunHandler(QStringLiteral("SpellCheck2Click"));
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(SpellWindowsTest, TheSpellerFollowsItsConfigurationAndTheResetButtons)
{
    const QString dic = dir.filePath(QStringLiteral("tiny.dic"));
    auto write = [](const QString &name, const QByteArray &bytes) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(dir.filePath(QStringLiteral("tiny.aff")), "SET UTF-8\n");
    write(dic, "2\nred\nfox\n");
    write(dir.filePath(QStringLiteral("words.udt")), "qux\n");
    SpellConfig config;
    config.Main.push_back(SpellConfig::MainEntry(dic));
    config.User.push_back({dir.filePath(QStringLiteral("words.udt")), true});
    config.Options = soIgnoreUpCase;
    ASSERT_TRUE(config.Save(ConfigName));

    newDocument("red ZZT qux blue zed|");
    prompts.pushModal(answer("blue", {}, "IgnoreAllBtn"))
        .pushModal([](QDialog &d) {
            auto &dlg = dynamic_cast<TSpellDialog &>(d);
            EXPECT_EQ(dlg.NotFound->text(), QStringLiteral("zed"));
            EXPECT_EQ(dlg.Suggestions->count(), 0); // suggestions are off
            dlg.IgnoreBtn->click();
        })
        .pushButton(mbOK);
    form->RunHandler(QStringLiteral("SpellClick"));
    ASSERT_TRUE(ConfigSpellerLink.IgnoreAllCount);
    EXPECT_EQ(ConfigSpellerLink.IgnoreAllCount(), 1);

    // The configuration changes: upper case is checked now; the session's lists stay.
    config.Options = soAutoSuggest;
    ASSERT_TRUE(config.Save(ConfigName));
    prompts.pushModal(answer("ZZT", {}, "IgnoreBtn")).pushModal(answer("zed", {}, "IgnoreBtn")).pushButton(mbOK);
    form->RunHandler(QStringLiteral("SpellClick"));
    EXPECT_EQ(ConfigSpellerLink.IgnoreAllCount(), 1);

    // "Reset Ignore All" empties the list: blue is asked again.
    ConfigSpellerLink.ResetIgnoreAll();
    EXPECT_EQ(ConfigSpellerLink.IgnoreAllCount(), 0);
    prompts.pushModal(answer("ZZT", {}, "IgnoreBtn"))
        .pushModal(answer("blue", {}, "IgnoreBtn"))
        .pushModal(answer("zed", {}, "CancelBtn"));
    form->RunHandler(QStringLiteral("SpellClick"));
}

TEST_F(SpellWindowsTest, ThesaurusReplacesTheSelectedWord)
{
    if (!TThesaurus::Available())
        GTEST_SKIP() << "the system thesaurus is not installed";
    newDocument("large one, [large| two");
    EXPECT_TRUE(enabled("Thesaurus1"));
    prompts.pushModal([](QDialog &d) {
        auto &dlg = dynamic_cast<TThesaurusDialog &>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ZorvekEdit\u00b3\u00b2 Thesaurus Lookup:"));
        EXPECT_GT(dlg.Meanings->count(), 0);
        EXPECT_EQ(dlg.ReplaceWith->text(), QStringLiteral("large"));
        dlg.ReplaceWith->setText(QStringLiteral("big"));
        dlg.ReplaceBtn->click();
    });
    form->RunHandler(QStringLiteral("Thesaurus1Click"));
    EXPECT_EQ(shown(), "large one, big| two");
}

TEST_F(SpellWindowsTest, MailHandsTheActivePaneToTheClientAndReportsAFailure)
{
    QTemporaryDir bin;
    const QString script = bin.filePath(QStringLiteral("xdg-email"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ncp \"$2\" '%1/body'\nexit $(cat '%1/code')\n").arg(bin.path()).toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ScopedEnv path("PATH", QFile::encodeName(bin.path()) + ":/bin:/usr/bin");
    auto setCode = [&](const char *code) {
        QFile f(bin.filePath(QStringLiteral("code")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(code);
    };
    newDocument("Dear \xe9mile,\nthe text.|");
    form->Menus.menu(QStringLiteral("File1"))->aboutToShow();
    EXPECT_TRUE(enabled("Send1"));

    setCode("0");
    form->RunHandler(QStringLiteral("Send1Click"));
    QFile body(bin.filePath(QStringLiteral("body")));
    ASSERT_TRUE(body.open(QIODevice::ReadOnly));
    EXPECT_EQ(body.readAll(), QByteArray("Dear \xe9mile,\r\nthe text.\r\n"));
    EXPECT_EQ(sounds.last(), 190);
    EXPECT_TRUE(lastMessage().isEmpty());

    setCode("1");
    prompts.pushButton(mbOK);
    form->RunHandler(QStringLiteral("Send1Click"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Error: Error sending mail"));
    EXPECT_EQ(shown(), "Dear \xe9mile,\nthe text.|");
}

TEST_F(SpellWindowsTest, EveryHelpContextOfTheProgramOpensItsPage)
{
    const std::pair<const char *, int> contexts[] = {
        {"main window", HelpContentsContext},
        {"window manager", TWinMgr::HelpContextNumber},
        {"file tracker", TFiletracker::HelpContextNumber},
        {"private clipboard", TPrivateClip::HelpContextNumber},
        {"find", TBasicFindDlg::HelpContext},
        {"replace", TBasicReplaceDlg::HelpContext},
        {"character picker", TCharMap::HelpContext},
        {"markers", TMarkerDlg::HelpContext},
        {"block fill", TBlockDlg::HelpContext},
        {"print preview", 1197},
        {"search results", TFinderResults::HelpContextNumber},
        {"mail folder viewer", TViewVRN::HelpContextNumber},
        {"fast file finder", TFileFinder::HelpContextNumber},
        {"status panel position", 1025},
        {"status panel totals", 1024},
        {"status panel top line", 1026},
        {"status panel mode", 1027},
    };
    for (const auto &[name, context] : contexts) {
        SCOPED_TRACE(name);
        ShowDialogHelp(form.get(), context);
        THelpWindow *help = THelpWindow::Existing();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->Context, context);
        EXPECT_FALSE(help->PageFile.isEmpty());
        EXPECT_TRUE(help->isVisible());
    }
    // Page setup's Help button, clicked, reaches the same window.
    ASSERT_NE(PageSetup, nullptr);
    ASSERT_NE(PageSetup->HelpBtn, nullptr);
    PageSetup->show();
    QTest::mouseClick(PageSetup->HelpBtn, Qt::LeftButton);
    PageSetup->hide();
    EXPECT_EQ(THelpWindow::Existing()->Context, 1189);
    EXPECT_FALSE(THelpWindow::Existing()->PageFile.isEmpty());
    // The multi-file search dialog: its Help button and F1 on its first page.
    ASSERT_NE(PowerFinder, nullptr);
    PowerFinder->show();
    QTest::mouseClick(PowerFinder->HelpBtn, Qt::LeftButton);
    EXPECT_EQ(THelpWindow::Existing()->Context, 1014);
    EXPECT_FALSE(THelpWindow::Existing()->PageFile.isEmpty());
    QApplication::setActiveWindow(PowerFinder);
    PowerFinder->Notebook1->setCurrentIndex(0);
    QTest::keyClick(PowerFinder, Qt::Key_F1);
    EXPECT_EQ(THelpWindow::Existing()->Context, 1302);
    PowerFinder->hide();
    ASSERT_NE(BlockDlg, nullptr);
    ASSERT_TRUE(BlockDlg->ShowHelp);
    BlockDlg->ShowHelp(TBlockDlg::HelpContext);
    EXPECT_EQ(THelpWindow::Existing()->Context, TBlockDlg::HelpContext);

    form->RunHandler(QStringLiteral("Search2Click"));
    EXPECT_EQ(THelpWindow::Existing()->Context, HelpContentsContext);
    ToolWindowHelp(4242, nullptr);
    EXPECT_TRUE(THelpWindow::Existing()->PageFile.isEmpty());
    form->RunHandler(QStringLiteral("Index1Click"));
    EXPECT_EQ(THelpWindow::Existing()->Context, HelpContentsContext);

    // F1 in a document reaches the main window's help.
    ToolWindowHelp(4242, nullptr);
    TMDIChild *child = newDocument("|x");
    QTest::keyClick(child->Editor1, Qt::Key_F1);
    EXPECT_EQ(THelpWindow::Existing()->Context, HelpContentsContext);
}

TEST_F(SpellWindowsTest, AboutBoxShowsCreditsAtTheHotSpotAndClosesOnAClickElsewhere)
{
    TRecordingSoundOutput output;
    TSoundOutputScope sound(output);
    int barks = 0;
    prompts.pushModal([&](QDialog &d) {
        // The command barks as the box opens.
        EXPECT_EQ(output.Started, QStringList{QStringLiteral(":/zorres/BARKSOUND")});
        auto &box = dynamic_cast<TKAboutBox &>(d);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Zorvek Edit\u00b3\u00b2 1.9.10"));
        box.Bark = [&] { ++barks; };
        EXPECT_FALSE(box.Credits1->isVisible());
        EXPECT_EQ(box.Hotspot1->geometry(), QRect(26, 92, 21, 26));
        QTest::mouseDClick(box.Hotspot1, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(box.isVisible());
        EXPECT_TRUE(box.Credits1->isVisible());
        EXPECT_TRUE(box.Credits1->Running());
        QTest::mouseClick(box.Credits1, Qt::LeftButton);
        EXPECT_FALSE(box.Credits1->isVisible());
        EXPECT_FALSE(box.Credits1->Running());
        QTest::mouseClick(box.Image1, Qt::LeftButton, {}, QPoint(200, 30));
        EXPECT_FALSE(box.isVisible());
    });
    form->RunHandler(QStringLiteral("About1Click"));
    EXPECT_EQ(barks, 1);
}

TEST_F(SpellWindowsTest, SplashFromTheMenuClosesOnAKey)
{
    prompts.pushModal([](QDialog &d) {
        auto &splash = dynamic_cast<TSplashForm &>(d);
        EXPECT_TRUE(splash.Closable);
        EXPECT_FALSE(splash.Image1->pixmap().isNull());
        QTest::keyClick(&splash, Qt::Key_Space);
        EXPECT_FALSE(splash.isVisible());
    });
    form->RunHandler(QStringLiteral("Showsplash1Click"));
    EXPECT_EQ(SplashForm, nullptr);
}

// ---- Splash and animation alone --------------------------------------------------------------

TEST(SplashTest, OnlyTheClosableSplashGivesWayToKeysAndClicks)
{
    struct Input { const char *name; std::function<void(TSplashForm &)> send; };
    const Input inputs[] = {
        {"Escape", [](TSplashForm &s) { QTest::keyClick(&s, Qt::Key_Escape); }},
        {"Enter", [](TSplashForm &s) { QTest::keyClick(&s, Qt::Key_Return); }},
        {"Space", [](TSplashForm &s) { QTest::keyClick(&s, Qt::Key_Space); }},
        {"click", [](TSplashForm &s) { QTest::mouseClick(s.Image1, Qt::LeftButton); }},
    };
    for (const bool closable : {false, true})
        for (const Input &in : inputs) {
            SCOPED_TRACE(std::string(in.name) + (closable ? " closable" : " start-up"));
            TSplashForm splash;
            splash.Closable = closable;
            splash.setModal(closable);
            splash.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
            in.send(splash);
            EXPECT_EQ(splash.isVisible(), !closable);
            EXPECT_EQ(SplashForm, &splash);
        }
    EXPECT_EQ(SplashForm, nullptr);
}

TEST(AnimationTest, BarksAtFrameSixHoldsTheLastFrameThenCloses)
{
    auto *anim = new TAnimForm;
    anim->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TAnimForm> alive(anim);
    QList<int> barkFrames;
    int heldMs = 0;
    std::function<void()> release;
    anim->Bark = [&] { barkFrames << anim->myanim->Frame(); };
    anim->Wait = [&](int ms, std::function<void()> done) {
        heldMs = ms;
        release = std::move(done);
    };
    ShowMinimizeAnimation(nullptr); // reuses the window that exists
    EXPECT_EQ(AnimForm, anim);
    EXPECT_TRUE(anim->isVisible());
    EXPECT_TRUE(anim->LibraryHeld());
    EXPECT_EQ(anim->myanim->Frame(), 0);
    EXPECT_TRUE(anim->myanim->Play());
    anim->myanim->setPlay(false); // the test steps the frames itself
    for (int i = 1; i < TAnimForm::FrameCount; ++i)
        anim->myanim->Step();
    EXPECT_EQ(barkFrames, QList<int>{6});
    EXPECT_EQ(heldMs, 1800);
    ASSERT_TRUE(release);
    EXPECT_TRUE(anim->isVisible()); // the last frame stays for the hold
    EXPECT_TRUE(anim->LibraryHeld());
    release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(AnimForm, nullptr);
}

} // namespace
