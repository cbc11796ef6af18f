// Spell check, thesaurus, mail, help, about box and splash driven through the main window with
// real document windows and scripted prompts.
#include "mainwindow_fixture.h"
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
#include "platform/mail.h"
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
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class SpellWindowsTest : public MainWindowTest
{
protected:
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

    // Opens the menu and clicks its item, as the user does (the menu sets the item's state).
    void choose(const char *menu, const char *item)
    {
        form->Menus.menu(QString::fromLatin1(menu))->aboutToShow();
        QAction *a = form->Menus.action(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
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
    choose("Options1", "Spell");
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
    choose("MDIPopupMenu1", "SpellCheck2");
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(SpellWindowsTest, TheSpellerFollowsItsConfigurationAndTheResetButtons)
{
    write(QStringLiteral("tiny.aff"), "SET UTF-8\n");
    const QString dic = write(QStringLiteral("tiny.dic"), "2\nred\nfox\n");
    write(QStringLiteral("words.udt"), "qux\n");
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
    choose("Options1", "Spell");
    ASSERT_TRUE(ConfigSpellerLink.IgnoreAllCount);
    EXPECT_EQ(ConfigSpellerLink.IgnoreAllCount(), 1);

    // The configuration changes: upper case is checked now; the session's lists stay.
    config.Options = soAutoSuggest;
    ASSERT_TRUE(config.Save(ConfigName));
    prompts.pushModal(answer("ZZT", {}, "IgnoreBtn")).pushModal(answer("zed", {}, "IgnoreBtn")).pushButton(mbOK);
    choose("Options1", "Spell");
    EXPECT_EQ(ConfigSpellerLink.IgnoreAllCount(), 1);

    // "Reset Ignore All" empties the list: blue is asked again.
    ConfigSpellerLink.ResetIgnoreAll();
    EXPECT_EQ(ConfigSpellerLink.IgnoreAllCount(), 0);
    prompts.pushModal(answer("ZZT", {}, "IgnoreBtn"))
        .pushModal(answer("blue", {}, "IgnoreBtn"))
        .pushModal(answer("zed", {}, "CancelBtn"));
    choose("Options1", "Spell");
}

// "From Primary Dictionary Only" is a suggestion option: the words of every main dictionary stay
// known, only the first dictionary suggests.
TEST_F(SpellWindowsTest, PrimaryOnlyLimitsTheSuggestionsNotTheDictionaries)
{
    write(QStringLiteral("tiny.aff"), "SET UTF-8\n");
    const QString primary = write(QStringLiteral("tiny.dic"), "2\nred\nfox\n");
    write(QStringLiteral("birds.aff"), "SET UTF-8\n");
    const QString birds = write(QStringLiteral("birds.dic"), "2\nblue\njay\n");
    SpellConfig config;
    config.Main.push_back(SpellConfig::MainEntry(primary));
    config.Main.push_back(SpellConfig::MainEntry(birds));
    const auto askedBleu = [](bool blueSuggested) {
        return [blueSuggested](QDialog &d) {
            auto &dlg = dynamic_cast<TSpellDialog &>(d);
            EXPECT_EQ(dlg.NotFound->text(), QStringLiteral("bleu"));
            EXPECT_EQ(!dlg.Suggestions->findItems(QStringLiteral("blue"), Qt::MatchExactly).isEmpty(), blueSuggested);
            dlg.IgnoreBtn->click();
        };
    };
    newDocument("red blue jay bleu fox|");
    for (const bool primaryOnly : {true, false}) {
        SCOPED_TRACE(primaryOnly ? "primary only" : "every dictionary");
        config.Options = soAutoSuggest | (primaryOnly ? soPrimaryOnly : 0);
        ASSERT_TRUE(config.Save(ConfigName));
        prompts.pushModal(askedBleu(!primaryOnly)).pushButton(mbOK);
        choose("Options1", "Spell");
        EXPECT_EQ(prompts.pending(), 0);
        EXPECT_EQ(lastMessage(), QStringLiteral("Information: Spell Check Complete!"));
    }
}

TEST_F(SpellWindowsTest, TagsAddressesAndReplacementsFollowTheSpellerOptions)
{
    write(QStringLiteral("tiny.aff"), "SET UTF-8\n");
    const QString dic = write(QStringLiteral("tiny.dic"), "2\nred\nfox\n");
    SpellConfig config;
    config.Main.push_back(SpellConfig::MainEntry(dic));
    config.Options = soIgnoreHTML | soIgnoreInternet | soReCheck;
    ASSERT_TRUE(config.Save(ConfigName));

    newDocument("<qq class=zz>red fox</qq> mail ann@zz.qq or www.zz.qq\nfxo red|");
    prompts.pushModal(answer("mail", {}, "IgnoreBtn"))
        .pushModal(answer("or", {}, "IgnoreBtn"))
        .pushModal(answer("fxo", QStringLiteral("fox rde"), "ChangeBtn"))
        .pushModal(answer("rde", QStringLiteral("red"), "ChangeBtn")) // the replacement is checked again
        .pushButton(mbOK);
    choose("Options1", "Spell");
    EXPECT_EQ(text(), "<qq class=zz>red fox</qq> mail ann@zz.qq or www.zz.qq\nfox red red");

    // Without the options every word is asked about and a replacement is taken as it is.
    config.Options = 0;
    ASSERT_TRUE(config.Save(ConfigName));
    newDocument("<qq>red</qq> ann@zz.qq fxo|");
    for (const char *word : {"qq", "qq", "ann", "zz", "qq"})
        prompts.pushModal(answer(QString::fromLatin1(word), {}, "IgnoreBtn"));
    prompts.pushModal(answer("fxo", QStringLiteral("fox rde"), "ChangeBtn")).pushButton(mbOK);
    choose("Options1", "Spell");
    EXPECT_EQ(text(), "<qq>red</qq> ann@zz.qq fox rde");
}

TEST_F(SpellWindowsTest, ThesaurusReplacesTheSelectedWord)
{
    // scripts/deps.sh installs the system thesaurus.
    ASSERT_TRUE(TThesaurus::Available()) << "the system thesaurus is not installed";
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
    choose("Options1", "Thesaurus1");
    EXPECT_EQ(shown(), "large one, big| two");
}

TEST_F(SpellWindowsTest, MailHandsTheActivePaneToTheClientAndReportsAFailure)
{
    // The fake tool stays running until released, as the real one does while the client it
    // started shows its compose window.
    QTemporaryDir bin;
    const QString script = bin.filePath(QStringLiteral("xdg-email"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nrm -f '%1/body'\ncp \"$2\" '%1/body.new'\nmv '%1/body.new' '%1/body'\n"
                               "while [ ! -e '%1/release' ] && [ -d '%1' ]; do sleep 0.05; done\nrm -f '%1/release'\n"
                               "[ \"$(cat '%1/code')\" = 0 ] || echo 'xdg-email: no mail client configured' >&2\n"
                               "exit $(cat '%1/code')\n")
                    .arg(bin.path())
                    .toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ScopedEnv path("PATH", QFile::encodeName(bin.path()) + ":/bin:/usr/bin");
    auto write = [&](const char *name, const char *text) {
        QFile f(bin.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    auto body = [&] {
        QFile f(bin.filePath(QStringLiteral("body")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    TMailer &mailer = *SpellCommandsOf(*form)->Mailer;
    newDocument("Dear \xe9mile,\nthe text.|");
    form->Menus.menu(QStringLiteral("File1"))->aboutToShow();
    EXPECT_TRUE(enabled("Send1"));

    write("code", "0");
    form->Menus.action(QStringLiteral("Send1"))->trigger();
    // The command is back while the compose window is open; nothing is reported.
    EXPECT_EQ(mailer.Running(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !body().isEmpty(); }, 20000));
    EXPECT_EQ(body(), QByteArray("Dear \xe9mile,\r\nthe text.\r\n"));
    EXPECT_EQ(sounds.last(), 190);
    write("release", "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return mailer.Running() == 0; }, 20000));
    settle();
    EXPECT_TRUE(lastMessage().isEmpty());

    write("code", "1");
    prompts.pushButton(mbOK);
    form->Menus.action(QStringLiteral("Send1"))->trigger();
    EXPECT_TRUE(lastMessage().isEmpty());
    write("release", "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lastMessage().isEmpty(); }, 20000));
    // What failed, in the tool's own words, with its exit code.
    EXPECT_EQ(lastMessage(), QStringLiteral("Error: Error sending mail\n\"xdg-email\" ended with exit code 1: "
                                            "xdg-email: no mail client configured"));
    EXPECT_EQ(shown(), "Dear \xe9mile,\nthe text.|");

    // The tool gone since the menu was shown: no mail program is set up.
    {
        QTemporaryDir empty;
        ScopedEnv nowhere("PATH", QFile::encodeName(empty.path()));
        prompts.pushButton(mbOK);
        form->RunHandler(QStringLiteral("Send1Click"));
        EXPECT_EQ(lastMessage(), QStringLiteral("Error: Error sending mail\nNo mail program is set up: the "
                                                "desktop's \"xdg-email\" was not found."));
    }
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
    // Page setup's Help button reaches the same window: it is enabled once the dialog shows.
    prompts.pushModal([](QDialog &d) {
        auto &setup = dynamic_cast<TPageSetup &>(d);
        ASSERT_TRUE(setup.HelpBtn->isEnabled());
        QTest::mouseClick(setup.HelpBtn, Qt::LeftButton);
        EXPECT_EQ(THelpWindow::Existing()->Context, 1189);
        EXPECT_FALSE(THelpWindow::Existing()->PageFile.isEmpty());
        d.reject();
    });
    choose("File1", "Pagesetup1");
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
    BlockDlg->show();
    QTest::mouseClick(BlockDlg->HlpBtn, Qt::LeftButton);
    EXPECT_EQ(THelpWindow::Existing()->Context, TBlockDlg::HelpContext);
    BlockDlg->hide();

    choose("Help1", "Search2");
    EXPECT_EQ(THelpWindow::Existing()->Context, HelpContentsContext);
    ToolWindowHelp(4242, nullptr);
    EXPECT_TRUE(THelpWindow::Existing()->PageFile.isEmpty());
    choose("Help1", "Index1");
    EXPECT_EQ(THelpWindow::Existing()->Context, HelpContentsContext);

    // F1 in a document reaches the main window's help.
    ToolWindowHelp(4242, nullptr);
    TMDIChild *child = newDocument("|x");
    // As the user does, in the main window once it is active: the window system's activation of
    // the windows shown above comes in its own time.
    ASSERT_TRUE(ActivateWindowAsUser(*form));
    QTest::keyClick(child->Editor1, Qt::Key_F1);
    EXPECT_EQ(THelpWindow::Existing()->Context, HelpContentsContext);
}

// The scripted prompts hand over a dialog not yet modal: shows it application-modal, as exec() does,
// and waits until it is on the screen.
bool showModalAsExecDoes(QDialog &d)
{
    d.hide();
    d.setWindowModality(Qt::ApplicationModal);
    d.show();
    return QTest::qWaitForWindowExposed(&d);
}

TEST_F(SpellWindowsTest, HelpFromAModalDialogTakesInputWhileTheDialogStaysOpen)
{
    prompts.pushModal([&](QDialog &d) {
        auto &config = dynamic_cast<TConfigDialog &>(d);
        ASSERT_TRUE(showModalAsExecDoes(d));
        config.ConfigurationNotebook->setCurrentIndex(6);
        QTest::mouseClick(config.BitBtn3, Qt::LeftButton);
        THelpWindow *help = THelpWindow::Existing();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->Context, ConfigPageHelpContext(6));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        // Search every page from the Find box, then pick a page from the list with the mouse,
        // through the window system's delivery, which drops input to a window a modal one blocks.
        QTest::keyClicks(help->SearchBox, QStringLiteral("marker"));
        QTest::keyClick(help->SearchBox, Qt::Key_Return);
        ASSERT_GE(help->SearchHits->count(), 2);
        QListWidgetItem *second = help->SearchHits->item(1);
        const QPoint at = help->SearchHits->viewport()->mapTo(help, help->SearchHits->visualItemRect(second).center());
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(help->SearchHits->currentRow(), 1);
        EXPECT_TRUE(help->PageFile.endsWith(second->data(Qt::UserRole).toString()));
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(config.BitBtn2, Qt::LeftButton);
    });
    choose("Options1", "Configuration1");
    // The dialog has gone; the help stays open.
    ASSERT_NE(THelpWindow::Existing(), nullptr);
    EXPECT_TRUE(THelpWindow::Existing()->isVisible());
    EXPECT_EQ(THelpWindow::Existing()->parentWidget(), form.get());
}

// The window that the X window system is told a window belongs to (WM_TRANSIENT_FOR), read back
// from the server; 0 when none is set, nullopt where it cannot be read (not X, no xprop).
std::optional<WId> transientForOnX(const QWidget &w)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w.winId()), QStringLiteral("WM_TRANSIENT_FOR")});
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0)
        return std::nullopt;
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("window id # (0x[0-9a-fA-F]+)")).match(QString::fromLatin1(xprop.readAllStandardOutput()));
    return m.hasMatch() ? static_cast<WId>(m.captured(1).toULongLong(nullptr, 16)) : WId(0);
}

// The help window's frame lies wholly inside the screen's available area once the window manager
// has framed it.
void expectOnScreen(QWidget &help)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    const QRect area = help.screen()->availableGeometry();
    // The frame the window manager settled on: under load it frames and places the window late.
    (void)(WaitForWindowSettled(help) && QTest::qWaitFor([&] { return area.contains(OuterGeometry(help)); }, 10000)); // checked below
    const QRect frame = OuterGeometry(help);
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

// The configuration dialog's Help button: the help comes up on the screen and the window system
// keeps it above the modal dialog that asked for it.
TEST_F(SpellWindowsTest, HelpFromAModalDialogComesUpAboveItOnTheScreen)
{
    prompts.pushModal([&](QDialog &d) {
        auto &config = dynamic_cast<TConfigDialog &>(d);
        ASSERT_TRUE(showModalAsExecDoes(d));
        QTest::mouseClick(config.BitBtn3, Qt::LeftButton);
        THelpWindow *help = THelpWindow::Existing();
        ASSERT_NE(help, nullptr);
        expectOnScreen(*help);
        EXPECT_EQ(help->windowHandle()->transientParent(), d.windowHandle());
        if (const std::optional<WId> owner = transientForOnX(*help)) {
            EXPECT_EQ(*owner, d.winId());
        }
        QTest::mouseClick(config.BitBtn2, Qt::LeftButton);
    });
    choose("Options1", "Configuration1");
}

// F1 in the main window: the help comes up on the screen as the active window, and stays a
// window of its own that the main window can be raised above.
TEST_F(SpellWindowsTest, HelpFromF1InTheMainWindowComesUpInFrontOnTheScreen)
{
    ASSERT_TRUE(ActivateWindowAsUser(*form));
    QTest::keyClick(form.get(), Qt::Key_F1);
    THelpWindow *help = THelpWindow::Existing();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    expectOnScreen(*help);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == help; }, 3000));
    if (const std::optional<WId> owner = transientForOnX(*help)) {
        EXPECT_EQ(*owner, WId(0));
    }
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
    choose("Help1", "About1");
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
    choose("Help1", "Showsplash1");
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
    // A drawn caption bar above the picture, no buttons on it; the window moves by it.
    ASSERT_NE(anim->QJCaptionBar1, nullptr);
    EXPECT_TRUE(anim->QJCaptionBar1->View()->isVisible());
    EXPECT_EQ(anim->QJCaptionBar1->View()->geometry().bottom() + 1, anim->Content()->geometry().top());
    EXPECT_EQ(anim->Content()->size(), anim->myanim->size());
    EXPECT_EQ(anim->HitTest(anim->QJCaptionBar1->View()->geometry().center()), HTCAPTION);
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
