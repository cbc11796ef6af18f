/*
 * Keeps the program's single QPrinter and the dialogs around it. Printer() makes the printer on
 * first use, switching to PDF output when no printers are installed, and reports this through
 * OnPrinterChanged. Every other method goes through Printer(), so any of them can be that first
 * use. SetupPrinter runs the print dialog and records whether it chose a file. ReadyForJob asks
 * for a PDF name before a job unless the setup already chose one.
 */
#include "mainwin/print/printerservice.h"

#include "platform/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

// Points at the first service made; services made later leave it unchanged.
TPrinterService *PrinterService = nullptr;

TPrinterService::TPrinterService(QObject *parent) : QObject(parent)
{
    if (!PrinterService)
        PrinterService = this;
}

QPrinter &TPrinterService::Printer() const
{
    if (FPrinter)
        return *FPrinter;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(false);
    // Without a printer, print to a PDF file.
    if (printer->outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinterNames().isEmpty())
        printer->setOutputFormat(QPrinter::PdfFormat);
    FPrinter = std::move(printer);
    // Fires on creation too, so listeners such as the margin limits follow the printer from its
    // very first use.
    if (OnPrinterChanged)
        OnPrinterChanged();
    return *FPrinter;
}

TPrinterService::~TPrinterService()
{
    if (PrinterService == this)
        PrinterService = nullptr;
}

TPrintMetrics TPrinterService::Metrics() const
{
    return MetricsOf(Printer());
}

bool TPrinterService::PrintsToFile() const
{
    return Printer().outputFormat() == QPrinter::PdfFormat;
}

QString TPrinterService::PrinterName() const
{
    if (!PrintsToFile())
        return Printer().printerName();
    const QString file = Printer().outputFileName();
    return file.isEmpty() ? QStringLiteral("PDF file")
                          : QStringLiteral("PDF file %1").arg(QDir::toNativeSeparators(file));
}

bool TPrinterService::SetupPrinter(QWidget *parent)
{
    QPrintDialog dialog(&Printer(), parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (Prompts().execModal(dialog) != QDialog::Accepted)
        return false;
    // A folder is not a file to print to: the next job asks for one.
    const QString file = Printer().outputFileName();
    // For example, an output of a real .pdf path sets the flag, while an empty name or a folder
    // clears it, so the next job asks for a file.
    FileFromSetup = PrintsToFile() && !file.isEmpty() && !QFileInfo(file).isDir();
    if (OnPrinterChanged)
        OnPrinterChanged();
    return true;
}

bool TPrinterService::ReadyForJob(QWidget *parent)
{
    // A native printer never asks. PDF output asks before every job unless the setup chose the
    // file.
    if (!PrintsToFile() || FileFromSetup)
        return true;
    TFileDialogParams params;
    params.Parent = parent;
    params.FileName = Printer().outputFileName();
    params.Title = QStringLiteral("Print to File");
    params.Filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
    params.DefaultExt = QStringLiteral("pdf");
    params.Options = ofOverwritePrompt;
    const TFileDialogResult chosen = Prompts().getSaveFileName(params);
    if (!chosen.accepted())
        return false;
    // Stored as an absolute path, so the name PrinterName shows and the next prompt offers do not
    // depend on the current directory.
    Printer().setOutputFileName(QFileInfo(chosen.file()).absoluteFilePath());
    return true;
}
