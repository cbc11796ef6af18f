// The program's one printer: a high-resolution QPrinter that every print, the page setup and the
// printer setup share. On a machine without printers it prints to a PDF file, whose name is asked
// before the first job. Lives on the user-interface thread, owned by the main window (tests make
// their own); PrinterService points at it while it exists.
//
// The printer is made at its first use, not with the service: making it asks the print system
// for its printers and their pages, which is a round trip to the print server that a start and
// every run that never prints should not wait for.
#pragma once

#include "mainwin/print/printmetrics.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

class TPrinterService : public QObject
{
    Q_OBJECT
public:
    explicit TPrinterService(QObject *parent = nullptr);
    ~TPrinterService() override;

    QPrinter &Printer() const;
    // Whether the printer was made yet (it is at its first use).
    bool HasPrinter() const { return bool(FPrinter); }
    // The page as the printer has it now.
    TPrintMetrics Metrics() const;
    // The printer's name, or "PDF file" and the file's name when printing to a file.
    QString PrinterName() const;
    bool PrintsToFile() const;

    // The printer set-up dialog; true when another printer or page was chosen.
    bool SetupPrinter(QWidget *parent);
    // Before a job: printing to a file asks for the file's name (the last one offered first),
    // unless the printer set-up chose the file. False when that was cancelled.
    bool ReadyForJob(QWidget *parent);

    // Called after the printer or its page changed, and when the printer is made at its first use
    // (the page setup's margin limits follow it).
    std::function<void()> OnPrinterChanged;

private:
    mutable std::unique_ptr<QPrinter> FPrinter;
    bool FileFromSetup = false;
};

extern TPrinterService *PrinterService;
