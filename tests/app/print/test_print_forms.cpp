// The print forms alone: the range dialog's refusal, the status window's cancel, the notice's
// box, and the page setup's settings, margin limits and refusal of margins that leave no room.
#include "config/settings.h"
#include "mainwin/print/pagesetup.h"
#include "mainwin/print/printdlg.h"
#include "mainwin/print/printstatus.h"
#include "mainwin/print/qpmessage.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Settings are reset when each case starts and ends, so globals such as H1L, LPMarg and
// PrinterFont start at defaults and do not carry over. scope is declared after prompts, so it is
// built after prompts and destroyed before them.
class PrintForms : public testing::Test
{
protected:
    PrintForms() { ResetSettings(); }
    ~PrintForms() override { ResetSettings(); }
    TScriptedPrompts prompts;
    TPromptsScope scope{prompts};
};

TEST_F(PrintForms, RangeDialogRefusesAToPageBelowTheFromPage)
{
    TZorvekPrintDlg dlg;
    dlg.Pages->click();
    EXPECT_TRUE(dlg.frompage->isEnabled());
    dlg.frompage->setValue(3);
    dlg.topage->setValue(2);
    prompts.pushButton(mbOK);
    dlg.show();
    // From Page 3 above To Page 2 brings up the error and the dialog stays open; with To Page at 4
    // it accepts.
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ(prompts.asked()[0].Text, QStringLiteral("From Page cannot exceed To Page!"));
    EXPECT_TRUE(dlg.isVisible());
    dlg.topage->setValue(4);
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Request takes the document's page count: Pages returns the typed range, and All runs to that
    // count, 9 here.
    const TPrintRequest r = dlg.Request(9);
    EXPECT_EQ(r.FromPage, 3);
    EXPECT_EQ(r.ToPage, 4);
    dlg.All->click();
    EXPECT_FALSE(dlg.frompage->isEnabled());
    EXPECT_EQ(dlg.Request(9).ToPage, 9);
}

TEST_F(PrintForms, StatusWindowCancelsAtOnce)
{
    TPrintStatusForm status;
    status.show();
    EXPECT_EQ(status.PageNumLabel->text(), QStringLiteral("Initializing..."));
    EXPECT_EQ(status.TitleLabel->text(), QStringLiteral("(No Title)"));
    status.SetTitle(QStringLiteral("ZorvekEdit - a.txt"));
    status.SetPageNumber(12);
    EXPECT_EQ(status.PageNumLabel->text(), QStringLiteral("12"));
    EXPECT_FALSE(status.IsCancelled());
    QTest::mouseClick(status.CancelBtn, Qt::LeftButton);
    EXPECT_TRUE(status.IsCancelled());
    EXPECT_EQ(status.TitleLabel->text(), QStringLiteral("Cancelling..."));
}

TEST_F(PrintForms, NoticeBoxSetsTheSettingAtOnce)
{
    TQPMessage notice;
    // The notice registers itself in the global QPMessage. Each click of its box flips QPMsg at
    // once, without waiting for the dialog to close.
    EXPECT_EQ(QPMessage, &notice);
    QTest::mouseClick(notice.QPInfoBox, Qt::LeftButton);
    EXPECT_TRUE(QPMsg);
    QTest::mouseClick(notice.QPInfoBox, Qt::LeftButton);
    EXPECT_FALSE(QPMsg);
}

TEST_F(PrintForms, PageSetupControlsAreTheSettings)
{
    H1L = QStringLiteral("%f");
    LPMarg = 0.1; // inside the strip the printer cannot reach
    TPageSetup setup;
    setup.PrinterMetrics = [] { return TPrintMetrics::Letter600(); };
    // The limits raise the stored 0.1 to the 0.25-inch minimum. The maximum of 8.25 is the
    // 8.5-inch width less the strip.
    setup.SetMarginLimits(TPrintMetrics::Letter600());
    EXPECT_EQ(setup.H1LS->text(), QStringLiteral("%f"));
    EXPECT_DOUBLE_EQ(setup.PrtLeftMarg->minimum(), 0.25);
    EXPECT_DOUBLE_EQ(setup.PrtLeftMarg->maximum(), 8.25);
    EXPECT_DOUBLE_EQ(LPMarg, 0.25);

    // Edited and closed with "&Close": the edit stays for the next print.
    setup.show();
    setup.H2RS->setText(QStringLiteral("page %p"));
    setup.HeadBlanks->setValue(3);
    setup.UseSelfont->setChecked(true);
    // This button hides the dialog but keeps the edits in the settings. Choosing the selection
    // font clears UseEditFont.
    QTest::mouseClick(setup.CancelBtn, Qt::LeftButton);
    EXPECT_FALSE(setup.isVisible());
    EXPECT_EQ(H2R, QStringLiteral("page %p"));
    EXPECT_EQ(HeaderBlanks, 3);
    EXPECT_TRUE(UseSelFont);
    EXPECT_FALSE(UseEditFont);
}

TEST_F(PrintForms, PageSetupRefusesMarginsThatLeaveNoRoomAndFollowsThePrinter)
{
    TPageSetup setup;
    TPrintMetrics printer = TPrintMetrics::Letter600();
    setup.PrinterMetrics = [&] { return printer; };
    setup.SetMarginLimits(printer);
    setup.show();
    // Margins of 4.5 and 4.5 inches add up to 9, more than the 8.5-inch paper, so OK is refused.
    // With the right margin at 1.0, OK closes the dialog.
    setup.PrtLeftMarg->setValue(4.5);
    setup.PrtRightMarg->setValue(4.5);
    prompts.pushButton(mbOK);
    QTest::mouseClick(setup.OKBtn, Qt::LeftButton);
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].Text, QStringLiteral("The margins leave no room to print on the page!"));
    EXPECT_TRUE(setup.isVisible());
    setup.PrtRightMarg->setValue(1.0);
    QTest::mouseClick(setup.OKBtn, Qt::LeftButton);
    EXPECT_FALSE(setup.isVisible());

    // Another printer whose strip is half an inch: the limits follow it.
    printer.OffX = printer.OffY = 300;
    printer.HorzRes = printer.PageWidth - 600;
    printer.VertRes = printer.PageHeight - 600;
    setup.SetMarginLimits(printer);
    EXPECT_DOUBLE_EQ(setup.PrtTopMarg->minimum(), 0.5);
    EXPECT_DOUBLE_EQ(setup.PrtLeftMarg->maximum(), 8.0);
}

TEST_F(PrintForms, FontButtonStoresTheChosenFont)
{
    PrinterFont = QStringLiteral("Courier New,clBlack,12,d,");
    TPageSetup setup;
    // As the font dialog hands it over: a fixed-pitch face that does not say so itself.
    QFont chosen(QStringLiteral("DejaVu Sans Mono"), 10);
    chosen.setBold(true);
    ASSERT_FALSE(chosen.fixedPitch());
    prompts.pushFont(chosen);
    QTest::mouseClick(setup.Fontbtn, Qt::LeftButton);
    // The stored text holds name, colour, size, pitch and styles. This face comes out "f" although
    // QFont reports it as not fixed, and bold adds "b".
    EXPECT_EQ(PrinterFont, QStringLiteral("DejaVu Sans Mono,clBlack,10,f,b"));
    EXPECT_EQ(PrintFont.Size, 10);
    EXPECT_TRUE(PrintFont.Bold);
    // A cancelled font dialog leaves the stored text as it was.
    prompts.pushFont(std::nullopt);
    QTest::mouseClick(setup.Fontbtn, Qt::LeftButton);
    EXPECT_EQ(PrinterFont, QStringLiteral("DejaVu Sans Mono,clBlack,10,f,b"));

    // A proportional face after a fixed one; the colour the text had is kept.
    PrinterFont = QStringLiteral("DejaVu Sans Mono,clRed,10,f,");
    prompts.pushFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    QTest::mouseClick(setup.Fontbtn, Qt::LeftButton);
    // The colour comes from the old text; the proportional face gets "d" and no styles.
    EXPECT_EQ(PrinterFont, QStringLiteral("DejaVu Serif,clRed,11,d,"));
}

} // namespace
