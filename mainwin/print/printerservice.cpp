#include "mainwin/print/printerservice.h"

#include "platform/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

TPrinterService *PrinterService = nullptr;

TPrinterService::TPrinterService(QObject *parent)
    : QObject(parent), FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    FPrinter->setFullPage(false);
    // Without a printer, print to a PDF file.
    if (FPrinter->outputFormat() == QPrinter::NativeFormat && QPrinterInfo::availablePrinterNames().isEmpty())
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
    if (!PrinterService)
        PrinterService = this;
}

TPrinterService::~TPrinterService()
{
    if (PrinterService == this)
        PrinterService = nullptr;
}

TPrintMetrics TPrinterService::Metrics() const
{
    return MetricsOf(*FPrinter);
}

bool TPrinterService::PrintsToFile() const
{
    return FPrinter->outputFormat() == QPrinter::PdfFormat;
}

QString TPrinterService::PrinterName() const
{
    if (!PrintsToFile())
        return FPrinter->printerName();
    const QString file = FPrinter->outputFileName();
    return file.isEmpty() ? QStringLiteral("PDF file")
                          : QStringLiteral("PDF file %1").arg(QDir::toNativeSeparators(file));
}

bool TPrinterService::SetupPrinter(QWidget *parent)
{
    QPrintDialog dialog(FPrinter.get(), parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (Prompts().execModal(dialog) != QDialog::Accepted)
        return false;
    // A folder is not a file to print to: the next job asks for one.
    const QString file = FPrinter->outputFileName();
    FileFromSetup = PrintsToFile() && !file.isEmpty() && !QFileInfo(file).isDir();
    if (OnPrinterChanged)
        OnPrinterChanged();
    return true;
}

bool TPrinterService::ReadyForJob(QWidget *parent)
{
    if (!PrintsToFile() || FileFromSetup)
        return true;
    TFileDialogParams params;
    params.Parent = parent;
    params.FileName = FPrinter->outputFileName();
    params.Title = QStringLiteral("Print to File");
    params.Filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
    params.DefaultExt = QStringLiteral("pdf");
    params.Options = ofOverwritePrompt;
    const TFileDialogResult chosen = Prompts().getSaveFileName(params);
    if (!chosen.accepted())
        return false;
    FPrinter->setOutputFileName(QFileInfo(chosen.file()).absoluteFilePath());
    return true;
}
