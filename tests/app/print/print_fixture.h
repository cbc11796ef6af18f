// The main window of the window tests with its printer writing PDF (no file named yet), for the
// print and preview tests.
#pragma once

#include "../mainwindow_fixture.h"

#include "mainwin/print/printerservice.h"

#include <QPrinter>

// The running main window's printer writing PDF, no file named yet: the file is asked for.
inline void PrintToPdf()
{
    ASSERT_NE(PrinterService, nullptr);
    PrinterService->Printer().setOutputFormat(QPrinter::PdfFormat);
    PrinterService->Printer().setOutputFileName(QString());
}

class PrintWindowTest : public MainWindowTest
{
protected:
    QString pdf = dir.filePath(QStringLiteral("doc.pdf"));

    PrintWindowTest() { ExpectAllAnswered = false; }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        PrintToPdf();
    }

    // A new document holding the marked text, unmodified.
    TMDIChild *newDocument(const std::string &marked)
    {
        form->RunHandler(QStringLiteral("New1Click"));
        TMDIChild *child = form->ActiveChild();
        if (child) {
            edtest::Load(child->Editor(), marked);
            child->Editor().SetModified(false);
        }
        return child;
    }
};
