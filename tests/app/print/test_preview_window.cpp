// The print preview through the real main window: the File menu's command, paging, go to page,
// zoom, one and two pages, the font and the page setup from the preview, and its print to a PDF
// file with the range dialog.
#include "print_fixture.h"
#include "../longload.h"
#include "components/toolwindow.h"
#include "config/settings.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/print/pagesetup.h"
#include "mainwin/print/prevcomp.h"
#include "mainwin/print/preview.h"
#include "mainwin/print/previewcmds.h"
#include "mainwin/print/printcanvas.h"
#include "mainwin/print/printdlg.h"
#include "mainwin/print/printerservice.h"
#include "mainwin/print/printstatus.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "tests/engine/editor_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Counts page objects in the PDF's raw bytes, read as Latin-1 so binary streams cannot spoil the
// text. The "[^s]" after "/Page" keeps "/Pages" tree nodes out of the count. A file that cannot be
// opened gives -1, which no page count equals.
int pdfPages(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(f.readAll()).count(page));
}

std::string numbered(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// Scans row by row and stops at the first pixel whose gray value is below 128; an all-white grab
// returns false.
bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// Checks that the button is enabled first, because a click on a disabled button is ignored and the
// later expectations would then fail with no hint why. A failed assertion ends only this helper,
// so the caller goes on.
void click(QAbstractButton *button)
{
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

class PreviewWindow : public PrintWindowTest
{
protected:
    // Runs the preview command with script driving the preview window.
    void preview(std::function<void(TPreviewForm &)> script)
    {
        // The answer is queued before the command runs, because the preview opens as a modal
        // dialog inside RunHandler. shown proves that the queued handler was reached.
        bool shown = false;
        prompts.pushModal([&](QDialog &d) {
            shown = true;
            // Makes sure the dialog that came up is the preview before the script touches its
            // members.
            auto *f = dynamic_cast<TPreviewForm *>(&d);
            ASSERT_NE(f, nullptr);
            script(*f);
            // Closes the preview so the modal call returns and RunHandler can finish; a preview
            // the script already closed is left alone.
            if (f->isVisible())
                f->CloseButClick();
        });
        form->RunHandler(QStringLiteral("Printpreview2Click"));
        EXPECT_TRUE(shown);
    }
};

TEST_F(PreviewWindow, PagesThroughTheDocumentZoomsAndShowsTwoPages)
{
    EnHeaders = true;
    H1L = QStringLiteral("Page %p");
    ASSERT_NE(newDocument(numbered(300)), nullptr);
    preview([&](TPreviewForm &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Zorvek Edit\u00b3\u00b2 1.5 Print Preview"));
        // Read once and reused for the last-page checks and the go-to clamp.
        const int count = f.Pager.PageCount;
        ASSERT_GE(count, 3);
        EXPECT_EQ(f.CurPageLabel->text(), QStringLiteral("Page 1"));
        EXPECT_FALSE(f.PrevPageBut->isEnabled());
        EXPECT_FALSE(f.FirstPageSpeed->isEnabled());
        EXPECT_TRUE(f.NextPageBut->isEnabled());

        click(f.NextPageBut);
        EXPECT_EQ(f.CurPageLabel->text(), QStringLiteral("Page 2"));
        EXPECT_TRUE(f.PrevPageBut->isEnabled());
        click(f.LastPageSpeed);
        EXPECT_EQ(f.CurPageLabel->text(), QStringLiteral("Page %1").arg(count));
        EXPECT_FALSE(f.NextPageBut->isEnabled());
        EXPECT_FALSE(f.NextPageSpeed->isEnabled());
        EXPECT_FALSE(f.LastPageSpeed->isEnabled());
        click(f.FirstPageSpeed);
        EXPECT_EQ(f.CurPageLabel->text(), QStringLiteral("Page 1"));

        // Go to page: beyond the last shows the last, 0 the first.
        for (const auto &[typed, shown] : {std::pair{9999, count}, std::pair{0, 1}, std::pair{2, 2}}) {
            prompts.pushModal([typed = typed](QDialog &d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Go to Page Number"));
                static_cast<TGoPageForm &>(d).PageNum->setValue(typed);
                d.accept();
            });
            click(f.PageNumSpeed);
            EXPECT_EQ(f.Pager.CurrentPage, shown) << typed;
        }

        // The page is drawn, in the paper's own proportions.
        const TPrintMetrics m = MetricsOf(PrinterService->Printer());
        // The panel's width over height must match PageWidth over PageHeight within 0.01, before
        // and after zooming.
        const double paper = double(m.PageWidth) / m.PageHeight;
        EXPECT_NEAR(double(f.PagePanel->width()) / f.PagePanel->height(), paper, 0.01);
        EXPECT_TRUE(hasInk(f.PaintBox1->grab().toImage()));

        // Each zoom step multiplies or divides by 1.5. In goes from 100% to 150%, and out twice
        // gives 100% and then 67% (66.7), where zoom out turns off.
        click(f.ZoomInBut);
        EXPECT_EQ(f.ZoomLabel->text(), QStringLiteral("Zoom = 150%"));
        EXPECT_NEAR(double(f.PagePanel->width()) / f.PagePanel->height(), paper, 0.01);
        click(f.ZoomOutBut);
        click(f.ZoomOutBut);
        EXPECT_EQ(f.ZoomLabel->text(), QStringLiteral("Zoom = 67%"));
        EXPECT_FALSE(f.ZoomOutBut->isEnabled());
        // The zoom tool: a left click zooms in.
        QTest::mouseClick(f.PaintBox1, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(f.ZoomLabel->text(), QStringLiteral("Zoom = 100%"));
        // The hand tool drags the page under the mouse.
        for (int i = 0; i < 3; ++i)
            click(f.ZoomInBut);
        click(f.HandCursorBut);
        QScrollBar *across = f.ScrollBox1->horizontalScrollBar();
        QScrollBar *down = f.ScrollBox1->verticalScrollBar();
        // The horizontal range must reach past 130, or the bar would clamp the expected value.
        ASSERT_GT(across->maximum(), 130);
        across->setValue(100);
        down->setValue(100);
        // The mouse moves 30 left and 50 up and the page follows it, so the scroll values grow
        // from 100 to 130 and 150.
        f.PaintBoxMouseDown(Qt::LeftButton, QPoint(200, 200));
        f.PaintBoxMouseMove(QPoint(170, 150));
        f.PaintBoxMouseUp();
        EXPECT_EQ(across->value(), 130);
        EXPECT_EQ(down->value(), 150);
        EXPECT_EQ(f.ZoomLabel->text(), QStringLiteral("Zoom = 338%")); // the hand does not zoom
        click(f.ZoomCursorBut);
        // The preview shows its own controls' hints.
        QStatusTipEvent tip(f.ZoomInBut->statusTip());
        QApplication::sendEvent(f.ZoomInBut, &tip);
        EXPECT_EQ(f.HintLabel->text(), QStringLiteral("Zoom In on the page"));
        // F1: the preview's help, owned by the main window.
        QList<int> help;
        // The hook records the context and checks the owner. It is cleared right after, so no
        // later call reaches a lambda that refers to this scope's list.
        ToolWindowHelp = [&](int context, QWidget *owner) {
            help << context;
            EXPECT_EQ(owner, form.get());
        };
        QTest::keyClick(&f, Qt::Key_F1);
        ToolWindowHelp = nullptr;
        EXPECT_EQ(help, QList<int>{1197});

        // Two pages side by side: the current one and the next; the zoom and the tools rest.
        click(f.TwoPageBut);
        EXPECT_TRUE(f.PagePanel2->isVisible());
        EXPECT_EQ(f.PagePanel2->size(), f.PagePanel->size());
        // The second panel sits 10 pixels to the right of the first.
        EXPECT_EQ(f.PagePanel2->x(), f.PagePanel->x() + f.PagePanel->width() + 10);
        EXPECT_FALSE(f.ZoomInBut->isEnabled());
        EXPECT_FALSE(f.HandCursorBut->isEnabled());
        EXPECT_TRUE(hasInk(f.PaintBox2->grab().toImage()));
        click(f.LastPageSpeed);
        // On the last page the second panel has no page after it to draw.
        EXPECT_FALSE(hasInk(f.PaintBox2->grab().toImage())); // nothing after the last page
        click(f.OnePageBut);
        EXPECT_FALSE(f.PagePanel2->isVisible());
        EXPECT_TRUE(f.ZoomInBut->isEnabled());
        EXPECT_TRUE(f.ZoomCursorBut->isChecked());
    });
    // Every queued answer was used, so none waited for a dialog that never appeared.
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(PreviewWindow, FontAndPageSetupLayTheDocumentOutAgain)
{
    TMDIChild *child = newDocument(numbered(300));
    ASSERT_NE(child, nullptr);
    // The pane's font changed since the file was opened: the preview starts from what it shows.
    child->Active().SetFixedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 14));
    preview([&](TPreviewForm &f) {
        EXPECT_EQ(f.PreviewFont.Size, 14);
        // Taken before any header is set; the move to page 2 lets the check below see which page
        // survives the new layout.
        const int before = f.Pager.PageCount;
        click(f.NextPageBut);
        // A header of two lines and ten blank lines leaves less room for the body.
        prompts.pushModal([](QDialog &d) {
            auto &setup = static_cast<TPageSetup &>(d);
            setup.Enheaders->setChecked(true);
            setup.H2LS->setText(QStringLiteral("%f"));
            setup.HeadBlanks->setValue(10);
            // The dialog is rejected, yet the page count still grows, so the setup's edits apply
            // without OK.
            d.reject();
        });
        click(f.PageSetBtn);
        const int withHeader = f.Pager.PageCount;
        EXPECT_GT(withHeader, before);
        // After the new layout the preview stays on the page it showed.
        EXPECT_EQ(f.Pager.CurrentPage, 2); // back at the same page

        QFont big(QStringLiteral("DejaVu Sans Mono"), 30);
        // Button1's font dialog gets a 30-point face; the larger lines need more pages, and
        // PreviewFont follows the choice.
        prompts.pushFont(big);
        click(f.Button1);
        EXPECT_GT(f.Pager.PageCount, withHeader);
        EXPECT_EQ(f.PreviewFont.Size, 30);
    });
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(PreviewWindow, PrintsARangeReversedInCollatedCopies)
{
    ASSERT_NE(newDocument(numbered(300)), nullptr);
    int count = 0;
    std::vector<int> printed;
    preview([&](TPreviewForm &f) {
        count = f.Pager.PageCount;
        // The pages as they reach the printer.
        ASSERT_NE(PrintPreview1, nullptr);
        // The original handler is copied into the wrapper and still draws every page. Only calls
        // in cmPrint mode are recorded, so pages drawn for the preview stay out of the list.
        PrintPreview1->OnPrintPage = [&printed, page = PrintPreview1->OnPrintPage](TPageInfo &info,
                                                                                  TSpecialCanvas &canvas) {
            if (canvas.Mode == TSpecialCanvas::cmPrint)
                printed.push_back(info.PageNumber);
            page(info, canvas);
        };
        prompts.pushModal([&](QDialog &d) {
            auto &dlg = static_cast<TZorvekPrintDlg &>(d);
            EXPECT_TRUE(dlg.All->isChecked());
            EXPECT_FALSE(dlg.selection->isEnabled());
            EXPECT_EQ(dlg.topage->value(), count);
            EXPECT_EQ(dlg.topage->maximum(), count);
            // The expected order, 4 3 2 then 4 3 2, is one reversed run per copy, as the collated
            // rows of the job-plan table give.
            dlg.Pages->click();
            dlg.frompage->setValue(2);
            dlg.topage->setValue(4);
            dlg.reverse->setChecked(true);
            dlg.copies->setValue(2);
            QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        });
        // The file prompt is answered with the fixture's PDF path, so the print goes to that file.
        prompts.pushFiles({pdf});
        click(f.PrintBut);
    });
    ASSERT_GE(count, 4);
    EXPECT_EQ(printed, (std::vector<int>{4, 3, 2, 4, 3, 2}));
    // Three pages times two copies make 6.
    EXPECT_EQ(pdfPages(pdf), 6);
    // The document name is a fixed prefix followed by the active child's title.
    EXPECT_EQ(PrinterService->Printer().docName(),
              QStringLiteral("ZorvekEdit - ") + form->ActiveChild()->windowTitle());
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(PreviewWindow, ASelectionPreviewsAloneButAllPagesPrintTheDocument)
{
    TMDIChild *child = newDocument(numbered(300));
    ASSERT_NE(child, nullptr);
    // With only a few lines selected, the preview lays out just that text on a single page.
    child->Active().SetSelection(2, 1, true, 3, 4);
    int documentPages = 0;
    preview([&](TPreviewForm &f) {
        EXPECT_EQ(f.Pager.PageCount, 1);
        prompts.pushModal([&](QDialog &d) {
            auto &dlg = static_cast<TZorvekPrintDlg &>(d);
            EXPECT_TRUE(dlg.selection->isChecked());
            // Read while Selection is still checked. This maximum is the whole document's page
            // count, which the print of All must match.
            documentPages = dlg.topage->maximum();
            dlg.All->click();
            EXPECT_FALSE(dlg.selection->isChecked());
            QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        });
        prompts.pushFiles({pdf});
        click(f.PrintBut);
    });
    // More than one page shows that the maximum came from the document, not from the selection's
    // single page.
    EXPECT_GT(documentPages, 1);
    EXPECT_EQ(pdfPages(pdf), documentPages);
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(PreviewWindow, CancelInTheModalStatusWindowLeavesNoFile)
{
    ASSERT_NE(newDocument(numbered(300)), nullptr);
    bool modal = false;
    preview([&](TPreviewForm &f) {
        prompts.pushModal(
            [](QDialog &d) { QTest::mouseClick(static_cast<TZorvekPrintDlg &>(d).OKBtn, Qt::LeftButton); });
        prompts.pushFiles({pdf});
        // Pressed as soon as the print lets events through, before its first page.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *status = qobject_cast<TPrintStatusForm *>(w); status && status->isVisible()) {
                    modal = status->windowModality() == Qt::ApplicationModal;
                    QTest::mouseClick(status->CancelBtn, Qt::LeftButton);
                }
        });
        click(f.PrintBut);
    });
    EXPECT_TRUE(modal);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(PreviewWindow, HeaderAndFooterWithoutRoomForTextAreReported)
{
    EnHeaders = EnFooters = true;
    H1L = H2L = F1L = F2L = QStringLiteral("x");
    // Ten blank lines under each header and footer, with 4-inch top and bottom margins, are meant
    // to leave the body no room.
    HeaderBlanks = FooterBlanks = 10;
    TPMarg = BPMarg = 4.0;
    ASSERT_NE(newDocument(numbered(30)), nullptr);
    // The notice is answered with OK, because it appears inside RunHandler.
    prompts.pushButton(mbOK);
    int pages = 0;
    prompts.pushModal([&](QDialog &d) {
        pages = static_cast<TPreviewForm &>(d).Pager.PageCount;
        d.reject();
    });
    form->RunHandler(QStringLiteral("Printpreview2Click"));
    EXPECT_EQ(pages, 1);
    ASSERT_FALSE(prompts.asked().isEmpty());
    EXPECT_EQ(prompts.asked()[0].Text,
              QStringLiteral("The header, the footer and the margins leave no room for the text on the page!"));
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(PreviewWindow, RefusedWhileTheDocumentLoadsInTheBackground)
{
    // The gate holds the background load halfway through the text, so it is still running when the
    // preview is asked for.
    BackgroundOpen = true;
    const QByteArray text = LongLoadingText();
    TLoadGate gate;
    gate.HoldAt(text.size() / 2);
    form->LoadAFile(write(QStringLiteral("big.txt"), text));
    TMDIChild *child = form->ActiveChild();
    ASSERT_NE(child, nullptr);
    // Waits until the loader has really stopped at the gate, so the command cannot race the load.
    ASSERT_TRUE(WaitUntilHeld(gate));
    prompts.pushButton(mbOK);
    form->RunHandler(QStringLiteral("Printpreview2Click"));
    ASSERT_TRUE(child->LoadingInBackground()) << "the load ended before the preview was asked for";
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_TRUE(prompts.asked()[0].Text.contains(QStringLiteral("in the background!")));
    // Releases the gate and waits for the load to end, so nothing is still loading when the
    // fixture is torn down.
    gate.Release();
    EXPECT_TRUE(WaitForLoadEnd(child));
}

} // namespace
