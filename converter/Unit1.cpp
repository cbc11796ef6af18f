/*
 * Builds the converter's small fixed-size window in code and drives a single conversion run. The
 * constructor records the start folder and whether the table library can be used. showEvent
 * schedules FormShow once. Button1Click then searches, converts and reports, and closes the window
 * on each of its exits, whether the run failed, found nothing or finished.
 */
#include "converter/Unit1.h"

#include "converter/pxtable.h"
#include "platform/paths.h"
#include "platform/prompts.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

const QString TForm1::Caption = QStringLiteral("Zorvek Edit³² DB Converter");

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Caption);
    setFixedSize(364, 82);
    StatusLine = new QLineEdit(this);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setReadOnly(true);
    StatusLine->setGeometry(16, 28, 327, 24);
    // The read-only line is painted with the button colour as its base.
    QPalette p = StatusLine->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    StatusLine->setPalette(p);
    StatusLine->setText(QStringLiteral("Converting Filetracker db files to new format ..... please wait!"));
    StartFolder = Paths::ProgramDir();
    FormCreate();
}

void TForm1::FormCreate()
{
    BDEPresent = TPxTable::LibraryUsable();
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // started_ keeps a later show event from starting a second run.
    if (!started_) {
        started_ = true;
        // Runs once the window is on the screen, as its first step.
        QTimer::singleShot(0, this, &TForm1::FormShow);
    }
}

void TForm1::FormShow()
{
    // Clears the please-wait text before the search begins.
    StatusLine->clear();
    Button1Click();
}

void TForm1::Button1Click()
{
    if (!BDEPresent) {
        Prompts().messageBox(QStringLiteral("Error"),
                             QStringLiteral("The database table library is not installed!\n\r"
                                            "Can not perform db file conversion!"),
                             mtWarning, mbOK, mbNone, this);
        close();
        return;
    }

    TDbConverter converter;
    converter.OnStatus = [this](const QString &text) {
        StatusLine->setText(text);
        // repaint draws the text at once, because the conversion runs on this thread and reaches
        // the event loop only through KeepRunning.
        StatusLine->repaint();
    };
    converter.KeepRunning = [] {
        // Lets pending events run between tables. It always returns true, so nothing here ever
        // stops the search.
        QCoreApplication::processEvents();
        return true;
    };
    // The search uses the same callback, so the window stays responsive while folders are scanned.
    const QStringList found = DbConvert::FindFilesRecursive(StartFolder, converter.KeepRunning);
    if (found.isEmpty()) {
        LastReport = {};
        Prompts().messageBox(QStringLiteral("Error"), QStringLiteral("No db files were found to convert!"),
                             mtWarning, mbOK, mbNone, this);
        close();
        return;
    }

    LastReport = converter.Convert(found);
    // A failed table ends the run; its error is shown instead of the final status.
    if (!LastReport.StopError.isEmpty()) {
        Prompts().messageBox(QStringLiteral("Error"), LastReport.StopError, mtError, mbOK, mbNone, this);
        close();
        return;
    }
    const QString final = TDbConverter::FinalStatus(LastReport);
    StatusLine->setText(final);
    // Tables that were kept are named where the user can read them before the window goes.
    if (!LastReport.NotConverted.isEmpty())
        Prompts().messageBox(QStringLiteral("Warning!"), final, mtWarning, mbOK, mbNone, this);
    close();
}
