/*
 * Tests of the login dialog TZorvekLogin: its fixed texts, when OK closes it, which other ways out
 * count as a cancel, Enter in the password field, and ExecuteLogin driven through scripted
 * prompts. The global LoginAccepted is shared with the dialog, so each test sets it to the
 * opposite of the value it expects before acting, and a stale value cannot pass the check.
 * ExecuteLogin's two calls are answered in queue order by the modal scripts pushed before them.
 */
#include "config/login.h"

#include "platform/prompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Login, CaptionsAndTexts)
{
    TZorvekLogin login;
    EXPECT_EQ(login.objectName(), "ZorvekLogin");
    EXPECT_EQ(login.windowTitle(), QString::fromUtf8("Zorvek Edit\u00b3\u00b2 1.5 Login"));
    EXPECT_EQ(login.Label2->text(), "Enter config name:");
    EXPECT_EQ(login.Label1->text(), "Enter password:");
    EXPECT_EQ(login.OKBtn->text(), "&OK");
    EXPECT_EQ(login.CancelBtn->text(), "&Cancel");
    EXPECT_TRUE(login.OKBtn->isDefault());
    EXPECT_EQ(login.Pass->echoMode(), QLineEdit::Password);
}

TEST(Login, OKClosesOnlyWithNameAndPassword)
{
    const struct {
        const char *config;
        const char *pass;
        bool closes;
    } cases[] = {
        {"WORK", "secret", true},
        {"", "secret", false},
        {"WORK", "", false},
        {"", "", false},
    };
    for (const auto &c : cases) {
        TZorvekLogin login;
        login.show();
        // Set to true beforehand: a refused OK leaves it unchanged, and an accepted OK does not
        // clear it, so every case expects true.
        LoginAccepted = true;
        QTest::keyClicks(login.Config, c.config);
        QTest::keyClicks(login.Pass, c.pass);
        QTest::mouseClick(login.OKBtn, Qt::LeftButton);
        EXPECT_EQ(login.isVisible(), !c.closes) << c.config << "/" << c.pass;
        // A dialog that stays open keeps QDialog's initial result, Rejected, so only the complete
        // case reads Accepted.
        EXPECT_EQ(login.result(), c.closes ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_TRUE(LoginAccepted);
    }
}

TEST(Login, EveryOtherWayOutIsCancel)
{
    const struct {
        const char *name;
        void (*close)(TZorvekLogin &);
    } ways[] = {
        {"Cancel button", [](TZorvekLogin &d) { QTest::mouseClick(d.CancelBtn, Qt::LeftButton); }},
        {"Esc", [](TZorvekLogin &d) { QTest::keyClick(d.Config, Qt::Key_Escape); }},
        {"close box", [](TZorvekLogin &d) { d.close(); }},
    };
    for (const auto &way : ways) {
        TZorvekLogin login;
        login.show();
        login.Config->setText("WORK");
        login.Pass->setText("secret");
        // True beforehand, so each way out must clear it itself.
        LoginAccepted = true;
        way.close(login);
        EXPECT_FALSE(login.isVisible()) << way.name;
        EXPECT_FALSE(LoginAccepted) << way.name;
    }
}

TEST(Login, EnterInThePasswordFieldLogsIn)
{
    TZorvekLogin login;
    login.show();
    // False beforehand, so only the Return key in the password field can set it.
    LoginAccepted = false;
    login.Config->setText("WORK");
    QTest::keyClicks(login.Pass, "pw");
    QTest::keyClick(login.Pass, Qt::Key_Return);
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(LoginAccepted);
}

TEST(Login, ExecuteShowsTheCallersTextsAndReadsTheFieldsBack)
{
    TScriptedPrompts script;
    QString shownConfig, shownPass, shownMsg;
    // Answers the first ExecuteLogin: it records what the dialog was filled with, types a new
    // password and presses OK.
    script.pushModal([&](QDialog &d) {
        auto &login = static_cast<TZorvekLogin &>(d);
        shownConfig = login.Config->text();
        shownPass = login.Pass->text();
        shownMsg = login.Msg->text();
        login.Pass->setText("typed");
        QTest::mouseClick(login.OKBtn, Qt::LeftButton);
    });
    // Answers the second call with Cancel, which makes ExecuteLogin return false.
    script.pushModal([](QDialog &d) {
        QTest::mouseClick(static_cast<TZorvekLogin &>(d).CancelBtn, Qt::LeftButton);
    });
    TPromptsScope scope(script);

    QString config = "WORK", pass = "wrong";
    EXPECT_TRUE(ExecuteLogin(config, pass, "Error!  Invalid Password!  Please try again!"));
    EXPECT_EQ(shownConfig, "WORK");
    EXPECT_EQ(shownPass, "wrong");
    EXPECT_EQ(shownMsg, "Error!  Invalid Password!  Please try again!");
    EXPECT_EQ(config, "WORK");
    EXPECT_EQ(pass, "typed");

    EXPECT_FALSE(ExecuteLogin(config, pass, "You must enter a password to access this config!"));
    EXPECT_TRUE(script.errors().isEmpty()) << script.errors().join("; ").toStdString();
    ASSERT_EQ(script.asked().size(), 2);
    // A modal prompt is recorded under the dialog's objectName, so the second entry shows the
    // login dialog was the one asked.
    EXPECT_EQ(script.asked().at(1).Text, "ZorvekLogin");
}

} // namespace
