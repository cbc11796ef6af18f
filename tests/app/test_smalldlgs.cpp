#include "mainwin/asksel.h"
#include "components/deletedlg.h"
#include "components/maskdlg.h"
#include "mainwin/modwarn.h"
#include "components/pfdelete.h"
#include "components/pfresultsdlg.h"
#include "components/shareddlg.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

TEST(SmallDialogs, MadeOnceKeptHiddenAndForgottenWhenDestroyed)
{
    auto owner = std::make_unique<QWidget>();
    TDelFileDlg &first = SharedDialog(DelFileDlg, *owner);
    first.RecBtn->setChecked(false);
    first.DelBtn->setChecked(true);
    first.hide();
    TDelFileDlg &again = SharedDialog(DelFileDlg, *owner);
    EXPECT_EQ(&first, &again);
    EXPECT_TRUE(again.DelBtn->isChecked()); // the same form, its choice kept
    EXPECT_EQ(first.windowTitle(), QStringLiteral("File Delete Options"));
    SharedDialog(AskSelected, *owner);
    SharedDialog(PFMsg, *owner);
    EXPECT_TRUE(AskSelected->UseMarked->isChecked());
    owner.reset();
    EXPECT_EQ(DelFileDlg, nullptr);
    EXPECT_EQ(AskSelected, nullptr);
    EXPECT_EQ(PFMsg, nullptr);
}

TEST(SmallDialogs, MultipleDeletionsAlwaysOpenAskingEachFile)
{
    QWidget owner;
    TPFDelDlg &dlg = SharedDialog(PFDelDlg, owner);
    dlg.DeleteAll->setChecked(true);
    dlg.show();
    EXPECT_TRUE(dlg.Askall->isChecked());
    dlg.DeleteAll->setChecked(true);
    dlg.hide();
    dlg.show();
    EXPECT_TRUE(dlg.Askall->isChecked());
    dlg.hide();
}

TEST(SmallDialogs, FileMaskDialogOpensInTheDescription)
{
    QWidget owner;
    TFileMaskDlg &dlg = SharedDialog(FileMaskDlg, owner);
    dlg.show();
    dlg.DlgMask->setFocus();
    dlg.hide();
    dlg.show();
    EXPECT_EQ(dlg.focusWidget(), dlg.DlgDesc);
    dlg.hide();
}

TEST(SmallDialogs, ModifiedNoticeStaysSilentOnceSkipped)
{
    QWidget owner;
    TScriptedPrompts prompts;
    TPromptsScope scope(prompts);
    prompts.pushModal([](QDialog &d) { d.accept(); });
    prompts.pushModal([](QDialog &d) {
        static_cast<TModDlg &>(d).SkipMsg->setChecked(true);
        d.accept();
    });
    ShowModifiedNotice(owner, QStringLiteral("/a.txt"));
    ShowModifiedNotice(owner, QStringLiteral("/b.txt"));
    EXPECT_EQ(ModDlg->Label1->text(), QStringLiteral("/b.txt"));
    ShowModifiedNotice(owner, QStringLiteral("/c.txt"));
    EXPECT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_TRUE(prompts.errors().isEmpty());
}

struct ButtonCase {
    const char *name;
    std::function<std::unique_ptr<QDialog>()> make;
    const char *ok;
    const char *cancel; // null: the dialog has only OK
};
void PrintTo(const ButtonCase &c, std::ostream *os) { *os << c.name; }

class DialogButtons : public testing::TestWithParam<ButtonCase> {};

// Enter presses OK, OK accepts and Cancel rejects, in every small dialog.
TEST_P(DialogButtons, OKIsDefaultAndAcceptsCancelRejects)
{
    const ButtonCase &c = GetParam();
    const std::unique_ptr<QDialog> dlg = c.make();
    auto *ok = dlg->findChild<QPushButton *>(QString::fromLatin1(c.ok));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    dlg->setResult(QDialog::Rejected);
    ok->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    if (!c.cancel)
        return;
    auto *cancel = dlg->findChild<QPushButton *>(QString::fromLatin1(c.cancel));
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isDefault());
    cancel->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(
    SmallDialogs, DialogButtons,
    testing::Values(
        ButtonCase{"AskSelected", [] { return std::unique_ptr<QDialog>(new TAskSelected); }, "OKBtn", "CancelBtn"},
        ButtonCase{"DelFileDlg", [] { return std::unique_ptr<QDialog>(new TDelFileDlg); }, "OKBtn", "CancelBtn"},
        ButtonCase{"PFDelDlg", [] { return std::unique_ptr<QDialog>(new TPFDelDlg); }, "OKBtn", "CancelBtn"},
        ButtonCase{"FileMaskDlg", [] { return std::unique_ptr<QDialog>(new TFileMaskDlg); }, "Button1", "Button2"},
        ButtonCase{"ModDlg", [] { return std::unique_ptr<QDialog>(new TModDlg); }, "OKBtn", nullptr}),
    [](const testing::TestParamInfo<ButtonCase> &i) { return std::string(i.param.name); });

} // namespace
