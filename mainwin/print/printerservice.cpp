#include "mainwin/print/printerservice.h"

#include "platform/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

TPrinterService *PrinterService = nullptr;

TPrinterService::TPrinterService(QObject *parent)
    : QObject(parent), FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    FPrinter->setFullPage(false);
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
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (Prompts().execModal(dialog) != QDialog::Accepted)
        return false;
    if (OnPrinterChanged)
        OnPrinterChanged();
    return true;
}

bool TPrinterService::ReadyForJob(QWidget *parent)
{
    if (!PrintsToFile() || !FPrinter->outputFileName().isEmpty())
        return true;
    TFileDialogParams params;
    params.Parent = parent;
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
