// Quick print to a PDF file: the printed pages and copies counted in the file, a cancel that
// removes the partial file, and the command through the real main window with its dialogs.
#include "print_fixture.h"
#include "../../platform/scopedenv.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/print/pagesetup.h"
#include "mainwin/print/printdlg.h"
#include "mainwin/print/printerservice.h"
#include "mainwin/print/printlines.h"
#include "mainwin/print/printstatus.h"
#include "mainwin/print/quickprint.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "tests/engine/editor_fixture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int pdfPages(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf).count(page));
}

// Cancels when asked to show the given page.
struct TCancelAt : TPrintStatus
{
    explicit TCancelAt(int page) : Page(page) {}
    void SetTitle(const QString &) override {}
    void SetPageNumber(int page) override
    {
        Shown << page;
        if (page == Page)
            Cancel = true;
    }
    bool IsCancelled() const override { return Cancel; }
    int Page;
    bool Cancel = false;
    QList<int> Shown;
};

TPrintLines numberedLines(int count)
{
    TPrintLines lines;
    for (int i = 1; i <= count; ++i)
        lines.Append(QByteArray("line ") + QByteArray::number(i));
    return lines;
}

class QuickPrintPdf : public testing::Test
{
protected:
    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
    TFont font;
    QString pdf = dir.filePath(QStringLiteral("out.pdf"));

    QuickPrintPdf()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        font.Size = 10;
    }
};

TEST_F(QuickPrintPdf, CopiesAndCollationReachTheFile)
{
    const TQuickLayout layout = QuickLayoutFor(printer, font, 1, 1, 1, 1);
    ASSERT_GT(layout.Geometry.LinesPerPage, 0);
    const int perPage = layout.Geometry.LinesPerPage;
    const TPrintLines lines = numberedLines(perPage * 2 + 1);
    const std::vector<TPageSpan> pages = PaginateLines(lines, perPage);
    ASSERT_EQ(pages.size(), 3u);

    struct Case { TPrintRequest request; int pages; QList<int> order; };
    const Case cases[] = {
        {{2, 3, 2, false, true}, 4, {3, 3, 2, 2}},
        {{2, 3, 2, true, true}, 4, {3, 2, 3, 2}},
        {{1, 3, 1, true, false}, 3, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        TCancelAt status(0);
        ASSERT_EQ(PrintQuickPages(printer, lines, pages, MakeJobPlan(c.request), layout, font, status),
                  TPrintResult::Printed);
        EXPECT_EQ(pdfPages(pdf), c.pages);
        // Each page shows its number once per line; a new entry starts each printed page.
        QList<int> printed;
        int previous = 0;
        int run = 0;
        for (int p : status.Shown) {
            const qint64 length = pages[size_t(p - 1)].Last - pages[size_t(p - 1)].First + 1;
            if (p != previous || run == length) {
                printed << p;
                run = 0;
            }
            previous = p;
            ++run;
        }
        EXPECT_EQ(printed, c.order);
    }
}

TEST_F(QuickPrintPdf, CancelStopsAtOnceAndRemovesThePartialFile)
{
    const TQuickLayout layout = QuickLayoutFor(printer, font, 1, 1, 1, 1);
    const int perPage = layout.Geometry.LinesPerPage;
    const TPrintLines lines = numberedLines(perPage * 3);
    const std::vector<TPageSpan> pages = PaginateLines(lines, perPage);
    TCancelAt status(2);
    EXPECT_EQ(PrintQuickPages(printer, lines, pages, MakeJobPlan({1, 3, 1, true, false}), layout, font, status),
              TPrintResult::Cancelled);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(status.Shown.count(2), 1); // no line of page 2 went out after the cancel
    EXPECT_FALSE(status.Shown.contains(3));
}

// ---- through the main window ------------------------------------------------------------------

class QuickPrintWindow : public PrintWindowTest
{
protected:
    int linesPerPage(TMDIChild &child)
    {
        const TFont font = UseEditFont ? child.DocumentFont : PrintFont;
        return QuickLayoutFor(PrinterService->Printer(), font, LPMarg, TPMarg, RPMarg, BPMarg).Geometry.LinesPerPage;
    }
};

std::string numbered(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST_F(QuickPrintWindow, PrintsTheDocumentToAPdfFile)
{
    TMDIChild *probe = newDocument("x");
    ASSERT_NE(probe, nullptr);
    const int perPage = linesPerPage(*probe);
    ASSERT_GT(perPage, 0);
    // One line more than a page holds, and the loaded text's empty last line: two pages.
    TMDIChild *child = newDocument(numbered(perPage + 1));
    ASSERT_NE(child, nullptr);

    int pagesOffered = 0;
    prompts.pushModal([](QDialog &notice) { notice.accept(); });
    prompts.pushModal([&](QDialog &d) {
        auto &dlg = static_cast<TZorvekPrintDlg &>(d);
        EXPECT_TRUE(dlg.All->isChecked());
        EXPECT_FALSE(dlg.selection->isEnabled());
        EXPECT_TRUE(dlg.collate->isChecked());
        pagesOffered = dlg.topage->value();
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    prompts.pushFiles({pdf});
    // The document cannot be edited while the pages go out: the status window is modal.
    form->RunHandler(QStringLiteral("Print1Click"));
    EXPECT_EQ(pagesOffered, 2);
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_TRUE(sounds.contains(210));
    EXPECT_EQ(PrinterService->Printer().docName(), QStringLiteral("ZorvekEdit - ") + child->windowTitle());
    EXPECT_EQ(prompts.pending(), 0);
}

// A start does not ask the print system for its printers: the printer is made at its first use,
// a print from the menu here, and the page setup's margin limits follow it from then on.
class LazyPrinterWindow : public MainWindowTest
{
protected:
    LazyPrinterWindow() { ExpectAllAnswered = false; }
};

TEST_F(LazyPrinterWindow, ThePrinterIsMadeAtTheFirstPrintNotAtStart)
{
    ASSERT_NE(PrinterService, nullptr);
    ASSERT_NE(PageSetup, nullptr);
    EXPECT_FALSE(PrinterService->HasPrinter());
    form->RunHandler(QStringLiteral("New1Click"));
    TMDIChild *child = form->ActiveChild();
    ASSERT_NE(child, nullptr);
    edtest::Load(child->Editor(), numbered(3));
    child->Editor().SetModified(false);
    EXPECT_FALSE(PrinterService->HasPrinter());

    const QString pdf = dir.filePath(QStringLiteral("first.pdf"));
    bool printerAtDialog = false;
    double limitAtDialog = -1, printerLimit = -2;
    const auto atPrintDialog = [&](QDialog &d) {
        printerAtDialog = PrinterService->HasPrinter();
        limitAtDialog = PageSetup->PrtBotMarg->maximum();
        printerLimit = MarginLimitsOf(PrinterService->Metrics()).BottomMax;
        PrintToPdf(); // never a real printer of the machine that runs the test
        QTest::mouseClick(static_cast<TZorvekPrintDlg &>(d).OKBtn, Qt::LeftButton);
    };
    if (!QPMsg)
        prompts.pushModal([](QDialog &notice) { notice.accept(); });
    prompts.pushModal(atPrintDialog);
    prompts.pushFiles({pdf});
    // As the menu is used: opened (its items take their state), then the item chosen.
    QMenu *file = form->Menus.menu(QStringLiteral("File1"));
    QAction *print = form->Menus.action(QStringLiteral("Print1"));
    ASSERT_NE(file, nullptr);
    ASSERT_NE(print, nullptr);
    emit file->aboutToShow();
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    EXPECT_TRUE(printerAtDialog);
    EXPECT_DOUBLE_EQ(limitAtDialog, printerLimit);
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(QuickPrintWindow, PrintsTheSelectionAndSkipsTheNoticeOnceTicked)
{
    QPMsg = true;
    TMDIChild *child = newDocument(numbered(5));
    ASSERT_NE(child, nullptr);
    child->Active().SetSelection(2, 3, true, 2, 4);
    prompts.pushModal([](QDialog &d) {
        auto &dlg = static_cast<TZorvekPrintDlg &>(d);
        EXPECT_TRUE(dlg.selection->isEnabled());
        EXPECT_TRUE(dlg.selection->isChecked());
        dlg.copies->setValue(2);
        dlg.collate->setChecked(false);
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    prompts.pushFiles({pdf});
    form->RunHandler(QStringLiteral("Print1Click"));
    EXPECT_EQ(pdfPages(pdf), 2); // one selection page, twice
    EXPECT_EQ(prompts.pending(), 0);
}

TEST_F(QuickPrintWindow, RefusesMarginsThatLeaveNoLine)
{
    QPMsg = true;
    ASSERT_NE(newDocument(numbered(3)), nullptr);
    TPMarg = 6.0;
    BPMarg = 6.0;
    prompts.pushButton(mbOK);
    form->RunHandler(QStringLiteral("Print1Click"));
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ(prompts.asked()[0].Text, QStringLiteral("The margins and the font leave no room to print a line on the page!"));
}

TEST_F(QuickPrintWindow, PageSetupAndPrinterSetupOpenFromTheMenu)
{
    prompts.pushModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Page Setup "));
        static_cast<TPageSetup &>(d).H1LS->setText(QStringLiteral("%f"));
        d.reject();
    });
    form->RunHandler(QStringLiteral("Pagesetup1Click"));
    EXPECT_EQ(H1L, QStringLiteral("%f"));
    // Another paper chosen in the printer set-up: the margin limits follow it.
    ASSERT_NE(PageSetup, nullptr);
    prompts.pushModal([](QDialog &d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("PrinterSetupDialog1"));
        // Closed as accepted without the dialog's own checks of the output file.
        d.done(QDialog::Accepted);
        PrinterService->Printer().setPageSize(QPageSize(QPageSize::A5));
    });
    form->RunHandler(QStringLiteral("PrinterSetup1Click"));
    EXPECT_EQ(prompts.pending(), 0);
    const TMarginLimits a5 = MarginLimitsOf(PrinterService->Metrics());
    EXPECT_LT(a5.BottomMax, 8.5);
    EXPECT_DOUBLE_EQ(PageSetup->PrtBotMarg->maximum(), a5.BottomMax);
}

} // namespace
